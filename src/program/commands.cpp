// The program's handlers of the main window: the command buttons, the print image button, the help buttons in the
// slip frames, the menus, the selectors of the top bar and the new slip. While a read or print loop runs they
// ignore the user; only the stop button of the progress box acts.
#include "program/commands.h"

#include "common/common_setting.h"
#include "common/file_search.h"
#include "common/single_copy.h"
#include "common/state.h"
#include "datafiles/read_texts.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/file_choice.h"
#include "dataimport/layout_in_force.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read/read_report.h"
#include "dataimport/read/slip_shelf.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_bat.h"
#include "dataimport/sfrm_readdatamove.h"
#include "dataimport/sfrm_setfile.h"
#include "layouteditor/editor_menu.h"
#include "layoutfiles/layout_dialogs.h"
#include "layoutfiles/layout_files.h"
#include "platform/datetime/clock.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/fd.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/name_order.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "platform/instance/private_copy.h"
#include "platform/printer/printer.h"
#include "platform/shell/shell_open.h"
#include "platform/text/escape.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "preview/print_image.h"
#include "printing/printing_state.h"
#include "printing/sfrm_option_print.h"
#include "printing/sfrm_option_prtcoord.h"
#include "printing/sfrm_select_print.h"
#include "printing/sfrm_torihikisaki.h"
#include "program/program_texts.h"
#include "program/read_files_left.h"
#include "program/read_setting_commands.h"
#include "program/read_slip_pages.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/fieldengine_state.h"
#include "slipwindow/fieldengine/sfrm_setcalc.h"
#include "slipwindow/form1.h"
#include "slipwindow/form1_layout_window.h"
#include "slipwindow/slipwindow_state.h"

#include <QMap>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace program {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;
namespace dlg = platform::dialogs;

namespace {

// The address of the maker's web page of the help menu.
const QString kMakerWebPage = u"https://www.brannock.example/"_s;

// The largest help page handed to the browser: a hundred times the page the program delivers (under 40 KB).
constexpr qint64 LargestHelpPageBytes = 4 * 1024 * 1024;

enum CommandIndex : int { ReadPrint = 0, Close = 1, New = 2, Print = 3, Read = 4, RangePrint = 5 };

// A read or print command at work: the commands ignore the user until it is done. What the user did meanwhile (a
// second click on the print button among it) is taken in before they listen again, and so ignored as well: it
// would otherwise run the command once more as soon as this run ends.
class CommandRun {
public:
    CommandRun() = default;
    ~CommandRun() {
        ui::app().doEvents();
        // A queue that made no room in a whole wait is refused at once only for the rest of this command: the clerk
        // may have mended the printer before the next.
        platform::printer::forgetFullQueues();
    }
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;

private:
    slipwindow::LoopGuard loop_;
};

// The data files as chosen, up to the first blank entry, in the order of their upper-cased names. The paths
// themselves keep their spelling: they are opened, moved and shown as they are.
QStringList sortedFileList(const QStringList& chosen) {
    QStringList files;
    for (const QString& file : chosen) {
        if (vb::Trim(file).isEmpty())
            break;
        files << file;
    }
    platform::fs::sortByUpperCasedName(files);
    return files;
}

// The time that begins a status bar line: it tells this line from the one before.
QString lineTime() {
    return platform::datetime::Clock::time().toString(u"H:mm:ss"_s);
}

// The status bar's line after "印刷": a print says so without a box to click, with the printer it went to. A print
// that failed has said why in its box; the line says that it failed (or that it may have printed, where the print
// server did not answer), so that no line of an earlier print stays.
QString printLine(bool printed, bool mayHave) {
    const QString time = lineTime();
    if (!printed)
        return mayHave ? texts::mayHavePrintedLine(time) : texts::notPrintedLine(time);
    return texts::printedLine(time, platform::text::escapeControls(platform::printer::printer().deviceName()));
}

QString layOutReadLine(bool read, const QString& file) {
    const QString time = lineTime();
    const QString named = platform::text::escapeControls(file);
    if (!read)
        return texts::layOutNotReadLine(time, named);
    return texts::layOutReadLine(time, named);
}

} // namespace

Commands::Commands(slipwindow::Form1& form)
    : form_(form) {
    wireHandlers();
}

Commands::~Commands() = default;

Commands& commands() {
    slipwindow::Form1& form = slipwindow::form1();
    if (auto* attached = dynamic_cast<Commands*>(form.commands()))
        return *attached;
    auto made = std::make_unique<Commands>(form);
    Commands& wired = *made;
    form.attachCommands(std::move(made));
    return wired;
}

// The handlers of the window's start and end, its commands, menus, selectors and page box, wired once when the
// commands are attached (the window wires its own display and help menus).
void Commands::wireHandlers() {
    slipwindow::Form1& f = form_;
    // The window's load is the program's start only when the program run starts the window (the batch run builds the
    // boxes it fills, and tests build the window step by step).
    f.onLoad = [this] {
        if (run_.how == Run::Window)
            Form_Load();
    };
    f.onKeyDown = [this](int& key, int& shift) { Form_KeyDown(key, shift); };
    f.onUnload = [this](int& cancel) { Form_Unload(cancel); };

    // Commands and menus.
    f.Command3.on(&ui::Control::onClick, [this](int index) {
        const bool kept = std::exchange(clickKeptInBox_, form_.activeControl() != &form_.Command3(index));
        Command3_Click(index);
        clickKeptInBox_ = kept;
    });
    f.Command3.on(&ui::Control::onGotFocus, [this](int index) { Command3_GotFocus(index); });
    f.Cmd_Image.onClick = [this] { Cmd_Image_Click(); };
    f.Cmd_Image.onGotFocus = [this] { Cmd_Image_GotFocus(); };
    f.Cmd_Stop.onClick = [this] { Cmd_Stop_Click(); };
    f.Cmd_CustomerHelp.on(&ui::Control::onClick, [this](int index) { Cmd_CustomerHelp_Click(index); });
    f.Cmd_DenpyouKindHelp.on(&ui::Control::onClick, [this](int index) { Cmd_DenpyouKindHelp_Click(index); });
    for (int k = 0; k <= 8; ++k)
        f.goodsHelp(k)->on(&ui::Control::onClick, [this, k](int index) { Cmd_ShyouhinHelp_Click(k, index); });
    f.MENU_DATALREAD.onClick = [this] { MENU_DATALREAD_Click(); };
    f.MENU_DATALSAVE.onClick = [this] { MENU_DATALSAVE_Click(); };
    f.MENU_BAT.onClick = [this] { MENU_BAT_Click(); };
    f.MENU_MOVE_FILE.onClick = [this] { MENU_MOVE_FILE_Click(); };
    f.MENU_NEW.onClick = [this] { Command3_Click(2); };
    f.MENU_DATAREAD.onClick = [this] { Command3_Click(4); };
    f.MENU_PRINT.onClick = [this] { Command3_Click(3); };
    f.MENU_SELECTPRINT.onClick = [this] { Command3_Click(5); };
    f.MENU_ReadPrint.onClick = [this] { Command3_Click(0); };
    f.MENU_END.onClick = [this] {
        if (!slipwindow::loopRunning())
            closeWindow();
    };
    f.MENU_SetTorihikisaki.onClick = [this] { MENU_SetTorihikisaki_Click(); };
    f.MENU_PrintInfo.on(&ui::Control::onClick, [this](int index) { MENU_PrintInfo_Click(index); });
    f.MENU2_LayoutSet.onClick = [this] { MENU2_LayoutSet_Click(); };
    f.MENU2_PrintSet.onClick = [this] { MENU2_PrintSet_Click(); };
    f.MENU_HELP1.onClick = [this] { MENU_HELP1_Click(); };
    f.MENU_HELP2.onClick = [this] { MENU_HELP2_Click(); };

    // The read-setting and printer-pattern selectors (the window wires its own slip-kind selector), page box and
    // spinner.
    f.Cmb_PrnSet.onClick = [this] { Cmb_PrnSet_Click(); };
    f.Cmb_SetFile.onClick = [this] { Cmb_SetFile_Click(); };
    f.Cmb_SetFile.onGotFocus = [this] { Cmb_SetFile_GotFocus(); };
    f.Text1.onChange = [this] { Text1_Change(); };
    f.Text1.onGotFocus = [this] { Text1_GotFocus(); };
    f.Text1.onLostFocus = [this] { Text1_LostFocus(); };
    f.Text1.onKeyDown = [this](int& key, int& shift) { Text1_KeyDown(key, shift); };
    f.Text1.onKeyPress = [this](int& ascii) { Text1_KeyPress(ascii); };
    f.UpDown1.onChange = [this] { UpDown1_Change(); };
    f.UpDown1.onGotFocus = [this] { UpDown1_GotFocus(); };
}

// The new slip: the read data forgotten, the window cleared for the kind selected, and the data layout of the read
// setting chosen taken over.
bool Commands::Fnc_InputNew() {
    Fnc_ClearReadDataInfo(form_);
    form_.clearNewSlip();
    if (const dataimport::SetFileEntry* setting = dataimport::readSettingOfComboIndex(form_.Cmb_SetFile.listIndex()))
        takeSettingHeader(*setting);
    form_.Fnc_SetFocusFirstItem(-1);
    form_.noteSlipShown();
    return true;
}

// 閉じる, its menu and the close key end the program at once, unless the user's work would go with it and the user
// keeps it.
void Commands::closeWindow() {
    if (form_.mayReplaceSlip(slipwindow::CloseOverSlipQuestion))
        form_.unload(ui::UnloadFromCode);
}

void Commands::Command3_Click(int Index) {
    if (slipwindow::loopRunning())
        return;
    try {
        fieldengine::State& fs = fieldengine::state();
        const qint32 kind = slipmodel::state().NowDenpyouKind;
        if (kind >= 0 && kind <= 8)
            fs.LostFocusNestCount.fillFirst(kind, 0);
        form_.Fnc_ResetAllFrameHeight();
        form_.Fnc_AllLabelColorReset();
        switch (Index) {
        case New:
            // Asked whatever the window holds; No, the default, keeps it.
            if (dlg::MsgBox(slipwindow::NewSlipQuestion, dlg::vbYesNo | dlg::vbDefaultButton2) == dlg::vbYes)
                Fnc_InputNew();
            break;
        case Print: {
            // A value keyed into the box left last that leaving refused is not printed as something else.
            if (form_.fields().keyedValueHeld(clickKeptInBox_))
                break;
            bool printed = false;
            {
                const CommandRun command;
                printed = printShownSlip(form_);
            }
            // Keys the clerk pressed while it printed met the run and went; from here on Return is the slip's. The
            // box's arrival shows its own line: the print's comes after it.
            form_.returnFocusToSlip();
            form_.showPrintLine(printLine(printed, form_.LastPrintMayHavePrinted));
            break;
        }
        case Close:
            closeWindow();
            break;
        case ReadPrint:
        case Read:
            readCommand(Index == ReadPrint);
            break;
        case RangePrint:
            // The window's read slip is stored with its edits before the pages turn: not with a refused value.
            if (!form_.fields().keyedValueHeld(clickKeptInBox_)) {
                rangePrint();
                form_.returnFocusToSlip();
            }
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
    }
}

// "読込印刷(&E)" and "データ読込(&R)": the files of the read setting, read into the read slips; read and print then
// prints every slip read, page after page. A read that gives no slip to show replaces nothing: the window, and the
// files the move offers with it, stay as they were.
void Commands::readCommand(bool print) {
    const CommandRun command;
    WindowBeforeRead before(form_);
    const std::optional<ChosenReadFiles> chosen = chooseReadFiles(print);
    if (!chosen)
        return;
    const QStringList& files = chosen->files;
    if (sayNoReadFileThere(files, print, before))
        return;
    // The read replaces the slip on the window, and the read slips, once it has a slip to show.
    if (!form_.mayReplaceSlip(slipwindow::ReadOverSlipQuestion))
        return;
    if (print && dlg::MsgBox(u"伝票を印刷します。\r\nよろしいですか?"_s, dlg::vbYesNo + dlg::vbQuestion) != dlg::vbYes)
        return;

    before.keepWindow();
    // The window keeps the slips it reads, to page through and print, says their refusals in one message and shows
    // how far it has come in its progress box.
    dataimport::WindowReport report([this](const QString& text) { form_.showProgressText(text); });
    const dataimport::ReadOutcome read = readIntoWindow(files, chosen->listed, print, report);
    if (read.read <= 0) {
        // Nothing was stored (every file refused or empty, or the read stopped first): what the read built of a slip
        // must not stay on the window to be printed with the next slip keyed there, and what the window held is not
        // the read's to drop. The window is put back as it was, with the files the move offered, and the clerk is told
        // that it holds what it held.
        if (before.putBack() && before.heldSlips())
            dlg::MsgBox(texts::windowKept(), dlg::vbOKOnly + dlg::vbInformation);
        return;
    }
    showReadSlips(read, print, report);
}

// The files the clerk chose for the read command (sorted), and whether they are the ones the automatic search found
// and the clerk took; none where the clerk chose none (told so) or left.
std::optional<Commands::ChosenReadFiles> Commands::chooseReadFiles(bool print) {
    QStringList chosen;
    bool exit = false;
    dataimport::FoundFiles found = dataimport::FoundFiles::NotListed;
    dataimport::Fnc_ReadFileSearch(form_, print ? dataimport::ReadCommandPrint : dataimport::ReadCommandRead, chosen,
                                   exit, found);
    if (found == dataimport::FoundFiles::SettingRefused) {
        leaveRefusedSetting();
        return std::nullopt;
    }
    // The files the automatic search found and the clerk took are the ones the move offers.
    if (found != dataimport::FoundFiles::NotListed)
        form_.MENU_MOVE_FILE.setEnabled(found == dataimport::FoundFiles::Taken);
    if (exit)
        return std::nullopt;
    if (chosen.isEmpty() || vb::Trim(chosen.first()).isEmpty()) {
        dlg::MsgBox(u"データファイルを指定して下さい。"_s, dlg::vbOKOnly);
        return std::nullopt;
    }
    ChosenReadFiles files{sortedFileList(chosen), found == dataimport::FoundFiles::Taken};
    if (files.files.isEmpty())
        files.files << QString();
    return files;
}

// The data-file dialog of the system's own setting starts on the first file of the command's last read, found or
// not: a name mistyped is there to be put right.
void Commands::noteFirstReadFile(bool print, const QString& first) {
    form_.LastFileName[print ? 1 : 2] = first;
    dataimport::state().LastDataFileName[print ? 0 : 1] = first;
}

// Files of which none is there give no slip: that is said as the read says it, before anything is asked, and nothing
// is replaced. True when it was so.
bool Commands::sayNoReadFileThere(const QStringList& files, bool print, WindowBeforeRead& before) {
    if (!std::all_of(files.cbegin(), files.cend(), [](const QString& file) { return platform::fs::isNothingAt(file); }))
        return false;
    noteFirstReadFile(print, files.first());
    before.putBack();
    QStringList shown;
    for (const QString& file : files)
        shown << platform::text::escapeControls(file);
    const QString said = datafiles::texts::fileMessage(datafiles::texts::fileNotFound(), shown.join(u"\r\n"_s));
    dlg::MsgBox(before.heldSlips() ? texts::windowKeptAfter(said) : said, dlg::vbOKOnly + dlg::vbExclamation);
    // The clerk goes on with the slip, as after a print.
    form_.returnFocusToSlip();
    return true;
}

// The read itself, into the read slips, with the window showing its progress; what the read leaves of each file is
// kept for the move, and the files it counted.
dataimport::ReadOutcome Commands::readIntoWindow(const QStringList& files, bool listed, bool print,
                                                 dataimport::WindowReport& report) {
    dataimport::State& ds = dataimport::state();
    form_.MENU_MOVE_FILE.setEnabled(true);
    // The move offers the files the read command reads.
    ds.ReadFileNames = files;
    // A stop pressed in an earlier read does not stop this one; the count of the earlier read goes with it.
    form_.ReadStopRequest = false;
    form_.Lbl_Top(3).setCaption(u"/0"_s);
    if (!print) {
        form_.Picture1.cls();
        form_.Picture1.setVisible(true);
        ui::app().doEvents();
    }
    ReadLeftReport reportLeft(report);
    dataimport::KeptSlips kept(print);
    // The read goes by the layout in force as it starts, made once here.
    const datafiles::ReadLayout layout = dataimport::layoutInForce(slipmodel::state().NowDenpyouKind);
    dataimport::ReadOutcome read = dataimport::readDataFiles(form_, layout, files, listed, false, reportLeft, kept);
    // The move takes a file only as this read counted it, and none that it left something of.
    ds.ReadFileStamps.clear();
    for (const dataimport::CountedFile& file : read.filesDone)
        ds.ReadFileStamps.insert(file.path, file.stamp);
    ds.ReadFilesLeft = reportLeft.filesLeft();
    // The read slips are the files' as read: no change of the user's is in them yet, and none is printed.
    form_.ReadSlipsEdited = false;
    if (!print)
        form_.Picture1.setVisible(false);
    noteFirstReadFile(print, files.first());
    return read;
}

// The read slips on the window's pages from the first; read and print prints them all, page after page.
void Commands::showReadSlips(const dataimport::ReadOutcome& read, bool print, dataimport::WindowReport& report) {
    const qint32 slips = read.read;
    ui::Control* focused = nullptr;
    {
        PageWrite pages(*this);
        slipmodel::state().ReadSlipNowNo = -1;
        if (!print)
            form_.Text1.setText(u"1"_s);
        form_.Text1.setEnabled(true);
        form_.UpDown1.setEnabled(true);
        form_.UpDown1.setMax(slips);
        form_.UpDown1.setMin(1);
        if (form_.UpDown1.value() == 1)
            UpDown1_Change();
        else
            form_.UpDown1.setValue(1);
        // The count beside the page box is the read's from here on, also while its slips print.
        form_.Lbl_Top(3).setCaption(u"/"_s + QString::number(slips));
        if (print) {
            const QMap<qint16, dataimport::PrintedOfFile> printedOf = printReadSlips(form_, slips);
            // Done with the files only now: a sender that went on writing one while its slips printed left slips
            // that were not read.
            dataimport::sayFilesChangedAfterPrint(
                read.filesReadWholeUnchanged, [&printedOf](qint16 file) { return printedOf.value(file); }, report);
        }
        form_.Command3(RangePrint).setEnabled(true);
        form_.MENU_SELECTPRINT.setEnabled(true);
        focused = form_.activeControl();
        form_.Fnc_SetFocusFirstItem(-1);
    }
    // The read ran the leave-field processing of every box it filled, the box with the focus among them. Where the
    // focus stays on that box, its got-focus processing runs again: it shows the focus colours and size, and takes
    // the text now in it as the text it had on arrival.
    if (focused != nullptr && form_.activeControl() == focused && focused->type() == ui::ControlType::TextBox)
        focused->onGotFocus();
}

// "範囲印刷(&S)": a range of the read slips, from the page in the page box to the last, printed in turn.
void Commands::rangePrint() {
    const CommandRun command;
    printing::PrintingState& ps = printing::state();
    const qint32 count = slipmodel::state().ReadSlipCount;
    ps.SelectPrintOk = false;
    qint32 from = 1;
    const QString page = vb::Trim(form_.Text1.text());
    if (vb::IsNumeric(page)) {
        const double value = vb::CDbl(page);
        from = value > count ? count : value < 1 ? 1 : vb::CLng(value);
    }
    ps.SelectPrintFrom = from;
    ps.SelectPrintTo = count;
    ui::Application::form<printing::SFrm_SelectPrint>().show(ui::Modal, &form_);
    if (!ps.SelectPrintOk)
        return;
    PageWrite pages(*this);
    form_.PageBoxUpdateFlag = true;
    form_.PageSpinUpdateFlag = true;
    try {
        const qint32 first = ps.SelectPrintFrom;
        slipwindow::Form1::PrintRun run(form_, std::max<qint32>(ps.SelectPrintTo - first + 1, 0));
        qint32 n = first;
        for (; n <= ps.SelectPrintTo && !run.stopped(); ++n) {
            // A slip that cannot be shown is not printed: the window holds another.
            if (!turnToReadSlip(form_, n, slipmodel::state().ReadSlipCount))
                break;
            // Now and then the window repaints (a dialog closed before the loop leaves no trace), showing the slip
            // about to print and its page, and hears the stop button.
            if (!run.turn(n - first + 1))
                break;
            printShownSlip(form_);
        }
        run.leftUntried(ps.SelectPrintTo - n + 1);
    } catch (const std::exception&) {
    }
    form_.PageBoxUpdateFlag = false;
    form_.PageSpinUpdateFlag = false;
}

void Commands::Command3_GotFocus(int Index) {
    form_.StatusBar1.setSimpleText(form_.Command3(Index).toolTipText());
}

void Commands::Cmd_Image_GotFocus() {
    form_.StatusBar1.setSimpleText(form_.Cmd_Image.toolTipText());
}

void Commands::Cmd_Stop_Click() {
    form_.ReadStopRequest = true;
}

// The slip on the window into DispSlipBuffer, from which the print image and the print position dialog draw. A
// read slip on the window is stored into its read slip first, so that its edits are kept there as well.
bool Commands::setDispSlipFromWindow() {
    slipmodel::SlipModelState& s = slipmodel::state();
    if (s.ReadSlipNowNo != -1) {
        if (s.ReadSlipCount == 0)
            s.ReadSlipBuffer.redim(0, 0);
        form_.storeReadSlipOfWindow(s.ReadSlipNowNo);
        return Fnc_SetReadDataTmpToDisp(form_, s.ReadSlipNowNo);
    }
    slipmodel::ReadDenpyouRecord record;
    form_.storeWindow(record);
    s.DispSlipBuffer.Head = static_cast<const slipmodel::DenpyouHeadRecord&>(record);
    s.DispSlipBuffer.Meisai.redim(0, slipmodel::ReadSlipMeisaiCount - 1);
    for (int j = 0; j < slipmodel::ReadSlipMeisaiCount; ++j)
        s.DispSlipBuffer.Meisai[j] = record.Meisai[std::size_t(j)];
    return true;
}

void Commands::Cmd_Image_Click() {
    if (slipwindow::loopRunning())
        return;
    try {
        slipwindow::Form1LayOutWindow window(form_);
        printing::PrintingState& ps = printing::state();
        ps.PrintDenpyou = layoutfiles::printDenpyouOnWindow(window, form_.DispDenpyouKind).value_or(0);
        setDispSlipFromWindow();
        ps.PrImageDataMode = 1;
        ps.PrImageDrawOn = true;
        // The window's own pattern: the one a print dialog edited last may be another.
        preview::showPrintImage({ps.PrintDenpyou, slipmodel::state().NowPrinterPattern, true, 1}, &form_);
    } catch (const std::exception&) {
    }
}

// The help buttons send the help key to an entry box, as if it had been pressed there.
void Commands::Cmd_CustomerHelp_Click(int Index) {
    if (slipwindow::loopRunning() || Index < 0 || Index > 7)
        return;
    try {
        int key = common::state().FKeyInfo.FKeyCode[1];
        int shift = 0;
        form_.fields().Fnc_Text_T_KeyDown(slipwindow::objectOf(form_.head1Boxes(Index))(0), 0, key, shift, Index);
    } catch (const std::exception&) {
    }
}

void Commands::Cmd_DenpyouKindHelp_Click(int Index) {
    if (slipwindow::loopRunning() || Index != 0)
        return;
    try {
        int key = common::state().FKeyInfo.FKeyCode[1];
        int shift = 0;
        form_.fields().Fnc_Text_T_KeyDown(form_.Txt_Head1_0(slipmodel::SubTypeBoxIndex), slipmodel::SubTypeBoxIndex,
                                          key, shift, 0);
    } catch (const std::exception&) {
    }
}

void Commands::Cmd_ShyouhinHelp_Click(int Kind, int Index) {
    if (slipwindow::loopRunning())
        return;
    try {
        const qint32 box = Index * slipmodel::meisaiFieldsPerLine(Kind);
        int key = common::state().FKeyInfo.FKeyCode[1];
        int shift = 0;
        form_.fields().Fnc_Text_T_KeyDown(slipwindow::objectOf(form_.meisaiBoxes(Kind))(box), box, key, shift, Kind);
    } catch (const std::exception&) {
    }
}

// ---- Selectors ----

void Commands::Cmb_PrnSet_Click() {
    if (form_.refuseUserSelection(form_.Cmb_PrnSet, slipmodel::state().NowPrinterPattern))
        return;
    try {
        const int index = form_.Cmb_PrnSet.listIndex();
        if (index < 0 || index > slipmodel::PrinterPatternLast)
            vb::raise(vb::ErrSubscript);
        slipmodel::state().NowPrinterPattern = qint16(index);
    } catch (const std::exception&) {
    }
}

void Commands::Cmb_SetFile_Click() {
    if (keepingSetFile_ || form_.refuseUserSelection(form_.Cmb_SetFile, appliedSetFileIndex_))
        return;
    try {
        const int index = form_.Cmb_SetFile.listIndex();
        std::optional<dataimport::SetFileEntry> setting;
        if (const dataimport::SetFileEntry* chosen = dataimport::readSettingOfComboIndex(index))
            setting = *chosen;
        // The list filled again after its dialog, on the very setting the window works with: there is nothing to
        // apply, and the slip on the window stays as it is.
        if (refillingSetFiles_ && index == appliedSetFileIndex_ && setting == appliedSetting_)
            return;
        // A setting that names a file someone else who may change the list could not read is said and not applied
        // (nothing of that file is read): the window stays on the setting it works with, unless that is the one.
        std::optional<dataimport::TakenReadSetting> taken;
        if (setting)
            taken = dataimport::takeReadSetting(*setting, dataimport::SettingUse::Window);
        if (taken && !taken->refusal.isEmpty()) {
            dataimport::sayReadSettingRefused(taken->refusal);
            setting == appliedSetting_ ? leaveRefusedSetting() : keepAppliedSetting();
            return;
        }
        // A read setting applied starts a new slip of its layout.
        if (setting && !form_.mayReplaceSlip(slipwindow::NewSlipQuestion)) {
            keepAppliedSetting();
            return;
        }
        appliedSetFileIndex_ = index;
        appliedSetting_ = setting;
        applyTakenSetting(index, taken ? &taken->layOut : nullptr);
    } catch (const std::exception&) {
    }
}

// The selector back on the setting the window works with, wherever the list now holds it unchanged. A list that no
// longer holds it leaves the window on the system's own setting, which keeps the slip.
void Commands::keepAppliedSetting() {
    const dataimport::State& ds = dataimport::state();
    const auto holdsApplied = [&](int index) {
        const dataimport::SetFileEntry* entry = dataimport::readSettingOfComboIndex(index);
        return entry && appliedSetting_ && *entry == *appliedSetting_ && index < form_.Cmb_SetFile.listCount();
    };
    int keep = 0;
    if (holdsApplied(appliedSetFileIndex_)) {
        keep = appliedSetFileIndex_;
    } else {
        for (int index = 1; index <= ds.SetFileCount && keep == 0; ++index) {
            if (holdsApplied(index))
                keep = index;
        }
    }
    keepingSetFile_ = true;
    try {
        form_.Cmb_SetFile.setListIndex(keep);
    } catch (const std::exception&) {
    }
    keepingSetFile_ = false;
    if (keep == 0 && appliedSetting_) {
        appliedSetting_.reset();
        Fnc_ApplyReadSetting(form_, 0);
    }
    appliedSetFileIndex_ = keep;
}

void Commands::Cmb_SetFile_GotFocus() {
    form_.StatusBar1.setSimpleText(form_.Cmb_SetFile.toolTipText());
}

// ---- Menus ----

// The status bar says that a layout was read, as it says a print: its own box said why one was refused, and the line
// leaves no word of an earlier read standing.
void Commands::MENU_DATALREAD_Click() {
    if (slipwindow::loopRunning())
        return;
    QString chosen;
    const bool read = layoutfiles::menuReadDataLayOut(&chosen);
    if (!chosen.isEmpty())
        form_.StatusBar1.setSimpleText(layOutReadLine(read, chosen));
    form_.showPartnerSource();
}

void Commands::MENU_DATALSAVE_Click() {
    if (!slipwindow::loopRunning())
        layoutfiles::menuSaveDataLayOut();
}

void Commands::MENU_BAT_Click() {
    if (slipwindow::loopRunning())
        return;
    try {
        ui::Application::form<dataimport::SFrm_BAT>().show(ui::Modal);
    } catch (const std::exception&) {
    }
}

// A completed move starts a new slip: the read slips and what the clerk keyed go with it, which its question says.
QString Commands::whatTheMoveClears() {
    const qint32 slips = slipmodel::state().ReadSlipCount;
    if (slips <= 0)
        return form_.holdsUserWork() ? texts::moveClearsKeyedSlip() : QString();
    // Slips a print server may have printed are neither printed nor surely not.
    using Printed = slipmodel::StoredReadSlip::Printed;
    const auto& buffer = slipmodel::state().ReadSlipBuffer;
    qint32 printed = 0;
    qint32 mayHave = 0;
    for (qint32 n = 0; n < slips && n <= buffer.ubound(); ++n) {
        printed += buffer[n].printed() == Printed::Printed ? 1 : 0;
        mayHave += buffer[n].printed() == Printed::MayHavePrinted ? 1 : 0;
    }
    return texts::moveClearsReadSlips(slips, slips - printed - mayHave, mayHave, form_.holdsUserWork());
}

void Commands::MENU_MOVE_FILE_Click() {
    if (slipwindow::loopRunning())
        return;
    try {
        if (dataimport::MENU_MOVE_FILE_Click(nullptr, whatTheMoveClears(), slipsLeftByPrints(form_.ReadFileNameList)))
            Fnc_InputNew();
    } catch (const std::exception&) {
    }
}

void Commands::MENU_SetTorihikisaki_Click() {
    if (slipwindow::loopRunning())
        return;
    try {
        form_.Fnc_SetDispPrintDenpyou();
        ui::Application::form<printing::SFrm_Torihikisaki>().show(ui::Modal);
    } catch (const std::exception&) {
    }
}

void Commands::MENU_PrintInfo_Click(int Index) {
    if (slipwindow::loopRunning())
        return;
    try {
        switch (Index) {
        case 0: {
            refillingSetFiles_ = true;
            const struct Lower {
                bool& flag;
                ~Lower() { flag = false; }
            } lower{refillingSetFiles_};
            MENU_PrintInfo_SetFileList_Click(form_);
            break;
        }
        case 2:
            // The data layout editor, which turns the window to a changed print form type and follows the
            // automatic-calculation flags afterwards.
            layouteditor::menuDataLayOut();
            break;
        case 3: {
            const int selected = form_.Cmb_DenpyouKind.listIndex();
            fieldengine::state().SetCalcStartKind = selected >= 0 ? form_.Cmb_DenpyouKind.itemData(selected) : 0;
            ui::Application::form<fieldengine::SFrm_SetCalc>().show(ui::Modal, &form_);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception&) {
    }
}

void Commands::MENU2_LayoutSet_Click() {
    if (slipwindow::loopRunning())
        return;
    try {
        setDispSlipFromWindow();
        form_.Fnc_SetDispPrintDenpyou();
        ui::Application::form<printing::SFrm_Option_PrtCoord>().show(ui::Modal, &form_);
    } catch (const std::exception&) {
    }
}

void Commands::MENU2_PrintSet_Click() {
    if (slipwindow::loopRunning())
        return;
    try {
        form_.Fnc_SetDispPrintDenpyou();
        ui::Application::form<printing::SFrm_Option_Print>().show(ui::Modal);
        // The data folder the start made ready, as the dialog itself reads it.
        slipmodel::Fnc_ReadDenpyouPrintInfo(common::state().DataFolderPath, 0);
    } catch (const std::exception&) {
    }
}

// The help page goes to the desktop's opener; a page that is not there, or that cannot be read, is named in a message
// rather than leaving the menu without a word, and so is one the opener cannot open (where no program to open it is
// installed, that, not a fault of the page).
void Commands::MENU_HELP1_Click() {
    if (slipwindow::loopRunning())
        return;
    try {
        const QString help = common::state().HelpFilePath;
        const QString shown = platform::text::escapeControls(help);
        // The page is the group's to change in a shared program folder: what stands at its name is opened as a named
        // file is read (no link that others could have put there, nothing but a regular file that they may read too)
        // before it is handed on.
        namespace fs = platform::fs;
        fs::ReadOpenResult opened = fs::ReadOpenResult::Failed;
        fs::SystemFault linkRefused;
        const fs::FileHandle page(fs::openPathToRead(help, fs::LinkRule::Trusted, opened, &linkRefused));
        if (page.get() < 0) {
            const int error = opened == fs::ReadOpenResult::Link ? fs::faultOr(linkRefused, help).error : errno;
            // Something that is no folder on the page's way (a FIFO at HELP) is said as what it is, where it is.
            const fs::SystemFault why =
                error == ENOENT || error == ENOTDIR ? fs::whyMissing(help) : fs::SystemFault{help, error};
            if (why.error == fs::NotAFolder) {
                dlg::MsgBox(
                    texts::helpFileNotOpened(platform::text::escapeControls(why.path), fs::readRefusalText(why.error)),
                    dlg::vbOKOnly | dlg::vbExclamation);
                return;
            }
            if (error == ENOENT) {
                dlg::MsgBox(texts::helpFileNotFound(shown), dlg::vbOKOnly | dlg::vbExclamation);
                return;
            }
            dlg::MsgBox(texts::helpFileNotOpened(shown, fs::readRefusalText(error)),
                        dlg::vbOKOnly | dlg::vbExclamation);
            return;
        }
        // A page of the group's far larger than the one the program delivers is no page of the program's, and its
        // copy would fill the clerk's runtime folder (a memory file system).
        struct stat st;
        if (::fstat(page.get(), &st) == 0 && st.st_size > LargestHelpPageBytes) {
            dlg::MsgBox(texts::helpFileNotOpened(shown, texts::helpFileTooLarge(st.st_size, LargestHelpPageBytes)),
                        dlg::vbOKOnly | dlg::vbExclamation);
            return;
        }
        // The opener is given a copy of what was checked, in a folder of the clerk's alone: the page's name, in a
        // folder the group may write, may stand for something else by the time the browser opens it.
        QString refused;
        const fs::Result<QString> copy = platform::instance::privateCopy(
            page.get(), fs::fileName(help), fs::programFolder(), LargestHelpPageBytes, refused);
        if (!copy) {
            // A folder refused for the copy is said as the window's start says it: whose it is, or what stands there.
            dlg::MsgBox(texts::helpCopyNotMade(shown, refused.isEmpty() ? fs::faultPlace(copy.fault())
                                                                        : common::refusedFolderText(refused)),
                        dlg::vbOKOnly | dlg::vbExclamation);
            return;
        }
        platform::shell::openSaying(platform::shell::Target::File, copy.value(), help,
                                    {u"ヘルプファイルを開けません。"_s,
                                     u"HTML ファイルを開くプログラムが見つかりません"_s,
                                     u"ブラウザで次のファイルを開いてください。"_s});
    } catch (const std::exception&) {
    }
}

// The maker's page goes to the desktop's browser; where none can be started, or the opener finds none, the message
// gives the address.
void Commands::MENU_HELP2_Click() {
    if (slipwindow::loopRunning())
        return;
    try {
        platform::shell::openSaying(platform::shell::Target::Address, kMakerWebPage, kMakerWebPage,
                                    {u"ホームページを開けません（ブラウザを起動できません）。"_s,
                                     u"ホームページを開くブラウザが見つかりません"_s,
                                     u"ブラウザで次のアドレスを開いてください。"_s});
    } catch (const std::exception&) {
    }
}

} // namespace program

// The start of the program: loading the main window prepares every table and file the program needs, in the same
// steps for the window and for the batch run up to the command line; the window then makes its interactive start.
// Each step that ends the program has said why, set the exit status and unloaded the window.
#include "common/common_setting.h"
#include "common/file_ops.h"
#include "common/first_run.h"
#include "common/fkey_table.h"
#include "common/kanri.h"
#include "common/program_folder.h"
#include "common/read_faults.h"
#include "common/single_copy.h"
#include "common/state.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read_settings.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/paths.h"
#include "platform/io/read_fault.h"
#include "platform/text/escape.h"
#include "printing/print_positions.h"
#include "printing/printer_setting.h"
#include "printing/printing_state.h"
#include "program/command_line.h"
#include "program/commands.h"
#include "program/first_run.h"
#include "program/program.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/field_maps.h"
#include "slipmodel/item_files.h"
#include "slipmodel/item_positions.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_lists.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/form1.h"
#include "slipwindow/sfrm_about.h"

#include <QTimer>
#include <exception>
#include <utility>

namespace program {

using namespace Qt::Literals::StringLiterals;
namespace dlg = platform::dialogs;

namespace {

// The files the program carries (blank forms, help page, the editor's sample files, Version.INI), written where the
// program folder lacks them. The message of a file that could not be written, or the empty text.
QString writeProgramFiles() {
    QString failed;
    if (common::writeMissingProgramFiles(platform::fs::programFolder(), failed))
        return QString();
    return u"プログラムフォルダにファイルを作成できません。\r\n"_s + failed;
}

// What a batch run sends the window it ended for: its three values, in this order.
enum StoppedRunValue { StoppedLayOut, StoppedData, StoppedPattern, StoppedRunValues };

// The printer pattern of a stopped run as the batch-file dialog and the pattern list name it ("標準", "ﾊﾟﾀｰﾝ3"); a text
// that names no pattern as it came.
QString stoppedPatternName(const QString& patternText) {
    if (!isPrinterPatternText(patternText))
        return platform::text::escapeControls(patternText);
    return slipmodel::Fnc_GetPatternName(batchPrinterPattern(patternText));
}

} // namespace

// The window's load. A run-time error ends it at the failing step; the window shows as far as it got.
void Commands::Form_Load() {
    try {
        if (!startUp())
            return;
        interactiveStart();
        // Runs without a window that ended while the window was starting are said once it shows.
        if (!stoppedRuns_.isEmpty())
            QTimer::singleShot(0, [this] { sayStoppedRuns(); });
    } catch (const std::exception&) {
    }
}

bool Commands::startUp() {
    if (!takeProgramFolder() || !prepareDataSet() || !buildWindowTables() || !openDataSet())
        return false;
    fillSelectors();
    Fnc_GetCommand();
    return form_.isLoaded(); // the usage message ends the program
}

void Commands::endStart(int status) {
    ExitStatus = status;
    slipmodel::state().BatchRunFlag = true; // nothing of this run is stored at the end
    form_.unload(ui::UnloadFromCode);
}

bool Commands::takeProgramFolder() {
    common::clearDataSetReadFaults();
    slipmodel::state().OldHeaderInfoFlag = 0;
    printing::state().PrintStateUpgraded = false;

    const QString title = common::programTitle(platform::fs::programFolder());
    form_.setCaption(title);
    dlg::setApplicationTitle(title);
    const ui::Picture icon = ui::Picture::fromImage(slipwindow::programIcon());
    form_.setIcon(icon);
    ui::app().setIcon(icon);

    // A scheduled command line whose program folder does not exist (a typo in QUILLORY_HOME) would get a fresh data
    // set there and print on its defaults: the batch run refuses it before anything touches the folder. The window
    // may make the folder.
    if (batch() && !platform::fs::isFolderExist(platform::fs::programFolder())) {
        // A folder that another account keeps this user out of is not seen either: its cause is said instead.
        const QString otherAccount = common::otherAccountFolderText(platform::fs::programFolder());
        dlg::writeTitledErrorLine(otherAccount.isEmpty()
                                      ? u"プログラムフォルダが見つかりません: "_s + platform::fs::programFolder()
                                      : otherAccount);
        endStart(ExitFailure);
        return false;
    }
    // The superuser writes nothing, its lock file included, where another user could steer it.
    if (!common::superuserMayUseProgramFolder()) {
        endStart(ExitFailure);
        return false;
    }

    form_.FirstActivateFlag = false;
    form_.PageBoxUpdateFlag = false;
    form_.PageSpinUpdateFlag = false;

    if (!takeSingleCopyGuard())
        return false;

    // The program folder's own folders, before anything of the start-up goes through them: another user's link on
    // the way ends the start, and from the data set's files made under another umask or sharing the bits others
    // should not have are taken (none are given).
    if (!common::ownFoldersReachedWithoutForeignLinks()) {
        endStart(ExitFailure);
        return false;
    }
    common::takeAwayOthersBitsFromDataSet();
    return true;
}

// The lock of the program folder comes before anything of the start-up touches the folder (the program files, the
// first run, the completion of interrupted writes and the sweep of their temporary files).
bool Commands::takeSingleCopyGuard() {
    const QString exe = platform::fs::joinPath(platform::fs::programFolder(), platform::fs::fileName(ProgramPath));
    // A batch run that ends for the window open on the folder tells it what it was to do: the window says so.
    QStringList stoppedRun;
    if (batch())
        stoppedRun = {CommandLine.layOutFile, CommandLine.data, CommandLine.pattern};
    if (!common::Fnc_ActivatePrevInstance(exe, 0, stoppedRun)) {
        stoppedRuns_.clear();
        common::setPrevInstanceActivationHandler([this] { answerLaterCopy(); });
        return true;
    }
    const QString problem = common::singleCopyGuardProblem();
    if (problem.isEmpty()) {
        // A run that ends at once says why, also when nobody watches it but a scheduler's log.
        dlg::writeTitledErrorLine(common::anotherCopyRunningMessage(platform::fs::programFolder()));
        // Started from a desktop, nobody reads standard error: where no window of the running copy came to the
        // front (another user's, another session's), the refusal shows in a box as well.
        if (!common::prevInstanceAsked() && dlg::canShowDialogs())
            dlg::MsgBox(common::anotherCopyRunningBoxText(platform::fs::programFolder()), dlg::vbOKOnly);
        endStart(ExitAnotherCopy);
    } else {
        // Unchecked, this copy could be running beside another one and undo its writes.
        dlg::MsgBox(problem, dlg::vbOKOnly | dlg::vbCritical);
        endStart(ExitFailure);
    }
    return false;
}

// A later copy asked for the window: it comes to the front, and says which runs without a window ended for it.
void Commands::answerLaterCopy() {
    for (QStringList& run : common::takeStoppedRuns()) {
        if (run.size() == StoppedRunValues)
            stoppedRuns_ << std::move(run);
    }
    if (!form_.isShown())
        return; // its start says them once it shows
    try {
        form_.setWindowState(0);
        form_.activate();
    } catch (const std::exception&) {
    }
    // Not from inside the request: the box waits for the clerk, and the request's connection goes on meanwhile.
    if (!stoppedRuns_.isEmpty())
        QTimer::singleShot(0, [this] { sayStoppedRuns(); });
}

void Commands::sayStoppedRuns() {
    // One box at a time: runs stopped while it is open are said in the next one.
    if (sayingStoppedRuns_ || !form_.isShown())
        return;
    sayingStoppedRuns_ = true;
    try {
        while (!stoppedRuns_.isEmpty()) {
            QString text =
                u"このウィンドウが開いているため、バッチファイルからの次の実行を中止しました（何も印刷していません）。"_s
                u"ウィンドウを閉じてから、もう一度実行してください。"_s;
            for (const QStringList& run : std::exchange(stoppedRuns_, {})) {
                text += u"\r\n\r\nデータレイアウトファイル名: "_s + platform::text::escapeControls(run[StoppedLayOut]) +
                        u"\r\nデータファイルまたはフォルダ: "_s + platform::text::escapeControls(run[StoppedData]) +
                        u"\r\nプリンタ設定パターン: "_s + stoppedPatternName(run[StoppedPattern]);
            }
            dlg::MsgBox(text, dlg::vbOKOnly);
        }
    } catch (const std::exception&) {
    }
    sayingStoppedRuns_ = false;
}

bool Commands::prepareDataSet() {
    // Before the catalogue reads PicFile.ini, so that the print image of a first run finds its forms. The batch run
    // shows neither the image nor the help page. A fault is shown after the data set's step: a folder that cannot be
    // written is said once, by that step, which ends the start.
    QString programFilesFault;
    if (!batch())
        programFilesFault = writeProgramFiles();

    form_.CtrlHeightDoneFlag = false;
    form_.DispDenpyouKind = slipmodel::Fnc_InitDenpyouKind();
    form_.KeepPageBoxFlag = false;

    layoutfiles::setStartUpLayOuts();

    // A data set that could not be written, or cannot be used as it is (damaged, unreadable, another version), is
    // not used: the step has said where and why, and what would follow could only fail again with messages that
    // name neither, or write over what is left.
    const bool dataSetReady = program::Fnc_KanriWrite();
    if ((!dataSetReady && common::firstRunReportedWriteFailure()) || common::firstRunReportedDataPath()) {
        endStart(ExitFailure);
        return false;
    }
    if (!programFilesFault.isEmpty())
        dlg::MsgBox(programFilesFault, dlg::vbOKOnly | dlg::vbExclamation);
    QString folder;
    common::Fnc_GetDataFolder(folder);
    slipmodel::Fnc_ReadLayOutInfo(folder);
    slipmodel::Fnc_ReadCustomerInfo(folder, 0);
    slipmodel::Fnc_ReadSyouhinInfo(folder, 0);
    slipmodel::Fnc_ReadDenpyouPrintInfo(folder, 0);
    printing::Fnc_ReadPrintState(folder, 0);

    slipmodel::Fnc_SetStdCalcItemMap();
    slipmodel::Fnc_SetItemStartPos();
    return true;
}

bool Commands::buildWindowTables() {
    form_.Fnc_SetCtrlObject(true);
    form_.Fnc_SetTabIndex();

    common::Fnc_SetDefaultColor();
    common::Fnc_ReadCommonSetting();
    printing::notePaperFormsRead();
    // The batch run prints nothing on a data set it could not read whole: before anything of it is written.
    if (stopOnUnreadDataSet())
        return false;

    form_.Fnc_GetDenpyouCtrlAllInfo(form_);
    applyDisplaySettings();

    slipmodel::Fnc_SetDenpyouKindName();
    slipmodel::Fnc_SetDenpyouKindCombo(form_.Cmb_DenpyouKind, false, false);

    form_.CtrlHeightDoneFlag = false;
    form_.Fnc_SetCtrlHeight();
    form_.Fnc_SetReadFileLabel();
    form_.Fnc_GetSourceSize();

    const qint32 shown = form_.DispDenpyouKind;
    for (qint32 k = 0; k <= 8; ++k) {
        if (!slipmodel::isDenpyouKindEnabled(k))
            continue;
        form_.DispDenpyouKind = k;
        form_.Fnc_SetInputOkAndAlignment(k);
    }
    form_.DispDenpyouKind = shown;
    return true;
}

// The display settings of the common settings file: screen size, flat look and the entry font.
void Commands::applyDisplaySettings() {
    common::CommonSetting& setting = common::state().Setting;
    const qint32 textPoint = setting.TextPoint;
    form_.StartUpDisplayQuiet = true;
    form_.MENU_DISP_SUB4_1_Click(setting.DispSize);
    form_.MENU_DISP_SUB0.setChecked(setting.FlatAppearance);
    form_.Fnc_SetTexAppearance(setting.FlatAppearance);
    setting.TextPoint = textPoint;
    form_.MENU_DISP_SUB1_2_Click(textPoint);
    form_.StartUpDisplayQuiet = false;
}

bool Commands::openDataSet() {
    // A data set that cannot be used ends the program; the first-run step may have said why already.
    if (common::firstRunReportedDataPath() || !common::Fnc_SetDataFilePath(0) || !common::openKanriFilesAtStartUp()) {
        endStart(ExitFailure);
        return false;
    }
    return true;
}

void Commands::fillSelectors() {
    form_.Cmb_PrnSet.clear();
    for (qint32 p = 0; p <= slipmodel::PrinterPatternLast; ++p)
        form_.Cmb_PrnSet.addItem(slipmodel::Fnc_GetPatternName(p));
    form_.Cmb_PrnSet.setListIndex(slipmodel::state().NowPrinterPattern);

    form_.MENU_MOVE_FILE.setEnabled(false);

    common::Fnc_ReadFKeyInfo(common::state().FKeyInfo);
    form_.Fnc_SetFKeyDisp();
}

// The command line was read when the program started; here it shows the usage when it asks for it, and the usage
// ends the program.
bool Commands::Fnc_GetCommand() {
    if (!CommandLine.usage)
        return true;
    // A pattern that does not exist would print on pattern 0's paper: the run is refused, saying why.
    const QStringList reasons = CommandLine.help ? QStringList() : refusalReasons(CommandLine);
    dlg::MsgBox((reasons + QStringList{usageMessage(ProgramName)}).join(u"\r\n\r\n"_s), dlg::vbOKOnly);
    endStart(CommandLine.help ? ExitOk : ExitUsage);
    return true;
}

void Commands::interactiveStart() {
    dataimport::Fnc_ReadSetFileList();
    const qint32 startNo = dataimport::state().StartSetFileNo;
    dataimport::Fnc_SetCmbFileList(form_.Cmb_SetFile, startNo);

    slipmodel::Fnc_AdjustCalcItemMap();

    const qint32 startKind = common::Fnc_ReadStartDenpyouKind();
    if (startKind >= 0 && startKind <= 8) {
        for (int i = 0; i < form_.Cmb_DenpyouKind.listCount(); ++i) {
            if (form_.Cmb_DenpyouKind.itemData(i) == startKind) {
                slipmodel::Fnc_SetListIndexNoEvent(form_.Cmb_DenpyouKind, qint16(i));
                break;
            }
        }
    }

    layoutfiles::readDefDataLay();

    // A start number past the list (a list file edited by hand) selects nothing here either.
    if (startNo > 0 && startNo < form_.Cmb_SetFile.listCount())
        form_.Cmb_SetFile.setListIndex(startNo);

    sayUnreadDataSet();
    // The read-setting list feeds only the selector: the window goes on with the system's own setting.
    if (const std::optional<platform::io::ReadFault>& fault = dataimport::state().SetFileListFault)
        dlg::MsgBox(dataimport::setFileListFaultText(*fault), dlg::vbOKOnly | dlg::vbExclamation);
    // Said once, as the window starts: where later copies cannot reach it, a second start only says so and a stopped
    // run goes unseen here.
    const QString unreachable = common::windowUnreachableText();
    if (!unreachable.isEmpty())
        dlg::MsgBox(unreachable, dlg::vbOKOnly | dlg::vbExclamation);
}

// The files of the data set that could not be read whole: a run without a window stops, one line for each, before
// anything is read or printed or written; the window goes on (its print and the dialogs of those files refuse).
bool Commands::stopOnUnreadDataSet() {
    if (!batch())
        return false;
    const QList<platform::io::ReadFault> faults = common::dataSetReadFaults();
    if (faults.isEmpty())
        return false;
    for (const platform::io::ReadFault& fault : faults)
        dlg::MsgBox(common::readFaultText(fault, u"ファイル"_s, u"バックアップから戻してください。"_s),
                    dlg::vbOKOnly | dlg::vbExclamation);
    endStart(ExitFailure);
    return true;
}

// The window says once what it could not read, and what that stops.
void Commands::sayUnreadDataSet() {
    const QList<platform::io::ReadFault> faults = common::dataSetReadFaults();
    if (faults.isEmpty())
        return;
    QString text =
        u"次のファイルを読み込めません。バックアップから戻すまで、伝票の印刷とこれらのファイルの設定の登録は"_s
        u"できません。"_s;
    for (const platform::io::ReadFault& fault : faults)
        text += u"\r\n"_s + platform::text::escapeControls(fault.path) + u"："_s + platform::io::readFaultCause(fault);
    dlg::MsgBox(text, dlg::vbOKOnly | dlg::vbExclamation);
}

} // namespace program

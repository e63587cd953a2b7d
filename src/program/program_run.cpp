// The program's start and end: loading the main window prepares every table and file, reads the command line
// and either runs the unattended batch run or prepares the interactive window; unloading it ends the program.
#include "common/common_setting.h"
#include "common/file_ops.h"
#include "common/file_search.h"
#include "common/first_run.h"
#include "common/fkey_table.h"
#include "common/kanri.h"
#include "common/program_folder.h"
#include "common/read_faults.h"
#include "common/single_copy.h"
#include "common/state.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read/fixed_values.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read/read_report.h"
#include "dataimport/read/slip_shelf.h"
#include "dataimport/read_settings.h"
#include "layoutfiles/layout_files.h"
#include "layoutfiles/layoutfiles_state.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "platform/io/read_fault.h"
#include "platform/process/stop_signals.h"
#include "platform/text/escape.h"
#include "platform/vb/array.h"
#include "platform/vb/currency.h"
#include "platform/vb/runtime_error.h"
#include "printing/print_positions.h"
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
#include "slipwindow/form1_layout_window.h"
#include "slipwindow/sfrm_about.h"
#include "slipwindow/slipwindow_state.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

namespace program {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;
namespace dlg = platform::dialogs;

namespace {

// The exit status of the last run whose window was closed.
int& lastExitStatus() {
    static int status = -1;
    return status;
}

// One line on standard error for what the batch run could not do (it shows no window and waits for nobody).
void batchLine(const QString& text) {
    dlg::writeTitledErrorLine(text);
}

// The files directly in a folder in the order of their upper-cased names; each path keeps its spelling.
// Each name is upper-cased once: a folder of ten thousand files would otherwise upper-case a name for every
// comparison, more than reading the files costs.
void sortPaths(QStringList& paths) {
    std::vector<std::pair<QString, qsizetype>> keyed;
    keyed.reserve(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i)
        keyed.emplace_back(paths[i].toUpper(), i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sorted;
    sorted.reserve(paths.size());
    for (const auto& [key, index] : keyed)
        sorted.append(std::move(paths[index]));
    paths = std::move(sorted);
}

// The files the program carries (blank forms, help page, the editor's sample files, Version.INI), written where the
// program folder lacks them. The message of a file that could not be written, or the empty text.
QString writeProgramFiles() {
    QString failed;
    if (common::writeMissingProgramFiles(platform::fs::programFolder(), failed))
        return QString();
    return u"プログラムフォルダにファイルを作成できません。\r\n"_s + failed;
}

} // namespace

bool Commands::Fnc_GetCommand() {
    CommandLayOutFile.clear();
    CommandDataPath.clear();
    CommandPattern.clear();
    try {
        const CommandLineValues values = parseArguments(ProgramArguments);
        if (values.usage) {
            // A pattern that does not exist would print on pattern 0's paper: the run is refused, saying why.
            const QStringList reasons = values.help ? QStringList() : refusalReasons(values);
            dlg::MsgBox((reasons + QStringList{usageMessage(ProgramName)}).join(u"\r\n\r\n"_s), dlg::vbOKOnly);
            slipmodel::state().BatchRunFlag = true;
            ExitStatus = values.help ? ExitOk : ExitUsage;
            form_.unload(ui::UnloadFromCode);
            return true;
        }
        CommandLayOutFile = values.layOutFile;
        CommandDataPath = values.data;
        CommandPattern = values.pattern;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Commands::Fnc_GetFileList(const QString& StrPara_Folder, QStringList& StrPara_FileList,
                               qint32& LngPara_FileCount) {
    StrPara_FileList.clear();
    LngPara_FileCount = 0;
    try {
        // The search passes over a folder it cannot list; here that is a fault to report, not an empty folder.
        if (!platform::fs::isListableFolder(StrPara_Folder))
            return false;
        vb::Array<QString> files;
        vb::Array<QString> exts;
        vb::Array<vb::Currency> sizes;
        qint32 count = 0;
        if (!common::Fnc_SearchFiles(StrPara_Folder, count, files, exts, sizes, false, 0, QString(), &form_.Lbl_Dummy,
                                     QString(), false))
            return false;
        for (qint32 i = 0; i < count && files.isAllocated() && i <= files.ubound(); ++i)
            StrPara_FileList << files[i];
        sortPaths(StrPara_FileList);
        // A link in a data folder may point at any file of the user's: it is not read (a link named on the
        // command line itself is), and the run says so and does not end as if every file had been printed.
        QStringList links = common::searchState().skippedLinks;
        sortPaths(links);
        for (const QString& link : links) {
            batchLine(u"リンクのため読み込みません: "_s + link);
            slipmodel::state().BatchRunFault = true;
        }
        LngPara_FileCount = qint32(StrPara_FileList.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Steps of the start-up that end the program set ExitStatus and unload the window; the caller then finds the
// window unloaded.
void Commands::Form_Load() {
    if (!ProgramStart)
        return;
    bool printing = false;
    try {
        common::clearDataSetReadFaults();
        slipmodel::state().OldHeaderInfoFlag = 0;
        printing::state().PrintStateUpgraded = false;

        const QString title = common::programTitle(platform::fs::programFolder());
        form_.setCaption(title);
        dlg::setApplicationTitle(title);
        const ui::Picture icon = ui::Picture::fromImage(slipwindow::programIcon());
        form_.setIcon(icon);
        ui::app().setIcon(icon);

        // A scheduled command line whose program folder does not exist (a typo in QUILLORY_HOME) would get a fresh
        // data set there and print on its defaults: the batch run refuses it before anything touches the folder.
        // The window may make the folder.
        if (parseArguments(ProgramArguments).unattended() &&
            !platform::fs::isFolderExist(platform::fs::programFolder())) {
            // A folder that another account keeps this user out of is not seen either: its cause is said instead.
            const QString otherAccount = common::otherAccountFolderText(platform::fs::programFolder());
            batchLine(otherAccount.isEmpty() ? u"プログラムフォルダが見つかりません: "_s + platform::fs::programFolder()
                                             : otherAccount);
            ExitStatus = ExitFailure;
            slipmodel::state().BatchRunFlag = true; // nothing of this run is stored at the end
            form_.unload(ui::UnloadFromCode);
            return;
        }

        // The superuser writes nothing, its lock file included, where another user could steer it.
        if (!common::superuserMayUseProgramFolder()) {
            ExitStatus = ExitFailure;
            slipmodel::state().BatchRunFlag = true;
            form_.unload(ui::UnloadFromCode);
            return;
        }

        form_.FirstActivateFlag = false;
        form_.PageBoxUpdateFlag = false;
        form_.PageSpinUpdateFlag = false;

        // The lock of the program folder comes before anything of the start-up touches the folder (the program
        // files, the first run, the completion of interrupted writes and the sweep of their temporary files).
        const QString exe = platform::fs::joinPath(platform::fs::programFolder(), platform::fs::fileName(ProgramPath));
        if (common::Fnc_ActivatePrevInstance(exe, 0)) {
            const QString problem = common::singleCopyGuardProblem();
            if (problem.isEmpty()) {
                // A run that ends at once says why, also when nobody watches it but a scheduler's log.
                batchLine(common::anotherCopyRunningMessage(platform::fs::programFolder()));
                // Started from a desktop, nobody reads standard error: where no window of the running copy came to
                // the front (another user's, another session's), the refusal shows in a box as well.
                if (!common::prevInstanceAsked() && dlg::canShowDialogs())
                    dlg::MsgBox(common::anotherCopyRunningBoxText(platform::fs::programFolder()), dlg::vbOKOnly);
                ExitStatus = ExitAnotherCopy;
            } else {
                // Unchecked, this copy could be running beside another one and undo its writes.
                dlg::MsgBox(problem, dlg::vbOKOnly | dlg::vbCritical);
                ExitStatus = ExitFailure;
            }
            slipmodel::state().BatchRunFlag = true; // nothing of this run is stored at the end
            form_.unload(ui::UnloadFromCode);
            return;
        }
        common::setPrevInstanceActivationHandler([this] {
            if (!form_.isShown())
                return;
            try {
                form_.setWindowState(0);
                form_.activate();
            } catch (const std::exception&) {
            }
        });

        // The program folder's own folders, before anything of the start-up goes through them: another user's link on
        // the way ends the start, and from the data set's files made under another umask or sharing the bits others
        // should not have are taken (none are given).
        if (!common::ownFoldersReachedWithoutForeignLinks()) {
            ExitStatus = ExitFailure;
            slipmodel::state().BatchRunFlag = true;
            form_.unload(ui::UnloadFromCode);
            return;
        }
        common::takeAwayOthersBitsFromDataSet();

        // Before the catalogue reads PicFile.ini, so that the print image of a first run finds its forms. The
        // batch run shows neither the image nor the help page. A fault is shown after the data set's step: a
        // folder that cannot be written is said once, by that step, which ends the start.
        QString programFilesFault;
        if (!parseArguments(ProgramArguments).unattended())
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
            ExitStatus = ExitFailure;
            slipmodel::state().BatchRunFlag = true;
            form_.unload(ui::UnloadFromCode);
            return;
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

        form_.Fnc_SetCtrlObject(true);
        form_.Fnc_SetTabIndex();

        common::Fnc_SetDefaultColor();
        common::Fnc_ReadCommonSetting();
        // The batch run prints nothing on a data set it could not read whole: before anything of it is written.
        if (stopOnUnreadDataSet())
            return;

        form_.Fnc_GetDenpyouCtrlAllInfo(form_);

        common::CommonSetting& setting = common::state().Setting;
        const qint32 textPoint = setting.TextPoint;
        form_.StartUpDisplayQuiet = true;
        form_.MENU_DISP_SUB4_1_Click(setting.DispSize);
        form_.MENU_DISP_SUB0.setChecked(setting.FlatAppearance);
        form_.Fnc_SetTexAppearance(setting.FlatAppearance);
        setting.TextPoint = textPoint;
        form_.MENU_DISP_SUB1_2_Click(textPoint);
        form_.StartUpDisplayQuiet = false;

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

        // A data set that cannot be used ends the program; the first-run step may have said why already.
        if (common::firstRunReportedDataPath() || !common::Fnc_SetDataFilePath(0) ||
            !common::openKanriFilesAtStartUp()) {
            ExitStatus = ExitFailure;
            slipmodel::state().BatchRunFlag = true;
            form_.unload(ui::UnloadFromCode);
            return;
        }

        form_.Cmb_PrnSet.clear();
        for (qint32 p = 0; p <= slipmodel::PrinterPatternLast; ++p)
            form_.Cmb_PrnSet.addItem(slipmodel::Fnc_GetPatternName(p));
        form_.Cmb_PrnSet.setListIndex(slipmodel::state().NowPrinterPattern);

        form_.MENU_MOVE_FILE.setEnabled(false);

        common::Fnc_ReadFKeyInfo(common::state().FKeyInfo);
        form_.Fnc_SetFKeyDisp();

        Fnc_GetCommand();
        if (!form_.isLoaded())
            return; // the usage message ended the program
        if (!CommandLayOutFile.isEmpty() && !CommandDataPath.isEmpty()) {
            if (stopOnUnreadDataSet())
                return;
            printing = true;
            batchRun();
            return;
        }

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
    } catch (const std::exception& fault) {
        // The load ends at the failing step; the window shows as far as it got. A run without a window would wait
        // for ever on one that never shows: it ends, saying what it could not do and why.
        if (!parseArguments(ProgramArguments).unattended() || !form_.isLoaded())
            return;
        batchLine((printing ? u"データの読み込みと印刷"_s : u"起動の処理"_s) + u"を続けられないため中止しました（"_s +
                  vb::causeOf(fault) + u"）。"_s);
        ExitStatus = ExitFailure;
        slipmodel::state().BatchRunFlag = true;
        try {
            form_.unload(ui::UnloadFromCode);
        } catch (const std::exception&) {
        }
    }
}

// The files of the data set that could not be read whole: a run without a window stops, one line for each, before
// anything is read or printed or written; the window goes on (its print and the dialogs of those files refuse).
bool Commands::stopOnUnreadDataSet() {
    if (!parseArguments(ProgramArguments).unattended())
        return false;
    const QList<platform::io::ReadFault> faults = common::dataSetReadFaults();
    if (faults.isEmpty())
        return false;
    for (const platform::io::ReadFault& fault : faults)
        dlg::MsgBox(common::readFaultText(fault, u"ファイル"_s, u"バックアップから戻してください。"_s),
                    dlg::vbOKOnly | dlg::vbExclamation);
    ExitStatus = ExitFailure;
    slipmodel::state().BatchRunFlag = true; // nothing of this run is stored at the end
    form_.unload(ui::UnloadFromCode);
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

void Commands::batchRun() {
    slipmodel::SlipModelState& st = slipmodel::state();
    st.BatchRunFlag = true;
    // The stop signals are caught from the program's first statement: one that came during the start-up ends the
    // run before anything is read, and the end says so.
    if (platform::process::stopSignalled()) {
        // Nothing read: the first slip not printed is the first of the data.
        dataimport::state().FirstSlipNotReached =
            platform::fs::pathKind(CommandDataPath) == platform::fs::PathKind::File
                ? dataimport::slipPlace(CommandDataPath, 1)
                : platform::text::escapeControls(CommandDataPath);
        ExitStatus = ExitFailure;
        form_.unload(ui::UnloadFromCode);
        return;
    }
    // Without its layout nothing is read: the layout already in memory would read the data wrongly and print
    // wrong slips.
    if (!layoutfiles::readBatchLayOutFile(CommandLayOutFile)) {
        ExitStatus = ExitFailure;
        form_.unload(ui::UnloadFromCode);
        return;
    }
    st.NowPrinterPattern = batchPrinterPattern(CommandPattern);

    // Looked for as it is read: literally, a "\" being a character of a name.
    const platform::fs::PathKind kind = platform::fs::pathKind(CommandDataPath);
    const bool isFile = kind == platform::fs::PathKind::File;
    if (kind != platform::fs::PathKind::None) {
        QStringList files;
        qint32 count = 0;
        if (isFile) {
            files << CommandDataPath;
            count = 1;
        } else if (!Fnc_GetFileList(CommandDataPath, files, count)) {
            batchLine(u"データフォルダの中を読めません: "_s + CommandDataPath);
            st.BatchRunFault = true;
        } else if (count == 0) {
            // As a file without a slip: a night's folder that came empty is no night printed.
            batchLine(u"データフォルダにデータファイルがありません: "_s + CommandDataPath);
            st.BatchRunFault = true;
        }
        form_.ReadFileNameList = files;
        dataimport::State& ds = dataimport::state();
        ds.ReadFileNames = files;
        ds.ReadFileCount = count;
        ds.ReadFilesListed = !isFile;
        // Each slip printed as it is read and then forgotten; each refusal and note a line of its own.
        dataimport::BatchReport report;
        dataimport::PrintedSlips slips;
        if (count > 0 && !dataimport::readDataFiles(form_, files, count, true, report, slips)) {
            st.BatchRunFault = true;
            if (!dataimport::hasDataReader())
                batchLine(u"データを読み込めません: "_s + CommandDataPath);
        }
    } else {
        batchLine(u"データファイルが見つかりません: "_s + CommandDataPath);
        st.BatchRunFault = true;
    }
    ExitStatus = st.BatchRunFault || form_.BatchPrintFailures > 0 || dlg::warningShown() ? ExitFailure : ExitOk;
    form_.unload(ui::UnloadFromCode);
}

void Commands::Form_KeyDown(int& KeyCode, int&) {
    try {
        const common::FKeyRecord& keys = common::state().FKeyInfo;
        if (KeyCode != keys.FKeyCode[5] && KeyCode == keys.FKeyCode[9]) {
            KeyCode = 0;
            Command3_Click(1);
        }
    } catch (const std::exception&) {
    }
}

// The end of the program: without a question and without saving the slip on the window. The start kind and the
// layout of the last run are written only when this run has loaded that layout or read, edited or batch-read
// one since: before that the layout in memory is only the standard one, and the kept one stays as it is. A save
// that fails is said as every failed save is (in the batch run one line, and the run ends with status 1); the
// end goes on.
void Commands::Form_Unload(int&) {
    if (!ProgramStart)
        return;
    const auto reportFailedSave = [this](const QString& path) {
        dlg::MsgBox(common::saveFailedText(path), dlg::vbOKOnly | dlg::vbCritical);
        if (slipmodel::state().BatchRunFlag && ExitStatus <= ExitOk)
            ExitStatus = ExitFailure;
    };
    try {
        if (layoutfiles::state().DefDataLaySaveArmed) {
            const int selected = form_.Cmb_DenpyouKind.listIndex();
            platform::fs::clearSystemFault();
            // A settings file that could not be used as it stands (said at the start) is left as it is.
            if (selected >= 0 && !common::commonSettingUnread() &&
                !common::Fnc_WriteStartDenpyouKind(form_.Cmb_DenpyouKind.itemData(selected)))
                reportFailedSave(common::state().CommonSettingPath);
            platform::fs::clearSystemFault();
            if (!layoutfiles::saveDefDataLay())
                reportFailedSave(layoutfiles::defDataLayPath());
        }
    } catch (const std::exception&) {
    }
    try {
        form_.Fnc_SetCtrlObject(false);
    } catch (const std::exception&) {
    }
    // Only a batch run catches the stop signals (the window ends at once on them): whatever way it ended, it says
    // that it was stopped, and it did not do all it was asked to.
    if (platform::process::stopSignalled()) {
        // Whoever prints the rest again needs to know where to begin.
        const QString left = dataimport::state().FirstSlipNotReached;
        batchLine(u"終了の要求（シグナル "_s + QString::number(platform::process::stopSignalNumber()) +
                  u"）を受けたため、処理を中止しました。印刷した伝票は "_s + QString::number(form_.BatchPrintedSlips) +
                  u" 件です。"_s + (left.isEmpty() ? QString() : u"次の伝票から印刷していません: "_s + left));
        if (ExitStatus <= ExitOk)
            ExitStatus = ExitFailure;
    }
    if (ExitStatus < 0)
        ExitStatus = ExitOk;
    lastExitStatus() = ExitStatus;
    ProgramStart = false;
    // The window is gone; the program folder's lock stays until the process ends, so that no other copy's
    // start-up meets what is left of this run.
    common::stopAnsweringLaterCopies();
    QCoreApplication::exit(ExitStatus);
}

// ---- The program run ----

void install() {
    // The data layout files turn the main window to the kind of a file they read.
    layoutfiles::setMainLayOutWindow(&slipwindow::form1LayOutWindow());
    // They read the fixed values a layout holds as the data read reads a value of the file.
    dataimport::registerFixedValueReading();
}

bool isBatchRun(const QStringList& arguments) {
    return parseArguments(arguments).unattended();
}

namespace {

// Text on standard output, whole: false when it could not be written (a closed or full output).
bool writeOutput(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    return std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0;
}

} // namespace

int answerBeforeStart(const QStringList& arguments, const QString& programName) {
    const CommandLineValues values = parseArguments(arguments);
    if (values.help || values.version) {
        if (writeOutput(values.help ? helpText(programName) : versionText() + u'\n'))
            return ExitOk;
        dlg::writeTitledErrorLine(u"標準出力に書き込めません。"_s);
        return ExitFailure;
    }
    if (!values.usage)
        return -1;
    // A refused command line waits for nobody: its lines go where a scheduler's log or a terminal takes them.
    for (const QString& reason : refusalReasons(values))
        dlg::writeTitledErrorLine(reason);
    dlg::writeTitledErrorLine(dlg::boxTextLine(usageMessage(programName)));
    return ExitUsage;
}

QString noDisplayMessage() {
    return u"ウィンドウを開くディスプレイがありません（DISPLAY も WAYLAND_DISPLAY も設定されていません）。"_s;
}

QString displayNotAnsweringMessage(const QString& displays) {
    return u"ディスプレイに接続できないため、ウィンドウを開けません: "_s + displays;
}

int startProgram(const QStringList& arguments, const QString& programPath) {
    lastExitStatus() = -1;
    install();
    Commands& run = commands();
    slipwindow::Form1& form = run.form();
    run.ProgramStart = true;
    run.ProgramPath = programPath;
    run.ProgramName = platform::fs::fileName(programPath);
    run.ProgramArguments = arguments;
    run.ExitStatus = -1;
    form.load();
    if (!form.isLoaded())
        return lastExitStatus() < 0 ? int(ExitOk) : lastExitStatus();
    return -1;
}

int programExitStatus() {
    return lastExitStatus();
}

} // namespace program

// The program run: how it starts (the window, or the batch run), the close key, and the window's end.
#include "common/common_setting.h"
#include "common/file_ops.h"
#include "common/fkey_table.h"
#include "common/single_copy.h"
#include "common/state.h"
#include "datafiles/read_texts.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read/fixed_values.h"
#include "layoutfiles/layout_files.h"
#include "layoutfiles/layoutfiles_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "platform/process/run_account.h"
#include "platform/process/stop_signals.h"
#include "platform/text/escape.h"
#include "platform/ui/application.h"
#include "program/batch_run.h"
#include "program/command_line.h"
#include "program/commands.h"
#include "program/program.h"
#include "program/program_texts.h"
#include "program/queue_wait.h"
#include "slipwindow/form1.h"
#include "slipwindow/form1_layout_window.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

namespace program {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;
namespace dlg = platform::dialogs;

void Commands::Form_KeyDown(int& KeyCode, int&) {
    // A print waits for room with the slip it sent: no key acts on the slip meanwhile (Esc, taken before, stops it).
    if (printWaitHoldsSlip()) {
        KeyCode = 0;
        return;
    }
    try {
        const common::FKeyRecord& keys = common::state().FKeyInfo;
        if (KeyCode != keys.FKeyCode[5] && KeyCode == keys.FKeyCode[9]) {
            KeyCode = 0;
            Command3_Click(1);
        }
    } catch (const std::exception&) {
    }
}

void Commands::beginRun(Run how, const CommandLineValues& commandLine, const QString& programPath) {
    run_ = {how, programPath, commandLine, -1};
}

// The end of the window: without a question and without saving the slip on the window, the end of every run
// (endRun). A window that was closed ends with status 0; one that its start-up ended, with the start-up's status (1
// when that was 0 and a save failed).
void Commands::Form_Unload(int&) {
    if (run_.how == Run::None)
        return;
    run_.exitStatus = endRun(form_, run_.exitStatus);
    if (run_.exitStatus < 0)
        run_.exitStatus = ExitOk;
    run_.how = Run::None;
    QCoreApplication::exit(run_.exitStatus);
}

int endRun(slipwindow::Form1& form, int status) {
    if (!keepRunLayOut(form) && status == ExitOk)
        status = ExitFailure;
    try {
        form.Fnc_SetCtrlObject(false);
    } catch (const std::exception&) {
    }
    common::stopAnsweringLaterCopies();
    return status;
}

// The start kind and the layout of the last run are written only when this run has loaded that layout or read, edited
// or batch-read one since: before that the layout in memory is only the standard one, and the kept one stays as it is.
// A save that fails is said as every failed save is (in the batch run one line).
bool keepRunLayOut(slipwindow::Form1& form) {
    bool kept = true;
    // The slips are not the only thing a run's starter asks of it: each file not stored is said apart from them, by
    // its own word (nothing of a window's).
    const auto reportFailedSave = [&kept](const QString& path, const char* notDone) {
        dlg::MsgBox(common::saveFailedText(path), dlg::vbOKOnly | dlg::vbCritical);
        platform::process::accountNotDone(notDone);
        kept = false;
    };
    try {
        if (layoutfiles::state().DefDataLaySaveArmed) {
            const int selected = form.Cmb_DenpyouKind.listIndex();
            platform::fs::clearSystemFault();
            // A settings file that could not be used as it stands (said at the start) is left as it is.
            if (selected >= 0 && !common::commonSettingUnread() &&
                !common::Fnc_WriteStartDenpyouKind(form.Cmb_DenpyouKind.itemData(selected)))
                reportFailedSave(common::state().CommonSettingPath, "run-kind-unsaved");
            platform::fs::clearSystemFault();
            if (!layoutfiles::saveDefDataLay())
                reportFailedSave(layoutfiles::defDataLayPath(), "run-layout-unsaved");
        }
    } catch (const std::exception&) {
    }
    return kept;
}

// ---- The program run ----

void install() {
    // The data layout files turn the main window to the kind of a file they read.
    layoutfiles::setMainLayOutWindow(&slipwindow::form1LayOutWindow());
    // They read the fixed values a layout holds as the data read reads a value of the file.
    dataimport::registerFixedValueReading();
    // A print waits for room in a full printer queue as the run waits: a line and the stop signals, or the window.
    installQueueWait();
}

namespace {

// Text on standard output, whole: false when it could not be written (a closed or full output).
bool writeOutput(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    return std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0;
}

} // namespace

int answerBeforeStart(const CommandLineValues& values, const QString& programName) {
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
    return texts::displayNotAnswering(displays);
}

namespace {

// The program run begins: the window's commands learn how it started and with what.
Commands& beginRun(Commands::Run how, const CommandLineValues& commandLine, const QString& programPath) {
    install();
    Commands& run = commands();
    run.beginRun(how, commandLine, programPath);
    return run;
}

} // namespace

int startProgram(const CommandLineValues& commandLine, const QString& programPath) {
    slipwindow::Form1& form = beginRun(Commands::Run::Window, commandLine, programPath).form();
    form.load();
    if (form.isLoaded())
        return -1;
    const int ended = programExitStatus();
    return ended < 0 ? int(ExitOk) : ended;
}

namespace {

// How long a batch run has to end by itself once asked to stop: the slip going to the printer finishes (a print server
// is waited for 5 seconds at most, a full queue no longer) and the run ends in order.
constexpr int StopGraceMs = 10000;

// The end of a batch run that a stop signal did not end in time: what it printed, from its account, said on standard
// error and in the account, while the rest of the run stands where it is.
void cutShort(int signal) {
    namespace process = platform::process;
    const process::AccountSoFar soFar = process::accountSoFar();
    const QString printing =
        soFar.printing > 0
            ? datafiles::texts::printingSlipName(soFar.file, datafiles::texts::slipName(soFar.printing, soFar.number))
            : QString();
    dlg::writeErrorLineAtOnce(dlg::programLine(
        texts::cutShortAfterStop(signal, StopGraceMs / 1000, soFar.printed, printing), dlg::LineKind::Error));
    process::accountNotDone("cut-short", signal);
    process::accountEnd(ExitFailure);
}

} // namespace

int runBatch(const CommandLineValues& commandLine, const QString& programPath) {
    namespace process = platform::process;
    // The batch run shows no window: every message goes to standard error and nobody is waited for.
    platform::ui::app().setWindowless(true);
    // The account its starter asked for, before anything: without it the starter could not tell what printed.
    if (process::takeAccount() == process::AccountTaken::Refused) {
        dlg::writeTitledErrorLine(
            texts::accountRefused(QString::fromLatin1(process::AccountVariable),
                                  platform::text::escapeControls(process::accountVariableValue())));
        return ExitFailure;
    }
    // A stop ends the run at any step, also one the signal does not reach (an open of a FIFO).
    process::endWithinAfterStop(StopGraceMs, cutShort, ExitFailure);
    // The window's commands stay as they are: the window's load and unload are no start and no end of this run.
    slipwindow::Form1& form = beginRun(Commands::Run::None, commandLine, programPath).form();
    // The boxes the run fills, without views.
    form.load();
    int status = BatchRun(form, commandLine, programPath).run();
    process::endedInTime();
    if (!process::accountWhole()) {
        dlg::writeTitledErrorLine(texts::accountUnwritten(QString::fromLatin1(process::AccountVariable)));
        status = status == ExitOk ? int(ExitFailure) : status;
    }
    process::accountEnd(status);
    return status;
}

int programExitStatus() {
    // The window's unload ends its run and leaves its status.
    return commands().endedStatus();
}

} // namespace program

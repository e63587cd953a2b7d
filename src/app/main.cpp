#include "nightly/night_texts.h"
#include "platform/dialogs/message_box.h"
#include "platform/drawing/font_configuration.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/instance/qt_runtime_folder.h"
#include "platform/printer/printer.h"
#include "platform/printer/qt/qt_printer.h"
#include "platform/process/stop_signals.h"
#include "platform/ui/application.h"
#include "platform/ui/qt/views.h"
#include "preview/print_image.h"
#include "printcheck/layout_check.h"
#include "printcheck/sfrm_print_check.h"
#include "program/command_line.h"
#include "program/program.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

// QUILLORY_BUILD_COMMIT, QUILLORY_BUILD_CHANGED: written at each build (src/app/install/build_commit.cmake).
#include "quillory_build_commit.h"

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QStringList>
#include <memory>

// The nightly script's helper tells what a batch run's status means by the night's names for them (it stands beside
// the program and includes none of it): they are the program's.
static_assert(nightly::BatchPrinted == program::ExitOk && nightly::BatchNotAllPrinted == program::ExitFailure &&
              nightly::BatchCommandLineRefused == program::ExitUsage &&
              nightly::BatchAnotherCopyRuns == program::ExitAnotherCopy);

int main(int argc, char* argv[]) {
    // Before anything else: a stop asked for at any moment of a batch run is an orderly end that says so, never a
    // silent death. The window gives the signals back their default action.
    platform::process::catchStopSignals();
    // A standard error whose reader has gone loses its lines; the run does not end for it.
    platform::process::catchBrokenPipes();
    // Qt's own warnings may carry a file name: they reach standard error escaped, as the program's lines do.
    platform::dialogs::installErrorLineOutput();
    // File names arrive as bytes: they become text by the same rule as the names a folder listing gives.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << program::decodeArgument(QByteArray(argv[i]));
    const QString programPath = argc > 0 ? platform::fs::decodeName(QByteArray(argv[0])) : QStringLiteral("quillory");
    // Which build this is, for --version and the About box: only this file is compiled again when the commit changes.
    slipwindow::state().BuildCommit = QStringLiteral(QUILLORY_BUILD_COMMIT);
    slipwindow::state().BuildChanged = QUILLORY_BUILD_CHANGED != 0;
    // The command line is read once, here; what it asks is handed down.
    const program::CommandLineValues commandLine = program::parseArguments(arguments);
    // The usage, the version and a refused command line are answered before anything starts: no display, no program
    // folder, no box that waits for a click.
    const int answered = program::answerBeforeStart(commandLine, platform::fs::fileName(programPath));
    if (answered >= 0)
        return answered;
    const bool batch = commandLine.unattended();
    if (batch)
        platform::dialogs::setQtWarningsDropped(true);
    else
        platform::process::releaseStopSignals();
    // The batch run never needs a display: whatever platform the environment names (a desktop's, which cron and the
    // user's timers are handed with no display to open), it runs on the one that needs none. The window needs one: run
    // unseen (over ssh, from cron), it would hold the program folder's lock and keep every scheduled run from printing.
    // Only a platform named in QT_QPA_PLATFORM (the tests' offscreen one) runs it elsewhere.
    QByteArray displays;
    if (batch) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QByteArray x11 = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        if (x11.isEmpty() && wayland.isEmpty()) {
            platform::dialogs::writeTitledErrorLine(program::noDisplayMessage());
            return program::ExitFailure;
        }
        // Offscreen last: a display that does not answer ends in a line of the program's own rather than in Qt's
        // abort; Qt's own lines are held back meanwhile.
        QByteArray platforms;
        if (!wayland.isEmpty()) {
            platforms += "wayland;";
            displays += "WAYLAND_DISPLAY=" + wayland;
        }
        if (!x11.isEmpty()) {
            platforms += "xcb;";
            displays += (displays.isEmpty() ? "" : " ") + QByteArray("DISPLAY=") + x11;
        }
        qputenv("QT_QPA_PLATFORM", platforms + "offscreen");
        platform::dialogs::holdQtLines();
    }
    // Under cron Qt makes a runtime folder of its own in the shared temporary folder as it starts: the run takes the
    // one it made away again at its end.
    const platform::instance::QtRuntimeFolderSweep qtRuntimeFolder;
    QApplication app(argc, argv);
    if (!displays.isEmpty()) {
        const bool shown = QGuiApplication::platformName() != QStringLiteral("offscreen");
        platform::dialogs::releaseQtLines(shown);
        // The programs the window starts (the help page's browser) choose their own platform.
        qunsetenv("QT_QPA_PLATFORM");
        if (!shown) {
            platform::dialogs::writeTitledErrorLine(
                program::displayNotAnsweringMessage(platform::fs::decodeName(displays)));
            return program::ExitFailure;
        }
    }
    // The font configuration loads on a thread of its own while the start-up goes on; the environment is settled.
    platform::drawing::FontConfigurationLoad fontConfiguration;
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    // The batch run shows no window (runBatch); the window's run shows its forms through the views.
    if (!batch)
        platform::ui::qt::Views::install();

    // Slips print through Qt: the built-in PDF printer and the CUPS queues. The print server is first asked
    // when something prints or lists printers, not while the window comes up.
    platform::printer::setPrinterFactory([] { return std::make_unique<platform::printer::qt::QtPrinter>(); });
    // The print dialogs' image and fit-check buttons open their windows.
    preview::installPrintImage();
    printcheck::installPrintCheckOpener();
    // Every print tries its print setting first, as "設定確認" does: an item off the paper prints nothing.
    printcheck::installSettingFitCheck();
    // The batch run drives the window's boxes without showing them, and ends by itself.
    if (batch)
        return program::runBatch(commandLine, programPath);
    const int status = program::startProgram(commandLine, programPath);
    if (status >= 0)
        return status;
    // The window's fonts are its first: it takes the configuration loaded on the side rather than load its own.
    fontConfiguration.wait();
    slipwindow::form1().show();
    const int loopStatus = QApplication::exec();
    const int closed = program::programExitStatus();
    return closed >= 0 ? closed : loopStatus;
}

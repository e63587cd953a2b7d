/*
 * Exercises the dialog layer: message boxes, the common dialog (open, save, color, font and
 * printer) and the folder browser. Most cases queue answers with the queue calls, let the dialog
 * run headless, then read back the dialog's properties and the shown records. The real-dialog
 * cases force AlwaysShow and use onDialog to drive the Qt widget from a polling timer inside its
 * modal loop. Cases that must end the process, or that write to the process's own standard error,
 * rerun this binary with --child and a scenario name, which main sends to childMain. init and
 * cleanup call resetDialogs, so queues, records, the application title and the display mode start
 * fresh in each case.
 */
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/folder_browser.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/recording_printer.h"
#include "platform/ui/application.h"
#include "platform/vb/runtime_error.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

using namespace platform::dialogs;
using platform::printer::RecordingPrinter;
using platform::vb::RuntimeError;

namespace {

// Runs `act` on the first visible top-level widget of type W once it appears (the modal loop of the dialog
// under test is running then). `act` must close the dialog.
template <class W>
void onDialog(std::function<void(W*)> act) {
    // The timer has no parent and polls every 10 ms. It fires inside whatever event loop the
    // dialog under test runs, since that loop blocks the test's own code.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act]() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<W*>(widget);
            // Only a visible widget counts, so a dialog of type W that is not shown yet is picked
            // up on a later tick.
            if (dialog != nullptr && dialog->isVisible()) {
                // The timer is stopped before act runs, so a later tick cannot enter act again
                // while it is still working. deleteLater frees the timer only after this handler
                // has returned.
                timer->stop();
                timer->deleteLater();
                act(dialog);
                return;
            }
        }
    });
    timer->start();
}

// Returns the first button whose caption equals text exactly, or nullptr if none does.
QAbstractButton* buttonWithText(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// As a user types a name: no entry of the list stays selected, the name box holds the text.
void typeFileName(QFileDialog* fd, const QString& text) {
    // Each widget is looked up by object name; one that is not found is skipped.
    if (auto* list = fd->findChild<QListView*>(QStringLiteral("listView")))
        list->clearSelection();
    if (auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(text);
}

void writeFile(const QString& path) {
    testsupport::writeBytes(path, "x");
}

// Presses the dialog's accept button; a dialog that refused (a name that does not fit) is closed anyway, so
// that the test goes on and fails on its checks.
void acceptOrClose(QFileDialog* fd) {
    // Accepting ends the modal loop when the dialog takes the name. A dialog still visible
    // afterwards is rejected, so the caller's Show call returns either way.
    static_cast<QDialog*>(fd)->accept();
    if (fd->isVisible())
        fd->reject();
}

// The program's printer object for a test: a recording one with the built-in "PDF" (current) and two slip
// printers, user paper forms read from an empty program folder. Removed again at the end of the test.
class PrinterScope {
public:
    // home_ is declared before homeGuard_, so the temporary folder already exists when its path is
    // put in QUILLORY_HOME. On destruction the variable is restored before the folder is removed.
    PrinterScope()
        : homeGuard_("QUILLORY_HOME", home_.path().toLocal8Bit()) {
        // Each slip printer is a copy of the PDF printer's info with its own name and an ipp port
        // on localhost.
        auto object = std::make_unique<RecordingPrinter>();
        for (const char* name : {"Slip-A", "Slip-B"}) {
            platform::printer::PrinterInfo info = platform::printer::pdfPrinterInfo();
            info.name = QString::fromLatin1(name);
            info.port = QStringLiteral("ipp://localhost/printers/") + info.name;
            object->addPrinter(info);
        }
        // A plain pointer is kept before ownership moves to setPrinterObject. It stays valid only
        // while that object is installed, which lasts until the destructor clears it.
        printer_ = object.get();
        platform::printer::setPrinterObject(std::move(object));
    }
    ~PrinterScope() { platform::printer::setPrinterObject(nullptr); }
    PrinterScope(const PrinterScope&) = delete;
    PrinterScope& operator=(const PrinterScope&) = delete;

    RecordingPrinter& printer() { return *printer_; }
    // Counts the recorded calls whose operation is SelectPrinter, that is, how often the current
    // printer was switched.
    int selectCalls() const {
        int count = 0;
        for (const RecordingPrinter::Call& call : printer_->calls())
            count += call.operation == QLatin1String("SelectPrinter") ? 1 : 0;
        return count;
    }

private:
    QTemporaryDir home_;
    testsupport::EnvGuard homeGuard_;
    RecordingPrinter* printer_ = nullptr;
};

struct ChildRun {
    // An exit code of -1 with a normal status is what a child that did not finish within the wait
    // leaves behind.
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::NormalExit;
    QString err;
};

// Reruns this same binary with --child and the scenario on the offscreen platform, and collects
// the child's exit code, exit status and standard error.
ChildRun runChild(const QString& scenario) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), scenario});
    ChildRun run;
    // After 60 s without an end, the default ChildRun is returned, and the callers' checks of
    // status and exit code do not accept it.
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Scenarios run in a child process, for what ends or writes on the process's own standard error.
int childMain(int argc, char** argv) {
    // A QApplication of its own, since main returns before creating one for a child.
    QApplication app(argc, argv);
    // argv[1] is --child and argv[2] the scenario; a run with no scenario or an unknown one
    // matches nothing and returns 100.
    const QByteArray scenario = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (scenario == "headless") {
        setApplicationTitle(QStringLiteral("統一伝票"));
        // The text mixes CR LF, LF and lone CR breaks. vbDefaultButton2 makes No the default, and
        // that answer becomes the exit code.
        return MsgBox(QStringLiteral("管理台帳登録を\r\n先に\n行って\r下さい。"),
                      vbYesNo + vbExclamation + vbDefaultButton2);
    }
    if (scenario == "batch") {
        // AlwaysShow alone would show a box, but a windowless application shows none, so the
        // default OK is taken and written to standard error.
        setDisplayMode(DisplayMode::AlwaysShow);
        platform::ui::app().setWindowless(true);
        return MsgBox(QStringLiteral("伝票を印刷します。\r\nよろしいですか?"), vbOKCancel + vbQuestion,
                      QStringLiteral("Batch"));
    }
    if (scenario == "message-mismatch") {
        // Yes is queued for a box that offers only OK; the parent expects the child to end
        // abnormally inside MsgBox.
        queueMessageAnswer(vbYes);
        MsgBox(QStringLiteral("x"), vbOKOnly);
        return 0;
    }
    if (scenario == "kind-mismatch") {
        // A color answer queued for an Open dialog.
        queueColorAnswer(0xFF);
        CommonDialog dlg;
        dlg.ShowOpen();
        return 0;
    }
    if (scenario == "copies-mismatch") {
        // A printer answer with zero copies.
        queuePrinterAnswer(QStringLiteral("PDF"), 0);
        CommonDialog dlg;
        dlg.ShowPrinter();
        return 0;
    }
    if (scenario == "multi-mismatch") {
        // Two files for an Open dialog whose Flags do not allow multiple selection.
        queueFileAnswer(QStringList{QStringLiteral("/tmp/a"), QStringLiteral("/tmp/b")});
        CommonDialog dlg;
        dlg.ShowOpen();
        return 0;
    }
    return 100;
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    // Each case starts with empty answer queues and records, no application title and the
    // automatic display mode.
    void init() { resetDialogs(); }
    void cleanup() {
        resetDialogs();
        // Windowless is an application setting, cleared here as well so that
        // batchModeNeverShowsABox does not leave later cases without windows.
        platform::ui::app().setWindowless(false);
    }

    // Message box: style parts.
    void styleParts_data();
    void styleParts();
    void messageLineFormat_data();
    void messageLineFormat();

    // Message box: seams, modes.
    void queuedAnswersInOrderAndRecorded();
    void titleDefaultsToApplicationTitle();
    void headlessTakesDefaultAndWritesOneLine();
    void batchModeNeverShowsABox();
    void offscreenAutomaticIsHeadless();
    void mismatchedQueuedAnswerEndsTheProcess();

    // Message box on screen.
    void realBoxButtons_data();
    void realBoxButtons();

    // Common dialog.
    void filterParsing_data();
    void filterParsing();
    void openQueuedSingleFile();
    void openQueuedSeveralFilesAsFolderNulNames();
    void openQueuedOneFileWithMultiSelect();
    void cancelRaisesWithCancelError();
    void cancelKeepsPropertiesWithoutCancelError();
    void headlessCommonDialogCountsAsCancelled();
    void saveAsksBeforeReplacing_data();
    void saveAsksBeforeReplacing();
    void colorAndFontAnswers();
    void showByActionNumber();
    void mismatchedCommonAnswersEndTheProcess_data();
    void mismatchedCommonAnswersEndTheProcess();

    // Printer dialog.
    void printerAnswerSetsNameAndCopies_data();
    void printerAnswerSetsNameAndCopies();
    void printerAnswerOfTheCurrentPrinterKeepsItsSettings();
    void printerCancel_data();
    void printerCancel();
    void printerNotInstalledFails_data();
    void printerNotInstalledFails();
    void printerWithoutPrinterObjectFails();

    // Common dialog on screen.
    void realOpenDialogStartsInFolderOfWildcardName();
    void realOpenDialogSelectsInitialFileAndFilter();
    void realOpenDialogMultipleSelection();
    void realOpenDialogCancel();
    void realSaveDialogReplacesWithoutAsking();
    void realColorDialog();
    void realFontDialogKeepsStoredName();
    void realPrinterDialog();
    void realPrinterDialogCancelAndClampedCopies();
    void realPrinterDialogWithoutPrinters();

    // Folder browser.
    void folderQueuedAndPreselection();
    void folderCancelLeavesChosen();
    void realFolderBrowser();
};

void TestDialogs::styleParts_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<int>("defaultAnswer");
    QTest::addColumn<QString>("icon");

    // Each style is split into its button set, its default answer and its icon; for example,
    // vbYesNo + vbDefaultButton2 offers Yes and No with No as the default.
    QTest::newRow("ok") << int(vbOKOnly) << QList<int>{vbOK} << int(vbOK) << "none";
    QTest::newRow("ok critical") << int(vbOKOnly + vbCritical) << QList<int>{vbOK} << int(vbOK) << "critical";
    QTest::newRow("ok exclamation") << int(vbExclamation) << QList<int>{vbOK} << int(vbOK) << "exclamation";
    QTest::newRow("ok information") << int(vbInformation) << QList<int>{vbOK} << int(vbOK) << "information";
    QTest::newRow("ok cancel") << int(vbOKCancel) << QList<int>{vbOK, vbCancel} << int(vbOK) << "none";
    QTest::newRow("yes no question") << int(vbYesNo + vbQuestion) << QList<int>{vbYes, vbNo} << int(vbYes)
                                     << "question";
    QTest::newRow("yes no, no default") << int(vbYesNo + vbDefaultButton2) << QList<int>{vbYes, vbNo} << int(vbNo)
                                        << "none";
    QTest::newRow("yes no cancel, third")
        << int(vbYesNoCancel + vbDefaultButton3) << QList<int>{vbYes, vbNo, vbCancel} << int(vbCancel) << "none";
    // A default button beyond the set's buttons falls back to the first one: the third button of
    // Yes/No gives Yes.
    QTest::newRow("yes no, third is none")
        << int(vbYesNo + vbDefaultButton3) << QList<int>{vbYes, vbNo} << int(vbYes) << "none";
    QTest::newRow("abort retry ignore") << int(vbAbortRetryIgnore + vbDefaultButton2)
                                        << QList<int>{vbAbort, vbRetry, vbIgnore} << int(vbRetry) << "none";
    QTest::newRow("retry cancel") << int(vbRetryCancel) << QList<int>{vbRetry, vbCancel} << int(vbRetry) << "none";
    // An unknown button set, 9, is taken as OK alone.
    QTest::newRow("unknown set") << 9 << QList<int>{vbOK} << int(vbOK) << "none";
    QTest::newRow("fourth default of ok") << int(vbDefaultButton4) << QList<int>{vbOK} << int(vbOK) << "none";
}

void TestDialogs::styleParts() {
    QFETCH(int, style);
    QFETCH(QList<int>, buttons);
    QFETCH(int, defaultAnswer);
    QFETCH(QString, icon);
    QCOMPARE(msgBoxButtons(style), buttons);
    QCOMPARE(msgBoxDefaultAnswer(style), defaultAnswer);
    QCOMPARE(msgBoxIconName(style), icon);
}

void TestDialogs::messageLineFormat_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("line");

    // One line in the program's form, whatever the box's title: the kind of message as a word where the box had the
    // exclamation or critical icon, the answer taken where the box offered a choice.
    QTest::newRow("crlf") << "T"
                          << "a\r\nb" << int(vbCritical) << int(vbOK) << "quillory: error: a: b";
    // LF and lone CR break lines just as CR LF does, and each break becomes ": ". A Yes/No box
    // adds the answer taken, here No, while the title T appears nowhere.
    QTest::newRow("lf and cr") << "T"
                               << "a\nb\rc" << int(vbYesNo) << int(vbNo) << "quillory: a: b: c (default: No)";
    // Lines that are empty or hold only blanks are dropped, so CR LF, CR LF leaves a single join.
    QTest::newRow("blank lines go") << "T"
                                    << "a\r\n\r\n \r\nb" << int(vbYesNo + vbQuestion) << int(vbYes)
                                    << "quillory: a: b (default: Yes)";
    QTest::newRow("japanese") << "統一伝票"
                              << "検索データが見つかりません。" << int(vbExclamation) << int(vbOK)
                              << "quillory: error: 検索データが見つかりません。";
    // Two sentences read as two sentences; a message and the file or slip after it as "message: file".
    QTest::newRow("sentences") << "T"
                               << "印刷を中止しました。\r\n印刷されなかった伝票は 3 件です。" << int(vbExclamation)
                               << int(vbOK)
                               << "quillory: error: 印刷を中止しました。 印刷されなかった伝票は 3 件です。";
    QTest::newRow("message and file")
        << "T"
        << "登録に失敗しました。\r\n/home/u/Common.VKT（装置の入出力エラーです）" << int(vbCritical) << int(vbOK)
        << "quillory: error: 登録に失敗しました。: /home/u/Common.VKT（装置の入出力エラーです）";
    // The information icon adds no word before the text, unlike the critical and exclamation
    // icons, which add "error: ".
    QTest::newRow("information") << "T"
                                 << "終了しました。" << int(vbInformation) << int(vbOK) << "quillory: 終了しました。";
    // A name in the text acts neither on a terminal nor as a line of its own.
    QTest::newRow("controls in a name") << "T" << QStringLiteral("bad\r\n/d/a\x1b[2J\tb\u2028.csv")
                                        << int(vbExclamation) << int(vbOK)
                                        << "quillory: error: bad: /d/a\\x1b[2J\\tb\\u2028.csv";
}

void TestDialogs::messageLineFormat() {
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, style);
    QFETCH(int, answer);
    QFETCH(QString, line);
    MessageRecord record;
    record.title = title;
    record.text = text;
    record.style = style;
    // The icon is taken from the style in the same form the shown records hold, and messageLine
    // reads it to choose the leading word.
    record.icon = msgBoxIcon(style);
    record.answer = answer;
    QCOMPARE(messageLine(record), line);
}

void TestDialogs::queuedAnswersInOrderAndRecorded() {
    setApplicationTitle(QStringLiteral("統一伝票"));
    // Three answers are queued, and each MsgBox takes the next one in queue order, whatever that
    // box's default is.
    queueMessageAnswer(vbNo);
    queueMessageAnswer(vbYes);
    queueMessageAnswer(vbCancel);
    QCOMPARE(queuedMessageAnswers(), 3);

    // No is taken even though the default of vbYesNo is Yes, as shown[0].defaultAnswer records.
    QCOMPARE(MsgBox(QStringLiteral("新規入力状態に戻します。\r\nよろしいですか？"), vbYesNo), int(vbNo));
    QCOMPARE(MsgBox(QStringLiteral("伝票を印刷します。"), vbYesNo + vbQuestion), int(vbYes));
    QCOMPARE(MsgBox(QStringLiteral("x"), vbYesNoCancel + vbDefaultButton2), int(vbCancel));
    QCOMPARE(queuedMessageAnswers(), 0);

    const QList<MessageRecord> shown = shownMessages();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].text, QStringLiteral("新規入力状態に戻します。\r\nよろしいですか？"));
    QCOMPARE(shown[0].buttonSet, int(vbYesNo));
    // icon is 0 for a style without an icon part.
    QCOMPARE(shown[0].icon, 0);
    QCOMPARE(shown[0].defaultAnswer, int(vbYes));
    QCOMPARE(shown[0].title, QStringLiteral("統一伝票"));
    QCOMPARE(shown[0].answer, int(vbNo));
    // A queued answer puts nothing on screen, and the record says so.
    QVERIFY(!shown[0].onScreen);
    QCOMPARE(shown[1].icon, int(vbQuestion));
    QCOMPARE(shown[1].answer, int(vbYes));
    // style keeps the whole value given, while defaultAnswer is the button that value picks: No.
    QCOMPARE(shown[2].style, int(vbYesNoCancel + vbDefaultButton2));
    QCOMPARE(shown[2].defaultAnswer, int(vbNo));

    clearShownMessages();
    QVERIFY(shownMessages().isEmpty());
}

void TestDialogs::titleDefaultsToApplicationTitle() {
    // Empty here because init reset the title.
    QCOMPARE(applicationTitle(), QString());
    setApplicationTitle(QStringLiteral("Varnette"));
    QCOMPARE(applicationTitle(), QStringLiteral("Varnette"));
    queueMessageAnswer(vbOK);
    queueMessageAnswer(vbOK);
    MsgBox(QStringLiteral("a"));
    // A title passed to MsgBox overrides the application title for that box only.
    MsgBox(QStringLiteral("b"), vbOKOnly, QStringLiteral("Other"));
    QCOMPARE(shownMessages().at(0).title, QStringLiteral("Varnette"));
    QCOMPARE(shownMessages().at(1).title, QStringLiteral("Other"));
}

void TestDialogs::headlessTakesDefaultAndWritesOneLine() {
    // The child runs offscreen in its starting display mode, so no box is shown: the default No of
    // vbDefaultButton2 is taken and returned as the exit code.
    const ChildRun run = runChild(QStringLiteral("headless"));
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, int(vbNo));
    // Standard error may hold earlier lines, so the message line must either be the last line
    // after a line break or make up the whole output.
    QVERIFY2(
        run.err.endsWith(QStringLiteral("\nquillory: error: 管理台帳登録を: 先に: 行って: 下さい。 (default: No)\n")) ||
            run.err == QStringLiteral("quillory: error: 管理台帳登録を: 先に: 行って: 下さい。 (default: No)\n"),
        qPrintable(run.err));
    // Exactly one message line is written for the one box.
    QCOMPARE(run.err.count(QStringLiteral("quillory: ")), 1);
}

void TestDialogs::batchModeNeverShowsABox() {
    const ChildRun run = runChild(QStringLiteral("batch"));
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, int(vbOK));
    // The line has no "error: " because vbQuestion is neither the exclamation nor the critical
    // icon, and it ends with the default answer, OK.
    QVERIFY2(run.err.endsWith(QStringLiteral("quillory: 伝票を印刷します。 よろしいですか? (default: OK)\n")),
             qPrintable(run.err));
    QCOMPARE(run.err.count(QStringLiteral("quillory: ")), 1);

    // The same holds in this process: AlwaysShow gives way to windowless, and the default No is
    // answered without a box.
    setDisplayMode(DisplayMode::AlwaysShow);
    platform::ui::app().setWindowless(true);
    QVERIFY(!canShowDialogs());
    QCOMPARE(MsgBox(QStringLiteral("x"), vbYesNo + vbDefaultButton2), int(vbNo));
    QVERIFY(!shownMessages().at(0).onScreen);
}

void TestDialogs::offscreenAutomaticIsHeadless() {
    // This binary must run on the offscreen platform. The automatic mode treats that platform as
    // headless, while AlwaysShow allows dialogs and NeverShow forbids them.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(!canShowDialogs());
    setDisplayMode(DisplayMode::AlwaysShow);
    QVERIFY(canShowDialogs());
    setDisplayMode(DisplayMode::NeverShow);
    QVERIFY(!canShowDialogs());
}

void TestDialogs::mismatchedQueuedAnswerEndsTheProcess() {
    const ChildRun run = runChild(QStringLiteral("message-mismatch"));
    // A queued answer that matches none of the box's buttons ends the child abnormally, with the
    // reason on standard error.
    QCOMPARE(run.status, QProcess::CrashExit);
    QVERIFY2(run.err.contains(QStringLiteral("message box answer is none of its buttons")), qPrintable(run.err));
}

void TestDialogs::realBoxButtons_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("defaultCaption");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("click"); // empty: press Esc
    QTest::addColumn<int>("answer");

    // On-screen captions: はい(&Y) and いいえ(&N) carry keyboard mnemonics, while OK has none.
    const QString yes = QStringLiteral("はい(&Y)");
    const QString no = QStringLiteral("いいえ(&N)");
    const QString cancel = QStringLiteral("キャンセル");
    const QString ok = QStringLiteral("OK");
    QTest::newRow("ok") << int(vbOKOnly + vbCritical) << QStringList{ok} << ok << int(QMessageBox::Critical) << ok
                        << int(vbOK);
    // Esc on an OK-only box answers OK.
    QTest::newRow("ok esc") << int(vbOKOnly + vbExclamation) << QStringList{ok} << ok << int(QMessageBox::Warning)
                            << QString() << int(vbOK);
    QTest::newRow("yes no, click no") << int(vbYesNo) << QStringList{yes, no} << yes << int(QMessageBox::NoIcon) << no
                                      << int(vbNo);
    QTest::newRow("yes no, click yes") << int(vbYesNo + vbQuestion) << QStringList{yes, no} << yes
                                       << int(QMessageBox::Question) << yes << int(vbYes);
    QTest::newRow("yes no, no default") << int(vbYesNo + vbDefaultButton2) << QStringList{yes, no} << no
                                        << int(QMessageBox::NoIcon) << yes << int(vbYes);
    // Esc on an OK/Cancel box answers Cancel.
    QTest::newRow("ok cancel esc") << int(vbOKCancel + vbInformation) << QStringList{ok, cancel} << ok
                                   << int(QMessageBox::Information) << QString() << int(vbCancel);
    // The default is Cancel, the third button, while No is the one clicked.
    QTest::newRow("yes no cancel") << int(vbYesNoCancel + vbDefaultButton3) << QStringList{yes, no, cancel} << cancel
                                   << int(QMessageBox::NoIcon) << no << int(vbNo);
}

void TestDialogs::realBoxButtons() {
    QFETCH(int, style);
    QFETCH(QStringList, captions);
    QFETCH(QString, defaultCaption);
    QFETCH(int, icon);
    QFETCH(QString, click);
    QFETCH(int, answer);

    setDisplayMode(DisplayMode::AlwaysShow);
    setApplicationTitle(QStringLiteral("統一伝票"));
    QStringList seenCaptions;
    QString seenDefault;
    QString seenTitle;
    QString seenText;
    int seenIcon = -1;
    // Runs inside MsgBox's modal loop: it records what the box shows, then clicks the named button
    // or presses Esc.
    onDialog<QMessageBox>([&](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            seenCaptions.append(button->text());
        seenDefault = box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        if (click.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (QAbstractButton* button = buttonWithText(box, click)) {
            button->click();
        }
        // If the click or key left the box open, done(0) ends it so that MsgBox returns and the
        // checks can report.
        if (box->isVisible())
            box->done(0);
    });
    const int result = MsgBox(QStringLiteral("一行目\r\n二行目"), style);
    // Both lists are sorted so that only the set of captions is compared, not the order the box
    // lays them out in.
    seenCaptions.sort();
    captions.sort();
    QCOMPARE(seenCaptions, captions);
    QCOMPARE(seenDefault, defaultCaption);
    QCOMPARE(seenTitle, QStringLiteral("統一伝票"));
    // CR LF in the message becomes a plain LF on screen.
    QCOMPARE(seenText, QStringLiteral("一行目\n二行目"));
    QCOMPARE(seenIcon, icon);
    QCOMPARE(result, answer);
    QVERIFY(shownMessages().at(0).onScreen);
    QCOMPARE(shownMessages().at(0).answer, answer);
}

void TestDialogs::filterParsing_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QList<QStringList>>("patterns");

    // An empty filter gives no entries.
    QTest::newRow("empty") << QString() << QStringList{} << QList<QStringList>{};
    QTest::newRow("all files") << "全てのファイル(*.*)|*.*" << QStringList{"全てのファイル(*.*)"}
                               << QList<QStringList>{{"*.*"}};
    // Descriptions and patterns alternate, split at |; a full-width bracket in a description is
    // kept as written.
    QTest::newRow("layout and all") << "設定ファイル（*.DLF)|*.DLF|全てのファイル(*.*)|*.*"
                                    << QStringList{"設定ファイル（*.DLF)", "全てのファイル(*.*)"}
                                    << QList<QStringList>{{"*.DLF"}, {"*.*"}};
    // Patterns are split at ;, the blanks around each are trimmed, and empty patterns are dropped.
    QTest::newRow("several patterns") << "Data|*.csv;*.txt; *.dat ;" << QStringList{"Data"}
                                      << QList<QStringList>{{"*.csv", "*.txt", "*.dat"}};
    // A final description without patterns gets *.*.
    QTest::newRow("description without pattern")
        << "A|*.a|B" << QStringList{"A", "B"} << QList<QStringList>{{"*.a"}, {"*.*"}};
}

void TestDialogs::filterParsing() {
    QFETCH(QString, filter);
    QFETCH(QStringList, descriptions);
    QFETCH(QList<QStringList>, patterns);
    const QList<FileFilter> parsed = parseFileFilter(filter);
    QCOMPARE(parsed.size(), descriptions.size());
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        QCOMPARE(parsed[i].description, descriptions[i]);
        QCOMPARE(parsed[i].patterns, patterns[i]);
    }
}

void TestDialogs::openQueuedSingleFile() {
    // The answer carries a filter index: the second filter, *.*.
    queueFileAnswer(QStringLiteral("/data/in/A.DLF"), 2);
    CommonDialog dlg;
    dlg.Filter = QStringLiteral("設定ファイル（*.DLF)|*.DLF|全てのファイル(*.*)|*.*");
    dlg.Flags = cdlOFNHideReadOnly;
    dlg.FileName = QStringLiteral("/data/old.DLF");
    dlg.CancelError = true;
    dlg.ShowOpen();
    QCOMPARE(dlg.FileName, QStringLiteral("/data/in/A.DLF"));
    // FileTitle is the chosen name without its folder.
    QCOMPARE(dlg.FileTitle, QStringLiteral("A.DLF"));
    QCOMPARE(dlg.FilterIndex, 2);

    const QList<CommonDialogRecord> shown = shownCommonDialogs();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, CommonDialogKind::Open);
    // before holds the properties as they were when the dialog was shown, and after holds them as
    // the dialog left them.
    QCOMPARE(shown[0].before.FileName, QStringLiteral("/data/old.DLF"));
    QCOMPARE(shown[0].before.Filter, dlg.Filter);
    QCOMPARE(shown[0].before.Flags, qint32(cdlOFNHideReadOnly));
    // FilterIndex was 0 before; the answer set it to 2.
    QCOMPARE(shown[0].before.FilterIndex, 0);
    QCOMPARE(shown[0].after.FileName, QStringLiteral("/data/in/A.DLF"));
    QVERIFY(!shown[0].cancelled);
    // A queued answer counts as not shown on screen.
    QVERIFY(!shown[0].onScreen);
}

void TestDialogs::openQueuedSeveralFilesAsFolderNulNames() {
    queueFileAnswer(QStringList{QStringLiteral("/data/in/b.csv"), QStringLiteral("/data/in/a.csv"),
                                QStringLiteral("/data/in/c d.txt")});
    CommonDialog dlg;
    dlg.Filter = QStringLiteral("全てのファイル(*.*)|*.*");
    dlg.Flags = cdlOFNExplorer | cdlOFNAllowMultiselect | cdlOFNHideReadOnly;
    // The three flags add up to 0x80204, the value that openQueuedOneFileWithMultiSelect sets
    // directly.
    QCOMPARE(dlg.Flags, 0x80204);
    dlg.FileName = QStringLiteral("/data/in/*.*");
    dlg.ShowOpen();
    const QChar nul(0);
    // Several files come back in one FileName: the folder, then each name, separated by NUL and
    // with no NUL at the end.
    QCOMPARE(dlg.FileName, QStringLiteral("/data/in") + nul + "b.csv" + nul + "a.csv" + nul + "c d.txt");
    // With several files, FileTitle is empty.
    QCOMPARE(dlg.FileTitle, QString());
    // The callers split at NUL: the folder first, then the names in the order chosen.
    const QStringList parts = dlg.FileName.split(nul);
    QCOMPARE(parts, (QStringList{"/data/in", "b.csv", "a.csv", "c d.txt"}));
}

void TestDialogs::openQueuedOneFileWithMultiSelect() {
    queueFileAnswer(QStringLiteral("/data/in/a.csv"));
    CommonDialog dlg;
    dlg.Flags = 0x80204;
    dlg.ShowOpen();
    QCOMPARE(dlg.FileName, QStringLiteral("/data/in/a.csv"));
    // A single file stays a plain path even when multiple selection is allowed.
    QVERIFY(!dlg.FileName.contains(QChar(0)));
}

void TestDialogs::cancelRaisesWithCancelError() {
    queueCommonDialogCancel(CommonDialogKind::Open);
    CommonDialog dlg;
    dlg.FileName = QStringLiteral("/data/x.DLF");
    dlg.CancelError = true;
    try {
        dlg.ShowOpen();
        QFAIL("no error raised");
    } catch (const RuntimeError& error) {
        // The cancel is raised as a RuntimeError numbered cdlCancel, 32755.
        QCOMPARE(error.number(), cdlCancel);
        QCOMPARE(error.number(), 32755);
    }
    // Cancelling leaves FileName as it was, and the dialog is still recorded.
    QCOMPARE(dlg.FileName, QStringLiteral("/data/x.DLF"));
    QCOMPARE(shownCommonDialogs().size(), 1);
    QVERIFY(shownCommonDialogs().at(0).cancelled);
}

void TestDialogs::cancelKeepsPropertiesWithoutCancelError() {
    // Two cancels are queued for different kinds and are taken in turn by ShowSave and ShowColor.
    queueCommonDialogCancel(CommonDialogKind::Save);
    queueCommonDialogCancel(CommonDialogKind::Color);
    CommonDialog dlg;
    dlg.FileName = QStringLiteral("/data/x.VKS");
    dlg.FilterIndex = 1;
    dlg.ShowSave();
    QCOMPARE(dlg.FileName, QStringLiteral("/data/x.VKS"));
    QCOMPARE(dlg.FilterIndex, 1);
    dlg.Color = 0xC0FFFF;
    dlg.Flags = cdlCCRGBInit;
    dlg.ShowColor();
    // Without CancelError, a cancel returns quietly and keeps Color and the other properties.
    QCOMPARE(dlg.Color, 0xC0FFFF);
    QCOMPARE(shownCommonDialogs().size(), 2);
    QCOMPARE(shownCommonDialogs().at(1).kind, CommonDialogKind::Color);
    QVERIFY(shownCommonDialogs().at(1).cancelled);
}

void TestDialogs::headlessCommonDialogCountsAsCancelled() {
    // No answer is queued and dialogs cannot be shown here, so each Show call acts as cancelled.
    QVERIFY(!canShowDialogs());
    CommonDialog dlg;
    dlg.FileName = QStringLiteral("keep");
    dlg.ShowOpen();
    QCOMPARE(dlg.FileName, QStringLiteral("keep"));
    dlg.CancelError = true;
    // With CancelError set, each of the four other kinds raises.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, dlg.ShowSave());
    QVERIFY_THROWS_EXCEPTION(RuntimeError, dlg.ShowColor());
    QVERIFY_THROWS_EXCEPTION(RuntimeError, dlg.ShowFont());
    QVERIFY_THROWS_EXCEPTION(RuntimeError, dlg.ShowPrinter()); // no printer object is needed to cancel
    QCOMPARE(dlg.PrinterName, QString());
    // Every Show call, including the first one made without CancelError, adds one record.
    QCOMPARE(shownCommonDialogs().size(), 5);
    for (const CommonDialogRecord& record : shownCommonDialogs()) {
        QVERIFY(record.cancelled);
        QVERIFY(!record.onScreen);
    }
}

// With the overwrite prompt, a save asks before anything but a folder (or a link to one) at the chosen name is
// replaced, a link that leads nowhere included: いいえ keeps the dialog open, here for no further answer, a cancel.
void TestDialogs::saveAsksBeforeReplacing_data() {
    QTest::addColumn<QString>("standing"); // what stands at the name
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<bool>("asked");
    QTest::newRow("a file") << "file" << true << true;
    QTest::newRow("a file, no prompt flag") << "file" << false << false;
    QTest::newRow("nothing") << "" << true << false;
    QTest::newRow("a link that leads nowhere") << "dangling" << true << true;
    QTest::newRow("a folder") << "folder" << true << false;
    QTest::newRow("a link to a folder") << "link to folder" << true << false;
}

void TestDialogs::saveAsksBeforeReplacing() {
    QFETCH(QString, standing);
    QFETCH(bool, prompt);
    QFETCH(bool, asked);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A non-ASCII name in a fresh folder. The branches below put a plain file, a link to a name
    // that does not exist, a folder or a link to a folder at that name, or leave nothing there.
    const QString name = dir.filePath(QStringLiteral("名前.DLF"));
    if (standing == u"file")
        writeFile(name);
    else if (standing == u"dangling")
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), name));
    else if (standing == u"folder")
        QVERIFY(QDir().mkpath(name));
    else if (standing == u"link to folder")
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("sub"))) &&
                QFile::link(dir.filePath(QStringLiteral("sub")), name));
    setApplicationTitle(QStringLiteral("統一伝票"));
    CommonDialog dlg;
    // The prompt flag is added only for the rows that expect it.
    dlg.Flags = cdlOFNHideReadOnly | (prompt ? cdlOFNOverwritePrompt : 0);
    dlg.FileName = QStringLiteral("start");
    // No is queued only when the question is expected. The drained queue and the count of shown
    // messages below then show whether it was asked exactly then.
    queueSaveAnswer(name);
    if (asked)
        queueMessageAnswer(vbNo);
    dlg.ShowSave();
    QCOMPARE(queuedMessageAnswers(), 0);
    QCOMPARE(shownMessages().size(), asked ? 1 : 0);
    // After No, the save dialog comes back; with no answer left, it is cancelled headless, so
    // FileName stays "start".
    QCOMPARE(dlg.FileName, asked ? QStringLiteral("start") : name);
    QCOMPARE(shownCommonDialogs().size(), 1);
    QCOMPARE(shownCommonDialogs().first().cancelled, asked);
    if (asked) {
        // The question names the full path and appears under the save dialog's title, with Yes/No
        // buttons, the exclamation icon and No as the default.
        QCOMPARE(shownMessages().first().text, name + QStringLiteral(" は既に存在します。\r\n置き換えますか?"));
        QCOMPARE(shownMessages().first().title, QStringLiteral("名前を付けて保存"));
        QCOMPARE(shownMessages().first().style, int(vbYesNo | vbExclamation | vbDefaultButton2));
        // はい takes the name.
        queueSaveAnswer(name);
        queueMessageAnswer(vbYes);
        dlg.ShowSave();
        QCOMPARE(dlg.FileName, name);
    }
}

void TestDialogs::colorAndFontAnswers() {
    queueColorAnswer(0x0000FF);
    FontAnswer font;
    font.name = QStringLiteral("ＭＳ 明朝");
    font.size = 10.5;
    font.bold = true;
    font.italic = true;
    queueFontAnswer(font);
    // The count covers queued answers of every kind of common dialog.
    QCOMPARE(queuedCommonDialogAnswers(), 2);

    CommonDialog dlg;
    dlg.Flags = cdlCCRGBInit;
    // 0x80000008 is passed to the dialog as given, as the before record shows, and the answer
    // replaces it.
    dlg.Color = 0x80000008;
    dlg.ShowColor();
    QCOMPARE(dlg.Color, 0x0000FF);
    QCOMPARE(shownCommonDialogs().at(0).before.Color, qint32(0x80000008));

    dlg.FontName = QStringLiteral("ＭＳ ゴシック");
    dlg.FontSize = 9;
    dlg.ShowFont();
    QCOMPARE(dlg.FontName, QStringLiteral("ＭＳ 明朝"));
    // A fractional point size survives: 10.5.
    QCOMPARE(dlg.FontSize, 10.5);
    QVERIFY(dlg.FontBold);
    QVERIFY(dlg.FontItalic);
    // Underline and strike-through stay false because the answer left them unset.
    QVERIFY(!dlg.FontUnderline);
    QVERIFY(!dlg.FontStrikethru);
}

void TestDialogs::showByActionNumber() {
    queueFileAnswer(QStringLiteral("/a"));
    queueSaveAnswer(QStringLiteral("/b"));
    queueColorAnswer(5);
    queueFontAnswer(FontAnswer{QStringLiteral("F"), 12, false, false, false, false});
    queuePrinterAnswer(QStringLiteral("Slip-A"), 2);
    // The answers are queued before the printer object exists; the printer answer is used only
    // when ShowPrinter runs.
    PrinterScope printers;
    CommonDialog dlg;
    // Action numbers 1 to 5 show Open, Save, Color, Font and Printer, as the records below
    // confirm.
    dlg.Show(1);
    dlg.Show(2);
    dlg.Show(3);
    dlg.Show(4);
    dlg.Show(5);
    // FileName is /b because Save ran after Open.
    QCOMPARE(dlg.FileName, QStringLiteral("/b"));
    QCOMPARE(dlg.Color, 5);
    QCOMPARE(dlg.FontName, QStringLiteral("F"));
    QCOMPARE(dlg.PrinterName, QStringLiteral("Slip-A"));
    const QList<CommonDialogRecord> shown = shownCommonDialogs();
    QCOMPARE(shown.size(), 5);
    QCOMPARE(shown[0].kind, CommonDialogKind::Open);
    QCOMPARE(shown[1].kind, CommonDialogKind::Save);
    QCOMPARE(shown[2].kind, CommonDialogKind::Color);
    QCOMPARE(shown[3].kind, CommonDialogKind::Font);
    QCOMPARE(shown[4].kind, CommonDialogKind::Printer);
    // The numbers 0, 6 and -1 raise error 5 and show nothing, as the unchanged count of records
    // confirms.
    for (int action : {0, 6, -1}) {
        QCOMPARE(testsupport::errorOf([&] { dlg.Show(action); }), 5);
    }
    QCOMPARE(shownCommonDialogs().size(), 5);
}

void TestDialogs::mismatchedCommonAnswersEndTheProcess_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("message");
    // Each scenario's child ends abnormally and writes this reason to standard error.
    QTest::newRow("kind") << "kind-mismatch"
                          << "common dialog answer is for another kind of dialog";
    QTest::newRow("several without multi") << "multi-mismatch"
                                           << "several files for a dialog without multiple selection";
    QTest::newRow("no copies") << "copies-mismatch"
                               << "printer answer with a number of copies out of range";
}

void TestDialogs::mismatchedCommonAnswersEndTheProcess() {
    QFETCH(QString, scenario);
    QFETCH(QString, message);
    const ChildRun run = runChild(scenario);
    QCOMPARE(run.status, QProcess::CrashExit);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

void TestDialogs::printerAnswerSetsNameAndCopies_data() {
    QTest::addColumn<bool>("printerDefault");
    QTest::addColumn<QString>("current");
    QTest::newRow("printer default") << true << "Slip-B";
    QTest::newRow("without printer default") << false << "PDF";
}

void TestDialogs::printerAnswerSetsNameAndCopies() {
    QFETCH(bool, printerDefault);
    QFETCH(QString, current);
    PrinterScope printers;
    queuePrinterAnswer(QStringLiteral("Slip-B"), 3);
    CommonDialog dlg;
    // A new dialog starts with PrinterDefault true and Copies 1.
    QVERIFY(dlg.PrinterDefault); // the original default
    QCOMPARE(dlg.Copies, 1);
    dlg.PrinterDefault = printerDefault;
    dlg.ShowPrinter();
    QCOMPARE(dlg.PrinterName, QStringLiteral("Slip-B"));
    QCOMPARE(dlg.Copies, 3);
    // With PrinterDefault set, the chosen printer becomes the current one through one
    // SelectPrinter call; without it, the current printer stays PDF.
    QCOMPARE(printers.printer().deviceName(), current);
    QCOMPARE(printers.selectCalls(), printerDefault ? 1 : 0);

    const QList<CommonDialogRecord> shown = shownCommonDialogs();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, CommonDialogKind::Printer);
    QVERIFY(!shown[0].cancelled);
    QVERIFY(!shown[0].onScreen);
    // PrinterName starts empty, and the answer sets both it and Copies.
    QCOMPARE(shown[0].before.PrinterName, QString());
    QCOMPARE(shown[0].before.Copies, 1);
    QCOMPARE(shown[0].after.PrinterName, QStringLiteral("Slip-B"));
    QCOMPARE(shown[0].after.Copies, 3);
}

void TestDialogs::printerAnswerOfTheCurrentPrinterKeepsItsSettings() {
    PrinterScope printers;
    RecordingPrinter& object = printers.printer();
    // Slip-A is made current, with a font, a position and a print job left open.
    QVERIFY(object.selectPrinter(QStringLiteral("Slip-A")));
    object.setFontName(QStringLiteral("ＭＳ ゴシック"));
    object.setCurrentX(1440);
    object.print(QStringLiteral("open job"));
    QVERIFY(object.jobOpen());
    // The record is cleared so that selectCalls counts only what the dialog does.
    object.clearRecord();

    queuePrinterAnswer(QStringLiteral("Slip-A"), 1);
    CommonDialog dlg;
    dlg.ShowPrinter();
    QCOMPARE(dlg.PrinterName, QStringLiteral("Slip-A"));
    // Choosing the printer that is already current selects nothing, so the font, the position and
    // the open job remain.
    QCOMPARE(printers.selectCalls(), 0);
    QCOMPARE(object.fontName(), QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(object.currentX(), 1440.0f);
    QVERIFY(object.jobOpen());
    // Ends the job that is still open before PrinterScope removes the printer object.
    object.killDoc();
}

void TestDialogs::printerCancel_data() {
    QTest::addColumn<bool>("cancelError");
    QTest::newRow("with CancelError") << true;
    QTest::newRow("without CancelError") << false;
}

void TestDialogs::printerCancel() {
    QFETCH(bool, cancelError);
    PrinterScope printers;
    queueCommonDialogCancel(CommonDialogKind::Printer);
    CommonDialog dlg;
    dlg.PrinterName = QStringLiteral("Slip-A");
    dlg.Copies = 4;
    dlg.CancelError = cancelError;
    // errorOf gives the number raised, where 0 means nothing was raised.
    QCOMPARE(testsupport::errorOf([&] { dlg.ShowPrinter(); }), cancelError ? cdlCancel : 0);
    QCOMPARE(dlg.PrinterName, QStringLiteral("Slip-A"));
    QCOMPARE(dlg.Copies, 4);
    // A cancel changes neither the dialog's properties nor the current printer.
    QCOMPARE(printers.printer().deviceName(), QStringLiteral("PDF"));
    QCOMPARE(printers.selectCalls(), 0);
    QCOMPARE(shownCommonDialogs().size(), 1);
    QVERIFY(shownCommonDialogs().at(0).cancelled);
}

void TestDialogs::printerNotInstalledFails_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("printerDefault");
    // Names are matched exactly, so a different case, a trailing blank or an empty name does not
    // count as an installed printer.
    QTest::newRow("unknown") << "Gone" << true;
    QTest::newRow("unknown without printer default") << "Gone" << false;
    QTest::newRow("other case") << "slip-a" << true;
    QTest::newRow("trailing blank") << "Slip-A " << true;
    QTest::newRow("empty") << "" << true;
}

void TestDialogs::printerNotInstalledFails() {
    QFETCH(QString, name);
    QFETCH(bool, printerDefault);
    PrinterScope printers;
    queuePrinterAnswer(name, 2);
    CommonDialog dlg;
    dlg.PrinterName = QStringLiteral("before");
    dlg.PrinterDefault = printerDefault;
    // An unknown printer raises ErrPrinterInfo whatever PrinterDefault says, and leaves
    // PrinterName, Copies and the current printer unchanged.
    QCOMPARE(testsupport::errorOf([&] { dlg.ShowPrinter(); }), int(platform::printer::ErrPrinterInfo));
    QCOMPARE(dlg.PrinterName, QStringLiteral("before"));
    QCOMPARE(dlg.Copies, 1);
    QCOMPARE(printers.printer().deviceName(), QStringLiteral("PDF"));
    QCOMPARE(shownCommonDialogs().size(), 1);
    // The failed answer is recorded as cancelled, with the old name kept in after.
    QVERIFY(shownCommonDialogs().at(0).cancelled);
    QCOMPARE(shownCommonDialogs().at(0).after.PrinterName, QStringLiteral("before"));
}

void TestDialogs::printerWithoutPrinterObjectFails() {
    // With no printer object installed, even the built-in name PDF fails.
    platform::printer::setPrinterObject(nullptr);
    queuePrinterAnswer(QStringLiteral("PDF"), 1);
    CommonDialog dlg;
    QCOMPARE(testsupport::errorOf([&] { dlg.ShowPrinter(); }), int(platform::printer::ErrPrinterInfo));
    QCOMPARE(dlg.PrinterName, QString());
}

void TestDialogs::realOpenDialogStartsInFolderOfWildcardName() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("a.csv")));
    setDisplayMode(DisplayMode::AlwaysShow);

    QString seenDirectory;
    QString seenTitle;
    QStringList seenFilters;
    // Reads what the real file dialog shows, then types a.csv and accepts.
    onDialog<QFileDialog>([&](QFileDialog* fd) {
        seenDirectory = fd->directory().absolutePath();
        seenTitle = fd->windowTitle();
        seenFilters = fd->nameFilters();
        typeFileName(fd, QStringLiteral("a.csv"));
        acceptOrClose(fd);
    });
    CommonDialog dlg;
    dlg.Filter = QStringLiteral("全てのファイル(*.*)|*.*");
    // 0x80004 is Explorer with HideReadOnly, without multiple selection.
    dlg.Flags = 0x80004;
    // A wildcard name makes the dialog open in that name's folder.
    dlg.FileName = dir.path() + QStringLiteral("/*.*");
    dlg.ShowOpen();
    QCOMPARE(seenDirectory, QDir(dir.path()).absolutePath());
    QCOMPARE(seenTitle, QStringLiteral("開く"));
    // The description is offered with its patterns in parentheses after it, the form Qt name
    // filters take.
    QCOMPARE(seenFilters, QStringList{QStringLiteral("全てのファイル(*.*) (*.*)")});
    QCOMPARE(dlg.FileName, QDir(dir.path()).absoluteFilePath(QStringLiteral("a.csv")));
    QCOMPARE(dlg.FileTitle, QStringLiteral("a.csv"));
    // FilterIndex counts from 1, so the first and only filter is 1.
    QCOMPARE(dlg.FilterIndex, 1);
    QVERIFY(shownCommonDialogs().at(0).onScreen);
}

void TestDialogs::realOpenDialogSelectsInitialFileAndFilter() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("A.DLF")));
    writeFile(dir.filePath(QStringLiteral("b.txt")));
    setDisplayMode(DisplayMode::AlwaysShow);

    QString seenDirectory;
    QString seenFilter;
    QStringList seenSelection;
    onDialog<QFileDialog>([&](QFileDialog* fd) {
        seenDirectory = fd->directory().absolutePath();
        seenFilter = fd->selectedNameFilter();
        seenSelection = fd->selectedFiles();
        // Switching to the second filter makes FilterIndex 2 on return.
        fd->selectNameFilter(fd->nameFilters().at(1));
        typeFileName(fd, QStringLiteral("b.txt"));
        acceptOrClose(fd);
    });
    CommonDialog dlg;
    dlg.Filter = QStringLiteral("設定ファイル（*.DLF)|*.DLF|全てのファイル(*.*)|*.*");
    dlg.Flags = cdlOFNHideReadOnly;
    dlg.FileName = dir.filePath(QStringLiteral("A.DLF"));
    dlg.CancelError = true;
    dlg.ShowOpen();
    QCOMPARE(seenDirectory, QDir(dir.path()).absolutePath());
    // Shown without the bracketed patterns, as the description alone.
    QCOMPARE(seenFilter, QStringLiteral("設定ファイル（*.DLF)"));
    // The initial FileName is already selected when the dialog opens.
    QCOMPARE(seenSelection, QStringList{QDir(dir.path()).absoluteFilePath(QStringLiteral("A.DLF"))});
    QCOMPARE(dlg.FileName, QDir(dir.path()).absoluteFilePath(QStringLiteral("b.txt")));
    QCOMPARE(dlg.FilterIndex, 2);
}

void TestDialogs::realOpenDialogMultipleSelection() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("a.csv")));
    writeFile(dir.filePath(QStringLiteral("b.csv")));
    setDisplayMode(DisplayMode::AlwaysShow);

    int seenMode = -1;
    onDialog<QFileDialog>([&](QFileDialog* fd) {
        seenMode = fd->fileMode();
        // Two quoted names are typed at once, b before a, and that order is kept in the result.
        typeFileName(fd, QStringLiteral("\"b.csv\" \"a.csv\""));
        acceptOrClose(fd);
    });
    CommonDialog dlg;
    dlg.Filter = QStringLiteral("全てのファイル(*.*)|*.*");
    dlg.Flags = 0x80204;
    dlg.FileName = dir.path() + QStringLiteral("/*.*");
    dlg.ShowOpen();
    // Multiple selection maps to the ExistingFiles mode.
    QCOMPARE(seenMode, int(QFileDialog::ExistingFiles));
    const QStringList parts = dlg.FileName.split(QChar(0));
    QCOMPARE(parts.size(), 3);
    // The first part is the folder's absolute path.
    QCOMPARE(parts[0], QDir(dir.path()).absolutePath());
    QCOMPARE(QStringList(parts.mid(1)), (QStringList{"b.csv", "a.csv"}));
}

void TestDialogs::realOpenDialogCancel() {
    setDisplayMode(DisplayMode::AlwaysShow);
    // The dialog is rejected at once, so with CancelError the open raises and FileName is kept.
    onDialog<QFileDialog>([](QFileDialog* fd) { fd->reject(); });
    CommonDialog dlg;
    dlg.FileName = QStringLiteral("keep.DLF");
    dlg.CancelError = true;
    QVERIFY_THROWS_EXCEPTION(RuntimeError, dlg.ShowOpen());
    QCOMPARE(dlg.FileName, QStringLiteral("keep.DLF"));
    QVERIFY(shownCommonDialogs().at(0).cancelled);
    QVERIFY(shownCommonDialogs().at(0).onScreen);
}

void TestDialogs::realSaveDialogReplacesWithoutAsking() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("old.DLF")));
    setDisplayMode(DisplayMode::AlwaysShow);

    bool confirmsOverwrite = true;
    int acceptMode = -1;
    QString seenTitle;
    onDialog<QFileDialog>([&](QFileDialog* fd) {
        // Qt's own overwrite confirmation is off. Without cdlOFNOverwritePrompt no question is
        // asked either, so old.DLF is simply taken.
        confirmsOverwrite = !fd->testOption(QFileDialog::DontConfirmOverwrite);
        acceptMode = fd->acceptMode();
        seenTitle = fd->windowTitle();
        typeFileName(fd, QStringLiteral("old.DLF"));
        acceptOrClose(fd);
    });
    CommonDialog dlg;
    dlg.Filter = QStringLiteral("設定ファイル（*.DLF)|*.DLF|全てのファイル(*.*)|*.*");
    dlg.Flags = cdlOFNHideReadOnly;
    // InitDir gives the folder the dialog starts in.
    dlg.InitDir = dir.path();
    dlg.ShowSave();
    QVERIFY(!confirmsOverwrite);
    QCOMPARE(acceptMode, int(QFileDialog::AcceptSave));
    QCOMPARE(seenTitle, QStringLiteral("名前を付けて保存"));
    QCOMPARE(dlg.FileName, QDir(dir.path()).absoluteFilePath(QStringLiteral("old.DLF")));
}

void TestDialogs::realColorDialog() {
    setDisplayMode(DisplayMode::AlwaysShow);
    QColor seenInitial;
    onDialog<QColorDialog>([&](QColorDialog* cd) {
        seenInitial = cd->currentColor();
        cd->setCurrentColor(QColor(0x12, 0x34, 0x56));
        cd->accept();
    });
    CommonDialog dlg;
    dlg.Flags = cdlCCRGBInit;
    dlg.Color = 0xC0FFFF; // blue C0, green FF, red FF
    dlg.ShowColor();
    // cdlCCRGBInit makes the dialog start at the stored color.
    QCOMPARE(seenInitial, QColor(0xFF, 0xFF, 0xC0));
    // The picked color, red 0x12, green 0x34, blue 0x56, is stored with red in the low byte:
    // 0x563412.
    QCOMPARE(dlg.Color, qint32(0x563412));

    onDialog<QColorDialog>([&](QColorDialog* cd) {
        seenInitial = cd->currentColor();
        cd->reject();
    });
    // Without cdlCCRGBInit the dialog starts at black, and rejecting it keeps Color.
    dlg.Flags = 0;
    dlg.ShowColor();
    QCOMPARE(seenInitial, QColor(Qt::black));
    QCOMPARE(dlg.Color, qint32(0x563412));
}

void TestDialogs::realFontDialogKeepsStoredName() {
    // The case needs the IPAGothic family to be installed.
    if (!QFontDatabase::families().contains(QStringLiteral("IPAGothic")))
        QSKIP("IPAGothic is not installed");
    // The substitution lets the stored name resolve to IPAGothic, which is the family the dialog
    // shows.
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    setDisplayMode(DisplayMode::AlwaysShow);

    QString seenFamily;
    onDialog<QFontDialog>([&](QFontDialog* fd) {
        seenFamily = fd->currentFont().family();
        QFont font = fd->currentFont();
        font.setPointSizeF(12);
        fd->setCurrentFont(font);
        fd->accept();
    });
    CommonDialog dlg;
    dlg.FontName = QStringLiteral("ＭＳ ゴシック");
    dlg.FontSize = 9;
    dlg.ShowFont();
    QCOMPARE(seenFamily, QStringLiteral("IPAGothic"));
    // The family shown was the substitute, yet FontName keeps the stored name; only the size
    // changed.
    QCOMPARE(dlg.FontName, QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(dlg.FontSize, 12.0);
    QVERIFY(!dlg.FontBold);

    onDialog<QFontDialog>([](QFontDialog* fd) {
        QFont font(QStringLiteral("DejaVu Sans"), 10);
        font.setBold(true);
        fd->setCurrentFont(font);
        fd->accept();
    });
    dlg.ShowFont();
    // Choosing another family stores that family's own name, along with its size and bold.
    QCOMPARE(dlg.FontName, QStringLiteral("DejaVu Sans"));
    QCOMPARE(dlg.FontSize, 10.0);
    QVERIFY(dlg.FontBold);
    QVERIFY(!dlg.FontItalic);
}

void TestDialogs::realPrinterDialog() {
    PrinterScope printers;
    QVERIFY(printers.printer().selectPrinter(QStringLiteral("Slip-A")));
    setDisplayMode(DisplayMode::AlwaysShow);
    // A shown owner window, which must become the printer dialog's parent.
    QWidget owner;
    owner.show();

    QStringList seenNames;
    QString seenCurrent;
    int seenCopies = 0;
    QString seenTitle;
    QWidget* seenParent = nullptr;
    // The printer dialog is a plain QDialog, found and driven through its child widgets' object
    // names.
    onDialog<QDialog>([&](QDialog* pd) {
        auto* names = pd->findChild<QComboBox*>(QStringLiteral("printerNames"));
        auto* copies = pd->findChild<QSpinBox*>(QStringLiteral("copies"));
        seenTitle = pd->windowTitle();
        seenParent = pd->parentWidget();
        // Without those widgets the dialog is rejected, so ShowPrinter returns and the checks can
        // report.
        if (names == nullptr || copies == nullptr) {
            pd->reject();
            return;
        }
        for (int i = 0; i < names->count(); ++i)
            seenNames.append(names->itemText(i));
        seenCurrent = names->currentText();
        seenCopies = copies->value();
        // Picks Slip-B and 7 copies, then presses OK.
        names->setCurrentIndex(names->findText(QStringLiteral("Slip-B")));
        copies->setValue(7);
        pd->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    CommonDialog dlg;
    dlg.Owner = &owner;
    dlg.Copies = 2;
    dlg.ShowPrinter();
    // The list shows the printer object's names in its own order, with the current printer
    // preselected and Copies as the spin box's value.
    QCOMPARE(seenNames, printers.printer().printerNames());
    QCOMPARE(seenNames, QStringList({QStringLiteral("PDF"), QStringLiteral("Slip-A"), QStringLiteral("Slip-B")}));
    QCOMPARE(seenCurrent, QStringLiteral("Slip-A"));
    QCOMPARE(seenCopies, 2);
    QCOMPARE(seenTitle, QStringLiteral("印刷"));
    QCOMPARE(seenParent, &owner);
    QCOMPARE(dlg.PrinterName, QStringLiteral("Slip-B"));
    QCOMPARE(dlg.Copies, 7);
    // OK makes the choice the current printer, since a new dialog starts with PrinterDefault true.
    QCOMPARE(printers.printer().deviceName(), QStringLiteral("Slip-B"));
    QVERIFY(shownCommonDialogs().at(0).onScreen);
    QVERIFY(!shownCommonDialogs().at(0).cancelled);
}

void TestDialogs::realPrinterDialogCancelAndClampedCopies() {
    PrinterScope printers;
    setDisplayMode(DisplayMode::AlwaysShow);
    int seenCopies = 0;
    QString seenCurrent;
    onDialog<QDialog>([&](QDialog* pd) {
        if (auto* copies = pd->findChild<QSpinBox*>(QStringLiteral("copies")))
            seenCopies = copies->value();
        if (auto* names = pd->findChild<QComboBox*>(QStringLiteral("printerNames"))) {
            seenCurrent = names->currentText();
            // Index 2 is Slip-B, but Cancel is pressed next, so none of the choice is kept.
            names->setCurrentIndex(2);
        }
        pd->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    CommonDialog dlg;
    // A negative count is shown as 1 in the spin box, yet Copies stays -3 after the cancel.
    dlg.Copies = -3;
    dlg.CancelError = true;
    QCOMPARE(testsupport::errorOf([&] { dlg.ShowPrinter(); }), cdlCancel);
    QCOMPARE(seenCopies, 1);
    QCOMPARE(seenCurrent, QStringLiteral("PDF"));
    QCOMPARE(dlg.Copies, -3);
    QCOMPARE(dlg.PrinterName, QString());
    QCOMPARE(printers.printer().deviceName(), QStringLiteral("PDF"));
    QVERIFY(shownCommonDialogs().at(0).cancelled);
    QVERIFY(shownCommonDialogs().at(0).onScreen);
}

void TestDialogs::realPrinterDialogWithoutPrinters() {
    PrinterScope printers;
    // Removes every printer, including the built-in PDF.
    for (const QString& name : printers.printer().printerNames())
        printers.printer().removePrinter(name);
    setDisplayMode(DisplayMode::AlwaysShow);
    bool okEnabled = true;
    int count = -1;
    onDialog<QDialog>([&](QDialog* pd) {
        // With no printer to choose, OK is disabled and the list is empty.
        okEnabled = pd->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
        if (auto* names = pd->findChild<QComboBox*>(QStringLiteral("printerNames")))
            count = names->count();
        pd->reject();
    });
    CommonDialog dlg;
    dlg.ShowPrinter();
    QVERIFY(!okEnabled);
    QCOMPARE(count, 0);
    QCOMPARE(dlg.PrinterName, QString());
    // Rejecting without CancelError returns quietly and is recorded as cancelled.
    QVERIFY(shownCommonDialogs().at(0).cancelled);
}

void TestDialogs::folderQueuedAndPreselection() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("file.txt")));
    queueFolderAnswer(QStringLiteral("/chosen/one"));
    queueFolderAnswer(QStringLiteral("/chosen/two"));
    queueFolderAnswer(QStringLiteral("/chosen/three"));
    QCOMPARE(queuedFolderAnswers(), 3);

    const QString title = QStringLiteral("フォルダを選択して下さい。");
    QString chosen;
    // A start folder with a trailing slash is preselected as its absolute path, and the queued
    // answers are returned in order whatever the start.
    QVERIFY(browseForFolder(title, dir.path() + QStringLiteral("/"), chosen));
    QCOMPARE(chosen, QStringLiteral("/chosen/one"));
    QVERIFY(browseForFolder(title, dir.filePath(QStringLiteral("file.txt")), chosen));
    QCOMPARE(chosen, QStringLiteral("/chosen/two"));
    QVERIFY(browseForFolder(title, dir.filePath(QStringLiteral("missing")), chosen));
    QCOMPARE(chosen, QStringLiteral("/chosen/three"));

    const QList<FolderBrowserRecord> shown = shownFolderBrowsers();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].title, title);
    QCOMPARE(shown[0].startFolder, dir.path() + QStringLiteral("/"));
    QCOMPARE(shown[0].preselected, QDir(dir.path()).absolutePath());
    QCOMPARE(shown[0].result, QStringLiteral("/chosen/one"));
    QCOMPARE(shown[1].preselected, QString()); // a file: no selection
    QCOMPARE(shown[2].preselected, QString()); // missing: no selection
    QVERIFY(!shown[2].cancelled);
}

void TestDialogs::folderCancelLeavesChosen() {
    // A queued cancel returns false and leaves chosen as it was.
    queueFolderCancel();
    QString chosen = QStringLiteral("C:/");
    QVERIFY(!browseForFolder(QStringLiteral("t"), QString(), chosen));
    QCOMPARE(chosen, QStringLiteral("C:/"));
    // Headless without an answer: cancelled too.
    QVERIFY(!browseForFolder(QStringLiteral("t"), QString(), chosen));
    QCOMPARE(chosen, QStringLiteral("C:/"));
    QCOMPARE(shownFolderBrowsers().size(), 2);
    QVERIFY(shownFolderBrowsers().at(0).cancelled);
    QVERIFY(shownFolderBrowsers().at(1).cancelled);
    QVERIFY(!shownFolderBrowsers().at(1).onScreen);
}

void TestDialogs::realFolderBrowser() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    setDisplayMode(DisplayMode::AlwaysShow);

    QString seenDirectory;
    QString seenTitle;
    bool dirsOnly = false;
    onDialog<QFileDialog>([&](QFileDialog* fd) {
        seenDirectory = fd->directory().absolutePath();
        seenTitle = fd->windowTitle();
        // The folder browser is a QFileDialog in Directory mode that shows folders only.
        dirsOnly = fd->testOption(QFileDialog::ShowDirsOnly) && fd->fileMode() == QFileDialog::Directory;
        acceptOrClose(fd);
    });
    const QString start = QDir(dir.path()).absoluteFilePath(QStringLiteral("sub"));
    QString chosen;
    QVERIFY(browseForFolder(QStringLiteral("フォルダを選択して下さい。"), start, chosen));
    // The dialog opens at the start folder, and accepting it there returns that folder.
    QCOMPARE(seenDirectory, start);
    QCOMPARE(seenTitle, QStringLiteral("フォルダを選択して下さい。"));
    QVERIFY(dirsOnly);
    QCOMPARE(chosen, start);
    QVERIFY(shownFolderBrowsers().at(0).onScreen);

    onDialog<QFileDialog>([](QFileDialog* fd) { fd->reject(); });
    chosen = QStringLiteral("unchanged");
    // When rejected, the browser returns false and leaves chosen unchanged.
    QVERIFY(!browseForFolder(QStringLiteral("t"), start, chosen));
    QCOMPARE(chosen, QStringLiteral("unchanged"));
}

int main(int argc, char** argv) {
    // --child is checked first, so a child scenario returns before the test object is built or
    // QTest runs.
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);
    QApplication app(argc, argv);
    TestDialogs test;
    // Records this source's path for QFINDTESTDATA, as QTEST_MAIN would; qExec then runs the
    // private slots in the order they are declared.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_dialogs.moc"

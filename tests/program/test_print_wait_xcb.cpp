// Keys typed while a print waits for room in its queue, on a real X server (Xvfb with Qt's xcb platform), every key
// sent through the X server (XTest) to the window: a scheduler of the test's own that holds two jobs at most, its
// queue stopped, so that the third job waits until the test starts the queue again. Whatever the clerk types into
// the slip meanwhile changes nothing on the window, and nothing of a read slip that 範囲印刷 or 読込印刷 stores: the
// paper gets the slip the window shows, and the move's question after 読込印刷 counts what printed as it printed. Once
// the wait is over, the same keys change the slip again.
#include "dataimport/batch_fault_run.h"
#include "dataimport/batch_slips.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_readdatamove.h"
#include "platform/printer/qt/qt_printer.h"
#include "platform/ui/qt/views.h"
#include "printing/sfrm_select_print.h"
#include "program/commands.h"
#include "program/read_setting_commands.h"
#include "program/read_slip_pages.h"
#include "slipwindow/shown_window.h"
#include "slipwindow/started_window.h"
#include "support/x_keyboard.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <cups/cups.h>

using namespace Qt::StringLiterals;
using namespace batchfaults;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;

namespace {

const QString Queue = u"QuilloryWaitQueue"_s;
constexpr int ServerJobs = 2;
constexpr int ReadPrint = 0;
constexpr int Print = 3;
constexpr int Read = 4;
constexpr int RangePrint = 5;

int jobsHeld() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, Queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count;
}

bool cupsTool(const QString& tool, const QStringList& arguments) {
    return QProcess::execute(tool, arguments) == 0;
}

// Every text box of the window by name, with what it holds.
QStringList boxTexts(slipwindow::Form1& f) {
    QStringList texts;
    for (const ui::Control* c : f.allControls()) {
        if (c->type() == ui::ControlType::TextBox)
            texts << u"%1(%2)=%3"_s.arg(c->name()).arg(c->index()).arg(static_cast<const ui::TextBox*>(c)->text());
    }
    return texts;
}

// The texts of the slip's own boxes (the top bar's page box left out).
QStringList slipBoxTexts(slipwindow::Form1& f) {
    QStringList texts;
    for (const ui::Control* c : f.allControls()) {
        if (c->type() == ui::ControlType::TextBox && c->container() != &f.Frm1)
            texts << u"%1(%2)=%3"_s.arg(c->name()).arg(c->index()).arg(static_cast<const ui::TextBox*>(c)->text());
    }
    return texts;
}

QString progressBoxText(const slipwindow::Form1& f) {
    QString shown;
    for (const ui::DrawOp& op : f.Picture1.drawing()) {
        if (const auto* text = std::get_if<ui::DrawText>(&op))
            shown += text->text;
    }
    return shown;
}

} // namespace

class TestPrintWaitXcb : public QObject {
    Q_OBJECT

    CaseFolders folders_;
    printertest::PrivateCupsd cupsd_{u"MaxJobs %1\n"_s.arg(ServerJobs)};
    QString noCupsd_;
    testsupport::XKeyboard keyboard_;

    void holdQueue() {
        QVERIFY(cupsTool(u"cupsdisable"_s, {Queue}));
        QVERIFY(cupsTool(u"cancel"_s, {u"-a"_s, Queue}));
        QTRY_COMPARE_WITH_TIMEOUT(jobsHeld(), 0, 60000);
    }

    // The started window on the case's program folder, active, printing on the queue.
    slipwindow::Form1& startOn(const Run& run) {
        qputenv("QUILLORY_HOME", run.home.toUtf8());
        slipwindow::Form1& f = startedwindow::start();
        ui::qt::FormView& view = startedwindow::viewOf(f);
        view.activate();
        if (!QTest::qWaitForWindowActive(&view, 30000))
            qFatal("the window is not active");
        return f;
    }

    // Runs `command` while the test watches for the wait's box: once it shows, the clerk types into the box with the
    // focus, erases, moves on with Tab and types again, all through the X server; a moment later the queue is started
    // again and makes room. True when the wait was met and the keys typed during it.
    bool typeWhileWaiting(slipwindow::Form1& f, const std::function<void()>& command) {
        bool typed = false;
        QTimer watch;
        watch.setInterval(50);
        connect(&watch, &QTimer::timeout, [&] {
            if (typed || !f.Picture1.visible() || !progressBoxText(f).contains(u"待っています"_s))
                return;
            typed = true;
            keyboard_.type(u"9"_s);
            keyboard_.tap(testsupport::keysym::BackSpace);
            keyboard_.type(u"8"_s);
            keyboard_.tap(testsupport::keysym::Tab);
            keyboard_.type(u"77"_s);
            keyboard_.sync();
            QTimer::singleShot(1500, [] { cupsTool(u"cupsenable"_s, {Queue}); });
        });
        watch.start();
        command();
        watch.stop();
        return typed;
    }

private slots:
    void initTestCase() {
        const QString error = keyboard_.open();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        folders_.prepare();
        if (QTest::currentTestFailed() || !cupsd_.start(noCupsd_))
            return;
        QString added;
        QVERIFY2(cupsd_.addFileQueue(Queue, cupsd_.root() + u"/slips.pdf"_s, folders_.marginlessPpd(), added),
                 qPrintable(added));
        ui::qt::Views::install();
        platform::printer::setPrinterObject(std::make_unique<platform::printer::qt::QtPrinter>());
    }

    void init() {
        if (!noCupsd_.isEmpty())
            QSKIP(qPrintable(noCupsd_));
    }

    void cleanup() { startedwindow::freshProcess(); }

    void cleanupTestCase() {
        platform::printer::setPrinterObject(nullptr);
        cupsd_.stop();
    }

    // 印刷 of the keyed slip: the queue holds two of its jobs; the third waits while the clerk types into 数量.
    void keyedPrint() {
        holdQueue();
        Run run = folders_.newRun();
        printOnQueue(run, Queue.toLatin1());
        slipwindow::Form1& f = startOn(run);
        startedwindow::keySlip(f);
        for (int i = 0; i < ServerJobs; ++i)
            program::commands().Command3_Click(Print);
        QCOMPARE(jobsHeld(), ServerJobs);
        ui::TextBox& quantity = startedwindow::detail(f, 0, startedwindow::kQty);
        quantity.setFocus();
        QApplication::processEvents();
        const QStringList before = boxTexts(f);
        dlg::clearShownMessages();

        QVERIFY(typeWhileWaiting(f, [] { program::commands().Command3_Click(Print); }));
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        QVERIFY2(f.StatusBar1.simpleText().contains(u"伝票を印刷しました（プリンタ：QuilloryWaitQueue）。"_s),
                 qPrintable(f.StatusBar1.simpleText()));
        // The keys of the wait have gone by: the slip is the one printed.
        QTest::qWait(500);
        QCOMPARE(boxTexts(f), before);
        QTRY_COMPARE_WITH_TIMEOUT(jobsHeld(), 0, 180000);

        // The same keys once the wait is over change the slip: they reach the window.
        quantity.setFocus();
        QApplication::processEvents();
        QVERIFY(keyboard_.type(u"4"_s));
        keyboard_.sync();
        QTRY_VERIFY_WITH_TIMEOUT(boxTexts(f) != before, 10000);
    }

    // 範囲印刷 of read slips: the third waits while the clerk types into it; the read slip it stores is the one
    // printed.
    void rangePrint() {
        holdQueue();
        Run run = folders_.newRun();
        printOnQueue(run, Queue.toLatin1());
        testsupport::writeBytes(run.data, manySlips(4));
        slipwindow::Form1& f = startOn(run);
        dlg::queueFileAnswer(run.data);
        program::commands().Command3_Click(Read);
        QCOMPARE(slipmodel::state().ReadSlipCount, 4);
        ui::TextBox& quantity = startedwindow::detail(f, 0, startedwindow::kQty);
        quantity.setFocus();
        QApplication::processEvents();
        dlg::clearShownMessages();
        startedwindow::onForm<printing::SFrm_SelectPrint>(
            [](printing::SFrm_SelectPrint& range) { range.Cmd_Ret(0).userClick(); });
        dlg::queueMessageAnswer(dlg::vbYes); // 1 ～ 4 を印刷します
        dlg::queueMessageAnswer(dlg::vbOK);  // 4 件印刷しました
        // The third slip as the window shows it when its job is made, before the clerk types.
        QStringList third;
        QTimer shown;
        shown.setInterval(10);
        connect(&shown, &QTimer::timeout, [&] {
            if (third.isEmpty() && f.Picture1.visible() && progressBoxText(f).contains(u"待っています"_s))
                third = slipBoxTexts(f);
        });
        shown.start();
        QVERIFY(typeWhileWaiting(f, [] { program::commands().Command3_Click(RangePrint); }));
        shown.stop();
        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        QVERIFY2(dlg::shownMessages().size() == 2 && dlg::shownMessages().last().text.contains(u"4 件印刷しました"_s),
                 qPrintable(dlg::shownMessages().value(1).text));
        QTRY_COMPARE_WITH_TIMEOUT(jobsHeld(), 0, 180000);
        // The keys of the wait changed nothing of it: the slip stored, shown again on its page, is the one printed.
        QVERIFY(!third.isEmpty());
        QVERIFY(program::turnToReadSlip(f, 3, 4));
        QApplication::processEvents();
        QCOMPARE(slipBoxTexts(f), third);
    }

    // 読込印刷 through a read setting of three slips: the last waits while the clerk types into the slip shown. The
    // read slip stored is the one the window showed when its job was made, the paper (the queue's last job) is that
    // slip, and the move's question says every slip printed.
    void readAndPrint() {
        holdQueue();
        Run run = folders_.newRun();
        printOnQueue(run, Queue.toLatin1());
        testsupport::writeBytes(run.data, manySlips(ServerJobs + 1));
        slipwindow::Form1& f = startOn(run);
        dataimport::SetFileEntry setting;
        setting.SetName = u"受注"_s;
        setting.LayOutFileName = run.layout;
        setting.ReadMode = 1; // the files chosen in a dialog
        dataimport::state().SetFileEntries = {setting};
        dataimport::state().SetFileCount = 1;
        QVERIFY(program::Fnc_SetCmbFileList(f.Cmb_SetFile, 1));
        ui::TextBox& quantity = startedwindow::detail(f, 0, startedwindow::kQty);
        quantity.setFocus();
        QApplication::processEvents();
        dlg::clearShownMessages();
        dlg::queueFileAnswer(run.data);
        dlg::queueMessageAnswer(dlg::vbYes); // 伝票を印刷します。よろしいですか?
        dlg::queueMessageAnswer(dlg::vbOK);  // 3 件印刷しました
        QStringList last;
        QTimer shown;
        shown.setInterval(10);
        connect(&shown, &QTimer::timeout, [&] {
            if (last.isEmpty() && f.Picture1.visible() && progressBoxText(f).contains(u"待っています"_s))
                last = slipBoxTexts(f);
        });
        shown.start();
        QVERIFY(typeWhileWaiting(f, [] { program::commands().Command3_Click(ReadPrint); }));
        shown.stop();
        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        QCOMPARE(dlg::queuedCommonDialogAnswers(), 0);
        QVERIFY2(dlg::shownMessages().size() == 2 && dlg::shownMessages().last().text.contains(u"3 件印刷しました"_s),
                 qPrintable(dlg::shownMessages().value(1).text));
        QTRY_COMPARE_WITH_TIMEOUT(jobsHeld(), 0, 180000);
        // The keys of the wait changed nothing of it: the slip stored, shown again on its page, is the one printed.
        QVERIFY(!last.isEmpty());
        QVERIFY(program::turnToReadSlip(f, 3, 3));
        QApplication::processEvents();
        QCOMPARE(slipBoxTexts(f), last);
        // On the paper, the last job: the slip's number, and its line as stored, none of the keys typed.
        const QString paper = batchslips::pdfText(cupsd_.root() + u"/slips.pdf"_s);
        const QString stored = quantity.text();
        QCOMPARE(stored, u"10"_s);
        QVERIFY2(paper.contains(u"300002"_s) && paper.contains(u"10 120 1200"_s) && !paper.contains(u"77"_s),
                 qPrintable(paper));

        // The move's question: the three read slips, every one printed.
        dlg::clearShownMessages();
        startedwindow::onForm<dataimport::SFrm_ReadDataMove>([&](dataimport::SFrm_ReadDataMove& move) {
            QCOMPARE(move.List1.listCount(), 1);
            QVERIFY(move.List1.selected(0));
            move.Txt_Move.setText(run.root);
            dlg::queueMessageAnswer(dlg::vbNo);
            move.Cmd_Ret(0).userClick();
            move.Cmd_Ret(1).userClick();
        });
        f.MENU_MOVE_FILE.userClick();
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text,
                 u"読込ファイルを移動します。\r\n移動が終わると、読み込んだ伝票 3 件（すべて印刷済みです）は画面から"_s
                 u"消え、新規入力状態に戻ります。\r\nよろしいですか？"_s);
        QVERIFY(QFile::exists(run.data));
    }
};

int main(int argc, char* argv[]) {
    return testsupport::runOnXvfb<TestPrintWaitXcb>(argc, argv, "test_print_wait_xcb", "1920x1080x24");
}

#include "test_print_wait_xcb.moc"

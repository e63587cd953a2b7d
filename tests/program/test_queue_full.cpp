// Prints into a queue that has no room: a CUPS scheduler of the test's own that holds at most five jobs (MaxJobs 5),
// and a queue of it that keeps its jobs (stopped, as cupsdisable stops it) until the test lets it print. The batch run,
// started as the README starts it: twenty slips fill the queue at the fifth, wait for room and all print once the queue
// prints, the wait said in a line of its own (the server's words in English or, asked in Japanese, in Japanese); a
// queue that stays full ends the run with the slips after the fifth named after the wait's 60 seconds, the one that
// waited and the one after it that did not; a stop signal ends a wait at once. The window: a print that waits shows
// it in the progress box and answers meanwhile; its stop button ends the wait, the slip not printed and said so (and a
// run of 読込印刷 there, saying what it printed); a queue that prints again lets the slip through.
#include "dataimport/batch_fault_run.h"
#include "platform/printer/qt/qt_printer.h"
#include "platform/ui/qt/views.h"
#include "program/commands.h"
#include "slipwindow/started_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cups/cups.h>
#include <functional>

using namespace Qt::StringLiterals;
using namespace batchfaults;
namespace dlg = platform::dialogs;

namespace {

// The queue's name is longer than "PDF", whose place it takes in the print settings file.
const QString Queue = u"QuilloryFullQueue"_s;
// The jobs the scheduler holds at most.
constexpr int ServerJobs = 5;
// How long a slip waits for room in the queue.
constexpr int WaitSeconds = 60;

const QString Waiting = u"プリンタ QuilloryFullQueue のキューが一杯で、印刷ジョブを受け付けません（%1）。キューの印刷が"
                        u"進んで空きができるのを待ち、伝票を送り直します（1 件につき最長 60 秒）。"_s;
const QString English = u"Too many active jobs."_s;

// The queue's jobs not printed yet.
int jobsHeld() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, Queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count;
}

// Runs a CUPS tool against the test's scheduler (CUPS_SERVER).
bool cupsTool(const QString& tool, const QStringList& arguments) {
    return QProcess::execute(tool, arguments) == 0;
}

// The text the window's progress box shows.
QString progressBoxText(const slipwindow::Form1& f) {
    QString shown;
    for (const platform::ui::DrawOp& op : f.Picture1.drawing()) {
        if (const auto* text = std::get_if<platform::ui::DrawText>(&op))
            shown += text->text;
    }
    return shown;
}

// The lines of `said` that hold `words`.
qsizetype linesSaying(const QString& said, const QString& words) {
    qsizetype n = 0;
    for (const QString& line : said.split(u'\n')) {
        if (line.contains(words))
            ++n;
    }
    return n;
}

} // namespace

class TestQueueFull : public QObject {
    Q_OBJECT

    CaseFolders folders_;
    printertest::PrivateCupsd cupsd_{u"MaxJobs %1\n"_s.arg(ServerJobs)};
    QString noCupsd_;
    platform::printer::qt::QtPrinter* printer_ = nullptr;

    // The Print-Job requests that the scheduler took so far. It logs a request once its answer is sent: the client that
    // has the answer may look before the line is there.
    qsizetype jobsTaken() const { return linesSaying(cupsd_.requestsAnswered(), u"Print-Job successful-ok"_s); }

    // The queue stopped and empty: what is sent to it stays there, and the sixth job finds no room.
    void holdQueue() {
        QVERIFY(cupsTool(u"cupsdisable"_s, {Queue}));
        QVERIFY(cupsTool(u"cancel"_s, {u"-a"_s, Queue}));
        QTRY_COMPARE_WITH_TIMEOUT(jobsHeld(), 0, 60000);
    }

    // A case of `slips` slips of the sample's first customer, printed on the queue.
    Run slipsOnQueue(int slips) {
        Run run = folders_.newRun();
        printOnQueue(run, Queue.toLatin1());
        testsupport::writeBytes(run.data, manySlips(slips));
        CaseFolders::handOver(run);
        return run;
    }

    // Starts the case's batch run and waits until the queue holds as many jobs as the server takes, and a moment more,
    // in which the run meets the server's refusal.
    void startUntilFull(QProcess& process, const Run& run) {
        launch(process, run, {u"/F:"_s + run.layout, u"/D:"_s + run.data});
        QVERIFY(process.waitForStarted(60000));
        QTRY_COMPARE_WITH_TIMEOUT(jobsHeld(), ServerJobs, 180000);
        QTest::qWait(2000);
    }

    void skipWithoutCupsd() {
        if (!noCupsd_.isEmpty())
            QSKIP(qPrintable(noCupsd_));
    }

private slots:
    void initTestCase() {
        folders_.prepare();
        if (QTest::currentTestFailed() || !cupsd_.start(noCupsd_))
            return;
        QString error;
        QVERIFY2(cupsd_.addFileQueue(Queue, cupsd_.root() + u"/slips.pdf"_s, folders_.marginlessPpd(), error),
                 qPrintable(error));
        // The window's printer object, made once the queue is there.
        platform::ui::qt::Views::install();
        auto printer = std::make_unique<platform::printer::qt::QtPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }

    void cleanupTestCase() {
        platform::printer::setPrinterObject(nullptr);
        cupsd_.stop();
    }

    // Twenty slips: the sixth finds the queue full and waits, the queue prints once the test lets it, and every slip
    // prints; the wait is said where it first begins, in the words of the server (which speaks the language of the
    // run).
    void slipsWaitForRoom_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("English") << u"C.UTF-8"_s << English;
        QTest::newRow("Japanese") << u"ja_JP.UTF-8"_s << u"アクティブなジョブが多すぎます。"_s;
    }
    void slipsWaitForRoom() {
        QFETCH(QString, language);
        QFETCH(QString, refusal);
        skipWithoutCupsd();
        holdQueue();
        Run run = slipsOnQueue(20);
        run.environment.insert(u"LC_ALL"_s, language);
        run.environment.insert(u"LANG"_s, language);
        const auto restore = qScopeGuard([&] { CaseFolders::cleanUp(run); });
        const qsizetype taken = jobsTaken();
        QProcess process;
        startUntilFull(process, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(cupsTool(u"cupsenable"_s, {Queue}));
        const testsupport::ProgramRun ran = testsupport::awaitProgram(process);
        QVERIFY2(ran.status == 0, qPrintable(u"exit status %1\n"_s.arg(ran.status) + ran.errors));
        // Said once, at the first slip that waits, however often the queue fills again.
        QVERIFY2(ran.errors.contains(u"quillory: "_s + run.data + u" の 6 件目の伝票（伝票番号 300005）: "_s +
                                     Waiting.arg(refusal)),
                 qPrintable(ran.errors));
        QCOMPARE(linesSaying(ran.errors, Waiting.arg(refusal)), 1);
        QVERIFY2(!ran.errors.contains(u"error:"_s), qPrintable(ran.errors));
        QTRY_COMPARE_WITH_TIMEOUT(jobsTaken() - taken, 20, 30000);
        // The queue prints all of them.
        QTRY_COMPARE_WITH_TIMEOUT(jobsHeld(), 0, 180000);
    }

    // A queue that stays full: the sixth slip waits the whole 60 seconds and is not printed, named with the wait; the
    // seventh is not waited for; the run ends with status 1.
    void queueThatStaysFull() {
        skipWithoutCupsd();
        holdQueue();
        const Run run = slipsOnQueue(7);
        const auto restore = qScopeGuard([&] { CaseFolders::cleanUp(run); });
        const qsizetype taken = jobsTaken();
        QElapsedTimer took;
        took.start();
        const testsupport::ProgramRun ran = runBatch(run);
        const qint64 ms = took.elapsed();
        QVERIFY2(ran.status == 1, qPrintable(u"exit status %1\n"_s.arg(ran.status) + ran.errors));
        QVERIFY2(ms >= WaitSeconds * 1000, qPrintable(u"%1 ms"_s.arg(ms)));
        QCOMPARE(linesSaying(ran.errors, Waiting.arg(English)), 1);
        const QString sixth = run.data + u" の 6 件目の伝票"_s;
        const QString seventh = run.data + u" の 7 件目の伝票"_s;
        for (const QString& words :
             {sixth + u"（伝票番号 300005）: プリンタ QuilloryFullQueue が印刷ジョブを受け付けません（Too many active "
                      u"jobs.）。60 秒待ってもキューに空きができませんでした。"_s,
              seventh +
                  u"（伝票番号 300006）: プリンタ QuilloryFullQueue が印刷ジョブを受け付けません（Too many active "
                  u"jobs.）。前の伝票が 60 秒待ってもキューに空きができなかったため、待たずにやめました。"_s})
            QVERIFY2(ran.errors.contains(words), qPrintable(words + u" not said:\n"_s + ran.errors));
        QCOMPARE(jobsTaken() - taken, ServerJobs);
        QCOMPARE(jobsHeld(), ServerJobs);
    }

    // A stop signal while a slip waits ends the wait at once: the slip is not printed, and the run ends in order,
    // saying that it was stopped, long before the wait's end and before the stop's grace would cut it short.
    void stopSignalEndsTheWait() {
        skipWithoutCupsd();
        holdQueue();
        const Run run = slipsOnQueue(7);
        const auto restore = qScopeGuard([&] { CaseFolders::cleanUp(run); });
        QProcess process;
        startUntilFull(process, run);
        if (QTest::currentTestFailed())
            return;
        // Still running: waiting for room (a process that ended has no id to signal).
        QVERIFY2(process.state() == QProcess::Running, "the run ended without waiting");
        QElapsedTimer took;
        took.start();
        ::kill(pid_t(process.processId()), SIGTERM);
        const testsupport::ProgramRun ran = testsupport::awaitProgram(process);
        QVERIFY2(took.elapsed() < WaitSeconds * 1000 / 2, qPrintable(u"%1 ms"_s.arg(took.elapsed())));
        QVERIFY2(ran.status == 1, qPrintable(u"exit status %1\n"_s.arg(ran.status) + ran.errors));
        for (const QString& words :
             {Waiting.arg(English),
              u"プリンタ QuilloryFullQueue のキューに空きができるのを待つ間に、印刷を中止しました（Too many active "
              u"jobs.）。"_s,
              u"終了の要求（シグナル 15）を受けたため、処理を中止しました。印刷した伝票は 5 件です。"_s})
            QVERIFY2(ran.errors.contains(words), qPrintable(words + u" not said:\n"_s + ran.errors));
        QVERIFY2(!ran.errors.contains(u"その場で終了しました"_s), qPrintable(ran.errors));
        QCOMPARE(jobsHeld(), ServerJobs);
    }

    // The window: five slips fill the queue (the keyed slip printed five times, or the first five of eight slips of
    // 読込印刷), and the sixth waits in the progress box while the window answers (a timer of the test runs), until
    // the clerk presses 中止 or the queue prints again. Stopped, the slip is not printed and said so, and a run of
    // slips ends there, saying what it printed.
    void windowWaitsAnswering_data() {
        QTest::addColumn<bool>("readPrint"); // 読込印刷 of eight slips; otherwise 印刷 of the keyed slip
        QTest::addColumn<bool>("stop");      // the clerk presses 中止; otherwise the queue prints again
        QTest::newRow("印刷, 中止 pressed") << false << true;
        QTest::newRow("印刷, the queue prints again") << false << false;
        QTest::newRow("読込印刷, 中止 pressed") << true << true;
    }
    void windowWaitsAnswering() {
        QFETCH(bool, readPrint);
        QFETCH(bool, stop);
        skipWithoutCupsd();
        holdQueue();
        Run run = folders_.newRun();
        printOnQueue(run, Queue.toLatin1());
        testsupport::writeBytes(run.data, manySlips(8));
        qputenv("QUILLORY_HOME", run.home.toUtf8());
        const auto dropped = qScopeGuard([] { startedwindow::freshProcess(); });
        slipwindow::Form1& f = startedwindow::start();
        QVERIFY(QTest::qWaitForWindowExposed(platform::ui::qt::Views::instance()->viewOf(f)));
        dlg::clearShownMessages();
        if (!readPrint) {
            startedwindow::keySlip(f);
            for (int i = 0; i < ServerJobs; ++i)
                program::commands().Command3_Click(3); // 印刷
            QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
            QCOMPARE(jobsHeld(), ServerJobs);
        }
        const qsizetype taken = jobsTaken();

        QString shown;
        QTimer watch;
        watch.setInterval(50);
        connect(&watch, &QTimer::timeout, [&] {
            if (!shown.isEmpty() || !f.Picture1.visible() || !progressBoxText(f).contains(u"待っています"_s))
                return;
            shown = progressBoxText(f);
            if (stop)
                f.Cmd_Stop.userClick();
            else
                cupsTool(u"cupsenable"_s, {Queue});
        });
        watch.start();
        QElapsedTimer took;
        took.start();
        if (readPrint) {
            dlg::queueFileAnswer(run.data);
            dlg::queueMessageAnswer(dlg::vbYes); // 伝票を印刷します
            dlg::queueMessageAnswer(dlg::vbOK);  // the slip not printed
            dlg::queueMessageAnswer(dlg::vbOK);  // the run's end
            program::commands().Command3_Click(0);
        } else {
            if (stop)
                dlg::queueMessageAnswer(dlg::vbOK);
            program::commands().Command3_Click(3);
        }
        const qint64 ms = took.elapsed();
        watch.stop();
        QCOMPARE(shown, u"キューに空きができるのを待っています（最長 60 秒）"_s);
        QVERIFY(!f.Picture1.visible());
        QVERIFY2(ms < WaitSeconds * 1000, qPrintable(u"%1 ms"_s.arg(ms)));
        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        const QString stopped = u"プリンタ QuilloryFullQueue のキューに空きができるのを待つ間に、印刷を中止しました"
                                u"（Too many active jobs.）。"_s;
        if (readPrint) {
            QCOMPARE(jobsTaken() - taken, ServerJobs);
            QList<QString> said;
            for (const dlg::MessageRecord& message : dlg::shownMessages())
                said << message.text;
            QCOMPARE(said.size(), 3);
            QVERIFY2(said[1].startsWith(u"伝票を印刷できませんでした。\r\n"_s) &&
                         said[1].contains(u"\r\n読込伝票 6/8\r\n"_s) && said[1].endsWith(stopped),
                     qPrintable(said[1]));
            QCOMPARE(said[2],
                     u"印刷を中止しました。\r\n印刷した伝票は 5 件です。\r\n印刷されなかった伝票は 3 件です。"_s);
        } else if (stop) {
            QCOMPARE(dlg::shownMessages().size(), 1);
            QCOMPARE(dlg::shownMessages().first().text, u"伝票を印刷できませんでした。\r\n"_s + stopped);
            QVERIFY2(f.StatusBar1.simpleText().contains(u"伝票を印刷できませんでした。"_s),
                     qPrintable(f.StatusBar1.simpleText()));
        } else {
            QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
            QVERIFY2(f.StatusBar1.simpleText().contains(u"伝票を印刷しました（プリンタ：QuilloryFullQueue）。"_s),
                     qPrintable(f.StatusBar1.simpleText()));
            QTRY_COMPARE_WITH_TIMEOUT(jobsTaken() - taken, 1, 30000);
            QTRY_COMPARE_WITH_TIMEOUT(jobsHeld(), 0, 180000);
            return;
        }
        QCOMPARE(jobsHeld(), ServerJobs);
    }
};

QTEST_MAIN(TestQueueFull)
#include "test_queue_full.moc"

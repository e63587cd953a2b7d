// Prints into a queue that has no room: a CUPS scheduler of the test's own that holds at most five jobs (MaxJobs 5),
// and a queue of it that keeps its jobs (stopped, as cupsdisable stops it) until the test lets it print. The batch run,
// started as the README starts it: twenty slips fill the queue at the fifth, wait for room and all print once the queue
// prints, the wait said in a line of its own (the server's words in English or, asked in Japanese, in Japanese); a
// queue that stays full ends the run with the slips after the fifth named after the wait's 60 seconds, the one that
// waited and the one after it that did not; a stop signal ends a wait at once. The window: a print that waits shows
// it in the progress box and answers meanwhile; its stop button ends the wait, the slip not printed and said so (and a
// run of 読込印刷 there, saying what it printed); a queue that prints again lets the slip through. The box of the wait
// hides no box of the slip, which cannot change while it waits; the next print command waits again. A stopped queue is
// said with the jobs that wait in it; the jobs are named by their slips; a print server that answers late, or never,
// leaves no slip said as not printed that may have printed.
#include "dataimport/batch_fault_run.h"
#include "platform/printer/qt/qt_printer.h"
#include "platform/ui/qt/views.h"
#include "program/commands.h"
#include "slipwindow/started_window.h"
#include "support/late_print_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <cups/cups.h>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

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

// The names of the queue's jobs, oldest first, printed or not; asked as `user`, whom the server shows the names of
// their own jobs.
QStringList jobTitles(const QString& user) {
    const QByteArray asked = user.toUtf8();
    const QByteArray was = cupsUser();
    cupsSetUser(asked.constData());
    const auto back = qScopeGuard([&] { cupsSetUser(was.constData()); });
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, Queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QList<std::pair<int, QString>> byId;
    for (int i = 0; i < count; ++i)
        byId.append({jobs[i].id, QString::fromUtf8(jobs[i].title)});
    cupsFreeJobs(count, jobs);
    std::sort(byId.begin(), byId.end());
    QStringList titles;
    for (const auto& [id, title] : byId)
        titles << title;
    return titles;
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

// A control's place on its form, in twips.
QRectF placeOnForm(const platform::ui::Control& control) {
    QPointF at;
    for (const platform::ui::Control* c = &control; c && c->type() != platform::ui::ControlType::Form;
         c = c->container())
        at += QPointF(c->exactLeft(), c->exactTop());
    return {at, QSizeF(control.exactWidth(), control.exactHeight())};
}

// The first text box of the slip shown that lies under `box`, by name; empty when none does.
QString slipBoxUnder(slipwindow::Form1& f, const platform::ui::Control& box) {
    const QRectF covered = placeOnForm(box);
    for (const platform::ui::Control* c : f.allControls()) {
        if (c->type() == platform::ui::ControlType::TextBox && c->isEffectivelyVisible() && c->container() != &f.Frm1 &&
            placeOnForm(*c).intersects(covered))
            return u"%1(%2)"_s.arg(c->name()).arg(c->index());
    }
    return QString();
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
        // The queue is stopped: said where the wait begins and where it ends, with the jobs that wait in it, this run's
        // named by their slips, and who starts it again; the slip after it says only that it is stopped.
        const QString name = QFileInfo(run.data).fileName();
        QStringList waitingSlips;
        for (int slip = 1; slip <= ServerJobs; ++slip)
            waitingSlips << u"%1 の %2 件目の伝票（伝票番号 %3）"_s.arg(name).arg(slip).arg(300000 + slip - 1);
        const QString stopped = u"プリンタ QuilloryFullQueue のキューは停止しています（"_s;
        const QString jobs = u"）。キューでは 5 件のジョブが印刷を待っています（この実行の伝票: "_s +
                             waitingSlips.join(u"、"_s) +
                             u"）。キューを再開できるのは管理者だけです。管理者に再開してもらってください（sudo "
                             u"cupsenable QuilloryFullQueue）。"_s;
        QCOMPARE(linesSaying(ran.errors, stopped), 2);
        QCOMPARE(linesSaying(ran.errors, jobs), 2);
        for (const QString& line : ran.errors.split(u'\n')) {
            if (line.contains(Waiting.arg(English)) || line.contains(u"60 秒待ってもキューに空きができませんでした"_s))
                QVERIFY2(line.contains(stopped) && line.endsWith(jobs), qPrintable(line));
            if (line.contains(seventh))
                QVERIFY2(line.endsWith(u"待たずにやめました。プリンタ QuilloryFullQueue のキューは停止しています。"_s),
                         qPrintable(line));
        }
    }

    // Each job's name on the server says which slip of which file it is, and of which run.
    void jobsNamedBySlip() {
        skipWithoutCupsd();
        holdQueue();
        const Run run = slipsOnQueue(3);
        const auto restore = qScopeGuard([&] { CaseFolders::cleanUp(run); });
        QProcess process;
        launch(process, run, {u"/F:"_s + run.layout, u"/D:"_s + run.data});
        QVERIFY(process.waitForStarted(60000));
        const qint64 pid = process.processId();
        const testsupport::ProgramRun ran = testsupport::awaitProgram(process);
        QVERIFY2(ran.status == 0, qPrintable(u"exit status %1\n"_s.arg(ran.status) + ran.errors));
        const QString name = QFileInfo(run.data).fileName();
        const QRegularExpression mark(u"^(.*) \\[\\d{8}-\\d{6} %1\\.\\d+\\]$"_s.arg(pid));
        QStringList slips;
        // The run's user: nobody, as the superuser starts it; the test's own otherwise.
        const QString user = ::geteuid() == 0 ? u"nobody"_s : QString::fromUtf8(cupsUser());
        for (const QString& title : jobTitles(user)) {
            if (const QRegularExpressionMatch named = mark.match(title); named.hasMatch())
                slips << named.captured(1);
        }
        QCOMPARE(slips, (QStringList{u"%1 の 1 件目の伝票（伝票番号 300000）"_s.arg(name),
                                     u"%1 の 2 件目の伝票（伝票番号 300001）"_s.arg(name),
                                     u"%1 の 3 件目の伝票（伝票番号 300002）"_s.arg(name)}));
    }

    // A print server that takes each job and answers 10 seconds late (the proxy of tests/support): the run gives up on
    // the answer, finds each job in the queue by its name, says so, and goes on; every slip prints once, and the
    // account says each printed. One that never answers a job: that slip may have printed, said and accounted so
    // (never not-printed), and the slips after it, which the run did not send, are not printed.
    void serverAnswersLate_data() {
        QTest::addColumn<int>("lateSeconds"); // -1: the job's request is dropped, never answered
        QTest::newRow("answered 10 s late") << 10;
        QTest::newRow("never answered") << -1;
    }
    void serverAnswersLate() {
        QFETCH(int, lateSeconds);
        skipWithoutCupsd();
        holdQueue();
        QVERIFY(cupsTool(u"cupsenable"_s, {Queue}));
        testsupport::LatePrintServer late;
        QString error;
        QVERIFY2(late.start(cupsd_.port(), lateSeconds, error), qPrintable(error));
        Run run = slipsOnQueue(2);
        run.cupsServer = late.address();
        const auto restore = qScopeGuard([&] { CaseFolders::cleanUp(run); });
        // The run's account, as the night asks for it: descriptor 3.
        const QByteArray accountPath = (run.root + u"/account"_s).toLocal8Bit();
        run.environment.insert(u"QUILLORY_ACCOUNT_FD"_s, u"3"_s);
        run.session.inChild = [accountPath] {
            const int fd = ::open(accountPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0 || ::dup2(fd, 3) != 3)
                ::_exit(125);
        };
        const qsizetype taken = jobsTaken();
        const testsupport::ProgramRun ran = runBatch(run);
        const QString account = QString::fromUtf8(testsupport::readBytes(QString::fromLocal8Bit(accountPath)));
        const QString first = run.data + u" の 1 件目の伝票（伝票番号 300000）: "_s;
        const QString noAnswer =
            u"プリンタ QuilloryFullQueue の印刷サーバー %1 が応答しません（5 秒待ちました）。"_s.arg(late.address());
        QVERIFY2(!account.contains(u"not-printed 300000"_s), qPrintable(account));
        if (lateSeconds > 0) {
            QVERIFY2(ran.status == 0, qPrintable(u"exit status %1\n"_s.arg(ran.status) + ran.errors));
            QCOMPARE(late.jobsMet().count(u"print-job late"_s), 2);
            QTRY_COMPARE_WITH_TIMEOUT(jobsTaken() - taken, 2, 30000);
            QVERIFY2(ran.errors.contains(first + noAnswer + u"ただし、印刷サーバーのキューにこの伝票のジョブ "_s),
                     qPrintable(ran.errors));
            QCOMPARE(linesSaying(ran.errors, u"があるため、印刷に回したものとします。"_s), 2);
            QVERIFY2(account.contains(u"slip 1 printed 300000\n"_s) && account.contains(u"slip 2 printed 300001\n"_s),
                     qPrintable(account));
            return;
        }
        QVERIFY2(ran.status == 1, qPrintable(u"exit status %1\n"_s.arg(ran.status) + ran.errors));
        QCOMPARE(late.jobsMet().count(u"print-job dropped"_s), 1);
        QCOMPARE(jobsTaken() - taken, 0);
        QVERIFY2(ran.errors.contains(u"伝票が印刷されたかどうか分かりません。: "_s + run.data +
                                     u" の 1 件目の伝票（伝票番号 300000）: "_s + noAnswer +
                                     u"印刷サーバーのキューにこの伝票のジョブ（"_s),
                 qPrintable(ran.errors));
        // The run's end counts it among the slips not printed, says apart that it may have printed, and names the
        // next slip as the one from which nothing printed.
        QVERIFY2(
            ran.errors.contains(u"印刷を中止しました。 印刷されなかった伝票は 2 件です。そのうち 1 件は、印刷サーバー"
                                u"が応答しなかったため、印刷されたかどうか分かりません（二度印刷しないよう、キュー"
                                u"と用紙を確かめてください）。次の伝票から印刷していません。: "_s +
                                run.data + u" の 2 件目の伝票（伝票番号 300001）"_s),
            qPrintable(ran.errors));
        QVERIFY2(account.contains(u"slip 1 may-have-printed 300000\n"_s) &&
                     account.contains(u"slip 2 not-printed 300001\n"_s),
                 qPrintable(account));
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
        QString hidden; // a box of the slip under the wait's box
        bool held = false;
        QTimer watch;
        watch.setInterval(50);
        connect(&watch, &QTimer::timeout, [&] {
            if (!shown.isEmpty() || !f.Picture1.visible() || !progressBoxText(f).contains(u"待っています"_s))
                return;
            shown = progressBoxText(f);
            hidden = slipBoxUnder(f, f.Picture1);
            held = f.Txt_Head1_6(1).locked() && startedwindow::detail(f, 0, startedwindow::kQty).locked();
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
        // The box says the wait, that the slip cannot change meanwhile and that the queue is stopped; it hides no box
        // of the slip, whose boxes are read-only while it waits and no longer once it is over.
        QVERIFY2(shown.startsWith(u"キューに空きができるのを待っています（最長 60 秒）。待つ間、伝票は変更できません"
                                  u"プリンタ QuilloryFullQueue のキューは停止しています（"_s),
                 qPrintable(shown));
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
        QVERIFY(held);
        QVERIFY(!f.Txt_Head1_6(1).locked());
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

    // In the window, a queue that made no room in a whole wait is refused at once only for the rest of that command:
    // the next 印刷 waits again (here until the clerk presses 中止), as the printer may have been mended meanwhile.
    void windowWaitsAgainAtTheNextCommand() {
        skipWithoutCupsd();
        holdQueue();
        Run run = folders_.newRun();
        printOnQueue(run, Queue.toLatin1());
        qputenv("QUILLORY_HOME", run.home.toUtf8());
        const auto dropped = qScopeGuard([] { startedwindow::freshProcess(); });
        slipwindow::Form1& f = startedwindow::start();
        QVERIFY(QTest::qWaitForWindowExposed(platform::ui::qt::Views::instance()->viewOf(f)));
        startedwindow::keySlip(f);
        for (int i = 0; i < ServerJobs; ++i)
            program::commands().Command3_Click(3);
        QCOMPARE(jobsHeld(), ServerJobs);
        dlg::clearShownMessages();
        // The whole wait, then not printed.
        dlg::queueMessageAnswer(dlg::vbOK);
        program::commands().Command3_Click(3);
        QCOMPARE(dlg::shownMessages().size(), 1);
        QVERIFY2(dlg::shownMessages().first().text.contains(u"60 秒待ってもキューに空きができませんでした。"_s),
                 qPrintable(dlg::shownMessages().first().text));
        // The next command waits again.
        bool waited = false;
        QTimer watch;
        watch.setInterval(50);
        connect(&watch, &QTimer::timeout, [&] {
            if (waited || !f.Picture1.visible() || !progressBoxText(f).contains(u"待っています"_s))
                return;
            waited = true;
            f.Cmd_Stop.userClick();
        });
        watch.start();
        dlg::queueMessageAnswer(dlg::vbOK);
        program::commands().Command3_Click(3);
        watch.stop();
        QVERIFY(waited);
        QCOMPARE(dlg::shownMessages().size(), 2);
        QVERIFY2(dlg::shownMessages().last().text.contains(u"待つ間に、印刷を中止しました"_s) &&
                     !dlg::shownMessages().last().text.contains(u"待たずにやめました"_s),
                 qPrintable(dlg::shownMessages().last().text));
        QCOMPARE(jobsHeld(), ServerJobs);
    }
};

QTEST_MAIN(TestQueueFull)
#include "test_queue_full.moc"

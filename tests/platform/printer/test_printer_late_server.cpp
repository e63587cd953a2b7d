// The Qt backend's jobs on a print server of the test's own: each job is named by what it is of and by its run, so
// that the queue tells the jobs apart; and a server that takes a job and answers late (the proxy of tests/support in
// front of the scheduler), or never, leaves no job said as not printed: the queue is asked for the job by its name,
// and the job is taken as the queue shows it (there: handed over, said as answered late; not there: it may have
// printed).
#include "platform/printer/grid.h"
#include "platform/printer/private_cupsd.h"
#include "platform/printer/qt/qt_printer.h"
#include "support/late_print_server.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cups/cups.h>
#include <functional>

using namespace Qt::StringLiterals;
using namespace platform::printer;
using printertest::PrivateCupsd;

namespace {

const QString Queue = u"QuilloryLateSlip"_s;
const QString SlipName = u"orders.csv の 3 件目の伝票（伝票番号 100003）"_s;

// The name of a job as the scheduler holds it (its title in the job list), or the empty text.
QString jobName(int id) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, Queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QString name;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id == id)
            name = QString::fromUtf8(jobs[i].title);
    }
    cupsFreeJobs(count, jobs);
    return name;
}

// The names of the queue's jobs as the scheduler holds them, printed or not.
QStringList jobNames() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, Queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::fromUtf8(jobs[i].title);
    cupsFreeJobs(count, jobs);
    return names;
}

// One job of a line of text on the queue, named `name`: EndDoc, as the print road ends a slip.
void printOneJob(qt::QtPrinter& printer, const QString& name) {
    printer.setJobName(name);
    printertest::setUpGridPrinter(printer);
    printertest::printGridText(printer, 2, 2, u"LATE"_s);
    printer.newPage();
    printer.endDoc();
}

} // namespace

class TestPrinterLateServer : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    PrivateCupsd cupsd_;
    QString skip_;
    QStringList notices_;

    // Points this process's client at `server` until the guard ends.
    struct ServerFor {
        explicit ServerFor(const QString& server) { cupsSetServer(server.toUtf8().constData()); }
        ~ServerFor() { cupsSetServer(back.toUtf8().constData()); }
        QString back = QString::fromUtf8(cupsServer()) + u":"_s + QString::number(ippPort());
    };

    qsizetype jobsAnswered() const { return cupsd_.requestsAnswered().count(u"Print-Job successful-ok"_s); }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("QUILLORY_HOME", home_.path().toLocal8Bit());
        if (!cupsd_.start(skip_))
            return;
        QString error;
        QVERIFY2(cupsd_.addFileQueue(Queue, cupsd_.root() + u"/late-output.pdf"_s,
                                     PrivateCupsd::testData() + u"/quillory-test.ppd"_s, error),
                 qPrintable(error));
        setPrintNotice([this](const QString& text) { notices_ << text; });
    }

    void init() {
        if (!skip_.isEmpty())
            QSKIP(qPrintable(skip_));
        notices_.clear();
    }

    void cleanupTestCase() {
        setPrintNotice(nullptr);
        cupsd_.stop();
    }

    // Each job carries the name it is given (the program's own without one) and the mark of its run and its number
    // there, so that two jobs of one slip differ; a name longer than IPP takes is cut at a whole character.
    void jobsAreNamedBySlipAndRun_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown"); // what the job's name begins with
        QTest::newRow("a slip of a file") << SlipName << SlipName;
        QTest::newRow("no name") << QString() << u"Quillory"_s;
        // 3 bytes a character: 80 of them fit before the mark's bytes, not 100.
        QTest::newRow("too long") << QString(100, u'伝') << QString(70, u'伝');
    }
    void jobsAreNamedBySlipAndRun() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        qt::QtPrinter printer;
        QVERIFY(printer.selectPrinter(Queue));
        QStringList titles;
        for (int i = 0; i < 2; ++i) {
            printOneJob(printer, name);
            const int job = printer.lastCupsJobId();
            QVERIFY(job > 0);
            const QString title = jobName(job);
            QCOMPARE(title, printer.lastCupsJobTitle());
            titles << title;
        }
        const QRegularExpression mark(u" \\[\\d{8}-\\d{6} %1\\.\\d+\\]$"_s.arg(QCoreApplication::applicationPid()));
        for (const QString& title : titles) {
            QVERIFY2(title.startsWith(shown) && title.contains(mark), qPrintable(title));
            QVERIFY2(title.toUtf8().size() <= 255, qPrintable(title));
            QVERIFY2(!title.contains(QChar::ReplacementCharacter), qPrintable(title));
        }
        QVERIFY2(titles[0] != titles[1], qPrintable(titles.join(u" / "_s)));
        QCOMPARE(titles[0].section(u' ', 0, -2), titles[1].section(u' ', 0, -2));
    }

    // The server takes the job and prints it, and answers 10 seconds later: the request gives up first, the queue
    // is asked, and the job there is the slip's, said with its number; it prints once.
    void lateAnswerFindsTheJob() {
        testsupport::LatePrintServer late;
        QString error;
        QVERIFY2(late.start(cupsd_.port(), 10, error), qPrintable(error));
        const qsizetype before = jobsAnswered();
        int job = 0;
        QString title;
        {
            const ServerFor proxied(late.address());
            qt::QtPrinter printer;
            QVERIFY(printer.selectPrinter(Queue));
            try {
                printOneJob(printer, SlipName);
            } catch (const std::exception& e) {
                QFAIL(qPrintable(u"the job failed: "_s + QString::fromLocal8Bit(e.what()) + u"\n"_s +
                                 cupsd_.requestsAnswered()));
            }
            QVERIFY(!printer.lastJobFateUnknown());
            job = printer.lastCupsJobId();
            title = printer.lastCupsJobTitle();
        }
        QVERIFY(job > 0);
        QVERIFY2(late.jobsMet().contains(u"print-job late"_s), qPrintable(late.jobsMet()));
        QCOMPARE(notices_.size(), 1);
        QVERIFY2(notices_[0].contains(u"が応答しません"_s) &&
                     notices_[0].contains(u"キューにこの伝票のジョブ %1（"_s.arg(job)) &&
                     notices_[0].endsWith(u"印刷に回したものとします。"_s),
                 qPrintable(notices_[0]));
        QCOMPARE(jobName(job), title);
        QCOMPARE(PrivateCupsd::waitForJob(job), int(IPP_JSTATE_COMPLETED));
        QCOMPARE(jobNames().count(title), 1);
        QTRY_COMPARE_WITH_TIMEOUT(jobsAnswered() - before, 1, 30000);
    }

    // The server never gets the job's request, and never answers it: the queue shows no job of that name, and the
    // job's fault says so, naming it, and that the slip may have printed (a server may make a job late).
    void unansweredJobMayHavePrinted() {
        testsupport::LatePrintServer dropping;
        QString error;
        QVERIFY2(dropping.start(cupsd_.port(), -1, error), qPrintable(error));
        const qsizetype before = jobsAnswered();
        QString title;
        QString fault;
        bool unknown = false;
        bool lasting = false;
        {
            const ServerFor proxied(dropping.address());
            qt::QtPrinter printer;
            QVERIFY(printer.selectPrinter(Queue));
            try {
                printOneJob(printer, SlipName);
            } catch (const LastingPrintFault& e) {
                fault = e.description();
                lasting = dynamic_cast<const JobFateUnknown*>(&e) != nullptr;
            }
            unknown = printer.lastJobFateUnknown();
            title = printer.lastCupsJobTitle();
        }
        QVERIFY2(unknown && lasting, qPrintable(fault));
        QVERIFY2(dropping.jobsMet().contains(u"print-job dropped"_s), qPrintable(dropping.jobsMet()));
        QVERIFY2(fault.startsWith(u"プリンタ %1 の印刷サーバー %2 が応答しません（5 秒待ちました）。"_s.arg(
                     Queue, dropping.address())) &&
                     fault.contains(u"キューにこの伝票のジョブ（%1）は見えませんでしたが"_s.arg(title)) &&
                     fault.contains(u"印刷されたかどうかは分かりません"_s),
                 qPrintable(fault));
        QVERIFY(notices_.isEmpty());
        QVERIFY(!jobNames().contains(title));
        QCOMPARE(jobsAnswered() - before, 0);
    }
};

QTEST_MAIN(TestPrinterLateServer)
#include "test_printer_late_server.moc"

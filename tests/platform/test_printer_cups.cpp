// The Qt backend against a CUPS scheduler of its own: queues, bins, sizes, margins and submitted jobs.

#include "platform/printer/qt/qt_printer.h"
#include "platform/printer/spooler.h"
#include "platform/shell/shell_open.h"
#include "printer/grid.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cups/cups.h>
#include <unistd.h>

using namespace platform::printer;

namespace {

// Queue names given to the scheduler; listsTheQueues expects them back in the order PdfQueue,
// RawQueue, SlipQueue, ahead of the built-in printer.
const QString PdfQueue = QStringLiteral("QuilloryCupsPdf");
const QString SlipQueue = QStringLiteral("QuilloryTestSlip");
const QString RawQueue = QStringLiteral("QuilloryTestRaw");
// Folder of the printer fixtures (the cupsd templates and the test PPD), reached from the
// compile-time QUILLORY_TEST_DATA path by going up one level into platform/printer.
const QString TestData = QStringLiteral(QUILLORY_TEST_DATA "/../platform/printer");

// Reads a template from TestData and replaces every occurrence of the placeholder; a template that
// cannot be opened gives an empty string.
QString fromTemplate(const QString& name, const QString& placeholder, const QString& value) {
    QFile file(TestData + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).replace(placeholder, value);
}

// Creates or truncates the file and reports true only when it opened and every UTF-8 byte of the
// text was written; an empty text counts as success.
bool writeText(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Returns the value of the first AnonDirName line in the cups-pdf configuration, or the fixed
// default folder when the file is missing or has no such line.
QString anonymousFolder() {
    // cups-pdf writes the jobs of unknown users here unless its configuration says otherwise.
    QFile config(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (config.open(QIODevice::ReadOnly)) {
        for (const QByteArray& raw : config.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            // A commented-out line starts with '#' and fails this test, so it is ignored; mid(12)
            // drops the 12 characters of the key and its blank.
            if (line.startsWith(QStringLiteral("AnonDirName ")))
                return line.mid(12).trimmed();
        }
    }
    return QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
}

} // namespace

// Runs its own cupsd in a private folder with three queues plus one named like the built-in
// printer, and checks what the Qt backend reads from them and what jobs reach the device. When the
// scheduler is missing or will not start, initTestCase records a skip reason instead of failing,
// and init turns that reason into a skip for every test.
class TestPrinterCups : public QObject {
    Q_OBJECT

private:
    // Scheduler root for config, spool, cache, state and log; XXXXXX is replaced with random
    // characters so runs do not share it.
    QTemporaryDir root_{QStringLiteral("/tmp/qcupsXXXXXX")};
    QTemporaryDir home_;
    QProcess cupsd_;
    // Non-empty once initTestCase finds the scheduler unusable; init skips each test with it.
    QString skipReason_;
    // Port the scheduler listens on, needed for the queue page URL checked in
    // propertiesOpenTheQueuePage.
    int port_ = 0;

    // The slip queue's file device writes its jobs to this path inside the scheduler root, where
    // pdfinfo and pdftotext read them.
    QString slipOutput() const { return root_.path() + QStringLiteral("/slip-output.pdf"); }
    QString slipDevice() const { return QStringLiteral("file://") + slipOutput(); }

    // Waits until the scheduler has finished the job; its state (9 completed, 7 canceled, 8 aborted).
    static int waitForJob(int jobId) {
        // Polls the job's IPP attributes as the test's CUPS user every 100 ms for at most 600
        // rounds, about a minute.
        const QByteArray uri = QStringLiteral("ipp://localhost/jobs/%1").arg(jobId).toUtf8();
        int state = 0;
        for (int attempt = 0; attempt < 600; ++attempt) {
            ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
            ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
            // A failed request or a response without job-state leaves state 0, so polling goes on.
            ipp_attribute_t* attribute = response ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr;
            state = attribute ? ippGetInteger(attribute, 0) : 0;
            ippDelete(response);
            // Canceled is the lowest of the final states, so this catches canceled, aborted and
            // completed alike; on timeout the last state seen is returned, and the caller's
            // comparison with completed fails.
            if (state >= IPP_JSTATE_CANCELED)
                return state;
            QThread::msleep(100);
        }
        return state;
    }

    // Runs lpadmin, which inherits CUPS_SERVER and so reaches the test scheduler. It waits up to a
    // minute, fills error with lpadmin's standard error and succeeds only on a normal exit with
    // code 0.
    bool lpadmin(const QStringList& arguments, QString& error) {
        QProcess process;
        process.start(QStringLiteral("lpadmin"), arguments);
        process.waitForFinished(60000);
        error = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private slots:
    // Builds the scheduler's folders and config from templates, starts cupsd, waits for its port,
    // then creates the queues. A QVERIFY failure here stops the whole run, while a missing or dead
    // cupsd only sets skipReason_.
    void initTestCase() {
        QVERIFY(root_.isValid() && home_.isValid());
        // QUILLORY_HOME points at a fresh temporary folder for the whole run.
        qputenv("QUILLORY_HOME", home_.path().toLocal8Bit());
        const QString cupsdPath = QStandardPaths::findExecutable(
            QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (cupsdPath.isEmpty()) {
            skipReason_ = QStringLiteral("cupsd is not installed");
            return;
        }
        const QString root = root_.path();
        for (const char* folder : {"etc/ppd", "spool", "tmp", "cache", "state", "log"})
            QVERIFY(QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder)));
        // Filters run as the scheduler's unprivileged user and need to write their temporary files.
        QFile::setPermissions(root + QStringLiteral("/tmp"), QFileDevice::Permissions(0x7777));
        // In Qt's flag layout each hex digit is one class (owner, user, group, other), with 4
        // read, 2 write and 1 execute. So the tmp folder above is open to all, while others may
        // enter and read the root but only its owner may write it.
        QFile::setPermissions(root, QFileDevice::Permissions(0x7755));

        // Listening on port 0 lets the system pick a free local port; the probe is closed again so
        // cupsd can bind that port.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const int port = probe.serverPort();
        port_ = port;
        probe.close();
        const QString listen = QStringLiteral("127.0.0.1:%1").arg(port);
        QVERIFY(writeText(root + QStringLiteral("/etc/cupsd.conf"),
                          fromTemplate(QStringLiteral("cupsd.conf.in"), QStringLiteral("@SOCKET@"), listen)));
        QVERIFY(writeText(root + QStringLiteral("/etc/cups-files.conf"),
                          fromTemplate(QStringLiteral("cups-files.conf.in"), QStringLiteral("@ROOT@"), root)));

        // Merged channels put cupsd's error output into readAll, which becomes the skip message if
        // it never starts listening.
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground, so this QProcess owns it and can stop it in
        // cleanupTestCase; -c and -s point it at the generated cupsd.conf and cups-files.conf.
        cupsd_.start(cupsdPath, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                                 QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
        if (!cupsd_.waitForStarted(10000)) {
            skipReason_ = QStringLiteral("cupsd cannot be started: ") + cupsd_.errorString();
            return;
        }
        bool up = false;
        // Up to 200 connection attempts of at most 100 ms each, with a 50 ms pause after a miss,
        // about 30 seconds in all; the loop ends early if cupsd has exited.
        for (int attempt = 0; attempt < 200 && !up; ++attempt) {
            if (cupsd_.state() != QProcess::Running)
                break;
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(port));
            up = socket.waitForConnected(100);
            if (!up)
                QThread::msleep(50);
        }
        if (!up) {
            cupsd_.waitForFinished(1000);
            skipReason_ = QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(cupsd_.readAll());
            return;
        }
        // From here the CUPS library calls in this process, and the lpadmin runs it starts, talk
        // to this scheduler rather than the system's.
        qputenv("CUPS_SERVER", listen.toLocal8Bit());
        // The user's own choice of default printer would hide the server's.
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");

        QString error;
        QVERIFY2(lpadmin({QStringLiteral("-p"), PdfQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                          QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")},
                         error),
                 qPrintable(error));
        // The slip queue prints into a file, PDF as the job arrives at the device.
        QVERIFY2(lpadmin({QStringLiteral("-p"), SlipQueue, QStringLiteral("-E"), QStringLiteral("-v"), slipDevice(),
                          QStringLiteral("-P"), TestData + QStringLiteral("/quillory-test.ppd")},
                         error),
                 qPrintable(error));
        // A queue without a PPD: its data come from its IPP attributes.
        QVERIFY2(lpadmin({QStringLiteral("-p"), RawQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("file:///dev/null")},
                         error),
                 qPrintable(error));
        // A queue that takes the built-in printer's name is not listed: names must tell printers apart.
        QVERIFY2(lpadmin({QStringLiteral("-p"), QStringLiteral("PDF"), QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("file:///dev/null")},
                         error),
                 qPrintable(error));
        // Jobs come from a user that does not exist, so that cups-pdf writes them to its anonymous folder.
        cupsSetUser("quillory-cups-test");
    }

    // Every test depends on the scheduler, so each is skipped with the reason recorded in
    // initTestCase.
    void init() {
        if (!skipReason_.isEmpty())
            QSKIP(qPrintable(skipReason_));
    }

    // Stops cupsd, killing it if it has not exited after ten seconds. The global printer object is
    // cleared too, in case propertiesOpenTheQueuePage returned before clearing it.
    void cleanupTestCase() {
        if (cupsd_.state() == QProcess::Running) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(10000))
                cupsd_.kill();
        }
        setPrinterObject(nullptr);
    }

    void listsTheQueues() {
        qt::QtPrinter printer;
        const QStringList names = printer.printerNames();
        // The scheduler's three queues in name order, then the built-in PDF printer; the scheduler
        // queue also called PDF adds no second entry.
        QCOMPARE(names, QStringList({PdfQueue, RawQueue, SlipQueue, QStringLiteral("PDF")}));
        // Names are matched exactly, so the lower-case spelling selects nothing.
        QVERIFY(!printer.selectPrinter(SlipQueue.toLower()));
        QVERIFY(printer.selectPrinter(SlipQueue));
        QVERIFY(printer.selectPrinter(QStringLiteral("PDF")));
        // The built-in printer reports the port PDF: rather than a device URI.
        QCOMPARE(printer.currentInfo().port, QStringLiteral("PDF:"));
    }

    // A queue default set by the administrator comes through among the destination's options, a list as the
    // scheduler writes it (the print settings read the bin names a driver key gives from there).
    void destinationOptions() {
        QString error;
        // The value is quoted so that the commas and the non-ASCII bin name stay one option value;
        // the scheduler lists it under PrintBinNames, without the -default suffix.
        QVERIFY2(lpadmin({QStringLiteral("-p"), RawQueue, QStringLiteral("-o"),
                          QStringLiteral("PrintBinNames-default='Upper Tray,Lower Tray,手差し'")},
                         error),
                 qPrintable(error));
        qt::QtPrinter printer;
        const PrinterInfo info = printer.printerInfo(RawQueue);
        QVERIFY(
            info.options.contains({QStringLiteral("PrintBinNames"), QStringLiteral("Upper Tray,Lower Tray,手差し")}));
        // The device URI given with -v is among the options too.
        QVERIFY(info.options.contains({QStringLiteral("device-uri"), QStringLiteral("file:///dev/null")}));
    }

    // Sizes are in thousandths of a millimetre: 10 in is 254000, and A4's 595 x 842 points give
    // 209903 x 297039.
    void binsSizesAndMarginsOfAPpdQueue() {
        qt::QtPrinter printer;
        const PrinterInfo info = printer.printerInfo(SlipQueue);
        QCOMPARE(info.port, slipDevice());
        // Each bin is id, name, then the short choice name; the first three have fixed ids.
        QCOMPARE(info.bins.size(), 4);
        QCOMPARE(info.bins[0], (PaperBin{1, QStringLiteral("Upper Tray"), QStringLiteral("Upper")}));
        QCOMPARE(info.bins[1], (PaperBin{2, QStringLiteral("Lower Tray"), QStringLiteral("Lower")}));
        QCOMPARE(info.bins[2], (PaperBin{8, QStringLiteral("Tractor Feed"), QStringLiteral("Tractor")}));
        QCOMPARE(info.bins[3].name, QStringLiteral("Front Slip Feeder"));
        // The fourth bin's id is only known to be at least 257, so its exact value is not
        // compared.
        QVERIFY(info.bins[3].id >= 257);
        QCOMPARE(info.defaultPaperBin, qint16(1));

        // Of the five sizes, A4, US Letter and the slip size are checked; the slip's 254000 x
        // 127000 is 10 x 5 in.
        QCOMPARE(info.sizes.size(), 5);
        QCOMPARE(info.sizes[0].id, qint16(9));
        QCOMPARE(info.sizes[0].name, QStringLiteral("A4"));
        QCOMPARE(info.sizes[1].id, qint16(1));
        QCOMPARE(info.sizes[1].name, QStringLiteral("US Letter"));
        QCOMPARE(info.sizes[2].id, qint16(13));
        QCOMPARE(info.sizes[3].name, QStringLiteral("Slip 10 x 5 in"));
        QCOMPARE(info.sizes[3].id, qint16(17108)); // the same id in every run
        QCOMPARE(info.sizes[3].width, 254000);
        QCOMPARE(info.sizes[3].height, 127000);
        // ImageableArea "18 18 577 830" of A4 (595 x 842 points): 18 points left, right and bottom, 12 top.
        QCOMPARE(info.sizes[0].left, 6350);
        // 12 points is 12 x 25400 / 72 = 4233.3, kept as 4233; 18 points is exactly 6350.
        QCOMPARE(info.sizes[0].top, 4233);
        // right and bottom are the far edges of the printable area, measured from the top left
        // corner, so the margin is taken off the full width and height.
        QCOMPARE(info.sizes[0].right, 209903 - 6350);
        QCOMPARE(info.sizes[0].bottom, 297039 - 6350);
        QCOMPARE(info.customMargins, (PageMargins{6350, 4233, 6350, 6350}));
        // 431800 x 558800 is 17 x 22 in.
        QCOMPARE(info.maxWidth, 431800);
        QCOMPARE(info.maxHeight, 558800);
        QCOMPARE(info.defaultPaperSize, qint16(9));

        QVERIFY(printer.selectPrinter(SlipQueue));
        // In inch scale mode the scale size is the printable area: A4 gives (595 - 36) / 72 = 7.76
        // in by (842 - 30) / 72 = 11.28 in.
        printer.setScaleMode(ScaleMode::Inches);
        QCOMPARE(printer.paperSize(), qint16(9));
        QVERIFY(std::abs(printer.scaleWidth() - (595.0 - 36.0) / 72.0) < 0.001);
        QVERIFY(std::abs(printer.scaleHeight() - (842.0 - 30.0) / 72.0) < 0.001);
        // Width and height are in twips, 1440 per inch, so this asks for a 10 x 5 in page. Its
        // scale width loses the two 18-point margins, 10 - 0.5 = 9.5, and its height the 30 points
        // of top and bottom margin.
        printer.setWidth(14400);
        printer.setHeight(7200);
        QCOMPARE(printer.scaleWidth(), 9.5f);
        QVERIFY(std::abs(printer.scaleHeight() - (5.0 - 30.0 / 72.0)) < 0.001);
    }

    // The cups-pdf queue has no bins and zero margins but offers A4 at its full width.
    void cupsPdfQueue() {
        qt::QtPrinter printer;
        const PrinterInfo info = printer.printerInfo(PdfQueue);
        QCOMPARE(info.port, QStringLiteral("cups-pdf:/"));
        QVERIFY(info.bins.isEmpty());
        bool a4 = false;
        for (const PaperSize& size : info.sizes)
            a4 = a4 || (size.id == 9 && size.width == 209903);
        QVERIFY(a4);
        QCOMPARE(info.customMargins, PageMargins{});
    }

    // A queue without a PPD still yields a port and a custom page size, and can take a job.
    void queueWithoutPpd() {
        qt::QtPrinter printer;
        const PrinterInfo info = printer.printerInfo(RawQueue);
        QCOMPARE(info.port, QStringLiteral("file:///dev/null"));
        QVERIFY(printer.selectPrinter(RawQueue));
        printer.setScaleMode(ScaleMode::Inches);
        printer.setWidth(14400);
        printer.setHeight(7200);
        // The left margin in thousandths of a millimetre becomes twips through 1440 / 25400; twice
        // that comes off the 14400-twip width, and dividing by 1440 gives inches. With zero
        // margins this is exactly 10.
        QCOMPARE(printer.scaleWidth(), float((14400 - 2 * info.customMargins.left * 1440.0 / 25400.0) / 1440.0));
        printer.print(QStringLiteral("x"));
        printer.endDoc();
        // endDoc submits the job, and the scheduler's job id is kept on the printer.
        QVERIFY(printer.lastCupsJobId() > 0);
    }

    // Prints a grid on a 10 x 5 in slip page from the Tractor Feed bin, then checks the job
    // attributes the scheduler stores and the PDF the file device writes.
    void jobGoesWithExactMediaBinAndNoScaling() {
        qt::QtPrinter printer;
        QVERIFY(printer.selectPrinter(SlipQueue));
        printertest::setUpGridPrinter(printer);
        // Bin id 8 is Tractor Feed, whose choice name Tractor must reach the job as InputSlot.
        printer.setPaperBin(8);
        printertest::printGrid(printer);
        printer.newPage();
        printer.endDoc();

        // The job's attributes as the scheduler holds them.
        QVERIFY(printer.lastCupsJobId() > 0);
        const QString uri = QStringLiteral("ipp://localhost/jobs/%1").arg(printer.lastCupsJobId());
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.toUtf8().constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
        QVERIFY2(response, cupsLastErrorString());
        // IPP_TAG_ZERO matches the attribute whatever its value tag; the value is rendered as text
        // into a 256-byte buffer, and a missing attribute gives an empty string.
        const auto text = [&](const char* name) {
            ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_ZERO);
            if (!attribute)
                return QString();
            char value[256] = {};
            ippAttributeString(attribute, value, sizeof value);
            return QString::fromUtf8(value);
        };
        const QString pageSize = text("PageSize");
        const QString inputSlot = text("InputSlot");
        const QString scaling = text("print-scaling");
        // The response is freed before any comparison, since a failing QCOMPARE returns from the
        // test.
        ippDelete(response);
        // 720 x 360 points is the 10 x 5 in page, sent as a custom size, and scaling is off, so
        // the grid keeps its cell positions.
        QCOMPARE(pageSize, QStringLiteral("Custom.720.00x360.00"));
        QCOMPARE(inputSlot, QStringLiteral("Tractor"));
        QCOMPARE(scaling, QStringLiteral("none"));

        // At the device every glyph stands on its cell, counted from the printable area: 18 points from the
        // left edge and 12 from the top.
        QCOMPARE(waitForJob(printer.lastCupsJobId()), int(IPP_JSTATE_COMPLETED));
        QProcess info;
        // pdfinfo reports page size and page count; the trailing newPage must not leave a second,
        // empty page.
        info.start(QStringLiteral("pdfinfo"), {slipOutput()});
        info.waitForFinished(60000);
        const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(infoText.contains(QStringLiteral("Page size:       720 x 360 pts")), qPrintable(infoText));
        QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral(R"(Pages:\s+1\n)"))), qPrintable(infoText));
        QProcess bbox;
        // pdftotext -bbox lists each word with its box in points from the top left; only xMin,
        // yMin and the word's text are taken.
        bbox.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), slipOutput(), QStringLiteral("-")});
        bbox.waitForFinished(60000);
        const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
        // 0.3 mm in points, about 0.85.
        const double tolerance = 0.3 / 25.4 * 72.0;
        const auto wordAt = [&](const QString& text, double column, double line) {
            static const QRegularExpression pattern(
                QStringLiteral(R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)"[^>]*>([^<]*)</word>)re"));
            for (auto it = pattern.globalMatch(html); it.hasNext();) {
                const auto match = it.next();
                if (match.captured(3) == text &&
                    std::abs(match.captured(1).toDouble() - (18.0 + column * 7.2)) <= tolerance &&
                    std::abs(match.captured(2).toDouble() - (12.0 + line * 12.0)) <= tolerance)
                    return true;
            }
            return false;
        };
        QVERIFY2(wordAt(QStringLiteral("A"), 0, 0), qPrintable(html));
        QVERIFY(wordAt(QStringLiteral("9"), 97, 0));
        // The wide character and the Latin letter after it come out as one word starting at column
        // 10.
        QVERIFY(wordAt(QStringLiteral("漢A"), 10, 2));
        QVERIFY(wordAt(QStringLiteral("X"), 0, 10.2));
    }

    void printsToCupsPdf() {
        // cups-pdf is installed for root only (mode 0700) and runs only under a scheduler started by root.
        if (geteuid() != 0)
            QSKIP("cups-pdf needs a scheduler running as root; this test runs as another user");
        const QString folder = anonymousFolder();
        // PDFs already in the folder are noted, so that only a file from this job can match.
        const QStringList before = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        qt::QtPrinter printer;
        QVERIFY(printer.selectPrinter(PdfQueue));
        printertest::setUpGridPrinter(printer);
        // The marker carries this process's id into the printed text.
        const QString marker = QStringLiteral("QJOB%1").arg(QCoreApplication::applicationPid());
        printertest::printGridText(printer, 10, 3, marker);
        printer.newPage();
        printer.endDoc();

        QVERIFY(printer.lastCupsJobId() > 0);
        // A new file ending in job_ and the job id is taken as this job's output; the folder is
        // scanned every 100 ms for up to about a minute.
        const QString suffix = QStringLiteral("job_%1.pdf").arg(printer.lastCupsJobId());
        QString found;
        for (int attempt = 0; attempt < 600 && found.isEmpty(); ++attempt) {
            for (const QString& name : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
                if (!before.contains(name) && name.endsWith(suffix))
                    found = folder + QLatin1Char('/') + name;
            }
            if (found.isEmpty())
                QThread::msleep(100);
        }
        QVERIFY2(!found.isEmpty(), qPrintable(QStringLiteral("no PDF from cups-pdf in ") + folder));
        // cups-pdf creates the file before Ghostscript has finished writing it: read it once it is whole.
        QString content;
        // pdfinfo is retried every 100 ms, up to 300 times, until it exits with 0 and reports a
        // page count.
        for (int attempt = 0; attempt < 300; ++attempt) {
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {found});
            info.waitForFinished(60000);
            content = QString::fromUtf8(info.readAllStandardOutput());
            if (info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0 &&
                content.contains(QStringLiteral("Pages:")))
                break;
            QThread::msleep(100);
        }
        // The PDF is removed before the final check, so it does not stay in the folder even when
        // the check fails.
        QFile::remove(found);
        QVERIFY2(content.contains(QRegularExpression(QStringLiteral(R"(Pages:\s+1\n)"))), qPrintable(content));
    }

    // With a QtPrinter installed as the global printer object, the free functions
    // showPrinterProperties, printerPort and paperBins answer for the named queue.
    void propertiesOpenTheQueuePage() {
        setPrinterObject(std::make_unique<qt::QtPrinter>());
        QList<QUrl> opened;
        // The handler records each URL instead of handing it to the desktop, and reports success.
        platform::shell::setOpenHandler([&](const QUrl& url) {
            opened.append(url);
            return true;
        });
        QVERIFY(showPrinterProperties(SlipQueue));
        // The built-in printer has no queue page, so nothing is opened for it.
        QVERIFY(!showPrinterProperties(QStringLiteral("PDF")));
        // The handler is removed before the checks, which can return from the test.
        platform::shell::setOpenHandler(nullptr);
        // The page lives on the scheduler that holds the queue, not on a default one.
        QCOMPARE(opened,
                 QList<QUrl>({QUrl(QStringLiteral("http://localhost:%1/printers/QuilloryTestSlip").arg(port_))}));
        QCOMPARE(printerPort(PdfQueue), QStringLiteral("cups-pdf:/"));
        QCOMPARE(paperBins(SlipQueue).size(), 4);
        // Cleared so later tests do not find this object installed.
        setPrinterObject(nullptr);
    }

    // Runs last: it makes the slip queue the server's default.
    void startsOnTheDefaultQueue() {
        // lpadmin -d sets the scheduler's default destination, which a new QtPrinter selects when
        // constructed, along with its default bin, 1.
        QString error;
        QVERIFY2(lpadmin({QStringLiteral("-d"), SlipQueue}, error), qPrintable(error));
        qt::QtPrinter printer;
        QCOMPARE(printer.deviceName(), SlipQueue);
        QCOMPARE(printer.paperBin(), qint16(1));
    }
};

// QTEST_MAIN, unlike the guiless variant, gives the run a GUI application object.
QTEST_MAIN(TestPrinterCups)
#include "test_printer_cups.moc"

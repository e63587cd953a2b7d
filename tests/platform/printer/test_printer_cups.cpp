// The Qt backend against a CUPS scheduler of its own: queues, bins, sizes, margins and submitted jobs.

#include "platform/printer/grid.h"
#include "platform/printer/pdf_words.h"
#include "platform/printer/private_cupsd.h"
#include "platform/printer/qt/cups_connection.h"
#include "platform/printer/qt/qt_printer.h"
#include "platform/printer/spooler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QtTest>
#include <cups/cups.h>
#include <functional>
#include <unistd.h>

using namespace platform::printer;
using printertest::PrivateCupsd;

namespace {

const QString PdfQueue = QStringLiteral("QuilloryCupsPdf");
const QString SlipQueue = QStringLiteral("QuilloryTestSlip");
const QString RawQueue = QStringLiteral("QuilloryTestRaw");
// The sample LaserJet driver: no custom sizes, 300 dpi; and the same PPD passing the PDF on to its device file.
const QString LaserQueue = QStringLiteral("QuilloryLaserJet");
const QString LaserPdfQueue = QStringLiteral("QuilloryLaserJetPdf");

QString anonymousFolder() {
    // cups-pdf writes the jobs of unknown users here unless its configuration says otherwise.
    QFile config(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (config.open(QIODevice::ReadOnly)) {
        for (const QByteArray& raw : config.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(QStringLiteral("AnonDirName ")))
                return line.mid(12).trimmed();
        }
    }
    return QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
}

// What pdfinfo says of a PDF; empty while it cannot read it.
QString pdfInfo(const QString& path) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(PrivateCupsd::WaitMs);
    if (info.exitStatus() != QProcess::NormalExit || info.exitCode() != 0)
        return {};
    return QString::fromUtf8(info.readAllStandardOutput());
}

// The description of the LastingPrintFault of that number the call raises; empty when it raises none.
QString lastingFault(const std::function<void()>& call, int number) {
    try {
        call();
    } catch (const LastingPrintFault& fault) {
        return fault.number() == number ? fault.description() : QStringLiteral("error %1").arg(fault.number());
    }
    return QString();
}

} // namespace

class TestPrinterCups : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    PrivateCupsd cupsd_;
    QString skipReason_;

    QString slipOutput() const { return cupsd_.root() + QStringLiteral("/slip-output.pdf"); }
    QString slipDevice() const { return QStringLiteral("file://") + slipOutput(); }
    QString laserOutput() const { return cupsd_.root() + QStringLiteral("/laser-output.pdf"); }

    static int waitForJob(int jobId) { return PrivateCupsd::waitForJob(jobId); }
    static bool lpadmin(const QStringList& arguments, QString& error) {
        return PrivateCupsd::lpadmin(arguments, error);
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("QUILLORY_HOME", home_.path().toLocal8Bit());
        if (!cupsd_.start(skipReason_))
            return;

        QString error;
        // cups-pdf is installed for root only (mode 0700): a scheduler of another user refuses a queue of it.
        if (geteuid() == 0)
            QVERIFY2(lpadmin({QStringLiteral("-p"), PdfQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                              QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                              QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")},
                             error),
                     qPrintable(error));
        // The slip queue prints into a file, PDF as the job arrives at the device.
        QVERIFY2(cupsd_.addFileQueue(SlipQueue, slipOutput(),
                                     PrivateCupsd::testData() + QStringLiteral("/quillory-test.ppd"), error),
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
        QVERIFY2(lpadmin({QStringLiteral("-p"), LaserQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("file:///dev/null"), QStringLiteral("-m"),
                          QStringLiteral("drv:///sample.drv/laserjet.ppd")},
                         error),
                 qPrintable(error));
        const QString laserPpd = cupsd_.root() + QStringLiteral("/laserjet-pdf.ppd");
        QVERIFY2(cupsd_.writeLaserJetPdfPpd(laserPpd, error), qPrintable(error));
        QVERIFY2(cupsd_.addFileQueue(LaserPdfQueue, laserOutput(), laserPpd, error), qPrintable(error));
        // Jobs come from a user that does not exist, so that cups-pdf writes them to its anonymous folder.
        cupsSetUser("quillory-cups-test");
    }

    void init() {
        if (!skipReason_.isEmpty())
            QSKIP(qPrintable(skipReason_));
    }

    void cleanupTestCase() {
        cupsd_.stop();
        setPrinterObject(nullptr);
    }

    void listsTheQueues() {
        qt::QtPrinter printer;
        const QStringList names = printer.printerNames();
        QStringList queues{LaserQueue, LaserPdfQueue, RawQueue, SlipQueue, QStringLiteral("PDF")};
        if (geteuid() == 0)
            queues.prepend(PdfQueue);
        QCOMPARE(names, queues);
        QVERIFY(!printer.selectPrinter(SlipQueue.toLower()));
        QVERIFY(printer.selectPrinter(SlipQueue));
        QVERIFY(printer.selectPrinter(QStringLiteral("PDF")));
        QCOMPARE(printer.currentInfo().port, QStringLiteral("PDF:"));
    }

    // A queue default set by the administrator comes through among the destination's options, a list as the
    // scheduler writes it (the print settings read the bin names a driver key gives from there).
    void destinationOptions() {
        QString error;
        QVERIFY2(lpadmin({QStringLiteral("-p"), RawQueue, QStringLiteral("-o"),
                          QStringLiteral("PrintBinNames-default='Upper Tray,Lower Tray,手差し'")},
                         error),
                 qPrintable(error));
        qt::QtPrinter printer;
        const PrinterInfo info = printer.printerInfo(RawQueue);
        QVERIFY(
            info.options.contains({QStringLiteral("PrintBinNames"), QStringLiteral("Upper Tray,Lower Tray,手差し")}));
        QVERIFY(info.options.contains({QStringLiteral("device-uri"), QStringLiteral("file:///dev/null")}));
    }

    void binsSizesAndMarginsOfAPpdQueue() {
        qt::QtPrinter printer;
        const PrinterInfo info = printer.printerInfo(SlipQueue);
        QCOMPARE(info.port, slipDevice());
        QCOMPARE(info.bins.size(), 4);
        QCOMPARE(info.bins[0], (PaperBin{1, QStringLiteral("Upper Tray"), QStringLiteral("Upper")}));
        QCOMPARE(info.bins[1], (PaperBin{2, QStringLiteral("Lower Tray"), QStringLiteral("Lower")}));
        QCOMPARE(info.bins[2], (PaperBin{8, QStringLiteral("Tractor Feed"), QStringLiteral("Tractor")}));
        QCOMPARE(info.bins[3].name, QStringLiteral("Front Slip Feeder"));
        QVERIFY(info.bins[3].id >= 257);
        QCOMPARE(info.defaultPaperBin, qint16(1));

        QCOMPARE(info.sizes.size(), 5);
        QCOMPARE(info.sizes[0].id, qint16(9));
        QCOMPARE(info.sizes[0].name, QStringLiteral("A4"));
        QCOMPARE(info.sizes[1].id, qint16(1));
        // Named as a Japanese print dialog names them; a paper of the queue's own keeps the queue's name.
        QCOMPARE(info.sizes[1].name, QStringLiteral("レター"));
        QCOMPARE(info.sizes[2].id, qint16(13));
        QCOMPARE(info.sizes[2].name, QStringLiteral("B5 (JIS)"));
        QCOMPARE(info.sizes[3].name, QStringLiteral("Slip 10 x 5 in"));
        QCOMPARE(info.sizes[3].id, qint16(17108)); // the same id in every run
        QCOMPARE(info.sizes[3].width, 254000);
        QCOMPARE(info.sizes[3].height, 127000);
        // ImageableArea "18 18 577 830" of A4 (595 x 842 points): 18 points left, right and bottom, 12 top.
        QCOMPARE(info.sizes[0].left, 6350);
        QCOMPARE(info.sizes[0].top, 4233);
        QCOMPARE(info.sizes[0].right, 209903 - 6350);
        QCOMPARE(info.sizes[0].bottom, 297039 - 6350);
        QCOMPARE(info.customMargins, (PageMargins{6350, 4233, 6350, 6350}));
        QCOMPARE(info.maxWidth, 431800);
        QCOMPARE(info.maxHeight, 558800);
        QCOMPARE(info.defaultPaperSize, qint16(9));

        QVERIFY(printer.selectPrinter(SlipQueue));
        printer.setScaleMode(ScaleMode::Inches);
        QCOMPARE(printer.paperSize(), qint16(9));
        QVERIFY(std::abs(printer.scaleWidth() - (595.0 - 36.0) / 72.0) < 0.001);
        QVERIFY(std::abs(printer.scaleHeight() - (842.0 - 30.0) / 72.0) < 0.001);
        printer.setWidth(14400);
        printer.setHeight(7200);
        QCOMPARE(printer.scaleWidth(), 9.5f);
        QVERIFY(std::abs(printer.scaleHeight() - (5.0 - 30.0 / 72.0)) < 0.001);
    }

    void cupsPdfQueue() {
        if (geteuid() != 0)
            QSKIP("cups-pdf needs a scheduler running as root; this test runs as another user");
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

    void queueWithoutPpd() {
        qt::QtPrinter printer;
        const PrinterInfo info = printer.printerInfo(RawQueue);
        QCOMPARE(info.port, QStringLiteral("file:///dev/null"));
        QVERIFY(printer.selectPrinter(RawQueue));
        printer.setScaleMode(ScaleMode::Inches);
        printer.setWidth(14400);
        printer.setHeight(7200);
        QCOMPARE(printer.scaleWidth(), float((14400 - 2 * info.customMargins.left * 1440.0 / 25400.0) / 1440.0));
        printer.print(QStringLiteral("x"));
        printer.endDoc();
        QVERIFY(printer.lastCupsJobId() > 0);
    }

    void jobGoesWithExactMediaBinAndNoScaling() {
        qt::QtPrinter printer;
        QVERIFY(printer.selectPrinter(SlipQueue));
        printertest::setUpGridPrinter(printer);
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
        ippDelete(response);
        QCOMPARE(pageSize, QStringLiteral("Custom.720.00x360.00"));
        QCOMPARE(inputSlot, QStringLiteral("Tractor"));
        QCOMPARE(scaling, QStringLiteral("none"));

        // At the device every glyph stands on its cell, counted from the printable area: 18 points from the
        // left edge and 12 from the top.
        QCOMPARE(waitForJob(printer.lastCupsJobId()), int(IPP_JSTATE_COMPLETED));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {slipOutput()});
        info.waitForFinished(PrivateCupsd::WaitMs);
        const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(infoText.contains(QStringLiteral("Page size:       720 x 360 pts")), qPrintable(infoText));
        QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral(R"(Pages:\s+1\n)"))), qPrintable(infoText));
        QProcess bbox;
        bbox.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), slipOutput(), QStringLiteral("-")});
        bbox.waitForFinished(PrivateCupsd::WaitMs);
        const QString html = QString::fromUtf8(bbox.readAllStandardOutput());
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
        QVERIFY(wordAt(QStringLiteral("漢A"), 10, 2));
        QVERIFY(wordAt(QStringLiteral("X"), 0, 10.2));
    }

    void laserJetQueueTakesOnlyItsPapers() {
        qt::QtPrinter printer;
        const PrinterInfo info = printer.printerInfo(LaserQueue);
        QVERIFY(!info.customSizes);
        QCOMPARE(info.resolution, 300); // the driver's default choice, not a fixed 600
        QCOMPARE(info.resolutionY, 0);
        QVERIFY(printer.printerInfo(SlipQueue).customSizes);

        QVERIFY(printer.selectPrinter(LaserQueue));
        QCOMPARE(printer.logPixelsY(), 300);
        printer.setFontSize(10.1f); // 42 pixels at 300 dpi
        QCOMPARE(printer.fontSize(), float(42 * 72.0 / 300.0));
        printer.setScaleMode(ScaleMode::Inches);
        printer.setWidth(14400);
        printer.setHeight(7200);
        // The slip goes on Tabloid (11 x 17 in), the smallest listed paper that holds 10 x 5 in upright; the
        // printable area is Tabloid's, within its margins of 1/4 inch left and right and 1/2 inch top and bottom.
        QCOMPARE(printer.paperSize(), PaperSizeUser);
        QCOMPARE(printer.height(), 7200);
        QCOMPARE(printer.scaleWidth(), 10.5f);
        QCOMPARE(printer.scaleHeight(), 16.0f);
        // A page no listed paper holds keeps its own size and the margins of such a page.
        printer.setWidth(20000);
        QCOMPARE(printer.scaleWidth(),
                 float((20000 - (info.customMargins.left + info.customMargins.right) * 1440.0 / 25400.0) / 1440.0));
    }

    void slipPageGoesOnTheSmallestListedPaperUnscaled() {
        qt::QtPrinter printer;
        QVERIFY(printer.selectPrinter(LaserPdfQueue));
        qint16 tray1 = 0;
        for (const PaperBin& bin : printer.currentInfo().bins) {
            if (bin.keyword == QLatin1String("Tray1"))
                tray1 = bin.id;
        }
        QVERIFY(tray1 != 0);
        QFile::remove(laserOutput());
        printertest::setUpGridPrinter(printer);
        printer.setPaperBin(tray1);
        printertest::printGrid(printer);
        printer.newPage();
        printer.endDoc();

        const int job = printer.lastCupsJobId();
        QVERIFY(job > 0);
        QCOMPARE(PrivateCupsd::jobAttribute(job, "PageSize"), QStringLiteral("Tabloid"));
        QCOMPARE(PrivateCupsd::jobAttribute(job, "InputSlot"), QStringLiteral("Tray1"));
        QCOMPARE(PrivateCupsd::jobAttribute(job, "print-scaling"), QStringLiteral("none"));
        QCOMPARE(waitForJob(job), int(IPP_JSTATE_COMPLETED));
        QVERIFY(!PrivateCupsd::waitForOutput(laserOutput()).isEmpty());

        // Upright on Tabloid, unscaled: every glyph on its cell, counted from the printable corner 18 points
        // from the left edge and 36 from the top.
        QCOMPARE(printertest::pdfPageSize(laserOutput()), QStringLiteral("792 x 1224"));
        QCOMPARE(printertest::pdfPageCount(laserOutput()), 1);
        QList<printertest::Glyph> glyphs;
        for (const printertest::GridItem& item : printertest::sampleGrid()) {
            int cell = 0;
            for (const QChar ch : item.text) {
                if (ch != QLatin1Char(' '))
                    glyphs.append({18.0 + (item.column + cell) * 7.2, 36.0 + item.line * 12.0, QString(ch)});
                cell += platform::text::lenB(QString(ch)) == 1 ? 1 : 2;
            }
        }
        const QList<printertest::Word> words = printertest::pdfWords(laserOutput());
        const QString problem = printertest::matchGlyphs(words, glyphs, 0.3 / 25.4 * 72.0);
        QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral(" / ") + printertest::wordListing(words)));
    }

    void printsToCupsPdf() {
        // cups-pdf is installed for root only (mode 0700) and runs only under a scheduler started by root.
        if (geteuid() != 0)
            QSKIP("cups-pdf needs a scheduler running as root; this test runs as another user");
        const QString folder = anonymousFolder();
        const QStringList before = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        qt::QtPrinter printer;
        QVERIFY(printer.selectPrinter(PdfQueue));
        printertest::setUpGridPrinter(printer);
        const QString marker = QStringLiteral("QJOB%1").arg(QCoreApplication::applicationPid());
        printertest::printGridText(printer, 10, 3, marker);
        printer.newPage();
        printer.endDoc();

        const int job = printer.lastCupsJobId();
        QVERIFY(job > 0);
        QCOMPARE(waitForJob(job), int(IPP_JSTATE_COMPLETED));
        // The folder is shared with every scheduler on the machine, and job numbers start at 1 in each: the file
        // of this job is the new one named after its number and after the run's time in its name (which the attribute's
        // text gives with its bracket escaped).
        const QString title = PrivateCupsd::jobAttribute(job, "job-name");
        const QRegularExpressionMatch named =
            QRegularExpression(QStringLiteral(R"(^Quillory \\?\[(\d{8}-\d{6}) \d+\.\d+\]$)")).match(title);
        QVERIFY2(named.hasMatch(), qPrintable(title));
        const QString stamp = named.captured(1);
        const QString suffix = QStringLiteral("job_%1.pdf").arg(job);
        QString found;
        for (const QDeadlineTimer deadline(PrivateCupsd::WaitMs); found.isEmpty() && !deadline.hasExpired();) {
            for (const QString& name : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
                if (!before.contains(name) && name.contains(stamp) && name.endsWith(suffix))
                    found = folder + QLatin1Char('/') + name;
            }
            if (found.isEmpty())
                QThread::msleep(100);
        }
        QVERIFY2(!found.isEmpty(),
                 qPrintable(QStringLiteral("no PDF of job %1 (%2) from cups-pdf in %3").arg(job).arg(title, folder)));
        // The job is done once cups-pdf has finished the file; it is read until it is whole all the same.
        QString content;
        for (const QDeadlineTimer deadline(PrivateCupsd::WaitMs); !deadline.hasExpired();) {
            content = pdfInfo(found);
            if (content.contains(QStringLiteral("Pages:")))
                break;
            QThread::msleep(100);
        }
        QFile::remove(found);
        QVERIFY2(content.contains(QRegularExpression(QStringLiteral(R"(Pages:\s+1\n)"))), qPrintable(content));
    }

    void propertiesOpenTheQueuePage() {
        setPrinterObject(std::make_unique<qt::QtPrinter>());
        // The page lives on the scheduler that holds the queue, not on a default one.
        QCOMPARE(QUrl(printerPropertiesUrl(SlipQueue)),
                 QUrl(QStringLiteral("http://localhost:%1/printers/QuilloryTestSlip").arg(cupsd_.port())));
        QCOMPARE(printerPropertiesUrl(QStringLiteral("PDF")), QString());
        QCOMPARE(printerPort(PdfQueue), QStringLiteral("cups-pdf:/"));
        QCOMPARE(paperBins(SlipQueue).size(), 4);
        setPrinterObject(nullptr);
    }

    // A queue that is gone by the time its job comes, or that takes no jobs, refuses every later slip as well: the
    // end of the job fails with a fault that holds for later slips too.
    void queueThatRefusesEveryJob_data() {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("removed") << QStringList{QStringLiteral("lpadmin"), QStringLiteral("-x")};
        QTest::newRow("rejecting jobs") << QStringList{QStringLiteral("cupsreject")};
    }

    void queueThatRefusesEveryJob() {
        QFETCH(QStringList, command);
        const QString queue = QStringLiteral("QuilloryRefusing");
        QString error;
        QVERIFY2(lpadmin({QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                          QStringLiteral("file:///dev/null")},
                         error),
                 qPrintable(error));
        struct Remove {
            QString queue;
            ~Remove() {
                QString ignored;
                PrivateCupsd::lpadmin({QStringLiteral("-x"), queue}, ignored);
            }
        } remove{queue};
        qt::QtPrinter printer;
        QVERIFY(printer.selectPrinter(queue));
        printer.print(QStringLiteral("x"));
        QProcess refuse;
        refuse.start(command.first(), command.mid(1) << queue);
        QVERIFY(refuse.waitForFinished(PrivateCupsd::WaitMs));
        QCOMPARE(refuse.exitCode(), 0);
        const QString fault = lastingFault([&] { printer.endDoc(); }, ErrPrinterError);
        QVERIFY2(
            fault.startsWith(QStringLiteral("プリンタ ") + queue + QStringLiteral(" が印刷ジョブを受け付けません（")),
            qPrintable(fault));
    }

    // A print server that takes connections but answers nothing (stopped): no request waits much longer than
    // CupsAnswerSeconds. The list of printers leaves its queues out; asking for one of them, selecting it or ending a
    // job on it says that the server does not answer, naming the printer and the server, as a fault that holds for
    // later slips too (the job's own, that it may have printed). Once the server answers again, so does everything.
    void stoppedServer() {
        qt::QtPrinter printer;
        QVERIFY(printer.selectPrinter(SlipQueue));
        printertest::setUpGridPrinter(printer);
        printertest::printGridText(printer, 1, 1, QStringLiteral("STOP"));
        struct Resume {
            PrivateCupsd& cupsd;
            ~Resume() { cupsd.resume(); }
        } resume{cupsd_};
        cupsd_.pause();
        const auto said = [&](const QString& queue) {
            return QStringLiteral("プリンタ ") + queue + QStringLiteral(" の印刷サーバー ") + cupsd_.address() +
                   QStringLiteral(" が応答しません（%1 秒待ちました）。").arg(qt::CupsAnswerSeconds);
        };
        const qint64 bound = (qt::CupsAnswerSeconds + 3) * 1000;
        QElapsedTimer took;

        // The job's request went out and no answer came: the job may have been made. The queue cannot be asked
        // either (a shorter wait), and the fault says so; the slip is neither printed nor not printed.
        took.start();
        const QString unanswered = lastingFault([&] { printer.endDoc(); }, ErrPrinterError);
        QVERIFY2(unanswered.startsWith(said(SlipQueue) + QStringLiteral("印刷サーバーのキューにこの伝票のジョブがあるか"
                                                                        "確かめられなかったため（")) &&
                     unanswered.contains(QStringLiteral("印刷されたかどうかは分かりません")),
                 qPrintable(unanswered));
        QVERIFY(printer.lastJobFateUnknown());
        QVERIFY2(took.elapsed() < bound + 4000, qPrintable(QString::number(took.elapsed())));
        QVERIFY(!printer.jobOpen());

        took.restart();
        QCOMPARE(printer.printerNames(), QStringList{QStringLiteral("PDF")});
        QVERIFY2(took.elapsed() < bound, qPrintable(QString::number(took.elapsed())));

        took.restart();
        QCOMPARE(lastingFault([&] { printer.isInstalled(SlipQueue); }, ErrPrinterInfo), said(SlipQueue));
        QVERIFY2(took.elapsed() < bound, qPrintable(QString::number(took.elapsed())));

        took.restart();
        QCOMPARE(lastingFault([&] { printer.printerInfo(RawQueue); }, ErrPrinterInfo), said(RawQueue));
        QVERIFY2(took.elapsed() < bound, qPrintable(QString::number(took.elapsed())));

        cupsd_.resume();
        QVERIFY(printer.isInstalled(SlipQueue));
        QVERIFY(printer.selectPrinter(SlipQueue));
    }

    // A print server that is down: every request fails at once, and a queue asked for says so.
    void downServer() {
        qt::QtPrinter printer;
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QString dead = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        struct Restore {
            QString server;
            ~Restore() { cupsSetServer(server.toUtf8().constData()); }
        } restore{cupsd_.address()};
        cupsSetServer(dead.toUtf8().constData());
        QElapsedTimer took;
        took.start();
        QCOMPARE(printer.printerNames(), QStringList{QStringLiteral("PDF")});
        QCOMPARE(lastingFault([&] { printer.selectPrinter(SlipQueue); }, ErrPrinterInfo),
                 QStringLiteral("プリンタ ") + SlipQueue + QStringLiteral(" の印刷サーバー ") + dead +
                     QStringLiteral(" に接続できません。"));
        QVERIFY2(took.elapsed() < 2000, qPrintable(QString::number(took.elapsed())));
    }

    // Runs last: it makes the slip queue the server's default.
    void startsOnTheDefaultQueue() {
        QString error;
        QVERIFY2(lpadmin({QStringLiteral("-d"), SlipQueue}, error), qPrintable(error));
        qt::QtPrinter printer;
        QCOMPARE(printer.deviceName(), SlipQueue);
        QCOMPARE(printer.paperBin(), qint16(1));
    }
};

QTEST_MAIN(TestPrinterCups)
#include "test_printer_cups.moc"

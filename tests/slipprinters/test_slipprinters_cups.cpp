// The fixed E-format slip through the print job onto a CUPS queue of a scheduler of the test's own: one job per
// slip with the page the print setting asks for, the chosen bin and no scaling; at the device, one page with
// every character on its cell from the printable corner. On a queue whose slip paper is defined standing (10 x 5 in
// as 360 x 720 points), the slip is turned onto the paper and comes out whole.

#include "platform/printer/pdf_words.h"
#include "platform/printer/private_cupsd.h"
#include "platform/printer/qt/qt_printer.h"
#include "slipprinters/e_format_expected.h"
#include "slipprinters/print_job.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cups/cups.h>
#include <utility>

using printertest::PrivateCupsd;

namespace {

const QString SlipQueue = QStringLiteral("QuillorySlipRoad");
const QString StandingQueue = QStringLiteral("QuilloryStandingSlip");

// The test device's PPD with its 10 x 5 in slip paper defined the other way round: 360 points wide, 720 high, the
// printable area 1/4 inch in from every edge.
QString writeStandingPpd(const QString& path) {
    QFile in(PrivateCupsd::testData() + QStringLiteral("/quillory-test.ppd"));
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("the test PPD cannot be read");
    QByteArray ppd = in.readAll();
    const QList<std::pair<QByteArray, QByteArray>> standing = {
        {"\"<</PageSize[720 360]>>setpagedevice\"", "\"<</PageSize[360 720]>>setpagedevice\""},
        {"Slip10x5/Slip 10 x 5 in: \"18 18 702 348\"", "Slip10x5/Slip 10 x 5 in: \"18 18 342 702\""},
        {"Slip10x5/Slip 10 x 5 in: \"720 360\"", "Slip10x5/Slip 10 x 5 in: \"360 720\""},
    };
    for (const auto& [upright, turned] : standing) {
        if (!ppd.contains(upright))
            return QStringLiteral("the test PPD has no ") + QString::fromLatin1(upright);
        ppd.replace(upright, turned);
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(ppd) != ppd.size() || !out.flush())
        return QStringLiteral("the standing PPD cannot be written");
    return QString();
}

} // namespace

class TestSlipPrintersCups : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    PrivateCupsd cupsd_;
    QString skipReason_;
    platform::printer::qt::QtPrinter* printer_ = nullptr;

    QString output() const { return cupsd_.root() + QStringLiteral("/slip-road.pdf"); }
    QString standingOutput() const { return cupsd_.root() + QStringLiteral("/standing-slip.pdf"); }

    // Prints the slip as the slip window does and waits for the scheduler; the job id, 0 when none was made.
    int printSlip(const slipmodel::SlipBuffer& slip) {
        QFile::remove(output());
        QFile::remove(standingOutput());
        const int before = printer_->lastCupsJobId();
        qint16 code = 0;
        slipprinters::Fnc_SetDenpyouPrinter(slip.Head.PrintDenpyou, 0, code, -1);
        slipprinters::Fnc_PrintDenpyouData(slip);
        slipprinters::Fnc_PrintEnd();
        const int job = printer_->lastCupsJobId();
        return job == before ? 0 : job;
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("QUILLORY_HOME", home_.path().toLocal8Bit());
        if (!cupsd_.start(skipReason_))
            return;
        QString error;
        QVERIFY2(cupsd_.addFileQueue(SlipQueue, output(),
                                     PrivateCupsd::testData() + QStringLiteral("/quillory-test.ppd"), error),
                 qPrintable(error));
        const QString standingPpd = home_.filePath(QStringLiteral("standing.ppd"));
        error = writeStandingPpd(standingPpd);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(cupsd_.addFileQueue(StandingQueue, standingOutput(), standingPpd, error), qPrintable(error));
        auto printer = std::make_unique<platform::printer::qt::QtPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }

    void init() {
        if (!skipReason_.isEmpty())
            QSKIP(qPrintable(skipReason_));
        eformat::setUpEFormatPrint(SlipQueue);
        slipmodel::DenpyouPrintInfoRecord& setting = slipmodel::state().DenpyouPrintInfo(0, printfixture::EFormatType);
        setting.UsePaperBin = -1;
        setting.PaperBin = 8; // "Tractor Feed"
    }

    void cleanupTestCase() {
        platform::printer::setPrinterObject(nullptr);
        cupsd_.stop();
        slipmodel::resetState();
        printing::resetState();
    }

    void slipIsOneJobWithItsPageAndBinUnscaled() {
        const int job = printSlip(printfixture::eFormatSlip());
        QVERIFY(job > 0);
        // The queue's margins (1/4 inch left and right, 12 points top, 18 bottom) make the grid layer grow the
        // custom page by its 21 twips: the job asks for exactly that page.
        QCOMPARE(printer_->width(), 14421);
        QCOMPARE(printer_->height(), 7221);
        QCOMPARE(PrivateCupsd::jobAttribute(job, "PageSize"), QStringLiteral("Custom.721.05x361.05"));
        QCOMPARE(PrivateCupsd::jobAttribute(job, "InputSlot"), QStringLiteral("Tractor"));
        QCOMPARE(PrivateCupsd::jobAttribute(job, "print-scaling"), QStringLiteral("none"));
        QCOMPARE(PrivateCupsd::waitForJob(job), int(IPP_JSTATE_COMPLETED));
        QVERIFY(!PrivateCupsd::waitForOutput(output()).isEmpty());
        QCOMPARE(printertest::pdfPageCount(output()), 1);
        QCOMPARE(printertest::pdfPageSize(output()), QStringLiteral("721.05 x 361.05"));

        // Every character that fits the printable area (9.51 by 4.60 inches) on its cell, counted from the
        // printable corner 18 points from the left edge and 12 from the top; lines below it are dropped.
        const double printableWidth = (14421.0 - 2 * 360.0) / 1440.0;
        const double printableHeight = (7221.0 - 240.0 - 360.0) / 1440.0;
        QList<printertest::Glyph> glyphs;
        for (const eformat::Cell& cell : eformat::cellsOf(eformat::fixedSlipTexts())) {
            if (cell.line / 6.0 + 1.0 / 6.0 <= printableHeight && cell.column / 10.0 + 0.1 <= printableWidth)
                glyphs.append({18.0 + cell.column * 7.2, 12.0 + cell.line * 12.0, cell.ch});
        }
        QVERIFY(glyphs.size() < eformat::cellsOf(eformat::fixedSlipTexts()).size());
        const QList<printertest::Word> words = printertest::pdfWords(output());
        const QString problem = printertest::matchGlyphs(words, glyphs, 0.3 / 25.4 * 72.0);
        QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral(" / ") + printertest::wordListing(words)));
    }

    void paperSizeNumberGoesAsTheQueuesPaper() {
        slipmodel::DenpyouPrintInfoRecord& setting = slipmodel::state().DenpyouPrintInfo(0, printfixture::EFormatType);
        setting.UsePaperSizeId = -1;
        setting.PaperSizeId = 17108; // "Slip 10 x 5 in" of the queue
        const int job = printSlip(printfixture::eFormatSlip());
        QVERIFY(job > 0);
        QCOMPARE(PrivateCupsd::jobAttribute(job, "PageSize"), QStringLiteral("Slip10x5"));
        QCOMPARE(PrivateCupsd::waitForJob(job), int(IPP_JSTATE_COMPLETED));
        QVERIFY(!PrivateCupsd::waitForOutput(output()).isEmpty());
        QCOMPARE(printertest::pdfPageSize(output()), QStringLiteral("720 x 360"));
    }

    // The queue's "Slip 10 x 5 in" is 360 points wide and 720 high: the slip of 10 by 5 inches goes onto it turned a
    // quarter turn anticlockwise, its top along the paper's left edge, every character on its cell along the paper's
    // long side (counted from the printable corner, 1/4 inch in from the paper's left and bottom edges), none cut at
    // 5 inches. The page is kept as standing-slip.png in the build folder, for the eye.
    void slipIsTurnedOntoPaperDefinedStanding() {
        eformat::setUpEFormatPrint(StandingQueue);
        qint16 paperId = 0;
        for (const platform::printer::PaperSize& size : platform::printer::printer().printerInfo(StandingQueue).sizes) {
            if (size.keyword == QLatin1String("Slip10x5"))
                paperId = size.id;
        }
        QVERIFY(paperId != 0);
        slipmodel::DenpyouPrintInfoRecord& setting = slipmodel::state().DenpyouPrintInfo(0, printfixture::EFormatType);
        setting.UsePaperSizeId = -1;
        setting.PaperSizeId = paperId;
        const int job = printSlip(printfixture::eFormatSlip());
        QVERIFY(job > 0);
        // The page the slip printer works on is the paper turned: 10 inches wide, 5 high.
        QCOMPARE(printer_->width(), 14400);
        QCOMPARE(printer_->height(), 7200);
        QCOMPARE(PrivateCupsd::jobAttribute(job, "PageSize"), QStringLiteral("Slip10x5"));
        QCOMPARE(PrivateCupsd::waitForJob(job), int(IPP_JSTATE_COMPLETED));
        QVERIFY(!PrivateCupsd::waitForOutput(standingOutput()).isEmpty());
        QCOMPARE(printertest::pdfPageCount(standingOutput()), 1);
        QCOMPARE(printertest::pdfPageSize(standingOutput()), QStringLiteral("360 x 720"));

        // The words turned back upright (the paper's x is the slip's y, the paper's bottom the slip's left), then
        // each character on its cell of the printable area of 9.5 by 4.5 inches.
        QList<printertest::Word> upright;
        const QList<printertest::Word> words = printertest::pdfWords(standingOutput());
        for (const printertest::Word& w : words)
            upright.append({720.0 - w.yMax, w.xMin, 720.0 - w.yMin, w.xMax, w.text});
        QList<printertest::Glyph> glyphs;
        for (const eformat::Cell& cell : eformat::cellsOf(eformat::fixedSlipTexts())) {
            if (cell.line / 6.0 + 1.0 / 6.0 <= 4.5 && cell.column / 10.0 + 0.1 <= 9.5)
                glyphs.append({18.0 + cell.column * 7.2, 18.0 + cell.line * 12.0, cell.ch});
        }
        // Beyond 5 inches as well: the slip number stands at column 80.
        QVERIFY(std::any_of(glyphs.cbegin(), glyphs.cend(), [](const printertest::Glyph& g) { return g.x > 360; }));
        const QString problem = printertest::matchGlyphs(upright, glyphs, 0.3 / 25.4 * 72.0);
        QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral(" / ") + printertest::wordListing(words)));
        QVERIFY(printertest::keepForTheEye(standingOutput(), QStringLiteral(QUILLORY_BUILD_DIR "/standing-slip")));
    }

    void twoSlipsAreTwoJobsWithoutBlankPages() {
        const int first = printSlip(printfixture::eFormatSlip());
        QVERIFY(first > 0);
        QCOMPARE(PrivateCupsd::waitForJob(first), int(IPP_JSTATE_COMPLETED));
        QVERIFY(!PrivateCupsd::waitForOutput(output()).isEmpty());
        QCOMPARE(printertest::pdfPageCount(output()), 1);
        const int second = printSlip(printfixture::eFormatSlip());
        QVERIFY(second > first);
        QCOMPARE(PrivateCupsd::waitForJob(second), int(IPP_JSTATE_COMPLETED));
        QVERIFY(!PrivateCupsd::waitForOutput(output()).isEmpty());
        QCOMPARE(printertest::pdfPageCount(output()), 1);
        QCOMPARE(PrivateCupsd::jobAttribute(second, "job-media-sheets-completed").toInt(), 1);
    }
};

QTEST_MAIN(TestSlipPrintersCups)
#include "test_slipprinters_cups.moc"

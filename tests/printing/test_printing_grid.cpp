// The character-grid layer and the device-context text of overprinted marks, on the recording printer.

#include "platform/printer/recording_printer.h"
#include "printing/dc_text.h"
#include "printing/grid_printer.h"
#include "printing/printing_state.h"

#include <QtTest>

using namespace printing;
using platform::printer::PageMargins;
using platform::printer::PrinterInfo;
using platform::printer::RecordingPrinter;
using platform::vb::Currency;
using GridText = RecordingPrinter::GridText;

namespace {

// A slip printer with margins: 1/4 inch left and right, 0.1 inch top, 0.2 inch bottom.
PrinterInfo slipPrinter() {
    PrinterInfo info;
    info.name = QStringLiteral("Slip Printer");
    info.port = QStringLiteral("usb://Quillory/Slip");
    // Margins are in thousandths of a millimetre, in the order left, top, right, bottom: 6350 is
    // 6.35 mm, a quarter inch.
    info.customMargins = PageMargins{6350, 2540, 6350, 5080};
    // The 600 dpi resolution fixes the pixel sizes of fonts in the tests below.
    info.resolution = 600;
    return info;
}

// Takes the first value of each recorded call of that operation, in call order; value(0) gives 0
// for a call that carries no values.
QList<double> valuesOf(const RecordingPrinter& printer, const QString& operation) {
    QList<double> values;
    for (const RecordingPrinter::Call& call : printer.calls()) {
        if (call.operation == operation)
            values.append(call.values.value(0));
    }
    return values;
}

} // namespace

class TestPrintingGrid : public QObject {
    Q_OBJECT

    RecordingPrinter* printer_ = nullptr;

    // The built-in PDF printer set up with a 10 by 5 inch page, 12-point ＭＳ ゴシック.
    void setUpPdf() {
        // The last argument -1 turns the paper size switch on. Scale width and height of 10 and 5
        // show the scale is in inches.
        QVERIFY(Fnc_SetupPrinter(10.0f, 5.0f, QStringLiteral("PDF"), QStringLiteral("ＭＳ ゴシック"), 12.0f, -1));
        QCOMPARE(printer_->scaleWidth(), 10.0f);
        QCOMPARE(printer_->scaleHeight(), 5.0f);
    }

    // Ends the job so its grid texts are final. Blank cells are dropped so that only characters
    // are compared.
    QList<GridText> printed() {
        printer_->endDoc();
        QList<GridText> texts;
        for (const GridText& text : printer_->gridTexts()) {
            if (text.text != QLatin1String(" "))
                texts.append(text);
        }
        return texts;
    }

private slots:
    // The printing state and the printer object are replaced before each test, so no job or set-up
    // carries over.
    void init() {
        resetState();
        auto printer = std::make_unique<RecordingPrinter>();
        printer_ = printer.get();
        printer_->addPrinter(slipPrinter());
        platform::printer::setPrinterObject(std::move(printer));
    }

    void cleanupTestCase() { platform::printer::setPrinterObject(nullptr); }

    // The arguments 10 and 6 are columns per inch and lines per inch. Half-width characters take
    // one cell and full-width characters two: 伝 at 10 pushes 票 to 12, and in ｱ漢1 the 1 lands on
    // 23.
    void charactersTakeTheirCells() {
        setUpPdf();
        QVERIFY(Fnc_PrintGridText(10, 3, QStringLiteral("AB"), 0, 0, 10, 6));
        QVERIFY(Fnc_PrintGridText(10, 4, QStringLiteral("伝票"), 0, 0, 10, 6));
        QVERIFY(Fnc_PrintGridText(20, 4, QStringLiteral("ｱ漢1"), 0, 0, 10, 6));
        QCOMPARE(printed(), (QList<GridText>{{10, 3, QStringLiteral("A")},
                                             {11, 3, QStringLiteral("B")},
                                             {10, 4, QStringLiteral("伝")},
                                             {12, 4, QStringLiteral("票")},
                                             {20, 4, QStringLiteral("ｱ")},
                                             {21, 4, QStringLiteral("漢")},
                                             {23, 4, QStringLiteral("1")}}));
    }

    // The last cells of a line and the last line of a page fit: positions are worked out in double precision
    // (in single precision column 99 reached from column 98 lies past 10 inches).
    void theLastCellAndLineFit() {
        setUpPdf();
        QVERIFY(Fnc_CheckGridText(98, 29, QStringLiteral("AB"), Currency(), Currency(), 10, 6));
        QVERIFY(Fnc_PrintGridText(98, 29, QStringLiteral("AB"), 0, 0, 10, 6));
        QVERIFY(!Fnc_CheckGridText(98, 29, QStringLiteral("ABC"), Currency(), Currency(), 10, 6));
        // XYZ fails as a whole, yet X and Y are printed: characters go out one by one until one
        // does not fit.
        QVERIFY(!Fnc_PrintGridText(98, 28, QStringLiteral("XYZ"), 0, 0, 10, 6));
        QVERIFY(!Fnc_PrintGridText(0, 29.5f, QStringLiteral("L"), 0, 0, 10, 6));
        QVERIFY(!Fnc_CheckGridText(0, 29.5f, QStringLiteral("L"), Currency(), Currency(), 10, 6));
        QCOMPARE(printed(), (QList<GridText>{{98, 29, QStringLiteral("A")},
                                             {99, 29, QStringLiteral("B")},
                                             {98, 28, QStringLiteral("X")},
                                             {99, 28, QStringLiteral("Y")}}));
    }

    void offsetsMoveByMillimetresOfTheGrid() {
        setUpPdf();
        printer_->clearRecord();
        QVERIFY(Fnc_PrintGridText(15, 0, QStringLiteral("A"), 0, 0, 10, 6));
        QVERIFY(Fnc_PrintGridText(15, 0, QStringLiteral("B"), 10, 0, 10, 6));
        QVERIFY(Fnc_PrintGridText(0, 7, QStringLiteral("C"), 0, -25.4f, 10, 6));
        // Positions are in inches: column 15 at 10 per inch is 1.5, and an offset of 10 grid
        // millimetres adds 10 × 0.039375.
        const QList<double> x = valuesOf(*printer_, QStringLiteral("CurrentX"));
        QCOMPARE(x.size(), 3);
        QCOMPARE(x[0], 1.5);
        QCOMPARE(x[1], 1.5 + 0.39375);
        // 25.4 mm of the grid are 25.4 * 0.039375 inch, not one inch.
        const QList<double> y = valuesOf(*printer_, QStringLiteral("CurrentY"));
        // The sum is made in double and stored in single precision, hence the cast through float.
        QCOMPARE(y[2], double(float(7.0 / 6.0 + double(-25.4f) * 0.039375)));
        // An offset that moves the first character left of the printable area prints nothing.
        QVERIFY(!Fnc_PrintGridText(0, 1, QStringLiteral("D"), -1, 0, 10, 6));
        QVERIFY(!Fnc_CheckGridText(0, 1, QStringLiteral("D"), Currency::parse(QStringLiteral("-0.0001")), Currency(),
                                   10, 6));
        QVERIFY(!printed().contains(GridText{0, 1, QStringLiteral("D")}));
    }

    void emptyTextPrintsNothingWhenTheLineFits() {
        setUpPdf();
        QVERIFY(Fnc_PrintGridText(0, 0, QString(), 0, 0, 10, 6));
        QVERIFY(!Fnc_PrintGridText(0, 30, QString(), 0, 0, 10, 6));
        printer_->endDoc();
        QVERIFY(printer_->jobs().isEmpty());
    }

    void linesRunLeftOfTheirColumnsAndAreClamped() {
        setUpPdf();
        // Lines start 0.01 inch left of their column. From column 5 at 10 per inch that is 0.5 −
        // 0.01 = 0.49 inch, or 0.49 × 1440 twips; end column 12 gives 1.19.
        QVERIFY(Fnc_PrintGridLine(5, 3.5f, 12, 3.5f, 0, 0, 0, 10, 6));
        QVERIFY(Fnc_CheckGridLine(5, 3.5f, 12, 3.5f, 0, 0, 0, 10, 6));
        // A line from 90 to 120 runs past the page: printing clamps it to the 10-inch edge, while
        // the check reports false. A line ending at 100.1 reaches 10.01 − 0.01 = 10 inches
        // exactly.
        QVERIFY(Fnc_PrintGridLine(90, 1, 120, 1, 0, 0, 0, 10, 6));
        QVERIFY(!Fnc_CheckGridLine(90, 1, 120, 1, 0, 0, 0, 10, 6));
        QVERIFY(Fnc_CheckGridLine(90, 1, 100.1f, 1, 0, 0, 0, 10, 6)); // ends exactly on the printable width
        QVERIFY(Fnc_PrintGridLine(0, 40, 1, -1, 2, 0, 0, 10, 6));
        // Offsets of 3 and −2 grid millimetres move the line by 3 × 0.039375 and −2 × 0.039375
        // inch.
        QVERIFY(Fnc_PrintGridLine(10, 1, 20, 1, 0, 3, -2, 10, 6));
        printer_->endDoc();
        const QList<RecordingPrinter::PlacedLine> lines = printer_->finishedJobs().first().pages.first().lines;
        // Four lines, because the check calls print nothing.
        QCOMPARE(lines.size(), 4);
        const auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
        QVERIFY(near(lines[0].x1, 0.49 * 1440) && near(lines[0].x2, 1.19 * 1440));
        QVERIFY(near(lines[0].y1, 3.5 / 6 * 1440) && near(lines[0].y2, 3.5 / 6 * 1440));
        QCOMPARE(lines[0].style, 0);
        QVERIFY(near(lines[1].x1, 8.99 * 1440) && near(lines[1].x2, 10 * 1440));
        QVERIFY(near(lines[2].y1, 5 * 1440) && near(lines[2].y2, 0) && near(lines[2].x1, 0));
        QCOMPARE(lines[2].style, 2);
        QVERIFY(near(lines[3].x1, (0.99 + 3 * 0.039375) * 1440));
        QVERIFY(near(lines[3].y1, (1.0 / 6 - 2 * 0.039375) * 1440));
    }

    void customPageGrowsUntilItsPrintablePartFits() {
        QVERIFY(Fnc_SetupPrinter(10.0f, 5.0f, QStringLiteral("PDF"), QStringLiteral("ＭＳ 明朝"), 10.0f, -1));
        // On the PDF printer the page is set once: 7200 twips high (5 inches) and 14400 wide (10
        // inches).
        QCOMPARE(valuesOf(*printer_, QStringLiteral("Height")), QList<double>{7200});
        QCOMPARE(valuesOf(*printer_, QStringLiteral("Width")), QList<double>{14400});

        printer_->clearRecord();
        QVERIFY(Fnc_SetupPrinter(10.0f, 5.0f, QStringLiteral("Slip Printer"), QStringLiteral("ＭＳ 明朝"), 10.0f, -1));
        // On the slip printer with margins, the height is set again in one-twip steps from 7200 to
        // 7221, and the width ends at 14421, also 21 past 10 inches.
        QList<double> heights;
        for (int n = 7200; n <= 7221; ++n)
            heights.append(n);
        QCOMPARE(valuesOf(*printer_, QStringLiteral("Height")), heights);
        QCOMPARE(printer_->height(), 7221);
        QCOMPARE(printer_->width(), 14421);
        QCOMPARE(printer_->scaleMode(), platform::printer::ScaleMode::Inches);

        // Without the paper size switch the page stays the printer's.
        printer_->clearRecord();
        QVERIFY(Fnc_SetupPrinter(10.0f, 5.0f, QStringLiteral("PDF"), QStringLiteral("ＭＳ 明朝"), 10.0f, 0));
        QVERIFY(valuesOf(*printer_, QStringLiteral("Height")).isEmpty());
    }

    void printerNamesMatchExactly() {
        // Names compare with case and trailing spaces; after both failures the device is still
        // PDF.
        QVERIFY(!Fnc_SelectPrinter(QStringLiteral("slip printer")));
        QVERIFY(!Fnc_SetupPrinter(10, 5, QStringLiteral("Slip Printer "), QStringLiteral("ＭＳ 明朝"), 10, -1));
        QCOMPARE(printer_->deviceName(), QStringLiteral("PDF"));
        QVERIFY(Fnc_SelectPrinter(QStringLiteral("Slip Printer")));
        QCOMPARE(printer_->deviceName(), QStringLiteral("Slip Printer"));
        // A font size the printer refuses fails the set-up.
        QVERIFY(!Fnc_SetupPrinter(10, 5, QStringLiteral("PDF"), QStringLiteral("ＭＳ 明朝"), 0, -1));
    }

    void setUpFillsTheOverprintFontFromThePrinterFont() {
        QVERIFY(Fnc_SetupPrinter(10.0f, 5.0f, QStringLiteral("PDF"), QStringLiteral("ＭＳ ゴシック"), 10.5f, -1));
        // 10.5 points are 87.5 pixels at 600 dpi: applied as 88 pixels, 10.56 points, 11 whole points.
        QCOMPARE(state().PrnStrFont,
                 (PrnFontRecord{11, false, false, false, false, 0, QStringLiteral("ＭＳ ゴシック")}));
        // Set-up leaves the map mode in twips; Fnc_PrnStrTerm sets it back to 1.
        QCOMPARE(printer_->mapMode(), MapModeTwips);
        QVERIFY(Fnc_PrnStrTerm());
        QCOMPARE(printer_->mapMode(), 1);
    }

    void overprintFontHasTheRecordsSizeInPoints() {
        setUpPdf();
        QVERIFY(Fnc_PrnStrSetFont(PrnFontRecord{12, true, false, false, false, 0, QStringLiteral("ＭＳ 明朝")}));
        // 12 points at 600 dpi are 12 × 600 / 72 = 100 pixels, given as negative for a character
        // height in the Windows font convention.
        QCOMPARE(prnStrFontHeight(state().PrnStrFont, 600), -100);
        printer_->clearRecord();
        QVERIFY(Fnc_PrintGridText(40, 12, QStringLiteral("1234"), 0, 0, 10, 6));
        QVERIFY(Fnc_PrnStrOverPrint(40, 12, QStringLiteral("===="), 0, 0, 10, 6));
        // The grid font stays the printer's 12-point ＭＳ ゴシック; the overprint goes through
        // device-context text with its own font.
        QCOMPARE(printer_->fontName(), QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(printer_->fontSize(), 12.0f);
        const RecordingPrinter::Call* dc = nullptr;
        for (const RecordingPrinter::Call& call : printer_->calls()) {
            if (call.operation == QLatin1String("DcText"))
                dc = &call;
        }
        QVERIFY(dc);
        QCOMPARE(dc->values.value(2), -100.0); // height: 12 points at 600 pixels per inch
        QCOMPARE(dc->values.value(3), 700.0);  // bold
        printer_->endDoc();
        const auto texts = printer_->finishedJobs().first().pages.first().texts;
        QCOMPARE(texts.size(), 8);
        // The four marks follow the four digits, and each lies on the same point as the digit it
        // covers.
        for (int i = 4; i < 8; ++i) {
            QVERIFY(texts[i].dcText);
            QCOMPARE(texts[i].text, QStringLiteral("="));
            QCOMPARE(texts[i].pointSize, 12.0); // the record's size, not 100 twips
            QCOMPARE(texts[i].x, texts[i - 4].x);
            QCOMPARE(texts[i].y, texts[i - 4].y);
        }
    }

    void overprintOutsideThePageIsNoError() {
        setUpPdf();
        QVERIFY(Fnc_PrnStrOverPrint(0, 29.5f, QStringLiteral("=="), 0, 0, 10, 6));
        QVERIFY(Fnc_PrnStrOverPrint(99, 0, QStringLiteral("=="), 0, 0, 10, 6));
        printer_->endDoc();
        QCOMPARE(printer_->gridTexts(), (QList<GridText>{{99, 0, QStringLiteral("=")}}));
        // Without a printer set up the layer fails.
        QVERIFY(Fnc_PrnStrTerm());
        QVERIFY(!Fnc_PrnStrOverPrint(0, 0, QStringLiteral("="), 0, 0, 10, 6));
        QCOMPARE(Fnc_PrnStrSetMapMode(MapModeTwips), 0);
    }

    void newPageAndEndDocMakeNoBlankSheet() {
        setUpPdf();
        QVERIFY(Fnc_PrintGridText(0, 0, QStringLiteral("1"), 0, 0, 10, 6));
        // New page then end of document emits no empty trailing page, so each job has one page;
        // text after the end starts a second job.
        QVERIFY(Fnc_PrintNewPage());
        QVERIFY(Fnc_PrintEndDoc());
        QVERIFY(Fnc_PrintGridText(0, 0, QStringLiteral("2"), 0, 0, 10, 6));
        QVERIFY(Fnc_PrintNewPage());
        QVERIFY(Fnc_PrintEndDoc());
        QCOMPARE(printer_->finishedJobs().size(), 2);
        for (const RecordingPrinter::Job& job : printer_->finishedJobs())
            QCOMPARE(job.pages.size(), 1);
    }
};

// GUI-less, as only the recording printer is used.
QTEST_GUILESS_MAIN(TestPrintingGrid)
#include "test_printing_grid.moc"

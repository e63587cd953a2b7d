// The printer object's own rules, through the recording backend.

#include "platform/printer/grid.h"
#include "platform/printer/paper_ids.h"
#include "platform/printer/recording_printer.h"
#include "platform/vb/runtime_error.h"

#include <QtTest>

using namespace platform::printer;
using Call = RecordingPrinter::Call;
using GridText = RecordingPrinter::GridText;

namespace {

// Runs the action and returns the number of the RuntimeError it throws, or 0 when it returns
// normally; any other exception passes through to the test.
int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::vb::RuntimeError& error) {
        return error.number();
    }
    return 0;
}

// A slip printer with margins: 1/4 inch left and right, 0.1 inch top, 0.2 inch bottom; two bins.
PrinterInfo slipPrinter() {
    PrinterInfo info;
    info.name = QStringLiteral("Slip Printer");
    info.port = QStringLiteral("usb://Quillory/Slip");
    // The order is left, top, right, bottom, in thousandths of a millimetre (25400 to the inch):
    // 6350 is 360 twips, 2540 is 144 and 5080 is 288, the figures the tests below subtract from
    // the page.
    info.customMargins = {6350, 2540, 6350, 5080};
    info.bins = {{1, QStringLiteral("Upper Tray"), QStringLiteral("Upper")},
                 {8, QStringLiteral("Tractor Feed"), QStringLiteral("Tractor")}};
    // A4 has id 9, and 210000 by 297000 is 11906 by 16838 twips once rounded; its printable area
    // from 6350,2540 to 203650,291920 leaves the same margins as the printer's own.
    PaperSize a4{9, QStringLiteral("A4"), QStringLiteral("A4"), 210000, 297000, 6350, 2540, 203650, 291920};
    info.sizes = {a4};
    // Selecting this printer sets PaperSize to 9 and PaperBin to 1, as the selection test reads
    // back.
    info.defaultPaperSize = 9;
    info.defaultPaperBin = 1;
    // 381000 by 558800 is 15 by 22 inches.
    info.maxWidth = 381000;
    info.maxHeight = 558800;
    return info;
}

} // namespace

class TestPrinterRecording : public QObject {
    Q_OBJECT

private slots:
    void gridCallListIsExact() {
        RecordingPrinter printer;
        printertest::setUpGridPrinter(printer);
        printertest::printGrid(printer);
        // The NewPage right before EndDoc adds no blank page: the finished job below has only one
        // page.
        printer.newPage();
        printer.endDoc();

        // (column, cell, character, line) of every character: full-width characters take two cells.
        struct Cell {
            float column;
            int cell;
            QString ch;
            float line;
        };
        const QList<Cell> cells = {
            {0, 0, QStringLiteral("A"), 0},    {3, 0, QStringLiteral("B"), 0},   {97, 0, QStringLiteral("9"), 0},
            {5, 0, QStringLiteral("ｱ"), 1},    {10, 0, QStringLiteral("漢"), 2}, {10, 2, QStringLiteral("A"), 2},
            {20, 0, QStringLiteral("伝"), 2},  {20, 2, QStringLiteral("票"), 2}, {40, 0, QStringLiteral("1"), 5},
            {40, 1, QStringLiteral(" "), 5},   {40, 2, QStringLiteral("2"), 5},  {0, 0, QStringLiteral("X"), 10.2f},
            {50, 0, QStringLiteral("末"), 28}, {99, 0, QStringLiteral("E"), 29},
        };
        QList<Call> expected = {
            {QStringLiteral("FontName"), QStringLiteral("ＭＳ ゴシック"), {}},
            {QStringLiteral("FontSize"), {}, {12.0}},
            {QStringLiteral("ScaleMode"), {}, {5.0}},
            {QStringLiteral("Height"), {}, {7200.0}},
            {QStringLiteral("Width"), {}, {14400.0}},
        };
        // -1 is never a real line or column, so the first cell always gets its CurrentY call.
        float lastLine = -1;
        float lastColumn = -1;
        // Cells of one text share a column and a line, so "漢" at {10, 0} and "A" at {10, 2} get
        // one CurrentY between them but a CurrentX each.
        for (const Cell& cell : cells) {
            // A line is a sixth and a column a tenth of the scale unit: {40, 2, "2", 5} gives x =
            // 4.0 + 0.2 = 4.2 and y = 5/6.
            const float y = cell.line / 6.0f;
            if (cell.line != lastLine || cell.column != lastColumn) // a new text sets its line once
                expected.append({QStringLiteral("CurrentY"), {}, {y}});
            lastLine = cell.line;
            lastColumn = cell.column;
            const float x = cell.column / 10.0f + cell.cell / 10.0f;
            expected.append({QStringLiteral("CurrentX"), {}, {x}});
            expected.append({QStringLiteral("Print"), cell.ch, {x, y}});
        }
        expected.append({QStringLiteral("NewPage"), {}, {}});
        expected.append({QStringLiteral("EndDoc"), {}, {}});
        QCOMPARE(printer.calls(), expected);

        // The recorder keeps each character at its whole column, the text's column plus its cell,
        // so "A" after "漢" at column 10 sits at 12, while the line may stay fractional, as 10.2
        // does.
        const QList<GridText> texts = {
            {0, 0, QStringLiteral("A")},    {3, 0, QStringLiteral("B")},   {97, 0, QStringLiteral("9")},
            {5, 1, QStringLiteral("ｱ")},    {10, 2, QStringLiteral("漢")}, {12, 2, QStringLiteral("A")},
            {20, 2, QStringLiteral("伝")},  {22, 2, QStringLiteral("票")}, {40, 5, QStringLiteral("1")},
            {41, 5, QStringLiteral(" ")},   {42, 5, QStringLiteral("2")},  {0, 10.2, QStringLiteral("X")},
            {50, 28, QStringLiteral("末")}, {99, 29, QStringLiteral("E")},
        };
        QCOMPARE(printer.gridTexts(), texts);
        QCOMPARE(printer.finishedJobs().size(), 1);
        QCOMPARE(printer.finishedJobs().first().pages.size(), 1);
        // 14400 is the Width set by the calls above: the page goes out 10 inches wide, in twips.
        QCOMPARE(printer.finishedJobs().first().pages.first().setup.paperWidth, 14400.0);
    }

    // Names match only in full and with case: a lower-case name or one with a trailing blank is
    // neither installed nor selectable, and a refused selection leaves the PDF printer, which is
    // listed before any addPrinter, selected.
    void selectionIsExact() {
        RecordingPrinter printer;
        printer.addPrinter(slipPrinter());
        QCOMPARE(printer.printerNames(), QStringList({QStringLiteral("PDF"), QStringLiteral("Slip Printer")}));
        QVERIFY(printer.isInstalled(QStringLiteral("Slip Printer")));
        QVERIFY(!printer.isInstalled(QStringLiteral("slip printer")));
        QVERIFY(!printer.isInstalled(QStringLiteral("Slip Printer ")));
        QVERIFY(!printer.selectPrinter(QStringLiteral("slip printer")));
        QVERIFY(!printer.selectPrinter(QStringLiteral("Slip Printer ")));
        QCOMPARE(printer.deviceName(), QStringLiteral("PDF"));
        QVERIFY(printer.selectPrinter(QStringLiteral("Slip Printer")));
        QCOMPARE(printer.deviceName(), QStringLiteral("Slip Printer"));
        QCOMPARE(printer.paperBin(), qint16(1));
        QCOMPARE(printer.paperSize(), qint16(9));
        // Asking for the info of a name that is not listed throws rather than returning an empty
        // record.
        QCOMPARE(errorOf([&] { printer.printerInfo(QStringLiteral("Nothing")); }), int(ErrPrinterInfo));
    }

    // The size is kept as whole pixels at 600 per inch and read back as pixels * 72 / 600: 10.5
    // points is 87.5 pixels, kept as 88; 11 points is 91.67, kept as 92; 0.01 point is under a
    // pixel and still gets one.
    void fontSizeIsReadBackAsApplied_data() {
        QTest::addColumn<float>("set");
        QTest::addColumn<float>("applied");
        QTest::newRow("whole pixels") << 12.0f << 12.0f;
        QTest::newRow("half pixel to even") << 10.5f << float(88 * 72.0 / 600);
        QTest::newRow("rounded up") << 11.0f << float(92 * 72.0 / 600);
        QTest::newRow("at least one pixel") << 0.01f << float(72.0 / 600);
    }

    // Each row sets one size on a fresh printer, so the read-back shows only that setter's
    // rounding.
    void fontSizeIsReadBackAsApplied() {
        QFETCH(float, set);
        QFETCH(float, applied);
        RecordingPrinter printer;
        printer.setFontSize(set);
        QCOMPARE(printer.fontSize(), applied);
    }

    // A refused value leaves the printer as it was, which the last check shows through the font
    // size still at its default: 10 points is 83.33 pixels, kept as 83.
    void badPropertyValuesAreRefused() {
        RecordingPrinter printer;
        QCOMPARE(errorOf([&] { printer.setFontSize(0); }), int(ErrInvalidPropertyValue));
        QCOMPARE(errorOf([&] { printer.setFontSize(-3); }), int(ErrInvalidPropertyValue));
        QCOMPARE(errorOf([&] { printer.setDrawStyle(7); }), int(ErrInvalidPropertyValue));
        QCOMPARE(errorOf([&] { printer.setDrawWidth(0); }), int(ErrInvalidPropertyValue));
        QCOMPARE(errorOf([&] { printer.setWidth(0); }), int(ErrInvalidPropertyValue));
        QCOMPARE(errorOf([&] { printer.setHeight(-1); }), int(ErrInvalidPropertyValue));
        QCOMPARE(printer.fontSize(), float(83 * 72.0 / 600)); // the default 10 points, as applied
    }

    // The name and the four flags read back as set; selecting PDF, the printer already in use,
    // still drops them and returns ScaleMode to twips.
    void fontFlagsReadBack() {
        RecordingPrinter printer;
        printer.setFontName(QStringLiteral("ＭＳ Ｐ明朝"));
        printer.setFontBold(true);
        printer.setFontItalic(true);
        printer.setFontUnderline(true);
        printer.setFontStrikethru(true);
        QCOMPARE(printer.fontName(), QStringLiteral("ＭＳ Ｐ明朝"));
        QVERIFY(printer.fontBold() && printer.fontItalic() && printer.fontUnderline() && printer.fontStrikethru());
        // A new selection starts from the printer's defaults.
        QVERIFY(printer.selectPrinter(QStringLiteral("PDF")));
        QVERIFY(!printer.fontBold());
        QCOMPARE(printer.scaleMode(), ScaleMode::Twips);
    }

    // Width 14400 on the slip printer makes the paper a user size, and the printable width is
    // 14400 less 360 twips each side: 13680 twips, or 9.5 inches.
    void printableAreaFollowsThePageAtOnce() {
        RecordingPrinter printer;
        printer.addPrinter(slipPrinter());
        QVERIFY(printer.selectPrinter(QStringLiteral("Slip Printer")));
        printer.setScaleMode(ScaleMode::Inches);
        printer.setWidth(14400);
        QCOMPARE(printer.paperSize(), PaperSizeUser);
        QCOMPARE(printer.width(), 14400);
        QCOMPARE(printer.scaleWidth(), 9.5f);
        // The page grows a twip at a time while the printable part is short, never more than 21 twips.
        int n = 7200;
        for (;;) {
            printer.setHeight(n);
            if (printer.scaleHeight() >= 5.0f || n - 20 > 7200)
                break;
            ++n;
        }
        QCOMPARE(printer.height(), 7221);
        QCOMPARE(printer.scaleHeight(), float((7221 - 144 - 288) / 1440.0));
        // Changing the scale mode converts the same area: 9.5 inches become 13680 twips.
        printer.setScaleMode(ScaleMode::Twips);
        QCOMPARE(printer.scaleWidth(), 13680.0f);

        // Without margins the wanted size is reached at once.
        QVERIFY(printer.selectPrinter(QStringLiteral("PDF")));
        printer.setScaleMode(ScaleMode::Inches);
        printer.setHeight(7200);
        QCOMPARE(printer.scaleHeight(), 5.0f);
    }

    void paperSizeAndBin() {
        RecordingPrinter printer;
        printer.addPrinter(slipPrinter());
        QVERIFY(printer.selectPrinter(QStringLiteral("Slip Printer")));
        printer.setWidth(14400);
        printer.setHeight(7200);
        // Paper 9 replaces the 14400 by 7200 page with A4's 11906 by 16838 twips.
        printer.setPaperSize(9);
        QCOMPARE(printer.paperSize(), qint16(9));
        QCOMPARE(printer.width(), 11906);
        QCOMPARE(printer.height(), 16838);
        // An id the printer does not list is kept, the page stays.
        printer.setPaperSize(12345);
        QCOMPARE(printer.paperSize(), qint16(12345));
        QCOMPARE(printer.width(), 11906);
        // Bin 8 is listed, so the page carries its keyword, while the unlisted paper 12345 goes
        // out with no media keyword; each print and endDoc pair makes its own job, which last()
        // reads below.
        printer.setPaperBin(8);
        printer.print(QStringLiteral("x"));
        printer.endDoc();
        QCOMPARE(printer.finishedJobs().first().pages.first().setup.binKeyword, QStringLiteral("Tractor"));
        QCOMPARE(printer.finishedJobs().first().pages.first().setup.mediaKeyword, QString());
        // An unlisted bin is kept as a number too, but the page then carries no bin keyword; A4
        // chosen again brings back its keyword and its 6350 left margin, 360 twips.
        printer.setPaperBin(15);
        QCOMPARE(printer.paperBin(), qint16(15));
        printer.setPaperSize(9);
        printer.print(QStringLiteral("x"));
        printer.endDoc();
        QCOMPARE(printer.finishedJobs().last().pages.first().setup.binKeyword, QString());
        QCOMPARE(printer.finishedJobs().last().pages.first().setup.mediaKeyword, QStringLiteral("A4"));
        QCOMPARE(printer.finishedJobs().last().pages.first().setup.marginLeft, 360.0);
    }

    // A paper id the printer does not list sends the page as a size of its own: the printable area and the
    // origin of the page are those of such a page, not of the paper chosen before.
    void unlistedPaperIdUsesTheMarginsOfAPageOfItsOwn() {
        PrinterInfo info = slipPrinter();
        // The A4 left margin now differs from the printer's own, so the checks below can tell
        // which margins a page uses.
        info.sizes.first().left = 12700; // half an inch at the left of A4 only
        RecordingPrinter printer;
        printer.addPrinter(info);
        QVERIFY(printer.selectPrinter(QStringLiteral("Slip Printer")));
        printer.setPaperSize(9);
        // Choosing 9 first gives the page A4's 12700 left margin; 12345 drops it for the printer's
        // 6350 on each side, a width of 197300, about 11185.5 twips, while Width keeps the 11906
        // of A4.
        printer.setPaperSize(12345);
        QCOMPARE(printer.paperSize(), qint16(12345));
        QCOMPARE(printer.width(), 11906);
        QCOMPARE(printer.scaleWidth(), float((210000 - 2 * 6350) * 1440.0 / 25400));
        printer.print(QStringLiteral("x"));
        printer.endDoc();
        const auto setup = printer.finishedJobs().first().pages.first().setup;
        QCOMPARE(setup.mediaKeyword, QString());
        QCOMPARE(setup.marginLeft, 360.0);
    }

    // A printer that takes only its listed papers: a page set through Width/Height goes out on the smallest
    // listed paper that holds it upright, with that paper's margins; a paper of the list stays itself.
    void pageOfAPrinterWithoutCustomSizesGoesOnAListedPaper() {
        // With customSizes off, a Width/Height page of 10 by 5 inches cannot go on Letter, 8.5
        // inches wide, nor on Form, which has that size but no keyword; Fanfold 15 by 11 and Wide
        // 16 by 12 both hold it, and Fanfold is taken.
        PrinterInfo info = slipPrinter();
        info.customSizes = false;
        const PaperSize letter{
            1, QStringLiteral("Letter"), QStringLiteral("Letter"), 215900, 279400, 6350, 12700, 209550, 266700};
        const PaperSize fanfold{
            300, QStringLiteral("Fanfold"), QStringLiteral("Fanfold15x11"), 381000, 279400, 6350, 6350, 374650, 273050};
        const PaperSize wide{301,   QStringLiteral("Wide"), QStringLiteral("Wide16x12"), 406400, 304800, 0, 0, 406400,
                             304800};
        const PaperSize userForm{302, QStringLiteral("Form"), QString(), 254000, 127000, 0, 0, 254000, 127000};
        info.sizes = {wide, letter, fanfold, userForm};
        RecordingPrinter printer;
        printer.addPrinter(info);
        QVERIFY(printer.selectPrinter(QStringLiteral("Slip Printer")));
        printer.setScaleMode(ScaleMode::Inches);
        printer.setWidth(14400);
        printer.setHeight(7200);
        QCOMPARE(printer.paperSize(), PaperSizeUser);
        QCOMPARE(printer.width(), 14400);
        // The scale area is already Fanfold's printable part, 15 by 11 inches less 0.25 inch on
        // each side, 14.5 by 10.5, while Width still reads the 14400 that was set.
        QCOMPARE(printer.scaleWidth(), 14.5f);
        QCOMPARE(printer.scaleHeight(), 10.5f);
        printer.print(QStringLiteral("x"));
        printer.endDoc();
        auto setup = printer.finishedJobs().last().pages.first().setup;
        QCOMPARE(setup.mediaKeyword, QStringLiteral("Fanfold15x11"));
        // 21600 and 15840 are Fanfold's 15 by 11 inches in twips.
        QCOMPARE(setup.paperWidth, 21600.0);
        QCOMPARE(setup.paperHeight, 15840.0);
        QCOMPARE(setup.marginLeft, 360.0);
        QCOMPARE(setup.marginTop, 360.0);

        // A user form has no paper of the print system's own: it goes out on a listed one too.
        printer.setPaperSize(302);
        printer.print(QStringLiteral("x"));
        printer.endDoc();
        QCOMPARE(printer.finishedJobs().last().pages.first().setup.mediaKeyword, QStringLiteral("Fanfold15x11"));
        // A listed paper chosen by its id goes out as itself.
        printer.setPaperSize(1);
        // Letter's 8.5 inches less two 0.25 inch margins.
        QCOMPARE(printer.scaleWidth(), 8.0f);
        printer.print(QStringLiteral("x"));
        printer.endDoc();
        setup = printer.finishedJobs().last().pages.first().setup;
        QCOMPARE(setup.mediaKeyword, QStringLiteral("Letter"));
        // Letter's 12700 top margin is 720 twips.
        QCOMPARE(setup.marginTop, 720.0);
        // Taller than every listed paper: the page keeps its own size and the margins of such a page.
        printer.setWidth(14400);
        printer.setHeight(30000);
        // (30000 - 432) / 1440 is about 20.53 inches: the slip printer's own 144 and 288 twips
        // come off.
        QCOMPARE(printer.scaleHeight(), float((30000 - 144 - 288) / 1440.0));
    }

    // With 120 pixels per inch across and 72 down, font sizes follow the vertical resolution: 10.4
    // points is 10.4 pixels at 72 per inch, kept as 10 pixels and read back as 10 points.
    void deviceResolutionMayDifferPerAxis() {
        PrinterInfo info = slipPrinter();
        info.resolution = 120;
        info.resolutionY = 72;
        RecordingPrinter printer;
        printer.addPrinter(info);
        QVERIFY(printer.selectPrinter(QStringLiteral("Slip Printer")));
        QCOMPARE(printer.logPixelsX(), 120);
        QCOMPARE(printer.logPixelsY(), 72);
        printer.setFontSize(10.4f); // whole pixels of the line height
        QCOMPARE(printer.fontSize(), 10.0f);
        // A DcFont height of -24 is 24 pixels at 72 per inch, recorded as 24 points; the same rule
        // turns -100 at 600 per inch into 12 points.
        printer.printDcText(DcFont{-24, 0, 400, false, false, false, QStringLiteral("ＭＳ 明朝")}, QStringLiteral("="));
        printer.endDoc();
        QCOMPARE(printer.finishedJobs().first().pages.first().texts.first().pointSize, 24.0);
    }

    void pagesAndJobs() {
        RecordingPrinter printer;
        // A NewPage and an EndDoc with nothing drawn open no job.
        printer.newPage();
        printer.endDoc();
        QVERIFY(printer.jobs().isEmpty());

        printer.print(QString()); // nothing to put on paper
        // An empty Print puts nothing on paper, but a zero-length Line is still recorded and opens
        // the job.
        printer.line(0, 0, 0, 0);
        // Two NewPage calls in a row make one page break: the job ends with the line's page and
        // the "b" page, and the NewPage before EndDoc adds none.
        printer.newPage();
        printer.newPage();
        printer.print(QStringLiteral("b"));
        printer.newPage();
        QCOMPARE(printer.pageCount(), 2);
        printer.endDoc();
        QCOMPARE(printer.jobs().size(), 1);
        QCOMPARE(printer.jobs().first().pages.size(), 2);
        QCOMPARE(printer.jobs().first().pages.first().lines.size(), 1);
        QVERIFY(printer.jobs().first().pages.first().texts.isEmpty());

        printer.print(QStringLiteral("c"));
        printer.endDoc();
        printer.print(QStringLiteral("d"));
        // KillDoc drops the "d" job: neither list grows past the two ended jobs, and no job stays
        // open.
        printer.killDoc();
        QCOMPARE(printer.jobs().size(), 2);
        QCOMPARE(printer.finishedJobs().size(), 2);
        QVERIFY(!printer.jobOpen());
    }

    void newPageAndEndDocResetThePosition() {
        RecordingPrinter printer;
        printer.setCurrentX(100);
        printer.setCurrentY(200);
        printer.print(QStringLiteral("a"));
        QCOMPARE(printer.currentX(), 100.0f); // print does not move the position
        QCOMPARE(printer.currentY(), 200.0f);
        // NewPage sends X back to 0 and EndDoc does the same to Y, so the next page or job starts
        // at the origin.
        printer.newPage();
        QCOMPARE(printer.currentX(), 0.0f);
        printer.setCurrentY(5);
        printer.endDoc();
        QCOMPARE(printer.currentY(), 0.0f);
    }

    void linesKeepStyleAndMoveThePosition() {
        RecordingPrinter printer;
        printer.setScaleMode(ScaleMode::Inches);
        printer.setDrawStyle(2);
        // Each Line leaves the position at its end point, and its coordinates are recorded in
        // twips, 0.49 inch as 0.49 * 1440 computed from the float as given.
        printer.line(0.49f, 0.5833f, 1.19f, 0.5833f);
        QCOMPARE(printer.currentX(), 1.19f);
        // A draw width of 3 makes the recorded style 0 although DrawStyle is still 2.
        printer.setDrawWidth(3);
        printer.line(0, 0, 1, 1);
        printer.endDoc();
        const auto lines = printer.finishedJobs().first().pages.first().lines;
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].style, 2);
        QCOMPARE(lines[0].x1, double(0.49f) * 1440);
        QCOMPARE(lines[1].style, 0); // wide pens draw solid
        QCOMPARE(lines[1].widthPixels, 3);
    }

    void deviceContextText() {
        RecordingPrinter printer;
        QCOMPARE(printer.logPixelsY(), 600);
        // SetMapMode returns the mode in force before the call: 1 at first, then 6; mode 0 is
        // refused, returns 0 and leaves 1.
        QCOMPARE(printer.setMapMode(6), 1);
        QCOMPARE(printer.setMapMode(1), 6);
        QCOMPARE(printer.setMapMode(0), 0);
        QCOMPARE(printer.mapMode(), 1);

        printer.setFontName(QStringLiteral("ＭＳ ゴシック"));
        printer.setScaleMode(ScaleMode::Inches);
        DcFont font;
        font.height = -100; // 12 points at 600 pixels per inch
        font.weight = 700;
        font.faceName = QStringLiteral("ＭＳ 明朝");
        printer.setCurrentX(4.2f);
        printer.setCurrentY(2.0f);
        // printDcText draws with its own DcFont and leaves the object's font name and bold flag as
        // they were; the text is recorded with the DcFont's face, 100 * 72 / 600 = 12 points, and
        // at CurrentX in twips.
        printer.printDcText(font, QStringLiteral("="));
        QCOMPARE(printer.fontName(), QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(printer.fontBold(), false);
        printer.endDoc();
        const auto text = printer.finishedJobs().first().pages.first().texts.first();
        QCOMPARE(text.fontName, QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(text.pointSize, 12.0);
        QVERIFY(text.dcText);
        QCOMPARE(text.x, double(4.2f) * 1440);
    }

    void failuresAreRuntimeErrors() {
        RecordingPrinter printer;
        printer.addPrinter(slipPrinter());
        QVERIFY(printer.selectPrinter(QStringLiteral("Slip Printer")));
        // Once its printer is marked failing, Print throws ErrPrinterError and leaves no job open,
        // and selecting that printer again throws ErrPrinterInfo rather than returning false.
        printer.setFailing(QStringLiteral("Slip Printer"), true);
        QCOMPARE(errorOf([&] { printer.print(QStringLiteral("x")); }), int(ErrPrinterError));
        QVERIFY(!printer.jobOpen());
        QCOMPARE(errorOf([&] { printer.selectPrinter(QStringLiteral("Slip Printer")); }), int(ErrPrinterInfo));
    }

    void selectingEndsTheOpenJob() {
        RecordingPrinter printer;
        printer.addPrinter(slipPrinter());
        printer.print(QStringLiteral("x"));
        // Selecting a printer ends the job opened before, and that job stays recorded under PDF,
        // the printer it was opened on.
        QVERIFY(printer.selectPrinter(QStringLiteral("Slip Printer")));
        QCOMPARE(printer.finishedJobs().size(), 1);
        QCOMPARE(printer.finishedJobs().first().printer, QStringLiteral("PDF"));
    }

    void programWidePrinterObject() {
        setPrinterObject(nullptr);
        // With no object set, printer() throws instead of returning a null reference.
        QCOMPARE(errorOf([] { printer(); }), int(ErrPrinterInfo));
        auto* recording = new RecordingPrinter;
        // setPrinterObject returns the object it replaces, none the first time; the recording
        // object returned at the end comes back in a temporary unique_ptr, which deletes it at the
        // end of that statement.
        QVERIFY(!setPrinterObject(std::unique_ptr<Printer>(recording)));
        QCOMPARE(&printer(), recording);
        QCOMPARE(setPrinterObject(nullptr).get(), recording);
    }

    void standardIds_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("id");
        // Keywords map to standard ids in their short form and as the PWG self-describing size
        // name alike; an unknown keyword maps to 0.
        QTest::newRow("A4") << "A4" << 9;
        QTest::newRow("pwg A4") << "iso_a4_210x297mm" << 9;
        QTest::newRow("Letter") << "Letter" << 1;
        QTest::newRow("B5 JIS") << "jis_b5_182x257mm" << 13;
        QTest::newRow("B4") << "B4" << 12;
        QTest::newRow("postcard") << "Postcard" << 43;
        QTest::newRow("15x11") << "15x11" << 46;
        QTest::newRow("none") << "Slip10x5" << 0;
    }

    void standardIds() {
        QFETCH(QString, keyword);
        QFETCH(int, id);
        QCOMPARE(int(standardPaperId(keyword)), id);
    }

    void otherIdsAreStable() {
        QList<PaperSize> sizes(3);
        sizes[0].keyword = QStringLiteral("A4");
        sizes[1].keyword = QStringLiteral("Slip10x5");
        sizes[2].keyword = QStringLiteral("iso_a4_210x297mm"); // A4 again: the standard id is taken
        // A standard id is given only once: the second A4 keyword gets an id of 257 or above,
        // distinct from the id given to Slip10x5.
        assignPaperIds(sizes);
        QCOMPARE(sizes[0].id, qint16(9));
        QVERIFY(sizes[1].id >= 257);
        QVERIFY(sizes[2].id >= 257 && sizes[2].id != sizes[1].id);
        // Pinned: the id of a keyword never changes between runs or with the other choices.
        QCOMPARE(sizes[1].id, qint16(17108));
        QList<PaperSize> other(2);
        other[0].keyword = QStringLiteral("Fanfold");
        other[1].keyword = QStringLiteral("Slip10x5");
        // Another list around the same keyword still gives Slip10x5 the same id, whatever the
        // other entries are.
        assignPaperIds(other);
        QCOMPARE(other[1].id, sizes[1].id);

        QList<PaperBin> bins = {{0, QStringLiteral("Upper Tray"), QStringLiteral("Upper")},
                                {0, QStringLiteral("Front"), QStringLiteral("SlipFeeder")},
                                {0, QStringLiteral("Auto"), QStringLiteral("auto")},
                                {0, QStringLiteral("Manual"), QStringLiteral("ManualFeed")}};
        // Bins follow the same rule: known keywords take their standard ids, Upper 1, ManualFeed 4
        // and auto 7, and the others an id of 257 or above.
        assignBinIds(bins);
        QCOMPARE(bins[0].id, qint16(1));
        QVERIFY(bins[1].id >= 257);
        QCOMPARE(bins[2].id, qint16(7));
        QCOMPARE(bins[3].id, qint16(4));
    }
};

// Runs the test slots under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestPrinterRecording)
#include "test_printer_recording.moc"

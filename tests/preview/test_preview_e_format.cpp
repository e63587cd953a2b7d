// The E-format print image against the E-format slip printer: data mode draws the cells the printer prints
// (compared cell by cell with the recording printer), and the layout's edge cases in data and sample mode.

#include "platform/printer/recording_printer.h"
#include "preview/image_drawers.h"
#include "preview/preview_fixture.h"
#include "slipprinters/e_format_expected.h"
#include "slipprinters/layout_tables.h"
#include "slipprinters/line_marks.h"
#include "slipprinters/print_job.h"

#include <QtTest>
#include <functional>

using namespace previewtest;
using platform::printer::RecordingPrinter;
using slipmodel::Head1;
using slipmodel::Head2;
using slipmodel::Meisai;

using SlipChange = std::function<void(SlipBuffer&)>;
// Registers the slip-changing function type with Qt's meta-type system, so data rows can carry it
// through QTest::addColumn and QFETCH; an empty SlipChange leaves the fixture slip as built.
Q_DECLARE_METATYPE(SlipChange)

namespace {

// The image's quantity, unit price and amount columns lie 0.2 column right of paper: the cells they mean.
QList<Cell> paperColumns(QList<Cell> cells) {
    // Maps image cells back to paper columns: any cell whose column ends in .2 (57.2, 63.2, 72.2)
    // moves 0.2 left, rounded to thousandths to drop floating-point noise, so 63.2 becomes 63.0;
    // cells at whole or .5 columns, such as the date at 54.5, are kept as they are.
    for (Cell& c : cells) {
        // For the positive columns used here, floor leaves only the fractional part: 63.2 gives
        // about 0.2, which the 1e-6 tolerance accepts.
        const double fraction = c.column - std::floor(c.column);
        if (qAbs(fraction - 0.2) < 1e-6)
            c.column = std::round((c.column - 0.2) * 1000.0) / 1000.0;
    }
    return cells;
}

// Goes the other way from paperColumns: expected paper texts are moved to where the image draws
// them, then turned into Cells for the same comparison that draw's output goes through.
QList<Cell> imageColumns(const QList<Text>& paper) {
    QList<Text> texts;
    for (const Text& t : paper) {
        const bool rowB = t.line >= 11.2 && t.line <= 23.2 && qRound(t.line * 10) % 20 == 12;
        // Only the quantity, unit price and amount columns (57 up to 82) shift; the "**" at 82 and
        // the text at 84 stay where paper has them.
        const bool amount = rowB && t.column >= 57 && t.column < 82;
        texts.append({amount ? t.column + 0.2 : t.column, t.line, t.text});
    }
    return cellsOf(texts);
}

} // namespace

// QtTest calls init before every test function and every data row, so each one gets a new
// RecordingPrinter. printer_ does not own it; ownership passes to setPrinterObject.
class TestPreviewEFormat : public QObject {
    Q_OBJECT

    RecordingPrinter* printer_ = nullptr;

    // The slip on paper: the slip window's three calls to the print job.
    QList<Cell> printed(const SlipBuffer& slip) {
        // Clears the record so cells from an earlier print in the same test don't mix into this
        // one.
        printer_->clearRecord();
        qint16 code = 0;
        // If the printer setup fails, the result is empty, and the caller's
        // QVERIFY(!paper.isEmpty()) then fails instead of comparing two empty lists.
        if (!slipprinters::Fnc_SetDenpyouPrinter(slip.Head.PrintDenpyou, 0, code, -1))
            return {};
        slipprinters::Fnc_PrintDenpyouData(slip);
        slipprinters::Fnc_PrintEnd();
        QList<Cell> cells;
        // Single-space grid texts are dropped so that only visible characters are compared with
        // the drawn cells.
        for (const RecordingPrinter::GridText& t : printer_->gridTexts()) {
            if (t.text != QLatin1String(" "))
                cells.append({t.column, t.line, t.text});
        }
        return cells;
    }

    slipmodel::DenpyouPrintInfoRecord& setting(int pattern = 0) {
        return slipmodel::state().DenpyouPrintInfo(pattern, printfixture::EFormatType);
    }

private slots:
    // Repeats the E-format print setup with the "PDF" printer before each test. The raw pointer is
    // taken before std::move hands the printer to the platform layer.
    void init() {
        eformat::setUpEFormatPrint(QStringLiteral("PDF"));
        auto printer = std::make_unique<RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }

    // Runs once after the last test: the printer is removed and both shared states are reset.
    void cleanupTestCase() {
        platform::printer::setPrinterObject(nullptr);
        slipmodel::resetState();
        printing::resetState();
    }

    // Draws the fixed E-format slip (type 12) in data mode and compares it, order aside, with the
    // fixed slip's expected paper texts moved to image columns.
    void fixedSlipDrawsItsCells() {
        const QList<Cell> drawn = draw(printfixture::eFormatSlip(), 12);
        QCOMPARE(sorted(drawn), sorted(imageColumns([] {
                     QList<Text> texts;
                     for (const eformat::Text& t : eformat::fixedSlipTexts())
                         texts.append({t.column, t.line, t.text});
                     return texts;
                 }())));
        // Table order: above, line by line, below.
        QCOMPARE(drawn.first(), (Cell{11, 1.2, QStringLiteral("ﾃ")}));
        QCOMPARE(drawn.last(), (Cell{17, 28.2, QStringLiteral("行")}));
    }

    // Data mode draws exactly what paper prints, whatever the slip and the settings.
    void dataModeMatchesThePrinter_data() {
        // Columns: a slip change, the date style written to DPrintYmdKind(0, 12), the partner
        // source written to TorihikisakiPriority, and PrintZeroPriceOn, where -1 prints zero
        // prices and 0 leaves them blank.
        QTest::addColumn<SlipChange>("change");
        QTest::addColumn<int>("dateStyle");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("zeroPrices");
        QTest::newRow("fixed slip") << SlipChange() << 0 << 0 << -1;
        QTest::newRow("zero prices not printed") << SlipChange() << 0 << 0 << 0;
        QTest::newRow("era year") << SlipChange() << 1 << 0 << -1;
        QTest::newRow("era letter, Heisei") << SlipChange() << 2 << 0 << -1;
        QTest::newRow("era letter, Reiwa")
            << SlipChange([](SlipBuffer& s) { s.Head.DenpyouDate[0] = QStringLiteral("20250115"); }) << 2 << 0 << -1;
        QTest::newRow("year 2000 in two digits")
            << SlipChange([](SlipBuffer& s) { s.Head.DenpyouDate[0] = QStringLiteral("20000301"); }) << 0 << 0 << -1;
        QTest::newRow("partners from the slip") << SlipChange() << 0 << 1 << -1;
        QTest::newRow("no partner source") << SlipChange() << 0 << 2 << -1;
        QTest::newRow("order number box 2 is no goods text") << SlipChange([](SlipBuffer& s) {
            printfixture::setText(s, Meisai, 4, 1, 1, QStringLiteral("P99"));
            printfixture::setAmount(s, Meisai, 4, 5, QStringLiteral("2"));
            s.Head.MeisaiCount = 5;
        }) << 0 << 0 << -1;
        QTest::newRow("model number alone is a goods text") << SlipChange([](SlipBuffer& s) {
            printfixture::setText(s, Meisai, 4, 4, 0, QStringLiteral("M-2"));
            printfixture::setAmount(s, Meisai, 4, 5, QStringLiteral("2"));
        }) << 0 << 0 << -1;
        QTest::newRow("unit prices") << SlipChange([](SlipBuffer& s) {
            printfixture::setAmount(s, Meisai, 0, 6, QStringLiteral("1500.5"));
            printfixture::setAmount(s, Meisai, 1, 6, QStringLiteral("0.05"));
            printfixture::setAmount(s, Meisai, 3, 6, QStringLiteral("9999999.99"));
        }) << 0 << 0 << -1;
        // Values wider than their columns: whatever the printer does with them, the image must
        // draw the same cells.
        QTest::newRow("amounts too large for their columns") << SlipChange([](SlipBuffer& s) {
            printfixture::setAmount(s, Meisai, 0, 7, QStringLiteral("12345678901"));
            printfixture::setAmount(s, Meisai, 0, 5, QStringLiteral("1234567"));
            printfixture::setAmount(s, Head2, 0, 2, QStringLiteral("99999999999"));
        }) << 0 << 0 << -1;
        // 20140230 is not a calendar date; both sides must treat it the same way under the
        // era-letter style.
        QTest::newRow("invalid date") << SlipChange([](SlipBuffer& s) {
            s.Head.DenpyouDate[0] = QStringLiteral("20140230");
        }) << 2 << 0 << -1;
    }

    // Every setting is written to shared state before either side runs, so the printer and the
    // drawer read the same values. Paper comes from printed(), and the image is brought back to
    // paper columns before the sorted comparison.
    void dataModeMatchesThePrinter() {
        QFETCH(SlipChange, change);
        QFETCH(int, dateStyle);
        QFETCH(int, priority);
        QFETCH(int, zeroPrices);
        printing::state().Positions.DPrintYmdKind(0, 12) = qint16(dateStyle);
        slipmodel::state().LayOutHeader.TorihikisakiPriority = qint16(priority);
        slipmodel::state().LayOutHeader.PrintZeroPriceOn = qint16(zeroPrices);
        SlipBuffer slip = printfixture::eFormatSlip();
        if (change)
            change(slip);
        const QList<Cell> paper = printed(slip);
        QVERIFY(!paper.isEmpty());
        QCOMPARE(sorted(paperColumns(draw(slip, 12))), sorted(paper));
    }

    // A year part "00" is drawn, as paper prints it.
    void yearZeroIsDrawn() {
        SlipBuffer slip = printfixture::eFormatSlip();
        slip.Head.DenpyouDate[0] = QStringLiteral("20000301");
        QCOMPARE(onLine(draw(slip, 12), 4.7), cellsOf({{54.5, 4.7, "00"}, {57.5, 4.7, "03"}, {60.5, 4.7, "01"}}));
    }

    void zeroPrices_data() {
        QTest::addColumn<int>("zeroPrices");
        QTest::addColumn<QList<Text>>("line1");
        QTest::addColumn<QList<Text>>("total");
        QTest::newRow("printed") << -1 << QList<Text>{{62.2, 13.2, "3"}, {69.2, 13.2, "0"}, {81.2, 13.2, "0"}}
                                 << QList<Text>{{61.2, 23.2, "10"}, {81.2, 23.2, "0"}};
        QTest::newRow("left blank") << 0 << QList<Text>{{62.2, 13.2, "3"}} << QList<Text>{{61.2, 23.2, "10"}};
    }
    void zeroPrices() {
        QFETCH(int, zeroPrices);
        QFETCH(QList<Text>, line1);
        QFETCH(QList<Text>, total);
        slipmodel::state().LayOutHeader.PrintZeroPriceOn = qint16(zeroPrices);
        const QList<Cell> drawn = draw(printfixture::eFormatSlip(), 12);
        QCOMPARE(onLine(drawn, 13.2), cellsOf(line1));
        QCOMPARE(onLine(drawn, 23.2), cellsOf(total));
    }

    void noDetailLines() {
        SlipBuffer slip = printfixture::eFormatSlip();
        slip.Head.MeisaiCount = 0;
        const QList<Cell> drawn = draw(slip, 12);
        for (const Cell& c : drawn)
            QVERIFY2(c.line < 10 || c.line > 22, qPrintable(QString::number(c.line)));
        // The total amount 0 stays blank: no line printed its zeros.
        QCOMPARE(onLine(drawn, 23.2), cellsOf({{61.2, 23.2, "10"}}));
        QCOMPARE(onLine(drawn, 22.7).size(), 8);
    }

    void partnerLines_data() {
        QTest::addColumn<int>("priority");
        QTest::addColumn<QList<Text>>("expected");
        QTest::newRow("print settings") << 0 << QList<Text>{{68, 5.2, "取引先名一"}, {68, 6.2, "ﾄﾘﾋｷｻｷ2"}};
        QTest::newRow("the slip's boxes") << 1 << QList<Text>{{68, 5.2, "ｸｲﾙﾛﾘｰ"}, {68, 6.2, "営業部"}};
        QTest::newRow("neither") << 2 << QList<Text>{};
    }
    void partnerLines() {
        QFETCH(int, priority);
        QFETCH(QList<Text>, expected);
        slipmodel::state().LayOutHeader.TorihikisakiPriority = qint16(priority);
        QList<Cell> partners;
        for (const Cell& c : draw(printfixture::eFormatSlip(), 12)) {
            if (c.column >= 68 && c.line >= 5 && c.line <= 7.5)
                partners.append(c);
        }
        QCOMPARE(partners, cellsOf(expected));
    }

    // The image draws with the pattern its opener hands over: print flags, offsets, date style, partner names.
    void patternOfTheOpener() {
        // Only pattern 3 is changed, and the draw call passes 3 as the pattern.
        printfixture::setPartnerNames(3, 12, {QStringLiteral("パターン３")});
        printing::PrintPositionTables& t = printing::state().Positions;
        t.DPrintYmdKind(3, 12) = 2;
        t.DPrintOk(3, 12, 2) = 0;           // 得意先 off
        t.DPrintState_X(3, 12, 14) = 2.54f; // CD one column right
        const QList<Cell> drawn = draw(printfixture::eFormatSlip(), 12, true, 3);
        QCOMPARE(onLine(drawn, 1.2), cellsOf({{71, 1.2, "ﾔﾏﾀﾞ"}}));
        QCOMPARE(onLine(drawn, 4.7), cellsOf({{53.5, 4.7, "H26"}, {57.5, 4.7, "02"}, {60.5, 4.7, "24"}}));
        QCOMPARE(onLine(drawn, 5.2).last(), (Cell{76, 5.2, "３"}));
        QCOMPARE(onLine(drawn, 2.2).last().column, 91.0);
        // Pattern 0 is untouched.
        QCOMPARE(onLine(draw(printfixture::eFormatSlip(), 12, true, 0), 1.2).first(), (Cell{11, 1.2, "ﾃ"}));
    }

    // A slip whose detail records end before the form's lines: the drawer stops there, nothing out of range.
    void detailRecordsMissing() {
        SlipBuffer slip = printfixture::eFormatSlip();
        slip.Meisai.redimPreserve(0, 1);
        preview::RecordingCanvas canvas = canvasOf(12);
        // The drawer is not passed the slip; it reads DispSlipBuffer, so the slip is stored there
        // first.
        slipmodel::state().DispSlipBuffer = slip;
        preview::ImageState st;
        st.target = {&canvas, 12, 0, 10.0f, 6.0f};
        // The drawer itself returns false for the missing records, yet the cells it drew up to
        // that point remain on the canvas.
        QVERIFY(!preview::Fnc_PrintPicDenpyouData_12(st, true, -1));
        const QList<Cell> drawn = drawnCells(canvas);
        QCOMPARE(drawn.last().line, 13.2);
        // The dispatcher still reports the image drawn.
        QVERIFY(!draw(slip, 12).isEmpty());
    }

    // Sample mode (the false argument) draws on a canvas the test owns, so that its drawn lines
    // can be checked afterwards.
    void sampleMode() {
        preview::RecordingCanvas canvas = canvasOf(12);
        const QList<Cell> drawn = draw(printfixture::eFormatSlip(), 12, false, 0, &canvas);
        // Every row but the own slip number, the billing date and the goods number; six lines.
        QCOMPARE(onLine(drawn, 1.2).first(), (Cell{11, 1.2, "*"}));
        QCOMPARE(onLine(drawn, 4.7), cellsOf({{54.5, 4.7, "99"}, {57.5, 4.7, "99"}, {60.5, 4.7, "99"}}));
        QVERIFY(onLine(drawn, 8.2).isEmpty());
        for (int n = 0; n < 6; ++n) {
            // The six detail lines' row B: n = 0 gives 11.2 and n = 5 gives 21.2; the samples sit
            // at image columns (57.2, 63.2, 72.2).
            const double b = 11.2 + 2 * n;
            QCOMPARE(onLine(drawn, b), sorted(cellsOf({{12, b, "99999999"},
                                                       {20, b, "*商品コード2*"},
                                                       {33, b, "* -------- 型番 ------ *"},
                                                       {57.2, b, "999999"},
                                                       {63.2, b, "999999999"},
                                                       {72.2, b, "9999999999"},
                                                       {82, b, "**"},
                                                       {84, b, "*--(2)--*"}})));
        }
        QCOMPARE(onLine(drawn, 23.2), cellsOf({{57.2, 23.2, "999999"}, {72.2, 23.2, "9999999999"}}));
        QCOMPARE(onLine(drawn, 5.2).last(), (Cell{92, 5.2, "*"}));
        // Sample mode draws no lines on the canvas.
        QVERIFY(canvas.lines().isEmpty());
        // The era letter style moves the year one column left.
        printing::state().Positions.DPrintYmdKind(0, 12) = 2;
        QCOMPARE(onLine(draw(printfixture::eFormatSlip(), 12, false), 4.7),
                 cellsOf({{53.5, 4.7, "H99"}, {57.5, 4.7, "99"}, {60.5, 4.7, "99"}}));
    }

    // The layout has 22 + 14 + 14 entries and 6 detail lines. Entry 10 of the detail table has the
    // sample 9999999.99, and imagePosition places it at 63.2, 0.2 right of paper's 63.
    void tableCounts() {
        const slipprinters::LayoutTable& layout = slipprinters::eFormatLayout();
        QCOMPARE(layout.above.size(), std::size_t(22));
        QCOMPARE(layout.detail.size(), std::size_t(14));
        QCOMPARE(layout.below.size(), std::size_t(14));
        QCOMPARE(layout.detailLines, 6);
        QCOMPARE(QString::fromUtf16(layout.detail[10].sample), QStringLiteral("9999999.99"));
        float column = 0;
        float line = 0;
        slipprinters::imagePosition(layout.detail[10], 12, true, true, 0, column, line);
        QCOMPARE(column, 63.2f);
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestPreviewEFormat)
#include "test_preview_e_format.moc"

// The E-format slip printer on the recording printer: every cell of a fixed slip, and the layout's edge cases
// (dates in each style and era, partner lines, slip-number halves, zero and total flags, print flags and offsets).

#include "platform/printer/recording_printer.h"
#include "printing/grid_printer.h"
#include "printing/printing_state.h"
#include "slipprinters/e_format_expected.h"
#include "slipprinters/layout_tables.h"
#include "slipprinters/slip_kinds_fixture.h"
#include "slipprinters/slip_printers.h"

#include <QtTest>

using eformat::Cell;
using eformat::Text;
using platform::printer::RecordingPrinter;

namespace {

// The cells of every visible character of the finished jobs, in printing order.
QList<Cell> printedCells(const RecordingPrinter& printer) {
    // Grid texts of a single space are skipped, so blank padding never becomes a cell; every other
    // text keeps its column, line and text, in the order gridTexts returns them.
    QList<Cell> cells;
    for (const RecordingPrinter::GridText& text : printer.gridTexts()) {
        if (text.text != QLatin1String(" "))
            cells.append({text.column, text.line, text.text});
    }
    return cells;
}

// Lines are compared with exact double equality, so a cell is found only at the very value the
// layout placed, such as 4.7 or 13.2; a cell moved by an offset drops out of the result.
QList<Cell> cellsOnLine(const QList<Cell>& cells, double line) {
    QList<Cell> result;
    for (const Cell& cell : cells) {
        if (cell.line == line)
            result.append(cell);
    }
    return result;
}

// Orders by line, then column, so two lists compare equal whatever order the cells were printed
// in.
QList<Cell> sorted(QList<Cell> cells) {
    std::sort(cells.begin(), cells.end(),
              [](const Cell& a, const Cell& b) { return a.line != b.line ? a.line < b.line : a.column < b.column; });
    return cells;
}

} // namespace

// Each test reads what printer_ recorded; print and printIndirect clear that record first, so a
// test sees only the job it has just run.
class TestSlipPrintersEFormat : public slipkinds::SlipPrinterTest {
    Q_OBJECT

    // The slip window's three calls.
    QList<Cell> print(const slipmodel::SlipBuffer& slip) {
        printer_->clearRecord();
        qint16 code = 0;
        // A failed printer set-up returns no cells, so the test's comparison fails instead of
        // reading an older record.
        if (!slipprinters::Fnc_SetDenpyouPrinter(slip.Head.PrintDenpyou, 0, code, -1))
            return {};
        slipprinters::Fnc_PrintDenpyouData(slip);
        slipprinters::Fnc_PrintEnd();
        return printedCells(*printer_);
    }

    // The slip printer called as the print job never calls it: not straight from the buffer.
    QList<Cell> printIndirect(const slipmodel::SlipBuffer& slip) {
        printer_->clearRecord();
        qint16 code = 0;
        if (!slipprinters::Fnc_SetDenpyouPrinter(slip.Head.PrintDenpyou, 0, code, -1))
            return {};
        // Unlike print, this path ends the page itself with Fnc_PrintNewPage before Fnc_PrintEnd
        // closes the job.
        if (!slipkinds::runSlipPrinter(slip))
            return {};
        printing::Fnc_PrintNewPage();
        slipprinters::Fnc_PrintEnd();
        return printedCells(*printer_);
    }

    slipmodel::DenpyouPrintInfoRecord& setting() {
        // Returns a reference, so a change such as JisyaNoPosition in slipNumberHalves goes
        // straight into the shared state the slip printer reads.
        return slipmodel::state().DenpyouPrintInfo(0, printfixture::EFormatType);
    }

private slots:
    void init() {
        // Runs before every test function, so each test starts from a fresh E-format set-up on the
        // PDF printer.
        startPrinting([] { eformat::setUpEFormatPrint(QStringLiteral("PDF")); });
    }

    void cleanupTestCase() { finishPrinting(); }

    void layoutHasTheFormsValues() {
        const slipprinters::LayoutTable& layout = slipprinters::eFormatLayout();
        // 21 values above the detail block (the year in one of two rows), 14 per line, 14 below.
        QCOMPARE(layout.above.size(), std::size_t(22));
        QCOMPARE(layout.detail.size(), std::size_t(14));
        QCOMPARE(layout.below.size(), std::size_t(14));
        QCOMPARE(layout.detailLines, 6);
        QCOMPARE(layout.partnerLines, 3);
        QCOMPARE(layout.kind, 6);
    }

    void fixedSlipPrintsExactlyItsCells() {
        const QList<Cell> printed = print(printfixture::eFormatSlip());
        // One slip makes one finished job of one page.
        QCOMPARE(printer_->finishedJobs().size(), 1);
        QCOMPARE(printer_->finishedJobs().first().pages.size(), 1);
        QCOMPARE(sorted(printed), sorted(eformat::cellsOf(eformat::fixedSlipTexts())));
        // In the order of the layout table: above, line by line (row A before row B), below.
        QCOMPARE(printed.first(), (Cell{11, 1.2, QStringLiteral("ﾃ")}));
        QCOMPARE(printed.last(), (Cell{17, 28.2, QStringLiteral("行")}));
    }

    void dates_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<Text>>("expected");
        // The month prints at 57.5 and the day at 60.5. The year is placed so that it ends at
        // column 56.5: a two-character year starts at 54.5 (54.5 + 2), and a three-character year
        // with its era letter starts at 53.5 (53.5 + 3).
        const auto dmy = [](double yearColumn, const QString& year, const QString& month, const QString& day) {
            return QList<Text>{{yearColumn, 4.7, year}, {57.5, 4.7, month}, {60.5, 4.7, day}};
        };
        QTest::newRow("Western") << "20140224" << 0 << dmy(54.5, "14", "02", "24");
        QTest::newRow("era year") << "20140224" << 1 << dmy(54.5, "26", "02", "24");
        QTest::newRow("era letter") << "20140224" << 2 << dmy(53.5, "H26", "02", "24");
        QTest::newRow("any other style") << "20140224" << 9 << dmy(53.5, "H26", "02", "24");
        QTest::newRow("last day of Heisei") << "20190430" << 2 << dmy(53.5, "H31", "04", "30");
        QTest::newRow("first day of Reiwa") << "20190501" << 2 << dmy(53.5, "R01", "05", "01");
        QTest::newRow("Reiwa era year") << "20250115" << 1 << dmy(54.5, "07", "01", "15");
        QTest::newRow("Showa") << "19890107" << 2 << dmy(53.5, "S64", "01", "07");
        QTest::newRow("invalid") << "20140230" << 0 << QList<Text>{};
        QTest::newRow("blank") << "        " << 2 << QList<Text>{};
    }

    void dates() {
        QFETCH(QString, stored);
        QFETCH(int, style);
        QFETCH(QList<Text>, expected);
        // The date style is kept per printer and slip type. 12 is the type the E-format slip
        // prints as, the same number twoSlipsAreTwoJobs passes to Fnc_SetDenpyouPrinter.
        printing::state().Positions.DPrintYmdKind(0, 12) = qint16(style);
        slipmodel::SlipBuffer slip = printfixture::eFormatSlip();
        slip.Head.DenpyouDate[0] = stored;
        QCOMPARE(cellsOnLine(print(slip), 4.7), eformat::cellsOf(expected));
    }

    void billingDate_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("text");
        // Unlike the slip date, the billing date is one text with slashes, and the Western style
        // keeps all four digits of the year.
        QTest::newRow("Western") << 0 << "2025/01/15";
        QTest::newRow("era year") << 1 << "07/01/15";
        QTest::newRow("era letter") << 2 << "R07/01/15";
        QTest::newRow("other") << 3 << "R07/01/15";
    }

    // Only when not printing straight from the buffer, at column 83 of line 8.2; its print item (30) is off by
    // default.
    void billingDate() {
        QFETCH(int, style);
        QFETCH(QString, text);
        printing::state().Positions.DPrintYmdKind(0, 12) = qint16(style);
        QVERIFY(cellsOnLine(printIndirect(printfixture::eFormatSlip()), 8.2).isEmpty());
        printing::state().Positions.DPrintOk(0, 12, 30) = -1;
        QCOMPARE(cellsOnLine(printIndirect(printfixture::eFormatSlip()), 8.2), eformat::cellsOf({{83, 8.2, text}}));
        QVERIFY(cellsOnLine(print(printfixture::eFormatSlip()), 8.2).isEmpty());
    }

    void partnerLines_data() {
        QTest::addColumn<int>("priority");
        QTest::addColumn<QList<Text>>("expected");
        QTest::newRow("print settings") << 0 << QList<Text>{{68, 5.2, "取引先名一"}, {68, 6.2, "ﾄﾘﾋｷｻｷ2"}};
        QTest::newRow("the slip's partner item, third box empty")
            << 1 << QList<Text>{{68, 5.2, "ｸｲﾙﾛﾘｰ"}, {68, 6.2, "営業部"}};
        QTest::newRow("none") << 2 << QList<Text>{};
    }

    void partnerLines() {
        QFETCH(int, priority);
        QFETCH(QList<Text>, expected);
        slipmodel::state().LayOutHeader.TorihikisakiPriority = qint16(priority);
        QList<Cell> partner;
        for (const Cell& cell : print(printfixture::eFormatSlip())) {
            if (cell.column >= 68 && cell.line >= 5.2 && cell.line <= 7.2)
                partner.append(cell);
        }
        QCOMPARE(partner, eformat::cellsOf(expected));
    }

    void slipNumberHalves_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QList<Text>>("expected");
        // The number is split into two four-character halves on consecutive lines. Position 0 puts
        // them at 2.2 and 3.2, and position 1 at 26.2 and 27.2. "123" fills only the first line. "
        // 98765 " is trimmed to "98765", which gives "9876" and "5".
        QTest::newRow("head") << 0 << "12345678" << QList<Text>{{6, 2.2, "1234"}, {6, 3.2, "5678"}};
        QTest::newRow("foot") << 1 << "12345678" << QList<Text>{{6, 26.2, "1234"}, {6, 27.2, "5678"}};
        QTest::newRow("nowhere") << 2 << "12345678" << QList<Text>{};
        QTest::newRow("short number") << 0 << "123" << QList<Text>{{6, 2.2, "123"}};
        QTest::newRow("trimmed") << 1 << "  98765 " << QList<Text>{{6, 26.2, "9876"}, {6, 27.2, "5"}};
    }

    void slipNumberHalves() {
        QFETCH(int, position);
        QFETCH(QString, number);
        QFETCH(QList<Text>, expected);
        setting().JisyaNoPosition = position;
        printing::state().Positions.DPrintOk(0, 12, 0) = -1; // off by default
        slipmodel::SlipBuffer slip = printfixture::eFormatSlip();
        slip.Head.JisyaDenpyouNo = slipmodel::fixedString(number, 10);
        QList<Cell> halves;
        // The halves print at column 6, so cells left of column 10 are taken as the slip-number
        // halves.
        for (const Cell& cell : printIndirect(slip)) {
            if (cell.column < 10)
                halves.append(cell);
        }
        QCOMPARE(halves, eformat::cellsOf(expected));
        // Straight from the buffer, as the print job prints, the own slip number never prints.
        for (const Cell& cell : print(slip))
            QVERIFY(cell.column >= 10);
    }

    void zeroPricesFollowTheSetting() {
        slipmodel::state().LayOutHeader.PrintZeroPriceOn = 0;
        const QList<Cell> printed = print(printfixture::eFormatSlip());
        QCOMPARE(cellsOnLine(printed, 13.2), eformat::cellsOf({{62, 13.2, "3"}}));
        QCOMPARE(cellsOnLine(printed, 23.2), eformat::cellsOf({{61, 23.2, "10"}}));
    }

    void zeroTotalStaysBlankWithoutPrintedZeros() {
        // No line has both a description and a quantity: line 0 loses its quantity, line 1 its goods name.
        slipmodel::SlipBuffer slip = printfixture::eFormatSlip();
        printfixture::setAmount(slip, slipmodel::Meisai, 0, 5, QStringLiteral("0"));
        printfixture::setText(slip, slipmodel::Meisai, 1, 3, 0, QString());
        const QList<Cell> printed = print(slip);
        QCOMPARE(
            cellsOnLine(printed, 11.2),
            eformat::cellsOf(
                {{12, 11.2, "P02"}, {33, 11.2, "TV-32"}, {68, 11.2, "125"}, {80, 11.2, "25"}, {84, 11.2, "ｼﾞｮｳﾀｲ"}}));
        QCOMPARE(cellsOnLine(printed, 13.2), eformat::cellsOf({{62, 13.2, "3"}}));
        QCOMPARE(cellsOnLine(printed, 23.2), eformat::cellsOf({{61, 23.2, "10"}}));
    }

    // The description of a line counts whether or not its own item is switched on.
    void itemSwitchedOffStillDescribesItsLine() {
        printing::state().Positions.DPrintOk(0, 12, 18) = 0; // 商品名
        const QList<Cell> printed = print(printfixture::eFormatSlip());
        QVERIFY(cellsOnLine(printed, 12.2).isEmpty());
        QCOMPARE(cellsOnLine(printed, 13.2), eformat::cellsOf({{62, 13.2, "3"}, {69, 13.2, "0"}, {81, 13.2, "0"}}));
    }

    void offsetsAndMargins() {
        printing::PrintPositionTables& t = printing::state().Positions;
        // Item 18 moves by 1.2 mm plus the page's 1.3 mm, 2.5 mm in all: 2.5 × 0.39375 = 0.984375
        // columns. The item's -5 mm is -5 × 0.23625 = -1.18125 lines.
        t.DPrintState_X(0, 12, 18) = 1.2f; // 商品名: 1.2 mm right
        t.DPrintStateM_X(0, 12) = 1.3f;    // page: 1.3 mm right
        t.DPrintState_Y(0, 12, 18) = -5.0f;
        const QList<Cell> printed = print(printfixture::eFormatSlip());
        // A millimetre of the grid is 0.039375 inch: 0.39375 columns, 0.23625 lines.
        const auto at = [&](const QString& ch, double column, double line) {
            for (const Cell& cell : printed) {
                // A tolerance of 0.0015 absorbs floating-point rounding of the shifted positions.
                if (cell.ch == ch && std::abs(cell.column - column) < 0.0015 && std::abs(cell.line - line) < 0.0015)
                    return true;
            }
            return false;
        };
        QVERIFY(at(QStringLiteral("テ"), 33 + 2.5 * 0.39375, 10.2 - 5 * 0.23625));
        QVERIFY(at(QStringLiteral("ラ"), 33 + 2.5 * 0.39375, 12.2 - 5 * 0.23625));
        QVERIFY(at(QStringLiteral("ﾃ"), 11 + 1.3 * 0.39375, 1.2));
    }

    // Each set-up, data and end cycle must finish its own job, two of one page each, and nothing
    // may carry over from the first slip into the second.
    void twoSlipsAreTwoJobs() {
        qint16 code = 0;
        printer_->clearRecord();
        for (int i = 0; i < 2; ++i) {
            QVERIFY(slipprinters::Fnc_SetDenpyouPrinter(12, 0, code, -1));
            QVERIFY(slipprinters::Fnc_PrintDenpyouData(printfixture::eFormatSlip()));
            QVERIFY(slipprinters::Fnc_PrintEnd());
        }
        QCOMPARE(printer_->finishedJobs().size(), 2);
        QCOMPARE(printer_->finishedJobs()[0].pages.size(), 1);
        QCOMPARE(printer_->finishedJobs()[1].pages.size(), 1);
    }

    // A slot the position tables do not hold stops the slip printer at that item: what came before stays.
    void damagedItemPositionsStopTheSlip() {
        const slipmodel::SlipBuffer slip = printfixture::eFormatSlip();
        // 6 is the layout's kind, as layoutHasTheFormsValues checks, and -1 is a start position
        // the tables do not hold for that item.
        slipmodel::state().Head1StartPos(6, 7) = -1; // 発注者
        printer_->clearRecord();
        qint16 code = 0;
        QVERIFY(slipprinters::Fnc_SetDenpyouPrinter(12, 0, code, -1));
        // Fnc_PrintDenpyouData_12 is called here without Fnc_PrintDenpyouData, so the print type
        // is put into the printing state by hand.
        printing::state().PrnPrintDenpyou = 12;
        QVERIFY(!slipprinters::Fnc_PrintDenpyouData_12(slipprinters::slipSourceOf(slip), 12, true, -1));
        // A pattern outside the print settings fails before anything is placed.
        QVERIFY(!slipprinters::Fnc_PrintDenpyouData_12(slipprinters::slipSourceOf(slip), 12, true, 11));
        QVERIFY(printing::Fnc_PrintNewPage());
        QVERIFY(slipprinters::Fnc_PrintEnd());
        QCOMPARE(printedCells(*printer_), eformat::cellsOf({{11, 1.2, QStringLiteral("ﾃｽﾄ商事")}}));
    }
};

QTEST_GUILESS_MAIN(TestSlipPrintersEFormat)
#include "test_slipprinters_e_format.moc"

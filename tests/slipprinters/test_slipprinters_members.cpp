// The slip printers as members of the print road: which printer serves which print form type, what a type
// without a printer of its own does, and how every printer ends when a run-time error stops it.

#include "slipprinters/layout_tables.h"
#include "slipprinters/slip_kinds_fixture.h"

#include <QtTest>

using namespace slipkinds;
using platform::printer::RecordingPrinter;
using slipprinters::SlipPrinter;

using LayoutOf = const slipprinters::LayoutTable& (*)();

Q_DECLARE_METATYPE(SlipPrinter)
Q_DECLARE_METATYPE(LayoutOf)

class TestSlipPrintersMembers : public SlipPrinterTest {
    Q_OBJECT

    static void members(bool withNone) {
        QTest::addColumn<int>("type");
        QTest::addColumn<SlipPrinter>("printer");
        const QList<std::pair<int, SlipPrinter>> table = {
            {0, &slipprinters::Fnc_PrintDenpyouData_0},   {1, &slipprinters::Fnc_PrintDenpyouData_0},
            {2, &slipprinters::Fnc_PrintDenpyouData_2},   {3, &slipprinters::Fnc_PrintDenpyouData_0},
            {4, &slipprinters::Fnc_PrintDenpyouData_0},   {5, &slipprinters::Fnc_PrintDenpyouData_0},
            {6, &slipprinters::Fnc_PrintDenpyouData_2},   {7, &slipprinters::Fnc_PrintDenpyouData_7},
            {8, &slipprinters::Fnc_PrintDenpyouData_8},   {9, &slipprinters::Fnc_PrintDenpyouData_9},
            {10, &slipprinters::Fnc_PrintDenpyouData_10}, {11, &slipprinters::Fnc_PrintDenpyouData_11},
            {12, &slipprinters::Fnc_PrintDenpyouData_12}, {13, &slipprinters::Fnc_PrintDenpyouData_13},
            {14, &slipprinters::Fnc_PrintDenpyouData_14}, {15, &slipprinters::Fnc_PrintDenpyouData_0},
        };
        for (const auto& [type, printer] : table)
            QTest::addRow("type %d", type) << type << printer;
        if (withNone) {
            for (int type : {16, 17, -1, 100})
                QTest::addRow("type %d", type) << type << SlipPrinter(nullptr);
        }
    }

private slots:
    void init() { startPrinting(); }
    void cleanupTestCase() { finishPrinting(); }

    void printerOfEachType_data() { members(true); }

    void printerOfEachType() {
        QFETCH(int, type);
        QFETCH(SlipPrinter, printer);
        QVERIFY(slipprinters::slipPrinterOfType(type) == printer);
    }

    // The constants of each layout and the number of its rows above, in and below the detail block.
    void layoutConstants_data() {
        QTest::addColumn<LayoutOf>("layout");
        QTest::addColumn<QList<int>>("constants"); // kind, partner item, partner lines, detail lines, rows
        QTest::newRow("department store")
            << LayoutOf(&slipprinters::deptStoreLayout) << QList<int>{0, 7, 3, 5, 23, 19, 31};
        QTest::newRow("six lines") << LayoutOf(&slipprinters::deptSixLineLayout) << QList<int>{0, 7, 2, 6, 19, 19, 37};
        QTest::newRow("type II") << LayoutOf(&slipprinters::deptTypeTwoLayout) << QList<int>{1, 14, 2, 8, 29, 17, 30};
        QTest::newRow("furniture") << LayoutOf(&slipprinters::furnitureLayout) << QList<int>{2, 8, 3, 6, 20, 15, 16};
        QTest::newRow("confectionery") << LayoutOf(&slipprinters::confectioneryLayout)
                                       << QList<int>{3, 7, 3, 6, 20, 20, 15};
        QTest::newRow("cross-industry") << LayoutOf(&slipprinters::crossIndustryLayout)
                                        << QList<int>{4, 6, 3, 8, 23, 12, 10};
        QTest::newRow("C format") << LayoutOf(&slipprinters::cFormatLayout) << QList<int>{5, 2, 5, 6, 21, 12, 10};
        QTest::newRow("sports I") << LayoutOf(&slipprinters::sportsOneLayout) << QList<int>{7, 5, 6, 8, 21, 13, 15};
        QTest::newRow("sports II") << LayoutOf(&slipprinters::sportsTwoLayout) << QList<int>{8, 5, 6, 8, 21, 19, 15};
    }

    void layoutConstants() {
        QFETCH(LayoutOf, layout);
        QFETCH(QList<int>, constants);
        const slipprinters::LayoutTable& l = layout();
        const QList<int> actual{l.kind,
                                l.partnerItem,
                                l.partnerLines,
                                l.detailLines,
                                int(l.above.size()),
                                int(l.detail.size()),
                                int(l.below.size())};
        QCOMPARE(actual, constants);
        // The six-line form of the department-store slip prints one line more.
        QCOMPARE(slipprinters::detailLinesOf(l, 15), l.kind == 0 && l.detailLines == 5 ? 6 : l.detailLines);
    }

    // A type without a printer of its own places nothing; the print job still ends the page and reports True,
    // and a page without output makes no job.
    void typeWithoutPrinter() {
        slipmodel::SlipBuffer slip;
        slip.Head.PrintDenpyou = 16;
        slip.Meisai.redim(0, 5);
        qint16 code = 0;
        QVERIFY(slipprinters::Fnc_SetDenpyouPrinter(16, 0, code, -1));
        QVERIFY(slipprinters::printSlipOfType(slipprinters::slipSourceOf(slip), 16, true, -1));
        QVERIFY(slipprinters::Fnc_PrintDenpyouData(slip));
        QVERIFY(slipprinters::Fnc_PrintEnd());
        QVERIFY(printedCells(*printer_).isEmpty());
        QVERIFY(printer_->finishedJobs().isEmpty());
    }

    // A blank slip of each type, with the own slip number, the master codes and the billing date asked for,
    // prints nothing but the department-store forms' titles and reaches its end.
    void blankSlipReachesTheEnd_data() { members(false); }

    void blankSlipReachesTheEnd() {
        QFETCH(int, type);
        QFETCH(SlipPrinter, printer);
        const SlipBuffer slip = printfixture::blankSlip(qint16(type));
        printing::PrintingState& job = printing::state();
        qint16 code = 0;
        QVERIFY(slipprinters::Fnc_SetDenpyouPrinter(type, 0, code, -1));
        job.PrnPrintDenpyou = type;
        slipmodel::state().LayOutHeader.TorihikisakiPriority = 2;
        QVERIFY(printer(slipprinters::slipSourceOf(slip), qint16(type), false, -1));
        QVERIFY(printing::Fnc_PrintNewPage());
        QVERIFY(slipprinters::Fnc_PrintEnd());
        QString printed;
        for (const Cell& cell : printedCells(*printer_))
            printed += cell.ch;
        static const QHash<int, QString> titles = {{0, "仕入伝票買取5行"},
                                                   {1, "仕入伝票委託5行"},
                                                   {2, "仕入伝票委託6行"},
                                                   {3, "仕入伝票買取5行外税文字なし"},
                                                   {4, "仕入伝票委託5行外税文字なし"},
                                                   {5, "仕入伝票買取5行外税文字あり"},
                                                   {6, "仕入伝票買取6行"},
                                                   {15, "百貨店統一伝票仕入伝票6行"}};
        QCOMPARE(printed, titles.value(type));
    }

    // A slot the position tables do not hold stops a printer at that item with False; what came before stays on
    // the page. A printer pattern outside the print settings stops it before anything is placed.
    void runTimeErrorStopsThePrinter_data() { members(false); }

    void runTimeErrorStopsThePrinter() {
        QFETCH(int, type);
        QFETCH(SlipPrinter, printer);
        SlipBuffer slip = printfixture::blankSlip(qint16(type));
        const qint32 kind = slip.Head.DenpyouKind;
        printing::PrintingState& job = printing::state();
        qint16 code = 0;
        QVERIFY(slipprinters::Fnc_SetDenpyouPrinter(type, 0, code, -1));
        job.PrnPrintDenpyou = type;
        const slipprinters::SlipSource source = slipprinters::slipSourceOf(slip);
        QVERIFY(!printer(source, qint16(type), true, 11));
        QVERIFY(printer(source, qint16(type), true, -1));
        for (int item = 0; item <= 50; ++item)
            slipmodel::state().Head2StartPos(kind, item) = -1;
        QVERIFY(!printer(source, qint16(type), true, -1));
        QVERIFY(printing::Fnc_PrintNewPage());
        QVERIFY(slipprinters::Fnc_PrintEnd());
    }
};

QTEST_GUILESS_MAIN(TestSlipPrintersMembers)
#include "test_slipprinters_members.moc"

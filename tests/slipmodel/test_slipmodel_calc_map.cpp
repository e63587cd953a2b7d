#include "slipmodel/calc_item_map.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts_state.h"
#include "slipmodel/tables/std_layouts.h"

#include <QtTest>

using namespace slipmodel;

namespace {

void enableKinds(std::initializer_list<int> kinds) {
    SlipModelState& s = state();
    for (int k = -1; k <= 10; ++k)
        s.UseDenpyouKind[k] = false;
    for (int k : kinds)
        s.UseDenpyouKind[k] = true;
}

// Every entry of a map, for comparing whole maps.
QList<int> flatten(CalcItemMap m) {
    QList<int> out{m.UnitCount, m.UnitSumFlag};
    for (int f = 0; f < CalcFieldCount; ++f) {
        if (qint16* v = calcScalarField(m, CalcField(f))) {
            out.append(*v);
        } else {
            const platform::vb::Array<qint16>& a = *calcUnitField(m, CalcField(f));
            out.append(a.isAllocated() ? a.count() : -99);
            for (qint16 v : a)
                out.append(v);
        }
    }
    return out;
}

} // namespace

class TestCalcMap : public QObject {
    Q_OBJECT

private slots:
    void init() {
        resetState();
        setAllStdDataLayOuts();
    }

    void tableShapes() {
        for (int k = 0; k <= 8; ++k) {
            QVERIFY(calcDefaultKind(k));
            QVERIFY(calcGoverningTable(k).count > 0);
        }
        QVERIFY(!calcDefaultKind(9));
        const int governing[] = {14, 16, 14, 9, 8, 7, 4, 5, 6};
        for (int k = 0; k <= 8; ++k)
            QCOMPARE(calcGoverningTable(k).count, governing[k]);
    }

    void kind6Defaults() {
        enableKinds({6});
        QVERIFY(Fnc_SetStdCalcItemMap());
        CalcItemMap& m = state().CalcItemMaps[6];
        QCOMPARE(m.UnitCount, qint16(1));
        QCOMPARE(m.QtyItem[0], qint16(5));
        QCOMPARE(m.SellPriceItem[0], qint16(6));
        QCOMPARE(m.SellAmountItem[0], qint16(7));
        QCOMPARE(m.TotalQtyItem[0], qint16(1));
        QCOMPARE(m.SellTotalItem, qint16(2));
        QCOMPARE(m.SellTotalSource[0], qint16(7));
        QCOMPARE(m.CostPriceItem[0], qint16(-1));
        QCOMPARE(m.TaxTotalItem, qint16(-1));
        QCOMPARE(m.SpareTotalItem, qint16(-1));
        // Disabled kinds stay empty.
        QCOMPARE(state().CalcItemMaps[0].UnitCount, qint16(0));
        QVERIFY(!state().CalcItemMaps[0].QtyItem.isAllocated());
    }

    // A sample of the typed-in defaults of every kind (field, unit, value).
    void defaultsSample_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("value");
        auto row = [](const char* name, int k, CalcField f, int u, int v) {
            QTest::newRow(name) << k << int(f) << u << v;
        };
        row("0 corr cost amount", 0, CalcField::CorrCostAmountItem, 0, 8);
        row("0 corr sell total", 0, CalcField::CorrSellTotalItem, 0, 8);
        row("0 corr sell source", 0, CalcField::CorrSellTotalSource, 0, 12);
        row("0 tax", 0, CalcField::TaxTotalItem, 0, -1);
        row("1 qty", 1, CalcField::QtyItem, 0, 3);
        row("1 corr qty", 1, CalcField::CorrQtyItem, 0, 5);
        row("1 corr sell total", 1, CalcField::CorrSellTotalItem, 0, 9);
        row("1 tax", 1, CalcField::TaxTotalItem, 0, 5);
        row("1 net", 1, CalcField::NetTotalItem, 0, 8);
        row("2 cost total", 2, CalcField::CostTotalItem, 0, 4);
        row("2 corr cost source", 2, CalcField::CorrCostTotalSource, 0, 7);
        row("2 sell total", 2, CalcField::SellTotalItem, 0, 6);
        row("3 corr sell amount", 3, CalcField::CorrSellAmountItem, 1, 12);
        row("3 cost price", 3, CalcField::CostPriceItem, 2, -1);
        row("4 factor", 4, CalcField::FactorItem, 0, 2);
        row("4 delivered", 4, CalcField::DeliveredQtyItem, 0, 5);
        row("4 total product", 4, CalcField::TotalQtyProductItem, 0, 2);
        row("4 total delivered", 4, CalcField::TotalDeliveredQtyItem, 0, 3);
        row("5 cost price", 5, CalcField::CostPriceItem, 0, 4);
        row("5 corr cost price", 5, CalcField::CorrCostPriceItem, 0, -1);
        row("5 cost total", 5, CalcField::CostTotalItem, 0, 2);
        row("5 sell total", 5, CalcField::SellTotalItem, 0, 3);
        row("7 sell price", 7, CalcField::SellPriceItem, 0, 8);
        row("7 total qty", 7, CalcField::TotalQtyItem, 0, -1);
        row("7 sell total", 7, CalcField::SellTotalItem, 0, 9);
        row("8 sell source", 8, CalcField::SellTotalSource, 3, 15);
        row("8 qty", 8, CalcField::QtyItem, 1, 6);
    }
    void defaultsSample() {
        QFETCH(int, kind);
        QFETCH(int, field);
        QFETCH(int, unit);
        QFETCH(int, value);
        enableKinds({0, 1, 2, 3, 4, 5, 6, 7, 8});
        QVERIFY(Fnc_SetStdCalcItemMap());
        CalcItemMap& m = state().CalcItemMaps[kind];
        if (qint16* v = calcScalarField(m, CalcField(field)))
            QCOMPARE(int(*v), value);
        else
            QCOMPARE(int((*calcUnitField(m, CalcField(field)))[unit]), value);
    }

    void multiUnitDefaults() {
        enableKinds({3, 8});
        QVERIFY(Fnc_SetStdCalcItemMap());
        const CalcItemMap& m3 = state().CalcItemMaps[3];
        QCOMPARE(m3.UnitCount, qint16(3));
        QCOMPARE(m3.QtyItem[2], qint16(9));
        QCOMPARE(m3.FactorItem[1], qint16(-110));
        QCOMPARE(m3.FactorItem[2], qint16(-112));
        QCOMPARE(m3.SellAmountItem[2], qint16(13));
        QCOMPARE(m3.TotalQtyItem[1], qint16(8));
        QCOMPARE(m3.SellTotalItem, qint16(10));
        QCOMPARE(m3.CorrSellTotalItem, qint16(11));
        QCOMPARE(m3.QtyItem.ubound(), 2);
        const CalcItemMap& m8 = state().CalcItemMaps[8];
        QCOMPARE(m8.UnitCount, qint16(4));
        QCOMPARE(m8.UnitSumFlag, qint16(1));
        QCOMPARE(m8.QtyItem[3], qint16(10));
        QCOMPARE(m8.QtyProductItem[3], qint16(11));
        QCOMPARE(m8.TaxTotalItem, qint16(8));
        QCOMPARE(m8.NetTotalItem, qint16(7));
    }

    void adjustWithStandardLayoutsKeepsDefaults() {
        enableKinds({0, 1, 2, 3, 4, 5, 6, 7, 8});
        QVERIFY(Fnc_SetStdCalcItemMap());
        QList<QList<int>> before;
        for (int k = 0; k <= 8; ++k)
            before.append(flatten(state().CalcItemMaps[k]));
        QVERIFY(Fnc_AdjustCalcItemMap(0));
        for (int k = 0; k <= 8; ++k) {
            if (k == 4)
                continue;
            QCOMPARE(flatten(state().CalcItemMaps[k]), before[k]);
        }
        // Kind 4's delivered quantity is not calculated with the standard layout.
        QCOMPARE(state().CalcItemMaps[4].DeliveredQtyItem[0], qint16(-1));
        QCOMPARE(state().CalcItemMaps[4].QtyProductItem[0], qint16(4));
    }

    void switchingKind6TotalOff() {
        enableKinds({6});
        QVERIFY(Fnc_SetStdCalcItemMap());
        QVERIFY(Fnc_AdjustCalcItemMap(1));
        CalcItemMap expected = state().CalcItemMaps[6];
        expected.SellTotalItem = -1;
        expected.SellTotalSource[0] = -1;

        state().DataLayOutItemLists(6, 1).Items[39].AutoCalcOn = 0;
        QVERIFY(Fnc_AdjustCalcItemMap(1));
        QCOMPARE(flatten(state().CalcItemMaps[6]), flatten(expected));

        state().DataLayOutItemLists(6, 1).Items[39].AutoCalcOn = -1;
        QVERIFY(Fnc_AdjustCalcItemMap(1));
        QCOMPARE(state().CalcItemMaps[6].SellTotalItem, qint16(2));
        QCOMPARE(state().CalcItemMaps[6].SellTotalSource[0], qint16(7));
    }

    void allowedButOffIsOff() {
        enableKinds({6});
        Fnc_SetStdCalcItemMap();
        DataLayOutItem& amount = state().DataLayOutItemLists(6, 0).Items[28];
        QCOMPARE(Fnc_GetLayOutItemAutoCalc(amount), qint16(-1));
        amount.AutoCalcOn = 0;
        QCOMPARE(Fnc_GetLayOutItemAutoCalc(amount), qint16(0));
        QVERIFY(Fnc_AdjustCalcItemMap(0));
        QCOMPARE(state().CalcItemMaps[6].SellAmountItem[0], qint16(-1));
        // The other style's layout is not consulted.
        QVERIFY(Fnc_AdjustCalcItemMap(1));
        QCOMPARE(state().CalcItemMaps[6].SellAmountItem[0], qint16(7));
    }

    void kind3QuantityTotalsPerUnit() {
        enableKinds({3});
        Fnc_SetStdCalcItemMap();
        state().DataLayOutItemLists(3, 0).Items[47].AutoCalcOn = 0;
        state().DataLayOutItemLists(3, 0).Items[36].AutoCalcOn = 0;
        QVERIFY(Fnc_AdjustCalcItemMap(0));
        const CalcItemMap& m = state().CalcItemMaps[3];
        QCOMPARE(m.TotalQtyItem[0], qint16(7));
        QCOMPARE(m.TotalQtyItem[1], qint16(-1));
        QCOMPARE(m.TotalQtyItem[2], qint16(9));
        for (int u = 0; u < 3; ++u)
            QCOMPARE(m.SellAmountItem[u], qint16(-1));
    }

    void currentStyleFromTheLayoutHeader() {
        enableKinds({6});
        Fnc_SetStdCalcItemMap();
        state().DataLayOutItemLists(6, 1).Items[38].AutoCalcOn = 0;
        QVERIFY(Fnc_AdjustCalcItemMap());
        QCOMPARE(state().CalcItemMaps[6].TotalQtyItem[0], qint16(1));
        state().currentLayOutStyle = [] { return qint16(1); };
        QVERIFY(Fnc_AdjustCalcItemMap());
        QCOMPARE(state().CalcItemMaps[6].TotalQtyItem[0], qint16(-1));
        state().currentLayOutStyle = [] { return qint16(3); };
        QVERIFY(!Fnc_AdjustCalcItemMap());
    }

    void badStyleFails() {
        enableKinds({6});
        Fnc_SetStdCalcItemMap();
        QVERIFY(!Fnc_AdjustCalcItemMap(2));
        QVERIFY(!Fnc_AdjustCalcItemMap(-1));
        // A layout list shorter than its governing items is an error, not a read past the list.
        state().DataLayOutItemLists(6, 0).Items.redim(0, 30);
        QVERIFY(!Fnc_AdjustCalcItemMap(0));
    }
};

QTEST_GUILESS_MAIN(TestCalcMap)
#include "test_slipmodel_calc_map.moc"

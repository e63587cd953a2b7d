// What a change of one box reaches on the slip window, for every slip kind: a detail box's change calculates its
// own line and every total, from all lines of the slip; a header box's or a total's own change calculates nothing.
#include "common/state.h"
#include "slip_window.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/slipmodel_state.h"

#include <QtTest>

using fieldengine::FieldEngine;
using fieldtest::SlipWindow;
using slipwindow::Form1;
namespace ui = platform::ui;

namespace {

// The items a row keys on a line (a count, then a price) and the calculated ones it reads back.
struct Items {
    int count = -1;
    int price = -1;
    int amount = -1;
    int total = -1; // footer item
};

Items itemsOf(int kind) {
    const slipmodel::CalcItemMap& m = slipmodel::state().CalcItemMaps[kind];
    switch (kind) {
    case 3: // pieces, then the typed unit price
        return {m.QtyItem[2], 11, m.SellAmountItem[2], m.SellTotalItem};
    case 4: // delivered pieces at a price
        return {4, 7, m.SellAmountItem[0], m.SellTotalItem};
    case 7:
        return {5, 8, m.SellAmountItem[0], m.SellTotalItem};
    case 8:
        return {11, 14, m.SellAmountItem[0], m.SellTotalItem};
    default:
        return {m.QtyItem[0], m.SellPriceItem[0], m.SellAmountItem[0], m.SellTotalItem};
    }
}

// The number a box shows (thousands commas left out); the empty text for a box without one.
QString numberIn(const ui::TextBox& box) {
    return QString(box.text()).remove(u',').trimmed();
}

} // namespace

class TestFieldEngineReach : public QObject {
    Q_OBJECT

    std::unique_ptr<SlipWindow> w_;
    Form1* f_ = nullptr;
    int kind_ = 0;
    Items items_;

    int meisaiBox(int item, int line) {
        qint32 first = -1, last = -1;
        if (!f_->fields().Fnc_GetBuffNoToTextIndexNo(kind_, slipmodel::Meisai, item, first, last, line))
            return -1;
        return first;
    }
    ui::TextBox& detail(int item, int line) { return (*f_->meisaiBoxes(kind_))(meisaiBox(item, line)); }
    int footerKind() const { return kind_ == 8 ? 7 : kind_; }
    int footerBox(int item) {
        qint32 first = -1, last = -1;
        f_->fields().Fnc_GetBuffNoToTextIndexNo(footerKind(), slipmodel::Head2, item, first, last, 0);
        return first;
    }
    ui::TextBox& total() { return (*f_->head2Boxes(footerKind()))(footerBox(items_.total)); }
    // Keys a box as a setter does: the text written with its change processing, the box then left.
    void keyLine(int line, const QString& count, const QString& price) {
        FieldEngine& e = f_->fields();
        QVERIFY(e.Fnc_SetMeisaiText(meisaiBox(items_.count, line), count, -1, true, true));
        QVERIFY(e.Fnc_SetMeisaiText(meisaiBox(items_.price, line), price, -1, true, true));
    }

private slots:
    void init() { w_ = std::make_unique<SlipWindow>(); }
    void cleanup() {
        f_ = nullptr;
        w_.reset();
    }

    void changeReaches_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("where");
        enum { Line, Header, Total };
        for (int kind = 0; kind <= 8; ++kind) {
            const QByteArray k = "kind " + QByteArray::number(kind);
            QTest::newRow(k + ", a detail line") << kind << int(Line);
            QTest::newRow(k + ", a header box") << kind << int(Header);
            QTest::newRow(k + ", the total") << kind << int(Total);
        }
    }
    void changeReaches() {
        QFETCH(int, kind);
        QFETCH(int, where);
        kind_ = kind;
        f_ = kind == 8 ? &w_->start({7, 8}, 8) : &w_->start({kind}, kind);
        // Prices include tax: a line's net amount and tax add up to its amount, the total of kinds 7 and 8.
        common::state().Setting.TaxPriceMode[kind] = 0;
        items_ = itemsOf(kind);
        QVERIFY(items_.count >= 0 && items_.price >= 0 && items_.amount >= 0 && items_.total >= 0);
        QVERIFY(meisaiBox(items_.amount, 2) >= 0 && footerBox(items_.total) >= 0);

        // Line 0 first, then line 2: the change on line 2 calculates that line, and the total from both lines; line
        // 1 keeps what the new slip gave it.
        const QString line1 = detail(items_.amount, 1).text();
        keyLine(0, QStringLiteral("3"), QStringLiteral("100"));
        keyLine(2, QStringLiteral("10"), QStringLiteral("120"));
        QCOMPARE(numberIn(detail(items_.amount, 0)), QStringLiteral("300"));
        QCOMPARE(numberIn(detail(items_.amount, 2)), QStringLiteral("1200"));
        QCOMPARE(detail(items_.amount, 1).text(), line1);
        QCOMPARE(numberIn(total()), QStringLiteral("1500"));

        FieldEngine& e = f_->fields();
        switch (where) {
        case 0: {
            // A later change on line 0 reaches line 0 and the total again, and leaves line 2 as it stands.
            QVERIFY(e.Fnc_SetMeisaiText(meisaiBox(items_.price, 0), QStringLiteral("50"), -1, true, true));
            QCOMPARE(numberIn(detail(items_.amount, 0)), QStringLiteral("150"));
            QCOMPARE(numberIn(detail(items_.amount, 2)), QStringLiteral("1200"));
            QCOMPARE(numberIn(total()), QStringLiteral("1350"));
            break;
        }
        case 1: {
            // A header box's change calculates nothing: a total written over since stays as written.
            QVERIFY(e.Fnc_SetHead2Text(footerBox(items_.total), QStringLiteral("7"), -1, false, false));
            ui::TextBox& header = (*f_->head1Boxes(footerKind()))(0);
            header.setText(QStringLiteral("1"));
            QCOMPARE(numberIn(total()), QStringLiteral("7"));
            QCOMPARE(numberIn(detail(items_.amount, 2)), QStringLiteral("1200"));
            break;
        }
        default: {
            // Keying the total runs its own change, which calculates nothing; the next change of a detail box
            // writes the total of every line again.
            total().setText(QStringLiteral("7"));
            QCOMPARE(numberIn(total()), QStringLiteral("7"));
            QCOMPARE(numberIn(detail(items_.amount, 0)), QStringLiteral("300"));
            QVERIFY(e.Fnc_SetMeisaiText(meisaiBox(items_.price, 0), QStringLiteral("40"), -1, true, true));
            QCOMPARE(numberIn(detail(items_.amount, 0)), QStringLiteral("120"));
            QCOMPARE(numberIn(total()), QStringLiteral("1320"));
            break;
        }
        }
    }
};

QTEST_MAIN(TestFieldEngineReach)
#include "test_fieldengine_reach.moc"

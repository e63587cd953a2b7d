// The change-time calculations at function level, on slips of every calculating kind held in memory.
#include "common/common_setting.h"
#include "common/state.h"
#include "memory_slip.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/default_items.h"
#include "slipmodel/item_files.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/calculation.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QtTest>
#include <limits>
#include <memory>

using fieldengine::LineValue;
using platform::vb::Currency;
using testsupport::MemorySlip;

namespace {

// Reads a decimal text as a Currency, for the expected values in comparisons; the texts are all
// ASCII, so Latin-1 is enough.
Currency cur(const char* text) {
    return Currency::parse(QString::fromLatin1(text));
}

// Writes the kind's numbered slip option into the common settings. The value is cut to qint16. The
// corrected-total tests set option 7 to 0 or 1.
void setOption(int kind, int option, int value) {
    common::state().Setting.DenpyouOption(kind, option) = qint16(value);
}

// Sets the kind's tax rate and price mode, and the switches for the footer tax total and net
// total. The rows below show what the modes do. Mode 0 takes tax out of the amount: 1000 at 5
// gives 1000*5/105 = 47.619. Mode 1 adds tax on top: 1000*5/100 = 50. Mode 2 leaves the line
// values as they were.
void setTax(int kind, int rate, int priceMode, bool taxTotal = false, bool netTotal = false) {
    common::CommonSetting& s = common::state().Setting;
    s.TaxRate[kind] = Currency::fromInt(rate);
    s.TaxPriceMode[kind] = priceMode;
    s.TaxCalcOn[kind] = taxTotal;
    s.NetCalcOn[kind] = netTotal;
}

} // namespace

// Each slot runs on a MemorySlip of one kind. init rebuilds every kind's state first, so the maps,
// options and tax settings that one slot changes never reach the next.
class TestFieldEngineCalc : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    // Keeps QUILLORY_HOME pointed at home_ until the test object is destroyed. It is made in
    // initTestCase, after home_ has been checked as valid.
    std::unique_ptr<testsupport::EnvGuard> homeGuard_;

    // Every calculating kind enabled, with its standard items, box ranges, map and default settings.
    void setUpKinds(bool writeItemFiles) {
        // Both states start from their resets, so the edits a slot made to CalcItemMaps,
        // DenpyouOption or the tax fields are thrown away.
        slipmodel::resetState();
        common::resetState();
        slipmodel::SlipModelState& s = slipmodel::state();
        // Nine flags, one for each of kinds 0 to 8, so every kind gets its item lists, box ranges
        // and map.
        s.EditionKinds = {true, true, true, true, true, true, true, true, true};
        QVERIFY(slipmodel::Fnc_InitDenpyouKind() == 0);
        QVERIFY(slipmodel::Fnc_SetMeisaiGyouMax());
        QVERIFY(slipmodel::Fnc_SetStdItemInfo());
        const QString data = home_.filePath(QStringLiteral("DATA"));
        QVERIFY(QDir().mkpath(data));
        // Only initTestCase writes the item files into DATA. Every later init reads the same files
        // back, as the start-up would.
        if (writeItemFiles)
            QVERIFY(slipmodel::Fnc_WriteLayOutInfo(data));
        QVERIFY(slipmodel::Fnc_ReadLayOutInfo(data));
        QVERIFY(slipmodel::Fnc_SetStdCalcItemMap());
        // The common settings are read last; the tax settings and options that the slots change
        // live there.
        QVERIFY(common::Fnc_ReadCommonSetting());
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        homeGuard_ = std::make_unique<testsupport::EnvGuard>("QUILLORY_HOME", home_.path().toLocal8Bit());
        setUpKinds(true);
    }

    void init() { setUpKinds(false); }

    // Six factors in each row, and whether Fnc_IsCalcOk accepts them. Take "left to right": 1e8 *
    // 1e8 = 1e16 is already past the Currency range (about 9.22e14) before the 0.0001 comes in. So
    // the row fails, though the full product, 1e12, would fit.
    void guard_data() {
        QTest::addColumn<QStringList>("factors");
        QTest::addColumn<bool>("ok");
        QTest::newRow("ones") << QStringList{"1", "1", "1", "1", "1", "1"} << true;
        QTest::newRow("amount") << QStringList{"12", "1500", "1", "1", "1", "1"} << true;
        QTest::newRow("too large") << QStringList{"999999999999", "99999999", "1", "1", "1", "1"} << false;
        // The largest Currency times five ones stays in range.
        QTest::newRow("largest") << QStringList{"922337203685477.5807", "1", "1", "1", "1", "1"} << true;
        QTest::newRow("left to right") << QStringList{"100000000", "100000000", "0.0001", "1", "1", "1"} << false;
        QTest::newRow("negative") << QStringList{"-922337203685477", "1", "1", "1", "1", "-1"} << true;
        // The same overflow with a 1 between: 1e8 * 1 * 1e8 overflows before the 0.0001 can bring
        // it down.
        QTest::newRow("ones between, too large")
            << QStringList{"100000000", "1", "100000000", "1", "0.0001", "1"} << false;
        // 0.0003 * 0.5 * 3 stays within range however the 4-decimal results are rounded, so the
        // row passes.
        QTest::newRow("rounded small") << QStringList{"0.0003", "1", "0.5", "1", "1", "3"} << true;
        QTest::newRow("minus one") << QStringList{"-1", "1", "-922337203685477.5807", "1", "1", "1"} << true;
    }
    void guard() {
        QFETCH(QStringList, factors);
        QFETCH(bool, ok);
        // The six texts become the six factors, in row order.
        Currency c[6];
        for (int i = 0; i < 6; ++i)
            c[i] = Currency::parse(factors[i]);
        // The yes/no guard must agree with the row's expected result.
        QCOMPARE(fieldengine::Fnc_IsCalcOk(c[0], c[1], c[2], c[3], c[4], c[5]), ok);
        // The guarded product is the plain product, formed left to right, or 0 where that overflows.
        Currency plain;
        try {
            // Currency's operator* is applied pair by pair from the left, and it raises
            // RuntimeError as soon as a step overflows.
            plain = c[0] * c[1] * c[2] * c[3] * c[4] * c[5];
        } catch (const platform::vb::RuntimeError&) {
            // An overflow counts as 0, which is what guardedProduct must return in that case.
            plain = Currency();
        }
        QCOMPARE(fieldengine::calc::guardedProduct({c[0], c[1], c[2], c[3], c[4], c[5]}), plain);
    }

    // Reads operand texts on a kind 6 slip that is still empty.
    void operandTexts() {
        MemorySlip slip(6);
        // The operand numbers -1, -7 and -120 read as empty texts.
        QCOMPARE(fieldengine::operandText(slip, 0, -1), QString());
        QCOMPARE(fieldengine::operandText(slip, 0, -7), QString());
        QCOMPARE(fieldengine::operandText(slip, 0, -120), QString());
        // The operand numbers -100 and -119 read as 50 NUL characters.
        QCOMPARE(fieldengine::operandText(slip, 0, -100), QString(50, QChar(0)));
        QCOMPARE(fieldengine::operandText(slip, 0, -119), QString(50, QChar(0)));
        Currency v;
        // The NUL text is no amount; spaces around the text and thousands separators are accepted.
        QVERIFY(!fieldengine::amountOfText(QString(50, QChar(0)), v));
        QVERIFY(fieldengine::amountOfText(QStringLiteral(" 1,234.5 "), v));
        QCOMPARE(v, cur("1234.5"));
        // errorOf returns the runtime error number that the call raised; "1E20" is past the range
        // and gives 6.
        QCOMPARE(testsupport::errorOf([] {
                     Currency x;
                     fieldengine::amountOfText(QStringLiteral("1E20"), x);
                 }),
                 6);
    }

    // Texts read again, in another order and between others, give the amount they gave the first time; a
    // number out of range raises every time; a text that is no number leaves the value as it was.
    void amountsReadAgain() {
        // A mix of plain numbers, separators, spaces, a sign, an exponent, a currency sign,
        // full-width digits and a word, so that reads that succeed, reads that fail and reads that
        // raise are interleaved.
        const QStringList texts{QStringLiteral("1,234"), QStringLiteral("1234"), QStringLiteral(" 12 "),
                                QStringLiteral("12.5"),  QStringLiteral("-7"),   QStringLiteral("abc"),
                                QStringLiteral("12"),    QStringLiteral("1E3"),  QStringLiteral("0.00005"),
                                QStringLiteral("12,5"),  QStringLiteral("¥12"),  QStringLiteral("１２")};
        // Each text's first result and value. The value starts at 99 each time, so a failed read
        // shows whether it left the value alone.
        QList<std::pair<bool, Currency>> first;
        for (const QString& t : texts) {
            Currency v = cur("99");
            first.append({fieldengine::amountOfText(t, v), v});
        }
        QCOMPARE(first[0].second, cur("1234"));
        QCOMPARE(first[3].second, cur("12.5"));
        QVERIFY(!first[5].first);
        QCOMPARE(first[5].second, cur("99"));
        for (int round = 0; round < 3; ++round) {
            // Round 0 reads all 12 texts from the back. Round 1 reads every second one: 11, 9, 7,
            // 5, 3, 1. Round 2 reads every third: 11, 8, 5, 2. So the neighbours of each text
            // change from round to round.
            for (qsizetype i = texts.size() - 1; i >= 0; i -= 1 + round) {
                Currency v = cur("99");
                QCOMPARE(fieldengine::amountOfText(texts[i], v), first[i].first);
                QCOMPARE(v, first[i].second);
                // Two overflows between reads. Neither a raise nor the read after it may depend on
                // what came before.
                for (int again = 0; again < 2; ++again) {
                    QCOMPARE(testsupport::errorOf([] {
                                 Currency x;
                                 fieldengine::amountOfText(QStringLiteral("1E20"), x);
                             }),
                             6);
                }
            }
        }
    }

    // The text of an amount is its plain text, however often and in whatever order amounts are asked for, also
    // amounts that share a place among the kept texts (raw values 32 apart) and the edges of the range.
    void amountTexts_data() {
        // Raw qint64 values go straight into Currency::fromRaw. The kept texts are compared
        // against a fresh toString each time.
        QTest::addColumn<QList<qint64>>("raws");
        QTest::newRow("zero and small") << QList<qint64>{0, 10000, 0, 10000, 5, -5};
        // 1, 33, 65 and 97 are 32 apart and come back more than once. A text kept for one of them
        // must never be handed out for another.
        QTest::newRow("sharing a place") << QList<qint64>{1, 33, 65, 1, 33, 65, 97, 1};
        QTest::newRow("sign") << QList<qint64>{120000, -120000, 120000, -120000};
        // The largest and smallest raw values, and then 1 after the largest.
        QTest::newRow("edges") << QList<qint64>{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                                                std::numeric_limits<qint64>::max(), 1};
    }
    void amountTexts() {
        QFETCH(QList<qint64>, raws);
        // The second round asks again for values the first round already formatted.
        for (int round = 0; round < 2; ++round) {
            for (const qint64 raw : raws) {
                const Currency value = Currency::fromRaw(raw);
                QCOMPARE(fieldengine::calc::amountText(value), value.toString());
            }
        }
    }

    // The E format: amount = quantity x price, the quantity and amount totals, and the line tax.
    void kind6Line() {
        MemorySlip slip(6);
        QVERIFY(slip.type(0, 5, QStringLiteral("3")));
        QVERIFY(slip.type(0, 6, QStringLiteral("100")));
        QVERIFY(slip.type(2, 5, QStringLiteral("12")));
        QVERIFY(slip.type(2, 6, QStringLiteral("1,500")));
        QCOMPARE(slip.meisai(2, 7), QStringLiteral("18,000"));
        QCOMPARE(slip.head2(1), QStringLiteral("15"));
        QCOMPARE(slip.head2(2), QStringLiteral("18,300"));
        QCOMPARE(slip.value(LineValue::LineTax, 2), cur("857.1429"));
        QCOMPARE(slip.value(LineValue::LineNetAmount, 2), cur("17142.8571"));
        QCOMPARE(slip.value(LineValue::LineTax, 1), Currency());
        // The typed boxes keep what was typed; only leaving them formats them.
        QCOMPARE(slip.meisai(2, 6), QStringLiteral("1,500"));
        // Typing into the amount replaces it with the computed amount at once.
        QVERIFY(slip.type(2, 7, QStringLiteral("5")));
        QCOMPARE(slip.meisai(2, 7), QStringLiteral("18,000"));
    }

    // Rows for the edge cases. An empty or non-numeric quantity counts as the price alone: 1,500,
    // or 20 with "abc". A quantity with no price gives 0. Decimals: 1.5 x 3.33 = 4.995, shown as
    // "5". The tax is taken from 4.995 itself: 4.995*5/105 = 0.2379, and the net is 4.995 - 0.2379
    // = 4.7571.
    void kind6Edges_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("net");
        QTest::newRow("price without quantity") << ""
                                                << "1,500"
                                                << "1,500"
                                                << "71.4286"
                                                << "1428.5714";
        QTest::newRow("quantity without price") << "12"
                                                << ""
                                                << "0"
                                                << "0"
                                                << "0";
        QTest::newRow("letters") << "abc"
                                 << "20"
                                 << "20"
                                 << "0.9524"
                                 << "19.0476";
        QTest::newRow("decimals") << "1.5"
                                  << "3.33"
                                  << "5"
                                  << "0.2379"
                                  << "4.7571";
        QTest::newRow("negative") << "-2"
                                  << "100"
                                  << "-200"
                                  << "-9.5238"
                                  << "-190.4762";
        // 999999999999 x 99999999 is past the range; the guarded product makes the amount, the tax
        // and the net 0.
        QTest::newRow("overflow guarded") << "999999999999"
                                          << "99999999"
                                          << "0"
                                          << "0"
                                          << "0";
    }
    void kind6Edges() {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        MemorySlip slip(6);
        // The line tax and net are set to 7 and 8 first. The expected values prove that the
        // calculation overwrites them, and the empty-price row proves it writes 0.
        slip.lineValue(LineValue::LineTax, 0) = cur("7");
        slip.lineValue(LineValue::LineNetAmount, 0) = cur("8");
        QVERIFY(slip.type(0, 5, quantity));
        QVERIFY(slip.type(0, 6, price));
        QTEST(slip.meisai(0, 7), "amount");
        QTEST(slip.value(LineValue::LineTax, 0).toString(), "tax");
        QTEST(slip.value(LineValue::LineNetAmount, 0).toString(), "net");
    }

    void taxClasses_data() {
        QTest::addColumn<int>("priceMode");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("net");
        QTest::newRow("prices include tax") << 0 << 5 << "47.619"
                                            << "952.381";
        QTest::newRow("prices exclude tax") << 1 << 5 << "50"
                                            << "1000";
        QTest::newRow("rate 8 excluded") << 1 << 8 << "80"
                                         << "1000";
        QTest::newRow("rate 0") << 0 << 0 << "0"
                                << "1000";
        QTest::newRow("other class keeps values") << 2 << 5 << "7"
                                                  << "8";
    }
    void taxClasses() {
        QFETCH(int, priceMode);
        QFETCH(int, rate);
        setTax(6, rate, priceMode);
        MemorySlip slip(6);
        slip.lineValue(LineValue::LineTax, 1) = cur("7");
        slip.lineValue(LineValue::LineNetAmount, 1) = cur("8");
        QVERIFY(slip.type(1, 5, QStringLiteral("10")));
        QVERIFY(slip.type(1, 6, QStringLiteral("100")));
        QCOMPARE(slip.meisai(1, 7), QStringLiteral("1,000"));
        QTEST(slip.value(LineValue::LineTax, 1).toString(), "tax");
        QTEST(slip.value(LineValue::LineNetAmount, 1).toString(), "net");
    }

    // A rate of -100 divides by zero: the processing ends on that fault, before the amount is written.
    void taxDivisionByZero() {
        // In mode 0 the divisor is 100 + rate. At -100 it is 0, so type returns false, and the
        // amount and the footer quantity total stay empty.
        setTax(6, -100, 0);
        MemorySlip slip(6);
        QVERIFY(!slip.type(0, 5, QStringLiteral("2")));
        QCOMPARE(slip.meisai(0, 7), QString());
        QCOMPARE(slip.head2(1), QString());
    }

    // The footer tax and net totals follow their switches; the line tax is computed regardless.
    void taxTotalSwitches_data() {
        // Kind 1: the footer tax total is item 5 and the net total item 8. With a switch off, the
        // 9 written before stays.
        QTest::addColumn<bool>("taxOn");
        QTest::addColumn<bool>("netOn");
        QTest::addColumn<QString>("taxTotal");
        QTest::addColumn<QString>("netTotal");
        QTest::newRow("both off") << false << false << "9"
                                  << "9";
        QTest::newRow("tax on") << true << false << "48"
                                << "9";
        QTest::newRow("net on") << false << true << "9"
                                << "952";
        QTest::newRow("both on") << true << true << "48"
                                 << "952";
    }
    void taxTotalSwitches() {
        QFETCH(bool, taxOn);
        QFETCH(bool, netOn);
        // At 5 included, 10 x 100 = 1,000 gives a tax of 47.619, shown as 48, and a net of
        // 952.381, shown as 952.
        setTax(1, 5, 0, taxOn, netOn);
        MemorySlip slip(1);
        slip.setHead2Result(5, QStringLiteral("9"));
        slip.setHead2Result(8, QStringLiteral("9"));
        QVERIFY(slip.type(0, 3, QStringLiteral("10")));
        QVERIFY(slip.type(0, 10, QStringLiteral("100")));
        QCOMPARE(slip.meisai(0, 12), QStringLiteral("1,000"));
        QCOMPARE(slip.value(LineValue::LineTax, 0), cur("47.619"));
        QTEST(slip.head2(5), "taxTotal");
        QTEST(slip.head2(8), "netTotal");
    }

    // Corrected quantities: option 0 totals the corrections only, option 1 falls back to the quantity.
    void kind0CorrectedTotals_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("corrected");
        QTest::addColumn<QString>("total");
        QTest::newRow("corrections only") << 0 << true << "8";
        QTest::newRow("with quantities") << 1 << true << "13";
        QTest::newRow("none, corrections only") << 0 << false << "";
        QTest::newRow("none, with quantities") << 1 << false << "";
    }
    void kind0CorrectedTotals() {
        QFETCH(int, option);
        QFETCH(bool, corrected);
        setOption(0, 7, option);
        MemorySlip slip(0);
        QVERIFY(slip.type(0, 5, QStringLiteral("10")));
        if (corrected)
            QVERIFY(slip.type(0, 4, QStringLiteral("8")));
        QVERIFY(slip.type(1, 5, QStringLiteral("5")));
        // The plain quantity total is 10 + 5 whatever the option.
        QCOMPARE(slip.head2(3), QStringLiteral("15"));
        QTEST(slip.head2(4), "total");
    }

    // The corrected cost amount takes the cost unit price (its own corrected price item is the same item).
    void kind0CorrectedAmounts() {
        // Item 9 is 10 x 100 = 1,000 and item 13 is 10 x 150 = 1,500. The corrected amounts follow
        // the correction of 8 in item 4: item 8 = 8 x 100 = 800 and item 12 = 8 x 150 = 1,200.
        // Each of the four is also totalled in the footer.
        MemorySlip slip(0);
        QVERIFY(slip.type(0, 5, QStringLiteral("10")));
        QVERIFY(slip.type(0, 7, QStringLiteral("100")));
        QVERIFY(slip.type(0, 11, QStringLiteral("150")));
        QCOMPARE(slip.meisai(0, 9), QStringLiteral("1,000"));
        QCOMPARE(slip.meisai(0, 13), QStringLiteral("1,500"));
        QCOMPARE(slip.meisai(0, 8), QString());
        QVERIFY(slip.type(0, 4, QStringLiteral("8")));
        QCOMPARE(slip.meisai(0, 8), QStringLiteral("800"));
        QCOMPARE(slip.meisai(0, 12), QStringLiteral("1,200"));
        QCOMPARE(slip.head2(6), QStringLiteral("800"));
        QCOMPARE(slip.head2(8), QStringLiteral("1,200"));
        QCOMPARE(slip.head2(5), QStringLiteral("1,000"));
        QCOMPARE(slip.head2(7), QStringLiteral("1,500"));
        // Clearing the correction blanks both corrected amounts and their footer totals again; it
        // does not leave them at 0.
        QVERIFY(slip.type(0, 4, QString()));
        QCOMPARE(slip.meisai(0, 8), QString());
        QCOMPARE(slip.meisai(0, 12), QString());
        QCOMPARE(slip.head2(6), QString());
        QCOMPARE(slip.head2(8), QString());
    }

    // A map with a quantity-times-factor item: the product counts factor and quantity once in the amount,
    // and a number already in the product's box is kept.
    void quantityFactorMap() {
        // In kind 6's map, item 3 becomes the factor and item 4 the quantity product. Factor 2 and
        // quantity 3 give a product of 6, and the amount is 6 x 100 = 600, not 2 x 3 x 6 x 100. A
        // new quantity of 5 keeps the 6 already in item 4. Clearing item 4 makes it 2 x 5 = 10 and
        // the amount 1,000.
        slipmodel::CalcItemMap& m = slipmodel::state().CalcItemMaps[6];
        m.FactorItem[0] = 3;
        m.QtyProductItem[0] = 4;
        MemorySlip slip(6);
        slip.setMeisaiResult(0, 3, QStringLiteral("2"));
        slip.setMeisaiResult(0, 5, QStringLiteral("3"));
        QVERIFY(slip.type(0, 6, QStringLiteral("100")));
        QCOMPARE(slip.meisai(0, 4), QStringLiteral("6"));
        QCOMPARE(slip.meisai(0, 7), QStringLiteral("600"));
        QVERIFY(slip.type(0, 5, QStringLiteral("5")));
        QCOMPARE(slip.meisai(0, 4), QStringLiteral("6"));
        QCOMPARE(slip.meisai(0, 7), QStringLiteral("600"));
        QVERIFY(slip.type(0, 4, QString()));
        QCOMPARE(slip.meisai(0, 4), QStringLiteral("10"));
        QCOMPARE(slip.meisai(0, 7), QStringLiteral("1,000"));
    }

    // A factor that names a goods extension text never reads a number and counts 1.
    void goodsTextFactor() {
        // With the factor at operand -105, the amount is just 4 x 25 = 100.
        slipmodel::state().CalcItemMaps[6].FactorItem[0] = -105;
        MemorySlip slip(6);
        QVERIFY(slip.type(0, 5, QStringLiteral("4")));
        QVERIFY(slip.type(0, 6, QStringLiteral("25")));
        QCOMPARE(slip.meisai(0, 7), QStringLiteral("100"));
    }

    // Map entries switched off write nothing.
    void switchedOffTargets() {
        // With the amount and quantity total targets at -1, both boxes stay empty. The footer
        // amount total is still written, as 0.
        slipmodel::CalcItemMap& m = slipmodel::state().CalcItemMaps[6];
        m.SellAmountItem[0] = -1;
        m.TotalQtyItem[0] = -1;
        MemorySlip slip(6);
        QVERIFY(slip.type(0, 5, QStringLiteral("4")));
        QVERIFY(slip.type(0, 6, QStringLiteral("25")));
        QCOMPARE(slip.meisai(0, 7), QString());
        QCOMPARE(slip.head2(1), QString());
        QCOMPARE(slip.head2(2), QStringLiteral("0"));
    }

    // A column total beyond the amount range ends the processing; the footer keeps its text.
    void columnTotalOverflow() {
        // 9E14 is just under the Currency maximum of about 9.22E14. The second line would make the
        // column total 1.8E15, so type returns false and the footer box keeps its empty text.
        MemorySlip slip(6);
        QVERIFY(slip.type(0, 5, QStringLiteral("9E14")));
        QCOMPARE(slip.head2(1), QString());
        QVERIFY(!slip.type(1, 5, QStringLiteral("9E14")));
        QCOMPARE(slip.head2(1), QString());
    }

    // Confectionery: cases, balls and pieces with the line's prices and pack sizes.
    void kind3Counts_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cases");
        QTest::addColumn<QString>("balls");
        QTest::addColumn<QString>("pieces");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::newRow("two cases") << 5 << "2"
                                   << "2"
                                   << "0"
                                   << "0"
                                   << "1,200.00"
                                   << "2,400";
        QTest::newRow("three balls") << 7 << "3"
                                     << "0"
                                     << "3"
                                     << "18"
                                     << "50.00"
                                     << "900";
        QTest::newRow("ten pieces") << 9 << "10"
                                    << "0"
                                    << ""
                                    << "10"
                                    << "50.00"
                                    << "500";
        QTest::newRow("zero cases") << 5 << "0"
                                    << "0"
                                    << ""
                                    << "7"
                                    << "0.00"
                                    << "0";
    }
    void kind3Counts() {
        QFETCH(int, item);
        QFETCH(QString, typed);
        MemorySlip slip(3);
        // The prices and pack sizes are line values, set before any typing; item 11 shows
        // whichever price was used.
        slip.lineValue(LineValue::QuantityCand1, 0) = cur("1200");
        slip.lineValue(LineValue::QuantityCand3, 0) = cur("50");
        slip.lineValue(LineValue::QuantityFactor1, 0) = cur("24");
        slip.lineValue(LineValue::QuantityFactor2, 0) = cur("6");
        slip.setMeisaiResult(0, 9, QStringLiteral("7"));
        QVERIFY(slip.type(0, item, typed));
        QTEST(slip.meisai(0, 5), "cases");
        QTEST(slip.meisai(0, 7), "balls");
        QTEST(slip.meisai(0, 9), "pieces");
        QTEST(slip.meisai(0, 11), "price");
        QTEST(slip.meisai(0, 13), "amount");
    }

    // A count of 0 leaves the other counts as they are, shows the line's effective price once more and makes
    // the amount 0. The prices and pack sizes are those of the changed line, on any line.
    void kind3ZeroCount() {
        MemorySlip slip(3);
        slip.lineValue(LineValue::QuantityCand1, 4) = cur("1200");
        slip.lineValue(LineValue::QuantityCand3, 4) = cur("50");
        slip.lineValue(LineValue::QuantityFactor1, 4) = cur("24");
        QVERIFY(slip.type(4, 7, QStringLiteral("3")));
        QCOMPARE(slip.meisai(4, 5), QStringLiteral("0"));
        QCOMPARE(slip.meisai(4, 9), QStringLiteral("0"));
        QCOMPARE(slip.meisai(4, 11), QStringLiteral("50.00"));
        QCOMPARE(slip.meisai(4, 13), QStringLiteral("0"));
        QVERIFY(slip.type(4, 5, QStringLiteral("2")));
        QCOMPARE(slip.meisai(4, 13), QStringLiteral("2,400"));
        slip.setMeisaiResult(4, 7, QStringLiteral("5"));
        QVERIFY(slip.type(4, 5, QStringLiteral("0")));
        QCOMPARE(slip.meisai(4, 7), QStringLiteral("5"));
        QCOMPARE(slip.meisai(4, 9), QStringLiteral("0"));
        QCOMPARE(slip.meisai(4, 11), QStringLiteral("1,200.00"));
        QCOMPARE(slip.meisai(4, 13), QStringLiteral("0"));
        QCOMPARE(slip.head2(10), QStringLiteral("0"));
        // Pieces typed on line 4 are priced by line 4's piece price, whatever line 0 holds.
        slip.lineValue(LineValue::QuantityCand1, 0) = cur("999");
        QVERIFY(slip.type(4, 9, QStringLiteral("10")));
        QCOMPARE(slip.meisai(4, 5), QStringLiteral("0"));
        QCOMPARE(slip.meisai(4, 11), QStringLiteral("50.00"));
        QCOMPARE(slip.meisai(4, 13), QStringLiteral("500"));
    }

    // A typed unit price becomes the line's price; the amount follows the counts.
    void kind3TypedPrice() {
        // 4 pieces with no price give 0. Typing 30 as the price stores it in the line's Quantity
        // value. The amount and footer become 4 x 30 = 120, and the corrected footer total stays
        // empty.
        MemorySlip slip(3);
        QVERIFY(slip.type(0, 9, QStringLiteral("4")));
        QCOMPARE(slip.meisai(0, 13), QStringLiteral("0"));
        QVERIFY(slip.type(0, 11, QStringLiteral("30")));
        QCOMPARE(slip.value(LineValue::Quantity, 0), cur("30"));
        QCOMPARE(slip.meisai(0, 13), QStringLiteral("120"));
        QCOMPARE(slip.head2(10), QStringLiteral("120"));
        QCOMPARE(slip.head2(11), QString());
    }

    void kind3CorrectedTotals_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("caseTotal");
        QTest::addColumn<QString>("correctedAmount");
        QTest::addColumn<QString>("correctedTotal");
        QTest::newRow("corrections only") << 0 << "5"
                                          << "1,200"
                                          << "1,200";
        QTest::newRow("with plain counts") << 1 << "4"
                                           << "1,200"
                                           << "4,800";
    }
    void kind3CorrectedTotals() {
        QFETCH(int, option);
        setOption(3, 7, option);
        MemorySlip slip(3);
        for (int line : {0, 1})
            slip.lineValue(LineValue::QuantityCand1, line) = cur("1200");
        QVERIFY(slip.type(0, 5, QStringLiteral("2")));
        QVERIFY(slip.type(1, 5, QStringLiteral("3")));
        QVERIFY(slip.type(0, 4, QStringLiteral("1")));
        // The corrected ball and piece boxes stay empty: only the corrected case count was typed.
        QCOMPARE(slip.meisai(0, 6), QString());
        QCOMPARE(slip.meisai(0, 8), QString());
        QTEST(slip.head2(7), "caseTotal");
        QTEST(slip.meisai(0, 12), "correctedAmount");
        // The plain amount total, (2 + 3) x 1,200, whatever the option.
        QCOMPARE(slip.head2(10), QStringLiteral("6,000"));
        QTEST(slip.head2(11), "correctedTotal");
    }

    // Corrected balls of goods not priced by the ball carry the pieces.
    void kind3CorrectedBalls() {
        // Two corrected balls at QuantityFactor2 = 6 give 12 corrected pieces in item 8, and item
        // 4 stays empty. With those 12 typed into item 8, the corrected amount is 0.
        MemorySlip slip(3);
        slip.lineValue(LineValue::QuantityCand3, 0) = cur("10");
        slip.lineValue(LineValue::QuantityFactor2, 0) = cur("6");
        QVERIFY(slip.type(0, 6, QStringLiteral("2")));
        QCOMPARE(slip.meisai(0, 4), QString());
        QCOMPARE(slip.meisai(0, 8), QStringLiteral("12"));
        QVERIFY(slip.type(0, 8, QStringLiteral("12")));
        QCOMPARE(slip.meisai(0, 12), QStringLiteral("0"));
    }

    // The price is typed first, then the pieces per case, then the cases. Quantity = 12 x 3 = 36
    // and amount = 36 x 100 = 3,600. With either factor missing, its product is 0.
    void kind4_data() {
        QTest::addColumn<QString>("perCase");
        QTest::addColumn<QString>("cases");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::newRow("12 x 3 at 100") << "12"
                                       << "3"
                                       << "100"
                                       << "36"
                                       << "3,600";
        QTest::newRow("no pieces per case") << ""
                                            << "3"
                                            << "100"
                                            << "0"
                                            << "0";
        QTest::newRow("no price") << "12"
                                  << "3"
                                  << ""
                                  << "36"
                                  << "0";
    }
    void kind4() {
        QFETCH(QString, perCase);
        QFETCH(QString, cases);
        QFETCH(QString, price);
        MemorySlip slip(4);
        QVERIFY(slip.type(0, 7, price));
        QVERIFY(slip.type(0, 2, perCase));
        QVERIFY(slip.type(0, 3, cases));
        QTEST(slip.meisai(0, 4), "quantity");
        QTEST(slip.meisai(0, 8), "amount");
        // The footer case total is the typed count, or 0 if none was typed; footer item 3 stays 0.
        QCOMPARE(slip.head2(1), cases.isEmpty() ? QStringLiteral("0") : cases);
        QTEST(slip.head2(2), "quantity");
        QCOMPARE(slip.head2(3), QStringLiteral("0"));
        QTEST(slip.head2(4), "amount");
        // No line tax is written for kind 4, so it stays at its starting 0.
        QCOMPARE(slip.value(LineValue::LineTax, 0), Currency());
    }

    // Footer items 7, 8 and 9 are the net, the tax and the gross. With no price, the quantity 3
    // alone is the amount, and 3*5/105 comes out as a tax of 0. At 5 included, 1,050 splits into
    // 1,000 and 50. At 8 excluded, 1,000 gains 80 and comes to 1,080. Mode 2 writes 0 in all
    // three.
    void kind7_data() {
        QTest::addColumn<int>("priceMode");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("gross");
        QTest::newRow("no price") << 0 << 5 << "3"
                                  << ""
                                  << "3"
                                  << "3"
                                  << "0"
                                  << "3";
        QTest::newRow("excluded 8") << 1 << 8 << "10"
                                    << "100"
                                    << "1,000"
                                    << "1,000"
                                    << "80"
                                    << "1,080";
        QTest::newRow("included 5") << 0 << 5 << "10"
                                    << "105"
                                    << "1,050"
                                    << "1,000"
                                    << "50"
                                    << "1,050";
        QTest::newRow("other class") << 2 << 5 << "10"
                                     << "100"
                                     << "1,000"
                                     << "0"
                                     << "0"
                                     << "0";
    }
    void kind7() {
        QFETCH(int, priceMode);
        QFETCH(int, rate);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        setTax(7, rate, priceMode);
        MemorySlip slip(7);
        QVERIFY(slip.type(0, 5, quantity));
        QVERIFY(slip.type(0, 8, price));
        QTEST(slip.meisai(0, 9), "amount");
        QTEST(slip.head2(7), "net");
        QTEST(slip.head2(8), "tax");
        QTEST(slip.head2(9), "gross");
        // A change elsewhere on the line recomputes nothing.
        const int writes = slip.writes;
        QVERIFY(slip.type(0, 1, QStringLiteral("name")));
        QCOMPARE(slip.writes, writes);
    }

    // Kind 8's size quantities 1, 2 and 4 make a total of 7 in item 11. The amount is 7 until a
    // price is typed, and 7 x 10 = 70 after. Its tax is 70*5/105 = 3.3333 and its net 66.6667.
    // MemorySlip reads the footer from kind 7's items, where they show as 67, 3 and 70.
    void kind8() {
        MemorySlip slip(8);
        QVERIFY(slip.type(0, 4, QStringLiteral("1")));
        QVERIFY(slip.type(0, 6, QStringLiteral("2")));
        QVERIFY(slip.type(0, 10, QStringLiteral("4")));
        QCOMPARE(slip.meisai(0, 11), QStringLiteral("7"));
        QCOMPARE(slip.meisai(0, 15), QStringLiteral("7"));
        QVERIFY(slip.type(0, 14, QStringLiteral("10")));
        QCOMPARE(slip.meisai(0, 15), QStringLiteral("70"));
        QCOMPARE(slip.value(LineValue::LineTax, 0), cur("3.3333"));
        QCOMPARE(slip.value(LineValue::LineNetAmount, 0), cur("66.6667"));
        // The footer is kind 7's.
        QCOMPARE(slip.head2(7), QStringLiteral("67"));
        QCOMPARE(slip.head2(8), QStringLiteral("3"));
        QCOMPARE(slip.head2(9), QStringLiteral("70"));
        // Typing the total quantity directly recomputes the line.
        QVERIFY(slip.type(0, 11, QStringLiteral("3")));
        QCOMPARE(slip.meisai(0, 15), QStringLiteral("30"));
    }

    // An unguarded product of the sports kinds that overflows ends the processing.
    void kind7Overflow() {
        // 9E14 x 9E14 is far past the range. Unlike kind 6's guarded row, the typed price ends on
        // the fault and type returns false.
        MemorySlip slip(7);
        QVERIFY(slip.type(0, 5, QStringLiteral("9E14")));
        QVERIFY(!slip.type(0, 8, QStringLiteral("9E14")));
    }
};

// Runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestFieldEngineCalc)
#include "test_fieldengine_calc.moc"

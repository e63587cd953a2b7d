/*
 * Runs the change-time calculation of a slip through the CalcBoxes interface. calculateChange
 * picks a calculation by slip kind. The general calculation walks the kind's calculation map one
 * unit at a time, reading the changed line's operands and writing its quantity products, line
 * amounts and per-line tax and net. It then writes the footer's column and corrected totals over
 * every line. A map entry of 0 or more is a detail item; negative entries have no box. Products go
 * through guardedProduct, which returns 0 instead of overflowing, and amountText reuses the text
 * of recent amounts.
 */
#include "slipwindow/fieldengine/calculation.h"

#include "common/state.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/text_hash.h"

#include <cmath>

namespace fieldengine {

namespace vb = platform::vb;

namespace {

// Elements of the "合計訂正数処理" option per slip kind 0..8 (option number x 11 + kind).
constexpr int kCorrectedTotalsElement[] = {77, 89, 90, 80, 147, 60, 61, 51, 52};

// Factors equal to one are skipped in every product, so they can never overflow it.
const Currency kOne = Currency::fromInt(1);

// A corrected total: the numbers of `source`, or per line the number of `fallback` where `source` has none
// (withPlain). Empty when no line holds a number in `source`.
void writeCorrectedTotal(CalcBoxes& slip, qint32 footerItem, qint32 source, qint32 fallback, bool withPlain) {
    // -1 means the map has no footer item for this total.
    if (footerItem == -1)
        return;
    const qint32 lines = calc::lineCount(slip.kind());
    bool any = false;
    Currency total;
    for (qint32 g = 0; g < lines; ++g) {
        Currency v;
        if (operandAmount(slip, g, source, v)) {
            any = true;
            total += v;
        } else if (withPlain && operandAmount(slip, g, fallback, v)) {
            total += v;
        }
    }
    if (any)
        calc::writeHead2(slip, footerItem, total);
    else
        calc::writeHead2(slip, footerItem, QString());
}

void writeColumnTotal(CalcBoxes& slip, qint32 footerItem, qint32 source) {
    if (footerItem != -1)
        calc::writeHead2(slip, footerItem, calc::columnTotal(slip, source));
}

// Sums the stored per-line values of every line, including lines this change did not touch.
Currency lineValueSum(CalcBoxes& slip, LineValue value) {
    const qint32 lines = calc::lineCount(slip.kind());
    Currency total;
    for (qint32 g = 0; g < lines; ++g)
        total += slip.lineValue(value, g);
    return total;
}

} // namespace

// The product is thrown away; only whether forming it raises tells the result.
bool Fnc_IsCalcOk(const Currency& CurPara_Calc1, const Currency& CurPara_Calc2, const Currency& CurPara_Calc3,
                  const Currency& CurPara_Calc4, const Currency& CurPara_Calc5, const Currency& CurPara_Calc6) {
    try {
        // A factor of one gives the product unchanged and never overflows: the guards pass ones for the
        // factors a line does not have.
        Currency product = CurPara_Calc1;
        for (const Currency* factor :
             {&CurPara_Calc2, &CurPara_Calc3, &CurPara_Calc4, &CurPara_Calc5, &CurPara_Calc6}) {
            if (*factor != kOne)
                product = product * *factor;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// An empty text is "no number" without any parsing.
bool amountOfText(const QString& text, Currency& value) {
    if (text.isEmpty())
        return false;
    if (Currency::tryParse(text, value))
        return true;
    // A number the amount cannot hold is the conversion's overflow, not "no number".
    if (vb::IsNumeric(text))
        vb::raise(vb::ErrOverflow);
    return false;
}

QString operandText(CalcBoxes& slip, qint32 line, qint32 item) {
    if (item >= 0)
        return slip.meisaiText(line, item);
    if (item <= -100 && item >= -119)
        return QString(50, QChar(0));
    return QString();
}

// Detail items go through the slip's meisaiAmount, which may reuse amounts it kept; negative
// entries parse their operand text here.
bool operandAmount(CalcBoxes& slip, qint32 line, qint32 item, Currency& value) {
    if (item >= 0)
        return slip.meisaiAmount(line, item, value);
    return amountOfText(operandText(slip, line, item), value);
}

bool CalcBoxes::meisaiAmount(qint32 line, qint32 item, Currency& value) {
    return amountOfText(meisaiText(line, item), value);
}

namespace {

// The sum of an operand over every line of the slip's kind, the lines added in turn.
Currency sumOverLines(CalcBoxes& slip, qint32 item) {
    // An overflowing line text or running sum raises out of the loop; nothing is caught here.
    const qint32 lines = calc::lineCount(slip.kind());
    Currency total;
    for (qint32 g = 0; g < lines; ++g) {
        Currency v;
        if (operandAmount(slip, g, item, v))
            total += v;
    }
    return total;
}

} // namespace

Currency CalcBoxes::meisaiColumnTotal(qint32 item) {
    return sumOverLines(*this, item);
}

bool correctedTotalsWithPlain(qint32 DenpyouKind) {
    if (DenpyouKind < 0 || DenpyouKind > 8)
        return false;
    // The element packs the kind and the option number: kind 4 gives 147, which is
    // DenpyouOption(4, 13).
    const int e = kCorrectedTotalsElement[DenpyouKind];
    return common::state().Setting.DenpyouOption(e % 11, e / 11) == 1;
}

bool lineTaxOf(qint32 DenpyouKind, const Currency& amount, Currency& tax, Currency& net) {
    const common::CommonSetting& s = common::state().Setting;
    const double rate = s.TaxRate[DenpyouKind].toDouble();
    const double m = amount.toDouble();
    switch (s.TaxPriceMode[DenpyouKind]) {
    case 0: {
        // A rate of -100 makes the divisor zero, so error 11 is raised rather than a division.
        const double divisor = 100.0 + rate;
        if (divisor == 0.0)
            vb::raise(11, QStringLiteral("Division by zero"));
        // Tax included, rate 10: an amount of 1100 gives tax 100 and net 1000.
        tax = Currency::fromDouble((m / divisor) * rate);
        net = amount - tax;
        return true;
    }
    case 1:
        // Tax excluded, rate 10: an amount of 1000 gives tax 100, and net stays 1000.
        tax = Currency::fromDouble((rate / 100.0) * m);
        net = amount;
        return true;
    default:
        return false;
    }
}

void calculateChange(CalcBoxes& slip, const CalcChange& change) {
    switch (slip.kind()) {
    case 3:
        confectioneryCalculation(slip, change);
        break;
    case 4:
        crossIndustryCalculation(slip, change);
        break;
    case 7:
    case 8:
        sportsCalculation(slip, change);
        break;
    default:
        generalCalculation(slip, change);
        break;
    }
}

// Only the changed line is recalculated unit by unit; the footer totals that follow cover every
// line of the kind.
void generalCalculation(CalcBoxes& slip, const CalcChange& change) {
    const qint32 K = slip.kind();
    const slipmodel::CalcItemMap& m = slipmodel::state().CalcItemMaps[K];
    // A map with UnitSumFlag set leaves the general calculation with nothing to do.
    if (m.UnitSumFlag != 0)
        return;
    const qint32 g = change.line;
    for (int u = 0; u < m.UnitCount; ++u) {
        // F, Q and P start at one, so a missing operand leaves a product unchanged; R and G start
        // at zero.
        Currency F = kOne, Q = kOne, P = kOne, R, G;
        Currency v;
        if (operandAmount(slip, g, m.FactorItem[u], v))
            F = v;
        if (operandAmount(slip, g, m.QtyItem[u], v)) {
            Q = v;
            R = Q;
        }
        const bool hasProduct = m.QtyProductItem[u] != -1;
        // With factor 12 and quantity 3, P and R become 36; a number already in the product box
        // replaces P (not R), and P is written back.
        if (hasProduct) {
            P = calc::guardedProduct({F, Q});
            R = P;
            if (operandAmount(slip, g, m.QtyProductItem[u], v))
                P = v;
            calc::writeMeisai(slip, g, m.QtyProductItem[u], P);
        }
        calc::writeMeisai(slip, g, m.DeliveredQtyItem[u], R);

        // Corrected quantity: its own product with the factor when the map has a place for one.
        const QString T1 = operandText(slip, g, m.CorrQtyItem[u]);
        QString T2;
        if (m.CorrQtyProductItem[u] == -1) {
            calc::writeMeisai(slip, g, m.CorrQtyItem[u], T1);
            T2 = T1;
        } else {
            T2 = operandText(slip, g, m.CorrQtyProductItem[u]);
            Currency t1;
            // With a factor of 12 and a corrected quantity of 2, T2 becomes 24; if T1 is not a
            // number, T2 keeps the product box's text.
            if (amountOfText(T1, t1)) {
                T2 = calc::guardedProduct({F, t1}).toString();
                calc::writeMeisai(slip, g, m.CorrQtyProductItem[u], T2);
            }
        }

        // A line amount is quantity times price; where the map holds the product of factor and quantity that
        // product already counts both, so it is not multiplied by them again.
        auto lineAmount = [&](const Currency& price) {
            return hasProduct ? calc::guardedProduct({P, price}) : calc::guardedProduct({F, Q, P, price});
        };
        // guardedProduct returns 0 both for a true zero and for an overflow; this check tells the
        // two apart before tax is worked out.
        auto amountFits = [&](const Currency& price) {
            return hasProduct ? Fnc_IsCalcOk(P, price, kOne, kOne, kOne, kOne)
                              : Fnc_IsCalcOk(F, Q, P, price, kOne, kOne);
        };
        // Empty unless both the corrected quantity and the price are numbers.
        auto correctedAmount = [&](const QString& priceText) {
            Currency t2, price;
            if (amountOfText(T2, t2) && amountOfText(priceText, price))
                return calc::guardedProduct({t2, price}).toString();
            return QString();
        };

        if (m.CostPriceItem[u] != -1) {
            Currency E;
            if (operandAmount(slip, g, m.CostPriceItem[u], v))
                E = v;
            if (m.CostAmountItem[u] != -1)
                calc::writeMeisai(slip, g, m.CostAmountItem[u], lineAmount(E));
            QString U;
            // A corrected cost price that is not a number falls back to the text of the cost
            // price, which is 0 when the box holds none.
            if (m.CorrCostPriceItem[u] != -1) {
                U = operandText(slip, g, m.CorrCostPriceItem[u]);
                if (!amountOfText(U, v))
                    U = E.toString();
            }
            if (m.CorrCostAmountItem[u] != -1)
                calc::writeMeisai(slip, g, m.CorrCostAmountItem[u], correctedAmount(U));
        }

        if (m.SellPriceItem[u] != -1) {
            if (operandAmount(slip, g, m.SellPriceItem[u], v))
                G = v;
            if (m.SellAmountItem[u] != -1) {
                Currency M;
                // An overflowing amount writes 0 and zeroes the line's tax and net; a tax class
                // lineTaxOf does not know leaves them as they were.
                if (amountFits(G)) {
                    M = lineAmount(G);
                    Currency tax, net;
                    if (lineTaxOf(K, M, tax, net)) {
                        slip.lineValue(LineValue::LineTax, g) = tax;
                        slip.lineValue(LineValue::LineNetAmount, g) = net;
                    }
                } else {
                    slip.lineValue(LineValue::LineTax, g) = Currency();
                    slip.lineValue(LineValue::LineNetAmount, g) = Currency();
                }
                calc::writeMeisai(slip, g, m.SellAmountItem[u], M);
            }
        }

        QString W;
        // Falls back to the sell price G, which stays 0 when the map has no sell price item or its
        // box holds no number.
        if (m.CorrSellPriceItem[u] != -1) {
            W = operandText(slip, g, m.CorrSellPriceItem[u]);
            if (!amountOfText(W, v))
                W = G.toString();
        }
        if (m.CorrSellAmountItem[u] != -1)
            calc::writeMeisai(slip, g, m.CorrSellAmountItem[u], correctedAmount(W));

        writeColumnTotal(slip, m.TotalQtyItem[u], m.QtyItem[u]);
        writeColumnTotal(slip, m.TotalQtyProductItem[u], m.QtyProductItem[u]);
        // The corrected quantity total prefers the corrected product item when the map has one,
        // falling back line by line to the plain quantity under the option.
        writeCorrectedTotal(slip, m.TotalCorrQtyItem[u],
                            m.CorrQtyProductItem[u] != -1 ? m.CorrQtyProductItem[u] : m.CorrQtyItem[u], m.QtyItem[u],
                            change.correctedWithPlain);
    }

    // Only the first source entry of each footer total is used.
    writeColumnTotal(slip, m.CostTotalItem, m.CostTotalSource[0]);
    writeCorrectedTotal(slip, m.CorrCostTotalItem, m.CorrCostTotalSource[0], m.CostTotalSource[0],
                        change.correctedWithPlain);
    writeColumnTotal(slip, m.SellTotalItem, m.SellTotalSource[0]);
    const common::CommonSetting& s = common::state().Setting;
    // Tax and net totals are written only when the kind's setting turns them on, and then from
    // every line's stored values.
    if (s.TaxCalcOn[K] && m.TaxTotalItem != -1)
        calc::writeHead2(slip, m.TaxTotalItem, lineValueSum(slip, LineValue::LineTax));
    if (s.NetCalcOn[K] && m.NetTotalItem != -1)
        calc::writeHead2(slip, m.NetTotalItem, lineValueSum(slip, LineValue::LineNetAmount));
    writeCorrectedTotal(slip, m.CorrSellTotalItem, m.CorrSellTotalSource[0], m.SellTotalSource[0],
                        change.correctedWithPlain);
}

namespace calc {

Currency valueOr(CalcBoxes& slip, qint32 line, qint32 item, const Currency& fallback) {
    Currency v;
    return operandAmount(slip, line, item, v) ? v : fallback;
}

// Detail items go through the slip's meisaiColumnTotal, which may reuse sums it kept; negative
// operand entries are summed line by line here.
Currency columnTotal(CalcBoxes& slip, qint32 item) {
    return item >= 0 ? slip.meisaiColumnTotal(item) : sumOverLines(slip, item);
}

// Stops at the first line that holds a number.
bool anyLineHasNumber(CalcBoxes& slip, qint32 item) {
    const qint32 lines = lineCount(slip.kind());
    for (qint32 g = 0; g < lines; ++g) {
        Currency v;
        if (operandAmount(slip, g, item, v))
            return true;
    }
    return false;
}

// Skips ones exactly as Fnc_IsCalcOk does, so the two agree on which products overflow; an empty
// list gives one.
Currency guardedProduct(std::initializer_list<Currency> factors) {
    try {
        Currency p = kOne;
        for (const Currency& f : factors) {
            if (f != kOne) // a factor of one changes nothing (see Fnc_IsCalcOk)
                p *= f;
        }
        return p;
    } catch (const vb::RuntimeError&) {
        return Currency();
    }
}

// Negative map entries, -1 included, write nothing.
void writeMeisai(CalcBoxes& slip, qint32 line, qint32 item, const QString& text) {
    if (item >= 0)
        slip.setMeisaiResult(line, item, text);
}

void writeMeisai(CalcBoxes& slip, qint32 line, qint32 item, const Currency& value) {
    if (item >= 0)
        slip.setMeisaiResult(line, item, amountText(value));
}

void writeHead2(CalcBoxes& slip, qint32 item, const QString& text) {
    if (item >= 0)
        slip.setHead2Result(item, text);
}

void writeHead2(CalcBoxes& slip, qint32 item, const Currency& value) {
    if (item >= 0)
        slip.setHead2Result(item, amountText(value));
}

QString amountText(const Currency& value) {
    static KeptTexts<qint64, 32> kept;
    const auto raw = static_cast<quint64>(value.raw());
    // The raw value is the key and raw ^ (raw >> 17) its slot; the lambda makes the text only when
    // kept asks for it.
    return kept.get(value.raw(), std::size_t(raw ^ (raw >> 17)), [&] { return value.toString(); });
}

qint32 lineCount(qint32 DenpyouKind) {
    // Not range-checked here: a kind outside the table raises from the state's array.
    return slipmodel::state().MeisaiGyouMax[DenpyouKind];
}

} // namespace calc

} // namespace fieldengine

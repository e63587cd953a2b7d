// The calculations of the kinds whose lines do not follow the general map: confectionery (cases, balls and
// pieces), cross-industry (pieces per case x cases) and sports goods (a line tax totalled in the footer).
// Their products are not guarded: an overflow ends the change processing.
#include "slipmodel/calc_item_map.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/calculation.h"

namespace fieldengine {

namespace {

// The default Currency, used below as the fallback of every read and as the "no value" test for
// prices and counts.
const Currency kZero;
const QString kZeroText = QStringLiteral("0");

// Only whether the text parses as an amount matters; the parsed value is dropped.
bool isNumber(const QString& text) {
    Currency v;
    return amountOfText(text, v);
}

} // namespace

// The count the line is priced in goes into v and its price into unitPrice, which is kept in the
// window's per-line Quantity. The sell amount and corrected sell amount come from these, and then
// every footer total is summed again. A nonzero case or ball price marks the line as priced per
// case or per ball.
void confectioneryCalculation(CalcBoxes& slip, const CalcChange& change) {
    const slipmodel::CalcItemMap& m = slipmodel::state().CalcItemMaps[slip.kind()];
    const qint32 g = change.line;
    const qint32 item = change.item;
    // A change with no definition counts as input kind 0, which takes the plain-count branch, and
    // P3 and P4 stay -1.
    const qint16 IK = change.definition ? change.definition->InputKind : qint16(0);
    const qint32 P3 = change.definition ? change.definition->param(3) : -1;
    const qint32 P4 = change.definition ? change.definition->param(4) : -1;
    // unitPrice refers to the window's stored value, so what is assigned to it here is still there
    // at the next change of the line.
    const Currency casePrice = slip.lineValue(LineValue::QuantityCand1, g);
    const Currency ballPrice = slip.lineValue(LineValue::QuantityCand2, g);
    Currency& unitPrice = slip.lineValue(LineValue::Quantity, g);

    // The count in the unit the line is priced in.
    Currency v;
    // Any other input kind takes the first nonzero count in case, ball, piece order, skipping a
    // unit the line has no price for. Example: case price 0, ball price 120, ball count 3: v = 3.
    if (IK < 13 || IK > 15) {
        if (casePrice != kZero)
            v = calc::valueOr(slip, g, m.QtyItem[0], kZero);
        if (v == kZero && ballPrice != kZero)
            v = calc::valueOr(slip, g, m.QtyItem[1], kZero);
        if (v == kZero)
            v = calc::valueOr(slip, g, m.QtyItem[2], kZero);
    } else {
        // Kinds 13..15 act only when the changed box holds a nonzero number; otherwise v and the
        // price stay as they were.
        const Currency n = calc::valueOr(slip, g, item, kZero);
        if (n != kZero) {
            v = n;
            switch (IK) {
            // A case count clears the other unit to "0". With no case price it becomes pieces at
            // the piece price: factor 12, 2 cases gives v = 24, written to P4.
            case 13: // cases
                calc::writeMeisai(slip, g, P3, kZeroText);
                if (casePrice == kZero) {
                    v = slip.lineValue(LineValue::QuantityFactor1, g) * n;
                    calc::writeMeisai(slip, g, P4, v);
                    unitPrice = slip.lineValue(LineValue::QuantityCand3, g);
                } else {
                    calc::writeMeisai(slip, g, P4, kZeroText);
                    unitPrice = casePrice;
                }
                break;
            case 14: // balls
                calc::writeMeisai(slip, g, P3, kZeroText);
                if (ballPrice == kZero) {
                    v = slip.lineValue(LineValue::QuantityFactor2, g) * n;
                    calc::writeMeisai(slip, g, P4, v);
                    unitPrice = slip.lineValue(LineValue::QuantityCand3, g);
                } else {
                    calc::writeMeisai(slip, g, P4, kZeroText);
                    unitPrice = ballPrice;
                }
                break;
            // Pieces zero the case and ball boxes only for the units the line has a price for.
            default: // pieces
                if (casePrice != kZero)
                    calc::writeMeisai(slip, g, P3, kZeroText);
                if (ballPrice != kZero)
                    calc::writeMeisai(slip, g, P4, kZeroText);
                unitPrice = slip.lineValue(LineValue::QuantityCand3, g);
                break;
            }
        }
    }

    // The unit price box shows the line's effective price; a typed price becomes it.
    const bool countItem = item >= 4 && item <= 9;
    // A typed price (item 11) becomes the line's price. A count or item 12 or 13 instead shows the
    // current price in the sell price box.
    if (item == 11)
        unitPrice = calc::valueOr(slip, g, 11, kZero);
    else if (countItem || item == 12 || item == 13)
        calc::writeMeisai(slip, g, m.SellPriceItem[0], unitPrice);

    // Only a count or a price changes the amount. Example: v = 24 at 50 gives 1200.
    if (countItem || item == 11)
        calc::writeMeisai(slip, g, m.SellAmountItem[2], v * unitPrice);

    // Corrected counts clear the other units or carry the pieces, as the plain counts do.
    if (IK >= 16 && IK <= 18) {
        const Currency n = calc::valueOr(slip, g, item, kZero);
        if (n != kZero) {
            if (IK == 16 || IK == 17) {
                const Currency price = IK == 16 ? casePrice : ballPrice;
                calc::writeMeisai(slip, g, P3, QString());
                if (price == kZero) {
                    const LineValue factor = IK == 16 ? LineValue::QuantityFactor1 : LineValue::QuantityFactor2;
                    calc::writeMeisai(slip, g, P4, slip.lineValue(factor, g) * n);
                } else {
                    calc::writeMeisai(slip, g, P4, QString());
                }
            } else {
                if (casePrice != kZero)
                    calc::writeMeisai(slip, g, P3, QString());
                if (ballPrice != kZero)
                    calc::writeMeisai(slip, g, P4, QString());
            }
        }
    }

    // A corrected count is chosen in the same case, ball, piece order. One that parses but is zero
    // still counts as found and gives an amount of 0; with none parsing the box is cleared.
    if (item == 4 || item == 6 || item == 8 || item == 11) {
        Currency c;
        bool found = false;
        Currency n;
        if (casePrice != kZero && operandAmount(slip, g, m.CorrQtyItem[0], n)) {
            c = n;
            found = true;
        }
        if (c == kZero && ballPrice != kZero && operandAmount(slip, g, m.CorrQtyItem[1], n)) {
            c = n;
            found = true;
        }
        if (c == kZero && operandAmount(slip, g, m.CorrQtyItem[2], n)) {
            c = n;
            found = true;
        }
        if (found)
            calc::writeMeisai(slip, g, m.CorrSellAmountItem[2], c * unitPrice);
        else
            calc::writeMeisai(slip, g, m.CorrSellAmountItem[2], QString());
    }

    // Count totals: pieces, balls, cases.
    const qint32 lines = calc::lineCount(slip.kind());
    // Totals are written pieces first, then balls, then cases; -1 means the kind has no box for
    // that total.
    for (int k = 2; k >= 0; --k) {
        if (m.TotalQtyItem[k] == -1)
            continue;
        // In the combined total, each line adds its corrected count when it parses, otherwise its
        // plain count.
        if (change.correctedWithPlain && calc::anyLineHasNumber(slip, m.CorrQtyItem[k])) {
            Currency total;
            for (qint32 line = 0; line < lines; ++line) {
                Currency x;
                if (operandAmount(slip, line, m.CorrQtyItem[k], x) || operandAmount(slip, line, m.QtyItem[k], x))
                    total += x;
            }
            calc::writeHead2(slip, m.TotalQtyItem[k], total);
        } else {
            calc::writeHead2(slip, m.TotalQtyItem[k], calc::columnTotal(slip, m.QtyItem[k]));
        }
    }

    calc::writeHead2(slip, m.SellTotalItem, calc::columnTotal(slip, m.SellTotalSource[0]));

    if (m.CorrSellTotalItem != -1) {
        // A line is corrected when any of its three corrected counts holds a number.
        auto lineCorrected = [&](qint32 line) {
            for (int k = 0; k < 3; ++k) {
                if (isNumber(operandText(slip, line, m.CorrQtyItem[k])))
                    return true;
            }
            return false;
        };
        bool anyCorrected = false;
        for (qint32 line = 0; line < lines && !anyCorrected; ++line)
            anyCorrected = lineCorrected(line);
        // The combined total mixes corrected and plain amounts line by line. Without it, the
        // corrected column is summed only if some line has a number in it; otherwise the box is
        // cleared.
        if (change.correctedWithPlain && anyCorrected) {
            Currency total;
            for (qint32 line = 0; line < lines; ++line) {
                const qint32 source = lineCorrected(line) ? m.CorrSellTotalSource[0] : m.SellTotalSource[0];
                total += calc::valueOr(slip, line, source, kZero);
            }
            calc::writeHead2(slip, m.CorrSellTotalItem, total);
        } else if (calc::anyLineHasNumber(slip, m.CorrSellTotalSource[0])) {
            calc::writeHead2(slip, m.CorrSellTotalItem, calc::columnTotal(slip, m.CorrSellTotalSource[0]));
        } else {
            calc::writeHead2(slip, m.CorrSellTotalItem, QString());
        }
    }
}

// Items 2 (pieces per case) and 3 (cases) give the product, e.g. 24 x 5 = 120. The amount is item
// 4 times item 7, or zero when item 7 does not parse. The four totals are fixed columns 3, 4, 5
// and 8, each skipped when the kind has no box for it.
void crossIndustryCalculation(CalcBoxes& slip, const CalcChange& change) {
    const slipmodel::CalcItemMap& m = slipmodel::state().CalcItemMaps[slip.kind()];
    const qint32 g = change.line;
    const qint32 item = change.item;
    const Currency a = calc::valueOr(slip, g, 2, kZero); // pieces per case
    const Currency b = calc::valueOr(slip, g, 3, kZero); // cases
    if (item == 2 || item == 3)
        calc::writeMeisai(slip, g, m.QtyProductItem[0], a * b);
    if (item == 2 || item == 3 || item == 4 || item == 7) {
        const Currency q = calc::valueOr(slip, g, 4, kZero);
        Currency price;
        const Currency M = operandAmount(slip, g, 7, price) ? q * price : kZero;
        calc::writeMeisai(slip, g, m.SellAmountItem[0], M);
    }
    if (m.TotalQtyItem[0] != -1)
        calc::writeHead2(slip, m.TotalQtyItem[0], calc::columnTotal(slip, 3));
    if (m.TotalQtyProductItem[0] != -1)
        calc::writeHead2(slip, m.TotalQtyProductItem[0], calc::columnTotal(slip, 4));
    if (m.TotalDeliveredQtyItem[0] != -1)
        calc::writeHead2(slip, m.TotalDeliveredQtyItem[0], calc::columnTotal(slip, 5));
    if (m.SellTotalItem != -1)
        calc::writeHead2(slip, m.SellTotalItem, calc::columnTotal(slip, 8));
}

void sportsCalculation(CalcBoxes& slip, const CalcChange& change) {
    const qint32 K = slip.kind();
    const slipmodel::CalcItemMap& m = slipmodel::state().CalcItemMaps[K];
    const qint32 g = change.line;
    const qint32 item = change.item;
    qint32 qtyItem = 5;
    qint32 priceItem = 8;
    // Kind 8 takes the count from item 11 and the price from item 14, and puts the sum of size
    // columns 4, 6, 8 and 10 in the product box. Only those items recalculate; any other change
    // returns before anything is written.
    if (K == 8) {
        qtyItem = 11;
        priceItem = 14;
        if (item == 4 || item == 6 || item == 8 || item == 10) {
            Currency s;
            for (qint32 size : {4, 6, 8, 10})
                s += calc::valueOr(slip, g, size, kZero);
            calc::writeMeisai(slip, g, m.QtyProductItem[0], s);
        } else if (item != 11 && item != 14) {
            return;
        }
    } else if (item != 5 && item != 8 && item != 9) {
        return;
    }

    // When the price does not parse, the amount is the count alone.
    Currency M = calc::valueOr(slip, g, qtyItem, kZero);
    Currency price;
    if (operandAmount(slip, g, priceItem, price))
        M = M * price;
    calc::writeMeisai(slip, g, m.SellAmountItem[0], M);

    Currency tax, net;
    // When lineTaxOf fails, the line keeps the tax and net it had before.
    if (lineTaxOf(K, M, tax, net)) {
        slip.lineValue(LineValue::LineTax, g) = tax;
        slip.lineValue(LineValue::LineNetAmount, g) = net;
    }

    const qint32 lines = calc::lineCount(K);
    Currency netTotal, taxTotal, grossTotal;
    // The footer sums the stored net and tax of every line, not only the one changed; gross is net
    // plus tax, e.g. 1000 + 100 = 1100.
    for (qint32 line = 0; line < lines; ++line) {
        const Currency lineNet = slip.lineValue(LineValue::LineNetAmount, line);
        const Currency lineTax = slip.lineValue(LineValue::LineTax, line);
        netTotal += lineNet;
        taxTotal += lineTax;
        grossTotal += lineNet + lineTax;
    }
    calc::writeHead2(slip, m.NetTotalItem, netTotal);
    calc::writeHead2(slip, m.TaxTotalItem, taxTotal);
    calc::writeHead2(slip, m.SellTotalItem, grossTotal);
}

} // namespace fieldengine

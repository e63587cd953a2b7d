#pragma once

#include "platform/vb/currency.h"
#include "slipwindow/fieldengine/calc_boxes.h"

#include <QString>
#include <QtGlobal>

// The change-time calculation of a detail line and of the footer totals, driven by the kind's calculation
// map. Every function raises RuntimeError on a fault the change processing traps (an overflowing sum, tax
// conversion or unguarded product, an index outside a table).
namespace fieldengine {

using platform::vb::Currency;

// True when the product c1 x c2 x ... x c6, formed left to right, stays within the amount range.
bool Fnc_IsCalcOk(const Currency& CurPara_Calc1, const Currency& CurPara_Calc2, const Currency& CurPara_Calc3,
                  const Currency& CurPara_Calc4, const Currency& CurPara_Calc5, const Currency& CurPara_Calc6);

// The amount of a box text: true with the value when the text is a number (blanks around it, sign, point,
// thousands commas), false for any other text. A number beyond the amount range raises error 6.
bool amountOfText(const QString& text, Currency& value);

// The text of an operand of the calculation map: -1 and other negative entries the empty text, -100 to -119
// the goods extension texts, which nothing fills (50 NUL characters), any other entry the box of that item.
QString operandText(CalcBoxes& slip, qint32 line, qint32 item);

// The amount of an operand's text: amountOfText(operandText(slip, line, item), value).
bool operandAmount(CalcBoxes& slip, qint32 line, qint32 item, Currency& value);

// The kind's "合計訂正数処理" option is 1 (corrected totals fall back to the plain values).
bool correctedTotalsWithPlain(qint32 DenpyouKind);

// The line tax and net amount of an amount with the kind's tax rate and class (class 0: prices include tax,
// 1: they exclude it), worked out in double precision and brought back to four decimals, halves to even.
// False for any other class: the line keeps its values.
bool lineTaxOf(qint32 DenpyouKind, const Currency& amount, Currency& tax, Currency& net);

// Recalculates the changed line and the footer totals: kinds 3, 4, 7 and 8 by their own rules, every other
// kind by the general calculation.
void calculateChange(CalcBoxes& slip, const CalcChange& change);

void generalCalculation(CalcBoxes& slip, const CalcChange& change);
void confectioneryCalculation(CalcBoxes& slip, const CalcChange& change); // kind 3
void crossIndustryCalculation(CalcBoxes& slip, const CalcChange& change); // kind 4
void sportsCalculation(CalcBoxes& slip, const CalcChange& change);        // kinds 7 and 8

// Helpers shared by the calculations.
namespace calc {

// The value of an operand when its text is a number, else `fallback`.
Currency valueOr(CalcBoxes& slip, qint32 line, qint32 item, const Currency& fallback);
// The sum of the numbers of a detail item over every line of the kind; lines without a number add nothing.
Currency columnTotal(CalcBoxes& slip, qint32 item);
// Whether some line holds a number in the item.
bool anyLineHasNumber(CalcBoxes& slip, qint32 item);
// Product of the factors, or 0 when it would leave the amount range.
Currency guardedProduct(std::initializer_list<Currency> factors);
// Writes an amount (its plain text) into a detail or footer item; -1 writes nothing.
void writeMeisai(CalcBoxes& slip, qint32 line, qint32 item, const QString& text);
void writeMeisai(CalcBoxes& slip, qint32 line, qint32 item, const Currency& value);
void writeHead2(CalcBoxes& slip, qint32 item, const QString& text);
void writeHead2(CalcBoxes& slip, qint32 item, const Currency& value);
// The plain text of an amount (Currency::toString), kept for the last amounts asked: every change writes its
// line's amounts and the totals again, mostly as they were, and a box shown the same shared text compares at once.
QString amountText(const Currency& value);
// Detail lines of the kind.
qint32 lineCount(qint32 DenpyouKind);

} // namespace calc

} // namespace fieldengine

#pragma once

#include "platform/vb/currency.h"

#include <QString>
#include <QtGlobal>

namespace platform::vb {

// Numeric text: optional blanks around it, an optional sign, digits with optional thousands commas, an
// optional decimal point and fraction, an optional exponent ("1E3", "1.5e-2"); or "&H" hex / "&O" octal.
// As in the Japanese locale, full-width digits, minus sign, comma and decimal point read as their half-width forms
// ("１，２００" is 1200); Val reads half-width text only.
bool IsNumeric(const QString& text);
// IsNumeric and CDbl in one reading: the value when the text is numeric, else false (value untouched).
bool numericValue(const QString& text, double& value);

// The text with the full-width digits, minus sign, comma and decimal point that IsNumeric takes replaced by their
// half-width forms; any other character stays.
QString halfWidthNumberText(const QString& text);
// The text with every full-width form of an ASCII character (digits, letters, signs: U+FF01..U+FF5E), the
// ideographic blank and the minus sign U+2212 replaced by its half-width form; any other character stays.
QString halfWidthForms(const QString& text);

// A number as a data file writes it, read by the strict rule of the data read (parseDataNumberText): thousands
// separators only between groups of three, no exponent or radix form, blanks around it and leading zeros as mere
// formatting, full-width forms as half-width. True with the number's plain text: "-" when negative, the whole
// digits without leading zeros ("0" when none), and "." with the decimals up to the last that is not zero
// ("1,200.50" gives "1200.5"); false (plain untouched) for any other text.
bool dataNumberText(const QString& text, QString& plain);

// The longest numeric prefix, blanks anywhere ignored, stopping at the first other character; 0 when none.
double Val(const QString& text);

double CDbl(const QString& text); // error 13 when not numeric

// Halves to even; error 6 on overflow, 13 when not numeric. Hex and octal text wraps to the target width
// ("&HFFFF" as CInt is -1).
qint16 CInt(const QString& text);
qint16 CInt(double value);
qint32 CLng(const QString& text);
qint32 CLng(double value);
Currency CCur(const QString& text);
Currency CCur(double value);

// The number's text: a single to 7 significant digits ("10.5", "0.1"), a double to 15, trailing zeros
// dropped; exponent form ("1E+15", "1E-05") outside the fixed range.
QString CStr(double value);
QString CStr(float value);
QString CStr(int value);
QString CStr(qint64 value);
QString CStr(const Currency& value);

} // namespace platform::vb

#pragma once

#include "platform/vb/currency.h"

#include <QString>
#include <QtGlobal>

// Fixed-width number text, formatted on the decimal digits of the value (no arithmetic on the value).
namespace common {

// The value as text may carry thousands commas and surrounding blanks (or be "&H" hex); an empty or
// non-numeric text fails. Rounding modes: 1 any dropped digit rounds up, 2..9 up when the first dropped
// digit is at least the mode, others truncate; the magnitude is rounded, so negatives round away from zero.
// The fill is used in insignificant decimal places when it is exactly one single-byte character, else a
// blank. False with the empty out text when the value is not a number or does not fit the width.
bool Fnc_FormatNumber(const QString& varPara_Value, qint16 intPara_Width, qint16 intPara_Decimals, qint16 intPara_Comma,
                      qint16 intPara_RoundMode, const QString& strPara_Fill, qint16 intPara_PointFlag,
                      QString& strPara_Out);
bool Fnc_FormatNumber(const platform::vb::Currency& varPara_Value, qint16 intPara_Width, qint16 intPara_Decimals,
                      qint16 intPara_Comma, qint16 intPara_RoundMode, const QString& strPara_Fill,
                      qint16 intPara_PointFlag, QString& strPara_Out);
bool Fnc_FormatNumber(double varPara_Value, qint16 intPara_Width, qint16 intPara_Decimals, qint16 intPara_Comma,
                      qint16 intPara_RoundMode, const QString& strPara_Fill, qint16 intPara_PointFlag,
                      QString& strPara_Out);

// The plain decimal notation the formatter works on: "-" when negative, the integer digits, ".", and the
// significant decimals (at most 50) without trailing zeros. False when the text is not a number.
bool plainDecimalText(const QString& value, QString& out);
QString plainDecimalText(double value);
QString plainDecimalText(const platform::vb::Currency& value);

} // namespace common

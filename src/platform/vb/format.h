#pragma once

#include "platform/vb/currency.h"

#include <QString>

namespace platform::vb {

// Numeric Format patterns: "0" and "#" digit places, "." point, "," thousands separator (commas right of
// the last integer place divide by 1000), "%", literal text (quoted or backslash-escaped), and ";" sections
// for negative and zero values. The value is rounded on its decimal text (15 significant digits for a double,
// 7 for a single), halves away from zero; integer digits beyond the pattern are all shown; a negative value
// keeps its sign even when it rounds to zero ("-0.0"). An empty pattern gives CStr of the value.
QString Format(double value, const QString& pattern);
QString Format(float value, const QString& pattern); // rounds the single's 7-digit decimal text
QString Format(const Currency& value, const QString& pattern);
QString Format(int value, const QString& pattern);
QString Format(qint64 value, const QString& pattern);

} // namespace platform::vb

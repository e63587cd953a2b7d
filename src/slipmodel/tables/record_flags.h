#pragma once

#include <QtGlobal>

namespace slipmodel {

// Boolean values as the 16-bit fields of the stored records hold them.
inline constexpr qint16 IntTrue = -1;
inline constexpr qint16 IntFalse = 0;

} // namespace slipmodel

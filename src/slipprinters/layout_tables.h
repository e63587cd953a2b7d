#pragma once

#include "slipprinters/layout_rows.h"

// The layout tables of the slip printers, one file per form layout.
namespace slipprinters {

// Print form type 12, "統一伝票E様式4枚,5枚 (家電NB03)", slip kind 6.
const LayoutTable& eFormatLayout();

} // namespace slipprinters

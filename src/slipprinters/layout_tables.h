#pragma once

#include "slipprinters/layout_rows.h"

// The layout tables of the print forms, one file per form layout, each read alike for paper, the print image
// and the fit check.
namespace slipprinters {

// Print form types 0, 1, 3, 4, 5 (five lines) and 15 (six lines), the department-store purchase slip, kind 0.
const LayoutTable& deptStoreLayout();
// Print form types 2 and 6, the department-store purchase slip on its six-line forms, kind 0.
const LayoutTable& deptSixLineLayout();
// Print form type 7, "百貨店統一伝票仕入伝票タイプ用2型", slip kind 1.
const LayoutTable& deptTypeTwoLayout();
// Print form type 8, "家具統一伝票", slip kind 2.
const LayoutTable& furnitureLayout();
// Print form type 9, "菓子統一伝票 (新タイプ)", slip kind 3.
const LayoutTable& confectioneryLayout();
// Print form type 10, "業際統一伝票", slip kind 4.
const LayoutTable& crossIndustryLayout();
// Print form type 11, "統一伝票C様式", slip kind 5.
const LayoutTable& cFormatLayout();
// Print form type 12, "統一伝票E様式4枚,5枚 (家電NB03)", slip kind 6.
const LayoutTable& eFormatLayout();
// Print form type 13, "スポーツ用品統一伝票1型", slip kind 7.
const LayoutTable& sportsOneLayout();
// Print form type 14, "スポーツ用品統一伝票2型", slip kind 8.
const LayoutTable& sportsTwoLayout();

// The layout serving a print form type; null for a type without one (16 and above).
const LayoutTable* layoutOfType(qint32 printDenpyou);

} // namespace slipprinters

#pragma once

#include "preview/image_rows.h"

// The print image's layout tables, one file per form layout.
namespace preview {

// Print form types 0, 1, 3, 4, 5 and 15: the department-store purchase slips (slip kind 0).
const ImageLayout& imageLayout0();
// Print form types 2 and 6: the department-store six-line slips (slip kind 0).
const ImageLayout& imageLayout2();
// Print form type 7: the department-store purchase slip type II (slip kind 1).
const ImageLayout& imageLayout7();
// Print form type 8: the furniture slip (slip kind 2).
const ImageLayout& imageLayout8();
// Print form type 9: the confectionery slip (slip kind 3).
const ImageLayout& imageLayout9();
// Print form type 10: the cross-industry slip (slip kind 4).
const ImageLayout& imageLayout10();
// Print form type 11: the C format (slip kind 5).
const ImageLayout& imageLayout11();
// Print form type 12: the E format (slip kind 6).
const ImageLayout& imageLayout12();
// Print form type 13: sports goods I (slip kind 7).
const ImageLayout& imageLayout13();
// Print form type 14: sports goods II (slip kind 8).
const ImageLayout& imageLayout14();

// The layout of a print form type; null for a type without one (16 and above).
const ImageLayout* imageLayoutOfType(qint32 printDenpyou);

} // namespace preview

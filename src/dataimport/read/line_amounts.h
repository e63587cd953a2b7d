#pragma once

#include "dataimport/read/write_result.h"

#include <QtGlobal>
#include <vector>

namespace dataimport {
class SlipBoxes;
}

// A line's values as the data gives them, against what the slip's calculation makes of the line (its amount,
// quantity times price, rounded to the amount's decimals as the box shows it). A number the data gives where the
// calculation writes its own is held against it: the same value passes, and so does the calculation's value before the
// box rounds it (the exact product, 5944.5 for 3 × 1,981.5), which prints as the box rounds it (5,945); another refuses
// the slip, naming both and the calculation; a value the data leaves blank is the calculation's, as on a slip keyed by
// hand.
namespace dataimport {

// The numbers of a detail line just written (`sent`) that the calculation has written over since with another value,
// each in the words of a refused value ("「金額」の値「9999」は、この行の計算による「1,200」（数量 × 単価、小数点以下を
// 四捨五入）と異なります。"); none when every one agrees. A failure to read the boxes or the layout is thrown.
std::vector<ReadValueNote> calculatedDifferences(const SlipBoxes& boxes, qint32 kind,
                                                 const std::vector<SentNumber>& sent);

} // namespace dataimport

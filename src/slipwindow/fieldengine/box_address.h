#pragma once

#include <QtGlobal>

// Item numbers to entry-box indexes, from the box ranges built with the item definitions.
namespace fieldengine {

// First and last box index of item `LngPara_BuffNo` of block `LngPara_HeadKind` (0 header 1, 1 detail lines,
// 2 header 2) of slip kind `LngPara_FrameNo`; detail boxes on line `LngPara_GyouNo`. Another block writes
// nothing and is no fault; a kind or item outside the tables, or a line offset that overflows, gives False
// with the out values as far as they were written.
bool Fnc_GetBuffNoToTextIndexNo(qint32 LngPara_FrameNo, qint32 LngPara_HeadKind, qint32 LngPara_BuffNo,
                                qint32& LngPara_StartIndex, qint32& LngPara_EndIndex, qint32 LngPara_GyouNo);

// A detail item's boxes on the first line moved to line `line` of the kind (each line's boxes follow the previous
// line's); false when they would fall outside the box numbers, with first and last untouched.
bool meisaiBoxesOnLine(qint32 DenpyouKind, qint32 line, qint32& first, qint32& last);

// The first and last box of an item that exists in the kind's list of the block and has at least one box;
// false for any other item (nothing to read or write there), with the out values untouched.
bool boxesOfItem(qint32 DenpyouKind, qint32 HeadKind, qint32 item, qint32 line, qint32& first, qint32& last);
// The first of them.
bool firstBoxOfItem(qint32 DenpyouKind, qint32 HeadKind, qint32 item, qint32 line, qint32& box);

} // namespace fieldengine

#pragma once

#include <vector>

namespace slipwindow {

class Form1;

// A column of a header block as the slip form arranges it: rows top to bottom, each row one or more items side
// by side (an item's boxes stack downwards from its row). firstRow -1: the block's first free row.
struct ColumnSpec {
    std::vector<std::vector<int>> rows;
    int firstRow = -1;
};

// The arrangement of the slip kinds whose window reads like their paper form; nullptr: the automatic flow.
const std::vector<ColumnSpec>* tunedHead1Columns(int kind);
const std::vector<ColumnSpec>* tunedHead2Columns(int kind);
// Detail columns: the items of each column, stacked top to bottom.
const std::vector<std::vector<int>>* tunedDetailColumns(int kind);

// What the item tables do not place: the sub-type button and captions of kind 0, the sub-type option buttons.
void designKindExtras(Form1& form);

} // namespace slipwindow

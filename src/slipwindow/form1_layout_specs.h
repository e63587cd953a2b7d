#pragma once

#include <vector>

namespace slipwindow {

class Form1;

// A column of a header block as the slip form arranges it: rows top to bottom, each row one or more items side
// by side (an item's boxes stack downwards from its row). firstRow -1: the block's first free row.
struct ColumnSpec {
    std::vector<std::vector<int>> rows;
    int firstRow = -1;
    double left = -1;         // a fixed left edge; -1: after the column before
    double captionWidth = -1; // a fixed caption column (0: captions placed elsewhere); -1: the widest caption
};

// How a header block of a tuned kind differs from the grid of the automatic flow.
struct BlockStyle {
    double frameTop = -1;          // top of row 0; -1 the common grid
    double labelDrop = -1;         // caption below its row's top; -1 centred on the box
    std::vector<int> across;       // items whose boxes stand side by side instead of one below the other
    std::vector<int> captionAbove; // items whose caption takes a row of its own above their boxes
};
// The style of a tuned block; nullptr: the common grid.
const BlockStyle* tunedStyle(int kind, int block);

// The arrangement of the slip kinds whose window reads like their paper form; nullptr: the automatic flow.
const std::vector<ColumnSpec>* tunedHead1Columns(int kind);
const std::vector<ColumnSpec>* tunedHead2Columns(int kind);
// Detail columns: the items of each column, stacked top to bottom.
const std::vector<std::vector<int>>* tunedDetailColumns(int kind);

// What the item tables do not place: the sub-type button and captions of kind 0, the sub-type option buttons.
void designKindExtras(Form1& form);

} // namespace slipwindow

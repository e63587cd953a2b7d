// Typed-in box-to-item tables of the main window's entry boxes, one per slip kind and block.
#include "slipmodel/entry_tag_tables.h"

#include <iterator>

namespace slipmodel {

namespace {

// A row maps boxes first..last: with step, box first + i to item + i (labels equal the items); without, every
// box to item. Label -2 means "equal to the item".
constexpr BoxRange one(int box, int item, int label = -2, int column = -1) {
    // A single box. The label -2 makes the lookup use the item as the label, and column -1 marks
    // no column. one(12, 3, -2, 5) maps box 12 to item 3, label 3 and column 5.
    return {box, box, item, false, label, column};
}
// Every box from first to last maps to the one item: same(1, 2, 1) sends boxes 1 and 2 both to
// item 1. A label other than -2 is stored as given, so -1 gives the range no label.
constexpr BoxRange same(int first, int last, int item, int label = -2) {
    return {first, last, item, false, label, -1};
}
// Items and labels count up with the boxes: step(21, 27, 11) maps box 21 to item 11 and box 27 to
// item 17.
constexpr BoxRange step(int first, int last, int item) {
    return {first, last, item, true, -2, -1};
}

// Here the rows run in box order with no gap or overlap, from box 0 to box 27, so a box of 28 or
// more has no row and finds no item. The lookup takes the first row whose range holds the box, so
// a row added later that overlaps an earlier one is never reached for the shared boxes.
constexpr BoxRange kKind0Head1[] = {one(0, 0),     same(1, 2, 1),   same(3, 4, 2),    same(5, 6, 3),
                                    same(7, 8, 4), same(9, 10, 5),  same(11, 12, 6),  same(13, 15, 7),
                                    one(16, 8),    same(17, 18, 9), same(19, 20, 10), step(21, 27, 11)};
// Detail boxes are numbered within one line: step(5, 11, 3) gives boxes 5 to 11 the items 3 to 9,
// and the rows after it carry on from item 10.
constexpr BoxRange kKind0Meisai[] = {one(0, 0),        same(1, 2, 1),    same(3, 4, 2),   step(5, 11, 3),
                                     same(12, 13, 10), step(14, 16, 11), same(17, 18, 14)};
// Boxes 0 to 11 take items 0 to 2 in groups of four. Items 3 to 8 each have one box with its own
// column number, and item 9 has none.
constexpr BoxRange kKind0Head2[] = {same(0, 3, 0),      same(4, 7, 1),     same(8, 11, 2),    one(12, 3, -2, 5),
                                    one(13, 4, -2, 4),  one(14, 5, -2, 9), one(15, 6, -2, 8), one(16, 7, -2, 13),
                                    one(17, 8, -2, 12), one(18, 9)};

constexpr BoxRange kKind1Head1[] = {one(0, 0),        same(1, 2, 1),    same(3, 4, 2),    same(5, 6, 3),
                                    same(7, 8, 4),    same(9, 10, 5),   same(11, 12, 6),  same(13, 14, 7),
                                    same(15, 16, 8),  same(17, 18, 9),  one(19, 10),      one(20, 11),
                                    same(21, 22, 12), same(23, 24, 13), same(25, 26, 14), step(27, 33, 15)};
constexpr BoxRange kKind1Meisai[] = {one(0, 0), same(1, 2, 1), same(3, 4, 2), step(5, 14, 3), same(15, 16, 13)};
// Several boxes here carry a label one below their item, such as box 9 with item 3 and label 2, so
// for this kind a label cannot be taken from its item.
constexpr BoxRange kKind1Head2[] = {same(0, 4, 0),    same(5, 7, 1),     one(8, 2, -2, 3),    one(9, 3, 2, 5),
                                    one(10, 4, 3, 9), one(11, 5, 4),     one(12, 6, 5, 8),    one(13, 7, 6, 12),
                                    one(14, 8, 7),    one(15, 9, 8, 11), same(16, 19, 10, 9), one(20, 11, 10)};

constexpr BoxRange kKind2Head1[] = {one(0, 0),      same(1, 4, 1),   one(5, 2),      same(6, 7, 3),
                                    step(8, 11, 4), same(12, 14, 8), step(15, 17, 9)};
constexpr BoxRange kKind2Meisai[] = {step(0, 4, 0), same(5, 6, 5), step(7, 12, 6), same(13, 14, 12)};
constexpr BoxRange kKind2Head2[] = {same(0, 1, 0),    same(2, 3, 1),    one(4, 2, -2, 4),  one(5, 3, -2, 3),
                                    one(6, 4, -2, 8), one(7, 5, -2, 7), one(8, 6, -2, 11), one(9, 7, -2, 10),
                                    one(10, 8),       one(11, 9)};

constexpr BoxRange kKind3Head1[] = {one(0, 0),     one(1, 1), same(2, 4, 2),   one(5, 3),      one(6, 4),
                                    same(7, 8, 5), one(9, 6), same(10, 12, 7), step(13, 17, 8)};
constexpr BoxRange kKind3Meisai[] = {one(0, 0),      same(1, 2, 1),    same(3, 4, 2),    same(5, 6, 3),
                                     step(7, 12, 4), same(13, 14, 10), step(15, 17, 11), same(18, 19, 14)};
constexpr BoxRange kKind3Head2[] = {step(0, 6, 0),      one(7, 7, -2, 5),   one(8, 8, 7, 7), one(9, 9, 7, 9),
                                    one(10, 10, 8, 13), one(11, 11, 9, 12), one(12, 12, 10)};

constexpr BoxRange kKind4Head1[] = {one(0, 0), one(1, 1),     same(2, 3, 2),  one(4, 3),
                                    one(5, 4), same(6, 7, 5), same(8, 10, 6), step(11, 20, 7)};
constexpr BoxRange kKind4Meisai[] = {one(0, 0), same(1, 2, 1), step(3, 9, 2), same(10, 11, 9)};
constexpr BoxRange kKind4Head2[] = {same(0, 2, 0),   one(3, 1, -2, 3), one(4, 2, 1, 4),
                                    one(5, 3, 1, 5), one(6, 4, 2, 8),  one(7, 5, 3)};

constexpr BoxRange kKind5Head1[] = {one(0, 0), same(1, 6, 1), same(7, 11, 2), step(12, 15, 3)};
constexpr BoxRange kKind5Meisai[] = {one(0, 0),     same(1, 2, 1), one(3, 2),
                                     same(4, 5, 3), step(6, 9, 4), same(10, 11, 8)};
constexpr BoxRange kKind5Head2[] = {same(0, 3, 0), one(4, 1, -2, 2), one(5, 2, -2, 5), one(6, 3, -2, 6), one(7, 4)};

constexpr BoxRange kKind6Head1[] = {one(0, 0), one(1, 1),      same(2, 5, 2),  one(6, 3),
                                    one(7, 4), same(8, 10, 5), step(11, 18, 6)};
constexpr BoxRange kKind6Meisai[] = {one(0, 0),     same(1, 2, 1),   same(3, 4, 2),
                                     step(5, 9, 3), same(10, 11, 8), same(12, 13, 9)};
constexpr BoxRange kKind6Head2[] = {same(0, 4, 0), one(5, 1, -2, 5), one(6, 2, -2, 7), step(7, 9, 3)};

constexpr BoxRange kKind7Head1[] = {one(0, 0), same(1, 6, 1),   one(7, 2),  one(8, 3),
                                    one(9, 4), same(10, 15, 5), one(16, 6), one(17, 7)};
// Boxes 7 and 8 take item 7 with label -1, meaning no label. Boxes 9 and 10 show items 8 and 9
// under labels 7 and 8.
constexpr BoxRange kKind7Meisai[] = {step(0, 6, 0), same(7, 8, 7, -1), one(9, 8, 7), one(10, 9, 8),
                                     same(11, 12, 10, 9)};
constexpr BoxRange kKind7Head2[] = {same(0, 3, 0), step(4, 9, 1),     one(10, 7, -2, 8),
                                    one(11, 8),    one(12, 9, -2, 8), one(13, 10)};

// The kind 8 detail line, used together with kind 7's header tables; step(0, 12, 0) gives boxes 0
// to 12 the items 0 to 12.
constexpr BoxRange kKind8Meisai[] = {step(0, 12, 0), same(13, 14, 13, -1), one(15, 14, 13), one(16, 15, 14),
                                     same(17, 18, 16, 15)};

// Takes the count from the array's own size N, so a row added to or removed from a table needs no
// separate count.
template <std::size_t N>
constexpr BoxTable table(const BoxRange (&rows)[N]) {
    return {rows, static_cast<int>(N)};
}

} // namespace

// Per kind: header 1, detail line, header 2. Kind 8 shows its header blocks through kind 7's boxes.
const BoxTable kEntryBoxTables[9][3] = {
    {table(kKind0Head1), table(kKind0Meisai), table(kKind0Head2)},
    {table(kKind1Head1), table(kKind1Meisai), table(kKind1Head2)},
    {table(kKind2Head1), table(kKind2Meisai), table(kKind2Head2)},
    {table(kKind3Head1), table(kKind3Meisai), table(kKind3Head2)},
    {table(kKind4Head1), table(kKind4Meisai), table(kKind4Head2)},
    {table(kKind5Head1), table(kKind5Meisai), table(kKind5Head2)},
    {table(kKind6Head1), table(kKind6Meisai), table(kKind6Head2)},
    {table(kKind7Head1), table(kKind7Meisai), table(kKind7Head2)},
    {table(kKind7Head1), table(kKind8Meisai), table(kKind7Head2)},
};

} // namespace slipmodel

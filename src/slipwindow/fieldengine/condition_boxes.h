#pragma once

#include <QtGlobal>

// Which header boxes the condition rules of a data layout reach: per slip kind a fixed pairing of header boxes
// and data-layout item numbers. A box that is left is looked up as a source, a condition's target item as a
// target; some pairs serve as targets only.
namespace fieldengine {

struct ConditionBoxRow {
    qint16 block; // 0 header 1, 2 header 2
    qint16 firstBox;
    qint16 lastBox; // boxes first..last pair in order with items firstItem..
    qint16 firstItem;
    bool targetOnly;
};

struct ConditionBoxTable {
    const ConditionBoxRow* rows;
    int count;
};

// The table of a slip kind 0..8; empty for any other kind.
ConditionBoxTable conditionBoxTable(qint32 DenpyouKind);

// The data-layout item of a header box that is left (source pairs only); false for a box outside the table.
bool conditionItemOfBox(qint32 DenpyouKind, qint32 HeadKind, qint32 box, qint32& item);
// The header box a target item is written to; false for an item outside the table.
bool conditionBoxOfItem(qint32 DenpyouKind, qint32 item, qint32& HeadKind, qint32& box);

} // namespace fieldengine

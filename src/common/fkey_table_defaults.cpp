#include "common/fkey_table.h"

namespace common {

namespace {

// F2..F4, F6..F10 and F12 carry their key number less one; Esc carries 16.
const FKeyDefaultSlot Rows[FKeyDefaultSlots] = {
    {1, 113}, {2, 114}, {3, 115}, {5, 117}, {6, 118}, {7, 119}, {8, 120}, {9, 121}, {11, 123}, {16, 27},
};

} // namespace

const FKeyDefaultSlot* fkeyDefaultTable() {
    return Rows;
}

} // namespace common

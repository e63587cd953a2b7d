#pragma once

#include <QtGlobal>
#include <array>

namespace slipmodel {

// One row of a typed-in default item list.
struct StdItemRow {
    const char16_t* title;
    qint16 boxCount;
    qint16 byteWidth;
    qint16 inputKind;
    std::array<qint16, 5> params;
    qint16 imeMode;
    qint16 keyFilterMode;
    bool reservedFlag;
    const char16_t* hint;
};

struct StdItemTable {
    const StdItemRow* rows;
    int count;
};

// Slip lists (kind 8 uses kind 7's header lists).
extern const StdItemTable kStdHead1Kind0, kStdHead1Kind1, kStdHead1Kind2, kStdHead1Kind3, kStdHead1Kind4,
    kStdHead1Kind5, kStdHead1Kind6, kStdHead1Kind7;
extern const StdItemTable kStdMeisaiKind0, kStdMeisaiKind1, kStdMeisaiKind2, kStdMeisaiKind3, kStdMeisaiKind4,
    kStdMeisaiKind5, kStdMeisaiKind6, kStdMeisaiKind7, kStdMeisaiKind8;
extern const StdItemTable kStdHead2Kind0, kStdHead2Kind1, kStdHead2Kind2, kStdHead2Kind3, kStdHead2Kind4,
    kStdHead2Kind5, kStdHead2Kind6, kStdHead2Kind7;
// Master lists (customer slot 9 is a copy of slot 8).
extern const StdItemTable kStdSyouhinSlot0, kStdSyouhinSlot1, kStdSyouhinSlot2, kStdSyouhinSlot3, kStdSyouhinSlot4,
    kStdSyouhinSlot5, kStdSyouhinSlot6, kStdSyouhinSlot7, kStdSyouhinSlot8, kStdSyouhinSlot9;
extern const StdItemTable kStdTokuisakiSlot0, kStdTokuisakiSlot1, kStdTokuisakiSlot2, kStdTokuisakiSlot3,
    kStdTokuisakiSlot4, kStdTokuisakiSlot5, kStdTokuisakiSlot6, kStdTokuisakiSlot7, kStdTokuisakiSlot8;

} // namespace slipmodel

#pragma once

#include "platform/vb/array.h"

#include <QByteArray>
#include <QtGlobal>

// The function-key table of the management file (record 23).
namespace common {

// Twenty slots pairing a command number (0 = empty) with a virtual-key code. 80 bytes on disk.
struct FKeyRecord {
    static constexpr int Slots = 20;
    static constexpr int DiskSize = 80;

    platform::vb::Array<qint16> FKeyCommand{0, Slots - 1};
    platform::vb::Array<qint16> FKeyCode{0, Slots - 1};

    QByteArray encode() const;
    // Reads the first 80 bytes; a shorter image raises run-time error 62.
    static FKeyRecord decode(const QByteArray& bytes);
};

// The default table of slots 0..9: command number and virtual-key code.
struct FKeyDefaultSlot {
    qint16 command;
    qint16 code;
};
constexpr int FKeyDefaultSlots = 10;
const FKeyDefaultSlot* fkeyDefaultTable();

// Management record that holds the table.
constexpr qint32 FKeyKanriRecordNo = 23;

bool Fnc_SetDefaultFKey(FKeyRecord& FKeyPara_Record);
FKeyRecord Fnc_ClearFKeyRecord();
// Reads record 23 of the open management file (slot 0 of FileNoTable); when the commands of slots 2..9 are
// all 0 the defaults fill slots 0..9. Error 70 is retried (at most 11 times, the retry wait apart); any
// other failure gives False with the record as read so far (all zero when the read failed).
bool Fnc_ReadFKeyInfo(FKeyRecord& FKeyPara_Record);

} // namespace common

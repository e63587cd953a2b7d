/*
 * Stores and loads the function-key table: 20 command numbers followed by 20 key codes, each a
 * 16-bit integer, kept in management record 23 of the file in KanriSlot. Fnc_ReadFKeyInfo clears
 * the record, reads the raw bytes through readSharedRecord and decodes them. When slots 2..9 hold
 * no command, it overlays the ten-row default table on slots 0..9.
 */
#include "common/fkey_table.h"

#include "common/file_access.h"
#include "common/kanri.h"
#include "common/read_faults.h"
#include "common/state.h"
#include "platform/io/record_io.h"

#include <exception>

namespace common {

QByteArray FKeyRecord::encode() const {
    platform::io::RecordWriter w;
    for (int i = 0; i < Slots; ++i)
        w.writeInt16(FKeyCommand[i]);
    for (int i = 0; i < Slots; ++i)
        w.writeInt16(FKeyCode[i]);
    return w.data();
}

FKeyRecord FKeyRecord::decode(const QByteArray& bytes) {
    platform::io::RecordReader r(bytes);
    FKeyRecord rec;
    for (int i = 0; i < Slots; ++i)
        rec.FKeyCommand[i] = r.readInt16();
    for (int i = 0; i < Slots; ++i)
        rec.FKeyCode[i] = r.readInt16();
    return rec;
}

bool Fnc_SetDefaultFKey(FKeyRecord& FKeyPara_Record) {
    const FKeyDefaultSlot* rows = fkeyDefaultTable();
    // Only slots 0..9 are written, so slots 10..19 keep whatever the caller's record held.
    for (int i = 0; i < FKeyDefaultSlots; ++i) {
        FKeyPara_Record.FKeyCommand[i] = rows[i].command;
        FKeyPara_Record.FKeyCode[i] = rows[i].code;
    }
    return true;
}

FKeyRecord Fnc_ClearFKeyRecord() {
    return FKeyRecord();
}

bool Fnc_ReadFKeyInfo(FKeyRecord& FKeyPara_Record) {
    // Cleared first, so a failed read or a decode that throws leaves every slot zero.
    FKeyPara_Record = Fnc_ClearFKeyRecord();
    QByteArray bytes;
    if (!readSharedRecord(state().FileNoTable[KanriSlot], FKeyKanriRecordNo, FKeyRecord::DiskSize, bytes)) {
        if (const std::optional<platform::io::ReadFault> fault = lastSharedReadFault())
            noteDataSetReadFault(*fault);
        return false;
    }
    try {
        FKeyPara_Record = FKeyRecord::decode(bytes);
        bool empty = true;
        // Slots 0, 1 and 10..19 are not checked. For example, a record whose only command is in
        // slot 0 still gets the defaults, which replace that command.
        for (int i = 2; i <= 9; ++i) {
            if (FKeyPara_Record.FKeyCommand[i] != 0)
                empty = false;
        }
        if (empty)
            Fnc_SetDefaultFKey(FKeyPara_Record);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace common

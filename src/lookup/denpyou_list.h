#pragma once

#include "platform/vb/array.h"
#include "slipmodel/slip_records.h"

#include <QString>
#include <QtGlobal>

// The saved-slip list over one sort order of the saved-slip index, and the recall of a saved slip by the number
// typed into the page box of the slip window.
namespace lookup {

// Lists the saved slips whose key equals StrKey (LngMode 0, one hit), starts with it (1) or sorts at or after it
// (2), in key order, at most LngMaxCount hits (0: no limit). Per hit the seven lists get the entry's key, own
// slip number, customer, partner's slip number, slip date (the date the entry's slip kind shows), entry date and
// the slip's record number in DHEAD.VKT. With a limit and a start found, the lists are first sized
// 0..LngMaxCount - 1 and emptied; without a limit they hold exactly the hits (untouched when there are none).
// LngStartNo is the entry where the list started in its first block. IntSkipMark 1 leaves out marked entries.
// True unless a read or a damaged record ended the list; the hits found until then are kept. An entry whose
// slip kind shows a date option outside 0..3, or that names no slip record (record number below 1), ends the
// list with False.
bool Fnc_GetDenpyouList(qint16 IntSortKind, qint32 LngMaxCount, qint32 LngMode, const QString& StrKey,
                        platform::vb::Array<QString>& StrKeyList, platform::vb::Array<QString>& StrJisyaNoList,
                        platform::vb::Array<QString>& StrTokuiList, platform::vb::Array<QString>& StrAiteNoList,
                        platform::vb::Array<QString>& StrDateList, platform::vb::Array<QString>& StrInputDateList,
                        platform::vb::Array<qint32>& LngRecNoList, qint32& LngCount, qint32& LngStartNo,
                        qint16 IntSkipMark);

// The own-slip-number key of a page box text: trimmed, "00000000" in front and the last 8 characters kept
// (123 gives 00000123, 123456789 gives 23456789). Empty for a text of blanks.
QString savedSlipKey(const QString& pageBoxText);

// What leaving the page box finds.
struct SavedSlipRecall {
    enum Outcome {
        // No saved slip has that number, or the box is empty: the window clears to a new slip of the selected
        // kind and forgets the recalled slip (DispRecNo 0).
        NewSlip,
        // The slip was read: show head and meisai and keep recordNo as the recalled slip (DispRecNo).
        Found,
        // The index names a slip that cannot be read (no such record in DHEAD.VKT, a file not open, a damaged
        // record): the page box handler ends as on a run-time error, leaving the slip on screen as it is.
        Unreadable,
    };
    Outcome outcome = NewSlip;
    qint32 recordNo = 0;
    slipmodel::DenpyouHeadRecord head;
    platform::vb::Array<slipmodel::DenpyouMeisaiRecord> meisai; // lines 0 .. the kind's lines - 1
    qint16 meisaiCount = 0;                                     // lines read
};

// The recall of the page box: the saved slip whose own slip number equals savedSlipKey(pageBoxText), marked
// slips left out (exact search of sort order 0, one hit), read with Fnc_ReadDenpyouData.
SavedSlipRecall recallSavedSlip(const QString& pageBoxText);

} // namespace lookup

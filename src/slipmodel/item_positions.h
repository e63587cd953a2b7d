#pragma once

#include "platform/vb/array.h"
#include "slipmodel/slip_records.h"

#include <QString>
#include <QtGlobal>
#include <span>

namespace slipmodel {

inline constexpr int HeadDataPosSlotLast = 100;
inline constexpr int MeisaiDataPosSlotLast = 25;
inline constexpr int StartPosItemLast = 50;

// Rebuilds HeadDataPos and MeisaiDataPos from the item definitions of every enabled kind.
bool Fnc_SetDenpyouDataPos();
// Builds Head1StartPos, MeisaiStartPos and Head2StartPos for kinds 0..8.
bool Fnc_SetItemStartPos();
// Start slot of the item plus the box offset, for the slip kind of the print form type; -1 on error.
qint16 Fnc_GetItemStartPos(qint32 PrintDenpyou, qint32 HeadKind, qint16 ItemNo, qint16 BoxOffset);

// The text of one piece: the item's ByteWidth bytes at the offset, right-trimmed of blanks; empty on error.
QString Fnc_GetDenpyouDataStr(qint32 DenpyouKind, qint32 HeadKind, qint32 LineNo, qint16 ItemNo, qint32 BytePos,
                              const DenpyouHeadRecord& Head, std::span<const DenpyouMeisaiRecord> MeisaiLines);
QString Fnc_GetDenpyouDataStr(qint32 DenpyouKind, qint32 HeadKind, qint32 LineNo, qint16 ItemNo, qint32 BytePos,
                              const DenpyouHeadRecord& Head,
                              const platform::vb::Array<DenpyouMeisaiRecord>& MeisaiLines);
// The amount of 8 bytes at the offset; 0 on error or for another block.
Currency Fnc_GetDenpyouDataCur(qint32 HeadKind, qint32 LineNo, qint32 BytePos, const DenpyouHeadRecord& Head,
                               std::span<const DenpyouMeisaiRecord> MeisaiLines);
Currency Fnc_GetDenpyouDataCur(qint32 HeadKind, qint32 LineNo, qint32 BytePos, const DenpyouHeadRecord& Head,
                               const platform::vb::Array<DenpyouMeisaiRecord>& MeisaiLines);

// Byte offset (field 0) of a slot of the position tables, checked: error 9 for a slot outside the table
// (a -1 from Fnc_GetItemStartPos included).
qint32 headDataOffset(qint32 DenpyouKind, qint32 slot);
qint32 meisaiDataOffset(qint32 DenpyouKind, qint32 slot);

} // namespace slipmodel

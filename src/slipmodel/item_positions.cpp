/*
 * Turns the loaded item-definition lists in state() into position tables and reads slip values
 * through them. Fnc_SetDenpyouDataPos packs each enabled kind's items into slots of byte ranges.
 * Head1 and Head2 share one header area, and detail items get their own area. Fnc_SetItemStartPos
 * records the first entry-box index of each item. Both redim their tables before filling them, so
 * they must run after the lists are loaded. The data readers take a text or an 8-byte amount at a
 * byte offset from the header record or from one detail line, and give an empty result on any
 * run-time error.
 */
#include "slipmodel/item_positions.h"

#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

#include <exception>
#include <limits>

namespace slipmodel {

namespace vb = platform::vb;

namespace {

// In the header area, input kinds 3, 4, 6 and 26 take no bytes.
bool storesNothingInHeader(qint16 inputKind) {
    return inputKind == 3 || inputKind == 4 || inputKind == 6 || inputKind == 26;
}

// Each slot holds four fields: the start byte, the end byte (one past the last byte, which is also
// where the next slot starts), the item's index in its list, and the block mark.
void setSlot(vb::Array3<qint32>& table, int kind, int slot, qint32 from, qint32 to, qint32 item, qint32 mark) {
    table(kind, slot, 0) = from;
    table(kind, slot, 1) = to;
    table(kind, slot, 2) = item;
    table(kind, slot, 3) = mark;
}

// Lays out one block's items in a packed area, continuing at slot and offset.
void layOut(vb::Array3<qint32>& table, int kind, const ItemDefinitionList& list, qint32 mark, int& slot,
            qint32& offset) {
    // slot and offset are passed by reference, so calling this for Head2 right after Head1
    // continues in the same area. For example, with Head1 holding a numeric item and then a text
    // item of BoxCount 2 and ByteWidth 10, the slots are 0..8, 8..18 and 18..28, and Head2 starts
    // at slot 3, offset 28.
    const bool detail = mark == Meisai;
    for (int j = 0; j < list.Count; ++j) {
        const ItemDefinition& d = list.Items[j];
        const bool noBytes = detail ? d.InputKind == 7 : storesNothingInHeader(d.InputKind);
        if (noBytes) {
            // An item that stores no bytes still takes one slot, marked -1..-1, so its item index
            // is recorded and later slots stay in step.
            setSlot(table, kind, slot, -1, -1, j, mark);
            ++slot;
        } else if (Fnc_IsNumericInputKind(d.InputKind)) {
            // A numeric item takes one 8-byte slot whatever its BoxCount; a text item takes one
            // slot per box, and a BoxCount of 0 gives it none.
            setSlot(table, kind, slot, offset, offset + 8, j, mark);
            offset += 8;
            ++slot;
        } else {
            for (int box = 0; box < d.BoxCount; ++box) {
                setSlot(table, kind, slot, offset, offset + d.ByteWidth, j, mark);
                offset += d.ByteWidth;
                ++slot;
            }
        }
    }
}

qint16 toInteger(qint32 v) {
    // Values outside -32768..32767 raise the overflow error; the callers catch it and return false
    // or -1.
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        vb::raise(vb::ErrOverflow);
    return static_cast<qint16>(v);
}

// The start slot of each item is the running sum of the BoxCounts before it, counted for every
// input kind. Because a is passed by reference, Head2 continues after Head1. For example, Head1
// box counts of 1 and 3 give starts 0 and 1, and Head2's first item starts at 4.
void fillStartSlots(vb::Array2<qint16>& table, int kind, const ItemDefinitionList& list, qint32& a) {
    for (int j = 0; j < list.Count; ++j) {
        table(kind, j) = toInteger(a);
        a += list.Items[j].BoxCount;
    }
}

const ItemDefinitionList& listOf(qint32 kind, qint32 block) {
    SlipModelState& s = state();
    switch (block) {
    case Head1:
        return s.Head1ItemLists[kind];
    case Meisai:
        return s.MeisaiItemLists[kind];
    case Head2:
        return s.Head2ItemLists[kind];
    default:
        // A block other than the three raises the subscript error, which becomes the caller's
        // empty result.
        vb::raise(vb::ErrSubscript);
    }
}

const DenpyouMeisaiRecord& lineOf(std::span<const DenpyouMeisaiRecord> meisai, qint32 line) {
    // A line outside the span raises the subscript error; an empty span therefore fails for every
    // line.
    if (line < 0 || static_cast<std::size_t>(line) >= meisai.size())
        vb::raise(vb::ErrSubscript);
    return meisai[static_cast<std::size_t>(line)];
}

std::span<const DenpyouMeisaiRecord> asSpan(const vb::Array<DenpyouMeisaiRecord>& meisai) {
    // Lines are addressed from index 0; a buffer with another lower bound has no line 0.
    if (!meisai.isAllocated() || meisai.lbound() != 0)
        return {};
    return {meisai.data(), static_cast<std::size_t>(meisai.count())};
}

qint32 slotOffset(const vb::Array3<qint32>& table, qint32 kind, qint32 slot) {
    return table(kind, slot, 0);
}

} // namespace

bool Fnc_SetDenpyouDataPos() {
    try {
        SlipModelState& s = state();
        s.HeadDataPos.redim(0, DenpyouKindSlotLast, 0, HeadDataPosSlotLast, 0, 3);
        s.MeisaiDataPos.redim(0, DenpyouKindSlotLast, 0, MeisaiDataPosSlotLast, 0, 3);
        // Kinds that are not enabled are skipped and keep what redim left in their rows. If an
        // exception occurs, the result is false and the tables stay partly filled.
        for (int k = 0; k <= DenpyouKindSlotLast; ++k) {
            if (!s.UseDenpyouKind[k])
                continue;
            int slot = 0;
            qint32 offset = 0;
            layOut(s.HeadDataPos, k, s.Head1ItemLists[k], Head1, slot, offset);
            layOut(s.HeadDataPos, k, s.Head2ItemLists[k], Head2, slot, offset);
        }
        // Detail slots and offsets start again from 0 for each kind, separate from the header
        // area.
        for (int k = 0; k <= DenpyouKindSlotLast; ++k) {
            if (!s.UseDenpyouKind[k])
                continue;
            int slot = 0;
            qint32 offset = 0;
            layOut(s.MeisaiDataPos, k, s.MeisaiItemLists[k], Meisai, slot, offset);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_SetItemStartPos() {
    try {
        SlipModelState& s = state();
        s.Head1StartPos.redim(0, DenpyouKindLast, 0, StartPosItemLast);
        s.MeisaiStartPos.redim(0, DenpyouKindLast, 0, StartPosItemLast);
        s.Head2StartPos.redim(0, DenpyouKindLast, 0, StartPosItemLast);
        // Every kind in range is filled whether or not it is enabled; a kind that was never read
        // has Count 0 and writes no entries.
        for (int k = DenpyouKindFirst; k <= DenpyouKindLast; ++k) {
            qint32 a = 0;
            fillStartSlots(s.Head1StartPos, k, s.Head1ItemLists[k], a);
            fillStartSlots(s.Head2StartPos, k, s.Head2ItemLists[k], a);
            // Detail start slots are counted from 0, apart from the header numbering.
            qint32 b = 0;
            fillStartSlots(s.MeisaiStartPos, k, s.MeisaiItemLists[k], b);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

qint16 Fnc_GetItemStartPos(qint32 PrintDenpyou, qint32 HeadKind, qint16 ItemNo, qint16 BoxOffset) {
    try {
        SlipModelState& s = state();
        // The print form type is first mapped to its slip kind. An ItemNo outside the table, or a
        // sum beyond the qint16 range, raises an error and returns -1.
        const qint32 kind = kindOfPrintDenpyou(PrintDenpyou);
        qint32 start = -1;
        switch (HeadKind) {
        case Head1:
            start = s.Head1StartPos(kind, ItemNo);
            break;
        case Meisai:
            start = s.MeisaiStartPos(kind, ItemNo);
            break;
        case Head2:
            start = s.Head2StartPos(kind, ItemNo);
            break;
        default:
            break;
        }
        return toInteger(start + BoxOffset);
    } catch (const std::exception&) {
        return -1;
    }
}

QString Fnc_GetDenpyouDataStr(qint32 DenpyouKind, qint32 HeadKind, qint32 LineNo, qint16 ItemNo, qint32 BytePos,
                              const DenpyouHeadRecord& Head, std::span<const DenpyouMeisaiRecord> MeisaiLines) {
    try {
        // The item definition supplies only ByteWidth; the byte offset comes from the caller. A
        // bad block or item index raises an error and returns empty text.
        const ItemDefinition& item = listOf(DenpyouKind, HeadKind).Items[ItemNo];
        // A detail item reads from the chosen line; Head1 and Head2 items read from the one header
        // record.
        if (HeadKind == Meisai)
            return vb::RTrim(readPackedText(lineOf(MeisaiLines, LineNo).MeisaiData, BytePos, item.ByteWidth));
        return vb::RTrim(readPackedText(Head.HeadData, BytePos, item.ByteWidth));
    } catch (const std::exception&) {
        return QString();
    }
}

QString Fnc_GetDenpyouDataStr(qint32 DenpyouKind, qint32 HeadKind, qint32 LineNo, qint16 ItemNo, qint32 BytePos,
                              const DenpyouHeadRecord& Head, const vb::Array<DenpyouMeisaiRecord>& MeisaiLines) {
    // Converts the buffer to a span, so a buffer whose lower bound is not 0 reads no line.
    return Fnc_GetDenpyouDataStr(DenpyouKind, HeadKind, LineNo, ItemNo, BytePos, Head, asSpan(MeisaiLines));
}

Currency Fnc_GetDenpyouDataCur(qint32 HeadKind, qint32 LineNo, qint32 BytePos, const DenpyouHeadRecord& Head,
                               std::span<const DenpyouMeisaiRecord> MeisaiLines) {
    try {
        // No item definition is consulted here; the 8 bytes at BytePos are read as they stand.
        // Head1 and Head2 share HeadData because they are packed into one area.
        switch (HeadKind) {
        case Head1:
        case Head2:
            return readPackedCurrency(Head.HeadData, BytePos);
        case Meisai:
            return readPackedCurrency(lineOf(MeisaiLines, LineNo).MeisaiData, BytePos);
        default:
            return Currency();
        }
    } catch (const std::exception&) {
        return Currency();
    }
}

Currency Fnc_GetDenpyouDataCur(qint32 HeadKind, qint32 LineNo, qint32 BytePos, const DenpyouHeadRecord& Head,
                               const vb::Array<DenpyouMeisaiRecord>& MeisaiLines) {
    // Uses the same span conversion as the text reader, so only a buffer based at 0 supplies
    // lines.
    return Fnc_GetDenpyouDataCur(HeadKind, LineNo, BytePos, Head, asSpan(MeisaiLines));
}

// A slot of an item that stores nothing gives -1 here, not a byte offset.
qint32 headDataOffset(qint32 DenpyouKind, qint32 slot) {
    return slotOffset(state().HeadDataPos, DenpyouKind, slot);
}

// Reads field 0 of the detail table in the same way.
qint32 meisaiDataOffset(qint32 DenpyouKind, qint32 slot) {
    return slotOffset(state().MeisaiDataPos, DenpyouKind, slot);
}

} // namespace slipmodel

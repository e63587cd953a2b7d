/*
 * Turns an item number of a slip block into the first and last entry-box index by reading the
 * block's range array in the slip model state. Detail items are then shifted to the requested line
 * by adding line × fields per line. Each block has a KeptRanges that caches ranges already read
 * and empties itself whenever the array's revision changes. boxesOfItem adds checks on the kind,
 * the item list and a non-empty range; firstBoxOfItem returns only the first index.
 */
#include "slipwindow/fieldengine/box_address.h"

#include "slipmodel/entry_tags.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>

namespace fieldengine {

namespace {

// The ranges of one block as its range array held them at one revision. Every box a change processing writes
// asks for the ranges of several items, and the arrays change only when the item definitions are laid out.
class KeptRanges {
public:
    // The range of item `item` of kind `kind` (both counted from 0, within the kept table); false when it is not
    // kept at the array's present revision.
    bool find(const platform::vb::RevisedArray3<qint32>& ranges, qint32 kind, qint32 item, qint32& first,
              qint32& last) {
        // A new revision means the item definitions were laid out again, so every kept range is
        // dropped before any is returned.
        if (revision_ != ranges.revision()) {
            revision_ = ranges.revision();
            std::fill(kept_.begin(), kept_.end(), Range{});
        }
        // Kinds or items beyond the kept table are never cached; the caller then reads the array
        // every time.
        if (!within(kind, item))
            return false;
        // Flat index: kind × 64 + item, so kind 2, item 5 is slot 133.
        const Range& r = kept_[std::size_t(kind * kItems + item)];
        if (!r.kept)
            return false;
        first = r.first;
        last = r.last;
        return true;
    }
    void keep(qint32 kind, qint32 item, qint32 first, qint32 last) {
        if (within(kind, item))
            kept_[std::size_t(kind * kItems + item)] = {true, first, last};
    }

private:
    // One slot per kind from 0 through DenpyouKindSlotLast.
    static constexpr int kKinds = slipmodel::DenpyouKindSlotLast + 1;
    // Items 64 and above are read from the array on every call.
    static constexpr int kItems = 64;
    struct Range {
        bool kept = false;
        qint32 first = 0;
        qint32 last = 0;
    };
    static bool within(qint32 kind, qint32 item) { return kind >= 0 && kind < kKinds && item >= 0 && item < kItems; }

    quint64 revision_ = 0;
    std::array<Range, std::size_t(kKinds) * kItems> kept_{};
};

// The first and last box of an item as the block's range array gives them (error 9 outside it).
void rangeOf(const platform::vb::RevisedArray3<qint32>& ranges, KeptRanges& kept, qint32 kind, qint32 item,
             qint32& first, qint32& last) {
    if (kept.find(ranges, kind, item, first, last))
        return;
    // Both reads come before keep, so a read that raises caches nothing.
    first = ranges(kind, item, 0);
    last = ranges(kind, item, 1);
    kept.keep(kind, item, first, last);
}

} // namespace

bool Fnc_GetBuffNoToTextIndexNo(qint32 LngPara_FrameNo, qint32 LngPara_HeadKind, qint32 LngPara_BuffNo,
                                qint32& LngPara_StartIndex, qint32& LngPara_EndIndex, qint32 LngPara_GyouNo) {
    // One cache per block, shared by every call for the life of the program.
    static KeptRanges keptHead1, keptMeisai, keptHead2;
    try {
        const slipmodel::SlipModelState& s = slipmodel::state();
        switch (LngPara_HeadKind) {
        case slipmodel::Head1:
            rangeOf(s.Head1TextIndexRange, keptHead1, LngPara_FrameNo, LngPara_BuffNo, LngPara_StartIndex,
                    LngPara_EndIndex);
            return true;
        case slipmodel::Head2:
            rangeOf(s.Head2TextIndexRange, keptHead2, LngPara_FrameNo, LngPara_BuffNo, LngPara_StartIndex,
                    LngPara_EndIndex);
            return true;
        case slipmodel::Meisai: {
            rangeOf(s.MeisaiTextIndexRange, keptMeisai, LngPara_FrameNo, LngPara_BuffNo, LngPara_StartIndex,
                    LngPara_EndIndex);
            // The range array holds the boxes of the first line; if the shift fails, the out
            // values keep that unshifted range and the result is false.
            return meisaiBoxesOnLine(LngPara_FrameNo, LngPara_GyouNo, LngPara_StartIndex, LngPara_EndIndex);
        }
        default:
            // Any other block writes nothing and still reports success.
            return true;
        }
    } catch (const std::exception&) {
        // An index outside the range array raises, and that becomes false.
        return false;
    }
}

bool meisaiBoxesOnLine(qint32 DenpyouKind, qint32 line, qint32& first, qint32& last) {
    const qint64 offset = qint64(line) * slipmodel::meisaiFieldsPerLine(DenpyouKind);
    const qint64 movedFirst = first + offset;
    const qint64 movedLast = last + offset;
    constexpr qint64 lo = std::numeric_limits<qint32>::min();
    constexpr qint64 hi = std::numeric_limits<qint32>::max();
    if (movedFirst < lo || movedFirst > hi || movedLast < lo || movedLast > hi)
        return false;
    first = qint32(movedFirst);
    last = qint32(movedLast);
    return true;
}

bool boxesOfItem(qint32 DenpyouKind, qint32 HeadKind, qint32 item, qint32 line, qint32& first, qint32& last) {
    const slipmodel::SlipModelState& s = slipmodel::state();
    // The kind is checked before it indexes the item lists.
    if (DenpyouKind < 0 || DenpyouKind > slipmodel::DenpyouKindSlotLast || item < 0)
        return false;
    // Any HeadKind other than Head1 or Meisai reads the Head2 list.
    const slipmodel::ItemDefinitionList& list = HeadKind == slipmodel::Head1    ? s.Head1ItemLists[DenpyouKind]
                                                : HeadKind == slipmodel::Meisai ? s.MeisaiItemLists[DenpyouKind]
                                                                                : s.Head2ItemLists[DenpyouKind];
    if (item >= list.Count)
        return false;
    // to starts below from, so a block Fnc_GetBuffNoToTextIndexNo does not write still fails the
    // to < from test.
    qint32 from = 0;
    qint32 to = -1;
    // to < from also marks an item that has no box; the out values are written only after every
    // check passes.
    if (!Fnc_GetBuffNoToTextIndexNo(DenpyouKind, HeadKind, item, from, to, line) || to < from)
        return false;
    first = from;
    last = to;
    return true;
}

bool firstBoxOfItem(qint32 DenpyouKind, qint32 HeadKind, qint32 item, qint32 line, qint32& box) {
    qint32 last = 0;
    return boxesOfItem(DenpyouKind, HeadKind, item, line, box, last);
}

} // namespace fieldengine

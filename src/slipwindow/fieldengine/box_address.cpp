#include "slipwindow/fieldengine/box_address.h"

#include "slipmodel/entry_tags.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

#include <exception>
#include <limits>

namespace fieldengine {

bool Fnc_GetBuffNoToTextIndexNo(qint32 LngPara_FrameNo, qint32 LngPara_HeadKind, qint32 LngPara_BuffNo,
                                qint32& LngPara_StartIndex, qint32& LngPara_EndIndex, qint32 LngPara_GyouNo) {
    try {
        const slipmodel::SlipModelState& s = slipmodel::state();
        switch (LngPara_HeadKind) {
        case slipmodel::Head1:
            LngPara_StartIndex = s.Head1TextIndexRange(LngPara_FrameNo, LngPara_BuffNo, 0);
            LngPara_EndIndex = s.Head1TextIndexRange(LngPara_FrameNo, LngPara_BuffNo, 1);
            return true;
        case slipmodel::Head2:
            LngPara_StartIndex = s.Head2TextIndexRange(LngPara_FrameNo, LngPara_BuffNo, 0);
            LngPara_EndIndex = s.Head2TextIndexRange(LngPara_FrameNo, LngPara_BuffNo, 1);
            return true;
        case slipmodel::Meisai: {
            LngPara_StartIndex = s.MeisaiTextIndexRange(LngPara_FrameNo, LngPara_BuffNo, 0);
            LngPara_EndIndex = s.MeisaiTextIndexRange(LngPara_FrameNo, LngPara_BuffNo, 1);
            return meisaiBoxesOnLine(LngPara_FrameNo, LngPara_GyouNo, LngPara_StartIndex, LngPara_EndIndex);
        }
        default:
            return true;
        }
    } catch (const std::exception&) {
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
    if (DenpyouKind < 0 || DenpyouKind > slipmodel::DenpyouKindSlotLast || item < 0)
        return false;
    const slipmodel::ItemDefinitionList& list = HeadKind == slipmodel::Head1    ? s.Head1ItemLists[DenpyouKind]
                                                : HeadKind == slipmodel::Meisai ? s.MeisaiItemLists[DenpyouKind]
                                                                                : s.Head2ItemLists[DenpyouKind];
    if (item >= list.Count)
        return false;
    qint32 from = 0;
    qint32 to = -1;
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

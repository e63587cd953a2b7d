// Input states and alignment: the boxes of display-only items are disabled, and every box stands left or right
// by its item's input kind (texts, dates and codes left, amounts and quantities right).
#include "slipmodel/item_definition.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/box_address.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <exception>

namespace slipwindow {

namespace vb = platform::vb;

namespace {

constexpr qint16 DisplayOnly = 2;

// First and last box of an item on line 0; a failure of the addressing stops the caller as a run-time error.
void boxRange(qint32 kind, qint32 block, qint32 item, qint32& first, qint32& last) {
    if (!fieldengine::Fnc_GetBuffNoToTextIndexNo(kind, block, item, first, last, 0))
        vb::raise(vb::ErrSubscript);
}

} // namespace

bool Form1::Fnc_SetInputOkAndAlignment(qint32 LngPara_FrameNo) {
    try {
        const qint32 k = LngPara_FrameNo;
        const slipmodel::SlipModelState& model = slipmodel::state();
        auto header = [&](const slipmodel::ItemDefinitionList& list, TextArray* boxes, qint32 block) {
            for (qint32 i = 0; i < list.Count; ++i) {
                const slipmodel::ItemDefinition& item = list.Items[i];
                qint32 first = 0;
                qint32 last = 0;
                boxRange(k, block, i, first, last);
                if (item.InputState == DisplayOnly && boxes) {
                    for (qint32 b = first; b <= last; ++b)
                        (*boxes)(b).setEnabled(false);
                }
                const int alignment = slipmodel::Fnc_GetInputKindAlignment(item);
                if (!boxes)
                    continue;
                for (qint32 b = first; b <= last; ++b) {
                    // Kind 0's header list reaches past its boxes; those items have no box to align.
                    if (k == 0 && block == slipmodel::Head1 && b > boxes->ubound())
                        continue;
                    ui::TextBox& box = (*boxes)(b);
                    AlignmentChangeFlag[k] = true;
                    box.setAlignment(alignment);
                    AlignmentChangeFlag[k] = false;
                }
            }
        };

        header(model.Head1ItemLists[k], k <= 8 ? head1Boxes(k) : nullptr, slipmodel::Head1);

        const slipmodel::ItemDefinitionList& detail = model.MeisaiItemLists[k];
        TextArray* boxes = k <= 8 ? meisaiBoxes(k) : nullptr;
        const qint32 lines = k <= 8 ? model.MeisaiGyouMax[k] : 0;
        const qint32 perLine = slipmodel::meisaiFieldsPerLine(k);
        for (qint32 i = 0; i < detail.Count; ++i) {
            const slipmodel::ItemDefinition& item = detail.Items[i];
            qint32 first = 0;
            qint32 last = 0;
            boxRange(k, slipmodel::Meisai, i, first, last);
            if (!boxes)
                continue;
            if (item.InputState == DisplayOnly) {
                for (qint32 line = 0; line < lines; ++line)
                    for (qint32 b = first; b <= last; ++b)
                        (*boxes)(line * perLine + b).setEnabled(false);
            }
            const int alignment = slipmodel::Fnc_GetInputKindAlignment(item);
            for (qint32 line = 0; line < lines; ++line) {
                for (qint32 b = first; b <= last; ++b) {
                    // No change processing runs for a box while it receives its alignment.
                    ui::TextBox& box = (*boxes)(line * perLine + b);
                    bool& update = ProgramUpdateFlag[DispDenpyouKind];
                    update = true;
                    AlignmentChangeFlag[k] = true;
                    box.setAlignment(alignment);
                    AlignmentChangeFlag[k] = false;
                    update = false;
                }
            }
        }

        header(model.Head2ItemLists[k], k <= 8 ? head2Boxes(k) : nullptr, slipmodel::Head2);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace slipwindow

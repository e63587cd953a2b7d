/*
 * Fills the slip window's boxes from one record of a data file, a block of items at a time. Each
 * of the three entry points reads the current slip kind from the slip model and, for kinds 0 to 8,
 * passes the record to setRecordBlock. setRecordBlock finds the block's item range in the layout
 * numbering and places each item's box for the line. It then puts the item's value through the
 * window's field engine. Values that cannot be prepared, or that are not numbers, are noted as
 * refused against their box.
 */
#include "dataimport/record_items.h"

#include "dataimport/field_extract.h"
#include "platform/vb/strings.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

namespace dataimport {

namespace {

qint32 currentKind() {
    return slipmodel::state().NowDenpyouKind;
}

} // namespace

// Returns false when the kind has no layout numbering, for ItemBlock::None, or when anything
// throws. Items from first to last, both included, are filled in order.
bool setRecordBlock(slipwindow::Form1& form, qint32 DenpyouKind, ItemBlock Block, const QByteArray& strPara_Data,
                    qint32 LngPara_LineNo) {
    try {
        slipmodel::LayOutNumbering n;
        if (!slipmodel::layOutNumbering(DenpyouKind, n))
            return false;
        slipmodel::SlipModelState& sm = slipmodel::state();
        const slipmodel::DataLayOutItemList& list = sm.DataLayOutItemLists(DenpyouKind, sm.LayOutHeader.LayOutStyle);
        fieldengine::FieldEngine& fields = form.fields();
        qint32 first = 0;
        qint32 last = -1;
        switch (Block) {
        case ItemBlock::Head1:
            // The department-store store codes (items 1..4) are the window's own; the sub-type follows the layout.
            first = DenpyouKind == 0 ? 5 : 1;
            last = n.headLast;
            if (DenpyouKind == 0) {
                const QString digit = subTypeDigitOf(sm.LayOutHeader.PrintDenpyou);
                // An empty digit leaves the sub-type box as it is. Otherwise the digit is left
                // through the lost-focus handler, as every other box is.
                if (!digit.isEmpty()) {
                    platform::ui::TextBox& box = form.Txt_Head1_0(SubTypeBoxIndex);
                    box.setText(digit);
                    fields.Fnc_Text_T_LostFocus(box, SubTypeBoxIndex, 0);
                }
            }
            break;
        case ItemBlock::Meisai:
            first = n.meisaiFirst;
            last = n.meisaiLast;
            break;
        case ItemBlock::Head2:
            first = n.footerFirst;
            last = n.footerLast;
            break;
        case ItemBlock::None:
            return false;
        }
        for (qint32 item = first; item <= last; ++item) {
            const PlacedBox placed = placeItem(form, DenpyouKind, item, LngPara_LineNo);
            const slipmodel::DataLayOutItem& layoutItem = list.Items[item];
            // An item not taken from the record leaves the box's own text, which is no value read; the box is left
            // all the same.
            const bool taken = layoutItem.UseFlag != 0 && layoutItem.StartPos > 0 && layoutItem.Length > 0;
            if (!taken) {
                fields.Fnc_Text_T_LostFocus(*placed.box, placed.index, placed.arrayNumber);
                continue;
            }
            QString value;
            bool prepared = true;
            try {
                value = recordItemValue(layoutItem, strPara_Data);
            } catch (const std::exception&) {
                prepared = false; // a number beyond the amount's range
            }
            // On a failed preparation, the box keeps its text and is left. The trimmed record part
            // is noted as too wide.
            if (prepared) {
                putReadValue(form, placed, value, true);
            } else {
                fields.Fnc_Text_T_LostFocus(*placed.box, placed.index, placed.arrayNumber);
                noteRefusedValue(form, placed, platform::vb::Trim(recordPartOf(layoutItem, strPara_Data)),
                                 fieldengine::ReadValueFault::TooWide);
            }
            // A number the preparation read as 0 is no value the box could tell.
            if (QString part; recordPartNotNumber(layoutItem, strPara_Data, part))
                noteRefusedValue(form, placed, platform::vb::Trim(part), fieldengine::ReadValueFault::NotNumber);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_SetHeaderDataRecord(slipwindow::Form1& form, const QByteArray& strPara_Data) {
    const qint32 kind = currentKind();
    // Other kinds fill nothing. setRecordBlock's result is not passed on, so this always gives
    // true.
    if (kind >= 0 && kind <= 8)
        setRecordBlock(form, kind, ItemBlock::Head1, strPara_Data, 0);
    return true;
}

bool Fnc_SetMeisaiDataRecord(slipwindow::Form1& form, const QByteArray& strPara_Data, qint32 LngPara_LineNo) {
    try {
        const qint32 kind = currentKind();
        // A line past the kind's last detail line is skipped, and the result is still true.
        if (kind < 0 || kind > 8 || LngPara_LineNo > slipmodel::state().MeisaiGyouMax[kind])
            return true;
        setRecordBlock(form, kind, ItemBlock::Meisai, strPara_Data, LngPara_LineNo);
        return true;
    } catch (const std::exception&) {
        // Only a throw here, such as from reading the state, gives false.
        return false;
    }
}

bool Fnc_SetFooterDataRecord(slipwindow::Form1& form, const QByteArray& strPara_Data) {
    const qint32 kind = currentKind();
    if (kind >= 0 && kind <= 8)
        setRecordBlock(form, kind, ItemBlock::Head2, strPara_Data, 0);
    return true;
}

} // namespace dataimport

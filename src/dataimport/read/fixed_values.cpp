#include "dataimport/read/fixed_values.h"

#include "common/sjis_text.h"
#include "dataimport/read/data_reader.h"
#include "dataimport/read/item_box_map.h"
#include "dataimport/read/read_texts.h"
#include "layoutfiles/fixed_value_reading.h"
#include "platform/text/typed_marks.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts.h"
#include "slipmodel/value_kinds.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <optional>

namespace dataimport {

using namespace Qt::StringLiterals;

namespace {

// Writes the fixed value of each item from `first` to `last`; a failure is thrown.
void writeItems(slipwindow::Form1& form, qint32 kind, qint32 first, qint32 last, qint32 line,
                std::vector<ReadValueNote>& notes) {
    slipmodel::SlipModelState& sm = slipmodel::state();
    const slipmodel::DataLayOutItemList& list = sm.DataLayOutItemLists(kind, sm.LayOutHeader.LayOutStyle);
    fieldengine::FieldEngine& fields = form.fields();
    for (qint32 item = first; item <= last; ++item) {
        const PlacedBox placed = placeItem(form, kind, item, line);
        const QString value = slipmodel::fixedValueText(list.Items[item].FixValue);
        // Most fixed values are blank, which any box takes as it is.
        if (!value.isEmpty() && !layoutfiles::fixedValueIsAffix(list.Items[item], sm.LayOutHeader.DataFileKind)) {
            putReadValue(form, placed, fixedValueAsKeyed(kind, qint16(item), value), notes);
            continue;
        }
        placed.box->setText(value);
        fields.Fnc_Text_T_LostFocus(*placed.box, placed.index, placed.arrayNumber);
    }
}

slipmodel::HeadKind headKindOf(ItemBlock block) {
    switch (block) {
    case ItemBlock::Meisai:
        return slipmodel::Meisai;
    case ItemBlock::Head2:
        return slipmodel::Head2;
    default:
        return slipmodel::Head1;
    }
}

// The definition of the item a box of kind `kind` holds, as the field engine finds it (the footer boxes of kind 8
// are kind 7's), with its kind and its index in the block's list; no definition for a box outside them.
struct BoxDefinition {
    const slipmodel::ItemDefinition* definition = nullptr;
    qint32 kind = -1;
    qint32 item = -1;
    slipmodel::ValueKind valueKind = slipmodel::ValueKind::FreeText;
};

BoxDefinition definitionOfBox(qint32 kind, slipmodel::HeadKind block, qint32 box) {
    slipmodel::EntryBoxItem entry;
    if (!slipmodel::entryBoxItem(kind, block, box, entry))
        return {};
    const qint32 defKind = block == slipmodel::Head2 && kind == 8 ? 7 : kind;
    const slipmodel::SlipModelState& s = slipmodel::state();
    const platform::vb::Array<slipmodel::ItemDefinitionList>& lists = block == slipmodel::Head1    ? s.Head1ItemLists
                                                                      : block == slipmodel::Meisai ? s.MeisaiItemLists
                                                                                                   : s.Head2ItemLists;
    if (!lists.isAllocated() || defKind < lists.lbound() || defKind > lists.ubound())
        return {};
    const platform::vb::Array<slipmodel::ItemDefinition>& items = lists[defKind].Items;
    if (!items.isAllocated() || entry.item < items.lbound() || entry.item > items.ubound())
        return {};
    return {&items[entry.item], defKind, entry.item,
            slipmodel::valueKindOf(defKind, block, entry.item, items[entry.item])};
}

// The definition of the box of layout item `ItemNo` of kind `DenpyouKind`; none for an item without a box.
BoxDefinition definitionOfItem(qint32 DenpyouKind, qint16 ItemNo) {
    const ItemBox where = itemBoxOf(DenpyouKind, ItemNo);
    if (where.block == ItemBlock::None)
        return {};
    return definitionOfBox(DenpyouKind, headKindOf(where.block), where.box);
}

// The fixed value as its item's box reads what is keyed.
QString asKeyed(const BoxDefinition& found, const QString& FixedValue) {
    if (!found.definition)
        return FixedValue;
    const std::optional<platform::text::EntryRule> rule =
        fieldengine::typedMarkRule(*found.definition, found.valueKind);
    return rule ? platform::text::readTypedText(FixedValue, *rule) : FixedValue;
}

} // namespace

QString fixedValueAsKeyed(qint32 DenpyouKind, qint16 ItemNo, const QString& FixedValue) {
    return asKeyed(definitionOfItem(DenpyouKind, ItemNo), FixedValue);
}

QString fixedValueReadingWords(qint32 PrintDenpyou, qint32 DenpyouKind, qint16 ItemNo, const QString& FixedValue) {
    try {
        const ItemBox where = itemBoxOf(DenpyouKind, ItemNo);
        if (where.block == ItemBlock::None)
            return QString();
        const slipmodel::HeadKind block = headKindOf(where.block);
        const BoxDefinition found = definitionOfBox(DenpyouKind, block, where.box);
        if (!found.definition)
            return QString();
        const slipmodel::ItemDefinition& def = *found.definition;
        const int width = def.ByteWidth;
        const fieldengine::ReadValue prepared =
            fieldengine::prepareReadValue(def, found.valueKind, asKeyed(found, FixedValue), width);
        if (prepared.fault != fieldengine::ReadValueFault::None)
            return fieldengine::readValueFaultText(prepared.fault);
        if (prepared.cut)
            return fieldengine::readValueFaultText(fieldengine::ReadValueFault::TooWide);
        // What the box holds after its change processing (cut to the item's width) and after leaving it.
        QString kept = prepared.boxText;
        if (width > 0)
            common::Fnc_AnsiLeftB(prepared.boxText, width, kept);
        QString left;
        if (fieldengine::leaveFieldText(def, width, kept, left) == fieldengine::LeaveWrite::None)
            left = kept;
        // What the box does not keep refuses the value, and so does a number that its field on the layout's form
        // would print blank, on every slip.
        return fieldengine::valueRefusalWords(fieldengine::readValueFault(def, prepared, left), PrintDenpyou, block,
                                              found.item, left, fieldengine::FormFields::Every);
    } catch (const std::exception& fault) {
        // A value that cannot be judged is not taken: the layout holding it is not read.
        return texts::valueUnjudged(platform::vb::causeOf(fault));
    }
}

void registerFixedValueReading() {
    layoutfiles::setFixedValueReading(&fixedValueReadingWords);
}

WriteResult setDefDataHeader(slipwindow::Form1& form, qint32 DenpyouKind) {
    WriteResult result;
    try {
        slipmodel::LayOutNumbering n;
        if (!slipmodel::layOutNumbering(DenpyouKind, n))
            platform::vb::raise(platform::vb::ErrSubscript);
        // Item 0 (the numbering's first) is the data or header check item, which has no box.
        writeItems(form, DenpyouKind, 1, n.headLast, 0, result.notes);
        writeItems(form, DenpyouKind, n.footerFirst, n.footerLast, 0, result.notes);
    } catch (const std::exception& fault) {
        result.fail(fault);
    }
    return result;
}

WriteResult setDefDataMeisai(slipwindow::Form1& form, qint32 DenpyouKind, qint32 LngPara_LineNo) {
    WriteResult result;
    try {
        slipmodel::LayOutNumbering n;
        if (!slipmodel::layOutNumbering(DenpyouKind, n))
            platform::vb::raise(platform::vb::ErrSubscript);
        writeItems(form, DenpyouKind, n.meisaiFirst, n.meisaiLast, LngPara_LineNo, result.notes);
    } catch (const std::exception& fault) {
        result.fail(fault);
    }
    return result;
}

WriteResult Fnc_SetDefDataDispHeader(slipwindow::Form1& form) {
    const qint32 kind = slipmodel::state().NowDenpyouKind;
    if (kind < 0 || kind > 8)
        return {};
    return setDefDataHeader(form, kind);
}

WriteResult Fnc_SetDefDataDispMeisai(slipwindow::Form1& form, qint32 LngPara_LineNo) {
    try {
        const qint32 kind = slipmodel::state().NowDenpyouKind;
        if (kind < 0 || kind > 8 || LngPara_LineNo < 1 || LngPara_LineNo > slipmodel::state().MeisaiGyouMax[kind])
            return {};
        return setDefDataMeisai(form, kind, LngPara_LineNo);
    } catch (const std::exception& fault) {
        return WriteResult().fail(fault);
    }
}

} // namespace dataimport

#include "dataimport/read/fixed_values.h"

#include "common/text/sjis_text.h"
#include "datafiles/data_reader.h"
#include "datafiles/item_box_map.h"
#include "datafiles/read_texts.h"
#include "layoutfiles/fixed_value_reading.h"
#include "platform/text/typed_marks.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/tables/std_layouts.h"
#include "slipmodel/value_kinds.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/slipwindow_state.h"

#include <algorithm>
#include <optional>

namespace dataimport {

using namespace Qt::StringLiterals;

namespace {

// The fixed value of each item from `first` to `last`; a failure is thrown.
void valuesOfItems(const datafiles::ReadLayout& layout, qint32 first, qint32 last,
                   std::vector<datafiles::ItemValue>& values) {
    const qint32 kind = layout.kind;
    const slipmodel::DataLayOutItemList& list = layout.items();
    values.reserve(values.size() + std::size_t(std::max(last - first + 1, 0)));
    for (qint32 item = first; item <= last; ++item) {
        datafiles::ItemValue& value = values.emplace_back();
        value.item = qint16(item);
        value.value = slipmodel::fixedValueText(list.Items[item].FixValue);
        // Most fixed values are blank, which any box takes as it is.
        if (!value.value.isEmpty() && !layoutfiles::fixedValueIsAffix(list.Items[item], layout.header.DataFileKind))
            value.value = fixedValueAsKeyed(kind, qint16(item), value.value);
        else
            value.put = datafiles::ItemValue::Put::AsItStands;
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
    const datafiles::ItemBox where = datafiles::itemBoxOf(DenpyouKind, ItemNo);
    if (where.block == datafiles::ItemBlock::None)
        return {};
    return definitionOfBox(DenpyouKind, datafiles::headKindOf(where.block), where.box);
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
        const datafiles::ItemBox where = datafiles::itemBoxOf(DenpyouKind, ItemNo);
        if (where.block == datafiles::ItemBlock::None)
            return QString();
        const slipmodel::HeadKind block = datafiles::headKindOf(where.block);
        const BoxDefinition found = definitionOfBox(DenpyouKind, block, where.box);
        if (!found.definition)
            return QString();
        if (const QString words = fieldengine::controlCharacterWords(FixedValue); !words.isEmpty())
            return words;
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
        return datafiles::texts::valueUnjudged(platform::vb::causeOf(fault));
    }
}

void registerFixedValueReading() {
    layoutfiles::setFixedValueReading(&fixedValueReadingWords);
}

datafiles::BlockValues fixedHeaderValues(const datafiles::ReadLayout& Layout) {
    datafiles::BlockValues values;
    try {
        slipmodel::LayOutNumbering n;
        if (!slipmodel::layOutNumbering(Layout.kind, n))
            platform::vb::raise(platform::vb::ErrSubscript);
        // Item 0 (the numbering's first) is the data or header check item, which has no box.
        valuesOfItems(Layout, 1, n.headLast, values.items);
        valuesOfItems(Layout, n.footerFirst, n.footerLast, values.items);
    } catch (const std::exception& fault) {
        values.fail(fault);
    }
    return values;
}

datafiles::BlockValues fixedDetailValues(const datafiles::ReadLayout& Layout) {
    datafiles::BlockValues values;
    try {
        slipmodel::LayOutNumbering n;
        if (!slipmodel::layOutNumbering(Layout.kind, n))
            platform::vb::raise(platform::vb::ErrSubscript);
        valuesOfItems(Layout, n.meisaiFirst, n.meisaiLast, values.items);
    } catch (const std::exception& fault) {
        values.fail(fault);
    }
    return values;
}

} // namespace dataimport

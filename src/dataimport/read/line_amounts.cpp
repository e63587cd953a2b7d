#include "dataimport/read/line_amounts.h"

#include "common/text/sjis_text.h"
#include "datafiles/read_texts.h"
#include "dataimport/read/slip_builder_boxes.h"
#include "platform/ui/controls.h"
#include "platform/vb/currency.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/calculation.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/slipwindow_state.h"

#include <QStringList>

namespace dataimport {

namespace vb = platform::vb;
using namespace Qt::StringLiterals;

namespace {

// The definition of detail item `item` of kind `kind`; none outside the kind's items.
const slipmodel::ItemDefinition* detailItem(qint32 kind, qint32 item) {
    const vb::Array<slipmodel::ItemDefinition>& items = slipmodel::state().MeisaiItemLists[kind].Items;
    if (item < 0 || !items.isAllocated() || item < items.lbound() || item > items.ubound())
        return nullptr;
    return &items[item];
}

QString titleOf(qint32 kind, qint32 item) {
    const slipmodel::ItemDefinition* definition = detailItem(kind, item);
    return definition ? common::Fnc_StrNullCut(definition->ItemTitle, common::TrimBoth) : QString();
}

// The operands whose product the general calculation makes detail item `item` of (its factor, its quantity or the
// product of the two, and its price: "数量 × 単価"); "" where the kind calculates by its own rules or the item is no
// amount of the map.
QString operandsOf(qint32 kind, qint32 item) {
    if (kind == 3 || kind == 4 || kind == 7 || kind == 8)
        return QString();
    const slipmodel::CalcItemMap& m = slipmodel::state().CalcItemMaps[kind];
    if (m.UnitSumFlag != 0)
        return QString();
    for (int u = 0; u < m.UnitCount; ++u) {
        qint16 price = -1;
        if (m.CostAmountItem[u] == item)
            price = m.CostPriceItem[u];
        else if (m.SellAmountItem[u] == item)
            price = m.SellPriceItem[u];
        else
            continue;
        QStringList operands;
        if (m.QtyProductItem[u] != -1)
            operands << titleOf(kind, m.QtyProductItem[u]);
        else
            operands << titleOf(kind, m.FactorItem[u]) << titleOf(kind, m.QtyItem[u]);
        operands << titleOf(kind, price);
        operands.removeAll(QString());
        return operands.join(u" × "_s);
    }
    return QString();
}

// How the calculation made the value of detail box `box`: its operands and the rounding of its item's decimals.
QString calculationOf(qint32 kind, qint32 box) {
    const qint32 perLine = slipmodel::meisaiFieldsPerLine(kind);
    slipmodel::EntryBoxItem entry;
    if (perLine <= 0 || !slipmodel::entryBoxItem(kind, slipmodel::Meisai, box % perLine, entry))
        entry.item = -1;
    const slipmodel::ItemDefinition* definition = detailItem(kind, entry.item);
    return datafiles::texts::calculationWords(operandsOf(kind, entry.item),
                                              definition ? definition->param(2) : qint16(0));
}

// Whether `text` is the number `plain` (a number beyond the amount's range is none the calculation made).
bool isNumber(const QString& text, const QString& plain) {
    try {
        vb::Currency made;
        return fieldengine::amountOfText(text, made) && made == vb::Currency::parse(plain);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::vector<ReadValueNote> calculatedDifferences(const SlipBoxes& boxes, qint32 kind,
                                                 const std::vector<SentNumber>& sent) {
    std::vector<ReadValueNote> differ;
    fieldengine::FieldEngine& fields = boxes.fields();
    for (const SentNumber& s : sent) {
        if (fields.lastCalcWriteOf(slipmodel::Meisai, s.box) <= s.calcWrites)
            continue;
        platform::ui::TextBox& box = boxes.boxes(kind, datafiles::ItemBlock::Meisai)(s.box);
        // The value the box shows, or the one the calculation made before the box's rounding (5944.5 for 3 ×
        // 1,981.5, which the box shows as 5,945): the calculation's own, which prints as the box shows it.
        if (isNumber(box.text(), s.number) || isNumber(fields.lastCalcValueOf(slipmodel::Meisai, s.box), s.number))
            continue;
        ReadValueNote n;
        n.text = boxes.refusedValueText(PlacedBox{&box, qint16(s.box), 0, datafiles::ItemBlock::Meisai}, s.read,
                                        datafiles::texts::calculatedDiffers(box.text(), calculationOf(kind, s.box)));
        differ.push_back(std::move(n));
    }
    return differ;
}

} // namespace dataimport

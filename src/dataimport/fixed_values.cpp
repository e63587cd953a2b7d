#include "dataimport/fixed_values.h"

#include "common/sjis_text.h"
#include "dataimport/data_reader.h"
#include "dataimport/item_box_map.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <algorithm>
#include <cstring>

namespace dataimport {

namespace {

bool writeItems(slipwindow::Form1& form, qint32 kind, qint32 first, qint32 last, qint32 line) {
    try {
        slipmodel::SlipModelState& sm = slipmodel::state();
        const slipmodel::DataLayOutItemList& list = sm.DataLayOutItemLists(kind, sm.LayOutHeader.LayOutStyle);
        fieldengine::FieldEngine& fields = form.fields();
        for (qint32 item = first; item <= last; ++item) {
            const PlacedBox placed = placeItem(form, kind, item, line);
            placed.box->setText(fixedValueOf(list.Items[item]));
            fields.Fnc_Text_T_LostFocus(*placed.box, placed.index, placed.arrayNumber);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

QString fixedValueOf(const slipmodel::DataLayOutItem& Item) {
    // Every item of every line of every slip asks for its fixed value, which is mostly unset (NULs) or blank.
    // NUL and blank are single bytes that are never the second byte of a character, so an ASCII value is cut
    // at its first NUL and its trailing blanks dropped on the bytes before the one decoding.
    const QByteArray& bytes = Item.FixValue.bytes();
    // Most fixed values are unset or blank: those give the empty text at once. The standard layouts leave every
    // one blank, which a single compare of the whole field tells.
    static const QByteArray blanks(slipmodel::DataLayOutItem::FixValueWidth, ' ');
    if (bytes.size() == blanks.size() &&
        std::memcmp(bytes.constData(), blanks.constData(), std::size_t(blanks.size())) == 0)
        return QString();
    const char* begin = bytes.constData();
    const char* end = std::find(begin, begin + bytes.size(), '\0');
    if (end - begin <= blanks.size() && std::memcmp(begin, blanks.constData(), std::size_t(end - begin)) == 0)
        return QString();
    if (std::any_of(begin, end, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return common::Fnc_StrNullCut(decodeBytes(bytes), common::TrimRight);
    while (end > begin && end[-1] == ' ')
        --end;
    return QString::fromLatin1(begin, end - begin);
}

bool setDefDataHeader(slipwindow::Form1& form, qint32 DenpyouKind) {
    slipmodel::LayOutNumbering n;
    if (!slipmodel::layOutNumbering(DenpyouKind, n))
        return false;
    // Item 0 (the numbering's first) is the data or header check item, which has no box.
    return writeItems(form, DenpyouKind, 1, n.headLast, 0) &&
           writeItems(form, DenpyouKind, n.footerFirst, n.footerLast, 0);
}

bool setDefDataMeisai(slipwindow::Form1& form, qint32 DenpyouKind, qint32 LngPara_LineNo) {
    slipmodel::LayOutNumbering n;
    if (!slipmodel::layOutNumbering(DenpyouKind, n))
        return false;
    return writeItems(form, DenpyouKind, n.meisaiFirst, n.meisaiLast, LngPara_LineNo);
}

bool Fnc_SetDefDataDispHeader(slipwindow::Form1& form) {
    const qint32 kind = slipmodel::state().NowDenpyouKind;
    if (kind >= 0 && kind <= 8)
        setDefDataHeader(form, kind);
    return true;
}

bool Fnc_SetDefDataDispMeisai(slipwindow::Form1& form, qint32 LngPara_LineNo) {
    try {
        const qint32 kind = slipmodel::state().NowDenpyouKind;
        if (kind < 0 || kind > 8 || LngPara_LineNo > slipmodel::state().MeisaiGyouMax[kind])
            return true;
        setDefDataMeisai(form, kind, LngPara_LineNo);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace dataimport

/*
 * Turns an entry box's tag and index into the item, label and column it stands for, using the
 * fixed per-kind box tables.
 */
#include "slipmodel/entry_tags.h"

#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/entry_tag_tables.h"

#include <QStringList>
#include <exception>

namespace slipmodel {

// Scans the rows in order and stops at the first range that holds box. A kind past 8, a block past
// 2 or a negative box gives false without touching out.
bool entryBoxItem(qint32 DenpyouKind, qint32 HeadKind, qint32 box, EntryBoxItem& out) {
    if (DenpyouKind < 0 || DenpyouKind > 8 || HeadKind < 0 || HeadKind > 2 || box < 0)
        return false;
    const BoxTable& table = kEntryBoxTables[DenpyouKind][HeadKind];
    for (int i = 0; i < table.count; ++i) {
        const BoxRange& r = table.rows[i];
        if (box < r.first || box > r.last)
            continue;
        // With step(21, 27, 11), box 24 yields item 11 + 3 = 14, and because its label is -2 the
        // label is 14 too.
        out.item = r.step ? r.item + (box - r.first) : r.item;
        out.label = r.label == -2 ? out.item : r.label;
        out.column = r.column;
        return true;
    }
    return false;
}

qint32 Fnc_GetItemFromTag(qint16 intPara_Index, qint32& lngPara_HeadKind, qint32 lngPara_DenpyouKind,
                          const QString& strPara_Tag, qint32& lngPara_SerialNo, qint32& lngPara_LabelIndex,
                          qint32& lngPara_ColumnIndex) {
    try {
        // The appended separators make at least five parts, so parts.at(2) exists even for a tag
        // with no separator at all.
        const QStringList parts = (strPara_Tag + QStringLiteral("||||")).split(QLatin1Char('|'));
        lngPara_SerialNo = platform::vb::CLng(parts.at(0));
        lngPara_HeadKind = platform::vb::CLng(parts.at(2));
        // Both labels start at -1 so that every early return leaves them as none.
        lngPara_LabelIndex = -1;
        lngPara_ColumnIndex = -1;

        qint32 box = intPara_Index;
        if (lngPara_HeadKind == 1) {
            const qint32 perLine = meisaiFieldsPerLine(lngPara_DenpyouKind);
            if (perLine == 0)
                return 0;
            // With 19 boxes per line, index 23 becomes box 4 of the second line.
            box %= perLine; // a negative index stays negative and finds no box
        }
        EntryBoxItem found;
        if (!entryBoxItem(lngPara_DenpyouKind, lngPara_HeadKind, box, found))
            return 0;
        lngPara_LabelIndex = found.label;
        lngPara_ColumnIndex = found.column;
        return found.item;
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace slipmodel

/*
 * Names the data layout items of a slip kind from its typed-in name table, and adds check item 0
 * plus the two check items after the named ones.
 */
#include "slipmodel/tables/layout_item_names.h"

namespace slipmodel {

qint16 layOutItemHighest(qint32 DenpyouKind) {
    const LayOutItemNameTable t = layOutItemNameTable(DenpyouKind);
    // With n names, items run from 0 to n+2: items 1..n are named, n+1 is the detail check and n+2
    // the footer check. For example, 20 names give 22.
    return t.names ? qint16(t.count + 2) : qint16(-1);
}

QString dataCheckTitle() {
    return QStringLiteral("データ確認");
}

QString dummyColumnTitle() {
    return QStringLiteral("ダミー列");
}

QString Fnc_GetLayOutItemName(qint32 DenpyouKind, qint16 ItemNo, qint16 LayOutStyle, qint16 intPara_Suppress) {
    const LayOutItemNameTable t = layOutItemNameTable(DenpyouKind);
    if (!t.names)
        return {};
    const int highest = t.count + 2;
    // -1 is handled before the range check, which would otherwise reject it.
    if (ItemNo == -1)
        return QStringLiteral("指定なし");
    // Item 0 stays in range, so with suppression off it is named by layout style: the data check
    // for style 0, otherwise the header check.
    if (ItemNo < -1 || ItemNo > highest)
        return {};
    if (ItemNo == 0 || ItemNo == highest - 1 || ItemNo == highest) {
        if (intPara_Suppress != 0)
            return {};
        if (ItemNo == 0)
            return LayOutStyle == 0 ? dataCheckTitle() : QStringLiteral("ヘッダー確認");
        return ItemNo == highest ? QStringLiteral("フッター確認") : QStringLiteral("明細確認");
    }
    // Item k reads index k-1, since the table starts at item 1.
    return QString::fromUtf16(t.names[ItemNo - 1]);
}

} // namespace slipmodel

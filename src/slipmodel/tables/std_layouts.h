#pragma once

#include "platform/vb/array.h"
#include "slipmodel/tables/conditions.h"
#include "slipmodel/tables/fixed_text.h"

#include <QString>
#include <QtGlobal>
#include <array>

namespace slipmodel {

// One data-layout item; 148 bytes when stored. Booleans are Integers with True = -1. The texts keep their stored
// bytes (FixedText).
struct DataLayOutItem {
    static constexpr int NameWidth = 64;
    static constexpr int FixValueWidth = 30;
    static constexpr int EncodedSize = 148;

    qint16 ColumnNo = 0;
    qint16 UseFlag = 0;
    FixedText<NameWidth> ItemName;
    FixedText<FixValueWidth> FixValue;
    qint16 AutoCalcAllowed = 0;
    qint16 AutoCalcOn = 0;
    qint16 StartPos = 0;
    qint16 Length = 0;
    qint16 ImpliedDecimal = 0;
    qint16 Decimals = 0;
    qint16 NumericItem = 0;
    qint16 ZeroSuppress = 0;
    qint16 BlankIfAllZero = 0;
    qint16 AddDataOn = 0;
    qint16 AddSpaceCount = 0;
    qint16 StartPos2 = 0;
    qint16 Length2 = 0;
    qint16 AddSpaceStyle = 0;
    std::array<qint16, 2> GetStyle{};
    qint16 ReservedInt = 0;
    std::array<qint32, 4> ReservedLong{};

    void encode(platform::io::RecordWriter& w) const;
    static DataLayOutItem decode(platform::io::RecordReader& r);

    friend bool operator==(const DataLayOutItem&, const DataLayOutItem&) = default;
};

struct DataLayOutItemList {
    platform::vb::Array<DataLayOutItem> Items; // 0 To the kind's highest item number
    qint16 FooterPresent = 0;
};

// A fixed value (固定値) as every road takes it, the data read writing it into its box and the layout files judging
// it: cut at its first NUL, trailing blanks removed.
QString fixedValueText(const FixedText<DataLayOutItem::FixValueWidth>& FixValue);

// The layout item that holds the slip number (伝票番号) of a slip kind: the column the CSV read keys its slips by and
// names them with, and the row the layout editor ties to its slip-number check. Kind 3 follows the calculation
// settings' standard slip number StdDenpyouNo (18, the wholesale number, when it is set; else 16, the purchase
// number); -1 outside 0..8. The program's own settings give it in slipmodel/std_layouts_state.h.
qint16 slipNumberItemOf(qint32 DenpyouKind, qint32 StdDenpyouNo);

// Item numbering of a slip kind's standard layout.
struct LayOutNumbering {
    qint16 headFirst, headLast;
    qint16 meisaiFirst, meisaiLast;
    qint16 footerFirst, footerLast;
    qint16 meisaiCheck, footerCheck;
};
// False for a kind outside 0..8.
bool layOutNumbering(qint32 DenpyouKind, LayOutNumbering& out);
// Items of the kind marked for automatic calculation in the standard layout (typed-in table).
struct AutoCalcItemTable {
    const qint16* items;
    int count;
};
AutoCalcItemTable stdAutoCalcItems(qint32 DenpyouKind);

bool Fnc_SetLayOutItem(DataLayOutItem& Item, qint16 ColumnNo, const QString& ItemName, qint16 AutoCalcAllowed,
                       qint16 AutoCalcOn, qint16 ImpliedDecimal, qint16 NumericItem, qint16 Unused, qint16 UseFlag);
bool Fnc_SetStdDataLayOut(qint16 DenpyouKind, DataLayOutItemList& List, DataLayOutJyoukenList& Jyouken,
                          qint16 LayOutStyle);
bool Fnc_MakeLayOutItemIndex(qint16 DenpyouKind, const DataLayOutItemList& List, platform::vb::Array<qint16>& ColumnMap,
                             qint16 LayOutStyle);
qint16 Fnc_GetLayOutItemBlock(qint32 DenpyouKind, qint32 ItemNo, qint16 LayOutStyle);
qint16 Fnc_GetLayOutItemUse(const DataLayOutItemList& List, qint16 ItemNo);

} // namespace slipmodel

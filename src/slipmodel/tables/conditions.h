#pragma once

#include "platform/vb/array.h"
#include "slipmodel/tables/fixed_text.h"

#include <QString>
#include <QtGlobal>
#include <array>

namespace platform::io {
class RecordReader;
class RecordWriter;
} // namespace platform::io

namespace slipmodel {

// One condition of a data layout item: when the item receives one of `Values`, the targets get `Value`.
// Stored as 102 bytes. Texts are fixed-length: 30 Shift-JIS bytes, kept as stored (FixedText).
struct DataLayOutJyouken {
    static constexpr int TextWidth = 30;
    static constexpr int EncodedSize = 102;

    qint16 ItemNo = 0; // -1 marks an empty entry
    qint16 Seq = 0;
    FixedText<TextWidth> Values;
    std::array<qint16, 2> ReservedNo{};
    std::array<qint16, 2> Target{};
    std::array<FixedText<TextWidth>, 2> Value;

    void encode(platform::io::RecordWriter& w) const;
    static DataLayOutJyouken decode(platform::io::RecordReader& r);

    friend bool operator==(const DataLayOutJyouken&, const DataLayOutJyouken&) = default;
};

// Elements 0 .. Count - 1 of Conds are valid; the array may hold more.
struct DataLayOutJyoukenList {
    qint32 Count = 0;
    platform::vb::Array<DataLayOutJyouken> Conds;
};

bool Fnc_GetItemJyouken(qint16 ItemNo, const DataLayOutJyoukenList& Source, DataLayOutJyoukenList& Dest);
bool Fnc_SortJyouken(DataLayOutJyoukenList& List);
bool Fnc_ReplaceItemJyouken(qint16 ItemNo, const DataLayOutJyoukenList& NewConds, DataLayOutJyoukenList& List);
bool Fnc_ClearJyouken(DataLayOutJyouken& Cond);
bool Fnc_IsJyoukenItem(qint32 DenpyouKind, qint16 ItemNo);

// The items of each kind that may carry conditions, as inclusive ranges (typed-in table).
struct JyoukenItemRange {
    qint16 first;
    qint16 last;
};
struct JyoukenItemTable {
    const JyoukenItemRange* ranges;
    int count;
};
JyoukenItemTable jyoukenItemTable(qint32 DenpyouKind);

} // namespace slipmodel

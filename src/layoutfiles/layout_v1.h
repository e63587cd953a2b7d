#pragma once

#include "platform/vb/array.h"
#include "slipmodel/tables/fixed_text.h"

#include <QtGlobal>
#include <array>

namespace platform::io {
class RecordReader;
} // namespace platform::io

namespace layoutfiles {

using slipmodel::FixedText;

// The header of a version-1 data layout file (79 bytes): the first 39 bytes are those of version 2.
struct DataLayOutHeaderV1 {
    static constexpr int EncodedSize = 79;

    qint32 Version = 0;
    std::array<FixedText<1>, 3> Signature;
    qint32 PrintDenpyou = 0;
    qint32 DataFileKind = 0;
    qint32 LayOutStyle = 0;
    qint32 SkipLines = 0;
    qint32 SkipRecords = 0;
    qint32 CostRounding = 0;
    qint32 StdDenpyouNo = 0;
    qint32 DenpyouNoCheck = 0;
    std::array<qint32, 10> Reserved{};

    static DataLayOutHeaderV1 decode(platform::io::RecordReader& r);
};

// A version-1 layout item (318 bytes), with up to two conditions inline. Target item numbers are the item
// numbers of version 1; 0 means none.
struct DataLayOutItemV1 {
    static constexpr int EncodedSize = 318;
    static constexpr int TextWidth = 30;

    qint16 ColumnNo = 0;
    qint16 UseFlag = 0;
    FixedText<64> ItemName;
    FixedText<TextWidth> FixValue;
    qint16 AutoCalcAllowed = 0;
    qint16 AutoCalcOn = 0;
    qint32 StartPos = 0;
    qint32 Length = 0;
    qint16 ImpliedDecimal = 0;
    qint32 Decimals = 0;
    qint16 NumericItem = 0;
    qint16 ZeroSuppress = 0;
    qint16 JyoukenOn = 0;
    std::array<FixedText<TextWidth>, 2> JyoukenValues;
    std::array<qint32, 2> JyoukenTarget1{};
    std::array<qint32, 2> JyoukenTarget2{};
    std::array<FixedText<TextWidth>, 2> JyoukenValue1;
    std::array<FixedText<TextWidth>, 2> JyoukenValue2;

    static DataLayOutItemV1 decode(platform::io::RecordReader& r);
};

// One layout style of a version-1 file: the kind's items in stored order (no descriptor), then the footer flag.
struct DataLayOutBlockV1 {
    platform::vb::Array<DataLayOutItemV1> Items; // 0 To the kind's version-1 item count - 1
    qint16 FooterPresent = 0;
};

// Version-1 items per block of a slip kind (65, 72, 45, 50, 40, 36, 43, 45, 51); 0 outside 0..8.
int v1ItemCount(qint32 DenpyouKind);
// Bytes of a version-1 block of n items.
constexpr qint64 v1BlockSize(int items) {
    return qint64(DataLayOutItemV1::EncodedSize) * items + 2;
}

} // namespace layoutfiles

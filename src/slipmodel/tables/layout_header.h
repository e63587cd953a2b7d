#pragma once

#include "slipmodel/tables/fixed_text.h"

#include <QByteArray>
#include <QtGlobal>
#include <array>

namespace platform::io {
class RecordReader;
class RecordWriter;
} // namespace platform::io

namespace slipmodel {

// Detail columns 0..20 of a cancellation-line row.
inline constexpr int CancelColumnLast = 20;

// The header of a data layout (version 2): the data format, the slip boundaries and the print options that
// travel with the layout. 257 bytes when stored. The 16-bit flags hold -1 for on; DenpyouNoCheck holds 1.
// The reserved fields are kept, so that a header read from a file is written back with them unchanged.
// The print form type that the stored header holds in its third field is no member: the program keeps it in
// DispPrintDenpyou, its one variable, and the file's reader and writer pass it beside the header.
struct DataLayOutHeader {
    static constexpr int EncodedSize = 257;
    static constexpr int BlankLineTextWidth = 25;
    static constexpr int ReservedTailSize = 62;

    qint32 Version = 0;
    std::array<FixedText<1>, 3> Signature{FixedText<1>::blank(), FixedText<1>::blank(), FixedText<1>::blank()};
    qint32 DataFileKind = 0; // 0 CSV, 1 fixed-length records
    qint32 LayOutStyle = 0;  // 0 one line per slip line, 1 header, detail and footer records told by marks
    qint32 SkipLines = 0;
    qint32 SkipRecords = 0;
    qint32 CostRounding = 0;
    qint32 StdDenpyouNo = 0;
    qint32 DenpyouNoCheck = 0;
    qint16 RecordSizeKind = 0;
    qint16 LineEndKind = 0;
    qint16 Reserved1 = 0;
    qint16 TorihikisakiPriority = 0;
    qint16 BlankLineTextOn = 0;
    std::array<FixedText<BlankLineTextWidth>, 2> BlankLineText{FixedText<BlankLineTextWidth>::blank(),
                                                               FixedText<BlankLineTextWidth>::blank()};
    qint16 Reserved2 = 0;
    qint16 CancelLineStyle = 0;
    std::array<bool, CancelColumnLast + 1> CancelColumnOne{};
    std::array<bool, CancelColumnLast + 1> CancelColumnAll{};
    qint16 ZeroPrintMode = 0;
    qint16 Reserved3 = 0;
    qint16 DummyColumnOn = 0;
    qint16 PrintZeroPriceOn = 0;
    QByteArray ReservedTail = QByteArray(ReservedTailSize, '\0');

    void encode(platform::io::RecordWriter& w, qint32 PrintDenpyou) const;
    static DataLayOutHeader decode(platform::io::RecordReader& r, qint32& PrintDenpyou);

    // The signature letters "V", "K", "T", each compared exactly.
    bool hasSignature() const;
    void setSignature();

    friend bool operator==(const DataLayOutHeader&, const DataLayOutHeader&) = default;
};

} // namespace slipmodel

#pragma once

#include "platform/vb/array.h"
#include "platform/vb/currency.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>

namespace platform::io {
class RecordReader;
class RecordWriter;
} // namespace platform::io

namespace slipmodel {

using platform::vb::Currency;

inline constexpr int HeadDataSize = 940;
inline constexpr int MeisaiDataSize = 265;
inline constexpr int ReadSlipMeisaiCount = 10;

// Fixed-length text fields hold exactly their length in characters; a new record holds NUL characters, as
// a fresh record of the stored format does. Assign through fixedString() (item_definition.h).
struct DenpyouHeadRecord {
    static constexpr int EncodedSize = 1518;

    qint32 RecordLink1 = 0;
    qint32 RecordLink2 = 0;
    quint8 DenpyouKind = 0;
    quint8 HeadFlag1 = 0;
    quint8 HeadFlag2 = 0;
    qint32 TokuiRecNo = 0;
    QString JisyaDenpyouNo = nulText(10);
    QString CheckDigitNo = nulText(11);
    std::array<QString, 5> DenpyouDate = nulTexts<5>(8);
    QString Type4Date = nulText(8);
    QString Date2 = nulText(8);
    std::array<Currency, 5> TotalValueA{};
    std::array<QString, 5> TotalTextA = nulTexts<5>(10);
    std::array<Currency, 5> TotalValueB{};
    std::array<QString, 5> TotalTextB = nulTexts<5>(10);
    std::array<Currency, 5> TotalValueC{};
    std::array<QString, 5> TotalTextC = nulTexts<5>(10);
    Currency TotalValue1;
    Currency TotalValue2;
    QString TotalText1 = nulText(10);
    QString TotalText2 = nulText(10);
    std::array<Currency, 4> TotalValueD{};
    qint32 MeisaiCount = 0;
    std::array<qint32, 20> MeisaiRecNo{};
    std::array<quint8, HeadDataSize> HeadData{};
    QString HeadText50 = nulText(50);
    std::array<qint16, 5> OptionIndex{};
    qint16 PrintDenpyou = 0;
    qint16 ReadFileNo = 0;

    // The 1518-byte image, fields packed without gaps.
    QByteArray encode() const;
    void encode(platform::io::RecordWriter& w) const;
    static DenpyouHeadRecord decode(const QByteArray& bytes); // error 62 when too short
    static DenpyouHeadRecord decode(platform::io::RecordReader& r);

    friend bool operator==(const DenpyouHeadRecord&, const DenpyouHeadRecord&) = default;

    // `width` NUL characters. The NUL texts are shared copies: a read of thousands of slips makes thousands of
    // blank records at once, and every new slip shows the never-written pieces of one.
    static QString nulText(int width);

protected:
    // Fields from RecordLink1 to PrintDenpyou, shared with ReadDenpyouRecord.
    void encodeUpToPrintDenpyou(platform::io::RecordWriter& w) const;
    void decodeUpToPrintDenpyou(platform::io::RecordReader& r);

    template <std::size_t N>
    static std::array<QString, N> nulTexts(int width) {
        std::array<QString, N> a;
        a.fill(nulText(width));
        return a;
    }
};

struct DenpyouMeisaiRecord {
    static constexpr int EncodedSize = 384;

    qint32 SyouhinRecNo = 0;
    quint8 LineFlag = 0;
    quint8 LineNo = 0;
    quint8 LineReserved = 0;
    Currency Quantity;
    Currency QuantityCand1;
    Currency QuantityCand2;
    Currency QuantityCand3;
    Currency LineValue0;
    Currency QuantityFactor1;
    Currency QuantityFactor2;
    Currency QuantityFactor3;
    Currency LineValue4;
    Currency LineTax;
    Currency LineNetAmount;
    Currency LineValue7;
    Currency LineValue8;
    Currency LineValue9;
    std::array<quint8, MeisaiDataSize> MeisaiData{};

    QByteArray encode() const;
    void encode(platform::io::RecordWriter& w) const;
    static DenpyouMeisaiRecord decode(const QByteArray& bytes);
    static DenpyouMeisaiRecord decode(platform::io::RecordReader& r);

    friend bool operator==(const DenpyouMeisaiRecord&, const DenpyouMeisaiRecord&) = default;
};

// One slip of the read-slip buffer: the header fields up to PrintDenpyou, the ten detail lines, then
// ReadFileNo (the inherited member, stored after the lines).
struct ReadDenpyouRecord : DenpyouHeadRecord {
    static constexpr int EncodedSize = DenpyouHeadRecord::EncodedSize - 2 + ReadSlipMeisaiCount * 384 + 2;

    std::array<DenpyouMeisaiRecord, ReadSlipMeisaiCount> Meisai{};

    QByteArray encode() const;
    static ReadDenpyouRecord decode(const QByteArray& bytes);

    friend bool operator==(const ReadDenpyouRecord&, const ReadDenpyouRecord&) = default;
};

// A slip as header record and detail records indexed from 0 (SlipPrintBuffer, DispSlipBuffer).
struct SlipBuffer {
    DenpyouHeadRecord Head;
    platform::vb::Array<DenpyouMeisaiRecord> Meisai;
};

// Reads saved slip n: header record n of DHEAD.VKT and, into lines 0 .. MeisaiGyouMax of the slip's kind - 1,
// each detail record of DMEISAI.VKT that the header names (a line without a record stays zero). Count is the
// number of lines read. False (with the blank header and no lines when the header could not be read) when a
// file is not open, a record cannot be read or the header holds no slip kind of the catalogue.
bool Fnc_ReadDenpyouData(qint32 lngPara_RecordNo, DenpyouHeadRecord& HeadPara_Record,
                         platform::vb::Array<DenpyouMeisaiRecord>& MeisaiPara_Records, qint16& intPara_Count);

// Checked access to the packed item areas. Every piece must lie wholly inside the area (error 9 otherwise).
// Text pieces are CP932, blank padded and cut to the width without half a character.
QString readPackedText(const quint8* area, int areaSize, int offset, int width);
void writePackedText(quint8* area, int areaSize, int offset, int width, const QString& text);
Currency readPackedCurrency(const quint8* area, int areaSize, int offset);
void writePackedCurrency(quint8* area, int areaSize, int offset, const Currency& value);

template <std::size_t N>
QString readPackedText(const std::array<quint8, N>& area, int offset, int width) {
    return readPackedText(area.data(), static_cast<int>(N), offset, width);
}
template <std::size_t N>
void writePackedText(std::array<quint8, N>& area, int offset, int width, const QString& text) {
    writePackedText(area.data(), static_cast<int>(N), offset, width, text);
}
template <std::size_t N>
Currency readPackedCurrency(const std::array<quint8, N>& area, int offset) {
    return readPackedCurrency(area.data(), static_cast<int>(N), offset);
}
template <std::size_t N>
void writePackedCurrency(std::array<quint8, N>& area, int offset, const Currency& value) {
    writePackedCurrency(area.data(), static_cast<int>(N), offset, value);
}

} // namespace slipmodel

// A read slip may be moved as bytes (texts are QStrings, everything else plain values): the read-slip buffer
// grows by moving its block, not by building every slip anew in fresh memory.
Q_DECLARE_TYPEINFO(slipmodel::ReadDenpyouRecord, Q_RELOCATABLE_TYPE);

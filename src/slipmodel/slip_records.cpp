/*
 * Converts slip header and detail records to and from fixed binary images, one field after
 * another, through RecordWriter and RecordReader. The header's field list up to PrintDenpyou lives
 * in one pair of helpers. Both the plain header and the read-slip record use that pair, and the
 * read-slip record inserts its ten detail lines before ReadFileNo. Fnc_ReadDenpyouData passes the
 * saved-slip read to the common reader and supplies a per-kind line count taken from the state.
 * The packed-area functions first bounds-check a piece of HeadData or MeisaiData, then read or
 * write CP932 text or an 8-byte currency in place.
 */
#include "slipmodel/slip_records.h"

#include "common/master_records.h"
#include "platform/io/record_io.h"
#include "platform/text/cp932.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

#include <algorithm>

namespace slipmodel {

// Widths 0 to 50 come from one table built on the first call, so every blank field of such a width
// shares one string; any other width gets a new string each time.
QString DenpyouHeadRecord::nulText(int width) {
    // A function-local static with a lambda initialiser is built exactly once, even when the first
    // calls arrive from several threads.
    static const std::array<QString, 51> shared = [] {
        std::array<QString, 51> texts;
        for (int w = 0; w <= 50; ++w)
            texts[size_t(w)] = QString(w, QChar(0));
        return texts;
    }();
    return width >= 0 && width <= 50 ? shared[size_t(width)] : QString(width, QChar(0));
}

using platform::io::RecordReader;
using platform::io::RecordWriter;

namespace {

void writeByte(RecordWriter& w, quint8 b) {
    w.writeBytes(QByteArray(1, static_cast<char>(b)));
}

// Takes the single byte of a one-byte read as unsigned, so values 128 to 255 do not turn negative.
quint8 readByte(RecordReader& r) {
    return static_cast<quint8>(r.readBytes(1).at(0));
}

// A fixed-length text reads back as exactly its length in characters.
QString readFixed(RecordReader& r, int width) {
    return fixedString(r.readText(width), width);
}

template <std::size_t N>
void writeArea(RecordWriter& w, const std::array<quint8, N>& area) {
    // The array is written byte for byte with no conversion; N is its declared size, so HeadData
    // always takes 940 bytes and MeisaiData 265.
    w.writeBytes(QByteArray(reinterpret_cast<const char*>(area.data()), static_cast<qsizetype>(N)));
}

template <std::size_t N>
void readArea(RecordReader& r, std::array<quint8, N>& area) {
    // The whole area is read in one call and then copied over every byte of the array, so nothing
    // from an earlier decode is left behind.
    const QByteArray b = r.readBytes(static_cast<int>(N));
    std::copy(b.constBegin(), b.constBegin() + static_cast<qsizetype>(N), reinterpret_cast<char*>(area.data()));
}

// The test is written as width > areaSize - offset instead of offset + width > areaSize so the sum
// can never overflow int; with areaSize 940 and offset 930, width 10 passes because it ends
// exactly at the area's end, while width 11 raises error 9.
void checkPiece(int areaSize, int offset, int width) {
    if (offset < 0 || width < 0 || offset > areaSize || width > areaSize - offset)
        platform::vb::raise(platform::vb::ErrSubscript);
}

} // namespace

// This order is the stored layout, and decodeUpToPrintDenpyou must list the same fields with the
// same widths. With each text at its width and each Currency at 8 bytes the fields take 1516
// bytes, and ReadFileNo makes the 1518 of EncodedSize.
void DenpyouHeadRecord::encodeUpToPrintDenpyou(RecordWriter& w) const {
    w.writeInt32(RecordLink1);
    w.writeInt32(RecordLink2);
    writeByte(w, DenpyouKind);
    writeByte(w, HeadFlag1);
    writeByte(w, HeadFlag2);
    w.writeInt32(TokuiRecNo);
    w.writeText(JisyaDenpyouNo, 10);
    w.writeText(CheckDigitNo, 11);
    for (const QString& d : DenpyouDate)
        w.writeText(d, 8);
    w.writeText(Type4Date, 8);
    w.writeText(Date2, 8);
    for (const Currency& v : TotalValueA)
        w.writeCurrency(v);
    for (const QString& t : TotalTextA)
        w.writeText(t, 10);
    for (const Currency& v : TotalValueB)
        w.writeCurrency(v);
    for (const QString& t : TotalTextB)
        w.writeText(t, 10);
    for (const Currency& v : TotalValueC)
        w.writeCurrency(v);
    for (const QString& t : TotalTextC)
        w.writeText(t, 10);
    w.writeCurrency(TotalValue1);
    w.writeCurrency(TotalValue2);
    w.writeText(TotalText1, 10);
    w.writeText(TotalText2, 10);
    for (const Currency& v : TotalValueD)
        w.writeCurrency(v);
    w.writeInt32(MeisaiCount);
    for (qint32 n : MeisaiRecNo)
        w.writeInt32(n);
    writeArea(w, HeadData);
    w.writeText(HeadText50, 50);
    for (qint16 n : OptionIndex)
        w.writeInt16(n);
    w.writeInt16(PrintDenpyou);
}

// Each text goes through readFixed, so a decoded field is exactly its stored width in characters,
// as a fresh record's NUL text is.
void DenpyouHeadRecord::decodeUpToPrintDenpyou(RecordReader& r) {
    RecordLink1 = r.readInt32();
    RecordLink2 = r.readInt32();
    DenpyouKind = readByte(r);
    HeadFlag1 = readByte(r);
    HeadFlag2 = readByte(r);
    TokuiRecNo = r.readInt32();
    JisyaDenpyouNo = readFixed(r, 10);
    CheckDigitNo = readFixed(r, 11);
    for (QString& d : DenpyouDate)
        d = readFixed(r, 8);
    Type4Date = readFixed(r, 8);
    Date2 = readFixed(r, 8);
    for (Currency& v : TotalValueA)
        v = r.readCurrency();
    for (QString& t : TotalTextA)
        t = readFixed(r, 10);
    for (Currency& v : TotalValueB)
        v = r.readCurrency();
    for (QString& t : TotalTextB)
        t = readFixed(r, 10);
    for (Currency& v : TotalValueC)
        v = r.readCurrency();
    for (QString& t : TotalTextC)
        t = readFixed(r, 10);
    TotalValue1 = r.readCurrency();
    TotalValue2 = r.readCurrency();
    TotalText1 = readFixed(r, 10);
    TotalText2 = readFixed(r, 10);
    for (Currency& v : TotalValueD)
        v = r.readCurrency();
    MeisaiCount = r.readInt32();
    for (qint32& n : MeisaiRecNo)
        n = r.readInt32();
    readArea(r, HeadData);
    HeadText50 = readFixed(r, 50);
    for (qint16& n : OptionIndex)
        n = r.readInt16();
    PrintDenpyou = r.readInt16();
}

// Only ReadFileNo follows the shared part here; ReadDenpyouRecord puts its detail lines between
// the two.
void DenpyouHeadRecord::encode(RecordWriter& w) const {
    encodeUpToPrintDenpyou(w);
    w.writeInt16(ReadFileNo);
}

QByteArray DenpyouHeadRecord::encode() const {
    RecordWriter w;
    encode(w);
    return w.data();
}

// ReadFileNo is read last, so it must stay the final field that encode(w) writes.
DenpyouHeadRecord DenpyouHeadRecord::decode(RecordReader& r) {
    DenpyouHeadRecord h;
    h.decodeUpToPrintDenpyou(r);
    h.ReadFileNo = r.readInt16();
    return h;
}

DenpyouHeadRecord DenpyouHeadRecord::decode(const QByteArray& bytes) {
    RecordReader r(bytes);
    return decode(r);
}

// The line number and three flag bytes take 7 bytes, the 14 currencies take 112 and the area takes
// 265, giving the 384 bytes of EncodedSize.
void DenpyouMeisaiRecord::encode(RecordWriter& w) const {
    w.writeInt32(SyouhinRecNo);
    writeByte(w, LineFlag);
    writeByte(w, LineNo);
    writeByte(w, LineReserved);
    // The order in this pointer list is the stored order, and decode walks an identical list;
    // moving an entry in only one of the two shifts every later currency.
    for (const Currency* v :
         {&Quantity, &QuantityCand1, &QuantityCand2, &QuantityCand3, &LineValue0, &QuantityFactor1, &QuantityFactor2,
          &QuantityFactor3, &LineValue4, &LineTax, &LineNetAmount, &LineValue7, &LineValue8, &LineValue9})
        w.writeCurrency(*v);
    writeArea(w, MeisaiData);
}

QByteArray DenpyouMeisaiRecord::encode() const {
    RecordWriter w;
    encode(w);
    return w.data();
}

DenpyouMeisaiRecord DenpyouMeisaiRecord::decode(RecordReader& r) {
    DenpyouMeisaiRecord m;
    m.SyouhinRecNo = r.readInt32();
    m.LineFlag = readByte(r);
    m.LineNo = readByte(r);
    m.LineReserved = readByte(r);
    for (Currency* v : {&m.Quantity, &m.QuantityCand1, &m.QuantityCand2, &m.QuantityCand3, &m.LineValue0,
                        &m.QuantityFactor1, &m.QuantityFactor2, &m.QuantityFactor3, &m.LineValue4, &m.LineTax,
                        &m.LineNetAmount, &m.LineValue7, &m.LineValue8, &m.LineValue9})
        *v = r.readCurrency();
    readArea(r, m.MeisaiData);
    return m;
}

DenpyouMeisaiRecord DenpyouMeisaiRecord::decode(const QByteArray& bytes) {
    RecordReader r(bytes);
    return decode(r);
}

// All ten lines are written, empty ones included, so the image is always 1516 + 10 × 384 + 2 =
// 5358 bytes.
QByteArray ReadDenpyouRecord::encode() const {
    RecordWriter w;
    encodeUpToPrintDenpyou(w);
    for (const DenpyouMeisaiRecord& m : Meisai)
        m.encode(w);
    w.writeInt16(ReadFileNo);
    return w.data();
}

ReadDenpyouRecord ReadDenpyouRecord::decode(const QByteArray& bytes) {
    RecordReader r(bytes);
    ReadDenpyouRecord rec;
    rec.decodeUpToPrintDenpyou(r);
    for (DenpyouMeisaiRecord& m : rec.Meisai)
        m = DenpyouMeisaiRecord::decode(r);
    rec.ReadFileNo = r.readInt16();
    return rec;
}

bool Fnc_ReadDenpyouData(qint32 lngPara_RecordNo, DenpyouHeadRecord& HeadPara_Record,
                         platform::vb::Array<DenpyouMeisaiRecord>& MeisaiPara_Records, qint16& intPara_Count) {
    // The kind comes from the file: one outside the catalogue fails the read instead of sizing the lines.
    const auto linesOfKind = [](qint32 kind) -> int {
        if (kind < DenpyouKindFirst || kind > DenpyouKindLast)
            platform::vb::raise(platform::vb::ErrSubscript);
        // Once the catalogue has allocated MeisaiGyouMax, its value for the kind is used; before
        // that the catalogue's own table gives the count.
        const platform::vb::Array<qint32>& max = state().MeisaiGyouMax;
        return max.isAllocated() ? max[kind] : meisaiGyouMaxOf(kind);
    };
    // The common reader receives the lambda, so the line count is looked up only after the
    // header's kind has been read from the file.
    return common::readDenpyouData(lngPara_RecordNo, HeadPara_Record, MeisaiPara_Records, intPara_Count, linesOfKind);
}

QString readPackedText(const quint8* area, int areaSize, int offset, int width) {
    checkPiece(areaSize, offset, width);
    // A piece never written (a new slip shows every one) is the shared text of its NULs.
    if (width > 0 && std::all_of(area + offset, area + offset + width, [](quint8 b) { return b == 0; }))
        return DenpyouHeadRecord::nulText(width);
    // A piece with any nonzero byte is decoded from its full width of CP932 bytes; width 0 skips
    // the NUL test and decodes an empty piece.
    return platform::text::fromCp932(reinterpret_cast<const char*>(area + offset), width);
}

void writePackedText(quint8* area, int areaSize, int offset, int width, const QString& text) {
    checkPiece(areaSize, offset, width);
    // The checked piece gives the writer exactly width bytes at offset, so it cannot spill into
    // the next item.
    platform::text::writeFixedCp932(text, width, reinterpret_cast<char*>(area + offset));
}

Currency readPackedCurrency(const quint8* area, int areaSize, int offset) {
    checkPiece(areaSize, offset, 8);
    qint64 raw = 0;
    // The byte at offset is the lowest one. Building from byte 7 down shifts on an unsigned value,
    // and the top byte carries the sign: bytes 01 00 00 00 00 00 00 00 give raw 1.
    for (int i = 7; i >= 0; --i)
        raw = static_cast<qint64>((static_cast<quint64>(raw) << 8) | area[offset + i]);
    return Currency::fromRaw(raw);
}

void writePackedCurrency(quint8* area, int areaSize, int offset, const Currency& value) {
    checkPiece(areaSize, offset, 8);
    auto raw = static_cast<quint64>(value.raw());
    // The lowest byte goes first, mirroring readPackedCurrency, so a write and a read at the same
    // offset return the same raw value.
    for (int i = 0; i < 8; ++i) {
        area[offset + i] = static_cast<quint8>(raw & 0xFF);
        raw >>= 8;
    }
}

} // namespace slipmodel

/*
 * Writes and reads the data layout header in its stored field order, and checks or sets its three
 * signature letters. The print form type is passed beside the header rather than held in it.
 * decode mirrors encode field for field, so a new field must go into both at the same position.
 */
#include "slipmodel/tables/layout_header.h"

#include "platform/io/record_io.h"

namespace slipmodel {

namespace {

constexpr char SignatureLetters[3] = {'V', 'K', 'T'};

} // namespace

void DataLayOutHeader::encode(platform::io::RecordWriter& w, qint32 PrintDenpyou) const {
    w.writeInt32(Version);
    for (const FixedText<1>& letter : Signature)
        letter.write(w);
    // PrintDenpyou comes first among the 32-bit fields, which makes it the header's third stored
    // field after the version and the signature.
    for (qint32 v :
         {PrintDenpyou, DataFileKind, LayOutStyle, SkipLines, SkipRecords, CostRounding, StdDenpyouNo, DenpyouNoCheck})
        w.writeInt32(v);
    for (qint16 v : {RecordSizeKind, LineEndKind, Reserved1, TorihikisakiPriority, BlankLineTextOn})
        w.writeInt16(v);
    for (const auto& text : BlankLineText)
        text.write(w);
    w.writeInt16(Reserved2);
    w.writeInt16(CancelLineStyle);
    for (bool column : CancelColumnOne)
        w.writeBool(column);
    for (bool column : CancelColumnAll)
        w.writeBool(column);
    for (qint16 v : {ZeroPrintMode, Reserved3, DummyColumnOn, PrintZeroPriceOn})
        w.writeInt16(v);
    // Cuts or NUL-pads the tail to exactly ReservedTailSize bytes, so the stored length does not
    // depend on what ReservedTail holds.
    w.writeBytes(ReservedTail.leftJustified(ReservedTailSize, '\0', true));
}

DataLayOutHeader DataLayOutHeader::decode(platform::io::RecordReader& r, qint32& PrintDenpyou) {
    DataLayOutHeader h;
    h.Version = r.readInt32();
    for (FixedText<1>& letter : h.Signature)
        letter = FixedText<1>::read(r);
    // Pointers to the fields let one loop fill them in the same order the writer used.
    for (qint32* v : {&PrintDenpyou, &h.DataFileKind, &h.LayOutStyle, &h.SkipLines, &h.SkipRecords, &h.CostRounding,
                      &h.StdDenpyouNo, &h.DenpyouNoCheck})
        *v = r.readInt32();
    for (qint16* v : {&h.RecordSizeKind, &h.LineEndKind, &h.Reserved1, &h.TorihikisakiPriority, &h.BlankLineTextOn})
        *v = r.readInt16();
    for (auto& text : h.BlankLineText)
        text = FixedText<BlankLineTextWidth>::read(r);
    h.Reserved2 = r.readInt16();
    h.CancelLineStyle = r.readInt16();
    for (bool& column : h.CancelColumnOne)
        column = r.readBool();
    for (bool& column : h.CancelColumnAll)
        column = r.readBool();
    for (qint16* v : {&h.ZeroPrintMode, &h.Reserved3, &h.DummyColumnOn, &h.PrintZeroPriceOn})
        *v = r.readInt16();
    // Tail bytes are kept as read, so encode writes them back unchanged.
    h.ReservedTail = r.readBytes(ReservedTailSize);
    return h;
}

bool DataLayOutHeader::hasSignature() const {
    for (int i = 0; i < 3; ++i) {
        // Each letter is compared as its raw one-byte field, so a lower-case, blank or NUL letter
        // fails.
        if (Signature[static_cast<std::size_t>(i)].bytes() != QByteArray(1, SignatureLetters[i]))
            return false;
    }
    return true;
}

void DataLayOutHeader::setSignature() {
    for (int i = 0; i < 3; ++i)
        Signature[static_cast<std::size_t>(i)] = FixedText<1>::fromBytes(QByteArray(1, SignatureLetters[i]));
}

} // namespace slipmodel

/*
 * Checks RecordWriter and RecordReader, which turn typed values into a byte image and back. The
 * writer appends fixed-size little-endian fields. The reader walks the same image from a position
 * it keeps, and raises a runtime error when the image is too short (62), when a descriptor is
 * damaged (9) or when a seek is out of range (5); errorOf catches that error and returns its
 * number. Data-driven rows compare hex dumps, so a wrong byte shows up exactly where it is.
 */
#include "platform/io/record_io.h"
#include "platform/vb/currency.h"
#include "platform/vb/runtime_error.h"
#include "support/test_support.h"

#include <QTest>
#include <cmath>
#include <limits>

using platform::io::ArrayDim;
using platform::io::RecordReader;
using platform::io::RecordWriter;
using platform::vb::Currency;
using platform::vb::RuntimeError;

using testsupport::errorOf;

class TestRecordIo : public QObject {
    Q_OBJECT

private slots:
    void numbersAreLittleEndian_data();
    void numbersAreLittleEndian();
    void roundTrip();
    void fixedText_data();
    void fixedText();
    void readTextDecodesWithoutTrimming();
    void arrayDescriptor();
    void damagedDescriptorIsRejected();
    void readingPastTheEndRaises62();
    void seekAndPosition();
};

void TestRecordIo::numbersAreLittleEndian_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QByteArray>("expected");
    // Each row's image comes from a fresh writer, so the expected bytes are just that one write:
    // for example 0x1234 written as int16 becomes 34 12.
    auto image = [](auto write) {
        RecordWriter w;
        write(w);
        return w.data();
    };
    QTest::newRow("int16 -1") << image([](RecordWriter& w) { w.writeInt16(-1); }) << QByteArray::fromHex("ffff");
    QTest::newRow("int16 0x1234") << image([](RecordWriter& w) { w.writeInt16(0x1234); })
                                  << QByteArray::fromHex("3412");
    QTest::newRow("int32 0x12345678") << image([](RecordWriter& w) { w.writeInt32(0x12345678); })
                                      << QByteArray::fromHex("78563412");
    QTest::newRow("int32 -2") << image([](RecordWriter& w) { w.writeInt32(-2); }) << QByteArray::fromHex("feffffff");
    QTest::newRow("float 1.5") << image([](RecordWriter& w) { w.writeFloat(1.5f); }) << QByteArray::fromHex("0000c03f");
    QTest::newRow("double 1.0") << image([](RecordWriter& w) { w.writeDouble(1.0); })
                                << QByteArray::fromHex("000000000000f03f");
    QTest::newRow("double -2.5") << image([](RecordWriter& w) { w.writeDouble(-2.5); })
                                 << QByteArray::fromHex("00000000000004c0");
    // Currency is held as a raw 64-bit count of ten-thousandths: 1.2345 is raw 12345, which is
    // 0x3039, so the image starts with 39 30 and is padded to eight bytes.
    QTest::newRow("currency 1.2345") << image([](RecordWriter& w) { w.writeCurrency(Currency::fromRaw(12345)); })
                                     << QByteArray::fromHex("3930000000000000");
    // Raw -10000 is the two's complement of 0x2710, which gives f0 d8 followed by six ff bytes.
    QTest::newRow("currency -1") << image([](RecordWriter& w) { w.writeCurrency(Currency::fromRaw(-10000)); })
                                 << QByteArray::fromHex("f0d8ffffffffffff");
    // A boolean takes two bytes: all ones for true and all zeros for false.
    QTest::newRow("bool true") << image([](RecordWriter& w) { w.writeBool(true); }) << QByteArray::fromHex("ffff");
    QTest::newRow("bool false") << image([](RecordWriter& w) { w.writeBool(false); }) << QByteArray::fromHex("0000");
    QTest::newRow("bytes") << image([](RecordWriter& w) { w.writeBytes(QByteArray::fromHex("00ff10")); })
                           << QByteArray::fromHex("00ff10");
}

void TestRecordIo::numbersAreLittleEndian() {
    QFETCH(QByteArray, image);
    QFETCH(QByteArray, expected);
    QCOMPARE(image.toHex(), expected.toHex());
}

void TestRecordIo::roundTrip() {
    RecordWriter w;
    w.writeInt16(std::numeric_limits<qint16>::min());
    w.writeInt32(std::numeric_limits<qint32>::max());
    w.writeFloat(-0.1f);
    w.writeDouble(1e300);
    w.writeCurrency(Currency::max());
    w.writeBool(true);
    w.writeBool(false);
    w.writeText(QStringLiteral("伝票A"), 6);
    w.writeBytes(QByteArray("\x01\x02", 2));
    // The field widths are 2+4+4+8+8+2+2+6+2, which is 38 bytes. The text field takes its given
    // width and not the text's length.
    QCOMPARE(w.size(), qsizetype(2 + 4 + 4 + 8 + 8 + 2 + 2 + 6 + 2));

    RecordReader r(w.data());
    QCOMPARE(r.readInt16(), std::numeric_limits<qint16>::min());
    QCOMPARE(r.readInt32(), std::numeric_limits<qint32>::max());
    QCOMPARE(r.readFloat(), -0.1f);
    QCOMPARE(r.readDouble(), 1e300);
    QCOMPARE(r.readCurrency(), Currency::max());
    QCOMPARE(r.readBool(), true);
    QCOMPARE(r.readBool(), false);
    // 伝票 fills four of the six bytes and A fills a fifth. The writer's blank pad comes back
    // because readText does not trim it.
    QCOMPARE(r.readText(6), QStringLiteral("伝票A "));
    QCOMPARE(r.readBytes(2), QByteArray("\x01\x02", 2));
    QVERIFY(r.atEnd());
    QCOMPARE(r.remaining(), qsizetype(0));
}

void TestRecordIo::fixedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("padded") << QStringLiteral("AB") << 5 << QByteArray("AB   ");
    QTest::newRow("cut") << QStringLiteral("ABCDEF") << 4 << QByteArray("ABCD");
    QTest::newRow("exact") << QStringLiteral("ABCD") << 4 << QByteArray("ABCD");
    QTest::newRow("empty") << QString() << 3 << QByteArray("   ");
    // Each of the two characters becomes a two-byte form, so a width of 4 holds both exactly.
    QTest::newRow("double-byte") << QStringLiteral("伝票") << 4 << QByteArray::fromHex("9360955b");
    // Half of 票 would be left over: the cut drops it and pads with a blank instead.
    QTest::newRow("no half character") << QStringLiteral("伝票") << 3 << QByteArray::fromHex("936020");
    // Half-width kana take one byte each, so two of them leave one blank of pad at width 3.
    QTest::newRow("half-width kana") << QStringLiteral("ｶﾅ") << 3 << QByteArray::fromHex("b6c520");
    QTest::newRow("zero width") << QStringLiteral("A") << 0 << QByteArray();
}

void TestRecordIo::fixedText() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QByteArray, expected);
    RecordWriter w;
    w.writeText(text, width);
    QCOMPARE(w.data().toHex(), expected.toHex());
}

void TestRecordIo::readTextDecodesWithoutTrimming() {
    // The leading blank, the two-byte character and the trailing blanks all survive the decode.
    // The seventh byte is left for a second read.
    RecordReader r(QByteArray::fromHex("2093605a2020") + QByteArray("X"));
    QCOMPARE(r.readText(6), QStringLiteral(" 伝Z  "));
    QCOMPARE(r.readText(1), QStringLiteral("X"));
}

void TestRecordIo::arrayDescriptor() {
    RecordWriter w;
    // The descriptor is a 2-byte dimension count followed by two int32 values for each dimension:
    // an element count, then the first index. Here that is 11 elements from -1, and 5 elements
    // from 0.
    w.writeArrayDescriptor({{11, -1}, {5, 0}});
    QCOMPARE(w.data().toHex(), QByteArray("0200"
                                          "0b000000"
                                          "ffffffff"
                                          "05000000"
                                          "00000000"));
    RecordReader r(w.data());
    const QList<ArrayDim> dims = r.readArrayDescriptor();
    QCOMPARE(dims.size(), 2);
    QCOMPARE(dims[0], (ArrayDim{11, -1}));
    QCOMPARE(dims[1], (ArrayDim{5, 0}));
    QVERIFY(r.atEnd());

    RecordWriter empty;
    // An empty descriptor is only its zero count.
    empty.writeArrayDescriptor({});
    QCOMPARE(empty.data().toHex(), QByteArray("0000"));
    QVERIFY(RecordReader(empty.data()).readArrayDescriptor().isEmpty());
}

void TestRecordIo::damagedDescriptorIsRejected() {
    // A count of dimensions no array can have, and one that promises more bytes than there are.
    QCOMPARE(errorOf([] { RecordReader(QByteArray::fromHex("ffff")).readArrayDescriptor(); }), 9);
    // A count of 64 is refused as 9 before any dimension is read. A count of 3 that passes this
    // check but needs 24 bytes, with only 8 present, fails as 62.
    QCOMPARE(errorOf([] { RecordReader(QByteArray::fromHex("4000")).readArrayDescriptor(); }), 9);
    QCOMPARE(errorOf([] {
                 RecordReader(QByteArray::fromHex("0300"
                                                  "01000000"
                                                  "00000000"))
                     .readArrayDescriptor();
             }),
             62);
    // A negative element count, and a last index past the 32-bit range, describe no array.
    QCOMPARE(errorOf([] {
                 RecordReader(QByteArray::fromHex("0100"
                                                  "fbffffff"
                                                  "00000000"))
                     .readArrayDescriptor();
             }),
             9);
    // Two elements starting at the largest int32 would end one past it: max + 1.
    QCOMPARE(errorOf([] {
                 RecordReader(QByteArray::fromHex("0100"
                                                  "02000000"
                                                  "ffffff7f"))
                     .readArrayDescriptor();
             }),
             9);
    RecordWriter w;
    // The writer refuses a negative count before it appends anything, so the size stays 0.
    QCOMPARE(errorOf([&] { w.writeArrayDescriptor({{-1, 0}}); }), 9);
    QCOMPARE(w.size(), qsizetype(0));
    // One element starting at the largest int32 ends on that same index, so the descriptor is
    // accepted and round-trips.
    w.writeArrayDescriptor({{1, std::numeric_limits<qint32>::max()}}); // the last index is the largest one
    QCOMPARE(RecordReader(w.data()).readArrayDescriptor(), (QList<ArrayDim>{{1, std::numeric_limits<qint32>::max()}}));
}

void TestRecordIo::readingPastTheEndRaises62() {
    const QByteArray three = QByteArray::fromHex("010203");
    // Each call uses a fresh reader over the three bytes, so each one fails on length alone.
    QCOMPARE(errorOf([&] { RecordReader(three).readInt32(); }), 62);
    QCOMPARE(errorOf([&] { RecordReader(three).readDouble(); }), 62);
    QCOMPARE(errorOf([&] { RecordReader(three).readText(4); }), 62);
    QCOMPARE(errorOf([&] { RecordReader(three).readBytes(4); }), 62);
    QCOMPARE(errorOf([] { RecordReader(QByteArray()).readInt16(); }), 62);
    RecordReader r(three);
    // The bytes 01 02 read little-endian give 0x0201. That leaves one byte, which is too few for a
    // second int16.
    QCOMPARE(r.readInt16(), qint16(0x0201));
    QCOMPARE(errorOf([&] { r.readInt16(); }), 62);
    QCOMPARE(r.pos(), qsizetype(2)); // a failed read consumes nothing
}

void TestRecordIo::seekAndPosition() {
    // The image is four int16 values, 1 to 4. Offset 4 is where the third one starts.
    RecordReader r(QByteArray::fromHex("0100020003000400"));
    r.seek(4);
    QCOMPARE(r.readInt16(), qint16(3));
    QCOMPARE(r.pos(), qsizetype(6));
    QCOMPARE(r.remaining(), qsizetype(2));
    r.seek(0);
    QCOMPARE(r.readInt16(), qint16(1));
    // The image is 8 bytes long, so 9 lies past its end and -1 lies before its start; both give
    // error 5.
    QCOMPARE(errorOf([&] { r.seek(9); }), 5);
    QCOMPARE(errorOf([&] { r.seek(-1); }), 5);
}

QTEST_GUILESS_MAIN(TestRecordIo)
#include "test_record_io.moc"

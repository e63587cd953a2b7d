/*
 * Tests the fixed-width binary records of saved and read slips. Each record type encodes to an
 * exact byte image that put and putText build here on their own, decodes back to an equal record,
 * and rejects an image that is one byte short. The packed-text and packed-currency helpers are
 * checked on the HeadData and MeisaiData byte areas, including bounds errors and double-byte text.
 * The last test writes a header file and a line file to a temporary directory. It opens both
 * through the common file layer, stores their numbers in the state's file-number table, and reads
 * slips with Fnc_ReadDenpyouData, after resetState and Fnc_SetMeisaiGyouMax have run.
 */
#include "common/file_access.h"
#include "common/kanri.h"
#include "common/state.h"
#include "platform/io/record_io.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_records.h"
#include "slipmodel/slipmodel_state.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace slipmodel;
using platform::vb::Currency;

namespace {

// Independent little-endian placement of the expected bytes at the documented offsets.
void put(QByteArray& b, int offset, qint64 value, int size) {
    // The low byte is written first: put(b, 4, -2, 4) casts -2 to 0xFFFFFFFFFFFFFFFE and stores FE
    // FF FF FF at offsets 4 to 7. Higher bytes beyond size are dropped, so the value must fit the
    // width.
    for (int i = 0; i < size; ++i)
        b[offset + i] = static_cast<char>((static_cast<quint64>(value) >> (8 * i)) & 0xFF);
}

// Cuts the text to width and pads it on the right with spaces, so putText(g, 84, "", 8) writes
// eight spaces. Bytes are placed as given, so double-byte text must be passed already encoded.
void putText(QByteArray& b, int offset, const QByteArray& text, int width) {
    QByteArray t = text.left(width);
    t += QByteArray(width - t.size(), ' ');
    b.replace(offset, width, t);
}

} // namespace

class TestRecords : public QObject {
    Q_OBJECT

private slots:
    // A default-constructed record encodes to NUL bytes only, 1518 for a header and 384 for a
    // line, so a fresh record's text fields are NULs, not spaces.
    void freshHeadRecordIsAllZero() {
        const DenpyouHeadRecord h;
        QCOMPARE(h.encode(), QByteArray(1518, '\0'));
        QCOMPARE(DenpyouMeisaiRecord().encode(), QByteArray(384, '\0'));
    }

    // Every header field gets a distinct value and the encoding is compared with an image built by
    // hand. Decoding that image must give an equal record whose encoding matches it byte for byte.
    void headRecordGoldenBytes() {
        DenpyouHeadRecord h;
        h.RecordLink1 = 0x01020304;
        h.RecordLink2 = -2;
        h.DenpyouKind = 6;
        h.HeadFlag1 = 0;
        h.HeadFlag2 = 0xAB;
        h.TokuiRecNo = 123456;
        h.JisyaDenpyouNo = fixedString(QStringLiteral("00001234"), 10);
        h.CheckDigitNo = fixedString(QStringLiteral("1234567"), 11);
        for (int i = 0; i < 5; ++i)
            h.DenpyouDate[i] = QStringLiteral("2026120") + QString::number(i);
        h.Type4Date = QStringLiteral("20261231");
        // An empty fixed string encodes as eight spaces, unlike the NULs of a field never set.
        h.Date2 = fixedString(QString(), 8);
        for (int i = 0; i < 5; ++i) {
            h.TotalValueA[i] = Currency::fromRaw(1000 + i);
            h.TotalTextA[i] = fixedString(QStringLiteral("A%1").arg(i), 10);
            h.TotalValueB[i] = Currency::fromRaw(2000 + i);
            h.TotalTextB[i] = fixedString(QStringLiteral("B%1").arg(i), 10);
            h.TotalValueC[i] = Currency::fromRaw(-3000 - i);
            h.TotalTextC[i] = fixedString(QStringLiteral("C%1").arg(i), 10);
        }
        // A raw value with a different byte in each position shows the little-endian order of the
        // eight bytes at offset 362.
        h.TotalValue1 = Currency::fromRaw(0x0102030405060708LL);
        h.TotalValue2 = Currency::fromInt(15000);
        h.TotalText1 = fixedString(QStringLiteral("T1"), 10);
        h.TotalText2 = fixedString(QStringLiteral("合計"), 10);
        for (int i = 0; i < 4; ++i)
            h.TotalValueD[i] = Currency::fromRaw(4000 + i);
        h.MeisaiCount = 3;
        for (int i = 0; i < 20; ++i)
            h.MeisaiRecNo[i] = 100 + i;
        for (int i = 0; i < 940; ++i)
            h.HeadData[i] = static_cast<quint8>(i * 7);
        h.HeadText50 = fixedString(QStringLiteral("摘要テキスト"), 50);
        for (int i = 0; i < 5; ++i)
            h.OptionIndex[i] = static_cast<qint16>(-1 - i);
        h.PrintDenpyou = 12;
        h.ReadFileNo = 7;

        // Fields follow one another in the image: the five 8-byte dates take 36 to 75, so
        // Type4Date starts at 76 and Date2 at 84.
        QByteArray g(1518, '\0');
        put(g, 0, 0x01020304, 4);
        put(g, 4, -2, 4);
        put(g, 8, 6, 1);
        put(g, 10, 0xAB, 1);
        put(g, 11, 123456, 4);
        putText(g, 15, "00001234", 10);
        putText(g, 25, "1234567", 11);
        for (int i = 0; i < 5; ++i)
            putText(g, 36 + 8 * i, "2026120" + QByteArray::number(i), 8);
        putText(g, 76, "20261231", 8);
        putText(g, 84, "", 8);
        // Each total group is five 8-byte values followed by five 10-byte texts: A at 92 and 132,
        // B at 182 and 222, C at 272 and 312. For example, 132 = 92 + 5*8 and 182 = 132 + 5*10.
        for (int i = 0; i < 5; ++i) {
            put(g, 92 + 8 * i, 1000 + i, 8);
            putText(g, 132 + 10 * i, "A" + QByteArray::number(i), 10);
            put(g, 182 + 8 * i, 2000 + i, 8);
            putText(g, 222 + 10 * i, "B" + QByteArray::number(i), 10);
            put(g, 272 + 8 * i, -3000 - i, 8);
            putText(g, 312 + 10 * i, "C" + QByteArray::number(i), 10);
        }
        put(g, 362, 0x0102030405060708LL, 8);
        // fromInt(15000) is stored as raw 150000000, so the raw value is the whole amount times
        // 10000.
        put(g, 370, 150000000LL, 8);
        putText(g, 378, "T1", 10);
        putText(g, 388, "\x8d\x87\x8c\x76", 10); // 合計 in CP932
        for (int i = 0; i < 4; ++i)
            put(g, 398 + 8 * i, 4000 + i, 8);
        // MeisaiCount takes 4 bytes at 430, and twenty 4-byte line record numbers fill 434 to 513,
        // so the 940 HeadData bytes run from 514 to 1453.
        put(g, 430, 3, 4);
        for (int i = 0; i < 20; ++i)
            put(g, 434 + 4 * i, 100 + i, 4);
        for (int i = 0; i < 940; ++i)
            g[514 + i] = static_cast<char>(static_cast<quint8>(i * 7));
        putText(g, 1454, "\x93\x45\x97\x76\x83\x65\x83\x4c\x83\x58\x83\x67", 50); // 摘要テキスト
        // Each OptionIndex is a signed 16-bit value, so -1 is stored as FF FF.
        for (int i = 0; i < 5; ++i)
            put(g, 1504 + 2 * i, -1 - i, 2);
        // PrintDenpyou and ReadFileNo take the last four bytes, 1514 to 1517, which makes the
        // 1518-byte total.
        put(g, 1514, 12, 2);
        put(g, 1516, 7, 2);

        const QByteArray bytes = h.encode();
        QCOMPARE(bytes.size(), 1518);
        // Comparing hex strings makes a mismatch show the differing bytes readably.
        QCOMPARE(bytes.toHex(), g.toHex());
        const DenpyouHeadRecord back = DenpyouHeadRecord::decode(bytes);
        QCOMPARE(back.encode(), bytes);
        // The double-byte texts decode back to the same fixed strings, so their encoding
        // round-trips.
        QCOMPARE(back.TotalText2, fixedString(QStringLiteral("合計"), 10));
        QCOMPARE(back.HeadText50, fixedString(QStringLiteral("摘要テキスト"), 50));
        QVERIFY(back == h);
    }

    // A line record holds SyouhinRecNo, one-byte fields at 4 and 5, fourteen 8-byte currency
    // values from offset 7, and 265 MeisaiData bytes from 119 to 383.
    void meisaiRecordGoldenBytes() {
        DenpyouMeisaiRecord m;
        m.SyouhinRecNo = 77;
        m.LineFlag = 1;
        m.LineNo = 4;
        m.LineReserved = 0;
        // The order of this pointer table must match the offsets table below. Value i gets raw
        // 10001*(i+1), so the last, LineValue9, gets 140014 at offset 111.
        Currency* values[] = {&m.Quantity,   &m.QuantityCand1,   &m.QuantityCand2,   &m.QuantityCand3,
                              &m.LineValue0, &m.QuantityFactor1, &m.QuantityFactor2, &m.QuantityFactor3,
                              &m.LineValue4, &m.LineTax,         &m.LineNetAmount,   &m.LineValue7,
                              &m.LineValue8, &m.LineValue9};
        for (int i = 0; i < 14; ++i)
            *values[i] = Currency::fromRaw(10001 * (i + 1));
        for (int i = 0; i < 265; ++i)
            m.MeisaiData[i] = static_cast<quint8>(255 - i);

        QByteArray g(384, '\0');
        put(g, 0, 77, 4);
        put(g, 4, 1, 1);
        put(g, 5, 4, 1);
        const int offsets[] = {7, 15, 23, 31, 39, 47, 55, 63, 71, 79, 87, 95, 103, 111};
        for (int i = 0; i < 14; ++i)
            put(g, offsets[i], 10001 * (i + 1), 8);
        for (int i = 0; i < 265; ++i)
            g[119 + i] = static_cast<char>(static_cast<quint8>(255 - i));

        const QByteArray bytes = m.encode();
        QCOMPARE(bytes.toHex(), g.toHex());
        QVERIFY(DenpyouMeisaiRecord::decode(bytes) == m);
    }

    // A read slip is the first 1516 bytes of a header, then ten line images, then the 2-byte
    // ReadFileNo: 1516 + 10*384 + 2 = 5358 bytes.
    void readDenpyouRecordLayout() {
        ReadDenpyouRecord r;
        r.DenpyouKind = 6;
        r.PrintDenpyou = 12;
        r.ReadFileNo = 3;
        r.HeadData[939] = 0x5A;
        for (int i = 0; i < ReadSlipMeisaiCount; ++i) {
            r.Meisai[i].LineNo = static_cast<quint8>(i + 1);
            r.Meisai[i].MeisaiData[264] = static_cast<quint8>(0xC0 + i);
        }
        const QByteArray bytes = r.encode();
        QCOMPARE(bytes.size(), 1516 + 10 * 384 + 2);
        QCOMPARE(ReadDenpyouRecord::EncodedSize, bytes.size());
        QCOMPARE(quint8(bytes[8]), quint8(6));
        QCOMPARE(quint8(bytes[514 + 939]), quint8(0x5A));
        QCOMPARE(quint8(bytes[1514]), quint8(12)); // PrintDenpyou, then the lines
        for (int i = 0; i < ReadSlipMeisaiCount; ++i) {
            // Line i starts at 1516 + 384*i; its byte 5 holds LineNo and its byte 383 holds the
            // last MeisaiData byte.
            QCOMPARE(quint8(bytes[1516 + 384 * i + 5]), quint8(i + 1));
            QCOMPARE(quint8(bytes[1516 + 384 * i + 383]), quint8(0xC0 + i));
        }
        QCOMPARE(quint8(bytes[bytes.size() - 2]), quint8(3)); // ReadFileNo last
        // This is the high byte of the 16-bit ReadFileNo.
        QCOMPARE(quint8(bytes[bytes.size() - 1]), quint8(0));
        QVERIFY(ReadDenpyouRecord::decode(bytes) == r);
    }

    // One byte short of a full image is enough to make decode throw RuntimeError instead of
    // reading a partial record.
    void shortImageFailsToDecode() {
        QVERIFY_THROWS_EXCEPTION(platform::vb::RuntimeError, DenpyouHeadRecord::decode(QByteArray(1517, '\0')));
        QVERIFY_THROWS_EXCEPTION(platform::vb::RuntimeError, DenpyouMeisaiRecord::decode(QByteArray(383, '\0')));
    }

    // HeadData is 940 bytes long, so the test expects a piece to work only if offset >= 0, width
    // >= 0 and offset + width <= 940. For example, 932 + 8 = 940 fits, while 933 + 8 = 941 does
    // not.
    void packedAccessorsAreChecked_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("ok");
        QTest::newRow("first byte") << 0 << 8 << true;
        QTest::newRow("ends at area end") << 932 << 8 << true;
        QTest::newRow("runs past end") << 933 << 8 << false;
        QTest::newRow("starts at end") << 940 << 1 << false;
        QTest::newRow("negative offset") << -1 << 4 << false;
        QTest::newRow("negative width") << 10 << -1 << false;
    }
    void packedAccessorsAreChecked() {
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(bool, ok);
        DenpyouHeadRecord h;
        // The test expects errorOf to give 0 for a piece in range and error 9 when the write or
        // the read goes out of range.
        const int error = testsupport::errorOf([&] {
            writePackedText(h.HeadData, offset, width, QStringLiteral("x"));
            (void)readPackedText(h.HeadData, offset, width);
        });
        QCOMPARE(error, ok ? 0 : 9);
        // A rejected write must leave the area at its size of 940 bytes.
        QCOMPARE(h.HeadData.size(), std::size_t(940));
    }

    // A piece never written reads as its NULs, of any width; one written byte makes it text again.
    void unwrittenPackedText_data() {
        QTest::addColumn<int>("width");
        for (int width : {1, 8, 50, 51, 300})
            QTest::addRow("%d", width) << width;
    }
    void unwrittenPackedText() {
        QFETCH(int, width);
        DenpyouHeadRecord h;
        // readPackedText does not trim the NULs it reads, and a width of 0 gives an empty string.
        QCOMPARE(readPackedText(h.HeadData, 100, width), QString(width, QChar(0)));
        h.HeadData[std::size_t(100 + width - 1)] = 'A';
        // Setting only the last byte keeps the leading NULs in the result, so width 8 reads seven
        // NUL characters and then 'A'.
        QCOMPARE(readPackedText(h.HeadData, 100, width), QString(width - 1, QChar(0)) + u'A');
        QCOMPARE(readPackedText(h.HeadData, 100, 0), QString());
    }

    void packedTextAndCurrency() {
        DenpyouMeisaiRecord m;
        writePackedText(m.MeisaiData, 42, 25, QStringLiteral("商品名ABC"));
        // The 25-byte piece holds three double-byte characters (6 bytes), ABC and 16 spaces of
        // padding. These decode to 22 characters, hence width 22 for fixedString.
        QCOMPARE(readPackedText(m.MeisaiData, 42, 25), fixedString(QStringLiteral("商品名ABC"), 22));
        QCOMPARE(m.MeisaiData[42], quint8(0x8F)); // 商 lead byte
        // Byte 66 is the last byte of the piece 42 to 66 and holds a padding space.
        QCOMPARE(m.MeisaiData[66], quint8(' '));
        // A double-byte character that would straddle the end of the piece is dropped, never halved.
        writePackedText(m.MeisaiData, 0, 3, QStringLiteral("ab漢"));
        // "ab" fills bytes 0 and 1. 漢 needs two bytes but only byte 2 is left, so byte 2 becomes a
        // space.
        QCOMPARE(m.MeisaiData[2], quint8(' '));
        writePackedCurrency(m.MeisaiData, 92, Currency::fromRaw(-12345678));
        QCOMPARE(readPackedCurrency(m.MeisaiData, 92), Currency::fromRaw(-12345678));
        // -12345678 in two's complement has 0xB2 as its low byte, and because it is negative its
        // top byte at offset 99 is 0xFF.
        QCOMPARE(m.MeisaiData[92], quint8(0xB2));
        QCOMPARE(m.MeisaiData[99], quint8(0xFF));
        // Offset 258 leaves only 7 bytes (258 to 264) of the 265-byte area, too few for a currency
        // value, so the read throws.
        QVERIFY_THROWS_EXCEPTION(platform::vb::RuntimeError, readPackedCurrency(m.MeisaiData, 258));
    }

    // Saved slips: header n of DHEAD.VKT names the records of its lines in DMEISAI.VKT.
    void readSavedSlip() {
        resetState();
        // The number of line slots read for a kind comes from MeisaiGyouMax, so this setup must
        // succeed first.
        QVERIFY(Fnc_SetMeisaiGyouMax());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());

        DenpyouHeadRecord kind6;
        kind6.DenpyouKind = 6;
        kind6.PrintDenpyou = 12;
        kind6.MeisaiCount = 2;
        // Line record numbers count from 1 in DMEISAI.VKT. Slot 0 names record 3 and slot 4 names
        // record 1, so read[0] gets lines[2] and read[4] gets lines[0], even though MeisaiCount is
        // 2.
        kind6.MeisaiRecNo[0] = 3;
        kind6.MeisaiRecNo[4] = 1;
        kind6.MeisaiRecNo[6] = 2; // beyond the six lines of kind 6: not read
        writePackedText(kind6.HeadData, 0, 8, QStringLiteral("12345"));
        DenpyouHeadRecord badKind;
        badKind.DenpyouKind = 9;
        badKind.MeisaiRecNo[0] = 1;
        // Record 1 is a slip of kind 0 without lines, 2 the kind-6 slip, 3 a slip of no known kind.
        testsupport::writeBytes(dir.filePath(QStringLiteral("DHEAD.VKT")),
                                QByteArray(DenpyouHeadRecord::EncodedSize, '\0') + kind6.encode() + badKind.encode());
        DenpyouMeisaiRecord lines[3];
        for (int i = 0; i < 3; ++i) {
            lines[i].LineNo = static_cast<quint8>(10 + i);
            lines[i].SyouhinRecNo = 100 + i;
            writePackedText(lines[i].MeisaiData, 42, 25, QStringLiteral("商品%1").arg(i));
        }
        testsupport::writeBytes(dir.filePath(QStringLiteral("DMEISAI.VKT")),
                                lines[0].encode() + lines[1].encode() + lines[2].encode());

        qint16 headNo = 0, lineNo = 0, err = 0;
        // Both files are opened for shared reading with their own record length. Their numbers
        // then go into the slots that Fnc_ReadDenpyouData reads from.
        QVERIFY(common::Fnc_OpenRandomFile(dir.filePath(QStringLiteral("DHEAD.VKT")), headNo, true, common::AccessRead,
                                           common::LockShared, DenpyouHeadRecord::EncodedSize, err));
        QVERIFY(common::Fnc_OpenRandomFile(dir.filePath(QStringLiteral("DMEISAI.VKT")), lineNo, true,
                                           common::AccessRead, common::LockShared, DenpyouMeisaiRecord::EncodedSize,
                                           err));
        common::state().FileNoTable[common::DHeadSlot] = headNo;
        common::state().FileNoTable[common::DMeisaiSlot] = lineNo;

        DenpyouHeadRecord head;
        platform::vb::Array<DenpyouMeisaiRecord> read;
        qint16 count = -1;
        // Header record 2 is the kind-6 slip. Slots that no line number fills come back as blank
        // records.
        QVERIFY(Fnc_ReadDenpyouData(2, head, read, count));
        QCOMPARE(head.encode().toHex(), kind6.encode().toHex());
        QCOMPARE(count, qint16(2));
        QCOMPARE(read.lbound(), 0);
        QCOMPARE(read.ubound(), 5); // MeisaiGyouMax of kind 6 - 1
        QVERIFY(read[0] == lines[2]);
        QVERIFY(read[4] == lines[0]);
        for (int i : {1, 2, 3, 5})
            QVERIFY(read[i] == DenpyouMeisaiRecord());

        // Record 1 is all NULs, so its line numbers are all zero and nothing is read into the
        // slots.
        QVERIFY(Fnc_ReadDenpyouData(1, head, read, count));
        QCOMPARE(count, qint16(0));
        QCOMPARE(read.ubound(), 5); // kind 0: six lines, all blank
        QCOMPARE(int(head.DenpyouKind), 0);

        // A kind outside the catalogue sizes nothing.
        QVERIFY(!Fnc_ReadDenpyouData(3, head, read, count));
        // Even on failure, count is reset to 0 and the array is freed, so no lines from the
        // previous call are left behind.
        QCOMPARE(count, qint16(0));
        QVERIFY(!read.isAllocated());

        // Without the files: False, the blank header and no lines.
        QVERIFY(common::Fnc_CloseFile(headNo, err));
        QVERIFY(common::Fnc_CloseFile(lineNo, err));
        common::state().FileNoTable[common::DHeadSlot] = 0;
        common::state().FileNoTable[common::DMeisaiSlot] = 0;
        // head is first set to the kind-6 slip to show that the failed read clears it.
        head = kind6;
        QVERIFY(!Fnc_ReadDenpyouData(2, head, read, count));
        QCOMPARE(head.encode(), QByteArray(DenpyouHeadRecord::EncodedSize, '\0'));
        QVERIFY(!read.isAllocated());
        QCOMPARE(count, qint16(0));
    }
};

// The .moc include is needed because the Q_OBJECT test class is declared in this source file.
QTEST_GUILESS_MAIN(TestRecords)
#include "test_slipmodel_records.moc"

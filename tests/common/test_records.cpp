/*
 * Checks that each master, control and index record encodes to its exact stored byte image and
 * decodes back to the same bytes. Each golden test fills a few fields of a cleared record. It then
 * builds the expected image by hand with the helpers below, writing at each field's offset. Next
 * it compares the hex of encode against that image, then decodes the image and encodes it again.
 * Text fields are CP932 bytes padded with blanks, so decoded text comes back at full field width.
 */
#include "common/fkey_table.h"
#include "common/kanri.h"
#include "common/master_records.h"

#include <QTest>
#include <QtEndian>

using namespace common;

namespace {

// Golden images are built byte by byte at the offsets of the stored layouts.
void put16(QByteArray& b, int off, qint16 v) {
    // Numbers are stored little-endian, and off must leave room for the 2 or 4 bytes written.
    qToLittleEndian<qint16>(v, b.data() + off);
}
void put32(QByteArray& b, int off, qint32 v) {
    qToLittleEndian<qint32>(v, b.data() + off);
}
void putBytes(QByteArray& b, int off, const QByteArray& bytes) {
    // Overwrites in place, so the array keeps its size.
    b.replace(off, bytes.size(), bytes);
}
// Text field: CP932 bytes, blank-padded to the width.
void putText(QByteArray& b, int off, const QByteArray& cp932, int width) {
    QByteArray f = cp932;
    // Blanks fill the rest of the field: ABC in 20 bytes is followed by 17 blanks.
    f.append(QByteArray(width - f.size(), ' '));
    putBytes(b, off, f);
}

} // namespace

class TestRecords : public QObject {
    Q_OBJECT

private slots:
    // The offsets give the layout. Three 20-byte names start at 0. The 32-bit KanriValue entries
    // start at 60, so index 3 is at 72 and index 9 at 96. KanriValue2 starts at 100, with index 1
    // at 104. KanriFlag takes one byte each from 140 to 239, making 240 bytes in all.
    void kanriRecordGolden() {
        KanriRecord r = Fnc_ClearKanriRecord();
        r.KanriName[0] = QStringLiteral("ABC");
        r.KanriName[1] = QStringLiteral("管理");
        r.KanriName[2] = QString(20, u' ');
        r.KanriValue[0] = 5;
        r.KanriValue[3] = -2;
        r.KanriValue[9] = 0x01020304;
        r.KanriValue2[1] = 1;
        r.KanriFlag[0] = 127;
        r.KanriFlag[97] = 2;
        r.KanriFlag[99] = 255;

        QByteArray g(240, '\0');
        putText(g, 0, "ABC", 20);
        putText(g, 20, "\x8a\xc7\x97\x9d", 20); // 管理
        // An all-blank name is encoded as 20 blanks, not zeros.
        putText(g, 40, "", 20);
        put32(g, 60, 5);
        put32(g, 72, -2);
        put32(g, 96, 0x01020304);
        put32(g, 104, 1);
        g[140] = char(127);
        g[140 + 97] = char(2);
        g[140 + 99] = char(255);

        QCOMPARE(r.encode().size(), KanriRecord::DiskSize);
        QCOMPARE(r.encode().toHex(), g.toHex());
        const KanriRecord back = KanriRecord::decode(g);
        QCOMPARE(back.encode(), g);
        // Decoding keeps the padding: the two kanji take 4 bytes, so 16 blanks follow.
        QCOMPARE(back.KanriName[1], QStringLiteral("管理") + QString(16, u' '));
        QCOMPARE(back.KanriValue[3], -2);
        // Flags read back as unsigned bytes, so 255 stays 255.
        QCOMPARE(int(back.KanriFlag[99]), 255);
    }

    // A cleared record encodes to zeros only, so its text fields hold NUL characters rather than
    // blanks, as the last check shows. The sizes are each record's stored size.
    void clearRecordsAreAllZero() {
        QCOMPARE(Fnc_ClearKanriRecord().encode(), QByteArray(240, '\0'));
        QCOMPARE(Fnc_ClearFKeyRecord().encode(), QByteArray(80, '\0'));
        QCOMPARE(Fnc_ClearTokuiRecord().encode(), QByteArray(380, '\0'));
        QCOMPARE(Fnc_ClearGoodsRecord().encode(), QByteArray(232, '\0'));
        QCOMPARE(Fnc_ClearMasterExRecord().encode(), QByteArray(1010, '\0'));
        QCOMPARE(Fnc_ClearDenpyouIndexEntry().encode(), QByteArray(256, '\0'));
        QCOMPARE(Fnc_ClearTokuisakiIndexEntry().encode(), QByteArray(256, '\0'));
        QCOMPARE(Fnc_ClearSyouhinIndexEntry().encode(), QByteArray(256, '\0'));
        QCOMPARE(Fnc_ClearTokuisakiIndexDir().encode(), QByteArray(128, '\0'));
        QCOMPARE(Fnc_ClearSyouhinIndexDir().encode(), QByteArray(128, '\0'));
        const KanriRecord k = Fnc_ClearKanriRecord();
        QCOMPARE(k.KanriName[0], QString(20, QChar(u'\0')));
    }

    // Commands are 16-bit values from offset 0 and key codes 16-bit values from offset 40, 20
    // slots each. Fnc_SetDefaultFKey fills the first 10 slots from the default table and leaves
    // slots 15 and 19 as set, which offsets 30 and 78 check.
    void fkeyDefaultsGolden() {
        FKeyRecord r = Fnc_ClearFKeyRecord();
        r.FKeyCommand[15] = 4;
        r.FKeyCode[19] = -1;
        QVERIFY(Fnc_SetDefaultFKey(r));
        const qint16 commands[10] = {1, 2, 3, 5, 6, 7, 8, 9, 11, 16};
        const qint16 codes[10] = {113, 114, 115, 117, 118, 119, 120, 121, 123, 27};
        QByteArray g(80, '\0');
        for (int i = 0; i < 10; ++i) {
            put16(g, 2 * i, commands[i]);
            put16(g, 40 + 2 * i, codes[i]);
        }
        put16(g, 30, 4);  // slot 15 kept
        put16(g, 78, -1); // slot 19 kept
        QCOMPARE(r.encode().toHex(), g.toHex());
        const FKeyRecord back = FKeyRecord::decode(g);
        QCOMPARE(back.encode(), g);
        QCOMPARE(back.FKeyCode[9], qint16(27));
    }

    // The table holds FKeyDefaultSlots entries, each a command and a key code, in slot order.
    void fkeyDefaultTable() {
        QCOMPARE(FKeyDefaultSlots, 10);
        QCOMPARE(common::fkeyDefaultTable()[0].command, qint16(1));
        QCOMPARE(common::fkeyDefaultTable()[0].code, qint16(113));
        QCOMPARE(common::fkeyDefaultTable()[8].command, qint16(11));
        QCOMPARE(common::fkeyDefaultTable()[8].code, qint16(123));
        QCOMPARE(common::fkeyDefaultTable()[9].code, qint16(27));
    }

    // TokuiCode is 10 bytes at 0, and Fields1 starts at 10. SeikyuName is 50 bytes at 178. Fields2
    // ends the 380 bytes, so its index 151 is the last byte.
    void tokuiGolden() {
        TokuiRecord r = Fnc_ClearTokuiRecord();
        r.TokuiCode = QStringLiteral("00012");
        r.SeikyuName = QStringLiteral("株式会社");
        r.Fields1[0] = 'x';
        r.Fields2[151] = char(0xFF);
        QByteArray g(380, '\0');
        putText(g, 0, "00012", 10);
        g[10] = 'x';
        putText(g, 178, "\x8a\x94\x8e\xae\x89\xef\x8e\xd0", 50);
        g[379] = char(0xFF);
        QCOMPARE(r.encode().toHex(), g.toHex());
        const TokuiRecord back = TokuiRecord::decode(g);
        QCOMPARE(back.encode(), g);
        QCOMPARE(back.TokuiCode, QStringLiteral("00012     "));
    }

    // Fields0 covers bytes 0 to 5, and GoodsCode is 8 bytes at 6. Fields1 starts at 14, so its
    // index 217 is byte 231, the last.
    void goodsGolden() {
        GoodsRecord r = Fnc_ClearGoodsRecord();
        r.GoodsCode = QStringLiteral("AB12");
        r.Fields0[5] = '\x07';
        r.Fields1[217] = '\x01';
        QByteArray g(232, '\0');
        g[5] = '\x07';
        putText(g, 6, "AB12", 8);
        g[231] = '\x01';
        QCOMPARE(r.encode().toHex(), g.toHex());
        const GoodsRecord back = GoodsRecord::decode(g);
        QCOMPARE(back.encode(), g);
        QCOMPARE(back.GoodsCode, QStringLiteral("AB12    "));
    }

    // ExTextNo holds 16-bit numbers from 0, with index 2 at 4. The 20 ExText fields of 50 bytes
    // start at 10, so index 19 is at 960 and ends the 1010 bytes.
    void masterExGolden() {
        MasterExRecord r = Fnc_ClearMasterExRecord();
        r.ExTextNo[0] = 3;
        r.ExTextNo[2] = 19;
        r.ExText[0] = QStringLiteral("ext0");
        r.ExText[19] = QStringLiteral("ｶﾅ");
        QByteArray g(1010, '\0');
        put16(g, 0, 3);
        put16(g, 4, 19);
        putText(g, 10, "ext0", 50);
        putText(g, 10 + 19 * 50, "\xb6\xc5", 50);
        QCOMPARE(r.encode().toHex(), g.toHex());
        const MasterExRecord back = MasterExRecord::decode(g);
        QCOMPARE(back.encode(), g);
        // A text field left clear decodes to 50 NULs, not blanks.
        QCOMPARE(back.ExText[1], QString(50, QChar(u'\0')));
    }

    // IndexKey is 50 bytes at 50, after 50 zero bytes. DenpyouRecNo is 32-bit at 120. DenpyouDate
    // holds 8-byte texts from 196, so index 3 is at 220. MarkFlag and EntryDenpyouKind are single
    // bytes at 244 and 247.
    void indexRecordsRoundTrip() {
        DenpyouIndexEntry e;
        e.IndexKey = QStringLiteral("K");
        e.DenpyouRecNo = 77;
        e.DenpyouDate[3] = QStringLiteral("20140224");
        e.MarkFlag = 1;
        e.EntryDenpyouKind = 6;
        QByteArray g(256, '\0');
        putText(g, 0, QByteArray(50, '\0'), 50);
        putText(g, 50, "K", 50);
        put32(g, 120, 77);
        putText(g, 196 + 24, "20140224", 8);
        g[244] = 1;
        g[247] = 6;
        QCOMPARE(e.encode().toHex(), g.toHex());
        QCOMPARE(DenpyouIndexEntry::decode(g).encode(), g);

        // The directory stores FirstRecNo and LastRecNo as 32-bit values at 8 and 12 of its 128
        // bytes.
        MasterIndexDir d;
        d.FirstRecNo = 1;
        d.LastRecNo = 9;
        QByteArray gd(128, '\0');
        put32(gd, 8, 1);
        put32(gd, 12, 9);
        QCOMPARE(d.encode().toHex(), gd.toHex());

        // The index entry stores MasterRecNo at 100 and ListGroup as one byte at 254 of its 256.
        MasterIndexEntry m;
        m.MasterRecNo = 3;
        m.ListGroup = 2;
        QByteArray gm(256, '\0');
        put32(gm, 100, 3);
        gm[254] = 2;
        QCOMPARE(m.encode().toHex(), gm.toHex());
        QCOMPARE(MasterIndexEntry::decode(gm).MasterRecNo, 3);
    }

    // An image one byte shorter than the stored size raises instead of decoding.
    void shortImageRaises() {
        QVERIFY_THROWS_EXCEPTION(std::exception, KanriRecord::decode(QByteArray(239, '\0')));
        QVERIFY_THROWS_EXCEPTION(std::exception, FKeyRecord::decode(QByteArray(79, '\0')));
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"

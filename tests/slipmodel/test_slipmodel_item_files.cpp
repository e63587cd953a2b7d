/*
 * Tests how item-definition lists are stored per kind and block. It covers the file names, the
 * 110-byte record and 14-byte list header, and the sizes of the files a first run writes. It also
 * covers reading them back with the text-index ranges derived from box counts, and the faults
 * recorded for missing, short, damaged and oversized files. init resets the state and gives each
 * test an empty DATA folder inside one QTemporaryDir; firstRun builds the standard lists and
 * writes the files for kinds 0 to 10. Reads that should fail also check that lists and files keep
 * what they held. The kind 0 header-1 list is rebuilt from defaults when its stored item count is
 * not 20.
 */
#include "common/read_faults.h"
#include "platform/io/record_io.h"
#include "slipmodel/default_items.h"
#include "slipmodel/item_files.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace slipmodel;

namespace {

// Writes a 32-bit value little-endian, low byte first: 14 becomes 0E 00 00 00.
void put32(QByteArray& b, int offset, qint32 v) {
    for (int i = 0; i < 4; ++i)
        b[offset + i] = static_cast<char>((static_cast<quint32>(v) >> (8 * i)) & 0xFF);
}

// Writes a 16-bit value little-endian: -1 becomes FF FF.
void put16(QByteArray& b, int offset, qint16 v) {
    b[offset] = static_cast<char>(v & 0xFF);
    b[offset + 1] = static_cast<char>((static_cast<quint16>(v) >> 8) & 0xFF);
}

} // namespace

class TestItemFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString folder_;

    QString path(int kind, int block) const { return folder_ + QLatin1Char('/') + itemDefinitionFileName(kind, block); }

    // The first run: defaults built and written.
    void firstRun() {
        QVERIFY(Fnc_SetStdItemInfo());
        QVERIFY(Fnc_WriteLayOutInfo(folder_));
    }

private slots:
    void init() {
        resetState();
        QVERIFY(dir_.isValid());
        folder_ = dir_.path() + QStringLiteral("/DATA");
        // Removes the files left by the previous test, so each test starts from an empty folder.
        QDir(folder_).removeRecursively();
        QVERIFY(QDir().mkpath(folder_));
    }

    void fileNames() {
        QCOMPARE(itemDefinitionFileName(6, Head1), QStringLiteral("HeaderInfo6.VKT"));
        QCOMPARE(itemDefinitionFileName(6, Meisai), QStringLiteral("MeiasiInfo6.VKT"));
        QCOMPARE(itemDefinitionFileName(10, Head2), QStringLiteral("FutterInfo10.VKT"));
    }

    void itemDefinitionGoldenBytes() {
        ItemDefinition d;
        d.ItemTitle = fixedString(QStringLiteral("伝票番号"), 30);
        d.HintText = fixedString(QStringLiteral("hint"), 50);
        d.EntryOrder = 12;
        d.EntryOrderFlag = IntTrue;
        d.InputState = 1;
        d.ImeMode = 4;
        d.KeyFilterMode = 3;
        d.BoxCount = 2;
        d.ByteWidth = 10;
        d.Reserved = 0;
        d.InputKind = 26;
        d.InputParam = {36, 13, -1, 300, 5};
        d.ReservedFlag = IntTrue;
        platform::io::RecordWriter w;
        d.encode(w);

        // A record is the 30-byte title and the 50-byte hint, both blank-padded, then 15
        // little-endian 16-bit words at offsets 80 to 109, for 110 bytes in all.
        QByteArray g(110, ' ');
        g.replace(0, 8, QByteArray("\x93\x60\x95\x5b\x94\xd4\x8d\x86")); // 伝票番号
        g.replace(30, 4, QByteArray("hint"));
        // IntTrue is written as -1, here in EntryOrderFlag (second word) and ReservedFlag (last
        // word); negative parameters keep their sign.
        const qint16 words[] = {12, -1, 1, 4, 3, 2, 10, 0, 26, 36, 13, -1, 300, 5, -1};
        for (int i = 0; i < 15; ++i)
            put16(g, 80 + 2 * i, words[i]);
        QCOMPARE(w.data().toHex(), g.toHex());

        platform::io::RecordReader r(w.data());
        // Decoding the bytes gives a record equal to the original, with the title still 30
        // characters long.
        const ItemDefinition back = ItemDefinition::decode(r);
        QVERIFY(back == d);
        QCOMPARE(back.ItemTitle.size(), 30);
    }

    void kind6FileSizesAndSpareKinds() {
        firstRun();
        // Each size is 14 header bytes plus 110 per item: 1554 is 14 header-1 items, 1114 is 10
        // detail items and 674 is 6 footer items.
        QCOMPARE(QFileInfo(path(6, Head1)).size(), 1554);
        QCOMPARE(QFileInfo(path(6, Meisai)).size(), 1114);
        QCOMPARE(QFileInfo(path(6, Head2)).size(), 674);
        // Kinds 9 and 10 get a six-byte file holding only a zero count and zero dimensions.
        for (int k : {9, 10}) {
            for (int b : {Head1, Meisai, Head2})
                QCOMPARE(testsupport::readBytes(path(k, b)), QByteArray("\0\0\0\0\0\0", 6));
        }
        // Every kind's files are written, enabled or not.
        for (int k = 0; k <= 8; ++k) {
            QCOMPARE(QFileInfo(path(k, Head1)).size(), 14 + 110 * state().Head1ItemLists[k].Count);
            QCOMPARE(QFileInfo(path(k, Meisai)).size(), 14 + 110 * state().MeisaiItemLists[k].Count);
            QCOMPARE(QFileInfo(path(k, Head2)).size(), 14 + 110 * state().Head2ItemLists[k].Count);
        }
        // 33 files and no temporary file left behind.
        QCOMPARE(QDir(folder_).entryList(QDir::Files).size(), 33);
    }

    void kind6FileHeader() {
        firstRun();
        const QByteArray b = testsupport::readBytes(path(6, Head1));
        // The list header holds the item count at 0 (32-bit), the number of dimensions at 4
        // (16-bit), then the element count at 6 and the lower bound at 10 (32-bit each).
        QByteArray head(14, '\0');
        put32(head, 0, 14);
        put16(head, 4, 1);
        put32(head, 6, 14);
        put32(head, 10, 0);
        QCOMPARE(b.left(14).toHex(), head.toHex());
        // First element: "コード" 1 x 8.
        QCOMPARE(b.mid(14, 6), QByteArray("\x83\x52\x81\x5b\x83\x68"));
        // Bytes 90 and 92 of a record are the low bytes of BoxCount and ByteWidth, the sixth and
        // seventh words.
        QCOMPARE(quint8(b[14 + 90]), quint8(1));
        QCOMPARE(quint8(b[14 + 92]), quint8(8));
        // Element 12, "伝票番号" (slip number with check digit), byte for byte: blank-padded texts, then the
        // sixteen-bit fields from EntryOrder to ReservedFlag.
        QByteArray e(110, ' ');
        e.replace(0, 8, QByteArray("\x93\x60\x95\x5b\x94\xd4\x8d\x86"));
        // The words in encode order: order 12, flag true, three zero modes, one box of width 10, a
        // zero reserved word, kind 26 with parameters 36 and 13, and the reserved flag true.
        const qint16 words[] = {12, -1, 0, 0, 0, 1, 10, 0, 26, 36, 13, 0, 0, 0, -1};
        for (int i = 0; i < 15; ++i)
            put16(e, 80 + 2 * i, words[i]);
        QCOMPARE(b.mid(14 + 110 * 12, 110).toHex(), e.toHex());
        // The footer's billing date "請求日": input kind 4, reserved flag off.
        const QByteArray f = testsupport::readBytes(path(6, Head2));
        QByteArray g(110, ' ');
        g.replace(0, 6, QByteArray("\x90\xbf\x8b\x81\x93\xfa"));
        const qint16 footerWords[] = {5, -1, 0, 0, 0, 1, 10, 0, 4, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 15; ++i)
            put16(g, 80 + 2 * i, footerWords[i]);
        QCOMPARE(f.mid(14 + 110 * 5, 110).toHex(), g.toHex());
    }

    void readBackThisEdition() {
        firstRun();
        const SlipModelState before = state();
        resetState();
        // After a reset Fnc_InitDenpyouKind returns 6, and only enabled kinds are read, so the
        // comparison covers kind 6.
        QCOMPARE(Fnc_InitDenpyouKind(), 6);
        QVERIFY(Fnc_ReadLayOutInfo(folder_));
        const SlipModelState& s = state();
        QVERIFY(s.Head1ItemLists[6] == before.Head1ItemLists[6]);
        QVERIFY(s.MeisaiItemLists[6] == before.MeisaiItemLists[6]);
        QVERIFY(s.Head2ItemLists[6] == before.Head2ItemLists[6]);
        // Disabled kinds are not read.
        QCOMPARE(s.Head1ItemLists[0].Count, 0);
        QCOMPARE(s.OldHeaderInfoFlag, qint16(0));
        // Ranges of kind 6: the check digit is box 18; "納品場所" boxes 2..5.
        QCOMPARE(s.Head1TextIndexRange(6, 2, 0), 2);
        QCOMPARE(s.Head1TextIndexRange(6, 2, 1), 5);
        QCOMPARE(s.Head1TextIndexRange(6, 5, 0), 8);
        QCOMPARE(s.Head1TextIndexRange(6, 5, 1), 10);
        QCOMPARE(s.Head1TextIndexRange(6, 13, 0), 18);
        QCOMPARE(s.Head1TextIndexRange(6, 13, 1), 18);
        QCOMPARE(s.Head1TextIndexRange(6, 14, 0), 0);
        QCOMPARE(s.MeisaiTextIndexRange(6, 9, 0), 12);
        QCOMPARE(s.MeisaiTextIndexRange(6, 9, 1), 13);
        QCOMPARE(s.Head2TextIndexRange(6, 0, 1), 4);
        QCOMPARE(s.Head2TextIndexRange(6, 5, 0), 9);
        QCOMPARE(s.Head1TextIndexRange(0, 1, 1), 0); // kinds not enabled stay 0
    }

    void emptyPathFails() {
        QVERIFY(!Fnc_ReadLayOutInfo(QString()));
        QVERIFY(!Fnc_WriteLayOutInfo(QString()));
    }

    // A missing list file is a file that cannot be read: the read fails and notes it, and no empty file is made.
    void missingFileIsAFault() {
        QCOMPARE(Fnc_InitDenpyouKind(), 6);
        QVERIFY(!Fnc_ReadLayOutInfo(folder_));
        QVERIFY(!QFile::exists(path(6, Head1)));
        const std::optional<platform::io::ReadFault> fault = common::dataSetReadFault(path(6, Head1));
        QVERIFY(fault);
        QCOMPARE(fault->kind, platform::io::ReadFault::Kind::Missing);
    }

    // An empty file, or one cut within its list, is damage, noted with the file and its length: never a list of
    // fewer items than it holds.
    void shortFileIsAFault_data() {
        QTest::addColumn<int>("keep");
        // The file is 1554 bytes, so these rows cut it to nothing, to inside the 14-byte header,
        // to mid-list, and to one byte short of whole.
        QTest::newRow("empty") << 0;
        QTest::newRow("within the head") << 5;
        QTest::newRow("half") << 777;
        QTest::newRow("one byte short") << 1553;
    }
    void shortFileIsAFault() {
        QFETCH(int, keep);
        firstRun();
        const QByteArray whole = testsupport::readBytes(path(6, Head1));
        QCOMPARE(whole.size(), 1554);
        testsupport::writeBytes(path(6, Head1), whole.left(keep));
        resetState();
        QCOMPARE(Fnc_InitDenpyouKind(), 6);
        QVERIFY(!Fnc_ReadLayOutInfo(folder_));
        const std::optional<platform::io::ReadFault> fault = common::dataSetReadFault(path(6, Head1));
        QVERIFY(fault);
        QCOMPARE(fault->kind, platform::io::ReadFault::Kind::Short);
        QCOMPARE(fault->length, qint64(keep));
        // The message explaining the fault carries the kept length.
        QCOMPARE(platform::io::readFaultCause(*fault),
                 QStringLiteral("壊れています（%1 バイトしかありません）").arg(keep));
        // The failed read leaves the damaged file as it was rather than rewriting it.
        QCOMPARE(testsupport::readBytes(path(6, Head1)), whole.left(keep));
    }

    // An empty file on disk is reported as Short by the read, but the decoder itself takes zero
    // bytes as a valid empty list and frees the items.
    void zeroByteFileIsEmptyList() {
        ItemDefinitionList l;
        l.Count = 3;
        QVERIFY(decodeItemDefinitionList(QByteArray(), MaxHeadItems, l));
        QCOMPARE(l.Count, 0);
        QVERIFY(!l.Items.isAllocated());
    }

    void damagedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray good;
        {
            ItemDefinitionList l;
            l.Count = 2;
            l.Items.redim(0, 1);
            good = encodeItemDefinitionList(l);
        }
        QCOMPARE(good.size(), 14 + 220);
        // Returns a copy of good with a 32-bit value (size 4) or a 16-bit value written at offset.
        auto with = [&good](int offset, qint32 value, int size) {
            QByteArray b = good;
            if (size == 4)
                put32(b, offset, value);
            else
                put16(b, offset, static_cast<qint16>(value));
            return b;
        };
        QTest::newRow("two dimensions") << with(4, 2, 2);
        QTest::newRow("negative dimensions") << with(4, -1, 2);
        QTest::newRow("element count differs") << with(6, 3, 4);
        QTest::newRow("huge element count") << with(6, 0x7FFFFFFF, 4);
        QTest::newRow("huge count") << with(0, 0x7FFFFFFF, 4);
        QTest::newRow("negative count") << with(0, -2, 4);
        QTest::newRow("lower bound 1") << with(10, 1, 4);
        // BoxCount and ByteWidth of the second element.
        QTest::newRow("negative box count") << with(14 + 110 + 90, -1, 2);
        QTest::newRow("negative byte width") << with(14 + 110 + 92, -8, 2);
        QTest::newRow("truncated element") << good.left(good.size() - 1);
        QTest::newRow("trailing byte") << good + QByteArray(1, 'x');
        QTest::newRow("header only") << good.left(14);
        QTest::newRow("cut in descriptor") << good.left(9);
        QTest::newRow("five bytes") << good.left(5);
        // Six bytes with a count of 2 but no dimensions; the next row is an empty header with one
        // byte too many.
        QTest::newRow("no array but count") << QByteArray("\x02\0\0\0\0\0", 6);
        QTest::newRow("no array, extra bytes") << QByteArray("\0\0\0\0\0\0\0", 7);
        // A header and length consistent with 52 zero-filled items, more than the block maximum
        // passed to the decoder.
        QByteArray tooMany(14 + 110 * 52, '\0');
        put32(tooMany, 0, 52);
        put16(tooMany, 4, 1);
        put32(tooMany, 6, 52);
        QTest::newRow("above the block maximum") << tooMany;
    }
    void damagedFiles() {
        QFETCH(QByteArray, bytes);
        ItemDefinitionList l;
        // Seeds a one-item list with BoxCount 7 so each row can show that a failed decode leaves
        // it untouched.
        l.Count = 1;
        l.Items.redim(0, 0);
        l.Items[0].BoxCount = 7;
        QVERIFY(!decodeItemDefinitionList(bytes, MaxHeadItems, l));
        // The list keeps what it held.
        QCOMPARE(l.Count, 1);
        QCOMPARE(l.Items[0].BoxCount, qint16(7));
    }

    void damagedFileFailsTheRead() {
        firstRun();
        QCOMPARE(Fnc_InitDenpyouKind(), 6);
        QByteArray b = testsupport::readBytes(path(6, Meisai));
        // The element count at offset 6 of the detail file, now far beyond the file's real length.
        put32(b, 6, 1000000); // element count
        testsupport::writeBytes(path(6, Meisai), b);
        const SlipModelState before = state();
        QVERIFY(!Fnc_ReadLayOutInfo(folder_));
        // Header 1 was read; the detail list keeps what it held; the ranges of the kind stay 0.
        QCOMPARE(state().Head1ItemLists[6].Count, 14);
        QVERIFY(state().MeisaiItemLists[6] == before.MeisaiItemLists[6]);
        // Header 1 was read, yet its range is still 0, so the ranges are set only once all of the
        // kind's lists read cleanly.
        QCOMPARE(state().Head1TextIndexRange(6, 13, 0), 0);
    }

    // A file far longer than any list of its block (here a sparse 512 MB one) fails the read at once.
    void oversizedFileFailsTheRead() {
        firstRun();
        QCOMPARE(Fnc_InitDenpyouKind(), 6);
        const qint64 huge = qint64(512) * 1024 * 1024;
        {
            QFile f(path(6, Head2));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(huge));
        }
        const SlipModelState before = state();
        QVERIFY(!Fnc_ReadLayOutInfo(folder_));
        QVERIFY(state().Head2ItemLists[6] == before.Head2ItemLists[6]);
        QCOMPARE(QFileInfo(path(6, Head2)).size(), huge);
        // One byte more than the longest list a header block may hold is damage too.
        testsupport::writeBytes(path(6, Head2), QByteArray(14 + 110 * MaxHeadItems + 1, '\0'));
        QVERIFY(!Fnc_ReadLayOutInfo(folder_));
    }

    void detailListOf27ItemsFails() {
        QVERIFY(Fnc_SetStdItemInfo());
        ItemDefinitionList& l = state().MeisaiItemLists[6];
        // The writer stores 27 detail items without complaint, but reading them back fails, while
        // 26 are accepted below.
        l.Items.redimPreserve(0, 26);
        l.Count = 27;
        QVERIFY(Fnc_WriteLayOutInfo(folder_));
        QCOMPARE(QFileInfo(path(6, Meisai)).size(), 14 + 110 * 27);
        resetState();
        QCOMPARE(Fnc_InitDenpyouKind(), 6);
        QVERIFY(!Fnc_ReadLayOutInfo(folder_));
        // 26 detail items are still fine.
        resetState();
        QVERIFY(Fnc_SetStdItemInfo());
        state().MeisaiItemLists[6].Items.redimPreserve(0, 25);
        state().MeisaiItemLists[6].Count = 26;
        QVERIFY(Fnc_WriteLayOutInfo(folder_));
        resetState();
        QCOMPARE(Fnc_InitDenpyouKind(), 6);
        QVERIFY(Fnc_ReadLayOutInfo(folder_));
        QCOMPARE(state().MeisaiTextIndexRange(6, 25, 0), 14);
    }

    void kindZeroRebuild_data() {
        // The rows store kind 0's header-1 list with 20, 19, 21 or no items; only 20 is kept as
        // stored, and the rest are rebuilt with OldHeaderInfoFlag set.
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("rebuilt");
        QTest::newRow("20 items") << 20 << false;
        QTest::newRow("19 items") << 19 << true;
        QTest::newRow("21 items") << 21 << true;
        QTest::newRow("list without items") << 0 << true;
    }
    void kindZeroRebuild() {
        QFETCH(int, items);
        QFETCH(bool, rebuilt);
        firstRun();
        // A stored header-1 list of kind 0 with another number of items.
        ItemDefinitionList old = state().Head1ItemLists[0];
        if (items == 0) {
            testsupport::writeBytes(path(0, Head1), encodeItemDefinitionList(ItemDefinitionList{}));
        } else {
            old.Items.redimPreserve(0, items - 1);
            old.Count = items;
            // Marks the first title so that a kept list can be told from a rebuilt one.
            old.Items[0].ItemTitle = fixedString(QStringLiteral("OLD"), 30);
            testsupport::writeBytes(path(0, Head1), encodeItemDefinitionList(old));
        }
        // Another kind's stored list that this run never reads.
        ItemDefinitionList custom = state().MeisaiItemLists[3];
        // A changed width makes this file differ from anything a rewrite with defaults would
        // produce.
        custom.Items[0].ByteWidth = 11;
        const QByteArray customBytes = encodeItemDefinitionList(custom);
        testsupport::writeBytes(path(3, Meisai), customBytes);
        const QByteArray kind0Detail = testsupport::readBytes(path(0, Meisai));

        resetState();
        // Enables only kinds 0 and 6, so Fnc_InitDenpyouKind returns 0 and kind 3's lists are
        // never read.
        state().EditionKinds.fill(false);
        state().EditionKinds[0] = true;
        state().EditionKinds[6] = true;
        QCOMPARE(Fnc_InitDenpyouKind(), 0);
        QVERIFY(Fnc_ReadLayOutInfo(folder_));
        QCOMPARE(state().OldHeaderInfoFlag, qint16(rebuilt ? 1 : 0));
        const ItemDefinitionList& l = state().Head1ItemLists[0];
        if (rebuilt) {
            QCOMPARE(l.Count, 20);
            QCOMPARE(l.Items[0].ItemTitle.trimmed(), QStringLiteral("得意先№"));
            // Rewritten with the default list.
            QCOMPARE(QFileInfo(path(0, Head1)).size(), 14 + 110 * 20);
            // The rebuilt list is written back, byte for byte its encoding.
            QCOMPARE(testsupport::readBytes(path(0, Head1)), encodeItemDefinitionList(l));
        } else {
            QCOMPARE(l.Items[0].ItemTitle.trimmed(), QStringLiteral("OLD"));
        }
        // Lists that were not read in this run are never replaced by empty ones.
        QCOMPARE(testsupport::readBytes(path(3, Meisai)), customBytes);
        QCOMPARE(testsupport::readBytes(path(0, Meisai)), kind0Detail);
        // Files of other kinds keep their sizes: kind 8 header 1 with 8 items, and kind 9 the
        // six-byte empty list.
        QCOMPARE(QFileInfo(path(8, Head1)).size(), 14 + 110 * 8);
        QCOMPARE(QFileInfo(path(9, Head1)).size(), 6);
    }

    void writeFailsOnMissingFolder() {
        QVERIFY(Fnc_SetStdItemInfo());
        QVERIFY(!Fnc_WriteLayOutInfo(folder_ + QStringLiteral("/nothere")));
    }

    void writeReplacesLongerFile() {
        // A 5000-byte file in place of the footer list ends at 674 bytes after the write, so
        // nothing of the longer content remains.
        testsupport::writeBytes(path(6, Head2), QByteArray(5000, 'x'));
        firstRun();
        QCOMPARE(QFileInfo(path(6, Head2)).size(), 674);
    }

    void trailingSeparatorAccepted() {
        firstRun();
        resetState();
        QCOMPARE(Fnc_InitDenpyouKind(), 6);
        QVERIFY(Fnc_ReadLayOutInfo(folder_ + QLatin1Char('/')));
        QCOMPARE(state().Head1ItemLists[6].Count, 14);
        // The system's own separator names the same folder.
        resetState();
        QCOMPARE(Fnc_InitDenpyouKind(), 6);
        QVERIFY(Fnc_ReadLayOutInfo(folder_ + QLatin1Char('\\')));
        QCOMPARE(state().Head1ItemLists[6].Count, 14);
        QVERIFY(Fnc_WriteLayOutInfo(folder_ + QLatin1Char('\\')));
        QCOMPARE(QDir(folder_).entryList(QDir::Files).size(), 33);
        // Nothing was written beside DATA, so the backslash was not taken as part of a file name.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestItemFiles)
#include "test_slipmodel_item_files.moc"

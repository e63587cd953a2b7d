// The data layout file format: byte positions of the version-2 file, the stored form of lists, texts kept as
// their bytes, and the whole-file check that refuses every kind of damage.

#include "layout_fixture.h"
#include "layoutfiles/layout_file.h"
#include "support/test_support.h"

#include <QtTest>

using namespace layoutfiles;
using namespace layouttest;
using slipmodel::DataLayOutHeader;
using slipmodel::DataLayOutItem;
using slipmodel::DataLayOutJyouken;
using slipmodel::DataLayOutJyoukenList;

namespace {

// Size of the standard kind-6 file: 257 header bytes, then for each style an item list of 12 bytes
// (10 of descriptor, 2 of footer flag) plus 44 items of 148 bytes, and a condition list of 116
// bytes; 257 + 2 * 6524 + 2 * 116 = 13537.
constexpr int Kind6Size = 13537;
// Offsets of the standard kind-6 file: the lists of style 0 and 1.
constexpr int Items0 = 257;
// An item list is 12 + 148 * 44 = 6524 bytes, so Conds0 = 257 + 6524 = 6781. A one-element
// condition list is 4 bytes of Count, 10 of descriptor and 102 of element, so Items1 = Conds0 +
// 116.
constexpr int Conds0 = Items0 + 12 + 148 * 44;
constexpr int Items1 = Conds0 + 116;
constexpr int Conds1 = Items1 + 12 + 148 * 44;

// The standard kind-6 layout with print form type 12, encoded by the writer from the start-up
// state.
QByteArray kind6File() {
    return fileOfMemory(6, 12);
}

// Descriptor of a one-dimension array: a 16-bit dimension count of 1, a 32-bit element count and a
// 32-bit lower bound of 0. The count is written as one byte, so it must be below 128.
QByteArray itemDescriptor(int count) {
    QByteArray d("\x01\x00", 2);
    d.append(char(count)).append(3, '\0').append(4, '\0');
    return d;
}

} // namespace

class TestLayOutFormat : public QObject {
    Q_OBJECT

private:
    // One folder serves every test; init starts a fresh program in it before each test.
    QTemporaryDir dir_;

private slots:
    void init() { startProgram(dir_.path()); }

    void standardKind6File() {
        const QByteArray file = kind6File();
        QCOMPARE(file.size(), Kind6Size);
        QCOMPARE(file.size(), 257 + 2 * (12 + 148 * 44) + 2 * 116);
        // Version 2 as 32 bits, the three signature bytes, then print form type 12 as 32 bits at
        // offset 7.
        QCOMPARE(file.left(11), QByteArray("\x02\x00\x00\x00VKT\x0C\x00\x00\x00", 11));
        for (int start : {Items0, Items1}) {
            // Each style's item list opens with the descriptor of a 44-element array.
            QCOMPARE(file.mid(start, 10), itemDescriptor(44));
            // Item 0: column 0, in use, its name.
            QCOMPARE(int16At(file, start + 10), qint16(0));
            QCOMPARE(int16At(file, start + 12), qint16(-1));
            // FooterPresent after the last item.
            QCOMPARE(int16At(file, start + 10 + 148 * 44), qint16(0));
        }
        // Item 0's name starts at byte 4 of the item, after its column and use flag, and its fixed
        // value starts at byte 68.
        QCOMPARE(file.mid(Items0 + 14, 10), sjis(QStringLiteral("データ確認"), 10));
        QCOMPARE(file.mid(Items1 + 14, 12), sjis(QStringLiteral("ヘッダー確認"), 12));
        QCOMPARE(file.mid(Items1 + 10 + 68, 4), QByteArray("HD  "));
        // Both condition lists hold Count 0 yet store a one-element array from 0.
        for (int start : {Conds0, Conds1}) {
            QCOMPARE(int32At(file, start), 0);
            QCOMPARE(file.mid(start + 4, 10), QByteArray("\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00", 10));
        }
        QCOMPARE(Conds1 + 116, Kind6Size);
        // Header defaults of the start-up: double strike line, zero quantity printed; no struck column for kind 6.
        QCOMPARE(int16At(file, 101), qint16(1));
        QCOMPARE(int16At(file, 187), qint16(1));
        // Offsets 103 to 186 hold both 21-entry column tables as 16-bit flags, all clear. Offsets
        // 49 to 98 hold the two 25-byte blank-line texts, stored as blanks. Offsets 195 to 256
        // hold the zeroed reserved tail.
        QCOMPARE(file.mid(103, 84), QByteArray(84, '\0'));
        QCOMPARE(file.mid(49, 50), QByteArray(50, ' '));
        QCOMPARE(file.mid(195, 62), QByteArray(62, '\0'));

        LayOutFileImage image;
        // Parsing gives back the same items, the one condition element that lies beyond Count 0,
        // and the header.
        QCOMPARE(parseLayOutFile(file, image), LayOutFault::None);
        QCOMPARE(image.Version, 2);
        QCOMPARE(image.DenpyouKind, 6);
        const slipmodel::SlipModelState& s = slipmodel::state();
        for (int style = 0; style <= 1; ++style) {
            const auto st = static_cast<std::size_t>(style);
            QCOMPARE(image.Items[st].Items.count(), 44);
            for (int i = 0; i < 44; ++i)
                QCOMPARE(image.Items[st].Items[i], s.DataLayOutItemLists(6, style).Items[i]);
            QCOMPARE(image.Conds[st].Count, 0);
            QCOMPARE(image.Conds[st].Conds.count(), 1);
            QCOMPARE(image.Conds[st].Conds[0], s.DataLayOutJyoukenLists(6, style).Conds[0]);
        }
        // The header in memory may differ from the parsed one only in the version and signature
        // that writing sets.
        DataLayOutHeader expected = s.LayOutHeader;
        expected.Version = 2;
        expected.setSignature();
        QCOMPARE(image.Header, expected);
        QCOMPARE(image.PrintDenpyou, 12);
    }

    // Every header field at its offset, in its width.
    void headerOffsets() {
        DataLayOutHeader h;
        h.Version = 2;
        h.setSignature();
        h.DataFileKind = 0x11;
        h.LayOutStyle = 0x12;
        h.SkipLines = 0x13;
        h.SkipRecords = 0x14;
        h.CostRounding = 0x15;
        h.StdDenpyouNo = 0x16;
        h.DenpyouNoCheck = 0x17;
        h.RecordSizeKind = 0x21;
        h.LineEndKind = 0x22;
        h.Reserved1 = 0x23;
        h.TorihikisakiPriority = 0x24;
        h.BlankLineTextOn = -1;
        h.BlankLineText[0] = QStringLiteral("上段");
        h.BlankLineText[1] = QStringLiteral("lower");
        h.Reserved2 = 0x25;
        h.CancelLineStyle = 0x26;
        h.CancelColumnOne[0] = true;
        h.CancelColumnOne[20] = true;
        h.CancelColumnAll[1] = true;
        h.ZeroPrintMode = 0x27;
        h.Reserved3 = 0x28;
        h.DummyColumnOn = -1;
        h.PrintZeroPriceOn = 0x29;
        h.ReservedTail[0] = '\x31';
        h.ReservedTail[61] = '\x32';
        platform::io::RecordWriter w;
        h.encode(w, 0x0C0B0A09); // the print form type, beside the header
        const QByteArray b = w.data();
        // Layout: version at 0, signature at 4, print form at 7, seven 32-bit fields from 11, four
        // 16-bit fields from 39, the blank-line flag at 47, the texts at 49 and 74, two 16-bit
        // fields, then the two column tables at 103 and 145.
        QCOMPARE(b.size(), 257);
        QCOMPARE(int32At(b, 7), 0x0C0B0A09);
        QCOMPARE(int32At(b, 11), 0x11);
        QCOMPARE(int32At(b, 15), 0x12);
        QCOMPARE(int32At(b, 19), 0x13);
        QCOMPARE(int32At(b, 23), 0x14);
        QCOMPARE(int32At(b, 27), 0x15);
        QCOMPARE(int32At(b, 31), 0x16);
        QCOMPARE(int32At(b, 35), 0x17);
        QCOMPARE(int16At(b, 39), qint16(0x21));
        QCOMPARE(int16At(b, 41), qint16(0x22));
        QCOMPARE(int16At(b, 43), qint16(0x23));
        QCOMPARE(int16At(b, 45), qint16(0x24));
        QCOMPARE(int16At(b, 47), qint16(-1));
        QCOMPARE(b.mid(49, 25), sjis(QStringLiteral("上段"), 25));
        QCOMPARE(b.mid(74, 25), QByteArray("lower").leftJustified(25, ' '));
        QCOMPARE(int16At(b, 99), qint16(0x25));
        QCOMPARE(int16At(b, 101), qint16(0x26));
        // True is stored as -1 and false as 0; entry 20 of the first table lies at 103 + 2 * 20 =
        // 143, and entry 1 of the second at 145 + 2 = 147.
        QCOMPARE(int16At(b, 103), qint16(-1));
        QCOMPARE(int16At(b, 105), qint16(0));
        QCOMPARE(int16At(b, 143), qint16(-1));
        QCOMPARE(int16At(b, 145), qint16(0));
        QCOMPARE(int16At(b, 147), qint16(-1));
        QCOMPARE(int16At(b, 187), qint16(0x27));
        QCOMPARE(int16At(b, 189), qint16(0x28));
        QCOMPARE(int16At(b, 191), qint16(-1));
        QCOMPARE(int16At(b, 193), qint16(0x29));
        QCOMPARE(b[195], '\x31');
        QCOMPARE(b[256], '\x32');
        // Decoding yields an equal header and hands the print form type back apart from it.
        platform::io::RecordReader r(b);
        qint32 printDenpyou = 0;
        QCOMPARE(DataLayOutHeader::decode(r, printDenpyou), h);
        QCOMPARE(printDenpyou, 0x0C0B0A09);
    }

    // An emptied condition list is Count 0 and the descriptor of no dimension; it reads back empty.
    void emptiedConditionList() {
        // A default list has Count 0 and an unallocated array, so it encodes as 4 zero bytes of
        // Count and a zero dimension count: 6 bytes.
        DataLayOutJyoukenList list;
        platform::io::RecordWriter w;
        encodeJyoukenList(w, list);
        QCOMPARE(w.data(), QByteArray(6, '\0'));

        slipmodel::SlipModelState& s = slipmodel::state();
        s.DataLayOutJyoukenLists(6, 0) = DataLayOutJyoukenList();
        const QByteArray file = fileOfMemory(6, 12);
        // Style 0's list shrinks from 116 to 6 bytes, 110 fewer.
        QCOMPARE(file.size(), Kind6Size - 110);
        QCOMPARE(file.mid(Conds0, 6), QByteArray(6, '\0'));
        LayOutFileImage image;
        QCOMPARE(parseLayOutFile(file, image), LayOutFault::None);
        // Only the emptied style reads back unallocated; style 1 keeps its one element.
        QVERIFY(!image.Conds[0].Conds.isAllocated());
        QCOMPARE(image.Conds[0].Count, 0);
        QCOMPARE(image.Conds[1].Conds.count(), 1);
    }

    // Elements beyond Count are stored and read back as they are.
    void conditionsBeyondCount() {
        // Count 1 over an array 0 To 2: element 1 stays at its defaults, and element 2 carries
        // values past the count.
        DataLayOutJyoukenList list;
        list.Count = 1;
        list.Conds.redim(0, 2);
        list.Conds[0].ItemNo = 5;
        list.Conds[0].Values = QStringLiteral("A,B");
        list.Conds[2].ItemNo = 9;
        list.Conds[2].Value[1] = QStringLiteral("残り");
        slipmodel::state().DataLayOutJyoukenLists(6, 1) = list;
        const QByteArray file = fileOfMemory(6, 12);
        // Style 1 gains two more 102-byte elements.
        QCOMPARE(file.size(), Kind6Size + 2 * 102);
        // Items1 + 6524 is the start of style 1's condition list: Count sits there, and the
        // element count sits 6 bytes on, after the 16-bit dimension count.
        QCOMPARE(int32At(file, Items1 + 6524), 1);
        QCOMPARE(int32At(file, Items1 + 6524 + 6), 3);
        LayOutFileImage image;
        QCOMPARE(parseLayOutFile(file, image), LayOutFault::None);
        QCOMPARE(image.Conds[1].Count, 1);
        QCOMPARE(image.Conds[1].Conds.count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(image.Conds[1].Conds[i], list.Conds[i]);
    }

    void textCutAtWholeCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");
        const QString forty = QString(40, QChar(0x6F22)); // 漢, 2 bytes each
        // 40 double-byte characters take 80 bytes; 32 of them fill the 64 bytes exactly.
        QTest::newRow("40 full-width") << forty << sjis(QString(32, QChar(0x6F22)), 64);
        // 31 double-byte characters and 'a' take 63 bytes; the next character needs 2, so it is
        // dropped and one blank fills the field.
        QTest::newRow("half at the end") << QString(31, QChar(0x6F22)) + QStringLiteral("aあ")
                                         << sjis(QString(31, QChar(0x6F22)) + QStringLiteral("a"), 63) + ' ';
        QTest::newRow("short") << QStringLiteral("品名") << QByteArray("\x95\x69\x96\xBC") + QByteArray(60, ' ');
        QTest::newRow("exact") << QString(64, QLatin1Char('x')) << QByteArray(64, 'x');
    }

    // A text longer than its field is cut at the last whole character and padded with a blank.
    void textCutAtWholeCharacters() {
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        DataLayOutItem item;
        item.ItemName = text;
        // The stored bytes are fixed when the text is assigned, before any encoding.
        QCOMPARE(item.ItemName.bytes(), stored);
        platform::io::RecordWriter w;
        item.encode(w);
        // The name follows the 16-bit column and use flag, at byte 4 of the 148-byte item.
        QCOMPARE(w.data().mid(4, 64), stored);
        QCOMPARE(w.size(), qsizetype(148));
    }

    // Bytes that decode to no character, or to a character stored elsewhere in the code page, come back as
    // they were read.
    void storedBytesRoundTrip() {
        // Each change lands in a field that the reader keeps as bytes or does not range-check, so
        // the parse must succeed and re-encoding must give the changed file byte for byte.
        QByteArray file = kind6File();
        const QByteArray odd("\xED\x40\x87\x90\x80\xA0\xFD\x00\x81", 9); // NEC-selected, NEC row 13, unused, NUL, lead
        file.replace(Items0 + 10 + 4, 9, odd);                           // item 0's name
        file.replace(Items0 + 10 + 148 + 68 + 29, 1, "\x88");            // a lead byte closing item 1's fixed value
        file.replace(Conds0 + 14 + 4, 9, odd);                           // the stale condition's values
        file.replace(49 + 20, 5, QByteArray("\x00\xFF\xFE\x82\x00", 5)); // a blank-line text
        putInt16(file, 43, 0x1234);                                      // reserved fields
        putInt16(file, 99, -7);
        putInt16(file, 189, 77);
        file.replace(200, 3, "\x01\x02\x03");
        putInt16(file, Items1 + 10 + 130, 5); // an item's reserved fields
        putInt32(file, Items1 + 10 + 144, -9);
        putInt16(file, Conds1 + 14 + 34, 3); // a condition's reserved fields
        LayOutFileImage image;
        QCOMPARE(parseLayOutFile(file, image), LayOutFault::None);
        QCOMPARE(image.Items[0].Items[0].ItemName.bytes().left(9), odd);
        // Re-encodes from the image alone, as kind 6, to compare with the changed file.
        const QByteArray again =
            encodeLayOutFile(image.Header, image.PrintDenpyou, 6, {&image.Items[0], &image.Items[1]},
                             {&image.Conds[0], &image.Conds[1]});
        QCOMPARE(again, file);
    }

    void damage_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("fault");
        const QByteArray good = kind6File();
        // Each row applies one change to a copy of the good file and names the fault the parser
        // must report.
        auto with = [&](const std::function<void(QByteArray&)>& change) {
            QByteArray f = good;
            change(f);
            return f;
        };
        const int damaged = int(LayOutFault::Damaged);
        // An empty file, six bytes, a signature letter in the wrong case, or version 3 or 0 is not
        // a layout at all.
        QTest::newRow("empty") << QByteArray() << int(LayOutFault::NotALayout);
        QTest::newRow("six bytes") << good.left(6) << int(LayOutFault::NotALayout);
        QTest::newRow("signature case") << with([](QByteArray& f) { f[5] = 'k'; }) << int(LayOutFault::NotALayout);
        QTest::newRow("version 3") << with([](QByteArray& f) { putInt32(f, 0, 3); }) << int(LayOutFault::NotALayout);
        QTest::newRow("version 0") << with([](QByteArray& f) { putInt32(f, 0, 0); }) << int(LayOutFault::NotALayout);
        // A valid start followed by a whole header and nothing else, or by part of a header,
        // counts as damage rather than as a foreign file.
        QTest::newRow("header only") << good.left(257) << damaged;
        QTest::newRow("header cut") << good.left(200) << damaged;
        // Print form types 16 and -1 name no slip kind; 11, the type of kind 5, is refused as
        // damage because the rest of the file is a kind-6 file.
        QTest::newRow("print form 16") << with([](QByteArray& f) { putInt32(f, 7, 16); })
                                       << int(LayOutFault::NoSlipKind);
        QTest::newRow("print form -1") << with([](QByteArray& f) { putInt32(f, 7, -1); })
                                       << int(LayOutFault::NoSlipKind);
        QTest::newRow("print form of kind 5") << with([](QByteArray& f) { putInt32(f, 7, 11); }) << damaged;
        // Every header field the reading and printing act on holds one of its values.
        const auto field32 = [&](qsizetype offset, qint32 value) {
            return with([=](QByteArray& f) { putInt32(f, offset, value); });
        };
        const auto field16 = [&](qsizetype offset, qint16 value) {
            return with([=](QByteArray& f) { putInt16(f, offset, value); });
        };
        // Each checked header field is tried at an accepted value and at a value just past its
        // range or below it, as the paired rows show.
        QTest::newRow("data file kind 1") << field32(11, 1) << int(LayOutFault::None);
        QTest::newRow("data file kind 2") << field32(11, 2) << damaged;
        QTest::newRow("data file kind -1") << field32(11, -1) << damaged;
        QTest::newRow("layout style 1") << field32(15, 1) << int(LayOutFault::None);
        QTest::newRow("layout style 5") << field32(15, 5) << damaged;
        // Skip lines accepts up to the 32-bit maximum but not -1, and skip records refuses large
        // negative values down to the most negative one.
        QTest::newRow("skip lines at most") << field32(19, 2147483647) << int(LayOutFault::None);
        QTest::newRow("skip lines -1") << field32(19, -1) << damaged;
        QTest::newRow("skip records -2,000,000,000") << field32(23, -2000000000) << damaged;
        QTest::newRow("skip records most negative") << field32(23, -2147483647 - 1) << damaged;
        QTest::newRow("record size kind 5") << field16(39, 5) << int(LayOutFault::None);
        QTest::newRow("record size kind 6") << field16(39, 6) << damaged;
        QTest::newRow("line end kind 2") << field16(41, 2) << int(LayOutFault::None);
        QTest::newRow("line end kind 3") << field16(41, 3) << damaged;
        QTest::newRow("partner names 1") << field16(45, 1) << int(LayOutFault::None);
        QTest::newRow("partner names 2") << field16(45, 2) << damaged;
        QTest::newRow("cancel line style 3") << field16(101, 3) << int(LayOutFault::None);
        QTest::newRow("cancel line style 32767") << field16(101, 32767) << damaged;
        QTest::newRow("zero print mode 2") << field16(187, 2) << int(LayOutFault::None);
        QTest::newRow("zero print mode -1") << field16(187, -1) << damaged;
        // The slip-number check is 1 or 0, as the editor writes it; the 16-bit flags take any value.
        QTest::newRow("slip-number check 1")
            << with([](QByteArray& f) { putInt32(f, 35, 1); }) << int(LayOutFault::None);
        QTest::newRow("slip-number check 7") << with([](QByteArray& f) { putInt32(f, 35, 7); }) << damaged;
        // Offsets 47, 191 and 193 hold the blank-line, dummy-column and zero-price flags, which
        // pass whatever they hold.
        QTest::newRow("16-bit flags take any value") << with([](QByteArray& f) {
            putInt16(f, 47, 3);
            putInt16(f, 191, -5);
            putInt16(f, 193, 2);
        }) << int(LayOutFault::None);
        // The length must be exact: one byte less or one byte more is damage, as is a cut inside
        // the items.
        QTest::newRow("one byte short") << good.left(good.size() - 1) << damaged;
        QTest::newRow("one byte more") << good + '\0' << damaged;
        QTest::newRow("cut in items") << good.left(Items0 + 500) << damaged;
        // Kind 6 needs exactly 44 item elements in each style; 43 and 45 are both refused.
        QTest::newRow("43 items") << with([](QByteArray& f) { putInt32(f, Items0 + 2, 43); }) << damaged;
        QTest::newRow("45 items") << with([](QByteArray& f) { putInt32(f, Items1 + 2, 45); }) << damaged;
        // An item descriptor with lower bound 1, two dimensions, no dimension or 61 dimensions is
        // damage.
        QTest::newRow("items from 1") << with([](QByteArray& f) { putInt32(f, Items0 + 6, 1); }) << damaged;
        QTest::newRow("items in 2 dimensions") << with([](QByteArray& f) { putInt16(f, Items0, 2); }) << damaged;
        QTest::newRow("items without array") << with([](QByteArray& f) { putInt16(f, Items1, 0); }) << damaged;
        QTest::newRow("61 dimensions") << with([](QByteArray& f) { putInt16(f, Items0, 61); }) << damaged;
        // Condition Count must lie from 0 up to the element count; 2 over one element and -1 both
        // fail.
        QTest::newRow("count over elements") << with([](QByteArray& f) { putInt32(f, Conds0, 2); }) << damaged;
        QTest::newRow("count negative") << with([](QByteArray& f) { putInt32(f, Conds1, -1); }) << damaged;
        // The condition array needs at least one element from lower bound 0; an element count near
        // the 32-bit maximum is refused.
        QTest::newRow("condition array of none") << with([](QByteArray& f) { putInt32(f, Conds0 + 6, 0); }) << damaged;
        QTest::newRow("condition array from 1") << with([](QByteArray& f) { putInt32(f, Conds1 + 10, 1); }) << damaged;
        QTest::newRow("huge condition array")
            << with([](QByteArray& f) { putInt32(f, Conds0 + 6, 0x7FFFFFF0); }) << damaged;
        QTest::newRow("condition array in 2 dimensions")
            << with([](QByteArray& f) { putInt16(f, Conds1 + 4, 2); }) << damaged;
        // Gives style 0's list the 6-byte form of an emptied list, as in emptiedConditionList, but
        // with Count 1, which has no element to refer to.
        QTest::newRow("conditions without array, count 1") << with([](QByteArray& f) {
            f.remove(Conds0 + 4, 110);
            f.insert(Conds0 + 4, QByteArray(2, '\0'));
            putInt32(f, Conds0, 1);
        }) << damaged;
        // A zeroed version-1 kind-6 file: a 79-byte header, then for each style 43 items of 318
        // bytes and a 2-byte footer flag, 79 + 2 * (43 * 318 + 2) = 27431 bytes.
        QByteArray v1(27431, '\0');
        putInt32(v1, 0, 1);
        v1.replace(4, 3, "VKT");
        putInt32(v1, 7, 12);
        // With every item on column 0 the length passes but the columns are refused.
        QTest::newRow("version 1, kind 6, every column 0") << v1 << int(LayOutFault::BadColumn);
        // Each of the 43 items of both styles (318 bytes each after the 79-byte header, the styles 2 bytes apart) on
        // a column of its own.
        for (int style = 0; style <= 1; ++style) {
            for (int i = 0; i < 43; ++i)
                putInt16(v1, 79 + style * (43 * 318 + 2) + i * 318, qint16(i));
        }
        QTest::newRow("version 1, kind 6, right length") << v1 << int(LayOutFault::None);
        QTest::newRow("version 1, one byte short") << v1.left(27430) << damaged;
        QTest::newRow("version 1, one byte more") << v1 + ' ' << damaged;
        // Each of the remaining version-1 rows changes one header field of the valid file: type 11
        // is a kind-5 file with kind 6's length, 20 names no kind, and negative skip records or
        // layout style 2 are damage.
        QByteArray v1kind5 = v1;
        putInt32(v1kind5, 7, 11);
        QTest::newRow("version 1 of kind 5, length of kind 6") << v1kind5 << damaged;
        QByteArray v1type20 = v1;
        putInt32(v1type20, 7, 20);
        QTest::newRow("version 1, print form 20") << v1type20 << int(LayOutFault::NoSlipKind);
        QByteArray v1skip = v1;
        putInt32(v1skip, 23, -5);
        QTest::newRow("version 1, negative skip records") << v1skip << damaged;
        QByteArray v1style = v1;
        putInt32(v1style, 15, 2);
        QTest::newRow("version 1, layout style 2") << v1style << damaged;
    }

    // The whole file is checked; a refused file yields nothing.
    void damage() {
        QFETCH(QByteArray, file);
        QFETCH(int, fault);
        LayOutFileImage image;
        // 99 marks an untouched image; a refused file must leave the image as it found it.
        image.Version = 99;
        QCOMPARE(int(parseLayOutFile(file, image)), fault);
        if (fault != int(LayOutFault::None))
            QCOMPARE(image.Version, 99);
    }

    // The writer refuses lists that the reader would refuse.
    void writerRefusesListsTheReaderRefuses() {
        // Each case breaks one list in a way the reader refuses and expects error 9 from the
        // writer; the start-up layouts are restored between the first two cases.
        slipmodel::SlipModelState& s = slipmodel::state();
        // Leaves style 1 with 43 items where kind 6 has 44.
        s.DataLayOutItemLists(6, 1).Items.redimPreserve(0, 42);
        QCOMPARE(testsupport::errorOf([] { fileOfMemory(6, 12); }), 9);
        layoutfiles::setStartUpLayOuts();
        s.DataLayOutJyoukenLists(6, 0).Count = 2;
        QCOMPARE(testsupport::errorOf([] { fileOfMemory(6, 12); }), 9);
        s.DataLayOutJyoukenLists(6, 0).Count = 0;
        // Gives the condition array lower bound 1, where the reader needs 0.
        s.DataLayOutJyoukenLists(6, 0).Conds.redim(1, 1);
        QCOMPARE(testsupport::errorOf([] { fileOfMemory(6, 12); }), 9);
    }
};

QTEST_GUILESS_MAIN(TestLayOutFormat)
#include "test_layoutfiles_format.moc"

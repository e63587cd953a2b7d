// The record sources built and read without a window, of the layout they are given (no program-wide state): each file
// form's source tells its records, hands each one out whole (its bytes, its fields or its shape) and answers from the
// record it is handed, never from the one read last; it gives the values of a record's items, and owns its file.
#include "datafiles/record_source.h"
#include "platform/text/cp932.h"
#include "record_bytes.h"
#include "sample_lines.h"
#include "standard_layout.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;
using datafiles::ItemBlock;
using datafiles::Pass;
using datafiles::Record;
using datafiles::RecordSource;
using datafiles::Role;

namespace {

enum Form { CsvByKey, CsvByMark, FixedByKey, FixedByMark };

const recordbytes::Layout kFixedByMark{1, 0, 1};
const recordbytes::Layout kFixedByKey{0, 0, 1};

// The E format's layout of a file form, from the standard layouts: the slip number the key of a CSV file's slips,
// footer records in layout style 1.
datafiles::ReadLayout layoutOf(Form form) {
    datafiles::ReadLayout layout = datafilestest::standardLayout();
    slipmodel::DataLayOutHeader& header = layout.header;
    switch (form) {
    case CsvByKey:
    case CsvByMark:
        header.DataFileKind = 0;
        header.LayOutStyle = form == CsvByKey ? 0 : 1;
        header.DenpyouNoCheck = 1;
        if (form == CsvByMark)
            layout.itemLists[1].FooterPresent = -1;
        break;
    case FixedByKey:
    case FixedByMark:
        recordbytes::placeItems(form == FixedByKey ? kFixedByKey : kFixedByMark, header,
                                {&layout.itemLists[0], &layout.itemLists[1]});
        break;
    }
    return layout;
}

std::unique_ptr<RecordSource> sourceOf(Form form) {
    return RecordSource::of(layoutOf(form));
}

// The value a block's values give an item ("<none>" when they give it none).
QString valueOf(const datafiles::BlockValues& values, int item) {
    for (const datafiles::ItemValue& value : values.items) {
        if (value.item == item)
            return value.value;
    }
    return u"<none>"_s;
}

} // namespace

class TestRecordSources : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        testsupport::writeBytes(path, bytes);
        return path;
    }

    // Every record of the file as the source reads it in the pass.
    static QList<Record> readAll(RecordSource& from, const QString& path, Pass pass) {
        QList<Record> records;
        QString why;
        if (from.open(path, pass, false, why) != RecordSource::Opened::Yes) {
            qWarning("not opened: %s", qPrintable(why));
            return records;
        }
        Record record;
        while (from.next(record)) {
            from.classify(record, pass);
            records << record;
        }
        return records;
    }

    // Two slips of the E format in the file form, the first of two lines, and the slips' numbers.
    QByteArray twoSlips(Form form) const {
        switch (form) {
        case CsvByKey: {
            const QList<QByteArray> lines = recordbytes::sampleLines();
            return recordbytes::csv({lines[0], lines[1], lines[2]});
        }
        case CsvByMark:
            return recordbytes::csv({recordbytes::hd(u"100001"_s), recordbytes::md(u"りんご"_s, 10, 120),
                                     recordbytes::md(u"みかん"_s, 5, 80), recordbytes::hd(u"100002"_s),
                                     recordbytes::md(u"ぶどう"_s, 3, 450)});
        case FixedByKey: {
            const recordbytes::Records r{kFixedByKey};
            return r.slipLine(u"100001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000) +
                   r.slipLine(u"100001"_s, u"見本百貨店"_s, u"みかん"_s, 5, 8000) +
                   r.slipLine(u"100002"_s, u"見本ストア"_s, u"ぶどう"_s, 3, 45000);
        }
        case FixedByMark: {
            const recordbytes::Records r{kFixedByMark};
            return r.header(u"100001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) +
                   r.detail(u"みかん"_s, 5, 8000) + r.header(u"100002"_s, u"見本ストア"_s) +
                   r.detail(u"ぶどう"_s, 3, 45000);
        }
        }
        return {};
    }

private slots:
    // Each file form's source tells the file's records into slips, in both passes, and hands each record out with
    // what the layout reads of it: the slip's number and the goods of a detail line. A value read of the first record
    // after the next was read is the first record's.
    void slipsOfEachFileForm_data() {
        QTest::addColumn<int>("form");
        QTest::addColumn<QList<int>>("roles"); // of the records read, in order
        QTest::newRow("CSV, by slip key")
            << int(CsvByKey) << QList<int>{int(Role::Start), int(Role::Detail), int(Role::Start)};
        QTest::newRow("CSV, by record mark")
            << int(CsvByMark)
            << QList<int>{int(Role::Start), int(Role::Detail), int(Role::Detail), int(Role::Start), int(Role::Detail)};
        QTest::newRow("fixed-length, by slip key")
            << int(FixedByKey) << QList<int>{int(Role::Start), int(Role::Detail), int(Role::Start)};
        QTest::newRow("fixed-length, by record mark")
            << int(FixedByMark)
            << QList<int>{int(Role::Start), int(Role::Detail), int(Role::Detail), int(Role::Start), int(Role::Detail)};
    }
    void slipsOfEachFileForm() {
        QFETCH(int, form);
        QFETCH(QList<int>, roles);
        const std::unique_ptr<RecordSource> from = sourceOf(Form(form));
        QVERIFY(from);
        QVERIFY(from->marksFault().isEmpty());
        const QString path = file(u"slips.dat"_s, twoSlips(Form(form)));
        for (const Pass pass : {Pass::Count, Pass::Fill}) {
            const QList<Record> records = readAll(*from, path, pass);
            QCOMPARE(records.size(), roles.size());
            for (qsizetype i = 0; i < records.size(); ++i) {
                QCOMPARE(int(records[i].role), roles[i]);
                QCOMPARE(records[i].at, qint64(i + 1));
                QVERIFY(!from->recordFault(records[i]));
            }
            const Record& first = records.first();
            const Record& second = *std::find_if(records.cbegin() + 1, records.cend(),
                                                 [](const Record& r) { return r.role == Role::Start; });
            QCOMPARE(from->countedNumber(first), u"100001"_s);
            QCOMPARE(from->countedNumber(second), u"100002"_s);
            if (pass == Pass::Count)
                continue;
            // Read and told after the second slip's, the first slip's number is still its own.
            QCOMPARE(from->slipNumber(first).trimmed(), u"100001"_s);
            QCOMPARE(from->slipNumber(second).trimmed(), u"100002"_s);
            // The first slip's second detail line, read before the second slip's records.
            const Record& line = records[form == CsvByKey || form == FixedByKey ? 1 : 2];
            QCOMPARE(valueOf(from->values(line, ItemBlock::Meisai), 24).trimmed(), u"みかん"_s);
            QCOMPARE(valueOf(from->values(first, ItemBlock::Head1), 18).trimmed(), u"100001"_s);
            QCOMPARE(valueOf(from->values(second, ItemBlock::Head1), 18).trimmed(), u"100002"_s);
        }
        from->close();
    }

    // The header values every line of a slip key's file repeats, read from the record handed, whichever was read
    // last.
    void repeatedHeaderFromTheRecordHanded() {
        const std::unique_ptr<RecordSource> from = sourceOf(CsvByKey);
        const QList<Record> records = readAll(*from, file(u"slips.csv"_s, twoSlips(CsvByKey)), Pass::Fill);
        QCOMPARE(records.size(), 3);
        const std::vector<datafiles::HeaderItem>& items = from->repeatedHeaderItems();
        const auto customer = std::find_if(items.cbegin(), items.cend(),
                                           [](const datafiles::HeaderItem& item) { return item.item == 1; });
        QVERIFY(customer != items.cend());
        QCOMPARE(from->headerValue(*customer, records[2]), u"見本ストア"_s);
        QCOMPARE(from->headerValue(*customer, records[0]), u"見本百貨店"_s);
    }

    // What a record is not is told of the record handed: a fixed-length record cut short by the end of the file, after
    // a whole one; a CSV line with fewer fields than its layout reads, cut by the end of the file.
    void faultsOfTheRecordHanded() {
        const recordbytes::Records r{kFixedByMark};
        {
            const std::unique_ptr<RecordSource> from = sourceOf(FixedByMark);
            const QList<Record> records = readAll(
                *from, file(u"cut.dat"_s, r.header(u"100001"_s, u"見本"_s) + r.detail(u"りんご"_s, 1, 100).left(40)),
                Pass::Fill);
            QCOMPARE(records.size(), 2);
            QCOMPARE(from->recordFault(records[1]).value_or(QString()),
                     u"は 40 バイトでファイルが終わり、レコードの長さ 128 バイトに足りません。"_s);
            QVERIFY(!from->recordFault(records[0]));
        }
        const QList<QByteArray> lines = recordbytes::sampleLines();
        const std::unique_ptr<RecordSource> from = sourceOf(CsvByKey);
        const QList<Record> records =
            readAll(*from, file(u"cut.csv"_s, recordbytes::csv({lines[0]}) + lines[1].left(16)), Pass::Fill);
        QCOMPARE(records.size(), 2);
        QVERIFY(records[1].fileEndsInside);
        QVERIFY(from->recordFault(records[1]).value_or(QString()).startsWith(u"は項目が 3 個しかないまま"_s));
        QVERIFY(!from->recordFault(records[0]));
    }

    // NUL bytes that end a fixed-length record: padding of one field (its own end, or a field left empty, with the
    // bytes after the fields) reads as blanks; a run over two fields or more to the record's end is data not written,
    // said with the byte it begins at and the first item it blanks. Of layout style 0 the record whose key the run
    // took tells no slip.
    void nulBytesEndingARecord_data() {
        QTest::addColumn<int>("from");     // the first NUL byte of the second record (from 1)
        QTest::addColumn<QString>("said"); // its fault ("": none)
        QTest::addColumn<bool>("keyLost");
        const QString tail =
            u"は %1 バイト目からレコードの終わりまで NUL 文字（0x00）だけで、「%2」から後の %3 項目が"_s
            u"書かれていません（データがまだ書き込まれていないか、失われています）。"_s;
        QTest::newRow("after the last field") << 77 << QString() << false;
        QTest::newRow("the end of the last field") << 70 << QString() << false;
        QTest::newRow("the last field whole") << 68 << QString() << false;
        QTest::newRow("the last two fields") << 64 << tail.arg(64).arg(u"数量"_s).arg(2) << false;
        QTest::newRow("from inside the goods") << 50 << tail.arg(50).arg(u"商品名"_s).arg(3) << false;
        QTest::newRow("from inside the key") << 10 << tail.arg(10).arg(u"データ確認"_s).arg(7) << true;
    }
    void nulBytesEndingARecord() {
        QFETCH(int, from);
        QFETCH(QString, said);
        QFETCH(bool, keyLost);
        const recordbytes::Records r{kFixedByKey};
        QByteArray second = r.slipLine(u"100001"_s, u"見本百貨店"_s, u"みかん"_s, 5, 8000);
        for (int i = from - 1; i < 128; ++i)
            second[i] = '\0';
        const std::unique_ptr<RecordSource> from_ = sourceOf(FixedByKey);
        const QList<Record> records = readAll(
            *from_, file(u"nul.dat"_s, r.slipLine(u"100001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000) + second),
            Pass::Fill);
        QCOMPARE(records.size(), 2);
        QCOMPARE(from_->recordFault(records[1]).value_or(QString()), said);
        QCOMPARE(records[1].slipUnread, keyLost);
        QCOMPARE(records[1].role, Role::Detail);
    }

    // A CSV line's values by item: a quote closed before its field ends refuses the value with the words that say so,
    // a field holding a NUL comes as it stands (the builder refuses it); the department store's header ends with the
    // digit of its sub-type box.
    void csvValuesByItem() {
        const std::unique_ptr<RecordSource> from = sourceOf(CsvByKey);
        Record record;
        record.bytes =
            recordbytes::withFields(recordbytes::sampleLines()[0],
                                    {{24, platform::text::toCp932(u"\"りんご\"赤"_s)}, {1, QByteArray("A\0B", 3)}});
        from->classify(record, Pass::Fill);
        const datafiles::BlockValues detail = from->values(record, ItemBlock::Meisai);
        const datafiles::BlockValues head = from->values(record, ItemBlock::Head1);
        QVERIFY(!detail.failed && !head.failed);
        const auto find = [](const datafiles::BlockValues& values, int item) {
            return *std::find_if(values.items.cbegin(), values.items.cend(),
                                 [item](const datafiles::ItemValue& v) { return v.item == item; });
        };
        const datafiles::ItemValue goods = find(detail, 24);
        QCOMPARE(goods.value, u"りんご赤"_s);
        QCOMPARE(goods.faults.size(), std::size_t(1));
        QCOMPARE(goods.faults[0].shown, u"\"りんご\"赤"_s);
        QCOMPARE(goods.faults[0].words, u"は、閉じた引用符（\"）の後に文字が続いています。"_s);
        // A NUL is the builder's to refuse, with every other control character: the field comes as it stands.
        const datafiles::ItemValue customer = find(head, 1);
        QCOMPARE(customer.faults.size(), std::size_t(0));
        QCOMPARE(customer.read, QString(u"A\0B"_s));
        QCOMPARE(find(detail, 26).value, u"10"_s);
        QVERIFY(std::none_of(head.items.cbegin(), head.items.cend(), [](const datafiles::ItemValue& v) {
            return v.put == datafiles::ItemValue::Put::SubType;
        }));
    }

    // The count leaves the file it found slips in open, and the fill reads it again from its start; a file whose
    // count found none is closed.
    void theSourceOwnsItsFile() {
        const QString path = file(u"slips.csv"_s, twoSlips(CsvByKey));
        const std::unique_ptr<RecordSource> from = sourceOf(CsvByKey);
        QCOMPARE(readAll(*from, path, Pass::Count).size(), 3);
        const platform::io::FileStamp counted = from->openedStamp();
        QVERIFY(counted.length > 0);
        QCOMPARE(readAll(*from, path, Pass::Fill).size(), 3);
        QCOMPARE(from->openedStamp(), counted);
        from->close();
        QCOMPARE(from->openedStamp(), platform::io::FileStamp{});
        // Another source reads the same file at the same time, from its own place in it.
        const std::unique_ptr<RecordSource> other = sourceOf(CsvByKey);
        QString why;
        QCOMPARE(from->open(path, Pass::Count, false, why), RecordSource::Opened::Yes);
        QCOMPARE(other->open(path, Pass::Count, false, why), RecordSource::Opened::Yes);
        Record a;
        Record b;
        QVERIFY(from->next(a) && from->next(a));
        QVERIFY(other->next(b));
        QCOMPARE(a.at, qint64(2));
        QCOMPARE(b.at, qint64(1));
    }
};

QTEST_GUILESS_MAIN(TestRecordSources)
#include "test_record_sources.moc"

// Data files read record by record: text lines and their terminators, fixed-length records of every size with
// their separators and longer header records, skipping, record counts and the marks of records and slip kinds.
#include "datafiles/data_reader.h"
#include "datafiles/record_source.h"
#include "platform/text/cp932.h"
#include "standard_layout.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct Read {
    QList<QByteArray> records;
    bool ended = false; // the reader reported the end of the file
};

// The reader the tests open their files with.
datafiles::DataFileReader& reader() {
    static datafiles::DataFileReader r;
    return r;
}

// Reads at most `limit` records (the budget the import gives a fixed-length file).
Read readAll(int limit, const QString& headerMark = QString()) {
    Read r;
    for (int i = 0; i < limit; ++i) {
        bool eof = false;
        QByteArray record;
        if (!reader().read(eof, record, headerMark))
            break;
        if (eof) {
            r.ended = true;
            break;
        }
        r.records << record;
    }
    return r;
}

// Four lines, each with its terminator.
QByteArray csv4(const QByteArray& line, const QByteArray& end) {
    return line + end + line + end + line + end + line + end;
}

QByteArray padded(const QByteArray& text, int size, char fill = ' ') {
    return text + QByteArray(size - text.size(), fill);
}

} // namespace

class TestDataReader : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        testsupport::writeBytes(path, bytes);
        return path;
    }

    // The layout the files are read through: the E format's standard layouts.
    datafiles::ReadLayout layout_;

    // Opens the file for the reads: of the data file kind and record size kind given, the rest as the layout says.
    bool open(qint32 dataFileKind, const QString& path, qint32 recordSizeKind) {
        layout_.header.DataFileKind = dataFileKind;
        layout_.header.RecordSizeKind = qint16(recordSizeKind);
        return reader().open(layout_, path);
    }

    // Item 0 of the layout's current style cuts the mark at StartPos for Length characters.
    void setMarkItem(int startPos, int length) {
        slipmodel::DataLayOutItem& item = layout_.itemLists[std::size_t(layout_.header.LayOutStyle)].Items[0];
        item.StartPos = qint16(startPos);
        item.Length = qint16(length);
    }

private slots:
    void init() {
        reader().close();
        layout_ = datafilestest::standardLayout();
    }
    void cleanup() { reader().close(); }

    void textLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a", "b"};
        QTest::newRow("last line without terminator") << QByteArray("a\r\nb") << QList<QByteArray>{"a", "b"};
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QList<QByteArray>{"a", "b"};
        QTest::newRow("LF in a file without CR") << QByteArray("a\nb\n") << QList<QByteArray>{"a", "b"};
        QTest::newRow("lone LF in a file with CR") << QByteArray("a\nb\r\nc") << QList<QByteArray>{"a", "b", "c"};
        QTest::newRow("CR LF lines, then LF lines")
            << QByteArray("a\r\nb\r\nc\nd\n") << QList<QByteArray>{"a", "b", "c", "d"};
        QTest::newRow("LF lines, then a CR LF line") << QByteArray("a\nb\nc\r\n") << QList<QByteArray>{"a", "b", "c"};
        QTest::newRow("lone CR among LF lines") << QByteArray("a\nb\rc\nd") << QList<QByteArray>{"a", "b", "c", "d"};
        // A line break within a cell, as spreadsheet programs write one: inside a field that starts with a quote.
        QTest::newRow("LF in a quoted field")
            << QByteArray("a,\"x\ny\",b\nc") << QList<QByteArray>{"a,\"x\ny\",b", "c"};
        QTest::newRow("LF in a quoted field of a file with CR")
            << QByteArray("\"x\ny\",b\r\nc\nd") << QList<QByteArray>{"\"x\ny\",b", "c", "d"};
        QTest::newRow("LFs in a quoted field with doubled quotes")
            << QByteArray("\"5\"\"\n\nx\",b\nc") << QList<QByteArray>{"\"5\"\"\n\nx\",b", "c"};
        QTest::newRow("blanks before the opening quote")
            << QByteArray("a, \"x\ny\"\nb") << QList<QByteArray>{"a, \"x\ny\"", "b"};
        // A quote that does not open a field (an inch mark) quotes nothing; one that opens a field never closed
        // before the end of the file, or followed by fields (a comma) after a line break, holds no line break: the
        // lines after it stand as written. A line break of any kind in a quoted field that closes stays in it.
        QTest::newRow("inch marks") << QByteArray("a5\",b\nc\",d\r\n") << QList<QByteArray>{"a5\",b", "c\",d"};
        QTest::newRow("quoted field closed past a CR LF")
            << QByteArray("a,\"x\ny\nz\r\nw\"") << QList<QByteArray>{"a,\"x\ny\nz\r\nw\""};
        QTest::newRow("a CR in a quoted field")
            << QByteArray("a,\"x\ry\",b\r\nc\r\n") << QList<QByteArray>{"a,\"x\ry\",b", "c"};
        QTest::newRow("a CR LF in a quoted field")
            << QByteArray("a,\"x\r\ny\",b\rc\n") << QList<QByteArray>{"a,\"x\r\ny\",b", "c"};
        QTest::newRow("fields after a line break in a quoted field")
            << QByteArray("a,\"x\r\nb,c\r\nd\"\r\n") << QList<QByteArray>{"a,\"x", "b,c", "d\""};
        QTest::newRow("fields after a lone CR in a quoted field")
            << QByteArray("\"x\rb,c\rd\"\r") << QList<QByteArray>{"\"x", "b,c", "d\""};
        QTest::newRow("quoted field never closed")
            << QByteArray("\"x\",\"y\nz\r\n") << QList<QByteArray>{"\"x\",\"y", "z"};
        QTest::newRow("blanks trimmed at both ends") << QByteArray("  a, b  \r\n") << QList<QByteArray>{"a, b"};
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx") << QList<QByteArray>{"", "", "x"};
        QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("end-of-file mark as the last byte")
            << QByteArray("a\r\nb\r\n\x1a") << QList<QByteArray>{"a", "b"};
        QTest::newRow("end-of-file mark after the last line")
            << QByteArray("a\r\nb\x1a") << QList<QByteArray>{"a", "b"};
        QTest::newRow("shift-jis bytes kept") << (platform::text::toCp932(u"伝票,表"_s) + "\r\n")
                                              << QList<QByteArray>{platform::text::toCp932(u"伝票,表"_s)};
    }
    void textLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QVERIFY(open(0, file(u"t.csv"_s, bytes), 0));
        const Read r = readAll(100);
        QCOMPARE(r.records, lines);
        QVERIFY(r.ended);
        // Reading on at the end keeps reporting it.
        bool eof = false;
        QByteArray record = "x";
        QVERIFY(reader().read(eof, record, QString()));
        QVERIFY(eof);
        QCOMPARE(record, QByteArray());
    }

    // Leading lines are passed over as a text editor shows them: a quoted field's line break ends a line too.
    void skipLines() {
        QVERIFY(open(0, file(u"t.csv"_s, "h1\r\nh2\r\nd1\r\n"), 0));
        QVERIFY(reader().skip(2));
        QCOMPARE(readAll(10).records, QList<QByteArray>{"d1"});
        QVERIFY(open(0, file(u"t.csv"_s, "h1\r\n"), 0));
        QVERIFY(reader().skip(5)); // stops at the end
        QCOMPARE(reader().recordNumber(), 1);
        QVERIFY(reader().atEnd());
        QVERIFY(readAll(10).ended);
        QVERIFY(open(0, file(u"t.csv"_s, "\"h\r\n1\",h2\r\nd1\r\n\"d\r\n2\"\r\n"), 0));
        QList<QByteArray> skipped;
        QVERIFY(reader().skip(2, [&](const QByteArray& line, qint64) { skipped << line; }));
        QCOMPARE(skipped, (QList<QByteArray>{"\"h", "1\",h2"}));
        QVERIFY(!reader().atEnd());
        QCOMPARE(readAll(10).records, (QList<QByteArray>{"d1", "\"d\r\n2\""}));
    }

    // Lines are read a part at a time (a megabyte): lines that cross the parts come whole, and so do quoted fields
    // that hold line breaks; a CR after the first part leaves the LFs before it line ends.
    void linesAcrossParts() {
        const QByteArray line(300000, 'a');
        QVERIFY(open(0, file(u"t.csv"_s, csv4(line, "\r\n")), 0));
        QCOMPARE(readAll(10).records, (QList<QByteArray>{line, line, line, line}));
        QVERIFY(open(0, file(u"t.csv"_s, csv4(line, "\n")), 0));
        QCOMPARE(readAll(10).records, (QList<QByteArray>{line, line, line, line}));
        QCOMPARE(reader().recordNumber(), 4);
        QVERIFY(open(0, file(u"t.csv"_s, csv4(line, "\n") + "\r"), 0));
        QCOMPARE(readAll(10).records, (QList<QByteArray>{line, line, line, line, ""}));
        const QByteArray cell = "x,\"" + QByteArray(150000, 'b') + '\n' + QByteArray(150000, 'c') + '"';
        QVERIFY(open(0, file(u"t.csv"_s, csv4(cell, "\n")), 0));
        QCOMPARE(readAll(10).records, (QList<QByteArray>{cell, cell, cell, cell}));
    }

    // A quoted field left open over more than the longest line holds no line break: its line ends at its first
    // LF, and the file is read on from there instead of refused as a line too long.
    void quoteLeftOpenOverTheLongestLine() {
        QByteArray lines;
        for (int i = 0; i < 1000; ++i)
            lines += QByteArray(999, 'y') + '\n';
        QVERIFY(lines.size() > datafiles::LongestLineBytes);
        QVERIFY(open(0, file(u"t.csv"_s, "a,\"x\n" + lines + "z\r\n"), 0));
        const Read r = readAll(2000);
        QCOMPARE(reader().fault(), datafiles::ReadFault::None);
        QCOMPARE(r.records.size(), 1002);
        QCOMPARE(r.records.first(), QByteArray("a,\"x"));
        QCOMPARE(r.records[1], QByteArray(999, 'y'));
        QCOMPARE(r.records.last(), QByteArray("z"));
        QVERIFY(r.ended);
    }

    // A line longer than any layout reads is refused with its number, and no more of the file is read than a
    // part: a line of 200 MB costs neither the memory nor the time of reading it.
    void overLongLineIsRefusedAtOnce() {
        const QString path = dir_.filePath(u"long.csv"_s);
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("first\r\n");
            const QByteArray block(1 << 20, 'x');
            for (int i = 0; i < 200; ++i)
                QCOMPARE(out.write(block), block.size());
            out.write("\r\nlast\r\n");
        }
        const qint64 before = testsupport::bytesReadSoFar();
        QVERIFY(open(0, path, 0));
        bool eof = false;
        QByteArray record;
        QVERIFY(reader().read(eof, record, QString()));
        QCOMPARE(record, QByteArray("first"));
        QCOMPARE(reader().fault(), datafiles::ReadFault::None);
        QVERIFY(!reader().read(eof, record, QString()));
        QVERIFY(!eof);
        QCOMPARE(reader().fault(), datafiles::ReadFault::LineTooLong);
        QCOMPARE(reader().recordNumber(), 2);
        QVERIFY2(testsupport::bytesReadSoFar() - before < 4 << 20,
                 qPrintable(QString::number(testsupport::bytesReadSoFar() - before)));
        // The longest line a layout reads is still a line.
        const QByteArray longest(datafiles::LongestLineBytes, 'y');
        QVERIFY(open(0, file(u"t.csv"_s, longest + "\r\n" + longest + "y"), 0));
        QVERIFY(reader().read(eof, record, QString()));
        QCOMPARE(record.size(), datafiles::LongestLineBytes);
        QVERIFY(!reader().read(eof, record, QString()));
        QCOMPARE(reader().fault(), datafiles::ReadFault::LineTooLong);
        // The skip of leading lines refuses it too.
        QVERIFY(open(0, file(u"t.csv"_s, longest + "yy\r\nz"), 0));
        QVERIFY(!reader().skip(1));
        QCOMPARE(reader().fault(), datafiles::ReadFault::LineTooLong);
        QCOMPARE(reader().recordNumber(), 1);
    }

    void utf8ByteOrderMark() {
        QVERIFY(open(0,
                     file(u"t.csv"_s, "\xEF\xBB\xBF"
                                      "a,b\r\n"),
                     0));
        QVERIFY(reader().hasUtf8Bom());
        // The look leaves the read where it was: every record from the file's first byte.
        QCOMPARE(readAll(10).records, (QList<QByteArray>{"\xEF\xBB\xBF"
                                                         "a,b"}));
        QVERIFY(open(0,
                     file(u"t.csv"_s, "\xEF\xBB"
                                      "a,b\r\n"),
                     0));
        QVERIFY(!reader().hasUtf8Bom());
        QVERIFY(open(0, file(u"t.csv"_s, "skip\r\nx,y\nz"), 0));
        QVERIFY(reader().skip(1));
        QVERIFY(!reader().hasUtf8Bom());
        QCOMPARE(readAll(10).records, (QList<QByteArray>{"x,y", "z"}));
        QVERIFY(open(0, file(u"t.csv"_s, "\xEF\xBB"), 0));
        QVERIFY(!reader().hasUtf8Bom());
    }

    // Fixed-length data of record size kind 5 is read as text lines, kept as written: positions count from the
    // line's first byte, blanks before its first field included. Their lines end as CSV lines do, but a quote in
    // them quotes nothing.
    void fixedLengthLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::newRow("CR LF, blanks kept")
            << QByteArray("  HD0001  \r\nMD\r\n") << QList<QByteArray>{"  HD0001  ", "MD"};
        QTest::newRow("CR LF, then LF") << QByteArray("HD1\r\nMD1\nMD2\n") << QList<QByteArray>{"HD1", "MD1", "MD2"};
        QTest::newRow("quotes") << QByteArray("\"HD\nMD\"\r\n") << QList<QByteArray>{"\"HD", "MD\""};
    }
    void fixedLengthLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, lines);
        QVERIFY(open(1, file(u"f.dat"_s, bytes), 5));
        QCOMPARE(readAll(10).records, lines);
    }

    void binaryRecords_data() {
        QTest::addColumn<int>("sizeKind");
        QTest::addColumn<int>("lineEnd");
        QTest::addColumn<int>("size");
        QTest::newRow("128") << 0 << 0 << 128;
        QTest::newRow("256 CR LF") << 1 << 1 << 256;
        QTest::newRow("64 LF") << 2 << 2 << 64;
    }
    void binaryRecords() {
        QFETCH(int, sizeKind);
        QFETCH(int, lineEnd);
        QFETCH(int, size);
        layout_.header.RecordSizeKind = qint16(sizeKind);
        layout_.header.LineEndKind = qint16(lineEnd);
        const QByteArray separator = lineEnd == 1 ? "\r\n" : lineEnd == 2 ? "\n" : "";
        QByteArray bytes;
        QList<QByteArray> expected;
        for (int i = 0; i < 10; ++i) {
            // Records are not trimmed.
            const QByteArray record = padded(" R" + QByteArray::number(i), size);
            bytes += record + separator;
            expected << record;
        }
        const QString path = file(u"f.dat"_s, bytes);
        QVERIFY(open(1, path, sizeKind));
        const Read r = readAll(10);
        QCOMPARE(r.records, expected);
        QCOMPARE(reader().shape().fit, datafiles::RecordFit::Whole);
        // Then the end of the file.
        QVERIFY(readAll(1).ended);
    }

    // Records whose bytes or line ends are not where their size puts them: each is read to where its line or the
    // file ends and said by its shape, and the next record starts after the line end found. Line-end kinds 1 and 2
    // take CR LF, a lone CR or a lone LF alike.
    void recordShapes_data() {
        QTest::addColumn<int>("sizeKind");
        QTest::addColumn<int>("lineEnd");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QByteArray>>("records");
        QTest::addColumn<QList<int>>("fits"); // RecordFit of each record
        QTest::addColumn<QList<int>>("found");
        const QByteArray a = padded("A1", 64);
        const QByteArray b = padded("B2", 64);
        const int whole = int(datafiles::RecordFit::Whole);
        const int cut = int(datafiles::RecordFit::Short);
        const int late = int(datafiles::RecordFit::LineEndLate);
        const int inLong = int(datafiles::RecordFit::InLongLine);
        const int shifted = int(datafiles::RecordFit::Shifted);
        QTest::newRow("short last record, no line ends") << 2 << 0 << a + b.left(40) << QList<QByteArray>{a, b.left(40)}
                                                         << QList<int>{whole, cut} << QList<int>{64, 40};
        QTest::newRow("short last record, CR LF")
            << 2 << 1 << a + "\r\n" + b.left(40) + "\r\n"
            << QList<QByteArray>{a, b.left(40)} << QList<int>{whole, cut} << QList<int>{64, 40};
        QTest::newRow("line end early, the next record after it")
            << 2 << 1 << a.left(10) + "\r\n" + b + "\r\n"
            << QList<QByteArray>{a.left(10), b} << QList<int>{cut, whole} << QList<int>{10, 64};
        QTest::newRow("line end late, the next record after it")
            << 2 << 1 << a + "xyz\r\n" + b + "\r\n"
            << QList<QByteArray>{a, "xyz", b} << QList<int>{late, inLong, whole} << QList<int>{67, 3, 64};
        // Records whose line ends were written as other bytes: read where the sizes put them, each said.
        QTest::newRow("records in a line gone on past its record")
            << 2 << 1 << a + "XY" + b + "XY" + a + "\r\n" + b + "\r\n"
            << QList<QByteArray>{a, b, a, b} << QList<int>{late, inLong, inLong, whole} << QList<int>{196, 64, 64, 64};
        QTest::newRow("records in a line gone on to the end of the file")
            << 2 << 2 << a + "X" + b + "X" + a + "X" << QList<QByteArray>{a, b, a} << QList<int>{late, inLong, inLong}
            << QList<int>{195, 64, 64};
        QTest::newRow("end-of-file mark after the last record, CR LF")
            << 2 << 1 << a + "\r\n" + b + "\r\n\x1a" << QList<QByteArray>{a, b} << QList<int>{whole, whole}
            << QList<int>{64, 64};
        QTest::newRow("end-of-file mark after the last record, no line ends")
            << 2 << 0 << a + b + "\x1a" << QList<QByteArray>{a, b} << QList<int>{whole, whole} << QList<int>{64, 64};
        QTest::newRow("line end late to the end of the file")
            << 2 << 2 << a + "xyz" << QList<QByteArray>{a, "xyz"} << QList<int>{late, inLong} << QList<int>{67, 3};
        QTest::newRow("blank line past the record size")
            << 2 << 1 << padded("", 64) + "    \r\n" + b << QList<QByteArray>{padded("", 64), b}
            << QList<int>{whole, whole} << QList<int>{68, 64};
        QTest::newRow("one-byte line ends as CR LF")
            << 2 << 2 << a + "\r\n" + b + "\r\n"
            << QList<QByteArray>{a, b} << QList<int>{whole, whole} << QList<int>{64, 64};
        QTest::newRow("CR LF line ends as lone LF") << 2 << 1 << a + "\n" + b + "\r" << QList<QByteArray>{a, b}
                                                    << QList<int>{whole, whole} << QList<int>{64, 64};
        QTest::newRow("empty lines") << 2 << 1 << QByteArray("\r\n\r\n") << QList<QByteArray>{"", ""}
                                     << QList<int>{cut, cut} << QList<int>{0, 0};
        QTest::newRow("header record cut in its second part")
            << 4 << 1 << padded("HD", 64) + "hh\r\n" + b + "\r\n"
            << QList<QByteArray>{padded("HD", 64) + "hh", b} << QList<int>{cut, whole} << QList<int>{66, 64};
        // A NUL written after a line end: the record is read after it, and its line ends where its size puts it.
        QTest::newRow("a NUL right after a line end")
            << 2 << 1 << a + "\r\n" + QByteArray(2, '\0') + b + "\r\n" + a + "\r\n"
            << QList<QByteArray>{a, b, a} << QList<int>{whole, shifted, whole} << QList<int>{64, 66, 64};
        QTest::newRow("last record without its line end")
            << 2 << 1 << a + "\r\n" + b << QList<QByteArray>{a, b} << QList<int>{whole, whole} << QList<int>{64, 64};
    }
    void recordShapes() {
        QFETCH(int, sizeKind);
        QFETCH(int, lineEnd);
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QByteArray>, records);
        QFETCH(QList<int>, fits);
        QFETCH(QList<int>, found);
        layout_.header.RecordSizeKind = qint16(sizeKind);
        layout_.header.LineEndKind = qint16(lineEnd);
        layout_.header.LayOutStyle = 1;
        setMarkItem(1, 2);
        QVERIFY(open(1, file(u"f.dat"_s, bytes), sizeKind));
        for (qsizetype i = 0; i < records.size(); ++i) {
            bool eof = false;
            QByteArray record;
            QVERIFY(reader().read(eof, record, u"HD"_s));
            QVERIFY(!eof);
            QCOMPARE(record, records[i]);
            QCOMPARE(int(reader().shape().fit), fits[i]);
            QCOMPARE(reader().shape().found, qint64(found[i]));
            QCOMPARE(reader().recordNumber(), qint64(i + 1));
        }
        QVERIFY(readAll(1).ended);
    }

    // Record size kind 3: a record whose mark is the header mark is a 256-byte header record.
    void longerHeaderRecords() {
        layout_.header.RecordSizeKind = 3;
        layout_.header.LineEndKind = 1;
        layout_.header.LayOutStyle = 1;
        setMarkItem(1, 2);
        const QByteArray header = padded("HD" + QByteArray(200, 'h'), 256);
        const QByteArray d1 = padded("MD1", 128);
        const QByteArray d2 = padded("MD2", 128);
        const QString path = file(u"f.dat"_s, header + "\r\n" + d1 + "\r\n" + d2 + "\r\n");
        QCOMPARE(QFileInfo(path).size(), 518);
        QVERIFY(open(1, path, 3));
        const Read r = readAll(4, u"HD"_s);
        QCOMPARE(r.records.size(), 3);
        QCOMPARE(r.records[0], header);
        QCOMPARE(r.records[1], d1);
        QCOMPARE(r.records[2], d2);
        QVERIFY(r.ended);
    }

    // Binary records with line ends are passed over by their lines, whatever their length (a title line shorter than
    // a record is one); without line ends, records of the smaller size. A skip past the end stops there at once.
    void skipBinaryRecords() {
        layout_.header.LineEndKind = 1;
        QByteArray bytes = "TITLE\r\n";
        for (char c : {'a', 'b', 'c'})
            bytes += QByteArray(64, c) + "\r\n";
        QVERIFY(open(1, file(u"f.dat"_s, bytes), 2));
        QList<QByteArray> skipped;
        QVERIFY(reader().skip(2, [&](const QByteArray& line, qint64) { skipped << line; }));
        QCOMPARE(skipped, (QList<QByteArray>{"TITLE", QByteArray(64, 'a')}));
        QCOMPARE(readAll(4).records, (QList<QByteArray>{QByteArray(64, 'b'), QByteArray(64, 'c')}));
        QVERIFY(open(1, file(u"f.dat"_s, bytes), 2));
        QVERIFY(reader().skip(2147483647));
        QCOMPARE(reader().recordNumber(), 4);
        QVERIFY(readAll(1).ended);
        layout_.header.LineEndKind = 0;
        QVERIFY(open(1, file(u"f.dat"_s, QByteArray(64, 'a') + QByteArray(64, 'b') + QByteArray(64, 'c')), 2));
        QVERIFY(reader().skip(2));
        QCOMPARE(readAll(4).records, QList<QByteArray>{QByteArray(64, 'c')});
        QVERIFY(open(1, file(u"f.dat"_s, QByteArray(64, 'a') + QByteArray(64, 'b') + QByteArray(64, 'c')), 2));
        QVERIFY(reader().skip(2147483647));
        QCOMPARE(reader().recordNumber(), 3);
        QVERIFY(readAll(1).ended);
    }

    // A record size kind outside the table cannot be read: the read fails, neither a record nor the end.
    void unknownRecordSize() {
        QVERIFY(open(1, file(u"f.dat"_s, QByteArray(300, 'x')), 7));
        bool eof = false;
        QByteArray record = "x";
        QVERIFY(!reader().read(eof, record, QString()));
        QVERIFY(!eof);
        QCOMPARE(record, QByteArray());
    }

    void openFailures() {
        QVERIFY(!open(0, dir_.filePath(u"missing.csv"_s), 0));
        QVERIFY(!open(0, QString(), 0));
        QVERIFY(!open(0, dir_.path(), 0));
        QVERIFY(!reader().isOpen());
        // A read without an open file fails.
        bool eof = false;
        QByteArray record;
        QVERIFY(!reader().read(eof, record, QString()));
        QVERIFY(reader().close());
    }

    void recordMarks_data() {
        QTest::addColumn<int>("startPos");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("mark");
        QTest::newRow("HD at 1-2") << 1 << 2 << QByteArray("HD0001") << u"HD"_s;
        QTest::newRow("no start position") << 0 << 2 << QByteArray("HD0001") << QString();
        QTest::newRow("no length") << 1 << 0 << QByteArray("HD0001") << QString();
        QTest::newRow("mark not trimmed") << 2 << 3 << QByteArray("X1 2Y") << u"1 2"_s;
        QTest::newRow("record ends first") << 4 << 5 << QByteArray("ABCDE") << u"DE"_s;
        QTest::newRow("record ends before the start") << 9 << 2 << QByteArray("ABC") << QString();
        QTest::newRow("characters, not bytes") << 2 << 2 << platform::text::toCp932(u"伝票番号"_s) << u"票番"_s;
        QTest::newRow("negative start marks nothing") << -1 << 2 << QByteArray("HD") << QString();
    }
    void recordMarks() {
        QFETCH(int, startPos);
        QFETCH(int, length);
        QFETCH(QByteArray, record);
        QFETCH(QString, mark);
        slipmodel::DataLayOutItem item;
        item.StartPos = qint16(startPos);
        item.Length = qint16(length);
        QCOMPARE(datafiles::Fnc_GetReadDataCheck(item, record), mark);
    }

    // The mark that makes a record of size kinds 3 and 4 a header of twice the size is cut by item 0 of the read's slip
    // kind in the layout's style; a read of no slip kind cuts none.
    void headerMarkOfTheReadsKind() {
        layout_.header.LineEndKind = 0;
        layout_.header.LayOutStyle = 1;
        const QString path = file(u"f.dat"_s, "ABC" + QByteArray(125, ' '));
        const QList<QByteArray> header{"ABC" + QByteArray(125, ' ')};
        const QList<QByteArray> details{"ABC" + QByteArray(61, ' '), QByteArray(64, ' ')};
        setMarkItem(1, 1);
        QVERIFY(open(1, path, 4));
        QCOMPARE(readAll(3, u"A"_s).records, header);
        setMarkItem(2, 1);
        QVERIFY(open(1, path, 4));
        QCOMPARE(readAll(3, u"A"_s).records, details);
        QVERIFY(open(1, path, 4));
        QCOMPARE(readAll(3, u"B"_s).records, header);
        setMarkItem(1, 1);
        layout_.kind = 9;
        QVERIFY(open(1, path, 4));
        QCOMPARE(readAll(3, u"A"_s).records, details);
    }

    // The record marks of a layout: the fixed values of its kind's check items in layout style 1.
    void slipKindMarks() {
        layout_.header.DataFileKind = 1;
        layout_.header.LayOutStyle = 1;
        const auto marksOf = [this](qint32 kind) {
            datafiles::ReadLayout layout = layout_;
            layout.kind = kind;
            datafiles::RecordMarks m;
            m.read(layout, true);
            return QStringList{m.header(), m.detail(), m.footer()};
        };
        QCOMPARE(marksOf(6), (QStringList{u"HD"_s, u"MD"_s, u"FD"_s}));
        // Taken from layout style 1 whatever the style in use, trimmed and cut at a NUL.
        layout_.header.LayOutStyle = 0;
        slipmodel::DataLayOutItemList& list = layout_.itemLists[1];
        list.Items[0].FixValue = u" H "_s;
        list.Items[42].FixValue = slipmodel::FixedText<30>::fromBytes(QByteArray("M\0X", 3));
        list.Items[43].FixValue = QString();
        QCOMPARE(marksOf(6), (QStringList{u"H"_s, u"M"_s, QString()}));
        // A kind outside 0..8 has none.
        QCOMPARE(marksOf(9), (QStringList{QString(), QString(), QString()}));
    }

    void blankRecords_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("blank");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("blanks") << QByteArray("   ") << true;
        QTest::newRow("NULs") << QByteArray(5, '\0') << true;
        // A NUL is no end of the record's data: a mark of NUL bytes is a blank mark of a record that holds more.
        QTest::newRow("text after a NUL") << QByteArray(" \0x", 3) << false;
        QTest::newRow("line ends") << QByteArray("\r\n \r\n\n\r") << true;
        QTest::newRow("tabs and form feeds") << QByteArray("\t \f\t") << true;
        QTest::newRow("text") << QByteArray(" x ") << false;
    }
    void blankRecords() {
        QFETCH(QByteArray, record);
        QFETCH(bool, blank);
        QCOMPARE(datafiles::isBlankRecord(record), blank);
    }
};

QTEST_GUILESS_MAIN(TestDataReader)
#include "test_data_reader.moc"

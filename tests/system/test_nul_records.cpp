// Records the file's form cannot prove whole: NUL bytes where a sender's data should be (a file made at its whole size
// and not yet filled in, or a crash's NUL blocks in place of records), lines of one record a line too short or too
// long, and lines a layout's skip count passes over. Over the file forms (CSV of layout style 0 and 1, fixed-length
// records of both styles, with and without footers, with and without line ends, one record a line) and each place NULs
// stand in: a column the layout reads and one it does not, a record from one of its fields on, a line or record inside
// a slip, a tail after a slip that nothing ends, a run between slips and after a footer, before the first slip, right
// after a line end. The built program's batch run (a child process on a copy of the prepared sample folder, its PDFs
// read back with pdftotext -bbox), the window's 読込印刷 of the same file and the installed nightly script over it:
// the slip is refused by its number, or the run is said with its lines or records and the status is 1, and the night
// files the file into its failed folder; a short slip never prints with status 0. Only a run of fixed-length records
// too short for any slip, where no slip goes on into it, is said and leaves the status as it is.
#include "dataimport/batch_cases.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/escape.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/shown_window.h"
#include "system/nightly_script_fixture.h"

#include <QtTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace batchcases;
namespace dlg = platform::dialogs;

namespace {

using fixedrecords::Records;

// What the program says of a run of NUL records, after its name.
const QString NulWords =
    u"は、NUL 文字（0x00）のほかに何も書かれていません（データがまだ書き込まれていないか、失われています）。"_s;

QString slipName(int slip, const QString& number) {
    return u"%1 件目の伝票（伝票番号 %2）"_s.arg(slip).arg(number);
}

// A run inside a slip, which it refuses.
QString inSlip(const QString& records, const QString& slip) {
    return u"error: データファイルの "_s + records + NulWords + slip +
           u"の途中にあるため、この伝票は読み込みません。"_s;
}

// A run from after the last record of a slip that nothing ends to the end of the file, which refuses that slip.
QString afterSlip(const QString& records, const QString& number, const QString& firstRecord, const QString& slip) {
    return u"error: データファイルの "_s + records + u"からファイルの終わりまで"_s + NulWords +
           u"%1 はそこに続いているかもしれません。%2からの %3は読み込みません。"_s.arg(number, firstRecord, slip);
}

// Runs where a slip may have stood.
QString between(bool records, const QString& list) {
    return u"error: データファイルの次の"_s + (records ? u"レコード"_s : u"行"_s) + NulWords +
           u"そこにあった伝票は読み込んでいません: "_s + list + u"。"_s;
}

// Runs of fixed-length records too short for the smallest slip of `smallest` bytes.
QString noRoom(const QString& list, int smallest) {
    return u"データファイルの次のレコードは、NUL 文字（0x00）のほかに何も書かれていませんが、伝票 1 件分（%1 バイト）"_s
           u"より短く、伝票が入る大きさではないため読み飛ばしました: %2。"_s.arg(smallest)
               .arg(list);
}

// A NUL in a column of a CSV line that no item of the line takes, and the slip it refuses.
QString inColumn(const QString& line, int column, const QString& value, const QString& slip) {
    return u"error: データファイルの %1の列 %2 の値「%3」は NUL 文字（0x00）を含んでいます（データがまだ書き込まれて"_s
           u"いないか、失われています）。この行を含む %4は読み込みません。"_s.arg(line)
               .arg(column)
               .arg(value, slip);
}

// A run between a slip that nothing ends and the next record, and the slip it refuses, which may go on into it.
QString mayGoOn(const QString& records, const QString& number, const QString& firstRecord, const QString& slip) {
    return u"error: データファイルの "_s + records + NulWords +
           u"%1 はそこに続いているかもしれません。%2からの %3は読み込みません。"_s.arg(number, firstRecord, slip);
}

// ... and the slip after it, which may have begun in it (where slips are told by their slip key).
QString mayBegin(const QString& records, const QString& number, const QString& firstRecord, const QString& slip) {
    return u"error: データファイルの "_s + records + NulWords +
           u"%1 はそこから始まっていたかもしれません。%2からの %3は読み込みません。"_s.arg(number, firstRecord, slip);
}

// A record whose bytes from byte `from` to its end are NUL bytes (`to`: "レコード", "行", "ファイル"), blanking the
// items from `item` on (`items` of them), and the slip it refuses.
QString nulTail(const QString& record, int from, const QString& to, const QString& item, int items,
                const QString& slip) {
    return u"error: データファイルの %1は %2 バイト目から%3の終わりまで NUL 文字（0x00）だけで、「%4」から後の %5 項目が"_s
           u"書かれていません（データがまだ書き込まれていないか、失われています）。この行を含む %6は読み込みません。"_s
               .arg(record)
               .arg(from)
               .arg(to, item)
               .arg(items)
               .arg(slip);
}

// A record after a line end that a NUL was written after, shifted by the NUL (`found`: its bytes to its line end), and
// the slip it refuses.
QString shifted(const QString& record, int found, const QString& slip) {
    return u"error: データファイルの %1は先頭に NUL 文字（0x00）が 1 バイトあり、レコードの内容がその分だけ後ろにずれて"_s
           u"います（行末まで %2 バイトあります）。この行を含む %3は読み込みません。"_s.arg(record)
               .arg(found)
               .arg(slip);
}

// A line or record of NUL bytes alone, as a preallocated file or a crash leaves it.
QByteArray nulLine(int bytes) {
    return QByteArray(bytes, '\0');
}

// A record (with its line end) whose bytes from byte `from` (from 1) to the last of its `size` are NUL bytes: written
// up to there, or a block lost from there on.
QByteArray nulFrom(QByteArray record, int from, int size) {
    for (int i = from - 1; i < size; ++i)
        record[i] = '\0';
    return record;
}

} // namespace

class TestNulRecords : public nightlytest::NightlyScriptFixture {
    Q_OBJECT

    startedwindow::ProgramHome windowHome_;
    platform::printer::RecordingPrinter* printer_ = nullptr;
    int batchCases_ = 0;

private slots:
    void initTestCase() {
        installScript();
        printer_ = startedwindow::useScreenAndPrinter();
    }
    void cleanupTestCase() { startedwindow::dropScreenAndPrinter(); }
    void init() { windowHome_.make(); }
    void cleanup() { windowHome_.drop(); }

    void nulBytesWhereDataShouldBe_data() {
        QTest::addColumn<CaseLayout>("layout");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("said");    // each line after "quillory: "
        QTest::addColumn<QList<Page>>("printed"); // the slips printed, in order

        const CaseLayout sample;
        const QList<QByteArray> lines = sampleLines();
        const QList<Page>& pages = samplePages();
        const QString second = slipName(2, u"100002"_s);

        // The sample (CSV, layout style 0: a slip goes on for as long as its lines carry its number). A NUL in a column
        // the layout reads refuses its slip with the item; one in a column it does not read (the first: データ確認)
        // refuses it too, as does the file: the sample's 4th line and its CR LF zeroed, the NULs running into
        // the first column of the line after.
        QTest::newRow("sample: a NUL in a column read")
            << sample
            << sampleLinesOf({0, 1, 2, 3, 4, 5},
                             {{3, {{GoodsNameField, sj(u"も"_s) + QByteArray(1, '\0') + sj(u"も"_s)}}}})
            << QStringList{u"error: データファイルの 4 行目の「商品名」の値「も\\x00も」は NUL 文字（0x00）を含んで"_s
                           u"います。この行を含む 2 件目の伝票（伝票番号 100002）は読み込みません。"_s}
            << QList<Page>{pages[0], pages[2]};
        QTest::newRow("sample: a NUL in a column not read")
            << sample << sampleLinesOf({0, 1, 2, 3, 4, 5}, {{3, {{0, QByteArray(2, '\0')}}}})
            << QStringList{inColumn(u"4 行目"_s, 0, u"\\x00\\x00"_s, second)} << QList<Page>{pages[0], pages[2]};
        {
            const qsizetype zeroed = lines[3].size() + 2;
            QTest::newRow("sample: its 4th line and CR LF zeroed")
                << sample << sampleLinesOf({0, 1, 2}) + nulLine(int(zeroed)) + sampleLinesOf({4, 5})
                << QStringList{inColumn(u"4 行目"_s, 0, platform::text::valueInMessage(QString(zeroed, QChar(u'\0'))),
                                        second)}
                << QList<Page>{pages[0], pages[2]};
        }
        // A hole over the line end between two slips joins the next slip's first line to the line before: the slip
        // after it has lost that line.
        {
            QByteArray holed = csv({lines[0], lines[1]});
            for (qsizetype i = holed.size() - 8; i < holed.size(); ++i)
                holed[i] = '\0';
            QTest::newRow("sample: a hole over the line end between two slips")
                << sample << holed + sampleLinesOf({2, 3, 4, 5})
                << QStringList{inColumn(u"2 行目"_s, 35, u"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"_s,
                                        slipName(1, u"100001"_s)),
                               inColumn(u"2 行目"_s, 35, u"\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"_s,
                                        QString())
                                       .section(u"。"_s, 0, 0) +
                                   u"。後ろの部分は、この伝票と同じ「伝票番号」の値「100002」の行です。3 行目からの "_s +
                                   second + u"は、その行が欠けているため読み込みません。"_s}
                << QList<Page>{pages[2]};
        }
        QTest::newRow("sample: a NUL line inside a slip")
            << sample << csv({lines[0], lines[1], lines[2], nulLine(40), lines[3], lines[4], lines[5]})
            << QStringList{inSlip(u"4 行目"_s, second)} << QList<Page>{pages[0], pages[2]};
        // Nothing in the data ends a slip of layout style 0: a NUL line between two slips may hold the end of the one
        // before it as much as the beginning of the one after it.
        QTest::newRow("sample: NUL lines between slips")
            << sample << csv({lines[0], lines[1], nulLine(40), nulLine(12), lines[2], lines[3], lines[4], lines[5]})
            << QStringList{mayGoOn(u"3〜4 行目"_s, u"100001"_s, u"1 行目"_s, slipName(1, u"100001"_s)),
                           mayBegin(u"3〜4 行目"_s, u"100002"_s, u"5 行目"_s, second)}
            << QList<Page>{pages[2]};
        QTest::newRow("sample: NUL lines before the first slip")
            << sample << csv({nulLine(8), lines[0], lines[1], lines[2], lines[3], lines[4], lines[5]})
            << QStringList{mayBegin(u"1 行目"_s, u"100001"_s, u"2 行目"_s, slipName(1, u"100001"_s))} << pages.mid(1);
        // A NUL written over the second byte of a character is a NUL in the field, not a file that is no Shift-JIS.
        QTest::newRow("sample: a NUL over a character's second byte")
            << sample << sampleLinesOf({0, 1, 2, 3, 4, 5}, {{3, {{GoodsNameField, "\x82\x00"_ba + sj(u"も"_s)}}}})
            << QStringList{u"error: データファイルの 4 行目の「商品名」の値「\\x00も」は NUL 文字（0x00）を含んでいます。"_s
                           u"この行を含む 2 件目の伝票（伝票番号 100002）は読み込みません。"_s}
            << QList<Page>{pages[0], pages[2]};
        // A file made at its whole size and not yet written: NUL bytes alone.
        QTest::newRow("sample: a file of NUL bytes alone")
            << sample << nulLine(4096)
            << QStringList{u"error: データファイルの 1 行目"_s + NulWords + u"データファイルに伝票が見つかりません。"_s}
            << QList<Page>();
        QTest::newRow("sample: NUL bytes after the last slip")
            << sample << sampleLinesOf({0, 1, 2, 3, 4, 5}) + nulLine(300)
            << QStringList{afterSlip(u"7 行目"_s, u"100003"_s, u"6 行目"_s, slipName(3, u"100003"_s))}
            << pages.mid(0, 2);

        // CSV, layout style 1 with footers: a slip is whole at its footer, and NULs after it can only be a slip of
        // their own; a CSV line may have lost its line ends with its data, so any run may have held one.
        CaseLayout marks;
        marks.kind = CaseLayout::Csv;
        const QList<QByteArray> one{hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80),
                                    fd(u"午前着"_s, "", "")};
        const QList<QByteArray> two{hd(u"100003"_s), md(u"いちご"_s, 2, 600), fd(u"午後着"_s, "", "")};
        const Page onePage{u"100001"_s, u"りんご101201200"_s, u"みかん580400"_s, u"午前着"_s};
        const Page twoPage{u"100003"_s, u"いちご26001200"_s, u"午後着"_s};
        const QString firstMarked = slipName(1, u"100001"_s);
        QTest::newRow("marked CSV with footers: a NUL line inside a slip")
            << marks << csv(QList<QByteArray>{one[0], one[1], nulLine(30), one[2], one[3]} + two)
            << QStringList{inSlip(u"3 行目"_s, firstMarked)} << QList<Page>{twoPage};
        QTest::newRow("marked CSV with footers: a NUL line before a slip's footer")
            << marks << csv(QList<QByteArray>{one[0], one[1], one[2], nulLine(30), one[3]} + two)
            << QStringList{inSlip(u"4 行目"_s, firstMarked)} << QList<Page>{twoPage};
        QTest::newRow("marked CSV with footers: a NUL line after a footer")
            << marks << csv(one + QList<QByteArray>{nulLine(30)} + two) << QStringList{between(false, u"5 行目"_s)}
            << QList<Page>{onePage, twoPage};
        QTest::newRow("marked CSV with footers: NUL bytes after the last footer")
            << marks << csv(one + two) + nulLine(512) << QStringList{between(false, u"8 行目"_s)}
            << QList<Page>{onePage, twoPage};
        QTest::newRow("marked CSV with footers: a NUL in a column a header does not read")
            << marks << csv(QList<QByteArray>{one[0] + ",\0"_ba} + one.mid(1) + two)
            << QStringList{inColumn(u"1 行目"_s, 20, u"\\x00"_s, firstMarked)} << QList<Page>{twoPage};
        QTest::newRow("marked CSV with footers: a NUL in a column a detail does not read")
            << marks << csv(QList<QByteArray>{one[0], one[1] + ",\0\0"_ba} + one.mid(2) + two)
            << QStringList{inColumn(u"2 行目"_s, 14, u"\\x00\\x00"_s, firstMarked)} << QList<Page>{twoPage};

        // CSV, layout style 1 without footers: a slip goes on until the next header.
        CaseLayout noFooter = marks;
        noFooter.footer = false;
        const Page oneOpen{u"100001"_s, u"りんご101201200"_s, u"みかん580400"_s};
        const Page twoOpen{u"100003"_s, u"いちご26001200"_s};
        QTest::newRow("marked CSV without footers: a NUL line inside a slip")
            << noFooter << csv({one[0], one[1], nulLine(30), one[2], two[0], two[1]})
            << QStringList{inSlip(u"3 行目"_s, firstMarked)} << QList<Page>{twoOpen};
        QTest::newRow("marked CSV without footers: a NUL line between slips")
            << noFooter << csv({one[0], one[1], one[2], nulLine(30), two[0], two[1]})
            << QStringList{mayGoOn(u"4 行目"_s, u"100001"_s, u"1 行目"_s, firstMarked)} << QList<Page>{twoOpen};
        QTest::newRow("marked CSV without footers: a NUL line after the last slip")
            << noFooter << csv({one[0], one[1], one[2], two[0], two[1], nulLine(30)})
            << QStringList{afterSlip(u"6 行目"_s, u"100003"_s, u"4 行目"_s, slipName(2, u"100003"_s))}
            << QList<Page>{oneOpen};

        // Fixed-length records, layout style 1, 128 bytes each: a slip of a header, a detail and a footer takes
        // 384 bytes at least, and a run shorter than that after a footer could hold no slip.
        for (const int lineEnd : {1, 0}) {
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            fixed.fixed.lineEnd = lineEnd;
            const Records r{fixed.fixed};
            const QByteArray nul = r.ended(nulLine(128));
            const QByteArray h1 = r.header(u"1000001"_s, u"見本百貨店"_s);
            const QByteArray d1 = r.detail(u"りんご"_s, 10, 12000);
            const QByteArray f1 = r.footer(u"午前着"_s);
            const QByteArray slipTwo =
                r.header(u"1000002"_s, u"見本ストア"_s) + r.detail(u"みかん"_s, 5, 8000) + r.footer(u"午後着"_s);
            const Page fixedOne{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s, u"午前着"_s};
            const Page fixedTwo{u"見本ストア"_s, u"1000002"_s, u"みかん580400"_s, u"午後着"_s};
            const char* ends = lineEnd == 1 ? "with line ends" : "without line ends";
            QTest::addRow("fixed-length with footers, %s: a NUL record inside a slip", ends)
                << fixed << h1 + nul + d1 + f1 + slipTwo
                << QStringList{inSlip(u"2 件目のレコード"_s, slipName(1, u"1000001"_s))} << QList<Page>{fixedTwo};
            QTest::addRow("fixed-length with footers, %s: a NUL record after a footer", ends)
                << fixed << h1 + d1 + f1 + nul + slipTwo << QStringList{noRoom(u"4 件目のレコード"_s, 384)}
                << QList<Page>{fixedOne, fixedTwo};
            QTest::addRow("fixed-length with footers, %s: three NUL records after a footer", ends)
                << fixed << h1 + d1 + f1 + nul + nul + nul + slipTwo
                << QStringList{between(true, u"4〜6 件目のレコード"_s)} << QList<Page>{fixedOne, fixedTwo};
        }
        {
            // A file made at 4096 bytes, its two slips written into it: the rest stays NUL bytes.
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            const Records r{fixed.fixed};
            QByteArray file = r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) +
                              r.footer(u"午前着"_s) + r.header(u"1000002"_s, u"見本ストア"_s) +
                              r.detail(u"みかん"_s, 5, 8000) + r.footer(u"午後着"_s);
            file += nulLine(4096 - int(file.size()));
            QTest::newRow("fixed-length with footers: a file made at its whole size")
                << fixed << file << QStringList{between(true, u"7 件目のレコード"_s)}
                << QList<Page>{{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s, u"午前着"_s},
                               {u"見本ストア"_s, u"1000002"_s, u"みかん580400"_s, u"午後着"_s}};
        }
        {
            // Layout style 1 without footers: a slip goes on until the next header, whatever the size of the run.
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            fixed.fixed.footer = false;
            const Records r{fixed.fixed};
            const QByteArray nul = r.ended(nulLine(128));
            const QByteArray h1 = r.header(u"1000001"_s, u"見本百貨店"_s);
            const QByteArray d1 = r.detail(u"りんご"_s, 10, 12000);
            const QByteArray d2 = r.detail(u"みかん"_s, 5, 8000);
            const QByteArray slipTwo = r.header(u"1000002"_s, u"見本ストア"_s) + r.detail(u"いちご"_s, 2, 60000);
            const Page fixedOne{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s, u"みかん580400"_s};
            const Page fixedTwo{u"見本ストア"_s, u"1000002"_s, u"いちご26001200"_s};
            QTest::newRow("fixed-length without footers: a NUL record inside a slip")
                << fixed << h1 + d1 + nul + d2 + slipTwo
                << QStringList{inSlip(u"3 件目のレコード"_s, slipName(1, u"1000001"_s))} << QList<Page>{fixedTwo};
            QTest::newRow("fixed-length without footers: a NUL record between slips")
                << fixed << h1 + d1 + d2 + nul + slipTwo
                << QStringList{mayGoOn(u"4 件目のレコード"_s, u"1000001"_s, u"1 件目のレコード"_s,
                                       slipName(1, u"1000001"_s))}
                << QList<Page>{fixedTwo};
            QTest::newRow("fixed-length without footers: a NUL record after the last slip")
                << fixed << h1 + d1 + d2 + slipTwo + nul
                << QStringList{afterSlip(u"6 件目のレコード"_s, u"1000002"_s, u"4 件目のレコード"_s,
                                         slipName(2, u"1000002"_s))}
                << QList<Page>{fixedOne};
        }
        // Layout style 0, records of 128 bytes with and without line ends: every record is a line of the slip of its
        // number, and a slip of one record is a slip. The file: its last slip's second record NUL bytes; and a
        // record whose bytes from a field on are NUL bytes (written up to there, or a block lost) is no record written
        // whole, at the file's end and inside it.
        for (const int lineEnd : {1, 0}) {
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            fixed.fixed = {0, 0, lineEnd};
            const Records r{fixed.fixed};
            const QByteArray nul = r.ended(nulLine(128));
            const QByteArray a1 = r.slipLine(u"1000001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000);
            const QByteArray a2 = r.slipLine(u"1000001"_s, u"見本百貨店"_s, u"みかん"_s, 5, 8000);
            const QByteArray b = r.slipLine(u"1000002"_s, u"見本ストア"_s, u"いちご"_s, 2, 60000);
            const QByteArray c1 = r.slipLine(u"1000003"_s, u"見本マート"_s, u"なし"_s, 6, 15000);
            const QByteArray c2 = r.slipLine(u"1000003"_s, u"見本マート"_s, u"もも"_s, 4, 30000);
            const Page pageA{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s, u"みかん580400"_s};
            const Page pageB{u"見本ストア"_s, u"1000002"_s, u"いちご26001200"_s};
            const Page pageC{u"見本マート"_s, u"1000003"_s, u"なし6150900"_s, u"もも43001200"_s};
            const char* ends = lineEnd == 1 ? "with line ends" : "without line ends";
            if (lineEnd == 1) {
                QTest::newRow("fixed-length by slip number: a NUL record inside a slip")
                    << fixed << a1 + nul + a2 + b + c1 + c2
                    << QStringList{inSlip(u"2 件目のレコード"_s, slipName(1, u"1000001"_s))}
                    << QList<Page>{pageB, pageC};
                // A NUL written after a line end shifts the record after it by a byte: its own bytes tell its slip.
                QTest::newRow("fixed-length by slip number: a NUL right after a line end")
                    << fixed << a1 + a2 + "\0"_ba + b + c1 + c2
                    << QStringList{shifted(u"3 件目のレコード"_s, 129, slipName(2, u"1000002"_s))}
                    << QList<Page>{pageA, pageC};
                QTest::newRow("fixed-length by slip number: the last slip's second record NUL")
                    << fixed << a1 + a2 + b + c1 + nul
                    << QStringList{afterSlip(u"5 件目のレコード"_s, u"1000003"_s, u"4 件目のレコード"_s,
                                             slipName(3, u"1000003"_s))}
                    << QList<Page>{pageA, pageB};
            }
            QTest::addRow("fixed-length by slip number, %s: a NUL record between slips", ends)
                << fixed << a1 + a2 + nul + b + c1 + c2
                << QStringList{mayGoOn(u"3 件目のレコード"_s, u"1000001"_s, u"1 件目のレコード"_s,
                                       slipName(1, u"1000001"_s)),
                               mayBegin(u"3 件目のレコード"_s, u"1000002"_s, u"4 件目のレコード"_s,
                                        slipName(2, u"1000002"_s))}
                << QList<Page>{pageC};
            QTest::addRow("fixed-length by slip number, %s: the last record NUL from its quantity on", ends)
                << fixed << a1 + a2 + b + c1 + nulFrom(c2, 64, 128)
                << QStringList{nulTail(u"5 件目のレコード"_s, 64, lineEnd == 1 ? u"レコード"_s : u"ファイル"_s,
                                       u"数量"_s, 2, slipName(3, u"1000003"_s))}
                << QList<Page>{pageA, pageB};
            QTest::addRow("fixed-length by slip number, %s: a record NUL from its quantity on", ends)
                << fixed << a1 + nulFrom(a2, 64, 128) + b + c1 + c2
                << QStringList{nulTail(u"2 件目のレコード"_s, 64, u"レコード"_s, u"数量"_s, 2,
                                       slipName(1, u"1000001"_s))}
                << QList<Page>{pageB, pageC};
        }
        // Records of 64 bytes marked HD, MD and FD, with and without footers and line ends: a detail written up to its
        // goods, and the file's last record so written (a footer whose remark and total it blanks).
        for (const bool footer : {true, false}) {
            for (const int lineEnd : {0, 1}) {
                CaseLayout fixed;
                fixed.kind = CaseLayout::Fixed;
                fixed.fixed = {1, 2, lineEnd, footer, true};
                const Records r{fixed.fixed};
                const QByteArray h1 = r.header(u"1000001"_s, u"見本百貨店"_s);
                const QByteArray d1 = r.detail(u"りんご"_s, 10, 12000);
                const QByteArray d2 = r.detail(u"みかん"_s, 5, 8000);
                const QByteArray h2 = r.header(u"1000002"_s, u"見本ストア"_s);
                const QByteArray d3 = r.detail(u"いちご"_s, 2, 60000);
                const QByteArray f1 = footer ? r.footer(u"午前着"_s) : QByteArray();
                const QByteArray f2 = footer ? r.footer(u"午後着"_s) : QByteArray();
                Page one{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s, u"みかん580400"_s};
                Page two{u"見本ストア"_s, u"1000002"_s, u"いちご26001200"_s};
                if (footer) {
                    one << u"午前着"_s;
                    two << u"午後着"_s;
                }
                const QString to = lineEnd == 1 ? u"レコード"_s : u"ファイル"_s;
                const char* form = footer ? "with footers" : "without footers";
                const char* ends = lineEnd == 1 ? "with line ends" : "without line ends";
                QTest::addRow("64-byte records %s, %s: a detail NUL from its quantity on", form, ends)
                    << fixed << h1 + nulFrom(d1, 23, 64) + d2 + f1 + h2 + d3 + f2
                    << QStringList{nulTail(u"2 件目のレコード"_s, 23, u"レコード"_s, u"数量"_s, 2,
                                           slipName(1, u"1000001"_s))}
                    << QList<Page>{two};
                // Without footers nothing ends a slip: the slip before a NUL record may go on into it.
                if (!footer)
                    QTest::addRow("64-byte records without footers, %s: a NUL record between slips", ends)
                        << fixed << h1 + d1 + d2 + r.ended(nulLine(64)) + h2 + d3
                        << QStringList{mayGoOn(u"4 件目のレコード"_s, u"1000001"_s, u"1 件目のレコード"_s,
                                               slipName(1, u"1000001"_s))}
                        << QList<Page>{two};
                if (lineEnd == 1)
                    QTest::addRow("64-byte records %s: a NUL right after a line end", form)
                        << fixed << h1 + d1 + "\0"_ba + d2 + f1 + h2 + d3 + f2
                        << QStringList{shifted(u"3 件目のレコード"_s, 65, slipName(1, u"1000001"_s))}
                        << QList<Page>{two};
                QTest::addRow("64-byte records %s, %s: the last record NUL from its first field on", form, ends)
                    << fixed << h1 + d1 + d2 + f1 + h2 + (footer ? d3 + nulFrom(f2, 3, 64) : nulFrom(d3, 3, 64))
                    << QStringList{nulTail(footer ? u"7 件目のレコード"_s : u"5 件目のレコード"_s, 3, to,
                                           footer ? u"摘要(1)"_s : u"商品名"_s, footer ? 2 : 3,
                                           slipName(2, u"1000002"_s))}
                    << QList<Page>{one};
            }
        }
        {
            // One record a line (改行(CrLf)区切り), by slip number: a line is as long as the fields it carries, blanks
            // a sender trimmed after them left out.
            CaseLayout lines;
            lines.kind = CaseLayout::Fixed;
            lines.fixed = {0, 5, 1};
            const Records r{lines.fixed};
            const QByteArray a1 = r.slipLine(u"1000001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000);
            const QByteArray a2 = r.slipLine(u"1000001"_s, u"見本百貨店"_s, u"みかん"_s, 5, 8000);
            const QByteArray b = r.slipLine(u"1000002"_s, u"見本ストア"_s, u"いちご"_s, 2, 60000);
            const QByteArray c1 = r.slipLine(u"1000003"_s, u"見本マート"_s, u"なし"_s, 6, 15000);
            const QByteArray c2 = r.slipLine(u"1000003"_s, u"見本マート"_s, u"もも"_s, 4, 30000);
            const QByteArray cut = c2.left(70); // inside its unit price, 000030000
            const Page pageA{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s, u"みかん580400"_s};
            const Page pageB{u"見本ストア"_s, u"1000002"_s, u"いちご26001200"_s};
            const Page pageC{u"見本マート"_s, u"1000003"_s, u"なし6150900"_s, u"もも43001200"_s};
            const QString slipC = slipName(3, u"1000003"_s);
            QTest::newRow("one record a line: a line that ends inside its unit price")
                << lines << a1 + a2 + b + cut + "\r\n"_ba + c1
                << QStringList{u"error: データファイルの 4 行目の「単価」の値「000」は、行がこの項目の途中で終わっているため、"_s
                               u"値の初めの部分しかありません。この行を含む "_s +
                               slipC + u"は読み込みません。"_s}
                << QList<Page>{pageA, pageB};
            QTest::newRow("one record a line: a line that ends before its quantity")
                << lines << a1 + a2.left(63) + "\r\n"_ba + b + c1 + c2
                << QStringList{u"error: データファイルの 2 行目の「数量」の値「」は、行がこの項目より前で終わっているため、"_s
                               u"読めません。この行を含む "_s +
                               slipName(1, u"1000001"_s) + u"は読み込みません。"_s}
                << QList<Page>{pageB, pageC};
            QTest::newRow("one record a line: the last line cut inside its unit price")
                << lines << a1 + a2 + b + c1 + cut
                << QStringList{u"error: データファイルの 5 行目は 70 バイトしかないまま、行末なしでファイルが終わっています"_s
                               u"（データレイアウトが読む項目は 76 バイト目までです。ほかのプログラムがまだ書き込み中では"_s
                               u"ありませんか）。この行を含む "_s +
                               slipC + u"は読み込みません。"_s}
                << QList<Page>{pageA, pageB};
            const QString longer =
                u"error: データファイルの %1 行目は %2 バイトあり、データレイアウトが読む 76 バイト目より"_s
                u"後に「%3」があります（2 つのレコードが 1 行になっていないか、データレイアウトの項目の"_s
                u"位置を確かめて下さい）。この行を含む %4は読み込みません。"_s;
            QTest::newRow("one record a line: a line with more after its record")
                << lines << a1 + a2.chopped(2) + "EXTRA DATA 99999\r\n"_ba + b + c1 + c2
                << QStringList{longer.arg(2).arg(92).arg(u"EXTRA DATA 99999"_s, slipName(1, u"1000001"_s))}
                << QList<Page>{pageB, pageC};
            // The record after the lost line end is the first line of the next slip, which is not whole without it.
            QTest::newRow("one record a line: two records on one line")
                << lines << a1 + a2 + b.chopped(2) + c1 + c2
                << QStringList{longer.arg(3).arg(152).arg(
                                   platform::text::valueInMessage(platform::text::fromCp932(c1.chopped(2))),
                                   slipName(2, u"1000002"_s)),
                               u"error: データファイルの 3 行目は 152 バイトあり、データレイアウトが読む 76 バイト目より"_s
                               u"後に「"_s +
                                   platform::text::valueInMessage(platform::text::fromCp932(c1.chopped(2))) +
                                   u"」があります（2 つのレコードが 1 行になっていないか、データレイアウトの項目の位置を"_s
                                   u"確かめて下さい）。後ろの部分は、この伝票と同じ「データ確認」の値「1000003」の行です。"_s
                                   u"4 行目からの "_s +
                                   slipC + u"は、その行が欠けているため読み込みません。"_s}
                << QList<Page>{pageA};
            QTest::newRow("one record a line: a line NUL from its quantity on")
                << lines << a1 + nulFrom(a2, 64, 76) + b + c1 + c2
                << QStringList{nulTail(u"2 行目"_s, 64, u"行"_s, u"数量"_s, 2, slipName(1, u"1000001"_s))}
                << QList<Page>{pageB, pageC};
            QTest::newRow("one record a line: a NUL right after a line end")
                << lines << a1 + a2 + "\0"_ba + b + c1 + c2
                << QStringList{shifted(u"3 行目"_s, 77, slipName(2, u"1000002"_s))} << QList<Page>{pageA, pageC};
            QTest::newRow("one record a line: the last line NUL from its quantity on")
                << lines << a1 + a2 + b + c1 + nulFrom(c2, 64, 76)
                << QStringList{nulTail(u"5 行目"_s, 64, u"行"_s, u"数量"_s, 2, slipC)} << QList<Page>{pageA, pageB};
            QTest::newRow("one record a line: a NUL line between slips")
                << lines << a1 + a2 + r.ended(nulLine(76)) + b + c1 + c2
                << QStringList{mayGoOn(u"3 行目"_s, u"1000001"_s, u"1 行目"_s, slipName(1, u"1000001"_s)),
                               mayBegin(u"3 行目"_s, u"1000002"_s, u"4 行目"_s, slipName(2, u"1000002"_s))}
                << QList<Page>{pageC};
        }
    }

    void nulBytesWhereDataShouldBe() { readEverywhere(); }

    // The lines a layout's 先頭読み飛ばし行数 passes over are lines as a text editor shows them, and those that hold
    // data are said: the slip that lost lines to the skip is refused by number, a slip skipped whole is named, and a
    // count past the file's end says so.
    void linesPassedOver_data() {
        QTest::addColumn<CaseLayout>("layout");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QList<Page>>("printed");

        const QList<Page>& pages = samplePages();
        const QByteArray sample = sampleLinesOf({0, 1, 2, 3, 4, 5});
        const auto skipping = [](CaseLayout layout, int skip) {
            layout.skip = skip;
            return layout;
        };
        const QString skippedWords = u"は、読込データ設定の「先頭読み飛ばし%1数」が %2 のため読み飛ばしましたが、"_s;

        // The sample has no title line: a skip of 1 takes 100001's first line, one of 2 the whole slip.
        QTest::newRow("skip 1 over a file without a title")
            << skipping(CaseLayout(), 1) << sample
            << QStringList{u"error: データファイルの 1 行目"_s + skippedWords.arg(u"行"_s).arg(1) +
                           u"この伝票と同じ「伝票番号」の値「100001」の行です。2 行目からの "_s +
                           slipName(1, u"100001"_s) + u"は、その行が欠けているため読み込みません。"_s}
            << pages.mid(1);
        QTest::newRow("skip 2 over a file without a title")
            << skipping(CaseLayout(), 2) << sample
            << QStringList{u"error: データファイルの次の行"_s + skippedWords.arg(u"行"_s).arg(2) +
                           u"伝票のデータです。そこにあった伝票は読み込んでいません: 1〜2 行目（伝票番号 100001）。"_s}
            << pages.mid(1);
        // A title whose first field is quoted with a line break in it is two lines.
        QTest::newRow("skip 2 over a quoted title with a line break")
            << skipping(CaseLayout(), 2) << "\"伝票\r\n確認\",得意先\r\n"_ba + sample << QStringList() << pages;
        QTest::newRow("a count past the end")
            << skipping(CaseLayout(), 10) << sample
            << QStringList{u"error: データファイルに伝票が見つかりません。読込データ設定の「先頭読み飛ばし行数」が 10 "_s
                           u"のため、ファイルの 6 行すべてを読み飛ばしました。"_s}
            << QList<Page>();
        {
            // Fixed-length records of 128 bytes with CR LF, after a title line shorter than a record.
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            fixed.fixed.style = 0;
            const Records r{fixed.fixed};
            const QByteArray file = "SLIPS OF 2026/12/01\r\n"_ba +
                                    r.slipLine(u"1000001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000) +
                                    r.slipLine(u"1000002"_s, u"見本ストア"_s, u"いちご"_s, 2, 60000);
            // A fixed-length file without a title: a skip of 1 takes a whole slip there, and the first slip's first
            // record where records have no line ends.
            const QString skippedRecords = skippedWords.arg(u"レコード"_s).arg(1);
            QTest::newRow("skip 1 over a fixed-length file without a title")
                << skipping(fixed, 1) << file.mid(21) + r.slipLine(u"1000002"_s, u"見本ストア"_s, u"なし"_s, 6, 15000)
                << QStringList{u"error: データファイルの次のレコード"_s + skippedRecords +
                               u"伝票のデータです。そこにあった伝票は読み込んでいません: 1 件目のレコード（伝票番号 "_s
                               u"1000001）。"_s}
                << QList<Page>{{u"見本ストア"_s, u"1000002"_s, u"いちご26001200"_s, u"なし6150900"_s}};
            {
                CaseLayout noEnds = fixed;
                noEnds.fixed.lineEnd = 0;
                const Records n{noEnds.fixed};
                QTest::newRow("skip 1 over fixed-length records without line ends")
                    << skipping(noEnds, 1)
                    << n.slipLine(u"1000001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000) +
                           n.slipLine(u"1000001"_s, u"見本百貨店"_s, u"みかん"_s, 5, 8000) +
                           n.slipLine(u"1000002"_s, u"見本ストア"_s, u"いちご"_s, 2, 60000)
                    << QStringList{u"error: データファイルの 1 件目のレコード"_s + skippedRecords +
                                   u"この伝票と同じ「データ確認」の値「1000001」の行です。2 件目のレコードからの "_s +
                                   slipName(1, u"1000001"_s) + u"は、その行が欠けているため読み込みません。"_s}
                    << QList<Page>{{u"見本ストア"_s, u"1000002"_s, u"いちご26001200"_s}};
            }
            QTest::newRow("a short title in a fixed-length file with line ends")
                << skipping(fixed, 1) << file << QStringList()
                << QList<Page>{{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s},
                               {u"見本ストア"_s, u"1000002"_s, u"いちご26001200"_s}};
        }
        {
            // Layout style 1 with footers: a skip of 4 takes the first slip whole.
            CaseLayout marks;
            marks.kind = CaseLayout::Csv;
            const QByteArray file =
                csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80), fd(u"午前着"_s, "", ""),
                     hd(u"100003"_s), md(u"いちご"_s, 2, 600), fd(u"午後着"_s, "", "")});
            QTest::newRow("style 1 with footers, skip 4")
                << skipping(marks, 4) << file
                << QStringList{u"error: データファイルの次の行"_s + skippedWords.arg(u"行"_s).arg(4) +
                               u"伝票のデータです。そこにあった伝票は読み込んでいません: 1〜4 行目（伝票番号 100001）。"_s}
                << QList<Page>{{u"100003"_s, u"いちご26001200"_s, u"午後着"_s}};
        }
    }

    void linesPassedOver() { readEverywhere(); }

private:
    // The row's file through its layout under the built program's batch run, the window's 読込印刷 and the installed
    // night: what each says (`said`, each line after "quillory: ") and prints (`printed`, the slips in order); status 1
    // and the night's failed folder exactly where a line is an error.
    void readEverywhere() {
        QFETCH(CaseLayout, layout);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, said);
        QFETCH(QList<Page>, printed);
        const bool fixed = layout.kind == CaseLayout::Fixed;
        const QString name = fixed ? u"slips.dat"_s : u"slips.csv"_s;
        const bool error =
            std::any_of(said.cbegin(), said.cend(), [](const QString& line) { return line.startsWith(u"error: "_s); });
        QStringList words; // what each line says, without its "error: "
        for (const QString& line : said)
            words << (line.startsWith(u"error: "_s) ? line.mid(7) : line);

        // The batch run.
        const CaseRun run =
            runCase(root_.filePath(u"batch"_s + QString::number(++batchCases_)), prepared_, layout, {{name, file}});
        verifyCase(run, said, printed);
        if (QTest::currentTestFailed())
            return;
        const QString layoutFile = QFileInfo(run.home).path() + u"/case.DLF"_s;

        // The window's 読込印刷 of the same file through the same layout: each line said in a box, the slips the
        // batch run printed printed, and counted in its last message (a print of more than one).
        {
            slipwindow::Form1& f = startedwindow::startShown(*printer_);
            if (layout.ownFile()) {
                dlg::queueFileAnswer(layoutFile);
                f.MENU_DATALREAD.userClick();
            }
            dlg::clearShownMessages();
            printer_->clearRecord();
            dlg::queueFileAnswer(run.paths.first());
            dlg::queueMessageAnswer(dlg::vbYes); // 伝票を印刷します。よろしいですか?
            f.Command3(0).userClick();           // 読込印刷
            QStringList shown;
            for (const dlg::MessageRecord& message : dlg::shownMessages())
                shown << message.text;
            const bool counted = printed.size() > 1;
            if (counted)
                words << u"伝票を %1 件印刷しました。"_s.arg(printed.size());
            for (const QString& text : std::as_const(words)) {
                QVERIFY2(std::any_of(shown.cbegin(), shown.cend(),
                                     [&](const QString& message) { return message.contains(text); }),
                         qPrintable(text + u"\nnot in:\n"_s + shown.join(u"\n---\n"_s)));
            }
            if (counted)
                words.removeLast();
            QCOMPARE(slipmodel::state().ReadSlipCount, printed.size());
            QCOMPARE(printer_->finishedJobs().size(), printed.size());
        }

        // The night over the same file: filed by what was printed, the batch run's lines in its log.
        prepareCase();
        if (layout.ownFile()) {
            const QString nightLayout = home_ + u"/case.DLF"_s;
            QVERIFY(QFile::copy(layoutFile, nightLayout));
            if (nightlytest::asSuperuser())
                QVERIFY(::chown(nightlytest::bytesOf(nightLayout).constData(), clerk_, clerkGroup_) == 0);
            extra_.insert(u"LAYOUT"_s, nightLayout);
        }
        putFile(name, file);
        const nightlytest::Outcome night = runScript();
        QVERIFY2(night.status == (error ? 1 : 0), qPrintable(night.errors + log()));
        QCOMPARE(nightlytest::namesIn(own(error ? u"failed"_s : u"done"_s)), QStringList{name});
        QCOMPARE(pdfs().size(), printed.size());
        for (const QString& text : std::as_const(words))
            QVERIFY2(log().contains(text), qPrintable(text + u"\nnot in the log:\n"_s + log()));
    }
};

QTEST_MAIN(TestNulRecords)
#include "test_nul_records.moc"

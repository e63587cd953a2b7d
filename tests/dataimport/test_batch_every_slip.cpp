// Every slip of a data file printed or named. The built program's batch run, as a child process on a copy of the
// prepared sample folder, reads files through layouts written by the program's own layout writer (CSV of layout style
// 0 and 1, fixed-length records) and the sample's layout, and the PDFs it leaves are read back with pdftotext -bbox:
// a footer's total that its lines do not add up to refuses its slip (read from two parts too), an empty one keeps the
// lines' sum; one slip number in two places of a file refuses every part of it, in two files is said and both print;
// a second footer, or a footer the layout does not read, refuses its slip; records of no mark of the layout (a title,
// a trailer) are passed over and said, a mark mistyped refuses its slip; every slip that does not print is named with
// its number in the line form of a refusal (a fixed-length file whose records lost their line ends, slips without
// lines); an end-of-file mark ends the file, NUL bytes pad a field as blanks do, a blank-line text cut to its box is
// said; the layout's own title line is named with the setting that skips it, and lines of two slip numbers under one
// key are refused. A record of no mark among the slips' records refuses the slip it stands in, and a header mistyped
// its own slip; a doubled quote inside quotes is one quote; a NUL inside a field refuses its slip; a comparison that
// cannot be made (a later line's number beyond the amount's range) refuses its slip.
#include "batch_cases.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace batchcases;

namespace {

using fixedrecords::Records;

// The title line of the standard layout-style-0 E layout, as the layout editor's sample begins.
QByteArray titleLine() {
    return sj(u"データ確認,得意先,コード,納品場所(1),納品場所(2),納品場所(3),納品場所(4),取引先コード,出荷日,"
              u"取引先(1),取引先(2),取引先(3),請求月,発注者,発注№,納品区分,発注店コード,発注店名,伝票番号,CD,"
              u"発注№(1),発注№(2),商品コード(1),商品コード(2),商品名,型番,数量,単価,金額,チェック(1),チェック(2),"
              u"明細摘要(1),明細摘要(2),摘要(1),摘要(2),摘要(3),摘要(4),摘要(5),合計数,金額合計,受領確認コード,"
              u"受領確認者"_s);
}

} // namespace

class TestBatchEverySlip : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    int cases_ = 0;

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        preparedHome_ = root_.filePath(u"prepared"_s);
        QVERIFY(prepareHome(preparedHome_));
    }

    void everySlipPrintedOrNamed_data() {
        QTest::addColumn<CaseLayout>("layout");
        QTest::addColumn<QList<DataFile>>("files"); // one file is read by its name, several by their folder
        QTest::addColumn<QStringList>("said");      // each line after "quillory: "; %1, %2 stand for the files
        QTest::addColumn<QList<Page>>("printed");   // the slips printed, in order

        const CaseLayout sample;
        CaseLayout style1;
        style1.kind = CaseLayout::Csv;
        // Style 1 whose slips have no footers: under 「フッター部データ有り」 a slip without its footer is not whole.
        CaseLayout marks = style1;
        marks.footer = false;
        const auto refused = [](const QString& line, int slip, const QString& number) {
            return u"error: データファイルの "_s + line +
                   u"この行を含む %1 件目の伝票（伝票番号 %2）は読み込みません。"_s.arg(slip).arg(number);
        };
        const QString passedOver = u"データファイルの次の行は、区分がヘッダー「HD」、明細「MD」、フッター「FD」の"_s
                                   u"どれでもないため読み飛ばしました: %1。"_s;
        const Page& s1 = samplePages()[0];
        const Page& s2 = samplePages()[1];
        const Page& s3 = samplePages()[2];

        // 1. Layout style 1: a footer's totals against the sums of its slip's lines.
        QTest::newRow("footer totals 1 and 1 for lines of 15 and 1,600")
            << style1
            << QList<DataFile>{{u"slips.csv"_s, csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80),
                                                     fd(u"午前着"_s, "1", "1"), hd(u"100003"_s),
                                                     md(u"いちご"_s, 2, 600), fd(u""_s, "2", "1200")})}}
            << QStringList{refused(
                   u"4 行目の「合計数量」の値「1」は、明細の合計「15」と、「合計金額」の値「1」は、明細の"_s
                   u"合計「1,600」と異なります。"_s,
                   1, u"100001"_s)}
            << QList<Page>{s3};
        QTest::newRow("footer total 2550 for lines of 3,450, empty totals")
            << style1
            << QList<DataFile>{{u"slips.csv"_s,
                                csv({hd(u"100002"_s), md(u"ぶどう"_s, 3, 450), md(u"もも"_s, 4, 300),
                                     md(u"なし"_s, 6, 150), fd(u""_s, "13", "2550"), hd(u"100001"_s),
                                     md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80), fd(u"午前着"_s, "", "")})}}
            << QStringList{refused(u"5 行目の「合計金額」の値「2550」は、明細の合計「3,450」と異なります。"_s, 1,
                                   u"100002"_s)}
            << QList<Page>{s1 + Page{u"午前着"_s}};

        {
            // A total the layout reads from two parts of the record is empty only where both parts are.
            CaseLayout twoParts;
            twoParts.kind = CaseLayout::Fixed;
            twoParts.fixed.totalInTwoParts = true;
            const Records r{twoParts.fixed};
            QTest::newRow("footer total from two parts, the first blank, fixed-length")
                << twoParts
                << QList<DataFile>{{u"slips.dat"_s,
                                    r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) +
                                        r.footer(u"午前着"_s, "", "  2550") + r.header(u"1000002"_s, u"見本ストア"_s) +
                                        r.detail(u"みかん"_s, 5, 8000) + r.footer(u"午後着"_s, "", "   400")}}
                << QStringList{refused(u"3 件目のレコードの「合計金額」の値「2550」は、明細の合計「1,200」と"_s
                                       u"異なります。"_s,
                                       1, u"1000001"_s)}
                << QList<Page>{{u"見本ストア"_s, u"1000002"_s, u"みかん580400"_s, u"午後着"_s, u"5400"_s}};
        }

        // 2. One slip number in two places of a file refuses every part of it; in two files both print.
        const QString apart = u"は同じ伝票番号 %1 の伝票の行ですが、ファイルの 2 か所に分かれているため、1 つの伝票"_s
                              u"として読めません。%2からの %3 件目の伝票（伝票番号 %1）は読み込みません。"_s;
        QTest::newRow("lines of one slip before and after another")
            << sample << QList<DataFile>{{u"slips.csv"_s, sampleLinesOf({0, 2, 3, 4, 1, 5})}}
            << QStringList{u"error: データファイルの 1 行目、5 行目"_s + apart.arg(u"100001"_s, u"1 行目"_s).arg(1),
                           u"error: データファイルの 1 行目、5 行目"_s + apart.arg(u"100001"_s, u"5 行目"_s).arg(3)}
            << QList<Page>{s2, s3};
        QTest::newRow("lines apart, a line of the second part refused")
            << sample
            << QList<DataFile>{{u"slips.csv"_s, sampleLinesOf({0, 2, 3, 4, 1, 5}, {{1, {{QuantityField, "abc"}}}})}}
            << QStringList{u"error: データファイルの 1 行目、5 行目"_s + apart.arg(u"100001"_s, u"1 行目"_s).arg(1),
                           u"error: データファイルの 1 行目、5 行目"_s + apart.arg(u"100001"_s, u"5 行目"_s).arg(3)}
            << QList<Page>{s2, s3};
        QTest::newRow("two header records of one number")
            << marks
            << QList<DataFile>{{u"slips.csv"_s,
                                csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), hd(u"100001"_s), md(u"みかん"_s, 5, 80),
                                     hd(u"100003"_s), md(u"いちご"_s, 2, 600)})}}
            << QStringList{u"error: データファイルの 1〜2 行目、3〜4 行目"_s +
                               apart.arg(u"100001"_s, u"1 行目"_s).arg(1),
                           u"error: データファイルの 1〜2 行目、3〜4 行目"_s +
                               apart.arg(u"100001"_s, u"3 行目"_s).arg(2)}
            << QList<Page>{s3};
        {
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            fixed.fixed.footer = false;
            const Records r{fixed.fixed};
            QTest::newRow("two header records of one number, fixed-length")
                << fixed
                << QList<DataFile>{{u"slips.dat"_s,
                                    r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) +
                                        r.header(u"1000002"_s, u"見本ストア"_s) + r.detail(u"みかん"_s, 5, 8000) +
                                        r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"いちご"_s, 2, 60000)}}
                << QStringList{u"error: データファイルの 1〜2 件目のレコード、5〜6 件目のレコード"_s +
                                   apart.arg(u"1000001"_s, u"1 件目のレコード"_s).arg(1),
                               u"error: データファイルの 1〜2 件目のレコード、5〜6 件目のレコード"_s +
                                   apart.arg(u"1000001"_s, u"5 件目のレコード"_s).arg(3)}
                << QList<Page>{{u"見本ストア"_s, u"1000002"_s, u"みかん580400"_s}};
        }
        QTest::newRow("one number in two files")
            << sample
            << QList<DataFile>{{u"a.csv"_s, sampleLinesOf({0, 1, 2, 3, 4, 5})}, {u"b.csv"_s, sampleLinesOf({0, 1})}}
            << QStringList{u"データファイルの 1 行目からの 1 件目の伝票（伝票番号 100001）の伝票番号は、先に読んだ"_s
                           u"データファイル %1 の伝票にもあります（どちらも読み込みました）。: %2"_s}
            << QList<Page>{s1, s2, s3, s1};

        // 4 and 5. A second footer; a footer under a layout that reads none.
        QTest::newRow("two footers")
            << style1
            << QList<DataFile>{{u"slips.csv"_s, csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), fd(u"午前着"_s, "", ""),
                                                     fd(u"午後着"_s, "", ""), hd(u"100003"_s), md(u"いちご"_s, 2, 600),
                                                     fd(u""_s, "", "")})}}
            << QStringList{refused(u"4 行目は同じ伝票の 2 つ目のフッターです（1 つ目は 3 行目）。"_s, 1, u"100001"_s)}
            << QList<Page>{s3};
        {
            CaseLayout noFooter = style1;
            noFooter.footer = false;
            QTest::newRow("footer under a layout without footer")
                << noFooter
                << QList<DataFile>{{u"slips.csv"_s,
                                    csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), fd(u"午前着"_s, "", ""),
                                         hd(u"100003"_s), md(u"いちご"_s, 2, 600)})}}
                << QStringList{refused(
                       u"3 行目はフッターですが、データレイアウトの「フッター部データ有り」にチェックが"_s
                       u"ありません（このレイアウトはフッターを読みません）。"_s,
                       1, u"100001"_s)}
                << QList<Page>{s3};
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            fixed.fixed.footer = false;
            const Records r{fixed.fixed};
            QTest::newRow("footer under a layout without footer, fixed-length")
                << fixed
                << QList<DataFile>{{u"slips.dat"_s, r.header(u"1000001"_s, u"見本百貨店"_s) +
                                                        r.detail(u"りんご"_s, 10, 12000) + r.footer(u"午前着"_s) +
                                                        r.header(u"1000002"_s, u"見本ストア"_s) +
                                                        r.detail(u"みかん"_s, 5, 8000)}}
                << QStringList{refused(
                       u"3 件目のレコードはフッターですが、データレイアウトの「フッター部データ有り」に"_s
                       u"チェックがありません（このレイアウトはフッターを読みません）。"_s,
                       1, u"1000001"_s)}
                << QList<Page>{{u"見本ストア"_s, u"1000002"_s, u"みかん580400"_s}};
        }

        // 6. Records of no mark of the layout are passed over and said; a mark mistyped refuses its slip.
        QTest::newRow("title and trailer records")
            << style1
            << QList<DataFile>{{u"slips.csv"_s,
                                csv({"TITLE,E-FORMAT,2026/12/01", hd(u"100001"_s), md(u"りんご"_s, 10, 120),
                                     md(u"みかん"_s, 5, 80), fd(u"午前着"_s, "15", "1600"), hd(u"100003"_s),
                                     md(u"いちご"_s, 2, 600), fd(u""_s, "", ""), "TR,2"})}}
            << QStringList{passedOver.arg(u"1 行目「TITLE」、9 行目「TR」"_s)}
            << QList<Page>{s1 + Page{u"午前着"_s}, s3};
        QTest::newRow("trailer passed over beside md refused")
            << marks
            << QList<DataFile>{{u"slips.csv"_s,
                                csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80, "md"),
                                     hd(u"100003"_s), md(u"いちご"_s, 2, 600), "TR,2"})}}
            << QStringList{refused(
                               u"3 行目の区分「md」は、ヘッダー「HD」、明細「MD」、フッター「FD」のどれでもありません。"_s,
                               1, u"100001"_s),
                           passedOver.arg(u"6 行目「TR」"_s)}
            << QList<Page>{s3};
        {
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            fixed.fixed.footer = false;
            const Records r{fixed.fixed};
            QTest::newRow("trailer record passed over beside md refused, fixed-length")
                << fixed
                << QList<DataFile>{{u"slips.dat"_s,
                                    r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) +
                                        r.detail(u"みかん"_s, 5, 8000, "md") + r.header(u"1000002"_s, u"見本ストア"_s) +
                                        r.detail(u"みかん"_s, 5, 8000) + r.detail(u""_s, 2, 0, "TR")}}
                << QStringList{refused(u"3 件目のレコードの区分「md」は、ヘッダー「HD」、明細「MD」、フッター「FD」の"_s
                                       u"どれでもありません。"_s,
                                       1, u"1000001"_s),
                               u"データファイルの次のレコードは、区分がヘッダー「HD」、明細「MD」、フッター「FD」の"_s
                               u"どれでもないため読み飛ばしました: 6 件目のレコード「TR」。"_s}
                << QList<Page>{{u"見本ストア"_s, u"1000002"_s, u"みかん580400"_s}};
        }

        // 8. Every slip that does not print is named, with its number, in the form of a refusal.
        {
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            fixed.fixed = {0, 0, 1};
            const Records r{fixed.fixed};
            const auto lostLineEnd = [](QByteArray record) {
                record.chop(2);
                return record + "XY";
            };
            QTest::newRow("XY where CR LF belongs")
                << fixed
                << QList<DataFile>{{u"slips.dat"_s,
                                    lostLineEnd(r.slipLine(u"1000001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000)) +
                                        lostLineEnd(r.slipLine(u"1000002"_s, u"見本ストア"_s, u"みかん"_s, 5, 8000)) +
                                        r.slipLine(u"1000003"_s, u"見本マート"_s, u"いちご"_s, 2, 60000) +
                                        r.slipLine(u"1000004"_s, u"見本商店"_s, u"なし"_s, 6, 15000)}}
                << QStringList{refused(
                                   u"1 件目のレコードは 128 バイトの後に行末がなく、次の行末まで 388 バイトあります。"_s,
                                   1, u"1000001"_s),
                               refused(u"2 件目のレコードは、1 件目のレコードの後に行末がないまま続く行の中にあります"_s
                                       u"（レコードの区切りが行末と合っていません）。"_s,
                                       2, u"1000002"_s),
                               refused(u"3 件目のレコードは、1 件目のレコードの後に行末がないまま続く行の中にあります"_s
                                       u"（レコードの区切りが行末と合っていません）。"_s,
                                       3, u"1000003"_s)}
                << QList<Page>{{u"見本商店"_s, u"1000004"_s, u"なし6150900"_s}};
        }
        QTest::newRow("slips without lines")
            << style1
            << QList<DataFile>{{u"slips.csv"_s,
                                csv({hd(u"100001"_s), fd(u"午前着"_s, "", ""), hd(u"100002"_s), fd(u""_s, "", ""),
                                     hd(u"100003"_s), md(u"いちご"_s, 2, 600), fd(u""_s, "", "")})}}
            << QStringList{u"error: データファイルの 1 行目からの 1 件目の伝票（伝票番号 100001）は読み込みません。"_s
                           u"明細行が入力されていません。"_s,
                           u"error: データファイルの 3 行目からの 2 件目の伝票（伝票番号 100002）は読み込みません。"_s
                           u"明細行が入力されていません。"_s}
            << QList<Page>{s3};

        // 9. An end-of-file mark ends the file, and is said; NUL bytes at a field's end are blanks; a blank-line text
        // cut to its box is said.
        const QString ctrlZ =
            u"データファイルの終わりの 1 バイト（1A）は、ファイルの終わりの印（0x1A）や改ページ（0x0C）"_s
            u"で始まる埋め草のため読み飛ばしました。"_s;
        QTest::newRow("Ctrl-Z at the end of a CSV file")
            << sample << QList<DataFile>{{u"slips.csv"_s, sampleLinesOf({0, 1, 2, 3, 4, 5}) + "\x1a"}}
            << QStringList{ctrlZ} << QList<Page>{s1, s2, s3};
        {
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            const Records r{fixed.fixed};
            QTest::newRow("Ctrl-Z at the end of a fixed-length file")
                << fixed
                << QList<DataFile>{{u"slips.dat"_s, r.header(u"1000001"_s, u"見本百貨店"_s) +
                                                        r.detail(u"りんご"_s, 10, 12000) + r.footer(u"午前着"_s) +
                                                        "\x1a"}}
                << QStringList{ctrlZ} << QList<Page>{{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s}};
            // The customer (bytes 10-29), the goods (3-22) and the quantity (23-26) padded with NUL bytes instead of
            // blanks.
            QByteArray header = r.header(u"1000001"_s, u"見本百貨店"_s);
            header.replace(19, 10, QByteArray(10, '\0'));
            QByteArray detail = r.detail(u"りんご"_s, 10, 12000);
            detail.replace(8, 14, QByteArray(14, '\0'));
            detail.replace(22, 4, QByteArray("10\0\0", 4));
            QByteArray footer = r.footer(u"午前着"_s);
            footer.replace(8, 120, QByteArray(120, '\0'));
            QTest::newRow("NUL-padded fields")
                << fixed << QList<DataFile>{{u"slips.dat"_s, header + detail + footer}} << QStringList()
                << QList<Page>{{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s, u"午前着"_s}};
        }
        {
            CaseLayout blank;
            blank.kind = CaseLayout::Csv;
            blank.style = 0;
            blank.blankLine = u"以下余白です以下余白"_s;
            const QString cut = u"%1 件目の伝票（伝票番号 %2）の %3 行目に入れた空白行の文字の「発注№」の値"_s
                                u"「以下余白です以下余白」は欄の幅を超えるため「以下余白」として読み込みました。"_s;
            QTest::newRow("blank-line text wider than its box")
                << blank << QList<DataFile>{{u"slips.csv"_s, sampleLinesOf({0, 1, 2, 3, 4, 5})}}
                << QStringList{cut.arg(1).arg(u"100001"_s).arg(3), cut.arg(2).arg(u"100002"_s).arg(4),
                               cut.arg(3).arg(u"100003"_s).arg(2)}
                << QList<Page>{s1 + Page{u"以下余白"_s}, s2 + Page{u"以下余白"_s}, s3 + Page{u"以下余白"_s}};
        }

        // 10. The layout's own title line, and lines of two slip numbers under one key (データ確認).
        {
            CaseLayout byCheck;
            byCheck.kind = CaseLayout::Csv;
            byCheck.style = 0;
            byCheck.numberKey = false;
            const QString title =
                u"データファイルの 1 行目は、データレイアウトの項目名を並べた見出しの行のため読み飛ばし"_s
                u"ました（読込データ設定の「先頭読み飛ばし行数」を 1 にすると、見出しの行は読まずに飛ば"_s
                u"されます）。"_s;
            QTest::newRow("title line, two slip numbers under one key")
                << byCheck
                << QList<DataFile>{{u"slips.csv"_s,
                                    titleLine() + "\r\n" +
                                        sampleLinesOf({0, 1, 2}, {{0, {{0, "1"}}}, {1, {{0, "1"}}}, {2, {{0, "1"}}}})}}
                << QStringList{title,
                               refused(
                                   u"4 行目の「伝票番号」の値「100002」は、同じ伝票の 2 行目の値「100001」と異なります"_s
                                   u"（2 つの伝票の行が 1 つの伝票として区切られています）。"_s,
                                   1, u"100001"_s)}
                << QList<Page>{};
            QTest::newRow("title line, each slip its own key")
                << byCheck
                << QList<DataFile>{{u"slips.csv"_s, titleLine() + "\r\n" +
                                                        sampleLinesOf({0, 1, 2, 3, 4}, {{0, {{0, "1"}}},
                                                                                        {1, {{0, "1"}}},
                                                                                        {2, {{0, "2"}}},
                                                                                        {3, {{0, "2"}}},
                                                                                        {4, {{0, "2"}}}})}}
                << QStringList{title} << QList<Page>{s1, s2};
            // One line of a slip whose key (データ確認) differs from its other lines' tells the slip apart in three
            // places: each part is refused, and the words name the line whose key differs and its value.
            const QString threeParts =
                u"error: データファイルの 1 行目、2 行目、3 行目は同じ伝票番号 100002 の伝票の行ですが、ファイルの 3 か所"_s
                u"に分かれているため、1 つの伝票として読めません。伝票を区切る「データ確認」の値が、2 行目は「%1」で、"_s
                u"ほかの行の「E0001234」と異なります。%2 行目からの %2 件目の伝票（伝票番号 100002）は読み込みません。"_s;
            const std::pair<QByteArray, QString> keys[] = {{QByteArray("E000\0001234", 9), u"E000\\x001234"_s},
                                                           {"E0001235", u"E0001235"_s}};
            for (const auto& [key, shown] : keys)
                QTest::addRow("one line of a slip keyed %s", qPrintable(shown))
                    << byCheck
                    << QList<DataFile>{{u"slips.csv"_s, sampleLinesOf({2, 3, 4}, {{2, {{0, "E0001234"}}},
                                                                                  {3, {{0, key}}},
                                                                                  {4, {{0, "E0001234"}}}})}}
                    << QStringList{threeParts.arg(shown).arg(1), threeParts.arg(shown).arg(2),
                                   threeParts.arg(shown).arg(3)}
                    << QList<Page>{};
            // The key most of the slip's lines share is the slip's, whether the odd line stands first or last.
            const QString twoParts =
                u"error: データファイルの 1 行目、2〜3 行目は同じ伝票番号 100002 の伝票の行ですが、ファイルの 2 か所"_s
                u"に分かれているため、1 つの伝票として読めません。伝票を区切る「データ確認」の値が、1 行目は「E0001235」"_s
                u"で、ほかの行の「E0001234」と異なります。%1 行目からの %2 件目の伝票（伝票番号 100002）は読み込みま"_s
                u"せん。"_s;
            QTest::newRow("the first line of a slip keyed otherwise")
                << byCheck
                << QList<DataFile>{{u"slips.csv"_s, sampleLinesOf({2, 3, 4}, {{2, {{0, "E0001235"}}},
                                                                              {3, {{0, "E0001234"}}},
                                                                              {4, {{0, "E0001234"}}}})}}
                << QStringList{twoParts.arg(1).arg(1), twoParts.arg(2).arg(2)} << QList<Page>{};
        }

        // 11. Layout style 1: a record of no mark among the slips' records was a header or a detail whose mark was
        // lost, and refuses the slip it stands in with the records after it; a header mistyped refuses its own slip.
        // Title and trailer records stay passed over.
        const QString noMark = u"の区分「%1」は、ヘッダー「HD」、明細「MD」、フッター「FD」のどれでもありません。"_s;
        // The refusal names the slip number a header holds, which the record of no mark holds.
        const QString lostHeader = u"この行が伝票番号 %1 の伝票のヘッダーなら、その伝票も読み込みません。"_s;
        QTest::newRow("header marked XX among the slips, title and trailer")
            << marks
            << QList<DataFile>{{u"slips.csv"_s,
                                csv({"TITLE,E-FORMAT,2026/12/01", hd(u"100001"_s), md(u"りんご"_s, 10, 120),
                                     md(u"みかん"_s, 5, 80), hd(u"100002"_s, "XX"), md(u"ぶどう"_s, 3, 450),
                                     md(u"もも"_s, 4, 300), hd(u"100003"_s), md(u"いちご"_s, 2, 600), "TR,3"})}}
            << QStringList{refused(u"5 行目"_s + noMark.arg(u"XX"_s), 1, u"100001"_s) + lostHeader.arg(u"100002"_s),
                           passedOver.arg(u"1 行目「TITLE」、10 行目「TR」"_s)}
            << QList<Page>{s3};
        QTest::newRow("details marked XX and with an empty mark")
            << marks
            << QList<DataFile>{{u"slips.csv"_s,
                                csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80, "XX"),
                                     hd(u"100002"_s), md(u"ぶどう"_s, 3, 450), md(u"もも"_s, 4, 300, ""),
                                     md(u"なし"_s, 6, 150), hd(u"100003"_s), md(u"いちご"_s, 2, 600)})}}
            << QStringList{refused(u"3 行目"_s + noMark.arg(u"XX"_s), 1, u"100001"_s),
                           refused(u"6 行目"_s + noMark.arg(QString()), 2, u"100002"_s)}
            << QList<Page>{s3};
        QTest::newRow("header mistyped hd")
            << marks
            << QList<DataFile>{{u"slips.csv"_s,
                                csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80),
                                     hd(u"100002"_s, "hd"), md(u"ぶどう"_s, 3, 450), md(u"もも"_s, 4, 300),
                                     md(u"なし"_s, 6, 150), hd(u"100003"_s), md(u"いちご"_s, 2, 600)})}}
            << QStringList{refused(u"4 行目"_s + noMark.arg(u"hd"_s), 2, u"100002"_s)} << QList<Page>{s1, s3};
        // Blanks before a line's first field are the line's, trimmed as every CSV line is; blanks inside the mark's
        // field are a mark mistyped.
        QTest::newRow("blanks before a line, blanks in a mark")
            << marks
            << QList<DataFile>{{u"slips.csv"_s,
                                csv({hd(u"100001"_s), "  " + md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80),
                                     hd(u"100003"_s), md(u"いちご"_s, 2, 600, "\"MD \"")})}}
            << QStringList{refused(u"5 行目"_s + noMark.arg(u"MD "_s), 2, u"100003"_s)} << QList<Page>{s1};
        {
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            fixed.fixed.footer = false;
            const Records r{fixed.fixed};
            QTest::newRow("header marked XX, header mistyped hd, trailer, fixed-length")
                << fixed
                << QList<DataFile>{{u"slips.dat"_s,
                                    r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) +
                                        r.header(u"1000002"_s, u"見本ストア"_s, "XX") + r.detail(u"みかん"_s, 5, 8000) +
                                        r.header(u"1000003"_s, u"見本マート"_s, "hd") +
                                        r.detail(u"いちご"_s, 2, 60000) + r.header(u"1000004"_s, u"見本商店"_s) +
                                        r.detail(u"なし"_s, 6, 15000) + r.detail(u""_s, 2, 0, "TR")}}
                << QStringList{refused(u"3 件目のレコード"_s + noMark.arg(u"XX"_s), 1, u"1000001"_s) +
                                   lostHeader.arg(u"1000002"_s),
                               refused(u"5 件目のレコード"_s + noMark.arg(u"hd"_s), 2, u"1000003"_s),
                               u"データファイルの次のレコードは、区分がヘッダー「HD」、明細「MD」、フッター「FD」の"_s
                               u"どれでもないため読み飛ばしました: 9 件目のレコード「TR」。"_s}
                << QList<Page>{{u"見本商店"_s, u"1000004"_s, u"なし6150900"_s}};
        }

        // 12. A doubled quote inside quotes is one quote of the field, as spreadsheets write it; where a number
        // cannot hold it, it is refused as any other character.
        QTest::newRow("doubled quotes inside quotes")
            << sample
            << QList<DataFile>{{u"slips.csv"_s,
                                sampleLinesOf({0, 1, 2, 3, 4, 5}, {{0,
                                                                    {{GoodsCodeField, "\"49\"\"01\""},
                                                                     {GoodsNameField, sj(u"\"りんご\"\"赤\"\"\""_s)},
                                                                     {GoodsNameField + 1, "\"3/8\"\"\""}}}})}}
            << QStringList()
            << QList<Page>{{u"100001"_s, u"49\"01"_s, u"りんご\"赤\""_s, u"3/8\""_s, u"みかん580400"_s}, s2, s3};
        QTest::newRow("doubled quote in a quantity")
            << sample
            << QList<DataFile>{{u"slips.csv"_s,
                                sampleLinesOf({0, 1, 2, 3, 4, 5}, {{0, {{QuantityField, "\"1\"\"0\""}}}})}}
            << QStringList{refused(u"1 行目の「数量」の値「1\"0」は数値ではありません。"_s, 1, u"100001"_s)}
            << QList<Page>{s2, s3};

        // 13. A NUL inside a field is no character of any value: its slip is refused, naming the line and the item.
        const QString nul = u"の「商品名」の値「りん\\x00ご」は NUL 文字（0x00）を含んでいます。"_s;
        QTest::newRow("NUL inside a CSV field")
            << sample
            << QList<DataFile>{{u"slips.csv"_s,
                                sampleLinesOf(
                                    {0, 1, 2, 3, 4, 5},
                                    {{1, {{GoodsNameField, sj(u"りん"_s) + QByteArray(1, '\0') + sj(u"ご"_s)}}}})}}
            << QStringList{refused(u"2 行目"_s + nul, 1, u"100001"_s)} << QList<Page>{s2, s3};
        // A NUL as the first line's slip number is a slip number like any other: the slip it begins is refused for
        // it, and the next line, of another number, begins the next slip.
        QTest::newRow("NUL as the first line's slip number")
            << sample
            << QList<DataFile>{{u"slips.csv"_s,
                                sampleLinesOf({0, 1, 2, 3, 4, 5}, {{0, {{SlipNoField, QByteArray(1, '\0')}}}})}}
            << QStringList{refused(u"1 行目の「伝票番号」の値「\\x00」は NUL 文字（0x00）を含んでいます。"_s, 1,
                                   u"\\x00"_s)}
            << QList<Page>{{u"100001"_s, u"みかん580400"_s}, s2, s3};
        QTest::newRow("CSV line beginning with a NUL")
            << marks
            << QList<DataFile>{{u"slips.csv"_s, csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120),
                                                     QByteArray(1, '\0') + md(u"みかん"_s, 5, 80), hd(u"100003"_s),
                                                     md(u"いちご"_s, 2, 600)})}}
            << QStringList{refused(u"3 行目"_s + noMark.arg(u"\\x00MD"_s), 1, u"100001"_s)} << QList<Page>{s3};
        {
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            fixed.fixed.footer = false;
            const Records r{fixed.fixed};
            // The goods (bytes 3-22) with a NUL where the X stood.
            QByteArray detail = r.detail(u"りんXご"_s, 10, 12000);
            detail[6] = '\0';
            QTest::newRow("NUL inside a fixed-length field")
                << fixed
                << QList<DataFile>{{u"slips.dat"_s, r.header(u"1000001"_s, u"見本百貨店"_s) + detail +
                                                        r.header(u"1000002"_s, u"見本ストア"_s) +
                                                        r.detail(u"みかん"_s, 5, 8000)}}
                << QStringList{refused(u"2 件目のレコード"_s + nul, 1, u"1000001"_s)}
                << QList<Page>{{u"見本ストア"_s, u"1000002"_s, u"みかん580400"_s}};
        }

        // 14. A check that cannot run refuses its slip: the comparison of a later line's slip number with the first
        // line's, where the layout reads the number as a number and the later line's is beyond the amount's range.
        {
            CaseLayout numbered;
            numbered.kind = CaseLayout::Fixed;
            numbered.fixed = {0, 0, 1};
            numbered.fixed.numberApart = true;
            const Records r{numbered.fixed};
            const auto line = [&r](const QByteArray& code, const QByteArray& number, const QString& customer,
                                   const QString& goods, int quantity, int price) {
                QByteArray record = r.slipLine(u"0000000"_s, customer, goods, quantity, price);
                record.replace(0, 6, code);
                record.replace(76, 20, number);
                return record;
            };
            QTest::newRow("later line's number beyond the amount's range")
                << numbered
                << QList<DataFile>{{u"slips.dat"_s,
                                    line("   456", "00000000000001000001", u"見本百貨店"_s, u"りんご"_s, 10, 12000) +
                                        line("   456", "99999999999999999999", u"見本百貨店"_s, u"みかん"_s, 5, 8000) +
                                        line("   789", "00000000000001000003", u"見本マート"_s, u"いちご"_s, 2, 60000)}}
                << QStringList{refused(u"2 件目のレコードの「伝票番号」の値を、同じ伝票の 1 件目のレコードの値と比べ"_s
                                       u"られません（実行時エラー 6: Overflow）。"_s,
                                       1, u"1000001"_s)}
                << QList<Page>{{u"見本マート"_s, u"1000003"_s, u"いちご26001200"_s}};
        }
    }

    // The batch run: the lines said, in order, each naming its file; status 1 exactly when one of them is an error;
    // the slips printed with what their pages show.
    void everySlipPrintedOrNamed() {
        QFETCH(CaseLayout, layout);
        QFETCH(QList<DataFile>, files);
        QFETCH(QStringList, said);
        QFETCH(QList<Page>, printed);
        verifyCase(runCase(root_.filePath(u"case"_s + QString::number(++cases_)), preparedHome_, layout, files), said,
                   printed);
    }
};

QTEST_GUILESS_MAIN(TestBatchEverySlip)
#include "test_batch_every_slip.moc"

// A slip prints only when the read knows it is whole. The built program's batch run, as a child process on a copy of
// the prepared sample folder (its PDFs read back with pdftotext -bbox), and the window's 読込 of the same file
// through the same layout (of the cut lines, those of the first two slips): the sample cut before, at and after each
// line's slip number, right after its first comma and inside a double-byte character refuses the slip of the cut line
// by number and, where the cut line does not tell its slip, the slip before it, which it may continue; the slips before
// print. Under a layout whose slips have footers a slip without its footer is refused, at the file's end and before the
// next header. After the last slip a mark one byte off one of the layout's, or of NUL bytes, refuses the slip it
// follows, while a trailer's mark (a byte no mark of the layout holds) is passed over and said. Padding at a file's end
// (0x1A, form feeds) is passed over and said, and a line of blanks, tabs or form feeds between slips is an empty line;
// a CSV line of NUL bytes alone is not: between slips it is said as an error, after the last slip it refuses it.
#include "batch_cases.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/printer/recording_printer.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/shown_window.h"
#include "support/shown_messages.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace batchcases;
namespace dlg = platform::dialogs;

namespace {

// The n-th comma of a line (from 1).
qsizetype comma(const QByteArray& line, int n) {
    qsizetype at = -1;
    for (int i = 0; i < n; ++i)
        at = line.indexOf(',', at + 1);
    return at;
}

QString refused(const QString& record, int slip, const QString& number) {
    const QString name =
        number.isEmpty() ? u"%1 件目の伝票"_s.arg(slip) : u"%1 件目の伝票（伝票番号 %2）"_s.arg(slip).arg(number);
    return u"error: データファイルの "_s + record + u"この行を含む "_s + name + u"は読み込みません。"_s;
}

// The words after a CSV line's name that the end of the file cut after `fields` fields, or inside a character.
QString cutWords(qsizetype fields, bool inCharacter) {
    if (inCharacter)
        return u"は 2 バイト文字の途中で、行末なしでファイルが終わっています（ほかのプログラムがまだ書き込み中では"_s
               u"ありませんか）。"_s;
    return u"は項目が %1 個しかないまま、行末なしでファイルが終わっています（データレイアウトが読む項目は 42 個です。"_s
           u"ほかのプログラムがまだ書き込み中ではありませんか）。"_s.arg(fields);
}

// The refusal of a line cut before it tells its slip, and of the slip before it.
QString mayContinue(int line, const QString& number, int firstLine, int slip) {
    return u"error: データファイルの %1 行目は途中でファイルが終わっていて、どの伝票の行かを読めません（ほかのプログラム"_s
           u"がまだ書き込み中ではありませんか）。%2 は切れた行に続いているかもしれません。%3 行目からの %4 件目の伝票"_s
           u"（伝票番号 %2）も、この行も読み込みません。"_s.arg(line)
               .arg(number)
               .arg(firstLine)
               .arg(slip);
}

QString footerMissing(const QString& record, int slip, const QString& number) {
    return refused(record +
                       u"の後に、この伝票のフッター「FD」がありません（データレイアウトの「フッター部データ有り」"_s
                       u"にチェックがあります）。"_s,
                   slip, number);
}

QString padding(int bytes, const QString& shown) {
    return u"データファイルの終わりの %1 バイト（%2）は、ファイルの終わりの印（0x1A）や改ページ（0x0C）で始まる埋め草"_s
           u"のため読み飛ばしました。"_s.arg(bytes)
               .arg(shown);
}

void fixedRecordsAccounted(const Page&);

// 5. Every line between two slips is one of theirs: a line or record the read cannot place refuses each slip it
// may touch, by the numbers at the slips' key places, and every other slip prints whole.
void everyLine(const CaseLayout& sample, const QList<QByteArray>& lines, const QList<Page>& pages, const Page& first) {
    const QString more = u"は項目が %1 個あり、ファイルのほかの行の %2 個より多くなっています（行末が失われて 2 つの"_s
                         u"行が 1 行になったか、引用符で囲まれていない値の中にカンマがあるのかもしれません）。"_s;
    const QString unread = u"どの伝票の行かを読めません。"_s;
    QTest::newRow("two lines of a slip joined by a lost line end")
        << sample << csv({lines[0], lines[1], lines[2] + lines[3], lines[4], lines[5]})
        << QStringList{refused(u"3 行目"_s + more.arg(83).arg(42), 2, u"100002"_s)} << QList<Page>{pages[0], pages[2]}
        << true;
    QTest::newRow("the last line of a slip joined to the first of the next")
        << sample << csv({lines[0], lines[1] + lines[2], lines[3], lines[4], lines[5]})
        << QStringList{refused(u"2 行目"_s + more.arg(83).arg(42), 1, u"100001"_s),
                       u"error: データファイルの 2 行目"_s + more.arg(83).arg(42) +
                           u"後ろの部分は、この伝票と同じ「伝票番号」の値「100002」の行です。3 行目からの 2 件目の伝票"_s
                           u"（伝票番号 100002）は、その行が欠けているため読み込みません。"_s}
        << QList<Page>{pages[2]} << true;
    // Two such lines in one file hold as many fields as each other: each is told by its slip's other lines, or by what
    // follows its fields, a line of its own slip.
    QTest::newRow("two slips each with two lines joined")
        << sample << csv({lines[0] + lines[1], lines[2] + lines[3], lines[4], lines[5]})
        << QStringList{refused(u"1 行目"_s + more.arg(83).arg(42), 1, u"100001"_s),
                       refused(u"2 行目"_s + more.arg(83).arg(42), 2, u"100002"_s)}
        << QList<Page>{pages[2]} << true;
    {
        // A line that leaves out its empty fields at the end, joined to the next: its fields are not those of two
        // whole lines, and only its slip's other lines tell it.
        QByteArray trimmed = lines[2];
        while (trimmed.endsWith(','))
            trimmed.chop(1);
        QTest::newRow("a short line of a slip joined to the next")
            << sample << csv({lines[0] + lines[1], trimmed + lines[3], lines[4], lines[5]})
            << QStringList{refused(u"1 行目"_s + more.arg(83).arg(42), 1, u"100001"_s),
                           refused(u"2 行目"_s + more.arg(69).arg(42), 2, u"100002"_s)}
            << QList<Page>{pages[2]} << true;
    }
    {
        // A comma in a value shifts the fields after it: the slip key's place holds no key, and the line is told by
        // the slips around it.
        QList<QByteArray> shifted = lines;
        shifted[2] = withFields(lines[2], {{1, sj(u"見本,ストア"_s)}});
        const QString words = u"データファイルの 3 行目"_s + more.arg(43).arg(42) + unread;
        QTest::newRow("a comma in the first line of a slip")
            << sample << csv(shifted)
            << QStringList{u"error: "_s + words +
                               u"100001 はこの行に続いているかもしれません。1 行目からの 1 件目の伝票（伝票番号 100001）"_s
                               u"も、この行も読み込みません。"_s,
                           u"error: "_s + words +
                               u"100002 はそこから始まっていたかもしれません。4 行目からの 2 件目の伝票（伝票番号 "_s
                               u"100002）は読み込みません。"_s}
            << QList<Page>{pages[2]} << true;
        shifted = lines;
        shifted[3] = withFields(lines[3], {{1, sj(u"見本,ストア"_s)}});
        QTest::newRow("a comma in a later line of a slip")
            << sample << csv(shifted)
            << QStringList{u"error: データファイルの 4 行目"_s + more.arg(43).arg(42) + unread +
                           u"100002 はこの行に続いているかもしれません。3 行目からの 2 件目の伝票（伝票番号 100002）"_s
                           u"も、この行も読み込みません。"_s}
            << QList<Page>{pages[0], pages[2]} << true;
    }
    {
        CaseLayout marks;
        marks.kind = CaseLayout::Csv;
        marks.footer = false;
        QTest::newRow("a detail and the next header joined, marked lines")
            << marks
            << csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80) + hd(u"100002"_s),
                    md(u"ぶどう"_s, 3, 450), hd(u"100003"_s), md(u"いちご"_s, 2, 600)})
            << QStringList{refused(u"3 行目"_s + more.arg(33).arg(14), 1, u"100001"_s) +
                           u"後ろの部分は伝票番号 100002 の伝票のヘッダーのため、その伝票も読み込みません。"_s}
            << QList<Page>{{u"100003"_s, u"いちご26001200"_s}} << true;
        QTest::newRow("two details of a slip joined, twice, marked lines")
            << marks
            << csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120) + md(u"みかん"_s, 5, 80), hd(u"100002"_s),
                    md(u"ぶどう"_s, 3, 450) + md(u"もも"_s, 4, 250), hd(u"100003"_s), md(u"いちご"_s, 2, 600),
                    md(u"なし"_s, 6, 150)})
            << QStringList{refused(u"2 行目"_s + more.arg(27).arg(14), 1, u"100001"_s),
                           refused(u"4 行目"_s + more.arg(27).arg(14), 2, u"100002"_s)}
            << QList<Page>{{u"100003"_s, u"いちご26001200"_s, u"なし6150900"_s}} << true;
    }
    // Text of another encoding whose bytes happen to read as Shift-JIS.
    const auto utf8 = [](const QString& text) { return text.toUtf8(); };
    QTest::newRow("a value in UTF-8")
        << sample << csv(sampleLinesWith({0, 1, 2, 3, 4, 5}, {{2, {{3, utf8(u"東京"_s)}}}}))
        << QStringList{refused(u"3 行目の列 3 の値は UTF-8 で書かれていて、Shift-JIS ではありません（Shift-JIS として"_s
                               u"読むと別の文字になります）。"_s,
                               2, u"100002"_s)}
        << QList<Page>{pages[0], pages[2]} << true;
    {
        QList<QByteArray> words;
        for (const QByteArray& line : lines) {
            QList<QByteArray> f = line.split(',');
            for (QByteArray& field : f) {
                if (std::any_of(field.cbegin(), field.cend(), [](char c) { return c & 0x80; }))
                    field = utf8(u"見本物産"_s);
            }
            f[GoodsNameField] = utf8(u"牛乳"_s);
            words << f.join(',');
        }
        QTest::newRow("a file in UTF-8")
            << sample << csv(words)
            << QStringList{u"error: データファイルが Shift-JIS ではありません（UTF-8 で書かれています。1 行目 など）。"_s}
            << QList<Page>() << false;
    }
    QTest::newRow("a first byte of a character before a comma")
        << sample << csv(sampleLinesWith({0, 1, 2, 3, 4, 5}, {{3, {{GoodsNameField, sj(u"もも"_s) + "\x82"}}}}))
        << QStringList{refused(u"4 行目の「商品名」の値「もも\\x82」は Shift-JIS の文字ではないバイト（82）を含んで"_s
                               u"います。"_s,
                               2, u"100002"_s)}
        << QList<Page>{pages[0], pages[2]} << false;
    // A date of a day alone names no month.
    for (const QByteArray& day : {QByteArray("2"), sj(u"１５"_s)})
        QTest::addRow("shipping date %s", qPrintable(QString::fromLatin1(day.toHex())))
            << sample
            << csv(sampleLinesWith(
                   {0, 1, 2, 3, 4, 5},
                   {{2, {{SlipDateField, day}}}, {3, {{SlipDateField, day}}}, {4, {{SlipDateField, day}}}}))
            << QStringList{refused(
                   u"3 行目の「出荷日」の値「%1」は日付ではありません。"_s.arg(platform::text::fromCp932(day)), 2,
                   u"100002"_s)}
            << QList<Page>{pages[0], pages[2]} << false;
    QTest::newRow("a year two digits print as another century's")
        << sample
        << csv(sampleLinesWith({0, 1, 2, 3, 4, 5},
                               {{0, {{SlipDateField, "1946/12/01"}}}, {1, {{SlipDateField, "1946/12/01"}}}}))
        << QStringList{u"データファイルの 1 行目の「出荷日」の値「1946/12/01」は、年を 2 桁で印刷すると「46」と"_s
                       u"なり、2046 年と読めます。"_s}
        << pages << false;
    QTest::newRow("a shipping date given on a slip's later lines only")
        << sample << csv(sampleLinesWith({0, 1, 2, 3, 4, 5}, {{2, {{SlipDateField, ""}}}})) << QStringList() << pages
        << false;
    {
        CaseLayout skip = sample;
        skip.skip = 1;
        QTest::newRow("a slip of another number the skip passes over")
            << skip << csv(QList<QByteArray>{withFields(lines[5], {{SlipNoField, "99999"}})} + lines)
            << QStringList{u"error: データファイルの次の行は、読込データ設定の「先頭読み飛ばし行数」が 1 のため読み飛ばし"_s
                           u"ましたが、伝票のデータです。そこにあった伝票は読み込んでいません: 1 行目（伝票番号 99999）。"_s}
            << pages << false;
    }
    fixedRecordsAccounted(first);
}

void fixedRecordsAccounted(const Page&) {
    CaseLayout fixed;
    fixed.kind = CaseLayout::Fixed;
    fixed.fixed.footer = false;
    const fixedrecords::Records r{fixed.fixed};
    const Page one{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s};
    const Page three{u"見本マート"_s, u"1000003"_s, u"いちご26001200"_s};
    QByteArray lost = r.detail(u"りんご"_s, 10, 12000);
    lost.chop(2);
    QTest::newRow("a line end lost before a header, fixed-length")
        << fixed
        << r.header(u"1000001"_s, u"見本百貨店"_s) + lost + r.header(u"1000002"_s, u"見本ストア"_s) +
               r.detail(u"みかん"_s, 5, 8000) + r.header(u"1000003"_s, u"見本マート"_s) +
               r.detail(u"いちご"_s, 2, 60000)
        << QStringList{refused(u"2 件目のレコードは 128 バイトの後に行末がなく、次の行末まで 256 バイトあります。"_s, 1,
                               u"1000001"_s),
                       refused(
                           u"3 件目のレコードは、2 件目のレコードの後に行末がないまま続く行の中にあります（レコード"_s
                           u"の区切りが行末と合っていません）。"_s,
                           2, u"1000002"_s)}
        << QList<Page>{three} << true;
    // What a line holds after its last whole record, fewer bytes than a record, is a record cut short: the slip whose
    // header it holds is refused by its number.
    QTest::newRow("the rest of a line after a lost line end, fixed-length")
        << fixed
        << r.header(u"1000001"_s, u"見本百貨店"_s) + lost + r.header(u"1000002"_s, u"見本ストア"_s).left(60) + "\r\n" +
               r.detail(u"みかん"_s, 5, 8000) + r.header(u"1000003"_s, u"見本マート"_s) +
               r.detail(u"いちご"_s, 2, 60000)
        << QStringList{refused(u"2 件目のレコードは 128 バイトの後に行末がなく、次の行末まで 188 バイトあります。"_s, 1,
                               u"1000001"_s),
                       refused(u"3 件目のレコードは、2 件目のレコードの後に行末がないまま続く行の残りの 60 バイトで、"_s
                               u"レコードの長さ 128 バイトに足りません（レコードの区切りが行末と合っていません）。"_s,
                               2, u"1000002"_s)}
        << QList<Page>{three} << true;
    {
        // Slips told by their key: a rest that ends before the key tells no slip, and refuses the slips on both sides.
        CaseLayout keyed = fixed;
        keyed.fixed.style = 0;
        const fixedrecords::Records k{keyed.fixed};
        QByteArray first = k.slipLine(u"1000001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000);
        first.chop(2);
        const QString rest =
            u"データファイルの 2 件目のレコードは、1 件目のレコードの後に行末がないまま続く行の残りの 5 "_s
            u"バイトで、レコードの長さ 128 バイトに足りません（レコードの区切りが行末と合っていません"_s
            u"）。どの伝票の行かを読めません。"_s;
        QTest::newRow("the rest of a line before its key, fixed-length")
            << keyed
            << first + "   45\r\n" + k.slipLine(u"1000002"_s, u"見本ストア"_s, u"みかん"_s, 5, 8000) +
                   k.slipLine(u"1000003"_s, u"見本マート"_s, u"いちご"_s, 2, 60000)
            << QStringList{u"error: "_s + rest +
                               u"1000001 はこの行に続いているかもしれません。1 件目のレコードからの 1 件目の伝票（伝票"_s
                               u"番号 1000001）も、この行も読み込みません。"_s,
                           u"error: "_s + rest +
                               u"1000002 はそこから始まっていたかもしれません。3 件目のレコードからの 2 件目の伝票"_s
                               u"（伝票番号 1000002）は読み込みません。"_s}
            << QList<Page>{three} << true;
    }
    CaseLayout noEnds = fixed;
    noEnds.fixed.lineEnd = 0;
    const fixedrecords::Records n{noEnds.fixed};
    QTest::newRow("a byte put in between records without line ends")
        << noEnds
        << n.header(u"1000001"_s, u"見本百貨店"_s) + n.detail(u"りんご"_s, 10, 12000) +
               n.header(u"1000002"_s, u"見本ストア"_s) + "X" + n.detail(u"みかん"_s, 5, 8000) +
               n.header(u"1000003"_s, u"見本マート"_s) + n.detail(u"いちご"_s, 2, 60000)
        << QStringList{refused(
                           u"4 件目のレコードの区分を読めません。ファイルの大きさがレコードの長さ 128 バイトの倍数"_s
                           u"ではなく、レコードの区切りがずれています（どこかで 1 バイト多いか少ないのかもしれま"_s
                           u"せん）。"_s,
                           2, u"1000002"_s),
                       u"error: データファイルの 4 件目のレコードから後は、レコードの区切りがずれているため読み込み"_s
                       u"ません。"_s}
        << QList<Page>{one} << true;
    // NUL bytes from inside a number to the record's end: the number's beginning only.
    QByteArray price = n.detail(u"みかん"_s, 5, 8000);
    price = price.left(31) + QByteArray(price.size() - 31, '\0');
    QTest::newRow("NUL bytes over a price's end")
        << noEnds
        << n.header(u"1000001"_s, u"見本百貨店"_s) + n.detail(u"りんご"_s, 10, 12000) +
               n.header(u"1000002"_s, u"見本ストア"_s) + price + n.header(u"1000003"_s, u"見本マート"_s) +
               n.detail(u"いちご"_s, 2, 60000)
        << QStringList{refused(
               u"4 件目のレコードの「単価」の値「00000」は、この項目の途中からレコードの終わりまで NUL "_s
               u"文字（0x00）のため、値の初めの部分しかありません（データがまだ書き込まれていないか、"_s
               u"失われています）。"_s,
               2, u"1000002"_s)}
        << QList<Page>{one, three} << false;
    QTest::newRow("NUL bytes over the last field to the end of the file")
        << noEnds
        << n.header(u"1000001"_s, u"見本百貨店"_s) + n.detail(u"りんご"_s, 10, 12000) +
               n.header(u"1000002"_s, u"見本ストア"_s) + price
        << QStringList{refused(
               u"4 件目のレコードは 32 バイト目からファイルの終わりまで NUL 文字（0x00）だけで、"_s
               u"「単価」から後の 1 項目が書かれていません（データがまだ書き込まれていないか、失われて"_s
               u"います）。"_s,
               2, u"1000002"_s)}
        << QList<Page>{one} << false;
}

} // namespace

class TestWholeSlips : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    int cases_ = 0;
    startedwindow::ProgramHome home_;
    platform::printer::RecordingPrinter* printer_ = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        preparedHome_ = root_.filePath(u"prepared"_s);
        QVERIFY(prepareHome(preparedHome_));
        printer_ = startedwindow::useScreenAndPrinter();
    }
    void cleanupTestCase() { startedwindow::dropScreenAndPrinter(); }
    void init() { home_.make(); }
    void cleanup() {
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);
        home_.drop();
    }

    void wholeSlips_data() {
        QTest::addColumn<CaseLayout>("layout");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("said");    // each line after "quillory: "
        QTest::addColumn<QList<Page>>("printed"); // the slips printed, in order
        QTest::addColumn<bool>("window");         // the window's 読込 of the file too

        const CaseLayout sample;
        const QList<QByteArray> lines = sampleLines();
        const QList<Page>& pages = samplePages();

        // 1. The sample cut inside each of its lines. A cut line whose slip key (the slip number) is not whole tells
        // no slip: the slip before it may go on in it, and is refused with it; the first line begins a slip of its
        // own. A cut line whose number is whole is its slip's: that slip is refused by its cut. The slips before
        // print. The window reads the cuts of the first three lines: a first line, a line going on with its slip and
        // a line beginning the next; the later lines repeat them.
        {
            const QString numbers[] = {u"100001"_s, u"100001"_s, u"100002"_s, u"100002"_s, u"100002"_s, u"100003"_s};
            const int slipOf[] = {1, 1, 2, 2, 2, 3};
            const int firstLineOf[] = {0, 1, 3, 6};
            for (int i = 0; i < lines.size(); ++i) {
                const QByteArray& line = lines[i];
                const QByteArray before = csv(lines.mid(0, i));
                const qsizetype number = comma(line, 18) + 1; // the slip number's field
                struct Cut {
                    const char* name;
                    qsizetype at;
                    bool numberWhole;
                    bool inCharacter;
                };
                const Cut cuts[] = {
                    {"right after the first comma", comma(line, 1) + 1, false, false},
                    {"inside the first double-byte character", 2, false, true},
                    {"before the slip number", number, false, false},
                    {"inside the slip number", number + 3, false, false},
                    {"right after the slip number", comma(line, 19), false, false},
                    {"after the slip number's comma", comma(line, 19) + 1, true, false},
                    {"inside the goods name's first character", comma(line, 24) + 2, true, true},
                };
                for (const Cut& cut : cuts) {
                    const QByteArray cutLine = line.left(cut.at);
                    const bool inCharacter = cut.inCharacter;
                    QString said;
                    int printedSlips = slipOf[i] - 1;
                    if (cut.numberWhole || i == 0) {
                        const QString read =
                            QString::fromLatin1(cutLine.mid(number, cut.at - number)).section(u',', 0, 0);
                        said = refused(u"%1 行目"_s.arg(i + 1) + cutWords(cutLine.count(',') + 1, inCharacter),
                                       slipOf[i], cut.at > number ? read : QString());
                    } else {
                        said = mayContinue(i + 1, numbers[i - 1], firstLineOf[slipOf[i - 1]], slipOf[i - 1]);
                        printedSlips = slipOf[i - 1] - 1;
                    }
                    QTest::addRow("line %d cut %s", i + 1, cut.name)
                        << sample << before + cutLine << QStringList{said} << pages.mid(0, printedSlips) << (i <= 2);
                }
            }
        }

        // 2. A layout whose slips have footers: a slip that ends without one, at the end of the file or at the next
        // header, is refused by its number; CSV and fixed-length records with and without line ends.
        CaseLayout csvMarks;
        csvMarks.kind = CaseLayout::Csv;
        const Page first{u"100001"_s, u"りんご101201200"_s, u"みかん580400"_s};
        QTest::newRow("no footer at the end, CSV")
            << csvMarks
            << csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80), fd(u"午前着"_s, "", ""),
                    hd(u"100003"_s), md(u"いちご"_s, 2, 600)})
            << QStringList{footerMissing(u"6 行目"_s, 2, u"100003"_s)} << QList<Page>{first + Page{u"午前着"_s}}
            << true;
        QTest::newRow("no footer before the next header, CSV")
            << csvMarks
            << csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80), hd(u"100003"_s),
                    md(u"いちご"_s, 2, 600), fd(u"午後着"_s, "", "")})
            << QStringList{footerMissing(u"3 行目"_s, 1, u"100001"_s)}
            << QList<Page>{{u"100003"_s, u"いちご26001200"_s, u"午後着"_s}} << true;
        for (const int lineEnd : {1, 0}) {
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            fixed.fixed.lineEnd = lineEnd;
            const fixedrecords::Records r{fixed.fixed};
            const QByteArray one = r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000);
            const QByteArray two = r.header(u"1000002"_s, u"見本ストア"_s) + r.detail(u"みかん"_s, 5, 8000);
            const char* ends = lineEnd == 1 ? "with line ends" : "without line ends";
            QTest::addRow("no footer at the end, fixed-length %s", ends)
                << fixed << one + r.footer(u"午前着"_s) + two
                << QStringList{footerMissing(u"5 件目のレコード"_s, 2, u"1000002"_s)}
                << QList<Page>{{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s, u"午前着"_s}} << true;
            QTest::addRow("no footer before the next header, fixed-length %s", ends)
                << fixed << one + two + r.footer(u"午後着"_s)
                << QStringList{footerMissing(u"2 件目のレコード"_s, 1, u"1000001"_s)}
                << QList<Page>{{u"見本ストア"_s, u"1000002"_s, u"みかん580400"_s, u"午後着"_s}} << true;
        }

        // 3. After the last slip of a layout without footers: a mark one byte off one of the layout's (lost at either
        // end, another of its bytes in place of one, a blank inside) or of NUL bytes is a detail of that slip, which
        // it refuses; a mark holding a byte no mark of the layout holds is a trailer's, passed over and said.
        const QString noMark = u"の区分「%1」は、ヘッダー「HD」、明細「MD」、フッター「FD」のどれでもありません。"_s;
        const QString passedOver = u"データファイルの次の%1は、区分がヘッダー「HD」、明細「MD」、フッター「FD」の"_s
                                   u"どれでもないため読み飛ばしました: %2。"_s;
        {
            CaseLayout noFooter = csvMarks;
            noFooter.footer = false;
            const QByteArray slips = csv({hd(u"100001"_s), md(u"りんご"_s, 10, 120), md(u"みかん"_s, 5, 80),
                                          hd(u"100003"_s), md(u"いちご"_s, 2, 600)});
            // The mark as the line gives it, and as the message shows it (a line is trimmed as a whole).
            const std::pair<QByteArray, QString> nearMisses[] = {{"D", u"D"_s},
                                                                 {" D", u"D"_s},
                                                                 {"D ", u"D "_s},
                                                                 {"DD", u"DD"_s},
                                                                 {"MF", u"MF"_s},
                                                                 {"M D", u"M D"_s},
                                                                 {QByteArray(2, '\0'), u"\\x00\\x00"_s}};
            for (const auto& [mark, shown] : nearMisses)
                QTest::addRow("detail marked '%s' after the last slip", qPrintable(shown))
                    << noFooter << slips + csv({md(u"なし"_s, 6, 150, mark)})
                    << QStringList{refused(u"6 行目"_s + noMark.arg(shown), 2, u"100003"_s)} << QList<Page>{first}
                    << true;
            for (const QByteArray mark : {"TR", "XX", "ED", "END"})
                QTest::addRow("trailer %s after the last slip", mark.constData())
                    << noFooter << slips + csv({mark + ",3"})
                    << QStringList{passedOver.arg(u"行"_s, u"6 行目「%1」"_s.arg(QString::fromLatin1(mark)))}
                    << QList<Page>{first, {u"100003"_s, u"いちご26001200"_s}} << true;
        }
        {
            CaseLayout fixedNoFooter;
            fixedNoFooter.kind = CaseLayout::Fixed;
            fixedNoFooter.fixed.footer = false;
            const fixedrecords::Records r{fixedNoFooter.fixed};
            const QByteArray slips = r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) +
                                     r.header(u"1000002"_s, u"見本ストア"_s) + r.detail(u"みかん"_s, 5, 8000);
            const Page firstFixed{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s};
            // A record's mark in its first two bytes, as the message shows it.
            const std::pair<QByteArray, QString> nearMisses[] = {{"D ", u"D "_s},
                                                                 {" D", u" D"_s},
                                                                 {"DD", u"DD"_s},
                                                                 {"MF", u"MF"_s},
                                                                 {QByteArray(2, '\0'), u"\\x00\\x00"_s}};
            for (const auto& [mark, shown] : nearMisses) {
                QByteArray last = r.detail(u"なし"_s, 6, 15000);
                last.replace(0, 2, mark);
                QTest::addRow("detail marked '%s' after the last slip, fixed-length", qPrintable(shown))
                    << fixedNoFooter << slips + last
                    << QStringList{refused(u"5 件目のレコード"_s + noMark.arg(shown), 2, u"1000002"_s)}
                    << QList<Page>{firstFixed} << true;
            }
            for (const char* mark : {"ED", "TR"})
                QTest::addRow("trailer %s after the last slip, fixed-length", mark)
                    << fixedNoFooter << slips + r.detail(QString(), 2, 0, mark)
                    << QStringList{passedOver.arg(u"レコード"_s, u"5 件目のレコード「%1」"_s.arg(QLatin1String(mark)))}
                    << QList<Page>{firstFixed, {u"見本ストア"_s, u"1000002"_s, u"みかん580400"_s}} << true;
        }

        // 4. Padding at the end of a file (end-of-file marks, form feeds) is no data: passed over and said. A line of
        // blanks, tabs or form feeds is an empty line.
        const QByteArray whole = csv(lines);
        const std::pair<QByteArray, QString> pads[] = {
            {"\x1a", u"1A"_s}, {"\x1a\x1a\x1a", u"1A 1A 1A"_s}, {"\x1a\r\n", u"1A 0D 0A"_s}, {"\f", u"0C"_s}};
        for (const auto& [pad, shown] : pads)
            QTest::addRow("the sample padded with %s", qPrintable(shown))
                << sample << whole + pad << QStringList{padding(int(pad.size()), shown)} << pages << true;
        {
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            const fixedrecords::Records r{fixed.fixed};
            const QByteArray slip =
                r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) + r.footer(u"午前着"_s);
            for (const auto& [pad, shown] : {pads[1], pads[2], pads[3]})
                QTest::addRow("a fixed-length file padded with %s", qPrintable(shown))
                    << fixed << slip + pad << QStringList{padding(int(pad.size()), shown)}
                    << QList<Page>{{u"見本百貨店"_s, u"1000001"_s, u"りんご101201200"_s, u"午前着"_s}} << true;
        }
        QTest::newRow("lines of tabs and form feeds between the sample's slips")
            << sample << csv({lines[0], lines[1], "\t\t", lines[2], lines[3], lines[4], "\f", " \t\f ", lines[5]})
            << QStringList() << pages << true;
        // A CSV line of NUL bytes alone (among blanks or commas) is no empty line: it stands where a sender's data was
        // not written or was lost. Nothing in the data ends a slip of layout style 0: a run of them between two slips
        // may hold the end of the one before as much as the beginning of the one after, and refuses both; one after the
        // last slip refuses that slip as a cut there would.
        const QString nulWords =
            u"は、NUL 文字（0x00）のほかに何も書かれていません（データがまだ書き込まれていないか、"_s
            u"失われています）。"_s;
        const QString nulThen = u"error: データファイルの %1"_s + nulWords +
                                u"%2 はそこ%3。%4 行目からの %5 件目の伝票"_s
                                u"（伝票番号 %2）は読み込みません。"_s;
        const QString goesOn = u"に続いているかもしれません"_s;
        const QString begins = u"から始まっていたかもしれません"_s;
        QTest::newRow("lines of NUL bytes between the sample's slips")
            << sample
            << csv({lines[0], lines[1], QByteArray(8, '\0'), lines[2], lines[3], lines[4], QByteArray("\0,\0, ,", 7),
                    lines[5]})
            << QStringList{nulThen.arg(u"3 行目"_s, u"100001"_s, goesOn, u"1"_s, u"1"_s),
                           nulThen.arg(u"3 行目"_s, u"100002"_s, begins, u"4"_s, u"2"_s),
                           nulThen.arg(u"7 行目"_s, u"100003"_s, begins, u"8"_s, u"3"_s)}
            << QList<Page>() << true;
        {
            // A line break inside an unquoted field cuts its line in two: the line's slip is refused for it, and what
            // seems to begin a slip after it is its rest.
            QList<QByteArray> parts = lines[3].split(',');
            parts[GoodsNameField].insert(2, "\r\n");
            const QString split =
                u"error: データファイルの 4 行目の「商品名」の値「も」の後で行が終わり、5 行目が続いて"_s
                u"います（引用符で囲まれていない値の中に改行があるのかもしれません）。"_s;
            QTest::newRow("a line break inside an unquoted goods name")
                << sample << csv({lines[0], lines[1], lines[2], parts.join(','), lines[4], lines[5]})
                << QStringList{split + u"この行を含む 2 件目の伝票（伝票番号 100002）は読み込みません。"_s,
                               split + u"5 行目からの 3 件目の伝票は、その行の続きのため読み込みません。"_s,
                               u"error: データファイルの 3〜4 行目、6 行目は同じ伝票番号 100002 の伝票の行ですが、ファイ"_s
                               u"ルの 2 か所に分かれているため、1 つの伝票として読めません。6 行目からの 4 件目の伝票"_s
                               u"（伝票番号 100002）は読み込みません。"_s}
                << QList<Page>{pages[0], pages[2]} << true;
        }
        QTest::newRow("a last line of NUL bytes without its line end")
            << sample << whole + QByteArray(16, '\0')
            << QStringList{u"error: データファイルの 7 行目からファイルの終わりまで"_s + nulWords +
                           u"100003 はそこに続いているかもしれません。6 行目からの 3 件目の伝票（伝票番号 100003）は"_s
                           u"読み込みません。"_s}
            << pages.mid(0, 2) << true;
        everyLine(sample, lines, pages, first);
        {
            CaseLayout noFooter = csvMarks;
            noFooter.footer = false;
            QTest::newRow("lines of tabs and form feeds between marked lines")
                << noFooter
                << csv({hd(u"100001"_s), "\t", md(u"りんご"_s, 10, 120), "\f", md(u"みかん"_s, 5, 80), "\t\f",
                        hd(u"100003"_s), md(u"いちご"_s, 2, 600)})
                << QStringList() << QList<Page>{first, {u"100003"_s, u"いちご26001200"_s}} << true;
        }
    }

    void wholeSlips() {
        QFETCH(CaseLayout, layout);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, said);
        QFETCH(QList<Page>, printed);
        QFETCH(bool, window);
        const CaseRun run = runCase(root_.filePath(u"case"_s + QString::number(++cases_)), preparedHome_, layout,
                                    {{layout.kind == CaseLayout::Fixed ? u"slips.dat"_s : u"slips.csv"_s, file}});
        verifyCase(run, said, printed);
        if (QTest::currentTestFailed() || !window)
            return;

        // The window's read (読込) of the same file through the same layout: each refusal said in a message naming the
        // file, the refused slips named again and the notes in one message at the end, and the slips the batch run
        // prints kept.
        slipwindow::Form1& f = startedwindow::startShown(*printer_);
        if (layout.kind != CaseLayout::Sample) {
            dlg::queueFileAnswer(QFileInfo(run.home).path() + u"/case.DLF"_s);
            f.MENU_DATALREAD.userClick();
        }
        dlg::clearShownMessages();
        dlg::queueFileAnswer(run.paths.first());
        f.Command3(4).userClick(); // "データ読込"
        QCOMPARE(testsupport::shownMessageTexts(), windowMessages(run.paths.first(), said));
        QCOMPARE(slipmodel::state().ReadSlipCount, printed.size());
    }
};

QTEST_MAIN(TestWholeSlips)
#include "test_whole_slips.moc"

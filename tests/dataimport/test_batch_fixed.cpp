// Fixed-length data files as another system writes them, through layout files written by the program's own layout
// writer (E format, version 2). The built program's batch run, as a child process on a copy of the prepared sample
// folder, reads every record as its layout says or refuses its slip by name: a record cut short or with its line end
// elsewhere than its size puts it (the records after it in that line read where the sizes put them, each slip of
// them named), a record whose mark is one of the layout's mistyped, a slip of more detail lines than its form holds, a
// character cut by a record's end or a field's boundary, a record of no mark of the layout among the slips' records.
// A record of no mark before the first header is passed over and said.
// The file's other slips print as before, and the values that used to shift or read wrongly print right: records as
// lines keep their leading blanks, an implied-decimal field with its own point or full-width digits is the number
// it writes. A slip of seven detail lines is refused through a CSV file too, and through the window's read.
#include "batch_slips.h"
#include "dataimport/read/import_driver.h"
#include "fixed_records.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/recording_printer.h"
#include "program/read_slip_pages.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/started_window.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace batchslips;
using namespace fixedrecords;
namespace dlg = platform::dialogs;

namespace {

enum Command { Read = 4 };

// A printed slip: the texts its page must show (runs of blanks made one).
using Page = QStringList;

} // namespace

Q_DECLARE_METATYPE(Layout)

class TestBatchFixed : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    int cases_ = 0;
    startedwindow::ProgramHome windowHome_;

    // A case's folder: the prepared program folder copied, the layout file and the data file written.
    QString newCase(const Layout& layout, const QByteArray& data, QString& home, QString& layoutPath) {
        const QString folder = root_.filePath(u"case"_s + QString::number(++cases_));
        home = folder + u"/home"_s;
        makeCaseFolder(folder, preparedHome_);
        if (layout.style < 0) {
            layoutPath = samples() + u"e-format.DLF"_s;
        } else {
            layoutPath = folder + u"/fixed.DLF"_s;
            testsupport::writeBytes(layoutPath, layoutFile(layout));
        }
        const QString path = folder + (layout.style < 0 ? u"/data/slips.csv"_s : u"/data/slips.dat"_s);
        testsupport::writeBytes(path, data);
        return path;
    }

    static QStringList pages(const QString& home) {
        QStringList texts;
        for (const QString& pdf : pdfFiles(home + u"/PDF"_s))
            texts << pdfText(home + u"/PDF/"_s + pdf);
        return texts;
    }

    // The sample's slips as the CSV road prints them.
    static QList<Page> samplePages() {
        return {{u"100001"_s, u"り ん ご 10 120 1200"_s, u"み か ん 5 80 400"_s, u"15 1600"_s},
                {u"100002"_s, u"ぶ ど う 3 450 1350"_s, u"な し 6 150 900"_s, u"13 3450"_s},
                {u"100003"_s, u"い ち ご 2 600 1200"_s, u"2 1200"_s}};
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        preparedHome_ = root_.filePath(u"prepared"_s);
        QVERIFY(prepareHome(preparedHome_));
        platform::printer::setPrinterObject(std::make_unique<platform::printer::RecordingPrinter>());
    }

    void cleanupTestCase() { platform::printer::setPrinterObject(nullptr); }

    void cleanup() { windowHome_.drop(); }

    void fixedLengthFiles_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("said");    // the lines said, each naming the file
        QTest::addColumn<QList<Page>>("printed"); // the slips printed, in order

        // A refused slip named by its place in the file and its number (伝票番号).
        const auto refused = [](int slip, const QString& number) {
            return u"この行を含む %1 件目の伝票（伝票番号 %2）は読み込みません。"_s.arg(slip).arg(number);
        };
        // Customer, slip number, code, date, then the line (goods, quantity, unit price, amount) and the totals.
        const Page a{u"見本百貨店 1000001 456 26 12 01 りんご 10 120 1200 10 1200"_s};
        const Page b{u"見本ストア 1000002 456 26 12 01 みかん 5 80 400 5 400"_s};
        const Page c{u"見本マート 1000003 456 26 12 01 いちご 2 600 1200 2 1200"_s};
        const Page d{u"見本商店 1000004 456 26 12 01 なし 6 150 900 6 900"_s};

        // 1. A record that is not whole, or whose line end is not where its size puts it.
        for (const Layout layout : {Layout{0, 0, 0}, Layout{0, 0, 1}}) {
            const Records r{layout};
            QByteArray data = r.slipLine(u"1000001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000) +
                              r.slipLine(u"1000002"_s, u"見本ストア"_s, u"みかん"_s, 5, 8000) +
                              r.slipLine(u"1000003"_s, u"見本マート"_s, u"いちご"_s, 2, 60000);
            QByteArray last = r.slipLine(u"1000004"_s, u"見本商店"_s, u"なし"_s, 6, 15000);
            last = last.left(100) + lineEndOf(layout);
            QTest::addRow("short last record, line ends %d", layout.lineEnd)
                << layout << data + last
                << QStringList{u"4 件目のレコードは 100 バイトで"_s + (layout.lineEnd == 0 ? u"ファイル"_s : u"行"_s) +
                               u"が終わり、レコードの長さ 128 バイトに足りません。"_s + refused(4, u"1000004"_s)}
                << QList<Page>{a, b, c};
        }
        {
            const Records r{{0, 0, 0}};
            QTest::newRow("file shorter than one record")
                << r.layout << r.slipLine(u"1000001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000).left(100)
                << QStringList{u"1 件目のレコードは 100 バイトでファイルが終わり、レコードの長さ 128 バイトに足りません。"_s +
                               refused(1, u"1000001"_s)}
                << QList<Page>{};
        }
        {
            const Records r{{0, 0, 1}};
            QByteArray cut = r.slipLine(u"1000002"_s, u"見本ストア"_s, u"みかん"_s, 5, 8000);
            cut = cut.left(60) + "\r\n";
            QByteArray longer = r.slipLine(u"1000003"_s, u"見本マート"_s, u"いちご"_s, 2, 60000);
            longer.insert(128, "XY");
            QTest::newRow("records cut short and run long, CR LF")
                << r.layout
                << r.slipLine(u"1000001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000) + cut + longer +
                       r.slipLine(u"1000004"_s, u"見本商店"_s, u"なし"_s, 6, 15000)
                << QStringList{u"2 件目のレコードは 60 バイトで行が終わり、レコードの長さ 128 バイトに足りません。"_s +
                                   refused(2, u"1000002"_s),
                               u"3 件目のレコードは 128 バイトの後に行末がなく、次の行末まで 130 バイトあります。"_s +
                                   refused(3, u"1000003"_s)}
                << QList<Page>{a, d};
        }
        // 2. Records as lines: positions counted on the line as written, a blank first field and all.
        {
            const Records r{{0, 5, 1}};
            QTest::newRow("records as lines with a blank first field")
                << r.layout
                << r.slipLine(u"1000001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000) +
                       r.slipLine(u"1000002"_s, u"見本ストア"_s, u"みかん"_s, 5, 8000)
                << QStringList() << QList<Page>{a, b};
        }
        // Layout style 1 below reads no footers: under 「フッター部データ有り」 a slip without one is not whole.
        // 3. Layout style 1: one of the three marks mistyped refuses the slip it falls in (a header mistyped, its own
        // slip), or is named alone; a mark of none of them refuses the slip it stands in, and is passed over and said
        // before the first header, where the records of the three marks are refused together.
        {
            const Records r{{1, 0, 1, false}};
            const QString unknown =
                u"の区分「%1」は、ヘッダー「HD」、明細「MD」、フッター「FD」のどれでもありません。"_s;
            const QString passedOver =
                u"データファイルの次のレコードは、区分がヘッダー「HD」、明細「MD」、フッター「FD」のどれでもないため読み飛ばしました: %1。"_s;
            QTest::newRow("detail marked Md")
                << r.layout
                << r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) +
                       r.detail(u"みかん"_s, 5, 8000, "Md") + r.header(u"1000002"_s, u"見本ストア"_s) +
                       r.detail(u"みかん"_s, 5, 8000)
                << QStringList{u"3 件目のレコード"_s + unknown.arg(u"Md"_s) + refused(1, u"1000001"_s)}
                << QList<Page>{b};
            // A record of another mark among the slips' records was a header or a detail whose mark was lost: the slip
            // it stands in is refused, with its detail after it.
            QTest::newRow("header marked XX")
                << r.layout
                << r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) +
                       r.header(u"1000002"_s, u"見本ストア"_s, "XX") + r.detail(u"みかん"_s, 5, 8000) +
                       r.header(u"1000003"_s, u"見本マート"_s) + r.detail(u"いちご"_s, 2, 60000)
                << QStringList{u"3 件目のレコード"_s + unknown.arg(u"XX"_s) + refused(1, u"1000001"_s)}
                << QList<Page>{c};
            QTest::newRow("records before the first header")
                << r.layout
                << r.detail(u"まいご"_s, 1, 100) + r.footer(u"至急"_s) + r.detail(u"まいご"_s, 1, 100, "ZZ") +
                       r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000)
                << QStringList{u"1〜2 件目のレコードは最初のヘッダー「HD」より前の明細とフッターです。これらの行は"
                               u"読み込みません。"_s,
                               passedOver.arg(u"3 件目のレコード「ZZ」"_s)}
                << QList<Page>{a};
            // 8. The only detail record of a slip with a blank mark: its slip refused for it.
            QTest::newRow("only detail with a blank mark")
                << r.layout
                << r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000, "  ") +
                       r.header(u"1000002"_s, u"見本ストア"_s) + r.detail(u"みかん"_s, 5, 8000)
                << QStringList{u"2 件目のレコード"_s + unknown.arg(u"  "_s) + refused(1, u"1000001"_s)}
                << QList<Page>{b};
        }
        {
            // A header mistyped begins its own slip, which it refuses, named by the number it holds; the slip before it
            // is whole and prints.
            const Records r{{1, 3, 1, false}};
            QTest::newRow("256-byte header marked hd")
                << r.layout
                << r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) +
                       r.header(u"1000002"_s, u"見本ストア"_s, "hd") + r.detail(u"みかん"_s, 5, 8000) +
                       r.header(u"1000003"_s, u"見本マート"_s) + r.detail(u"いちご"_s, 2, 60000)
                << QStringList{u"3 件目のレコードの区分「hd」は、ヘッダー「HD」、明細「MD」、フッター「FD」のどれでもありません。"_s +
                               refused(2, u"1000002"_s)}
                << QList<Page>{a, c};
        }
        // 4. Seven detail lines of a slip whose form holds six.
        for (const Layout layout : {Layout{1, 0, 1, false}, Layout{0, 0, 1}}) {
            const Records r{layout};
            QByteArray data;
            if (layout.style == 1) {
                data = r.header(u"1000001"_s, u"見本百貨店"_s);
                for (int i = 0; i < 7; ++i)
                    data += r.detail(u"りんご"_s, 10, 12000);
                data += r.header(u"1000002"_s, u"見本ストア"_s) + r.detail(u"みかん"_s, 5, 8000);
            } else {
                for (int i = 0; i < 7; ++i)
                    data += r.slipLine(u"1000001"_s, u"見本百貨店"_s, u"りんご"_s, 10, 12000);
                data += r.slipLine(u"1000002"_s, u"見本ストア"_s, u"みかん"_s, 5, 8000);
            }
            QTest::addRow("seven detail lines, layout style %d", layout.style)
                << layout << data
                << QStringList{QString::number(layout.style == 1 ? 8 : 7) +
                               u" 件目のレコードは 7 行目の明細で、伝票の明細行（6 行）を超えます。"_s +
                               refused(1, u"1000001"_s)}
                << QList<Page>{b};
        }
        {
            QList<QByteArray> lines = sampleLines();
            const QList<QByteArray> seven(7, lines.first());
            QTest::newRow("seven detail lines, CSV")
                << kCsv << csv(seven + lines.mid(2))
                << QStringList{u"7 行目は 7 行目の明細で、伝票の明細行（6 行）を超えます。"_s + refused(1, u"100001"_s)}
                << samplePages().mid(1);
        }
        // 5 and 6. Implied decimals: a point written in the field, full-width digits.
        {
            const Records r{{1, 0, 1, false}};
            QTest::newRow("implied decimals with their own point")
                << r.layout << r.header(u"1000001"_s, u"見本百貨店"_s) + r.detailWith(u"りんご"_s, "0004", "000123.25")
                << QStringList() << QList<Page>{{u"見本百貨店 1000001 456 26 12 01 りんご 4 12325 493 4 493"_s}};
            QTest::newRow("implied decimals in full-width digits")
                << r.layout
                << r.header(u"1000001"_s, u"見本百貨店"_s) + r.detailWith(u"りんご"_s, "0100", sj(u" １２３４"_s))
                << QStringList() << QList<Page>{{u"見本百貨店 1000001 456 26 12 01 りんご 100 1234 1234 100 1234"_s}};
        }
        // 8. Characters cut by a record's end or a field's boundary; records put out of line; only line ends.
        {
            const Records r{{1, 0, 1, false}};
            QByteArray halfAtEnd = r.detail(u"みかん"_s, 5, 8000);
            halfAtEnd[127] = '\x82';
            QTest::newRow("a lead byte as a record's last byte")
                << r.layout
                << r.header(u"1000001"_s, u"見本百貨店"_s) + r.detail(u"りんご"_s, 10, 12000) + halfAtEnd +
                       r.header(u"1000002"_s, u"見本ストア"_s) + r.detail(u"みかん"_s, 5, 8000)
                << QStringList{u"3 件目のレコードの最後のバイトが 2 バイト文字の 1 バイト目です（文字がレコードの終わりで切れています）。"_s +
                               refused(1, u"1000001"_s)}
                << QList<Page>{b};
            // ア is 83 41: its second byte would begin the code as the letter A.
            QByteArray straddling = r.header(u"1000001"_s, u"見本百貨店"_s);
            straddling.replace(28, 2, sj(u"ア"_s));
            QTest::newRow("a character across a field boundary")
                << r.layout
                << straddling + r.detail(u"りんご"_s, 10, 12000) + r.header(u"1000002"_s, u"見本ストア"_s) +
                       r.detail(u"みかん"_s, 5, 8000)
                << QStringList{u"1 件目のレコードの「得意先」の値「見本百貨店」は、2 バイト文字の途中で終わっています。"_s +
                               refused(1, u"1000001"_s)}
                << QList<Page>{b};
            QByteArray shifted = r.header(u"1000001"_s, u"見本百貨店"_s);
            shifted.insert(4, '0');
            QTest::newRow("a header put out of line")
                << r.layout
                << shifted + r.detail(u"りんご"_s, 10, 12000) + r.header(u"1000002"_s, u"見本ストア"_s) +
                       r.detail(u"みかん"_s, 5, 8000)
                << QStringList{u"1 件目のレコードは 128 バイトの後に行末がなく、次の行末まで 129 バイトあります。"_s +
                               refused(1, u"1000000"_s)}
                << QList<Page>{b};
        }
        QTest::newRow("only line ends") << Layout{0, 0, 1} << QByteArray("\r\n").repeated(200)
                                        << QStringList{u"データファイルに伝票が見つかりません。"_s} << QList<Page>{};
    }

    // The batch run: each refused slip named with the file and absent, status 1; every other slip printed with its
    // values where they belong. A line that says what was passed over leaves the status 0.
    void fixedLengthFiles() {
        QFETCH(Layout, layout);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, said);
        QFETCH(QList<Page>, printed);
        QString home;
        QString layoutPath;
        const QString path = newCase(layout, data, home, layoutPath);
        const BatchRun outcome = batchRun(home, layoutPath, path);
        const bool refusal = std::any_of(said.cbegin(), said.cend(), [](const QString& line) {
            return line.contains(u"読み込みません"_s) || line.contains(u"伝票が見つかりません"_s);
        });
        QVERIFY2(outcome.status == (refusal ? 1 : 0),
                 qPrintable(u"exit status %1\n"_s.arg(outcome.status) + outcome.errors));
        QStringList lines = outcome.errors.split(u'\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString& line) { return line.startsWith(u"QStandardPaths:"_s); });
        QCOMPARE(lines.size(), said.size());
        for (qsizetype i = 0; i < said.size(); ++i) {
            QVERIFY2(lines[i].contains(said[i]) && lines[i].contains(path),
                     qPrintable(said[i] + u" not said:\n"_s + outcome.errors));
        }
        const QStringList texts = pages(home);
        QVERIFY2(texts.size() == printed.size(), qPrintable(texts.join(u"\n"_s)));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (const QString& shown : printed[i])
                QVERIFY2(texts[i].contains(shown), qPrintable(shown + u" not printed:\n"_s + texts[i]));
        }
    }

    // The window's read of a slip of seven detail lines, from a CSV file and from a fixed-length file: the slip is
    // refused with the record named, at once and in the read's last message, and the file's other slips are read.
    void seventhLineInTheWindow_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("refusedNumber");
        QTest::addColumn<QStringList>("slipNumbers"); // of the slips read
        QList<QByteArray> lines = sampleLines();
        QTest::newRow("CSV") << kCsv << csv(QList<QByteArray>(7, lines.first()) + lines.mid(2))
                             << u"データファイルの 7 行目は 7 行目の明細で、伝票の明細行（6 行）を超えます。"_s
                             << u"100001"_s << QStringList{u"100002"_s, u"100003"_s};
        const Records r{{1, 3, 1, false}};
        QByteArray data = r.header(u"1000001"_s, u"見本百貨店"_s);
        for (int i = 0; i < 7; ++i)
            data += r.detail(u"りんご"_s, 10, 12000);
        data += r.header(u"1000002"_s, u"見本ストア"_s) + r.detail(u"みかん"_s, 5, 8000);
        QTest::newRow("fixed-length")
            << r.layout << data
            << u"データファイルの 8 件目のレコードは 7 行目の明細で、伝票の明細行（6 行）を超えます。"_s << u"1000001"_s
            << QStringList{u"1000002"_s};
    }
    void seventhLineInTheWindow() {
        QFETCH(Layout, layout);
        QFETCH(QByteArray, data);
        QFETCH(QString, said);
        QFETCH(QString, refusedNumber);
        QFETCH(QStringList, slipNumbers);
        QString home;
        QString layoutPath;
        const QString path = newCase(layout, data, home, layoutPath);
        windowHome_.make();
        QDir(windowHome_.path()).removeRecursively();
        testsupport::copyTree(preparedHome_, windowHome_.path());
        // The window reads through the layout it keeps.
        if (layout.style >= 0) {
            QFile::remove(windowHome_.filePath(u"DefData.Lay"_s));
            QVERIFY(QFile::copy(layoutPath, windowHome_.filePath(u"DefData.Lay"_s)));
        }
        slipwindow::Form1& f = startedwindow::start();
        dlg::clearShownMessages();
        dlg::queueFileAnswer(path);
        f.Command3(Read).userClick();
        const QList<dlg::MessageRecord> messages = dlg::shownMessages();
        QCOMPARE(messages.size(), 2);
        const QString refusal =
            said + u"この行を含む 1 件目の伝票（伝票番号 "_s + refusedNumber + u"）は読み込みません。"_s;
        QCOMPARE(messages.first().icon, int(dlg::vbExclamation));
        QCOMPARE(messages.first().text, refusal + u"\r\n"_s + path);
        QCOMPARE(messages.last().text,
                 u"次の伝票は読み込みませんでした（1 件）。\r\n"_s + path + u"\r\n　"_s + refusal);
        const slipmodel::SlipModelState& s = slipmodel::state();
        QStringList read;
        for (qint32 i = 0; i < s.ReadSlipCount; ++i) {
            QVERIFY(program::Fnc_SetReadDataTmpToDisp(f, i));
            read << f.Txt_Head1_6(17).text();
        }
        QCOMPARE(read, slipNumbers);
    }
};

QTEST_MAIN(TestBatchFixed)
#include "test_batch_fixed.moc"

// Whole reads on the real window and field engine: CSV files in both layout styles, fixed-length files, the slip
// keys, blank-line texts, files that hold nothing, and the read-slip buffer the read leaves.
#include "datafiles/csv_columns.h"
#include "datafiles/data_reader.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read/import_driver.h"
#include "import_fixture.h"
#include "platform/dialogs/message_box.h"
#include "platform/vb/runtime_error.h"
#include "program/read_slip_pages.h"
#include "slipmodel/std_layouts_state.h"
#include "slipwindow/fieldengine/lock_child.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <new>
#include <unistd.h>
#include <utility>
#include <variant>

using namespace importtest;
using namespace Qt::StringLiterals;

namespace {

// One E-format style-0 line: slip number, customer, goods name, quantity, unit price.
QString eLine(const QString& slipNo, const QString& customer, const QString& goods, const QString& qty,
              const QString& price, const QString& first = QString()) {
    return fieldsWith(42, {{0, first}, {1, customer}, {18, slipNo}, {24, goods}, {26, qty}, {27, price}}).join(u',');
}

// The window's message at the end of a read that refused the slips `refusals` of file `path`: each is named there,
// whatever box said it first.
QString refusedSlipsSummary(const QString& path, const QStringList& refusals) {
    QString text = u"次の伝票は読み込みませんでした（%1 件）。"_s.arg(refusals.size());
    for (const QString& refusal : refusals)
        text += u"\r\n"_s + path + u"\r\n　"_s + refusal;
    return text;
}

struct Shown {
    QString customer, slipNo, goods1, amount1, totalQty, totalAmount;
    int fileNo;
};

} // namespace

class TestImportDriver : public QObject {
    Q_OBJECT

    fieldtest::SlipWindow* window_ = nullptr;
    QTemporaryDir dir_;

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        testsupport::writeBytes(path, bytes);
        return path;
    }
    QString csv(const QString& name, const QStringList& lines) {
        return file(name, platform::text::toCp932(lines.join(u"\r\n"_s) + u"\r\n"_s));
    }

    static bool read(QStringList files, bool print = false, bool listed = false) {
        return windowRead(slipwindow::form1(), files, print, listed);
    }
    // The same read with the batch run's report: each refusal a line of its own.
    static bool batchRead(QStringList files) {
        dataimport::BatchReport report;
        dataimport::KeptSlips slips;
        return dataimport::Fnc_ReadDataAndBuffSet(slipwindow::form1(), layoutOf(), files, false, false, report, slips)
            .ended;
    }

    // The read of `files` in the window or (`batch`) with the batch run's report, the messages of earlier ones
    // forgotten: true when it ran to its end. `said`: what it wrote on standard error.
    static bool readSaying(const QStringList& files, bool batch, QString& said) {
        platform::dialogs::clearShownMessages();
        bool readAll = false;
        said =
            QString::fromUtf8(testsupport::standardErrorOf([&] { readAll = batch ? batchRead(files) : read(files); }));
        return readAll;
    }

    static Shown show(int n) {
        [&] { QVERIFY(program::Fnc_SetReadDataTmpToDisp(slipwindow::form1(), n)); }();
        return {head1(1),
                head1(17),
                detail(1, 5),
                detail(1, 9),
                head2(5),
                head2(6),
                slipmodel::state().ReadSlipBuffer[n].head().ReadFileNo};
    }

    static int lineCount(int n) { return slipmodel::state().ReadSlipBuffer[n].head().MeisaiCount; }

private slots:
    void init() {
        window_ = new fieldtest::SlipWindow;
        startReadWindow(*window_);
        slipmodel::state().LayOutHeader.DenpyouNoCheck = 1;
    }
    void cleanup() {
        delete window_;
        window_ = nullptr;
    }

    // Three E-format slips from one CSV file: amounts and totals calculated as for keyed slips.
    void threeSlips() {
        const QString path = csv(u"a.csv"_s, {eLine(u"100001"_s, u"見本百貨店"_s, u"りんご"_s, u"10"_s, u"120"_s),
                                              eLine(u"100001"_s, u"見本百貨店"_s, u"みかん"_s, u"5"_s, u"80"_s),
                                              eLine(u"100002"_s, u"見本ストア"_s, u"ぶどう"_s, u"3"_s, u"450"_s),
                                              eLine(u"100002"_s, u"見本ストア"_s, u"もも"_s, u"4"_s, u"300"_s),
                                              eLine(u"100002"_s, u"見本ストア"_s, u"なし"_s, u"6"_s, u"150"_s),
                                              eLine(u"100003"_s, u"見本マート"_s, u"いちご"_s, u"2"_s, u"600"_s)});
        QVERIFY(read({path}));
        slipmodel::SlipModelState& s = slipmodel::state();
        QCOMPARE(s.ReadSlipCount, 3);
        QCOMPARE(s.ReadSlipBuffer.ubound(), 2);
        QCOMPARE(s.ReadSlipNowNo, 0);
        QCOMPARE(lineCount(0), 2);
        QCOMPARE(lineCount(1), 3);
        QCOMPARE(lineCount(2), 1);
        const Shown a = show(0);
        QCOMPARE(a.customer, u"見本百貨店"_s);
        QCOMPARE(a.slipNo, u"100001"_s);
        QCOMPARE(a.goods1, u"りんご"_s);
        QCOMPARE(a.amount1, u"1,200"_s);
        QCOMPARE(a.totalQty, u"15"_s);
        QCOMPARE(a.totalAmount, u"1,600"_s);
        QCOMPARE(a.fileNo, 1);
        const Shown b = show(1);
        QCOMPARE(b.customer, u"見本ストア"_s);
        QCOMPARE(b.totalQty, u"13"_s);
        QCOMPARE(b.totalAmount, u"3,450"_s);
        const Shown c = show(2);
        QCOMPARE(c.slipNo, u"100003"_s);
        QCOMPARE(c.totalAmount, u"1,200"_s);
    }

    // Without the slip-number check the key is field 0; with it, the slip number (field 18) alone. (Each slip of the
    // field-0 keys has a number of its own: slips of one number in two places are refused.)
    void slipKeys_data() {
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("lastNumber"); // the slip number of the third line
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("field 0") << 0 << u"2"_s << QList<int>{2, 1};
        QTest::newRow("slip number") << 1 << u"1"_s << QList<int>{3};
    }
    void slipKeys() {
        QFETCH(int, check);
        QFETCH(QString, lastNumber);
        QFETCH(QList<int>, lines);
        slipmodel::state().LayOutHeader.DenpyouNoCheck = check;
        const QString path = csv(u"k.csv"_s, {eLine(u"1"_s, u"X"_s, u"g1"_s, u"1"_s, u"1"_s, u"A"_s),
                                              eLine(u"1"_s, u"X"_s, u"g2"_s, u"1"_s, u"1"_s, u"A"_s),
                                              eLine(lastNumber, u"X"_s, u"g3"_s, u"1"_s, u"1"_s, u"B"_s)});
        QVERIFY(read({path}));
        QCOMPARE(slipmodel::state().ReadSlipCount, lines.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lineCount(i), lines[i]);
    }

    // The key column counts an unused item's column only with dummy columns.
    void keyColumnWithUnusedItem() {
        layOutList().Items[5].UseFlag = 0;
        const qint16 number = slipmodel::slipNumberItemOf(6);
        datafiles::ReadLayout layout = layoutOf(6);
        layout.header.LayOutStyle = 0;
        layout.header.DummyColumnOn = 0;
        QCOMPARE(datafiles::csvColumnOfItem(layout, number), 17);
        layout.header.DummyColumnOn = -1;
        QCOMPARE(datafiles::csvColumnOfItem(layout, number), 18);
    }

    // Style 1: HD, MD, MD, FD, HD, MD give two slips; a detail record before the first header is stored nowhere.
    void styleOneCsv() {
        slipmodel::state().LayOutHeader.LayOutStyle = 1;
        slipmodel::state().DataLayOutItemLists(6, 1).FooterPresent = -1;
        QStringList hd = fieldsWith(20, {{0, u"HD"_s}, {1, u"見本"_s}, {18, u"555"_s}});
        QStringList hd2 = fieldsWith(20, {{0, u"HD"_s}, {1, u"見本"_s}, {18, u"556"_s}});
        QStringList md = fieldsWith(14, {{0, u"MD"_s}, {5, u"品"_s}, {7, u"2"_s}, {8, u"10"_s}});
        QStringList fd = fieldsWith(10, {{0, u"FD"_s}, {1, u"摘要"_s}});
        // Under 「フッター部データ有り」 every slip has its footer: the second's says nothing.
        QStringList fd2 = fieldsWith(10, {{0, u"FD"_s}});
        const QString path = csv(u"s1.csv"_s, {md.join(u','), hd.join(u','), md.join(u','), md.join(u','),
                                               fd.join(u','), hd2.join(u','), md.join(u','), fd2.join(u',')});
        QVERIFY(read({path}));
        QCOMPARE(slipmodel::state().ReadSlipCount, 2);
        QCOMPARE(lineCount(0), 2);
        QCOMPARE(lineCount(1), 1);
        show(0);
        QCOMPARE(head2(0), u"摘要"_s);
        QCOMPARE(head1(17), u"555"_s);
        QCOMPARE(detail(2, 5), u"品"_s);
        QCOMPARE(detail(2, 9), u"20"_s);
        show(1);
        QCOMPARE(head2(0), QString());
    }

    // Fixed-length records of 128 bytes, style 0: slips split where the record mark changes.
    void fixedLengthStyleZero() {
        slipmodel::SlipModelState& s = slipmodel::state();
        s.LayOutHeader.DataFileKind = 1;
        s.LayOutHeader.RecordSizeKind = 0;
        s.LayOutHeader.LineEndKind = 1;
        slipmodel::DataLayOutItemList& list = layOutList();
        auto place = [&list](int item, int start, int length) {
            list.Items[item].StartPos = qint16(start);
            list.Items[item].Length = qint16(length);
        };
        place(0, 1, 6);    // the slip key
        place(18, 1, 6);   // slip number
        place(1, 7, 10);   // customer
        place(24, 17, 10); // goods
        place(26, 27, 4);  // quantity
        place(27, 31, 6);  // unit price
        list.Items[26].NumericItem = -1;
        list.Items[27].NumericItem = -1;
        auto record = [](const char* key, const char* customer, const char* goods, const char* qty, const char* price) {
            QByteArray r = QByteArray(key).leftJustified(6) + QByteArray(customer).leftJustified(10) +
                           QByteArray(goods).leftJustified(10) + QByteArray(qty).rightJustified(4, '0') +
                           QByteArray(price).rightJustified(6, '0');
            return r.leftJustified(128) + "\r\n";
        };
        const QString path = file(u"f.dat"_s, record("000001", "CUST-A", "APPLE", "3", "100") +
                                                  record("000001", "CUST-A", "PEAR", "2", "50") +
                                                  record("000002", "CUST-B", "PLUM", "1", "70"));
        QVERIFY(read({path}));
        QCOMPARE(s.ReadSlipCount, 2);
        QCOMPARE(lineCount(0), 2);
        show(0);
        QCOMPARE(head1(1), u"CUST-A"_s);
        QCOMPARE(detail(2, 5), u"PEAR"_s);
        QCOMPARE(head2(6), u"400"_s);
        show(1);
        QCOMPARE(head1(17), u"000002"_s);
        QCOMPARE(head2(6), u"70"_s);
    }

    // Fixed-length records of layout style 1 in every record size, with and without separators: a header record
    // (of kinds 3 and 4 twice the size of the others) starts a slip, detail records fill its lines, a footer
    // record its footer.
    void fixedLengthStyleOne_data() {
        QTest::addColumn<int>("recordSizeKind");
        QTest::addColumn<int>("lineEndKind");
        QTest::newRow("256-byte header, 128-byte records, CR LF") << 3 << 1;
        QTest::newRow("128-byte header, 64-byte records, LF") << 4 << 2;
        QTest::newRow("256-byte header, 128-byte records, no separator") << 3 << 0;
        QTest::newRow("128 bytes, no separator") << 0 << 0;
        QTest::newRow("256 bytes, CR LF") << 1 << 1;
        QTest::newRow("64 bytes, LF") << 2 << 2;
        QTest::newRow("text lines, CR LF") << 5 << 1;
    }
    void fixedLengthStyleOne() {
        QFETCH(int, recordSizeKind);
        QFETCH(int, lineEndKind);
        const FixedLengthEFormat f{recordSizeKind, lineEndKind};
        f.applyLayout();
        const QString path =
            file(u"s1.dat"_s, f.header(u"1000001"_s, u"見本百貨店"_s, u"新宿店"_s) + f.detail(u"りんご"_s, 10, 12000) +
                                  f.detail(u"みかん"_s, 5, 8000) + f.footer(u"至急"_s) +
                                  f.header(u"1000002"_s, u"見本ストア"_s, u"渋谷店"_s) +
                                  f.detail(u"ぶどう"_s, 3, 45000) + f.footer(QString()));
        QVERIFY(read({path}));
        slipmodel::SlipModelState& s = slipmodel::state();
        QCOMPARE(s.ReadSlipCount, 2);
        QCOMPARE(lineCount(0), 2);
        QCOMPARE(lineCount(1), 1);
        const Shown a = show(0);
        QCOMPARE(a.customer, u"見本百貨店"_s);
        QCOMPARE(a.slipNo, u"1000001"_s);
        QCOMPARE(head1(16), u"新宿店"_s);
        QCOMPARE(a.goods1, u"りんご"_s);
        QCOMPARE(detail(1, 7), u"10"_s);
        QCOMPARE(detail(1, 8), u"120.00"_s);
        QCOMPARE(a.amount1, u"1,200"_s);
        QCOMPARE(detail(2, 5), u"みかん"_s);
        QCOMPARE(detail(2, 9), u"400"_s);
        QCOMPARE(detail(3, 5), QString());
        QCOMPARE(a.totalQty, u"15"_s);
        QCOMPARE(a.totalAmount, u"1,600"_s);
        QCOMPARE(head2(0), u"至急"_s);
        const Shown b = show(1);
        QCOMPARE(b.customer, u"見本ストア"_s);
        QCOMPARE(b.slipNo, u"1000002"_s);
        QCOMPARE(head1(16), u"渋谷店"_s);
        QCOMPARE(b.goods1, u"ぶどう"_s);
        QCOMPARE(b.amount1, u"1,350"_s);
        QCOMPARE(b.totalQty, u"3"_s);
        QCOMPARE(b.totalAmount, u"1,350"_s);
        QCOMPARE(head2(0), QString());
        QCOMPARE(b.fileNo, 1);
    }

    // Fixed-length records whose values their boxes would not take as they stand: a shipping date that is no date,
    // a quantity that is no number, a unit price with more decimals than its box. The slip is neither stored nor
    // shown; the file's other slip is, and one message names the record, the item and the value as read.
    void fixedLengthValuesRefuseTheirSlips_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("said");
        QTest::newRow("date 2026/02/29") << u"2026/02/29"_s << u"0010"_s
                                         << u"1 件目のレコードの「出荷日」の値「2026/02/29」は日付ではありません。"_s;
        QTest::newRow("date 2026/13/45") << u"2026/13/45"_s << u"0010"_s
                                         << u"1 件目のレコードの「出荷日」の値「2026/13/45」は日付ではありません。"_s;
        QTest::newRow("quantity 3X") << u"2026/12/01"_s << u"3X  "_s
                                     << u"2 件目のレコードの「数量」の値「3X」は数値ではありません。"_s;
        QTest::newRow("full-width quantity") << u"2026/12/01"_s << u"１０"_s << QString();
        QTest::newRow("no date") << QString() << u"0010"_s << QString();
    }
    void fixedLengthValuesRefuseTheirSlips() {
        QFETCH(QString, date);
        QFETCH(QString, quantity);
        QFETCH(QString, said);
        const FixedLengthEFormat f;
        f.applyLayout();
        slipmodel::DataLayOutItem& dateItem = slipmodel::state().DataLayOutItemLists(6, 1).Items[8];
        dateItem.StartPos = 40;
        dateItem.Length = 10;
        QByteArray apples = f.detail(u"りんご"_s, 10, 12000);
        apples.replace(22, 4, platform::text::toCp932(quantity));
        const QString path = file(
            u"values.dat"_s, f.record(f.headerSize(), "HD", {{3, u"1000001"_s}, {10, u"見本"_s}, {40, date}}) + apples +
                                 f.footer(QString()) + f.header(u"1000002"_s, u"見本ストア"_s, u"渋谷店"_s) +
                                 f.detail(u"ぶどう"_s, 3, 45000) + f.footer(QString()));
        platform::dialogs::clearShownMessages();
        QVERIFY(read({path}));
        const QList<platform::dialogs::MessageRecord> shown = platform::dialogs::shownMessages();
        if (said.isEmpty()) {
            QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
            QCOMPARE(slipmodel::state().ReadSlipCount, 2);
            const Shown a = show(0);
            QCOMPARE(a.slipNo, u"1000001"_s);
            QCOMPARE(head1(7), date);
            QCOMPARE(detail(1, 7), u"10"_s);
            QCOMPARE(a.amount1, u"1,200"_s);
            return;
        }
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.contains(path + u"\r\n　データファイルの "_s + said +
                                             u"この行を含む 1 件目の伝票（伝票番号 1000001）は読み込みません。"_s),
                 qPrintable(shown.first().text));
        QCOMPARE(slipmodel::state().ReadSlipCount, 1);
        QCOMPARE(show(0).slipNo, u"1000002"_s);
    }

    // A file that cannot be opened or holds no slip adds nothing; the next file's slips carry its number.
    void filesWithoutSlips() {
        const QString empty = csv(u"empty.csv"_s, {QString(), u"   "_s});
        const QString good = csv(u"good.csv"_s, {eLine(u"9"_s, u"C"_s, u"g"_s, u"1"_s, u"5"_s)});
        QVERIFY(read({dir_.filePath(u"missing.csv"_s), empty, good}));
        QCOMPARE(slipmodel::state().ReadSlipCount, 1);
        QCOMPARE(show(0).fileNo, 3);
    }

    // As many detail lines as the slip has: no line is left for the blank-line texts; five lines leave line 6 for
    // them.
    void blankLineTexts_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("text");
        QTest::newRow("five lines") << 5 << u"以下余白"_s;
        QTest::newRow("six lines") << 6 << QString();
    }
    void blankLineTexts() {
        QFETCH(int, lines);
        QFETCH(QString, text);
        slipmodel::DataLayOutHeader& h = slipmodel::state().LayOutHeader;
        h.BlankLineTextOn = -1;
        h.BlankLineText[0] = u"以下余白"_s;
        h.BlankLineText[1] = u"X"_s;
        QStringList content;
        for (int i = 1; i <= lines; ++i)
            content << eLine(u"1"_s, u"C"_s, u"g"_s + QString::number(i), u"1"_s, u"1"_s);
        QVERIFY(read({csv(u"b.csv"_s, content)}));
        // The blank-line texts fill line 6, which then counts as a line of the slip.
        QCOMPARE(lineCount(0), 6);
        show(0);
        QCOMPARE(detail(6, 1), text);
        QCOMPARE(detail(6, 5), lines == 5 ? QString() : u"g6"_s);
    }

    // A layout of a file kind no source reads refuses each file by name; no file reads nothing and says nothing.
    void nothingToRead_data() {
        QTest::addColumn<int>("fileKind");
        QTest::addColumn<int>("files");
        QTest::newRow("damaged file kind") << 2 << 2;
        QTest::newRow("no files") << 0 << 0;
    }
    void nothingToRead() {
        QFETCH(int, fileKind);
        QFETCH(int, files);
        slipmodel::state().LayOutHeader.DataFileKind = fileKind;
        QStringList names;
        for (int f = 0; f < files; ++f)
            names << csv(u"n%1.csv"_s.arg(f), {eLine(u"1"_s, u"C"_s, u"g"_s, u"1"_s, u"1"_s)});
        platform::dialogs::clearShownMessages();
        QVERIFY(windowRead(slipwindow::form1(), names));
        QCOMPARE(slipmodel::state().ReadSlipCount, 0);
        QVERIFY(!slipmodel::state().ReadSlipBuffer.isAllocated());
        const QList<platform::dialogs::MessageRecord> shown = platform::dialogs::shownMessages();
        QCOMPARE(shown.size(), files);
        for (int f = 0; f < files; ++f) {
            QCOMPARE(shown[f].text, u"データレイアウトのファイルの種類または形式が読み込めるものではないため、"
                                    u"データファイルを読み込みません。\r\n"_s +
                                        names[f]);
            QCOMPARE(shown[f].icon, int(platform::dialogs::vbExclamation));
        }
    }

    // The window's read of a file named in the dialog refuses a link at its name that another user made, with the
    // read's message for links; a link of the user's own is followed. A file found by a listing follows no link.
    void linkAtTheFileRead_data() {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("anotherUsersLink");
        QTest::addColumn<int>("slips");
        QTest::newRow("named, the user's own link") << false << false << 1;
        QTest::newRow("named, another user's link") << false << true << 0;
        QTest::newRow("listed, the user's own link") << true << false << 0;
    }
    void linkAtTheFileRead() {
        QFETCH(bool, listed);
        QFETCH(bool, anotherUsersLink);
        QFETCH(int, slips);
        if (anotherUsersLink && ::geteuid() != 0)
            QSKIP("another user's link needs the superuser");
        const QString target = csv(u"private.csv"_s, {eLine(u"1"_s, u"C"_s, u"g"_s, u"1"_s, u"1"_s)});
        const QString link = dir_.filePath(u"orders.csv"_s);
        QFile::remove(link);
        QVERIFY(QFile::link(target, link));
        if (anotherUsersLink)
            QVERIFY(::lchown(QFile::encodeName(link).constData(), 65534, 65534) == 0);
        platform::dialogs::clearShownMessages();
        QVERIFY(read({link}, false, listed));
        QCOMPARE(slipmodel::state().ReadSlipCount, slips);
        if (slips == 0) {
            QCOMPARE(platform::dialogs::shownMessages().size(), 1);
            QCOMPARE(platform::dialogs::shownMessages().first().text,
                     u"次のファイルはリンクのため読み込みません。\r\n"_s + link);
            QCOMPARE(platform::dialogs::shownMessages().first().icon, int(platform::dialogs::vbExclamation));
        } else {
            QVERIFY(platform::dialogs::shownMessages().isEmpty());
        }
    }

    // The progress texts in the order the read shows them, each centred in the progress box and followed by a
    // turn of the message loop: pass 1 counts the slips finished so far, pass 2 the slips stored against the
    // file's count; the last slip of a file shows none. A second file of two slips after one of three shows 4/2.
    // Meanwhile the window's read-file labels name the file of the slip it shows. At the pace of the window a read
    // that takes less than its turn interval shows only its first text.
    void progressTexts_data() {
        QTest::addColumn<bool>("fixedLength");
        QTest::addColumn<int>("interval");
        QTest::newRow("CSV, every slip") << false << 0;
        QTest::newRow("fixed-length records, every slip") << true << 0;
        QTest::newRow("CSV, once an hour") << false << 3600 * 1000;
        QTest::newRow("fixed-length records, once an hour") << true << 3600 * 1000;
    }
    void progressTexts() {
        QFETCH(bool, fixedLength);
        QFETCH(int, interval);
        const int windowInterval = platform::ui::app().loopTurnInterval();
        platform::ui::app().setLoopTurnInterval(interval);
        const auto restore = qScopeGuard([windowInterval] { platform::ui::app().setLoopTurnInterval(windowInterval); });
        QStringList files;
        if (fixedLength) {
            const FixedLengthEFormat f;
            f.applyLayout();
            QByteArray first, second;
            for (int slip = 1; slip <= 3; ++slip)
                first += f.header(QString::number(slip), u"C"_s, u"S"_s) + f.detail(u"g"_s, 1, 100) + f.footer({});
            for (int slip = 4; slip <= 5; ++slip)
                second += f.header(QString::number(slip), u"C"_s, u"S"_s) + f.detail(u"g"_s, 1, 100) + f.footer({});
            files = QStringList{file(u"p1.dat"_s, first), file(u"p2.dat"_s, second)};
        } else {
            QStringList first, second;
            for (int slip = 1; slip <= 3; ++slip)
                first << eLine(QString::number(slip), u"C"_s, u"g"_s, u"1"_s, u"1"_s);
            for (int slip = 4; slip <= 5; ++slip)
                second << eLine(QString::number(slip), u"C"_s, u"g"_s, u"1"_s, u"1"_s);
            files = QStringList{csv(u"p1.csv"_s, first), csv(u"p2.csv"_s, second)};
        }
        // As the read command shows the box around a read.
        platform::ui::PictureBox& box = slipwindow::form1().Picture1;
        box.cls();
        box.setVisible(true);
        QStringList shown, labels;
        QString placement;
        platform::ui::app().setDoEventsHook([&] {
            QStringList texts;
            for (const platform::ui::DrawOp& op : box.drawing()) {
                if (const auto* t = std::get_if<platform::ui::DrawText>(&op)) {
                    texts << t->text;
                    const double left = t->x;
                    const double right = box.scaleWidth() - t->x - box.textWidth(t->text);
                    const double top = t->y;
                    const double bottom = box.scaleHeight() - t->y - box.textHeight(t->text);
                    if (std::abs(left - right) > 1.0 || std::abs(top - bottom) > 1.0)
                        placement += t->text + u" off centre; "_s;
                }
            }
            shown << texts.join(u'|');
            // The read-file labels of the slip on the window at that moment.
            slipwindow::Form1& form = slipwindow::form1();
            const int hk = slipwindow::Form1::headerKindOf(6);
            const platform::ui::Label& title = *form.ReadFileTitleLabel[hk];
            labels << (title.visible() ? title.caption() + u' ' + form.ReadFileNameLabel[hk]->caption() : QString());
        });
        const bool done = read(files);
        platform::ui::app().setDoEventsHook(nullptr);
        QVERIFY(done);
        QCOMPARE(slipmodel::state().ReadSlipCount, 5);
        const QString p = u"データ読み込み中"_s;
        QVERIFY2(placement.isEmpty(), qPrintable(placement));
        if (interval > 0) {
            QCOMPARE(shown, QStringList{p + u"(1)"_s});
            QCOMPARE(labels, QStringList{QString()});
            return;
        }
        QCOMPARE(shown, (QStringList{p + u"(1)"_s, p + u"(2)"_s, p + u"(1/3)"_s, p + u"(2/3)"_s, p + u"(1)"_s,
                                     p + u"(4/2)"_s}));
        // Pass 2 shows each slip with the file it comes from; pass 1 leaves the window as it was.
        const QString first = u"読込ファイル名(1) "_s + QFileInfo(files[0]).fileName();
        const QString second = u"読込ファイル名(2) "_s + QFileInfo(files[1]).fileName();
        QCOMPARE(labels, (QStringList{QString(), QString(), first, first, first, second}));
    }

    // A data file changed by another program while its slips are counted: its slips were counted in bytes that
    // are no longer there, so none of it is stored, whatever its name stands for now (a file put in its place, new
    // bytes, also of the same length, nothing), and a message names it. The field array holds the last line the
    // count split.
    void fileChangedWhileCounted_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("said");
        const QString changed = u"データファイルが読み込み中に変更されました。1 件目の伝票から後は読み込みません。"_s;
        QTest::newRow("replaced by another file") << u"replaced"_s << changed;
        QTest::newRow("rewritten in place") << u"rewritten"_s << changed;
        QTest::newRow("rewritten, same length") << u"same length"_s << changed;
        QTest::newRow("emptied") << u"emptied"_s << changed;
        QTest::newRow("removed") << u"removed"_s << u"データファイルが見つかりません。"_s;
    }
    void fileChangedWhileCounted() {
        QFETCH(QString, change);
        QFETCH(QString, said);
        QStringList before, after;
        for (const QString& slipNo : {u"1"_s, u"2"_s, u"3"_s})
            before << eLine(slipNo, u"C"_s, u"g"_s, u"1"_s, u"1"_s);
        for (const QString& slipNo : {u"7"_s, u"8"_s, u"9"_s})
            after << eLine(slipNo, u"C"_s, u"g"_s, u"1"_s, u"1"_s);
        if (change != u"same length")
            after.removeLast();
        const QString good = csv(u"good.csv"_s, {eLine(u"9"_s, u"C"_s, u"g"_s, u"1"_s, u"1"_s)});
        const QString changing = csv(u"changing.csv"_s, before);
        bool changed = false;
        // The first pause of the read is in the changing file's count, after its second slip (the good file has
        // one slip).
        platform::ui::app().setDoEventsHook([&] {
            if (std::exchange(changed, true))
                return;
            if (change == u"replaced") {
                const QString other = csv(u"other.csv"_s, after);
                QCOMPARE(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(changing).constData()), 0);
            } else if (change == u"rewritten") {
                csv(u"changing.csv"_s, after);
            } else if (change == u"same length") {
                const qint64 size = QFileInfo(changing).size();
                const QDateTime modified = QFileInfo(changing).lastModified();
                csv(u"changing.csv"_s, after);
                // Written a second later, as a file system with a coarse clock would tell it too.
                QFile rewritten(changing);
                QVERIFY(rewritten.open(QIODevice::ReadWrite));
                QVERIFY(rewritten.setFileTime(modified.addSecs(1), QFileDevice::FileModificationTime));
                QCOMPARE(QFileInfo(changing).size(), size);
            } else if (change == u"emptied") {
                file(u"changing.csv"_s, QByteArray());
            } else {
                QVERIFY(QFile::remove(changing));
            }
        });
        platform::dialogs::clearShownMessages();
        const bool done = read({good, changing});
        platform::ui::app().setDoEventsHook(nullptr);
        QVERIFY(changed);
        QVERIFY(done);
        QVERIFY(!dataFileHeldOpen(dir_.path()));
        QCOMPARE(slipmodel::state().ReadSlipCount, 1);
        QCOMPARE(slipmodel::state().ReadSlipBuffer.ubound(), 0);
        QCOMPARE(show(0).slipNo, u"9"_s);
        const QList<platform::dialogs::MessageRecord> shown = platform::dialogs::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, said + u"\r\n"_s + changing);
        QCOMPARE(shown.first().icon, int(platform::dialogs::vbExclamation));
    }

    // A file another program appends to while it is read, its last line cut between two writes (the half line
    // would give its slip a quantity of 1 instead of 10 and no price): appended to between the count and the
    // build of its slips, none of it is stored, and a message names the file and the first slip not read; appended to
    // while its slips are built, the slips before the half line are, the half line's slip is refused as the file
    // read ended inside it, naming the line, and once the read is done with the file a message says that it changed
    // after its count, with the slips counted and read. A file that is complete reads whole, also when its last line
    // has no line end.
    void fileAppendedWhileRead_data() {
        QTest::addColumn<int>("appendAtPause"); // the turn of the message loop at which the rest is appended
        QTest::addColumn<QStringList>("slipNos");
        QTest::addColumn<QStringList>("said");
        const QString changed = u"データファイルが読み込み中に変更されました。"_s;
        QTest::newRow("between the count and the build")
            << 1 << QStringList{u"9"_s} << QStringList{changed + u"1 件目の伝票から後は読み込みません。"_s};
        QTest::newRow("while its slips are built")
            << 2 << QStringList{u"9"_s, u"1"_s}
            << QStringList{
                   u"データファイルの 2 行目は項目が 27 個しかないまま、行末なしでファイルが終わっています（デー"_s
                   u"タレイアウトが読む項目は 42 個です。ほかのプログラムがまだ書き込み中ではありませんか）。こ"_s
                   u"の行を含む 2 件目の伝票（伝票番号 2）は読み込みません。"_s,
                   u"データファイルが、伝票を数えた後に変更されました（大きさか更新日時が変わりました）。数えた"_s
                   u"伝票は 2 件目の伝票（伝票番号 2）までの 2 件で、そのうち読み込んだのは 1 件です。その後に"_s
                   u"書き込まれた分は読み込んでいません。"_s};
        QTest::newRow("complete, without a last line end") << 0 << QStringList{u"9"_s, u"1"_s, u"2"_s} << QStringList();
    }
    void fileAppendedWhileRead() {
        QFETCH(int, appendAtPause);
        QFETCH(QStringList, slipNos);
        QFETCH(QStringList, said);
        const QString good = csv(u"good.csv"_s, {eLine(u"9"_s, u"C"_s, u"g"_s, u"1"_s, u"1"_s)});
        const QByteArray first = csvLine(fieldsWith(42, {{18, u"1"_s}, {24, u"g"_s}, {26, u"1"_s}, {27, u"1"_s}}));
        const QByteArray last = csvLine(fieldsWith(42, {{18, u"2"_s}, {24, u"g"_s}, {26, u"10"_s}, {27, u"120"_s}}));
        // The first write ends in the middle of the quantity.
        const qsizetype cut = last.indexOf(",10,") + 2;
        const QString growing = file(u"growing.csv"_s, first + "\r\n" + (appendAtPause > 0 ? last.left(cut) : last));
        // The message loop's first turn comes in the growing file's count (the good file has one slip), its second
        // once the growing file's first slip is stored: a turn at every step.
        const int windowInterval = platform::ui::app().loopTurnInterval();
        platform::ui::app().setLoopTurnInterval(0);
        const auto restore = qScopeGuard([windowInterval] { platform::ui::app().setLoopTurnInterval(windowInterval); });
        int pauses = 0;
        platform::ui::app().setDoEventsHook([&] {
            if (++pauses != appendAtPause)
                return;
            QFile writer(growing);
            QVERIFY(writer.open(QIODevice::Append));
            QCOMPARE(writer.write(last.mid(cut) + "\r\n"), last.size() - cut + 2);
        });
        platform::dialogs::clearShownMessages();
        const bool done = read({good, growing});
        platform::ui::app().setDoEventsHook(nullptr);
        QVERIFY(done);
        QVERIFY(pauses >= appendAtPause);
        QVERIFY(!dataFileHeldOpen(dir_.path()));
        QCOMPARE(slipmodel::state().ReadSlipCount, slipNos.size());
        QCOMPARE(slipmodel::state().ReadSlipBuffer.ubound(), slipNos.size() - 1);
        QStringList stored;
        for (int n = 0; n < slipNos.size(); ++n)
            stored << show(n).slipNo;
        QCOMPARE(stored, slipNos);
        if (slipNos.size() == 3)
            QCOMPARE(show(2).amount1, u"1,200"_s);
        QStringList shown;
        for (const platform::dialogs::MessageRecord& message : platform::dialogs::shownMessages())
            shown << message.text;
        QStringList expected;
        for (const QString& text : std::as_const(said))
            expected << text + u"\r\n"_s + growing;
        // The slip refused for its cut line is named again in the read's last message.
        if (said.size() > 1)
            expected << refusedSlipsSummary(growing, said.mid(0, 1));
        QCOMPARE(shown, expected);
    }

    // A line whose quote is never closed (its split has taken the rest of the line into one field) refuses the
    // slip it belongs to, by its key read with that quote as a plain character: a message names the file, the
    // line and the slip's place in the file. The other slips are stored in order without a gap, the read-slip
    // count is the number stored.
    void openQuoteRefusesItsSlip_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("slipNos");
        QTest::addColumn<QStringList>("said");
        const QString a1 = eLine(u"1"_s, u"見本百貨店"_s, u"りんご"_s, u"10"_s, u"120"_s);
        const QString a2 = eLine(u"1"_s, u"見本百貨店"_s, u"みかん"_s, u"5"_s, u"80"_s);
        const QString b1 = eLine(u"2"_s, u"見本ストア"_s, u"ぶどう"_s, u"3"_s, u"450"_s);
        const QString c1 = eLine(u"3"_s, u"見本マート"_s, u"いちご"_s, u"2"_s, u"600"_s);
        const QString inchMark = eLine(u"1"_s, u"見本百貨店"_s, u"りんご5\""_s, u"10"_s, u"120"_s);
        const QString keySwallowed = eLine(u"1"_s, u"\"見本百貨店"_s, u"りんご"_s, u"10"_s, u"120"_s);
        const QString badC = eLine(u"3"_s, u"見本マート"_s, u"いち\"ご"_s, u"2"_s, u"600"_s);
        // The slip named by its place in the file and its number (伝票番号).
        const auto said = [](int line, int slip, int number) {
            return u"データファイルの %1 行目で引用符（\"）が閉じていません。この行を含む %2 件目の伝票（伝票番号 "
                   u"%3）は読み込みま"
                   u"せん。"_s.arg(line)
                       .arg(slip)
                       .arg(number);
        };
        QTest::newRow("a stray inch mark in the first line")
            << QStringList{inchMark, a2, b1, c1} << QStringList{u"2"_s, u"3"_s} << QStringList{said(1, 1, 1)};
        QTest::newRow("a quote never closed before the slip number")
            << QStringList{keySwallowed, a2, b1, c1} << QStringList{u"2"_s, u"3"_s} << QStringList{said(1, 1, 1)};
        QTest::newRow("in a slip's second line")
            << QStringList{b1, a1, inchMark, c1} << QStringList{u"2"_s, u"3"_s} << QStringList{said(3, 2, 1)};
        QTest::newRow("in the last line")
            << QStringList{a1, a2, b1, badC} << QStringList{u"1"_s, u"2"_s} << QStringList{said(4, 3, 3)};
        QTest::newRow("in two slips") << QStringList{inchMark, a2, b1, badC} << QStringList{u"2"_s}
                                      << QStringList{said(1, 1, 1), said(4, 3, 3)};
        QTest::newRow("closed ones only")
            << QStringList{eLine(u"1"_s, u"\"見本,百貨店\""_s, u"\"りんご5\"\"\""_s, u"10"_s, u"120"_s), b1}
            << QStringList{u"1"_s, u"2"_s} << QStringList();
    }
    void openQuoteRefusesItsSlip() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, slipNos);
        QFETCH(QStringList, said);
        const QString path = csv(u"q.csv"_s, lines);
        platform::dialogs::clearShownMessages();
        QVERIFY(read({path}));
        slipmodel::SlipModelState& s = slipmodel::state();
        QCOMPARE(s.ReadSlipCount, slipNos.size());
        QCOMPARE(s.ReadSlipBuffer.ubound(), slipNos.size() - 1);
        QStringList stored;
        for (int n = 0; n < slipNos.size(); ++n) {
            const Shown slip = show(n);
            stored << slip.slipNo;
            // The one quote a slip holds is the inch mark its line doubled inside quotes.
            const bool inchMarkSent = QTest::currentDataTag() == u"closed ones only"_s && n == 0;
            QVERIFY2((inchMarkSent || !slip.goods1.contains(u'"')) && !slip.goods1.contains(u','),
                     qPrintable(slip.goods1));
            QCOMPARE(slip.fileNo, 1);
        }
        QCOMPARE(stored, slipNos);
        QStringList shown;
        for (const platform::dialogs::MessageRecord& m : platform::dialogs::shownMessages()) {
            shown << m.text;
            QCOMPARE(m.icon, int(platform::dialogs::vbExclamation));
        }
        QStringList expected;
        for (const QString& text : std::as_const(said))
            expected << text + u"\r\n"_s + path;
        // The read's last message names them all again.
        if (!said.isEmpty())
            expected << refusedSlipsSummary(path, said);
        QCOMPARE(shown, expected);
        if (QTest::currentDataTag() == u"closed ones only"_s) {
            show(0);
            QCOMPARE(head1(1), u"見本,百貨店"_s);
            QCOMPARE(detail(1, 5), u"りんご5\""_s);
            QCOMPARE(detail(1, 9), u"1,200"_s);
        }
    }

    // Layout style 1: a line of the slip with its quote never closed refuses the slip open at it, also when the
    // quote hides its mark; before the first header it is refused alone.
    void openQuoteStyleOne() {
        slipmodel::state().LayOutHeader.LayOutStyle = 1;
        const auto line = [](std::initializer_list<std::pair<int, QString>> set) {
            return fieldsWith(20, set).join(u',');
        };
        const QString hd1 = line({{0, u"HD"_s}, {18, u"1"_s}});
        const QString hd2 = line({{0, u"HD"_s}, {18, u"2"_s}});
        const QString hd3 = line({{0, u"HD"_s}, {18, u"3"_s}});
        const QString md = line({{0, u"MD"_s}, {5, u"品"_s}, {7, u"2"_s}, {8, u"10"_s}});
        const QString hiddenMark = line({{0, u"\"MD"_s}, {5, u"品"_s}});
        const QString badDetail = line({{0, u"MD"_s}, {5, u"品\""_s}});
        const QString path = csv(u"q1.csv"_s, {badDetail, hd1, md, hiddenMark, hd2, md, badDetail, md, hd3, md});
        platform::dialogs::clearShownMessages();
        QVERIFY(read({path}));
        QCOMPARE(slipmodel::state().ReadSlipCount, 1);
        QCOMPARE(show(0).slipNo, u"3"_s);
        QCOMPARE(lineCount(0), 1);
        const QString open = u"で引用符（\"）が閉じていません。"_s;
        QStringList shown;
        for (const platform::dialogs::MessageRecord& m : platform::dialogs::shownMessages())
            shown << m.text;
        const QStringList slips{
            u"データファイルの 4 行目"_s + open + u"この行を含む 1 件目の伝票（伝票番号 1）は読み込みません。"_s,
            u"データファイルの 7 行目"_s + open + u"この行を含む 2 件目の伝票（伝票番号 2）は読み込みません。"_s};
        QCOMPARE(shown, (QStringList{u"データファイルの 1 行目"_s + open + u"この行は読み込みません。\r\n"_s + path,
                                     slips[0] + u"\r\n"_s + path, slips[1] + u"\r\n"_s + path,
                                     refusedSlipsSummary(path, slips)}));
    }

    // Seven slips, four refused in different ways: three for a value of theirs, one for more lines than the form
    // holds, which the window says at once as well. The window's message at the read's end counts and names all four,
    // as the batch run names them, each on its line.
    void everyRefusedSlipSummed() {
        QStringList lines;
        const auto slip = [&lines](int n, int count, const QString& qty, const QString& price) {
            for (int i = 0; i < count; ++i)
                lines << eLine(QString::number(100000 + n), u"見本"_s, u"品"_s, i == 0 ? qty : u"1"_s,
                               i == 0 ? price : u"10"_s);
        };
        slip(1, 1, u"1"_s, u"10"_s);
        slip(2, 2, u"abc"_s, u"10"_s);
        slip(3, 1, u"1"_s, u"10"_s);
        slip(4, 1, u"1"_s, u"10000000"_s);
        slip(5, 7, u"1"_s, u"10"_s);
        slip(6, 1, u"1"_s, u"10"_s);
        slip(7, 1, u"1.5"_s, u"10"_s);
        const QString path = csv(u"seven.csv"_s, lines);
        const QList<int> refused{2, 4, 5, 7};
        const QString tooMany =
            u"データファイルの 12 行目は 7 行目の明細で、伝票の明細行（6 行）を超えます。この行を含む 5 件目の伝票"
            u"（伝票番号 100005）は読み込みません。"_s;
        for (const bool batch : {false, true}) {
            QString said;
            QVERIFY(readSaying({path}, batch, said));
            QCOMPARE(slipmodel::state().ReadSlipCount, 3);
            const QList<platform::dialogs::MessageRecord> shown = platform::dialogs::shownMessages();
            if (batch) {
                QVERIFY(shown.isEmpty());
                const QStringList errors = said.split(u'\n', Qt::SkipEmptyParts);
                QCOMPARE(errors.size(), refused.size());
                for (qsizetype i = 0; i < refused.size(); ++i)
                    QVERIFY2(errors[i].contains(u"伝票番号 %1）は読み込みません。"_s.arg(100000 + refused[i])),
                             qPrintable(said));
                QVERIFY2(errors[2].contains(tooMany), qPrintable(errors[2]));
                continue;
            }
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.first().text, tooMany + u"\r\n"_s + path);
            const QString summary = shown.last().text;
            QVERIFY2(summary.startsWith(u"次の伝票は読み込みませんでした（4 件）。\r\n"_s), qPrintable(summary));
            QCOMPARE(summary.count(path), refused.size());
            for (const int n : refused)
                QCOMPARE(summary.count(u"伝票番号 %1）は読み込みません。"_s.arg(100000 + n)), 1);
            QVERIFY2(summary.contains(tooMany), qPrintable(summary));
            QCOMPARE(shown.last().icon, int(platform::dialogs::vbExclamation));
        }
    }

    // Layout style 1: the detail and footer records before the file's first header are refused in one message that
    // names their lines, in the window and in the batch run alike. Where the lines the layout skips
    // (先頭読み飛ばし行数) held a header, the message says so and what to set it to: one too high swallows the first
    // slip's header.
    void recordsBeforeTheFirstHeader_data() {
        QTest::addColumn<int>("skipLines");
        QTest::addColumn<QString>("marks");     // the file's lines: T a title line, H a header, M a detail, F a footer
        QTest::addColumn<QString>("words");     // what the records before the first header read are said as
        QTest::addColumn<QStringList>("slips"); // the numbers of the slips read (the headers count from 1)
        const QString ahead =
            u"データファイルの %1は最初のヘッダー「HD」より前の%2です。これらの行は読み込みません。"_s;
        const QString skipped =
            u"読込データ設定の「先頭読み飛ばし行数」が 2 のため、ヘッダー「HD」の 2 行目を読み飛ばし"
            u"ています（1 にすると、そこから読み込みます）。"_s;
        QTest::newRow("skip count one too high")
            << 2 << u"THMMMFHMF"_s << ahead.arg(u"3〜6 行目"_s, u"明細とフッター"_s) + skipped << QStringList{u"2"_s};
        QTest::newRow("one detail behind the header skipped")
            << 2 << u"THMHMF"_s
            << u"データファイルの 3 行目は最初のヘッダー「HD」より前の明細です。この行は読み込みません。"_s + skipped
            << QStringList{u"2"_s};
        QTest::newRow("twenty details before the first header")
            << 1 << u"T"_s + QString(20, u'M') + u"HMFHMF"_s << ahead.arg(u"2〜21 行目"_s, u"明細"_s)
            << QStringList{u"1"_s, u"2"_s};
    }
    void recordsBeforeTheFirstHeader() {
        QFETCH(int, skipLines);
        QFETCH(QString, marks);
        QFETCH(QString, words);
        QFETCH(QStringList, slips);
        slipmodel::state().LayOutHeader.LayOutStyle = 1;
        slipmodel::state().LayOutHeader.SkipLines = skipLines;
        slipmodel::state().DataLayOutItemLists(6, 1).FooterPresent = -1;
        QStringList lines;
        int headers = 0;
        for (const QChar mark : marks) {
            if (mark == u'T')
                lines << fieldsWith(20, {{0, u"区分"_s}}).join(u',');
            else if (mark == u'H')
                lines << fieldsWith(20, {{0, u"HD"_s}, {1, u"見本"_s}, {18, QString::number(++headers)}}).join(u',');
            else if (mark == u'M')
                lines << fieldsWith(14, {{0, u"MD"_s}, {5, u"品"_s}, {7, u"2"_s}, {8, u"10"_s}}).join(u',');
            else
                lines << fieldsWith(10, {{0, u"FD"_s}}).join(u',');
        }
        const QString path = csv(u"style1.csv"_s, lines);
        for (const bool batch : {false, true}) {
            QString said;
            QVERIFY(readSaying({path}, batch, said));
            QStringList numbers;
            for (int n = 0; n < slipmodel::state().ReadSlipCount; ++n)
                numbers << show(n).slipNo;
            QCOMPARE(numbers, slips);
            const QList<platform::dialogs::MessageRecord> shown = platform::dialogs::shownMessages();
            if (batch) {
                QVERIFY(shown.isEmpty());
                QCOMPARE(said, u"quillory: error: "_s + words + u": "_s + path + u"\n"_s);
            } else {
                QCOMPARE(shown.size(), 1);
                QCOMPARE(shown.first().text, words + u"\r\n"_s + path);
            }
        }
    }

    // A file whose records make no slip under the layout (data of the other layout style, marks that never open
    // a slip) is named in a message; the next file is read. A file without records (empty, blank lines only,
    // every line skipped) is named too, in the window and in the batch run alike: no slip of it was printed.
    void fileWithoutSlips_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("skipLines");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("said"); // followed by a line break and the file; empty: nothing said
        const QString e = eLine(u"1"_s, u"C"_s, u"g"_s, u"1"_s, u"1"_s);
        const QString wrongLayout =
            u"データファイルに伝票が見つかりません。データレイアウトがこのファイルに合っているか確かめて下さい。"_s;
        const QString noSlip = u"データファイルに伝票が見つかりません。"_s;
        for (const bool batch : {false, true}) {
            const char* run = batch ? "batch run" : "window";
            QTest::addRow("%s, style-0 data, style-1 layout", run)
                << 1 << 0 << QStringList{e, e} << batch << wrongLayout;
            QTest::addRow("%s, details before any header", run)
                << 1 << 0 << QStringList{u"MD,x"_s, u"FD,y"_s} << batch << wrongLayout;
            QTest::addRow("%s, blank lines", run) << 0 << 0 << QStringList{QString(), u"   "_s} << batch << noSlip;
            QTest::addRow("%s, empty", run) << 0 << 0 << QStringList() << batch << noSlip;
            QTest::addRow("%s, every line skipped", run)
                << 0 << 2 << QStringList{e, e} << batch
                << noSlip +
                       u"読込データ設定の「先頭読み飛ばし行数」が 2 のため、ファイルの 2 行すべてを読み飛ばしました。"_s;
        }
    }
    void fileWithoutSlips() {
        QFETCH(int, style);
        QFETCH(int, skipLines);
        QFETCH(QStringList, lines);
        QFETCH(bool, batch);
        QFETCH(QString, said);
        const QString none = lines.isEmpty() ? file(u"none.csv"_s, QByteArray()) : csv(u"none.csv"_s, lines);
        slipmodel::state().LayOutHeader.SkipLines = skipLines;
        slipmodel::state().LayOutHeader.LayOutStyle = style;
        // A file the layout reads one slip from, after the lines it skips.
        const QString slip = style == 1 ? fieldsWith(20, {{0, u"HD"_s}, {18, u"9"_s}}).join(u',')
                                        : eLine(u"9"_s, u"C"_s, u"g"_s, u"1"_s, u"5"_s);
        const QString good = csv(u"good.csv"_s, QStringList(skipLines, QString()) << slip);
        platform::dialogs::clearShownMessages();
        bool readAll = false;
        // The batch run says each refusal on a line of standard error, as the box says it, the file after it.
        const QByteArray batchLines = testsupport::standardErrorOf([&] {
            readAll = batch ? batchRead({none, good}) : read({none, good});
        });
        QVERIFY(readAll);
        QCOMPARE(slipmodel::state().ReadSlipCount, 1);
        QCOMPARE(show(0).fileNo, 2);
        const QList<platform::dialogs::MessageRecord> shown = platform::dialogs::shownMessages();
        if (batch) {
            QVERIFY(shown.isEmpty());
            QCOMPARE(QString::fromUtf8(batchLines),
                     said.isEmpty() ? QString() : u"quillory: error: "_s + said + u": "_s + none + u"\n"_s);
            return;
        }
        QCOMPARE(shown.size(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty()) {
            QCOMPARE(shown.first().text, said + u"\r\n"_s + none);
            QCOMPARE(shown.first().icon, int(platform::dialogs::vbExclamation));
        }
    }

    // A data file that another program holds locked, wholly or only in one record, or holds open denying others
    // the reading, cannot be read: the read says so, naming the file, and stores nothing of it, not even the
    // slips before the locked record; the file after it is read. Once the lock is gone the file reads whole.
    void lockedFile_data() {
        QTest::addColumn<QString>("lock");
        QTest::newRow("whole file") << u"whole"_s;
        QTest::newRow("second slip's header record") << u"record"_s;
        QTest::newRow("opened denying others the reading") << u"deny-read"_s;
    }
    void lockedFile() {
        QFETCH(QString, lock);
        const FixedLengthEFormat f;
        f.applyLayout();
        const QByteArray firstSlip = f.header(u"1"_s, u"C"_s, u"S"_s) + f.detail(u"g"_s, 1, 100) + f.footer({});
        const QByteArray secondSlip = f.header(u"2"_s, u"C"_s, u"S"_s) + f.detail(u"g"_s, 1, 100) + f.footer({});
        const QString locked = file(u"locked.dat"_s, firstSlip + secondSlip);
        const QString good =
            file(u"good.dat"_s, f.header(u"9"_s, u"C"_s, u"S"_s) + f.detail(u"g"_s, 1, 100) + f.footer({}));
        const bool whole = lock == u"whole";
        const qint64 from = whole ? 1 : firstSlip.size() + 1;
        const qint64 to = whole ? firstSlip.size() + secondSlip.size() : firstSlip.size() + f.headerSize();
        const QString range = QString::number(from) + u' ' + QString::number(to);
        testsupport::LockChild child;
        if (lock == u"deny-read") {
            QCOMPARE(child.send(u"deny-read "_s + locked), u"ok"_s);
        } else {
            QCOMPARE(child.send(u"open 0 "_s + locked), u"ok"_s);
            QCOMPARE(child.send(u"lock "_s + range), u"ok"_s);
        }
        platform::dialogs::clearShownMessages();
        QVERIFY(read({locked, good}));
        QCOMPARE(slipmodel::state().ReadSlipCount, 1);
        QCOMPARE(slipmodel::state().ReadSlipBuffer.ubound(), 0);
        const Shown only = show(0);
        QCOMPARE(only.slipNo, u"9"_s);
        QCOMPARE(only.fileNo, 2);
        const QList<platform::dialogs::MessageRecord> shown = platform::dialogs::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, int(platform::dialogs::vbExclamation));
        QVERIFY2(shown.first().text.startsWith(lock == u"deny-read"
                                                   ? u"データファイルはほかのプログラムが使用中です。"_s
                                                   : u"データファイルを読み込めません"_s),
                 qPrintable(shown.first().text));
        QVERIFY2(shown.first().text.endsWith(u"\r\n"_s + locked), qPrintable(shown.first().text));
        QVERIFY(!dataFileHeldOpen(dir_.path()));
        QCOMPARE(child.send(lock == u"deny-read" ? u"close"_s : u"unlock "_s + range), u"ok"_s);
        QVERIFY(read({locked, good}));
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
    }

    // A file locked by another program after its slips were counted: the read stores none of them, keeps no
    // blank read slip in their place, and the next file's slips take the first places.
    void fileLockedBetweenThePasses() {
        const FixedLengthEFormat f;
        f.applyLayout();
        QByteArray slips;
        for (int slip = 1; slip <= 3; ++slip)
            slips += f.header(QString::number(slip), u"C"_s, u"S"_s) + f.detail(u"g"_s, 1, 100) + f.footer({});
        const QString locked = file(u"late.dat"_s, slips);
        const QString good =
            file(u"good.dat"_s, f.header(u"9"_s, u"C"_s, u"S"_s) + f.detail(u"g"_s, 1, 100) + f.footer({}));
        testsupport::LockChild child;
        QCOMPARE(child.send(u"open 0 "_s + locked), u"ok"_s);
        QString lockAnswer;
        platform::ui::app().setDoEventsHook([&] {
            if (lockAnswer.isEmpty())
                lockAnswer = child.send(u"lock 1 "_s + QString::number(slips.size()));
        });
        const bool done = read({locked, good});
        platform::ui::app().setDoEventsHook(nullptr);
        QCOMPARE(lockAnswer, u"ok"_s);
        QVERIFY(done);
        QCOMPARE(slipmodel::state().ReadSlipCount, 1);
        QCOMPARE(slipmodel::state().ReadSlipBuffer.ubound(), 0);
        const Shown only = show(0);
        QCOMPARE(only.slipNo, u"9"_s);
        QCOMPARE(only.fileNo, 2);
    }

    // A CSV file locked between the passes, read last: nothing of it is stored.
    void csvLockedBetweenThePassesLast() {
        const QString good = csv(u"good.csv"_s, {eLine(u"9"_s, u"見本"_s, u"g"_s, u"1"_s, u"1"_s)});
        const QString locked = csv(u"late.csv"_s, {eLine(u"1"_s, u"A"_s, u"一"_s, u"1"_s, u"1"_s),
                                                   eLine(u"2"_s, u"B"_s, u"二"_s, u"1"_s, u"1"_s),
                                                   eLine(u"3"_s, u"\"C,D\""_s, u"三"_s, u"2"_s, u"5"_s)});
        testsupport::LockChild child;
        QCOMPARE(child.send(u"open 0 "_s + locked), u"ok"_s);
        QString lockAnswer;
        // The first pause of the read is in the locked file's count (the good file has one slip).
        platform::ui::app().setDoEventsHook([&] {
            if (lockAnswer.isEmpty())
                lockAnswer = child.send(u"lock 1 100000"_s);
        });
        const bool done = read({good, locked});
        platform::ui::app().setDoEventsHook(nullptr);
        QCOMPARE(lockAnswer, u"ok"_s);
        QVERIFY(done);
        QCOMPARE(slipmodel::state().ReadSlipCount, 1);
        QCOMPARE(show(0).slipNo, u"9"_s);
    }

    // While a read runs, a second read started from the message loop does nothing.
    void noSecondReadMeanwhile() {
        QStringList files{csv(u"r.csv"_s, {eLine(u"1"_s, u"C"_s, u"g"_s, u"1"_s, u"1"_s),
                                           eLine(u"2"_s, u"C"_s, u"g"_s, u"1"_s, u"1"_s)})};
        int inner = -1;
        platform::ui::app().setDoEventsHook([&] { inner = windowRead(slipwindow::form1(), files.mid(0, 1)) ? 1 : 0; });
        QVERIFY(read(files));
        platform::ui::app().setDoEventsHook(nullptr);
        QCOMPARE(inner, 0);
        QCOMPARE(slipmodel::state().ReadSlipCount, 2);
    }

    // A slip that cannot be stored (here its place on the shelf could not be had) is not printed in part: it is
    // refused by name with the cause, and the read goes on with the next slip.
    void slipNotStoredIsRefused() {
        struct ShelfFullOnce final : dataimport::SlipShelf {
            slipmodel::ReadDenpyouRecord slip;
            bool full = true;
            void fileCounted(qint32, qint32) override {}
            slipmodel::ReadDenpyouRecord& slot(qint32 at) override {
                if (at == 1 && std::exchange(full, false))
                    throw std::bad_alloc();
                return slip;
            }
            bool keepsSlips() const override { return false; }
            void readEnded(qint32) override {}
        } shelf;
        const QStringList files{csv(u"s.csv"_s, {eLine(u"1"_s, u"C"_s, u"g"_s, u"1"_s, u"5"_s),
                                                 eLine(u"2"_s, u"C"_s, u"g"_s, u"1"_s, u"5"_s),
                                                 eLine(u"3"_s, u"C"_s, u"g"_s, u"1"_s, u"5"_s)})};
        dataimport::BatchReport report;
        dataimport::ReadOutcome outcome;
        const QByteArray said = testsupport::standardErrorOf([&] {
            outcome =
                dataimport::Fnc_ReadDataAndBuffSet(slipwindow::form1(), layoutOf(), files, false, false, report, shelf);
        });
        QVERIFY(outcome.ended);
        QCOMPARE(outcome.read, 2);
        QCOMPARE(outcome.refused, 1);
        QCOMPARE(QString::fromUtf8(said),
                 u"quillory: error: データファイルの 2 行目からの 2 件目の伝票（伝票番号 2）は、伝票を保存できないため"
                 u"読み込みません（メモリが足りません）。: "_s +
                     files.first() + u"\n"_s);
    }
};

QUILLORY_TEST_MAIN_WITH_LOCK_CHILD(QCoreApplication, TestImportDriver)
#include "test_import_driver.moc"

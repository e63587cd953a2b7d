// NUL bytes where a sender's data should be: a file made at its whole size and not yet filled in, or a crash's NUL
// blocks in place of records. Over the file forms (CSV of layout style 0 and 1, fixed-length records of both styles,
// with and without footers, with and without line ends) and each place NULs stand in: a column the layout reads and
// one it does not, a line or record inside a slip, a tail after a slip that nothing ends, a run between slips and
// after a footer, before the first slip. The built program's batch run (a child process on a copy of the prepared
// sample folder, its PDFs read back with pdftotext -bbox), the window's 読込 of the same file and the installed
// nightly script over it: the slip is refused by its number, or the run is said with its lines or records and the
// status is 1, and the night files the file into its failed folder; a short slip never prints with status 0. Only a
// run of fixed-length records too short for any slip, where no slip goes on into it, is said and leaves the status
// as it is.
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

// A line or record of NUL bytes alone, as a preallocated file or a crash leaves it.
QByteArray nulLine(int bytes) {
    return QByteArray(bytes, '\0');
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
        QTest::newRow("sample: a NUL line inside a slip")
            << sample << csv({lines[0], lines[1], lines[2], nulLine(40), lines[3], lines[4], lines[5]})
            << QStringList{inSlip(u"4 行目"_s, second)} << QList<Page>{pages[0], pages[2]};
        QTest::newRow("sample: NUL lines between slips")
            << sample << csv({lines[0], lines[1], nulLine(40), nulLine(12), lines[2], lines[3], lines[4], lines[5]})
            << QStringList{between(false, u"3〜4 行目"_s)} << pages;
        QTest::newRow("sample: NUL lines before the first slip")
            << sample << csv({nulLine(8), lines[0], lines[1], lines[2], lines[3], lines[4], lines[5]})
            << QStringList{between(false, u"1 行目"_s)} << pages;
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
            << QStringList{between(false, u"4 行目"_s)} << QList<Page>{oneOpen, twoOpen};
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
                << fixed << h1 + d1 + d2 + nul + slipTwo << QStringList{between(true, u"4 件目のレコード"_s)}
                << QList<Page>{fixedOne, fixedTwo};
            QTest::newRow("fixed-length without footers: a NUL record after the last slip")
                << fixed << h1 + d1 + d2 + slipTwo + nul
                << QStringList{afterSlip(u"6 件目のレコード"_s, u"1000002"_s, u"4 件目のレコード"_s,
                                         slipName(2, u"1000002"_s))}
                << QList<Page>{fixedOne};
        }
        {
            // Layout style 0: every record is a line of the slip of its number, and a slip of one record is a slip.
            // The file: its last slip's second record NUL bytes.
            CaseLayout fixed;
            fixed.kind = CaseLayout::Fixed;
            fixed.fixed.style = 0;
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
            QTest::newRow("fixed-length by slip number: a NUL record inside a slip")
                << fixed << a1 + nul + a2 + b + c1 + c2
                << QStringList{inSlip(u"2 件目のレコード"_s, slipName(1, u"1000001"_s))} << QList<Page>{pageB, pageC};
            QTest::newRow("fixed-length by slip number: a NUL record between slips")
                << fixed << a1 + a2 + nul + b + c1 + c2 << QStringList{between(true, u"3 件目のレコード"_s)}
                << QList<Page>{pageA, pageB, pageC};
            QTest::newRow("fixed-length by slip number: the last slip's second record NUL")
                << fixed << a1 + a2 + b + c1 + nul
                << QStringList{afterSlip(u"5 件目のレコード"_s, u"1000003"_s, u"4 件目のレコード"_s,
                                         slipName(3, u"1000003"_s))}
                << QList<Page>{pageA, pageB};
        }
    }

    void nulBytesWhereDataShouldBe() {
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

        // The window's 読込 of the same file through the same layout: each line said in a box, the slips the batch
        // run printed kept.
        {
            slipwindow::Form1& f = startedwindow::startShown(*printer_);
            if (layout.kind != CaseLayout::Sample) {
                dlg::queueFileAnswer(layoutFile);
                f.MENU_DATALREAD.userClick();
            }
            dlg::clearShownMessages();
            dlg::queueFileAnswer(run.paths.first());
            f.Command3(4).userClick(); // データ読込
            QStringList shown;
            for (const dlg::MessageRecord& message : dlg::shownMessages())
                shown << message.text;
            for (const QString& text : words) {
                QVERIFY2(std::any_of(shown.cbegin(), shown.cend(),
                                     [&](const QString& message) { return message.contains(text); }),
                         qPrintable(text + u"\nnot in:\n"_s + shown.join(u"\n---\n"_s)));
            }
            QCOMPARE(slipmodel::state().ReadSlipCount, printed.size());
        }

        // The night over the same file: filed by what was printed, the batch run's lines in its log.
        prepareCase();
        if (layout.kind != CaseLayout::Sample) {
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
        for (const QString& text : words)
            QVERIFY2(log().contains(text), qPrintable(text + u"\nnot in the log:\n"_s + log()));
    }
};

QTEST_MAIN(TestNulRecords)
#include "test_nul_records.moc"

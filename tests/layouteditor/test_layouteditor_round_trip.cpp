// The editor's own sample read back through its own layout: layouts registered in the data layout editor (header and
// detail on one line or as separate records, with and without footer records, items out of use, rows moved, dummy
// columns, fixed values, the record marks unticked), the editor's "サンプルCSV出力" written for each and the layout
// saved, then the sample read by the built program through that layout, its title lines skipped by the layout's
// setting. Every slip prints exactly as the standard layout prints the same values from the delivered sample's columns:
// the words of each page, with their places, read back from the PDFs.

#include "dataimport/batch_slips.h"
#include "dataimport/read/fixed_values.h"
#include "editor_fixture.h"
#include "layouteditor/sfrm_datalayoutsub.h"
#include "layoutfiles/fixed_value_reading.h"
#include "platform/shell/shell_open.h"
#include "platform/text/cp932.h"
#include "slipmodel/default_items.h"
#include "slipmodel/tables/std_layouts.h"

#include <QDir>
#include <QTemporaryDir>

using namespace editortest;
using namespace Qt::StringLiterals;
using layouteditor::SFrm_DataLayOutSub;

namespace {

// E-format layout items (in the delivered one-line sample, item i stands in column i).
constexpr int ItemAddress3 = 5;    // 納品場所(3)
constexpr int ItemShipDate = 8;    // 出荷日
constexpr int ItemOrderer = 13;    // 発注者
constexpr int ItemDelivery = 15;   // 納品区分
constexpr int ItemStoreName = 17;  // 発注店名
constexpr int ItemGoodsCode2 = 23; // 商品コード(2)
constexpr int ItemGoodsName = 24;  // 商品名
constexpr int ItemModel = 25;      // 型番
constexpr int ItemNote1 = 33;      // 摘要(1)
constexpr int ItemNote2 = 34;      // 摘要(2)
constexpr int ItemFooterFirst = 33;
constexpr int ItemFooterLast = 41;
constexpr int ItemLast = 41; // the last column of a one-line record

const QString kSampleTitle = u"統一伝票E様式用CSVサンプルファイル"_s;

// A layout as the clerk registers it in the editor.
struct Edit {
    int style = 0;
    bool footer = true;
    bool dummyColumns = false;
    QList<int> unused{};
    QList<QPair<int, int>> moves{}; // item, -1 up or +1 down, in this order
    QMap<int, QString> fixed{};     // item -> fixed value typed in the item editor
    bool untickMarks = false;
    bool bySlipNumber = false;      // the check by slip number on, which the first rows followed
    bool marksStoredUnused = false; // a stored layout with its record marks out of use
};

int listOf(const Edit& e, int item) {
    return e.style == 0 ? SFrm_DataLayOut::SameLineList : slipmodel::Fnc_GetLayOutItemBlock(6, item, 1);
}

// The delivered one-line sample's data lines, as fields 0 .. ItemLast.
QList<QStringList> deliveredLines(const QString& programFolder) {
    QFile f(programFolder + u"/CSV1/E-Yoshiki.csv"_s);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = platform::text::fromCp932(f.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    lines.removeFirst();
    QList<QStringList> out;
    for (const QString& line : lines)
        out << layouteditor::splitSampleLine(line, 0).mid(0, ItemLast + 1);
    return out;
}

QByteArray csvOf(const QList<QStringList>& lines) {
    QByteArray out = platform::text::toCp932(u"タイトル行"_s) + "\r\n";
    for (const QStringList& fields : lines) {
        QStringList quoted;
        for (const QString& f : fields)
            quoted << (f.contains(u',') ? u'"' + f + u'"' : f);
        out += platform::text::toCp932(quoted.join(u',')) + "\r\n";
    }
    return out;
}

// The values the edited layout gives its slips, in the delivered sample's columns: an item out of use (and, without
// footer records, every footer item) has its fixed value or nothing; a used item has the sample's value, which
// replaces its fixed value.
QList<QStringList> expectedValues(const Edit& e, const QList<QStringList>& delivered) {
    QList<QStringList> lines = delivered;
    for (QStringList& fields : lines) {
        for (int item = 1; item <= ItemLast; ++item) {
            const bool footerLeftOut = e.style == 1 && !e.footer && item >= ItemFooterFirst && item <= ItemFooterLast;
            if (e.unused.contains(item) || footerLeftOut)
                fields[item] = e.fixed.value(item);
        }
    }
    return lines;
}

// Every page's words with their places, one text per PDF in print order.
QStringList pagesOf(const QString& pdfFolder) {
    QStringList pages;
    for (const QString& pdf : batchslips::pdfFiles(pdfFolder))
        pages << printertest::wordListing(printertest::pdfWords(pdfFolder + u'/' + pdf));
    return pages;
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestLayOutEditorRoundTrip : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString prepared_;
    QString desktop_;
    int case_ = 0;

    QString newCaseFolder() {
        const QString folder = dir_.filePath(u"case%1"_s.arg(++case_));
        batchslips::makeCaseFolder(folder, prepared_);
        return folder;
    }

    // A fresh program on `home` as the editor finds it at the program's start: the standard layouts, the item
    // definitions and the data read's reading of fixed values.
    static void startOn(const QString& home) {
        startEditorProgram(home);
        QVERIFY(slipmodel::Fnc_SetStdItemInfo());
        dataimport::registerFixedValueReading();
        sm().DispPrintDenpyou = 12;
    }

    // The layout edited and registered in the editor, its sample written on the way; the layout's file.
    QString registerInEditor(const Edit& e, const QString& home) {
        startOn(home);
        sm().LayOutHeader.DataFileKind = 0;
        sm().LayOutHeader.LayOutStyle = e.style;
        sm().LayOutHeader.DenpyouNoCheck = e.bySlipNumber ? 1 : 0;
        if (e.marksStoredUnused) {
            for (int mark : {0, 42, 43})
                sm().DataLayOutItemLists(6, 1).Items[mark].UseFlag = 0;
        }
        QString fixedFor;
        runEditor(
            [&](SFrm_DataLayOut& d) {
                QVERIFY(d.Opt1(e.style).value());
                // The footer list takes edits while the footer is ticked; the tick the layout gets comes last.
                d.Chk_Footer.setValue(1);
                d.Chk_Csv_NoCheckDummyOn.setValue(e.dummyColumns ? 1 : 0);
                // The sample's title lines: one, or one per record kind.
                d.Txt_SkipCount.setText(QString::number(e.style == 0 ? 1 : e.footer ? 3 : 2));
                // The list of an item, on its tab when the records are separate.
                const auto listFor = [&](int item) -> ui::ListView& {
                    const int l = listOf(e, item);
                    if (l != SFrm_DataLayOut::SameLineList)
                        d.TabS1.userSelect(l + 1);
                    return d.LstV1(l);
                };
                for (int item : e.unused) {
                    ui::ListView& list = listFor(item);
                    const int row = rowOfItem(list, item);
                    QVERIFY(row > 1 && list.item(row).checked);
                    list.userToggleCheck(row);
                    QVERIFY(!list.item(row).checked);
                }
                for (const auto& [item, step] : e.moves) {
                    ui::ListView& list = listFor(item);
                    const int row = rowOfItem(list, item);
                    list.userClickItem(row);
                    (step < 0 ? d.Cmd_Up(listOf(e, item)) : d.Cmd_Down(listOf(e, item))).click();
                    QCOMPARE(rowOfItem(list, item), row + step);
                }
                for (auto it = e.fixed.cbegin(); it != e.fixed.cend(); ++it) {
                    ui::ListView& list = listFor(it.key());
                    list.userClickItem(rowOfItem(list, it.key()));
                    fixedFor = it.value();
                    d.Cmd_Edit(listOf(e, it.key())).click();
                    QCOMPARE(list.subItem(rowOfItem(list, it.key()), 1), it.value());
                }
                // The record marks: the clerk's untick does not hold.
                if (e.untickMarks) {
                    for (int l = 0; l <= 2; ++l) {
                        d.TabS1.userSelect(l + 1);
                        d.LstV1(l).userToggleCheck(1);
                        QVERIFY(d.LstV1(l).item(1).checked);
                    }
                }
                d.Chk_Footer.setValue(e.footer ? 1 : 0);
                d.Cmd_SampleOut.click();
                d.Cmd_Ret(0).click();
            },
            [&](ui::Form& f) {
                if (auto* sub = dynamic_cast<SFrm_DataLayOutSub*>(&f)) {
                    sub->Text1.setText(fixedFor);
                    sub->Cmd_Ret(0).click();
                }
            });
        const QString layout = dir_.filePath(u"edited%1.DLF"_s.arg(case_));
        return layoutfiles::saveLayOutFile(layout, 6, 12) ? layout : QString();
    }

    // The standard layout with the delivered one-line sample's columns, its title line skipped.
    QString standardLayOut(const QString& home) {
        startOn(home);
        sm().LayOutHeader.DataFileKind = 0;
        sm().LayOutHeader.LayOutStyle = 0;
        sm().LayOutHeader.SkipLines = 1;
        const QString layout = dir_.filePath(u"standard%1.DLF"_s.arg(case_));
        return layoutfiles::saveLayOutFile(layout, 6, 12) ? layout : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const QString user = dir_.filePath(u"user-home"_s);
        qputenv("HOME", user.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir_.filePath(u"config"_s).toLocal8Bit());
        desktop_ = user + u"/Desktop"_s;
        QVERIFY(QDir().mkpath(desktop_));
        prepared_ = dir_.filePath(u"prepared"_s);
        QVERIFY(batchslips::prepareHome(prepared_));
        platform::shell::setOpenHandler([](const QUrl&) { return true; });
    }
    void cleanup() {
        layoutfiles::setFixedValueReading(nullptr);
        platform::dialogs::clearShownMessages();
    }
    void cleanupTestCase() {
        platform::shell::setOpenHandler({});
        ui::app().resetForms();
    }

    void editorSampleReadsBack_data() {
        QTest::addColumn<Edit>("edit");
        const QList<int> someUnused{ItemAddress3, ItemOrderer, ItemModel};
        const QList<QPair<int, int>> someMoves{{ItemGoodsName, -1}, {ItemDelivery, +1}};
        // 発注者 out of use prints its fixed value; 発注店名 in use prints the sample's.
        const QMap<int, QString> someFixed{{ItemOrderer, u"佐藤"_s},
                                           {ItemStoreName, u"支店"_s},
                                           {ItemModel, u"ＢＰ－１"_s},
                                           {ItemAddress3, u"３階"_s}};
        QTest::newRow("one line, standard") << Edit{};
        QTest::newRow("one line, edited") << Edit{.unused = someUnused, .moves = someMoves, .fixed = someFixed};
        QTest::newRow("one line, dummy columns")
            << Edit{.dummyColumns = true, .unused = someUnused, .moves = someMoves, .fixed = someFixed};
        QTest::newRow("one line, a fixed date out of use")
            << Edit{.unused = {ItemShipDate}, .fixed = {{ItemShipDate, u"2026/12/24"_s}}};
        QTest::newRow("records, standard") << Edit{.style = 1};
        QTest::newRow("records, edited, marks unticked") << Edit{.style = 1,
                                                                 .unused = someUnused + QList<int>{ItemNote2},
                                                                 .moves = someMoves,
                                                                 .fixed = someFixed,
                                                                 .untickMarks = true,
                                                                 .bySlipNumber = true};
        QTest::newRow("records, marks stored out of use") << Edit{.style = 1, .marksStoredUnused = true};
        QTest::newRow("records, dummy columns") << Edit{.style = 1,
                                                        .dummyColumns = true,
                                                        .unused = someUnused,
                                                        .moves = someMoves,
                                                        .fixed = someFixed,
                                                        .untickMarks = true};
        QTest::newRow("records without footer") << Edit{.style = 1,
                                                        .footer = false,
                                                        .unused = someUnused,
                                                        .moves = {{ItemGoodsCode2, +1}},
                                                        .fixed = {{ItemNote1, u"午後着"_s}, {ItemModel, u"X-1"_s}}};
        QTest::newRow("records without footer, dummy columns") << Edit{.style = 1,
                                                                       .footer = false,
                                                                       .dummyColumns = true,
                                                                       .unused = someUnused,
                                                                       .fixed = {{ItemOrderer, u"佐藤"_s}},
                                                                       .untickMarks = true};
    }
    // The editor's sample through its own layout prints every value as the delivered sample's columns hold it
    // through the standard layout: page for page, word for word, in the same places; and those pages carry the
    // sample's two slips with their own totals.
    void editorSampleReadsBack() {
        QFETCH(Edit, edit);
        const QString folder = newCaseFolder();
        const QString home = folder + u"/home"_s;
        QDir(desktop_).removeRecursively();
        QVERIFY(QDir().mkpath(desktop_));
        const QString layout = registerInEditor(edit, home);
        QVERIFY(!layout.isEmpty());
        const QString sample = desktop_ + u'/' + kSampleTitle + u".csv"_s;
        // Only where the sample went is said.
        QCOMPARE(platform::dialogs::shownMessages().size(), 1);
        QCOMPARE(platform::dialogs::shownMessages()[0].text, u"サンプルファイルを作成しました。\n"_s + sample);
        QVERIFY(QFile::exists(sample));
        const batchslips::BatchRun run = batchslips::batchRun(home, layout, sample);
        QVERIFY2(run.status == 0, qPrintable(run.errors));

        // The same values in the delivered sample's columns, through the standard layout.
        const QString reference = newCaseFolder();
        const QString referenceHome = reference + u"/home"_s;
        const QString data = reference + u"/data/values.csv"_s;
        testsupport::writeBytes(data, csvOf(expectedValues(edit, deliveredLines(home))));
        const QString standard = standardLayOut(referenceHome);
        QVERIFY(!standard.isEmpty());
        const batchslips::BatchRun referenceRun = batchslips::batchRun(referenceHome, standard, data);
        QVERIFY2(referenceRun.status == 0, qPrintable(referenceRun.errors));

        const QStringList pages = pagesOf(home + u"/PDF"_s);
        const QStringList expected = pagesOf(referenceHome + u"/PDF"_s);
        QCOMPARE(expected.size(), 2);
        QVERIFY(expected[0].contains(u"100001@"_s) && expected[0].contains(u"ボールペン@"_s) &&
                expected[0].contains(u"2550@"_s));
        QVERIFY(expected[1].contains(u"100002@"_s) && expected[1].contains(u"消しゴム@"_s) &&
                expected[1].contains(u"1600@"_s));
        QCOMPARE(pages.size(), expected.size());
        for (qsizetype i = 0; i < pages.size(); ++i)
            QCOMPARE(pages[i], expected[i]);
        QVERIFY(printertest::keepForTheEye(home + u"/PDF/"_s + batchslips::pdfFiles(home + u"/PDF"_s).value(0),
                                           QStringLiteral(QUILLORY_BUILD_DIR "/editor-round-trip-") +
                                               QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
    }
};

QTEST_MAIN(TestLayOutEditorRoundTrip)
#include "test_layouteditor_round_trip.moc"

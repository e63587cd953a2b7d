// What a layout file's items can hold that no read can follow: a column outside the kind's map, a negative one, two
// items on one column, and a fixed value its item's box would refuse. Such a file, written by the program's own
// layout writer, is refused as a broken layout naming the item and its column or value, by the window's read (its
// message) and by the built program's batch run (status 1, nothing printed), once, before any slip: a number too wide
// for its field on the form too, which no slip could print. The file as written reads and prints. A program that has
// not registered the reading of fixed values refuses a layout holding one rather than taking it unread.

#include "dataimport/batch_slips.h"
#include "dataimport/read/fixed_values.h"
#include "layout_fixture.h"
#include "layoutfiles/fixed_value_reading.h"
#include "slipmodel/default_items.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace layouttest;
using namespace Qt::StringLiterals;

namespace {

slipmodel::SlipModelState& sm() {
    return slipmodel::state();
}

// An item of the E-format layout changed in one way: its column or its fixed value, in the list of one layout style,
// used or not.
struct Change {
    int style = 0;
    int item = 0;
    int column = NoColumn;
    QString fixed;
    bool unused = false; // and the layout's dummy columns on
    static constexpr int NoColumn = -1000;
};

} // namespace

Q_DECLARE_METATYPE(Change)

class TestLayOutRefusals : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString preparedHome_;
    int case_ = 0;

    // The sample's layout with the change, as the program's layout writer stores it.
    QString writeLayOut(const Change& change) {
        startProgram(dir_.filePath(u"program"_s));
        layoutfiles::LayOutFault fault = layoutfiles::LayOutFault::None;
        if (!layoutfiles::readDataLayOutFileQuietly(batchslips::samples() + u"e-format.DLF"_s, fault))
            return {};
        slipmodel::DataLayOutItem& item = sm().DataLayOutItemLists(6, change.style).Items[change.item];
        if (change.column != Change::NoColumn)
            item.ColumnNo = qint16(change.column);
        if (!change.fixed.isNull())
            item.FixValue = change.fixed;
        // An item out of use keeps its column in the data as a dummy one, so that the others stay on theirs.
        if (change.unused) {
            item.UseFlag = 0;
            sm().LayOutHeader.DummyColumnOn = -1;
        }
        const QString path = dir_.filePath(u"case%1.DLF"_s.arg(++case_));
        testsupport::writeBytes(path, layoutfiles::layOutFileOf(6, 12));
        return path;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        preparedHome_ = dir_.filePath(u"prepared"_s);
        QVERIFY(batchslips::prepareHome(preparedHome_));
    }
    void cleanup() { layoutfiles::setFixedValueReading(nullptr); }

    void layOutItems_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("printed");
        const QString sameLine = u"「ヘッダー、明細部は同一行」の"_s;
        QTest::newRow("as written") << Change{0, 24, Change::NoColumn, {}} << QString() << QString();
        QTest::newRow("goods name on column 60")
            << Change{0, 24, 60, {}} << sameLine + u"「商品名」の列 60 が列の範囲（0～41）の外にあります。"_s
            << QString();
        QTest::newRow("quantity on column -5")
            << Change{0, 26, -5, {}} << sameLine + u"「数量」の列 -5 が列の範囲（0～41）の外にあります。"_s
            << QString();
        QTest::newRow("goods name on the model's column")
            << Change{0, 24, 25, {}} << sameLine + u"「商品名」と「型番」が同じ列 25 にあります。"_s << QString();
        // An item out of use still stands in the column map, which a column outside it stops.
        QTest::newRow("unused item on column 60")
            << Change{0, 31, 60, {}, true} << sameLine + u"「明細摘要(1)」の列 60 が列の範囲（0～41）の外にあります。"_s
            << QString();
        QTest::newRow("separate records' list")
            << Change{1, 24, 60, {}}
            << u"「ヘッダー、明細部は別の行」の「商品名」の列 60 が列の範囲（0～43）の外にあります。"_s << QString();
        QTest::newRow("fixed date with points")
            << Change{0, 8, Change::NoColumn, u"２０２６。１２。２４"_s}
            << sameLine + u"「出荷日」の固定値「２０２６。１２。２４」は日付ではありません。"_s << QString();
        QTest::newRow("fixed number with a letter")
            << Change{0, 26, Change::NoColumn, u"１２個"_s}
            << sameLine + u"「数量」の固定値「１２個」は数値ではありません。"_s << QString();
        QTest::newRow("fixed code wider than its box")
            << Change{0, 12, Change::NoColumn, u"１２３４"_s}
            << sameLine + u"「請求月」の固定値「１２３４」が欄の桁数を超えています。"_s << QString();
        // A control character is no character of any value, as in a data file's field.
        QTest::newRow("fixed goods name with a tab")
            << Change{0, 24, Change::NoColumn, u"りん\tご"_s}
            << sameLine + u"「商品名」の固定値「りん\\tご」はタブ（0x09）を含んでいます。"_s << QString();
        // The E slip's 数量 box takes nine digits, its field on the form six: every slip would print it blank.
        QTest::newRow("fixed quantity wider than its print field")
            << Change{0, 26, Change::NoColumn, u"1000000"_s}
            << sameLine + u"「数量」の固定値「1000000」は伝票の印刷欄（6 桁）に入りません。"_s << QString();
        // Fixed values taken: of items out of use, so that they print on every slip as the data read reads them.
        QTest::newRow("half-width fixed date")
            << Change{0, 8, Change::NoColumn, u"2026/12/24"_s, true} << QString() << u"26 12 24"_s;
        // A date keyed in the item editor with the input method on, read as a date box reads it.
        QTest::newRow("fixed date typed with the input method")
            << Change{0, 8, Change::NoColumn, u"２０２６・１２・２４"_s, true} << QString() << u"26 12 24"_s;
        QTest::newRow("full-width digits of a code")
            << Change{0, 16, Change::NoColumn, u"Ｓ００９"_s, true} << QString() << u"S009"_s;
    }
    // The window's read shows the broken layout's message with the item on a line of its own and takes nothing;
    // the batch run says it on its line, ends with status 1 and prints nothing. The file as written prints the
    // sample's three slips.
    void layOutItems() {
        QFETCH(Change, change);
        QFETCH(QString, why);
        QFETCH(QString, printed);
        const QString layout = writeLayOut(change);
        QVERIFY(!layout.isEmpty());

        // The window's read, with the item definitions and the data read's reading of fixed values as the program
        // has them.
        startProgram(dir_.filePath(u"program"_s));
        QVERIFY(slipmodel::Fnc_SetStdItemInfo());
        dataimport::registerFixedValueReading();
        const LayOutSnapshot before = LayOutSnapshot::take();
        FakeWindow window;
        QString name = layout;
        QCOMPARE(layoutfiles::Fnc_ReadDataLayOutFile(name), why.isEmpty());
        if (why.isEmpty()) {
            QVERIFY(platform::dialogs::shownMessages().isEmpty());
        } else {
            QCOMPARE(platform::dialogs::shownMessages().size(), 1);
            QCOMPARE(platform::dialogs::shownMessages().first().text,
                     u"データレイアウトファイルが異常です。\r\n"_s + why + u"\r\n読み込みを中止します。\r\n"_s + layout);
            QVERIFY(LayOutSnapshot::take() == before);
        }

        // The built program's batch run of the sample's data.
        const QString folder = dir_.filePath(u"run%1"_s.arg(case_));
        batchslips::makeCaseFolder(folder, preparedHome_);
        const batchslips::BatchRun run =
            batchslips::batchRun(folder + u"/home"_s, layout, batchslips::samples() + u"data/sample-slips.csv"_s);
        const QStringList pdfs = batchslips::pdfFiles(folder + u"/home/PDF"_s);
        if (why.isEmpty()) {
            QVERIFY2(run.status == 0, qPrintable(run.errors));
            QCOMPARE(pdfs.size(), 3);
            for (const QString& pdf : pdfs) {
                const QString text = batchslips::pdfText(folder + u"/home/PDF/"_s + pdf);
                QVERIFY2(text.contains(printed), qPrintable(text));
            }
        } else {
            QCOMPARE(run.status, 1);
            QVERIFY2(run.errors.contains(u"データレイアウトファイルが異常です。"_s), qPrintable(run.errors));
            QVERIFY2(run.errors.contains(layout + u" ("_s + why + u')'), qPrintable(run.errors));
            // Said once, for the layout, and never as a value of the data file.
            QCOMPARE(run.errors.count(u"データレイアウトファイルが異常です。"_s), 1);
            QVERIFY2(!run.errors.contains(u"データファイルの"_s), qPrintable(run.errors));
            QCOMPARE(pdfs, QStringList());
        }
    }

    // A program that has not registered the data read's reading of fixed values takes no fixed value unread: a layout
    // holding one of an item with a box is refused, saying why; the record marks need no reading.
    void fixedValueWithoutReading() {
        const QString layout = writeLayOut(Change{0, 8, Change::NoColumn, u"2026/12/24"_s});
        QVERIFY(!layout.isEmpty());
        startProgram(dir_.filePath(u"program"_s));
        QVERIFY(slipmodel::Fnc_SetStdItemInfo());
        layoutfiles::setFixedValueReading(nullptr);
        FakeWindow window;
        QString name = layout;
        QVERIFY(!layoutfiles::Fnc_ReadDataLayOutFile(name));
        QCOMPARE(platform::dialogs::shownMessages().size(), 1);
        QCOMPARE(
            platform::dialogs::shownMessages().first().text,
            u"データレイアウトファイルが異常です。\r\n「ヘッダー、明細部は同一行」の「出荷日」の固定値「2026/12/24」"_s
            u"を確かめられません（固定値の読み方が登録されていません）。\r\n読み込みを中止します。\r\n"_s + layout);
        // The layout as written holds the marks HD, MD and FD of its separate records, and no other fixed value.
        const QString plain = writeLayOut(Change{0, 8, Change::NoColumn, QString()});
        startProgram(dir_.filePath(u"program"_s));
        platform::dialogs::clearShownMessages();
        name = plain;
        QVERIFY(layoutfiles::Fnc_ReadDataLayOutFile(name));
        QVERIFY(platform::dialogs::shownMessages().isEmpty());
        QVERIFY(sm().DataLayOutItemLists(6, 1).Items[0].FixValue.text().startsWith(u"HD "_s));
    }
};

QTEST_GUILESS_MAIN(TestLayOutRefusals)
#include "test_layoutfiles_refusals.moc"

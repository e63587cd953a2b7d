/*
 * Shows each of the three lookup windows through the Qt view layer, runs a search in it, saves a
 * screenshot under the build directory and checks that the list's layout is readable. init writes
 * a small set of customers, goods and saved slips, with their extension records and sort-order-0
 * indexes, before every test; cleanup resets all forms before removing the files. shoot schedules
 * the typing and the check on a zero-delay timer because show(Modal) does not return until the
 * window closes, and its closing Escape is what lets it return. Each expected row count equals the
 * number of records written.
 */
#include "common/fkey_table.h"
#include "lookup/lookup_windows.h"
#include "lookup_fixture.h"
#include "platform/ui/qt/views.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace lookuptest;
using namespace platform::ui;
using lookup::LookupForm;
using platform::ui::qt::FormView;
using platform::ui::qt::Views;

namespace {

// Sample customer: number and billing name go into the customer record, name and reading into
// extension slots 0 and 1.
struct Customer {
    const char16_t* code;
    const char16_t* name;
    const char16_t* kana;
    const char16_t* billing;
};
constexpr Customer kCustomers[] = {
    {u"1001", u"株式会社山田商店", u"ﾔﾏﾀﾞｼｮｳﾃﾝ", u"株式会社山田商店 本社経理部"},
    {u"1002", u"有限会社鈴木電機", u"ｽｽﾞｷﾃﾞﾝｷ", u"有限会社鈴木電機"},
    {u"1015", u"佐藤文具店", u"ｻﾄｳﾌﾞﾝｸﾞﾃﾝ", u"佐藤文具店"},
    {u"1020", u"高橋家具センター", u"ﾀｶﾊｼｶｸﾞｾﾝﾀｰ", u"高橋家具センター 仕入課"},
    {u"1104", u"田中スポーツ", u"ﾀﾅｶｽﾎﾟｰﾂ", u"田中スポーツ株式会社"},
    {u"1230", u"丸井百貨店 新宿店", u"ﾏﾙｲﾋｬｯｶﾃﾝ", u"丸井百貨店 本部"},
};

// Sample goods: the number goes into the goods record, name, search code and code2 into extension
// slots 2, 5 and 6.
struct Goods {
    const char16_t* code;
    const char16_t* name;
    const char16_t* searchCode;
    const char16_t* code2;
};
constexpr Goods kGoods[] = {
    {u"10010", u"ボールペン 黒 0.5mm", u"4901234567894", u"BP-05K"},
    {u"10011", u"ボールペン 赤 0.5mm", u"4901234567900", u"BP-05R"},
    {u"10020", u"シャープペンシル", u"4901234567917", u"SP-03"},
    {u"10100", u"A4コピー用紙 500枚", u"4901234567924", u"CP-A4"},
    {u"20001", u"ファイル フラット", u"4901234567931", u"FF-A4"},
};

// Sample slip: own number doubles as index key; one slip has an empty partner number and a long
// customer name.
struct Slip {
    const char16_t* own;
    const char16_t* partner;
    const char16_t* customer;
    const char16_t* date;
    const char16_t* input;
};
constexpr Slip kSlips[] = {
    {u"00000120", u"A-778812", u"株式会社山田商店", u"20140220", u"20140219"},
    {u"00000121", u"778813", u"有限会社鈴木電機", u"20140221", u"20140221"},
    {u"00000122", u"", u"丸井百貨店 新宿店 紳士服売場", u"20140224", u"20140224"},
    {u"00000123", u"0091-2235", u"佐藤文具店", u"20140301", u"20140228"},
};

} // namespace

class TestLookupScreens : public QObject {
    Q_OBJECT

    DataSet set_;

    void writeMasters() {
        QList<QByteArray> tokui, tokuiEx, goods, goodsEx;
        QList<common::MasterIndexEntry> customers, items;
        // rec counts from 1 so each index entry points at the record just written, in array order.
        int rec = 0;
        for (const Customer& c : kCustomers) {
            ++rec;
            common::TokuiRecord t = common::Fnc_ClearTokuiRecord();
            t.TokuiCode = QString::fromUtf16(c.code);
            t.SeikyuName = QString::fromUtf16(c.billing);
            tokui << t.encode();
            common::MasterExRecord ex = common::Fnc_ClearMasterExRecord();
            // ExTextNo lists which extension slots are filled; ExText is indexed by slot number.
            ex.ExTextNo[0] = 0;
            ex.ExTextNo[1] = 1;
            ex.ExText[0] = QString::fromUtf16(c.name);
            ex.ExText[1] = QString::fromUtf16(c.kana);
            tokuiEx << ex.encode();
            customers << masterEntry(t.TokuiCode, rec);
        }
        rec = 0;
        for (const Goods& g : kGoods) {
            ++rec;
            common::GoodsRecord r = common::Fnc_ClearGoodsRecord();
            r.GoodsCode = QString::fromUtf16(g.code);
            goods << r.encode();
            common::MasterExRecord ex = common::Fnc_ClearMasterExRecord();
            ex.ExTextNo[0] = 2;
            ex.ExTextNo[1] = 5;
            ex.ExTextNo[2] = 6;
            ex.ExText[2] = QString::fromUtf16(g.name);
            ex.ExText[5] = QString::fromUtf16(g.searchCode);
            ex.ExText[6] = QString::fromUtf16(g.code2);
            goodsEx << ex.encode();
            items << masterEntry(r.GoodsCode, rec);
        }
        set_.writeRecords(common::state().TokuiFilePath, tokui);
        set_.writeRecords(common::state().Tokui2FilePath, tokuiEx);
        set_.writeRecords(common::state().GoodsFilePath, goods);
        set_.writeRecords(common::state().Goods2FilePath, goodsEx);
        // Only sort order 0 is written for each master family.
        set_.writeMasterIndex(IndexFamily::Customers, 0, customers, blocksOf(customers, 4));
        set_.writeMasterIndex(IndexFamily::Goods, 0, items, blocksOf(items, 4));

        QList<common::DenpyouIndexEntry> slips;
        rec = 0;
        for (const Slip& s : kSlips) {
            common::DenpyouIndexEntry e = slipEntry(QString::fromUtf16(s.own), ++rec);
            e.JisyaDenpyouNo = QString::fromUtf16(s.own);
            e.AiteDenpyouNo = QString::fromUtf16(s.partner);
            e.TokuiName = QString::fromUtf16(s.customer);
            e.DenpyouDate[0] = QString::fromUtf16(s.date);
            e.InputDate = QString::fromUtf16(s.input);
            slips << e;
        }
        set_.writeSlipIndex(0, slips, blocksOf(slips, 4));
    }

    // The open window after its search: the view's list, checked and saved as build/<file>.
    void check(LookupForm& form, int rows, const QString& file) {
        // Lets pending events lay out and paint the view before it is grabbed and measured.
        QApplication::processEvents();
        FormView* view = Views::instance()->viewOf(form);
        auto* tree = qobject_cast<QTreeWidget*>(view->widgetOf(form.ListView));
        QVERIFY(tree);
        const QPixmap shot = view->grab();
        // The shot is saved before any count or width check, so a failing layout still leaves its
        // image.
        QVERIFY(shot.save(QStringLiteral(QUILLORY_BUILD_DIR "/") + file));
        QCOMPARE(tree->topLevelItemCount(), rows);
        // Every column title is readable in its column, numbers and dates are never cut (names may be, the
        // column widths are the window's), rows are as high as the text, and the columns fit the list.
        const QFontMetrics header(tree->header()->font());
        const QFontMetrics cells(tree->font());
        const QStringList numbers = {"得意先№", "商品№", "自社伝票№", "相手先伝票№", "日付", "入力日"};
        int total = 0;
        for (int c = 0; c < tree->columnCount(); ++c) {
            const int width = tree->columnWidth(c);
            const QString title = tree->headerItem()->text(c);
            total += width;
            // Each title needs 8 pixels of slack in its column; a title that fails is named in the
            // message.
            QVERIFY2(header.horizontalAdvance(title) + 8 <= width, qPrintable(title));
            // Only columns whose title is in numbers have their cells checked, as names may be
            // cut.
            for (int r = 0; r < tree->topLevelItemCount() && numbers.contains(title); ++r) {
                const QString cell = tree->topLevelItem(r)->text(c);
                QVERIFY2(cells.horizontalAdvance(cell) + 8 <= width, qPrintable(cell));
            }
        }
        // The summed widths must fit the viewport, so no horizontal scrolling is needed.
        QVERIFY(total <= tree->viewport()->width());
        // Each row must be at least as high as one line of the cell font.
        for (int r = 0; r < tree->topLevelItemCount(); ++r)
            QVERIFY(tree->visualItemRect(tree->topLevelItem(r)).height() >= cells.height());
    }

    // Opens the window, searches with `text` and checks it; the close key ends it whatever the check found.
    void shoot(LookupForm& form, const QString& text, int rows, const QString& file) {
        bool ran = false;
        // The timer fires once the modal loop is running, inside show(Modal).
        QTimer::singleShot(0, [&] {
            ran = true;
            // The carriage return runs the search as Enter does.
            form.typeText(text + QStringLiteral("\r"));
            check(form, rows, file);
            // Escape closes the window even when a check failed, since a failing QVERIFY only
            // returns from check.
            form.pressKey(KeyEscape);
        });
        form.show(Modal);
        // Proves the timer body ran; otherwise the window closed without being checked.
        QVERIFY(ran);
        // The window must be unloaded once show(Modal) returns.
        QVERIFY(!form.isLoaded());
    }

private slots:
    // Installs the Qt views once, so shown forms get real widgets that viewOf can find.
    void initTestCase() { Views::install(); }
    void init() {
        set_.init();
        common::Fnc_SetDefaultFKey(common::state().FKeyInfo);
        writeMasters();
    }
    void cleanup() {
        // Forms are reset before the fixture removes the files they may read.
        app().resetForms();
        set_.cleanup();
    }

    void customers() { shoot(Application::form<lookup::SFrm_TokuisakiHELP>(), "1", 6, "lookup-tokuisaki.png"); }
    void goods() { shoot(Application::form<lookup::SFrm_SyouhinHELP>(), "10", 5, "lookup-syouhin.png"); }
    void savedSlips() { shoot(Application::form<lookup::SFrm_DenpyoHELP>(), "", 4, "lookup-denpyo.png"); }
};

// A full QApplication is needed, as the views create widgets.
QTEST_MAIN(TestLookupScreens)
#include "test_lookup_screens.moc"

/*
 * Drives the three lookup windows headlessly: runWindow installs a modal handler that receives the
 * form when show(Modal) is called, runs the test's actions against it and lets show return once
 * they close it. Each test writes only the data it needs through the DataSet fixture, and init
 * restores the default function-key table and resets every form. The tests cover the fixed column
 * tables, the opening state, searching and choosing, focus and key handling, function-key clashes,
 * date conversion in slip searches and font sizes. A choice is reported through lookup::state() as
 * HelpOk and HelpRecNo, which tests preset to see whether a close wrote them.
 */
#include "common/fkey_table.h"
#include "lookup/lookup_windows.h"
#include "lookup_fixture.h"
#include "platform/dialogs/message_box.h"
#include "platform/ui/ui.h"

#include <QTest>
#include <QtMath>
#include <functional>

using namespace lookuptest;
using namespace platform::ui;
namespace dlg = platform::dialogs;
using lookup::LookupForm;
using lookup::SFrm_DenpyoHELP;
using lookup::SFrm_SyouhinHELP;
using lookup::SFrm_TokuisakiHELP;

namespace {

enum Window { Customers, Goods, Slips };

// Maps a Window value to its form; any value other than Customers or Goods gives the slip window.
LookupForm& windowOf(int w) {
    switch (w) {
    case Customers:
        return Application::form<SFrm_TokuisakiHELP>();
    case Goods:
        return Application::form<SFrm_SyouhinHELP>();
    default:
        return Application::form<SFrm_DenpyoHELP>();
    }
}

// Shows the window modally; `user` acts while it is open.
void runWindow(LookupForm& form, const std::function<void()>& user) {
    // The handler also checks that the form shown is the one asked for.
    app().setHeadlessModalHandler([&](Form& shown) {
        QCOMPARE(&shown, static_cast<Form*>(&form));
        user();
    });
    form.show(Modal);
    // Cleared after the window returns, so a later show does not run these actions again.
    app().setHeadlessModalHandler(nullptr);
}

QStringList columnTitles(const ListView& list) {
    QStringList titles;
    // List columns are numbered from 1.
    for (int c = 1; c <= list.columnCount(); ++c)
        titles << list.column(c).text;
    return titles;
}

QList<int> columnWidths(const ListView& list) {
    QList<int> widths;
    for (int c = 1; c <= list.columnCount(); ++c)
        widths << int(list.column(c).width);
    return widths;
}

QStringList rowTexts(const ListView& list, int row) {
    // A row's first column is the item's own text; the rest are sub-items 1 to columnCount-1.
    QStringList texts{list.item(row).text};
    for (int c = 1; c < list.columnCount(); ++c)
        texts << list.subItem(row, c);
    return texts;
}

// Relies on the function-key codes being consecutive from KeyF1.
constexpr int KeyF8 = KeyF1 + 7;

} // namespace

class TestLookupWindows : public QObject {
    Q_OBJECT

    DataSet set_;

    // Customers C001..C012: name and reading in extension slots 3 and 7; index 0 by number, 1 by name.
    void writeCustomers(int n = 12) {
        QList<QByteArray> records, extensions;
        QList<common::MasterIndexEntry> byNumber, byName;
        for (int i = 1; i <= n; ++i) {
            common::TokuiRecord t = common::Fnc_ClearTokuiRecord();
            t.TokuiCode = QStringLiteral("C%1").arg(i, 3, 10, QChar(u'0'));
            t.SeikyuName = QStringLiteral("請求先%1").arg(i);
            records << t.encode();
            common::MasterExRecord ex = common::Fnc_ClearMasterExRecord();
            // ExTextNo names the filled extension slots, here 3 and 7, and ExText is indexed by
            // slot.
            ex.ExTextNo[0] = 3;
            ex.ExTextNo[1] = 7;
            ex.ExText[3] = QStringLiteral("得意先%1").arg(i);
            ex.ExText[7] = QStringLiteral("ﾄｸｲｻｷ%1").arg(i);
            extensions << ex.encode();
            byNumber << masterEntry(t.TokuiCode, i);
            // Name index keys are zero-padded, 得意先01 to 得意先12, so they sort by number, while the
            // shown name comes unpadded from the extension record.
            byName << masterEntry(QStringLiteral("得意先%1").arg(i, 2, 10, QChar(u'0')), i);
        }
        set_.writeRecords(common::state().TokuiFilePath, records);
        set_.writeRecords(common::state().Tokui2FilePath, extensions);
        set_.writeMasterIndex(IndexFamily::Customers, 0, byNumber, blocksOf(byNumber, 5));
        set_.writeMasterIndex(IndexFamily::Customers, 1, byName, blocksOf(byName, 5));
    }

    void writeGoods() {
        QList<QByteArray> records, extensions;
        QList<common::MasterIndexEntry> byNumber;
        for (int i = 1; i <= 3; ++i) {
            common::GoodsRecord g = common::Fnc_ClearGoodsRecord();
            g.GoodsCode = QStringLiteral("G%1").arg(i);
            records << g.encode();
            common::MasterExRecord ex = common::Fnc_ClearMasterExRecord();
            // Name, search code and code2 sit in extension slots 0, 19 and 4.
            ex.ExTextNo[0] = 0;
            ex.ExTextNo[1] = 19;
            ex.ExTextNo[2] = 4;
            ex.ExText[0] = QStringLiteral("品名%1").arg(i);
            ex.ExText[19] = QStringLiteral("SK%1").arg(i);
            ex.ExText[4] = QStringLiteral("K%1").arg(i);
            extensions << ex.encode();
            byNumber << masterEntry(g.GoodsCode, i);
        }
        set_.writeRecords(common::state().GoodsFilePath, records);
        set_.writeRecords(common::state().Goods2FilePath, extensions);
        set_.writeMasterIndex(IndexFamily::Goods, 0, byNumber, blocksOf(byNumber, 2));
    }

    // Saved slips indexed by slip date (sort order 2): three dates, the second slip marked.
    void writeSlips() {
        QList<common::DenpyouIndexEntry> byDate = {slipEntry("20140220", 11), slipEntry("20140224", 12, 1),
                                                   slipEntry("20140224", 13), slipEntry("20140301", 14)};
        // The third slip gets an input date of NUL characters and a padded customer name, to check
        // how both are shown.
        byDate[2].DenpyouDate[0] = QStringLiteral("20140224");
        byDate[2].InputDate = QString(8, QChar(u'\0'));
        byDate[2].TokuiName = QStringLiteral("  山田商店  ");
        set_.writeSlipIndex(2, byDate, blocksOf(byDate, 2));
        // Orders 0 and 3 get the same text-keyed entries, so a converted date and a typed one land
        // in different places.
        QList<common::DenpyouIndexEntry> byText = {slipEntry("2014/2/24", 21), slipEntry("abc", 22),
                                                   slipEntry("abd", 23)};
        set_.writeSlipIndex(0, byText, blocksOf(byText, 3));
        set_.writeSlipIndex(3, byText, blocksOf(byText, 3));
    }

private slots:
    void init() {
        set_.init();
        common::Fnc_SetDefaultFKey(common::state().FKeyInfo);
        app().resetForms();
    }
    void cleanup() {
        app().setHeadlessModalHandler(nullptr);
        app().resetForms();
        set_.cleanup();
    }

    void tables() {
        // Each kind list has exactly the size its constant declares.
        QCOMPARE(lookup::tokuisakiSearchKinds().size(), lookup::TokuisakiKinds);
        QCOMPARE(lookup::syouhinSearchKinds().size(), lookup::SyouhinKinds);
        QCOMPARE(lookup::denpyouSearchKinds().size(), lookup::DenpyouKinds);
        QCOMPARE(QString::fromUtf16(lookup::kTokuisakiColumns[2][3].title), QStringLiteral("請求名称"));
        QCOMPARE(lookup::kTokuisakiColumns[1][1].width, 1891);
        QCOMPARE(QString::fromUtf16(lookup::kSyouhinColumns[3][0].title), QStringLiteral("検索コード"));
        QCOMPARE(lookup::kSyouhinColumns[1][1].width, 1006);
        QCOMPARE(QString::fromUtf16(lookup::kDenpyouColumns[3][4].title), QStringLiteral("日付"));
        QCOMPARE(lookup::kDenpyouColumns[2][3].width, 3425);
        // Each kind's own column comes first, and each row shows every text once.
        for (int k = 0; k < lookup::DenpyouKinds; ++k) {
            // The first column of each kind is titled with that kind's name.
            QCOMPARE(QString::fromUtf16(lookup::kDenpyouColumns[k][0].title), lookup::denpyouSearchKinds()[k]);
            QSet<int> texts;
            for (const auto& c : lookup::kDenpyouColumns[k])
                texts << int(c.text);
            // A set as large as the column count proves no text is shown twice.
            QCOMPARE(texts.size(), lookup::DenpyouColumns);
        }
        for (int k = 0; k < lookup::SyouhinKinds; ++k)
            QCOMPARE(QString::fromUtf16(lookup::kSyouhinColumns[k][0].title), lookup::syouhinSearchKinds()[k]);
        for (int k = 0; k < lookup::TokuisakiKinds; ++k)
            QCOMPARE(QString::fromUtf16(lookup::kTokuisakiColumns[k][0].title), lookup::tokuisakiSearchKinds()[k]);
    }

    void opening_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QStringList>("tabOrder");
        QTest::addColumn<QStringList>("titles2");
        QTest::newRow("customers") << int(Customers) << "得意先一覧"
                                   << QStringList{"得意先№", "名称", "フリガナ", "請求名"}
                                   << QList<int>{1006, 1981, 1891, 1981}
                                   << QStringList{"Text1", "Command1", "Combo1", "ListView"}
                                   << QStringList{"フリガナ", "得意先№", "名称", "請求名称"};
        QTest::newRow("goods") << int(Goods) << "商品一覧"
                               << QStringList{"商品№", "品名", "商品検索コード", "検索コード"}
                               << QList<int>{1006, 1981, 1891, 1891}
                               << QStringList{"Text1", "Combo1", "Command1", "ListView"}
                               << QStringList{"商品検索コード", "商品№", "品名", "検索コード"};
        QTest::newRow("saved slips") << int(Slips) << "伝票一覧"
                                     << QStringList{"自社伝票№", "相手先伝票№", "得意先", "日付", "入力日"}
                                     << QList<int>{1125, 1320, 3425, 1080, 1080}
                                     << QStringList{"Text1", "Command1", "Combo1", "ListView"}
                                     << QStringList{"日付", "自社伝票№", "相手先伝票№", "得意先", "入力日"};
    }
    void opening() {
        QFETCH(int, window);
        LookupForm& form = windowOf(window);
        // Preset so an Escape close can be seen to leave both untouched.
        lookup::state().HelpOk = true;
        lookup::state().HelpRecNo = 77;
        runWindow(form, [&] {
            QTEST(form.caption(), "caption");
            QCOMPARE(form.scaleWidth(), 10260);
            QCOMPARE(form.scaleHeight(), 3405);
            QCOMPARE(form.borderStyle(), int(BorderFixedDialog));
            QVERIFY(form.keyPreview());
            QCOMPARE(form.Combo1.listIndex(), 0);
            QCOMPARE(form.Combo1.listCount(), form.member().kinds.size());
            QTEST(columnTitles(form.ListView), "titles");
            QTEST(columnWidths(form.ListView), "widths");
            QCOMPARE(form.ListView.itemCount(), 0);
            QCOMPARE(form.activeControl(), &form.Text1);
            QCOMPARE(form.Text1.text(), QString());
            QCOMPARE(form.StatusBar1.simpleText(), QStringLiteral("検索する文字列を入力します。"));
            QStringList chain;
            // Only focusable controls count; the goods window puts Combo1 before Command1, the
            // other two the reverse.
            for (Control* c : form.tabChain()) {
                if (c->isFocusable())
                    chain << c->name();
            }
            QTEST(chain, "tabOrder");
            // Enter in the search-kind box goes back to the search box.
            form.Combo1.setFocus();
            QCOMPARE(form.StatusBar1.simpleText(), QStringLiteral("検索種類を選択します。"));
            form.pressKey(KeyReturn);
            QCOMPARE(form.activeControl(), &form.Text1);
            form.typeText(QStringLiteral("abc"));
            // Changing kind rebuilds the columns but keeps the typed text.
            form.Combo1.userSelect(2);
            QTEST(columnTitles(form.ListView), "titles2");
            QCOMPARE(form.Text1.text(), QStringLiteral("abc"));
            form.pressKey(KeyEscape);
            QVERIFY(!form.isLoaded());
        });
        QVERIFY(lookup::state().HelpOk);
        QCOMPARE(lookup::state().HelpRecNo, 77);
        // The next opening selects the kind chosen last, with an empty search text.
        runWindow(form, [&] {
            // The kind chosen last is selected again on the next opening.
            QCOMPARE(form.Combo1.listIndex(), 2);
            QTEST(columnTitles(form.ListView), "titles2");
            QCOMPARE(form.Text1.text(), QString());
        });
    }

    void customerSearchAndChoice() {
        writeCustomers();
        SFrm_TokuisakiHELP& form = Application::form<SFrm_TokuisakiHELP>();
        lookup::state().HelpOk = false;
        runWindow(form, [&] {
            // Rows start at the first key not before C004, so C004 to C012 give 9 rows, with row 1
            // selected and focus in the list.
            form.typeText(QStringLiteral("C004\r"));
            QCOMPARE(form.ListView.itemCount(), 9);
            QCOMPARE(form.activeControl(), &form.ListView);
            QCOMPARE(form.ListView.selectedIndex(), 1);
            QCOMPARE(form.StatusBar1.simpleText(), QStringLiteral("一覧表から選択してください。"));
            // Item keys are A followed by the record number.
            QCOMPARE(form.ListView.item(1).key, QStringLiteral("A4"));
            QCOMPARE(rowTexts(form.ListView, 1), QStringList({"C004", "得意先4", "ﾄｸｲｻｷ4", "請求先4"}));
            QCOMPARE(rowTexts(form.ListView, 9), QStringList({"C012", "得意先12", "ﾄｸｲｻｷ12", "請求先12"}));
            form.pressKey(KeyDown);
            QCOMPARE(form.ListView.selectedIndex(), 2);
            // Enter on row 2 chooses record 5 and closes the window.
            form.pressKey(KeyReturn);
            QVERIFY(!form.isLoaded());
        });
        QVERIFY(lookup::state().HelpOk);
        QCOMPARE(lookup::state().HelpRecNo, 5);
    }

    void customerNameKindShowsItsColumnFirst() {
        writeCustomers();
        SFrm_TokuisakiHELP& form = Application::form<SFrm_TokuisakiHELP>();
        runWindow(form, [&] {
            form.Combo1.userSelect(1);
            form.Text1.setFocus();
            // Under kind 1 the padded name index puts 得意先10, 11 and 12 at and after the key, so 3
            // rows, name column first.
            form.typeText(QStringLiteral("得意先10"));
            form.Command1.userClick();
            QCOMPARE(form.ListView.itemCount(), 3);
            QCOMPARE(rowTexts(form.ListView, 1), QStringList({"得意先10", "C010", "ﾄｸｲｻｷ10", "請求先10"}));
            // Double-click chooses the selected row.
            form.ListView.userClickItem(3);
            // Row 3 holds customer 12, so the double-click reports record 12.
            form.ListView.userDoubleClick();
            QVERIFY(!form.isLoaded());
        });
        QVERIFY(lookup::state().HelpOk);
        QCOMPARE(lookup::state().HelpRecNo, 12);
    }

    void nothingFound_data() {
        QTest::addColumn<int>("window");
        QTest::newRow("customers") << int(Customers);
        QTest::newRow("goods") << int(Goods);
        QTest::newRow("saved slips") << int(Slips);
    }
    void nothingFound() {
        QFETCH(int, window);
        LookupForm& form = windowOf(window);
        runWindow(form, [&] {
            // The answer is queued before the key so the headless message box has one to return.
            dlg::queueMessageAnswer(dlg::vbOK);
            // No data is written, so F8 with an empty search finds nothing.
            form.pressKey(KeyF8);
            const auto shown = dlg::shownMessages();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text, QStringLiteral("検索データが見つかりません。"));
            QCOMPARE(shown[0].icon, int(dlg::vbExclamation));
            QCOMPARE(shown[0].title, dlg::applicationTitle());
            QCOMPARE(form.activeControl(), &form.Text1);
            QCOMPARE(form.ListView.itemCount(), 0);
        });
    }

    void keysAndFocus() {
        writeCustomers();
        SFrm_TokuisakiHELP& form = Application::form<SFrm_TokuisakiHELP>();
        lookup::state().HelpOk = false;
        // Preset so a close without a choice can be seen to leave both values.
        lookup::state().HelpRecNo = 3;
        runWindow(form, [&] {
            // Down moves to the empty list in the customer window; Up on no row comes back.
            form.pressKey(KeyDown);
            QCOMPARE(form.activeControl(), &form.ListView);
            form.pressKey(KeyUp);
            QCOMPARE(form.activeControl(), &form.Text1);
            // Left at the start of an empty box goes to the search kind.
            form.pressKey(KeyLeft);
            QCOMPARE(form.activeControl(), &form.Combo1);
            // F8 searches from any control; Up on row 1 returns to the search box.
            form.pressKey(KeyF8);
            QCOMPARE(form.ListView.itemCount(), 12);
            QCOMPARE(form.activeControl(), &form.ListView);
            form.pressKey(KeyUp);
            QCOMPARE(form.activeControl(), &form.Text1);
            QCOMPARE(form.ListView.selectedIndex(), 1);
            // With C0 typed Left stays in the box.
            form.typeText(QStringLiteral("C0"));
            form.pressKey(KeyLeft);
            QCOMPARE(form.activeControl(), &form.Text1);
            form.ListView.setFocus();
            // F8 also works from the list; every code starts with C0, so all 12 rows return.
            form.pressKey(KeyF8);
            QCOMPARE(form.ListView.itemCount(), 12);
            // Enter without a selected row closes without a choice.
            form.ListView.setSelectedIndex(0);
            form.pressKey(KeyReturn);
            QVERIFY(!form.isLoaded());
        });
        QVERIFY(!lookup::state().HelpOk);
        QCOMPARE(lookup::state().HelpRecNo, 3);
    }

    void functionKeyClashes_data() {
        QTest::addColumn<int>("slot"); // the slot that gets the key
        QTest::addColumn<int>("key");  // of this slot
        QTest::addColumn<bool>("search");
        QTest::addColumn<bool>("closes");
        // Slot 5's code also in slot 9 still searches and the window stays open; in slot 2 it
        // neither searches nor closes, and slot 9's code in slot 6 closes nothing.
        QTest::newRow("search key equals close key") << 9 << 5 << true << false;
        QTest::newRow("slot 2 has the search key") << 2 << 5 << false << false;
        QTest::newRow("slot 6 has the close key") << 6 << 9 << false << false;
    }
    void functionKeyClashes() {
        QFETCH(int, slot);
        QFETCH(int, key);
        QFETCH(bool, search);
        QFETCH(bool, closes);
        writeCustomers();
        auto& codes = common::state().FKeyInfo.FKeyCode;
        // The code of slot key is copied into slot slot; init restores the default table for the
        // next row.
        const int code = codes[key];
        codes[slot] = qint16(code);
        SFrm_TokuisakiHELP& form = Application::form<SFrm_TokuisakiHELP>();
        runWindow(form, [&] {
            form.pressKey(code);
            QCOMPARE(form.isLoaded(), !closes);
            if (form.isLoaded())
                QCOMPARE(form.ListView.itemCount() > 0, search);
        });
    }

    void goodsWindow() {
        writeGoods();
        SFrm_SyouhinHELP& form = Application::form<SFrm_SyouhinHELP>();
        runWindow(form, [&] {
            // An empty search lists all three goods.
            form.typeText(QStringLiteral("\r"));
            QCOMPARE(form.ListView.itemCount(), 3);
            QCOMPARE(rowTexts(form.ListView, 2), QStringList({"G2", "品名2", "SK2", "K2"}));
            // Page Up on the first kind and Page Down on the last stay and keep the list.
            form.Text1.setFocus();
            form.pressKey(KeyPageUp);
            QCOMPARE(form.Combo1.listIndex(), 0);
            QCOMPARE(form.ListView.itemCount(), 3);
            // Moving to kind 1 clears the list and swaps in that kind's columns.
            form.pressKey(KeyPageDown);
            QCOMPARE(form.Combo1.listIndex(), 1);
            QCOMPARE(form.ListView.itemCount(), 0);
            QCOMPARE(columnTitles(form.ListView).first(), QStringLiteral("品名"));
            form.pressKey(KeyPageDown);
            form.pressKey(KeyPageDown);
            // Kind 3 is the last, so the third Page Down stays there.
            form.pressKey(KeyPageDown);
            QCOMPARE(form.Combo1.listIndex(), 3);
            form.pressKey(KeyEscape);
        });
        // The kind chosen last stays in state after the window closes.
        QCOMPARE(lookup::state().SyouhinHelpKind, qint16(3));
    }

    void extensionSlotOutOfRangeStopsTheSearch() {
        writeGoods();
        common::MasterExRecord bad = common::Fnc_ClearMasterExRecord();
        // Slot 20 lies past slot 19, the highest slot the goods above use.
        bad.ExTextNo[0] = 20;
        common::MasterExRecord good = common::Fnc_ClearMasterExRecord();
        // Replaces the extension file so that only the second goods record is bad.
        set_.writeRecords(common::state().Goods2FilePath, {good.encode(), bad.encode(), good.encode()});
        SFrm_SyouhinHELP& form = Application::form<SFrm_SyouhinHELP>();
        runWindow(form, [&] {
            form.typeText(QStringLiteral("\r"));
            // Row 2 got its number before its name failed; nothing after it.
            QCOMPARE(form.ListView.itemCount(), 2);
            QCOMPARE(rowTexts(form.ListView, 2), QStringList({"G2", "", "", ""}));
            // After the failure focus stays in the search box and no row is selected.
            QCOMPARE(form.activeControl(), &form.Text1);
            QCOMPARE(form.ListView.selectedIndex(), 0);
        });
    }

    void savedSlipWindow() {
        writeSlips();
        SFrm_DenpyoHELP& form = Application::form<SFrm_DenpyoHELP>();
        runWindow(form, [&] {
            // Down in the search box of the saved-slip window needs rows in the list.
            form.pressKey(KeyDown);
            QCOMPARE(form.activeControl(), &form.Text1);
            // Page Up and Page Down are left to the search box.
            form.pressKey(KeyPageDown);
            QCOMPARE(form.Combo1.listIndex(), 0);

            form.Combo1.userSelect(2); // 日付
            form.Text1.setFocus();
            // Under 日付 the typed date is converted to 20140224 before searching.
            form.typeText(QStringLiteral("2014/2/24\r"));
            QCOMPARE(form.ListView.itemCount(), 2); // the marked slip left out
            QCOMPARE(form.ListView.item(1).key, QStringLiteral("A13"));
            // Dates show as yyyy/MM/dd, the NUL input date shows empty and the customer name is
            // trimmed.
            QCOMPARE(rowTexts(form.ListView, 1), QStringList({"2014/02/24", "J13", "P13", "山田商店", ""}));
            QCOMPARE(rowTexts(form.ListView, 2), QStringList({"2014/02/20", "J14", "P14", "得意先14", "2014/03/01"}));
            // Text that is no date is searched as typed.
            form.Text1.setFocus();
            form.Text1.setText(QStringLiteral("abc"));
            dlg::queueMessageAnswer(dlg::vbOK);
            form.pressKey(KeyF8);
            // abc sorts after every date key, so nothing is found and the queued answer closes the
            // message.
            QCOMPARE(form.ListView.itemCount(), 0);
            QCOMPARE(dlg::shownMessages().size(), 1);
            // Under 入力日 a typed date is converted as well; under 自社伝票№ never.
            form.Combo1.userSelect(3);
            form.Text1.setText(QStringLiteral("2014/2/24"));
            dlg::queueMessageAnswer(dlg::vbOK);
            form.pressKey(KeyF8);
            // After conversion '0' (0x30) sorts after '/' (0x2F), so rows start at abc, record 22.
            QCOMPARE(form.ListView.itemCount(), 2); // "20140224" sorts after "2014/2/24"
            QCOMPARE(form.ListView.item(1).key, QStringLiteral("A22"));
            // Under kind 0 the text is used as typed, equals the first key and lists all three
            // rows from record 21.
            form.Combo1.userSelect(0);
            form.Text1.setText(QStringLiteral("2014/2/24"));
            form.pressKey(KeyF8);
            QCOMPARE(form.ListView.itemCount(), 3);
            QCOMPARE(form.ListView.item(1).key, QStringLiteral("A21"));
            form.pressKey(KeyEscape);
        });
        // The last kind chosen, 0, is what state keeps.
        QCOMPARE(lookup::state().DenpyouHelpKind, qint16(0));
    }

    void fontChoice_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("height");
        // TextPoint picks the point size; a value outside 0 to 5 falls back to 9 points as 0 does.
        QTest::newRow("0") << 0 << 9.0 << 315;
        QTest::newRow("1") << 1 << 10.5 << 315;
        QTest::newRow("2") << 2 << 11.0 << 330;
        QTest::newRow("3") << 3 << 12.0 << 360;
        QTest::newRow("4") << 4 << 13.0 << 375;
        QTest::newRow("5") << 5 << 14.0 << 420;
        QTest::newRow("out of range") << 9 << 9.0 << 315;
    }
    void fontChoice() {
        QFETCH(int, choice);
        QFETCH(double, points);
        QFETCH(int, height);
        common::state().Setting.TextPoint = choice;
        for (int w : {Customers, Goods, Slips}) {
            LookupForm& form = windowOf(w);
            runWindow(form, [&] {
                for (Control* c : std::initializer_list<Control*>{&form.Combo1, &form.Text1, &form.ListView})
                    QCOMPARE(c->fontSize(), float(points));
                // Text1's height steps with the font: 315 up to 10.5 points, 420 at 14 points.
                QCOMPARE(form.Text1.height(), height);
                // The drop-down list gets no height: its height follows its font (the em at 96 dpi and 8 px).
                QCOMPARE(form.Combo1.height(), (qFloor(points * 96 / 72 + 0.5) + 8) * 15);
                // The command button keeps its own font size whatever TextPoint is.
                QCOMPARE(form.Command1.fontSize(), w == Slips ? 9.0f : 9.75f);
                QCOMPARE(form.ListView.fontName(), QStringLiteral("ＭＳ ゴシック"));
            });
        }
    }
};

// The headless modal handler needs no widgets, so a GUI-less main is used.
QTEST_GUILESS_MAIN(TestLookupWindows)
#include "test_lookup_windows.moc"

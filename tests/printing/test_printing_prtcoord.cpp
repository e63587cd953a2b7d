// The print position dialog driven through the headless modal handler: its rows, what a show and a store do to
// the values, the range rules, the image buttons' comparison and "標準に戻す".

#include "common/text/sjis_text.h"
#include "platform/ui/ui.h"
#include "platform/vb/conversion.h"
#include "print_dialog_fixture.h"
#include "printing/print_item_numbers.h"
#include "printing/print_position_rows.h"
#include "printing/sfrm_option_prtcoord.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace printing;
using namespace printdlgtest;
namespace dialogs = platform::dialogs;
using platform::ui::Application;
using platform::ui::Form;

namespace {

QStringList rowNames(const SFrm_Option_PrtCoord& d) {
    QStringList names;
    for (int i = 0; i < d.Lst_ItemName.listCount(); ++i)
        names.append(d.Lst_ItemName.list(i).trimmed());
    return names;
}

QList<int> tickedRows(const SFrm_Option_PrtCoord& d) {
    QList<int> rows;
    for (int i = 0; i < d.Lst_Item.listCount(); ++i) {
        if (d.Lst_Item.selected(i))
            rows.append(i);
    }
    return rows;
}

QList<int> runs(std::initializer_list<std::pair<int, int>> ranges) {
    QList<int> out;
    for (auto [a, b] : ranges)
        for (int i = a; i <= b; ++i)
            out.append(i);
    return out;
}

PrintPositionTables& live() {
    return state().Positions;
}

// The live tables as another session left them, written to the six files.
void storeTables(const std::function<void(PrintPositionTables&)>& edit) {
    edit(live());
    QVERIFY(Fnc_WritePrintState(common::state().DataFolderPath));
}

} // namespace

class TestPrintingPrtCoord : public QObject {
    Q_OBJECT

    Fixture fx_;

private slots:
    void init() {
        fx_.start();
        state().PrintDenpyou = 12;
    }
    void cleanup() {
        QCOMPARE(dialogs::queuedMessageAnswers(), 0);
        fx_.stop();
    }

    // The E-format rows read exactly as the print item numbers count them, each with its offsets and tick.
    void eFormatRows() {
        runDialog([&](SFrm_Option_PrtCoord& d) {
            QCOMPARE(d.Cmb_Denpyou.listCount(), 1);
            QCOMPARE(d.Cmb_Denpyou.itemData(0), 12);
            QCOMPARE(d.activeControl(), &d.Cmb_Denpyou);
            QCOMPARE(d.shownType(), 12);
            QCOMPARE(d.shownKind(), 6);
            QCOMPARE(
                rowNames(d),
                QStringList({"項目指定なし", "コード",       "得意先",     "納品場所",       "取引先コード",
                             "出荷日",       "取引先",       "請求月",     "発注者",         "発注№",
                             "納品区分",     "発注店コード", "発注店名",   "伝票番号",       "CD(チェックデジット)",
                             "項目指定なし", "発注№",        "商品コード", "商品名",         "型番",
                             "数量",         "単価",         "金額",       "明細チェック",   "明細摘要",
                             "摘要",         "合計数量",     "合計金額",   "受領確認コード", "受領確認者",
                             "項目指定なし"}));
            QCOMPARE(d.Lst_Item.listCount(), 31);
            // Row text: the name in 34 bytes, each offset right-aligned in 7, three blanks between them.
            QCOMPARE(d.Lst_Item.list(1), QStringLiteral("コード") + QString(28, u' ') +
                                             QStringLiteral("    0.0   "
                                                            "    0.0"));
            qint32 bytes = 0;
            for (int i = 0; i < d.Lst_Item.listCount(); ++i) {
                QVERIFY(common::Fnc_AnsiLenB(d.Lst_Item.list(i), bytes));
                QCOMPARE(bytes, 34 + 7 + 3 + 7);
            }
            // The default flags of type 12, the placeholder rows off.
            QCOMPARE(tickedRows(d), runs({{1, 14}, {16, 29}}));
            // Row 0 is chosen and its offsets shown.
            QCOMPARE(d.Lst_Item.listIndex(), 0);
            QCOMPARE(d.Txt_Item(0).text(), QStringLiteral("0.0"));
            QCOMPARE(d.Txt_Margin(0).text(), QStringLiteral("0.00"));
            QCOMPARE(d.Cmb_YMD.listCount(), 3);
            QCOMPARE(d.Cmb_YMD.text(), QStringLiteral("西暦  YY MM DD"));
            QCOMPARE(d.Cmb_Pattern.text(), QStringLiteral("標準"));
            d.Cmd_Cancel.userClick();
        });
    }

    // Every form's rows follow the print item numbers: its last footer item is its last row.
    void rowsOfEveryForm_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        const int counts[] = {46, 46, 46, 46, 46, 46, 46, 49, 36, 42, 34, 22, 31, 31, 37, 46};
        for (int t = 0; t <= 15; ++t)
            QTest::addRow("type %d", t) << t << counts[t];
    }
    void rowsOfEveryForm() {
        QFETCH(int, type);
        QFETCH(int, rows);
        fx_.start({0, 1, 2, 3, 4, 5, 6, 7, 8});
        QVERIFY(slipmodel::Fnc_ReadLayOutInfo(fx_.dataFolder()));
        const QStringList names = printItemRowNames(type);
        QCOMPARE(names.size(), rows);
        const qint32 kind = slipmodel::printDenpyouKindOf(type);
        const qint32 headerKind = kind == 8 ? 7 : kind;
        const int footerItems = slipmodel::state().Head2ItemLists[headerKind].Count;
        QCOMPARE(int(Fnc_GetPrintItemNo(type, 2, qint16(footerItems - 1))), rows - 1);
        const int meisaiItems = slipmodel::state().MeisaiItemLists[kind].Count;
        QCOMPARE(int(Fnc_GetPrintItemNo(type, 1, 0)) + meisaiItems, int(Fnc_GetPrintItemNo(type, 2, 0)));
        // The goods number is never an item of its own; in the department-store forms neither is the customer
        // number, forms 0 to 6 hide two more header items, and form 15 shows its tax kind as the left kind.
        const QString none = noItemRowName();
        QCOMPARE(names[0], none);
        const QString firstDetail = slipmodel::state().MeisaiItemLists[kind].Items[0].ItemTitle.trimmed();
        QCOMPARE(names[Fnc_GetPrintItemNo(type, 1, 0)], firstDetail == QStringLiteral("商品№") ? none : firstDetail);
        if (kind == 0) {
            QCOMPARE(names[1], none);
            const bool store = type <= 6;
            QCOMPARE(names[6], store ? QStringLiteral("税種") : QStringLiteral("種別(左)"));
            QCOMPARE(names[19], store ? none : QStringLiteral("種別(右)"));
            QCOMPARE(names[20], store ? none : QStringLiteral("仕入伝票種類"));
            QCOMPARE(names.count(none), store ? 6 : 4);
        }
    }

    void dateStyles_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("styles");
        const QStringList yy{"西暦  YY MM DD", "和暦  YY MM DD", "和暦 HYY MM DD"};
        const QStringList slash{"西暦 YYYY/MM/DD", "和暦  YY/MM/DD", "和暦 HYY/MM/DD"};
        const QStringList dots{"西暦 YYYY･MM･DD", "和暦  YY･MM･DD", "和暦 HYY･MM･DD"};
        for (int t : {0, 6, 11, 12, 15})
            QTest::addRow("type %d", t) << t << yy;
        for (int t : {7, 9})
            QTest::addRow("type %d", t) << t << slash + dots;
        for (int t : {8, 10})
            QTest::addRow("type %d", t) << t << QStringList{"西暦 YYMMDD", "和暦 YYMMDD"};
        for (int t : {13, 14})
            QTest::addRow("type %d", t) << t << slash;
    }
    void dateStyles() {
        QFETCH(int, type);
        QFETCH(QStringList, styles);
        QCOMPARE(dateStyleNames(type), styles);
    }

    // Showing and saving without edits rounds offsets to one decimal and margins to two; margins are shown whole.
    void showStoreRoundTrip() {
        storeTables([](PrintPositionTables& t) {
            t.DPrintStateM_X(0, 12) = 2.345f;
            t.DPrintStateM_Y(0, 12) = 1234.5f;
            t.DPrintState_X(0, 12, 3) = 1.26f;
            t.DPrintState_Y(0, 12, 3) = -3.04f;
            t.DPrintState_X(0, 12, 30) = 255.9f;
            t.DPrintState_Y(0, 12, 30) = -0.04f;
            t.DPrintYmdKind(0, 12) = 2;
            t.DPrintState_X(0, 12, 31) = 7.77f; // beyond the last row: kept
            t.DPrintState_X(1, 12, 3) = 9.99f;  // another pattern: kept
        });
        runDialog([&](SFrm_Option_PrtCoord& d) {
            QCOMPARE(d.Txt_Margin(0).text(), QStringLiteral("2.35"));
            QCOMPARE(d.Txt_Margin(1).text(), QStringLiteral("1234.50"));
            QCOMPARE(d.Lst_ItemCoord(0).list(3), QStringLiteral("    1.3"));
            QCOMPARE(d.Lst_ItemCoord(1).list(3), QStringLiteral("   -3.0"));
            QCOMPARE(d.Lst_ItemCoord(1).list(30), QStringLiteral("   -0.0")); // the single's sign stays
            QCOMPARE(d.Cmb_YMD.listIndex(), 2);
            d.Lst_Item.userClickItem(3);
            QCOMPARE(d.Txt_Item(0).text(), QStringLiteral("1.3"));
            QCOMPARE(d.Txt_Item(1).text(), QStringLiteral("-3.0"));
            d.Cmd_OK.userClick();
        });
        QVERIFY(!Application::form<SFrm_Option_PrtCoord>().isLoaded());
        QCOMPARE(live().DPrintStateM_X(0, 12), 2.35f);
        QCOMPARE(live().DPrintStateM_Y(0, 12), 1234.5f);
        QCOMPARE(live().DPrintState_X(0, 12, 3), 1.3f);
        QCOMPARE(live().DPrintState_Y(0, 12, 3), -3.0f);
        QCOMPARE(live().DPrintState_X(0, 12, 30), 255.9f);
        QCOMPARE(live().DPrintState_Y(0, 12, 30), 0.0f);
        QCOMPARE(live().DPrintYmdKind(0, 12), qint16(2));
        QCOMPARE(live().DPrintState_X(0, 12, 31), 7.77f);
        QCOMPARE(live().DPrintState_X(1, 12, 3), 9.99f);
        // What was saved is what the files hold.
        const PrintPositionTables saved = live();
        QVERIFY(Fnc_ReadPrintState(fx_.dataFolder(), 0));
        QCOMPARE(live().DPrintState_X(0, 12, 3), saved.DPrintState_X(0, 12, 3));
        QCOMPARE(live().DPrintStateM_X(0, 12), 2.35f);
        QCOMPARE(live().DPrintOk(0, 12, 15), qint16(0));
        QCOMPARE(live().DPrintOk(0, 12, 14), qint16(-1));
    }

    // 左 and 上 of the item offsets take a value only for a chosen row: after a change of 設定パターン名 the list is
    // filled anew with no row chosen, and the two boxes are disabled (and empty) until a row is chosen; the value then
    // typed is the chosen row's, under the pattern shown, and 登録 saves it there.
    void offsetBoxesWaitForARow() {
        runDialog([&](SFrm_Option_PrtCoord& d) {
            d.Lst_Item.userClickItem(3);
            QVERIFY(d.Txt_Item(0).enabled() && d.Txt_Item(1).enabled());
            d.Cmb_Pattern.userSelect(2);
            QCOMPARE(d.Lst_Item.listIndex(), -1);
            for (int i = 0; i < 2; ++i) {
                QVERIFY(!d.Txt_Item(i).enabled());
                QVERIFY(!d.Txt_Item(i).canTakeFocus());
                QCOMPARE(d.Txt_Item(i).text(), QString());
            }
            // Tab from the list passes them by.
            d.Lst_Item.setFocus();
            d.pressKey(platform::ui::KeyTab);
            QVERIFY(d.activeControl() != &d.Txt_Item(0) && d.activeControl() != &d.Txt_Item(1));
            d.Lst_Item.userClickItem(4);
            QVERIFY(d.Txt_Item(0).enabled() && d.Txt_Item(1).enabled());
            QCOMPARE(d.Txt_Item(0).text(), QStringLiteral("0.0"));
            d.Txt_Item(0).setFocus();
            d.typeText(QStringLiteral("12.5"));
            d.Txt_Item(1).setFocus();
            d.Cmd_OK.userClick();
        });
        QCOMPARE(live().DPrintState_X(2, 12, 4), 12.5f);
        QCOMPARE(live().DPrintState_X(0, 12, 4), 0.0f);
        QCOMPARE(live().DPrintState_X(0, 12, 3), 0.0f);
    }

    void offsetRange_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("upper limit") << "255.9"
                                     << "255.9" << false;
        QTest::newRow("lower limit") << "-255.9"
                                     << "-255.9" << false;
        QTest::newRow("rounds to the limit") << "255.94"
                                             << "255.9" << false;
        QTest::newRow("rounds past it") << "255.96"
                                        << "0.0" << true;
        QTest::newRow("256") << "256"
                             << "0.0" << true;
        QTest::newRow("sign alone") << "-"
                                    << "0.0" << false;
        QTest::newRow("point alone") << "."
                                     << "0.0" << false;
        QTest::newRow("one decimal") << "12.34"
                                     << "12.3" << false;
    }
    void offsetRange() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        runDialog([&](SFrm_Option_PrtCoord& d) {
            d.Lst_Item.userClickItem(5);
            d.Txt_Item(0).setFocus();
            d.typeText(typed);
            QCOMPARE(d.Lst_ItemCoord(0).list(5), typed);
            d.Txt_Item(1).setFocus();
            QCOMPARE(d.Txt_Item(0).text(), shown);
            QCOMPARE(d.activeControl(), refused ? &d.Txt_Item(0) : &d.Txt_Item(1));
            QCOMPARE(dialogs::shownMessages().size(), refused ? 1 : 0);
            if (refused) {
                QCOMPARE(dialogs::shownMessages()[0].text, QStringLiteral("入力可能な数値範囲は -255.9～255.9 です。"));
                QCOMPARE(dialogs::shownMessages()[0].icon, int(dialogs::vbExclamation));
            }
            QCOMPARE(d.Lst_Item.list(5).right(17),
                     rowOffsetPart(shown) + QStringLiteral("   ") + QStringLiteral("    0.0"));
            d.Cmd_OK.userClick();
        });
        QCOMPARE(live().DPrintState_X(0, 12, 5), float(platform::vb::CDbl(shown)));
    }

    // Margins keep their sign and digits; one that does not fit the box is refused like an offset.
    void margins_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("negative") << "-5"
                                  << "-5.00" << false;
        QTest::newRow("large negative") << "-999.9"
                                        << "-999.90" << false;
        QTest::newRow("largest") << "9999.9"
                                 << "9999.90" << false;
        QTest::newRow("too large") << "99999"
                                   << "0.00" << true;
        QTest::newRow("too small") << "-1000"
                                   << "0.00" << true;
        QTest::newRow("sign alone") << "-"
                                    << "0" << false;
        QTest::newRow("rounded") << "1.005"
                                 << "1.01" << false;
    }
    void margins() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        runDialog([&](SFrm_Option_PrtCoord& d) {
            d.Txt_Margin(1).setFocus();
            d.typeText(typed);
            d.Txt_Margin(0).setFocus();
            QCOMPARE(d.Txt_Margin(1).text(), shown);
            QCOMPARE(d.activeControl(), refused ? &d.Txt_Margin(1) : &d.Txt_Margin(0));
            QCOMPARE(dialogs::shownMessages().size(), refused ? 1 : 0);
            if (refused)
                QCOMPARE(dialogs::shownMessages()[0].text,
                         QStringLiteral("入力可能な数値範囲は -999.99～9999.99 です。"));
            d.Cmd_OK.userClick();
        });
        QCOMPARE(live().DPrintStateM_Y(0, 12), float(platform::vb::Val(shown)));
    }

    void boxKeys() {
        runDialog([&](SFrm_Option_PrtCoord& d) {
            d.Txt_Margin(0).setFocus();
            QCOMPARE(d.Txt_Margin(0).selLength(), 4);
            d.typeText(QStringLiteral("-1a2.3x4567"));
            QCOMPARE(d.Txt_Margin(0).text(), QStringLiteral("-12.34")); // six bytes at most
            // Enter passes the labels by.
            d.pressKey(platform::ui::KeyReturn);
            QCOMPARE(d.activeControl(), &d.Txt_Margin(1));
            QCOMPARE(d.Txt_Margin(0).text(), QStringLiteral("-12.34"));
            d.Txt_Item(1).setFocus();
            d.pressKey(platform::ui::KeyReturn);
            QCOMPARE(d.activeControl(), &d.Cmd_OK); // the hidden lists are passed by
            d.pressKey(platform::ui::KeyEscape);
        });
        QVERIFY(!Application::form<SFrm_Option_PrtCoord>().isLoaded());
        QCOMPARE(live().DPrintStateM_X(0, 12), 0.0f);
    }

    // F7 while a half-typed offset has the focus stores it as leaving would, and every later row with it.
    void functionKeySave() {
        storeTables([](PrintPositionTables& t) {
            t.DPrintState_X(0, 12, 25) = 4.5f;
            t.DPrintOk(0, 12, 25) = 0;
        });
        runDialog([&](SFrm_Option_PrtCoord& d) {
            d.Lst_Item.userClickItem(2);
            d.Txt_Item(1).setFocus();
            d.typeText(QStringLiteral("-"));
            d.Lst_Item.setSelected(26, false);
            d.pressKey(118); // F7
        });
        QVERIFY(!Application::form<SFrm_Option_PrtCoord>().isLoaded());
        QCOMPARE(live().DPrintState_Y(0, 12, 2), 0.0f);
        QCOMPARE(live().DPrintState_X(0, 12, 25), 4.5f);
        QCOMPARE(live().DPrintOk(0, 12, 26), qint16(0));
        QCOMPARE(live().DPrintOk(0, 12, 27), qint16(-1));
    }

    // F7 with an offset out of range: refused, and the dialog stays open on the box.
    void functionKeyRefused() {
        runDialog([&](SFrm_Option_PrtCoord& d) {
            d.Lst_Item.userClickItem(2);
            d.Txt_Item(0).setFocus();
            d.typeText(QStringLiteral("300"));
            d.pressKey(118);
            QVERIFY(d.isShown());
            QCOMPARE(d.activeControl(), &d.Txt_Item(0));
            QCOMPARE(d.Txt_Item(0).text(), QStringLiteral("0.0"));
            d.pressKey(118);
        });
        QVERIFY(!Application::form<SFrm_Option_PrtCoord>().isLoaded());
        QCOMPARE(dialogs::shownMessages().size(), 1);
        QCOMPARE(live().DPrintState_X(0, 12, 2), 0.0f);
    }

    // The placeholder rows take no tick, from the user, from a show or from "標準に戻す", and are stored off.
    void placeholdersNeverTicked() {
        fx_.start({2, 6});
        state().PrintDenpyou = 8;
        QCOMPARE(live().DPrintOk(0, 8, 13), qint16(-1)); // the goods number is on by default
        runDialog([&](SFrm_Option_PrtCoord& d) {
            QCOMPARE(d.Lst_ItemName.list(13).trimmed(), QStringLiteral("項目指定なし"));
            QVERIFY(!d.Lst_Item.selected(13));
            d.Lst_Item.userClickItem(0, true);
            QVERIFY(!d.Lst_Item.selected(0));
            QCOMPARE(d.Lst_Item.listIndex(), 0);
            d.Lst_Item.userClickItem(4, true);
            QVERIFY(!d.Lst_Item.selected(4));
            // Its offsets can be edited all the same.
            d.Lst_Item.userClickItem(13);
            d.Txt_Item(0).setFocus();
            d.typeText(QStringLiteral("1.5"));
            d.Cmd_OK.userClick();
        });
        QCOMPARE(live().DPrintOk(0, 8, 13), qint16(0));
        QCOMPARE(live().DPrintOk(0, 8, 4), qint16(0));
        QCOMPARE(live().DPrintState_X(0, 8, 13), 1.5f);
    }

    // After a change of pattern no row is chosen, and typing changes no row; both patterns' edits are saved
    // together, or discarded together.
    void twoPatterns_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("登録") << true;
        QTest::newRow("キャンセル") << false;
    }
    void twoPatterns() {
        QFETCH(bool, save);
        const QByteArray before = testsupport::readBytes(fx_.dataFolder() + QStringLiteral("DPrintState_X.VKT"));
        runDialog([&](SFrm_Option_PrtCoord& d) {
            d.Lst_Item.userClickItem(1);
            d.Txt_Item(0).setFocus();
            d.typeText(QStringLiteral("2"));
            d.Cmb_Pattern.userSelect(5);
            QCOMPARE(state().EditPrinterPattern, qint16(5));
            QCOMPARE(d.Lst_Item.listIndex(), -1);
            QCOMPARE(d.Lst_ItemCoord(0).list(1), QStringLiteral("    0.0"));
            // No row is chosen: 左 takes nothing until one is.
            QVERIFY(!d.Txt_Item(0).canTakeFocus());
            d.Lst_Item.userClickItem(1);
            d.Txt_Item(0).setFocus();
            d.typeText(QStringLiteral("3"));
            d.Cmb_YMD.userSelect(1);
            d.Cmb_Pattern.userSelect(0);
            QCOMPARE(d.Lst_ItemCoord(0).list(1), QStringLiteral("    2.0"));
            if (save)
                d.Cmd_OK.userClick();
            else
                d.Cmd_Cancel.userClick();
        });
        QCOMPARE(live().DPrintState_X(0, 12, 1), save ? 2.0f : 0.0f);
        QCOMPARE(live().DPrintState_X(5, 12, 1), save ? 3.0f : 0.0f);
        QCOMPARE(live().DPrintYmdKind(5, 12), qint16(save ? 1 : 0));
        if (!save)
            QCOMPARE(testsupport::readBytes(fx_.dataFolder() + QStringLiteral("DPrintState_X.VKT")), before);
        QCOMPARE(state().EditPrinterPattern, qint16(0));
    }

    // "標準に戻す" puts zeros and ticks into the controls; "キャンセル" still discards them.
    void reset() {
        storeTables([](PrintPositionTables& t) {
            t.DPrintStateM_X(0, 12) = 3;
            t.DPrintState_Y(0, 12, 7) = -2;
            t.DPrintOk(0, 12, 20) = 0;
            t.DPrintYmdKind(0, 12) = 2;
        });
        for (bool save : {false, true}) {
            runDialog([&](SFrm_Option_PrtCoord& d) {
                d.Lst_Item.userClickItem(7);
                d.Cmd_Reset.userClick();
                QCOMPARE(d.Txt_Margin(0).text(), QStringLiteral("0.0"));
                QCOMPARE(d.Lst_ItemCoord(1).list(7), QStringLiteral("    0.0"));
                QCOMPARE(d.Lst_Item.list(7).right(17), QStringLiteral("    0.0       0.0"));
                QCOMPARE(tickedRows(d), runs({{1, 14}, {16, 29}}));
                QCOMPARE(d.Lst_Item.listIndex(), 0);
                QCOMPARE(d.Cmb_YMD.listIndex(), 0);
                if (save)
                    d.Cmd_OK.userClick();
                else
                    d.Cmd_Cancel.userClick();
            });
            QCOMPARE(live().DPrintStateM_X(0, 12), save ? 0.0f : 3.0f);
            QCOMPARE(live().DPrintState_Y(0, 12, 7), save ? 0.0f : -2.0f);
            QCOMPARE(live().DPrintOk(0, 12, 20), qint16(save ? -1 : 0));
            QCOMPARE(live().DPrintYmdKind(0, 12), qint16(save ? 0 : 2));
        }
    }

    // The image buttons ask to save only when the controls differ from the working copy, then open the print
    // image with the sample texts or the slip's data.
    void imageButtons() {
        QList<QPair<qint16, bool>> opened;
        float savedAtOpen = -1;
        setPrintImageOpener([&](Form&) {
            opened.append({state().PrImageDataMode, state().PrImageDrawOn});
            savedAtOpen = live().DPrintState_X(0, 12, 4);
        });
        runDialog([&](SFrm_Option_PrtCoord& d) {
            d.Cmd_Image(0).userClick();
            QVERIFY(dialogs::shownMessages().isEmpty());
            d.Lst_Item.userClickItem(4);
            d.Txt_Item(0).setFocus();
            d.typeText(QStringLiteral("6"));
            dialogs::queueMessageAnswer(dialogs::vbNo);
            d.Cmd_Image(1).userClick();
            QCOMPARE(dialogs::shownMessages().size(), 1);
            QCOMPARE(dialogs::shownMessages()[0].text, QStringLiteral("設定データを登録し、イメージを表示しますか？"));
            QCOMPARE(savedAtOpen, 0.0f);
            dialogs::queueMessageAnswer(dialogs::vbYes);
            d.Cmd_Image(0).userClick();
            QCOMPARE(savedAtOpen, 6.0f);
            // Saved: the controls and the working copy agree again. A tick differs as well as a number.
            d.Cmd_Image(1).userClick();
            QCOMPARE(dialogs::shownMessages().size(), 2);
            d.Lst_Item.userClickItem(4, true);
            dialogs::queueMessageAnswer(dialogs::vbNo);
            d.Cmd_Image(1).userClick();
            QCOMPARE(dialogs::shownMessages().size(), 3);
            d.Cmd_Cancel.userClick();
        });
        QCOMPARE(opened, (QList<QPair<qint16, bool>>{{0, true}, {1, true}, {0, true}, {1, true}, {1, true}}));
        // Without a registered print image the button shows nothing.
        setPrintImageOpener(nullptr);
        runDialog([&](SFrm_Option_PrtCoord& d) {
            d.Cmd_Image(0).userClick();
            QVERIFY(d.isShown());
            d.Cmd_Cancel.userClick();
        });
    }

    void settingCheck() {
        int checks = 0;
        setPrintCheckOpener([&](Form& owner) {
            QCOMPARE(&owner, static_cast<Form*>(&Application::form<SFrm_Option_PrtCoord>()));
            QCOMPARE(live().DPrintStateM_Y(0, 12), 4.0f);
            ++checks;
        });
        runDialog([&](SFrm_Option_PrtCoord& d) {
            d.Txt_Margin(1).setFocus();
            d.typeText(QStringLiteral("4"));
            dialogs::queueMessageAnswer(dialogs::vbNo);
            d.Cmd_Check.userClick();
            QCOMPARE(checks, 0);
            dialogs::queueMessageAnswer(dialogs::vbYes);
            d.Cmd_Check.userClick();
            QCOMPARE(checks, 1);
            QVERIFY(d.isShown());
            d.Cmd_Cancel.userClick();
        });
    }

    void failedWrite() {
        runDialog([&](SFrm_Option_PrtCoord& d) {
            const QString file = fx_.dataFolder() + QStringLiteral("DPrintOk.VKT");
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir().mkdir(file));
            d.Cmd_OK.userClick();
            QVERIFY(d.isShown());
            QCOMPARE(dialogs::shownMessages().size(), 1);
            QCOMPARE(dialogs::shownMessages()[0].text, QStringLiteral("登録に失敗しました。\r\n") + file +
                                                           QStringLiteral("（同じ名前のフォルダがあります）"));
            QCOMPARE(dialogs::shownMessages()[0].icon, int(dialogs::vbCritical));
            d.Cmd_Cancel.userClick();
        });
    }
};

QTEST_MAIN(TestPrintingPrtCoord)
#include "test_printing_prtcoord.moc"

// The data layout editor window: opening on the layout in memory, the enabling rules, the item lists with their
// ticks and moves, register and cancel, switching slip kinds, and the main window's menu command.

#include "editor_fixture.h"
#include "layouteditor/editor_menu.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "support/message_shots.h"

#include <QTemporaryDir>
#include <memory>

using namespace editortest;
namespace dlg = platform::dialogs;
using layouttest::FakeWindow;
using layouttest::LayOutSnapshot;

namespace {

void setHeader() {
    slipmodel::DataLayOutHeader& h = sm().LayOutHeader;
    h.DataFileKind = 0;
    h.LayOutStyle = 0;
    h.SkipLines = 3;
    h.SkipRecords = 7;
    h.RecordSizeKind = 2;
    h.LineEndKind = 1;
    h.TorihikisakiPriority = 1;
    h.BlankLineTextOn = -1;
    h.BlankLineText[0] = QStringLiteral("以下余白");
    h.BlankLineText[1] = QStringLiteral("ＥＮＤ");
    h.DenpyouNoCheck = 1;
    h.DummyColumnOn = -1;
    h.PrintZeroPriceOn = -1;
    sm().DispPrintDenpyou = 12;
}

QList<const ui::Control*> enabledOf(const SFrm_DataLayOut& d) {
    QList<const ui::Control*> all{&d.Lbl_Skip,      &d.Txt_SkipCount,  &d.Chk_Csv_DetaCheck, &d.Chk_Csv_NoCheckDummyOn,
                                  &d.Cmd_SampleOut, &d.Cmb_RecodeSize, &d.Lbl_Record,        &d.Txt_Record,
                                  &d.Lbl_CrLf,      &d.Cmb_CrLf};
    QList<const ui::Control*> on;
    for (const ui::Control* c : all) {
        if (c->enabled())
            on << c;
    }
    return on;
}

QStringList names(const QList<const ui::Control*>& controls) {
    QStringList out;
    for (const ui::Control* c : controls)
        out << c->name();
    return out;
}

} // namespace

class TestLayOutEditorWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void init() { startEditorProgram(dir_.path()); }
    void cleanupTestCase() { ui::app().resetForms(); }

    // This edition: one print form (type 12), no cancellation-line button, the lists of kind 6 and the header as
    // registered.
    void opensOnKind6() {
        setHeader();
        bool ran = false;
        runEditor([&](SFrm_DataLayOut& d) {
            ran = true;
            QCOMPARE(d.caption(), QStringLiteral("読込データ構造設定"));
            QCOMPARE(d.Combo1.listCount(), 1);
            QCOMPARE(d.Combo1.itemData(0), 12);
            QCOMPARE(d.Combo1.listIndex(), 0);
            QCOMPARE(layouteditor::state().EditDenpyouKind, 6);
            QVERIFY(!d.Cmd_Option(0).visible());
            QCOMPARE(d.LstV1(3).itemCount(), 42);
            QCOMPARE(d.LstV1(0).itemCount(), 20);
            QCOMPARE(d.LstV1(1).itemCount(), 14);
            QCOMPARE(d.LstV1(2).itemCount(), 10);
            QCOMPARE(d.LstV1(3).columnCount(), 4);
            QCOMPARE(d.LstV1(3).item(1).text, QStringLiteral("データ確認"));
            QCOMPARE(d.LstV1(3).item(19).key, QStringLiteral("a18-18"));
            QCOMPARE(d.LstV1(3).item(19).text, QStringLiteral("伝票番号"));
            // The check by slip number is on; the rows keep the layout's ticks, the data check row included.
            QVERIFY(d.LstV1(3).item(1).checked);
            QVERIFY(d.LstV1(3).item(19).checked);
            QVERIFY(d.Opt_File(0).value());
            QVERIFY(d.Opt1(0).value());
            QVERIFY(d.Frm0(1).visible());
            QVERIFY(!d.Frm0(0).visible());
            QCOMPARE(d.Txt_SkipCount.text(), QStringLiteral("3"));
            QCOMPARE(d.Txt_Record.text(), QStringLiteral("7"));
            QCOMPARE(d.Cmb_RecodeSize.text(), QStringLiteral("64バイト"));
            QCOMPARE(d.Cmb_CrLf.text(), QStringLiteral("CrLfコードあり"));
            QCOMPARE(d.Cmb_Torihikisaki.text(), QStringLiteral("読込データの内容を優先"));
            QCOMPARE(d.Chk_MeisaiYohaku.value(), 1);
            QCOMPARE(d.Txt_MeisaiYohaku(0).text(), QStringLiteral("以下余白"));
            QCOMPARE(d.Txt_MeisaiYohaku(1).text(), QStringLiteral("ＥＮＤ"));
            QVERIFY(d.Txt_MeisaiYohaku(1).enabled());
            QCOMPARE(d.Chk_Csv_DetaCheck.value(), 1);
            QCOMPARE(d.Chk_Csv_NoCheckDummyOn.value(), 1);
            QCOMPARE(d.Chk_Kingaku.value(), 1);
            QCOMPARE(d.Chk_Footer.value(), 0);
            QVERIFY(!d.LstV1(2).enabled());
            d.Cmd_Ret(1).click();
        });
        QVERIFY(ran);
    }

    void enabling_data() {
        QTest::addColumn<int>("fileKind");
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("CSV, same line") << 0 << 0
                                        << QStringList{"Lbl_Skip", "Txt_SkipCount", "Chk_Csv_DetaCheck",
                                                       "Chk_Csv_NoCheckDummyOn", "Cmd_SampleOut"};
        QTest::newRow("CSV, records") << 0 << 1
                                      << QStringList{"Lbl_Skip", "Txt_SkipCount", "Chk_Csv_NoCheckDummyOn",
                                                     "Cmd_SampleOut"};
        QTest::newRow("fixed, same line")
            << 1 << 0 << QStringList{"Cmb_RecodeSize", "Lbl_Record", "Txt_Record", "Lbl_CrLf", "Cmb_CrLf"};
        QTest::newRow("fixed, records") << 1 << 1
                                        << QStringList{"Cmb_RecodeSize", "Lbl_Record", "Txt_Record", "Lbl_CrLf",
                                                       "Cmb_CrLf"};
    }

    // Choosing the data format and the layout style by the user enables exactly the controls of that format, and the
    // lists get the format's columns; disabled controls keep their values.
    void enabling() {
        QFETCH(int, fileKind);
        QFETCH(int, style);
        QFETCH(QStringList, enabled);
        setHeader();
        sm().LayOutHeader.DataFileKind = 1 - fileKind;
        sm().LayOutHeader.LayOutStyle = 1 - style;
        runEditor([&](SFrm_DataLayOut& d) {
            d.Opt_File(fileKind).userClick();
            d.Opt1(style).userClick();
            QCOMPARE(names(enabledOf(d)), enabled);
            QCOMPARE(d.LstV1(0).columnCount(), fileKind == 0 ? 4 : 13);
            QCOMPARE(d.LstV1(3).column(d.LstV1(3).columnCount()).text, QStringLiteral("条件有無"));
            QCOMPARE(d.Frm0(0).visible(), style == 1);
            QCOMPARE(d.Frm0(1).visible(), style == 0);
            QCOMPARE(d.Txt_SkipCount.text(), QStringLiteral("3"));
            QCOMPARE(d.Txt_Record.text(), QStringLiteral("7"));
            if (style == 1) {
                // The tabs show one list each; the footer list follows its tick.
                d.TabS1.userSelect(3);
                QVERIFY(d.Frm1(2).visible() && !d.Frm1(0).visible() && !d.Frm1(1).visible());
                d.Chk_Footer.userClick();
                QVERIFY(d.LstV1(2).enabled() && d.Cmd_Up(2).enabled() && d.Cmd_Edit(2).enabled());
                d.TabS1.userSelect(2);
                QVERIFY(d.Frm1(1).visible() && !d.Frm1(0).visible() && !d.Frm1(2).visible());
            }
            d.Chk_MeisaiYohaku.userClick();
            QVERIFY(!d.Txt_MeisaiYohaku(0).enabled() && !d.Lbl_MeisaiYohaku(1).enabled());
        });
    }

    // Register stores every header field the dialog shows, the chosen print form type and the lists, and arms the
    // end-of-program write; fields the dialog does not show stay.
    void registerStoresHeader() {
        setHeader();
        sm().LayOutHeader.CostRounding = 2;
        sm().LayOutHeader.CancelLineStyle = 3;
        sm().LayOutHeader.ZeroPrintMode = 2;
        sm().DispPrintDenpyou = 0;
        layoutfiles::state().DefDataLaySaveArmed = false;
        runEditor([&](SFrm_DataLayOut& d) {
            d.Opt_File(1).userClick();
            d.Opt1(1).userClick();
            d.Txt_SkipCount.setText(QStringLiteral("12"));
            d.Txt_Record.setText(QStringLiteral("4"));
            d.Cmb_RecodeSize.userSelect(5);
            d.Cmb_CrLf.userSelect(2);
            d.Cmb_Torihikisaki.userSelect(0);
            d.Chk_MeisaiYohaku.userClick();
            d.Txt_MeisaiYohaku(0).setText(QStringLiteral("余白  "));
            d.Chk_Csv_NoCheckDummyOn.setValue(0);
            d.Chk_Kingaku.userClick();
            d.TabS1.userSelect(3);
            d.Chk_Footer.userClick();
            d.Cmd_Ret(0).click();
        });
        const slipmodel::DataLayOutHeader& h = sm().LayOutHeader;
        QCOMPARE(sm().DispPrintDenpyou, 12);
        QCOMPARE(h.DataFileKind, 1);
        QCOMPARE(h.LayOutStyle, 1);
        QCOMPARE(h.SkipLines, 12);
        QCOMPARE(h.SkipRecords, 4);
        QCOMPARE(h.RecordSizeKind, qint16(5));
        QCOMPARE(h.LineEndKind, qint16(2));
        QCOMPARE(h.TorihikisakiPriority, qint16(0));
        QCOMPARE(h.BlankLineTextOn, qint16(0));
        QCOMPARE(h.BlankLineText[0].bytes(), layouttest::sjis(QStringLiteral("余白"), 25));
        QCOMPARE(h.BlankLineText[1].bytes(), layouttest::sjis(QStringLiteral("ＥＮＤ"), 25));
        QCOMPARE(h.DenpyouNoCheck, 1);
        QCOMPARE(h.DummyColumnOn, qint16(0));
        QCOMPARE(h.PrintZeroPriceOn, qint16(0));
        QCOMPARE(h.CostRounding, 2);
        QCOMPARE(h.CancelLineStyle, qint16(3));
        QCOMPARE(h.ZeroPrintMode, qint16(2));
        QCOMPARE(sm().DataLayOutItemLists(6, 1).FooterPresent, qint16(-1));
        QVERIFY(layoutfiles::state().DefDataLaySaveArmed);
    }

    // Cancel, Esc and the close box write nothing, whatever was changed.
    void cancelWritesNothing_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("キャンセル") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancelWritesNothing() {
        QFETCH(int, how);
        setHeader();
        const LayOutSnapshot before = LayOutSnapshot::take();
        runEditor([&](SFrm_DataLayOut& d) {
            d.Opt_File(1).userClick();
            d.Txt_SkipCount.setText(QStringLiteral("99"));
            d.Cmb_RecodeSize.userSelect(0);
            d.LstV1(3).userClickItem(5);
            d.Cmd_Down(3).click();
            d.LstV1(3).userToggleCheck(7);
            layouteditor::state().WorkLayOutItemList(6, 0).Items[3].FixValue = QStringLiteral("X");
            if (how == 0)
                d.Cmd_Ret(1).click();
            else if (how == 1)
                d.pressKey(27);
            else
                d.closeByUser();
            QVERIFY(!d.isLoaded());
        });
        QVERIFY(LayOutSnapshot::take() == before);
    }

    void skipCounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("3") << "3" << 3 << false;
        QTest::newRow("blanks around") << " 12 " << 12 << false;
        QTest::newRow("letters") << "abc" << 5 << false;
        QTest::newRow("empty") << "" << 5 << false;
        QTest::newRow("negative") << "-5" << 5 << true;
        QTest::newRow("fraction") << "1.5" << 5 << true;
        QTest::newRow("largest") << "2147483647" << 2147483647 << false;
        QTest::newRow("past 32 bits") << "2147483648" << 5 << true;
    }
    // A skip count is stored only as a whole number 0 .. 2,147,483,647, the counts a layout file may hold. A number
    // outside them is refused with the range, naming nothing registered, and the dialog stays on the box; a text that
    // is no number keeps the stored value.
    void skipCounts() {
        QFETCH(QString, text);
        QFETCH(qint32, stored);
        QFETCH(bool, refused);
        sm().LayOutHeader.SkipLines = 5;
        sm().LayOutHeader.SkipRecords = 5;
        for (const bool fixed : {false, true}) {
            dlg::clearShownMessages();
            sm().LayOutHeader.DataFileKind = fixed ? 1 : 0;
            // The refusal of -5 as the user sees it, in the build folder.
            const bool shoot = text == u"-5" && !fixed;
            std::shared_ptr<testsupport::MessageShot> shot;
            if (shoot) {
                dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
                shot = testsupport::shootNextMessageBox(QStringLiteral("layout-skip-count-refused.png"));
            }
            runEditor([&](SFrm_DataLayOut& d) {
                ui::TextBox& box = fixed ? d.Txt_Record : d.Txt_SkipCount;
                box.setText(text);
                d.Cmd_Ret(0).click();
                dlg::setDisplayMode(dlg::DisplayMode::Automatic);
                QCOMPARE(d.isLoaded(), refused);
                if (refused) {
                    QCOMPARE(d.activeControl(), &box);
                    d.Cmd_Ret(1).click();
                }
            });
            const QList<dlg::MessageRecord> shown = dlg::shownMessages();
            QCOMPARE(shown.size(), refused ? 1 : 0);
            if (refused) {
                QCOMPARE(shown.first().text, QStringLiteral("入力可能な数値範囲は 0～2147483647 です。"));
                QCOMPARE(shown.first().icon, int(dlg::vbExclamation));
            }
            QCOMPARE(fixed ? sm().LayOutHeader.SkipRecords : sm().LayOutHeader.SkipLines, stored);
            if (shoot)
                QVERIFY(shot->saved);
        }
    }

    // The blank-line texts take at most the 25 bytes they are stored in, never half a double-byte character,
    // typed or set.
    void blankLineTextBytes() {
        sm().LayOutHeader.BlankLineTextOn = -1;
        runEditor([](SFrm_DataLayOut& d) {
            d.Txt_MeisaiYohaku(0).setText(QString(13, QChar(u'余')));
            QCOMPARE(d.Txt_MeisaiYohaku(0).text(), QString(12, QChar(u'余')));
            d.Txt_MeisaiYohaku(1).setFocus();
            d.commitText(QStringLiteral("a") + QString(13, QChar(u'白')));
            QCOMPARE(d.Txt_MeisaiYohaku(1).text(), QStringLiteral("a") + QString(12, QChar(u'白')));
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(sm().LayOutHeader.BlankLineText[0].bytes(), layouttest::sjis(QString(12, QChar(u'余')), 25));
        QCOMPARE(sm().LayOutHeader.BlankLineText[1].bytes(),
                 layouttest::sjis(QStringLiteral("a") + QString(12, QChar(u'白')), 25));
    }

    // Stored values that choose no entry or option show no choice, and register keeps them.
    void outOfRangeHeader() {
        slipmodel::DataLayOutHeader& h = sm().LayOutHeader;
        h.RecordSizeKind = 9;
        h.LineEndKind = -1;
        h.TorihikisakiPriority = 5;
        h.LayOutStyle = 3;
        h.DataFileKind = 7;
        runEditor([&](SFrm_DataLayOut& d) {
            QCOMPARE(d.Cmb_RecodeSize.listIndex(), -1);
            QCOMPARE(d.Cmb_CrLf.listIndex(), -1);
            QCOMPARE(d.Cmb_Torihikisaki.listIndex(), -1);
            QVERIFY(!d.Opt1(0).value() && !d.Opt1(1).value());
            QVERIFY(!d.Opt_File(0).value() && !d.Opt_File(1).value());
            QCOMPARE(d.LstV1(3).itemCount(), 42);
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(h.RecordSizeKind, qint16(9));
        QCOMPARE(h.LineEndKind, qint16(-1));
        QCOMPARE(h.TorihikisakiPriority, qint16(5));
        QCOMPARE(h.LayOutStyle, 3);
        QCOMPARE(h.DataFileKind, 7);
    }

    // Column numbers that repeat or lie outside the list still give every item one row, in column order.
    void damagedColumnNumbers() {
        auto& items = sm().DataLayOutItemLists(6, 0).Items;
        items[5].ColumnNo = 4;
        items[7].ColumnNo = 500;
        items[8].ColumnNo = -3;
        runEditor([&](SFrm_DataLayOut& d) {
            const QStringList k = keys(d.LstV1(3));
            QCOMPARE(k.size(), 42);
            QCOMPARE(k.mid(3, 4), (QStringList{"a3-3", "a4-4", "a5-4", "a6-6"}));
            QCOMPARE(k.mid(40), (QStringList{"a7-500", "a8--3"}));
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(items[7].ColumnNo, qint16(40));
        QCOMPARE(items[8].ColumnNo, qint16(41));
        QCOMPARE(items[5].ColumnNo, qint16(5));
    }

    void ticks_data() {
        QTest::addColumn<int>("fileKind");
        QTest::addColumn<int>("byNumber");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::newRow("fixed: first row stays ticked") << 1 << 0 << 3 << 0 << true << true;
        QTest::newRow("fixed: first header row stays ticked") << 1 << 0 << 0 << 0 << true << true;
        QTest::newRow("fixed: slip number unticks") << 1 << 1 << 3 << 18 << true << false;
        QTest::newRow("CSV: first row stays ticked") << 0 << 0 << 3 << 0 << true << true;
        QTest::newRow("CSV by number: first row stays unticked") << 0 << 1 << 3 << 0 << false << false;
        QTest::newRow("CSV by number: slip number stays ticked") << 0 << 1 << 3 << 18 << true << true;
        QTest::newRow("CSV by number: header slip number stays") << 0 << 1 << 0 << 18 << true << true;
        QTest::newRow("CSV: slip number unticks") << 0 << 0 << 3 << 18 << true << false;
        QTest::newRow("CSV by number: other row unticks") << 0 << 1 << 3 << 17 << true << false;
        QTest::newRow("CSV by number: other row ticks") << 0 << 1 << 3 << 40 << false << true;
        // The record marks of separate records: in use whatever the check by slip number.
        QTest::newRow("CSV by number: header mark stays ticked") << 0 << 1 << 0 << 0 << true << true;
        QTest::newRow("CSV by number: detail mark stays ticked") << 0 << 1 << 1 << 42 << true << true;
        QTest::newRow("CSV by number: footer mark stays ticked") << 0 << 1 << 2 << 43 << true << true;
    }
    // The user's tick of a row against the rules of the first row and the slip-number row.
    void ticks() {
        QFETCH(int, fileKind);
        QFETCH(int, byNumber);
        QFETCH(int, list);
        QFETCH(int, item);
        QFETCH(bool, before);
        QFETCH(bool, after);
        sm().LayOutHeader.DataFileKind = fileKind;
        sm().LayOutHeader.LayOutStyle = list == 3 ? 0 : 1;
        sm().LayOutHeader.DenpyouNoCheck = byNumber;
        // The layout's own tick, which the list shows as it is stored.
        sm().DataLayOutItemLists(6, list == 3 ? 0 : 1).Items[item].UseFlag = before ? -1 : 0;
        sm().DataLayOutItemLists(6, 1).FooterPresent = -1;
        runEditor([&](SFrm_DataLayOut& d) {
            // The header, detail and footer lists take ticks on their own tabs.
            if (list != 3)
                d.TabS1.userSelect(list + 1);
            ui::ListView& view = d.LstV1(list);
            const int row = rowOfItem(view, item);
            QVERIFY(row > 0);
            QCOMPARE(view.item(row).checked, before);
            view.userToggleCheck(row);
            QCOMPARE(view.item(row).checked, after);
        });
    }

    // Separate records carry their mark in their first column, where the read tells them apart and past which the
    // header record's items begin only while the header mark is in use: a layout stored with the marks out of use
    // shows them ticked and registers them in use, and the check by slip number unticks none of them.
    void recordMarksStayInUse() {
        sm().LayOutHeader.DataFileKind = 0;
        sm().LayOutHeader.LayOutStyle = 1;
        sm().LayOutHeader.DenpyouNoCheck = 1;
        auto& items = sm().DataLayOutItemLists(6, 1);
        items.FooterPresent = -1;
        for (int mark : {0, 42, 43})
            items.Items[mark].UseFlag = 0;
        runEditor([&](SFrm_DataLayOut& d) {
            for (int list = 0; list <= 2; ++list) {
                d.TabS1.userSelect(list + 1);
                ui::ListView& view = d.LstV1(list);
                QVERIFY(view.enabled());
                const int row = rowOfItem(view, list == 0 ? 0 : list == 1 ? 42 : 43);
                QCOMPARE(row, 1);
                QVERIFY(view.item(row).checked);
                view.userToggleCheck(row);
                QVERIFY(view.item(row).checked);
            }
            d.Cmd_Ret(0).click();
        });
        for (int mark : {0, 42, 43})
            QCOMPARE(sm().DataLayOutItemLists(6, 1).Items[mark].UseFlag, qint16(-1));
    }

    // The check by slip number on: first row unticked, slip-number row ticked; off: first row ticked again and the
    // slip-number row left ticked.
    void checkBySlipNumber() {
        sm().LayOutHeader.DataFileKind = 0;
        sm().LayOutHeader.DenpyouNoCheck = 0;
        sm().DataLayOutItemLists(6, 0).Items[18].UseFlag = 0;
        runEditor([&](SFrm_DataLayOut& d) {
            ui::ListView& list = d.LstV1(3);
            QVERIFY(list.item(1).checked);
            QVERIFY(!list.item(19).checked);
            d.Chk_Csv_DetaCheck.userClick();
            QVERIFY(!list.item(1).checked);
            QVERIFY(list.item(19).checked);
            d.Chk_Csv_DetaCheck.userClick();
            QVERIFY(list.item(1).checked);
            QVERIFY(list.item(19).checked);
        });
    }

    // ▲ and ▼ exchange a row with its neighbour, never touching the first row; a rebuild restores the order of the
    // working copy.
    void moves() {
        sm().LayOutHeader.DataFileKind = 1;
        runEditor([&](SFrm_DataLayOut& d) {
            ui::ListView& list = d.LstV1(3);
            const QStringList start = keys(list);
            list.userClickItem(2);
            d.Cmd_Up(3).click();
            QCOMPARE(keys(list), start);
            QVERIFY(list.hasFocus());
            list.userClickItem(1);
            d.Cmd_Down(3).click();
            QCOMPARE(keys(list), start);
            list.userClickItem(list.itemCount());
            d.Cmd_Down(3).click();
            QCOMPARE(keys(list), start);
            list.userClickItem(3);
            list.userToggleCheck(3);
            const ui::ListItem third = list.item(3);
            d.Cmd_Up(3).click();
            QCOMPARE(list.selectedIndex(), 2);
            QCOMPARE(list.item(2).key, QStringLiteral("a2-2"));
            QCOMPARE(list.item(2).text, third.text);
            QCOMPARE(list.item(2).checked, third.checked);
            QCOMPARE(list.item(2).subItems, third.subItems);
            QCOMPARE(list.item(3).key, QStringLiteral("a1-1"));
            d.Cmd_Down(3).click();
            QCOMPARE(list.selectedIndex(), 3);
            QCOMPARE(keys(list), start);
            d.Cmd_Down(3).click();
            d.Opt_File(0).userClick();
            QCOMPARE(keys(list), start);
        });
    }

    // A row moved up and registered: the items swap column numbers and their conditions follow them, numbered in
    // order.
    void movedRowRegisters() {
        sm().LayOutHeader.DataFileKind = 1;
        setConditions(sm().DataLayOutJyoukenLists(6, 0), {condition(17, 0, QStringLiteral("P"), 3, QString()),
                                                          condition(18, 3, QStringLiteral("A"), 4, QString()),
                                                          condition(18, 7, QStringLiteral("B"), 5, QString()),
                                                          condition(30, 0, QStringLiteral("Z"), 5, QString())});
        runEditor([&](SFrm_DataLayOut& d) {
            ui::ListView& list = d.LstV1(3);
            list.userClickItem(19);
            QCOMPARE(list.item(19).key, QStringLiteral("a18-18"));
            d.Cmd_Up(3).click();
            list.userToggleCheck(18);
            d.Cmd_Ret(0).click();
        });
        const auto& items = sm().DataLayOutItemLists(6, 0).Items;
        QCOMPARE(items[18].ColumnNo, qint16(17));
        QCOMPARE(items[17].ColumnNo, qint16(18));
        QCOMPARE(items[18].UseFlag, qint16(0));
        QCOMPARE(items[17].UseFlag, qint16(-1));
        QCOMPARE(conditionsOf(sm().DataLayOutJyoukenLists(6, 0)),
                 (QStringList{"17 0 A", "17 1 B", "18 0 P", "30 0 Z"}));
        // Style 1 is numbered by the header, detail and footer lists in turn.
        const auto& records = sm().DataLayOutItemLists(6, 1).Items;
        QCOMPARE(records[19].ColumnNo, qint16(19));
        QCOMPARE(records[42].ColumnNo, qint16(20));
        QCOMPARE(records[20].ColumnNo, qint16(21));
        QCOMPARE(records[43].ColumnNo, qint16(34));
        QCOMPARE(records[33].ColumnNo, qint16(35));
    }

    // The cells of a fixed-length row, and what the CSV columns show.
    void rowCells() {
        sm().LayOutHeader.DataFileKind = 1;
        slipmodel::DataLayOutItem& it = sm().DataLayOutItemLists(6, 0).Items[25];
        it.FixValue = QStringLiteral("  固定  ");
        it.AutoCalcAllowed = -1;
        it.AutoCalcOn = 0;
        it.StartPos = 12;
        it.Length = 0;
        it.ImpliedDecimal = -1;
        it.NumericItem = -1;
        it.Decimals = 2;
        it.ZeroSuppress = -1;
        it.AddSpaceCount = 0;
        it.StartPos2 = 3;
        it.Length2 = -4;
        setConditions(sm().DataLayOutJyoukenLists(6, 0), {condition(25, 0, QStringLiteral("1"), 3, QString())});
        runEditor([&](SFrm_DataLayOut& d) {
            const ui::ListItem& row = d.LstV1(3).item(26);
            QCOMPARE(row.subItems, (QStringList{"  固定", "×", "12", "", "2", "○", "×", "×", "0", "3", "", "○"}));
            d.Opt_File(0).userClick();
            QCOMPARE(d.LstV1(3).item(26).subItems, (QStringList{"  固定", "×", "○"}));
            QCOMPARE(d.LstV1(3).item(3).subItems, (QStringList{"", "", ""}));
        });
    }

    // The item editor stands in here: what it accepts reaches the working copy and the row at once; what it drops
    // changes nothing; conditions are filed under the row's column in the order the editor shows them.
    void editItem() {
        sm().LayOutHeader.DataFileKind = 0;
        setConditions(sm().DataLayOutJyoukenLists(6, 0), {condition(5, 4, QStringLiteral("old"), 3, QString())});
        bool accept = false;
        int opened = 0;
        SFrm_DataLayOut::setItemEditor([&](ui::Form& owner) {
            ++opened;
            auto& e = layouteditor::state();
            QCOMPARE(owner.name(), QStringLiteral("SFrm_DataLayOut"));
            QCOMPARE(e.EditItemSetNo, qint16(5));
            QCOMPARE(e.EditDataFileKind, 0);
            QCOMPARE(e.EditLayOutStyle, 0);
            QVERIFY(e.EditJyoukenItem);
            QCOMPARE(conditionsOf(e.EditItemJyoukenList), QStringList{"5 4 old"});
            e.CommonLayOutItem.FixValue = QStringLiteral("NEW");
            setConditions(e.EditItemJyoukenList, {condition(-1, 0, QStringLiteral("two"), 3, QString()),
                                                  condition(5, 4, QStringLiteral("old"), 3, QString())});
            e.DataLayOutSubOk = accept;
        });
        runEditor([&](SFrm_DataLayOut& d) {
            ui::ListView& list = d.LstV1(3);
            list.userClickItem(6);
            d.Cmd_Edit(3).click();
            QCOMPARE(list.item(6).subItems.value(0), QString());
            QCOMPARE(conditionsOf(layouteditor::state().WorkJyoukenList(6, 0)), QStringList{"5 4 old"});
            accept = true;
            list.userDoubleClick();
            QCOMPARE(list.item(6).subItems.value(0), QStringLiteral("NEW"));
            QCOMPARE(list.item(6).subItems.value(2), QStringLiteral("○"));
            QCOMPARE(conditionsOf(layouteditor::state().WorkJyoukenList(6, 0)), (QStringList{"5 0 two", "5 1 old"}));
            // Enter in the list edits as well; the last condition deleted empties the cell.
            SFrm_DataLayOut::setItemEditor([](ui::Form&) {
                auto& e = layouteditor::state();
                e.EditItemJyoukenList.Count = 0;
                e.DataLayOutSubOk = true;
            });
            list.setFocus();
            d.pressKey(13);
            QCOMPARE(list.item(6).subItems.value(2), QString());
            d.Cmd_Ret(1).click();
        });
        QCOMPARE(opened, 2);
        QCOMPARE(sm().DataLayOutItemLists(6, 0).Items[5].FixValue.text().trimmed(), QString());
    }

    void splitter_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << " a,b,,c " << 0 << QStringList{"a", "b", "", "c"};
        QTest::newRow("plain ignores the limit") << "a,b,c,d" << 2 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("quoted comma") << "a,\"b,c\",d" << 0 << QStringList{"a", "b,c", "d"};
        QTest::newRow("quoted stops at the limit") << "\"a\",b,c,d" << 2 << QStringList{"a", "b"};
        QTest::newRow("doubled quote inside quotes") << "\"x\"\"y\",z" << 0 << QStringList{"x\"y", "z"};
        QTest::newRow("doubled quotes around a word")
            << "\"りんご\"\"赤\"\"\",\"3/8\"\"\"" << 0 << QStringList{"りんご\"赤\"", "3/8\""};
        QTest::newRow("text after the closing quote") << "\"ab\"cd,e" << 0 << QStringList{"abcd", "e"};
        QTest::newRow("quoted empty last") << "\"a\"," << 0 << QStringList{"a"};
    }
    // The sample output's splitter: always 81 fields, quotes dropped but a doubled one, commas in quotes kept.
    void splitter() {
        QFETCH(QString, line);
        QFETCH(int, limit);
        QFETCH(QStringList, fields);
        const QStringList got = layouteditor::splitSampleLine(line, limit);
        QCOMPARE(got.size(), 81);
        QCOMPARE(got.mid(0, fields.size()), fields);
        for (int i = int(fields.size()); i < got.size(); ++i)
            QCOMPARE(got[i], QString());
    }

    void splitterLimits() {
        QStringList many;
        for (int i = 0; i < 100; ++i)
            many << QString::number(i);
        QStringList got = layouteditor::splitSampleLine(many.join(u','), 0);
        QCOMPARE(got, many.mid(0, 81));
        got = layouteditor::splitSampleLine(QStringLiteral("\"q\",") + many.join(u','), 0);
        QCOMPARE(got.size(), 81);
        QCOMPARE(got[80], QStringLiteral("79"));
        qint16 item = 0;
        qint16 column = 0;
        QVERIFY(SFrm_DataLayOut::Fnc_GetKeyNo(QStringLiteral("a18-5"), item, column));
        QCOMPARE(item, qint16(18));
        QCOMPARE(column, qint16(5));
        QVERIFY(SFrm_DataLayOut::Fnc_GetKeyNo(QStringLiteral("x"), item, column));
        QCOMPARE(item, qint16(-1));
        QCOMPARE(column, qint16(-1));
    }

    // With kinds 0 and 6: switching keeps the working copies (item details) and drops moved rows; the style option
    // goes back to the registered style; register writes back only the kind shown; type 15 names four items.
    void switchingKinds() {
        startEditorProgram(dir_.path(), {0, 6});
        sm().LayOutHeader.DataFileKind = 1;
        sm().LayOutHeader.LayOutStyle = 0;
        sm().DispPrintDenpyou = 12;
        runEditor([&](SFrm_DataLayOut& d) {
            QCOMPARE(d.Combo1.listCount(), 9);
            QCOMPARE(d.Combo1.list(d.Combo1.listIndex()), slipmodel::printDenpyouNameOf(12));
            QVERIFY(d.Cmd_Option(0).visible());
            QVERIFY(!d.Cmd_Option(0).enabled());
            auto& e = layouteditor::state();
            e.WorkLayOutItemList(6, 0).Items[4].FixValue = QStringLiteral("K6");
            ui::ListView& list = d.LstV1(3);
            list.userClickItem(4);
            d.Cmd_Up(3).click();
            d.Opt1(1).userClick();
            for (int i = 0; i < d.Combo1.listCount(); ++i) {
                if (d.Combo1.itemData(i) == 15)
                    d.Combo1.userSelect(i);
            }
            QCOMPARE(e.EditDenpyouKind, 0);
            QVERIFY(d.Cmd_Option(0).enabled());
            QVERIFY(d.Opt1(0).value());
            QCOMPARE(list.itemCount(), 63);
            QCOMPARE(list.item(rowOfItem(list, 17)).text, QStringLiteral("納品場所"));
            QCOMPARE(list.item(rowOfItem(list, 9)).text, QStringLiteral("種別(左)"));
            e.WorkLayOutItemList(0, 0).Items[2].FixValue = QStringLiteral("K0");
            d.Combo1.userSelect(d.Combo1.listCount() - 1);
            QCOMPARE(e.EditDenpyouKind, 6);
            QCOMPARE(list.item(5).subItems.value(0), QStringLiteral("K6"));
            QCOMPARE(list.item(4).key, QStringLiteral("a3-3"));
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(sm().DataLayOutItemLists(6, 0).Items[4].FixValue.text().trimmed(), QStringLiteral("K6"));
        QCOMPARE(sm().DataLayOutItemLists(0, 0).Items[2].FixValue.text().trimmed(), QString());
        QCOMPARE(sm().DispPrintDenpyou, 12);
    }

    // No entry carries the layout's print form type: the first stays chosen, and register stores it.
    void unknownPrintFormType() {
        startEditorProgram(dir_.path(), {0, 6});
        sm().DispPrintDenpyou = 13;
        runEditor([&](SFrm_DataLayOut& d) {
            QCOMPARE(d.Combo1.listIndex(), 0);
            QCOMPARE(layouteditor::state().EditDenpyouKind, 0);
            QCOMPARE(d.LstV1(3).itemCount(), 63);
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(sm().DispPrintDenpyou, 0);
    }

    // "標準に戻す" resets the shown kind and style of the working copy after a Yes only.
    void standardLayout() {
        sm().LayOutHeader.DataFileKind = 1;
        sm().DataLayOutItemLists(6, 0).Items[3].FixValue = QStringLiteral("S0");
        sm().DataLayOutItemLists(6, 1).Items[3].FixValue = QStringLiteral("S1");
        setConditions(sm().DataLayOutJyoukenLists(6, 0), {condition(3, 0, QStringLiteral("v"), 4, QString())});
        runEditor([&](SFrm_DataLayOut& d) {
            platform::dialogs::queueMessageAnswer(platform::dialogs::vbNo);
            d.Cmd_Std.click();
            QCOMPARE(d.LstV1(3).item(4).subItems.value(0), QStringLiteral("S0"));
            platform::dialogs::queueMessageAnswer(platform::dialogs::vbYes);
            d.Cmd_Std.click();
            QCOMPARE(d.LstV1(3).item(4).subItems.value(0), QString());
            QCOMPARE(d.LstV1(0).item(4).subItems.value(0), QStringLiteral("S1"));
            QCOMPARE(layouteditor::state().WorkJyoukenList(6, 0).Count, 0);
            QCOMPARE(platform::dialogs::shownMessages().last().text,
                     QStringLiteral("データ形式と各項目の設定内容を標準に戻します。\nよろしいですか？"));
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(sm().DataLayOutItemLists(6, 0).Items[3].FixValue.text().trimmed(), QString());
        QCOMPARE(sm().DataLayOutJyoukenLists(6, 0).Count, 0);
    }

    // The main window's menu command: the editor opens on the window's print form type; a registered type of
    // another kind turns the window to that kind.
    void menuCommand() {
        startEditorProgram(dir_.path(), {0, 6});
        FakeWindow window;
        window.select(0);
        window.subType = QStringLiteral("3");
        const int switchesBefore = window.switches;
        bool ran = false;
        ui::app().setHeadlessModalHandler([&](ui::Form& f) {
            auto& d = static_cast<SFrm_DataLayOut&>(f);
            ran = true;
            QCOMPARE(d.Combo1.itemData(d.Combo1.listIndex()), 3);
            d.Cmd_Ret(1).click();
        });
        QVERIFY(layouteditor::menuDataLayOut());
        QVERIFY(ran);
        QCOMPARE(window.switches, switchesBefore);
        QCOMPARE(sm().DispPrintDenpyou, 3);
        ui::app().setHeadlessModalHandler([](ui::Form& f) {
            auto& d = static_cast<SFrm_DataLayOut&>(f);
            d.Combo1.userSelect(d.Combo1.listCount() - 1);
            d.Cmd_Ret(0).click();
        });
        QVERIFY(layouteditor::menuDataLayOut());
        ui::app().setHeadlessModalHandler(nullptr);
        QCOMPARE(sm().DispPrintDenpyou, 12);
        QCOMPARE(window.selectedKind(), 6);
    }
};

QTEST_MAIN(TestLayOutEditorWindow)
#include "test_layouteditor_window.moc"

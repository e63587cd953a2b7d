// The item editor and the condition editor: what they show of one item and its conditions, what OK stores, the
// enabling rules, and the whole road from the layout editor through both dialogs to a saved and reread layout.

#include "dataimport/read/fixed_values.h"
#include "editor_fixture.h"
#include "layouteditor/sfrm_datalayoutsub.h"
#include "layouteditor/sfrm_jyouken.h"
#include "layoutfiles/fixed_value_reading.h"
#include "slipmodel/default_items.h"
#include "slipmodel/tables/layout_item_names.h"

#include <QTemporaryDir>

using namespace editortest;
using namespace Qt::StringLiterals;
using layouteditor::SFrm_DataLayOutSub;
using layouteditor::SFrm_Jyouken;
namespace dlg = platform::dialogs;

namespace {

// Returns the editor state that the item editor and the condition editor share with the tests: the
// tests fill it in before a dialog opens, the dialogs read it, and OK writes their results back
// into it.
layouteditor::LayOutEditorState& es() {
    return layouteditor::state();
}

// Shows the item editor modally on the shared buffer; the condition editor opened from it goes to `cond`.
void runItemEditor(const std::function<void(SFrm_DataLayOutSub&)>& user,
                   const std::function<void(SFrm_Jyouken&)>& cond = {}) {
    // Every modal form shown while this handler is set is passed to it. The item editor goes to
    // `user`; the condition editor goes to `cond` only when one was given; any other form is left
    // alone.
    ui::app().setHeadlessModalHandler([&](ui::Form& f) {
        if (auto* sub = dynamic_cast<SFrm_DataLayOutSub*>(&f))
            user(*sub);
        else if (auto* j = dynamic_cast<SFrm_Jyouken*>(&f); j && cond)
            cond(*j);
    });
    // The handler runs during this modal show, so the caller's clicks have all happened by the
    // time the call returns.
    ui::Application::form<SFrm_DataLayOutSub>().show(ui::Modal);
    // Clearing the handler matters because it captures `user` and `cond` by reference, and those
    // live only for this call. A later modal show must not reach them.
    ui::app().setHeadlessModalHandler(nullptr);
}

void runConditionEditor(const std::function<void(SFrm_Jyouken&)>& user) {
    // Every modal form shown is cast to the condition editor without a check. Use this only where
    // the condition editor opens no other form.
    ui::app().setHeadlessModalHandler([&](ui::Form& f) { user(static_cast<SFrm_Jyouken&>(f)); });
    ui::Application::form<SFrm_Jyouken>().show(ui::Modal);
    ui::app().setHeadlessModalHandler(nullptr);
}

// The item of kind 6 in the buffer, as the item lists hand it over.
void editItem(int item, int fileKind, bool conditions = true) {
    // Kind 6 is the E format. Style 0 and the given file kind, where 0 is CSV and 1 is fixed
    // length, decide which boxes the item editor enables.
    es().EditDenpyouKind = 6;
    es().EditLayOutStyle = 0;
    es().EditDataFileKind = fileKind;
    // When this is false, the condition frame, its Add button and its list are disabled. The
    // second half of addConditions checks this.
    es().EditJyoukenItem = conditions;
    es().EditItemSetNo = qint16(item);
    // The item is assigned into the buffer, so the dialog's work reaches the registered list only
    // when a caller stores the buffer back. The condition buffer starts empty.
    es().CommonLayOutItem = sm().DataLayOutItemLists(6, 0).Items[item];
    es().EditItemJyoukenList = {};
}

// Item 25 (型番) with each field moved off its standard value, so that every box of the item editor
// has something to check. For example, StartPos 0 shows an empty box, and Length 7 shows "7".
slipmodel::DataLayOutItem positional() {
    slipmodel::DataLayOutItem it = sm().DataLayOutItemLists(6, 0).Items[25];
    // The trailing blank is not shown: the dialog displays "固定".
    it.FixValue = QStringLiteral("固定 ");
    // -1 is the "on" value. AutoCalcAllowed -1 enables Frm1, and AutoCalcOn -1 shows Opt1(0)
    // selected.
    it.AutoCalcAllowed = -1;
    it.AutoCalcOn = -1;
    it.StartPos = 0;
    it.Length = 7;
    // ImpliedDecimal -1 lets Decimals 2 show in its box. With 0, the box stays empty and disabled
    // (see calculationAndDecimals).
    it.ImpliedDecimal = -1;
    it.Decimals = 2;
    // With ZeroSuppress 0, the all-zero tick is disabled, yet it still shows ticked because
    // BlankIfAllZero is -1.
    it.ZeroSuppress = 0;
    it.BlankIfAllZero = -1;
    it.AddDataOn = -1;
    // Entry 11 of the add-space list shows as "カンマ(,)". AddSpaceCount 2 goes to Txt_State(5).
    it.AddSpaceStyle = 11;
    it.AddSpaceCount = 2;
    it.StartPos2 = 0;
    it.Length2 = 3;
    // Entry 4 of the first conversion list shows as 時刻変換①(HH:NN:SS). Entry 9 of the second shows
    // as スペース(1)+固定値を後に追加.
    it.GetStyle = {4, 9};
    return it;
}

// List rows are numbered from 1. Each row becomes its text followed by its sub-items, joined with
// '|'. An empty last sub-item leaves a trailing '|', as in "  2|C|指定なし||出荷日|".
QStringList conditionRows(const ui::ListView& list) {
    QStringList out;
    for (int i = 1; i <= list.itemCount(); ++i)
        out << (QStringList{list.item(i).text} + list.item(i).subItems).join(u'|');
    return out;
}

} // namespace

// Drives the item editor and the condition editor headlessly through their buttons, then checks
// what they show and what they leave in the editor state. Each test starts a fresh editor program
// in the temporary directory.
class TestLayOutEditorItem : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void init() {
        startEditorProgram(dir_.path());
        // Messages are cleared per test, because several tests require that exactly one message
        // was shown.
        dlg::clearShownMessages();
    }
    // The forms the tests opened are reset once, after the last test.
    void cleanupTestCase() { ui::app().resetForms(); }

    // A fixed-length item: every field shown as the table of the dialog says, the enabling rules, and OK storing
    // each box back.
    void fixedLengthItem() {
        // The item is first taken as a fixed-length item, then replaced by the positional one so
        // that every box carries a value.
        editItem(25, 1);
        es().CommonLayOutItem = positional();
        runItemEditor([](SFrm_DataLayOutSub& d) {
            QCOMPARE(d.caption(), QStringLiteral("データ項目設定"));
            QCOMPARE(d.Lbl_ItemName.caption(), QStringLiteral("型番"));
            QCOMPARE(d.Text1.text(), QStringLiteral("固定"));
            QVERIFY(d.Opt1(0).value() && d.Frm1.enabled());
            QCOMPARE(d.Txt_State(0).text(), QString());
            QCOMPARE(d.Txt_State(1).text(), QStringLiteral("7"));
            QCOMPARE(d.Txt_State(2).text(), QStringLiteral("2"));
            QCOMPARE(d.Cmb_GetStyle(0).text(), QStringLiteral("時刻変換①(HH:NN:SS)"));
            QCOMPARE(d.Chk_Zero.value(), 0);
            QVERIFY(!d.Chk_ZeoIsNull.enabled());
            QCOMPARE(d.Chk_ZeoIsNull.value(), 1);
            QCOMPARE(d.Chk_AddData.value(), 1);
            QCOMPARE(d.Cmb_AddSpace.text(), QStringLiteral("カンマ(,)"));
            QCOMPARE(d.Txt_State(5).text(), QStringLiteral("2"));
            QCOMPARE(d.Txt_State(3).text(), QString());
            QCOMPARE(d.Txt_State(4).text(), QStringLiteral("3"));
            QCOMPARE(d.Cmb_GetStyle(1).text(), QStringLiteral("スペース(1)+固定値を後に追加"));
            // Add needs no selection. Edit and Delete stay disabled until a condition row is
            // selected, and this item has none.
            QVERIFY(d.Cmd_Add.enabled() && !d.Cmd_Edit.enabled() && !d.Cmd_Delete.enabled());
            // These list sizes bound the stored styles: first-list indexes 0 to 9 and add-space
            // indexes 0 to 19 choose an entry, and anything else chooses none (see
            // outOfRangeStyles).
            QCOMPARE(d.Cmb_GetStyle(0).listCount(), 10);
            QCOMPARE(d.Cmb_AddSpace.listCount(), 20);
            QCOMPARE(d.Cmb_AddSpace.list(19), QStringLiteral("ダブルコーテーション(\")"));
            // Zero suppression enables the all-zero tick; additional data enables its boxes.
            d.Chk_Zero.userClick();
            QVERIFY(d.Chk_ZeoIsNull.enabled());
            // Additional data starts ticked, so the first click unticks it and disables its boxes,
            // and the second click ticks it again.
            d.Chk_AddData.userClick();
            QVERIFY(!d.Cmb_AddSpace.enabled() && !d.Txt_State(3).enabled() && !d.Lbl_State(5).enabled() &&
                    !d.Lbl_State(7).enabled() && !d.Cmb_GetStyle(1).enabled());
            d.Chk_AddData.userClick();
            QVERIFY(d.Cmb_AddSpace.enabled() && d.Txt_State(5).enabled() && d.Cmb_GetStyle(1).enabled());
            // Selecting the second option turns automatic calculation off, which is stored as 0.
            d.Opt1(1).userClick();
            d.Txt_State(0).setText(QStringLiteral("12"));
            // The numbers in the boxes are rounded with halves going to even: "2.5" stores 2, and
            // "3.5" in Txt_State(3) stores 4. Non-numbers and empty boxes store 0 ("abc" gives 0
            // decimals, "" gives Length2 0), and "-1" is stored as typed.
            d.Txt_State(1).setText(QStringLiteral("2.5"));
            d.Txt_State(2).setText(QStringLiteral("abc"));
            d.Txt_State(3).setText(QStringLiteral("3.5"));
            d.Txt_State(4).setText(QString());
            d.Txt_State(5).setText(QStringLiteral("-1"));
            d.Cmb_GetStyle(0).userSelect(2);
            d.Cmb_AddSpace.userSelect(0);
            // OK drops the trailing blanks but keeps the leading ones, then pads the text to 30
            // Shift-JIS bytes.
            d.Text1.setText(QStringLiteral("  新しい  "));
            d.Cmd_Ret(0).click();
        });
        QVERIFY(es().DataLayOutSubOk);
        const slipmodel::DataLayOutItem& it = es().CommonLayOutItem;
        QCOMPARE(it.FixValue.bytes(), layouttest::sjis(QStringLiteral("  新しい"), 30));
        QCOMPARE(it.AutoCalcOn, qint16(0));
        QCOMPARE(it.StartPos, qint16(12));
        QCOMPARE(it.Length, qint16(2));
        QCOMPARE(it.Decimals, qint16(0));
        QCOMPARE(it.StartPos2, qint16(4));
        QCOMPARE(it.Length2, qint16(0));
        QCOMPARE(it.AddSpaceCount, qint16(-1));
        // These three come from the clicks above. Zero suppression was ticked on, the all-zero
        // tick kept its -1, and additional data was unticked and ticked again.
        QCOMPARE(it.ZeroSuppress, qint16(-1));
        QCOMPARE(it.BlankIfAllZero, qint16(-1));
        QCOMPARE(it.AddDataOn, qint16(-1));
        QCOMPARE(it.AddSpaceStyle, qint16(0));
        QCOMPARE(it.GetStyle, (std::array<qint16, 2>{2, 9}));
        // The dialog never writes the item's name.
        QCOMPARE(it.ItemName, positional().ItemName);
    }

    // A conversion style chosen survives OK and shows again at the next load.
    void conversionStyleShowsAgain() {
        editItem(25, 1);
        runItemEditor([](SFrm_DataLayOutSub& d) {
            // Style 6 is stored by OK. The second opening shows it again and then cancels.
            d.Cmb_GetStyle(0).userSelect(6);
            d.Cmd_Ret(0).click();
        });
        runItemEditor([](SFrm_DataLayOutSub& d) {
            QCOMPARE(d.Cmb_GetStyle(0).listIndex(), 6);
            d.Cmd_Ret(1).click();
        });
        // Cancel sets DataLayOutSubOk to false but does not undo what the earlier OK stored.
        QVERIFY(!es().DataLayOutSubOk);
        QCOMPARE(es().CommonLayOutItem.GetStyle[0], qint16(6));
    }

    // CSV: only the fixed value, the automatic calculation and the conditions change.
    void csvItem() {
        editItem(25, 0);
        es().CommonLayOutItem = positional();
        runItemEditor([](SFrm_DataLayOutSub& d) {
            // In CSV, every positional box is disabled. Additional data shows unticked even though
            // the item stores -1, and the length box shows empty even though the item stores 7.
            QVERIFY(!d.Frm_State.enabled());
            QVERIFY(!d.Txt_State(0).enabled() && !d.Chk_Zero.enabled() && !d.Cmb_GetStyle(0).enabled());
            QCOMPARE(d.Chk_AddData.value(), 0);
            QVERIFY(!d.Cmb_AddSpace.enabled());
            QCOMPARE(d.Txt_State(1).text(), QString());
            // Text typed into the disabled length box is dropped. Every positional field comes
            // back exactly as positional() set it.
            d.Txt_State(1).setText(QStringLiteral("99"));
            d.Text1.setText(QStringLiteral("X"));
            d.Opt1(1).userClick();
            d.Cmd_Ret(0).click();
        });
        slipmodel::DataLayOutItem expected = positional();
        expected.FixValue = QStringLiteral("X");
        expected.AutoCalcOn = 0;
        QCOMPARE(es().CommonLayOutItem, expected);
    }

    // Each row gives the item, the file kind, the first conversion style, the typed fixed value,
    // and the message OK must show (empty when the value is taken). Items 8, 26, 12 and 13 are the
    // ones the messages call 出荷日, 数量, 請求月 and 発注者.
    void fixedValueReadAsTheDataReadsIt_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("fileKind");
        QTest::addColumn<int>("getStyle");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refused");
        // Keyed with the input method on, as a date box reads it: the marks of the slash and of the hyphen between
        // digits, 年月日 as a date's words; a mark no date holds is refused as the date box refuses it.
        QTest::newRow("date typed with the input method") << 8 << 0 << 0 << u"２０２６・１２・２４"_s << QString();
        QTest::newRow("month and day typed with the input method") << 8 << 0 << 0 << u"１２・１６"_s << QString();
        QTest::newRow("date with hyphens typed with the input method")
            << 8 << 0 << 0 << u"２０２６ー１２ー２４"_s << QString();
        QTest::newRow("date with points typed with the input method")
            << 8 << 0 << 0 << u"１２。１６"_s << u"「出荷日」の固定値「１２。１６」は日付ではありません。"_s;
        QTest::newRow("date") << 8 << 0 << 0 << u"2026/12/24"_s << QString();
        QTest::newRow("date read whole") << 8 << 0 << 0 << u"2026年12月24日"_s << QString();
        // A date item prints its day: a year and month alone are no fixed value of it.
        QTest::newRow("date without its day")
            << 8 << 0 << 0 << u"2026年12月"_s << u"「出荷日」の固定値「2026年12月」には日がありません。"_s;
        QTest::newRow("date without its day typed with the input method")
            << 8 << 0 << 0 << u"２０２６・１２"_s << u"「出荷日」の固定値「２０２６・１２」には日がありません。"_s;
        QTest::newRow("no date") << 8 << 0 << 0 << u"2026/13/01"_s
                                 << u"「出荷日」の固定値「2026/13/01」は日付ではありません。"_s;
        QTest::newRow("number with a letter")
            << 26 << 0 << 0 << u"１２個"_s << u"「数量」の固定値「１２個」は数値ではありません。"_s;
        QTest::newRow("full-width number") << 26 << 0 << 0 << u"１，２００"_s << QString();
        // A long-vowel mark before the digits reads as a minus sign, and 、 reads as a thousands
        // comma. The same mark after a digit, in the next row, is refused.
        QTest::newRow("number typed with the input method") << 26 << 0 << 0 << u"ー１、２００"_s << QString();
        QTest::newRow("minus after a digit typed with the input method")
            << 26 << 0 << 0 << u"１２ー"_s << u"「数量」の固定値「１２ー」は数値ではありません。"_s;
        // The 数量 box has no decimal places, so 1.5 is refused even though it is a number.
        QTest::newRow("number with decimals the box has not")
            << 26 << 0 << 0 << u"1.5"_s << u"「数量」の固定値「1.5」が欄の小数桁数を超えています。"_s;
        // Two full-width digits fit the 請求月 box and four do not; the same holds for 発注者 with four
        // and six characters.
        QTest::newRow("code wider than its box")
            << 12 << 0 << 0 << u"１２３４"_s << u"「請求月」の固定値「１２３４」が欄の桁数を超えています。"_s;
        QTest::newRow("full-width code") << 12 << 0 << 0 << u"１２"_s << QString();
        QTest::newRow("free text wider than its box")
            << 13 << 0 << 0 << u"山田太郎部長"_s << u"「発注者」の固定値「山田太郎部長」が欄の桁数を超えています。"_s;
        QTest::newRow("free text") << 13 << 0 << 0 << u"山田太郎"_s << QString();
        QTest::newRow("the data check, which has no box") << 0 << 0 << 0 << u"ＸＹＺ"_s << QString();
        // A fixed-length item's fixed value that a conversion style puts before the record's value is part of it.
        QTest::newRow("put before the record's value") << 26 << 1 << 6 << u"ABC"_s << QString();
        // In CSV, style 6 does not put the fixed value before anything, so "ABC" is read as the
        // quantity itself and refused.
        QTest::newRow("the same style in CSV")
            << 26 << 0 << 6 << u"ABC"_s << u"「数量」の固定値「ABC」は数値ではありません。"_s;
    }
    // OK reads the fixed value as the data read reads a value of the file into the item's box: one it refuses is
    // said with the item, and the dialog stays open on it, taking nothing; one it takes is stored.
    void fixedValueReadAsTheDataReadsIt() {
        QFETCH(int, item);
        QFETCH(int, fileKind);
        QFETCH(int, getStyle);
        QFETCH(QString, value);
        QFETCH(QString, refused);
        // The standard item information is set, and the data read's fixed-value reading is
        // registered, so that OK checks the value the way the data read does.
        QVERIFY(slipmodel::Fnc_SetStdItemInfo());
        dataimport::registerFixedValueReading();
        editItem(item, fileKind);
        es().EditItemNo = qint16(item);
        // Only the first conversion style varies by row. The second is 0.
        es().CommonLayOutItem.GetStyle = {qint16(getStyle), 0};
        bool stayed = false;
        runItemEditor([&](SFrm_DataLayOutSub& d) {
            d.Text1.setText(value);
            d.Cmd_Ret(0).click();
            // If the dialog is still loaded after OK, it refused the value. Cancel then closes it
            // so that the modal show can return.
            stayed = d.isLoaded();
            if (stayed)
                d.Cmd_Ret(1).click();
        });
        // The registered reading is removed before any QCOMPARE, because a failing comparison
        // returns early and would otherwise leave it installed for the later tests.
        layoutfiles::setFixedValueReading(nullptr);
        QCOMPARE(stayed, !refused.isEmpty());
        QCOMPARE(es().DataLayOutSubOk, refused.isEmpty());
        if (refused.isEmpty()) {
            QVERIFY(dlg::shownMessages().isEmpty());
            QCOMPARE(es().CommonLayOutItem.FixValue.text().trimmed(), value);
            return;
        }
        QCOMPARE(dlg::shownMessages().size(), 1);
        // The refusal is always followed by the same second line asking for a correct value.
        QCOMPARE(dlg::shownMessages().first().text, refused + u"\r\n正しい値を入力して下さい。"_s);
        QCOMPARE(dlg::shownMessages().first().icon, dlg::vbExclamation);
        // A refused value stores nothing, so the fixed value stays empty.
        QCOMPARE(es().CommonLayOutItem.FixValue.text().trimmed(), QString());
    }

    // A fixed-length item's positions read a comma only as a thousands comma, which their few digits never hold:
    // 開始位置 "1,5" (an input method's 1、5) is refused naming it, not read as 15, and the dialog stays open taking
    // nothing.
    void positionsReadCommasAsThousands_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<int>("start");
        // The message shows the value as it was read, in half-width form: "１、５" is named as "1,5".
        QTest::newRow("1、5") << u"１、５"_s << u"「1,5」は数値ではありません。"_s << 0;
        QTest::newRow("1,0") << u"1,0"_s << u"「1,0」は数値ではありません。"_s << 0;
        QTest::newRow("15") << u"１５"_s << QString() << 15;
    }
    void positionsReadCommasAsThousands() {
        QFETCH(QString, typed);
        QFETCH(QString, refused);
        QFETCH(int, start);
        editItem(25, 1);
        es().CommonLayOutItem = positional();
        bool stayed = false;
        runItemEditor([&](SFrm_DataLayOutSub& d) {
            d.Txt_State(0).setText(QString());
            // The text goes through typing into the focused box rather than setText, so it takes
            // the path that keystrokes take.
            d.Txt_State(0).setFocus();
            d.typeText(typed);
            d.Cmd_Ret(0).click();
            stayed = d.isLoaded();
            if (stayed)
                d.Cmd_Ret(1).click();
        });
        QCOMPARE(stayed, !refused.isEmpty());
        QCOMPARE(es().DataLayOutSubOk, refused.isEmpty());
        if (refused.isEmpty()) {
            QVERIFY(dlg::shownMessages().isEmpty());
            // Full-width "１５" is read as 15 and stored.
            QCOMPARE(es().CommonLayOutItem.StartPos, qint16(start));
            return;
        }
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text, refused + u"\r\n正しい値を入力して下さい。"_s);
    }

    // The item editor opened from the layout editor's list reads the fixed value for the item of its row.
    void fixedValueOfTheListsRow() {
        QVERIFY(slipmodel::Fnc_SetStdItemInfo());
        dataimport::registerFixedValueReading();
        sm().LayOutHeader.DataFileKind = 0;
        sm().LayOutHeader.LayOutStyle = 0;
        runEditor(
            [](SFrm_DataLayOut& d) {
                // Selecting the row of item 8 and pressing Edit opens the item editor for that
                // item. The layout editor is then cancelled.
                ui::ListView& list = d.LstV1(SFrm_DataLayOut::SameLineList);
                list.userClickItem(rowOfItem(list, 8));
                d.Cmd_Edit(SFrm_DataLayOut::SameLineList).click();
                d.Cmd_Ret(1).click();
            },
            [](ui::Form& f) {
                auto& sub = dynamic_cast<SFrm_DataLayOutSub&>(f);
                // The 。 marks make the value no date, as in the "date with points" row. OK refuses
                // it and leaves the dialog open, and Cancel then closes it.
                sub.Text1.setText(u"２０２６。１２。２４"_s);
                sub.Cmd_Ret(0).click();
                sub.Cmd_Ret(1).click();
            });
        layoutfiles::setFixedValueReading(nullptr);
        QCOMPARE(dlg::shownMessages().size(), 1);
        // The message names 出荷日, which shows that the item editor checked the item of the selected
        // row.
        QVERIFY(dlg::shownMessages().first().text.startsWith(u"「出荷日」の固定値「２０２６。１２。２４」"_s));
    }

    // An item without automatic calculation keeps its AutoCalcOn whatever the options show; an item without implied
    // decimals shows an empty disabled box and stores 0.
    void calculationAndDecimals() {
        editItem(3, 1);
        // Automatic calculation is not allowed, so its frame and both options are disabled and
        // neither shows selected. Setting an option from code here does not change the stored 5.
        es().CommonLayOutItem.AutoCalcAllowed = 0;
        es().CommonLayOutItem.AutoCalcOn = 5;
        // With no implied decimals, the decimals box is empty and disabled, and OK replaces the
        // stored 4 with 0.
        es().CommonLayOutItem.ImpliedDecimal = 0;
        es().CommonLayOutItem.Decimals = 4;
        runItemEditor([](SFrm_DataLayOutSub& d) {
            QVERIFY(!d.Frm1.enabled() && !d.Opt1(0).enabled() && !d.Opt1(1).enabled());
            QVERIFY(!d.Opt1(0).value() && !d.Opt1(1).value());
            QCOMPARE(d.Txt_State(2).text(), QString());
            QVERIFY(!d.Txt_State(2).enabled() && !d.Lbl_State(2).enabled());
            d.Opt1(0).setValue(true);
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(es().CommonLayOutItem.AutoCalcOn, qint16(5));
        QCOMPARE(es().CommonLayOutItem.Decimals, qint16(0));
    }

    // Stored styles that choose no entry show none and are kept at OK.
    void outOfRangeStyles() {
        editItem(25, 1);
        // 10 lies past the ten entries of the first list, -2 is below its start, and 20 lies past
        // the twenty add-space entries. None of them selects an entry, and OK keeps all three
        // unchanged.
        es().CommonLayOutItem.GetStyle = {10, -2};
        es().CommonLayOutItem.AddSpaceStyle = 20;
        runItemEditor([](SFrm_DataLayOutSub& d) {
            QCOMPARE(d.Cmb_GetStyle(0).listIndex(), -1);
            QCOMPARE(d.Cmb_GetStyle(1).listIndex(), -1);
            QCOMPARE(d.Cmb_AddSpace.listIndex(), -1);
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(es().CommonLayOutItem.GetStyle, (std::array<qint16, 2>{10, -2}));
        QCOMPARE(es().CommonLayOutItem.AddSpaceStyle, qint16(20));
    }

    // The fixed value takes at most 30 bytes and never half a double-byte character.
    void fixValueBytes() {
        editItem(3, 0);
        runItemEditor([](SFrm_DataLayOutSub& d) {
            d.Text1.setFocus();
            // 字 takes 2 bytes in Shift-JIS, so 16 of them would be 32 bytes and only 15 (30 bytes)
            // are kept.
            d.commitText(QString(16, QChar(u'字')));
            QCOMPARE(d.Text1.text(), QString(15, QChar(u'字')));
            // "a" plus 15 字 would be 31 bytes. Rather than cut a character in half, the last 字 is
            // dropped, leaving 29 bytes, which OK pads to 30.
            d.Text1.setText(QStringLiteral("a") + QString(15, QChar(u'字')));
            QCOMPARE(d.Text1.text(), QStringLiteral("a") + QString(14, QChar(u'字')));
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(es().CommonLayOutItem.FixValue.bytes(),
                 layouttest::sjis(QStringLiteral("a") + QString(14, QChar(u'字')), 30));
    }

    // The condition list: rows as the dialog shows them; change, delete with its question, the selection after a
    // delete, and the buttons' enabling.
    void conditionList() {
        editItem(5, 1);
        // Rows show the values without their trailing blank and name each target by its item: 3 is
        // 納品場所(1), 40 is 受領確認コード, -1 is 指定なし. The second target of the middle row is set to 8,
        // which shows as 出荷日.
        setConditions(es().EditItemJyoukenList, {condition(5, 0, QStringLiteral("A,B "), 3, QStringLiteral("x ")),
                                                 condition(5, 1, QStringLiteral("C"), -1, QString()),
                                                 condition(5, 2, QStringLiteral("D"), 40, QStringLiteral("z"))});
        es().EditItemJyoukenList.Conds[1].Target[1] = 8;
        runItemEditor(
            [](SFrm_DataLayOutSub& d) {
                QCOMPARE(conditionRows(d.ListView1),
                         (QStringList{"  1|A,B|納品場所(1)|x|指定なし|", "  2|C|指定なし||出荷日|",
                                      "  3|D|受領確認コード|z|指定なし|"}));
                d.ListView1.userClickItem(2);
                QVERIFY(d.Cmd_Edit.enabled() && d.Cmd_Delete.enabled());
                // Edit opens the condition editor in change mode. Its OK rewrites row 2's values
                // to "C2".
                d.Cmd_Edit.click();
                QCOMPARE(d.ListView1.item(2).subItems.value(0), QStringLiteral("C2"));
                // The answer is queued before the click because Delete asks its question first. No
                // keeps all three rows.
                dlg::queueMessageAnswer(dlg::vbNo);
                d.Cmd_Delete.click();
                QCOMPARE(d.ListView1.itemCount(), 3);
                QCOMPARE(dlg::shownMessages().last().text, QStringLiteral("「C2」を削除します。\nよろしいですか？"));
                // Deleting the last row moves the selection to the new last row, number 2.
                d.ListView1.userClickItem(3);
                dlg::queueMessageAnswer(dlg::vbYes);
                d.Cmd_Delete.click();
                QCOMPARE(d.ListView1.itemCount(), 2);
                QCOMPARE(d.ListView1.selectedIndex(), 2);
                dlg::queueMessageAnswer(dlg::vbYes);
                // Deleting row 1 renumbers the rows that follow, so "C2" becomes row "  1" and
                // stays selected. One more delete empties the list and disables Edit and Delete.
                d.ListView1.userClickItem(1);
                d.Cmd_Delete.click();
                QCOMPARE(conditionRows(d.ListView1), QStringList{"  1|C2|指定なし||出荷日|"});
                QCOMPARE(d.ListView1.selectedIndex(), 1);
                dlg::queueMessageAnswer(dlg::vbYes);
                d.Cmd_Delete.click();
                QCOMPARE(d.ListView1.itemCount(), 0);
                QVERIFY(!d.Cmd_Edit.enabled() && !d.Cmd_Delete.enabled());
                d.Cmd_Ret(0).click();
            },
            [](SFrm_Jyouken& j) {
                QCOMPARE(j.caption(), QStringLiteral("条件設定（変更）"));
                j.Text1(0).setText(QStringLiteral("C2"));
                j.Cmd_Ret(0).click();
            });
        // OK stores the emptied list.
        QCOMPARE(es().EditItemJyoukenList.Count, 0);
    }

    // Adding conditions appends rows numbered in turn; an item that may carry no conditions offers none.
    void addConditions() {
        editItem(5, 1);
        int shown = 0;
        runItemEditor(
            [](SFrm_DataLayOutSub& d) {
                d.Cmd_Add.click();
                d.Cmd_Add.click();
                QCOMPARE(d.ListView1.itemCount(), 2);
                // New rows are numbered in turn and padded to three characters. After the
                // additions, no row is selected.
                QCOMPARE(d.ListView1.item(2).text, QStringLiteral("  2"));
                QCOMPARE(d.ListView1.selectedIndex(), 0);
                d.Cmd_Ret(0).click();
            },
            [&](SFrm_Jyouken& j) {
                ++shown;
                QCOMPARE(j.caption(), QStringLiteral("条件設定（追加）"));
                QCOMPARE(j.Text1(0).text(), QString());
                j.Text1(0).setText(QStringLiteral("V%1").arg(shown));
                // Selecting entry 1 and then entry 2 of the first target list stores the targets
                // of the two conditions. The second condition's target is checked to be 2.
                j.Combo1(0).userSelect(shown);
                j.Cmd_Ret(0).click();
            });
        QCOMPARE(conditionsOf(es().EditItemJyoukenList), (QStringList{"5 0 V1", "5 0 V2"}));
        QCOMPARE(es().EditItemJyoukenList.Conds[1].Target[0], qint16(2));

        editItem(30, 1, false);
        // Nothing is clicked, so OK never runs and DataLayOutSubOk stays false.
        runItemEditor([](SFrm_DataLayOutSub& d) {
            QVERIFY(!d.Frame1.enabled() && !d.Cmd_Add.enabled() && !d.ListView1.enabled());
        });
        QVERIFY(!es().DataLayOutSubOk);
    }

    // "標準に戻す" after a Yes empties the boxes and the conditions; nothing is stored until OK.
    void standardValues() {
        editItem(25, 1);
        es().CommonLayOutItem = positional();
        setConditions(es().EditItemJyoukenList, {condition(25, 0, QStringLiteral("A"), 3, QString())});
        runItemEditor([](SFrm_DataLayOutSub& d) {
            // The Yes answer is queued first, because "標準に戻す" asks before it clears anything.
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Std.click();
            QCOMPARE(dlg::shownMessages().last().text, QStringLiteral("設定内容を標準に戻します。\nよろしいですか？"));
            QCOMPARE(d.Text1.text(), QString());
            QCOMPARE(d.ListView1.itemCount(), 0);
            QVERIFY(d.Opt1(1).value());
            QCOMPARE(d.Txt_State(0).text(), QString());
            QCOMPARE(d.Txt_State(4).text(), QStringLiteral("0"));
            QCOMPARE(d.Cmb_GetStyle(1).listIndex(), 0);
            QVERIFY(d.Chk_Zero.value() == 0 && d.Chk_ZeoIsNull.value() == 0 && d.Chk_AddData.value() == 0);
            QVERIFY(!d.Cmb_AddSpace.enabled() && !d.Chk_ZeoIsNull.enabled());
            // The boxes show the standard values, but the buffer still holds the positional item
            // until OK.
            QCOMPARE(es().CommonLayOutItem, positional());
            d.Cmd_Ret(0).click();
        });
        QCOMPARE(es().EditItemJyoukenList.Count, 0);
        // After OK, the standard values and the empty condition list are stored.
        QCOMPARE(es().CommonLayOutItem.GetStyle, (std::array<qint16, 2>{0, 0}));
        QCOMPARE(es().CommonLayOutItem.Length2, qint16(0));
    }

    // target0 and target1 are list indexes. Index 0 is 指定なし, which stores -1.
    void conditionChecks_data() {
        QTest::addColumn<QString>("values");
        QTest::addColumn<int>("target0");
        QTest::addColumn<int>("target1");
        QTest::addColumn<QString>("message");
        // The values are checked before the targets, so blank values fail even though a target is
        // chosen. A second target alone is enough.
        QTest::newRow("blank values") << "   " << 1 << 0 << "条件値が入力されていません。";
        QTest::newRow("no target") << "A" << 0 << 0 << "変更先が指定されていません。";
        QTest::newRow("second target only") << "A" << 0 << 2 << "";
    }
    // OK checks the values, then the targets; a failed check leaves the dialog open and stores nothing.
    void conditionChecks() {
        QFETCH(QString, values);
        QFETCH(int, target0);
        QFETCH(int, target1);
        QFETCH(QString, message);
        es().EditDenpyouKind = 6;
        es().EditItemSetNo = 5;
        // Mode 0 opens the condition editor for adding (caption 条件設定（追加）), and mode 1 for changing
        // (条件設定（変更）).
        es().JyoukenEditMode = 0;
        runConditionEditor([&](SFrm_Jyouken& j) {
            j.Text1(0).setText(values);
            j.Combo1(0).userSelect(target0);
            j.Combo1(1).userSelect(target1);
            j.Cmd_Ret(0).click();
            // The dialog stays loaded after OK only when OK refused and showed a message.
            QCOMPARE(j.isLoaded(), !message.isEmpty());
        });
        QCOMPARE(es().JyoukenEditOk, message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(dlg::shownMessages().last().text, message);
            QCOMPARE(dlg::shownMessages().last().style, int(dlg::vbOKOnly));
            // ItemNo -1 shows that no condition was stored.
            QCOMPARE(es().EditJyouken.ItemNo, qint16(-1));
        } else {
            QCOMPARE(es().EditJyouken.ItemNo, qint16(5));
            // The chosen condition takes the item being edited, and 指定なし in the first target list
            // is stored as -1.
            QCOMPARE(es().EditJyouken.Target, (std::array<qint16, 2>{-1, 2}));
        }
    }

    // Changing a condition: the values keep leading blanks, a target the kind does not offer shows and stores
    // "指定なし" (-1), an empty new value is accepted; Cancel stores nothing.
    void changeCondition() {
        es().EditDenpyouKind = 6;
        // The condition is stored under EditItemSetNo (9), not under its own item 4, and it keeps
        // its Seq of 3.
        es().EditItemSetNo = 9;
        es().JyoukenEditMode = 1;
        // Target 25 is not offered for kind 6, so the first list shows index 0 (指定なし) and OK
        // stores -1. The second target, 2, shows as コード.
        es().EditJyouken = condition(4, 3, QStringLiteral("  a,b"), 25, QStringLiteral("v"));
        es().EditJyouken.Target[1] = 2;
        runConditionEditor([](SFrm_Jyouken& j) {
            // The box shows the values without their leading blanks. Typing "  a,b  " stores the
            // leading blanks and drops the trailing ones.
            QCOMPARE(j.Text1(0).text(), QStringLiteral("a,b"));
            QCOMPARE(j.Combo1(0).listIndex(), 0);
            QCOMPARE(j.Combo1(1).text(), QStringLiteral("コード"));
            QCOMPARE(j.Text1(1).text(), QStringLiteral("v"));
            j.Text1(0).setText(QStringLiteral("  a,b  "));
            j.Text1(1).setText(QString());
            j.Cmd_Ret(0).click();
        });
        QVERIFY(es().JyoukenEditOk);
        const slipmodel::DataLayOutJyouken& c = es().EditJyouken;
        QCOMPARE(c.ItemNo, qint16(9));
        QCOMPARE(c.Seq, qint16(3));
        QCOMPARE(c.Values.bytes(), layouttest::sjis(QStringLiteral("  a,b"), 30));
        QCOMPARE(c.Target, (std::array<qint16, 2>{-1, 2}));
        // An empty new value is stored as 30 blank bytes.
        QCOMPARE(c.Value[0].bytes(), QByteArray(30, ' '));

        // Cancel must leave the condition exactly as the previous OK stored it.
        const slipmodel::DataLayOutJyouken before = es().EditJyouken;
        runConditionEditor([](SFrm_Jyouken& j) {
            j.Text1(0).setText(QStringLiteral("other"));
            j.Cmd_Ret(1).click();
        });
        QVERIFY(!es().JyoukenEditOk);
        QVERIFY(es().EditJyouken == before);
    }

    void targets_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Each row gives, for one slip kind, the number of change targets and the first and last
        // target item. Kind 9 offers none.
        QTest::newRow("0") << 0 << 38 << 1 << 62;
        QTest::newRow("1") << 1 << 45 << 1 << 61;
        QTest::newRow("2") << 2 << 23 << 1 << 43;
        QTest::newRow("3") << 3 << 25 << 1 << 45;
        QTest::newRow("4") << 4 << 24 << 1 << 35;
        QTest::newRow("5") << 5 << 19 << 1 << 30;
        QTest::newRow("6") << 6 << 26 << 1 << 41;
        QTest::newRow("7") << 7 << 27 << 1 << 39;
        QTest::newRow("8") << 8 << 27 << 1 << 45;
        QTest::newRow("none") << 9 << 0 << -1 << -1;
    }
    // The change targets offered per slip kind, and every one of them has a name.
    void targets() {
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(int, first);
        QFETCH(int, last);
        const QList<qint16> items = layouteditor::conditionTargetsOf(kind);
        QCOMPARE(items.size(), count);
        if (count == 0)
            return;
        QCOMPARE(items.first(), qint16(first));
        QCOMPARE(items.last(), qint16(last));
        // Every offered target must have a name, or the target lists would show an empty entry.
        for (qint16 item : items)
            QVERIFY(!slipmodel::Fnc_GetLayOutItemName(kind, item, 0, 0).isEmpty());
    }

    // The E format's targets by name.
    void kind6TargetNames() {
        es().EditDenpyouKind = 6;
        es().JyoukenEditMode = 0;
        runConditionEditor([](SFrm_Jyouken& j) {
            QStringList names;
            for (int i = 0; i < j.Combo1(1).listCount(); ++i)
                names << j.Combo1(1).list(i);
            // 27 entries: 指定なし followed by the 26 targets of kind 6. The last entry carries item
            // 41, which is kind 6's last target.
            QCOMPARE(names.size(), 27);
            QCOMPARE(names.mid(0, 4), (QStringList{"指定なし", "得意先", "コード", "納品場所(1)"}));
            QCOMPARE(names.mid(18, 2), (QStringList{"伝票番号", "CD"}));
            QCOMPARE(names.mid(20, 1), QStringList{"摘要(1)"});
            QCOMPARE(names.mid(25), (QStringList{"受領確認コード", "受領確認者"}));
            QCOMPARE(j.Combo1(0).itemData(0), -1);
            QCOMPARE(j.Combo1(0).itemData(26), 41);
        });
    }

    // Form type 15 names item 17 "納品場所" in the item editor; the stored name stays as it was after the edit.
    void type15Name() {
        // Form type 15 shows item 17 of kind 0 as 納品場所, both in the layout editor's row and in the
        // item editor's label.
        startEditorProgram(dir_.path(), {0, 6});
        sm().DispPrintDenpyou = 15;
        const auto before = sm().DataLayOutItemLists(0, 0).Items[17].ItemName;
        QString shownName;
        ui::app().setHeadlessModalHandler([&](ui::Form& f) {
            if (auto* d = dynamic_cast<SFrm_DataLayOut*>(&f)) {
                d->LstV1(3).userClickItem(rowOfItem(d->LstV1(3), 17));
                d->Cmd_Edit(3).click();
                QCOMPARE(d->LstV1(3).item(rowOfItem(d->LstV1(3), 17)).text, QStringLiteral("納品場所"));
                d->Cmd_Ret(0).click();
            } else if (auto* sub = dynamic_cast<SFrm_DataLayOutSub*>(&f)) {
                shownName = sub->Lbl_ItemName.caption();
                sub->Text1.setText(QStringLiteral("N"));
                sub->Cmd_Ret(0).click();
            }
        });
        ui::Application::form<SFrm_DataLayOut>().show(ui::Modal);
        ui::app().setHeadlessModalHandler(nullptr);
        QCOMPARE(shownName, QStringLiteral("納品場所"));
        // The name is shown as 納品場所 without being stored; only the fixed value "N" reaches the
        // item.
        QCOMPARE(sm().DataLayOutItemLists(0, 0).Items[17].ItemName, before);
        QCOMPARE(sm().DataLayOutItemLists(0, 0).Items[17].FixValue.text().trimmed(), QStringLiteral("N"));
    }

    // The whole road: an item edited in the editor with two conditions, registered, saved to a layout file and read
    // back, compared field by field; the item editor dropping its work changes nothing.
    void editRegisterSaveReload() {
        sm().LayOutHeader.DataFileKind = 1;
        layouttest::FakeWindow window;
        // Rows 6 and 8 of list 3 hold items 5 and 7. Item 5 is stored with its fixed value, its
        // start position and two conditions. Item 7 is cancelled, then moved up one row, which
        // gives it column 6.
        window.select(6);
        int step = 0;
        ui::app().setHeadlessModalHandler([&](ui::Form& f) {
            if (auto* d = dynamic_cast<SFrm_DataLayOut*>(&f)) {
                d->LstV1(3).userClickItem(6);
                d->Cmd_Edit(3).click();
                d->LstV1(3).userClickItem(8);
                d->Cmd_Edit(3).click();
                // Row 6 already shows the fixed value FX stored by the first item editor.
                QCOMPARE(d->LstV1(3).item(6).subItems.value(0), QStringLiteral("FX"));
                QCOMPARE(d->LstV1(3).item(6).subItems.value(11), QStringLiteral("○"));
                d->Cmd_Up(3).click();
                d->Cmd_Ret(0).click();
            } else if (auto* sub = dynamic_cast<SFrm_DataLayOutSub*>(&f)) {
                ++step;
                // Only the first item editor, for item 5, presses OK. The second, for item 7,
                // cancels, so item 7 keeps an empty fixed value and takes no conditions.
                sub->Text1.setText(step == 1 ? QStringLiteral("FX") : QStringLiteral("DROPPED"));
                sub->Txt_State(0).setText(QStringLiteral("21"));
                sub->Cmd_Add.click();
                sub->Cmd_Add.click();
                sub->Cmd_Ret(step == 1 ? 0 : 1).click();
            } else if (auto* j = dynamic_cast<SFrm_Jyouken*>(&f)) {
                // The first target list of kind 6 has 27 entries, so both conditions get the
                // values "K27". Entry 3 becomes their first target.
                j->Text1(0).setText(QStringLiteral("K%1").arg(j->Combo1(0).listCount()));
                j->Combo1(0).userSelect(3);
                j->Text1(1).setText(QStringLiteral("新"));
                j->Cmd_Ret(0).click();
            }
        });
        ui::Application::form<SFrm_DataLayOut>().show(ui::Modal);
        ui::app().setHeadlessModalHandler(nullptr);
        const auto& items = sm().DataLayOutItemLists(6, 0).Items;
        QCOMPARE(items[5].FixValue.text().trimmed(), QStringLiteral("FX"));
        QCOMPARE(items[5].StartPos, qint16(21));
        QCOMPARE(items[7].FixValue.text().trimmed(), QString());
        QCOMPARE(items[7].ColumnNo, qint16(6));
        QCOMPARE(conditionsOf(sm().DataLayOutJyoukenLists(6, 0)), (QStringList{"5 0 K27", "5 1 K27"}));
        // These are copies, taken before startProgram resets the program state, so that the reread
        // layout can be compared with them.
        const slipmodel::DataLayOutItemList style0 = sm().DataLayOutItemLists(6, 0);
        const slipmodel::DataLayOutJyoukenList conds = sm().DataLayOutJyoukenLists(6, 0);
        const slipmodel::DataLayOutHeader header = sm().LayOutHeader;

        QString file = dir_.filePath(QStringLiteral("edited.DLF"));
        QVERIFY(layoutfiles::Fnc_SaveAllDataLayOutFile(file));
        // Restarting the program before the read makes every compared field come from the file,
        // not from memory.
        layouttest::startProgram(dir_.path());
        layouttest::FakeWindow again;
        QVERIFY(layoutfiles::Fnc_ReadAllDataLayOutFile(file));
        for (int i = 0; i < style0.Items.count(); ++i)
            QCOMPARE(sm().DataLayOutItemLists(6, 0).Items[i], style0.Items[i]);
        QCOMPARE(sm().DataLayOutJyoukenLists(6, 0).Count, conds.Count);
        for (int i = 0; i < conds.Count; ++i)
            QVERIFY(sm().DataLayOutJyoukenLists(6, 0).Conds[i] == conds.Conds[i]);
        QCOMPARE(sm().LayOutHeader.DataFileKind, header.DataFileKind);
        // The second condition's value and its first target also survive the save and the reread.
        QCOMPARE(sm().DataLayOutJyoukenLists(6, 0).Conds[1].Value[0].text().trimmed(), QStringLiteral("新"));
        QCOMPARE(sm().DataLayOutJyoukenLists(6, 0).Conds[1].Target[0], qint16(3));
    }
};

QTEST_MAIN(TestLayOutEditorItem)
#include "test_layouteditor_item.moc"

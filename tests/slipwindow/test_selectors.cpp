// The slip-kind, read-setting and printer-pattern selectors and the new slip on the real window after the real
// start-up with several slip kinds in the edition: a kind the user picks returns the read setting to the system's
// own (pattern "標準", standard read captions); a switch to the kind already shown re-initialises the slip without
// starting a new one; kind 8 is keyed in kind 7's header frames; the arrow keys of the kind list; the window turned
// to a print form type; the new slip under a read setting whose layout file is gone, and its question.
#include "common/text/sjis_text.h"
#include "dataimport/read_settings.h"
#include "dataimport/sfrm_setfile.h"
#include "layouteditor/sfrm_datalayout.h"
#include "layoutfiles/layout_files.h"
#include "layoutfiles/layout_window.h"
#include "lookup/lookup_fixture.h"
#include "platform/datetime/clock.h"
#include "program/read_setting_commands.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "started_window.h"
#include "support/test_support.h"

#include <QtTest>
#include <algorithm>

using namespace slipwindow;
using namespace startedwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;

namespace {

int indexOfKind(Form1& f, int kind) {
    for (int i = 0; i < f.Cmb_DenpyouKind.listCount(); ++i) {
        if (f.Cmb_DenpyouKind.itemData(i) == kind)
            return i;
    }
    return -1;
}

int selectedKind(Form1& f) {
    const int i = f.Cmb_DenpyouKind.listIndex();
    return i < 0 ? -1 : f.Cmb_DenpyouKind.itemData(i);
}

ui::Control* focused(Form1& f) {
    return f.activeControl();
}

} // namespace

class TestSelectors : public QObject {
    Q_OBJECT

    ProgramHome home_;

    QString path(const QString& name) const { return home_.filePath(name); }

    // One read setting of read mode 2 on printer pattern 3 whose layout file is a kind-6 layout (or a file that
    // does not exist), chosen in the read-setting list.
    void chooseReadSetting(Form1& f, bool layoutExists) {
        const QString layout = path(QStringLiteral("six.DLF"));
        if (layoutExists) {
            layoutfiles::setStartUpLayOuts();
            QVERIFY(layoutfiles::saveLayOutFile(layout, 6, 12));
        }
        dataimport::SetFileEntry e;
        e.SetName = QStringLiteral("受信");
        e.LayOutFileName = layout;
        e.ReadMode = 2;
        e.PatternNo = 3;
        dataimport::state().SetFileEntries = {e};
        dataimport::state().SetFileCount = 1;
        QVERIFY(program::Fnc_SetCmbFileList(f.Cmb_SetFile, 1));
        QCOMPARE(f.Cmb_SetFile.listIndex(), 1);
        QCOMPARE(slipmodel::state().NowPrinterPattern, qint16(3));
        QCOMPARE(f.Command3(0).caption(), QStringLiteral("複数自動読込印刷(&E)"));
        QCOMPARE(f.MENU_DATAREAD.caption(), QStringLiteral("複数データ自動読込(&R)"));
    }

private slots:
    void init() { home_.make(); }

    void cleanup() { home_.drop(); }

    // A slip kind the user picks returns the read setting to "システムの設定値": printer pattern 0 ("標準"), the
    // standard read captions; the layout of the setting had selected kind 6 and kept the setting.
    void userKindSwitchReturnsTheReadSettingToTheSystemSetting() {
        Form1& f = start({0, 6});
        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, 0));
        QCOMPARE(selectedKind(f), 0);
        chooseReadSetting(f, true);
        QCOMPARE(selectedKind(f), 6); // the setting's layout turned the window, the setting stays chosen
        QCOMPARE(f.Cmb_SetFile.listIndex(), 1);
        QCOMPARE(f.Cmb_PrnSet.listIndex(), 3);

        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, 0));
        QCOMPARE(selectedKind(f), 0);
        QCOMPARE(slipmodel::state().NowDenpyouKind, 0);
        QCOMPARE(f.DispDenpyouKind, 0);
        QCOMPARE(f.Cmb_SetFile.listIndex(), 0);
        QCOMPARE(f.Cmb_SetFile.text(), QStringLiteral("システムの設定値"));
        QCOMPARE(f.Cmb_PrnSet.text(), QStringLiteral("標準"));
        QCOMPARE(slipmodel::state().NowPrinterPattern, qint16(0));
        for (ui::Control* c : {static_cast<ui::Control*>(&f.Command3(0)), static_cast<ui::Control*>(&f.MENU_ReadPrint)})
            QCOMPARE(c->caption(), QStringLiteral("読込印刷(&E)"));
        for (ui::Control* c : {static_cast<ui::Control*>(&f.Command3(4)), static_cast<ui::Control*>(&f.MENU_DATAREAD)})
            QCOMPARE(c->caption(), QStringLiteral("データ読込(&R)"));
        QVERIFY(f.Frm_Head1(0).visible());
        QVERIFY(!f.Frm_Head1(6).visible());
        QCOMPARE(focused(f), static_cast<ui::Control*>(&f.Txt_Head1_0(1)));
    }

    // The switch run for the kind already shown starts no new slip (the read slips stay) but still returns the
    // read setting to entry 0 and gives every box its initial text again.
    void switchToTheShownKind() {
        Form1& f = start({0, 6});
        chooseReadSetting(f, true);
        key(f, f.Txt_Head1_6(1), QStringLiteral("東京商事"));
        key(f, detail(f, 0, kQty), QStringLiteral("3"));
        f.Txt_Head1_6(2).setFocus();
        slipmodel::SlipModelState& s = slipmodel::state();
        s.ReadSlipBuffer.redim(0, 1);
        s.ReadSlipCount = 2;
        // The slip keyed goes: the clerk says so.
        dlg::queueMessageAnswer(dlg::vbYes);
        f.Cmb_DenpyouKind_Click();
        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        QCOMPARE(s.ReadSlipCount, 2);
        QCOMPARE(f.Cmb_SetFile.listIndex(), 0);
        QCOMPARE(slipmodel::state().NowPrinterPattern, qint16(0));
        QCOMPARE(f.Txt_Head1_6(1).text(), QString());
        QCOMPARE(detail(f, 0, kQty).text(), QStringLiteral("0"));
        QCOMPARE(selectedKind(f), 6);
    }

    // Kind 8 is keyed in kind 7's header frames with its own detail frames; kind 7 afterwards keeps those header
    // frames. The first entry box of both is kind 7's header box 1.
    void kindEightUsesTheHeaderFramesOfKindSeven() {
        Form1& f = start({7, 8});
        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, 8));
        QCOMPARE(selectedKind(f), 8);
        for (ui::Frame* shown : {&f.Frm_Head1(7), &f.Frm_MeisaiTitle(8), &f.Frm_MeisaiData(8), &f.Frm_Head2(7)}) {
            QVERIFY2(shown->visible() && shown->enabled(), qPrintable(shown->name()));
        }
        for (ui::Frame* hidden : {&f.Frm_MeisaiTitle(7), &f.Frm_MeisaiData(7)})
            QVERIFY2(!hidden->visible() && !hidden->enabled(), qPrintable(hidden->name()));
        QCOMPARE(focused(f), static_cast<ui::Control*>(&f.Txt_Head1_7(1)));
        QCOMPARE(f.SlipPrintBuffer.Meisai.ubound(), 7);

        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, 7));
        for (ui::Frame* shown : {&f.Frm_Head1(7), &f.Frm_MeisaiTitle(7), &f.Frm_MeisaiData(7), &f.Frm_Head2(7)})
            QVERIFY2(shown->visible() && shown->enabled(), qPrintable(shown->name()));
        for (ui::Frame* hidden : {&f.Frm_MeisaiTitle(8), &f.Frm_MeisaiData(8)})
            QVERIFY2(!hidden->visible(), qPrintable(hidden->name()));
        QCOMPARE(focused(f), static_cast<ui::Control*>(&f.Txt_Head1_7(1)));
    }

    // Up in the kind list goes to the page box, Down into the slip; the selected kind does not move.
    void arrowKeysOfTheKindList_data() {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<bool>("toPageBox");
        QTest::newRow("up") << 38 << true;
        QTest::newRow("down") << 40 << false;
    }

    void arrowKeysOfTheKindList() {
        QFETCH(int, keyCode);
        QFETCH(bool, toPageBox);
        Form1& f = start({0, 6});
        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, 6));
        f.Text1.setEnabled(true);
        f.Cmb_DenpyouKind.setFocus();
        const int before = f.Cmb_DenpyouKind.listIndex();
        int code = keyCode;
        int shift = 0;
        f.Cmb_DenpyouKind_KeyDown(code, shift);
        QCOMPARE(code, 0);
        QCOMPARE(f.Cmb_DenpyouKind.listIndex(), before);
        QCOMPARE(focused(f),
                 toPageBox ? static_cast<ui::Control*>(&f.Text1) : static_cast<ui::Control*>(&f.Txt_Head1_6(1)));
    }

    // The window turned to a print form type: the kind of the type, and for the department-store purchase slip the
    // sub-type digit in header-1 box 24. A type of no form names no kind and no digit: the window stays as it is.
    void turnToAPrintFormType_data() {
        QTest::addColumn<int>("printDenpyou");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("subType");
        QTest::newRow("15") << 15 << 0 << QStringLiteral("7");
        QTest::newRow("3") << 3 << 0 << QStringLiteral("3");
        QTest::newRow("0") << 0 << 0 << QStringLiteral("0");
        QTest::newRow("12") << 12 << 6 << QString();
        QTest::newRow("16, no form") << 16 << 6 << QString();
    }

    void turnToAPrintFormType() {
        QFETCH(int, printDenpyou);
        QFETCH(int, kind);
        QFETCH(QString, subType);
        Form1& f = start({0, 6});
        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, 6));
        QCOMPARE(selectedKind(f), 6);
        f.Txt_Head1_0(24).setText(QStringLiteral("x"));
        slipmodel::state().DispPrintDenpyou = printDenpyou;
        QVERIFY(f.Fnc_SetDenpyouCmbIndex());
        QCOMPARE(selectedKind(f), kind);
        QCOMPARE(slipmodel::state().NowDenpyouKind, kind);
        if (kind == 0) {
            QCOMPARE(f.Txt_Head1_0(24).text(), subType);
            QVERIFY(f.Fnc_SetDispPrintDenpyou());
            QCOMPARE(slipmodel::state().DispPrintDenpyou, printDenpyou);
        } else {
            QCOMPARE(f.Txt_Head1_0(24).text(), QStringLiteral("x"));
        }
    }

    // 読込データ設定 that registers the form of another kind turns the window to it, sub-type included, as reading a
    // layout file does: the window then prints on the form the layout names.
    void editorTurnsTheWindowToTheFormItRegisters() {
        Form1& f = start({0, 6});
        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, 6));
        bool edited = false;
        ui::app().setHeadlessModalHandler([&](ui::Form& shown) {
            auto* d = dynamic_cast<layouteditor::SFrm_DataLayOut*>(&shown);
            if (d == nullptr)
                return;
            for (int i = 0; i < d->Combo1.listCount(); ++i) {
                if (d->Combo1.itemData(i) == 15)
                    d->Combo1.userSelect(i);
            }
            edited = d->Combo1.itemData(d->Combo1.listIndex()) == 15;
            d->Cmd_Ret(0).userClick();
        });
        f.MENU_PrintInfo(2).userClick();
        ui::app().setHeadlessModalHandler(nullptr);
        QVERIFY(edited);
        QCOMPARE(selectedKind(f), 0);
        QCOMPARE(f.Txt_Head1_0(slipmodel::SubTypeBoxIndex).text(), QStringLiteral("7"));
        QCOMPARE(slipmodel::state().DispPrintDenpyou, 15);
        QVERIFY(f.Fnc_SetDispPrintDenpyou());
        QCOMPARE(slipmodel::state().DispPrintDenpyou, 15);
    }

    // ファイル > データレイアウトファイル読込 says in the status bar that the layout was read, when and which file, as
    // 印刷 says a print; a file it refused (its box says why) leaves no word of the earlier read standing.
    void layoutReadIsSaid() {
        const platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 24), QTime(9, 41, 3)));
        Form1& f = start();
        const QString layout = QStringLiteral(QUILLORY_TEST_DATA "/../../samples/e-format.DLF");
        dlg::queueFileAnswer(layout);
        f.MENU_DATALREAD.userClick();
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        QCOMPARE(f.StatusBar1.simpleText(), QStringLiteral("9:41:03 データレイアウトファイルを読み込みました（") +
                                                layout + QStringLiteral("）。"));
        const QString refused = path(QStringLiteral("refused.DLF"));
        testsupport::writeBytes(refused, "not a layout");
        dlg::queueFileAnswer(refused);
        f.MENU_DATALREAD.userClick();
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(f.StatusBar1.simpleText(), QStringLiteral("9:41:03 データレイアウトファイルを読み込めませんでした（") +
                                                refused + QStringLiteral("）。"));
    }

    // Whatever the department-store slip's sub-type box holds, the window reads one sub-type from it: the form the
    // slip prints on, the form a data layout saved from the window names, the prompts and the captions all follow it.
    void oneSubTypeFromTheBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("subType"); // -1: no number, the captions stay as they were
        QTest::newRow("7") << "7" << 7;
        QTest::newRow("07") << "07" << 7;
        QTest::newRow("7.0") << "7.0" << 7;
        QTest::newRow("full-width 7") << "７" << 7;
        QTest::newRow("7.4") << "7.4" << 7;
        QTest::newRow("2.5, halves to even") << "2.5" << 2;
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("A") << "A" << -1;
    }
    void oneSubTypeFromTheBox() {
        QFETCH(QString, text);
        QFETCH(int, subType);
        Form1& f = start({0, 6});
        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, 0));
        QCOMPARE(selectedKind(f), 0);
        ui::TextBox& box = f.Txt_Head1_0(24);
        box.setMaxLength(0); // room for what the program may write
        QVERIFY(f.fields().Fnc_SetHead1Text(24, text, -1, false, false));
        QCOMPARE(box.text(), text);
        const qint32 type = slipmodel::Fnc_GetPrintDenpyou(0, std::max(subType, 0));
        QVERIFY(f.Fnc_SetDispPrintDenpyou());
        QCOMPARE(slipmodel::state().DispPrintDenpyou, type);
        QCOMPARE(layoutfiles::windowPrintDenpyou(*layoutfiles::layOutWindow()).value_or(-1), type);
        f.Txt_Head1_0(10).setFocus();
        QCOMPARE(f.Txt_Head1_0(10).toolTipText() == QStringLiteral("種別(右)を入力します。"), subType == 7);
        QCOMPARE(box.text(), text);
        // Leaving the box re-captions the header for the sub-type it reads there.
        QVERIFY(f.fields().Fnc_Text_T_LostFocus(box, 24, 0));
        const slipmodel::ItemDefinitionList& items = slipmodel::state().Head1ItemLists[0];
        QCOMPARE(common::Fnc_StrNullCut(items.Items[5].ItemTitle, common::TrimBoth),
                 subType == 7 ? QStringLiteral("種別(右/左)") : QStringLiteral("税種"));
        QCOMPARE(f.Lbl_Head1_0(5).caption().contains(QStringLiteral("種別")), subType == 7);
    }

    // The new slip under a read setting whose layout file is gone: the reader said so when the setting was chosen;
    // the new slip looks for the file without a word and clears the slip all the same, the focus goes to the first box
    // and the print form type is the one of the screen.
    void newSlipWithTheSettingsLayoutGone() {
        Form1& f = start({0, 6});
        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, 6));
        dlg::clearShownMessages();
        chooseReadSetting(f, false);
        QCOMPARE(dlg::shownMessages().size(), 1); // the reader's message when the setting was chosen
        key(f, f.Txt_Head1_6(1), QStringLiteral("東京商事"));
        f.Txt_Head1_6(2).setFocus();
        dlg::clearShownMessages();
        QVERIFY(f.Fnc_InputNew());
        QVERIFY(dlg::shownMessages().isEmpty()); // the new slip looks at the file quietly
        QCOMPARE(f.Txt_Head1_6(1).text(), QString());
        QCOMPARE(focused(f), static_cast<ui::Control*>(&f.Txt_Head1_6(1)));
        QCOMPARE(slipmodel::state().DispPrintDenpyou, 12);
        QCOMPARE(f.Cmb_SetFile.listIndex(), 1);
    }

    // Leaving the page box empty clears the window to a new slip of the selected kind, once the user agrees to drop
    // the slip keyed; the read setting stays.
    void leavingThePageBoxEmptyKeepsTheReadSetting() {
        Form1& f = start({0, 6});
        chooseReadSetting(f, true);
        key(f, f.Txt_Head1_6(1), QStringLiteral("東京商事"));
        QVERIFY(f.Fnc_TxtHead1_Top_SetFocus()); // a focus move of the program enables the page box again
        f.Text1.setFocus();
        dlg::clearShownMessages();
        dlg::queueMessageAnswer(dlg::vbYes);
        f.Txt_Head1_6(2).setFocus();
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(f.Txt_Head1_6(1).text(), QString());
        QCOMPARE(f.Cmb_SetFile.listIndex(), 1);
        QCOMPARE(slipmodel::state().NowPrinterPattern, qint16(3));
        QCOMPARE(f.Command3(0).caption(), QStringLiteral("複数自動読込印刷(&E)"));
        QCOMPARE(selectedKind(f), 6);
    }

    // Without read slips the page box names a saved slip; leaving it with no saved slip of that number (or empty)
    // would clear the window to a new slip. A slip keyed there goes only when the user says so, with the question of
    // "新規"; No keeps it and the box shows again what it showed. A blank slip is cleared without a question.
    void leavingThePageBoxAsksBeforeAKeyedSlipGoes_data() {
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer"); // 0: not asked
        QTest::newRow("keyed, passed through, No") << true << QString() << int(dlg::vbNo);
        QTest::newRow("keyed, number of no saved slip, No") << true << QStringLiteral("5") << int(dlg::vbNo);
        QTest::newRow("keyed, number of no saved slip, Yes") << true << QStringLiteral("5") << int(dlg::vbYes);
        QTest::newRow("nothing keyed") << false << QStringLiteral("5") << 0;
    }

    void leavingThePageBoxAsksBeforeAKeyedSlipGoes() {
        QFETCH(bool, keyed);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        Form1& f = start({0, 6});
        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, 6));
        if (keyed)
            keySlip(f);
        QVERIFY(f.Fnc_TxtHead1_Top_SetFocus());
        f.Text1.setFocus();
        const QString onArrival = f.Text1.text();
        f.typeText(typed);
        dlg::clearShownMessages();
        if (answer != 0)
            dlg::queueMessageAnswer(answer);
        f.Txt_Head1_6(2).setFocus();
        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        QCOMPARE(dlg::shownMessages().size(), answer != 0 ? 1 : 0);
        if (answer != 0) {
            QCOMPARE(dlg::shownMessages().first().text,
                     QStringLiteral("入力中の伝票は破棄されます。\r\n新規入力状態に戻します。\r\nよろしいですか？"));
            QCOMPARE(dlg::shownMessages().first().buttonSet, int(dlg::vbYesNo));
        }
        if (answer == dlg::vbNo) {
            QCOMPARE(f.Txt_Head1_6(1).text(), QStringLiteral("東京商事"));
            QCOMPARE(detail(f, 2, 5).text(), QStringLiteral("ノート"));
            QCOMPARE(f.Text1.text(), onArrival);
        } else {
            QCOMPARE(f.Txt_Head1_6(1).text(), QString());
            QCOMPARE(detail(f, 2, 5).text(), QString());
        }
        QCOMPARE(selectedKind(f), 6);
    }

    // The number of a saved slip typed into the page box over a keyed slip: showing that slip would drop the one
    // keyed, so the user is asked first, naming the slip; No keeps the keyed slip and the box shows again what it
    // showed, Yes shows the saved slip.
    void savedSlipOverAKeyedSlipAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(dlg::vbNo);
        QTest::newRow("Yes") << int(dlg::vbYes);
    }

    void savedSlipOverAKeyedSlipAsksFirst() {
        QFETCH(int, answer);
        Form1& f = start({0, 6});
        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, 6));
        slipmodel::DenpyouHeadRecord head;
        head.DenpyouKind = 6;
        head.JisyaDenpyouNo = QStringLiteral("00000123  ");
        lookuptest::DataSet saved; // the started program's data set, written as the lookups read it
        saved.writeRecords(common::state().DHeadFilePath, {slipmodel::DenpyouHeadRecord().encode(), head.encode()});
        const QList<common::DenpyouIndexEntry> entries = {lookuptest::slipEntry(QStringLiteral("00000123"), 2)};
        saved.writeSlipIndex(0, entries, lookuptest::blocksOf(entries, 1));

        keySlip(f);
        QVERIFY(f.Fnc_TxtHead1_Top_SetFocus());
        f.Text1.setFocus();
        const QString onArrival = f.Text1.text();
        f.typeText(QStringLiteral("123"));
        dlg::clearShownMessages();
        dlg::queueMessageAnswer(answer);
        f.Txt_Head1_6(2).setFocus();
        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text,
                 QStringLiteral("自社伝票№ 00000123 の伝票を表示します。\r\nよろしいですか？"));
        QCOMPARE(dlg::shownMessages().first().buttonSet, int(dlg::vbYesNo));
        if (answer == dlg::vbNo) {
            QCOMPARE(f.Txt_Head1_6(1).text(), QStringLiteral("東京商事"));
            QCOMPARE(f.Text1.text(), onArrival);
            QCOMPARE(f.DispRecNo, 0);
        } else {
            QCOMPARE(f.Txt_Head1_6(1).text(), QString());
            QCOMPARE(f.Text1.text(), QStringLiteral("123"));
            QCOMPARE(f.DispRecNo, 2);
        }
    }

    // A slip kind the user picks over a keyed slip asks the question of "新規" first: No keeps the slip and the kind
    // shown, Yes switches. With nothing keyed the switch asks nothing.
    void kindSwitchAsksBeforeAKeyedSlipGoes_data() {
        QTest::addColumn<bool>("keyed");
        QTest::addColumn<int>("answer"); // 0: not asked
        QTest::newRow("keyed, No") << true << int(dlg::vbNo);
        QTest::newRow("keyed, Yes") << true << int(dlg::vbYes);
        QTest::newRow("nothing keyed") << false << 0;
    }

    void kindSwitchAsksBeforeAKeyedSlipGoes() {
        QFETCH(bool, keyed);
        QFETCH(int, answer);
        Form1& f = start({0, 6});
        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, 6));
        if (keyed)
            keySlip(f);
        dlg::clearShownMessages();
        if (answer != 0)
            dlg::queueMessageAnswer(answer);
        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, 0));
        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        QCOMPARE(dlg::shownMessages().size(), answer != 0 ? 1 : 0);
        if (answer == dlg::vbNo) {
            QCOMPARE(selectedKind(f), 6);
            QCOMPARE(slipmodel::state().NowDenpyouKind, 6);
            QVERIFY(f.Frm_Head1(6).visible());
            QCOMPARE(f.Txt_Head1_6(1).text(), QStringLiteral("東京商事"));
            QCOMPARE(detail(f, 0, kQty).text(), QStringLiteral("3"));
            return;
        }
        QCOMPARE(selectedKind(f), 0);
        QCOMPARE(slipmodel::state().NowDenpyouKind, 0);
        QVERIFY(f.Frm_Head1(0).visible());
    }

    // OK in 設定ファイル管理 over a keyed slip: the list unchanged and its start-up setting the one in use, nothing is
    // applied again and the slip stays without a question; with another setting in use, applying the start-up
    // setting would start a new slip: asked first, No keeps the slip and the setting in use, or, when the dialog
    // deleted that setting, the system's own setting ("システムの設定値", pattern 0), which keeps the slip too.
    void settingListOkOverAKeyedSlip_data() {
        QTest::addColumn<bool>("startUpInUse");
        QTest::addColumn<bool>("deleteInUse");
        QTest::addColumn<int>("answer");   // 0: not asked
        QTest::addColumn<int>("selected"); // Cmb_SetFile afterwards
        QTest::addColumn<int>("pattern");
        QTest::newRow("start-up setting in use") << true << false << 0 << 1 << 3;
        QTest::newRow("another setting, No") << false << false << int(dlg::vbNo) << 2 << 4;
        QTest::newRow("another setting, Yes") << false << false << int(dlg::vbYes) << 1 << 3;
        QTest::newRow("the setting in use deleted, No") << false << true << int(dlg::vbNo) << 0 << 0;
    }

    void settingListOkOverAKeyedSlip() {
        QFETCH(bool, startUpInUse);
        QFETCH(bool, deleteInUse);
        QFETCH(int, answer);
        QFETCH(int, selected);
        QFETCH(int, pattern);
        Form1& f = start({0, 6});
        const QString layout = path(QStringLiteral("six.DLF"));
        layoutfiles::setStartUpLayOuts();
        QVERIFY(layoutfiles::saveLayOutFile(layout, 6, 12));
        dataimport::State& ds = dataimport::state();
        for (int p : {3, 4}) {
            dataimport::SetFileEntry e;
            e.SetName = QStringLiteral("受信%1").arg(p);
            e.LayOutFileName = layout;
            e.PatternNo = p;
            ds.SetFileEntries << e;
        }
        ds.SetFileCount = 2;
        ds.StartSetFileNo = 1;
        QVERIFY(program::Fnc_SetCmbFileList(f.Cmb_SetFile, 1));
        if (!startUpInUse)
            f.Cmb_SetFile.userSelect(2);
        keySlip(f);
        dlg::clearShownMessages();
        if (deleteInUse)
            dlg::queueMessageAnswer(dlg::vbYes); // the dialog's own question
        if (answer != 0)
            dlg::queueMessageAnswer(answer);
        ui::app().setHeadlessModalHandler([deleteInUse](ui::Form& shown) {
            auto* d = dynamic_cast<dataimport::SFrm_SetFile*>(&shown);
            if (!d)
                return;
            if (deleteInUse) {
                d->ListView1.userClickItem(2);
                d->Command1(2).userClick();
            }
            d->Cmd_Ret(0).userClick();
        });
        f.MENU_PrintInfo(0).userClick();
        ui::app().setHeadlessModalHandler(nullptr);
        QCOMPARE(dlg::queuedMessageAnswers(), 0);
        QCOMPARE(dlg::shownMessages().size(), (deleteInUse ? 1 : 0) + (answer != 0 ? 1 : 0));
        if (answer != 0)
            QCOMPARE(dlg::shownMessages().last().text,
                     QStringLiteral("入力中の伝票は破棄されます。\r\n新規入力状態に戻します。\r\nよろしいですか？"));
        const bool kept = answer != dlg::vbYes;
        QCOMPARE(f.Txt_Head1_6(1).text(), kept ? QStringLiteral("東京商事") : QString());
        QCOMPARE(detail(f, 2, 5).text(), kept ? QStringLiteral("ノート") : QString());
        QCOMPARE(f.Cmb_SetFile.listIndex(), selected);
        QCOMPARE(slipmodel::state().NowPrinterPattern, qint16(pattern));
        QCOMPARE(f.Cmb_PrnSet.listIndex(), pattern);
    }

    // "新規" asks first; No leaves the slip as it is.
    void newSlipButtonAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(dlg::vbYes);
        QTest::newRow("no") << int(dlg::vbNo);
    }

    void newSlipButtonAsks() {
        QFETCH(int, answer);
        Form1& f = start();
        key(f, f.Txt_Head1_6(1), QStringLiteral("東京商事"));
        f.Txt_Head1_6(2).setFocus();
        dlg::clearShownMessages();
        dlg::queueMessageAnswer(answer);
        f.Command3(2).userClick();
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text,
                 QStringLiteral("入力中の伝票は破棄されます。\r\n新規入力状態に戻します。\r\nよろしいですか？"));
        QCOMPARE(dlg::shownMessages().first().buttonSet, int(dlg::vbYesNo));
        QCOMPARE(dlg::shownMessages().first().icon, 0);
        QCOMPARE(f.Txt_Head1_6(1).text(), answer == dlg::vbYes ? QString() : QStringLiteral("東京商事"));
    }

    // The blank slip of the selected kind has that kind's detail lines.
    void clearedSlipHasTheLinesOfTheKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("lines");
        QTest::newRow("kind 1") << 1 << 8;
        QTest::newRow("kind 6") << 6 << 6;
        QTest::newRow("kind 8") << 8 << 8;
    }

    void clearedSlipHasTheLinesOfTheKind() {
        QFETCH(int, kind);
        QFETCH(int, lines);
        Form1& f = start({1, 6, 7, 8});
        f.Cmb_DenpyouKind.userSelect(indexOfKind(f, kind));
        f.SlipPrintBuffer.Head.MeisaiCount = 3;
        QVERIFY(f.Fnc_ClearDenpyouText());
        QCOMPARE(f.SlipPrintBuffer.Head.DenpyouKind, quint8(kind));
        QCOMPARE(f.SlipPrintBuffer.Head.MeisaiCount, 0);
        QCOMPARE(f.SlipPrintBuffer.Meisai.lbound(), 0);
        QCOMPARE(f.SlipPrintBuffer.Meisai.ubound(), lines - 1);
        QCOMPARE(f.Text1.text(), QString());
    }
};

QTEST_MAIN(TestSelectors)
#include "test_selectors.moc"

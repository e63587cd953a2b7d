// The control tables, input-order tables and tab order of the slip window.
#include "form1_fixture.h"
#include "slipmodel/entry_tags.h"
#include "slipmodel/std_item_tables.h"

#include <QtTest>

using namespace slipwindow;
using namespace form1test;
namespace ui = platform::ui;

// Checks the control tables Form1 builds from the slip catalogue and the item definitions: the box
// arrays of each kind, the frame and text tables that Fnc_SetCtrlObject numbers into tags, the
// input-order tables taken from the item definitions, the tab indices, and kind 0's caption
// switch. Most tests call resetProgram with the kinds to enable, load the window, then build the
// tables, which cover only the enabled kinds. init points the home variable at one temporary
// directory kept for the whole object. cleanup discards the window, so every test builds a new
// one.
class TestForm1Tables : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(home_.isValid());
        // The home variable is set before any test resets the program, so each works under the
        // object's temporary directory.
        qputenv("QUILLORY_HOME", home_.path().toLocal8Bit());
    }
    void cleanup() { resetForm1(); }

    // Every box array has the size of its kind's shape in the slip catalogue and of the window's header arrays, and
    // every box stands for an item of the kind's standard definitions (kind 0's header 1 lists two items more than its
    // boxes hold).
    void arraysFollowTheItemTables_data() {
        QTest::addColumn<int>("kind");
        // One row for each kind, 0 through 8.
        for (int k = 0; k <= 8; ++k)
            QTest::addRow("kind %d", k) << k;
    }
    void arraysFollowTheItemTables() {
        QFETCH(int, kind);
        // Only kind 6 is enabled, yet every kind's box arrays are compared: the form holds them
        // whichever kinds are enabled.
        resetProgram({6});
        Form1& form = form1();
        const slipmodel::KindShape& shape = slipmodel::kKindShapes[std::size_t(kind)];
        const KindArrays& arrays = kKindArrays[kind];
        // A kind's detail boxes number its lines times its fields per line; kind 6 has six lines
        // of 14, so 84 boxes, the last being 83.
        QCOMPARE(form.meisaiBoxes(kind)->count(), shape.lines * shape.fieldsPerLine);
        QCOMPARE(form.lineFrames(kind)->count(), shape.lines);
        QCOMPARE(form.lineNumbers(kind)->count(), shape.lines);
        QCOMPARE(form.goodsHelp(kind)->count(), shape.lines);
        QCOMPARE(form.titleLabels(kind)->count(), arrays.titleLabels);
        for (int b = 0; b < shape.fieldsPerLine; ++b) {
            // Each field position of a line must map to an entry item of the detail block; the
            // failure message names the position.
            slipmodel::EntryBoxItem e;
            QVERIFY2(slipmodel::entryBoxItem(kind, slipmodel::Meisai, b, e), qPrintable(QString::number(b)));
        }
        const slipmodel::SlipModelState& model = slipmodel::state();
        // Sums BoxCount over a definition list, since one item may take several boxes.
        auto boxes = [](const slipmodel::ItemDefinitionList& list) {
            int n = 0;
            for (int i = 0; i < list.Count; ++i)
                n += list.Items[i].BoxCount;
            return n;
        };
        QCOMPARE(boxes(model.MeisaiItemLists[kind]), shape.fieldsPerLine);
        // Kinds 0 to 7 have header arrays of their own; for kind 8 the form hands back kind 7's
        // header arrays, as the else branch checks.
        if (kind <= 7) {
            QCOMPARE(form.head1Boxes(kind)->count(), arrays.head1Boxes);
            QCOMPARE(form.head2Boxes(kind)->count(), arrays.head2Boxes);
            QCOMPARE(form.head1Labels(kind)->count(), arrays.head1Labels);
            QCOMPARE(form.head2Labels(kind)->count(), arrays.head2Labels);
            QCOMPARE(boxes(model.Head1ItemLists[kind]), kind == 0 ? arrays.head1Boxes + 2 : arrays.head1Boxes);
            QCOMPARE(boxes(model.Head2ItemLists[kind]), arrays.head2Boxes);
        } else {
            QCOMPARE(form.head1Boxes(8), &form.Txt_Head1_7);
            QCOMPARE(form.head2Boxes(8), &form.Txt_Head2_7);
        }
        // Detail box n sits in the frame of line n div fields-per-line.
        TextArray& detail = *form.meisaiBoxes(kind);
        for (int i = 0; i < detail.count(); ++i)
            QCOMPARE(detail(i).container(), &(*form.lineFrames(kind))(i / shape.fieldsPerLine));
        // The customer help button sits in the kind's header 1 frame; kind 8 is checked against
        // kind 7's button and frame.
        QVERIFY(form.Cmd_CustomerHelp(kind == 8 ? 7 : kind).container() == &form.Frm_Head1(kind == 8 ? 7 : kind));
    }

    // About 1,800 controls, in one form.
    void controlCount() {
        resetProgram({6});
        Form1& form = form1();
        QVERIFY(form.allControls().size() > 1700);
        QVERIFY(form.allControls().size() < 2000);
        // findControl looks a control up by its array name and index.
        QCOMPARE(form.findControl(QStringLiteral("Txt_MeisaiData6"), 83), &form.Txt_MeisaiData6(83));
    }

    void kind6Tables() {
        resetProgram({6});
        Form1& form = form1();
        // The window is loaded before Fnc_SetCtrlObject numbers its controls.
        form.load();
        QVERIFY(form.Fnc_SetCtrlObject(true));
        // Kind 6 has ten frames in this order: header 1, the detail title, the detail area, one
        // frame for each of the six lines, and header 2; each frame's tag is its table index.
        QCOMPARE(form.CtrlFrameCount, 10);
        QCOMPARE(form.CtrlFrameTable[0], &form.Frm_Head1(6));
        QCOMPARE(form.CtrlFrameTable[1], &form.Frm_MeisaiTitle(6));
        QCOMPARE(form.CtrlFrameTable[2], &form.Frm_MeisaiData(6));
        for (int line = 0; line < 6; ++line)
            QCOMPARE(form.CtrlFrameTable[3 + line], &form.Frm_MeisaiDataSub6(line));
        QCOMPARE(form.CtrlFrameTable[9], &form.Frm_Head2(6));
        // ubound is the last index, one below the count, while FrameSourceHeight has one slot more
        // than the table.
        QCOMPARE(form.CtrlFrameTable.ubound(), 9);
        QCOMPARE(form.FrameSourceHeight.ubound(), 10);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(form.CtrlFrameTable[i]->tag(), QString::number(i));
        // Frames of kinds that are not enabled carry no number.
        QCOMPARE(form.Frm_Head1(0).tag(), QString());

        // 114 texts: header 1's boxes 0 to 18 at 0 to 18, the 84 detail boxes at 19 to 102, header
        // 2's ten boxes at 103 to 112, and Text1 last at 113.
        QCOMPARE(form.CtrlTextCount, 114);
        QCOMPARE(form.CtrlTextTable.ubound(), 113);
        QCOMPARE(form.CtrlTextTable[0], &form.Txt_Head1_6(0));
        QCOMPARE(form.CtrlTextTable[19], &form.Txt_MeisaiData6(0));
        QCOMPARE(form.CtrlTextTable[102], &form.Txt_MeisaiData6(83));
        QCOMPARE(form.CtrlTextTable[103], &form.Txt_Head2_6(0));
        QCOMPARE(form.CtrlTextTable[113], &form.Text1);
        QCOMPARE(form.Txt_Head1_6(0).tag(), QStringLiteral("0000|0000|0|"));
        QCOMPARE(form.Txt_MeisaiData6(0).tag(), QStringLiteral("0019|0003|1|"));
        QCOMPARE(form.Txt_MeisaiData6(14).tag(), QStringLiteral("0033|0004|1|"));
        QCOMPARE(form.Txt_MeisaiData6(83).tag(), QStringLiteral("0102|0008|1|"));
        QCOMPARE(form.Txt_Head2_6(9).tag(), QStringLiteral("0112|0009|2|"));
        // Text1 lies in no listed frame or block, so both of those fields read -1.
        QCOMPARE(form.Text1.tag(), QStringLiteral("0113|-1|-1|"));
        QCOMPARE(form.TextSourceWidth.ubound(), 113);
        QCOMPARE(state().GotFocusTextValue.ubound(), 113);

        // The last indices are inclusive: header 1 ends at box 18 and the detail area at box 83.
        QCOMPARE(form.Head1LastIndex[6], 18);
        QCOMPARE(form.MeisaiLastIndex[6], 83);
        QCOMPARE(form.Head2LastIndex[6], 9);
        QCOMPARE(form.Head1LastText[6], &form.Txt_Head1_6(18));
        QCOMPARE(form.MeisaiLastText[6], &form.Txt_MeisaiData6(83));
        QCOMPARE(form.Head1LabelLastIndex[6], 13);
        QCOMPARE(form.MeisaiTitleLabelLastIndex[6], 9);
        QCOMPARE(form.Head2LabelLastIndex[6], 7);
        QCOMPARE(form.ReadFileTitleLabel[6], &form.Lbl_Head2_6(6));
        QCOMPARE(form.ReadFileNameLabel[6], &form.Lbl_Head2_6(7));
        QCOMPARE(form.Head1TextArray[6], &form.Txt_Head1_6);
        QCOMPARE(form.MeisaiTextArray[6], &form.Txt_MeisaiData6);
        QCOMPARE(form.Head2TextArray[6], &form.Txt_Head2_6);
        QCOMPARE(form.Head1TextArray[5], nullptr);
        QCOMPARE(slipmodel::meisaiFieldsPerLine(6), 14);
        QCOMPARE(slipmodel::meisaiFieldsPerLine(3), 20);

        // The release drops the references and keeps the counts.
        QVERIFY(form.Fnc_SetCtrlObject(false));
        QCOMPARE(form.CtrlTextTable[113], nullptr);
        QCOMPARE(form.CtrlFrameTable[0], nullptr);
        QCOMPARE(form.Head1TextArray[6], nullptr);
        QCOMPARE(form.ReadFileNameLabel[6], nullptr);
        QCOMPARE(form.CtrlTextCount, 114);
        // Fnc_SetCtrlObject(false) keeps the counts, yet Fnc_GetSourceSize fails once the
        // references are dropped.
        QVERIFY(!form.Fnc_GetSourceSize());
    }

    void kind6InputOrder() {
        resetProgram({6});
        Form1& form = form1();
        form.load();
        QVERIFY(form.Fnc_SetCtrlObject(true));
        const State& st = state();
        // The input-order arrays start at -1: entry -1 holds the first position keyed and each
        // entry holds the position after its own, with -1 ending the chain. Here the chain runs 0,
        // 2, 3 up to 13, so position 1 is not on it and its entry holds 0.
        const auto& head1 = st.Head1InputOrder[6];
        QCOMPARE(head1.lbound(), -1);
        QCOMPARE(head1.ubound(), 13);
        const QList<int> expected = {0, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, -1};
        for (int i = -1; i <= 13; ++i)
            QCOMPARE(int(head1[i]), expected[i + 1]);
        // The standard definitions flag every item; position -1 is claimed by none.
        QCOMPARE(st.Head1InputOrderFlag[6][0], true);
        QCOMPARE(st.Head1InputOrderFlag[6][-1], false);
        // The detail chain covers positions 0 to 9 in plain order, from entry -1 at 0 to entry 9
        // at -1.
        QCOMPARE(st.MeisaiInputOrder[6].ubound(), 9);
        QCOMPARE(st.MeisaiInputOrder[6][-1], 0);
        QCOMPARE(st.MeisaiInputOrder[6][0], 1);
        QCOMPARE(st.MeisaiInputOrder[6][9], -1);
        QCOMPARE(st.MeisaiInputOrderFlag[6][-1], false);
        QCOMPARE(st.MeisaiInputOrderFlag[6][0], true);
        // Header 2's chain ends after position 5.
        QCOMPARE(st.Head2InputOrder[6][4], 5);
        QCOMPARE(st.Head2InputOrder[6][5], -1);
        QCOMPARE(st.Head2InputOrderFlag[6][5], true);
        // A kind that is not enabled gets no input-order arrays.
        QVERIFY(!st.Head1InputOrder[5].isAllocated());
    }

    // Input positions taken from the item definitions: repeated, unclaimed, empty lists, and damage.
    void inputOrderFromDefinitions() {
        resetProgram({6});
        slipmodel::SlipModelState& model = slipmodel::state();
        // Footer: items 3 and 4 both claim position 3; position 4 stays unclaimed.
        model.Head2ItemLists[6].Items[4].EntryOrder = 3;
        model.Head2ItemLists[6].Items[4].EntryOrderFlag = 0;
        // Kind 6's header 1 exchanges the flags of positions 0 and 1 with its first two entries.
        model.Head1ItemLists[6].Items[0].EntryOrderFlag = 0;
        Form1& form = form1();
        form.load();
        QVERIFY(form.Fnc_SetCtrlObject(true));
        // Position 3 is skipped, so the chain goes from 2 straight to 4; entry 3, never reached,
        // holds 0 and neither position is flagged.
        QCOMPARE(state().Head2InputOrder[6][2], 4);
        QCOMPARE(state().Head2InputOrder[6][3], 0);
        QCOMPARE(state().Head2InputOrderFlag[6][3], false);
        QCOMPARE(state().Head2InputOrderFlag[6][4], false);
        // Clearing item 0's flag leaves position 0 flagged and position 1 unflagged, and the chain
        // still opens 0, 2 with entry 1 at 0.
        QCOMPARE(state().Head1InputOrderFlag[6][0], true);
        QCOMPARE(state().Head1InputOrderFlag[6][1], false);
        QCOMPARE(state().Head1InputOrder[6][0], 2);
        QCOMPARE(state().Head1InputOrder[6][1], 0);

        // An empty detail list: one entry at -1 holding -1.
        resetForm1();
        // The window and the state are reset first, then the detail list is emptied, so the
        // rebuilt tables see the empty list.
        resetState();
        model.MeisaiItemLists[6] = slipmodel::ItemDefinitionList{};
        Form1& second = form1();
        second.load();
        QVERIFY(second.Fnc_SetCtrlObject(true));
        QCOMPARE(state().MeisaiInputOrder[6].lbound(), -1);
        QCOMPARE(state().MeisaiInputOrder[6].ubound(), -1);
        QCOMPARE(state().MeisaiInputOrder[6][-1], -1);
    }

    void damagedEntryOrderStopsTheBuild_data() {
        QTest::addColumn<int>("entryOrder");
        // Header 2's positions run 0 to 5, so -1 lies before the list, 6 just past it and 30000
        // far past it; qint16 holds all three.
        QTest::newRow("negative") << -1;
        QTest::newRow("past the list") << 6;
        QTest::newRow("far past the list") << 30000;
    }
    void damagedEntryOrderStopsTheBuild() {
        QFETCH(int, entryOrder);
        resetProgram({6});
        slipmodel::state().Head2ItemLists[6].Items[2].EntryOrder = static_cast<qint16>(entryOrder);
        Form1& form = form1();
        form.load();
        // A position outside the list makes the build fail instead of storing a chain.
        QVERIFY(!form.Fnc_SetCtrlObject(true));
        // Everything before the input-order step is complete; the damaged block's tables are not stored.
        QCOMPARE(form.CtrlTextCount, 114);
        QCOMPARE(form.Text1.tag(), QStringLiteral("0113|-1|-1|"));
        // The blocks are built in the order header 1, detail, header 2, so the first two are
        // stored before the damage in header 2 is found.
        QVERIFY(state().Head1InputOrder[6].isAllocated());
        QVERIFY(state().MeisaiInputOrder[6].isAllocated());
        QVERIFY(!state().Head2InputOrder[6].isAllocated());
    }

    void everyKindEnabled() {
        // All nine kinds are enabled at once.
        resetProgram({0, 1, 2, 3, 4, 5, 6, 7, 8});
        Form1& form = form1();
        form.load();
        QVERIFY(form.Fnc_SetCtrlObject(true));
        // 96 frames: header 1 of kinds 0 to 7 at 0 to 7, the detail titles from 8, the detail
        // areas up to 25, the line frames of all kinds from 26 to 87, and header 2 of kinds 0 to 7
        // at 88 to 95.
        QCOMPARE(form.CtrlFrameCount, 96);
        QCOMPARE(form.Frm_Head1(7).tag(), QStringLiteral("7"));
        QCOMPARE(form.Frm_MeisaiTitle(0).tag(), QStringLiteral("8"));
        QCOMPARE(form.Frm_MeisaiData(8).tag(), QStringLiteral("25"));
        QCOMPARE(form.Frm_MeisaiDataSub0(0).tag(), QStringLiteral("26"));
        QCOMPARE(form.Frm_MeisaiDataSub6(0).tag(), QStringLiteral("66"));
        QCOMPARE(form.Frm_MeisaiDataSub8(7).tag(), QStringLiteral("87"));
        QCOMPARE(form.Frm_Head2(0).tag(), QStringLiteral("88"));
        QCOMPARE(form.Frm_Head2(7).tag(), QStringLiteral("95"));
        // With every kind the text table holds 1246 entries, and Text1 stays last at 1245.
        QCOMPARE(form.CtrlTextCount, 1246);
        QCOMPARE(form.Text1.tag(), QStringLiteral("1245|-1|-1|"));
        // Kind 8's first detail box lies in frame 80, its first line frame, within the detail
        // block.
        QCOMPARE(form.Txt_MeisaiData8(0).tag().section(u'|', 1, 2), QStringLiteral("0080|1"));
        // Kind 8 keys its headers in kind 7's boxes and has no read-file labels of its own.
        QCOMPARE(form.Head1LastIndex[8], form.Head1LastIndex[7]);
        QCOMPARE(form.Head2LastIndex[8], 13);
        QCOMPARE(form.Head1TextArray[8], &form.Txt_Head1_7);
        QCOMPARE(form.Head2TextArray[8], &form.Txt_Head2_7);
        QCOMPARE(form.MeisaiTitleLabelLastIndex[8], 15);
        QCOMPARE(form.Head2LabelLastIndex[8], 12);
        QCOMPARE(form.ReadFileNameLabel[8], nullptr);
        // Kind 8 keeps a detail input order but none for header 1.
        QVERIFY(!state().Head1InputOrder[8].isAllocated());
        QVERIFY(state().MeisaiInputOrder[8].isAllocated());
        // Every detail box names the frame of its own line.
        for (int k = 0; k <= 8; ++k) {
            TextArray& boxes = *form.meisaiBoxes(k);
            for (int i = 0; i < boxes.count(); ++i) {
                // The second tag field is the table number of the box's frame, compared here with
                // that line frame's own tag.
                const int frame = boxes(i).tag().section(u'|', 1, 1).toInt();
                QCOMPARE(frame, (*form.lineFrames(k))(i / slipmodel::meisaiFieldsPerLine(k)).tag().toInt());
            }
        }
    }

    void tabOrder() {
        resetProgram({6});
        Form1& form = form1();
        form.load();
        // Tab indices are given without building the control tables first.
        QVERIFY(form.Fnc_SetTabIndex());
        // One run numbers the controls of every kind, so kind 6's indices come after kinds 0 to 5
        // even though only kind 6 is enabled.
        QCOMPARE(form.Frm1.tabIndex(), 0);
        QCOMPARE(form.Cmd_Image.tabIndex(), 4);
        QCOMPARE(form.Text1.tabIndex(), 7);
        QCOMPARE(form.UpDown1.tabIndex(), 8);
        QCOMPARE(form.Command3(1).tabIndex(), 12);
        QCOMPARE(form.Cmd_DenpyouKindHelp(0).tabIndex(), 38);
        QCOMPARE(form.Txt_Head1_0(25).tabIndex(), 39);
        QCOMPARE(form.Frm_MeisaiDataSub0(0).tabIndex(), 43);
        QCOMPARE(form.Lbl_No_0(0).tabIndex(), 44);
        QCOMPARE(form.Txt_MeisaiData0(1).tabIndex(), 45);
        QCOMPARE(form.Txt_Head2_0(18).tabIndex(), 182);
        QCOMPARE(form.Frm_MeisaiDataSub3(0).tabIndex(), 533);
        QCOMPARE(form.Txt_MeisaiData3(0).tabIndex(), 535);
        QCOMPARE(form.Frm_Head1(6).tabIndex(), 919);
        // Boxes are not numbered by index: box 1 of kind 6's header 1 comes before box 0.
        QCOMPARE(form.Txt_Head1_6(1).tabIndex(), 920);
        QCOMPARE(form.Txt_Head1_6(0).tabIndex(), 921);
        QCOMPARE(form.Txt_Head1_6(2).tabIndex(), 922);
        QCOMPARE(form.Frm_MeisaiData(6).tabIndex(), 939);
        QCOMPARE(form.Txt_MeisaiData6(1).tabIndex(), 942);
        QCOMPARE(form.Txt_MeisaiData6(83).tabIndex(), 1029);
        QCOMPARE(form.Frm_Head2(6).tabIndex(), 1030);
        QCOMPARE(form.Frm_MeisaiData(8).tabIndex(), 1172);
        QCOMPARE(form.Txt_Head2_7(13).tabIndex(), 1347);
        // The boxes nobody keys come after every numbered control, in design order.
        QVERIFY(form.Txt_MeisaiData6(0).tabIndex() > 1347);
        QVERIFY(form.Txt_Head1_0(0).tabIndex() > 1347);
        QVERIFY(form.Txt_MeisaiData6(14).tabIndex() > form.Txt_MeisaiData6(0).tabIndex());
    }

    // A control without a tab index keeps the counter where it was.
    void tabIndexSubSkipsControlsWithoutOne() {
        resetProgram({6});
        Form1& form = form1();
        form.load();
        // The counter gives its value to the control and then moves on by one.
        qint16 counter = 5;
        QVERIFY(form.Fnc_SetTabIndexSub(form.Command3(0), counter));
        QCOMPARE(counter, 6);
        QCOMPARE(form.Command3(0).tabIndex(), 5);
        // MENU_END has no tab index: the call fails and the counter stays at 6.
        QVERIFY(!form.Fnc_SetTabIndexSub(form.MENU_END, counter));
        QCOMPARE(counter, 6);
    }

    // Kind 0's captions follow its sub-type: 7 shows "種別(左/右)" and "納品場所/仕入伝票種類".
    void departmentStoreLabels() {
        resetProgram({0});
        Form1& form = form1();
        form.load();
        // Sub-type 7 shows labels 18 to 23 and sets label 5's caption.
        QVERIFY(form.Fnc_ChangeLabel_Hyakaten_SiireDenpyou(7));
        QCOMPARE(form.Lbl_Head1_0(5).caption(), QStringLiteral("種別"));
        // Each label starts 1 twip right of the one before: label 5 sits at 6360 and is 420 wide,
        // so label 19 starts at 6781, and label 19's width of 105 puts label 20 at 6887; all share
        // label 5's top.
        const QList<int> lefts = {6781, 6887, 7098, 7204, 7415};
        for (int n = 19; n <= 23; ++n) {
            QCOMPARE(form.Lbl_Head1_0(n).left(), lefts[n - 19]);
            QCOMPARE(form.Lbl_Head1_0(n).top(), 30);
            QVERIFY(form.Lbl_Head1_0(n).visible());
        }
        // Label 18 gets its own place under the chain, at left 901 and top 990.
        QCOMPARE(form.Lbl_Head1_0(18).caption(), QStringLiteral("/仕入伝票種類"));
        QCOMPARE(form.Lbl_Head1_0(18).left(), 901);
        QCOMPARE(form.Lbl_Head1_0(18).top(), 990);
        QVERIFY(form.Lbl_Head1_0(18).visible());

        // A wider caption (a larger display size) moves the chain: 1 twip right of its predecessor.
        form.Lbl_Head1_0(5).setWidth(600);
        form.Lbl_Head1_0(5).setTop(40);
        QVERIFY(form.Fnc_ChangeLabel_Hyakaten_SiireDenpyou(7));
        QCOMPARE(form.Lbl_Head1_0(19).left(), 6360 + 600 + 1);
        QCOMPARE(form.Lbl_Head1_0(20).left(), 6360 + 600 + 1 + 105 + 1);
        QCOMPARE(form.Lbl_Head1_0(23).top(), 40);

        // Sub-types 3, 0 and 8 each set the other captions on labels 5 and 9 and hide labels 18 to
        // 23.
        for (int subType : {3, 0, 8}) {
            QVERIFY(form.Fnc_ChangeLabel_Hyakaten_SiireDenpyou(static_cast<qint16>(subType)));
            QCOMPARE(form.Lbl_Head1_0(5).caption(), QStringLiteral("税種"));
            QCOMPARE(form.Lbl_Head1_0(9).caption(), QStringLiteral("納品場所"));
            for (int n = 18; n <= 23; ++n)
                QVERIFY(!form.Lbl_Head1_0(n).visible());
        }
    }

private:
    // One temporary home made with the object and shared by all its tests.
    QTemporaryDir home_;
};

QTEST_GUILESS_MAIN(TestForm1Tables)
#include "test_form1_tables.moc"

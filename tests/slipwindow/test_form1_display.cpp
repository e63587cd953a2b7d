// Display look and display settings of the slip window: focus enlargement, flat look, frame heights, caption
// colours, the display menus with the settings file, the geometry capture and the display sizes.
#include "common/file_ops.h"
#include "form1_fixture.h"
#include "slipwindow/form1_display.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <cmath>

using namespace slipwindow;
using namespace form1test;
namespace ui = platform::ui;

namespace {

// The settings file in the temporary home that init sets up.
QString settingsFile() {
    return QDir(qEnvironmentVariable("QUILLORY_HOME")).filePath(QStringLiteral("Common.VKT"));
}

// Returns the raw text under テキスト表示, so the tests compare strings such as "1".
QString storedValue(const QString& key) {
    QString value;
    common::Fnc_GetIniString(settingsFile(), QStringLiteral("テキスト表示"), key, value);
    return value;
}

// flatLook and fontMenu paint a box in this colour; in flatLook only that box keeps appearance 1
// when the flat look is turned on.
ui::ColorNumber focusBack() {
    return static_cast<ui::ColorNumber>(common::state().Setting.BackColor);
}

} // namespace

class TestForm1Display : public QObject {
    Q_OBJECT

private slots:
    // Each test starts its own window, since some of them first change the enabled kinds.
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("QUILLORY_HOME", home_->path().toLocal8Bit());
        resetProgram({6});
    }
    void cleanup() { resetForm1(); }

    // size is the display-size menu entry, choice is the enlargement choice, and factor scales the
    // design width; for size 0 with choice 5, the width is the design width times 1.42, rounded to
    // the nearest whole number.
    void enlargement_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("choice");
        QTest::addColumn<double>("factor");
        QTest::addColumn<float>("font");
        QTest::addColumn<int>("height");
        QTest::newRow("size 0 choice 5") << 0 << 5 << 1.42 << 14.0f << 420;
        QTest::newRow("size 0 choice 2") << 0 << 2 << 1.15 << 11.0f << 330;
        QTest::newRow("size 1 choice 1") << 1 << 1 << 1.0 << 13.0f << 330;
        QTest::newRow("size 2 choice 3") << 2 << 3 << 1.222 << 16.0f << 450;
    }
    void enlargement() {
        QFETCH(int, size);
        QFETCH(int, choice);
        QFETCH(double, factor);
        QFETCH(float, font);
        QFETCH(int, height);
        Form1& form = startWindow();
        form.MENU_DISP_SUB4_1_Click(size);
        ui::TextBox& box = form.Txt_MeisaiData6(14 + 5); // goods name, line 1
        const int s = 14 + 5 + 19;
        const int width = form.TextSourceWidth[s];
        const int top = form.TextSourceTop[s];
        const int left = form.TextSourceLeft[s];
        QCOMPARE(box.width(), width);
        QVERIFY(form.Fnc_SetGotFocusTextSize(box, choice));
        QCOMPARE(box.width(), static_cast<int>(std::nearbyint(width * factor)));
        QCOMPARE(box.fontSize(), font);
        QCOMPARE(box.height(), height);
        QCOMPARE(box.top(), top);
        QCOMPARE(box.left(), left);
        // The enlarged box is 3-D, keeps the design top and left, and is moved last among its
        // container's children.
        QCOMPARE(box.appearance(), 1);
        // In front of its neighbours.
        QCOMPARE(box.container()->children().back(), &box);

        // With the flat look on, leaving the box makes it flat and restores its design width,
        // height and font size.
        common::state().Setting.FlatAppearance = true;
        QVERIFY(form.Fnc_SetLostFocusTextSize(box, choice));
        QCOMPARE(box.width(), width);
        QCOMPARE(box.height(), form.TextSourceHeight[s]);
        QCOMPARE(box.fontSize(), form.TextSourceFontSize[s]);
        QCOMPARE(box.appearance(), 0);
    }

    // Choice 0 keeps the design size and only turns the box 3-D; leaving it keeps its geometry.
    void choiceZero() {
        Form1& form = startWindow();
        ui::TextBox& box = form.Txt_Head1_6(3);
        box.setAppearance(0);
        // The box is moved off its design place first, to show that choice 0 puts back the design
        // width and left on focus; the later move shows that leaving the box keeps whatever
        // geometry it has.
        box.move(1000, 1000, 500, 500);
        QVERIFY(form.Fnc_SetGotFocusTextSize(box, 0));
        QCOMPARE(box.appearance(), 1);
        QCOMPARE(box.width(), form.TextSourceWidth[3]);
        QCOMPARE(box.left(), form.TextSourceLeft[3]);
        box.move(700, 800, 900, 300);
        QVERIFY(form.Fnc_SetLostFocusTextSize(box, 0));
        QCOMPARE(box.left(), 700);
        QCOMPARE(box.width(), 900);
        QCOMPARE(box.appearance(), 1); // the flat look is off
    }

    // A box whose enlarged right edge passes the window's width moves left until it ends there; one wider than
    // the window goes to 0.
    void enlargedBoxStaysInTheWindow() {
        Form1& form = startWindow();
        ui::TextBox& box = form.Txt_Head1_6(16); // the ordering store's name, on the right
        // The window is left 200 twips wider than the box's right edge, which choice 5 overruns,
        // so the box is pulled left until it ends at the window's edge.
        form.setWidth(box.left() + box.width() + 200);
        QVERIFY(form.Fnc_SetGotFocusTextSize(box, 5));
        QCOMPARE(box.left() + box.width(), form.width());
        // A window narrower than the box puts the box at left 0.
        form.setWidth(box.width() - 100);
        QVERIFY(form.Fnc_SetGotFocusTextSize(box, 5));
        QCOMPARE(box.left(), 0);
    }

    void tagWithoutSerialIsLeftAlone() {
        Form1& form = startWindow();
        // Text2 is not one of the sized boxes: both calls return false and change neither its
        // width nor its appearance.
        ui::TextBox& box = form.Text2;
        box.setAppearance(0);
        const int width = box.width();
        QVERIFY(!form.Fnc_SetGotFocusTextSize(box, 5));
        QCOMPARE(box.width(), width);
        QCOMPARE(box.appearance(), 0);
        QVERIFY(!form.Fnc_SetLostFocusTextSize(box, 5));
    }

    void flatLook() {
        Form1& form = startWindow();
        form.Txt_MeisaiData6(20).setBackColor(focusBack());
        // The first click turns the flat look on and writes "1": every box of every kind goes flat
        // except the focus-coloured one; the second click writes "0" and brings back the 3-D look.
        form.MENU_DISP_SUB0_Click();
        QVERIFY(form.MENU_DISP_SUB0.checked());
        QVERIFY(common::state().Setting.FlatAppearance);
        QCOMPARE(storedValue(QStringLiteral("フラット表示")), QStringLiteral("1"));
        QCOMPARE(form.Txt_MeisaiData6(20).appearance(), 1);
        QCOMPARE(form.Txt_MeisaiData6(21).appearance(), 0);
        QCOMPARE(form.Txt_Head1_0(3).appearance(), 0); // every kind, shown or not
        QCOMPARE(form.Txt_MeisaiData8(100).appearance(), 0);
        QCOMPARE(form.Text1.appearance(), 0);
        form.MENU_DISP_SUB0_Click();
        QVERIFY(!form.MENU_DISP_SUB0.checked());
        QCOMPARE(storedValue(QStringLiteral("フラット表示")), QStringLiteral("0"));
        QCOMPARE(form.Txt_MeisaiData6(21).appearance(), 1);
    }

    void fontMenu() {
        Form1& form = startWindow();
        ui::TextBox& box = form.Txt_Head2_6(6);
        box.setBackColor(focusBack());
        // Entry 4 writes "4" and gives the focus-coloured box 13 points and a height of 375.
        form.MENU_DISP_SUB1_2_Click(4);
        QVERIFY(form.MENU_DISP_SUB1_2(4).checked());
        QVERIFY(!form.MENU_DISP_SUB1_2(0).checked());
        QCOMPARE(storedValue(QStringLiteral("TextPoint")), QStringLiteral("4"));
        QCOMPARE(box.fontSize(), 13.0f);
        QCOMPARE(box.height(), 375);

        // The entry already checked writes nothing.
        QVERIFY(QFile::remove(settingsFile()));
        form.MENU_DISP_SUB1_2_Click(4);
        QVERIFY(!QFile::exists(settingsFile()));
    }

    void screenSizeMenu() {
        Form1& form = startWindow();
        // A new screen size writes DispSize and puts TextPoint back to 0 in the file and in
        // memory, then relabels the font entries; under size 1, entry 1 reads "13Point", and under
        // size 0 it reads "10.5Point".
        form.MENU_DISP_SUB1_2_Click(3);
        QCOMPARE(storedValue(QStringLiteral("TextPoint")), QStringLiteral("3"));
        form.MENU_DISP_SUB4_1_Click(1);
        QCOMPARE(storedValue(QStringLiteral("DispSize")), QStringLiteral("1"));
        QCOMPARE(storedValue(QStringLiteral("TextPoint")), QStringLiteral("0"));
        QCOMPARE(common::state().Setting.TextPoint, 0);
        QVERIFY(form.MENU_DISP_SUB4_1(1).checked());
        QVERIFY(!form.MENU_DISP_SUB4_1(0).checked());
        QVERIFY(form.MENU_DISP_SUB1_2(0).checked());
        QCOMPARE(form.MENU_DISP_SUB1_2(1).caption(), QStringLiteral("13Point"));
        form.MENU_DISP_SUB4_1_Click(0);
        QCOMPARE(form.MENU_DISP_SUB1_2(2).caption(), QStringLiteral("11  Point"));
        QCOMPARE(form.MENU_DISP_SUB1_2(1).caption(), QStringLiteral("10.5Point"));
        // The size records follow the new size.
        form.MENU_DISP_SUB4_1_Click(2);
        QCOMPARE(form.TextSourceWidth[5], form.Txt_Head1_6(5).width());
        QCOMPARE(form.FrameSourceHeight[9], form.Frm_Head2(6).height());
    }

    // Settings that cannot be read (the settings file is a folder here) are said as a read, never written back, and
    // nothing changes.
    void failedWrite_data() {
        QTest::addColumn<int>("menu");
        QTest::newRow("flat look") << 0;
        QTest::newRow("font") << 1;
        QTest::newRow("screen size") << 4;
    }
    // A folder takes the settings file's place; each menu shows exactly one critical message with
    // the path, and the settings, menu checks, window width and box look all stay at their
    // starting values.
    void failedWrite() {
        QFETCH(int, menu);
        Form1& form = startWindow();
        const int width = form.width();
        QVERIFY(QFile::remove(settingsFile()));
        QVERIFY(QDir(home_->path()).mkdir(QStringLiteral("Common.VKT")));
        platform::dialogs::clearShownMessages();
        switch (menu) {
        case 0:
            form.MENU_DISP_SUB0_Click();
            break;
        case 1:
            form.MENU_DISP_SUB1_2_Click(2);
            break;
        default:
            form.MENU_DISP_SUB4_1_Click(2);
            break;
        }
        const auto shown = platform::dialogs::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("ファイルを読み込めません（フォルダです）。\r\n") + settingsFile());
        QCOMPARE(shown[0].icon, int(platform::dialogs::vbCritical));
        const common::CommonSetting& s = common::state().Setting;
        QVERIFY(!s.FlatAppearance);
        QCOMPARE(s.TextPoint, 0);
        QCOMPARE(s.DispSize, 0);
        QVERIFY(!form.MENU_DISP_SUB0.checked());
        QVERIFY(form.MENU_DISP_SUB1_2(0).checked());
        QVERIFY(!form.MENU_DISP_SUB1_2(2).checked());
        QCOMPARE(form.width(), width);
        QCOMPARE(form.Txt_Head1_6(1).appearance(), 1);
    }

    void frameHeightsAndLabelColours() {
        Form1& form = startWindow();
        const int head1 = form.Frm_Head1(6).height();
        const int line = form.Frm_MeisaiDataSub6(2).height();
        form.Frm_Head1(6).setHeight(50);
        form.Frm_MeisaiDataSub6(2).setHeight(60);
        form.Frm_Head2(6).setHeight(70);
        // Header-1 and detail frames go back to their heights from startup; Frm_Head2(6) goes to
        // frame record 9.
        QVERIFY(form.Fnc_ResetAllFrameHeight());
        QCOMPARE(form.Frm_Head1(6).height(), head1);
        QCOMPARE(form.Frm_MeisaiDataSub6(2).height(), line);
        QCOMPARE(form.Frm_Head2(6).height(), form.FrameSourceHeight[9]);

        const ui::ColorNumber red = 0x0000FFu;
        for (auto* labels : {&form.Lbl_Head1_6, &form.Lbl_M_Title6, &form.Lbl_Head2_6, &form.Lbl_No_6})
            for (const auto& label : *labels)
                label->setForeColor(red);
        // All four label groups go back to LabelNotInputColor, except Lbl_Head2_6(7), which keeps
        // the colour it was given.
        QVERIFY(form.Fnc_AllLabelColorReset());
        const auto normal = static_cast<ui::ColorNumber>(common::state().Setting.LabelNotInputColor);
        QCOMPARE(form.Lbl_Head1_6(13).foreColor(), normal);
        QCOMPARE(form.Lbl_M_Title6(9).foreColor(), normal);
        QCOMPARE(form.Lbl_Head2_6(6).foreColor(), normal);
        QCOMPARE(form.Lbl_No_6(5).foreColor(), normal);
        QCOMPARE(form.Lbl_Head2_6(7).foreColor(), red); // the read-file name keeps its colour
    }

    void capture() {
        Form1& form = startWindow();
        // The count is 187, with the list indexed from 0 to 186; exactly one up-down is captured,
        // at index 12, with no design font size, and the lookup is recorded at -1000, outside its
        // frame.
        QCOMPARE(form.DenpyouCtrlCount, 187);
        QCOMPARE(form.DenpyouCtrlInfoList.ubound(), 186);
        int upDowns = 0;
        for (int i = 0; i < form.DenpyouCtrlCount; ++i) {
            const DenpyouCtrlInfo& info = form.DenpyouCtrlInfoList[i];
            if (info.UpDownFlag) {
                ++upDowns;
                QCOMPARE(info.DesignFontSize, 0.0f);
                QCOMPARE(i, 5 + 7); // row 2: the page box and six buttons come first
            }
        }
        QCOMPARE(upDowns, 1);
        // Entry 19 is kind 6's header-1 frame; entry 20 its customer lookup, outside the frame.
        QCOMPARE(form.DenpyouCtrlInfoList[20].DesignLeft, -1000);
        QCOMPARE(form.DenpyouCtrlInfoList[18].DesignHeight, form.StatusBar1.height());
    }

    // The entry count follows the enabled kinds: 19 with none enabled, 187 with kind 6 alone, and
    // 19 + 62 + 2 + 16 + 8 + 152 + 8 + 8 = 275 with kind 8 alone.
    void captureByEnabledKinds_data() {
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<int>("entries");
        QTest::newRow("none") << QList<int>{} << 19;
        QTest::newRow("kind 6") << QList<int>{6} << 187;
        // Kind 8 without 7: the shared header area (3 + 8 + 18 + 13 + 14 + 6) and kind 8's detail.
        QTest::newRow("kind 8") << QList<int>{8} << 19 + 62 + 2 + 16 + 8 + 152 + 8 + 8;
    }
    void captureByEnabledKinds() {
        QFETCH(QList<int>, kinds);
        QFETCH(int, entries);
        // The kinds are set and Fnc_InitDenpyouKind is run before the form loads; the capture is
        // then called directly, because startWindow is not used here.
        slipmodel::state().EditionKinds.fill(false);
        for (int k : kinds)
            slipmodel::state().EditionKinds[static_cast<std::size_t>(k)] = true;
        slipmodel::Fnc_InitDenpyouKind();
        Form1& form = form1();
        form.load();
        QVERIFY(form.Fnc_GetDenpyouCtrlAllInfo(form));
        QCOMPARE(form.DenpyouCtrlCount, entries);
    }

    void optionButtonsTakeTheirFrameColour() {
        resetProgram({2, 6});
        Form1& form = form1();
        form.load();
        // Changed before the capture: kind 2's option buttons take this frame colour, while kind
        // 3's keep their design colour.
        form.Frm_Head1(2).setBackColor(0x00C0E0FFu);
        const ui::ColorNumber design = form.Opt_Head1_3(0).backColor();
        QVERIFY(form.Fnc_GetDenpyouCtrlAllInfo(form));
        for (const auto& option : form.Opt_Head1_2)
            QCOMPARE(option->backColor(), 0x00C0E0FFu);
        QCOMPARE(form.Opt_Head1_3(0).backColor(), design);
    }

    // Every display size is computed from the capture: size 2 after size 1 is the design times 1.29, and size 0
    // gives the design back (the status bar at 9 points).
    void displaySizesFromTheCapture() {
        Form1& form = startWindow();
        // A status-bar font off the design size; size 0 still brings it back to 9 points.
        form.StatusBar1.setFontSize(11.25);
        QVERIFY(form.Fnc_GetDenpyouCtrlAllInfo(form));
        struct Snapshot {
            double top, left, width, height;
            float font;
        };
        std::vector<ui::Control*> controls;
        std::vector<Snapshot> design;
        const auto& all = form.allControls();
        for (ui::Control* c : all) {
            controls.push_back(c);
            design.push_back({c->exactTop(), c->exactLeft(), c->exactWidth(), c->exactHeight(), c->fontSize()});
        }
        const int formWidth = form.width();
        const int formHeight = form.height();

        // Size 1 and then size 2 gives the design times 1.29, not a compounded scale; the window
        // size goes through float and wholeTwips, in the same way as the expected values.
        QVERIFY(form.Fnc_ResizeDenpyouForm(form, 1));
        QVERIFY(form.Fnc_ResizeDenpyouForm(form, 2));
        const double f = 1.29f;
        QCOMPARE(form.width(), ui::wholeTwips(double(float(formWidth)) * f));
        QCOMPARE(form.height(), ui::wholeTwips(double(float(formHeight)) * f));
        // Finds a control's design snapshot; an unknown control gets an all-zero snapshot.
        auto at = [&](ui::Control& c) {
            for (size_t i = 0; i < controls.size(); ++i)
                if (controls[i] == &c)
                    return design[i];
            return Snapshot{};
        };
        for (ui::Control* c :
             {static_cast<ui::Control*>(&form.Txt_MeisaiData6(40)), static_cast<ui::Control*>(&form.Lbl_Top(3)),
              static_cast<ui::Control*>(&form.Frm_MeisaiDataSub6(3)),
              static_cast<ui::Control*>(&form.Cmd_CustomerHelp(6))}) {
            const Snapshot d = at(*c);
            QCOMPARE(c->exactTop(), d.top * f);
            QCOMPARE(c->exactLeft(), d.left * f);
            QCOMPARE(c->exactWidth(), d.width * f);
            QCOMPARE(c->exactHeight(), d.height * f);
            QCOMPARE(c->fontSize(), 13.0f);
        }
        // The lookup placed outside its frame is scaled too: -1000 times 1.29.
        QCOMPARE(form.Cmd_CustomerHelp(6).exactLeft(), -1000 * f);
        // Combo boxes get no height: theirs follows their 13-point font (17 px and 8, 375 twips); the up-down
        // keeps its font; the status bar, aligned to the bottom, spans the client area under its new height.
        QCOMPARE(form.Cmb_DenpyouKind.exactHeight(), 375.0);
        QCOMPARE(form.Cmb_DenpyouKind.exactWidth(), at(form.Cmb_DenpyouKind).width * f);
        QCOMPARE(form.UpDown1.fontSize(), at(form.UpDown1).font);
        QCOMPARE(form.UpDown1.exactWidth(), at(form.UpDown1).width * f);
        QCOMPARE(form.StatusBar1.exactHeight(), at(form.StatusBar1).height * f);
        QCOMPARE(form.StatusBar1.exactWidth(), double(form.scaleWidth()));
        QCOMPARE(form.StatusBar1.exactTop(), form.scaleHeight() - at(form.StatusBar1).height * f);
        // Controls outside the visiting order keep their design.
        QCOMPARE(form.Text3.exactLeft(), at(form.Text3).left);
        QCOMPARE(form.Txt_Head1_0(3).fontSize(), at(form.Txt_Head1_0(3)).font);

        // Size 0 restores every control's design geometry and font except the status bar, whose
        // font returns to 9 points and whose top is checked separately.
        QVERIFY(form.Fnc_ResizeDenpyouForm(form, 0));
        QCOMPARE(form.width(), formWidth);
        QCOMPARE(form.height(), formHeight);
        for (size_t i = 0; i < controls.size(); ++i) {
            ui::Control* c = controls[i];
            if (c == &form.StatusBar1)
                continue;
            QCOMPARE(c->exactTop(), design[i].top);
            QCOMPARE(c->exactLeft(), design[i].left);
            QCOMPARE(c->exactWidth(), design[i].width);
            QCOMPARE(c->exactHeight(), design[i].height);
            QCOMPARE(c->fontSize(), design[i].font);
        }
        QCOMPARE(form.StatusBar1.fontSize(), 9.0f);
        QCOMPARE(form.StatusBar1.exactTop(), at(form.StatusBar1).top);
    }

    void resizeStopsAtAMissingEntry() {
        Form1& form = startWindow();
        // With only 100 entries left, fewer than the window's controls, the resize fails.
        form.DenpyouCtrlInfoList.redimPreserve(0, 99);
        QVERIFY(!form.Fnc_ResizeDenpyouForm(form, 1));
    }

    void cursorPicture() {
        // A known cursor id loads a picture that carries that id; the unknown id 12345 gives a
        // null picture.
        QCOMPARE(Fnc_LoadCursorPicture(32649).cursorId(), 32649);
        QVERIFY(Fnc_LoadCursorPicture(12345).isNull());
    }

private:
    // Replaced in each init; the old temporary directory is deleted along with its pointer.
    std::unique_ptr<QTemporaryDir> home_;
};

QTEST_GUILESS_MAIN(TestForm1Display)
#include "test_form1_display.moc"

// Input states and alignment of the entry boxes, from the item definitions.
#include "form1_fixture.h"
#include "slipmodel/item_files.h"

#include <QtTest>

using namespace slipwindow;
using namespace form1test;
namespace ui = platform::ui;

class TestForm1InputStates : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        qputenv("QUILLORY_HOME", home_->path().toLocal8Bit());
    }
    void cleanup() { resetForm1(); }

    // Texts, dates, codes and the check-digit number stand left; amounts and quantities right.
    void kind6Alignment() {
        resetProgram({6});
        loadDefinitions(home_->path());
        Form1& form = startWindow();
        QVERIFY(form.Fnc_SetInputOkAndAlignment(6));
        QCOMPARE(form.Txt_Head1_6(1).alignment(), int(ui::AlignLeft));  // customer
        QCOMPARE(form.Txt_Head1_6(7).alignment(), int(ui::AlignLeft));  // shipping date
        QCOMPARE(form.Txt_Head1_6(17).alignment(), int(ui::AlignLeft)); // slip number with check digit
        for (int line = 0; line < 6; ++line) {
            const int b = line * 14;
            QCOMPARE(form.Txt_MeisaiData6(b + 0).alignment(), int(ui::AlignLeft));  // goods number
            QCOMPARE(form.Txt_MeisaiData6(b + 5).alignment(), int(ui::AlignLeft));  // goods name
            QCOMPARE(form.Txt_MeisaiData6(b + 7).alignment(), int(ui::AlignRight)); // quantity
            QCOMPARE(form.Txt_MeisaiData6(b + 8).alignment(), int(ui::AlignRight)); // unit price
            QCOMPARE(form.Txt_MeisaiData6(b + 9).alignment(), int(ui::AlignRight)); // amount
        }
        QCOMPARE(form.Txt_Head2_6(5).alignment(), int(ui::AlignRight)); // total quantity
        QCOMPARE(form.Txt_Head2_6(6).alignment(), int(ui::AlignRight)); // total amount
        QCOMPARE(form.Txt_Head2_6(9).alignment(), int(ui::AlignLeft));  // billing date
        QVERIFY(form.Txt_MeisaiData6(9).enabled());
        for (int k = -1; k <= 10; ++k) {
            QVERIFY(!form.AlignmentChangeFlag[k]);
            QVERIFY(!form.ProgramUpdateFlag[k]);
        }
    }

    // A display-only detail item is disabled on every line; a required one stays enabled. While a detail box
    // receives its alignment the shown kind's update flag and the kind's alignment flag are up.
    void inputStates() {
        resetProgram({6});
        slipmodel::SlipModelState& model = slipmodel::state();
        model.MeisaiItemLists[6].Items[7].InputState = 2; // amount
        model.MeisaiItemLists[6].Items[6].InputState = 1; // unit price
        model.Head2ItemLists[6].Items[2].InputState = 2;  // total amount
        loadDefinitions(home_->path());
        Form1& form = startWindow();
        int seen = 0;
        bool flagsUp = true;
        form.Txt_MeisaiData6(5 * 14 + 9).addObserver([&](ui::Control&, ui::Prop prop) {
            if (prop != ui::Prop::Appearance)
                return;
            ++seen;
            flagsUp = flagsUp && form.ProgramUpdateFlag[6] && form.AlignmentChangeFlag[6];
        });
        QVERIFY(form.Fnc_SetInputOkAndAlignment(6));
        QVERIFY(seen > 0);
        QVERIFY(flagsUp);
        for (int line = 0; line < 6; ++line) {
            QVERIFY(!form.Txt_MeisaiData6(line * 14 + 9).enabled());
            QVERIFY(form.Txt_MeisaiData6(line * 14 + 8).enabled());
            QVERIFY(form.Txt_MeisaiData6(line * 14 + 7).enabled());
        }
        QVERIFY(!form.Txt_Head2_6(6).enabled());
        QVERIFY(form.Txt_Head2_6(5).enabled());
        QVERIFY(!form.ProgramUpdateFlag[6]);
        QVERIFY(!form.AlignmentChangeFlag[6]);
    }

    // Kind 8 prepares kind 7's header boxes by its own header lists.
    void kind8UsesItsOwnHeaderLists() {
        resetProgram({7, 8});
        slipmodel::SlipModelState& model = slipmodel::state();
        model.Head1ItemLists[8].Items[1].InputState = 2; // お得意先, boxes 1..6
        model.Head2ItemLists[8].Items[0].InputKind = 1;  // 送り先・備考 as an amount
        loadDefinitions(home_->path());
        Form1& form = startWindow(8);
        QVERIFY(form.Fnc_SetInputOkAndAlignment(7));
        QVERIFY(form.Txt_Head1_7(3).enabled());
        QCOMPARE(form.Txt_Head2_7(0).alignment(), int(ui::AlignLeft));
        QVERIFY(form.Fnc_SetInputOkAndAlignment(8));
        QVERIFY(!form.Txt_Head1_7(3).enabled());
        QCOMPARE(form.Txt_Head2_7(0).alignment(), int(ui::AlignRight));
    }

    // Kind 0's header list reaches past its boxes: the existing ones are aligned without an error.
    void kind0BeyondItsBoxes() {
        resetProgram({0});
        loadDefinitions(home_->path());
        Form1& form = startWindow(0);
        QVERIFY(form.Fnc_SetInputOkAndAlignment(0));
        QCOMPARE(form.Txt_Head1_0(27).alignment(), int(ui::AlignLeft));  // 納期
        QCOMPARE(form.Txt_Head1_0(24).alignment(), int(ui::AlignRight)); // 伝票種類, input kind 2
    }

    // A box count from a damaged definition that reaches past the boxes stops the step as a run-time error; no
    // flag is left up.
    void boxCountPastTheBoxes() {
        resetProgram({6});
        slipmodel::state().Head2ItemLists[6].Items[5].BoxCount = 3; // billing date: boxes 9..11 of 0..9
        loadDefinitions(home_->path());
        Form1& form = startWindow();
        QVERIFY(!form.Fnc_SetInputOkAndAlignment(6));
        QCOMPARE(form.Txt_Head2_6(9).alignment(), int(ui::AlignLeft));
        QVERIFY(!form.AlignmentChangeFlag[6]);
        QVERIFY(!form.ProgramUpdateFlag[6]);
    }

    // Kinds without boxes: the lists are walked, no control is touched.
    void kindWithoutBoxes() {
        resetProgram({6});
        loadDefinitions(home_->path());
        Form1& form = startWindow();
        QVERIFY(form.Fnc_SetInputOkAndAlignment(9));
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
};

QTEST_GUILESS_MAIN(TestForm1InputStates)
#include "test_form1_input_states.moc"

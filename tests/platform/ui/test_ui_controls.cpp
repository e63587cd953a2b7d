/*
 * Exercises the platform::ui controls through a Sample form that declares one control of each
 * kind, two control arrays and a menu with a three-entry submenu array. Before every test, init
 * resets the application's forms and builds and shows a fresh Sample; cleanup destroys it, so
 * handlers and values never pass from one test to the next. Tests set properties from code or
 * through the user* methods, count the events their handlers see, and use errorOf to get the error
 * number a call raises. Together they pin down twip rounding, when Change and Click fire, byte
 * limits, list and key bookkeeping, and how a PictureBox records drawing.
 */
#include "platform/ui/ui.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QTest>

using namespace platform::ui;
using platform::vb::RuntimeError;

namespace {

using testsupport::errorOf;

// Opt and MENU_SUB take &Frame1 and &MENU_FILE as their parents. C++ builds members in declaration
// order, so those parents exist by the time the arrays are built.
class Sample : public Form {
public:
    Sample()
        : Form(QStringLiteral("Sample")) {}
    TextBox Text1{this, QStringLiteral("Text1")};
    ComboBox Combo1{this, QStringLiteral("Combo1")};
    ComboBox Combo2{this, QStringLiteral("Combo2")};
    ListBox List1{this, QStringLiteral("List1")};
    ListView ListView1{this, QStringLiteral("ListView1")};
    CheckBox Check1{this, QStringLiteral("Check1")};
    Frame Frame1{this, QStringLiteral("Frame1")};
    ControlArray<OptionButton> Opt{&Frame1, QStringLiteral("Opt"), 3};
    VScrollBar VScroll1{this, QStringLiteral("VScroll1")};
    UpDown UpDown1{this, QStringLiteral("UpDown1")};
    StatusBar StatusBar1{this, QStringLiteral("StatusBar1")};
    TabStrip TabS1{this, QStringLiteral("TabS1")};
    Label Label1{this, QStringLiteral("Label1")};
    Line Line1{this, QStringLiteral("Line1")};
    PictureBox Pic1{this, QStringLiteral("Pic1")};
    Image Img1{this, QStringLiteral("Img1")};
    ControlArray<TextBox> Txt{this, QStringLiteral("Txt"), 4};
    Menu MENU_FILE{this, QStringLiteral("MENU_FILE")};
    ControlArray<Menu> MENU_SUB{&MENU_FILE, QStringLiteral("MENU_SUB"), 3};

protected:
    // Sets the styles the tests rely on. Combo1 style 2 accepts only list entries as text, while
    // Combo2 style 0 accepts free text. List1 style 1 raises onItemCheck as entries are selected.
    // The '-' caption makes MENU_SUB(1) a separator.
    void design() override {
        Combo1.setStyle(2);
        Combo2.setStyle(0);
        List1.setStyle(1);
        ListView1.setCheckboxes(true);
        MENU_FILE.setCaption(QStringLiteral("ファイル(&F)"));
        MENU_SUB(0).setCaption(QStringLiteral("開く"));
        MENU_SUB(1).setCaption(QStringLiteral("-"));
        MENU_SUB(2).setCaption(QStringLiteral("閉じる(&X)"));
    }
};

} // namespace

class TestUiControls : public QObject {
    Q_OBJECT

private slots:
    void init() {
        app().resetForms();
        form = std::make_unique<Sample>();
        form->show();
    }
    void cleanup() { form.reset(); }

    // Positions and sizes are set as doubles and read back as whole twips, rounded half to even:
    // 100.5 gives 100, 101.5 gives 102, -2.5 gives -2 and 315 × 1.15 ≈ 362.25 gives 362. exactLeft
    // still returns the double as it was set.
    void geometryWholeTwips_data() {
        QTest::addColumn<double>("set");
        QTest::addColumn<int>("got");
        QTest::newRow("whole") << 7260.0 << 7260;
        QTest::newRow("half down to even") << 100.5 << 100;
        QTest::newRow("half up to even") << 101.5 << 102;
        QTest::newRow("fraction") << 1234.4999 << 1234;
        QTest::newRow("scaled 1.15") << 315.0 * 1.15 << 362;
        QTest::newRow("negative half") << -2.5 << -2;
        QTest::newRow("negative") << -1380.6 << -1381;
    }
    void geometryWholeTwips() {
        QFETCH(double, set);
        QFETCH(int, got);
        form->Text1.setLeft(set);
        form->Text1.setTop(set);
        QCOMPARE(form->Text1.left(), got);
        QCOMPARE(form->Text1.top(), got);
        QCOMPARE(form->Text1.exactLeft(), set);
        // Width is set only for non-negative values, because a negative width raises 380, as
        // negativeSizeIsInvalid shows.
        if (set >= 0) {
            form->Text1.setWidth(set);
            QCOMPARE(form->Text1.width(), got);
        }
    }

    void negativeSizeIsInvalid() {
        QCOMPARE(errorOf([&] { form->Text1.setWidth(-1); }), 380);
    }

    // Colours are stored as the 32-bit values given, high bit included, and only colorOf turns
    // them into a QColor. The low byte is red, so 0x00C0FF10 gives (0x10, 0xFF, 0xC0), and
    // 0x80000005 is expected to give white.
    void colorsKeptVerbatim() {
        QCOMPARE(form->Text1.backColor(), ColorWindowBackground);
        QCOMPARE(form->Label1.backColor(), ColorButtonFace);
        form->Text1.setBackColor(0x00C0FFFFu);
        form->Text1.setForeColor(0x8000000Du);
        QCOMPARE(form->Text1.backColor(), 0x00C0FFFFu);
        QCOMPARE(form->Text1.foreColor(), 0x8000000Du);
        QCOMPARE(colorOf(0x00C0FF10u), QColor(0x10, 0xFF, 0xC0));
        QCOMPARE(colorOf(0x80000005u), QColor(Qt::white));
    }

    // onChange runs only when the new text differs from the stored one, so setting the same text
    // twice, empty included, counts once.
    void textChangeOnlyOnRealDifference() {
        int changes = 0;
        form->Text1.onChange = [&] { ++changes; };
        form->Text1.setText(QStringLiteral("abc"));
        QCOMPARE(changes, 1);
        form->Text1.setText(QStringLiteral("abc"));
        QCOMPARE(changes, 1);
        form->Text1.setText(QString());
        QCOMPARE(changes, 2);
        form->Text1.setText(QString());
        QCOMPARE(changes, 2);
    }

    // The handler runs before setText returns and already sees the new text.
    void changeRunsInsideTheSetter() {
        QString seen;
        form->Text1.onChange = [&] { seen = form->Text1.text(); };
        form->Text1.setText(QStringLiteral("新しい"));
        QCOMPARE(seen, QStringLiteral("新しい"));
    }

    // An equal text leaves the caret where it was, and a different text moves it to 0. SelStart
    // past the end is clamped to the length (99 gives 3). SelLength is clamped to what lies after
    // SelStart (99 from 1 in "abc" gives 2). A negative SelLength raises 380.
    void caretAfterAssignment() {
        form->Text1.setText(QStringLiteral("abcdef"));
        form->Text1.setSelStart(4);
        QCOMPARE(form->Text1.selStart(), 4);
        form->Text1.setText(QStringLiteral("abcdef")); // equal: the caret stays
        QCOMPARE(form->Text1.selStart(), 4);
        form->Text1.setText(QStringLiteral("abc")); // different: the caret goes to the start
        QCOMPARE(form->Text1.selStart(), 0);
        form->Text1.setSelStart(99);
        QCOMPARE(form->Text1.selStart(), 3);
        form->Text1.setSelStart(1);
        form->Text1.setSelLength(99);
        QCOMPARE(form->Text1.selLength(), 2);
        QCOMPARE(form->Text1.selText(), QStringLiteral("bc"));
        QCOMPARE(errorOf([&] { form->Text1.setSelLength(-1); }), 380);
    }

    // MaxLength counts bytes, with a full-width character counting two. A limit of 5 therefore
    // keeps あい (4 bytes), since adding う would make 6, and the cut text is stored without any
    // error.
    void maxLengthCountsBytes() {
        form->Text1.setMaxLength(5);
        form->Text1.setText(QStringLiteral("あいう"));
        QCOMPARE(form->Text1.text(), QStringLiteral("あい"));
        form->Text1.setText(QStringLiteral("abcdefg"));
        QCOMPARE(form->Text1.text(), QStringLiteral("abcde"));
    }

    // Texts around the byte limit, full-width characters counting two bytes; a cut that gives the text the
    // box already holds raises no Change.
    void maxLengthAtTheLimit_data() {
        // In "mixed one over", a counts 1 and あ counts 2, filling the limit of 3, so b is cut. In
        // "cut to what is held" the same cut gives back the text already held, so no Change fires.
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("changes");
        QTest::newRow("two wide in four") << 4 << ""
                                          << "あい"
                                          << "あい" << 1;
        QTest::newRow("two wide in three") << 3 << ""
                                           << "あい"
                                           << "あ" << 1;
        QTest::newRow("mixed fits exactly") << 3 << ""
                                            << "aあ"
                                            << "aあ" << 1;
        QTest::newRow("mixed one over") << 3 << ""
                                        << "aあb"
                                        << "aあ" << 1;
        QTest::newRow("half-width kana count one") << 3 << ""
                                                   << "ｱｲｳｴ"
                                                   << "ｱｲｳ" << 1;
        QTest::newRow("cut to what is held") << 3 << "aあ"
                                             << "aあb"
                                             << "aあ" << 0;
        QTest::newRow("same text") << 4 << "abc"
                                   << "abc"
                                   << "abc" << 0;
        QTest::newRow("no limit") << 0 << ""
                                  << "あいうえおかきくけこ"
                                  << "あいうえおかきくけこ" << 1;
    }
    void maxLengthAtTheLimit() {
        QFETCH(int, maxLength);
        QFETCH(QString, held);
        QFETCH(QString, text);
        TextBox& box = form->Text1;
        // MaxLength is set to 0 before the held text goes in, so that text is stored uncut; only
        // then is the limit under test applied.
        box.setMaxLength(0);
        box.setText(held);
        box.setMaxLength(maxLength);
        int changes = 0;
        box.onChange = [&] { ++changes; };
        box.setText(text);
        QTEST(box.text(), "shown");
        QTEST(changes, "changes");
        // Clearing the handler means no closure holding references to this test's locals stays on
        // the box.
        box.onChange.clear();
    }

    // A handler may replace itself while it runs: it finishes, and the next event runs the new one.
    void handlerReplacedWhileRunning() {
        TextBox& box = form->Text1;
        QStringList calls;
        // The running handler assigns a new closure to onChange, yet finishes with its own
        // captured seen and records old:a. The second setText then runs the new one, and after
        // clear() no handler runs, so the list stays at two.
        box.onChange = [&] {
            const QString seen = box.text();
            box.onChange = [&] { calls << QStringLiteral("new:") + box.text(); };
            calls << QStringLiteral("old:") + seen;
        };
        box.setText(QStringLiteral("a"));
        box.setText(QStringLiteral("b"));
        QCOMPARE(calls, QStringList({QStringLiteral("old:a"), QStringLiteral("new:b")}));
        box.onChange.clear();
        box.setText(QStringLiteral("c"));
        QCOMPARE(calls.size(), 2);
    }

    // Setting ListIndex raises Click every time, even for the index already selected, and -1 also
    // clicks and empties the text. Out-of-range indexes raise different errors by call: 380 from
    // setListIndex, 381 from itemData and setList, and 5 from removeItem and addItem. list() of a
    // missing entry just returns an empty string.
    void comboListIndexClicksInTheSetter() {
        ComboBox& c = form->Combo1;
        c.addItem(QStringLiteral("標準"));
        c.addItem(QStringLiteral("ﾊﾟﾀｰﾝ1"));
        c.setItemData(1, 7);
        QList<int> clicks;
        c.onClick = [&] { clicks << c.listIndex(); };
        c.setListIndex(1);
        QCOMPARE(clicks, QList<int>({1}));
        QCOMPARE(c.text(), QStringLiteral("ﾊﾟﾀｰﾝ1"));
        c.setListIndex(1); // the same index clicks again
        QCOMPARE(clicks, QList<int>({1, 1}));
        c.setListIndex(-1);
        QCOMPARE(c.text(), QString());
        QCOMPARE(clicks.size(), 3);
        QCOMPARE(c.itemData(1), 7);
        QCOMPARE(errorOf([&] { c.setListIndex(2); }), 380);
        QCOMPARE(errorOf([&] { c.itemData(5); }), 381);
        QCOMPARE(c.list(5), QString());
        QCOMPARE(errorOf([&] { c.setList(5, QStringLiteral("x")); }), 381);
        QCOMPARE(errorOf([&] { c.removeItem(9); }), 5);
        QCOMPARE(errorOf([&] { c.addItem(QStringLiteral("x"), 9); }), 5);
    }

    // On a style 2 combo, setText selects the matching entry and raises Click. A text that is not
    // an entry raises 383.
    void dropDownListText() {
        ComboBox& c = form->Combo1;
        c.addItem(QStringLiteral("ＭＳ 明朝"));
        c.addItem(QStringLiteral("ＭＳ ゴシック"));
        int clicks = 0;
        c.onClick = [&] { ++clicks; };
        c.setText(QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(c.listIndex(), 1);
        QCOMPARE(clicks, 1);
        QCOMPARE(errorOf([&] { c.setText(QStringLiteral("Arial")); }), 383);
    }

    // On a style 0 combo, free text raises Change once per real difference and leaves ListIndex at
    // -1. Choosing entry 0 from code raises Click and changes the text without raising Change.
    void editableComboText() {
        ComboBox& c = form->Combo2;
        c.addItem(QStringLiteral("abc"));
        int changes = 0;
        int clicks = 0;
        c.onChange = [&] { ++changes; };
        c.onClick = [&] { ++clicks; };
        c.setText(QStringLiteral("free"));
        QCOMPARE(changes, 1);
        QCOMPARE(c.listIndex(), -1);
        c.setText(QStringLiteral("free"));
        QCOMPARE(changes, 1);
        c.setListIndex(0);
        QCOMPARE(c.text(), QStringLiteral("abc"));
        QCOMPARE(clicks, 1);
        QCOMPARE(changes, 1);
    }

    // Entries are ordered by a case-insensitive comparison, so A.CSV comes before a.txt. newIndex
    // reports where the last added entry, a.txt, landed.
    void sortedListsIgnoreCase() {
        ListBox& l = form->List1;
        l.setSorted(true);
        for (const char* name : {"b.csv", "A.CSV", "c.txt", "B.TXT", "a.txt"})
            l.addItem(QString::fromLatin1(name));
        QStringList got;
        for (int i = 0; i < l.listCount(); ++i)
            got << l.list(i);
        QCOMPARE(got, QStringList({"A.CSV", "a.txt", "b.csv", "B.TXT", "c.txt"}));
        QCOMPARE(l.newIndex(), 1);
    }

    // ListIndex follows its entry. Inserting z at 0 moves the selected b from 1 to 2, and removing
    // index 0 brings it back to 1. Removing the selected entry itself leaves -1.
    void listIndexFollowsInsertAndRemove() {
        ComboBox& c = form->Combo1;
        c.addItem(QStringLiteral("a"));
        c.addItem(QStringLiteral("b"));
        c.setListIndex(1);
        c.addItem(QStringLiteral("z"), 0);
        QCOMPARE(c.listIndex(), 2);
        QCOMPARE(c.text(), QStringLiteral("b"));
        c.removeItem(0);
        QCOMPARE(c.listIndex(), 1);
        c.removeItem(1);
        QCOMPARE(c.listIndex(), -1);
        c.clear();
        QCOMPARE(c.listCount(), 0);
    }

    // setSelected raises onItemCheck only on a real change. Selecting the placeholder row records
    // 0 twice: once for the tick and once for the handler's own untick, which stops there because
    // the row is no longer selected. userClickItem still moves ListIndex to the row even though
    // the handler takes the tick away.
    void checkListTickRaisesItemCheck() {
        ListBox& l = form->List1;
        l.addItem(QStringLiteral("項目指定なし"));
        l.addItem(QStringLiteral("コード"));
        QList<int> checks;
        // The rule of the print dialogs: a placeholder row never keeps its tick.
        l.onItemCheck = [&](int item) {
            checks << item;
            if (l.list(item).startsWith(QStringLiteral("項目指定なし")) && l.selected(item))
                l.setSelected(item, false);
        };
        l.setSelected(1, true);
        QCOMPARE(checks, QList<int>({1}));
        QVERIFY(l.selected(1));
        l.setSelected(1, true); // no change, no event
        QCOMPARE(checks.size(), 1);
        l.setSelected(0, true);
        QCOMPARE(checks, QList<int>({1, 0, 0}));
        QVERIFY(!l.selected(0));
        QCOMPARE(l.selCount(), 1);
        l.userClickItem(0, true);
        QVERIFY(!l.selected(0));
        QCOMPARE(l.listIndex(), 0);
        QCOMPARE(errorOf([&] { l.selected(2); }), 381);
    }

    void clickHandlersMayRefillTheList() {
        // A click whose handlers empty the list ends quietly instead of touching the entry that went.
        ListBox& l = form->List1;
        l.addItem(QStringLiteral("a"));
        l.addItem(QStringLiteral("b"));
        l.onClick = [&] { l.clear(); };
        l.userClickItem(1, true);
        QCOMPARE(l.listCount(), 0);
        QCOMPARE(l.listIndex(), -1);
        // The click moves focus from Text1 to the view, and onGotFocus empties it before the item
        // click is handled. onItemClick therefore never runs, and selectedIndex is 0, meaning no
        // item, since ListView items count from 1.
        ListView& lv = form->ListView1;
        lv.addItem(QStringLiteral("one"));
        lv.addItem(QStringLiteral("two"));
        int itemClicks = 0;
        lv.onItemClick = [&](int) { ++itemClicks; };
        lv.onGotFocus = [&] { lv.clearItems(); };
        form->Text1.setFocus();
        lv.userClickItem(2);
        QCOMPARE(lv.itemCount(), 0);
        QCOMPARE(lv.selectedIndex(), 0);
        QCOMPARE(itemClicks, 0);
    }

    // Setting text from code moves the caret to 0 on a combo too. Typing then replaces the
    // one-character selection "a" with X, giving "Xb".
    void comboTextFromCodePutsTheCaretAtTheStart() {
        ComboBox& c = form->Combo2;
        c.setText(QStringLiteral("abcdef"));
        c.setSelStart(5);
        c.setText(QStringLiteral("ab"));
        QCOMPARE(c.selStart(), 0);
        c.setSelLength(1);
        QCOMPARE(c.selLength(), 1);
        form->Combo2.setFocus();
        form->typeText(QStringLiteral("X"));
        QCOMPARE(c.text(), QStringLiteral("Xb"));
    }

    // A TopIndex of 5 in a one-entry list reads back as 0.
    void listBoxListIndexClicks() {
        ListBox& l = form->List1;
        l.addItem(QStringLiteral("x"));
        int clicks = 0;
        l.onClick = [&] { ++clicks; };
        l.setListIndex(0);
        QCOMPARE(clicks, 1);
        QCOMPARE(l.text(), QStringLiteral("x"));
        l.setTopIndex(5);
        QCOMPARE(l.topIndex(), 0);
    }

    // Value raises Click only on a change. The value 3 raises 380 and raises no Click.
    void checkBoxValueClicks() {
        int clicks = 0;
        form->Check1.onClick = [&] { ++clicks; };
        form->Check1.setValue(1);
        QCOMPARE(clicks, 1);
        form->Check1.setValue(1);
        QCOMPARE(clicks, 1);
        form->Check1.setValue(0);
        QCOMPARE(clicks, 2);
        QCOMPARE(errorOf([&] { form->Check1.setValue(3); }), 380);
        QCOMPARE(clicks, 2);
    }

    // ControlArray::on routes every element's event to one handler along with the element's index.
    // Setting Opt(2) clears Opt(1), and setting an already-true button raises no Click, so only 1
    // and 2 are recorded.
    void optionGroup() {
        QList<int> clicks;
        form->Opt.on(&OptionButton::onClick, [&](int index) { clicks << index; });
        form->Opt(1).setValue(true);
        form->Opt(2).setValue(true);
        QVERIFY(!form->Opt(1).value());
        QVERIFY(form->Opt(2).value());
        form->Opt(2).setValue(true);
        QCOMPARE(clicks, QList<int>({1, 2}));
    }

    // Indexes run from 0 to count-1, and each element reports the array's name. Outside that
    // range, and on an array built with count -1, which holds no elements, access raises 340.
    // findControl matches the name regardless of case and takes the index.
    void controlArrays() {
        QCOMPARE(form->Txt.count(), 4);
        QCOMPARE(form->Txt.ubound(), 3);
        QCOMPARE(form->Txt(2).index(), 2);
        QCOMPARE(form->Txt(2).name(), QStringLiteral("Txt"));
        QCOMPARE(errorOf([&] { form->Txt(4); }), 340);
        QCOMPARE(errorOf([&] { form->Txt(-1); }), 340);
        const ControlArray<TextBox> none(form.get(), QStringLiteral("Txt_None"), -1);
        QCOMPARE(none.count(), 0);
        QCOMPARE(errorOf([&] { none(0); }), 340);
        QList<int> changed;
        form->Txt.on(&TextBox::onChange, [&](int index) { changed << index; });
        form->Txt(3).setText(QStringLiteral("x"));
        form->Txt(0).setText(QStringLiteral("y"));
        QCOMPARE(changed, QList<int>({3, 0}));
        int lastCode = 0;
        form->Txt.on(&TextBox::onKeyDown,
                     [&](int index, int& keyCode, int& shift) { lastCode = index * 1000 + keyCode + shift; });
        int code = 114;
        int shift = 0;
        form->Txt(2).onKeyDown(code, shift);
        QCOMPARE(lastCode, 2114);
        QCOMPARE(form->findControl(QStringLiteral("txt"), 1), &form->Txt(1));
    }

    void upDownValueChangesButNotMinMax() {
        int changes = 0;
        form->UpDown1.onChange = [&] { ++changes; };
        form->UpDown1.setMax(5);
        form->UpDown1.setMin(1);
        // Min and Max raise nothing, even where they pull the value into the new range.
        QCOMPARE(changes, 0);
        // setValue(1) on a value already at 1 raises nothing, and userUp steps by one with a
        // Change. setValue(5) gives the second Change, and userUp at Max adds none. setValue(4)
        // gives the third, and setMax(2) then pulls the value to 2 without raising another.
        QCOMPARE(form->UpDown1.value(), 1);
        form->UpDown1.setValue(1);
        QCOMPARE(changes, 0);
        form->UpDown1.userUp();
        QCOMPARE(form->UpDown1.value(), 2);
        QCOMPARE(changes, 1);
        form->UpDown1.setValue(5);
        form->UpDown1.userUp();
        QCOMPARE(form->UpDown1.value(), 5);
        QCOMPARE(changes, 2);
        form->UpDown1.setValue(4);
        form->UpDown1.setMax(2);
        QCOMPARE(form->UpDown1.value(), 2);
        QCOMPARE(changes, 3);
    }

    // setValue clamps instead of raising an error, and raises Change only when the clamped value
    // differs from the current one: at 5 with Max 5, setting 99 stays 5 and raises nothing. With
    // Min above Max, the range is the span between them, so 20 goes to 10 and -3 to 0. INT_MIN
    // clamps to -32768.
    void upDownValueStaysWithinMinMax_data() {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("changes");
        QTest::newRow("inside") << 1 << 5 << 3 << 4 << 4 << 1;
        QTest::newRow("above Max") << 1 << 5 << 3 << 9 << 5 << 1;
        QTest::newRow("below Min") << 1 << 5 << 3 << -4 << 1 << 1;
        QTest::newRow("past the end it is at") << 1 << 5 << 5 << 99 << 5 << 0;
        QTest::newRow("reversed range, above") << 10 << 0 << 5 << 20 << 10 << 1;
        QTest::newRow("reversed range, below") << 10 << 0 << 5 << -3 << 0 << 1;
        QTest::newRow("int extremes") << -32768 << 32767 << 0 << INT_MIN << -32768 << 1;
    }

    void upDownValueStaysWithinMinMax() {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, start);
        QFETCH(int, set);
        QFETCH(int, value);
        QFETCH(int, changes);
        UpDown& spin = form->UpDown1;
        spin.setMin(min);
        spin.setMax(max);
        spin.setValue(start);
        QCOMPARE(spin.value(), start);
        int raised = 0;
        spin.onChange = [&] { ++raised; };
        spin.setValue(set);
        QCOMPARE(spin.value(), value);
        QCOMPARE(raised, changes);
    }

    // Unlike UpDown, the scroll bar raises 380 for a value above Max. userScroll raises Scroll but
    // not Change. The first userSetValue after the drag raises Change, and repeating it raises
    // none. Page keys move by LargeChange within the range: from 150, PageDown stops at Max 200,
    // and PageUp then gives 100.
    void scrollBarValue() {
        VScrollBar& bar = form->VScroll1;
        int changes = 0;
        int scrolls = 0;
        bar.onChange = [&] { ++changes; };
        bar.onScroll = [&] { ++scrolls; };
        bar.setMax(500);
        bar.setLargeChange(100);
        bar.setValue(300);
        QCOMPARE(changes, 1);
        QCOMPARE(errorOf([&] { bar.setValue(501); }), 380);
        bar.setMax(200); // the value follows the new maximum
        QCOMPARE(bar.value(), 200);
        QCOMPARE(changes, 2);
        bar.userScroll(150);
        QCOMPARE(scrolls, 1);
        QCOMPARE(changes, 2);
        // Letting go of the box after a drag completes the move with Change, at the value the drag left.
        bar.userSetValue(150);
        QCOMPARE(changes, 3);
        bar.userSetValue(150);
        QCOMPARE(changes, 3);
        bar.handleKeyDown(KeyPageDown, 0);
        QCOMPARE(bar.value(), 200);
        bar.handleKeyDown(KeyPageUp, 0);
        QCOMPARE(bar.value(), 100);
    }

    // ListView items count from 1, and addItem returns the new item's index; inserting zero at 1
    // moves one to 2 and two to 3. A duplicate key raises 35602, an unknown key 35601, and an
    // index of 0 or past the end 35600. With three columns, subitems 1 and 2 exist and 3 raises
    // 380.
    void listViewItems() {
        ListView& lv = form->ListView1;
        lv.addColumn(QStringLiteral("設定名"), 4002);
        lv.addColumn(QStringLiteral("設定ファイル名"), 8600);
        lv.addColumn(QStringLiteral("データファイル名"), 8600);
        QCOMPARE(lv.addItem(QStringLiteral("one"), QStringLiteral("a1-0")), 1);
        QCOMPARE(lv.addItem(QStringLiteral("two"), QStringLiteral("a2-1")), 2);
        QCOMPARE(lv.addItem(QStringLiteral("zero"), QString(), 1), 1);
        QCOMPARE(lv.item(2).text, QStringLiteral("one"));
        QCOMPARE(errorOf([&] { lv.addItem(QStringLiteral("dup"), QStringLiteral("a1-0")); }), 35602);
        QCOMPARE(lv.indexOfKey(QStringLiteral("a2-1")), 3);
        QCOMPARE(errorOf([&] { lv.indexOfKey(QStringLiteral("nope")); }), 35601);
        QCOMPARE(errorOf([&] { lv.item(4); }), 35600);
        QCOMPARE(errorOf([&] { lv.item(0); }), 35600);
        lv.setSubItem(2, 2, QStringLiteral("data.csv"));
        QCOMPARE(lv.subItem(2, 1), QString());
        QCOMPARE(lv.subItem(2, 2), QStringLiteral("data.csv"));
        QCOMPARE(errorOf([&] { lv.setSubItem(2, 3, QStringLiteral("x")); }), 380);
        QCOMPARE(lv.column(2).width, 8600.0);
        // Keys exchanged by emptying one first never collide.
        lv.setItemKey(2, QString());
        lv.setItemKey(3, QStringLiteral("a1-0"));
        lv.setItemKey(2, QStringLiteral("a2-1"));
        QCOMPARE(lv.indexOfKey(QStringLiteral("a1-0")), 3);

        QList<int> checks;
        lv.onItemCheck = [&](int item) { checks << item; };
        lv.setItemChecked(1, true); // code: no event
        QVERIFY(checks.isEmpty());
        lv.userToggleCheck(3);
        QCOMPARE(checks, QList<int>({3}));
        QVERIFY(lv.item(3).checked);
        // Removing an item before the selected one moves the selection down from 3 to 2. Removing
        // the selected item leaves selectedIndex 0, meaning no selection.
        lv.setSelectedIndex(3);
        lv.removeItem(1);
        QCOMPARE(lv.selectedIndex(), 2);
        lv.removeItem(2);
        QCOMPARE(lv.selectedIndex(), 0);
    }

    // Tabs count from 1, and adding the first tab selects it without raising Click.
    // setSelectedIndex raises Click only on a change, and an index past the last tab raises 35600.
    void tabStripClick() {
        int clicks = 0;
        form->TabS1.onClick = [&] { ++clicks; };
        form->TabS1.addTab(QStringLiteral("ヘッダー部"));
        form->TabS1.addTab(QStringLiteral("明細部"));
        QCOMPARE(form->TabS1.selectedIndex(), 1);
        form->TabS1.setSelectedIndex(2);
        form->TabS1.setSelectedIndex(2);
        QCOMPARE(clicks, 1);
        QCOMPARE(errorOf([&] { form->TabS1.setSelectedIndex(3); }), 35600);
    }

    // With style 1 the bar has one panel, so panel(2) raises 35600.
    void statusBarSimpleText() {
        form->StatusBar1.setStyle(1);
        form->StatusBar1.setSimpleText(QStringLiteral("コードを入力します。"));
        QCOMPARE(form->StatusBar1.simpleText(), QStringLiteral("コードを入力します。"));
        QCOMPARE(form->StatusBar1.panelCount(), 1);
        QCOMPARE(errorOf([&] { form->StatusBar1.panel(2); }), 35600);
    }

    // Each control kind answers only the properties it has: asking a Label for Text or a TextBox
    // for Caption raises 438. setText through a plain Control& still reaches the TextBox.
    // captionWithoutMnemonic drops a single & and turns && into &, and mnemonicOf gives the
    // character after a single & and nothing for &&.
    void lateBoundPropertiesOfOtherKinds() {
        QCOMPARE(errorOf([&] { form->Label1.text(); }), 438);
        QCOMPARE(errorOf([&] { form->Text1.caption(); }), 438);
        QCOMPARE(errorOf([&] { form->Line1.setTabIndex(0); }), 438);
        QCOMPARE(errorOf([&] { form->Img1.tabIndex(); }), 438);
        form->Label1.setCaption(QStringLiteral("伝票種類(&A):"));
        QCOMPARE(form->Label1.caption(), QStringLiteral("伝票種類(&A):"));
        QCOMPARE(captionWithoutMnemonic(form->Label1.caption()), QStringLiteral("伝票種類(A):"));
        QCOMPARE(mnemonicOf(QStringLiteral("&OK")), QChar(u'O'));
        QCOMPARE(mnemonicOf(QStringLiteral("A && B")), QChar());
        QCOMPARE(captionWithoutMnemonic(QStringLiteral("A && B")), QStringLiteral("A & B"));
        Control& generic = form->Text1;
        generic.setText(QStringLiteral("late"));
        QCOMPARE(form->Text1.text(), QStringLiteral("late"));
    }

    // A click reaches the array's handler only while both the item and its parent menu are
    // enabled. The disabled MENU_SUB(2) and the children of the disabled MENU_FILE record nothing,
    // so only 2 and 0 arrive.
    void menus() {
        QCOMPARE(form->menus().size(), size_t(1));
        QCOMPARE(form->MENU_FILE.subMenus().size(), size_t(3));
        QVERIFY(form->MENU_SUB(1).isSeparator());
        QList<int> clicks;
        form->MENU_SUB.on(&Menu::onClick, [&](int index) { clicks << index; });
        form->MENU_SUB(2).userClick();
        form->MENU_SUB(2).setEnabled(false);
        form->MENU_SUB(2).userClick();
        form->MENU_SUB(0).userClick();
        form->MENU_FILE.setEnabled(false);
        form->MENU_SUB(0).userClick();
        QCOMPARE(clicks, QList<int>({2, 0}));
        form->MENU_SUB(0).setChecked(true);
        QVERIFY(form->MENU_SUB(0).checked());
        QVERIFY(form->hasVisibleMenu());
    }

    void pictureBoxRecordsDrawing() {
        PictureBox& pic = form->Pic1;
        pic.setBorderStyle(0);
        // With border style 0 the scale width equals the full width of 14400; border style 1 later
        // takes 60 twips off it.
        pic.move(0, 0, 14400, 7185);
        QCOMPARE(pic.scaleWidth(), 14400);
        pic.setFontName(QStringLiteral("ＭＳ ゴシック"));
        pic.setFontSize(11.25);
        pic.setForeColor(0x000000FFu);
        pic.setCurrentX(144 * 3);
        pic.setCurrentY(240 * 2);
        pic.print(QStringLiteral("A"));
        // Without fonts a half-width character measures half an em.
        QCOMPARE(pic.currentX(), 144 * 3 + 11.25 * 10);
        pic.setDrawStyle(0);
        pic.line(0, 120, 1440, 120);
        QCOMPARE(pic.currentX(), 1440.0);
        QCOMPARE(pic.drawing().size(), size_t(2));
        const auto* text = std::get_if<DrawText>(&pic.drawing()[0]);
        QVERIFY(text);
        QCOMPARE(text->x, 432.0);
        QCOMPARE(text->y, 480.0);
        QCOMPARE(text->font.name, QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(text->color, 0x000000FFu);
        QVERIFY(pic.image().ops().empty()); // without AutoRedraw the drawing was only on the screen
        QCOMPARE(pic.display().ops().size(), size_t(2));
        // Once AutoRedraw is on, image() holds both recorded operations. Assigning that image to
        // Img1 sizes the Image to the picture's 14400 twips.
        pic.setAutoRedraw(true);
        const Picture image = pic.image();
        QCOMPARE(image.ops().size(), size_t(2));
        QCOMPARE(image.widthTwips(), 14400.0);
        form->Img1.setPicture(image);
        QCOMPARE(form->Img1.width(), 14400);
        // cls empties the drawing and puts CurrentX back to 0, but keeps the scale.
        pic.cls();
        QVERIFY(pic.drawing().empty());
        QCOMPARE(pic.currentX(), 0.0);
        QCOMPARE(pic.scaleWidth(), 14400);
        pic.setBorderStyle(1);
        QCOMPARE(pic.scaleWidth(), 14400 - 60);
    }

    // Without views (the batch run) a Print's advance is measured when CurrentX is read, by the font the text
    // was printed in; a CurrentX set in between wins.
    void pictureBoxAdvancesWithoutViews() {
        PictureBox& pic = form->Pic1;
        pic.setFontName(QStringLiteral("ＭＳ ゴシック"));
        pic.setFontSize(10);
        // The windowless flag belongs to app() and outlives this test, so it is saved here and
        // restored at the end.
        const bool windowless = app().isWindowless();
        app().setWindowless(true);
        pic.setCurrentX(100);
        pic.print(QStringLiteral("AB"));
        pic.setFontSize(20);
        pic.print(QStringLiteral("C"));
        // Each print is measured by its own font. AB at 10 points is 2 × 100 twips and C at 20
        // points is 200 twips, so CurrentX is 100 + 200 + 200 = 500, and C was drawn from 300.
        QCOMPARE(pic.currentX(), 100 + 2 * 100.0 + 200.0);
        const auto* second = std::get_if<DrawText>(&pic.drawing()[1]);
        QVERIFY(second);
        QCOMPARE(second->x, 300.0);
        pic.print(QStringLiteral("D"));
        pic.setCurrentX(50);
        QCOMPARE(pic.currentX(), 50.0);
        pic.print(QStringLiteral("E"));
        pic.cls();
        QCOMPARE(pic.currentX(), 0.0);
        app().setWindowless(windowless);
    }

    // Picture sizes come from pixels at 15 twips each, so 96 × 48 pixels give 1440 × 720 twips. A
    // missing file raises 53, a file that is not an image raises 481, and an empty path gives a
    // null Picture without an error.
    void loadPicture() {
        QTemporaryDir dir;
        QImage bitmap(96, 48, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        const QString path = dir.filePath(QStringLiteral("form12.bmp"));
        QVERIFY(bitmap.save(path));
        const Picture p = Picture::load(path);
        QCOMPARE(p.widthTwips(), 96.0 * 15);
        QCOMPARE(p.heightTwips(), 48.0 * 15);
        QCOMPARE(errorOf([&] { Picture::load(dir.filePath(QStringLiteral("missing.bmp"))); }), 53);
        QFile bad(dir.filePath(QStringLiteral("bad.bmp")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        QCOMPARE(errorOf([&] { Picture::load(bad.fileName()); }), 481);
        QVERIFY(Picture::load(QString()).isNull());
        form->Pic1.setPicture(p);
        form->Pic1.line(0, 0, 100, 100);
        const QImage rendered = form->Pic1.image().render();
        QVERIFY(!rendered.isNull());
    }

    void fileDrops() {
        QStringList dropped;
        form->Text1.onFileDrop = [&](const QStringList& files) { dropped = files; };
        form->Text1.dropFiles({QStringLiteral("/data/A.DLF")});
        QVERIFY(dropped.isEmpty()); // boxes accept drops only with OLEDropMode 1
        form->Text1.setOleDropMode(1);
        // Every dropped path arrives in one call, in the order given.
        form->Text1.dropFiles({QStringLiteral("/data/A.DLF"), QStringLiteral("/data/B.DLF")});
        QCOMPARE(dropped, QStringList({"/data/A.DLF", "/data/B.DLF"}));
    }

    // Observers receive the control and the property that changed, once per change, and receive
    // nothing after removeObserver. zOrder(0) moves the control to the end of the form's children,
    // and zOrder(1) moves it to the front.
    void observersSeeChanges() {
        QList<Prop> seen;
        const int id = form->Text1.addObserver([&](Control&, Prop p) { seen << p; });
        form->Text1.setText(QStringLiteral("x"));
        form->Text1.setLeft(10);
        form->Text1.zOrder(0);
        form->Text1.removeObserver(id);
        form->Text1.setText(QStringLiteral("y"));
        QCOMPARE(seen, QList<Prop>({Prop::Text, Prop::Geometry, Prop::ZOrder}));
        QCOMPARE(form->children().back(), &form->Text1);
        form->Text1.zOrder(1);
        QCOMPARE(form->children().front(), &form->Text1);
    }

private:
    // Rebuilt in init and destroyed in cleanup around each test.
    std::unique_ptr<Sample> form;
};

QTEST_GUILESS_MAIN(TestUiControls)
#include "test_ui_controls.moc"

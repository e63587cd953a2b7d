/*
 * Runs the Qt views over three forms built in code and checks that the model and its widgets stay
 * in step both ways. Twip positions become pixels at 15 twips per pixel, model property changes
 * reach the widgets, and keys, input method events, clicks, ticks, drops and scroll drags come
 * back as model events in a fixed order. EntryForm is loaded once in initTestCase and kept in form
 * and view for the later slots, which therefore depend on their order: text one slot leaves in
 * Text1 is where the next slot starts. Each form appends its events to a QStringList that the
 * slots compare whole.
 */
#include "platform/ui/qt/views.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

using namespace platform::ui;
using platform::ui::qt::FormView;
using platform::ui::qt::Views;

namespace {

// A dialog with two text boxes, a combo, a frame holding a label, a box and a check box, a list
// view, two buttons and a status bar. Text2, Lbl_Size and Chk_Paper sit inside Fram_Font, so their
// coordinates count from the frame.
class EntryForm : public Form {
public:
    EntryForm()
        : Form(QStringLiteral("SFrm_Entry")) {
        // Both boxes get the same five handlers. Each handler captures its box's name by value, so
        // one loop serves both boxes and every log line says which box raised the event.
        for (TextBox* box : {&Text1, &Text2}) {
            const QString n = box->name();
            // KeyDown logs the code and shift as received. The parameters are references, so a
            // handler could change them, though these only read them.
            box->onKeyDown = [this, n](int& code, int& shift) {
                log << QStringLiteral("%1.KeyDown %2 %3").arg(n).arg(code).arg(shift);
            };
            box->onKeyPress = [this, n](int& ascii) { log << QStringLiteral("%1.KeyPress %2").arg(n).arg(ascii); };
            // Change logs the box's text as it is after the change, which is how the key tests see
            // each intermediate text.
            box->onChange = [this, n, box] { log << QStringLiteral("%1.Change %2").arg(n, box->text()); };
            box->onGotFocus = [this, n] { log << QStringLiteral("%1.GotFocus").arg(n); };
            box->onLostFocus = [this, n] { log << QStringLiteral("%1.LostFocus").arg(n); };
        }
        // Click logs the list index the model holds when the event arrives, so the combo test can
        // check that index.
        Cmb_Pattern.onClick = [this] { log << QStringLiteral("Cmb_Pattern.Click %1").arg(Cmb_Pattern.listIndex()); };
        Cmd_OK.onClick = [this] { log << QStringLiteral("Cmd_OK.Click"); };
        Cmd_Cancel.onClick = [this] { log << QStringLiteral("Cmd_Cancel.Click"); };
        Cmd_OK.onGotFocus = [this] { log << QStringLiteral("Cmd_OK.GotFocus"); };
    }
    Label Lbl_Name{this, QStringLiteral("Lbl_Name")};
    TextBox Text1{this, QStringLiteral("Text1")};
    Label Lbl_Pattern{this, QStringLiteral("Lbl_Pattern")};
    ComboBox Cmb_Pattern{this, QStringLiteral("Cmb_Pattern")};
    Frame Fram_Font{this, QStringLiteral("Fram_Font")};
    Label Lbl_Size{&Fram_Font, QStringLiteral("Lbl_Size")};
    TextBox Text2{&Fram_Font, QStringLiteral("Text2")};
    CheckBox Chk_Paper{&Fram_Font, QStringLiteral("Chk_Paper")};
    ListView ListView1{this, QStringLiteral("ListView1")};
    CommandButton Cmd_OK{this, QStringLiteral("Cmd_OK")};
    CommandButton Cmd_Cancel{this, QStringLiteral("Cmd_Cancel")};
    StatusBar StatusBar1{this, QStringLiteral("StatusBar1")};
    // Every handler appends here. Slots clear it before the steps they check and compare the whole
    // list, so an extra or missing event fails the comparison.
    QStringList log;

protected:
    // Positions and sizes are in twips. At 15 twips per pixel, Text1's 1440, 120, 3000, 315
    // becomes the pixel rectangle 96, 8, 200, 21 that widgetsAtTheirTwipPositions expects.
    void design() override {
        setCaption(QStringLiteral("印刷設定"));
        setBorderStyle(BorderFixedDialog);
        setClientSize(7200, 4800);
        Font f;
        // The stored name is kept by the model, while the widget's font gets the substituted
        // family, as widgetsAtTheirTwipPositions checks.
        f.name = QStringLiteral("ＭＳ ゴシック");
        f.size = 9.75f;
        setFont(f);
        Lbl_Name.setCaption(QStringLiteral("設定名(&N):"));
        Lbl_Name.move(120, 150, 1200, 195);
        Text1.move(1440, 120, 3000, 315);
        Lbl_Pattern.setCaption(QStringLiteral("設定パターン名(&P)："));
        Lbl_Pattern.move(120, 570, 1995, 195);
        Cmb_Pattern.setStyle(2);
        Cmb_Pattern.move(2280, 510, 2160, 315);
        Fram_Font.setCaption(QStringLiteral("フォント"));
        Fram_Font.move(120, 960, 4320, 1095);
        Lbl_Size.setCaption(QStringLiteral("サイズ(&S):"));
        Lbl_Size.move(240, 400, 1005, 195);
        // Relative to the frame, 1320, 360, 900, 285 twips become 88, 24, 60, 19 pixels inside the
        // frame widget.
        Text2.move(1320, 360, 900, 285);
        Text2.setAlignment(AlignRight);
        // The limit counts bytes, not characters; inputMethodCommitBecomesKeyPresses traces it
        // with full-width digits.
        Text2.setMaxLength(5);
        Chk_Paper.setCaption(QStringLiteral("用紙サイズ(&Z)"));
        Chk_Paper.move(2400, 380, 1800, 255);
        ListView1.move(120, 2160, 6960, 1500);
        ListView1.setCheckboxes(true);
        ListView1.setFullRowSelect(true);
        Cmd_OK.setCaption(QStringLiteral("登録"));
        Cmd_OK.move(4680, 120, 1575, 375);
        Cmd_Cancel.setCaption(QStringLiteral("キャンセル"));
        Cmd_Cancel.move(4680, 600, 1575, 375);
        // The cancel button is the one Esc presses; ConfirmForm uses the same setting for its
        // second button.
        Cmd_Cancel.setCancel(true);
        StatusBar1.move(0, 4455, 7200, 345);
        StatusBar1.setStyle(1);
    }
};

// A two-button confirmation: whichever element of the control array is clicked stores its index in
// answer and unloads the form, which ends a modal show.
class ConfirmForm : public Form {
public:
    ConfirmForm()
        : Form(QStringLiteral("SFrm_Confirm")) {
        // One handler serves the whole array and receives the index of the clicked element: 0 for
        // OK, 1 for the cancel button.
        Cmd_Ret.on(&CommandButton::onClick, [this](int index) {
            answer = index;
            unload();
        });
    }
    ControlArray<CommandButton> Cmd_Ret{this, QStringLiteral("Cmd_Ret"), 2};
    // Stays -1 until a button is clicked. The slots read it after the form has unloaded, and a
    // later click overwrites it.
    int answer = -1;

protected:
    void design() override {
        setCaption(QStringLiteral("確認"));
        setBorderStyle(BorderFixedDialog);
        setStartUpPosition(StartCenterOwner);
        setClientSize(3000, 900);
        Cmd_Ret(0).setCaption(QStringLiteral("&OK"));
        Cmd_Ret(0).move(120, 240, 1300, 375);
        Cmd_Ret(1).setCaption(QStringLiteral("キャンセル"));
        Cmd_Ret(1).move(1560, 240, 1300, 375);
        // Esc presses this button, so the Esc case in modalShowRunsANestedLoop answers 1.
        Cmd_Ret(1).setCancel(true);
    }
};

// An editor with a multi-line box that takes dropped files, a link label and a scroll bar.
class EditorForm : public Form {
public:
    // FileDrop stores the dropped paths. The scroll bar logs Scroll and Change events, each with
    // the value at that moment.
    EditorForm()
        : Form(QStringLiteral("SFrm_Editor")) {
        Text1.onFileDrop = [this](const QStringList& files) { dropped = files; };
        HScroll1.onScroll = [this] { log << QStringLiteral("HScroll1.Scroll %1").arg(HScroll1.value()); };
        HScroll1.onChange = [this] { log << QStringLiteral("HScroll1.Change %1").arg(HScroll1.value()); };
    }
    TextBox Text1{this, QStringLiteral("Text1")};
    Label Lbl_Link{this, QStringLiteral("Lbl_Link")};
    HScrollBar HScroll1{this, QStringLiteral("HScroll1")};
    QStringList log;
    QStringList dropped;

protected:
    void design() override {
        setCaption(QStringLiteral("設定ファイルの編集"));
        setBorderStyle(BorderFixedDialog);
        setClientSize(6000, 2400);
        Text1.setMultiLine(true);
        // With this drop mode set, the drop test expects dropped paths to reach onFileDrop while
        // the box's text is left alone.
        Text1.setOleDropMode(1);
        Text1.move(120, 120, 4000, 600);
        Lbl_Link.setCaption(QStringLiteral("ホームページ"));
        Lbl_Link.move(120, 900, 2000, 255);
        HScroll1.move(0, 2055, 6000, 345);
        // A maximum of 1000 and a large change of 100: one page step from 400 lands on 500.
        HScroll1.setMax(1000);
        HScroll1.setLargeChange(100);
    }
};

} // namespace

// Qt Test runs the private slots in declaration order, between initTestCase and cleanupTestCase.
// They all share the single EntryForm and its view.
class TestUiViews : public QObject {
    Q_OBJECT

private slots:
    // Installs the views before any form is shown, then shows and activates EntryForm and waits
    // for both, so the focus and key tests start in an active window. The twips-per-pixel check
    // pins the 15:1 scale behind every pixel number in this file.
    void initTestCase() {
        Views::install();
        QCOMPARE(app().twipsPerPixelX(), 15);
        form = &Application::form<EntryForm>();
        form->show();
        view = Views::instance()->viewOf(*form);
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        // Cmb_Pattern ends with 11 items: 標準 at index 0 and ﾊﾟﾀｰﾝ1 to ﾊﾟﾀｰﾝ10 at indexes 1 to 10.
        form->Cmb_Pattern.addItem(QStringLiteral("標準"));
        for (int i = 1; i <= 10; ++i)
            form->Cmb_Pattern.addItem(QStringLiteral("ﾊﾟﾀｰﾝ%1").arg(i));
        form->ListView1.addColumn(QStringLiteral("設定名"), 2000);
        form->ListView1.addColumn(QStringLiteral("データファイル名"), 4000);
        // List view items are numbered from 1 in the model but from 0 in the tree. Item 1 is tree
        // row 0, and setItemChecked(2, …) ticks tree row 1.
        form->ListView1.addItem(QStringLiteral("得意先A"), QStringLiteral("k1"));
        form->ListView1.setSubItem(1, 1, QStringLiteral("/data/A.CSV"));
        form->ListView1.addItem(QStringLiteral("得意先B"), QStringLiteral("k2"));
        form->ListView1.setItemChecked(2, true);
        form->StatusBar1.setSimpleText(QStringLiteral("コードを入力します。"));
    }

    void cleanupTestCase() { app().resetForms(); }

    void widgetsAtTheirTwipPositions() {
        QWidget* text1 = view->widgetOf(form->Text1);
        QVERIFY(text1);
        QCOMPARE(text1->geometry(), QRect(96, 8, 200, 21));
        // Inside a frame the position is relative to the frame.
        QWidget* text2 = view->widgetOf(form->Text2);
        QCOMPARE(text2->parentWidget(), view->widgetOf(form->Fram_Font));
        QCOMPARE(text2->geometry(), QRect(88, 24, 60, 19));
        // A client area of 7200 x 4800 twips is 480 x 320 pixels.
        QCOMPARE(view->clientArea()->size(), QSize(480, 320));
        QCOMPARE(view->windowTitle(), QStringLiteral("印刷設定"));
        // An & in a caption marks the access key and is not shown in the label's text.
        QCOMPARE(static_cast<QLabel*>(view->widgetOf(form->Lbl_Name))->text(), QStringLiteral("設定名(N):"));
        // The stored name stays; the box's Qt font names the installed family it shows as, which Qt then finds
        // without a fallback search (the substitution stays for a machine without it).
        QCOMPARE(form->Text1.font().name, QStringLiteral("ＭＳ ゴシック"));
        // The expected family depends on whether IPAGothic is installed, so the check holds on
        // machines with and without it. QFontInfo compares the family Qt actually resolves in both
        // cases.
        const bool ipaGothic = QFontDatabase::families().contains(QStringLiteral("IPAGothic"));
        QCOMPARE(text1->font().family(), ipaGothic ? QStringLiteral("IPAGothic") : QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(QFontInfo(text1->font()).family(), QFontInfo(QFont(QStringLiteral("ＭＳ ゴシック"))).family());
        QCOMPARE(QFont::substitute(QStringLiteral("ＭＳ ゴシック")).toLower(), QStringLiteral("ipagothic"));
        QCOMPARE(QFont::substitute(QStringLiteral("ＭＳ Ｐ明朝")).toLower(), QStringLiteral("ipapmincho"));
        auto* tree = static_cast<QTreeWidget*>(view->widgetOf(form->ListView1));
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(1), QStringLiteral("/data/A.CSV"));
        QCOMPARE(tree->topLevelItem(1)->checkState(0), Qt::Checked);
        // 4000 twips / 15 = 266.67 pixels, rounded to 267.
        QCOMPARE(tree->columnWidth(1), 267);
    }

    void focusFollowsTheModel() {
        // Right after showing, the model's active control is Text1. The widget focus follows only
        // once the window system has activated the window, hence the retrying compare.
        QCOMPARE(form->activeControl(), &form->Text1);
        QTRY_COMPARE(QApplication::focusWidget(), view->widgetOf(form->Text1));
        form->log.clear();
        // Setting focus in the model moves the widget focus at once. It raises LostFocus on the
        // old control before GotFocus on the new one.
        form->Text2.setFocus();
        QCOMPARE(QApplication::focusWidget(), view->widgetOf(form->Text2));
        QCOMPARE(form->log, QStringList({"Text1.LostFocus", "Text2.GotFocus"}));
        // Focus is put back on Text1 for the slots that follow.
        form->Text1.setFocus();
    }

    // While the views are deferred every model event still happens at once; the widgets catch up with the model's
    // last state at the next turn of any message loop (a DoEvents, a dialog's) and when the deferral ends.
    void deferredViewsCatchUp() {
        auto* edit = static_cast<QLineEdit*>(view->widgetOf(form->Text2));
        QWidget* check = view->widgetOf(form->Chk_Paper);
        const QString before = form->Text2.text();
        QCOMPARE(edit->text(), before);
        form->log.clear();
        {
            // While this object lives, model changes raise their events at once, but the widgets
            // are updated only at a message-loop turn. Its destruction at the closing brace
            // flushes whatever is still pending.
            DeferredViews deferred;
            form->Text2.setText(QStringLiteral("一"));
            form->Text2.setText(QStringLiteral("二"));
            form->Chk_Paper.setVisible(false);
            QCOMPARE(form->log, QStringList({"Text2.Change 一", "Text2.Change 二"}));
            // Both Change events are already logged, yet the widget still shows the old text and
            // the check box is still shown.
            QCOMPARE(edit->text(), before);
            QVERIFY(!check->isHidden());
            // A DoEvents turn brings the widgets to the model's last state: 二 rather than each
            // step in between, and the check box hidden.
            app().doEvents();
            QCOMPARE(edit->text(), QStringLiteral("二"));
            QVERIFY(check->isHidden());
            form->Text2.setText(QStringLiteral("三"));
            form->Chk_Paper.setVisible(true);
            QCOMPARE(edit->text(), QStringLiteral("二"));
            // A plain Qt event-loop turn counts as well, not only the model's doEvents.
            QCoreApplication::processEvents();
            QCOMPARE(edit->text(), QStringLiteral("三"));
            QVERIFY(!check->isHidden());
            form->Text2.setText(QStringLiteral("四"));
            // 四 stays pending until the deferral ends at the brace below.
            QCOMPARE(edit->text(), QStringLiteral("三"));
        }
        QCOMPARE(edit->text(), QStringLiteral("四"));
        form->Text2.setText(before);
        QCOMPARE(edit->text(), before);
    }

    void typedKeysBecomeModelEvents() {
        form->log.clear();
        QWidget* text1 = view->widgetOf(form->Text1);
        // Each typed character gives three entries. KeyDown carries the letter key's code (65 for
        // a), KeyPress the character (97 for a), and Change the new text.
        QTest::keyClicks(text1, QStringLiteral("a1"));
        QCOMPARE(form->log, QStringList({"Text1.KeyDown 65 0", "Text1.KeyPress 97", "Text1.Change a",
                                         "Text1.KeyDown 49 0", "Text1.KeyPress 49", "Text1.Change a1"}));
        QCOMPARE(form->Text1.text(), QStringLiteral("a1"));
        QCOMPARE(static_cast<QLineEdit*>(text1)->text(), QStringLiteral("a1"));
        form->log.clear();
        // F3 has a key code (114) but no character, so it raises only KeyDown. Backspace raises
        // KeyDown and KeyPress with 8, then Change after deleting the 1.
        QTest::keyClick(text1, Qt::Key_F3);
        QTest::keyClick(text1, Qt::Key_Backspace);
        QCOMPARE(form->log,
                 QStringList({"Text1.KeyDown 114 0", "Text1.KeyDown 8 0", "Text1.KeyPress 8", "Text1.Change a"}));
        QTest::keyClicks(text1, QStringLiteral("BC"));
        QCOMPARE(form->Text1.text(), QStringLiteral("aBC"));
        // QTest types capitals without Shift (as with Caps Lock): the key code is that of the letter key.
        QCOMPARE(form->log.at(4), QStringLiteral("Text1.KeyDown 66 0"));
        // Since the clear there are four entries from F3 and Backspace and three each for B and C,
        // so D's KeyDown is entry 10. Its shift argument is 1 because Shift is held.
        QTest::keyClick(text1, 'D', Qt::ShiftModifier);
        QCOMPARE(form->log.at(10), QStringLiteral("Text1.KeyDown 68 1"));
        QCOMPARE(form->Text1.text(), QStringLiteral("aBCD"));
        // Removes the D so that Text1 holds aBC, the text the next slot starts from.
        QTest::keyClick(text1, Qt::Key_Backspace);
    }

    void inputMethodCommitBecomesKeyPresses() {
        form->log.clear();
        QWidget* text1 = view->widgetOf(form->Text1);
        // A preedit alone changes nothing in the model and raises no event.
        QInputMethodEvent preedit(QStringLiteral("にほん"), {});
        QCoreApplication::sendEvent(text1, &preedit);
        QVERIFY(form->log.isEmpty());
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("日本語"));
        // The commit raises KeyPress and Change for each of its three characters, six entries in
        // all.
        QCoreApplication::sendEvent(text1, &commit);
        QCOMPARE(form->Text1.text(), QStringLiteral("aBC日本語"));
        QCOMPARE(form->log.size(), 6);
        // The KeyPress value for 日 is negative: 0x93FA - 0x10000 = -27654, a 16-bit code above
        // 0x7FFF read as signed.
        QCOMPARE(form->log.at(0), QStringLiteral("Text1.KeyPress %1").arg(0x93FA - 0x10000));
        QCOMPARE(form->log.at(1), QStringLiteral("Text1.Change aBC日"));
        QCOMPARE(form->log.at(5), QStringLiteral("Text1.Change aBC日本語"));
        QCOMPARE(static_cast<QLineEdit*>(text1)->text(), QStringLiteral("aBC日本語"));
        // MaxLength counts bytes: 5 bytes take two full-width characters and one more byte.
        form->Text2.setFocus();
        QInputMethodEvent more;
        more.setCommitString(QStringLiteral("１２３"));
        QCoreApplication::sendEvent(view->widgetOf(form->Text2), &more);
        QTest::keyClicks(view->widgetOf(form->Text2), QStringLiteral("45"));
        // Trace: １ and ２ take bytes 1 to 4, and ３ would need bytes 5 and 6, so it is dropped. Then
        // 4 takes byte 5, and 5 finds no room.
        QCOMPARE(form->Text2.text(), QStringLiteral("１２4"));
    }

    // An input method composes in a box whose text is selected, as when Enter or Tab selected it on arrival: the
    // composition shows over the selection while the model keeps its text; the commit replaces the selection through
    // the model, one key press per character; a composition given up shows the selected text again. The box and the
    // model never disagree once the composition is over.
    void compositionOverASelection() {
        // Saves Text2's text so the slot can restore it at the end.
        const QString before = form->Text2.text();
        form->Text2.setFocus();
        form->Text2.setText(QStringLiteral("0.00"));
        form->Text2.setSelStart(0);
        form->Text2.setSelLength(4);
        auto* edit = static_cast<QLineEdit*>(view->widgetOf(form->Text2));
        QCOMPARE(edit->selectedText(), QStringLiteral("0.00"));
        form->log.clear();

        // Given up: the selection is back, in the box as in the model.
        QInputMethodEvent first(QStringLiteral("２"), {});
        // The preedit replaces the selected text only in the widget; the model keeps 0.00 and logs
        // nothing.
        QCoreApplication::sendEvent(edit, &first);
        QCOMPARE(form->Text2.text(), QStringLiteral("0.00"));
        QCOMPARE(edit->text(), QString()); // the composition hides the selected text
        // An empty input method event ends the composition without a commit.
        QInputMethodEvent cancel;
        QCoreApplication::sendEvent(edit, &cancel);
        QCOMPARE(edit->text(), QStringLiteral("0.00"));
        QCOMPARE(edit->selectedText(), QStringLiteral("0.00"));
        QCOMPARE(form->Text2.selLength(), 4);
        QVERIFY(form->log.isEmpty());

        // Composed and committed: preedit events as an input method sends them, then the commit with an empty
        // preedit.
        for (const QString& composing : {QStringLiteral("２"), QStringLiteral("２５"), QStringLiteral("２５０")}) {
            QInputMethodEvent preedit(composing, {});
            QCoreApplication::sendEvent(edit, &preedit);
            QCOMPARE(form->Text2.text(), QStringLiteral("0.00"));
            QCOMPARE(form->Text2.selLength(), 4);
        }
        // The first committed character replaces all four selected ones, so the first Change
        // already reads 2. Each later character is appended with its own KeyPress and Change.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("250"));
        QCoreApplication::sendEvent(edit, &commit);
        QCOMPARE(form->log, QStringList({"Text2.KeyPress 50", "Text2.Change 2", "Text2.KeyPress 53", "Text2.Change 25",
                                         "Text2.KeyPress 48", "Text2.Change 250"}));
        QCOMPARE(form->Text2.text(), QStringLiteral("250"));
        QCOMPARE(edit->text(), QStringLiteral("250"));

        // A commit that also starts the next composition, over a selection again.
        form->Text2.setSelStart(0);
        form->Text2.setSelLength(3);
        // ｘ is composed over the selected 250 and then dropped. The next event commits あ and
        // starts composing い in the same event, so the model holds only あ.
        QInputMethodEvent next(QStringLiteral("ｘ"), {});
        QCoreApplication::sendEvent(edit, &next);
        QInputMethodEvent both(QStringLiteral("い"), {});
        both.setCommitString(QStringLiteral("あ"));
        QCoreApplication::sendEvent(edit, &both);
        QCOMPARE(form->Text2.text(), QStringLiteral("あ"));
        QCOMPARE(edit->text(), QStringLiteral("あ"));
        // The final commit appends い at the caret that あ left behind.
        QInputMethodEvent last;
        last.setCommitString(QStringLiteral("い"));
        QCoreApplication::sendEvent(edit, &last);
        QCOMPARE(form->Text2.text(), QStringLiteral("あい"));
        QCOMPARE(edit->text(), QStringLiteral("あい"));

        // Text the input method replaces before the caret (a reconversion): taken out through the model.
        form->Text2.setText(QStringLiteral("abcd"));
        form->Text2.setSelStart(3);
        QInputMethodEvent replace;
        // The commit replaces the 2 characters starting 2 before the caret. With the caret at 3 in
        // abcd that is bc, giving aXd and a caret at 2, just after X.
        replace.setCommitString(QStringLiteral("X"), -2, 2);
        QCoreApplication::sendEvent(edit, &replace);
        QCOMPARE(form->Text2.text(), QStringLiteral("aXd"));
        QCOMPARE(edit->text(), QStringLiteral("aXd"));
        QCOMPARE(form->Text2.selStart(), 2);
        form->Text2.setText(before);
    }

    void keysWithoutAKeyCodeStillType() {
        // A kana key (or any key Windows has no code for) types its character as an input method would.
        form->Text1.setFocus();
        const QString before = form->Text1.text();
        form->log.clear();
        // Qt::Key_unknown has no Windows key code, so no KeyDown is logged. The character still
        // arrives as KeyPress and Change.
        QKeyEvent kana(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ｱ"));
        QCoreApplication::sendEvent(view->widgetOf(form->Text1), &kana);
        QCOMPARE(form->log, QStringList({"Text1.KeyPress 177", "Text1.Change " + before + "ｱ"}));
        QTest::keyClick(view->widgetOf(form->Text1), Qt::Key_Backspace);
        QCOMPARE(form->Text1.text(), before);
        // The yen key of a Japanese keyboard types the byte 0x5C, as on the original platform.
        form->log.clear();
        // The yen key maps to key code 220 and its character to 92, so the box receives a
        // backslash.
        QKeyEvent yen(QEvent::KeyPress, Qt::Key_yen, Qt::NoModifier, QStringLiteral("\u00A5"));
        QCoreApplication::sendEvent(view->widgetOf(form->Text1), &yen);
        QCOMPARE(form->log, QStringList({"Text1.KeyDown 220 0", "Text1.KeyPress 92", "Text1.Change " + before + "\\"}));
        QTest::keyClick(view->widgetOf(form->Text1), Qt::Key_Backspace);
        QCOMPARE(form->Text1.text(), before);
    }

    void tabAndAccessKeysMoveTheModelFocus() {
        // Keys that reach the window itself go to the model as well.
        form->Text1.setFocus();
        // Tab sent to the window rather than to a control still moves the model focus, from Text1
        // to Cmb_Pattern.
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(form->activeControl(), &form->Cmb_Pattern);
        form->Text1.setFocus();
        // The same Tab sent to the box itself gives the same result, and the widget focus follows
        // the model.
        QTest::keyClick(view->widgetOf(form->Text1), Qt::Key_Tab);
        QCOMPARE(form->activeControl(), &form->Cmb_Pattern);
        QCOMPARE(QApplication::focusWidget(), view->widgetOf(form->Cmb_Pattern));
        // Alt+S is the access key in Lbl_Size's caption. The focus lands on Text2, which follows
        // that label.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QCOMPARE(form->activeControl(), &form->Text2);
        // Shift+Tab moves backwards, from Text2 to Cmb_Pattern.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(form->activeControl(), &form->Cmb_Pattern);
    }

    void comboKeysAndClicks() {
        form->Cmb_Pattern.setFocus();
        form->log.clear();
        auto* combo = static_cast<QComboBox*>(view->widgetOf(form->Cmb_Pattern));
        // Each Down key moves one item and raises Click with the new index. Two presses log Click
        // 0 and Click 1 and leave ﾊﾟﾀｰﾝ1 shown.
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(form->log, QStringList({"Cmb_Pattern.Click 0", "Cmb_Pattern.Click 1"}));
        QCOMPARE(combo->currentIndex(), 1);
        QCOMPARE(combo->currentText(), QStringLiteral("ﾊﾟﾀｰﾝ1"));
        // An index set in code reaches the widget.
        form->Cmb_Pattern.setListIndex(3);
        QCOMPARE(combo->currentIndex(), 3);
        // Emitting activated stands in for a pick from the drop-down. The model takes index 5 and
        // raises Click with it.
        emit combo->activated(5); // the user's pick from the drop-down
        QCOMPARE(form->Cmb_Pattern.listIndex(), 5);
        QCOMPARE(form->log.last(), QStringLiteral("Cmb_Pattern.Click 5"));
    }

    void mouseClicksGoThroughTheModel() {
        form->Text1.setFocus();
        form->log.clear();
        // A click on the button moves the focus first, so the log shows Text1's LostFocus and the
        // button's GotFocus before Click.
        QTest::mouseClick(view->widgetOf(form->Cmd_OK), Qt::LeftButton);
        QCOMPARE(form->log, QStringList({"Text1.LostFocus", "Cmd_OK.GotFocus", "Cmd_OK.Click"}));
        QCOMPARE(form->activeControl(), &form->Cmd_OK);
        auto* check = view->widgetOf(form->Chk_Paper);
        // The check box's click sets the model value to 1, and the widget shows it checked.
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(form->Chk_Paper.value(), 1);
        QCOMPARE(static_cast<QAbstractButton*>(check)->isChecked(), true);
        // A box whose LostFocus sends the focus back keeps it; the button's Click still comes, once.
        form->Text1.setFocus();
        bool refuse = true;
        // Only the first LostFocus sends the focus back; the flag stops the handler from doing so
        // again when Text1 later loses focus.
        form->Text1.onLostFocus = [&] {
            form->log << QStringLiteral("Text1.LostFocus");
            if (refuse) {
                refuse = false;
                form->Text1.setFocus();
            }
        };
        form->log.clear();
        QTest::mouseClick(view->widgetOf(form->Cmd_OK), Qt::LeftButton);
        // Text1 keeps the focus, yet the button's Click is still delivered exactly once.
        QCOMPARE(form->log, QStringList({"Text1.LostFocus", "Text1.GotFocus", "Cmd_OK.Click"}));
        QCOMPARE(form->activeControl(), &form->Text1);
        QCOMPARE(QApplication::focusWidget(), view->widgetOf(form->Text1));
        // Restores a plain logging handler. The lambda above captures locals by reference and must
        // not outlive this slot.
        form->Text1.onLostFocus = [this] { form->log << QStringLiteral("Text1.LostFocus"); };
        // A disabled control ignores clicks.
        form->Cmd_OK.setEnabled(false);
        form->log.clear();
        QTest::mouseClick(view->widgetOf(form->Cmd_OK), Qt::LeftButton);
        QVERIFY(form->log.isEmpty());
        form->Cmd_OK.setEnabled(true);
    }

    void userTicksGoThroughItemCheck() {
        ListView& lv = form->ListView1;
        QList<int> checks;
        // The start-up mark rule: ticking a row unticks the others; row 1 refuses the tick.
        lv.onItemCheck = [&](int item) {
            checks << item;
            if (item == 1 && lv.item(1).checked) {
                lv.setItemChecked(1, false);
                return;
            }
            for (int i = 1; i <= lv.itemCount(); ++i) {
                if (i != item && lv.item(item).checked)
                    lv.setItemChecked(i, false);
            }
        };
        auto* tree = static_cast<QTreeWidget*>(view->widgetOf(lv));
        // Setting the tree item's check state stands in for the user's click. Tree row 0 is item
        // 1, which the handler unticks again, while item 2 keeps the tick from initTestCase.
        tree->topLevelItem(0)->setCheckState(0, Qt::Checked); // as the user's click does
        QCOMPARE(checks, QList<int>({1}));
        QVERIFY(!lv.item(1).checked);
        QCOMPARE(tree->topLevelItem(0)->checkState(0), Qt::Unchecked);
        QCOMPARE(tree->topLevelItem(1)->checkState(0), Qt::Checked);
        // Unticking item 2 raises ItemCheck with item 2 and leaves it unticked.
        tree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(checks, QList<int>({1, 2}));
        QVERIFY(!lv.item(2).checked);
        // A tick set in code reaches the widget without raising ItemCheck.
        lv.setItemChecked(2, true);
        QCOMPARE(tree->topLevelItem(1)->checkState(0), Qt::Checked);
        QCOMPARE(checks.size(), 2); // a tick in code raises nothing
        // Clears the handler so it cannot fire in later slots after its captured locals are gone.
        lv.onItemCheck = nullptr;
    }

    void modelChangesReachTheWidgets() {
        form->Text2.setText(QStringLiteral("10.5"));
        QCOMPARE(static_cast<QLineEdit*>(view->widgetOf(form->Text2))->text(), QStringLiteral("10.5"));
        QCOMPARE(static_cast<QLineEdit*>(view->widgetOf(form->Text2))->alignment() & Qt::AlignRight, Qt::AlignRight);
        // Colours keep red in the low byte: 0x00C0FFFF is red FF, green FF, blue C0.
        form->Text2.setBackColor(0x00C0FFFFu);
        QCOMPARE(view->widgetOf(form->Text2)->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
        // System colours come from the desktop's palette.
        form->Text2.setBackColor(ColorButtonFace);
        form->Text2.setForeColor(ColorHighlight);
        QCOMPARE(view->widgetOf(form->Text2)->palette().color(QPalette::Base),
                 QApplication::palette().color(QPalette::Button));
        QCOMPARE(view->widgetOf(form->Text2)->palette().color(QPalette::Text),
                 QApplication::palette().color(QPalette::Highlight));
        form->Text2.setBackColor(ColorWindowBackground);
        form->Text2.setForeColor(ColorWindowText);
        // The flat look: a plain one-pixel border round the box's own background.
        form->Text2.setBackColor(0x0000FFFFu);
        form->Text2.setAppearance(0);
        const QImage flat = view->widgetOf(form->Text2)->grab().toImage();
        const QRgb shadow = QApplication::palette().color(QPalette::Shadow).rgb();
        // In the flat look, the leftmost pixel at half height has the palette's Shadow colour, and
        // three pixels in is already the yellow background.
        QCOMPARE(flat.pixel(0, flat.height() / 2), shadow);
        QCOMPARE(flat.pixel(3, flat.height() / 2), qRgb(0xFF, 0xFF, 0x00));
        form->Text2.setAppearance(1);
        QVERIFY(view->widgetOf(form->Text2)->grab().toImage().pixel(0, flat.height() / 2) != shadow);
        form->Text2.setBackColor(ColorWindowBackground);
        form->Cmd_OK.setCaption(QStringLiteral("保存(&S)"));
        QCOMPARE(static_cast<QPushButton*>(view->widgetOf(form->Cmd_OK))->text(), QStringLiteral("保存(S)"));
        form->Chk_Paper.setVisible(false);
        QVERIFY(!view->widgetOf(form->Chk_Paper)->isVisible());
        form->Chk_Paper.setVisible(true);
        // A size of 12 points reaches the widget's font exactly; 9.75, the form's size, is put
        // back afterwards.
        form->Text1.setFontSize(12);
        QCOMPARE(view->widgetOf(form->Text1)->font().pointSizeF(), 12.0);
        form->Text1.setFontSize(9.75);
        // 3300 twips / 15 = 220 pixels.
        form->Text1.setWidth(3300);
        QCOMPARE(view->widgetOf(form->Text1)->width(), 220);
        form->Text1.setWidth(3000);
        // The stacking order follows ZOrder: an enlarged box in front of its neighbours, and back.
        auto stackedWidgets = [this] {
            QList<QWidget*> widgets;
            for (QObject* child : view->clientArea()->children()) {
                if (auto* w = qobject_cast<QWidget*>(child))
                    widgets << w;
            }
            return widgets;
        };
        // ZOrder 0 brings the box to the front.
        form->Text1.zOrder(0);
        QCOMPARE(stackedWidgets().last(), view->widgetOf(form->Text1));
        form->Text1.zOrder(1);
        // To the back of the windowed controls: only the labels, which paint on the form itself, lie beneath.
        const QList<QWidget*> stacked = stackedWidgets();
        // Lbl_Size sits inside the frame, so only the two labels that are children of the client
        // area lie below index 2.
        QCOMPARE(stacked.indexOf(view->widgetOf(form->Text1)), 2);
        QCOMPARE(stacked.mid(0, 2),
                 QList<QWidget*>({view->widgetOf(form->Lbl_Name), view->widgetOf(form->Lbl_Pattern)}));
    }

    // Outside text (a folder named by another user, an item name from a settings file) that looks like markup
    // shows as typed in labels, the status bar and tool tips.
    void outsideTextShowsAsTyped() {
        // Text full of markup characters, to show that none of it is interpreted.
        const QString folder = QStringLiteral("受信/<h1 style=\"color:red\">支払済み</h1><img src=x>");
        form->Lbl_Size.setCaption(folder);
        auto* label = static_cast<QLabel*>(view->widgetOf(form->Lbl_Size));
        QCOMPARE(label->text(), folder);
        // Drawn as a label that is told the text is plain.
        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setFont(label->font());
        plain.setPalette(label->palette());
        plain.setAlignment(label->alignment());
        plain.setWordWrap(label->wordWrap());
        plain.setFrameShape(label->frameShape());
        plain.setAutoFillBackground(label->autoFillBackground());
        plain.resize(label->size());
        plain.setText(folder);
        // Any rich-text rendering (a heading, a colour, an image) would change the pixels. Equal
        // images show the label draws the text as plain text.
        QCOMPARE(label->grab().toImage(), plain.grab().toImage());
        form->Lbl_Size.setCaption(QStringLiteral("サイズ(&S):"));

        form->StatusBar1.setSimpleText(folder);
        // The status bar's first QLabel child carries the simple text.
        auto* status = view->widgetOf(form->StatusBar1)->findChild<QLabel*>();
        QVERIFY(status);
        QCOMPARE(status->text(), folder);
        QCOMPARE(status->textFormat(), Qt::PlainText);
        form->StatusBar1.setSimpleText(QString());

        const QString tip = QStringLiteral("<b>得意先</b> & <i>名</i>を入力します。");
        form->Text1.setToolTipText(tip);
        // A tool tip is read as HTML, so the view escapes the markup. Rendered back through
        // QTextDocument, the tip reads exactly as given.
        QTextDocument shown;
        shown.setHtml(view->widgetOf(form->Text1)->toolTip());
        QCOMPARE(shown.toPlainText(), tip);
        form->Text1.setToolTipText(QStringLiteral("設定名を入力します。"));
        // Text without markup characters is passed through unchanged.
        QCOMPARE(view->widgetOf(form->Text1)->toolTip(), QStringLiteral("設定名を入力します。"));
        form->Text1.setToolTipText(QString());
    }

    void modalShowRunsANestedLoop() {
        ConfirmForm& confirm = Application::form<ConfirmForm>();
        bool clicked = false;
        // show(Modal) blocks in a nested loop, so the click has to be queued first. The zero-delay
        // timer fires inside that loop while the form is visible.
        QTimer::singleShot(0, [&] {
            FormView* v = Views::instance()->viewOf(confirm);
            QVERIFY(v->isVisible());
            QCOMPARE(v->windowModality(), Qt::ApplicationModal);
            QTest::mouseClick(v->widgetOf(confirm.Cmd_Ret(0)), Qt::LeftButton);
            clicked = true;
        });
        // Returns only after the click has unloaded the form, with answer 0 and the entry form
        // active again.
        confirm.show(Modal);
        QVERIFY(clicked);
        QCOMPARE(confirm.answer, 0);
        QVERIFY(!confirm.isLoaded());
        QCOMPARE(app().activeForm(), form);
        // Esc answers with the cancel button.
        QTimer::singleShot(0, [&] {
            QTest::keyClick(Views::instance()->viewOf(confirm)->widgetOf(confirm.Cmd_Ret(0)), Qt::Key_Escape);
        });
        confirm.show(Modal);
        QCOMPARE(confirm.answer, 1);
    }

    void windowlessRunShowsNothing() {
        ConfirmForm& confirm = Application::form<ConfirmForm>();
        // Windowless mode shows no window for the modal form. The handler is called instead, with
        // the form shown in the model but its view hidden, and it answers by clicking the cancel
        // button in code.
        app().setWindowless(true);
        bool handled = false;
        app().setHeadlessModalHandler([&](Form& f) {
            handled = true;
            QCOMPARE(&f, static_cast<Form*>(&confirm));
            QVERIFY(confirm.isShown());
            QVERIFY(!Views::instance()->viewOf(confirm)->isVisible());
            confirm.Cmd_Ret(1).userClick();
        });
        confirm.show(Modal);
        // Both settings are put back so that later slots show real windows.
        app().setWindowless(false);
        app().setHeadlessModalHandler(nullptr);
        QVERIFY(handled);
        QCOMPARE(confirm.answer, 1);
    }

    void pictureBoxDrawsWithTheSubstitutedFont() {
        // A form on the stack, loaded but not shown, is enough to draw into its picture box's
        // image.
        Form canvasForm(QStringLiteral("SFrm_PrImage"));
        PictureBox pic(&canvasForm, QStringLiteral("Pic1"));
        canvasForm.load();
        pic.setBorderStyle(0);
        pic.setAutoRedraw(true);
        pic.move(0, 0, 2880, 1440);
        pic.setBackColor(0x00FFFFFFu);
        pic.setFontName(QStringLiteral("ＭＳ ゴシック"));
        pic.setFontSize(12);
        // The twin font measures a full-width character one em wide: 12 pt = 240 twips.
        QCOMPARE(qRound(pic.textWidth(QStringLiteral("ＡＢ"))), 480);
        // A half-width Latin character measures half an em, 120 twips each.
        QCOMPARE(qRound(pic.textWidth(QStringLiteral("AB"))), 240);
        // Printing starts at 144, 240 twips, pixel 9.6, 16, which is where the scanned region
        // below begins.
        pic.setCurrentX(144);
        pic.setCurrentY(240);
        pic.print(QStringLiteral("伝票"));
        // A line at 720 twips falls on pixel row 48, the row checked below.
        pic.line(0, 720, 2880, 720);
        const QImage image = pic.image().render();
        // 2880 x 1440 twips make a 192 x 96 pixel image.
        QCOMPARE(image.size(), QSize(192, 96));
        int inked = 0;
        for (int y = 16; y < 40; ++y) {
            for (int x = 9; x < 60; ++x)
                inked += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        // More than 20 dark pixels in the 51 x 24 region show the characters were drawn, without
        // depending on the glyph shapes of the installed font.
        QVERIFY(inked > 20);
        QCOMPARE(qGray(image.pixel(100, 48)), 0);   // the line
        QCOMPARE(qGray(image.pixel(100, 80)), 255); // below it, the background
    }

    // A stored name drawn through the font its box is given and through Qt's substitution of the same name:
    // the same pixels for Japanese, Latin and mixed texts, in each of the substituted families.
    void storedFontNameDrawsAsItsSubstitution_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family"); // what the box's font names, when installed
        QTest::newRow("gothic kanji") << QStringLiteral("ＭＳ ゴシック") << QStringLiteral("伝票番号　得意先")
                                      << QStringLiteral("IPAGothic");
        QTest::newRow("gothic mixed") << QStringLiteral("ＭＳ ゴシック") << QStringLiteral("ｺｰﾄﾞ(C): No.12 ①㈱")
                                      << QStringLiteral("IPAGothic");
        QTest::newRow("p-gothic kana") << QStringLiteral("ＭＳ Ｐゴシック") << QStringLiteral("ファイル(F) ひらがな")
                                       << QStringLiteral("IPAPGothic");
        QTest::newRow("mincho") << QStringLiteral("ＭＳ 明朝") << QStringLiteral("品名 Abc 123 ￥")
                                << QStringLiteral("IPAMincho");
        QTest::newRow("p-mincho") << QStringLiteral("ＭＳ Ｐ明朝") << QStringLiteral("御中 様 ＡＢＣ")
                                  << QStringLiteral("IPAPMincho");
        QTest::newRow("latin name") << QStringLiteral("MS Gothic") << QStringLiteral("Total 1,234")
                                    << QStringLiteral("IPAGothic");
        // A name with no substitution keeps its own family either way.
        QTest::newRow("other name") << QStringLiteral("Sans Serif") << QStringLiteral("伝票 Slip")
                                    << QStringLiteral("Sans Serif");
    }

    void storedFontNameDrawsAsItsSubstitution() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, family);
        Font font;
        font.name = name;
        font.size = 11;
        const auto draw = [&text](const QFont& f) {
            // Both fonts draw the same text into identical white images, so any difference in
            // family, size or hinting shows as differing pixels.
            QImage image(360, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(f);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(4, 28), text);
            return image;
        };
        const bool installed = QFontDatabase::families().contains(family);
        // When the substitute family is installed, the box's font names it; otherwise the box's
        // font keeps the stored name and relies on Qt's substitution.
        QCOMPARE(qfontOf(font).family(), installed ? family : name);
        QFont substituted(name);
        substituted.setPointSizeF(11);
        const QImage viaSubstitution = draw(substituted);
        const QImage viaBoxFont = draw(qfontOf(font));
        // Equal images and equal advances mean that, to the painter, the box's font and the
        // substituted font are the same font.
        QCOMPARE(viaBoxFont, viaSubstitution);
        QCOMPARE(QFontMetricsF(qfontOf(font)).horizontalAdvance(text),
                 QFontMetricsF(substituted).horizontalAdvance(text));
    }

    void activationRestoresTheWindow() {
        // Window state 1 minimises the window. The view follows asynchronously, hence the retrying
        // check.
        form->setWindowState(1);
        QTRY_VERIFY(view->isMinimized());
        form->setWindowState(0);
        // Activating the form restores the window and makes the form the application's active form
        // again.
        form->activate();
        QTRY_VERIFY(!view->isMinimized());
        QCOMPARE(app().activeForm(), form);
        form->refresh();
    }

    void multiLineBoxDropsScrollBarsAndPointers() {
        EditorForm& editor = Application::form<EditorForm>();
        editor.show();
        FormView* v = Views::instance()->viewOf(editor);
        QVERIFY(QTest::qWaitForWindowExposed(v));
        auto* edit = qobject_cast<QPlainTextEdit*>(v->widgetOf(editor.Text1));
        QVERIFY(edit);
        QCOMPARE(editor.activeControl(), &editor.Text1);
        // The model's line break is \r\n and the widget's is \n, so a model position is one
        // greater for every line break before it.
        editor.Text1.setText(QStringLiteral("/data/in\r\nA.DLF"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("/data/in\nA.DLF"));

        // The caret the user puts into the second line is where the typed key goes.
        QTextCursor cursor = edit->textCursor();
        // Widget position 10 is just after A on the second line. The model also counts the \r, so
        // its SelStart is 11.
        cursor.setPosition(10); // after "A"
        edit->setTextCursor(cursor);
        QCOMPARE(editor.Text1.selStart(), 11);
        QTest::keyClicks(edit, QStringLiteral("X"));
        QCOMPARE(editor.Text1.text(), QStringLiteral("/data/in\r\nAX.DLF"));
        QCOMPARE(edit->toPlainText(), QStringLiteral("/data/in\nAX.DLF"));
        // After the typed X, the widget caret is at 11, just after X.
        QCOMPARE(edit->textCursor().position(), 11);
        // A selection set in code shows in the box.
        editor.Text1.setSelStart(6);
        editor.Text1.setSelLength(5);
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("in") + QChar(0x2029) + QStringLiteral("A"));

        // Files dropped on the box reach the model's FileDrop; the text stays.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/B.DLF"))});
        // Drag events go to the viewport, where QPlainTextEdit receives them. The enter must be
        // accepted for a drop to follow.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit->viewport(), &drop);
        // The dropped URLs arrive in the model as local file paths.
        QCOMPARE(editor.dropped, QStringList({"/data/B.DLF"}));
        QCOMPARE(editor.Text1.text(), QStringLiteral("/data/in\r\nAX.DLF"));

        // Dragging the box raises Scroll; letting go raises Change. A page step raises Change alone.
        auto* bar = qobject_cast<QScrollBar*>(v->widgetOf(editor.HScroll1));
        QVERIFY(bar);
        // With the slider held down, value changes raise Scroll. Releasing it raises Change with
        // the last value, 400, and the page step from 400 to 500 raises only Change.
        bar->setSliderDown(true);
        bar->setValue(300);
        bar->setValue(400);
        bar->setSliderDown(false);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(editor.log, QStringList({"HScroll1.Scroll 300", "HScroll1.Scroll 400", "HScroll1.Change 400",
                                          "HScroll1.Change 500"}));
        QCOMPARE(editor.HScroll1.value(), 500);

        // The custom pointer with the system hand cursor as its icon shows as the pointing hand.
        editor.Lbl_Link.setMouseIcon(Picture::systemCursor(32649));
        editor.Lbl_Link.setMousePointer(PointerHand);
        QCOMPARE(v->widgetOf(editor.Lbl_Link)->cursor().shape(), Qt::PointingHandCursor);
        // The Screen pointer covers every control, the I-beam of the boxes included.
        app().setMousePointer(PointerHourglass);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        app().setMousePointer(PointerDefault);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // unload returns true here, and the entry form becomes the active form again.
        QVERIFY(editor.unload());
        QCOMPARE(app().activeForm(), form);
    }

    void screenshot() {
        form->Text1.setFocus();
        // Puts the form into a known state, and processEvents lets pending paints run before the
        // grab.
        form->Cmb_Pattern.setListIndex(0);
        QApplication::processEvents();
        const QPixmap shot = view->grab();
        QVERIFY(!shot.isNull());
        // QUILLORY_BUILD_DIR comes from the build; the grabbed image is written into that
        // directory.
        const QString path = QStringLiteral(QUILLORY_BUILD_DIR "/ui_form.png");
        QVERIFY(shot.save(path));
    }

private:
    // Set once in initTestCase from Application::form and shared by every slot, together with its
    // view below.
    EntryForm* form = nullptr;
    FormView* view = nullptr;
};

QTEST_MAIN(TestUiViews)
#include "test_ui_views.moc"

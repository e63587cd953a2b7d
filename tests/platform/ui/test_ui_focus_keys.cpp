#include "platform/text/cp932.h"
#include "platform/ui/ui.h"
#include "support/test_support.h"

#include <QTest>
#include <functional>

using namespace platform::ui;
using platform::vb::RuntimeError;

namespace {

using testsupport::errorOf;

// A dialog like the print settings: labels with access keys, boxes, a list, buttons.
class Dialog : public Form {
public:
    Dialog()
        : Form(QStringLiteral("Dialog")) {}
    Label Lbl_Name{this, QStringLiteral("Lbl_Name")};
    ComboBox Cmb_Denpyou{this, QStringLiteral("Cmb_Denpyou")};
    Frame Fram_Font{this, QStringLiteral("Fram_Font")};
    TextBox Txt_FontSize{&Fram_Font, QStringLiteral("Txt_FontSize")};
    TextBox Txt_Hidden{&Fram_Font, QStringLiteral("Txt_Hidden")};
    TextBox Text1{this, QStringLiteral("Text1")};
    TextBox Text2{this, QStringLiteral("Text2")};
    CommandButton Cmd_OK{this, QStringLiteral("Cmd_OK")};
    CommandButton Cmd_Cancel{this, QStringLiteral("Cmd_Cancel")};
    CheckBox Chk1{this, QStringLiteral("Chk1")};

    QStringList log;
    void record(const QString& what) { log << what; }

protected:
    void design() override {
        Lbl_Name.setCaption(QStringLiteral("伝票種類(&A):"));
        Cmb_Denpyou.setStyle(2);
        Fram_Font.setCaption(QStringLiteral("フォント"));
        Cmd_OK.setCaption(QStringLiteral("&OK"));
        Cmd_Cancel.setCaption(QStringLiteral("キャンセル"));
        Chk1.setCaption(QStringLiteral("給紙方法(&K):"));
    }
};

// What a test does to the dialog.
using Edits = std::function<void(Dialog&)>;

void watch(Dialog& d, TextBox& box) {
    const QString n = box.name();
    box.onGotFocus = [&d, n] { d.record(n + QStringLiteral(".GotFocus")); };
    box.onLostFocus = [&d, n] { d.record(n + QStringLiteral(".LostFocus")); };
    box.onKeyDown = [&d, n](int& code, int& shift) {
        d.record(QStringLiteral("%1.KeyDown %2 %3").arg(n).arg(code).arg(shift));
    };
    box.onKeyPress = [&d, n](int& ascii) { d.record(QStringLiteral("%1.KeyPress %2").arg(n).arg(ascii)); };
    box.onKeyUp = [&d, n](int& code, int&) { d.record(QStringLiteral("%1.KeyUp %2").arg(n).arg(code)); };
    box.onChange = [&d, n, &box] { d.record(QStringLiteral("%1.Change %2").arg(n, box.text())); };
}

} // namespace

Q_DECLARE_METATYPE(Edits)

class TestUiFocusKeys : public QObject {
    Q_OBJECT

private slots:
    void init() {
        app().resetForms();
        d = std::make_unique<Dialog>();
    }
    void cleanup() { d.reset(); }

    void setFocusOnFormNotShown() {
        d->load();
        QCOMPARE(errorOf([&] { d->Text1.setFocus(); }), 5);
        d->show();
        d->hide();
        QCOMPARE(errorOf([&] { d->Text1.setFocus(); }), 5);
    }

    void setFocusInLoadFails() {
        int error = 0;
        d->onLoad = [&] { error = errorOf([&] { d->Text1.setFocus(); }); };
        d->show();
        QCOMPARE(error, 5);
    }

    void setFocusRefusals_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("control hidden") << "control hidden";
        QTest::newRow("control disabled") << "control disabled";
        QTest::newRow("container hidden") << "container hidden";
        QTest::newRow("container disabled") << "container disabled";
        QTest::newRow("form disabled") << "form disabled";
        QTest::newRow("label") << "label";
    }
    void setFocusRefusals() {
        QFETCH(QString, what);
        d->show();
        d->Text1.setFocus();
        watch(*d, d->Text1);
        Control* target = &d->Txt_FontSize;
        if (what == "control hidden")
            d->Txt_FontSize.setVisible(false);
        else if (what == "control disabled")
            d->Txt_FontSize.setEnabled(false);
        else if (what == "container hidden")
            d->Fram_Font.setVisible(false);
        else if (what == "container disabled")
            d->Fram_Font.setEnabled(false);
        else if (what == "form disabled")
            d->setEnabled(false);
        else
            target = &d->Lbl_Name;
        QCOMPARE(errorOf([&] { target->setFocus(); }), 5);
        QVERIFY(d->log.isEmpty()); // nothing lost the focus
        QCOMPARE(d->activeControl(), &d->Text1);
        QVERIFY(!target->canTakeFocus());
    }

    void setFocusRunsLostThenGotBeforeReturning() {
        d->show();
        d->Text1.setFocus();
        watch(*d, d->Text1);
        watch(*d, d->Text2);
        d->Text2.setFocus();
        d->record(QStringLiteral("returned"));
        QCOMPARE(d->log, QStringList({"Text1.LostFocus", "Text2.GotFocus", "returned"}));
        QCOMPARE(d->activeControl(), &d->Text2);
        QCOMPARE(app().activeControl(), &d->Text2);
        d->log.clear();
        d->Text2.setFocus(); // already there
        QVERIFY(d->log.isEmpty());
    }

    void focusSentBackFromLostFocus() {
        d->show();
        d->Text1.setFocus();
        watch(*d, d->Text2);
        d->Text1.onLostFocus = [&] {
            d->record(QStringLiteral("Text1.LostFocus"));
            d->Text1.setFocus(); // a refused value sends the user back
        };
        d->Text1.onGotFocus = [&] { d->record(QStringLiteral("Text1.GotFocus")); };
        d->Text2.setFocus();
        QCOMPARE(d->log, QStringList({"Text1.LostFocus", "Text1.GotFocus"}));
        QCOMPARE(d->activeControl(), &d->Text1);
    }

    void focusLeftForAFormThatClosed_data() {
        QTest::addColumn<bool>("unload");
        QTest::newRow("hidden") << false;
        QTest::newRow("unloaded") << true;
    }
    void focusLeftForAFormThatClosed() {
        // A LostFocus handler that closes the window: the control on the closed window gets no GotFocus.
        QFETCH(bool, unload);
        d->show();
        d->Text1.setFocus();
        watch(*d, d->Text1);
        watch(*d, d->Text2);
        d->Text1.onLostFocus = [&] {
            d->record(QStringLiteral("Text1.LostFocus"));
            if (unload)
                d->unload();
            else
                d->hide();
        };
        d->Text2.setFocus();
        QCOMPARE(d->log, QStringList({"Text1.LostFocus"}));
        d->Text1.onLostFocus = nullptr;
        d->log.clear();
        d->show();
        // Shown again, the control the focus went to gets its GotFocus now, once.
        if (!unload)
            QCOMPARE(d->log, QStringList({"Text2.GotFocus"}));
        else
            QVERIFY(!d->log.contains(QStringLiteral("Text2.GotFocus")));
    }

    void typedKeyOrder() {
        d->show();
        d->Text1.setFocus();
        watch(*d, d->Text1);
        d->typeText(QStringLiteral("a"));
        QCOMPARE(d->log, QStringList({"Text1.KeyDown 65 0", "Text1.KeyPress 97", "Text1.Change a", "Text1.KeyUp 65"}));
        d->log.clear();
        d->typeText(QStringLiteral("B"));
        QCOMPARE(d->log, QStringList({"Text1.KeyDown 66 1", "Text1.KeyPress 66", "Text1.Change aB", "Text1.KeyUp 66"}));
        QCOMPARE(d->Text1.selStart(), 2);
    }

    void keyAsciiZeroDiscards() {
        d->show();
        d->Text1.setFocus();
        watch(*d, d->Text1);
        d->Text1.onKeyPress = [&](int& ascii) {
            if (ascii < '0' || ascii > '9')
                ascii = 0;
        };
        d->typeText(QStringLiteral("1x2"));
        QCOMPARE(d->Text1.text(), QStringLiteral("12"));
        QCOMPARE(d->log.filter(QStringLiteral("Change")).size(), 2);
    }

    void keyAsciiReplaced() {
        d->show();
        d->Text1.setFocus();
        d->Text1.onKeyPress = [](int& ascii) {
            if (ascii >= 'a' && ascii <= 'z')
                ascii -= 32;
        };
        d->typeText(QStringLiteral("ab"));
        QCOMPARE(d->Text1.text(), QStringLiteral("AB"));
    }

    void keyCodeZeroDiscards() {
        d->show();
        d->Text1.setFocus();
        watch(*d, d->Text1);
        d->Text1.onKeyDown = [&](int& code, int&) {
            d->record(QStringLiteral("KeyDown"));
            code = 0;
        };
        d->typeText(QStringLiteral("a"));
        d->pressKey(KeyBack);
        // The key still comes up: KeyUp is an event of its own.
        QCOMPARE(d->log, QStringList({"KeyDown", "Text1.KeyUp 65", "KeyDown", "Text1.KeyUp 8"}));
        QCOMPARE(d->Text1.text(), QString());
    }

    void keyPreviewSeesKeysFirst() {
        d->show();
        d->setKeyPreview(true);
        d->Text1.setFocus();
        watch(*d, d->Text1);
        d->onKeyDown = [&](int& code, int& shift) {
            d->record(QStringLiteral("Form.KeyDown %1 %2").arg(code).arg(shift));
            if (code == KeyF1 + 6)
                code = 0; // F7: the form's own command
        };
        d->onKeyPress = [&](int& ascii) { d->record(QStringLiteral("Form.KeyPress %1").arg(ascii)); };
        d->pressKey(KeyF1 + 6);
        QCOMPARE(d->log, QStringList({"Form.KeyDown 118 0", "Text1.KeyUp 118"}));
        d->log.clear();
        d->typeText(QStringLiteral("1"));
        QCOMPARE(d->log, QStringList({"Form.KeyDown 49 0", "Text1.KeyDown 49 0", "Form.KeyPress 49",
                                      "Text1.KeyPress 49", "Text1.Change 1", "Text1.KeyUp 49"}));
        d->log.clear();
        d->setKeyPreview(false);
        d->pressKey(KeyF1 + 6);
        QCOMPARE(d->log, QStringList({"Text1.KeyDown 118 0", "Text1.KeyUp 118"}));
    }

    void enterMovesFocusFromKeyDown() {
        // Enter handled by the form moves to the next control; the KeyPress still reaches the box it came from,
        // the KeyUp the box that has the focus when the key comes up.
        d->show();
        d->setKeyPreview(true);
        d->Text1.setFocus();
        watch(*d, d->Text1);
        watch(*d, d->Text2);
        d->onKeyDown = [&](int& code, int&) {
            if (code == KeyReturn)
                d->moveFocusInTabOrder(true);
        };
        d->pressKey(KeyReturn);
        QCOMPARE(d->log, QStringList({"Text1.LostFocus", "Text2.GotFocus", "Text1.KeyDown 13 0", "Text1.KeyPress 13",
                                      "Text2.KeyUp 13"}));
        QCOMPARE(d->Text1.text(), QString());
    }

    void imeCommitGivesOneKeyPressPerCharacter() {
        d->show();
        d->Text1.setFocus();
        watch(*d, d->Text1);
        d->commitText(QStringLiteral("日本ｱ"));
        const int nichi = platform::text::cp932Code(QChar(u'日')) - 0x10000;
        const int hon = platform::text::cp932Code(QChar(u'本')) - 0x10000;
        QCOMPARE(d->log, QStringList({QStringLiteral("Text1.KeyPress %1").arg(nichi), "Text1.Change 日",
                                      QStringLiteral("Text1.KeyPress %1").arg(hon), "Text1.Change 日本",
                                      "Text1.KeyPress 177", "Text1.Change 日本ｱ"}));
        QCOMPARE(nichi, 0x93FA - 0x10000);
        QCOMPARE(keyAsciiOf(u'A'), 65);
    }

    // Ctrl+Z after an edit: the box's text and selection before it, set as a text is set (one Change); a second
    // Ctrl+Z takes the undo back. A run of typed or committed characters, or of erasures, is one edit.
    void undoTakesBackTheLastEdit_data() {
        QTest::addColumn<Edits>("edit");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("undone");
        QTest::addColumn<QList<int>>("selection"); // start and length after the undo
        QTest::addColumn<QList<int>>("again");     // start and length after the second undo
        QTest::newRow("keyed text") << Edits([](Dialog& d) { d.typeText(QStringLiteral("abc")); })
                                    << QStringLiteral("abc") << QString() << QList<int>{0, 0} << QList<int>{3, 0};
        QTest::newRow("a run broken by a move of the caret") << Edits([](Dialog& d) {
            d.typeText(QStringLiteral("ab"));
            d.pressKey(KeyLeft);
            d.typeText(QStringLiteral("XY"));
        }) << QStringLiteral("aXYb") << QStringLiteral("ab") << QList<int>{1, 0}
                                                             << QList<int>{3, 0};
        QTest::newRow("a selection replaced by a keystroke") << Edits([](Dialog& d) {
            d.Text1.setText(QStringLiteral("0"));
            d.Text1.setSelLength(1);
            d.typeText(QStringLiteral("5"));
        }) << QStringLiteral("5") << QStringLiteral("0") << QList<int>{0, 1}
                                                             << QList<int>{1, 0};
        QTest::newRow("a selection replaced by a commit") << Edits([](Dialog& d) {
            d.Text1.setText(QStringLiteral("0.00"));
            d.Text1.setSelLength(4);
            d.commitText(QStringLiteral("２５０"));
        }) << QStringLiteral("２５０") << QStringLiteral("0.00")
                                                          << QList<int>{0, 4} << QList<int>{3, 0};
        QTest::newRow("a run of Backspace") << Edits([](Dialog& d) {
            d.typeText(QStringLiteral("abcd"));
            d.pressKey(KeyBack);
            d.pressKey(KeyBack);
        }) << QStringLiteral("ab") << QStringLiteral("abcd")
                                            << QList<int>{4, 0} << QList<int>{2, 0};
        QTest::newRow("Delete after keys") << Edits([](Dialog& d) {
            d.typeText(QStringLiteral("abc"));
            d.pressKey(KeyHome);
            d.pressKey(KeyDelete);
        }) << QStringLiteral("bc") << QStringLiteral("abc")
                                           << QList<int>{0, 0} << QList<int>{0, 0};
        // The box's own Change answering the keys (a cut, a case) is part of the edit, not a text of its own.
        QTest::newRow("keys the box's Change answers") << Edits([](Dialog& d) {
            d.Text1.onChange = [&d] {
                const int caret = d.Text1.selStart();
                d.Text1.setText(d.Text1.text().toUpper());
                d.Text1.setSelStart(caret);
            };
            d.typeText(QStringLiteral("ab"));
        }) << QStringLiteral("AB") << QString() << QList<int>{0, 0}
                                                       << QList<int>{2, 0};
    }
    void undoTakesBackTheLastEdit() {
        QFETCH(Edits, edit);
        QFETCH(QString, edited);
        QFETCH(QString, undone);
        QFETCH(QList<int>, selection);
        QFETCH(QList<int>, again);
        d->show();
        d->Text1.setFocus();
        edit(*d);
        QCOMPARE(d->Text1.text(), edited);
        QStringList changes;
        d->Text1.onChange = [&] { changes << d->Text1.text(); };
        d->pressKey(KeyA + 25, CtrlKey);
        QCOMPARE(d->Text1.text(), undone);
        QCOMPARE(QList<int>({d->Text1.selStart(), d->Text1.selLength()}), selection);
        QCOMPARE(changes, QStringList{undone});
        d->pressKey(KeyA + 25, CtrlKey);
        QCOMPARE(d->Text1.text(), edited);
        QCOMPARE(QList<int>({d->Text1.selStart(), d->Text1.selLength()}), again);
        QCOMPARE(changes, QStringList({undone, edited}));
    }

    // The undo is a key of the box: KeyDown, KeyPress 26, the Change of the text it sets, KeyUp; a KeyPress that
    // discards the key keeps the text. A text the program sets is the box's own: the undo goes back no further.
    void undoAsAKey() {
        d->show();
        d->Text1.setFocus();
        d->typeText(QStringLiteral("ab"));
        watch(*d, d->Text1);
        d->Text1.onKeyPress = [&](int& ascii) {
            d->record(QStringLiteral("Text1.KeyPress %1").arg(ascii));
            if (d->Text1.locked())
                ascii = 0;
        };
        d->Text1.setLocked(false);
        d->pressKey(KeyA + 25, CtrlKey);
        QCOMPARE(d->log, QStringList({"Text1.KeyDown 90 2", "Text1.KeyPress 26", "Text1.Change ", "Text1.KeyUp 90"}));
        d->pressKey(KeyA + 25, CtrlKey);
        QCOMPARE(d->Text1.text(), QStringLiteral("ab"));
        d->log.clear();
        d->Text1.setLocked(true);
        d->pressKey(KeyA + 25, CtrlKey);
        QCOMPARE(d->log, QStringList({"Text1.KeyDown 90 2", "Text1.KeyPress 26", "Text1.KeyUp 90"}));
        QCOMPARE(d->Text1.text(), QStringLiteral("ab"));
        d->Text1.setLocked(false);

        d->Text1.setText(QStringLiteral("250.00"));
        d->log.clear();
        d->pressKey(KeyA + 25, CtrlKey);
        QCOMPARE(d->Text1.text(), QStringLiteral("250.00"));
        QCOMPARE(d->log.filter(QStringLiteral("Change")), QStringList());
        // Another box's undo is its own.
        d->Text2.setFocus();
        d->typeText(QStringLiteral("x"));
        d->Text1.setFocus();
        d->pressKey(KeyA + 25, CtrlKey);
        QCOMPARE(d->Text1.text(), QStringLiteral("250.00"));
        QCOMPARE(d->Text2.text(), QStringLiteral("x"));
    }

    // Every write of the program ends the box's undo, whatever text it writes: an equal one, one cut to the box's
    // MaxLength that comes out equal, another one, the selection's, and a write its caller leaves out as the box shows
    // the text already (endUndoHistory). Only the box's own Change answering the user's edit keeps it; the box tells
    // that Change from the program's (userEditing). After a write of the program Ctrl+Z does nothing, raising no
    // Change.
    void programWritesEndTheUndo_data() {
        QTest::addColumn<Edits>("write");
        QTest::addColumn<QString>("written");     // the text after the write
        QTest::addColumn<QStringList>("changes"); // the Change events the write raised, whose edit they answer
        QTest::addColumn<QString>("undone");      // the text after Ctrl+Z
        QTest::newRow("an equal text") << Edits([](Dialog& d) { d.Text1.setText(QStringLiteral("abc")); })
                                       << QStringLiteral("abc") << QStringList() << QStringLiteral("abc");
        QTest::newRow("an equal text once cut to MaxLength") << Edits([](Dialog& d) {
            d.Text1.setMaxLength(3);
            d.Text1.setText(QStringLiteral("abcdef"));
        }) << QStringLiteral("abc") << QStringList() << QStringLiteral("abc");
        QTest::newRow("another text") << Edits([](Dialog& d) { d.Text1.setText(QStringLiteral("xyz")); })
                                      << QStringLiteral("xyz") << QStringList{"program"} << QStringLiteral("xyz");
        QTest::newRow("an equal selected text") << Edits([](Dialog& d) {
            d.Text1.setSelStart(1);
            d.Text1.setSelLength(1);
            d.Text1.setSelText(QStringLiteral("b"));
        }) << QStringLiteral("abc") << QStringList()
                                                << QStringLiteral("abc");
        QTest::newRow("a write left out") << Edits([](Dialog& d) { d.Text1.endUndoHistory(); }) << QStringLiteral("abc")
                                          << QStringList() << QStringLiteral("abc");
        // The keys go on with the run of "abc": the undo takes back both.
        QTest::newRow("the equal text the keys' own Change writes") << Edits([](Dialog& d) {
            d.Text1.onChange = [&d] {
                d.record(d.Text1.userEditing() ? QStringLiteral("user") : QStringLiteral("program"));
                d.Text1.setText(d.Text1.text());
                d.Text1.endUndoHistory();
            };
            d.typeText(QStringLiteral("d"));
        }) << QStringLiteral("abcd") << QStringList{"user"} << QString();
    }
    void programWritesEndTheUndo() {
        QFETCH(Edits, write);
        QFETCH(QString, written);
        QFETCH(QStringList, changes);
        QFETCH(QString, undone);
        d->show();
        d->Text1.setFocus();
        d->typeText(QStringLiteral("abc"));
        d->Text1.onChange = [&] {
            d->record(d->Text1.userEditing() ? QStringLiteral("user") : QStringLiteral("program"));
        };
        write(*d);
        QCOMPARE(d->Text1.text(), written);
        QCOMPARE(d->log, changes);
        QVERIFY(!d->Text1.userEditing());
        d->log.clear();
        d->Text1.onChange = [&] { d->record(d->Text1.text()); };
        d->pressKey(KeyA + 25, CtrlKey);
        QCOMPARE(d->Text1.text(), undone);
        QCOMPARE(d->log, undone == written ? QStringList() : QStringList{undone});
    }

    void lockedBoxesRaiseEventsButKeepText() {
        d->show();
        d->Text1.setFocus();
        d->Text1.setText(QStringLiteral("keep"));
        d->Text1.setLocked(true);
        watch(*d, d->Text1);
        d->typeText(QStringLiteral("x"));
        d->pressKey(KeyBack);
        d->pressKey(KeyDelete);
        QCOMPARE(d->Text1.text(), QStringLiteral("keep"));
        QCOMPARE(d->log.filter(QStringLiteral("KeyPress")).size(), 2);
        QCOMPARE(d->log.filter(QStringLiteral("Change")).size(), 0);
    }

    void maxLengthRefusesTypedBytes() {
        d->show();
        d->Text1.setFocus();
        d->Text1.setMaxLength(5);
        d->typeText(QStringLiteral("ab"));
        d->commitText(QStringLiteral("日本語"));
        QCOMPARE(d->Text1.text(), QStringLiteral("ab日"));
        d->typeText(QStringLiteral("c"));
        QCOMPARE(d->Text1.text(), QStringLiteral("ab日c"));
        d->typeText(QStringLiteral("d"));
        QCOMPARE(d->Text1.text(), QStringLiteral("ab日c"));
        // A selection makes room.
        d->Text1.setSelStart(0);
        d->Text1.setSelLength(2);
        d->commitText(QStringLiteral("語"));
        QCOMPARE(d->Text1.text(), QStringLiteral("語日c"));
    }

    void editingKeys() {
        d->show();
        d->Text1.setFocus();
        d->typeText(QStringLiteral("abcd"));
        d->pressKey(KeyBack);
        QCOMPARE(d->Text1.text(), QStringLiteral("abc"));
        d->pressKey(KeyHome);
        d->pressKey(KeyDelete);
        QCOMPARE(d->Text1.text(), QStringLiteral("bc"));
        d->pressKey(KeyEnd, ShiftKey);
        QCOMPARE(d->Text1.selStart(), 0);
        QCOMPARE(d->Text1.selLength(), 2);
        d->typeText(QStringLiteral("Z"));
        QCOMPARE(d->Text1.text(), QStringLiteral("Z"));
        d->pressKey(KeyLeft);
        d->typeText(QStringLiteral("Y"));
        QCOMPARE(d->Text1.text(), QStringLiteral("YZ"));
        d->typeText(QStringLiteral("\b\b12\t"));
        QCOMPARE(d->Text1.text(), QStringLiteral("12Z"));
        QCOMPARE(d->activeControl(), &d->Text2);
    }

    void multiLineEnter() {
        d->Text2.setMultiLine(true);
        d->show();
        d->Text2.setMultiLine(true);
        d->Text2.setFocus();
        d->typeText(QStringLiteral("a"));
        d->pressKey(KeyReturn);
        d->typeText(QStringLiteral("b"));
        QCOMPARE(d->Text2.text(), QStringLiteral("a\r\nb"));
        d->Text1.setFocus();
        d->pressKey(KeyReturn);
        QCOMPARE(d->Text1.text(), QString());
    }

    void multiLineArrowsMoveBetweenLines() {
        d->Text2.setMultiLine(true);
        d->show();
        d->Text2.setMultiLine(true);
        d->Text2.setText(QStringLiteral("abcd\r\nxy\r\n123"));
        d->Text2.setFocus();
        d->Text2.setSelStart(3); // line 0, column 3
        d->pressKey(KeyDown);
        QCOMPARE(d->Text2.selStart(), 8); // the end of the shorter line 1
        d->pressKey(KeyDown);
        QCOMPARE(d->Text2.selStart(), 12); // line 2, column 2
        d->pressKey(KeyDown);
        QCOMPARE(d->Text2.selStart(), 12);
        d->pressKey(KeyUp, ShiftKey);
        QCOMPARE(d->Text2.selStart(), 8);
        QCOMPARE(d->Text2.selLength(), 4);
        d->Text2.setSelStart(8); // line 1, column 2
        d->pressKey(KeyUp);
        d->typeText(QStringLiteral("Z"));
        QCOMPARE(d->Text2.text(), QStringLiteral("abZcd\r\nxy\r\n123"));
        // A single-line box keeps its caret.
        d->Text1.setText(QStringLiteral("abc"));
        d->Text1.setFocus();
        d->Text1.setSelStart(2);
        d->pressKey(KeyUp);
        QCOMPARE(d->Text1.selStart(), 2);
    }

    void defaultAndCancelButtons() {
        d->show();
        d->Cmd_OK.setDefault(true);
        d->Cmd_Cancel.setCancel(true);
        d->Text1.setFocus();
        watch(*d, d->Text1);
        d->setKeyPreview(true);
        int formKeys = 0;
        d->onKeyDown = [&](int&, int&) { ++formKeys; };
        QStringList clicks;
        d->Cmd_OK.onClick = [&] { clicks << "OK"; };
        d->Cmd_Cancel.onClick = [&] { clicks << "Cancel"; };
        d->pressKey(KeyReturn);
        d->pressKey(KeyEscape);
        QCOMPARE(clicks, QStringList({"OK", "Cancel"}));
        // The buttons take the keys going down; coming up they reach the focused box.
        QCOMPARE(d->log, QStringList({"Text1.KeyUp 13", "Text1.KeyUp 27"}));
        QCOMPARE(formKeys, 0);
        QCOMPARE(d->activeControl(), &d->Text1); // the default button does not take the focus
        // Only one default button per form.
        d->Cmd_Cancel.setDefault(true);
        QVERIFY(!d->Cmd_OK.isDefault());
        // A disabled cancel button leaves Esc to the controls.
        d->Cmd_Cancel.setCancel(true);
        d->Cmd_Cancel.setEnabled(false);
        d->pressKey(KeyEscape);
        QCOMPARE(formKeys, 1);
        QCOMPARE(d->log.filter(QStringLiteral("KeyPress 27")).size(), 1);
    }

    void enterAndSpaceOnAFocusedButton() {
        d->show();
        int clicks = 0;
        d->Cmd_OK.onClick = [&] { ++clicks; };
        d->Cmd_OK.setFocus();
        d->pressKey(KeyReturn);
        d->pressKey(KeySpace);
        QCOMPARE(clicks, 2);
        d->Chk1.setFocus();
        d->pressKey(KeySpace);
        QCOMPARE(d->Chk1.value(), 1);
    }

    void tabIndexShiftsTheOthers() {
        d->load();
        // Creation order is the design tab order.
        QCOMPARE(d->Lbl_Name.tabIndex(), 0);
        QCOMPARE(d->Chk1.tabIndex(), 9);
        d->Chk1.setTabIndex(0);
        QCOMPARE(d->Chk1.tabIndex(), 0);
        QCOMPARE(d->Lbl_Name.tabIndex(), 1);
        QCOMPARE(d->Cmd_Cancel.tabIndex(), 9);
        // Moving back: the controls in between move one place forward.
        d->Chk1.setTabIndex(5);
        QCOMPARE(d->Lbl_Name.tabIndex(), 0);
        QCOMPARE(d->Txt_Hidden.tabIndex(), 4);
        QCOMPARE(d->Chk1.tabIndex(), 5);
        QCOMPARE(d->Text1.tabIndex(), 6);
        d->Chk1.setTabIndex(99); // past the end: last
        QCOMPARE(d->Chk1.tabIndex(), 9);
        QCOMPARE(errorOf([&] { d->Chk1.setTabIndex(-1); }), 380);
        // Numbering a sequence from 0 upward leaves exactly that sequence in front.
        int counter = 0;
        for (Control* c : std::initializer_list<Control*>{&d->Cmd_OK, &d->Text2, &d->Lbl_Name, &d->Text1})
            c->setTabIndex(counter++);
        QCOMPARE(d->Cmd_OK.tabIndex(), 0);
        QCOMPARE(d->Text2.tabIndex(), 1);
        QCOMPARE(d->Lbl_Name.tabIndex(), 2);
        QCOMPARE(d->Text1.tabIndex(), 3);
        QCOMPARE(d->Cmb_Denpyou.tabIndex(), 4); // the others keep their order behind
        QCOMPARE(static_cast<int>(d->tabChain().size()), 10);
    }

    void unnumberedControlsEndUpBehind() {
        // A window numbers its controls from 0; the controls it leaves out follow every numbered one.
        Form w(QStringLiteral("Form1"));
        Frame frame(&w, QStringLiteral("Frm_Head1"));
        ControlArray<TextBox> boxes(&frame, QStringLiteral("Txt_Head1_6"), 300);
        Label label(&w, QStringLiteral("Lbl_Dummy"));
        w.load();
        int counter = 0;
        frame.setTabIndex(counter++);
        boxes(1).setTabIndex(counter++);
        boxes(0).setTabIndex(counter++);
        for (int i = 2; i < 300; i += 2) // every other box, as with hidden data boxes
            boxes(i).setTabIndex(counter++);
        QCOMPARE(frame.tabIndex(), 0);
        QCOMPARE(boxes(1).tabIndex(), 1);
        QCOMPARE(boxes(0).tabIndex(), 2);
        QCOMPARE(boxes(298).tabIndex(), counter - 1);
        // The rest keep their design order behind the numbered ones.
        QCOMPARE(boxes(3).tabIndex(), counter);
        QCOMPARE(boxes(5).tabIndex(), counter + 1);
        QCOMPARE(label.tabIndex(), 301);
        w.show();
        boxes(298).setFocus();
        w.pressKey(KeyTab);
        QCOMPARE(w.activeControl(), &boxes(3));
    }

    void tabWalksTheChain() {
        d->show();
        d->Txt_Hidden.setVisible(false);
        d->Text2.setTabStop(false);
        d->Cmb_Denpyou.setEnabled(false);
        d->Text1.setFocus();
        QStringList walk;
        for (int i = 0; i < 5; ++i) {
            d->pressKey(KeyTab);
            walk << d->activeControl()->name();
        }
        QCOMPARE(walk, QStringList({"Cmd_OK", "Cmd_Cancel", "Chk1", "Txt_FontSize", "Text1"}));
        d->pressKey(KeyTab, ShiftKey);
        QCOMPARE(d->activeControl(), &d->Txt_FontSize);
    }

    void tabFromNoFocusStartsAtAnEnd() {
        d->load();
        d->setEnabled(false);
        d->show();
        QCOMPARE(d->activeControl(), nullptr);
        d->setEnabled(true);
        d->pressKey(KeyTab, ShiftKey);
        QCOMPARE(d->activeControl(), &d->Chk1);
    }

    void firstFocusFollowsTabOrder() {
        d->load();
        d->Text2.setTabIndex(0);
        d->show();
        QCOMPARE(d->activeControl(), &d->Text2);
    }

    void accessKeys() {
        d->show();
        d->Text1.setFocus();
        int clicks = 0;
        d->Cmd_OK.onClick = [&] { ++clicks; };
        d->pressKey(KeyA, AltKey); // the label's access key: the next control that can take the focus
        QCOMPARE(d->activeControl(), &d->Cmb_Denpyou);
        d->pressKey(KeyA + ('O' - 'A'), AltKey);
        QCOMPARE(clicks, 1);
        QCOMPARE(d->activeControl(), &d->Cmd_OK);
        d->pressKey(KeyA + ('K' - 'A'), AltKey);
        QCOMPARE(d->Chk1.value(), 1);
        QCOMPARE(d->activeControl(), &d->Chk1);
    }

    void sharedAccessKeyMovesBetweenItsControls() {
        // Two captions with the same access key: the key moves the focus from one to the other and clicks
        // nothing.
        d->show();
        d->Cmd_Cancel.setCaption(QStringLiteral("キャンセル(&A)"));
        int clicks = 0;
        d->Cmd_Cancel.onClick = [&] { ++clicks; };
        d->Text1.setFocus();
        QStringList walk;
        for (int i = 0; i < 3; ++i) {
            d->pressKey(KeyA, AltKey);
            walk << d->activeControl()->name();
        }
        QCOMPARE(walk, QStringList({"Cmd_Cancel", "Cmb_Denpyou", "Cmd_Cancel"}));
        QCOMPARE(clicks, 0);
        // Alone again, the key clicks the button.
        d->Lbl_Name.setCaption(QStringLiteral("伝票種類:"));
        d->Text1.setFocus();
        d->pressKey(KeyA, AltKey);
        QCOMPARE(clicks, 1);
    }

    void listKeysClick() {
        d->show();
        ComboBox& c = d->Cmb_Denpyou;
        c.addItem(QStringLiteral("統一伝票E様式"));
        c.addItem(QStringLiteral("百貨店"));
        c.setFocus();
        int clicks = 0;
        c.onClick = [&] { ++clicks; };
        d->pressKey(KeyDown);
        QCOMPARE(c.listIndex(), 0);
        d->pressKey(KeyDown);
        d->pressKey(KeyDown);
        QCOMPARE(c.listIndex(), 1);
        QCOMPARE(clicks, 2);
        d->pressKey(KeyUp);
        QCOMPARE(c.listIndex(), 0);
        QCOMPARE(clicks, 3);
    }

    // KeyUp is an event of its own: it reaches the control that has the focus when the key comes up, which
    // after Tab, Enter or a focus move from KeyDown is not the one that saw the key go down.
    void keyUpReachesTheControlFocusedAtRelease() {
        d->show();
        d->setKeyPreview(true);
        d->Text1.setFocus();
        watch(*d, d->Text1);
        watch(*d, d->Text2);
        d->onKeyUp = [&](int& code, int&) { d->record(QStringLiteral("Form.KeyUp %1").arg(code)); };
        d->pressKey(KeyTab);
        QCOMPARE(d->log, QStringList({"Text1.LostFocus", "Text2.GotFocus", "Form.KeyUp 9", "Text2.KeyUp 9"}));
        // The halves as the views deliver them: the focus moves again between the key going down and up.
        d->log.clear();
        d->Text1.setFocus();
        d->Text1.onKeyDown = [&](int& code, int&) {
            d->record(QStringLiteral("Text1.KeyDown %1").arg(code));
            if (code == KeyReturn)
                d->Text2.setFocus();
        };
        d->log.clear();
        d->keyDown(KeyReturn, 0, KeyReturn);
        QCOMPARE(d->log, QStringList({"Text1.KeyDown 13", "Text1.LostFocus", "Text2.GotFocus", "Text1.KeyPress 13"}));
        d->log.clear();
        d->Txt_FontSize.setFocus();
        d->Txt_FontSize.onKeyUp = [&](int& code, int&) {
            d->record(QStringLiteral("Txt_FontSize.KeyUp %1").arg(code));
        };
        d->keyUp(KeyReturn, 0);
        QCOMPARE(d->log, QStringList({"Text2.LostFocus", "Form.KeyUp 13", "Txt_FontSize.KeyUp 13"}));
        // The form's KeyUp can swallow it; a key coming up with no usable control focused reaches the form.
        d->log.clear();
        d->onKeyUp = [&](int& code, int&) {
            d->record(QStringLiteral("Form.KeyUp %1").arg(code));
            code = 0;
        };
        d->keyUp(KeyF1, 0);
        QCOMPARE(d->log, QStringList({"Form.KeyUp 112"}));
        d->log.clear();
        d->Txt_FontSize.setEnabled(false);
        d->keyUp(KeyF1 + 1, ShiftKey);
        QCOMPARE(d->log, QStringList({"Form.KeyUp 113"}));
        // A form that is not shown sees no key come up.
        d->hide();
        d->log.clear();
        d->keyUp(KeyF1, 0);
        QVERIFY(d->log.isEmpty());
    }

    void keysOfADisabledFocusedControlGoToTheForm() {
        d->show();
        d->Text1.setFocus();
        watch(*d, d->Text1);
        QStringList formKeys;
        d->onKeyDown = [&](int& code, int&) { formKeys << QString::number(code); };
        d->Text1.setEnabled(false);
        d->typeText(QStringLiteral("a"));
        d->pressKey(KeyF1 + 1);
        QVERIFY(d->log.isEmpty());
        QCOMPARE(formKeys, QStringList({"65", "113"}));
        QCOMPARE(d->Text1.text(), QString());
    }

    void keysGoNowhereOnAHiddenForm() {
        d->load();
        d->onKeyDown = [](int&, int&) { QFAIL("no key on a hidden form"); };
        d->pressKey(KeyF1);
    }

private:
    std::unique_ptr<Dialog> d;
};

QTEST_GUILESS_MAIN(TestUiFocusKeys)
#include "test_ui_focus_keys.moc"

// The keys a text box takes and its clipboard: what a typed key edits, the caret's moves, Ctrl+C, Ctrl+V and Ctrl+X
// with the desktop clipboard, and the undo of Ctrl+Z.
#include "platform/text/cp932.h"
#include "platform/ui/controls.h"
#include "platform/ui/keys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform::ui {

// Without a QGuiApplication there is no clipboard and nothing is pasted. A multi-line box takes
// the text as it is. One that pastes whole loses only one trailing line end, so "12\r\n" gives
// "12". Any other box keeps only what comes before the first CR or LF, so "12\r\n34" gives "12".
QString TextBox::clipboardText() const {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QString();
    QString pasted = QGuiApplication::clipboard()->text();
    if (multiLine_)
        return pasted;
    if (pastesWhole_) {
        if (pasted.endsWith(u'\n'))
            pasted.chop(1);
        if (pasted.endsWith(u'\r'))
            pasted.chop(1);
        return pasted;
    }
    const qsizetype lineEnd = pasted.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (lineEnd >= 0)
        pasted.truncate(lineEnd);
    return pasted;
}

// The state before a run is saved in undo_ only when a new run starts, so that Ctrl+Z takes back a
// whole run of edits of one kind; three Backspaces in a row, for example, undo in one step.
void TextBox::userEdit(Edit kind, int start, int length, const QString& with) {
    // A run goes on where its last edit left the box: the same text, the caret where it was, nothing selected, and
    // the caret not moved meanwhile (a move ends the run).
    const bool goesOn = kind != Edit::Own && kind == run_ && selLength_ == 0 && selStart_ == runCaret_ &&
                        text_.size() == runText_.size() && text_ == runText_;
    if (!goesOn)
        undo_ = Kept{text_, selStart_, selLength_};
    // userEdits_ stays raised while the text is replaced, so that endUndoHistory, if it is called
    // meanwhile, keeps the undo state. The guard lowers the count again even when replaceRange
    // throws.
    ++userEdits_;
    const auto done = qScopeGuard([this] { --userEdits_; });
    replaceRange(start, length, with);
    // The state the run leaves is noted so that the next edit can tell whether it carries the run
    // on.
    run_ = kind;
    runText_ = text_;
    runCaret_ = selStart_;
}

// Undo state is dropped only for changes made outside a user edit or an undo.
void TextBox::endUndoHistory() {
    if (userEdits_ == 0)
        forgetUndo();
}

void TextBox::forgetUndo() {
    undo_.reset();
    run_ = Edit::Own;
    runText_.clear();
    runCaret_ = -1;
}

void TextBox::undo() {
    if (!undo_ || locked_)
        return;
    // The kept state and the current one trade places, so a second Ctrl+Z takes back the first.
    const Kept back = std::exchange(*undo_, Kept{text_, selStart_, selLength_});
    // An undo ends any run: the next edit starts a new one and saves the state it finds.
    run_ = Edit::Own;
    const bool changed = back.text != text_;
    text_ = back.text;
    const int length = static_cast<int>(text_.size());
    // The kept selection is clamped into the restored text. Start 5 and length 3 in a text of 6
    // units gives start 5, length 1.
    selStart_ = std::clamp(back.selStart, 0, length);
    selLength_ = std::clamp(back.selLength, 0, length - selStart_);
    // When only the selection differs, no change event is raised.
    if (!changed) {
        notify(Prop::Selection);
        return;
    }
    // The restored text is reported as the user's change, under userEdits_ like an edit.
    ++userEdits_;
    const auto done = qScopeGuard([this] { --userEdits_; });
    notify(Prop::Text);
    onChange();
}

void TextBox::handleChar(int keyAscii) {
    if (keyAscii == KeyBack) {
        if (locked_)
            return;
        if (selLength_ > 0) {
            userEdit(Edit::Erasing, selStart_, selLength_, QString());
        } else if (selStart_ > 0) {
            // A surrogate pair before the caret is erased whole. In "a" followed by one emoji
            // (three UTF-16 units), Backspace at caret 3 removes units 1 and 2.
            const bool pair =
                selStart_ >= 2 && text_[selStart_ - 1].isLowSurrogate() && text_[selStart_ - 2].isHighSurrogate();
            const int n = pair ? 2 : 1;
            userEdit(Edit::Erasing, selStart_ - n, n, QString());
        }
        return;
    }
    if (keyAscii == KeyAsciiUndo) {
        undo();
        return;
    }
    // Enter types CR LF in a multi-line box and is ignored in a single-line one.
    if (keyAscii == KeyReturn) {
        if (multiLine_)
            typeCharacter(QStringLiteral("\r\n"));
        return;
    }
    // Ctrl+C, Ctrl+V and Ctrl+X work with the desktop clipboard when there is one.
    if (keyAscii == 3 || keyAscii == 22 || keyAscii == 24) {
        QClipboard* clipboard =
            qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
        if (!clipboard)
            return;
        if (keyAscii == 22) {
            userReplaceSelection(clipboardText());
            return;
        }
        // Nothing reaches the clipboard from a box that masks its text with a password character.
        if (selLength_ > 0 && passwordChar_.isEmpty())
            clipboard->setText(selText());
        if (keyAscii == 24)
            userReplaceSelection(QString());
        return;
    }
    // Other control codes are dropped. Negative codes are not filtered here and go on to the CP932
    // conversion.
    if (keyAscii >= 0 && (keyAscii < 32 || keyAscii == 127))
        return;
    typeCharacter(text::fromCp932Code(keyAscii));
}

// The caret is taken to sit at the end of the selection and the anchor at its start. place() moves
// the caret, keeps the anchor while Shift extends, and stores the span between them. For example,
// start 2 and length 3 with Shift+Left gives anchor 2 and caret 5 to 4, so start 2, length 2. Each
// move ends any undo run.
void TextBox::handleKeyDown(int keyCode, int shift) {
    const int length = static_cast<int>(text_.size());
    const bool extend = (shift & ShiftKey) != 0;
    int anchor = selStart_;
    int caret = selStart_ + selLength_;
    auto place = [&](int newCaret) {
        newCaret = std::clamp(newCaret, 0, length);
        if (!extend)
            anchor = newCaret;
        selStart_ = std::min(anchor, newCaret);
        selLength_ = std::abs(newCaret - anchor);
        run_ = Edit::Own;
        notify(Prop::Selection);
    };
    // Ctrl+A selects everything, but not while Alt is held too.
    if (keyCode == KeyA && (shift & (CtrlKey | AltKey)) == CtrlKey) {
        selStart_ = 0;
        selLength_ = length;
        run_ = Edit::Own;
        notify(Prop::Selection);
        return;
    }
    switch (keyCode) {
    case KeyDelete:
        // The unit after the caret is erased, or both units of a surrogate pair when it starts
        // one.
        if (locked_)
            return;
        if (selLength_ > 0)
            userEdit(Edit::Erasing, selStart_, selLength_, QString());
        else if (selStart_ < length)
            userEdit(Edit::Erasing, selStart_, text_[selStart_].isHighSurrogate() ? 2 : 1, QString());
        return;
    case KeyLeft:
        // Without Shift, Left and Right on a selection collapse it to its start or end. Otherwise
        // the caret moves one UTF-16 unit.
        place(selLength_ > 0 && !extend ? selStart_ : caret - 1);
        return;
    case KeyRight:
        place(selLength_ > 0 && !extend ? selStart_ + selLength_ : caret + 1);
        return;
    case KeyHome:
        place(0);
        return;
    case KeyEnd:
        place(length);
        return;
    case KeyUp:
    case KeyDown: {
        // A multi-line box moves between its lines, to the same column or the end of a shorter line.
        if (!multiLine_)
            return;
        const QString lineBreak = QStringLiteral("\r\n");
        // Lines end in CR LF. The search starts at caret − 2 so that only a break ending at or
        // before the caret counts. In "ab\r\ncd" with the caret at 6, before is 2, lineStart 4 and
        // column 2; Up then gives aboveStart 0 and caret min(2, 2) = 2.
        const int before = caret >= 2 ? static_cast<int>(text_.lastIndexOf(lineBreak, caret - 2)) : -1;
        const int lineStart = before < 0 ? 0 : before + 2;
        const int column = caret - lineStart;
        if (keyCode == KeyUp) {
            // Up on the first line and Down on the last leave the caret where it is.
            if (before < 0)
                return;
            const int above = before >= 2 ? static_cast<int>(text_.lastIndexOf(lineBreak, before - 2)) : -1;
            const int aboveStart = above < 0 ? 0 : above + 2;
            place(aboveStart + std::min(column, before - aboveStart));
        } else {
            // In "ab\r\ncd" with the caret at 1, after is 2 and belowStart 4. There is no later
            // break, so belowEnd is the length, 6, and the caret goes to 4 + min(1, 2) = 5.
            const int after = static_cast<int>(text_.indexOf(lineBreak, caret));
            if (after < 0)
                return;
            const int belowStart = after + 2;
            const int belowEnd = static_cast<int>(text_.indexOf(lineBreak, belowStart));
            place(belowStart + std::min(column, (belowEnd < 0 ? length : belowEnd) - belowStart));
        }
        return;
    }
    default:
        return;
    }
}

} // namespace platform::ui

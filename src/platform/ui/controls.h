#pragma once

#include "platform/text/typed_marks.h"
#include "platform/ui/control.h"
#include "platform/ui/menus.h"

#include <QStringList>
#include <optional>

namespace platform::ui {

enum Alignment : int { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

// A container with a caption and a border.
class Frame : public Control {
public:
    Frame(Control* container, const QString& name, int index = -1);
    QString caption() const override { return caption_; }
    void setCaption(const QString& caption) override;
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    int appearance() const { return appearance_; }
    void setAppearance(int appearance);

protected:
    void resetState() override;

private:
    QString caption_;
    int borderStyle_ = 1;
    int appearance_ = 1;
};

// AutoSize: the label takes the size of its caption as it shows (every line at the label's font, and the
// border), keeping its Left and Top; with WordWrap as well it keeps its Width and takes the height of the
// wrapped lines. It sizes itself again whenever the caption, the font, the border or WordWrap changes.
class Label : public Control {
public:
    Label(Control* container, const QString& name, int index = -1);
    QString caption() const override { return caption_; }
    void setCaption(const QString& caption) override;
    int alignment() const { return alignment_; }
    void setAlignment(int alignment);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    void setWidth(double twips) override;
    int backStyle() const { return backStyle_; } // 0 transparent, 1 opaque
    void setBackStyle(int style);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    bool useMnemonic() const { return useMnemonic_; }
    void setUseMnemonic(bool on);
    // The caption as the label shows it (without the "&" markers when UseMnemonic is on).
    QString shownCaption() const;

protected:
    void resetState() override;
    void fontChanged() override;

private:
    void fitToCaption();
    QString caption_;
    int alignment_ = AlignLeft;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    int backStyle_ = 1;
    int borderStyle_ = 0;
    bool useMnemonic_ = true;
};

// An entry box. Text assignments raise Change inside the setter when the text really changes.
// MaxLength counts bytes of the CP932 form (0: no limit), for typed text and for assignments alike.
class TextBox : public Control {
public:
    TextBox(Control* container, const QString& name, int index = -1);
    bool isFocusable() const override { return true; }

    QString text() const override { return text_; }
    // The same text without a copy, for callers that read it at once.
    const QString& shownText() const { return text_; }
    void setText(const QString& text) override;
    int maxLength() const { return maxLength_; }
    void setMaxLength(int bytes);
    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool on);
    // A one-line box takes a paste up to its first line break; one that takes it whole keeps its tabs and line
    // breaks, for the box's reading to refuse them by name (a spreadsheet's row or a cell of two lines): only the
    // line end that ends the copied text is left out, being the copy's and not the value's.
    bool pastesWhole() const { return pastesWhole_; }
    void setPastesWhole(bool on) { pastesWhole_ = on; }
    // What Ctrl+V puts into the box from the desktop clipboard, as the box takes a paste; empty without a clipboard.
    QString clipboardText() const;
    int scrollBars() const { return scrollBars_; }
    void setScrollBars(int bars);
    int alignment() const { return alignment_; }
    void setAlignment(int alignment);
    bool locked() const { return locked_; }
    void setLocked(bool on);
    // IMEMode: 0 no control, 1 on, 2 off, 3 disable, 4 hiragana, 5 katakana, 6 half-width katakana, ...
    int imeMode() const { return imeMode_; }
    void setImeMode(int mode);
    int appearance() const { return appearance_; } // 0 flat, 1 3-D
    void setAppearance(int appearance);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    QString passwordChar() const { return passwordChar_; }
    void setPasswordChar(const QString& ch);
    // OLEDropMode 1 accepts files dropped from the desktop (onFileDrop).
    int oleDropMode() const { return oleDropMode_; }
    void setOleDropMode(int mode) { oleDropMode_ = mode; }

    int selStart() const { return selStart_; }
    void setSelStart(int start); // clamps to the text; collapses the selection
    int selLength() const { return selLength_; }
    void setSelLength(int length); // clamps to the text after SelStart; negative raises 380
    QString selText() const;
    void setSelText(const QString& text); // replaces the selection (Change when the text changes)

    // The edit a typed character makes (after KeyPress): respects Locked and MaxLength; Change follows.
    void typeCharacter(const QString& ch);
    // Paste-like replacement by the user: the part that fits MaxLength is inserted.
    void userReplaceSelection(const QString& text);
    // Files dropped on the box by the user.
    void dropFiles(const QStringList& paths);
    // A typed key (a KeyAscii) as a box of numbers or dates under `rule` reads it, in the place of the selection
    // (platform::text::readTypedChar): its KeyAscii, and how it was read. A key that types no character stays Plain.
    int readTypedKey(int keyAscii, const platform::text::EntryRule& rule,
                     platform::text::TypedChar::Outcome* outcome = nullptr) const;
    // The text typed, committed or pasted at once in the place of the selection, as such a box reads it.
    QString readTypedText(const QString& typed, const platform::text::EntryRule& rule) const;

    // Ctrl+A selects the whole text, as in every text box of the desktop; the keys that move the caret move it.
    void handleKeyDown(int keyCode, int shift) override;
    // A typed key's edit; Ctrl+Z (KeyAsciiUndo, after its KeyPress, as Ctrl+V pastes) undoes the user's last edit.
    void handleChar(int keyAscii) override;
    // The undo of one level that the system's text boxes had: the text and selection the box had before the user's
    // last edit come back (a run of typed or committed characters is one edit, a run of erasures another, a paste or a
    // cut one of its own), set as a text is set, Change and all; a second undo takes the first one back. A text the
    // program sets (leaving the box formats its value, a new slip clears it, a page shows another slip) is the box's
    // own and forgets what came before, whether it equals the text the box holds or not (an undo would otherwise bring
    // back a value of another slip), but for the program's answer to the edit itself (its Change).
    void undo();
    // What a write of the program does to the undo, for a caller that leaves out its write of a text the box already
    // shows: the user's edits before it can no longer be undone (inside the user's own edit, nothing).
    void endUndoHistory();
    // Whether the text changes by the user's edit or undo: true in the Change it raises.
    bool userEditing() const { return userEdits_ > 0; }

    Event<> onChange;
    Event<const QStringList&> onFileDrop;

protected:
    void resetState() override;

private:
    void replaceRange(int start, int length, const QString& with);
    // What a user's edit is, for the undo: one of a run of typed characters or of erasures, or an edit of its own.
    enum class Edit : quint8 { Own, Typing, Erasing };
    // The user's edit: the text and selection before it kept for the undo, unless it goes on with a run of its kind.
    void userEdit(Edit kind, int start, int length, const QString& with);
    void forgetUndo();

    QString text_;
    // The undo's text and selection, and the run the user's last edit was part of: its kind (Own once the caret or the
    // selection was moved), the text it left and where it left the caret.
    struct Kept {
        QString text;
        int selStart = 0;
        int selLength = 0;
    };
    std::optional<Kept> undo_;
    Edit run_ = Edit::Own;
    QString runText_;
    int runCaret_ = -1;
    int userEdits_ = 0; // a user's edit under way, its Change included
    int maxLength_ = 0;
    bool multiLine_ = false;
    bool pastesWhole_ = false;
    int scrollBars_ = 0;
    int alignment_ = AlignLeft;
    bool locked_ = false;
    int imeMode_ = 0;
    int appearance_ = 1;
    int borderStyle_ = 1;
    QString passwordChar_;
    int oleDropMode_ = 0;
    int selStart_ = 0;
    int selLength_ = 0;
};

class CommandButton : public Control {
public:
    CommandButton(Control* container, const QString& name, int index = -1);
    bool isFocusable() const override { return true; }
    QString caption() const override { return caption_; }
    void setCaption(const QString& caption) override;
    // Default: Enter anywhere on the form clicks it. Cancel: Esc clicks it. One of each per form.
    bool isDefault() const { return default_; }
    void setDefault(bool on);
    bool isCancel() const { return cancel_; }
    void setCancel(bool on);
    // Value = True in code: the Click event.
    void click();
    // Enter, Esc or Space: the Click event, when the button is enabled and shown.
    void pressByKeyboard();
    void handleChar(int keyAscii) override;
    // One click per double click (buttons whose click must not run twice, such as a print): on the display, a
    // press within the double-click time after the button's last click was done with is no click, whether it is
    // the second half of a double click or a press made while that click ran.
    bool oneClickPerDoubleClick() const { return oneClickPerDoubleClick_; }
    void setOneClickPerDoubleClick(bool on) { oneClickPerDoubleClick_ = on; }

protected:
    void resetState() override;

private:
    QString caption_;
    bool default_ = false;
    bool cancel_ = false;
    bool oneClickPerDoubleClick_ = false;
};

// Value 0 unticked, 1 ticked, 2 grey. A change of Value, in code or by the user, raises Click.
class CheckBox : public Control {
public:
    CheckBox(Control* container, const QString& name, int index = -1);
    bool isFocusable() const override { return true; }
    QString caption() const override { return caption_; }
    void setCaption(const QString& caption) override;
    int value() const { return value_; }
    void setValue(int value); // 380 outside 0..2
    int alignment() const { return alignment_; }
    void setAlignment(int alignment);
    void userActivate() override;
    void handleChar(int keyAscii) override;

protected:
    void resetState() override;

private:
    QString caption_;
    int value_ = 0;
    int alignment_ = AlignLeft;
};

// Option buttons of one container form one group: choosing one clears the others. Choosing one raises
// its Click.
class OptionButton : public Control {
public:
    OptionButton(Control* container, const QString& name, int index = -1);
    bool isFocusable() const override { return true; }
    QString caption() const override { return caption_; }
    void setCaption(const QString& caption) override;
    bool value() const { return value_; }
    void setValue(bool on);
    void userActivate() override;

protected:
    void resetState() override;

private:
    QString caption_;
    bool value_ = false;
};

// Horizontal and vertical scroll bars. Value raises Change when it changes; the user's dragging raises
// Scroll, and letting go of the box raises Change even where the drag left the value.
class ScrollBar : public Control {
public:
    ScrollBar(Control* container, const QString& name, int index, ControlType type);
    bool isFocusable() const override { return true; }
    int value() const { return value_; }
    void setValue(int value); // 380 outside Min..Max
    int min() const { return min_; }
    void setMin(int min);
    int max() const { return max_; }
    void setMax(int max);
    int smallChange() const { return smallChange_; }
    void setSmallChange(int step);
    int largeChange() const { return largeChange_; }
    void setLargeChange(int step);
    // The user: a drag in progress (Scroll), a finished move (Change).
    void userScroll(int value);
    void userSetValue(int value);
    void handleKeyDown(int keyCode, int shift) override;

    Event<> onChange;
    Event<> onScroll;

protected:
    void resetState() override;

private:
    int clampValue(int value) const;
    // Min or Max moved: a value outside the new range is pulled in, with Change.
    void rangeChanged();
    int value_ = 0;
    int min_ = 0;
    int max_ = 32767;
    int smallChange_ = 1;
    int largeChange_ = 1;
    bool dragged_ = false; // Scroll raised since the last Change
};

class HScrollBar : public ScrollBar {
public:
    HScrollBar(Control* container, const QString& name, int index = -1)
        : ScrollBar(container, name, index, ControlType::HScrollBar) {}
};

class VScrollBar : public ScrollBar {
public:
    VScrollBar(Control* container, const QString& name, int index = -1)
        : ScrollBar(container, name, index, ControlType::VScrollBar) {}
};

// Up-down (spinner): Value raises Change when it changes; Min and Max raise nothing. Value stays within
// Min..Max (either may be the larger): a value set outside is taken as the nearer end, and a range moved
// past the value pulls it in without Change.
class UpDown : public Control {
public:
    UpDown(Control* container, const QString& name, int index = -1);
    bool isFocusable() const override { return true; }
    int value() const { return value_; }
    void setValue(int value);
    int min() const { return min_; }
    void setMin(int min);
    int max() const { return max_; }
    void setMax(int max);
    int increment() const { return increment_; }
    int clampValue(int value) const;
    void setIncrement(int step) { increment_ = step; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }
    // The arrows: the new value with Change, then UpClick or DownClick.
    void userUp();
    void userDown();
    void handleKeyDown(int keyCode, int shift) override;

    Event<> onChange;
    Event<> onUpClick;
    Event<> onDownClick;

protected:
    void resetState() override;

private:
    void step(int direction);
    int value_ = 0;
    int min_ = 0;
    int max_ = 10;
    int increment_ = 1;
    bool wrap_ = false;
};

struct StatusPanel {
    QString text;
    double width = 1440; // twips
    int alignment = AlignLeft;
    bool autoSize = false;
};

// Status bar: panels (1-based like the original's collection), or one simple text when Style is 1.
class StatusBar : public Control {
public:
    StatusBar(Control* container, const QString& name, int index = -1);
    int style() const { return style_; } // 0 panels, 1 simple text
    void setStyle(int style);
    QString simpleText() const { return simpleText_; }
    void setSimpleText(const QString& text);
    int panelCount() const { return static_cast<int>(panels_.size()); }
    int addPanel(const QString& text = QString(), double widthTwips = 1440);
    void removePanel(int index);
    const StatusPanel& panel(int index) const; // 1-based; 35600 outside
    void setPanelText(int index, const QString& text);
    void setPanelWidth(int index, double widthTwips);

protected:
    void resetState() override;

private:
    int style_ = 0;
    QString simpleText_;
    std::vector<StatusPanel> panels_;
};

// A straight line between two points of its container (twips).
class Line : public Control {
public:
    Line(Control* container, const QString& name, int index = -1);
    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void setPoints(double x1, double y1, double x2, double y2);
    ColorNumber borderColor() const { return borderColor_; }
    void setBorderColor(ColorNumber color);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int pixels);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);

protected:
    void resetState() override;

private:
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    ColorNumber borderColor_ = ColorWindowText;
    int borderWidth_ = 1;
    int borderStyle_ = 1;
};

} // namespace platform::ui

/*
 * Implements the property setters, user-input handlers and state resets of a form's built-in
 * controls. Most setters store the value and then call notify with the property group that
 * changed, so the display can redraw. Several setters return early when the value is unchanged,
 * and they raise events such as Change or Click only after the new value is stored, so handlers
 * read the new state. Values outside a documented range go to vb::raise. A TextBox measures
 * MaxLength in CP932 bytes through the text helpers, and an AutoSize Label resizes itself through
 * fitToCaption after each change that can alter its extent.
 */
#include "platform/ui/controls.h"

#include "platform/text/cp932.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_metrics.h"

#include <algorithm>

namespace platform::ui {

// ---- Frame ----

Frame::Frame(Control* container, const QString& name, int index)
    : Control(container, ControlType::Frame, name, index) {}

void Frame::setCaption(const QString& caption) {
    // An equal caption returns before notify, so assigning the same caption again causes no
    // redraw.
    if (caption_ == caption)
        return;
    caption_ = caption;
    notify(Prop::Caption);
}

void Frame::setBorderStyle(int style) {
    borderStyle_ = style;
    notify(Prop::Appearance);
}

void Frame::setAppearance(int appearance) {
    appearance_ = appearance;
    notify(Prop::Appearance);
}

void Frame::resetState() {
    // The base reset runs first; the fields below then return to the same values as their member
    // initializers.
    Control::resetState();
    caption_.clear();
    borderStyle_ = 1;
    appearance_ = 1;
}

// ---- Label ----

Label::Label(Control* container, const QString& name, int index)
    : Control(container, ControlType::Label, name, index) {}

void Label::setCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    notify(Prop::Caption);
    // The new caption may need a new size; fitToCaption does nothing unless AutoSize is on.
    fitToCaption();
}

QString Label::shownCaption() const {
    // With UseMnemonic on, the "&" markers are stripped before the caption is shown or measured.
    return useMnemonic_ ? captionWithoutMnemonic(caption_) : caption_;
}

void Label::setUseMnemonic(bool on) {
    if (useMnemonic_ == on)
        return;
    useMnemonic_ = on;
    notify(Prop::Caption);
    fitToCaption();
}

void Label::setWidth(double twips) {
    Control::setWidth(twips);
    // Only a wrapped label's height depends on its width; without WordWrap the width set here
    // stays until the next refit.
    if (wordWrap_)
        fitToCaption();
}

void Label::fontChanged() {
    fitToCaption();
}

void Label::fitToCaption() {
    if (!autoSize_)
        return;
    const int tppX = app().twipsPerPixelX();
    const int tppY = app().twipsPerPixelY();
    const int border = borderStyle_ == 1 ? 1 : 0; // pixels on each side
    // The wrap width is in pixels: the label's width less a border on each side, and at least 1.
    // For example, 1500 twips at 15 twips per pixel is 100 pixels, less 2 for a border, giving 98;
    // 0 is passed when not wrapping.
    const int wrapWidth = wordWrap_ ? std::max(1, static_cast<int>(exactWidth() / tppX) - 2 * border) : 0;
    const QSize text = textBlockPixels(font(), shownCaption(), wrapWidth);
    // Without WordWrap the width comes from the text. For example, text 60 pixels wide with a
    // border at 15 twips per pixel gives (60 + 2) * 15 = 930 twips.
    const double width = wordWrap_ ? exactWidth() : static_cast<double>((text.width() + 2 * border) * tppX);
    setExtent(width, static_cast<double>((text.height() + 2 * border) * tppY));
}

void Label::setAlignment(int alignment) {
    // Only AlignLeft, AlignRight and AlignCenter (0..2) are accepted.
    if (alignment < 0 || alignment > 2)
        vb::raise(ErrInvalidPropertyValue);
    alignment_ = alignment;
    notify(Prop::Appearance);
}

void Label::setAutoSize(bool on) {
    autoSize_ = on;
    notify(Prop::Appearance);
    fitToCaption();
}

void Label::setWordWrap(bool on) {
    wordWrap_ = on;
    notify(Prop::Appearance);
    fitToCaption();
}

void Label::setBackStyle(int style) {
    backStyle_ = style;
    notify(Prop::Appearance);
}

void Label::setBorderStyle(int style) {
    borderStyle_ = style;
    notify(Prop::Appearance);
    // A border adds one pixel on each side to the fitted size.
    fitToCaption();
}

void Label::resetState() {
    Control::resetState();
    caption_.clear();
    alignment_ = AlignLeft;
    autoSize_ = false;
    wordWrap_ = false;
    backStyle_ = 1;
    borderStyle_ = 0;
    useMnemonic_ = true;
}

// ---- TextBox ----

TextBox::TextBox(Control* container, const QString& name, int index)
    : Control(container, ControlType::TextBox, name, index) {}

void TextBox::setText(const QString& text) {
    // A character takes at most two bytes: a text of up to half MaxLength characters needs no measuring.
    if (maxLength_ > 0 && text.size() * 2 > maxLength_ && text::lenB(text) > maxLength_) {
        // leftB cuts to whole characters within the first MaxLength bytes; if that equals the
        // current text, nothing changes.
        const QString cut = text::leftB(text, maxLength_);
        if (cut == text_) {
            // A program write still ends the undo history even when the text stays the same.
            endUndoHistory();
            return;
        }
        text_ = cut;
    } else {
        // A text set again is often the box's own, shared: equal without comparing its characters.
        if (text.size() == text_.size() && (text.constData() == text_.constData() || text == text_)) {
            endUndoHistory();
            return;
        }
        text_ = text;
    }
    // The history ends before the new text is stored. The selection then collapses to the start,
    // and Change is raised only after text_ holds the new value.
    endUndoHistory();
    selStart_ = 0;
    selLength_ = 0;
    notify(Prop::Text);
    onChange();
}

void TextBox::setMaxLength(int bytes) {
    if (bytes < 0)
        vb::raise(ErrInvalidPropertyValue);
    maxLength_ = bytes;
    notify(Prop::Appearance);
}

void TextBox::setMultiLine(bool on) {
    multiLine_ = on;
    notify(Prop::Appearance);
}

void TextBox::setScrollBars(int bars) {
    scrollBars_ = bars;
    notify(Prop::Appearance);
}

void TextBox::setAlignment(int alignment) {
    if (alignment < 0 || alignment > 2)
        vb::raise(ErrInvalidPropertyValue);
    if (alignment_ == alignment)
        return;
    alignment_ = alignment;
    notify(Prop::Appearance);
}

void TextBox::setLocked(bool on) {
    locked_ = on;
    notify(Prop::Appearance);
}

void TextBox::setImeMode(int mode) {
    // IMEMode is accepted in 0..10 only.
    if (mode < 0 || mode > 10)
        vb::raise(ErrInvalidPropertyValue);
    imeMode_ = mode;
    notify(Prop::Appearance);
}

void TextBox::setAppearance(int appearance) {
    if (appearance < 0 || appearance > 1)
        vb::raise(ErrInvalidPropertyValue);
    if (appearance_ == appearance)
        return;
    appearance_ = appearance;
    notify(Prop::Appearance);
}

void TextBox::setBorderStyle(int style) {
    borderStyle_ = style;
    notify(Prop::Appearance);
}

void TextBox::setPasswordChar(const QString& ch) {
    // Only the first character is kept; an empty string clears the password character.
    passwordChar_ = ch.left(1);
    notify(Prop::Appearance);
}

void TextBox::setSelStart(int start) {
    if (start < 0)
        vb::raise(ErrInvalidPropertyValue);
    // A start past the end is pulled back to the text's length. Resetting the run to Own makes the
    // next typed character start a new undo step instead of joining the last run.
    selStart_ = std::min(start, static_cast<int>(text_.size()));
    selLength_ = 0;
    run_ = Edit::Own;
    notify(Prop::Selection);
}

void TextBox::setSelLength(int length) {
    if (length < 0)
        vb::raise(ErrInvalidPropertyValue);
    // The length is limited to the characters after SelStart. For example, with 8 characters and
    // SelStart 5, a length of 10 becomes 3.
    selLength_ = std::min(length, static_cast<int>(text_.size()) - selStart_);
    run_ = Edit::Own;
    notify(Prop::Selection);
}

QString TextBox::selText() const {
    return text_.mid(selStart_, selLength_);
}

void TextBox::setSelText(const QString& text) {
    endUndoHistory();
    // The replacement is measured against MaxLength in replaceRange, so an assigned SelText is
    // trimmed rather than refused.
    replaceRange(selStart_, selLength_, text);
}

void TextBox::replaceRange(int start, int length, const QString& with) {
    QString t = with;
    if (maxLength_ > 0) {
        // rest is the bytes left once the replaced range is removed, and room is what MaxLength
        // allows on top of that. For example, with MaxLength 10, an 8-byte text and a 2-byte
        // range, rest is 6 and room is 4, so a 6-byte insertion is cut to 4 bytes.
        const int rest = text::lenB(text_) - text::lenB(text_.mid(start, length));
        const int room = std::max(0, maxLength_ - rest);
        if (text::lenB(t) > room)
            t = text::leftB(t, room);
    }
    const QString updated = text_.left(start) + t + text_.mid(start + length);
    // The caret lands after the inserted text as actually kept, not as asked for.
    selStart_ = start + static_cast<int>(t.size());
    selLength_ = 0;
    // An edit that leaves the text equal only moves the caret, so it raises Selection and no
    // Change.
    if (updated == text_) {
        notify(Prop::Selection);
        return;
    }
    text_ = updated;
    notify(Prop::Text);
    onChange();
}

void TextBox::typeCharacter(const QString& ch) {
    // A locked box or an empty character types nothing.
    if (locked_ || ch.isEmpty())
        return;
    if (maxLength_ > 0) {
        // A keystroke that does not fit is refused whole.
        const int rest = text::lenB(text_) - text::lenB(selText());
        // For example, with MaxLength 10, 9 bytes of text and no selection, a two-byte character
        // makes 11 and is refused; a paste is cut to fit instead.
        if (rest + text::lenB(ch) > maxLength_)
            return;
    }
    // Typing marks the edit as part of a run, so consecutive keystrokes undo together.
    userEdit(Edit::Typing, selStart_, selLength_, ch);
}

void TextBox::userReplaceSelection(const QString& text) {
    if (locked_)
        return;
    // Own makes the replacement an undo step of its own.
    userEdit(Edit::Own, selStart_, selLength_, text);
}

int TextBox::readTypedKey(int keyAscii, const text::EntryRule& rule, text::TypedChar::Outcome* outcome) const {
    if (outcome)
        *outcome = text::TypedChar::Plain;
    // Control characters (below 32 and 127) return unchanged as Plain. Negative codes are not
    // treated as control keys and go on to be decoded.
    if (keyAscii >= 0 && (keyAscii < 32 || keyAscii == 127))
        return keyAscii;
    const QString typed = text::fromCp932Code(keyAscii);
    // A code that does not decode to exactly one character is returned as is.
    if (typed.size() != 1)
        return keyAscii;
    const QStringView shown(text_);
    // The text before and after the selection is the context, so the typed character is read as
    // replacing the selection.
    const text::TypedChar read =
        text::readTypedChar(typed.front(), shown.left(selStart_), shown.sliced(selStart_ + selLength_), rule);
    if (outcome)
        *outcome = read.outcome;
    // The original code comes back when the reading keeps the character; otherwise the code of the
    // replacement character is returned.
    return read.ch == typed.front() ? keyAscii : keyAsciiOf(read.ch.unicode());
}

QString TextBox::readTypedText(const QString& typed, const text::EntryRule& rule) const {
    const QStringView shown(text_);
    return text::readTypedText(typed, rule, nullptr, shown.left(selStart_), shown.sliced(selStart_ + selLength_));
}

void TextBox::dropFiles(const QStringList& paths) {
    // Drops are ignored with OLEDropMode 0 or while the box or a container is not effectively
    // enabled.
    if (oleDropMode_ == 0 || !isEffectivelyEnabled())
        return;
    onFileDrop(paths);
}

void TextBox::resetState() {
    Control::resetState();
    text_.clear();
    maxLength_ = 0;
    multiLine_ = false;
    pastesWhole_ = false;
    scrollBars_ = 0;
    alignment_ = AlignLeft;
    locked_ = false;
    imeMode_ = 0;
    appearance_ = 1;
    borderStyle_ = 1;
    passwordChar_.clear();
    oleDropMode_ = 0;
    selStart_ = 0;
    selLength_ = 0;
    // The reset also drops any kept undo state, so an undo cannot bring back text from before the
    // reset.
    forgetUndo();
}

// ---- CommandButton ----

CommandButton::CommandButton(Control* container, const QString& name, int index)
    : Control(container, ControlType::CommandButton, name, index) {}

void CommandButton::setCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    notify(Prop::Caption);
}

void CommandButton::setDefault(bool on) {
    // The form clears Default on every other button first, even when this one is already Default,
    // keeping one Default per form.
    if (on)
        form().clearDefaultExcept(this);
    if (default_ == on)
        return;
    default_ = on;
    notify(Prop::Appearance);
}

void CommandButton::setCancel(bool on) {
    if (on)
        form().clearCancelExcept(this);
    // Unlike Default, Cancel is stored without a notify.
    cancel_ = on;
}

void CommandButton::click() {
    // Code's click raises Click without the isUsable check that keyboard presses go through.
    onClick();
}

void CommandButton::pressByKeyboard() {
    if (isUsable())
        onClick();
}

void CommandButton::handleChar(int keyAscii) {
    // Only Space presses the button here; other characters are ignored.
    if (keyAscii == KeySpace)
        pressByKeyboard();
}

void CommandButton::resetState() {
    Control::resetState();
    caption_.clear();
    default_ = false;
    cancel_ = false;
    oneClickPerDoubleClick_ = false;
}

// ---- CheckBox ----

CheckBox::CheckBox(Control* container, const QString& name, int index)
    : Control(container, ControlType::CheckBox, name, index) {}

void CheckBox::setCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    notify(Prop::Caption);
}

void CheckBox::setValue(int value) {
    if (value < 0 || value > 2)
        vb::raise(ErrInvalidPropertyValue);
    if (value_ == value)
        return;
    value_ = value;
    // Click is raised after the new value and its notify, and only when the value really changed.
    notify(Prop::Value);
    onClick();
}

void CheckBox::setAlignment(int alignment) {
    alignment_ = alignment;
    notify(Prop::Appearance);
}

void CheckBox::userActivate() {
    // The user toggles 1 to 0 and either 0 or 2 to 1, so grey is reached only from code.
    if (isUsable())
        setValue(value_ == 1 ? 0 : 1);
}

void CheckBox::handleChar(int keyAscii) {
    if (keyAscii == KeySpace)
        setValue(value_ == 1 ? 0 : 1);
}

void CheckBox::resetState() {
    Control::resetState();
    caption_.clear();
    value_ = 0;
    alignment_ = AlignLeft;
}

// ---- OptionButton ----

OptionButton::OptionButton(Control* container, const QString& name, int index)
    : Control(container, ControlType::OptionButton, name, index) {}

void OptionButton::setCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    notify(Prop::Caption);
}

void OptionButton::setValue(bool on) {
    if (value_ == on)
        return;
    if (on) {
        // Every other option button among the container's children is cleared directly, with a
        // notify but no Click, so only the chosen button raises Click.
        for (Control* sibling : container()->children()) {
            if (sibling != this && sibling->type() == ControlType::OptionButton) {
                auto* other = static_cast<OptionButton*>(sibling);
                if (other->value_) {
                    other->value_ = false;
                    other->notify(Prop::Value);
                }
            }
        }
    }
    value_ = on;
    notify(Prop::Value);
    // Clearing a button with false raises no Click.
    if (on)
        onClick();
}

void OptionButton::userActivate() {
    if (!isUsable())
        return;
    if (value_)
        onClick(); // a click on the chosen button clicks again
    else
        setValue(true);
}

void OptionButton::resetState() {
    Control::resetState();
    caption_.clear();
    value_ = false;
}

// ---- ScrollBar ----

ScrollBar::ScrollBar(Control* container, const QString& name, int index, ControlType type)
    : Control(container, type, name, index) {}

int ScrollBar::clampValue(int value) const {
    // The bounds are ordered first because Min may exceed Max. For example, Min 100 and Max 0
    // clamp to 0..100.
    return std::clamp(value, std::min(min_, max_), std::max(min_, max_));
}

void ScrollBar::setValue(int value) {
    // A value set by code outside the range raises an error, whereas user moves are clamped.
    if (value != clampValue(value))
        vb::raise(ErrInvalidPropertyValue);
    if (value_ == value)
        return;
    value_ = value;
    // Clearing the drag flag means a later release at the same value raises no second Change.
    dragged_ = false;
    notify(Prop::Value);
    onChange();
}

void ScrollBar::setMin(int min) {
    min_ = min;
    rangeChanged();
}

void ScrollBar::setMax(int max) {
    max_ = max;
    rangeChanged();
}

void ScrollBar::rangeChanged() {
    // For example, value 50 followed by setMax(20) becomes 20 with Change; the notify always runs
    // so the new range is drawn.
    const bool clamped = clampValue(value_) != value_;
    if (clamped) {
        value_ = clampValue(value_);
        dragged_ = false;
    }
    notify(Prop::Value);
    if (clamped)
        onChange();
}

void ScrollBar::setSmallChange(int step) {
    if (step < 0)
        vb::raise(ErrInvalidPropertyValue);
    smallChange_ = step;
    notify(Prop::Value);
}

void ScrollBar::setLargeChange(int step) {
    if (step < 0)
        vb::raise(ErrInvalidPropertyValue);
    largeChange_ = step;
    notify(Prop::Value);
}

void ScrollBar::userScroll(int value) {
    const int v = clampValue(value);
    if (v == value_)
        return;
    value_ = v;
    // The drag flag makes the release in userSetValue raise Change even when the value does not
    // move again.
    dragged_ = true;
    notify(Prop::Value);
    onScroll();
}

void ScrollBar::userSetValue(int value) {
    const int v = clampValue(value);
    // After a drag the value is already there: releasing the box still completes the move with Change.
    if (v == value_ && !dragged_)
        return;
    value_ = v;
    dragged_ = false;
    notify(Prop::Value);
    onChange();
}

void ScrollBar::handleKeyDown(int keyCode, int) {
    // With a reversed range the arrows keep moving toward Max. For example, with Min 100, Max 0
    // and value 50, Right gives 49.
    const int direction = max_ >= min_ ? 1 : -1;
    switch (keyCode) {
    case KeyLeft:
    case KeyUp:
        // userSetValue clamps, so a step past either end stops at that end.
        userSetValue(value_ - direction * smallChange_);
        break;
    case KeyRight:
    case KeyDown:
        userSetValue(value_ + direction * smallChange_);
        break;
    case KeyPageUp:
        userSetValue(value_ - direction * largeChange_);
        break;
    case KeyPageDown:
        userSetValue(value_ + direction * largeChange_);
        break;
    case KeyHome:
        // Home and End go to Min and Max as set, whichever is larger.
        userSetValue(min_);
        break;
    case KeyEnd:
        userSetValue(max_);
        break;
    default:
        break;
    }
}

void ScrollBar::resetState() {
    Control::resetState();
    value_ = 0;
    min_ = 0;
    max_ = 32767;
    smallChange_ = 1;
    largeChange_ = 1;
    dragged_ = false;
}

// ---- UpDown ----

UpDown::UpDown(Control* container, const QString& name, int index)
    : Control(container, ControlType::UpDown, name, index) {}

int UpDown::clampValue(int value) const {
    return std::clamp(value, std::min(min_, max_), std::max(min_, max_));
}

void UpDown::setValue(int value) {
    // Unlike ScrollBar, an out-of-range value is taken as the nearer end instead of raising an
    // error.
    const int v = clampValue(value);
    if (value_ == v)
        return;
    value_ = v;
    notify(Prop::Value);
    onChange();
}

void UpDown::setMin(int min) {
    min_ = min;
    // The value is pulled into the new range silently, with no Change.
    value_ = clampValue(value_);
    notify(Prop::Value);
}

void UpDown::setMax(int max) {
    max_ = max;
    value_ = clampValue(value_);
    notify(Prop::Value);
}

void UpDown::step(int direction) {
    const int lo = std::min(min_, max_);
    const int hi = std::max(min_, max_);
    // A reversed range flips the step, so Up still moves toward Max.
    const int orientation = max_ >= min_ ? 1 : -1;
    // The sum is taken in 64 bits so a value near the int limit plus Increment cannot overflow.
    // For example, with 0..10, value 9 and Increment 3, Up gives 12, which becomes 0 with Wrap and
    // 10 without.
    qint64 next = static_cast<qint64>(value_) + static_cast<qint64>(direction) * orientation * increment_;
    if (next > hi)
        next = wrap_ ? lo : hi;
    if (next < lo)
        next = wrap_ ? hi : lo;
    setValue(static_cast<int>(next));
}

void UpDown::userUp() {
    if (!isUsable())
        return;
    step(1);
    // Change, when the value moved, comes before UpClick; UpClick is raised even when the value
    // sits at an end.
    onUpClick();
}

void UpDown::userDown() {
    if (!isUsable())
        return;
    step(-1);
    onDownClick();
}

void UpDown::handleKeyDown(int keyCode, int) {
    if (keyCode == KeyUp || keyCode == KeyRight)
        userUp();
    else if (keyCode == KeyDown || keyCode == KeyLeft)
        userDown();
}

void UpDown::resetState() {
    Control::resetState();
    value_ = 0;
    min_ = 0;
    max_ = 10;
    increment_ = 1;
    wrap_ = false;
}

// ---- StatusBar ----

StatusBar::StatusBar(Control* container, const QString& name, int index)
    : Control(container, ControlType::StatusBar, name, index) {
    // A new status bar starts with one default panel, the same state resetState restores.
    panels_.push_back(StatusPanel{});
}

void StatusBar::setStyle(int style) {
    style_ = style;
    notify(Prop::Items);
}

void StatusBar::setSimpleText(const QString& text) {
    if (simpleText_ == text)
        return;
    simpleText_ = text;
    notify(Prop::Text);
}

int StatusBar::addPanel(const QString& text, double widthTwips) {
    panels_.push_back(StatusPanel{text, widthTwips});
    notify(Prop::Items);
    // The returned count is also the 1-based index of the panel just added.
    return panelCount();
}

void StatusBar::removePanel(int index) {
    oneBasedAt(panels_, index); // 35600 outside
    // The erase converts the 1-based index and is reached only after the range check has passed.
    panels_.erase(panels_.begin() + (index - 1));
    notify(Prop::Items);
}

const StatusPanel& StatusBar::panel(int index) const {
    return oneBasedAt(panels_, index);
}

void StatusBar::setPanelText(int index, const QString& text) {
    // oneBasedAt returns a reference, so the assignment changes the stored panel.
    oneBasedAt(panels_, index).text = text;
    notify(Prop::Items);
}

void StatusBar::setPanelWidth(int index, double widthTwips) {
    oneBasedAt(panels_, index).width = widthTwips;
    notify(Prop::Items);
}

void StatusBar::resetState() {
    Control::resetState();
    style_ = 0;
    simpleText_.clear();
    // The panels return to exactly one default panel.
    panels_.assign(1, StatusPanel{});
}

// ---- Line ----

Line::Line(Control* container, const QString& name, int index)
    : Control(container, ControlType::Line, name, index) {}

void Line::setPoints(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    notify(Prop::Geometry);
}

void Line::setBorderColor(ColorNumber color) {
    borderColor_ = color;
    notify(Prop::Colors);
}

void Line::setBorderWidth(int pixels) {
    // Widths below 1 pixel, such as 0 or negative values, become 1.
    borderWidth_ = std::max(1, pixels);
    notify(Prop::Appearance);
}

void Line::setBorderStyle(int style) {
    borderStyle_ = style;
    notify(Prop::Appearance);
}

void Line::resetState() {
    Control::resetState();
    x1_ = y1_ = x2_ = y2_ = 0;
    borderColor_ = ColorWindowText;
    borderWidth_ = 1;
    borderStyle_ = 1;
}

} // namespace platform::ui

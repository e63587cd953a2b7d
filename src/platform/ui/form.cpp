/*
 * Implements a top-level window as a Control that owns a flat registry of its controls, a tab
 * chain, focus tracking, keyboard routing and open-menu state. Its outer size includes a frame,
 * and the client area left after subtracting it drives the layout of controls docked to its edges.
 * load resets the form and every control, replays design() and registers the form with the
 * application; show then loads if needed, positions, activates and focuses. Keys pass through open
 * menus, dialog keys (Tab, Return, Escape), KeyPreview, the focused control's events, access keys
 * and finally the control's own handling. focusSerial_ lets focusControl detect focus moves made
 * from inside LostFocus.
 */
#include "platform/ui/form.h"

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/keys.h"
#include "platform/ui/lists.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace platform::ui {

namespace {

// Frame of a window around its client area in pixels: border on each side and caption, by border style.
struct FrameMetrics {
    int border;
    int caption;
};

// Any style not listed, including an out-of-range one, falls through to the sizable metrics: a
// 4-pixel border and a 19-pixel caption.
FrameMetrics frameMetrics(int borderStyle) {
    switch (borderStyle) {
    case BorderNone:
        return {0, 0};
    case BorderFixedSingle:
    case BorderFixedDialog:
        return {3, 19};
    case BorderFixedToolWindow:
        return {3, 15};
    case BorderSizableToolWindow:
        return {4, 15};
    case BorderSizable:
    default:
        return {4, 19};
    }
}

// Added to the frame height only while at least one top-level menu is visible.
constexpr int MenuBarPixels = 19;

// Only these control types are searched by handleMnemonic for an access key in their caption.
bool isCaptioned(const Control* c) {
    switch (c->type()) {
    case ControlType::Label:
    case ControlType::Frame:
    case ControlType::CommandButton:
    case ControlType::CheckBox:
    case ControlType::OptionButton:
        return true;
    default:
        return false;
    }
}

} // namespace

// The default size goes through Control::setWidth and Control::setHeight, bypassing the Form
// overrides, so neither arrangeAligned nor onResize runs during construction.
Form::Form(const QString& name)
    : Control(nullptr, ControlType::Form, name) {
    caption_ = name;
    visible_ = false; // a form shows only through Show
    Control::setWidth(4800);
    Control::setHeight(3600);
}

Form::~Form() {
    // Member controls are gone by now; forget the form in the application and in the forms it owned.
    loaded_ = false;
    // Each loaded form owned by this one has its owner_ cleared, so none keeps a pointer to the
    // destroyed form.
    for (Form* other : app().loadedForms()) {
        if (other->owner_ == this)
            other->owner_ = nullptr;
    }
    app().formUnloaded(*this);
}

// An equal caption returns early, so no Caption notification is sent.
void Form::setCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    notify(Prop::Caption);
}

// Values outside 0..5 raise before any state changes. There is no equality check, so setting the
// current style still notifies and re-lays out. A new style changes frameWidth and frameHeight, so
// the client area and the docked controls change with it.
void Form::setBorderStyle(int style) {
    if (style < 0 || style > 5)
        vb::raise(ErrInvalidPropertyValue);
    borderStyle_ = style;
    notify(Prop::Appearance);
    arrangeAligned();
}

void Form::setIcon(const Picture& icon) {
    icon_ = icon;
    notify(Prop::Picture);
}

// Accepts 0..2 and raises for anything else; an unchanged value sends no notification.
void Form::setWindowState(int state) {
    if (state < 0 || state > 2)
        vb::raise(ErrInvalidPropertyValue);
    if (windowState_ == state)
        return;
    windowState_ = state;
    notify(Prop::Geometry);
}

// Converts both side borders to twips: a sizable form at, say, 15 twips per pixel gives 2 * 4 * 15
// = 120 twips.
int Form::frameWidth() const {
    const FrameMetrics m = frameMetrics(borderStyle_);
    return 2 * m.border * app().twipsPerPixelX();
}

// A sizable form with a visible menu at 15 twips per pixel: (2 * 4 + 19 + 19) * 15 = 690 twips.
int Form::frameHeight() const {
    const FrameMetrics m = frameMetrics(borderStyle_);
    const int pixels = 2 * m.border + m.caption + (hasVisibleMenu() ? MenuBarPixels : 0);
    return pixels * app().twipsPerPixelY();
}

// Clamped at zero, so a form narrower than its frame reports an empty client area rather than a
// negative one. Example: width 4800 minus a 120-twip frame gives 4680.
int Form::scaleWidth() const {
    return std::max(0, width() - frameWidth());
}

int Form::scaleHeight() const {
    return std::max(0, height() - frameHeight());
}

// Goes through Form::setWidth and then Form::setHeight, so arrangeAligned and onResize can run
// once for each dimension that actually changes.
void Form::setClientSize(double width, double height) {
    setWidth(width + frameWidth());
    setHeight(height + frameHeight());
}

// Compares the stored width before and after rather than the argument, so a call that leaves the
// width unchanged triggers nothing. Resize is raised only on a loaded form outside load's
// resetState, which sets designing_.
void Form::setWidth(double twips) {
    const int before = width();
    Control::setWidth(twips);
    if (before == width())
        return;
    arrangeAligned();
    if (loaded_ && !designing_)
        onResize();
}

void Form::setHeight(double twips) {
    const int before = height();
    Control::setHeight(twips);
    if (before == height())
        return;
    arrangeAligned();
    if (loaded_ && !designing_)
        onResize();
}

void Form::noteGeometryChanged() {
    notify(Prop::Geometry);
    arrangeAligned();
}

// A nested call made while arranging returns at once, so a size change made during placement does
// not restart the layout. cause is the control whose own change started this pass; it is moved but
// not sent a Geometry notification.
void Form::arrangeAligned(Control* cause) {
    if (arranging_)
        return;
    arranging_ = true;
    const double clientWidth = scaleWidth();
    const double clientHeight = scaleHeight();
    double top = 0;
    double bottom = clientHeight;
    double left = 0;
    double right = clientWidth;
    // Negative sizes are clamped to zero. The fields are written directly, bypassing the setters,
    // and unchanged geometry skips both the writes and the notification.
    auto place = [cause](Control* c, double x, double y, double w, double h) {
        w = std::max(0.0, w);
        h = std::max(0.0, h);
        if (c->left_ == x && c->top_ == y && c->width_ == w && c->height_ == h)
            return;
        c->left_ = x;
        c->top_ = y;
        c->width_ = w;
        c->height_ = h;
        if (c != cause)
            c->notify(Prop::Geometry);
    };
    // The top and bottom bars first, across the whole width; the side bars fill the height between them.
    for (Control* c : children()) {
        // align_ 1 stacks down from the top and 2 stacks up from the bottom. A hidden bar is still
        // placed but takes no space: visible top bars of 300 and 200 twips sit at 0 and 300, and
        // the side bars then start at 500. Children with other align_ values are left where they
        // are.
        if (c->align_ == 1) {
            place(c, 0, top, clientWidth, c->height_);
            if (c->visible_)
                top += c->height_;
        } else if (c->align_ == 2) {
            place(c, 0, bottom - c->height_, clientWidth, c->height_);
            if (c->visible_)
                bottom -= c->height_;
        }
    }
    // align_ 3 stacks from the left and 4 from the right, each spanning bottom - top. Example:
    // client height 3000, top bars ending at 500 and a 400-twip bottom bar give side bars 2100
    // high.
    for (Control* c : children()) {
        if (c->align_ == 3) {
            place(c, left, top, c->width_, bottom - top);
            if (c->visible_)
                left += c->width_;
        } else if (c->align_ == 4) {
            place(c, right - c->width_, top, c->width_, bottom - top);
            if (c->visible_)
                right -= c->width_;
        }
    }
    arranging_ = false;
}

// ---- registry and tab order ----

void Form::registerControl(Control* control) {
    // Controls are appended in creation order, and those with a tab index join tabChain_ the same
    // way, so the initial tab order is the creation order.
    controls_.push_back(control);
    if (control->hasTabIndex())
        tabChain_.push_back(control);
}

void Form::unregisterControl(Control* control) {
    // Member controls go in the reverse order of their creation: searched from the back, each is found at
    // once, and a form of thousands of controls is taken down in linear time.
    auto eraseFromBack = [control](std::vector<Control*>& list) {
        // Searches with reverse iterators. std::next(it).base() turns the reverse iterator into
        // the forward iterator for the same element, which is what erase needs.
        const auto it = std::find(list.rbegin(), list.rend(), control);
        if (it != list.rend())
            list.erase(std::next(it).base());
    };
    eraseFromBack(controls_);
    eraseFromBack(tabChain_);
    // Cached pointers to the departing control are cleared so none is left pointing at it.
    if (activeControl_ == control)
        activeControl_ = nullptr;
    if (focusHolder_ == control)
        focusHolder_ = nullptr;
    if (openedMenu_ == control)
        openedMenu_ = nullptr;
}

// A control's position in tabChain_ is its tab index; -1 means it is not in the chain.
int Form::tabIndexOf(const Control* control) const {
    const auto it = std::find(tabChain_.begin(), tabChain_.end(), control);
    return it == tabChain_.end() ? -1 : static_cast<int>(it - tabChain_.begin());
}

void Form::setTabIndexOf(Control* control, int k) {
    // A control is in the chain at most once. Numbered in a row (0, 1, 2, ...), the next control sits at or
    // after the place it is given: it is looked for from there, and only the controls between its old and new
    // places move, instead of the whole chain twice for every control of a form of thousands.
    const auto begin = tabChain_.begin();
    const size_t size = tabChain_.size();
    // k is clamped to the chain length. A negative k converts to a very large size_t and so also
    // clamps to the end.
    const size_t from = std::min(static_cast<size_t>(k), size);
    auto it = std::find(begin + static_cast<std::ptrdiff_t>(from), tabChain_.end(), control);
    if (it == tabChain_.end()) {
        // Not found from `from` onward, so the part before it is searched. When this search misses
        // too, it is mapped to end() so one test below covers both misses.
        it = std::find(begin, begin + static_cast<std::ptrdiff_t>(from), control);
        if (it == begin + static_cast<std::ptrdiff_t>(from))
            it = tabChain_.end();
    }
    if (it == tabChain_.end()) {
        // A control not yet in the chain is inserted at the clamped place: with 3 entries and k =
        // 7 it is appended.
        tabChain_.insert(begin + static_cast<std::ptrdiff_t>(from), control);
    } else {
        // Taken out, the chain is one shorter: a number past its end puts the control last.
        const auto at = begin + static_cast<std::ptrdiff_t>(std::min(static_cast<size_t>(k), size - 1));
        if (at < it)
            std::rotate(at, it, it + 1);
        else if (it < at)
            std::rotate(it, it + 1, at + 1);
    }
    notify(Prop::TabOrder);
}

// Linear search in creation order: the name matches case-insensitively, the index must match
// exactly, and the first hit is returned.
Control* Form::findControl(const QString& name, int index) const {
    for (Control* c : controls_) {
        if (c->index() == index && c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

// Only direct children of the form count, so these are the menu-bar entries and not their
// submenus.
std::vector<Menu*> Form::menus() const {
    std::vector<Menu*> out;
    for (Control* c : children()) {
        if (c->type() == ControlType::Menu)
            out.push_back(static_cast<Menu*>(c));
    }
    return out;
}

bool Form::hasVisibleMenu() const {
    for (Menu* m : menus()) {
        if (m->visible())
            return true;
    }
    return false;
}

// Returns the first default button in creation order, or null if there is none.
CommandButton* Form::defaultButton() const {
    for (Control* c : controls_) {
        if (c->type() == ControlType::CommandButton && static_cast<CommandButton*>(c)->isDefault())
            return static_cast<CommandButton*>(c);
    }
    return nullptr;
}

CommandButton* Form::cancelButton() const {
    for (Control* c : controls_) {
        if (c->type() == ControlType::CommandButton && static_cast<CommandButton*>(c)->isCancel())
            return static_cast<CommandButton*>(c);
    }
    return nullptr;
}

// Called with the button just made default, this leaves that button as the only default one;
// clearCancelExcept does the same for Cancel.
void Form::clearDefaultExcept(CommandButton* keep) {
    for (Control* c : controls_) {
        if (c != keep && c->type() == ControlType::CommandButton)
            static_cast<CommandButton*>(c)->setDefault(false);
    }
}

void Form::clearCancelExcept(CommandButton* keep) {
    for (Control* c : controls_) {
        if (c != keep && c->type() == ControlType::CommandButton)
            static_cast<CommandButton*>(c)->setCancel(false);
    }
}

// ---- design and lifecycle ----

void Form::resetState() {
    // Order matters here. Properties and controls are reset first, design() then replays the
    // designed values over them, and only afterwards do controls whose design set no font inherit
    // one.
    Control::resetState();
    visible_ = false;
    caption_ = name();
    borderStyle_ = BorderSizable;
    startUpPosition_ = StartWindowsDefault;
    keyPreview_ = false;
    controlBox_ = minButton_ = maxButton_ = true;
    windowState_ = 0;
    activeControl_ = nullptr;
    focusHolder_ = nullptr;
    openedMenu_ = nullptr;
    icon_ = Picture();
    // Bypasses the Form overrides, so restoring the size neither re-lays out nor raises Resize.
    Control::setWidth(4800);
    Control::setHeight(3600);

    tabChain_.clear();
    for (Control* c : controls_) {
        c->resetState();
        if (c->hasTabIndex())
            tabChain_.push_back(c);
    }
    // Stacking back to creation order.
    std::unordered_map<const Control*, size_t> rank;
    rank.reserve(controls_.size());
    for (size_t k = 0; k < controls_.size(); ++k)
        rank[controls_[k]] = k;
    auto restack = [&rank](Control* parent) {
        std::stable_sort(parent->children_.begin(), parent->children_.end(),
                         [&rank](const Control* a, const Control* b) { return rank[a] < rank[b]; });
    };
    restack(this);
    for (Control* c : controls_)
        restack(c);

    design();

    // Fonts not set by the design come from the container, as the designer's ambient font did.
    for (Control* c : controls_) {
        // Runs in creation order, so each child copies whatever font its container holds at that
        // point in the loop. fontChanged lets the control react to the copied font.
        if (!c->fontSet_ && c->container()) {
            c->font_ = c->container()->font_;
            c->fontChanged();
        }
    }
    // A final layout and an All notification to the form and every control, so observers refresh
    // everything that the reset and design() changed.
    arrangeAligned();
    notify(Prop::All);
    for (Control* c : controls_)
        c->notify(Prop::All);
}

void Form::load() {
    // A second load of a loaded form does nothing. designing_ is true during resetState so its
    // size changes raise no Resize. positioned_ is cleared so the next show places the form. The
    // application learns of the form before onLoad, so the Load handler sees it loaded and may
    // unload it, which show checks.
    if (loaded_)
        return;
    designing_ = true;
    resetState();
    designing_ = false;
    loaded_ = true;
    positioned_ = false;
    app().formLoaded(*this);
    onLoad();
}

void Form::positionForShow(Form* owner) {
    // A modal form with the default start position centres on its owner as StartCenterOwner does.
    // Example: owner left 1000 and width 6000 with a form width of 4000 give left 1000 + (6000 -
    // 4000) / 2 = 2000.
    const bool centreOnOwner =
        startUpPosition_ == StartCenterOwner || (modal_ && startUpPosition_ == StartWindowsDefault);
    if (centreOnOwner && owner && owner->isShown()) {
        Control::setLeft(owner->exactLeft() + (owner->exactWidth() - exactWidth()) / 2);
        Control::setTop(owner->exactTop() + (owner->exactHeight() - exactHeight()) / 2);
    } else if (centreOnOwner || startUpPosition_ == StartCenterScreen) {
        const Application& a = app();
        Control::setLeft(a.availableLeft() + (a.availableWidth() - exactWidth()) / 2);
        Control::setTop(a.availableTop() + (a.availableHeight() - exactHeight()) / 2);
        moveIntoAvailableArea();
    }
}

void Form::moveIntoAvailableArea() {
    const Application& a = app();
    const double right = double(a.availableLeft()) + a.availableWidth();
    const double bottom = double(a.availableTop()) + a.availableHeight();
    // Clamped against the right edge first and the left edge last, so a form wider than the area
    // ends at the area's left. Example: area 0..10000, width 4000, left 8000 gives min(8000, 6000)
    // = 6000.
    const double left = std::max(std::min(exactLeft(), right - exactWidth()), double(a.availableLeft()));
    const double top = std::max(std::min(exactTop(), bottom - exactHeight()), double(a.availableTop()));
    if (left != exactLeft())
        Control::setLeft(left);
    if (top != exactTop())
        Control::setTop(top);
}

// Prefers the remembered active control if it can still take the focus. Otherwise the focus goes
// to the first control in the tab chain that can take it and has TabStop. If no control qualifies,
// the focus is left as it is.
void Form::firstFocus() {
    if (activeControl_ && activeControl_->canTakeFocus()) {
        // A control whose GotFocus never came (the form closed in between) gets it now.
        if (focusHolder_ != activeControl_)
            focusControl(activeControl_);
        return;
    }
    for (Control* c : tabChain_) {
        if (c->canTakeFocus() && c->tabStop()) {
            focusControl(c);
            return;
        }
    }
}

void Form::show(int mode, Form* owner) {
    if (mode != Modeless && mode != Modal)
        vb::raise(vb::ErrInvalidCall);
    if (mode == Modal && isShown())
        vb::raise(400); // form already displayed; can't show modally
    if (!loaded_)
        load();
    if (!loaded_)
        return; // the Load event unloaded it
    // The owner defaults to the application's active form, and a form can never own itself.
    Form* own = owner ? owner : app().activeForm();
    if (own == this)
        own = nullptr;
    const bool wasVisible = visible();
    // The owner is recorded only when the form becomes visible; showing an already visible form
    // keeps its owner.
    if (!wasVisible)
        owner_ = own;
    modal_ = mode == Modal;
    // Positioning happens once per load; unload clears positioned_ again.
    if (!positioned_) {
        positionForShow(owner_);
        positioned_ = true;
    }
    if (!wasVisible) {
        Control::setVisible(true);
        app().formShown(*this);
        // Resize fires on every transition to visible, after the application knows the form is
        // shown.
        onResize();
        if (!isShown())
            return; // Resize hid or unloaded it
    }
    app().setActiveForm(this);
    if (!isShown())
        return; // Activate hid or unloaded it
    if (!wasVisible)
        firstFocus();
    // modal_ is cleared once runModal returns.
    if (modal_) {
        app().runModal(*this);
        modal_ = false;
    }
}

void Form::hide() {
    if (!visible())
        return;
    // Menus are closed before hiding, and modal_ is cleared with the visibility.
    closeMenus();
    Control::setVisible(false);
    modal_ = false;
    app().formHidden(*this);
}

bool Form::unload(int unloadMode) {
    if (!loaded_)
        return true;
    // QueryUnload and then Unload may each set cancel. Any nonzero value stops the unload and
    // returns false with the form still loaded.
    int cancel = 0;
    onQueryUnload(cancel, unloadMode);
    if (cancel != 0)
        return false;
    onUnload(cancel);
    if (cancel != 0)
        return false;
    if (!loaded_)
        return true; // unloaded from inside its own events
    if (visible())
        hide();
    // positioned_ and the focus pointers are cleared, so the next load and show position the form
    // afresh and firstFocus goes by the tab chain.
    loaded_ = false;
    positioned_ = false;
    activeControl_ = nullptr;
    focusHolder_ = nullptr;
    app().formUnloaded(*this);
    return true;
}

void Form::activate() {
    // Raises if the form is not shown or is not effectively enabled.
    if (!isShown() || !isEffectivelyEnabled())
        vb::raise(vb::ErrInvalidCall);
    app().setActiveForm(this);
    notify(Prop::Activated);
}

// ---- focus ----

void Form::focusControl(Control* control) {
    // activeControl_ changes before LostFocus runs, and focusHolder_ is null during that handler.
    // Example: A has the focus and focusControl(B) takes serial 5. A's LostFocus calls
    // focusControl(C), which bumps the serial to 6, so the outer call sees 5 != 6 and stops, and B
    // gets no GotFocus.
    if (app().activeForm() != this)
        app().setActiveForm(this);
    // A repeat call for the control that already holds the focus raises no events.
    if (focusHolder_ == control && activeControl_ == control)
        return;
    Control* previous = focusHolder_;
    activeControl_ = control;
    const unsigned serial = ++focusSerial_;
    notify(Prop::Selection);
    if (previous && previous != control) {
        focusHolder_ = nullptr;
        previous->onLostFocus();
        if (serial != focusSerial_)
            return; // the LostFocus handler moved the focus itself
        if (!isShown())
            return; // or closed the form
    }
    if (focusHolder_ != control) {
        focusHolder_ = control;
        control->onGotFocus();
    }
}

bool Form::moveFocusInTabOrder(bool forward) {
    const int n = static_cast<int>(tabChain_.size());
    if (n == 0)
        return false;
    // An index wraps modulo n. Forward from no active control starts at -1 + 1 = 0; backward
    // starts at n - 1 = the last control. Example: n = 4 and start 3 forward gives (4 % 4 + 4) % 4
    // = 0.
    int start = activeControl_ ? tabIndexOf(activeControl_) : -1;
    if (start < 0 && !forward)
        start = n; // backwards from nowhere starts at the last control
    for (int step = 1; step <= n; ++step) {
        int i = forward ? start + step : start - step;
        i = ((i % n) + n) % n;
        Control* c = tabChain_[static_cast<size_t>(i)];
        // A full lap back to the current control returns false, so Tab with one focusable control
        // is not consumed and reaches the key events.
        if (c == activeControl_)
            return false;
        if (!c->canTakeFocus() || !c->tabStop())
            continue;
        // An unchosen option button is skipped when another button in the same container is
        // chosen; a group with no choice can be entered at any button.
        if (c->type() == ControlType::OptionButton && !static_cast<OptionButton*>(c)->value()) {
            // Tab reaches an option group at its chosen button.
            bool groupHasChoice = false;
            for (Control* sibling : c->container()->children()) {
                if (sibling->type() == ControlType::OptionButton && static_cast<OptionButton*>(sibling)->value())
                    groupHasChoice = true;
            }
            if (groupHasChoice)
                continue;
        }
        focusControl(c);
        return true;
    }
    return false;
}

// ---- keys ----

void Form::pressKey(int keyCode, int shift) {
    // Turns a key into a full keystroke, with controlKeyAscii supplying the KeyPress value that
    // goes with it.
    keystroke(keyCode, shift, controlKeyAscii(keyCode, shift));
}

void Form::typeText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        int keyCode = 0;
        int shift = 0;
        // Control characters become key presses: '\n' as Return, 0x1B as Escape, and '\r', '\t'
        // and '\b' with their own character values as key codes.
        if (ch == u'\r' || ch == u'\n' || ch == u'\t' || ch == u'\b' || ch == 0x1B) {
            pressKey(ch == u'\n' ? int(KeyReturn) : ch == 0x1B ? int(KeyEscape) : int(ch));
        } else if (keystrokeOf(ch, keyCode, shift)) {
            keystroke(keyCode, shift, ch, QString(QChar(ch)));
        } else {
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            commitText(text.mid(i, pair ? 2 : 1));
            if (pair)
                ++i;
        }
    }
}

// Each character gets KeyPress and the control's char handling without any KeyDown. Stops as soon
// as a handler leaves the form not shown.
void Form::commitText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isShown())
            return;
        int ascii = keyAsciiOf(text[i].unicode());
        const qsizetype first = i;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ascii = 63; // no CP932 form
            ++i;
        }
        // keyPressText_ holds exactly this character, or the whole pair, while it is dispatched
        // and is restored afterwards, so nested dispatches do not overwrite the outer text.
        const QString saved = std::exchange(keyPressText_, text.mid(first, i - first + 1));
        dispatchChar(activeControl_, ascii);
        keyPressText_ = saved;
    }
}

Control* Form::keyTarget() const {
    // A control that was hidden or disabled while it had the focus lost it: the keys go to the form.
    Control* target = activeControl_;
    return target && target->isUsable() ? target : nullptr;
}

void Form::keyDown(int keyCode, int shift, int keyAscii, const QString& typed) {
    // The typed text is available through keyPressText_ only for the duration of this dispatch.
    const QString saved = std::exchange(keyPressText_, typed);
    dispatchKeyDown(keyCode, shift, keyAscii);
    keyPressText_ = saved;
}

void Form::dispatchKeyDown(int keyCode, int shift, int keyAscii) {
    if (!isShown())
        return;
    // While a menu is open, every key goes to menuKey and no control sees it.
    if (openedMenu_) {
        menuKey(keyCode, shift);
        return;
    }
    Control* target = keyTarget();
    Control& receiver = target ? *target : static_cast<Control&>(*this);
    const bool plain = (shift & (CtrlKey | AltKey)) == 0;

    // Keys the dialog manager takes before any event.
    if (keyCode == KeyTab && plain && moveFocusInTabOrder((shift & ShiftKey) == 0))
        return;
    if (keyCode == KeyReturn && plain) {
        // Return on a focused command button presses that button even when another one is the
        // default.
        if (target && target->type() == ControlType::CommandButton) {
            static_cast<CommandButton*>(target)->pressByKeyboard();
            return;
        }
        CommandButton* d = defaultButton();
        if (d && d->isUsable()) {
            d->pressByKeyboard();
            return;
        }
    }
    if (keyCode == KeyEscape && plain) {
        CommandButton* c = cancelButton();
        if (c && c->isUsable()) {
            c->pressByKeyboard();
            return;
        }
    }

    int code = keyCode;
    int mask = shift;
    // The form previews the key only when a control holds the focus. Without one the form is
    // itself the receiver, and previewing would raise its KeyDown twice. Setting KeyCode to 0
    // stops the key here.
    if (keyPreview_ && target) {
        onKeyDown(code, mask);
        if (code == 0 || !isShown())
            return;
    }
    receiver.onKeyDown(code, mask);
    if (code == 0 || !isShown())
        return;

    // Alt without Ctrl looks for an access key among A–Z and 0–9 by key code, trying control
    // captions before menu captions.
    if ((mask & AltKey) && !(mask & CtrlKey)) {
        const QChar letter = (code >= KeyA && code <= KeyA + 25) || (code >= Key0 && code <= Key0 + 9)
                                 ? QChar(static_cast<char16_t>(code))
                                 : QChar();
        if (!letter.isNull() && (handleMnemonic(letter) || handleMenuMnemonic(letter)))
            return;
    }
    if (target)
        target->handleKeyDown(code, mask);
    // A negative keyAscii means the key produces no KeyPress.
    if (keyAscii >= 0 && isShown())
        dispatchChar(target, keyAscii);
}

void Form::keyUp(int keyCode, int shift) {
    // The key comes up at whatever has the focus now; a KeyCode set to 0 on the way down does not keep
    // it from coming up.
    if (!isShown() || openedMenu_)
        return;
    // An open menu swallows key-up as well as key-down.
    Control* target = keyTarget();
    int code = keyCode;
    int mask = shift;
    if (keyPreview_ && target) {
        onKeyUp(code, mask);
        if (code == 0 || !isShown())
            return;
    }
    Control& receiver = target ? *target : static_cast<Control&>(*this);
    receiver.onKeyUp(code, mask);
}

// ---- menus ----

namespace {

// A menu item that opens a list of its own rather than doing something.
bool hasVisibleItems(const Menu* menu) {
    // Checks only the direct submenus of the item.
    for (const Menu* item : menu->subMenus()) {
        if (item->visible())
            return true;
    }
    return false;
}

} // namespace

void Form::setOpenedMenu(Menu* menu) {
    // Sends a Menu notification only when the opened menu actually changes.
    if (openedMenu_ == menu)
        return;
    openedMenu_ = menu;
    notify(Prop::Menu);
}

void Form::closeMenus() {
    setOpenedMenu(nullptr);
}

bool Form::handleMenuMnemonic(QChar letter) {
    // The first visible, non-separator top-level menu whose access key matches wins. It opens when
    // it has visible items and is clicked when it has none.
    for (Menu* top : menus()) {
        if (!top->visible() || top->isSeparator() || mnemonicOf(top->caption()) != letter)
            continue;
        if (hasVisibleItems(top))
            top->userOpen();
        else
            top->userClick();
        return true;
    }
    return false;
}

void Form::menuKey(int keyCode, int shift) {
    if (keyCode == KeyEscape) {
        // Escape steps out one level: from a submenu to the menu that contains it, and from a
        // top-level menu to no open menu.
        Control* parent = openedMenu_->container();
        setOpenedMenu(parent && parent->type() == ControlType::Menu ? static_cast<Menu*>(parent) : nullptr);
        return;
    }
    if (shift & CtrlKey)
        return;
    const bool letterKey = (keyCode >= KeyA && keyCode <= KeyA + 25) || (keyCode >= Key0 && keyCode <= Key0 + 9);
    if (!letterKey)
        return;
    const QChar letter(static_cast<char16_t>(keyCode));
    for (Menu* item : openedMenu_->subMenus()) {
        if (!item->visible() || item->isSeparator() || mnemonicOf(item->caption()) != letter)
            continue;
        // A matching disabled item consumes the key without doing anything.
        if (!item->enabled())
            return;
        if (hasVisibleItems(item)) {
            item->userOpen();
        } else {
            // Menus are closed before the click, so the click handler runs with no menu open.
            closeMenus();
            item->userClick();
        }
        return;
    }
}

void Form::dispatchChar(Control* target, int keyAscii) {
    if (!isShown())
        return;
    // A target that is no longer usable makes the form the receiver. Setting KeyAscii to 0 in the
    // preview or in the receiver's KeyPress cancels the character. Default character handling runs
    // only when a control is the target.
    if (target && !target->isUsable())
        target = nullptr;
    int ascii = keyAscii;
    if (keyPreview_ && target) {
        onKeyPress(ascii);
        if (ascii == 0 || !isShown())
            return;
    }
    Control& receiver = target ? *target : static_cast<Control&>(*this);
    receiver.onKeyPress(ascii);
    if (ascii == 0 || !isShown() || !target)
        return;
    target->handleChar(ascii);
}

bool Form::handleMnemonic(QChar letter) {
    const int n = static_cast<int>(tabChain_.size());
    // The search starts behind the focused control, so that an access key two captions share moves the
    // focus from one to the other; only a key that one control alone carries also clicks it.
    const int from = activeControl_ ? tabIndexOf(activeControl_) : -1;
    int found = -1;
    int matches = 0;
    for (int step = 1; step <= n; ++step) {
        const int i = ((from + step) % n + n) % n;
        Control* c = tabChain_[static_cast<size_t>(i)];
        if (!isCaptioned(c) || mnemonicOf(c->caption()) != letter)
            continue;
        if (!c->isUsable())
            continue;
        if (c->type() == ControlType::Label && !static_cast<Label*>(c)->useMnemonic())
            continue;
        // found keeps the first match after the focus while matches counts them all. Example: with
        // two buttons captioned with the same access key, each press moves the focus to the other
        // without clicking.
        if (found < 0)
            found = i;
        ++matches;
    }
    if (found < 0)
        return false;
    Control* c = tabChain_[static_cast<size_t>(found)];
    switch (c->type()) {
    case ControlType::Label:
    case ControlType::Frame:
        // The access key of a caption goes to the next control in tab order that can take the focus.
        for (int step = 1; step < n; ++step) {
            Control* next = tabChain_[static_cast<size_t>((found + step) % n)];
            if (next->canTakeFocus()) {
                focusControl(next);
                break;
            }
        }
        return true;
    case ControlType::CommandButton:
        // The button takes the focus and is pressed only when no other control shares its access
        // key.
        if (c->canTakeFocus())
            focusControl(c);
        if (matches == 1)
            static_cast<CommandButton*>(c)->pressByKeyboard();
        return true;
    default:
        // Another captioned control, such as a check box or option button, is clicked when its
        // access key is unique and only focused when it is shared.
        if (matches == 1)
            c->userClick();
        else if (c->canTakeFocus())
            focusControl(c);
        return true;
    }
}

} // namespace platform::ui

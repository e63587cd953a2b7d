/*
 * Implements the base of every control. A control links itself into its container's child list and
 * its form's registry when built, and unlinks in reverse when destroyed; the form is found by
 * walking up the containers. Setters store the value, return early when nothing changes, and
 * report the change through notify to the observers, which are the views. Geometry, visibility and
 * Align changes also ask a containing form to re-arrange its aligned controls. User clicks pass
 * focus and usability checks before Click. Two free helpers strip and find caption mnemonics.
 */
#include "platform/ui/control.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

int wholeTwips(double twips) {
    // rint rounds halves to even in the default rounding mode.
    const double r = std::rint(twips);
    // Values beyond the int range are clamped to the int limits instead of overflowing the cast.
    // With ties to even, 2.5 gives 2 and 3.5 gives 4.
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(r);
}

Control::Control(Control* container, ControlType type, QString name, int index)
    : container_(container)
    , type_(type)
    , name_(std::move(name))
    , index_(index) {
    // resetBase sets the defaults that depend on the type (colours, a status bar's bottom Align),
    // which the member initialisers cannot know.
    resetBase();
    // A control without a container is the root of its chain and registers nowhere.
    if (container_) {
        container_->attachChild(this);
        form().registerControl(this);
    }
}

Control::~Control() {
    // Observers hear Destroyed while the control is still linked into its form and container.
    notify(Prop::Destroyed);
    if (container_) {
        form().unregisterControl(this);
        container_->detachChild(this);
    }
}

Form& Control::form() const {
    const Control* c = this;
    while (c->container_)
        c = c->container_;
    // The root of the container chain is taken to be the form.
    return *static_cast<Form*>(const_cast<Control*>(c));
}

void Control::attachChild(Control* child) {
    children_.push_back(child);
}

void Control::detachChild(Control* child) {
    // Members go in the reverse order of their creation: the search from the back finds them at once.
    const auto it = std::find(children_.rbegin(), children_.rend(), child);
    if (it != children_.rend())
        children_.erase(std::next(it).base());
}

void Control::setLeft(double twips) {
    // The stored doubles are compared exactly: an equal value changes nothing and notifies no one.
    if (left_ == twips)
        return;
    left_ = twips;
    geometryChanged();
}

void Control::setTop(double twips) {
    if (top_ == twips)
        return;
    top_ = twips;
    geometryChanged();
}

void Control::setWidth(double twips) {
    // A negative size raises 380. The position setters accept any value.
    if (twips < 0)
        vb::raise(ErrInvalidPropertyValue);
    if (width_ == twips)
        return;
    width_ = twips;
    geometryChanged();
}

void Control::setHeight(double twips) {
    if (twips < 0)
        vb::raise(ErrInvalidPropertyValue);
    if (height_ == twips)
        return;
    height_ = twips;
    geometryChanged();
}

void Control::setExtent(double width, double height) {
    // Unlike setWidth and setHeight, this has no check for negatives and gives one notification
    // for both dimensions.
    if (width_ == width && height_ == height)
        return;
    width_ = width;
    height_ = height;
    geometryChanged();
}

void Control::geometryChanged() {
    // Only a control aligned on a form is put back on its edge, before the views hear Geometry.
    if (align_ != 0 && container_ && container_->type_ == ControlType::Form)
        static_cast<Form*>(container_)->arrangeAligned(this);
    notify(Prop::Geometry);
}

void Control::move(double left, double top, double width, double height) {
    setLeft(left);
    setTop(top);
    // A negative width or height means unchanged, so Move never sets a negative size.
    if (width >= 0)
        setWidth(width);
    if (height >= 0)
        setHeight(height);
}

void Control::setVisible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    notify(Prop::Visible);
    // An aligned control gives its edge back when hidden.
    if (align_ != 0 && container_ && container_->type_ == ControlType::Form)
        static_cast<Form*>(container_)->arrangeAligned();
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    notify(Prop::Enabled);
}

bool Control::isEffectivelyVisible() const {
    // One hidden container anywhere up the chain hides the control.
    for (const Control* c = this; c; c = c->container_) {
        if (!c->visible_)
            return false;
    }
    return true;
}

bool Control::isEffectivelyEnabled() const {
    for (const Control* c = this; c; c = c->container_) {
        if (!c->enabled_)
            return false;
    }
    return true;
}

bool Control::hasTabIndex() const {
    switch (type_) {
    case ControlType::Form:
    case ControlType::Line:
    case ControlType::Image:
    case ControlType::Menu:
        return false;
    default:
        return true;
    }
}

int Control::tabIndex() const {
    if (!hasTabIndex())
        vb::raise(ErrObjectDoesNotSupport);
    return form().tabIndexOf(this);
}

void Control::setTabIndex(int k) {
    if (!hasTabIndex())
        vb::raise(ErrObjectDoesNotSupport);
    if (k < 0)
        vb::raise(ErrInvalidPropertyValue);
    form().setTabIndexOf(this, k);
}

void Control::setTabStop(bool tabStop) {
    if (!hasTabIndex())
        vb::raise(ErrObjectDoesNotSupport);
    tabStop_ = tabStop;
}

bool Control::canTakeFocus() const {
    if (!isFocusable())
        return false;
    // Besides the kind allowing focus, the form must be shown, and the control and every container
    // must be visible and enabled.
    return form().isShown() && isUsable();
}

void Control::setFocus() {
    if (!canTakeFocus())
        vb::raise(vb::ErrInvalidCall);
    form().focusControl(this);
}

bool Control::hasFocus() const {
    // Both must match: a control keeps its form's active slot while another form is the active
    // one.
    return form().activeControl() == this && app().activeForm() == &form();
}

void Control::setToolTipText(const QString& text) {
    if (toolTip_ == text)
        return;
    toolTip_ = text;
    notify(Prop::ToolTip);
}

void Control::setFont(const Font& font) {
    // fontSet_ is marked even when the font is unchanged, so any explicit set counts.
    fontSet_ = true;
    if (font_ == font)
        return;
    font_ = font;
    notify(Prop::Font);
    fontChanged();
}

void Control::setFontName(const QString& name) {
    Font f = font_;
    f.name = name;
    setFont(f);
}

void Control::setFontSize(double points) {
    // Sizes outside the range from just above 0 up to 2160 points raise 380.
    if (points <= 0 || points > 2160)
        vb::raise(ErrInvalidPropertyValue);
    Font f = font_;
    f.size = static_cast<float>(points);
    setFont(f);
}

void Control::setFontBold(bool on) {
    Font f = font_;
    f.bold = on;
    setFont(f);
}

void Control::setFontItalic(bool on) {
    Font f = font_;
    f.italic = on;
    setFont(f);
}

void Control::setFontUnderline(bool on) {
    Font f = font_;
    f.underline = on;
    setFont(f);
}

void Control::setFontStrikethru(bool on) {
    Font f = font_;
    f.strikethrough = on;
    setFont(f);
}

void Control::setBackColor(ColorNumber color) {
    if (backColor_ == color)
        return;
    backColor_ = color;
    notify(Prop::Colors);
}

void Control::setForeColor(ColorNumber color) {
    if (foreColor_ == color)
        return;
    foreColor_ = color;
    notify(Prop::Colors);
}

void Control::setMousePointer(int pointer) {
    // The accepted values are 0 through 15 and 99.
    if (pointer < 0 || (pointer > 15 && pointer != PointerHand))
        vb::raise(ErrInvalidPropertyValue);
    mousePointer_ = pointer;
    notify(Prop::MousePointer);
}

void Control::setMouseIconCursorId(int cursorId) {
    mouseIconCursorId_ = cursorId;
    notify(Prop::MousePointer);
}

void Control::zOrder(int position) {
    if (!container_)
        return;
    auto& siblings = container_->children_;
    // For 0 the control goes to the end of children_, the front of the stack; for any other value
    // it goes to the start, the back.
    std::erase(siblings, this);
    if (position == 0)
        siblings.push_back(this);
    else
        siblings.insert(siblings.begin(), this);
    notify(Prop::ZOrder);
}

bool Control::isGraphical() const {
    return type_ == ControlType::Label || type_ == ControlType::Line || type_ == ControlType::Image;
}

std::vector<Control*> Control::stackingOrder() const {
    std::vector<Control*> order;
    order.reserve(children_.size());
    // Two passes keep each group in its children_ order: graphical controls first, then windowed
    // ones.
    for (Control* c : children_) {
        if (c->isGraphical())
            order.push_back(c);
    }
    for (Control* c : children_) {
        if (!c->isGraphical())
            order.push_back(c);
    }
    return order;
}

bool Control::hasAlign() const {
    return type_ == ControlType::StatusBar || type_ == ControlType::PictureBox;
}

int Control::align() const {
    if (!hasAlign())
        vb::raise(ErrObjectDoesNotSupport);
    return align_;
}

void Control::setAlign(int align) {
    if (!hasAlign())
        vb::raise(ErrObjectDoesNotSupport);
    if (align < 0 || align > 4)
        vb::raise(ErrInvalidPropertyValue);
    if (align_ == align)
        return;
    align_ = align;
    // A new Align re-lays out the form's aligned controls. On a frame or picture box, only the
    // stored value changes.
    if (container_ && container_->type_ == ControlType::Form)
        static_cast<Form*>(container_)->arrangeAligned();
}

QString Control::text() const {
    vb::raise(ErrObjectDoesNotSupport);
}

void Control::setText(const QString&) {
    vb::raise(ErrObjectDoesNotSupport);
}

QString Control::caption() const {
    vb::raise(ErrObjectDoesNotSupport);
}

void Control::setCaption(const QString&) {
    vb::raise(ErrObjectDoesNotSupport);
}

void Control::userClick() {
    if (!isUsable())
        return;
    // The focus moves first, so LostFocus and GotFocus run before Click.
    if (canTakeFocus() && !hasFocus())
        setFocus();
    userActivate();
}

void Control::userActivate() {
    // The focus handlers may have disabled or hidden the control.
    if (isUsable())
        onClick();
}

void Control::userDoubleClick() {
    if (!isUsable())
        return;
    onDblClick();
}

int Control::addObserver(Observer observer) {
    // Ids start at 1 and only increase, so removing an old id never removes a newer observer.
    const int id = nextObserverId_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void Control::removeObserver(int id) {
    // An unknown id is ignored.
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void Control::notify(Prop prop) {
    if (observers_.empty())
        return;
    // An observer may add or remove observers while it runs: it runs from a copy. Most controls have one, the
    // view's, and every text assignment notifies: a copy of that one costs no list.
    if (observers_.size() == 1) {
        const Observer only = observers_.front().second;
        only(*this, prop);
        return;
    }
    const auto copy = observers_;
    for (const auto& entry : copy)
        entry.second(*this, prop);
}

void Control::handleKeyDown(int, int) {}

void Control::handleChar(int) {}

void Control::resetBase() {
    tag_.clear();
    left_ = top_ = width_ = height_ = 0;
    visible_ = true;
    enabled_ = true;
    tabStop_ = true;
    toolTip_.clear();
    font_ = Font();
    fontSet_ = false;
    // The colours the original gave each kind of control.
    switch (type_) {
    case ControlType::TextBox:
    case ControlType::ComboBox:
    case ControlType::ListBox:
    case ControlType::ListView:
        backColor_ = ColorWindowBackground;
        foreColor_ = ColorWindowText;
        break;
    default:
        backColor_ = ColorButtonFace;
        foreColor_ = ColorButtonText;
        break;
    }
    mousePointer_ = PointerDefault;
    mouseIconCursorId_ = 0;
    // A status bar sits on the bottom edge unless the design says otherwise, as the original's did.
    align_ = type_ == ControlType::StatusBar ? 2 : 0;
}

void Control::resetState() {
    resetBase();
}

QString captionWithoutMnemonic(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A lone '&' is dropped, and '&&' yields one '&'. For example, "Save && &Exit" gives "Save
        // & Exit".
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

QChar mnemonicOf(const QString& caption) {
    // The loop stops one short of the end, so a trailing '&' names no letter, and '&&' pairs are
    // skipped. For example, "A&&B &c" gives 'C'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

} // namespace platform::ui

#pragma once

#include "platform/vb/runtime_error.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The control model: every window element is a plain C++ object with synchronous events. A Qt widget is
// only a view of it (ui/qt), so the whole program runs the same with and without a display.
namespace platform::ui {

class Form;
class Picture;

// Run-time error numbers raised by controls besides those of platform::vb.
enum ControlError : int {
    ErrObjectDoesNotSupport = 438, // property or method the control does not have
    ErrInvalidPropertyValue = 380,
    ErrInvalidPropertyArrayIndex = 381,
    ErrPropertyReadOnly = 383,
    ErrNoControlArrayElement = 340,
    ErrInvalidPicture = 481,
    ErrIndexOutOfBounds = 35600, // list view items and columns
    ErrElementNotFound = 35601,
    ErrKeyNotUnique = 35602,
};

// Element `index` of a collection counted from 1 (list view items and columns, panels, tabs); 35600 outside.
template <class Vector>
auto& oneBasedAt(Vector& items, int index) {
    if (index < 1 || index > static_cast<int>(items.size()))
        vb::raise(ErrIndexOutOfBounds);
    return items[static_cast<size_t>(index - 1)];
}

// A synchronous event: at most one handler, called in place with the event's own arguments (reference
// arguments are the event's variables, so a handler can change KeyAscii or Cancel).
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event& operator=(Handler handler) {
        handler_ = handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr;
        return *this;
    }
    void operator()(Args... args) const {
        if (handler_) {
            // The running handler is kept alive when it replaces itself; sharing it costs no copy of what it
            // captured, and every text assignment raises an event.
            const std::shared_ptr<const Handler> running = handler_;
            (*running)(std::forward<Args>(args)...);
        }
    }
    explicit operator bool() const { return static_cast<bool>(handler_); }
    void clear() { handler_ = nullptr; }

private:
    std::shared_ptr<const Handler> handler_;
};

enum class ControlType {
    Form,
    Frame,
    Label,
    TextBox,
    CommandButton,
    CheckBox,
    OptionButton,
    ComboBox,
    ListBox,
    ListView,
    TabStrip,
    UpDown,
    StatusBar,
    PictureBox,
    Image,
    Line,
    HScrollBar,
    VScrollBar,
    Menu,
};

// What changed, for the views.
enum class Prop {
    All, // everything (after a reset to the design)
    Geometry,
    Visible,
    Enabled,
    Text,
    Caption,
    Font,
    Colors,
    Appearance, // alignment, border, flat/3-D, IME mode, multi-line, locked, max length
    Selection,  // caret, selected text, list index, selected rows
    Items,      // list contents, columns, panels, tabs
    Value,      // check state, scroll and up-down values, option state
    ZOrder,
    ToolTip,
    Picture,
    MousePointer,
    TabOrder,
    Menu,
    Refresh,   // paint now (Refresh)
    Activated, // a form was brought to the front and activated in code
    Destroyed, // the control object is going away
};

// Colour numbers as the system keeps them: 0x00BBGGRR, or 0x800000nn for a system colour.
using ColorNumber = quint32;
constexpr ColorNumber SystemColor = 0x80000000u;
constexpr ColorNumber ColorWindowBackground = 0x80000005u;
constexpr ColorNumber ColorWindowText = 0x80000008u;
constexpr ColorNumber ColorButtonFace = 0x8000000Fu;
constexpr ColorNumber ColorButtonText = 0x80000012u;
constexpr ColorNumber ColorHighlight = 0x8000000Du;
constexpr ColorNumber ColorHighlightText = 0x8000000Eu;
constexpr ColorNumber ColorGrayText = 0x80000011u;
constexpr ColorNumber ColorWindowFrame = 0x80000006u;

// Mouse pointer numbers.
enum MousePointer : int {
    PointerDefault = 0,
    PointerArrow = 1,
    PointerCross = 2,
    PointerIBeam = 3,
    PointerSizeNS = 7,
    PointerSizeWE = 9,
    PointerHourglass = 11,
    PointerNoDrop = 12,
    PointerArrowHourglass = 13,
    PointerHand = 99, // "custom": the control's MouseIcon
};

struct Font {
    QString name = QStringLiteral("ＭＳ Ｐゴシック");
    float size = 9.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    bool operator==(const Font&) const = default;
};

// Whole twips of a stored position: nearest, halves to even.
int wholeTwips(double twips);

class Control {
public:
    // container: the form, a frame, a picture box or (for menus) a parent menu. index: the element's Index
    // in its control array, -1 for a control outside any array.
    Control(Control* container, ControlType type, QString name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlType type() const { return type_; }
    const QString& name() const { return name_; }
    int index() const { return index_; }
    bool isArrayElement() const { return index_ >= 0; }
    Control* container() const { return container_; }
    Form& form() const;
    // Children in creation order (which is also their stacking order, back to front, until ZOrder moves one).
    const std::vector<Control*>& children() const { return children_; }

    const QString& tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Geometry in twips, relative to the container. Setters keep fractions; getters give whole twips.
    int left() const { return wholeTwips(left_); }
    int top() const { return wholeTwips(top_); }
    int width() const { return wholeTwips(width_); }
    int height() const { return wholeTwips(height_); }
    double exactLeft() const { return left_; }
    double exactTop() const { return top_; }
    double exactWidth() const { return width_; }
    double exactHeight() const { return height_; }
    virtual void setLeft(double twips);
    virtual void setTop(double twips);
    virtual void setWidth(double twips);
    virtual void setHeight(double twips);
    // Move: left, top and optionally width and height (negative: unchanged).
    void move(double left, double top, double width = -1, double height = -1);

    // The control's own flags. A control shows and works only when its containers and its form do too.
    bool visible() const { return visible_; }
    virtual void setVisible(bool visible);
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isEffectivelyVisible() const;
    bool isEffectivelyEnabled() const;
    // Both: the user can see and work it.
    bool isUsable() const { return isEffectivelyEnabled() && isEffectivelyVisible(); }

    // Tab order. Controls without a tab index (lines, images, menus) raise error 438.
    bool hasTabIndex() const; // by kind: lines, images, menus and forms have none
    int tabIndex() const;
    // Moves the control to position k of the form's gapless chain; the controls at and behind k move one
    // place back. A k past the end puts it last; a negative k raises 380.
    void setTabIndex(int k);
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool tabStop);
    // Whether this kind of control can hold the focus at all.
    virtual bool isFocusable() const { return false; }
    // True when SetFocus would succeed now.
    bool canTakeFocus() const;
    // Error 5 when the control, a container or its form is not visible or not enabled (or the form is
    // not shown); otherwise LostFocus of the control that had the focus, then GotFocus of this one, both
    // before it returns.
    void setFocus();
    bool hasFocus() const;

    const QString& toolTipText() const { return toolTip_; }
    void setToolTipText(const QString& text);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const QString& fontName() const { return font_.name; }
    void setFontName(const QString& name);
    float fontSize() const { return font_.size; }
    void setFontSize(double points);
    bool fontBold() const { return font_.bold; }
    void setFontBold(bool on);
    bool fontItalic() const { return font_.italic; }
    void setFontItalic(bool on);
    bool fontUnderline() const { return font_.underline; }
    void setFontUnderline(bool on);
    bool fontStrikethru() const { return font_.strikethrough; }
    void setFontStrikethru(bool on);

    ColorNumber backColor() const { return backColor_; }
    void setBackColor(ColorNumber color);
    ColorNumber foreColor() const { return foreColor_; }
    void setForeColor(ColorNumber color);

    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);
    // The custom pointer shown for MousePointer 99: a system cursor id (32649 is the hand) or 0. A
    // MouseIcon picture made by Picture::systemCursor sets it (picture.h).
    int mouseIconCursorId() const { return mouseIconCursorId_; }
    void setMouseIconCursorId(int cursorId);
    void setMouseIcon(const Picture& picture);

    // ZOrder 0 brings the control to the front of its container, 1 sends it to the back. Graphical controls
    // move only among themselves: they stay beneath every windowed control of their container.
    void zOrder(int position = 0);
    // Labels, lines and images have no window of their own: they paint on their container's surface,
    // beneath the text boxes, frames, buttons and every other windowed control of the same container.
    bool isGraphical() const;
    // The children as they are stacked, back to front: the graphical ones first, then the windowed ones,
    // each group in its ZOrder (creation order until ZOrder moves one).
    std::vector<Control*> stackingOrder() const;

    // Align (status bars and picture boxes; others raise 438): 0 none, 1 top, 2 bottom, 3 left, 4 right.
    // An aligned control on a form sits on that edge of the client area, across its whole width (top,
    // bottom) or the height between the top and bottom bars (left, right), and follows every change of the
    // form's size; its own Left and Top, and its extent along the edge, are the form's to set.
    bool hasAlign() const;
    int align() const;
    void setAlign(int align);

    // Refresh: the views paint the control at once (they follow every change anyway, but paint later).
    void refresh() { notify(Prop::Refresh); }

    // Text of the controls that have one (text boxes, combo and list boxes); others raise 438.
    virtual QString text() const;
    virtual void setText(const QString& text);
    // Caption of the controls that have one; others raise 438.
    virtual QString caption() const;
    virtual void setCaption(const QString& caption);

    // The user clicked the control (tests and the headless run): the control takes the focus when it can,
    // then userActivate. Disabled or hidden controls ignore it.
    virtual void userClick();
    // The click itself, the focus already dealt with (the views, where pressing the mouse moved it): Click,
    // or the control's own reaction (a check box's tick, an option button's choice).
    virtual void userActivate();
    virtual void userDoubleClick();

    Event<> onClick;
    Event<> onDblClick;
    Event<> onGotFocus;
    Event<> onLostFocus;
    Event<int&, int&> onKeyDown; // KeyCode, Shift
    Event<int&, int&> onKeyUp;
    Event<int&> onKeyPress; // KeyAscii

    // Views follow the model through observers.
    using Observer = std::function<void(Control&, Prop)>;
    int addObserver(Observer observer);
    void removeObserver(int id);

    // Key handling after KeyDown and KeyPress (the control's own reaction to a key): used by Form.
    virtual void handleKeyDown(int keyCode, int shift);
    virtual void handleChar(int keyAscii);

    // Tells the views that a property changed.
    void notify(Prop prop);

protected:
    // Back to the state of a new control; Form::load runs the design afterwards.
    virtual void resetState();
    void resetBase();
    // The font changed (set in code, or taken from the container at Load): controls whose size follows
    // their font size themselves again.
    virtual void fontChanged() {}
    // Geometry set by the control itself (its font, its caption): the same notifications as the setters.
    void setExtent(double width, double height);
    friend class Form;

private:
    void attachChild(Control* child);
    void detachChild(Control* child);
    // After a change of place or size: an aligned control is put back on its edge, then the views hear.
    void geometryChanged();

    Control* container_;
    ControlType type_;
    QString name_;
    int index_;
    std::vector<Control*> children_;

    QString tag_;
    double left_ = 0;
    double top_ = 0;
    double width_ = 0;
    double height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool tabStop_ = true;
    QString toolTip_;
    Font font_;
    bool fontSet_ = false;
    ColorNumber backColor_ = ColorButtonFace;
    ColorNumber foreColor_ = ColorButtonText;
    int mousePointer_ = PointerDefault;
    int mouseIconCursorId_ = 0;
    int align_ = 0;

    std::vector<std::pair<int, Observer>> observers_;
    int nextObserverId_ = 1;
};

// The text of a caption without its "&" markers ("&&" stays one "&"), and the accelerator letter (upper
// case) or a null QChar.
QString captionWithoutMnemonic(const QString& caption);
QChar mnemonicOf(const QString& caption);

// A control array: elements 0..count-1 of one name, each with its Index. Handlers installed with on()
// receive the element's Index before the event's own arguments.
template <class T>
class ControlArray {
public:
    ControlArray(Control* container, const QString& name, int count)
        : name_(name) {
        elements_.reserve(static_cast<size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
            elements_.push_back(std::make_unique<T>(container, name, i));
    }
    // Elements with their own containers (a detail line's boxes inside that line's frame).
    ControlArray(const QString& name, int count, const std::function<Control*(int)>& containerOf)
        : name_(name) {
        elements_.reserve(static_cast<size_t>(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
            elements_.push_back(std::make_unique<T>(containerOf(i), name, i));
    }

    // Checked access: an Index with no element raises 340.
    T& operator()(int index) const {
        if (index < 0 || index >= count())
            vb::raise(ErrNoControlArrayElement);
        return *elements_[static_cast<size_t>(index)];
    }
    T& operator[](int index) const { return (*this)(index); }
    int count() const { return static_cast<int>(elements_.size()); }
    int lbound() const { return 0; }
    int ubound() const { return count() - 1; }
    const QString& name() const { return name_; }

    // arr.on(&TextBox::onChange, [this](int index) { ... });
    template <class C, class... Args, class F>
    void on(Event<Args...> C::*event, F handler) {
        for (auto& element : elements_) {
            const int index = element->index();
            (element.get()->*event) = [handler, index](Args... args) { handler(index, std::forward<Args>(args)...); };
        }
    }

    auto begin() const { return elements_.begin(); }
    auto end() const { return elements_.end(); }

private:
    QString name_;
    std::vector<std::unique_ptr<T>> elements_;
};

} // namespace platform::ui

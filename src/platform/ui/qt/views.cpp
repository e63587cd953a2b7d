#include "platform/ui/qt/views.h"

#include "platform/drawing/drawing.h"
#include "platform/ui/controls.h"
#include "platform/ui/keys.h"
#include "platform/ui/lists.h"
#include "platform/ui/picture.h"
#include "platform/ui/qt/held_input.h"
#include "platform/ui/qt/view_style.h"
#include "platform/ui/qt/view_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace platform::ui::qt {

namespace {

Views* s_views = nullptr;
int s_screenPointer = PointerDefault; // the Screen pointer shown as the application's override cursor

// The event that a deferred view posts to itself: whatever event loop runs next brings its widgets up to date
// before it paints them (a DoEvents, a message box's loop).
QEvent::Type flushEventType() {
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// Screen.MousePointer wins over every control's pointer, the I-beam of the boxes included.
void followScreenPointer() {
    const int pointer = app().mousePointer();
    if (pointer == s_screenPointer)
        return;
    if (s_screenPointer != PointerDefault)
        QGuiApplication::restoreOverrideCursor();
    if (pointer != PointerDefault)
        QGuiApplication::setOverrideCursor(QCursor(cursorOf(pointer, 0)));
    s_screenPointer = pointer;
}

} // namespace

// ---- Views ----

Views::Views() = default;

Views::~Views() {
    if (s_screenPointer != PointerDefault) {
        QGuiApplication::restoreOverrideCursor();
        s_screenPointer = PointerDefault;
    }
    if (s_views == this) {
        s_views = nullptr;
        app().setModalHost(nullptr);
        app().setFormListener(nullptr);
        app().setDoEventsHook(nullptr);
        app().setViewsUndeferredHook(nullptr);
        app().setBeepHook(nullptr);
        app().setIconListener(nullptr);
    }
}

Views* Views::instance() {
    return s_views;
}

Views& Views::install() {
    if (s_views)
        return *s_views;
    s_views = new Views();
    if (QStyle* style = makeViewStyle(QApplication::style()))
        QApplication::setStyle(style);
    platform::drawing::installFontSubstitutions();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        app().setLogicalDpi(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
        app().setScreenSizePixels(screen->size().width(), screen->size().height());
        const auto followArea = [](const QRect& area) {
            app().setAvailableAreaPixels(area.x(), area.y(), area.width(), area.height());
        };
        followArea(screen->availableGeometry());
        QObject::connect(screen, &QScreen::availableGeometryChanged, screen, followArea);
    }
    installJapanese();
    installHeldInputFilter();
    // Windows without an icon of their own, Qt's standard dialogs among them, show the application's.
    const auto followIcon = [] { QApplication::setWindowIcon(iconOf(app().icon())); };
    followIcon();
    app().setIconListener(followIcon);
    app().setModalHost(s_views);
    app().setDoEventsHook([] {
        if (s_views)
            s_views->flushDeferred();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    });
    app().setViewsUndeferredHook([] {
        if (s_views)
            s_views->flushDeferred();
    });
    app().setBeepHook([] { QApplication::beep(); });
    app().setFormListener([](Form& form, bool shown) {
        if (s_views)
            s_views->formShown(form, shown);
    });
    return *s_views;
}

FormView* Views::viewOf(Form& form) {
    auto it = views_.find(&form);
    // A view whose form was destroyed waits for its deletion; a new form at the same address gets its own.
    if (it != views_.end() && it->second.view && it->second.view->form() == &form)
        return it->second.view;
    auto* view = new FormView(form);
    views_[&form] = {view, view};
    QObject::connect(view, &QObject::destroyed, view, [this, f = &form](QObject* gone) {
        const auto entry = views_.find(f);
        if (entry != views_.end() && (entry->second.view.isNull() || entry->second.object == gone))
            views_.erase(entry);
    });
    return view;
}

void Views::formShown(Form& form, bool shown) {
    if (shown) {
        FormView* view = viewOf(form);
        view->setWindowModality(form.isModal() ? Qt::ApplicationModal : Qt::NonModal);
        // An owned form is a transient of its owner's window: the window system keeps it in front of the
        // owner and gives the owner the focus back when it closes. The native windows must exist before
        // the transient parent can be set, and it must be set before the window maps.
        QWindow* ownerWindow = nullptr;
        if (Form* owner = form.owner()) {
            const auto it = views_.find(owner);
            if (it != views_.end() && it->second.view && it->second.view->form() == owner &&
                it->second.view->isVisible()) {
                it->second.view->winId();
                ownerWindow = it->second.view->windowHandle();
            }
        }
        // The window system keeps a transient only for a dialog-type window (WM_TRANSIENT_FOR under X).
        const Qt::WindowType type = ownerWindow ? Qt::Dialog : Qt::Window;
        if (view->windowType() != type)
            view->setWindowFlags((view->windowFlags() & ~Qt::WindowType_Mask) | type);
        view->winId();
        if (QWindow* window = view->windowHandle())
            window->setTransientParent(ownerWindow);
        view->show();
        view->raise();
        view->activateWindow();
    } else {
        auto it = views_.find(&form);
        if (it != views_.end() && it->second.view)
            it->second.view->hide();
        followActiveForm();
    }
}

void Views::followActiveForm() {
    Form* active = app().activeForm();
    if (!active || !active->isShown())
        return;
    const auto it = views_.find(active);
    if (it != views_.end() && it->second.view && it->second.view->form() == active && it->second.view->isVisible())
        it->second.view->activate();
}

void Views::runModal(Form& form) {
    viewOf(form)->runModal();
}

void Views::flushDeferred() {
    // A flush may show a form (a hidden control's widget made): the views are walked from a copy.
    std::vector<QPointer<FormView>> views;
    for (auto& [form, entry] : views_)
        views.push_back(entry.view);
    for (const QPointer<FormView>& view : views) {
        if (view)
            view->flushDeferred();
    }
}

// ---- FormView ----

FormView::FormView(Form& form)
    : form_(&form) {
    setAttribute(Qt::WA_KeyCompression, false);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setFocusPolicy(Qt::StrongFocus);
    menuBar_ = new QMenuBar(this);
    client_ = new QWidget(this);
    client_->setAutoFillBackground(true);
    formObserver_ = form.addObserver([this](Control&, Prop prop) { syncForm(prop); });
    for (Control* child : form.children()) {
        if (child->type() != ControlType::Menu)
            build(*child, client_);
    }
    buildMenus();
    syncForm(Prop::All);
}

FormView::~FormView() {
    if (form_) {
        form_->removeObserver(formObserver_);
        for (auto& [control, entry] : entries_)
            control->removeObserver(entry.observer);
        for (auto& [control, id] : deferred_)
            control->removeObserver(id);
        for (auto& [menu, id] : menuObservers_)
            menu->removeObserver(id);
    }
    if (quitModal_)
        quitModal_();
}

QWidget* FormView::widgetOf(const Control& control) const {
    const auto it = entries_.find(const_cast<Control*>(&control));
    return it == entries_.end() ? nullptr : it->second.widget;
}

QAction* FormView::actionOf(const Menu& menu) const {
    const auto it = menuActions_.find(const_cast<Menu*>(&menu));
    return it == menuActions_.end() ? nullptr : it->second;
}

void FormView::build(Control& control, QWidget* parentWidget) {
    if (!control.visible() && control.type() != ControlType::Menu && control.type() != ControlType::Form) {
        defer(control);
        return;
    }
    QWidget* widget = createWidget(control, parentWidget);
    if (!widget) {
        entries_.erase(&control);
        return;
    }
    Entry& entry = entries_[&control];
    entry.control = &control;
    entry.widget = widget;
    entry.observer = control.addObserver([this](Control& c, Prop prop) { observe(c, prop); });
    owners_[widget] = &control;
    widget->installEventFilter(this);
    connectWidget(control, widget);
    sync(control, Prop::All);
    for (Control* child : control.children())
        build(*child, widget);
}

void FormView::observe(Control& control, Prop prop) {
    // A list's rows follow its model one change at a time; a control going away goes at once.
    if (!app().viewsDeferred() || prop == Prop::Destroyed || prop == Prop::Items) {
        sync(control, prop);
        return;
    }
    const auto it = entries_.find(&control);
    if (it == entries_.end())
        return;
    if (it->second.pending == 0)
        changed_.push_back(&control);
    it->second.pending |= 1u << unsigned(prop);
    if (!flushPosted_) {
        flushPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(flushEventType()));
    }
}

void FormView::flushDeferred() {
    flushPosted_ = false;
    const std::vector<Control*> changed = std::exchange(changed_, {});
    for (Control* control : changed) {
        const auto it = entries_.find(control);
        if (it == entries_.end())
            continue;
        quint32 pending = std::exchange(it->second.pending, 0u);
        // Everything covers every change but the paint now.
        if (pending & (1u << unsigned(Prop::All)))
            pending &= 1u << unsigned(Prop::Refresh) | 1u << unsigned(Prop::All);
        for (unsigned p = 0; p <= unsigned(Prop::Destroyed); ++p) {
            if (pending & (1u << p))
                sync(*control, Prop(p));
        }
    }
}

void FormView::defer(Control& control) {
    deferred_[&control] = control.addObserver([this](Control& c, Prop prop) {
        if (prop == Prop::Destroyed)
            deferred_.erase(&c);
        else if ((prop == Prop::Visible || prop == Prop::All) && c.visible())
            buildDeferred(c);
    });
}

void FormView::buildDeferred(Control& control) {
    const auto it = deferred_.find(&control);
    if (it == deferred_.end() || !form_)
        return;
    Control* container = control.container();
    QWidget* parentWidget = container == form_ ? client_ : container ? widgetOf(*container) : nullptr;
    if (!parentWidget)
        return;
    control.removeObserver(it->second);
    deferred_.erase(it);
    build(control, parentWidget);
    // Made last, the widget would lie on top of its container: it goes to its place in the stacking order.
    syncZOrder(control);
    restackTree(control);
}

void FormView::restackTree(Control& container) {
    if (container.children().empty() || !widgetOf(container))
        return;
    restack(container);
    for (Control* child : container.children())
        restackTree(*child);
}

void FormView::syncZOrder(Control& control) {
    Control* container = control.container();
    QWidget* widget = widgetOf(control);
    if (!container || !widget)
        return;
    // Only this widget moves: under the next one in its container's stacking order, or to the top.
    const std::vector<Control*> order = container->stackingOrder();
    auto it = std::find(order.begin(), order.end(), &control);
    if (it == order.end())
        return;
    for (++it; it != order.end(); ++it) {
        if (QWidget* above = widgetOf(**it); above && above->parentWidget() == widget->parentWidget()) {
            widget->stackUnder(above);
            return;
        }
    }
    widget->raise();
}

void FormView::restack(Control& container) {
    for (Control* c : container.stackingOrder()) {
        if (QWidget* w = widgetOf(*c))
            w->raise();
    }
}

void FormView::activate() {
    if (!form_)
        return;
    raise();
    activateWindow();
    syncFocus();
}

void FormView::syncFocus() {
    if (!form_)
        return;
    Control* active = form_->activeControl();
    QWidget* w = active ? widgetOf(*active) : nullptr;
    ++syncing_;
    if (w && w->focusPolicy() != Qt::NoFocus)
        w->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
    --syncing_;
}

void FormView::syncForm(Prop prop) {
    if (prop == Prop::Menu) {
        if (form_ && !menuSignals_)
            syncOpenedMenu();
        return;
    }
    if (prop == Prop::Destroyed) {
        form_ = nullptr;
        entries_.clear();
        deferred_.clear();
        owners_.clear();
        menuActions_.clear();
        menuObservers_.clear();
        if (quitModal_)
            quitModal_();
        hide();
        deleteLater();
        return;
    }
    if (!form_)
        return;
    ++syncing_;
    const bool all = prop == Prop::All;
    if (all || prop == Prop::Caption)
        setWindowTitle(form_->caption());
    if (all || prop == Prop::Geometry || prop == Prop::Appearance) {
        const int menuHeight = form_->hasVisibleMenu() ? menuBar_->sizeHint().height() : 0;
        menuBar_->setVisible(form_->hasVisibleMenu());
        const int cw = toPixelsX(form_->scaleWidth());
        const int ch = toPixelsY(form_->scaleHeight());
        menuBar_->setGeometry(0, 0, cw, menuHeight);
        client_->setGeometry(0, menuHeight, cw, ch);
        if (form_->borderStyle() == BorderSizable || form_->borderStyle() == BorderSizableToolWindow) {
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            resize(cw, ch + menuHeight);
        } else {
            setFixedSize(cw, ch + menuHeight);
        }
        move(toPixelsX(form_->exactLeft()), toPixelsY(form_->exactTop()));
    }
    if (all || prop == Prop::Colors) {
        QPalette pal = client_->palette();
        pal.setColor(QPalette::Window, resolveColor(form_->backColor(), QApplication::palette()));
        client_->setPalette(pal);
    }
    if (all || prop == Prop::Font)
        syncFont(*form_, client_);
    if (all || prop == Prop::Enabled)
        setEnabled(form_->enabled());
    if ((all || prop == Prop::Geometry) && isVisible()) {
        const Qt::WindowStates wanted = form_->windowState() == 1   ? Qt::WindowMinimized
                                        : form_->windowState() == 2 ? Qt::WindowMaximized
                                                                    : Qt::WindowNoState;
        if ((windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != wanted)
            setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | wanted);
    }
    if (all || prop == Prop::Picture) {
        // A form without an icon of its own sets none: an icon once set, even a null one, would hide the
        // application's.
        if (!form_->icon().isNull() || testAttribute(Qt::WA_SetWindowIcon))
            setWindowIcon(iconOf(form_->icon()));
    }
    if (prop == Prop::Refresh)
        repaint();
    if (all || prop == Prop::MousePointer) {
        followScreenPointer();
        if (form_->mousePointer() != PointerDefault)
            setCursor(cursorOf(form_->mousePointer(), form_->mouseIconCursorId()));
        else
            unsetCursor();
    }
    if (all) {
        // Each container once: restacking per control would cost the square of its children's count.
        restack(*form_);
        for (auto& [control, entry] : entries_) {
            if (!control->children().empty())
                restack(*control);
        }
    }
    --syncing_;
    if (prop == Prop::Activated)
        activate();
    if (all || prop == Prop::Selection)
        syncFocus();
    if (prop == Prop::Visible && !form_->visible() && quitModal_)
        quitModal_();
}

// Menu captions keep their "&": the menus underline the access key and choose an item by it, as the
// original's did ("&&" stays one "&" in both).
void FormView::buildMenus() {
    menuBar_->clear();
    menuActions_.clear();
    for (Menu* top : form_->menus()) {
        QMenu* menu = menuBar_->addMenu(top->caption());
        menuActions_[top] = menu->menuAction();
        fillMenu(menu, *top);
        followMenu(*top);
        connect(menu, &QMenu::aboutToShow, this, [this, top] {
            ++menuSignals_;
            guarded([top] { top->userOpen(); });
            --menuSignals_;
        });
        connect(menu, &QMenu::aboutToHide, this, [this] {
            ++menuSignals_;
            if (form_)
                guarded([this] { form_->closeMenus(); });
            --menuSignals_;
        });
    }
}

void FormView::fillMenu(QMenu* menu, Control& parent) {
    for (Menu* item : static_cast<Menu&>(parent).subMenus()) {
        QAction* action = nullptr;
        if (item->isSeparator()) {
            action = menu->addSeparator();
        } else if (!item->subMenus().empty()) {
            QMenu* sub = menu->addMenu(item->caption());
            fillMenu(sub, *item);
            action = sub->menuAction();
            connect(sub, &QMenu::aboutToShow, this, [this, item] {
                ++menuSignals_;
                guarded([item] { item->userOpen(); });
                --menuSignals_;
            });
            connect(sub, &QMenu::aboutToHide, this, [this, item] {
                ++menuSignals_;
                if (form_ && form_->openedMenu() == item)
                    guarded([this, item] { form_->setOpenedMenu(static_cast<Menu*>(item->container())); });
                --menuSignals_;
            });
        } else {
            action = menu->addAction(item->caption());
            connect(action, &QAction::triggered, this, [item] { guarded([item] { item->userClick(); }); });
        }
        menuActions_[item] = action;
        followMenu(*item);
    }
}

void FormView::syncOpenedMenu() {
    Menu* open = form_->openedMenu();
    ++menuSignals_; // the menus' own signals that follow come from the model
    if (!open) {
        for (auto& [menu, action] : menuActions_) {
            if (QMenu* popup = action->menu(); popup && popup->isVisible())
                popup->hide();
        }
    } else {
        std::vector<Menu*> chain;
        for (Control* c = open; c && c->type() == ControlType::Menu; c = c->container())
            chain.insert(chain.begin(), static_cast<Menu*>(c));
        QAction* top = actionOf(*chain.front());
        if (top && menuBar_->activeAction() != top)
            menuBar_->setActiveAction(top);
        for (size_t i = 1; i < chain.size(); ++i) {
            QAction* parent = actionOf(*chain[i - 1]);
            QAction* item = actionOf(*chain[i]);
            if (parent && parent->menu() && item && parent->menu()->activeAction() != item)
                parent->menu()->setActiveAction(item);
        }
    }
    --menuSignals_;
}

void FormView::followMenu(Menu& menu) {
    if (!menuObservers_.count(&menu))
        menuObservers_[&menu] = menu.addObserver([this](Control& c, Prop prop) {
            if (prop == Prop::Destroyed)
                return controlGone(c);
            syncMenu(static_cast<Menu&>(c));
        });
    syncMenu(menu);
}

void FormView::syncMenu(Menu& menu) {
    const auto it = menuActions_.find(&menu);
    if (it == menuActions_.end())
        return;
    QAction* action = it->second;
    if (!menu.isSeparator())
        action->setText(menu.caption());
    action->setCheckable(menu.checked());
    action->setChecked(menu.checked());
    action->setEnabled(menu.enabled());
    action->setVisible(menu.visible());
}

void FormView::controlGone(Control& control) {
    if (&control == lastOneClickButton_)
        lastOneClickButton_ = nullptr;
    const auto it = entries_.find(&control);
    if (it != entries_.end()) {
        owners_.erase(it->second.widget);
        for (QObject* part : it->second.parts)
            owners_.erase(part);
        entries_.erase(it);
    }
    if (control.type() == ControlType::Menu) {
        menuActions_.erase(&control);
        menuObservers_.erase(&control);
    }
}

void FormView::runModal() {
    if (!form_ || !form_->isShown())
        return;
    QEventLoop loop;
    quitModal_ = [&loop] { loop.quit(); };
    loop.exec(QEventLoop::DialogExec);
    quitModal_ = nullptr;
}

bool FormView::handleKey(QKeyEvent* event) {
    if (!form_)
        return false;
    const int code = windowsKeyCode(*event);
    const int mask = shiftMask(event->modifiers());
    // The yen key types the byte 0x5C, which Japanese fonts show as the yen sign.
    const QString text =
        event->key() == Qt::Key_yen && event->text() == QStringLiteral("\u00A5") ? QStringLiteral("\\") : event->text();
    const bool types =
        !text.isEmpty() && text[0].unicode() >= 0x20 && text[0].unicode() != 0x7F && (mask & (CtrlKey | AltKey)) == 0;
    // A key that the input method lets through while it composes (Alt with a letter, an F-key, Tab) acts on what the
    // clerk sees: the composition goes into its box first, as a click elsewhere commits it, and the command's own
    // move of the focus then leaves the box with its value. A modifier pressed alone commits nothing.
    if (code != 0 || types) {
        commitComposition();
        if (!form_)
            return true;
    }
    if (code == 0) {
        // A key with no Windows key code that still types (the kana keys): its characters arrive
        // as an input method would deliver them.
        if (types)
            guarded([&] { form_->commitText(text); });
        return true;
    }
    // The key comes up as an event of its own (handleKeyRelease), at whatever has the focus by then.
    guarded([&] {
        if (types) {
            // One keystroke types one character: a surrogate pair is that character whole.
            const qsizetype n = text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
            form_->keyDown(code, mask, n == 2 ? 63 : keyAsciiOf(text[0].unicode()), text.left(n));
            if (text.size() > n)
                form_->commitText(text.mid(n));
        } else {
            form_->keyDown(code, mask, controlKeyAscii(code, mask));
        }
    });
    return true;
}

bool FormView::handleKeyRelease(QKeyEvent* event) {
    // A held key repeats its KeyDown only, as the original's did.
    if (!form_ || event->isAutoRepeat())
        return true;
    const int code = windowsKeyCode(*event);
    if (code != 0)
        guarded([&] { form_->keyUp(code, shiftMask(event->modifiers())); });
    return true;
}

// A composition is the input method's until it commits: the widget shows it where the caret is (over the selected
// text, which it hides), the model keeps its text and selection meanwhile, and what is committed goes through the
// model one key press per character, replacing the selection as a typed key does. A composition that ends without a
// commit leaves the widget showing the model's text and selection again. Text the input method asks to replace
// around the caret is replaced in the model, before the commit takes its place.
bool FormView::handleInputMethod(QWidget* widget, QInputMethodEvent* event) {
    const auto owner = owners_.find(widget);
    Control* control = owner == owners_.end() ? nullptr : owner->second;
    const QString commit = event->commitString();
    const bool replaces = event->replacementLength() > 0 || (event->replacementStart() != 0 && !commit.isEmpty());
    if (composing_ && composing_ != widget)
        endComposition(composing_);
    if (composing_ == widget && (!commit.isEmpty() || replaces || event->preeditString().isEmpty()))
        endComposition(widget);
    if (form_ && control && replaces && control->type() == ControlType::TextBox) {
        auto* box = static_cast<TextBox*>(control);
        guarded([&] { replaceAroundCaret(*box, event->replacementStart(), event->replacementLength()); });
    }
    if (!commit.isEmpty() && form_)
        guarded([&] { form_->commitText(commit); });
    if (!form_ || !owners_.count(widget))
        return true; // the commit closed the form or took the widget away
    if (!event->preeditString().isEmpty())
        composing_ = widget;
    // The composition itself is shown by the widget; its changes of the widget's text and selection are its own.
    QInputMethodEvent preedit(event->preeditString(), event->attributes());
    ++syncing_;
    widget->removeEventFilter(this);
    QCoreApplication::sendEvent(widget, &preedit);
    widget->installEventFilter(this);
    --syncing_;
    return true;
}

void FormView::commitComposition() {
    if (!composing_)
        return;
    const QPointer<QWidget> widget = composing_;
    // The input method sends what it composes to the widget with the focus, as a commit (handleInputMethod).
    if (QApplication::focusWidget() == widget)
        QGuiApplication::inputMethod()->commit();
    // One that keeps no composition of its own to send leaves the widget showing the model again.
    if (widget && composing_ == widget)
        endComposition(widget);
}

void FormView::endComposition(QWidget* widget) {
    composing_ = nullptr;
    QInputMethodEvent none;
    ++syncing_;
    widget->removeEventFilter(this);
    QCoreApplication::sendEvent(widget, &none);
    widget->installEventFilter(this);
    --syncing_;
    const auto owner = owners_.find(widget);
    if (owner != owners_.end())
        sync(*owner->second, Prop::Text);
}

void FormView::replaceAroundCaret(TextBox& box, int start, int length) {
    // The widget's rule: the selected text goes first, and the range counts from where the caret then stands.
    if (box.selLength() > 0)
        box.userReplaceSelection(QString());
    const int size = static_cast<int>(box.text().size());
    const int from = std::clamp(box.selStart() + start, 0, size);
    box.setSelStart(from);
    box.setSelLength(std::clamp(length, 0, size - from));
    if (box.selLength() > 0)
        box.userReplaceSelection(QString());
}

bool FormView::pressTooSoon(const Control& control) const {
    return &control == lastOneClickButton_ && oneClickDone_.isValid() &&
           oneClickDone_.elapsed() < QApplication::doubleClickInterval();
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
    const auto owner = owners_.find(watched);
    if (owner == owners_.end() || !form_)
        return QWidget::eventFilter(watched, event);
    Control* control = owner->second;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        event->accept();
        return true;
    case QEvent::KeyPress:
        return handleKey(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        return handleKeyRelease(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
        return handleInputMethod(static_cast<QWidget*>(watched), static_cast<QInputMethodEvent*>(event));
    case QEvent::FocusOut:
        selectedByFocusClick_ = nullptr;
        // A composition the focus leaves is the input method's to drop or keep (anthy drops it); the box shows the
        // model's text again.
        if (composing_ == watched)
            endComposition(static_cast<QWidget*>(watched));
        return false;
    case QEvent::FocusIn:
        if (!syncing_) {
            guarded([&] {
                if (control->canTakeFocus())
                    control->setFocus();
            });
            if (form_ && form_->activeControl() != control)
                syncFocus();
        }
        // A box whose arrival selects its text (its number, as Enter and Tab bring the clerk there) is selected so
        // when a click brings the focus too: the press that follows does not put the caret where it fell.
        selectedByFocusClick_ = nullptr;
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason && form_ &&
            form_->activeControl() == control && control->type() == ControlType::TextBox &&
            static_cast<TextBox*>(control)->selLength() > 0)
            selectedByFocusClick_ = watched;
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (control->type() == ControlType::TextBox && static_cast<TextBox*>(control)->oleDropMode() != 0 &&
            static_cast<QDropEvent*>(event)->mimeData()->hasUrls()) {
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        }
        return false;
    case QEvent::Drop:
        if (control->type() == ControlType::TextBox) {
            QStringList paths;
            for (const QUrl& url : static_cast<QDropEvent*>(event)->mimeData()->urls()) {
                if (url.isLocalFile())
                    paths << url.toLocalFile();
            }
            if (!paths.isEmpty())
                guarded([&] { static_cast<TextBox*>(control)->dropFiles(paths); });
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        }
        return false;
    case QEvent::Wheel:
        // A wheel over a closed list would change the choice behind the model's back.
        return control->type() == ControlType::ComboBox;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // A press that follows a click of a one-click button too soon never makes the button go down: with Qt
        // alone, the second half of a double click clicks once more, and so does a click the user made while the
        // first one ran, which reaches the button only once that click is done.
        if (event->type() == QEvent::MouseButtonPress && pressTooSoon(*control))
            return true;
        if (event->type() == QEvent::MouseButtonPress && selectedByFocusClick_ == watched) {
            selectedByFocusClick_ = nullptr;
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                return true;
        }
        // The selection paste of the middle button would edit behind the model's back.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            (control->type() == ControlType::TextBox || control->type() == ControlType::ComboBox))
            return true;
        if (event->type() == QEvent::MouseButtonPress)
            return false;
        if (control->type() == ControlType::Label || control->type() == ControlType::PictureBox ||
            control->type() == ControlType::Image || control->type() == ControlType::Frame)
            guarded([&] { control->userClick(); });
        // A click into the text box that has the focus is its Click once the widget has put the caret where the click
        // fell, so that what the Click sets stands (a box may select its text then).
        if (control->type() == ControlType::TextBox && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            control->hasFocus()) {
            const std::unique_ptr<QEvent> release(event->clone());
            watched->removeEventFilter(this);
            QCoreApplication::sendEvent(watched, release.get());
            watched->installEventFilter(this);
            if (form_ && owners_.count(watched))
                guarded([&] { control->userActivate(); });
            return true;
        }
        return false;
    case QEvent::MouseButtonDblClick:
        // Qt takes a double click on a button for one more press.
        if (pressTooSoon(*control))
            return true;
        if (control->type() == ControlType::Label || control->type() == ControlType::PictureBox ||
            control->type() == ControlType::Image || control->type() == ControlType::TextBox)
            guarded([&] { control->userDoubleClick(); });
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

bool FormView::event(QEvent* event) {
    if (event->type() == flushEventType()) {
        flushDeferred();
        return true;
    }
    // Keys of the window itself (no control has the focus) go to the model too, Tab included, before Qt's
    // own focus chain sees them.
    if (event->type() == QEvent::ShortcutOverride && form_) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && form_)
        return handleKey(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::KeyRelease && form_)
        return handleKeyRelease(static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::WindowStateChange && form_ && !syncing_) {
        const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
        ++syncing_;
        guarded([&] { form_->setWindowState(state); });
        --syncing_;
    }
    // A window the user brings to the front becomes the model's active form (its Activate event).
    if (event->type() == QEvent::WindowActivate && form_ && form_->isShown() && app().activeForm() != form_)
        guarded([this] { app().setActiveForm(form_); });
    return QWidget::event(event);
}

void FormView::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (form_)
        guarded([this] { form_->closeByUser(); });
}

void FormView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (syncing_ || !form_)
        return;
    // Not isVisible(): while the window is being shown its pending resize arrives before the bar counts as
    // visible, and the bar's height would be taken for client area, growing the form by it.
    const int menuHeight = menuBar_->isHidden() ? 0 : menuBar_->height();
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    client_->setGeometry(0, menuHeight, width(), height() - menuHeight);
    // The size the form itself asked for, arriving late (the window being shown): whole pixels would cut the
    // form's twips.
    if (width() == toPixelsX(form_->scaleWidth()) && height() - menuHeight == toPixelsY(form_->scaleHeight()))
        return;
    ++syncing_;
    guarded([&] {
        form_->setClientSize(static_cast<double>(width()) * app().twipsPerPixelX(),
                             static_cast<double>(height() - menuHeight) * app().twipsPerPixelY());
    });
    --syncing_;
}

void FormView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (syncing_ || !form_ || !isVisible())
        return;
    ++syncing_;
    guarded([&] {
        form_->setLeft(static_cast<double>(x()) * app().twipsPerPixelX());
        form_->setTop(static_cast<double>(y()) * app().twipsPerPixelY());
    });
    --syncing_;
}

void FormView::keyPressEvent(QKeyEvent* event) {
    handleKey(event);
}

void FormView::keyReleaseEvent(QKeyEvent* event) {
    handleKeyRelease(event);
}

void FormView::inputMethodEvent(QInputMethodEvent* event) {
    if (form_ && !event->commitString().isEmpty())
        guarded([&] { form_->commitText(event->commitString()); });
}

} // namespace platform::ui::qt

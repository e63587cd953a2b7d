#pragma once

#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/qt/view_support.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

class QKeyEvent;
class QInputMethodEvent;
class QMenu;
class QMenuBar;
class QAction;

namespace platform::ui {
class TextBox;
}

// Qt widgets that show the control model. The model owns every state and the focus; the widgets follow it
// and hand the user's input back as model events.
namespace platform::ui::qt {

class FormView;

// Builds and keeps the views of the forms: installs itself as the application's modal host and DoEvents
// hook, follows forms as they are shown and hidden, and creates one FormView per form.
class Views : public ModalHost {
public:
    // Installs the views for the running QApplication (logical DPI, screen size, font substitutions).
    static Views& install();
    static Views* instance();
    ~Views() override;

    FormView* viewOf(Form& form);
    void runModal(Form& form) override;
    // Every view brought up to the changes that deferred views put off.
    void flushDeferred();

private:
    Views();
    void formShown(Form& form, bool shown);
    // The active form's window comes to the front with the focus on the model's focused control (after
    // a modal form closed, its owner).
    void followActiveForm();
    // The view's QObject is kept beside it: the view is forgotten from its destroyed signal, which the widget
    // sends when it is no longer a FormView, so only the QObject may be compared then.
    struct View {
        QPointer<FormView> view;
        const QObject* object = nullptr;
    };
    std::map<Form*, View> views_;
};

// The top-level window of one form: a client area with every control at its absolute position, and the
// menu bar.
class FormView : public QWidget {
    Q_OBJECT
public:
    explicit FormView(Form& form);
    ~FormView() override;

    Form* form() const { return form_; }
    QWidget* widgetOf(const Control& control) const;
    QWidget* clientArea() const { return client_; }
    QMenuBar* menuBar() const { return menuBar_; }
    // The action of a menu item (a top-level menu's is its menu's action).
    QAction* actionOf(const Menu& menu) const;
    // Runs a nested event loop until the form is hidden or unloaded.
    void runModal();
    // Brings the window to the front, active, with the focus where the model has it.
    void activate();
    // Puts the focus on the widget of the model's focused control (the window itself when none).
    void syncFocus();
    // The widgets brought up to the model's changes put off while the views were deferred.
    void flushDeferred();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    struct Entry {
        Control* control = nullptr;
        QWidget* widget = nullptr;
        int observer = 0;
        std::vector<QObject*> parts; // widget parts that report to the control too (viewports, line edits)
        quint32 pending = 0;         // the changes put off while the views are deferred, one bit per Prop
    };

    void build(Control& control, QWidget* parentWidget);
    // A change of a control: shown at once, or, while the views are deferred, noted for the next flush.
    void observe(Control& control, Prop prop);
    // A control that is hidden when its container's widget is made gets its widget (and its children theirs)
    // when it is first shown: most controls of a large form (the slip kinds not in use, hidden helpers) never
    // are. Until then it is only watched.
    void defer(Control& control);
    void buildDeferred(Control& control);
    // Every container of the subtree in its stacking order.
    void restackTree(Control& container);
    QWidget* createWidget(Control& control, QWidget* parentWidget);
    void connectWidget(Control& control, QWidget* widget);
    void sync(Control& control, Prop prop);
    void syncGeometry(Control& control, QWidget* widget);
    void syncColors(Control& control, QWidget* widget);
    void syncFont(Control& control, QWidget* widget);
    void syncContent(Control& control, QWidget* widget, Prop prop);
    void syncSelection(Control& control, QWidget* widget);
    // One control moved in the stacking order of its container; restack: the whole container.
    void syncZOrder(Control& control);
    void restack(Control& container);
    void syncForm(Prop prop);
    // The menu the model has open shows (the menu bar's popup, a submenu), or the menus close.
    void syncOpenedMenu();
    void buildMenus();
    void fillMenu(QMenu* menu, Control& parent);
    void syncMenu(Menu& menu);
    // Observes the menu item (once) and shows its state on its action.
    void followMenu(Menu& menu);
    bool handleKey(QKeyEvent* event);
    bool handleKeyRelease(QKeyEvent* event);
    bool handleInputMethod(QWidget* widget, QInputMethodEvent* event);
    // The composition under way, if any, committed into its box by the input method, before a key acts.
    void commitComposition();
    // The widget's composition over: the widget shows the model's text and selection again.
    void endComposition(QWidget* widget);
    // The text an input method replaces around the caret, taken out of the box through the model.
    void replaceAroundCaret(TextBox& box, int start, int length);
    // A mouse press on a button of one click per double click, within the double-click time after its last click
    // was done with.
    bool pressTooSoon(const Control& control) const;
    void controlGone(Control& control);

    Form* form_;
    int formObserver_ = 0;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::map<Control*, Entry> entries_;
    std::map<Control*, int> deferred_; // hidden controls without a widget yet, and their observers
    std::vector<Control*> changed_;    // controls with changes put off, in the order of their first change
    bool flushPosted_ = false;
    std::map<QObject*, Control*> owners_;
    // Keyed by the base pointer, taken while the menu is alive: a menu is forgotten while its control is
    // being destroyed, when it is no longer a menu.
    std::map<Control*, QAction*> menuActions_;
    std::map<Control*, int> menuObservers_;
    int syncing_ = 0;
    // The widget whose input method composition is under way: shown by the widget, not yet in the model.
    QPointer<QWidget> composing_;
    // The text box that a mouse press has just given the focus, and whose arrival selected its text: the press keeps
    // that selection instead of putting the caret where it fell.
    QPointer<QObject> selectedByFocusClick_;
    int menuSignals_ = 0; // inside a signal of the Qt menus: they are already where the model goes
    std::function<void()> quitModal_;
    // The button of one click per double click whose click was done with last, and since when.
    const Control* lastOneClickButton_ = nullptr;
    QElapsedTimer oneClickDone_;
};

} // namespace platform::ui::qt

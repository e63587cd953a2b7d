#pragma once

#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/form.h"
#include "platform/ui/qt/view_support.h"

#include <QColor>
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

private:
    Views();
    void formShown(Form& form, bool shown);
    std::map<Form*, QPointer<FormView>> views_;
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
    // Runs a nested event loop until the form is hidden or unloaded.
    void runModal();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    struct Entry {
        Control* control = nullptr;
        QWidget* widget = nullptr;
        int observer = 0;
    };

    void build(Control& control, QWidget* parentWidget);
    QWidget* createWidget(Control& control, QWidget* parentWidget);
    void connectWidget(Control& control, QWidget* widget);
    void sync(Control& control, Prop prop);
    void syncGeometry(Control& control, QWidget* widget);
    void syncColors(Control& control, QWidget* widget);
    void syncFont(Control& control, QWidget* widget);
    void syncContent(Control& control, QWidget* widget);
    void syncSelection(Control& control, QWidget* widget);
    void syncZOrder(Control& control);
    void syncFocus();
    void syncForm(Prop prop);
    void buildMenus();
    void fillMenu(QMenu* menu, Control& parent);
    void syncMenu(Menu& menu);
    // Observes the menu item (once) and shows its state on its action.
    void followMenu(Menu& menu);
    bool handleKey(QKeyEvent* event);
    bool handleInputMethod(QWidget* widget, QInputMethodEvent* event);
    void controlGone(Control& control);

    Form* form_;
    int formObserver_ = 0;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::map<Control*, Entry> entries_;
    std::map<QObject*, Control*> owners_;
    std::map<Menu*, QAction*> menuActions_;
    std::map<Menu*, int> menuObservers_;
    int syncing_ = 0;
    std::function<void()> quitModal_;
};

} // namespace platform::ui::qt

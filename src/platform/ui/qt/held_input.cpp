/*
 * Drops the user's input while the model's application holds it, using one event filter on the
 * whole application. The filter asks app().userInputHeld() on every event, so holding and
 * releasing need no calls here. installHeldInputFilter must run once a QCoreApplication exists.
 */
#include "platform/ui/qt/held_input.h"

#include "platform/ui/application.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform::ui::qt {

namespace {

class HeldInputFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // While input is not held, every event goes on unchanged.
        if (!app().userInputHeld())
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Returning true consumes the event, so no widget ever receives it.
            return true;
        case QEvent::Close:
            // A window manager's close box; the program's own closes go on.
            return event->spontaneous();
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void installHeldInputFilter() {
    // instance() is null until a QCoreApplication has been made.
    QCoreApplication* application = QCoreApplication::instance();
    // The application is the filter's parent, so the filter is deleted with it.
    application->installEventFilter(new HeldInputFilter(application));
}

} // namespace platform::ui::qt

/*
 * Holds the process-wide display mode, decides whether a dialog may appear on screen now and which
 * window parents it, and resets the dialog modules' test state; canShowDialogs is checked before
 * any dialog is shown.
 */
#include "platform/dialogs/dialog_host.h"

#include "platform/dialogs/dialog_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace platform::dialogs {

namespace {

// A function-local static, so every caller shares one mode, Automatic until set.
DisplayMode& mode() {
    static DisplayMode value = DisplayMode::Automatic;
    return value;
}

} // namespace

void setDisplayMode(DisplayMode newMode) {
    mode() = newMode;
}

DisplayMode displayMode() {
    return mode();
}

bool canShowDialogs() {
    // The run without a window (the batch run) shows no box, whatever the display.
    if (ui::app().isWindowless())
        return false;
    // Widgets need a QApplication; a bare QCoreApplication or QGuiApplication cannot show them.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    // Forced modes apply only after the windowless and widget checks, so AlwaysShow still gives
    // false in a batch run.
    switch (mode()) {
    case DisplayMode::AlwaysShow:
        return true;
    case DisplayMode::NeverShow:
        return false;
    case DisplayMode::Automatic:
        break;
    }
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QWidget* dialogParent(QWidget* owner) {
    if (owner != nullptr)
        return owner;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    // An open modal dialog comes before the active window, so a nested dialog stacks above it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void resetDialogs() {
    mode() = DisplayMode::Automatic;
    detail::resetMessageBoxes();
    detail::resetCommonDialogs();
    detail::resetFolderBrowsers();
}

namespace detail {

// Aborts instead of throwing, so no catch in a dialog's run can swallow the mismatch.
void answerMismatch(const char* what) {
    std::fprintf(stderr, "queued dialog answer does not fit: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

} // namespace detail

} // namespace platform::dialogs

// Modal forms and their owners' windows on a real X server: Xvfb, started here on a display number it picks
// itself and stopped when the test ends, with Qt's xcb platform. Activation and focus go through the X
// server, and the transient parent is checked as the window system keeps it (WM_TRANSIENT_FOR).

#include "support/xvfb_server.h"
#include "test_ui_modal_checks.h"

#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// WM_TRANSIENT_FOR of the dialog's X window names the owner's X window.
void checkTransientForProperty(QWidget* dialog, QWidget* owner) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11);
    xcb_connection_t* connection = x11->connection();
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, static_cast<xcb_window_t>(dialog->winId()),
                                                              XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    QVERIFY(reply);
    const int length = xcb_get_property_value_length(reply);
    const xcb_window_t transientFor = length >= 4 ? *static_cast<xcb_window_t*>(xcb_get_property_value(reply)) : 0;
    std::free(reply);
    QCOMPARE(transientFor, static_cast<xcb_window_t>(owner->winId()));
}

} // namespace

int main(int argc, char* argv[]) {
    modalchecks::windowSystemCheck() = checkTransientForProperty;
    return testsupport::runOnXvfb<modalchecks::TestUiModal>(argc, argv, "test_ui_modal_xcb");
}

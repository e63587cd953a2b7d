#pragma once

// A mouse at the X server: pointer moves and button presses sent through the XTest extension on a connection of its
// own, so they reach the window exactly as a clerk's clicks do (the X server's timing, Qt's xcb input and double-click
// rule).

#include "support/x_keyboard.h"
#include "support/xvfb_server.h"

#include <QPoint>
#include <QString>
#include <cstdlib>
#include <initializer_list>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace testsupport {

class XMouse {
public:
    // An error text, empty when ready.
    QString open() {
        if (const QString missing = xtestMissing(x_); !missing.isEmpty())
            return missing;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_.get())).data->root;
        return QString();
    }

    // Moves to the point (root window coordinates), then clicks the left button once per entry of `gaps`, each
    // click pressed the entry's milliseconds after the release before it (the X server waits them).
    void clicks(const QPoint& at, std::initializer_list<int> gaps) {
        xcb_test_fake_input(x_.get(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, qint16(at.x()), qint16(at.y()), 0);
        for (int gap : gaps) {
            xcb_test_fake_input(x_.get(), XCB_BUTTON_PRESS, 1, quint32(gap), XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(x_.get(), XCB_BUTTON_RELEASE, 1, 10, XCB_NONE, 0, 0, 0);
        }
        xcb_flush(x_.get());
    }

    // Returns once the X server has taken every click sent so far (a round trip on the mouse's connection).
    void sync() { std::free(xcb_get_input_focus_reply(x_.get(), xcb_get_input_focus(x_.get()), nullptr)); }

private:
    XConnection x_;
    xcb_window_t root_ = 0;
};

} // namespace testsupport

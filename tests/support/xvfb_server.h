#pragma once

// An Xvfb server of one test run, for the tests that need a real X server with Qt's xcb platform: started on a
// display number the server picks itself and stopped when the test ends.

#include <QApplication>
#include <QByteArray>
#include <QRect>
#include <QString>
#include <QTest>
#include <QtGlobal>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace testsupport {

// -displayfd lets the server take the first free display number and report it, so parallel runs never collide;
// the server dies with the test even when the test crashes.
class XvfbServer {
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    // The display name (":N"), or an empty string when the server did not come up. `screen` is the size and
    // depth of its one screen.
    std::string start(const char* screen = "1280x1024x24") {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return {};
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ < 0)
            return {};
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(1);
            const int fd = dup(fds[1]); // without close-on-exec: the server writes its number here
            const std::string fdArg = std::to_string(fd);
            execlp("Xvfb", "Xvfb", "-displayfd", fdArg.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            std::perror("Xvfb");
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 30000) > 0) {
            const ssize_t n = read(fds[0], &c, 1);
            if (n <= 0 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        return number.empty() ? std::string() : ":" + number;
    }

    // Starts the server and points this process (and the programs it starts) at it with the xcb platform;
    // false, with a line on standard error naming the test, when the server did not come up.
    bool startForXcb(const char* testName, const char* screen = "1280x1024x24") {
        display_ = start(screen);
        if (display_.empty()) {
            std::fprintf(stderr, "%s: Xvfb did not start (scripts/install-deps --tests installs it)\n", testName);
            return false;
        }
        qputenv("DISPLAY", display_.c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }

    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A connection of the test's own to the X server of $DISPLAY, beside Qt's, closed with it.
class XConnection {
public:
    XConnection()
        : connection_(xcb_connect(nullptr, nullptr)) {}
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    ~XConnection() { xcb_disconnect(connection_); }

    bool ok() const { return xcb_connection_has_error(connection_) == 0; }
    xcb_connection_t* get() const { return connection_; }

private:
    xcb_connection_t* connection_;
};

// The X server's view of the programs' windows, on a connection of this test's own.
class XWindows {
public:
    bool open() {
        if (!x_.ok())
            return false;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_.get())).data->root;
        pid_ = atom("_NET_WM_PID");
        protocols_ = atom("WM_PROTOCOLS");
        deleteWindow_ = atom("WM_DELETE_WINDOW");
        name_ = atom("_NET_WM_NAME");
        utf8_ = atom("UTF8_STRING");
        return pid_ && protocols_ && deleteWindow_ && name_ && utf8_;
    }

    // The top-level window of a process that the X server shows (mapped and viewable) other than `other`, 0 when there
    // is none.
    xcb_window_t shownWindowOf(qint64 processId, xcb_window_t other = 0) {
        xcb_window_t found = 0;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x_.get(), xcb_query_tree(x_.get(), root_), nullptr);
        if (!tree)
            return 0;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            if (children[i] != other && isViewable(children[i]) && cardinal(children[i], pid_) == processId)
                found = children[i];
        }
        std::free(tree);
        return found;
    }

    // The window's position and size as the X server keeps them (no window manager runs: no frame).
    QRect geometry(xcb_window_t window) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(x_.get(), xcb_get_geometry(x_.get(), window), nullptr);
        if (!g)
            return {};
        const QRect r(g->x, g->y, g->width, g->height);
        std::free(g);
        return r;
    }

    // The title a window manager would draw in the window's title bar (_NET_WM_NAME).
    QString title(xcb_window_t window) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(x_.get(), xcb_get_property(x_.get(), 0, window, name_, utf8_, 0, 1024), nullptr);
        QString text;
        if (r)
            text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)),
                                     xcb_get_property_value_length(r));
        std::free(r);
        return text;
    }

    // What the close box of a window manager sends: WM_DELETE_WINDOW.
    void close(xcb_window_t window) {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = protocols_;
        event.data.data32[0] = deleteWindow_;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(x_.get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(x_.get());
    }

    // A plain window of the test's own over `area`, mapped last and so above the others (no window manager runs to
    // place it otherwise); 0 when it could not be made.
    xcb_window_t cover(const QRect& area) {
        const xcb_window_t window = xcb_generate_id(x_.get());
        const xcb_void_cookie_t made = xcb_create_window_checked(
            x_.get(), XCB_COPY_FROM_PARENT, window, root_, qint16(area.x()), qint16(area.y()), quint16(area.width()),
            quint16(area.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_generic_error_t* error = xcb_request_check(x_.get(), made);
        if (error) {
            std::free(error);
            return 0;
        }
        xcb_map_window(x_.get(), window);
        xcb_flush(x_.get());
        return window;
    }

    // Whether `window` is above `other` among the screen's top-level windows (their stacking order, bottom first).
    bool isAbove(xcb_window_t window, xcb_window_t other) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x_.get(), xcb_query_tree(x_.get(), root_), nullptr);
        if (!tree)
            return false;
        int at = -1;
        int otherAt = -1;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            if (children[i] == window)
                at = i;
            else if (children[i] == other)
                otherAt = i;
        }
        std::free(tree);
        return at >= 0 && otherAt >= 0 && at > otherAt;
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(x_.get(), xcb_intern_atom(x_.get(), 1, quint16(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }

    bool isViewable(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(x_.get(), xcb_get_window_attributes(x_.get(), window), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return viewable;
    }

    qint64 cardinal(xcb_window_t window, xcb_atom_t property) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            x_.get(), xcb_get_property(x_.get(), 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        qint64 value = -1;
        if (r && xcb_get_property_value_length(r) >= 4)
            value = *static_cast<const quint32*>(xcb_get_property_value(r));
        std::free(r);
        return value;
    }

    XConnection x_;
    xcb_window_t root_ = 0;
    xcb_atom_t pid_ = 0;
    xcb_atom_t protocols_ = 0;
    xcb_atom_t deleteWindow_ = 0;
    xcb_atom_t name_ = 0;
    xcb_atom_t utf8_ = 0;
};

// main() of a test on a real X server: the QtTest object `Test` runs on a fresh Xvfb server with Qt's xcb
// platform, which ends with it.
template <class Test>
int runOnXvfb(int argc, char* argv[], const char* testName, const char* screen = "1280x1024x24") {
    XvfbServer server;
    if (!server.startForXcb(testName, screen))
        return 1;
    QApplication application(argc, argv);
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        std::fprintf(stderr, "%s: the xcb platform did not load\n", testName);
        return 1;
    }
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace testsupport

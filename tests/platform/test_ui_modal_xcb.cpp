// Modal forms and their owners' windows on a real X server: Xvfb, started here on a display number it picks
// itself and stopped when the test ends, with Qt's xcb platform. Activation and focus go through the X
// server, and the transient parent is checked as the window system keeps it (WM_TRANSIENT_FOR).

#include "test_ui_modal_checks.h"

#include <QtGui/qguiapplication_platform.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// An Xvfb server of this test run. -displayfd lets the server take the first free display number and
// report it, so parallel runs never collide; the server dies with the test even when the test crashes.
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

    // The display name (":N"), or an empty string when the server did not come up.
    std::string start() {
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
            execlp("Xvfb", "Xvfb", "-displayfd", fdArg.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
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

private:
    pid_t pid_ = -1;
};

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
    XvfbServer server;
    const std::string display = server.start();
    if (display.empty()) {
        std::fprintf(stderr, "test_ui_modal_xcb: Xvfb did not start (scripts/install-deps installs it)\n");
        return 1;
    }
    qputenv("DISPLAY", display.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        QApplication application(argc, argv);
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            std::fprintf(stderr, "test_ui_modal_xcb: the xcb platform did not load\n");
            return 1;
        }
        modalchecks::windowSystemCheck() = checkTransientForProperty;
        modalchecks::TestUiModal test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

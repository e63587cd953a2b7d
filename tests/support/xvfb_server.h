#pragma once

// An Xvfb server of one test run, for the tests that need a real X server with Qt's xcb platform: started on a
// display number the server picks itself and stopped when the test ends.

#include <QApplication>
#include <QByteArray>
#include <QTest>
#include <QtGlobal>
#include <csignal>
#include <cstdio>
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
            std::fprintf(stderr, "%s: Xvfb did not start (scripts/install-deps installs it)\n", testName);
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

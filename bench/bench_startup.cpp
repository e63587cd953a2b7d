// Start-up to the window on screen: the time from exec to the program's first top-level window mapped on a real
// X server (Xvfb of the benchmark's own, Qt's xcb platform, no window manager), watched through the server's
// MapNotify events on a connection of the benchmark's own. Sides, each started the same way (fork and exec,
// the same environment) and ended the same way (the close box's WM_DELETE_WINDOW, then waiting for the exit):
//   bare       a Qt program that shows one plain window (bench_startup_window), the reference;
//   bare text  the same window holding one line edit with a Japanese text (bench_startup_window --text): what
//              the font set-up alone costs any window that draws text, printed beside the reference;
//   quillory   the program in a program folder whose data set a first run has already made;
//   first run  the program in an empty program folder (a fresh one every round): the first run included;
//   other      with a second argument, another build of the program (an earlier commit's, an installed one) in the
//              same prepared folder: two builds side by side in the same rounds.
// The rounds interleave the sides (bare, quillory, first run, bare, ...), so that a load that comes and goes
// on the machine falls on all of them; each side's minimum and median are printed, and the ratio of each
// program side to the bare window of the same round, its minimum and median.
// Usage: bench_startup [rounds [other program]]   (default 15 rounds)

#include "support/xvfb_server.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The benchmark's view of the X server: the top-level windows mapped, and the close box.
class Server {
public:
    explicit Server(const std::string& display)
        : x_(xcb_connect(display.c_str(), nullptr)) {}
    ~Server() { xcb_disconnect(x_); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool open() {
        if (xcb_connection_has_error(x_))
            return false;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t cookie = xcb_change_window_attributes_checked(x_, root_, XCB_CW_EVENT_MASK, &mask);
        if (xcb_generic_error_t* error = xcb_request_check(x_, cookie)) {
            std::free(error);
            return false;
        }
        pid_ = atom("_NET_WM_PID");
        protocols_ = atom("WM_PROTOCOLS");
        deleteWindow_ = atom("WM_DELETE_WINDOW");
        return pid_ && protocols_ && deleteWindow_;
    }

    // Waits for a top-level window of the process to be mapped: its window, and the time the server's event
    // arrived (0 and -1 when none came within the timeout).
    xcb_window_t waitForMap(pid_t process, double timeoutMs, double& mappedAt) {
        const double end = nowMs() + timeoutMs;
        mappedAt = -1;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
                const double at = nowMs();
                xcb_window_t window = 0;
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    if (!map->override_redirect)
                        window = map->window;
                }
                std::free(event);
                if (window && processOf(window) == process) {
                    mappedAt = at;
                    return window;
                }
            }
            if (xcb_connection_has_error(x_))
                return 0;
            const double left = end - nowMs();
            if (left <= 0)
                return 0;
            pollfd p{xcb_get_file_descriptor(x_), POLLIN, 0};
            poll(&p, 1, int(left) + 1);
        }
    }

    // What the close box of a window manager sends.
    void close(xcb_window_t window) {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = protocols_;
        event.data.data32[0] = deleteWindow_;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(x_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(x_);
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }

    long processOf(xcb_window_t window) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(x_, xcb_get_property(x_, 0, window, pid_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        long value = -1;
        if (r && xcb_get_property_value_length(r) >= 4)
            value = long(*static_cast<const uint32_t*>(xcb_get_property_value(r)));
        std::free(r);
        return value;
    }

    xcb_connection_t* x_;
    xcb_window_t root_ = 0;
    xcb_atom_t pid_ = 0;
    xcb_atom_t protocols_ = 0;
    xcb_atom_t deleteWindow_ = 0;
};

// Waits for the process to end; false when it had to be killed. `cpuMs`: the CPU time of its whole life, user and
// system, of all its threads.
bool reap(pid_t pid, double timeoutMs, double& cpuMs) {
    const double end = nowMs() + timeoutMs;
    for (;;) {
        int status = 0;
        rusage usage{};
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                    double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
            return WIFEXITED(status);
        }
        if (done < 0 && errno != EINTR)
            return false;
        if (nowMs() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        const timespec pause{0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

// One start: exec to the window mapped, and the CPU time of the whole run (start, window, close), in milliseconds;
// `ms` is -1 when the window did not come or the program did not end by its close box.
struct Start {
    double ms = -1;
    double cpuMs = 0;
};

Start startOnce(Server& server, const char* program, const QByteArray& home, const char* argument = nullptr) {
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        if (!home.isEmpty())
            setenv("QUILLORY_HOME", home.constData(), 1);
        execl(program, program, argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    double mappedAt = -1;
    const xcb_window_t window = server.waitForMap(pid, 60000, mappedAt);
    if (!window) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return {};
    }
    server.close(window);
    Start s;
    if (!reap(pid, 20000, s.cpuMs))
        return {};
    s.ms = mappedAt - start;
    return s;
}

struct Side {
    const char* name;
    std::vector<double> ms;
    std::vector<double> ratios; // to the bare window of the same round
    std::vector<double> cpuMs;
    std::vector<double> cpuRatios; // to the bare window with text of the same round

    void add(const Start& s, double ratioTo, const Start& text) {
        ms.push_back(s.ms);
        ratios.push_back(s.ms / ratioTo);
        cpuMs.push_back(s.cpuMs);
        cpuRatios.push_back(s.cpuMs / text.cpuMs);
    }
};

double minimum(std::vector<double> v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const char* otherExe = argc > 2 ? argv[2] : nullptr;
    testsupport::XvfbServer xvfb;
    const std::string display = xvfb.start("1920x1200x24");
    if (display.empty()) {
        std::fprintf(stderr, "bench_startup: Xvfb did not start (scripts/install-deps installs it)\n");
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QUILLORY_HOME");
    Server server(display);
    if (!server.open()) {
        std::fprintf(stderr, "bench_startup: cannot watch the X server %s\n", display.c_str());
        return 1;
    }

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    const QByteArray prepared = QFile::encodeName(scratch.path() + QStringLiteral("/prepared"));
    if (!QDir().mkpath(QFile::decodeName(prepared)))
        return 1;
    // The data set of the prepared folder is made by a first run of its own; one more start warms the caches.
    if (startOnce(server, QUILLORY_EXE, prepared).ms < 0 || startOnce(server, QUILLORY_EXE, prepared).ms < 0 ||
        startOnce(server, BARE_WINDOW_EXE, QByteArray()).ms < 0 ||
        startOnce(server, BARE_WINDOW_EXE, QByteArray(), "--text").ms < 0 ||
        (otherExe && startOnce(server, otherExe, prepared).ms < 0)) {
        std::fprintf(stderr, "bench_startup: the programs did not show their windows\n");
        return 1;
    }

    Side bare{"bare Qt window", {}, {}, {}, {}};
    Side text{"bare with text", {}, {}, {}, {}};
    Side program{"quillory", {}, {}, {}, {}};
    Side first{"first run", {}, {}, {}, {}};
    Side other{"other program", {}, {}, {}, {}};
    for (int round = 0; round < rounds; ++round) {
        const QByteArray empty = QFile::encodeName(scratch.path() + QStringLiteral("/empty%1").arg(round));
        if (!QDir().mkpath(QFile::decodeName(empty)))
            return 1;
        const Start b = startOnce(server, BARE_WINDOW_EXE, QByteArray());
        const Start t = startOnce(server, BARE_WINDOW_EXE, QByteArray(), "--text");
        const Start p = startOnce(server, QUILLORY_EXE, prepared);
        const Start f = startOnce(server, QUILLORY_EXE, empty);
        const Start o = otherExe ? startOnce(server, otherExe, prepared) : Start{0, 0};
        if (b.ms <= 0 || t.ms <= 0 || t.cpuMs <= 0 || p.ms < 0 || f.ms < 0 || o.ms < 0) {
            std::fprintf(stderr, "bench_startup: round %d failed\n", round + 1);
            return 1;
        }
        bare.ms.push_back(b.ms);
        // The text side's ratios are the program's to it.
        text.ms.push_back(t.ms);
        text.ratios.push_back(p.ms / t.ms);
        text.cpuMs.push_back(t.cpuMs);
        program.add(p, b.ms, t);
        first.add(f, b.ms, t);
        if (otherExe)
            other.add(o, t.ms, t);
    }

    std::printf("bench_startup: exec to the first window mapped on Xvfb %s, %d interleaved rounds\n", display.c_str(),
                rounds);
    std::printf("  %-16s %10s %10s   %12s %12s\n", "", "min", "median", "ratio min", "ratio median");
    std::printf("  %-16s %7.1f ms %7.1f ms\n", bare.name, minimum(bare.ms), median(bare.ms));
    for (const Side* side : {&program, &first})
        std::printf("  %-16s %7.1f ms %7.1f ms   %11.2fx %11.2fx\n", side->name, minimum(side->ms), median(side->ms),
                    minimum(side->ratios), median(side->ratios));
    std::printf("  goal: quillory under 300 ms and within 1.3x of the bare window\n");
    std::printf("  %-16s %7.1f ms %7.1f ms   %11.2fx %11.2fx  (quillory to the bare window with text)\n", text.name,
                minimum(text.ms), median(text.ms), minimum(text.ratios), median(text.ratios));
    if (otherExe)
        std::printf("  %-16s %7.1f ms %7.1f ms   %11.2fx %11.2fx  (%s to the bare window with text)\n", other.name,
                    minimum(other.ms), median(other.ms), minimum(other.ratios), median(other.ratios), otherExe);
    // What the processes themselves spent, which a loaded machine stretches less than the time to the window.
    std::printf("CPU of each whole run (start, window, close; user and system, all threads)\n");
    std::printf("  %-16s %7.1f ms %7.1f ms\n", text.name, minimum(text.cpuMs), median(text.cpuMs));
    std::vector<const Side*> programs{&program, &first};
    if (otherExe)
        programs.push_back(&other);
    for (const Side* side : programs)
        std::printf("  %-16s %7.1f ms %7.1f ms   %11.2fx %11.2fx  (to the bare window with text)\n", side->name,
                    minimum(side->cpuMs), median(side->cpuMs), minimum(side->cpuRatios), median(side->cpuRatios));
    return 0;
}

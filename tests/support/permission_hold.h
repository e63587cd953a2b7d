#pragma once

// A point of another process's work held by the kernel (fanotify permission events) while a test changes a file: a
// sender's system that writes at a known step of the program's read or print, without any help of the program and
// without sleeps. Needs the superuser; ok() tells whether the hold is in place.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/fanotify.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

// Holds the events `mask` of other processes on `path` until they are let go (FAN_ACCESS_PERM: each read of the file;
// FAN_OPEN_PERM | FAN_EVENT_ON_CHILD: each open of a file in the folder `path`), and does `action` while the
// `atEvent`-th such event waits. Events of this test are let go at once.
class PermissionHold {
public:
    PermissionHold(const QString& path, quint64 mask, int atEvent, std::function<void()> action)
        : atEvent_(atEvent)
        , action_(std::move(action)) {
        fd_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
        if (fd_ < 0)
            return;
        if (::fanotify_mark(fd_, FAN_MARK_ADD, mask, AT_FDCWD, QFile::encodeName(path).constData()) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        thread_ = std::thread([this] { serve(); });
    }
    // Closing the group lets every event still waiting go on.
    ~PermissionHold() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    PermissionHold(const PermissionHold&) = delete;
    PermissionHold& operator=(const PermissionHold&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Whether the action was done, while its event waited.
    bool acted() const { return acted_; }

private:
    void serve() {
        alignas(fanotify_event_metadata) char buffer[4096];
        while (!stop_) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const ssize_t length = ::read(fd_, buffer, sizeof buffer);
            if (length <= 0)
                continue;
            ssize_t left = length;
            for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer); FAN_EVENT_OK(event, left);
                 event = FAN_EVENT_NEXT(event, left)) {
                if (event->fd < 0)
                    continue;
                if (event->pid != ::getpid() && ++events_ == atEvent_) {
                    action_();
                    acted_ = true;
                }
                const fanotify_response allow{event->fd, FAN_ALLOW};
                [[maybe_unused]] const ssize_t written = ::write(fd_, &allow, sizeof allow);
                ::close(event->fd);
            }
        }
    }

    int fd_ = -1;
    const int atEvent_;
    const std::function<void()> action_;
    int events_ = 0;
    std::atomic<bool> acted_ = false;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// Whether the process has ended: gone, or a zombie that nobody has waited for yet.
inline bool processEnded(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return stat.isEmpty() || (close >= 0 && stat.mid(close + 2, 1) == "Z");
}

// A stop sent to a process while its run waits in an open that the signal does not end (as a FIFO's or a share's
// that does not answer may): the first open by another process of a file in `folder` is held, `signal` is sent to the
// target (set once it has started), and the open stays held until the target has ended or 90 s have passed.
class SignalWhileOpenHeld {
public:
    SignalWhileOpenHeld(const QString& folder, int signal)
        : hold_(folder, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, 1, [this, signal] {
            const auto waited = std::chrono::steady_clock::now();
            const auto since = [&] { return std::chrono::steady_clock::now() - waited; };
            while (target_ == 0 && since() < std::chrono::seconds(60))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::kill(pid_t(target_.load()), signal);
            while (!processEnded(target_) && since() < std::chrono::seconds(90))
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            endedWhileHeld_ = processEnded(target_);
        }) {}

    bool ok() const { return hold_.ok(); }
    void target(qint64 pid) { target_ = pid; }
    // The hold has let the open go (the target ended, or the time was up).
    bool acted() const { return hold_.acted(); }
    bool endedWhileHeld() const { return endedWhileHeld_; }

private:
    std::atomic<qint64> target_ = 0;
    std::atomic<bool> endedWhileHeld_ = false;
    PermissionHold hold_; // last: its thread uses the members above
};

} // namespace testsupport

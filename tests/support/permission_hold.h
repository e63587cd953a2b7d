#pragma once

// A point of another process's work held by the kernel (fanotify permission events) while a test changes a file: a
// sender's system that writes at a known step of the program's read or print, without any help of the program and
// without sleeps. Needs the superuser; ok() tells whether the hold is in place.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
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

} // namespace testsupport

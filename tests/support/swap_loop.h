#pragma once

// Another user of a shared folder who swaps two of its entries as fast as the kernel lets them (renameat2 with
// RENAME_EXCHANGE), say a data file and a link to the clerk's private file: whoever looks at one name and then uses
// it meets the other entry now and then. A child process of the test that runs as that user; needs the superuser.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class SwapLoop {
public:
    SwapLoop(const QString& folder, const QByteArray& a, const QByteArray& b, uid_t user, gid_t group) {
        swaps_ = static_cast<std::atomic<long>*>(
            ::mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        if (swaps_ == MAP_FAILED) {
            swaps_ = nullptr;
            return;
        }
        new (swaps_) std::atomic<long>(0);
        // Opened by the test, so that the other user needs no way to the folder, only its write permission.
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
                ::_exit(126);
            for (;;) {
                if (::renameat2(fd, a.constData(), fd, b.constData(), RENAME_EXCHANGE) == 0)
                    swaps_->fetch_add(1);
                else
                    ::sched_yield();
            }
        }
        ::close(fd);
    }
    ~SwapLoop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (swaps_)
            ::munmap(swaps_, sizeof(std::atomic<long>));
    }
    SwapLoop(const SwapLoop&) = delete;
    SwapLoop& operator=(const SwapLoop&) = delete;

    bool ok() const { return pid_ > 0 && swaps_; }
    // The swaps done so far.
    long swaps() const { return swaps_ ? swaps_->load() : 0; }
    // Waits (a second at most) until the other user has swapped again since the last wait, so that tries in a row
    // meet the names in a new state even on a busy machine.
    void awaitNextSwap() {
        for (int i = 0; i < 100000 && swaps() == seen_; ++i)
            ::usleep(10);
        seen_ = swaps();
    }

private:
    pid_t pid_ = -1;
    std::atomic<long>* swaps_ = nullptr;
    long seen_ = 0;
};

} // namespace testsupport

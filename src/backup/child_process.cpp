/*
 * Runs a program through posix_spawnp, with its standard input from the caller's descriptor or
 * /dev/null, and its standard error (and its output, unless the caller gives a descriptor) caught
 * in files in memory. start sets up the descriptors and spawns the program. wait reaps it, looking
 * every 100 ms and ending it on a stop signal. Only after that do output and errors rewind those
 * files and read them. runToEnd does these calls in that order. The destructor reaps a child never
 * waited for and closes the files.
 */
#include "backup/child_process.h"

#include "backup/backup_texts.h"
#include "platform/fs/fd.h"
#include "platform/fs/read_to_end.h"
#include "platform/process/stop_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace backup {

namespace {

namespace fs = platform::fs;

// How long a program is given to end after the stop's SIGTERM before it is killed, and how often a wait looks at the
// stop flag (a signal that came just before the wait went to sleep is seen within that).
constexpr int EndGraceMs = 1000;
constexpr int LookMs = 100;

// MFD_CLOEXEC keeps this descriptor itself out of the child; only the dup2 copies on 1 and 2 reach
// it, since dup2 does not carry the flag.
int memoryFile() {
    return ::memfd_create("quillory-child", MFD_CLOEXEC);
}

fs::Result<QByteArray> contentsOf(int fd, const char* what) {
    const QString name = QString::fromLatin1(what);
    if (fd < 0)
        return fs::SystemFault{name, EBADF, true};
    // The child's descriptor shares this file's offset, which its writes left at the end, so
    // reading starts back at 0.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return fs::SystemFault{name, errno, true};
    return fs::readToEnd(fd, name);
}

// Exit 2 gives 2; an end by SIGKILL (9) gives 128 + 9 = 137; anything else gives -1.
int statusOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

} // namespace

ChildProcess::~ChildProcess() {
    if (pid_ > 0)
        wait();
    for (const int fd : {output_, errors_}) {
        if (fd >= 0)
            ::close(fd);
    }
}

fs::Result<void> ChildProcess::start(const QList<QByteArray>& arguments, const Setup& setup) {
    const QString program = QString::fromLocal8Bit(arguments.value(0));
    // Only a descriptor opened here is closed here, after the spawn or on failure; the caller's
    // input stays open.
    const int input = setup.input >= 0 ? setup.input : ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (setup.output < 0)
        output_ = memoryFile();
    errors_ = memoryFile();
    const int output = setup.output >= 0 ? setup.output : output_;
    // A memory file already made stays in its member, and the destructor closes it.
    if (input < 0 || output < 0 || errors_ < 0) {
        const int error = errno;
        if (input >= 0 && setup.input < 0)
            ::close(input);
        return fs::SystemFault{program, error};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, errors_, 2);
    if (setup.folder >= 0)
        posix_spawn_file_actions_addfchdir_np(&actions, setup.folder);
    // The program takes the stop signals as it would of its own, whatever this thread blocks.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    // The copies give the writable char* that argv needs, and they outlive the spawn call.
    std::vector<QByteArray> held(arguments.cbegin(), arguments.cend());
    std::vector<char*> argv;
    for (QByteArray& argument : held)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // posix_spawnp returns its error number rather than setting errno, so that number goes into
    // the fault.
    const int spawned = ::posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (setup.input < 0)
        ::close(input);
    if (spawned != 0) {
        pid_ = -1;
        return fs::SystemFault{program, spawned};
    }
    return {};
}

int ChildProcess::wait() {
    if (pid_ <= 0)
        return -1;
    // Woken by the program's end; a stop signal ends the sleep too, as poll is never restarted.
    const fs::FileHandle ended(int(::syscall(SYS_pidfd_open, pid_, 0)));
    int sinceAsked = -1;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            return statusOf(status);
        }
        // EINTR only loops again; any other waitpid failure gives up with -1.
        if (done < 0 && errno != EINTR) {
            pid_ = -1;
            return -1;
        }
        if (platform::process::stopSignalled()) {
            // sinceAsked counts milliseconds since SIGTERM in LookMs steps. After ten looks it
            // reaches 1000, and from then on SIGKILL is sent at each look until the program is
            // reaped.
            if (sinceAsked < 0) {
                ::kill(pid_, SIGTERM);
                sinceAsked = 0;
            } else if (sinceAsked >= EndGraceMs) {
                ::kill(pid_, SIGKILL);
            }
        }
        pollfd ready{ended.get(), POLLIN, 0};
        (void)::poll(&ready, ended.get() >= 0 ? 1 : 0, LookMs);
        if (sinceAsked >= 0)
            sinceAsked += LookMs;
    }
}

fs::Result<QByteArray> ChildProcess::output() const {
    return contentsOf(output_, "stdout");
}

QByteArray ChildProcess::errors() const {
    const fs::Result<QByteArray> read = contentsOf(errors_, "stderr");
    if (!read)
        return texts::wordsUnread(fs::readRefusalText(read.fault().error)).toLocal8Bit();
    QByteArray text = read.value();
    // For example, "a\nb\n" becomes "a / b".
    while (text.endsWith('\n'))
        text.chop(1);
    return text.replace('\n', " / ");
}

fs::Result<int> runToEnd(const QList<QByteArray>& arguments, QByteArray* output, QByteArray* errors) {
    ChildProcess child;
    if (const fs::Result<void> started = child.start(arguments, {}); !started)
        return started.fault();
    // The program is waited for first, so the files hold everything it wrote before they are read.
    const int status = child.wait();
    if (errors)
        *errors = child.errors();
    if (output) {
        const fs::Result<QByteArray> read = child.output();
        if (!read)
            return read.fault();
        *output = read.value();
    }
    return status;
}

} // namespace backup

#include "backup/child_process.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace backup {

namespace {

int memoryFile() {
    return ::memfd_create("quillory-child", MFD_CLOEXEC);
}

QByteArray contentsOf(int fd) {
    QByteArray bytes;
    if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, n);
    }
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

bool ChildProcess::start(const QList<QByteArray>& arguments, const Setup& setup) {
    const int input = setup.input >= 0 ? setup.input : ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (setup.output < 0)
        output_ = memoryFile();
    errors_ = memoryFile();
    const int output = setup.output >= 0 ? setup.output : output_;
    if (input < 0 || output < 0 || errors_ < 0) {
        const int error = errno;
        if (input >= 0 && setup.input < 0)
            ::close(input);
        errno = error;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, errors_, 2);
    if (setup.folder >= 0)
        posix_spawn_file_actions_addfchdir_np(&actions, setup.folder);
    std::vector<QByteArray> held(arguments.cbegin(), arguments.cend());
    std::vector<char*> argv;
    for (QByteArray& argument : held)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (setup.input < 0)
        ::close(input);
    if (spawned != 0) {
        pid_ = -1;
        errno = spawned;
        return false;
    }
    return true;
}

int ChildProcess::wait() {
    if (pid_ <= 0)
        return -1;
    int status = 0;
    pid_t done;
    do
        done = ::waitpid(pid_, &status, 0);
    while (done < 0 && errno == EINTR);
    pid_ = -1;
    if (done < 0)
        return -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

QByteArray ChildProcess::output() const {
    return contentsOf(output_);
}

QByteArray ChildProcess::errors() const {
    QByteArray text = contentsOf(errors_);
    while (text.endsWith('\n'))
        text.chop(1);
    return text.replace('\n', " / ");
}

int runToEnd(const QList<QByteArray>& arguments, QByteArray* output, QByteArray* errors) {
    ChildProcess child;
    if (!child.start(arguments, {}))
        return -1;
    const int status = child.wait();
    if (output)
        *output = child.output();
    if (errors)
        *errors = child.errors();
    return status;
}

} // namespace backup

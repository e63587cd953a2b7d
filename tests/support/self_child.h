#pragma once

// The test program started again as a child of its own ("child <scenario>"), to run one scenario in a process of its
// own: a state that a process sets once, a signal that ends the process or not, a kill half way. The child gets the
// descriptors the test hands it at the numbers it names, starts with the signals it names ignored (as nohup starts a
// program; every other signal that a run looks at with its default action and none blocked, whatever the test's own
// starter left), and says how far it has come in lines on its standard output, which the test reads as they come.

#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QList>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace selfchild {

struct Start {
    QByteArray scenario;
    QList<std::pair<int, int>> fds; // (a descriptor of the test's, its number in the child)
    QList<int> ignored;             // signals the child starts with ignored
    QByteArrayList environment;     // NAME=VALUE added to the child's
};

class Child {
public:
    explicit Child(const Start& start) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        // Everything the child needs is made before the fork: between fork and exec only calls that are safe there.
        const QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
        const QByteArray child = "child";
        QByteArrayList environment = start.environment;
        for (char** e = environ; *e; ++e)
            environment << QByteArray(*e);
        std::vector<char*> argv{const_cast<char*>(program.constData()), const_cast<char*>(child.constData()),
                                const_cast<char*>(start.scenario.constData()), nullptr};
        std::vector<char*> envp;
        for (const QByteArray& e : std::as_const(environment))
            envp.push_back(const_cast<char*>(e.constData()));
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            for (const auto& [from, to] : start.fds) {
                // dup2 onto itself keeps the close-on-exec flag: the descriptor is handed on by a copy either way.
                if (from == to) {
                    const int flags = ::fcntl(from, F_GETFD);
                    ::fcntl(from, F_SETFD, flags & ~FD_CLOEXEC);
                } else {
                    ::dup2(from, to);
                }
            }
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            for (const int number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE})
                ::signal(number, SIG_DFL);
            for (const int number : start.ignored)
                ::signal(number, SIG_IGN);
            ::execve(program.constData(), argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
    }
    ~Child() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            ::close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0 && out_ >= 0; }

    // The child's next line on its standard output, without its line end; empty where it ended first or wrote none
    // within a minute.
    QByteArray line() {
        for (;;) {
            if (const qsizetype end = buffer_.indexOf('\n'); end >= 0) {
                const QByteArray line = buffer_.left(end);
                buffer_.remove(0, end + 1);
                return line;
            }
            pollfd ready{out_, POLLIN, 0};
            if (::poll(&ready, 1, 60000) <= 0)
                return {};
            char bytes[512];
            const ssize_t n = ::read(out_, bytes, sizeof bytes);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return {};
            buffer_.append(bytes, n);
        }
    }

    // Waits for the child's end (at most two minutes, then it is killed): its wait status (waitpid), -1 where it could
    // not be had. What it wrote after the lines read so far goes to `rest`.
    int wait(QByteArray* rest = nullptr) {
        if (status_ >= 0)
            return status_;
        for (int waited = 0; waited < 1200; ++waited) {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                status_ = status;
                break;
            }
            if (done < 0 && errno != EINTR)
                return -1;
            ::usleep(100000);
        }
        if (status_ < 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            status_ = status;
        }
        if (rest) {
            char bytes[512];
            ssize_t n = 0;
            while ((n = ::read(out_, bytes, sizeof bytes)) > 0)
                buffer_.append(bytes, n);
            *rest = buffer_;
            buffer_.clear();
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = -1;
    QByteArray buffer_;
};

} // namespace selfchild

#pragma once

// A sender's system still writing a data file: a child process that appends a line every 50 ms, each line in two
// writes 25 ms apart (so that the file ends inside a line half the time), until it is stopped or has written them all.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class SlowWriter {
public:
    SlowWriter(const QString& path, const QList<QByteArray>& lines) {
        // Everything the child needs is made before it is forked: it only writes and sleeps.
        const QByteArray name = QFile::encodeName(path);
        QList<QByteArray> halves;
        for (const QByteArray& line : lines) {
            halves << line.left(line.size() / 2) << line.mid(line.size() / 2);
        }
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            for (const QByteArray& half : halves) {
                if (::write(fd, half.constData(), size_t(half.size())) != half.size())
                    ::_exit(1);
                ::usleep(25000);
            }
            ::_exit(0);
        }
        ::close(fd);
    }
    ~SlowWriter() { stop(); }
    SlowWriter(const SlowWriter&) = delete;
    SlowWriter& operator=(const SlowWriter&) = delete;

    bool started() const { return pid_ > 0; }
    // The writer ends where it is.
    void stop() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

} // namespace testsupport

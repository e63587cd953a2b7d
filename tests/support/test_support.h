#pragma once

// Small helpers shared by the test executables.

#include "platform/vb/runtime_error.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTest>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// A run of the program to its end: its exit status (-1: ended by a signal, or killed when it had not ended after four
// minutes) and what it wrote on standard error (and on standard output).
struct ProgramRun {
    int status = -1;
    QString errors;
    QString output = {};
};

// The sanitized tree's ASAN_OPTIONS `options` with its leak check off, for a run where it cannot work (under a tracer,
// without threads) or must not fail the run (what is left unfreed by design).
inline QString withoutLeakCheck(const QString& options) {
    return (options.isEmpty() ? options : options + u':') + QStringLiteral("detect_leaks=0");
}

// `environment` for a run under a tracer (strace), where the sanitized tree's leak check cannot run: it would fail
// every traced run at its end.
inline void allowTracer(QProcessEnvironment& environment) {
    environment.insert(QStringLiteral("ASAN_OPTIONS"), withoutLeakCheck(qEnvironmentVariable("ASAN_OPTIONS")));
}

// Whether the process ends within `ms`; one that does not is killed (and waited for), so that nothing outlives the
// test.
inline bool endedWithin(QProcess& process, int ms) {
    if (process.waitForFinished(ms) || process.state() == QProcess::NotRunning)
        return true;
    process.kill();
    process.waitForFinished();
    return false;
}

inline ProgramRun awaitProgram(QProcess& process) {
    ProgramRun run;
    // One that ended while the test waited for something else (its events run) is done.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.errors = QString::fromUtf8(process.readAllStandardError());
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// The run-time error number a call raises, 0 when it returns normally.
inline int errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::vb::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// Writes a whole file; a failure fails the running test.
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The bytes of a whole file, or "<missing>" when it cannot be read.
inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// Sets the modification time of the file at `path` to `seconds` before now (after now for a negative number), as
// `touch -d` does: a file its sender last wrote that long ago. False when it cannot be set.
inline bool changedSecondsAgo(const QByteArray& path, qint64 seconds) {
    timespec times[2]{};
    ::clock_gettime(CLOCK_REALTIME, &times[1]);
    times[1].tv_sec -= time_t(seconds);
    times[0] = times[1];
    return ::utimensat(AT_FDCWD, path.constData(), times, 0) == 0;
}
inline bool changedSecondsAgo(const QString& path, qint64 seconds) {
    return changedSecondsAgo(QFile::encodeName(path), seconds);
}

// Makes the file `size` bytes long without writing the bytes (a sparse file: a damaged size that costs no disk).
inline void growSparse(const QString& path, qint64 size) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(path));
    QVERIFY(file.resize(size));
}

// Copies a folder with everything in it (hidden files too); a failure fails the running test.
inline void copyTree(const QString& from, const QString& to) {
    QVERIFY(QDir().mkpath(to));
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QVERIFY(QDir().mkpath(target));
        else
            QVERIFY2(QFile::copy(path, target), qPrintable(target));
    }
}

// Files by the bytes of their names (names in any encoding, which Qt's file classes cannot all reach).
inline bool writeRaw(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}

inline bool rawExists(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// Removes a folder with everything in it, by the bytes of the names.
inline void removeTree(const QByteArray& root) {
    ::nftw(
        root.constData(), [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// The bytes this process has read through read() and its kin so far (the kernel's count, /proc/self/io):
// a reader that must read a file once is held to it without timing anything. Reading /proc/self/io itself
// adds its few hundred bytes.
inline qint64 bytesReadSoFar() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// True while some process holds an flock() on the file (the single-copy guard's lock).
inline bool isLockHeld(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// What a call writes to this process's standard error (the lines the batch run says), taken from a temporary file
// put in its place for the call.
inline QByteArray standardErrorOf(const std::function<void()>& call) {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = ::dup(STDERR_FILENO);
    if (capture == nullptr || saved < 0 || ::dup2(::fileno(capture), STDERR_FILENO) < 0) {
        call();
        return QByteArray("<not captured>");
    }
    call();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QByteArray said;
    std::rewind(capture);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, capture)) > 0;)
        said.append(buffer, qsizetype(n));
    std::fclose(capture);
    return said;
}

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    explicit EnvGuard(const char* name)
        : name_(name)
        , had_(qEnvironmentVariableIsSet(name))
        , old_(qgetenv(name)) {}
    EnvGuard(const char* name, const QByteArray& value)
        : EnvGuard(name) {
        qputenv(name, value);
    }
    ~EnvGuard() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace testsupport

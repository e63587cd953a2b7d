#include "platform/instance/single_instance.h"

#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/io/fd.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::instance {

namespace {

const char activateMessage[] = "quillory-activate\n";
constexpr qint64 maxMessageLength = 64;
constexpr int connectWindowMs = 3000; // the running copy may hold the lock a moment before it listens
constexpr int ioTimeoutMs = 1000;

QString canonicalFolder(const QString& programFolder) {
    const QFileInfo info(programFolder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// A folder only this user may enter: no other user can put a lock file or a socket of that name in it.
bool isPrivateFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The process at the other end of a local socket runs as this user.
bool peerIsThisUser(qintptr descriptor) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    return descriptor >= 0 && ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           length == sizeof credentials && credentials.uid == ::geteuid();
}

// What the signal handler removes: the paths are kept as bytes ready for unlink(), which is safe in a handler.
struct SignalCleanup {
    char lockFile[PATH_MAX] = {};
    char socket[PATH_MAX] = {};
    volatile sig_atomic_t armed = 0;
    const SingleInstance* owner = nullptr;
};

// At namespace scope, initialized before anything runs: the handler reads it without a guard variable.
SignalCleanup cleanupState;

SignalCleanup& signalCleanup() {
    return cleanupState;
}

constexpr int cleanupSignals[] = {SIGTERM, SIGINT, SIGHUP};

void removeGuardAndEnd(int signalNumber) {
    SignalCleanup& c = cleanupState;
    if (c.armed) {
        ::unlink(c.socket);
        ::unlink(c.lockFile);
    }
    // The handler was installed to run once: the signal now takes its default course and ends the process.
    ::raise(signalNumber);
}

bool copyPath(char (&target)[PATH_MAX], const QByteArray& path) {
    if (path.isEmpty() || path.size() >= PATH_MAX)
        return false;
    std::memcpy(target, path.constData(), size_t(path.size()));
    target[path.size()] = '\0';
    return true;
}

// The lines a QLockFile writes into its file (process id, program name, host name, machine and boot ids): a copy
// that finds the file reads the owner from it as from any lock file of Qt's.
QByteArray lockFileContents() {
    QByteArray exe(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", exe.data(), size_t(exe.size()));
    exe.truncate(length > 0 ? length : 0);
    static const char deleted[] = " (deleted)";
    if (exe.endsWith(deleted))
        exe.chop(qsizetype(sizeof deleted - 1));
    const QByteArray name = exe.isEmpty() ? QByteArrayLiteral("/ERROR/") : exe.mid(exe.lastIndexOf('/') + 1);
    return QByteArray::number(qint64(::getpid())) + '\n' + name + '\n' + QSysInfo::machineHostName().toUtf8() +
           '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

// Takes a lock file nobody has made, by QLockFile's own steps (made exclusively, flock()ed, the owner written)
// except its sync to disk: a lock outlives no boot, and on a disk that sync alone may hold up the start for tens
// of milliseconds. The descriptor holds the lock; -1 when the file exists or cannot be made or written.
int takeFreshLock(const QString& path) {
    const QByteArray name = fs::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    ::flock(fd, LOCK_EX | LOCK_NB); // the file is new: nobody else can hold it
    const QByteArray contents = lockFileContents();
    if (!io::writeAll(fd, contents.constData(), contents.size())) {
        ::close(fd);
        ::unlink(name.constData());
        return -1;
    }
    return fd;
}

} // namespace

QString SingleInstance::keyFor(const QString& programFolder) {
    // The user id keeps copies of different users apart: another user's copy is never taken for ours.
    const QByteArray material =
        QByteArray::number(static_cast<qulonglong>(::getuid())) + '\n' + canonicalFolder(programFolder).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(material, QCryptographicHash::Sha256).left(16).toHex();
    return QStringLiteral("quillory-") + QString::fromLatin1(hash);
}

QString SingleInstance::runtimeFolder(QString* refused) {
    if (refused)
        refused->clear();
    // The session's runtime folder, named by the user's own environment.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime.startsWith('/') && ::stat(runtime.constData(), &st) == 0 && isPrivateFolder(st))
        return fs::decodeName(runtime.size() > 1 && runtime.endsWith('/') ? runtime.chopped(1) : runtime);

    // Else a folder of the user's own in the shared temporary folder. Anyone may make that name first, so it is
    // taken only when it is a real folder of this user's that nobody else may enter.
    const QString folder = fs::tempFolder() + QStringLiteral("quillory-") + QString::number(::geteuid());
    const QByteArray name = fs::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        if (refused)
            *refused = folder;
        return QString();
    }
    if (::lstat(name.constData(), &st) != 0 || !isPrivateFolder(st)) {
        if (refused)
            *refused = folder;
        return QString();
    }
    return folder;
}

SingleInstance::SingleInstance(const QString& programFolder, QObject* parent)
    : QObject(parent) {
    const QString key = keyFor(programFolder);
    const QString folder = runtimeFolder(&refusedFolder_);
    if (!folder.isEmpty()) {
        lockFilePath_ = folder + QLatin1Char('/') + key + QStringLiteral(".lock");
        // A full path: the local server uses it as it is, not in the temporary folder.
        serverName_ = folder + QLatin1Char('/') + key + QStringLiteral(".socket");
    }
}

SingleInstance::~SingleInstance() {
    disarmSignalCleanup();
    if (server_)
        server_->close(); // removes the socket
    server_.reset();
    lock_.reset(); // unlocks and removes the lock file
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        ::unlink(fs::encodeName(lockFilePath_).constData());
    }
}

StartResult SingleInstance::start() {
    if (started_)
        return result_;
    started_ = true;
    result_ = StartResult::FirstCopy;
    if (lockFilePath_.isEmpty())
        return result_; // no folder of the user's own to keep the guard in: go on unguarded

    lockFd_ = takeFreshLock(lockFilePath_);
    if (lockFd_ < 0 && !takeLock())
        return result_;
    listen();
    return StartResult::FirstCopy;
}

// A lock file that is there already, or one that could not be made: Qt's lock sorts out a stale one and errors.
bool SingleInstance::takeLock() {
    auto lock = std::make_unique<QLockFile>(lockFilePath_);
    // Only a dead owner makes a lock stale, never its age: the first copy may run for weeks.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError)
            return false; // the check itself failed: go on as a first copy
        // Nobody answers: the lock file may be one that no process holds (cut short by a power failure, or not
        // written by a copy of ours). Removing it succeeds only then; a live owner keeps its file locked.
        if (askRunningCopy() || !lock->removeStaleLockFile() || !lock->tryLock(0)) {
            result_ = StartResult::AnotherCopyRunning;
            return false;
        }
    }
    lock_ = std::move(lock);
    return true;
}

void SingleInstance::listen() {
    // Holding the lock, any socket of that name is left over from a copy that died.
    QLocalServer::removeServer(serverName_);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (server->listen(serverName_)) {
        connect(server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
        server_ = std::move(server);
    }
    armSignalCleanup();
}

bool SingleInstance::isGuarding() const {
    return (lockFd_ >= 0 || (lock_ && lock_->isLocked())) && server_ && server_->isListening();
}

void SingleInstance::setActivationHandler(std::function<void()> handler) {
    handler_ = std::move(handler);
    if (handler_ && pendingActivation_) {
        pendingActivation_ = false;
        handler_();
    }
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Only the user's own processes may ask: another user's request is not heard.
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QPointer<QLocalSocket> guard(socket);
        auto readRequest = [this, guard]() {
            if (!guard)
                return;
            while (guard->canReadLine()) {
                const QByteArray line = guard->readLine(maxMessageLength + 1);
                if (line == QByteArrayView(activateMessage))
                    deliverActivation();
            }
            // A peer that sends a long line without an end is not one of ours.
            if (guard && guard->bytesAvailable() > maxMessageLength)
                guard->abort();
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        connect(socket, &QLocalSocket::disconnected, this, [readRequest, guard]() {
            readRequest();
            if (guard)
                guard->deleteLater();
        });
        readRequest();
    }
}

void SingleInstance::deliverActivation() {
    emit activationRequested();
    if (handler_)
        handler_();
    else
        pendingActivation_ = true;
}

bool SingleInstance::askRunningCopy() {
    QLocalSocket socket;
    const QDeadlineTimer deadline(connectWindowMs);
    for (;;) {
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(ioTimeoutMs))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    // A listener of another user's is no copy of ours: it is neither asked nor believed.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    socket.write(activateMessage);
    const bool written = socket.waitForBytesWritten(ioTimeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ioTimeoutMs);
    return written;
}

void SingleInstance::armSignalCleanup() {
    SignalCleanup& c = signalCleanup();
    if (c.armed || !copyPath(c.lockFile, fs::encodeName(lockFilePath_)) ||
        !copyPath(c.socket, fs::encodeName(serverName_)))
        return;
    c.owner = this;
    c.armed = 1;
    // Only where the signal would end the process as it is: a handler that someone else installed (the batch run's
    // orderly stop) ends the run through its ordinary end, which releases the guard.
    for (const int signalNumber : cleanupSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction action {};
        action.sa_handler = removeGuardAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

void SingleInstance::disarmSignalCleanup() {
    SignalCleanup& c = signalCleanup();
    if (c.owner != this)
        return;
    c.armed = 0;
    c.owner = nullptr;
    for (const int signalNumber : cleanupSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
            current.sa_handler == removeGuardAndEnd) {
            struct sigaction action {};
            action.sa_handler = SIG_DFL;
            sigemptyset(&action.sa_mask);
            ::sigaction(signalNumber, &action, nullptr);
        }
    }
}

} // namespace platform::instance

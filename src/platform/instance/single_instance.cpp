#include "platform/instance/single_instance.h"

#include "platform/fs/fd.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"
#include "platform/instance/private_copy.h"
#include "platform/instance/qt_runtime_folder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QtEndian>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace platform::instance {

namespace {

const char activateMessage[] = "quillory-activate\n";
// The request of a copy that ended for this one, with the values of the run it did not do: each value as base64 of
// its UTF-16 code units, little-endian (a name's undecodable bytes, kept as lone surrogates, travel as they are),
// after a blank, and the line end. A line holds at most a few values, each no longer than one argument may be.
const char stoppedRunMessage[] = "quillory-stopped-run";
constexpr qsizetype maxStoppedRunValues = 8;
constexpr qint64 maxMessageLength = 4 << 20;
constexpr int connectWindowMs = 3000; // the running copy may hold the lock a moment before it listens
constexpr int ioTimeoutMs = 1000;
// The longest path a local socket's address takes: its field less the end of the text, and less the byte Qt's
// listen keeps for an abstract name.
constexpr qsizetype maxSocketPathBytes = qsizetype(sizeof(sockaddr_un::sun_path)) - 2;

QString canonicalFolder(const QString& programFolder) {
    const QFileInfo info(programFolder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// A folder only this user may enter: no other user can put a socket of that name in it.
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

// What the signal handler removes: the paths are kept as bytes ready for unlink() and rmdir(), which are safe in a
// handler.
struct SignalCleanup {
    char socket[PATH_MAX] = {};
    char fallbackFolder[PATH_MAX] = {}; // empty: the socket is in the session's runtime folder
    volatile sig_atomic_t armed = 0;
    const SingleInstance* owner = nullptr;
};

// At namespace scope, initialized before anything runs: the handler reads it without a guard variable.
SignalCleanup cleanupState;

constexpr int cleanupSignals[] = {SIGTERM, SIGINT, SIGHUP};

void removeSocketAndEnd(int signalNumber) {
    if (cleanupState.armed) {
        ::unlink(cleanupState.socket);
        // The help page's copies are the window's, as its socket is; their folder is in the runtime folder.
        removePrivateCopiesFromSignalHandler();
        // Only an empty folder goes: another window's socket keeps it.
        if (cleanupState.fallbackFolder[0])
            ::rmdir(cleanupState.fallbackFolder);
        sweepQtRuntimeFolderFromSignalHandler();
    }
    // The handler was installed to run once: the signal now takes its default course and ends the process.
    ::raise(signalNumber);
}

QByteArray encodedValue(const QString& value) {
    QByteArray units(value.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < value.size(); ++i)
        qToLittleEndian<quint16>(value[i].unicode(), units.data() + 2 * i);
    return units.toBase64();
}

// The values of a stopped run's request line, or nothing when the line is not one.
std::optional<QStringList> stoppedRunOf(const QByteArray& line) {
    if (!line.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> parts = line.chopped(1).split(' ');
    if (parts.size() < 2 || parts.size() > maxStoppedRunValues + 1 || parts.first() != stoppedRunMessage)
        return std::nullopt;
    QStringList values;
    for (qsizetype p = 1; p < parts.size(); ++p) {
        const QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(parts[p], QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.size() % 2 != 0)
            return std::nullopt;
        QString value(decoded.decoded.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < value.size(); ++i)
            value[i] = QChar(qFromLittleEndian<quint16>(decoded.decoded.constData() + 2 * i));
        values << value;
    }
    return values;
}

QString notRegularFile() {
    return fs::systemFaultText(fs::NotRegularFile);
}

QString reasonFor(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスが許可されていません");
    case EROFS:
        return QStringLiteral("読み取り専用の場所です");
    case ELOOP:
    case EMLINK:
        return fs::systemFaultText(error);
    case EISDIR:
    case fs::NotRegularFile:
        return notRegularFile();
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("フォルダがありません");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString openToOthers() {
    return fs::systemFaultText(fs::OthersOpenFile);
}

struct RuntimeFolder {
    QString folder;        // empty: none of the user's own
    bool fallback = false; // the folder in the temporary folder, not the session's
    QString refused;
    std::unique_ptr<fs::FileHandle> handle; // the folder as it was checked
};

// The folder at `name`, held open as it is checked: whatever is bound or reached through the descriptor is in the
// folder that passed the check. Any name length a folder may have: the socket's address goes through the descriptor
// where the folder's own path is too long for one.
std::unique_ptr<fs::FileHandle> openFolder(const QByteArray& name, bool followLink, struct stat& st) {
    const int fd = ::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return nullptr;
    auto handle = std::make_unique<fs::FileHandle>(fd);
    return ::fstat(fd, &st) == 0 ? std::move(handle) : nullptr;
}

RuntimeFolder findRuntimeFolder(FolderUse use) {
    // The session's runtime folder, named by the user's own environment.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (runtime.startsWith('/')) {
        std::unique_ptr<fs::FileHandle> handle = openFolder(runtime, true, st);
        if (handle && isPrivateFolder(st))
            return {fs::decodeName(runtime.size() > 1 && runtime.endsWith('/') ? runtime.chopped(1) : runtime),
                    false,
                    {},
                    std::move(handle)};
    }

    // Else a folder of the user's own in the shared temporary folder. Anyone may make that name first, so it is
    // taken only when it is a real folder of this user's that nobody else may enter.
    const QString folder = fs::tempFolder() + QStringLiteral("quillory-") + QString::number(::geteuid());
    const QByteArray name = fs::encodeName(folder);
    std::unique_ptr<fs::FileHandle> handle;
    // Another window of the user's that ends removes the folder when it finds it empty, as it is until this copy's
    // socket is in it: a folder gone between its making and its open is made again.
    for (int attempt = 0; attempt < 3 && !handle; ++attempt) {
        if (use == FolderUse::MakeIfMissing && ::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return {QString(), true, folder, {}};
        handle = openFolder(name, false, st);
        if (!handle && (errno != ENOENT || use != FolderUse::MakeIfMissing))
            break;
    }
    if (!handle) {
        // Only looked up and not there: no copy of the user's listens in it, and nothing is refused.
        if (errno == ENOENT && use == FolderUse::ExistingOnly)
            return {};
        return {QString(), true, folder, {}};
    }
    if (!isPrivateFolder(st))
        return {QString(), true, folder, {}};
    return {folder, true, {}, std::move(handle)};
}

} // namespace

QString SingleInstance::lockFileName() {
    return fs::programLockFileName();
}

bool SingleInstance::isLockFileName(const QString& name) {
    return fs::isLockFileName(name);
}

QString SingleInstance::keyFor(const QString& programFolder) {
    // The user id keeps the sockets of different users apart: another user's copy is never asked.
    const QByteArray material =
        QByteArray::number(static_cast<qulonglong>(::getuid())) + '\n' + canonicalFolder(programFolder).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(material, QCryptographicHash::Sha256).left(16).toHex();
    return QStringLiteral("quillory-") + QString::fromLatin1(hash);
}

QString SingleInstance::runtimeFolder(QString* refused, FolderUse use) {
    const RuntimeFolder found = findRuntimeFolder(use);
    if (refused)
        *refused = found.refused;
    return found.folder;
}

SingleInstance::HeldFolder SingleInstance::heldRuntimeFolder(FolderUse use) {
    RuntimeFolder found = findRuntimeFolder(use);
    if (!found.handle)
        return {};
    return {found.folder, std::move(found.handle)};
}

SingleInstance::SingleInstance(const QString& programFolder, Role role, QObject* parent)
    : QObject(parent)
    , programFolder_(QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath()))
    , role_(role) {
    locate();
}

SingleInstance::~SingleInstance() {
    stopListening();
    if (lockFd_ >= 0)
        ::close(lockFd_); // the lock goes with the descriptor; the file stays for the next copy
}

void SingleInstance::locate() {
    lockFilePath_ = programFolder_ + QLatin1Char('/') + lockFileName();
    // A copy without windows only looks for a running copy's socket: where the folder is missing, nobody listens.
    RuntimeFolder found = findRuntimeFolder(role_ == Role::Window ? FolderUse::MakeIfMissing : FolderUse::ExistingOnly);
    refusedFolder_ = found.refused;
    if (found.fallback && !found.folder.isEmpty())
        fallbackFolder_ = found.folder;
    folder_ = std::move(found.handle);
    serverName_.clear();
    address_.clear();
    if (found.folder.isEmpty() || !folder_)
        return;
    const QString socketName = keyFor(programFolder_) + QStringLiteral(".socket");
    // A full path: the local server uses it as it is, not in the temporary folder.
    serverName_ = found.folder + QLatin1Char('/') + socketName;
    // A socket's address holds about a hundred bytes of path, less than a temporary folder may take: a deeper folder
    // is reached through the descriptor held on it, which names the very folder that was checked.
    address_ = fs::encodeName(serverName_).size() <= maxSocketPathBytes
                   ? serverName_
                   : fs::decodeName(fs::heldName(folder_->get())) + QLatin1Char('/') + socketName;
}

// The folder this copy made or used in the shared temporary folder is needed only while a socket is in it.
void SingleInstance::removeEmptyFallbackFolder() {
    if (fallbackFolder_.isEmpty())
        return;
    // rmdir() takes only an empty folder and never follows a link: another window's socket keeps the folder.
    ::rmdir(fs::encodeName(fallbackFolder_).constData());
    fallbackFolder_.clear();
}

StartResult SingleInstance::start() {
    if (started_)
        return result_;
    started_ = true;
    if (!makeProgramFolder()) {
        result_ = StartResult::CannotCheck;
        return result_;
    }
    result_ = takeLock();
    // Holding the lock, the copies for the browser that a window of the folder killed before its end left are its
    // own to take away (one that cannot go now is tried again at the next start).
    if (result_ == StartResult::FirstCopy) {
        static_cast<void>(removePrivateCopies(programFolder_));
        if (role_ == Role::Windowless)
            removeDeadSocket();
        listen();
    } else if (result_ == StartResult::AnotherCopyRunning && !serverName_.isEmpty()) {
        askRunningCopy(); // the window may be another session's or another user's: then nothing comes up
    }
    // The socket's folder is held only while the socket is there.
    if (!isListening())
        folder_.reset();
    return result_;
}

// A window's first start in a new folder: the folder is made (each new folder synced into its parent) so that the
// lock can be taken before anything is written in it.
bool SingleInstance::makeProgramFolder() {
    QStringList missing;
    for (QString path = programFolder_; fs::pathKind(path) == fs::PathKind::None;) {
        missing.prepend(path);
        const QString parent = fs::parentFolder(path);
        if (parent == path)
            break;
        path = parent;
    }
    if (missing.isEmpty())
        return true;
    for (const QString& path : missing) {
        const QByteArray name = fs::encodeName(path);
        // The user's alone: a folder that the program makes is not shared until its owner makes it so.
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
            problem_ = reasonFor(errno);
            return false;
        }
        if (!fs::syncFolderOf(name)) {
            problem_ = reasonFor(errno);
            return false;
        }
    }
    locate(); // the canonical folder names the socket
    return true;
}

StartResult SingleInstance::takeLock() {
    const fs::LockFile file = fs::openLockFile(fs::encodeName(lockFilePath_));
    if (file.fd < 0) {
        problem_ = file.openToOthers ? openToOthers() : reasonFor(file.error);
        return StartResult::CannotCheck;
    }
    const int fd = file.fd;
    int error = 0;
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        error = errno;
        if (error == EWOULDBLOCK)
            holder_ = fs::lockHolderOf(fd);
        ::close(fd);
        if (error == EWOULDBLOCK)
            return StartResult::AnotherCopyRunning;
        problem_ = reasonFor(error);
        return StartResult::CannotCheck;
    }
    lockFd_ = fd;
    return StartResult::FirstCopy;
}

void SingleInstance::listen() {
    if (role_ != Role::Window)
        return; // nothing to bring to the front
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (serverName_.isEmpty())
            return; // nobody can ask this copy to come to the front; the lock still guards the folder
        // Holding the lock, any socket of that name is left over from a copy that died.
        QLocalServer::removeServer(address_);
        auto server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        // Armed before the socket is made: a session's end as it appears still takes it (and its folder) away.
        armSignalCleanup();
        if (server->listen(address_)) {
            connect(server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
            server_ = std::move(server);
            listenFailure_.clear();
            return;
        }
        disarmSignalCleanup();
        listenFailure_ = server->errorString();
        // Another window of the user's that ended meanwhile may have taken the empty fallback folder with it (and
        // another made it again): the folder at the name is taken, as it is checked.
        if (fallbackFolder_.isEmpty() || !fallbackFolderReplaced())
            return;
        locate();
    }
}

// A window of the folder killed before its end left its socket, which a window's listen takes away; holding the lock, a
// copy without windows does so too, so that the folder the window made in the temporary folder goes at this copy's end.
void SingleInstance::removeDeadSocket() {
    if (!folder_ || serverName_.isEmpty())
        return;
    const QByteArray name = fs::encodeName(fs::fileName(serverName_));
    struct stat st;
    if (::fstatat(folder_->get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(st.st_mode) &&
        st.st_uid == ::geteuid())
        ::unlinkat(folder_->get(), name.constData(), 0);
}

// Whether the fallback folder held for the socket is no longer the one at its name: nothing can be bound in it then.
bool SingleInstance::fallbackFolderReplaced() const {
    struct stat held;
    struct stat named;
    if (!folder_ || ::fstat(folder_->get(), &held) != 0 ||
        ::lstat(fs::encodeName(fallbackFolder_).constData(), &named) != 0)
        return true;
    return held.st_dev != named.st_dev || held.st_ino != named.st_ino;
}

// A copy ended by SIGTERM, SIGINT or SIGHUP (where nothing else handles them: the window) takes its socket with it;
// the lock needs nothing, it goes with the process. A batch run catches them and ends through its ordinary end.
void SingleInstance::armSignalCleanup() {
    SignalCleanup& c = cleanupState;
    const QByteArray socket = fs::encodeName(serverName_);
    if (c.armed || socket.isEmpty() || socket.size() >= PATH_MAX)
        return;
    const QByteArray folder = fs::encodeName(fallbackFolder_);
    if (folder.size() >= PATH_MAX)
        return;
    std::memcpy(c.socket, socket.constData(), size_t(socket.size()));
    c.socket[socket.size()] = '\0';
    std::memcpy(c.fallbackFolder, folder.constData(), size_t(folder.size()));
    c.fallbackFolder[folder.size()] = '\0';
    c.owner = this;
    c.armed = 1;
    for (const int signalNumber : cleanupSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction action {};
        action.sa_handler = removeSocketAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

void SingleInstance::disarmSignalCleanup() {
    SignalCleanup& c = cleanupState;
    if (c.owner != this)
        return;
    c.armed = 0;
    c.owner = nullptr;
    for (const int signalNumber : cleanupSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
            current.sa_handler == removeSocketAndEnd) {
            struct sigaction action {};
            action.sa_handler = SIG_DFL;
            sigemptyset(&action.sa_mask);
            ::sigaction(signalNumber, &action, nullptr);
        }
    }
}

bool SingleInstance::isListening() const {
    return server_ && server_->isListening();
}

void SingleInstance::stopListening() {
    disarmSignalCleanup();
    if (server_)
        server_->close(); // removes the socket, through the folder's descriptor where the address goes through it
    server_.reset();
    folder_.reset();
    // The copies handed to the browser are the window's: they go with it, before the folder they may keep (what
    // cannot go now, the next start's sweep takes).
    if (lockFd_ >= 0)
        static_cast<void>(removePrivateCopies(programFolder_));
    removeEmptyFallbackFolder();
}

QList<QStringList> SingleInstance::takeStoppedRuns() {
    return std::exchange(stoppedRuns_, {});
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
                const QByteArray line = guard->readLine();
                if (line.size() > maxMessageLength)
                    continue;
                if (line == QByteArrayView(activateMessage)) {
                    deliverActivation();
                } else if (std::optional<QStringList> run = stoppedRunOf(line)) {
                    stoppedRuns_ << *std::move(run);
                    deliverActivation();
                }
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

QByteArray SingleInstance::request() const {
    if (stoppedRun_.isEmpty() || stoppedRun_.size() > maxStoppedRunValues)
        return activateMessage;
    QByteArray line = stoppedRunMessage;
    for (const QString& value : stoppedRun_)
        line += ' ' + encodedValue(value);
    // Longer than a running copy takes: the request alone brings the window up.
    return line.size() < maxMessageLength ? line + '\n' : QByteArray(activateMessage);
}

void SingleInstance::askRunningCopy() {
    QLocalSocket socket;
    const QDeadlineTimer deadline(connectWindowMs);
    for (;;) {
        socket.connectToServer(address_);
        if (socket.waitForConnected(ioTimeoutMs))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return;
        QThread::msleep(50);
    }
    // A listener of another user's is no copy of ours: it is not asked.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return;
    }
    const QByteArray message = request();
    const bool written = socket.write(message) == message.size();
    socket.waitForBytesWritten(ioTimeoutMs);
    askedRunningCopy_ = written && socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ioTimeoutMs);
}

} // namespace platform::instance

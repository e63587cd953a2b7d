#include "platform/instance/single_instance.h"

#include "platform/fs/paths.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>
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

} // namespace

QString SingleInstance::keyFor(const QString& programFolder) {
    // The user id keeps copies of different users apart: another user's copy is never taken for ours.
    const QByteArray material =
        QByteArray::number(static_cast<qulonglong>(::getuid())) + '\n' + canonicalFolder(programFolder).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(material, QCryptographicHash::Sha256).left(16).toHex();
    return QStringLiteral("quillory-") + QString::fromLatin1(hash);
}

SingleInstance::SingleInstance(const QString& programFolder, QObject* parent)
    : QObject(parent) {
    const QString key = keyFor(programFolder);
    lockFilePath_ = fs::tempFolder() + key + QStringLiteral(".lock");
    serverName_ = key;
}

SingleInstance::~SingleInstance() {
    if (server_)
        server_->close();
    server_.reset();
    lock_.reset(); // unlocks and removes the lock file
}

StartResult SingleInstance::start() {
    if (started_)
        return result_;
    started_ = true;
    result_ = StartResult::FirstCopy;

    auto lock = std::make_unique<QLockFile>(lockFilePath_);
    // Only a dead owner makes a lock stale, never its age: the first copy may run for weeks.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError)
            return StartResult::FirstCopy; // the check itself failed: go on as a first copy
        // Nobody answers: the lock file may be one that no process holds (cut short by a power failure, or not
        // written by a copy of ours). Removing it succeeds only then; a live owner keeps its file locked.
        if (askRunningCopy() || !lock->removeStaleLockFile() || !lock->tryLock(0)) {
            result_ = StartResult::AnotherCopyRunning;
            return result_;
        }
    }
    lock_ = std::move(lock);

    // Holding the lock, any socket of that name is left over from a copy that died.
    QLocalServer::removeServer(serverName_);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (server->listen(serverName_)) {
        connect(server.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
        server_ = std::move(server);
    }
    return StartResult::FirstCopy;
}

bool SingleInstance::isGuarding() const {
    return lock_ && lock_->isLocked() && server_ && server_->isListening();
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
    socket.write(activateMessage);
    const bool written = socket.waitForBytesWritten(ioTimeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ioTimeoutMs);
    return written;
}

} // namespace platform::instance

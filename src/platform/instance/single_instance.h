#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace platform::instance {

enum class StartResult {
    FirstCopy,          // no other copy from this program folder runs (or the check itself failed)
    AnotherCopyRunning, // another copy runs; it has been asked to bring its main window to the front
};

// The single running copy per program folder and user. A lock file and a local server in the user's runtime
// folder, both named from a hash of the user id and the canonical program folder, mark the running copy. A later
// copy finds the lock held, asks the running copy through the server to restore, raise and activate its main
// window, and is to end (exit status 3). A lock left by a copy that died is taken over, and its socket replaced.
// Only the user's own processes are heard on the socket, and only the user's own copy is asked. A copy ended by
// SIGTERM, SIGINT or SIGHUP (where nothing else handles them) removes its lock file and socket first.
//
// Create it on the GUI thread before any window; it must live as long as the program runs.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& programFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Runs the check once; later calls give the first answer. A fault in the check itself (no runtime folder of
    // the user's own, ...) gives FirstCopy without a guard, so the start-up goes on as a first copy.
    StartResult start();
    // The folder that was refused as the runtime folder when this copy runs without a guard for want of one
    // (another user's, open to others, or a link); empty otherwise.
    QString refusedFolder() const { return refusedFolder_; }

    // True when this copy holds the lock and listens for activation requests.
    bool isGuarding() const;

    // Runs on the GUI thread whenever a later copy asks to be brought to the front. A request that came before a
    // handler was set is delivered when it is set.
    void setActivationHandler(std::function<void()> handler);

    QString lockFilePath() const { return lockFilePath_; }
    QString serverName() const { return serverName_; }

    // "quillory-" + 32 hex digits of the hash of the user id and the canonical folder path.
    static QString keyFor(const QString& programFolder);

    // The folder of the lock file and the socket, without a trailing "/": $XDG_RUNTIME_DIR when it is a folder of
    // this user's that nobody else may enter, else "quillory-<uid>" in the temporary folder, made with mode 0700
    // and checked the same way (never through a link). Empty when neither is such a folder; `refused` then names
    // the folder that was refused.
    static QString runtimeFolder(QString* refused = nullptr);

signals:
    void activationRequested();

private:
    void acceptConnections();
    void deliverActivation();
    bool takeLock();
    void listen();
    bool askRunningCopy();
    void armSignalCleanup();
    void disarmSignalCleanup();

    QString lockFilePath_;
    QString serverName_;
    QString refusedFolder_;
    std::unique_ptr<QLockFile> lock_;
    int lockFd_ = -1; // the lock file made by this copy, held open while it runs

    std::unique_ptr<QLocalServer> server_;
    std::function<void()> handler_;
    bool pendingActivation_ = false;
    bool started_ = false;
    StartResult result_ = StartResult::FirstCopy;
};

} // namespace platform::instance

#pragma once

#include "platform/fs/lock_file.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;

namespace platform::fs {
class FileHandle;
}

namespace platform::instance {

enum class StartResult {
    FirstCopy,          // this copy holds the program folder's lock
    AnotherCopyRunning, // another copy holds it; it has been asked to bring its main window to the front
    CannotCheck,        // the lock file cannot be opened or locked (problem() says why): the copy may not run
};

// The single running copy per program folder, whatever the session or user. The copy that runs holds an flock()
// on ".quillory.lock" in the program folder itself, from before the start-up touches anything there until the
// process ends: the lock goes with the process, so a copy that died leaves nothing to clear, and the file is never
// removed (removing it would race with another copy's lock). Whoever can open the file can hold the lock, so it is
// read and written by its owner and group only, whatever the umask (platform/fs/lock_file.h): a file that others may
// open is given that mode again by its owner, and refused by anyone else. It is never written or truncated; it is
// opened without following a link and must be a regular file. A lock file that cannot be opened is a guard that
// cannot be checked: the copy does not run.
//
// Bringing the running copy's main window to the front is a separate, best-effort matter: a local server in the
// user's runtime folder, named from a hash of the user id and the canonical program folder, hears only the user's
// own processes. The folder is checked and used through a descriptor held on it, so that a folder of any depth holds
// the socket (a socket's address takes about a hundred bytes of path; a longer one goes through the descriptor's name
// in /proc). No runtime folder of the user's own means no raise, never no guard. A copy ended by SIGTERM, SIGINT
// or SIGHUP (where nothing else handles them) removes its socket first. A copy without windows (the batch run) has
// nothing to bring to the front: it does not listen, and asks a running copy only through a folder that is there
// already, so that it makes nothing outside the program folder; with its request it sends what it was to do
// (setStoppedRun()), so that the window that comes up can say which run ended for it. Those values go only to a
// listener of the user's own and are taken only from a peer of the user's own, as the request itself. A folder of
// the user's in the shared temporary folder goes again when a copy that used it stops listening (or, without windows,
// ends) and the folder is empty; a copy without windows that holds the lock first takes away the socket that a window
// of the folder killed before its end left there. The copies of the folder's files handed to the browser
// (private_copy.h) go when the copy that holds the lock ends, and those a killed window left when the next one takes
// the lock.
//
// Create it on the GUI thread before any window.
// Whether the runtime folder is made where it is missing, or only looked up.
enum class FolderUse {
    MakeIfMissing,
    ExistingOnly,
};

// What a copy has to bring to the front when a later copy asks.
enum class Role {
    Window,     // a main window: the copy listens for later copies
    Windowless, // nothing: the copy does not listen and makes no folder for a socket
};

class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& programFolder, Role role = Role::Window, QObject* parent = nullptr);
    ~SingleInstance() override;

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // What this copy was to do, sent with the request to the running copy when start() finds one (a run without
    // windows that ends for it). Set before start(); empty: the request alone.
    void setStoppedRun(const QStringList& values) { stoppedRun_ = values; }

    // Makes the program folder when it does not exist yet, takes the lock and listens for activation requests;
    // runs once, later calls give the first answer.
    StartResult start();
    // Why the lock could not be checked (CannotCheck), in words for the user; empty otherwise.
    QString problem() const { return problem_; }
    // After AnotherCopyRunning: true when the running copy was reached through its socket and asked to bring its
    // main window to the front; false when it could not be reached (another user's copy, another session's, or no
    // runtime folder of this user's), so that nothing came to the front.
    bool askedRunningCopy() const { return askedRunningCopy_; }
    // The runtime folder that was refused (another user's, open to others, or a link), so that this copy is not
    // reached for a raise; empty otherwise.
    QString refusedFolder() const { return refusedFolder_; }
    // Why a window that holds the lock does not listen although its socket's folder was taken (the local server's
    // own words); empty otherwise.
    QString listenFailure() const { return listenFailure_; }

    // After AnotherCopyRunning: who holds the lock (platform/fs/lock_file.h).
    const fs::LockHolder& holder() const { return holder_; }

    // True while this copy holds the program folder's lock.
    bool isGuarding() const { return lockFd_ >= 0; }
    // True while later copies of this user's session can ask this one to come to the front.
    bool isListening() const;
    // Later copies are no longer heard (the main window is gone); the lock stays as long as this object.
    void stopListening();

    // Runs on the GUI thread whenever a later copy asks to be brought to the front. A request that came before a
    // handler was set is delivered when it is set.
    void setActivationHandler(std::function<void()> handler);
    // The values the later copies that asked sent of the runs they did not do (setStoppedRun()), oldest first; the
    // call takes them.
    QList<QStringList> takeStoppedRuns();

    QString lockFilePath() const { return lockFilePath_; }
    // The socket's path; empty when there is no runtime folder of the user's own.
    QString serverName() const { return serverName_; }
    // The socket's path as this process reaches it while this copy listens: serverName(), or where that is longer than
    // a socket's address holds, its name through the descriptor held on its folder.
    QString address() const { return address_; }

    // The name of the lock file in the program folder.
    static QString lockFileName();
    // True for the names of the program folder's lock files: listings of the user's files leave them out.
    static bool isLockFileName(const QString& name);

    // "quillory-" + 32 hex digits of the hash of the user id and the canonical folder path.
    static QString keyFor(const QString& programFolder);

    // The folder of the socket, without a trailing "/": $XDG_RUNTIME_DIR when it is a folder of this user's that
    // nobody else may enter, else "quillory-<uid>" in the temporary folder, made with mode 0700 where it is missing
    // (with FolderUse::MakeIfMissing) and checked the same way (never through a link). Empty when neither is such a
    // folder; `refused` then names the folder that was refused (nothing when the fallback is only missing).
    static QString runtimeFolder(QString* refused = nullptr, FolderUse use = FolderUse::MakeIfMissing);
    // The same folder held open (O_PATH) as it was checked, with its path; a null handle and an empty path when there
    // is none of the user's own.
    struct HeldFolder {
        QString path;
        std::unique_ptr<fs::FileHandle> handle;
    };
    static HeldFolder heldRuntimeFolder(FolderUse use = FolderUse::MakeIfMissing);

signals:
    void activationRequested();

private:
    void locate();
    bool makeProgramFolder();
    StartResult takeLock();
    void acceptConnections();
    void deliverActivation();
    void listen();
    void askRunningCopy();
    QByteArray request() const;
    void armSignalCleanup();
    void disarmSignalCleanup();
    void removeEmptyFallbackFolder();
    void removeDeadSocket();
    bool fallbackFolderReplaced() const;

    QString programFolder_;
    Role role_;
    QString fallbackFolder_; // the socket's folder when it is the one in the temporary folder
    QString lockFilePath_;
    QString serverName_;
    QString address_; // the socket's path as it is bound and reached: serverName_, or through folder_ where too long
    std::unique_ptr<fs::FileHandle> folder_; // the socket's folder as it was checked, held while it is used
    QString refusedFolder_;
    QString listenFailure_;
    QString problem_;
    int lockFd_ = -1; // holds the lock while it is open
    fs::LockHolder holder_;

    std::unique_ptr<QLocalServer> server_;
    std::function<void()> handler_;
    QStringList stoppedRun_;
    QList<QStringList> stoppedRuns_;
    bool pendingActivation_ = false;
    bool started_ = false;
    bool askedRunningCopy_ = false;
    StartResult result_ = StartResult::FirstCopy;
};

} // namespace platform::instance

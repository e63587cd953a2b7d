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

// The single running copy per program folder and user. A lock file in the temporary folder and a local server,
// both named from a hash of the user id and the canonical program folder, mark the running copy. A later copy
// finds the lock held, asks the running copy through the server to restore, raise and activate its main window,
// and is to end (exit status 3). A lock left by a copy that died is taken over, and its socket replaced.
//
// Create it on the GUI thread before any window; it must live as long as the program runs.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& programFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Runs the check once; later calls give the first answer. A fault in the check itself (temporary folder not
    // writable, ...) gives FirstCopy without a guard, so the start-up goes on as a first copy.
    StartResult start();

    // True when this copy holds the lock and listens for activation requests.
    bool isGuarding() const;

    // Runs on the GUI thread whenever a later copy asks to be brought to the front. A request that came before a
    // handler was set is delivered when it is set.
    void setActivationHandler(std::function<void()> handler);

    QString lockFilePath() const { return lockFilePath_; }
    QString serverName() const { return serverName_; }

    // "quillory-" + 32 hex digits of the hash of the user id and the canonical folder path.
    static QString keyFor(const QString& programFolder);

signals:
    void activationRequested();

private:
    void acceptConnections();
    void deliverActivation();
    bool askRunningCopy();

    QString lockFilePath_;
    QString serverName_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> handler_;
    bool pendingActivation_ = false;
    bool started_ = false;
    StartResult result_ = StartResult::FirstCopy;
};

} // namespace platform::instance

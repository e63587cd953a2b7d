#include "common/single_copy.h"

#include "common/common_texts.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/instance/single_instance.h"
#include "platform/text/escape.h"
#include "platform/ui/application.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

using platform::instance::SingleInstance;
using platform::instance::StartResult;

struct Guard {
    std::unique_ptr<SingleInstance> instance;
    std::function<void()> handler;
    QString problem;
    bool asked = false;
    QString blockedFolder; // the folder of the running copy's socket that was refused, so that it was not asked
    QString holder;        // who holds the program folder's lock, in words, when another copy runs
    QString otherUser;     // the user who holds it, shown, when another user's process does: whom to ask
    QString unreachable;   // why this copy's window cannot be reached by later copies (it does not listen)
};

Guard& guard() {
    static Guard g;
    return g;
}

QString lockProblem(const QString& why, const QString& lockFile) {
    return texts::lockFileUnusable(why, lockFile);
}

// The program folder as a cleaned path from the root.
QString absoluteFolder(const QString& folder) {
    return QDir::cleanPath(QFileInfo(platform::fs::normalizePath(folder)).absoluteFilePath());
}

// Why a window that guards its folder does not listen: its socket's folder refused, or the socket not made.
QString unreachableReason(const SingleInstance& instance) {
    if (!instance.refusedFolder().isEmpty())
        return refusedFolderText(instance.refusedFolder());
    if (!instance.serverName().isEmpty())
        return texts::socketNotMade(platform::text::escapeControls(instance.serverName()), instance.listenFailure());
    return QStringLiteral("ソケットを置くフォルダがありません");
}

// The guard's problem where the program folder is another account's: that, rather than the lock file it met.
QString guardProblem(const QString& folder, const QString& why, const QString& lockFile) {
    const QString other = otherAccountFolderText(folder);
    return other.isEmpty() ? lockProblem(why, lockFile) : other;
}

} // namespace

QString refusedFolderText(const QString& folder) {
    const QString shown = platform::text::escapeControls(folder);
    struct stat st;
    if (::lstat(platform::fs::encodeName(folder).constData(), &st) != 0)
        return texts::folderUnchecked(shown, QString::fromLocal8Bit(std::strerror(errno)));
    if (st.st_uid != ::geteuid())
        return texts::folderOfOtherUser(shown, platform::text::escapeControls(platform::fs::accountName(st.st_uid)));
    if (S_ISLNK(st.st_mode))
        return texts::folderIsLink(shown);
    if (!S_ISDIR(st.st_mode))
        return texts::folderIsNoFolder(shown);
    return texts::folderOpenToOthers(shown);
}

OtherAccountFolder otherAccountFolder(const QString& strPara_ProgramFolder) {
    const QString folder = absoluteFolder(strPara_ProgramFolder);
    // From the root down: each folder on the way must let this user pass; the last one there (the program folder, or
    // the folder it would be made in) must let them make and open files too.
    QStringList way;
    for (QString path = folder;; path = platform::fs::parentFolder(path)) {
        way.prepend(path);
        if (path == platform::fs::parentFolder(path))
            break;
    }
    const auto keptOut = [](const QString& path, const struct stat& st, int need) {
        return st.st_uid != ::geteuid() && ::access(platform::fs::encodeName(path).constData(), need) != 0 &&
               (errno == EACCES || errno == EPERM);
    };
    // The folder's group would let this user in, were this process in it.
    const auto groupWouldLetIn = [](const struct stat& st, int need) {
        const mode_t bits = ((need & W_OK) ? S_IWGRP : 0) | ((need & X_OK) ? S_IXGRP : 0);
        return (st.st_mode & bits) == bits && !platform::fs::processInGroup(st.st_gid);
    };
    const auto found = [&](const QString& path, const struct stat& st, int need) {
        return OtherAccountFolder{platform::fs::accountName(st.st_uid), path,
                                  groupWouldLetIn(st, need) ? platform::fs::groupName(st.st_gid) : QString()};
    };
    QString last;
    struct stat lastSt {};
    for (const QString& path : way) {
        struct stat st;
        if (::stat(platform::fs::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            break;
        if (keptOut(path, st, X_OK))
            return found(path, st, X_OK);
        last = path;
        lastSt = st;
    }
    if (!last.isEmpty() && keptOut(last, lastSt, W_OK | X_OK))
        return found(last, lastSt, W_OK | X_OK);
    return {};
}

QString otherAccountFolderText(const QString& strPara_ProgramFolder) {
    const OtherAccountFolder other = otherAccountFolder(strPara_ProgramFolder);
    if (other.account.isEmpty())
        return QString();
    const QString folder = absoluteFolder(strPara_ProgramFolder);
    if (!other.group.isEmpty()) {
        const QString group = platform::text::escapeControls(other.group);
        if (other.folder == folder)
            return texts::programFolderOfGroupNotJoined(group, platform::text::escapeControls(folder));
        return texts::programFolderInGroupNotJoined(group, platform::text::escapeControls(other.folder),
                                                    platform::text::escapeControls(folder));
    }
    const QString account = platform::text::escapeControls(other.account);
    if (other.folder == folder)
        return texts::programFolderOfOtherAccount(account, platform::text::escapeControls(folder));
    return texts::programFolderInOtherAccounts(account, platform::text::escapeControls(other.folder),
                                               platform::text::escapeControls(folder));
}

bool Fnc_ActivatePrevInstance(const QString& strPara_ExePath, qintptr lngPara_hWnd, const QStringList& stoppedRun) {
    Q_UNUSED(lngPara_hWnd);
    Guard& g = guard();
    g.instance.reset(); // a new start in this process takes the guard anew
    g.problem.clear();
    g.asked = false;
    g.blockedFolder.clear();
    g.holder.clear();
    g.otherUser.clear();
    g.unreachable.clear();
    QString folder = platform::fs::parentFolder(platform::fs::normalizePath(strPara_ExePath));
    if (folder.isEmpty() || folder == u".")
        folder = platform::fs::programFolder();
    try {
        // A run without windows (the batch run) has nothing to bring to the front when a later copy asks: it does not
        // listen, and makes no folder for a socket outside the program folder.
        auto instance = std::make_unique<SingleInstance>(folder, platform::ui::app().isWindowless()
                                                                     ? platform::instance::Role::Windowless
                                                                     : platform::instance::Role::Window);
        instance->setStoppedRun(stoppedRun);
        switch (instance->start()) {
        case StartResult::AnotherCopyRunning: {
            const platform::fs::LockHolder holder = instance->holder();
            g.holder = platform::fs::lockHolderText(holder);
            if (holder.process > 0 && holder.user != ::geteuid())
                g.otherUser = platform::text::escapeControls(platform::fs::accountName(holder.user));
            g.asked = instance->askedRunningCopy();
            if (!g.asked)
                g.blockedFolder = instance->refusedFolder();
            return true;
        }
        case StartResult::CannotCheck:
            g.problem = guardProblem(folder, instance->problem(), instance->lockFilePath());
            return true;
        case StartResult::FirstCopy:
            break;
        }
        if (g.handler)
            instance->setActivationHandler(g.handler);
        if (!platform::ui::app().isWindowless() && !instance->isListening())
            g.unreachable = unreachableReason(*instance);
        g.instance = std::move(instance);
        return false;
    } catch (const std::exception& e) {
        // A check that did not run is no guard: this copy does not run beside one it could not see.
        g.problem = guardProblem(folder, QString::fromLocal8Bit(e.what()),
                                 folder + QLatin1Char('/') + SingleInstance::lockFileName());
        return true;
    }
}

void setPrevInstanceActivationHandler(std::function<void()> handler) {
    guard().handler = handler;
    if (guard().instance)
        guard().instance->setActivationHandler(std::move(handler));
}

QList<QStringList> takeStoppedRuns() {
    return guard().instance ? guard().instance->takeStoppedRuns() : QList<QStringList>();
}

void stopAnsweringLaterCopies() {
    if (guard().instance)
        guard().instance->stopListening();
    guard().handler = nullptr;
}

void releaseSingleCopyGuard() {
    guard().instance.reset();
    guard().handler = nullptr;
    guard().problem.clear();
    guard().unreachable.clear();
}

bool prevInstanceAsked() {
    return guard().asked;
}

QString singleCopyGuardProblem() {
    return guard().problem;
}

QString windowUnreachableText() {
    if (guard().unreachable.isEmpty())
        return QString();
    return texts::windowUnreachable(guard().unreachable);
}

namespace {

// Why the running copy could not be asked to bring its window to the front, when its socket's folder was refused: the
// folder, and whose it is or what stands there. Empty when no folder was refused.
QString blockedFolderText() {
    const QString& folder = guard().blockedFolder;
    if (folder.isEmpty())
        return QString();
    return texts::windowNotRaised(refusedFolderText(folder));
}

} // namespace

QString anotherCopyRunningMessage(const QString& strPara_ProgramFolder) {
    const QString blocked = blockedFolderText();
    const QString& holder = guard().holder;
    QString said;
    if (!holder.isEmpty())
        said = blocked.isEmpty() ? texts::anotherCopyRunningHeld(strPara_ProgramFolder, holder)
                                 : texts::anotherCopyRunningHeldNotRaised(strPara_ProgramFolder, holder, blocked);
    else
        said = blocked.isEmpty() ? texts::anotherCopyRunning(strPara_ProgramFolder)
                                 : texts::anotherCopyRunningNotRaised(strPara_ProgramFolder, blocked);
    // Another user's program: only that user can end it.
    return guard().otherUser.isEmpty() ? said : texts::anotherUsersCopyRunning(said, guard().otherUser);
}

QString anotherCopyRunningBoxText(const QString& strPara_ProgramFolder) {
    const QString blocked = blockedFolderText();
    const QString& holder = guard().holder;
    QString said;
    if (!holder.isEmpty())
        said = blocked.isEmpty() ? texts::anotherCopyRunningBoxHeld(strPara_ProgramFolder, holder)
                                 : texts::anotherCopyRunningBoxHeldNotRaised(strPara_ProgramFolder, holder, blocked);
    else
        said = blocked.isEmpty() ? texts::anotherCopyRunningBox(strPara_ProgramFolder)
                                 : texts::anotherCopyRunningBoxNotRaised(strPara_ProgramFolder, blocked);
    return guard().otherUser.isEmpty() ? said : texts::anotherUsersCopyRunningBox(said, guard().otherUser);
}

} // namespace common

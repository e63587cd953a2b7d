#include "platform/fs/named_by_others.h"

#include "platform/fs/fd.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

namespace {

// The bits asked of a place: to enter a folder on the way, to read the file named, to list the folder named.
constexpr mode_t Enter = 1;
constexpr mode_t Read = 4;

bool has(const struct stat& st, int shift, mode_t wanted) {
    return ((st.st_mode >> shift) & wanted) == wanted;
}

bool othersMay(const struct stat& st, mode_t wanted) {
    return has(st, 0, wanted);
}

bool groupMay(const struct stat& st, gid_t group, mode_t wanted) {
    return othersMay(st, wanted) || (st.st_gid == group && has(st, 3, wanted));
}

bool userMay(const struct stat& st, const Changers::User& user, mode_t wanted) {
    // The owner has the owner's bits only, whatever the group's and everybody's say.
    if (st.st_uid == user.uid)
        return has(st, 6, wanted);
    return groupMay(st, user.group, wanted);
}

bool changersMayAll(const Changers& changers, const struct stat& st, mode_t wanted) {
    if (changers.everybody && !othersMay(st, wanted))
        return false;
    for (const gid_t group : changers.groups) {
        if (!groupMay(st, group, wanted))
            return false;
    }
    for (const Changers::User& user : changers.users) {
        if (!userMay(st, user, wanted))
            return false;
    }
    return true;
}

bool isSomeoneElse(uid_t uid) {
    return uid != ::geteuid() && uid != 0;
}

void addUser(Changers& changers, uid_t uid, gid_t group) {
    for (const Changers::User& user : changers.users) {
        if (user.uid == uid && user.group == group)
            return;
    }
    changers.users.append({uid, group});
}

void addGroup(Changers& changers, gid_t group) {
    if (!changers.groups.contains(group))
        changers.groups.append(group);
}

} // namespace

namespace {

void addFolderChangers(Changers& changers, const struct stat& folder) {
    if (isSomeoneElse(folder.st_uid))
        addUser(changers, folder.st_uid, folder.st_gid);
    // The sticky bit keeps the others to their own names: they cannot put anything at this one.
    const bool sticky = (folder.st_mode & S_ISVTX) != 0;
    if ((folder.st_mode & S_IWGRP) && !sticky)
        addGroup(changers, folder.st_gid);
    if ((folder.st_mode & S_IWOTH) && !sticky)
        changers.everybody = true;
}

void addFileChangers(Changers& changers, const struct stat& file) {
    if (isSomeoneElse(file.st_uid))
        addUser(changers, file.st_uid, file.st_gid);
    if (file.st_mode & S_IWGRP)
        addGroup(changers, file.st_gid);
    if (file.st_mode & S_IWOTH)
        changers.everybody = true;
}

} // namespace

Changers changersOf(const QString& path) {
    Changers changers;
    struct stat folder;
    if (::stat(encodeName(parentFolder(path)).constData(), &folder) == 0)
        addFolderChangers(changers, folder);
    struct stat file;
    if (::lstat(encodeName(path).constData(), &file) == 0)
        addFileChangers(changers, file);
    return changers;
}

Changers changersOf(const struct stat& folder, const struct stat* file) {
    Changers changers;
    addFolderChangers(changers, folder);
    if (file)
        addFileChangers(changers, *file);
    return changers;
}

bool changersMay(const Changers& changers, const struct stat& st, StepUse use) {
    switch (use) {
    case StepUse::Pass:
        return changersMayAll(changers, st, Enter);
    case StepUse::ReadFile:
        return changersMayAll(changers, st, Read);
    case StepUse::ListFolder:
        return changersMayAll(changers, st, Read | Enter);
    }
    return false;
}

StepJudge judgeFor(const Changers& changers) {
    return [changers](const struct stat& opened, StepUse use) { return changersMay(changers, opened, use); };
}

int openNamedByOthers(const Changers& changers, const QString& named, PathEnd end, LinkRule rule, PlacedBy placed,
                      ReadOpenResult& result, SystemFault* fault) {
    return openPathJudged(named, end, rule, placed, judgeFor(changers), result, fault);
}

QString placeChangersMayNotRead(const Changers& changers, const QString& named) {
    if (changers.isEmpty() || named.isEmpty())
        return QString();
    ReadOpenResult result = ReadOpenResult::Failed;
    SystemFault fault;
    const FileHandle opened(openNamedByOthers(changers, named, PathEnd::FileOrFolder, LinkRule::Trusted,
                                              PlacedBy::Program, result, &fault));
    if (opened.get() >= 0)
        return QString();
    const int error = errno;
    if (result == ReadOpenResult::ReadersRefused)
        return fault.path.isEmpty() ? named : fault.path;
    // What stands there that the reads do not take (a link they do not follow, no file, nothing, a place this user may
    // not open either) is theirs to say: nothing of it is read through this open.
    if (result == ReadOpenResult::Link || result == ReadOpenResult::NotRegularFile || error == ENOENT ||
        error == ENOTDIR || error == EACCES || error == EPERM || error == FolderReplaced)
        return QString();
    return named;
}

} // namespace platform::fs

#include "platform/fs/named_by_others.h"

#include "platform/fs/names.h"
#include "platform/fs/paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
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

bool changersMay(const Changers& changers, const struct stat& st, mode_t wanted) {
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

Changers changersOf(const QString& path) {
    Changers changers;
    struct stat folder;
    if (::stat(encodeName(parentFolder(path)).constData(), &folder) == 0) {
        if (isSomeoneElse(folder.st_uid))
            addUser(changers, folder.st_uid, folder.st_gid);
        // The sticky bit keeps the others to their own names: they cannot put anything at this one.
        const bool sticky = (folder.st_mode & S_ISVTX) != 0;
        if ((folder.st_mode & S_IWGRP) && !sticky)
            addGroup(changers, folder.st_gid);
        if ((folder.st_mode & S_IWOTH) && !sticky)
            changers.everybody = true;
    }
    struct stat file;
    if (::lstat(encodeName(path).constData(), &file) == 0) {
        if (isSomeoneElse(file.st_uid))
            addUser(changers, file.st_uid, file.st_gid);
        if (file.st_mode & S_IWGRP)
            addGroup(changers, file.st_gid);
        if (file.st_mode & S_IWOTH)
            changers.everybody = true;
    }
    return changers;
}

QString placeChangersMayNotRead(const Changers& changers, const QString& named) {
    if (changers.isEmpty() || named.isEmpty())
        return QString();
    // Where the name leads, through every link on it: what would be read there.
    char* resolved = ::realpath(encodeName(fullPath(named)).constData(), nullptr);
    if (!resolved)
        return errno == ENOENT || errno == ENOTDIR ? QString() : named;
    const QByteArray real(resolved);
    std::free(resolved);
    QByteArray at = "/";
    struct stat st;
    if (::stat(at.constData(), &st) != 0)
        return decodeName(at);
    const QList<QByteArray> parts = real.split('/');
    // The parts after the root: each a folder to enter but the last, which is read (a folder: listed).
    QList<QByteArray> names;
    for (const QByteArray& part : parts) {
        if (!part.isEmpty())
            names.append(part);
    }
    if (names.isEmpty())
        return changersMay(changers, st, Read | Enter) ? QString() : decodeName(at);
    if (!changersMay(changers, st, Enter))
        return decodeName(at);
    for (qsizetype i = 0; i < names.size(); ++i) {
        at = at.endsWith('/') ? at + names[i] : at + '/' + names[i];
        if (::stat(at.constData(), &st) != 0)
            return decodeName(at);
        const bool last = i + 1 == names.size();
        const mode_t wanted = !last ? Enter : S_ISDIR(st.st_mode) ? Read | Enter : Read;
        if (!changersMay(changers, st, wanted))
            return decodeName(at);
    }
    return QString();
}

} // namespace platform::fs

#include "platform/fs/named_by_others.h"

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
// As many links as the system follows on one name before it gives up (ELOOP).
constexpr int MaxLinksFollowed = 40;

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
    // The name walked from the root part by part, as the program's reads open it: a link followed only where they
    // follow one (mayFollowLink), its text walked in its place. At each place the bits asked: to enter a folder on the
    // way; at the end, to read the file or to list the folder.
    QList<QByteArray> pending = encodeName(fullPath(named)).split('/');
    QByteArray at = "/";
    struct stat folder;
    if (::stat(at.constData(), &folder) != 0)
        return decodeName(at);
    int links = 0;
    const auto isEnd = [&pending] {
        return std::all_of(pending.cbegin(), pending.cend(),
                           [](const QByteArray& part) { return part.isEmpty() || part == "."; });
    };
    if (!changersMay(changers, folder, isEnd() ? Read | Enter : Enter))
        return decodeName(at);
    while (!pending.isEmpty()) {
        const QByteArray part = pending.takeFirst();
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            // The folder the walk came through, none of its parts a link.
            const qsizetype slash = at.lastIndexOf('/');
            at = slash > 0 ? at.left(slash) : QByteArray("/");
            if (::stat(at.constData(), &folder) != 0)
                return decodeName(at);
            continue;
        }
        const QByteArray next = at.endsWith('/') ? at + part : at + '/' + part;
        struct stat st;
        if (::lstat(next.constData(), &st) != 0)
            return errno == ENOENT || errno == ENOTDIR ? QString() : decodeName(next);
        if (S_ISLNK(st.st_mode)) {
            // A link the reads do not follow is theirs to refuse, by its name: nothing through it is read.
            if (!mayFollowLink(st, folder))
                return QString();
            char text[PATH_MAX];
            const ssize_t length = ::readlink(next.constData(), text, sizeof text);
            if (++links > MaxLinksFollowed || length <= 0 || size_t(length) >= sizeof text)
                return decodeName(next);
            const QByteArray target(text, length);
            pending = target.split('/') + pending;
            if (target.startsWith('/')) {
                at = "/";
                if (::stat(at.constData(), &folder) != 0 ||
                    !changersMay(changers, folder, isEnd() ? Read | Enter : Enter))
                    return decodeName(at);
            }
            continue;
        }
        const mode_t wanted = !isEnd() ? Enter : S_ISDIR(st.st_mode) ? Read | Enter : Read;
        if (!changersMay(changers, st, wanted))
            return decodeName(next);
        if (!isEnd() && !S_ISDIR(st.st_mode))
            return QString(); // no folder on the way: the read says what stands there
        at = next;
        folder = st;
    }
    return QString();
}

} // namespace platform::fs

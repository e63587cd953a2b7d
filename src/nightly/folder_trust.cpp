#include "nightly/folder_trust.h"

#include "nightly/night_texts.h"
#include "nightly/shown_name.h"
#include "platform/fs/made_modes.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"
#include "platform/text/escape.h"

#include <QList>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace nightly {

namespace {

QString modeOf(const struct stat& st) {
    return QString::number(st.st_mode & 07777, 8);
}

QString cannotBeLookedAt(const QString& place) {
    return nightText("why-unlookable", {platform::text::escapeControls(place)});
}

// The words for a place on the way that the program's walk found open to others.
QString placeOnTheWay(const QString& place) {
    const QString shown = platform::text::escapeControls(place);
    struct stat st;
    if (::lstat(platform::fs::encodeName(place).constData(), &st) != 0)
        return cannotBeLookedAt(place);
    if (S_ISLNK(st.st_mode))
        return nightText("why-behind-link", {shown, QString::number(st.st_uid)});
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return nightText("why-in-others", {shown, QString::number(st.st_uid)});
    return nightText("why-in-renamable", {shown, modeOf(st)});
}

} // namespace

std::optional<QString> whyOthersMayChange(const QByteArray& path, TrustRule rule) {
    const QString folder = platform::fs::decodeName(path);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return cannotBeLookedAt(folder);
    if (rule == TrustRule::Own) {
        // What is wrong with the folder itself is said first: it is what the clerk put right first.
        if (S_ISLNK(st.st_mode))
            return nightText("why-link");
        if (!S_ISDIR(st.st_mode))
            return nightText("why-no-folder");
        if (st.st_uid != ::geteuid())
            return nightText("why-not-yours", {QString::number(st.st_uid)});
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return nightText("why-writable", {modeOf(st)});
    }
    const QString place =
        rule == TrustRule::Own ? platform::fs::placeOthersMayChange(folder) : platform::fs::placeOpenToOthers(folder);
    if (!place.isEmpty())
        return placeOnTheWay(place);
    // The walk finds nothing where the path leads to no folder: that is no folder that nobody else may change.
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return cannotBeLookedAt(folder);
    return std::nullopt;
}

std::optional<QString> madeOwnFolder(const QByteArray& path) {
    QByteArray folder = path;
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    // The folders to be made, the outermost first.
    QList<QByteArray> missing;
    struct stat st;
    while (::lstat(folder.constData(), &st) != 0) {
        if (errno != ENOENT || folder == "/" || folder == ".")
            return cannotBeLookedAt(platform::fs::decodeName(folder));
        missing.prepend(folder);
        folder = platform::fs::folderOfName(folder);
    }
    if (!missing.isEmpty()) {
        // The program's walk judges a folder not there yet by the folder it would be made in.
        const QString place = platform::fs::placeOthersMayChange(platform::fs::decodeName(path));
        if (!place.isEmpty())
            return placeOnTheWay(place);
        for (const QByteArray& made : missing) {
            // The runner's alone, whatever the program folder's sharing, the umask and the holder's set-group-ID bit.
            if (!platform::fs::makeSyncedFolder(made, platform::fs::Sharing{}))
                return nightText("why-unmade", {shownName(made), platform::fs::systemFaultText(errno)});
        }
    }
    return whyOthersMayChange(path, TrustRule::Own);
}

} // namespace nightly

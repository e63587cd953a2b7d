#include "nightly/folder_trust.h"

#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/text/escape.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace nightly {

namespace {

QString modeOf(const struct stat& st) {
    return QString::number(st.st_mode & 07777, 8);
}

QString cannotBeLookedAt(const QString& place) {
    return u"cannot be looked at ("_s + platform::text::escapeControls(place) + u')';
}

// The words for a place on the way that the program's walk found open to others.
QString placeOnTheWay(const QString& place) {
    const QString shown = platform::text::escapeControls(place);
    struct stat st;
    if (::lstat(platform::fs::encodeName(place).constData(), &st) != 0)
        return cannotBeLookedAt(place);
    if (S_ISLNK(st.st_mode))
        return u"lies behind the symbolic link "_s + shown + u", which is user "_s + QString::number(st.st_uid) +
               u"'s"_s;
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return u"lies in "_s + shown + u", which is user "_s + QString::number(st.st_uid) + u"'s"_s;
    return u"lies in "_s + shown + u", in which others may rename (mode "_s + modeOf(st) + u')';
}

} // namespace

QString whyOthersMayChange(const QByteArray& path, TrustRule rule) {
    const QString folder = platform::fs::decodeName(path);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return cannotBeLookedAt(folder);
    if (rule == TrustRule::Own) {
        // What is wrong with the folder itself is said first: it is what the clerk put right first.
        if (S_ISLNK(st.st_mode))
            return u"is a symbolic link"_s;
        if (!S_ISDIR(st.st_mode))
            return u"is no folder"_s;
        if (st.st_uid != ::geteuid())
            return u"is not yours but user "_s + QString::number(st.st_uid) + u"'s"_s;
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return u"may be written by others (mode "_s + modeOf(st) + u')';
    }
    const QString place =
        rule == TrustRule::Own ? platform::fs::placeOthersMayChange(folder) : platform::fs::placeOpenToOthers(folder);
    if (!place.isEmpty())
        return placeOnTheWay(place);
    // The walk finds nothing where the path leads to no folder: that is no folder that nobody else may change.
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return cannotBeLookedAt(folder);
    return QString();
}

} // namespace nightly

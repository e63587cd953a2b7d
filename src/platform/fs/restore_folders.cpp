#include "platform/fs/restore_folders.h"

#include "platform/fs/fd.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/names.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::fs {

bool isMadeTemporaryName(const QByteArray& name, const QByteArray& prefix) {
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    return std::all_of(name.cbegin() + prefix.size(), name.cend(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

Result<QList<PlacingFolder>> placingFoldersIn(const QString& folder) {
    const QByteArray path = encodeName(folder);
    const FileHandle fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<RawEntry> entries;
    if (fd.get() < 0 || !listOpenFolder(fd.get(), entries))
        return SystemFault{folder, errno, true};
    QList<PlacingFolder> found;
    for (const RawEntry& entry : entries) {
        struct stat st;
        if (!isMadeTemporaryName(entry.name, PlacingFolderPrefix) ||
            ::fstatat(fd.get(), entry.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
            continue;
        found.append({decodeName(path + '/' + entry.name), st.st_uid});
    }
    std::sort(found.begin(), found.end(),
              [](const PlacingFolder& a, const PlacingFolder& b) { return a.path < b.path; });
    return found;
}

} // namespace platform::fs

#include "common/program_folder.h"

#include "common/common_setting.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/fd.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/made_modes.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "platform/text/escape.h"

#include <QStringList>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace fs = platform::fs;

namespace {

// The program folder's own files beside its folders.
const QStringList& ownFiles() {
    static const QStringList names{
        CommonSettingFileName,         DataFolderSettingFileName,     QStringLiteral("PaperForms.ini"),
        QStringLiteral("PicFile.ini"), QStringLiteral("Version.INI"), fs::programLockFileName(),
        fs::profileLockFileName()};
    return names;
}

// Gives the file `name` of the folder held as `folderFd` the mode of what the program makes, where it is this user's
// regular file, not a second name of another file in a folder that others may write, and not so already. Faults are
// left to the steps that use the file.
void putFileRight(int folderFd, const struct stat& folder, const char* name, const fs::Sharing& sharing) {
    const fs::FileHandle held(::openat(folderFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (held.get() < 0 || ::fstat(held.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return;
    if (st.st_nlink > 1 && fs::othersMayWrite(folder))
        return;
    if ((st.st_mode & 07777) == fs::madeFileMode(sharing) && (!sharing.group || st.st_gid == sharing.gid))
        return;
    const fs::FileHandle file(fs::reopen(held.get(), O_RDONLY | O_NONBLOCK));
    if (file.get() >= 0)
        (void)fs::giveMadeMode(file.get(), sharing);
}

// The folder held as `fd` and, with `files`, the files in it, put right.
void putFolderRight(int fd, bool files, const fs::Sharing& sharing, bool groupFolder) {
    struct stat folder;
    if (::fstat(fd, &folder) != 0)
        return;
    if (folder.st_uid == ::geteuid())
        (void)fs::giveMadeMode(fd, sharing, 07777, groupFolder);
    if (!files)
        return;
    DIR* dir = ::fdopendir(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!dir)
        return;
    while (const struct dirent* entry = ::readdir(dir)) {
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            putFileRight(fd, folder, entry->d_name, sharing);
    }
    ::closedir(dir);
}

} // namespace

bool checkProgramFolders() {
    const QString program = fs::programFolder();
    const fs::Sharing sharing = fs::sharingOf(program);
    struct stat programStat;
    if (::stat(fs::encodeName(program).constData(), &programStat) != 0)
        return true; // the steps that write there say why they cannot
    const bool groupFolders = sharing.group && (programStat.st_mode & S_ISGID) != 0;

    QStringList folders;
    for (const char* name : {"DATA", "Data2", "PDF", "FORM", "HELP", "CSV1", "CSV2"})
        folders << fs::joinPath(program, QString::fromLatin1(name));
    QString named;
    if (Fnc_GetDataFolder(named)) {
        named = fs::normalizePath(named);
        while (named.size() > 1 && named.endsWith(QLatin1Char('/')))
            named.chop(1);
        if (fs::isAbsolutePath(named) && !folders.contains(named))
            folders << named;
    }
    for (const QString& path : folders) {
        struct stat st;
        if (::lstat(fs::encodeName(path).constData(), &st) != 0)
            continue; // not there yet: made with the right mode when it is needed
        fs::clearSystemFault();
        fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
        const fs::FileHandle folder(fs::openFolderToRead(path, reached));
        if (reached == fs::ReadOpenResult::Link) {
            platform::dialogs::MsgBox(
                QStringLiteral("フォルダを使用できません。ほかのユーザーが置いたおそれのあるリンクがあります。\r\n") +
                    platform::text::escapeControls(fs::lastSystemFaultOr(path).path),
                platform::dialogs::vbCritical);
            return false;
        }
        if (folder.get() >= 0)
            putFolderRight(folder.get(), !path.endsWith(QLatin1String("/PDF")), sharing, groupFolders);
    }

    const fs::FileHandle top(::open(fs::encodeName(program).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (top.get() >= 0) {
        for (const QString& name : ownFiles())
            putFileRight(top.get(), programStat, name.toLatin1().constData(), sharing);
    }
    return true;
}

} // namespace common

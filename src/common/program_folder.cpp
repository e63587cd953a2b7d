#include "common/program_folder.h"

#include "common/common_setting.h"
#include "common/common_texts.h"
#include "common/read_faults.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/fd.h"
#include "platform/fs/folder_entries.h"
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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace fs = platform::fs;

namespace {

// The program folder's own folders.
const QStringList& ownFolders() {
    static const QStringList names{QStringLiteral("DATA"), QStringLiteral("Data2"), QStringLiteral("PDF"),
                                   QStringLiteral("FORM"), QStringLiteral("HELP"),  QStringLiteral("CSV1"),
                                   QStringLiteral("CSV2")};
    return names;
}

// The program folder's own files beside its folders.
const QStringList& ownFiles() {
    static const QStringList names{
        CommonSettingFileName,         DataFolderSettingFileName,     QStringLiteral("PaperForms.ini"),
        QStringLiteral("PicFile.ini"), QStringLiteral("Version.INI"), fs::programLockFileName(),
        fs::profileLockFileName()};
    return names;
}

// The data set's files of DATA and Data2: the program names them "<letters, digits or _>.VKT".
bool isDataSetFileName(const char* name) {
    const size_t length = std::strlen(name);
    if (length <= 4 || std::strcmp(name + length - 4, ".VKT") != 0)
        return false;
    for (size_t i = 0; i + 4 < length; ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// The data folder that CommonV2_5.INI names, as a path from the root; empty when it names none.
QString namedDataFolder() {
    QString named;
    if (!Fnc_GetDataFolder(named))
        return QString();
    named = fs::normalizePath(named);
    while (named.size() > 1 && named.endsWith(QLatin1Char('/')))
        named.chop(1);
    return fs::isAbsolutePath(named) ? named : QString();
}

// Takes from the file `name` of the folder held as `folderFd` the bits others should not have, where it is this user's
// regular file of one name. Faults are left to the steps that use the file.
void takeAwayOthersBitsOf(int folderFd, const char* name, const fs::Sharing& sharing) {
    const fs::FileHandle held(::openat(folderFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (held.get() < 0 || ::fstat(held.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_nlink != 1)
        return;
    const fs::FileHandle file(fs::reopen(held.get(), O_RDONLY | O_NONBLOCK));
    if (file.get() >= 0)
        (void)fs::takeAwayOthersBits(file.get(), sharing);
}

// The data set's files and the lock files of the folder `name` of the program folder, reached without a link.
void takeAwayOthersBitsIn(int programFd, const char* name, const fs::Sharing& sharing) {
    const fs::FileHandle folder(::openat(programFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    std::vector<fs::RawEntry> entries;
    if (folder.get() < 0)
        return;
    (void)fs::listOpenFolder(folder.get(), entries);
    for (const fs::RawEntry& entry : entries) {
        if (!entry.mayBeRegularFile())
            continue;
        if (isDataSetFileName(entry.name.constData()) || fs::isLockFileName(QString::fromLocal8Bit(entry.name)))
            takeAwayOthersBitsOf(folder.get(), entry.name.constData(), sharing);
    }
}

} // namespace

bool superuserMayUseProgramFolder() {
    if (::geteuid() != 0)
        return true;
    const auto refused = [](const QString& folder) {
        const QString place = fs::placeOthersMayChange(folder);
        if (place.isEmpty())
            return false;
        platform::dialogs::MsgBox(texts::changeableBySomeoneElse(platform::text::escapeControls(place)),
                                  platform::dialogs::vbCritical);
        return true;
    };
    const QString program = fs::programFolder();
    if (refused(program))
        return false;
    for (const QString& name : ownFolders()) {
        if (refused(fs::joinPath(program, name)))
            return false;
    }
    // The data folder's name is read only from a program folder that has passed, and only from a setting that is
    // whole: a cut one is said as itself, not as the folder its cut name leaves.
    if (const std::optional<platform::io::ReadFault> fault = dataFolderSettingFault()) {
        platform::dialogs::MsgBox(
            readFaultText(*fault, QStringLiteral("ファイル"), QStringLiteral("バックアップから戻してください。")),
            platform::dialogs::vbCritical);
        return false;
    }
    const QString named = namedDataFolder();
    return named.isEmpty() || !refused(named);
}

bool ownFoldersReachedWithoutForeignLinks() {
    const QString program = fs::programFolder();
    QStringList folders;
    for (const QString& name : ownFolders())
        folders << fs::joinPath(program, name);
    const QString named = namedDataFolder();
    if (!named.isEmpty() && !folders.contains(named))
        folders << named;
    for (const QString& path : folders) {
        struct stat st;
        if (::lstat(fs::encodeName(path).constData(), &st) != 0)
            continue; // not there yet: made with the right mode when it is needed
        fs::ReadOpenResult reached = fs::ReadOpenResult::Failed;
        fs::SystemFault refused;
        const fs::FileHandle folder(fs::openFolderToRead(path, reached, &refused));
        if (reached == fs::ReadOpenResult::Link) {
            platform::dialogs::MsgBox(
                texts::foreignLinkOnTheWay(platform::text::escapeControls(fs::faultOr(refused, path).path)),
                platform::dialogs::vbCritical);
            return false;
        }
    }
    return true;
}

void takeAwayOthersBitsFromDataSet() {
    const QString program = fs::programFolder();
    const fs::FileHandle top(::open(fs::encodeName(program).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (top.get() < 0)
        return; // the steps that write there say why they cannot
    const fs::Sharing sharing = fs::sharingOf(program);
    for (const QString& name : ownFiles())
        takeAwayOthersBitsOf(top.get(), name.toLatin1().constData(), sharing);
    for (const char* name : {"DATA", "Data2", "PDF"})
        takeAwayOthersBitsIn(top.get(), name, sharing);
}

} // namespace common

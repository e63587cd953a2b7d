/*
 * Keeps one process-wide record of the last file-system fault and turns faults into the user's
 * wording. The note functions overwrite that record whole; lastSystemFaultOr and faultOr put an
 * unknown-cause fault about the caller's path in its place when it names no path or has neither an
 * errno nor the read flag. systemFaultText and readRefusalText map errnos and the program's own
 * codes above the errno range to wording, falling back to strerror, and faultPlace picks one of
 * three forms. The record is a function-local static with no locking.
 */
#include "platform/fs/system_fault.h"

#include "platform/fs/fs_texts.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/paths.h"
#include "platform/text/escape.h"

#include <cerrno>
#include <cstring>

namespace platform::fs {

namespace {

SystemFault& last() {
    // Starts empty: no path, error 0, not a read.
    static SystemFault fault;
    return fault;
}

} // namespace

void noteSystemFault(int error, const QString& path) {
    // The whole record is replaced, so a holder from an earlier lock note is cleared.
    last() = {path, error, false};
}

void noteSystemFault(int error, const QString& path, SystemFault* fault) {
    noteSystemFault(error, path);
    if (fault)
        *fault = last();
}

void noteLockHeld(int fd, const QString& path) {
    // EWOULDBLOCK with the holder's description from the open lock file descriptor.
    last() = {path, EWOULDBLOCK, false, lockHolderText(lockHolderOf(fd))};
}

void noteReadFault(int error, const QString& path) {
    // Error 0 is allowed here: with the read flag it still counts as a fault, meaning a damaged
    // file.
    last() = {path, error, true};
}

SystemFault lastSystemFaultOr(const QString& path) {
    return faultOr(last(), path);
}

SystemFault faultOr(const SystemFault& fault, const QString& path) {
    // {"/a", 0, true} is kept, while {"/a", 0, false} and any fault without a path become {path,
    // 0, false}; the fallback carries no holder.
    return (fault.error != 0 || fault.reading) && !fault.path.isEmpty() ? fault : SystemFault{path, 0, false};
}

bool lastFaultWasRead() {
    return last().reading && !last().path.isEmpty();
}

bool isFolderOfFileReplaced(const SystemFault& fault, const QString& path) {
    // Both sides go through fullPath, so "d" and "./d" name the same folder.
    return fault.error == FolderReplaced && !fault.path.isEmpty() &&
           fullPath(fault.path) == fullPath(parentFolder(path));
}

void clearSystemFault() {
    last() = SystemFault();
}

QString systemFaultText(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が足りません");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込みが許可されていません");
    case EROFS:
        return QStringLiteral("読み取り専用の場所です");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("フォルダが見つかりません");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダがあります");
    case NotRegularFile:
        return QStringLiteral("通常のファイルではありません");
    case OthersOpenFile:
        return QStringLiteral("他のユーザーも開けるファイルで、変更できません");
    case FolderReplaced:
        return QStringLiteral("処理中にほかのフォルダと置き換えられました");
    case FileReplaced:
        return QStringLiteral("処理中にほかのファイルと置き換えられました");
    case NotAFolder:
        return QStringLiteral("フォルダではありません");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case EIO:
        return QStringLiteral("装置の入出力エラーです");
    case ELOOP:
        return QStringLiteral("シンボリックリンクです");
    case EMLINK:
        // A second name of a file in a folder others may write to: the file may be any of this user's.
        return QStringLiteral("ほかの名前もあるファイル（ハードリンク）です");
    case EWOULDBLOCK:
        return QStringLiteral("ほかのプログラムが使用中です");
    case ECANCELED:
        return QStringLiteral("中止されました");
    case 0:
        // Error 0 means no cause was noted, so the text says only that writing failed.
        return QStringLiteral("書き込めません");
    default:
        // Any other errno gets the C library's message, decoded as local 8-bit text.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString readRefusalText(int error) {
    switch (error) {
    case EIO:
        return QStringLiteral("入出力エラー");
    case EACCES:
    case EPERM:
        return QStringLiteral("読み取りが許可されていません");
    case ELOOP:
        return QStringLiteral("シンボリックリンクです");
    case EMLINK:
        return QStringLiteral("ほかの名前もあるファイル（ハードリンク）です");
    case EISDIR:
        return QStringLiteral("フォルダです");
    case NotRegularFile:
        return QStringLiteral("通常のファイルではありません");
    case FolderReplaced:
    case FileReplaced:
    case NotAFolder:
    case EFBIG:
        // These causes read the same for a read as for a write, so their wording comes from
        // systemFaultText.
        return systemFaultText(error);
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM:
        return QStringLiteral("メモリが足りません");
    case EWOULDBLOCK:
        return QStringLiteral("ほかのプログラムが使用中です");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("見つかりません");
    case 0:
        // For a read, error 0 means the file's content is damaged.
        return QStringLiteral("壊れています");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString faultPlace(const SystemFault& fault) {
    // The read flag wins over a holder; the path's control characters are escaped in each of the
    // three forms.
    if (fault.reading)
        return texts::placeUnread(text::escapeControls(fault.path), readRefusalText(fault.error));
    if (!fault.holder.isEmpty())
        return texts::placeFaultHeld(text::escapeControls(fault.path), systemFaultText(fault.error), fault.holder);
    return texts::placeFault(text::escapeControls(fault.path), systemFaultText(fault.error));
}

} // namespace platform::fs

#include "platform/fs/system_fault.h"

#include "platform/text/escape.h"

#include <cerrno>
#include <cstring>

namespace platform::fs {

namespace {

SystemFault& last() {
    static SystemFault fault;
    return fault;
}

} // namespace

void noteSystemFault(int error, const QString& path) {
    last() = {path, error};
}

SystemFault lastSystemFaultOr(const QString& path) {
    return last().error != 0 && !last().path.isEmpty() ? last() : SystemFault{path, 0};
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
        return QStringLiteral("書き込めません");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString faultPlace(const SystemFault& fault) {
    return text::escapeControls(fault.path) + u'（' + systemFaultText(fault.error) + u'）';
}

} // namespace platform::fs

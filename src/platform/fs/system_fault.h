#pragma once

#include <QString>

// The last fault that the system reported to a file operation of this program (a write, a sync, a folder made),
// kept after its run-time error has been trapped: the procedures of the system give only True or False, and a
// caller that must say where and why a step failed (the first run on a full disk) asks here. One thread.
namespace platform::fs {

// The cause noted where something other than a regular file or a folder stands at a file's name (a FIFO, a device, a
// socket): no errno of the system's says that, and EINVAL would be said as an "Invalid argument". Beyond every errno.
constexpr int NotRegularFile = 100001;
// The cause noted where a lock file of another user's, which users other than its owner's group may open, stands at a
// lock file's name: anybody could hold that lock, and only its owner may take that from them.
constexpr int OthersOpenFile = 100002;
// The cause noted where a folder that a step held open is no longer the one at its path (renamed away, a link or
// another folder put in its place meanwhile): nothing more is written there, and nothing at the path instead.
constexpr int FolderReplaced = 100003;
// The cause noted where a file that a step looked at or wrote is no longer the one at its name (another file, a FIFO
// or anything else put in its place meanwhile), in a folder that is still in place.
constexpr int FileReplaced = 100004;
// The cause noted where something other than a folder (a file, a FIFO, a device) stands at a folder's name or on the
// way to a file: ENOTDIR says only that the name leads to nothing.
constexpr int NotAFolder = 100005;

struct SystemFault {
    QString path;         // the file or folder the operation was about
    int error = 0;        // the errno; 0 when none was noted
    bool reading = false; // the fault came while reading the file (a write that needs the file read first stops there)
    QString holder = {};  // a lock that another process holds: who holds it, in words (lock_file.h: lockHolderText)
};

void noteSystemFault(int error, const QString& path);
// The same, and the fault handed to `fault` too (where given): for a function of the layer that returns the fault its
// call met and still notes it for the callers that read the last one.
void noteSystemFault(int error, const QString& path, SystemFault* fault);
// The lock file at `path`, open as `fd`, is locked by another process: noted as EWOULDBLOCK with who holds it.
void noteLockHeld(int fd, const QString& path);
// A read of the file that failed (error 0: the file is damaged, not refused): a caller says it as a read, never as a
// failed save.
void noteReadFault(int error, const QString& path);
void clearSystemFault();
// The last fault, or, when none was noted since the last clear, one about `path` whose cause is not known.
SystemFault lastSystemFaultOr(const QString& path);
// The fault a call returned, where it says a place and a cause; else one about `path` whose cause is not known.
SystemFault faultOr(const SystemFault& fault, const QString& path);
// The last fault when it was a read.
bool lastFaultWasRead();
// Whether `fault` is the refusal of the folder of the file `path`, held and exchanged for another one meanwhile: a step
// on the file failed for its folder, and the file itself is not known to be at fault.
bool isFolderOfFileReplaced(const SystemFault& fault, const QString& path);

// The cause of a fault in the user's words ("ディスクの空き容量が足りません", "書き込みが許可されていません", ...).
QString systemFaultText(int error);
// Why a read was refused, in the user's words ("入出力エラー", "読み取りが許可されていません", ...).
QString readRefusalText(int error);
// Where and why, for the line after a message's own text (a read fault says why the read failed):
// "/path/DATA/KANRI.VKT（ディスクの空き容量が足りません）", the path's control characters escaped
// (platform/text/escape.h); a lock held by another process with who holds it
// ("/path/.quillory-ini.lock（ほかのプログラムが使用中です：ユーザー sato のプロセス 1234 がロックしています）").
QString faultPlace(const SystemFault& fault);

} // namespace platform::fs

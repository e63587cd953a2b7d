#pragma once

#include "platform/fs/file_stamp.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Files by file number, as the original file statements worked: Open, Close, FreeFile, LOF, EOF, Seek, Get,
// Put, Lock, Unlock, Line Input and Print #. Faults raise vb::RuntimeError with the original error numbers.
// Paths are taken literally ("/" separated); use fs::normalizePath for paths in the Windows form.
//
// Sharing between processes: share modes and record locks are Linux open-file-description locks, so they
// hold between processes and between two file numbers of one process, like the original's handles.
namespace platform::io {

enum class OpenMode { Input, Output, Append, Binary, Random };
enum class Access { Default, Read, Write, ReadWrite };
// Default: Lock Write for an open that can write, Shared for a read-only open.
enum class Share { Default, LockRead, LockWrite, LockReadWrite, Shared };

// Error numbers of the file statements beside those of vb::ErrorNumber.
enum FileErrorNumber : int {
    ErrBadFileMode = 54,
    ErrDeviceIo = 57,
    ErrBadRecordLength = 59,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrTooManyFiles = 67,
};

constexpr int LowerPoolFirst = 1;
constexpr int LowerPoolLast = 255;
constexpr int UpperPoolFirst = 256;
constexpr int UpperPoolLast = 511;
constexpr int DefaultRecordLength = 128; // Random files opened without a record length
// Passed as the position of Get, Put and Lock to mean "the current position" (an omitted argument).
constexpr qint64 CurrentPosition = 0;

// The lowest free number of the lower pool (rangeNumber 0: 1..255) or the upper pool (1: 256..511).
// Error 67 when the pool is exhausted, 5 for another range number.
int FreeFile(int rangeNumber = 0);

// Opens `path` under `fileNumber`. Binary and Random opens create a missing file unless the access is Read;
// Output truncates, Append writes at the end. Errors: 52 bad number, 55 number in use or the file already open
// for Output/Append in this program, 53 missing file, 76 missing folder, 75 access refused, a folder or a symbolic
// link (never followed: the files opened by number are the program folder's), 70 a sharing conflict with another
// open, 59 a bad record length.
void Open(const QString& path, OpenMode mode, int fileNumber, Access access = Access::Default,
          Share share = Share::Default, int recordLength = 0);
// Takes a descriptor already open for reading (a file that a caller has opened its own careful way) under
// `fileNumber` as a Binary file with Read access: the same checks, share mode and reading as Open, and the
// descriptor is closed with the number. `path` is the name messages and lengthWhileNamed go by. The descriptor is
// closed when the open is refused.
void OpenToRead(int fd, const QString& path, int fileNumber, Share share = Share::Shared);
// 52 when the number is not open. What was written under the number is synced to disk before Close returns, and so
// is the name of a file that the open made (a sync that fails raises as a failed write).
void Close(int fileNumber);
void Reset(); // closes every open file, ignoring faults (Close without a number)

bool isOpen(int fileNumber);
OpenMode openMode(int fileNumber); // 52 when not open
int recordLength(int fileNumber);  // of a Random file; the buffer length otherwise
QString openPath(int fileNumber);  // the path given to Open

qint64 LOF(int fileNumber); // length in bytes
// The length the open found (0 after an Output open, which empties the file): what LOF tells right after Open,
// without asking the system again. 52 when the number is not open.
qint64 lengthAtOpen(int fileNumber);
// The length of the file open under the number while `path` still names that very file (not another one put in
// its place, nor nothing); -1 otherwise, also when the number is not open. A reader that goes through a file twice
// asks this instead of opening it again.
qint64 lengthWhileNamed(int fileNumber, const QString& path);

// One state of an open file (platform/fs/file_stamp.h).
using FileStamp = platform::fs::FileStamp;
// The stamp the open found (its length is lengthAtOpen's), and the stamp the open file has now. 52 when the number
// is not open.
FileStamp stampAtOpen(int fileNumber);
FileStamp stampNow(int fileNumber);
// Input: no byte left. Binary and Random: the last Get could not read all its bytes. Output/Append: 54.
bool Eof(int fileNumber);
qint64 Seek(int fileNumber);                // next record (Random) or next byte, 1-based
void Seek(int fileNumber, qint64 position); // 63 below 1

// Binary: `count` bytes at byte `position` (1-based). Random: `count` bytes (-1: the record length, at most
// that) of record `position` (1-based). CurrentPosition continues where the last Get/Put ended. Bytes past the
// end of the file read as zero. A range that another open holds locked raises 70.
QByteArray Get(int fileNumber, qint64 position, int count = -1);
// As Get, into `into`, which is resized to `count` and keeps its storage where that is large enough: a reader that
// reads one part of a file after another takes its memory once. After a failure its bytes are undefined.
void GetInto(int fileNumber, qint64 position, int count, QByteArray& into);
// Writes `bytes` at the position, extending the file; a Random record takes at most the record length (59).
void Put(int fileNumber, qint64 position, const QByteArray& bytes);

// Whole file.
void Lock(int fileNumber);
void Unlock(int fileNumber);
// Records (Random) or bytes (Binary) `from` to `to`, both 1-based and inclusive; a sequential file is always
// locked whole. A range that overlaps a lock of another open, or one of this open's own locks, raises 70;
// unlocking a range that was not locked exactly so raises 70 as well.
void Lock(int fileNumber, qint64 from, qint64 to);
void Unlock(int fileNumber, qint64 from, qint64 to);
inline void Lock(int fileNumber, qint64 record) {
    Lock(fileNumber, record, record);
}
inline void Unlock(int fileNumber, qint64 record) {
    Unlock(fileNumber, record, record);
}

// One line of CP932 text without its terminator. CR LF and a lone CR end a line; a lone LF ends a line only in
// a file that holds no CR. At the end of the file: error 62.
QString LineInput(int fileNumber);
// Writes the CP932 form of `text`, followed by CR LF unless `newLine` is false (Print #n, text;).
void Print(int fileNumber, const QString& text, bool newLine = true);

// Closes the file number on destruction unless released; for code that must not leave a file open on an
// error path. Faults of that close are ignored.
class FileNumberGuard {
public:
    explicit FileNumberGuard(int fileNumber = 0)
        : fileNumber_(fileNumber) {}
    ~FileNumberGuard();
    FileNumberGuard(const FileNumberGuard&) = delete;
    FileNumberGuard& operator=(const FileNumberGuard&) = delete;

    void reset(int fileNumber = 0);
    int get() const { return fileNumber_; }
    int release();

private:
    int fileNumber_;
};

} // namespace platform::io

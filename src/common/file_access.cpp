/*
 * Wraps the numbered-file layer of platform::io in functions that return a success flag and an
 * error number, which stays 0 unless an exception was caught. The four opens share guardedOpen,
 * which trims the path, takes a free number and closes that number again if the open fails. Record
 * locks retry a failed attempt at once up to six times, while shared record reads and writes retry
 * only on permission denied, sleeping between tries. Both keep their counters in state(), so
 * callers can read them after the call.
 */
#include "common/file_access.h"

#include "common/file_ops.h"
#include "common/state.h"
#include "platform/fs/paths.h"
#include "platform/fs/wait.h"
#include "platform/io/file_failure.h"
#include "platform/io/files.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"

#include <exception>

namespace common {

namespace io = platform::io;
using platform::vb::RuntimeError;

namespace {

// A lock is tried once and retried up to this many times, so at most 7 attempts; a shared read or
// write makes at most 12.
constexpr int LockRetries = 6;
constexpr int SharedRetries = 11;

// Exceptions other than RuntimeError carry no number, so they all report as the path/file access
// error.
qint16 errorNumber(const std::exception& e) {
    if (const auto* rt = dynamic_cast<const RuntimeError*>(&e))
        return qint16(rt->number());
    return qint16(platform::vb::ErrPathFileAccess);
}

bool validLockMode(qint16 lockMode) {
    return lockMode >= LockDefault && lockMode <= LockShared;
}

// Any valid mode that matches no named case, LockDefault included, opens with the default sharing.
io::Share toShare(qint16 lockMode) {
    switch (lockMode) {
    case LockRead:
        return io::Share::LockRead;
    case LockWrite:
        return io::Share::LockWrite;
    case LockReadWrite:
        return io::Share::LockReadWrite;
    case LockShared:
        return io::Share::Shared;
    default:
        return io::Share::Default;
    }
}

io::Access toAccess(qint16 access) {
    switch (access) {
    case AccessRead:
        return io::Access::Read;
    case AccessWrite:
        return io::Access::Write;
    default:
        return io::Access::ReadWrite;
    }
}

bool validAccess(qint16 access) {
    return access >= AccessRead && access <= AccessReadWrite;
}

// The common steps of the four opens: a blank path or an unknown lock mode opens nothing (error 0); a fault
// closes whatever was opened under the number.
bool guardedOpen(const QString& rawPath, qint16& fileNo, bool upperPool, io::OpenMode mode, io::Access access,
                 qint16 lockMode, qint32 recordLength, qint16& errNo, platform::fs::SystemFault* fault = nullptr) {
    errNo = 0;
    if (fault)
        *fault = {};
    const QString path = platform::vb::Trim(rawPath);
    // These refusals return before fileNo changes, so the caller sees false with error 0 and keeps
    // its old file number.
    if (path.isEmpty() || !validLockMode(lockMode))
        return false;
    int number = 0;
    try {
        // The flag is passed as FreeFile's range argument, choosing the block of file numbers the
        // free one is taken from.
        number = io::FreeFile(upperPool ? 1 : 0);
        io::Open(platform::fs::normalizePath(path), mode, number, access, toShare(lockMode),
                 recordLength > 0 ? recordLength : 0);
        fileNo = qint16(number);
        return true;
    } catch (const std::exception& e) {
        errNo = errorNumber(e);
        if (fault)
            *fault = io::systemFaultOf(e).value_or(platform::fs::SystemFault());
        // If FreeFile itself threw, number is still 0 and nothing is closed; a failing Close is
        // swallowed so errNo keeps the open's error.
        if (number != 0 && io::isOpen(number)) {
            try {
                io::Close(number);
            } catch (const std::exception&) {
            }
        }
        return false;
    }
}

} // namespace

bool Fnc_OpenSeqFile(const QString& strPara_Path, qint16& intPara_FileNo, bool blnPara_UpperPool, qint16 intPara_Mode,
                     qint16 intPara_LockMode, qint32 lngPara_RecLen, qint16& intPara_ErrNo) {
    intPara_ErrNo = 0;
    io::OpenMode mode;
    switch (intPara_Mode) {
    case SeqInput:
        mode = io::OpenMode::Input;
        break;
    case SeqOutput:
        mode = io::OpenMode::Output;
        break;
    case SeqAppend:
        mode = io::OpenMode::Append;
        break;
    default:
        // An unknown mode returns false with error 0 and the file number untouched.
        return false;
    }
    return guardedOpen(strPara_Path, intPara_FileNo, blnPara_UpperPool, mode, io::Access::Default, intPara_LockMode,
                       lngPara_RecLen, intPara_ErrNo);
}

bool Fnc_OpenBinaryFile(const QString& strPara_Path, qint16& intPara_FileNo, bool blnPara_UpperPool,
                        qint16 intPara_Access, qint16 intPara_LockMode, qint16& intPara_ErrNo) {
    intPara_ErrNo = 0;
    if (!validAccess(intPara_Access))
        return false;
    return guardedOpen(strPara_Path, intPara_FileNo, blnPara_UpperPool, io::OpenMode::Binary, toAccess(intPara_Access),
                       intPara_LockMode, 0, intPara_ErrNo);
}

bool Fnc_OpenBinaryFile2(const QString& strPara_Path, qint16& intPara_FileNo, bool blnPara_UpperPool,
                         qint16 intPara_Access, qint16 intPara_LockMode, qint16& intPara_ErrNo) {
    return Fnc_OpenBinaryFile(strPara_Path, intPara_FileNo, blnPara_UpperPool, intPara_Access, intPara_LockMode,
                              intPara_ErrNo);
}

bool Fnc_OpenRandomFile(const QString& strPara_Path, qint16& intPara_FileNo, bool blnPara_UpperPool,
                        qint16 intPara_Access, qint16 intPara_LockMode, qint32 lngPara_RecLen, qint16& intPara_ErrNo,
                        platform::fs::SystemFault* fault) {
    intPara_ErrNo = 0;
    // Cleared before the access check so an invalid access code also leaves no stale fault.
    if (fault)
        *fault = {};
    if (!validAccess(intPara_Access))
        return false;
    return guardedOpen(strPara_Path, intPara_FileNo, blnPara_UpperPool, io::OpenMode::Random, toAccess(intPara_Access),
                       intPara_LockMode, lngPara_RecLen, intPara_ErrNo, fault);
}

bool Fnc_CloseFile(qint16& intPara_FileNo, qint16& intPara_ErrNo) {
    intPara_ErrNo = 0;
    if (intPara_FileNo == 0)
        return false;
    try {
        io::Close(intPara_FileNo);
        // Zeroing the caller's number makes a repeated close return false without touching any
        // file; on failure the number is kept.
        intPara_FileNo = 0;
        return true;
    } catch (const std::exception& e) {
        intPara_ErrNo = errorNumber(e);
        return false;
    }
}

bool Fnc_LockRecord(qint16 intPara_FileNo, qint32 lngPara_RecordNo, qint16& intPara_ErrNo) {
    intPara_ErrNo = 0;
    state().lastLockAttempts = 0;
    if (intPara_FileNo <= 0)
        return false;
    int retries = 0;
    for (;;) {
        // Counts every try, retries included, which follow at once without a wait: 1 when the
        // first lock succeeds, 7 when all fail; it was reset above, so a refused non-positive
        // number reads 0.
        ++state().lastLockAttempts;
        try {
            // Inside the try, so an error from openMode, such as a number not open, is retried
            // like a lock conflict; a file not opened Random returns false with error 0 at once.
            if (io::openMode(intPara_FileNo) != io::OpenMode::Random)
                return false;
            // A record number of 1 or more locks that record; 0 or less locks the whole file.
            if (lngPara_RecordNo >= 1)
                io::Lock(intPara_FileNo, lngPara_RecordNo);
            else
                io::Lock(intPara_FileNo);
            return true;
        } catch (const std::exception& e) {
            if (retries < LockRetries) {
                ++retries;
                continue;
            }
            intPara_ErrNo = errorNumber(e);
            return false;
        }
    }
}

bool Fnc_UnlockRecord(qint16 intPara_FileNo, qint32 lngPara_RecordNo, qint16& intPara_ErrNo) {
    intPara_ErrNo = 0;
    if (intPara_FileNo <= 0)
        return false;
    try {
        if (io::openMode(intPara_FileNo) != io::OpenMode::Random)
            return false;
        if (lngPara_RecordNo >= 1)
            io::Unlock(intPara_FileNo, lngPara_RecordNo);
        else
            io::Unlock(intPara_FileNo);
        return true;
    } catch (const std::exception& e) {
        intPara_ErrNo = errorNumber(e);
        return false;
    }
}

bool Fnc_DelChar(const QString& strPara_Text, const QString& strPara_Char, QString& strPara_Out) {
    if (strPara_Char.isEmpty()) {
        strPara_Out = strPara_Text;
        return true;
    }
    // Only the first character of strPara_Char counts, and every occurrence of it is removed:
    // "a\0b\0" with "\0" gives "ab".
    strPara_Out = strPara_Text.split(strPara_Char.left(1)).join(QString());
    return true;
}

bool Fnc_GetTempFolder(QString& strPara_Folder, qint32& lngPara_Len, qint16& intPara_ErrNo) {
    intPara_ErrNo = 0;
    try {
        const QString path = platform::fs::tempFolder();
        QString cleaned;
        // NUL characters are removed after trimming, so the length reported counts the cleaned
        // folder's UTF-16 code units.
        Fnc_DelChar(platform::vb::Trim(path), QString(QChar(u'\0')), cleaned);
        strPara_Folder = cleaned;
        lngPara_Len = qint32(cleaned.size());
        return true;
    } catch (const std::exception& e) {
        intPara_ErrNo = errorNumber(e);
        return false;
    }
}

bool isOpenFileNumber(qint16 fileNo) {
    try {
        return fileNo > 0 && io::isOpen(fileNo);
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// One step of a shared data file under the retry rule; the counter is the call's.
template <class Step>
bool withSharedRetries(int* callRetries, Step step) {
    int& retries = state().lastSharedRetries;
    // The counter starts from the caller's count, so several steps of one operation share a budget
    // of 11 retries: a caller already at 9 gets two more waits, and a third permission denial
    // fails.
    retries = callRetries != nullptr ? *callRetries : 0;
    bool ok = false;
    for (;;) {
        try {
            step();
            ok = true;
            break;
        } catch (const RuntimeError& e) {
            // Only permission denied is retried, after the optional hook and a sleep of
            // RetryWaitMs; any other error ends the loop at once with false.
            if (e.number() == platform::vb::ErrPermissionDenied && retries < SharedRetries) {
                if (state().beforeRetryWait)
                    state().beforeRetryWait();
                platform::fs::Sleep(state().RetryWaitMs);
                ++retries;
                continue;
            }
            break;
        } catch (const std::exception&) {
            break;
        }
    }
    if (callRetries != nullptr)
        *callRetries = retries;
    return ok;
}

} // namespace

namespace {

std::optional<io::ReadFault>& sharedReadFault() {
    // One fault for the whole process, reset at the start of each readSharedRecord and set by each
    // failed Get within it.
    static std::optional<io::ReadFault> fault;
    return fault;
}

} // namespace

bool readSharedRecord(qint16 fileNo, qint32 recordNo, int length, QByteArray& out, int* callRetries) {
    sharedReadFault().reset();
    return withSharedRetries(callRetries, [&] {
        if (fileNo <= 0)
            platform::vb::raise(platform::vb::ErrBadFileNumber);
        try {
            QByteArray bytes = io::Get(fileNo, recordNo, length);
            // A short read is padded with NUL bytes to the requested length: asking 128 bytes and
            // getting 100 adds 28 zero bytes; out is written only when Get succeeds.
            if (bytes.size() < length)
                bytes.append(QByteArray(length - bytes.size(), '\0'));
            out = bytes;
        } catch (const std::exception& e) {
            sharedReadFault() = io::readFaultOf(e);
            // Rethrown so withSharedRetries applies its retry rule to the original error.
            throw;
        }
    });
}

std::optional<io::ReadFault> lastSharedReadFault() {
    return sharedReadFault();
}

bool writeSharedRecord(qint16 fileNo, qint32 recordNo, const QByteArray& bytes, int* callRetries) {
    return withSharedRetries(callRetries, [&] {
        if (fileNo <= 0)
            platform::vb::raise(platform::vb::ErrBadFileNumber);
        io::Put(fileNo, recordNo, bytes);
    });
}

int lastSharedRetryCount() {
    return state().lastSharedRetries;
}

int lastLockAttemptCount() {
    return state().lastLockAttempts;
}

} // namespace common

/*
 * Turns a ReadFault into the run-time error that carries it. errorNumberOf picks the error number
 * from the kind, or from errno for Unreadable, and readFaultCause builds the user's words.
 * raiseReadFault notes the fault with fs::noteReadFault and then throws a ReadFailure. readFaultOf
 * and readFailureCause get the fault and its words back from a trapped exception.
 */
#include "platform/io/read_fault.h"

#include "platform/fs/system_fault.h"
#include "platform/io/file_failure.h"
#include "platform/io/files.h"
#include "platform/io/io_texts.h"

#include <cerrno>

namespace platform::io {

namespace {

// Every kind but Unreadable fixes the number on its own: Short gives ErrInputPastEnd (62), and
// Long and Damaged share ErrBadRecordNumber.
int errorNumberOf(const ReadFault& fault) {
    switch (fault.kind) {
    case ReadFault::Kind::Missing:
        return vb::ErrFileNotFound;
    case ReadFault::Kind::Short:
        return ErrInputPastEnd;
    case ReadFault::Kind::Long:
    case ReadFault::Kind::Damaged:
        return vb::ErrBadRecordNumber;
    case ReadFault::Kind::Unreadable:
        break;
    }
    // Only Unreadable reaches this switch. EIO gives 57, EMFILE or ENFILE give 67, and any errno
    // not listed, 0 included, gives ErrPathFileAccess.
    switch (fault.error) {
    case EIO:
        return ErrDeviceIo;
    case EACCES:
    case EPERM:
    case EROFS:
        return vb::ErrPermissionDenied;
    case EMFILE:
    case ENFILE:
        return ErrTooManyFiles;
    case ENOTDIR:
        return vb::ErrPathNotFound;
    default:
        return vb::ErrPathFileAccess;
    }
}

// What the system (or the reader, for a file too large) refused, in words that follow the file's name.
QString refusalCause(const ReadFault& fault) {
    // EFBIG with a known length, as tooLargeFault builds it, shows the size and the limit. EFBIG
    // with length -1 gets the system text.
    if (fault.error == EFBIG && fault.length >= 0)
        return texts::tooLarge(fault.length, fault.detail);
    return fs::readRefusalText(fault.error);
}

} // namespace

QString readFaultCause(const ReadFault& fault) {
    switch (fault.kind) {
    case ReadFault::Kind::Missing:
        return QStringLiteral("見つかりません");
    case ReadFault::Kind::Short:
        // qMax shows an unknown length of -1 as 0.
        return texts::damagedShort(qMax<qint64>(fault.length, 0));
    case ReadFault::Kind::Long:
        return texts::damagedLong(fault.length);
    case ReadFault::Kind::Damaged:
        // An empty detail is replaced by a general sentence, so the parentheses are never left
        // empty.
        return texts::damaged(fault.detail.isEmpty() ? QStringLiteral("内容が形式に合いません") : fault.detail);
    case ReadFault::Kind::Unreadable:
        break;
    }
    return texts::unreadable(refusalCause(fault));
}

ReadFault tooLargeFault(const QString& path, qint64 size, const QString& largest) {
    return ReadFault{ReadFault::Kind::Unreadable, path, EFBIG, size, largest};
}

ReadFailure::ReadFailure(int number, ReadFault fault, const QString& description)
    : vb::RuntimeError(number, description)
    , fault_(std::move(fault)) {}

void raiseReadFault(const ReadFault& fault) {
    // Only an Unreadable fault passes its errno; every other kind notes 0 with the path.
    fs::noteReadFault(fault.kind == ReadFault::Kind::Unreadable ? fault.error : 0, fault.path);
    throw ReadFailure(errorNumberOf(fault), fault, fault.path + QStringLiteral(": ") + readFaultCause(fault));
}

void raiseUnreadable(int error, const QString& path) {
    // Length -1 marks the size as unknown, so EFBIG raised here never takes the too-large
    // sentence.
    raiseReadFault({ReadFault::Kind::Unreadable, path, error, -1});
}

std::optional<ReadFault> readFaultOf(const std::exception& fault) {
    if (const auto* failure = dynamic_cast<const ReadFailure*>(&fault))
        return failure->fault();
    return std::nullopt;
}

QString readFailureCause(const std::exception& fault, const QString& path) {
    const std::optional<ReadFault> read = readFaultOf(fault);
    // An error that is not a ReadFailure is described by the place in its system fault, or in an
    // empty SystemFault combined with path.
    if (!read)
        return fs::faultPlace(fs::faultOr(systemFaultOf(fault).value_or(fs::SystemFault()), path));
    // Unreadable gives the bare refusal here, without the unreadable wrapper that readFaultCause
    // adds.
    return read->kind == ReadFault::Kind::Unreadable ? refusalCause(*read) : readFaultCause(*read);
}

} // namespace platform::io

/*
 * Builds trappable run-time errors from a number and a description, and turns any caught exception
 * into text for the user. The RuntimeError constructor and causeOf fall back to errorDescription
 * when the description is empty, so a bare number still gets a standard text; numbers that have no
 * case of their own get the application-defined text.
 */
#include "platform/vb/runtime_error.h"

#include "platform/vb/vb_texts.h"

#include <new>
#include <system_error>

namespace platform::vb {

namespace {

// The what() text carries both parts, for example "Run-time error 6: Overflow".
std::string whatText(int number, const QString& description) {
    return QStringLiteral("Run-time error %1: %2").arg(number).arg(description).toStdString();
}

} // namespace

RuntimeError::RuntimeError(int number, const QString& description)
    : std::runtime_error(whatText(number, description.isEmpty() ? errorDescription(number) : description))
    , number_(number)
    , description_(description.isEmpty() ? errorDescription(number) : description) {}

QString errorDescription(int number) {
    switch (number) {
    case ErrInvalidCall:
        return QStringLiteral("Invalid procedure call or argument");
    case ErrOverflow:
        return QStringLiteral("Overflow");
    case ErrOutOfMemory:
        return QStringLiteral("Out of memory");
    case ErrSubscript:
        return QStringLiteral("Subscript out of range");
    case ErrTypeMismatch:
        return QStringLiteral("Type mismatch");
    case ErrBadFileNumber:
        return QStringLiteral("Bad file name or number");
    case ErrFileNotFound:
        return QStringLiteral("File not found");
    case ErrFileAlreadyOpen:
        return QStringLiteral("File already open");
    case ErrBadRecordNumber:
        return QStringLiteral("Bad record number");
    case ErrPermissionDenied:
        return QStringLiteral("Permission denied");
    case ErrPathFileAccess:
        return QStringLiteral("Path/File access error");
    case ErrPathNotFound:
        return QStringLiteral("Path not found");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

QString causeOf(const std::exception& fault) {
    // System errors for an exhausted retry-later resource and for lack of memory, as well as
    // bad_alloc, get fixed Japanese texts before the generic cases are tried.
    if (const auto* error = dynamic_cast<const std::system_error*>(&fault)) {
        if (error->code() == std::errc::resource_unavailable_try_again)
            return QStringLiteral("プロセスの数が上限に達しています");
        if (error->code() == std::errc::not_enough_memory)
            return QStringLiteral("メモリが足りません");
    }
    if (dynamic_cast<const std::bad_alloc*>(&fault))
        return QStringLiteral("メモリが足りません");
    // A run-time error passes its number and description to texts::runtimeError; any other
    // exception shows its what() text, read in the local 8-bit encoding.
    if (const auto* error = dynamic_cast<const RuntimeError*>(&fault))
        return texts::runtimeError(error->number(), error->description().isEmpty() ? errorDescription(error->number())
                                                                                   : error->description());
    return QString::fromLocal8Bit(fault.what());
}

void raise(int number, const QString& description) {
    throw RuntimeError(number, description);
}

} // namespace platform::vb

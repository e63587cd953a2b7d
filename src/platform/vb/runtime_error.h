#pragma once

#include <QString>
#include <stdexcept>

namespace platform::vb {

// The run-time error numbers the system traps and reports.
enum ErrorNumber : int {
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscript = 9,
    ErrTypeMismatch = 13,
    ErrBadFileNumber = 52,
    ErrFileNotFound = 53,
    ErrFileAlreadyOpen = 55,
    ErrBadRecordNumber = 63,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
};

// A trappable run-time error. Procedures that trap errors catch it (and std::exception) at their
// boundary and return their failure value.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(int number, const QString& description = QString());

    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }

private:
    int number_;
    QString description_;
};

// The standard description of an error number ("Overflow", "Subscript out of range", ...).
QString errorDescription(int number);

// What stopped a step, in the user's words: the process limit where no thread could be had, memory, the run-time
// error by its number, else the library's own text.
QString causeOf(const std::exception& fault);

[[noreturn]] void raise(int number, const QString& description = QString());

} // namespace platform::vb

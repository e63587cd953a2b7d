/*
 * Turns a refused system step into a FileFailure: raiseFileFault notes the fault as the last one,
 * then throws it, and systemFaultOf gets the fault back from a trapped exception.
 */
#include "platform/io/file_failure.h"

#include <utility>

namespace platform::io {

FileFailure::FileFailure(int number, fs::SystemFault fault, const QString& description)
    : vb::RuntimeError(number, description)
    , fault_(std::move(fault)) {}

void raiseFileFault(int number, const fs::SystemFault& fault, const QString& description) {
    // A read's fault is noted as a read; a fault with no error and no path is not noted at all, so
    // the last noted fault stays as it was.
    if (fault.reading)
        fs::noteReadFault(fault.error, fault.path);
    else if (fault.error != 0 || !fault.path.isEmpty())
        fs::noteSystemFault(fault.error, fault.path);
    throw FileFailure(number, fault, description);
}

std::optional<fs::SystemFault> systemFaultOf(const std::exception& error) {
    if (const auto* failure = dynamic_cast<const FileFailure*>(&error))
        return failure->fault();
    return std::nullopt;
}

} // namespace platform::io

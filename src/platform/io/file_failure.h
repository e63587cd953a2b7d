#pragma once

#include "platform/fs/system_fault.h"
#include "platform/vb/runtime_error.h"

#include <QString>
#include <exception>
#include <optional>

// A step on a file that the system refused (a write, an open, a sync, a folder on the way), raised as the run-time
// error its statement gives, carrying the fault: the place it was about and the system's error. A caller that traps the
// error says what this call met from it, never what some other call noted last. (A read that failed carries its
// ReadFault: read_fault.h.)
namespace platform::io {

class FileFailure : public vb::RuntimeError {
public:
    FileFailure(int number, fs::SystemFault fault, const QString& description);
    const fs::SystemFault& fault() const noexcept { return fault_; }

private:
    fs::SystemFault fault_;
};

// Raises the error `number` with the fault, noted as the last system fault as well (system_fault.h) for the callers
// that still read it.
[[noreturn]] void raiseFileFault(int number, const fs::SystemFault& fault, const QString& description);

// The fault a trapped error carries, when it is a FileFailure.
std::optional<fs::SystemFault> systemFaultOf(const std::exception& error);

} // namespace platform::io

#pragma once

#include "platform/fs/system_fault.h"

#include <optional>
#include <utility>

// What a function of the file layer hands back: its result, or the fault that stopped it (the place and the system's
// error). The fault travels with the call that met it, so a caller says what this call met, never what some other
// call noted last; nothing is to be cleared before the call nor looked up after it.
namespace platform::fs {

template <class T = void>
class [[nodiscard]] Result {
public:
    Result(T value)
        : value_(std::move(value)) {}
    Result(SystemFault fault)
        : fault_(std::move(fault)) {}

    explicit operator bool() const { return !fault_.has_value(); }
    // The result; only where there is no fault.
    const T& value() const { return value_; }
    // The fault; only where there is one.
    const SystemFault& fault() const { return *fault_; }

private:
    T value_{};
    std::optional<SystemFault> fault_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(SystemFault fault)
        : fault_(std::move(fault)) {}

    explicit operator bool() const { return !fault_.has_value(); }
    const SystemFault& fault() const { return *fault_; }

private:
    std::optional<SystemFault> fault_;
};

} // namespace platform::fs

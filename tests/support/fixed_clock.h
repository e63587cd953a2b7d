#pragma once

// The day of the programs a test starts (fixed_clock.cpp, preloaded into them), for a test built with
// QUILLORY_FIXED_CLOCK_LIBRARY naming the quillory_fixed_clock library.

#include "support/test_support.h"

#include <QByteArray>
#include <QDateTime>

namespace testsupport {

// While it lives, every program the test starts with its own environment starts its wall clock at `moment` (local
// time) and runs on from there: the built program's counterpart of platform::datetime::ScopedFixedClock.
class ProgramsClock {
public:
    explicit ProgramsClock(const QDateTime& moment)
        : preload_("LD_PRELOAD", QUILLORY_FIXED_CLOCK_LIBRARY)
        , at_("QUILLORY_CLOCK_AT", QByteArray::number(moment.toSecsSinceEpoch()))
        // In the sanitized tree the preloaded library comes before the sanitizer's runtime, which it links itself.
        , sanitizer_("ASAN_OPTIONS", withLinkOrderUnchecked(qgetenv("ASAN_OPTIONS"))) {}

private:
    static QByteArray withLinkOrderUnchecked(const QByteArray& options) {
        return options.isEmpty() ? QByteArray("verify_asan_link_order=0") : options + ":verify_asan_link_order=0";
    }

    EnvGuard preload_;
    EnvGuard at_;
    EnvGuard sanitizer_;
};

} // namespace testsupport

#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The program's clock. Every "today" and "now" of the program is read here, so that a test can fix it.
namespace platform::datetime {

class Clock {
public:
    // The local date, date and time, and time of day; while a fixed moment is set, that moment.
    static QDate today();
    static QDateTime now();
    static QTime time();

    // Fixes the clock at a moment (it does not advance) until reset() is called. An invalid moment resets.
    static void setFixed(const QDateTime& moment);
    static void reset();
    static bool isFixed();
};

// Fixes the clock for the lifetime of the object (tests).
class ScopedFixedClock {
public:
    explicit ScopedFixedClock(const QDateTime& moment) { Clock::setFixed(moment); }
    ~ScopedFixedClock() { Clock::reset(); }
    ScopedFixedClock(const ScopedFixedClock&) = delete;
    ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;
};

} // namespace platform::datetime

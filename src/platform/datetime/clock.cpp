#include "platform/datetime/clock.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>

namespace platform::datetime {
namespace {

struct FixedMoment {
    QMutex mutex;
    QDateTime moment; // invalid: the real clock
};

FixedMoment& fixed() {
    static FixedMoment instance;
    return instance;
}

} // namespace

QDateTime Clock::now() {
    FixedMoment& f = fixed();
    QMutexLocker lock(&f.mutex);
    if (f.moment.isValid()) {
        return f.moment;
    }
    lock.unlock();
    return QDateTime::currentDateTime();
}

QDate Clock::today() {
    {
        FixedMoment& f = fixed();
        QMutexLocker lock(&f.mutex);
        if (f.moment.isValid())
            return f.moment.date();
    }
    // Working out the local time costs far more than reading the clock, and a new slip asks for the date of
    // several boxes: the local date read within the last second, and before the next midnight, still holds.
    struct Known {
        qint64 from = 0;
        qint64 until = 0;
        QDate date;
    };
    thread_local Known known;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms >= known.from && ms < known.until)
        return known.date;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
    const qint64 midnight = QDateTime(local.date().addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
    known = {ms, std::min(ms + 1000, midnight), local.date()};
    return known.date;
}

QTime Clock::time() {
    return now().time();
}

void Clock::setFixed(const QDateTime& moment) {
    FixedMoment& f = fixed();
    QMutexLocker lock(&f.mutex);
    f.moment = moment;
}

void Clock::reset() {
    setFixed(QDateTime());
}

bool Clock::isFixed() {
    FixedMoment& f = fixed();
    QMutexLocker lock(&f.mutex);
    return f.moment.isValid();
}

} // namespace platform::datetime

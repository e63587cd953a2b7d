#include "platform/datetime/clock.h"

#include <QMutex>
#include <QMutexLocker>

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
    return now().date();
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

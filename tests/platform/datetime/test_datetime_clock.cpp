/*
 * Checks the process-wide Clock: when nothing is pinned it follows the real time. setFixed pins
 * now, today and time to one moment until reset, and an invalid moment unpins it. A
 * ScopedFixedClock pins it only within its own scope.
 */
#include "platform/datetime/clock.h"

#include <QtTest>

using platform::datetime::Clock;
using platform::datetime::ScopedFixedClock;

class TestClock : public QObject {
    Q_OBJECT

private slots:
    // Unpins after every case, so a moment fixed in one case never reaches the next.
    void cleanup() { Clock::reset(); }

    void realClockByDefault() {
        QVERIFY(!Clock::isFixed());
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime now = Clock::now();
        const QDateTime after = QDateTime::currentDateTime();
        // A real reading must lie between two readings taken just before it and just after it.
        QVERIFY(before <= now && now <= after);
        QVERIFY(Clock::today() >= before.date() && Clock::today() <= after.date());
    }

    void fixedMomentHolds() {
        const QDateTime moment(QDate(2014, 2, 24), QTime(12, 30, 5));
        Clock::setFixed(moment);
        QVERIFY(Clock::isFixed());
        QCOMPARE(Clock::now(), moment);
        QCOMPARE(Clock::today(), QDate(2014, 2, 24));
        QCOMPARE(Clock::time(), QTime(12, 30, 5));
        QCOMPARE(Clock::now(), moment); // a fixed clock does not advance
    }

    void resetReturnsToRealClock() {
        Clock::setFixed(QDateTime(QDate(1999, 1, 1), QTime(0, 0)));
        Clock::reset();
        QVERIFY(!Clock::isFixed());
        // The real date cannot be 1999/1/1, so an unchanged date would mean the pin was still
        // held.
        QVERIFY(Clock::today() != QDate(1999, 1, 1));
    }

    void invalidMomentResets() {
        Clock::setFixed(QDateTime(QDate(1999, 1, 1), QTime(0, 0)));
        Clock::setFixed(QDateTime());
        QVERIFY(!Clock::isFixed());
    }

    void scopedFixedClock() {
        {
            ScopedFixedClock fixed(QDateTime(QDate(2019, 5, 1), QTime(9, 0)));
            QCOMPARE(Clock::today(), QDate(2019, 5, 1));
        }
        QVERIFY(!Clock::isFixed());
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "test_datetime_clock.moc"

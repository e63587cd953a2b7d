#pragma once

#include <QByteArray>
#include <QString>

// The locks a night runs under, taken before it touches anything: the install's (install_lock.h), shared, so that no
// upgrade replaces the program while it prints; and the clerk's own, ~/.quillory-nightly.lock, exclusive, so that one
// night of the clerk's runs at a time and none while a back-up or a restore holds it. Neither is waited for: a night
// that meets one held ends at once, its files left in the drop folder for its next run, and says what holds it.
namespace nightly {

// The name of the clerk's lock in the home.
QByteArray clerkLockName();

enum class NightRoad {
    Runs,    // both locks held, by descriptors this process keeps open (and the program it becomes, and its children)
    Held,    // an upgrade, an unfinished package, an earlier night or a back-up holds the night: status 3
    Refused, // a lock that cannot be taken as it must (missing, no file, open to others): status 2
};

struct NightLocks {
    NightRoad road = NightRoad::Refused;
    QString words; // Held: what holds it; Refused: why it cannot run; each in the night's words
};

// Takes the install's lock file at `installLock` shared, and `home`'s clerk's lock exclusive (made, the runner's
// alone, where it is missing), both without waiting. A clerk's lock that this process or one it runs under holds (the
// flock of the night's crontab line) is the night's own. The locks taken stay with descriptors numbered 20 and above,
// left open across exec; nothing is held where the night does not run.
NightLocks takeNightLocks(const QByteArray& installLock, const QByteArray& home);

} // namespace nightly

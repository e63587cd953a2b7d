#pragma once

#include <QString>
#include <sys/types.h>

// The file layer's sentences that carry a value, each one template filled in one place.
namespace platform::fs::texts {

// A path as a message shows it, with what the system said of it.
QString placeUnread(const QString& path, const QString& cause);
QString placeFault(const QString& path, const QString& cause);
QString placeFaultHeld(const QString& path, const QString& cause, const QString& holder); // and who holds it

// Who holds a lock: the user's name and the process, or that no process holding it is seen.
QString lockHeldByProcess(const QString& user, pid_t process);
QString lockHolderNotSeen();

} // namespace platform::fs::texts

#pragma once

#include <QtGlobal>

// Byte-range locks on one open file description (F_OFD_SETLK / F_OFD_GETLK). They conflict between processes
// and between separate opens of one process, and go away when the description is closed.
namespace platform::io::ofd {

// Share-mode markers live on bytes this far into the file; data ranges and whole-file locks stay below it.
constexpr qint64 SentinelBase = qint64(1) << 62;

enum class Kind { Shared, Exclusive };

// False when another open holds a conflicting lock; other faults raise RuntimeError.
bool tryLock(int fd, Kind kind, qint64 start, qint64 length);
void unlock(int fd, qint64 start, qint64 length);
// True when another open holds a lock that conflicts with a lock of `kind` on the range.
bool heldByOther(int fd, Kind kind, qint64 start, qint64 length);

// The share mode of one open: what it does itself and what it denies the others. Takes a marker for each
// and then looks for a conflicting marker of another open; false on conflict (the markers are then dropped).
bool acquireShareMode(int fd, bool reads, bool writes, bool deniesRead, bool deniesWrite);

} // namespace platform::io::ofd

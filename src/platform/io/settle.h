#pragma once

#include "platform/io/files.h"

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <optional>

// A data file that another program may still be writing (a sender's system, a copy over the network): nothing in the
// file can tell that it is not whole yet, so its size and modification time are watched. Every road that reads a data
// file asks here (the batch run, the window's read and the nightly script's helper), so that one rule decides.
namespace platform::io {

// How long a file must stand unchanged after its last change to count as whole.
inline constexpr qint64 SettleTimeMs = 1000;
// How long the nightly script leaves a file in its drop folder after its last change: nobody waits for the night, and
// a sender's network may stall for longer than the read's watch. A file younger than that is not taken (no wait: it
// waits for the next night), and one that has stood so long is read at once.
inline constexpr qint64 NightStandTimeMs = 60000;

enum class Settled {
    Whole,        // unchanged for the settle time since its last change
    StillWritten, // its size or modification time changed while it was watched
    Stopped,      // the watch was ended before the time was up (`stop`)
};

// Whether the file first found as `stamp` is whole. A file last changed SettleTimeMs ago or more is whole at once;
// one changed since is watched until that time has passed since its change (never longer than SettleTimeMs, also for
// a time ahead of the clock), then `stampNow` is asked: a stamp that differs, or none, is a file still being written.
// A run through many files written before it began waits once in all: each file's wait ends where the newest file's
// would have. `stop`, asked while it waits, ends the watch (a stop asked for).
Settled settle(const FileStamp& stamp, const std::function<std::optional<FileStamp>()>& stampNow,
               const std::function<bool()>& stop = {});

// How a file stands for the night: whether it last changed `ms` ago or more, judged by its change time (ctime), which
// the local kernel gives every write, rename and change of its times and which no sender can set (a copy that keeps
// the sender's modification time, from a clock ahead of this one, would otherwise never be taken); and its
// modification time where that lies ahead of the clock, to be said; and which file was judged, for a step that takes
// the name afterwards to tell that it took that very file. None when there is no file at `name` (system bytes; a link
// is followed).
struct Standing {
    bool stoodStill = false;
    std::optional<qint64> modifiedAheadNs; // the modification time, in ns since the epoch, where ahead of the clock
    quint64 device = 0;
    quint64 inode = 0;
};
std::optional<Standing> standingOfName(const QByteArray& name, qint64 ms);

// The stamp of the file at `name` (system bytes; a link is followed, as the file would be read), or none when there is
// no file to stamp.
std::optional<FileStamp> stampOfName(const QByteArray& name);

} // namespace platform::io

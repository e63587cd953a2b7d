#include "platform/io/settle.h"

#include "platform/fs/wait.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>

namespace platform::io {

namespace {

// The wall clock, in the modification times' own terms.
qint64 nowNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Between two looks at a stop: short enough that a stop button or a signal is heard at once.
constexpr int kStepMs = 20;

} // namespace

Settled settle(const FileStamp& stamp, const std::function<std::optional<FileStamp>()>& stampNow,
               const std::function<bool()>& stop) {
    constexpr qint64 settleNs = SettleTimeMs * 1000000;
    const qint64 start = nowNs();
    const qint64 age = start - stamp.modifiedNs;
    if (age >= settleNs)
        return Settled::Whole;
    // A time ahead of the clock says nothing of when the file last changed: it is watched for the whole time.
    const qint64 end = start + (age < 0 ? settleNs : settleNs - age);
    for (qint64 now = start; now < end; now = nowNs()) {
        if (stop && stop())
            return Settled::Stopped;
        fs::DoEvents();
        fs::Sleep(int(std::min<qint64>(kStepMs, (end - now + 999999) / 1000000)));
    }
    const std::optional<FileStamp> again = stampNow();
    return again && *again == stamp ? Settled::Whole : Settled::StillWritten;
}

std::optional<Standing> standingOfName(const QByteArray& name, qint64 ms) {
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const qint64 now = nowNs();
    const qint64 changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    const qint64 modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    Standing standing;
    standing.stoodStill = now - changed >= ms * 1000000;
    standing.device = quint64(st.st_dev);
    standing.inode = quint64(st.st_ino);
    if (modified > now)
        standing.modifiedAheadNs = modified;
    return standing;
}

std::optional<FileStamp> stampOfName(const QByteArray& name) {
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return fs::stampOf(st);
}

} // namespace platform::io

#include "platform/fs/read_to_end.h"

#include <cerrno>
#include <unistd.h>

namespace platform::fs {

Result<QByteArray> readToEnd(int fd, const QString& path, qint64 expected, qint64 maxBytes) {
    // Room is taken in steps as the file grows, never past the bound: a file that keeps growing costs no more memory
    // than the bound allows.
    constexpr qint64 Step = 64 * 1024;
    QByteArray bytes(qsizetype(qBound<qint64>(0, expected, maxBytes)), Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() >= maxBytes) {
                // At the bound: one more byte says whether the file goes on.
                char probe;
                const ssize_t more = ::read(fd, &probe, 1);
                if (more == 0)
                    break;
                if (more < 0 && errno == EINTR)
                    continue;
                if (more < 0)
                    return SystemFault{path, errno, true};
                return SystemFault{path, EFBIG, true};
            }
            bytes.resize(qsizetype(qMin<qint64>(maxBytes, qint64(bytes.size()) + Step)));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return SystemFault{path, errno, true};
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

} // namespace platform::fs

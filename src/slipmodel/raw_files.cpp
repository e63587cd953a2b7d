#include "slipmodel/raw_files.h"

#include "platform/fs/file_ops.h"
#include "platform/fs/made_modes.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/io/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace slipmodel {

QString rawFileFolder(const QString& folder) {
    return platform::fs::withTrailingSlash(platform::fs::normalizePath(folder));
}

QByteArray readRawFile(const QString& path, qint64 maxBytes) {
    if (platform::fs::pathKind(path) == platform::fs::PathKind::None && !path.contains(QChar(0))) {
        // As the binary open did: a missing file is created empty (an existing one is never truncated).
        const int fd = ::open(platform::fs::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            (void)platform::fs::giveMadeMode(fd); // the read below fails alike if it cannot be opened
            ::close(fd);
        }
    }
    return platform::io::readFileWhole(path, maxBytes);
}

} // namespace slipmodel

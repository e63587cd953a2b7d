#include "slipmodel/raw_files.h"

#include "common/read_faults.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/io/atomic_file.h"
#include "platform/io/read_fault.h"

namespace slipmodel {

QString rawFileFolder(const QString& folder) {
    return platform::fs::withTrailingSlash(platform::fs::normalizePath(folder));
}

QByteArray readRawFile(const QString& path, qint64 minBytes, qint64 maxBytes, MissingFile missing) {
    namespace io = platform::io;
    try {
        // The first run writes every file of the set after this read: what is not a file yet reads as empty, and
        // anything in the way (a folder) is the write's to report.
        if (missing == MissingFile::ReadsEmpty && platform::fs::pathKind(path) != platform::fs::PathKind::File) {
            common::noteDataSetRead(path);
            return {};
        }
        QByteArray bytes = io::readFileWhole(path, maxBytes, minBytes);
        common::noteDataSetRead(path);
        return bytes;
    } catch (const std::exception& e) {
        common::noteDataSetReadFault(e, path);
        throw;
    }
}

void raiseDamaged(const QString& path, qint64 length, qint64 expected) {
    namespace io = platform::io;
    const io::ReadFault fault = expected > length ? io::ReadFault{io::ReadFault::Kind::Short, path, 0, length}
                                                  : io::ReadFault{io::ReadFault::Kind::Damaged, path, 0, length};
    common::noteDataSetReadFault(fault);
    io::raiseReadFault(fault);
}

} // namespace slipmodel

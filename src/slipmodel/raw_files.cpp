#include "slipmodel/raw_files.h"

#include "common/file_ops.h"
#include "platform/fs/paths.h"
#include "platform/vb/runtime_error.h"

#include <QFile>

namespace vb = platform::vb;

namespace slipmodel {

QString rawFileFolder(const QString& folder) {
    return platform::fs::withTrailingSlash(platform::fs::normalizePath(folder));
}

QByteArray readRawFile(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        QFile create(path);
        if (!create.open(QIODevice::WriteOnly))
            vb::raise(vb::ErrPathFileAccess, path);
        create.close();
    }
    if (!file.open(QIODevice::ReadOnly))
        vb::raise(vb::ErrPermissionDenied, path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        vb::raise(vb::ErrPathFileAccess, path);
    return bytes;
}

} // namespace slipmodel

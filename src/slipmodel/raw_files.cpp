#include "slipmodel/raw_files.h"

#include "platform/fs/paths.h"
#include "platform/vb/runtime_error.h"

#include <QFile>

namespace vb = platform::vb;

namespace slipmodel {

QString rawFileFolder(const QString& folder) {
    return platform::fs::withTrailingSlash(platform::fs::normalizePath(folder));
}

QByteArray readRawFile(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.exists()) {
        QFile create(path);
        if (!create.open(QIODevice::WriteOnly))
            vb::raise(vb::ErrPathFileAccess, path);
        create.close();
    }
    if (!file.open(QIODevice::ReadOnly))
        vb::raise(file.exists() ? vb::ErrPermissionDenied : vb::ErrPathNotFound, path);
    if (file.size() > maxBytes)
        vb::raise(vb::ErrBadRecordNumber, path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        vb::raise(vb::ErrPathFileAccess, path);
    return bytes;
}

} // namespace slipmodel

#pragma once

#include <QByteArray>
#include <QString>

namespace slipmodel {

// The folder in this system's local form with one trailing separator.
QString rawFileFolder(const QString& folder);
// The whole file, opened as the binary open does: a missing file is created empty. Faults raise RuntimeError.
QByteArray readRawFile(const QString& path);

} // namespace slipmodel

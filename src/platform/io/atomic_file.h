#pragma once

#include <QByteArray>
#include <QString>

namespace platform::io {

// Replaces the whole file at `path` with `bytes`: written to a temporary file in the same folder, flushed to
// disk and renamed over the old file, so a reader sees either the old or the new contents, never a mix.
// An existing file keeps its permission bits; one that may not be written is left alone. Raises RuntimeError
// (76 missing folder, 70 no permission, 75 other failures); the temporary file never stays behind.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace platform::io

#pragma once

#include "platform/fs/fs_result.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <limits>

// Reading an open file to its end: the one loop of the program that does it (the program folder's files read whole,
// the night's lines). How the file's name is opened is the caller's rule; what is read then is read here.
namespace platform::fs {

// No bound on what a file may hold.
constexpr qint64 NoReadBound = std::numeric_limits<qint64>::max();

// The bytes of the file open as `fd` (named `path`, for the fault) from its current offset to its end, through short
// reads and interrupted calls. `expected` is the size the caller found (room is taken for it first); a file that
// grows while it is read is taken to its new end, at most `maxBytes`: one that holds more fails with EFBIG. A read the
// system refused fails with its errno.
Result<QByteArray> readToEnd(int fd, const QString& path, qint64 expected = 0, qint64 maxBytes = NoReadBound);

} // namespace platform::fs

#pragma once

#include <QString>

// The file numbers' sentences that carry a value, each one template filled in one place.
namespace platform::io::texts {

QString damaged(const QString& detail);
// A file of fewer bytes than its format's records, or of more than its format allows: its length.
QString damagedShort(qint64 length);
QString damagedLong(qint64 length);
QString unreadable(const QString& cause);
// A file larger than its reader takes: its size, and what the reader takes in words.
QString tooLarge(qint64 size, const QString& largest);

} // namespace platform::io::texts

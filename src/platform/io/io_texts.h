#pragma once

#include <QString>

// The file numbers' sentences that carry a value, each one template filled in one place.
namespace platform::io::texts {

QString damaged(const QString& detail);
QString unreadable(const QString& cause);

} // namespace platform::io::texts

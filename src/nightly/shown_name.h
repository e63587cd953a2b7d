#pragma once

#include <QByteArray>
#include <QString>

namespace nightly {

// A name or a path (system bytes) as the program shows it on a line of its own: decoded as the program decodes the
// names it is given (platform/fs/names.h) and escaped as it escapes them (platform/text/escape.h), a component held
// in Shift-JIS marked by its bytes.
QString shownName(const QByteArray& bytes);

} // namespace nightly

#pragma once

#include <QString>

// The last fault that the system reported to a file operation of this program (a write, a sync, a folder made),
// kept after its run-time error has been trapped: the procedures of the system give only True or False, and a
// caller that must say where and why a step failed (the first run on a full disk) asks here. One thread.
namespace platform::fs {

struct SystemFault {
    QString path;  // the file or folder the operation was about
    int error = 0; // the errno; 0 when none was noted
};

void noteSystemFault(int error, const QString& path);
void clearSystemFault();
// The last fault, or, when none was noted since the last clear, one about `path` whose cause is not known.
SystemFault lastSystemFaultOr(const QString& path);

// The cause of a fault in the user's words ("ディスクの空き容量が足りません", "書き込みが許可されていません", ...).
QString systemFaultText(int error);
// Where and why, for the line after a message's own text: "/path/DATA/KANRI.VKT（ディスクの空き容量が足りません）",
// the path's control characters escaped (platform/text/escape.h).
QString faultPlace(const SystemFault& fault);

} // namespace platform::fs

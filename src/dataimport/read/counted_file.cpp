#include "dataimport/read/counted_file.h"

#include "datafiles/read_texts.h"
#include "dataimport/read/read_report.h"
#include "platform/fs/names.h"
#include "platform/io/settle.h"

namespace dataimport {

bool changedSinceCount(const CountedFile& file, const std::optional<platform::io::FileStamp>& open) {
    const std::optional<platform::io::FileStamp> named = platform::io::stampOfName(platform::fs::encodeName(file.path));
    if (open && *open != file.stamp)
        return true;
    if (!named)
        return false;
    // Closed, the file is what its name stands for; open, the name must still stand for it.
    return open ? named->device != file.stamp.device || named->inode != file.stamp.inode : *named != file.stamp;
}

void sayChanged(const CountedFile& file, bool printing, qint32 done, ReadReport& report) {
    report.fileRefused(file.path, file.slips > 0 ? datafiles::texts::changedAfterCount(
                                                       printing, file.slips, file.lastSlip, done, file.lastMayGoOn)
                                                 : datafiles::texts::changedWhileRead(1));
}

qint32 lookOnceMore(const QList<CountedFile>& files, const std::function<qint32(qint16)>& printed, ReadReport& report) {
    qint32 said = 0;
    for (const CountedFile& file : files) {
        if (!changedSinceCount(file, std::nullopt))
            continue;
        sayChanged(file, true, printed(file.fileNo), report);
        ++said;
    }
    return said;
}

} // namespace dataimport

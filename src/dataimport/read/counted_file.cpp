/*
 * Checks again the files a read counted, to catch ones that changed after their count. A file
 * counts as changed when its stamp differs from the stamp the count took, compared either with the
 * open file or with what its name gives now. sayFilesChangedAfterPrint runs this check over a
 * read's files after printing and reports each changed file as refused.
 */
#include "dataimport/read/counted_file.h"

#include "datafiles/read_texts.h"
#include "dataimport/read/read_report.h"
#include "platform/fs/names.h"
#include "platform/io/settle.h"

namespace dataimport {

bool changedSinceCount(const CountedFile& file, const std::optional<platform::io::FileStamp>& open) {
    if (open && *open != file.stamp)
        return true;
    // The name must still stand for the file as counted (open, it is the same file only then).
    const std::optional<platform::io::FileStamp> named = platform::io::stampOfName(platform::fs::encodeName(file.path));
    // A name with no stamp counts as unchanged.
    return named && *named != file.stamp;
}

QString changedText(const CountedFile& file, bool printing, qint32 done, qint32 mayHave) {
    return file.slips > 0 ? datafiles::texts::changedAfterCount(printing, file.slips, file.lastSlip, done, mayHave,
                                                                file.lastMayGoOn, file.lastMayHave)
                          : datafiles::texts::changedWhileRead(1);
}

qint32 sayFilesChangedAfterPrint(const QList<CountedFile>& files, const std::function<PrintedOfFile(qint16)>& printed,
                                 ReadReport& report) {
    qint32 said = 0;
    // The file is taken by copy, so its last-slip flags can be adjusted from the print result
    // without changing the caller's list.
    for (CountedFile file : files) {
        if (!changedSinceCount(file, std::nullopt))
            continue;
        const PrintedOfFile done = printed(file.fileNo);
        // For example, if lastMayGoOn was true but the print did not reach the last slip, the flag
        // becomes false.
        file.lastMayGoOn = file.lastMayGoOn && done.last;
        file.lastMayHave = done.lastMayHave;
        report.fileRefused(file.path, changedText(file, true, done.slips, done.mayHave));
        ++said;
    }
    return said;
}

} // namespace dataimport

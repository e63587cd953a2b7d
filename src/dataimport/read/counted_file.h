#pragma once

#include "platform/io/files.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// A data file as a read counted its slips, and the look at it once more when whoever read it is done with it: a
// sender that paused longer than the read's watch and went on writing leaves more in the file than was counted (or
// another file at its name), and what came later was not read.
namespace dataimport {

class ReadReport;

// A file that a read took to its end, as its count found it.
struct CountedFile {
    QString path;
    platform::io::FileStamp stamp; // as the count opened it
    qint32 slips = 0;              // the slips counted
    QString lastSlip;              // the last of them, as messages name a slip
    bool lastMayGoOn = false;      // the last was read, and nothing in the data ends it (no footer)
    bool lastMayHave = false;      // ... printed where a print server did not answer: it may have printed
    qint16 fileNo = 0;             // the read's number of the file, as its slips carry it (ReadFileNo)
};

// Whether the file has changed since its count: the open file's stamp `open` (none: the file is no longer open, and
// its name is looked at) differs, or its name stands for another file now (a sender that writes whole files under
// another name and renames them). A name that stands for nothing tells nothing.
bool changedSinceCount(const CountedFile& file, const std::optional<platform::io::FileStamp>& open);

// The words of the change, as a refusal of the file: the slips counted, how many of them were printed (`printing`) or
// read (`done`), how many a print server may have printed (`mayHave`), and that what came later was not read.
QString changedText(const CountedFile& file, bool printing, qint32 done, qint32 mayHave);

// What a print made of a file's slips: how many printed, how many a print server may have printed (it did not answer),
// and whether its last slip was among either (only a slip that printed, or may have, can have printed short), and among
// which.
struct PrintedOfFile {
    qint32 slips = 0;
    qint32 mayHave = 0;
    bool last = false;
    bool lastMayHave = false;
};

// The files of a read looked at once more after the slips read from them were printed (`printed`: what the print made
// of the file of a read's file number): each that changed since its count is said. The number of files said.
qint32 sayFilesChangedAfterPrint(const QList<CountedFile>& files, const std::function<PrintedOfFile(qint16)>& printed,
                                 ReadReport& report);

} // namespace dataimport

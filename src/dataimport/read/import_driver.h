#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace slipwindow {
class Form1;
}

// The data read: a list of data files read through the current data layout, slip by slip. Each file is read twice by
// the record source of the layout's file form (read_run.h), once to count its slips and once to build every slip on
// the main window through its entry boxes (slip_builder.h), so imported values are formatted and calculated exactly
// as keyed ones; each whole slip goes on the shelf the caller picked and, with printing on, is printed as soon as it
// is complete. What the read refuses and notes goes to the report the caller picked (read_report.h).
namespace dataimport {

class ReadReport;
class SlipShelf;

// Reads the files at positions 0 .. LngPara_FileCount - 1 of StrPara_FileName, in that order. True when the read
// ran to its end (also when it found nothing), False when a run-time failure ended it; the shelf then holds the
// slips actually read. A file without records (empty, blank lines, lines skipped) is passed over. A file
// that cannot be opened or read, that is not Shift-JIS (a UTF-8 byte-order mark, bytes that are no Shift-JIS
// text), that holds a line longer than any layout reads, or whose records make no slip, is refused before any of
// its slips is built, with a message (exclamation icon) naming it; the other files are read all the same. A slip
// with a CSV line whose quote is never closed is neither stored nor printed, the file's other slips are; a file
// written by another program while it is read (its length or modification time changed since its count) is
// refused from the slip at which that shows on. A slip that does not print is named with the reason: a value its box
// would not keep, a record not as its layout says, its slip number in more than one place of the file, a footer's
// total that its lines do not add up to, a second footer or one the layout does not read, lines of two slip numbers
// under one key, no detail line (printing). Records of no mark of the layout, the layout's own title line and
// values read otherwise than the data gives them are said, and the slips print. Each of these messages names the
// file and the line or slip. The stop button, or a stop signal of the batch run, ends the read after the slip being
// built. While a read runs a second call does nothing and gives False. A run-time failure goes on to the caller, after
// the report has said what it kept for the end.
bool Fnc_ReadDataAndBuffSet(slipwindow::Form1& form, QStringList& StrPara_FileName, qint32 LngPara_FileCount,
                            bool BlnPara_Print, ReadReport& report, SlipShelf& shelf);

// The read as the read commands and the batch run start it, through the registered reader: printing as it reads,
// it is a print run (the slips read after a stop are stored, not printed). A run-time failure that ends it is the
// report's to say (the window's, in a box: the slips read so far stay, and the result is False), or goes on to the
// caller (the batch run's top says it). Without a registered reader nothing is read and the result is False.
bool readDataFiles(slipwindow::Form1& form, QStringList& files, qint32 count, bool print, ReadReport& report,
                   SlipShelf& shelf);
using DataReader = std::function<bool(slipwindow::Form1& form, QStringList& files, qint32 count, bool print,
                                      ReadReport& report, SlipShelf& shelf)>;
// The reader of readDataFiles (tests put their own); registerDataRead() registers the driver.
void setDataReader(DataReader reader);
// True once a reader is registered.
bool hasDataReader();

// How the end of a stopped read names a slip it did not reach, as messages about a slip name it.
QString slipPlace(const QString& path, qint32 slip);

// True while a read runs.
bool isReadRunning();

// Registers the driver as the reader of readDataFiles (the read commands and the batch run call it there).
void registerDataRead();

} // namespace dataimport

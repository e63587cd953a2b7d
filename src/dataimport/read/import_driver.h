#pragma once

#include "dataimport/read/counted_file.h"
#include "datafiles/read_layout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <exception>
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

// What a read did, for whoever started it to decide what that means to it (the batch run's exit status, the window's
// pages): the slips read, what it refused, the slips it read that did not print, and where a stop left it.
struct ReadOutcome {
    // The read ran to its end (also when it found nothing); false when a read was running already, or when a failure
    // ended it.
    bool ended = false;
    // The slips read: stored on the shelf and, where the read prints, handed to the print.
    qint32 read = 0;
    // What the read refused and said so: files not read (or not to their end), records and slips not read, links.
    qint32 refused = 0;
    // The slips read that the print did not print (it said why).
    qint32 notPrinted = 0;
    // The slips read that printed, where the read prints.
    qint32 printed() const { return read - notPrinted; }
    // The first slip that a stop (the stop button, or a stop signal of the batch run) left without a read, as messages
    // about a slip name it ("<file> の 3 件目の伝票"); empty when the read left none.
    QString firstNotReached;
    // The files read to their end and unchanged when the read was done with them, as they were counted: a caller that
    // prints the slips read after the read looks at them once more when it is done (counted_file.h).
    QList<CountedFile> filesReadWholeUnchanged;
    // Every file the read was done with, changed or not, as its count opened it (a file it could not open and one a
    // stop left are not among them): what the move of read files takes.
    QList<CountedFile> filesDone;
    // The failure that ended the read, for its caller to say (readDataFiles: where its report did not say it).
    std::exception_ptr failure;
};

// Reads the files `StrPara_FileName`, in that order, through `layout`, the data layout in force that whoever starts the
// read hands it (dataimport/layout_in_force.h) (`listed`: found by listing their folder, where a link at a file's name
// is not read). A file without records (empty, blank lines, lines skipped) is passed over. A file
// that cannot be opened or read, that is not Shift-JIS (a UTF-8 byte-order mark, bytes that are no Shift-JIS
// text), that holds a line longer than any layout reads, or whose records make no slip, is refused before any of
// its slips is built, with a message (exclamation icon) naming it; the other files are read all the same. So is every
// file when the layout reads no records (a file form or layout style no record source reads). A slip
// with a CSV line whose quote is never closed is neither stored nor printed, the file's other slips are; a file
// written by another program while it is read (its length or modification time changed since its count) is
// refused from the slip at which that shows on. A slip that does not print is named with the reason: a value its box
// would not keep, a record not as its layout says, its slip number in more than one place of the file, a footer's
// total that its lines do not add up to, a second footer or one the layout does not read, lines of two slip numbers
// under one key, no detail line (printing). Records of no mark of the layout, the layout's own title line and
// values read otherwise than the data gives them are said, and the slips print. Each of these messages names the
// file and the line or slip. The stop button, or a stop signal of the batch run, ends the read after the slip being
// built. While a read runs a second call does nothing and gives an outcome that did not end. A run-time failure ends
// the read: the report has said what it kept for the end, the shelf holds the slips read, and the outcome holds the
// failure.
ReadOutcome Fnc_ReadDataAndBuffSet(slipwindow::Form1& form, const datafiles::ReadLayout& layout,
                                   const QStringList& StrPara_FileName, bool listed, bool BlnPara_Print,
                                   ReadReport& report, SlipShelf& shelf);

// The read as the read commands and the batch run start it: printing as it reads, it is a print run (the slips read
// after a stop are stored, not printed). A run-time failure that ends it is the report's to say (the window's, in a
// box: the slips read so far stay), or is left in the outcome for the caller (the batch run's top says it), with what
// the read did until then.
ReadOutcome readDataFiles(slipwindow::Form1& form, const datafiles::ReadLayout& layout, const QStringList& files,
                          bool listed, bool print, ReadReport& report, SlipShelf& shelf);
// The reader readDataFiles calls: the driver, or a test's own in its place (none: the driver again).
using DataReader =
    std::function<ReadOutcome(slipwindow::Form1& form, const datafiles::ReadLayout& layout, const QStringList& files,
                              bool listed, bool print, ReadReport& report, SlipShelf& shelf)>;
void setDataReader(DataReader reader);

// How the end of a stopped read names a slip it did not reach, as messages about a slip name it.
QString slipPlace(const QString& path, qint32 slip);

// True while a read runs.
bool isReadRunning();

} // namespace dataimport

#pragma once

#include "datafiles/record_source.h"
#include "dataimport/read/counted_file.h"
#include "dataimport/read/read_report.h"
#include "dataimport/read/slip_builder.h"
#include "dataimport/read/slip_places.h"
#include "dataimport/read/slip_shelf.h"
#include "platform/io/files.h"
#include "platform/ui/application.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

namespace slipwindow {
class Form1;
}

// One data read of the import driver: each file read twice by its record source, once to count its slips and find
// where each slip number stands, then to build every slip on the window with the slip builder; each whole slip put on
// the shelf (and printed), each refusal and note handed to the report.
namespace dataimport {

class ReadRun {
public:
    // `listed`: the files were found by listing their folder (a link at a name is not read).
    ReadRun(slipwindow::Form1& form, bool listed, bool print, ReadReport& report, SlipShelf& shelf)
        : form_(form)
        , listed_(listed)
        , print_(print)
        , report_(report)
        , shelf_(shelf) {}

    // The layout the read was handed (the one in force when it started): its record source and the slip builder.
    void prepare(const datafiles::ReadLayout& layout);
    // False when the layout reads no slips (a file form or layout style no source reads).
    bool readsSlips() const { return source_ != nullptr; }
    // A file the layout cannot read, refused by name.
    void refuseUnread(const QString& path);

    // The stop button of the progress box, or the end of the batch run asked for by a signal.
    bool stopRequested() const;
    // The file being read is read no further (a stop ended the read).
    void closeFile() {
        if (source_)
            source_->close();
    }

    // Pass 1: the slips of a file. A file that is not Shift-JIS text, or holds a line no layout can read, is
    // refused here, before any of its slips is built or printed: 0 slips, with its message. So is a file whose
    // records make no slip under the layout (a layout of another style or with other marks than the data's).
    qint32 count(const QString& path);

    // Pass 2: every slip of the file built on the window and put on the shelf.
    void fill(const QString& path, qint16 fileNo, qint32 slipsOfFile);

    // The slips read so far (the index of the next), what the read has refused (files, records, slips, links), and
    // the slips read that did not print.
    qint32 slipsRead() const { return tally_.read; }
    qint32 refused() const { return tally_.refused; }
    qint32 notPrinted() const { return tally_.notPrinted; }

    // The stop button ended the read: how many slips it kept and, when it stopped inside a file's slips, how far
    // into that file.
    QString stoppedText() const;

    // The files read to their end that had not changed when the read looked at them once more, as they were counted:
    // for a caller that is done with them only later (a print of the slips read).
    const QList<CountedFile>& filesReadWholeUnchanged() const { return filesReadWholeUnchanged_; }
    // The files the read was done with, as their counts opened them: read to their end, or refused whole, changed or
    // not; not a file it could not open, nor one a stop left.
    const QList<CountedFile>& filesDone() const { return filesDone_; }

    // A failure ended the read: what was left of the file being read is said as such.
    void leftByFailure();

    // The slips of the file `path` that a stop inside its slips left without a read: the number of the first, 0 when
    // the stop did not come inside them.
    qint32 firstSlipLeftIn(const QString& path) const { return stoppedIn_.path == path ? stoppedIn_.at + 1 : 0; }

    ReadRun(const ReadRun&) = delete;
    ReadRun& operator=(const ReadRun&) = delete;

private:
    // What the read has done with the slips so far.
    struct Tally {
        qint32 read = 0;
        qint32 refused = 0;
        qint32 notPrinted = 0;
        qint32 mayHave = 0; // of those not printed, those a print server may have printed
    };

    // The count itself (count() notes the file as done with when it refuses it).
    qint32 countSlips(const QString& path);
    // A file the count found no slip in (`records`: the records it read), refused with what it holds instead.
    void refuseWithoutSlips(const QString& path, qint64 records);
    // The file as its count opened it is one the read is done with.
    void doneWith(const QString& path);
    // False when the file was not read to its end (refused, or a stop ended the read).
    bool fillSlips(const QString& path, qint16 fileNo, qint32 slipsOfFile);
    // What the fill of a file knows between its records: the file's place in the read and its slips as counted, and
    // what the records before told of the one after.
    struct Fill {
        qint16 fileNo = 0;
        qint32 slipsOfFile = 0;
        bool slipOpen = false;
        bool first = true;
        bool stopped = false;
        QString keyLost; // the record before, whose key NUL bytes took, as a sentence names it ("": none)
        std::optional<datafiles::Record> joinedBefore;   // the record before, where it holds more after its fields
        std::optional<datafiles::ShortLine> shortBefore; // the line before, where it ended before its fields
    };
    // A record of the fill: passed over, held before the first header, refused alone, or taken into the slip it
    // begins or goes on. False when the file is read no further (it changed since its count).
    bool takeRecord(const QString& path, datafiles::Record& record, Fill& fill);
    // A record where the records went off their places (datafiles::Record::misaligned): the slip open refused for it,
    // and the file from it on.
    void stopOffPlace(const QString& path, const datafiles::Record& record, Fill& fill);
    // A slip begins with `record`: the one open ended (and stored or refused), and what came before that may hold the
    // new one's first lines noted. False as takeRecord; a stop sets fill.stopped.
    bool beginSlip(const QString& path, const datafiles::Record& record, Fill& fill);
    // What stood before the slip beginning with `start` that may hold its first lines, or holds them (`split`: the
    // line before ended inside a value, and the slip is its rest).
    void noteLostStart(const datafiles::Record& start, const Fill& fill, const QString& split);
    // After the file's records: the records held before its first header said, a failed read or a stop said, the NUL
    // records it ends with placed, and its last slip ended. False when it was not read to its end.
    bool endRecords(const QString& path, const Fill& fill);
    // The file read to its end (the `fileNo`-th of the read) is looked at once more: a sender that paused longer than
    // the watch and went on while its slips were built and printed leaves more than the read counted, or another file
    // at its name. That is said, naming the slips counted and how many were printed or read (`before`: the tally when
    // the file's fill began); a file found unchanged is kept in filesReadWholeUnchanged for a caller that looks at it
    // again once it is done with its slips.
    void checkFileAfterRead(const QString& path, qint16 fileNo, const Tally& before);
    bool open(const QString& path, datafiles::Pass pass);
    // A run of NUL records before `next` (null: at the end of the file), `slipOpen` when a slip has begun: one that
    // stands in the slip or after it refuses it, and the slip after it where its first lines may stand there; the
    // others are said for the file (RecordSource::placeNulRun).
    void placeNulRun(const datafiles::NulRun& run, bool slipOpen, const datafiles::Record* next);
    // The lines or records the skip passed over that hold data, said for the file.
    void saySkippedData(const QString& path);
    // The slip on the window stored and, with printing on, printed; a refused slip is neither, and the next one takes
    // its place. False when the file has changed since it was counted: the slip is then neither stored nor printed,
    // the file is refused from it on and closed. `fileEnds`: the slip is the last of the file.
    bool endSlip(const QString& path, bool fileEnds);
    // A record outside any slip (before the first one begins) with a fault of its own: refused alone.
    void refuseRecord(const QString& path, const datafiles::Record& record);
    // The records before the file's first header that the source holds, refused in one message.
    void sayBeforeHeader(const QString& path);
    // The file refused by its count for `why`, or, where it changed since the count opened it, as changed while read;
    // it is closed.
    qint32 refuseCounted(const QString& path, const QString& why);
    // The file changed while read: refused from slip `slip` on.
    void refuseChanged(const QString& path, qint32 slip);
    // A file not read at all (nothing of it printed), by its count: 0 slips.
    qint32 refuseFile(const QString& path, const QString& why);

    // What the read says.
    void refuse(const QString& path, const QString& why);
    void refuseSlip(const QString& path, const Refusal& refusal);
    void note(const QString& path, const QString& what);

    slipwindow::Form1& form_;
    const bool listed_;
    const bool print_;
    ReadReport& report_;
    SlipShelf& shelf_;
    std::unique_ptr<datafiles::RecordSource> source_;
    SlipPlaces places_; // where the file's slips stand, by number
    std::optional<SlipBuilder> builder_;
    // The file being read: as its count opened it, whether its last slip ended so far was read (not refused), and what
    // stands before its next slip that may hold that slip's first lines ("": nothing).
    struct FileRead {
        platform::io::FileStamp countStamp;
        bool lastSlipRead = false;
        bool lastSlipMayHave = false; // ... or printed where the print server did not answer
        QString lostStart;
    } file_;
    QList<CountedFile> filesReadWholeUnchanged_;
    QList<CountedFile> filesDone_;
    platform::ui::LoopPace pace_;
    Tally tally_;
    QString reading_;      // the file being counted or filled
    bool filling_ = false; // its slips are being built
    struct StopPlace {
        QString path; // empty: the stop came between files or while counting
        qint32 at = 0;
        qint32 slips = 0;
    } stoppedIn_;
};

} // namespace dataimport

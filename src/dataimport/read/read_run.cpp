#include "dataimport/read/read_run.h"

#include "datafiles/read_texts.h"
#include "platform/io/settle.h"
#include "platform/process/stop_signals.h"
#include "platform/text/escape.h"
#include "slipmodel/item_positions.h"

#include <algorithm>
#include <utility>

namespace dataimport {

void ReadRun::prepare(const datafiles::ReadLayout& layout) {
    // Where each item lies in a stored slip, for the check of its numbers against the form.
    slipmodel::Fnc_SetDenpyouDataPos();
    source_ = datafiles::RecordSource::of(layout);
    if (!source_)
        return;
    builder_.emplace(form_, *source_, places_);
    builder_->prepare();
}

void ReadRun::refuseUnread(const QString& path) {
    refuseFile(path, datafiles::texts::layoutReadsNoRecords());
}

bool ReadRun::stopRequested() const {
    return (builder_ && builder_->stopPressed()) || platform::process::stopSignalled();
}

qint32 ReadRun::count(const QString& path) {
    countStamp_ = {};
    const qint32 slips = countSlips(path);
    // A file the count refused whole (or found empty) is done with, unless a stop ended the count.
    if (slips <= 0 && !stopRequested())
        doneWith(path);
    return slips;
}

void ReadRun::doneWith(const QString& path) {
    // A file that could not be opened has no stamp to be taken by.
    if (countStamp_ == platform::io::FileStamp{})
        return;
    CountedFile file;
    file.path = path;
    file.stamp = countStamp_;
    filesDone_ << file;
}

qint32 ReadRun::countSlips(const QString& path) {
    places_.beginFile(path);
    reading_ = path;
    filling_ = false;
    // Records are not told apart without the layout's marks.
    if (!source_->marksFault().isEmpty())
        return refuseFile(path, datafiles::texts::marksUnread(source_->marksFault()));
    if (!open(path, datafiles::Pass::Count)) {
        report_.fileNotRead(path);
        return 0;
    }
    countStamp_ = source_->openedStamp();
    // A file another program is still writing may end anywhere, inside its last field too, where nothing in it can
    // tell: it is read once it has stood unchanged for a while, by the one rule of every road (platform/io/settle.h).
    switch (platform::io::settle(
        countStamp_, [this] { return std::optional(source_->currentStamp()); }, [this] { return stopRequested(); })) {
    case platform::io::Settled::Whole:
        break;
    case platform::io::Settled::Stopped:
        source_->close();
        return 0;
    case platform::io::Settled::StillWritten:
        source_->close();
        return refuseFile(path, datafiles::texts::stillBeingWritten(platform::io::SettleTimeMs));
    }
    if (source_->hasUtf8Bom()) {
        return refuseCounted(path, datafiles::texts::utf8ByteOrderMark());
    }
    qint32 slips = 0;
    qint64 records = 0;
    bool slipOpen = false;
    datafiles::Record record;
    while (source_->next(record)) {
        ++records;
        if (!source_->isText(record)) {
            return refuseCounted(path, datafiles::texts::notShiftJis(source_->recordName(record.at)));
        }
        if (records == 1 && source_->isTitleLine(record))
            continue;
        // A line whose quote is never closed counts as any other here; the fill refuses its slip.
        source_->classify(record, datafiles::Pass::Count);
        if (record.role != datafiles::Role::Start) {
            if (slipOpen && (record.role == datafiles::Role::Detail || record.role == datafiles::Role::Footer))
                places_.recordOfSlip(record.at);
            continue;
        }
        if (slipOpen) {
            ++slips;
            if (pace_.due()) {
                report_.progress(datafiles::texts::progressCounting(slips));
                platform::ui::app().doEvents();
            }
            // The stop button and a stop signal end even the count: nothing of the file is read then.
            if (stopRequested())
                break;
        }
        slipOpen = true;
        places_.slipBegins(source_->countedNumber(record), record.at, source_->slipKey(record));
    }
    // A file that changed while it was counted is said as changed, whatever the count made of it then.
    if (source_->currentStamp() != countStamp_)
        return refuseCounted(path, datafiles::texts::changedWhileRead(1));
    if (const QString why = source_->readFault(); !why.isEmpty())
        return refuseFile(path, why);
    if (slipOpen)
        ++slips;
    // The fill reads a file with slips again at once: it stays open for that.
    if (slips == 0) {
        // Blank lines, or lines the layout skips, are no data; records that make no slip are data read wrongly;
        // records of NUL bytes are data not yet written. Either way no slip of the file is printed, which the batch
        // run's status must tell as well (a night's file that came empty would otherwise be filed as printed).
        if (records > 0)
            refuseCounted(path, datafiles::texts::noSlipsForLayout());
        else if (const datafiles::NulRun& nul = source_->nulAtEnd(); !nul.empty())
            refuseCounted(path, datafiles::texts::onlyNulRecords(source_->nulRunName(nul)));
        else if (const QString skipped = source_->everyLineSkipped(); !skipped.isEmpty())
            refuseCounted(path, skipped);
        else if (!stopRequested())
            refuseCounted(path, datafiles::texts::noSlips());
        else
            source_->close();
    } else if (!stopRequested()) {
        report_.fileCounted(path, slips);
    }
    return slips;
}

qint32 ReadRun::refuseCounted(const QString& path, const QString& why) {
    // A file cut or written while its count read it may end inside a character or hold no whole slip: what it shows
    // then is its change, not its data.
    const bool changed = source_->currentStamp() != countStamp_;
    source_->close();
    return refuseFile(path, changed ? datafiles::texts::changedWhileRead(1) : why);
}

void ReadRun::fill(const QString& path, qint16 fileNo, qint32 slipsOfFile) {
    filling_ = true;
    const Tally before = tally_;
    const bool readToItsEnd = fillSlips(path, fileNo, slipsOfFile);
    saySkippedData(path);
    if (const QString passed = source_->passedOverNote(); !passed.isEmpty())
        note(path, passed);
    // A run where a slip may have stood may hold a slip that was lost: the file is not all printed.
    for (const datafiles::NulRun& run : source_->nulRunsWhereSlipsMayStand())
        report_.recordNotRead(path, source_->recordsAreLines(), run.first);
    if (const QString nulRuns = source_->nulRunsRefusal(); !nulRuns.isEmpty())
        refuse(path, nulRuns);
    if (const QString nulRuns = source_->nulRunsNote(); !nulRuns.isEmpty())
        note(path, nulRuns);
    if (const QString padding = source_->paddingNote(); !padding.isEmpty())
        note(path, padding);
    if (readToItsEnd)
        checkFileAfterRead(path, fileNo, before);
    source_->close();
    places_.fileRead();
    // A stop inside its slips left the rest of the file unread.
    if (stoppedIn_.path != path)
        doneWith(path);
    reading_.clear();
}

void ReadRun::leftByFailure() {
    if (!reading_.isEmpty())
        report_.fileLeft(reading_, filling_ && builder_ ? builder_->slipsOfFile() + 1 : 1,
                         platform::process::UnreadCause::Failed, false);
}

QString ReadRun::stoppedText() const {
    // The file on a line of its own, as every message about a file names it.
    if (stoppedIn_.path.isEmpty())
        return datafiles::texts::readStopped(tally_.read);
    return datafiles::texts::readStoppedIn(tally_.read, stoppedIn_.slips, stoppedIn_.at,
                                           platform::text::escapeControls(stoppedIn_.path));
}

bool ReadRun::fillSlips(const QString& path, qint16 fileNo, qint32 slipsOfFile) {
    if (!open(path, datafiles::Pass::Fill)) {
        report_.fileLeft(path, 1, platform::process::UnreadCause::Failed, false);
        return false;
    }
    SlipBuilder& builder = *builder_;
    builder.beginFile(path);
    lastSlipRead_ = false;
    lostStart_.clear();
    // The slips were counted in the file as the count found it; written since, it holds others.
    if (source_->openedStamp() != countStamp_) {
        refuseChanged(path, 1);
        return false;
    }
    bool slipOpen = false;
    bool first = true;
    bool stopped = false;
    datafiles::Record record;
    QString keyLost; // the record before, whose key NUL bytes took, as a sentence names it ("": none)
    std::optional<datafiles::Record> joinedBefore;   // the record before, where it holds more after its fields
    std::optional<datafiles::ShortLine> shortBefore; // the line before, where it ended before its fields
    while (source_->next(record)) {
        if (std::exchange(first, false) && source_->isTitleLine(record)) {
            placeNulRun(record.nulBefore, false, &record);
            note(path, datafiles::texts::titleLine(source_->recordName(record.at), record.at));
            continue;
        }
        // A file read while another program still writes it may end inside a line (the record says so).
        source_->classify(record, datafiles::Pass::Fill);
        // NUL records before it stand in the slip it goes on with, or where a slip may have stood.
        placeNulRun(record.nulBefore, slipOpen, &record);
        // A title record before the first header or a trailer after the last record of a mark is passed over, and
        // said once for the file; one that is no whole record is not.
        if (source_->passesOver(record))
            continue;
        if (record.role == datafiles::Role::Start) {
            // The records before the file's first header are said before its first slip, in one message.
            sayBeforeHeader(path);
            // A line break inside an unquoted field of the line before cut it in two: what seems to begin a slip is
            // its rest.
            const QString split = shortBefore && slipOpen ? source_->splitLineWords(*shortBefore, record) : QString();
            if (!split.isEmpty())
                builder.noteSplitLine(shortBefore->at, split);
            if (slipOpen) {
                if (!endSlip(path, false))
                    return false;
                if (pace_.due()) {
                    report_.progress(datafiles::texts::progressReading(tally_.read, slipsOfFile));
                    platform::ui::app().doEvents();
                }
                slipOpen = false;
                if ((stopped = stopRequested())) {
                    stoppedIn_ = {path, builder.slipsOfFile(), slipsOfFile};
                    break;
                }
            }
            builder.begin(record, fileNo);
            slipOpen = true;
            // Its first lines may stand in what came before it: NUL records, a record whose key NUL bytes took, or
            // the lines the layout skips.
            if (!keyLost.isEmpty())
                lostStart_ = keyLost;
            if (!lostStart_.isEmpty())
                builder.noteLostStart(std::exchange(lostStart_, QString()), SlipBuilder::LostStart::MayHoldLines);
            if (const QString skipped = source_->skippedLinesOf(record); !skipped.isEmpty())
                builder.noteLostStart(skipped, SlipBuilder::LostStart::HoldsLines);
            if (joinedBefore)
                if (const QString joined = source_->joinedLineOf(*joinedBefore, record); !joined.isEmpty())
                    builder.noteLostStart(joined, SlipBuilder::LostStart::HoldsLines);
            if (!split.isEmpty())
                builder.noteLostStart(datafiles::texts::recordSentence(source_->recordName(shortBefore->at), split),
                                      SlipBuilder::LostStart::RestOfLine);
        }
        shortBefore = source_->shortLine(record);
        keyLost = record.slipUnread && record.nulFrom > 0
                      ? datafiles::texts::nulKeySentence(source_->recordName(record.at), source_->recordFault(record))
                      : QString();
        if (record.moreKey.isEmpty())
            joinedBefore.reset();
        else
            joinedBefore = record;
        if (slipOpen)
            builder.take(record);
        else if (source_->holdsBeforeHeader(record))
            // Said in one message later; the run's account names each record now, none of them printed.
            report_.recordNotRead(path, source_->recordsAreLines(), record.at);
        else
            refuseRecord(path, record);
    }
    sayBeforeHeader(path);
    // A slip cut short by a failed read is not stored or printed.
    if (const QString why = source_->readFault(); !why.isEmpty()) {
        refuse(path, why);
        report_.fileLeft(path, builder.slipsOfFile() + 1, platform::process::UnreadCause::Failed, false);
        return false;
    }
    // A stop leaves the file where it came; its place is said.
    if (stopped)
        return false;
    placeNulRun(source_->nulAtEnd(), slipOpen, nullptr);
    // The last slip is whole only when the file has not grown meanwhile: a line being appended may end in the middle
    // of a number.
    return !slipOpen || endSlip(path, true);
}

void ReadRun::checkFileAfterRead(const QString& path, qint16 fileNo, const Tally& before) {
    const SlipBuilder& builder = *builder_;
    const CountedFile file{.path = path,
                           .stamp = countStamp_,
                           .slips = builder.slipsOfFile(),
                           .lastSlip = builder.lastSlipName(),
                           .lastMayGoOn = lastSlipRead_ && !builder.endsAtFooter(),
                           .fileNo = fileNo};
    if (!changedSinceCount(file, source_->currentStamp())) {
        filesReadWholeUnchanged_ << file;
        return;
    }
    refuse(path, changedText(file, print_, (tally_.read - before.read) - (tally_.notPrinted - before.notPrinted)));
    report_.fileLeft(path, file.slips + 1, platform::process::UnreadCause::Changed, file.lastMayGoOn);
}

void ReadRun::saySkippedData(const QString& path) {
    const datafiles::SkippedData skipped = source_->skippedData();
    if (skipped.text.isEmpty())
        return;
    for (const qint64 at : skipped.records)
        report_.recordNotRead(path, source_->recordsAreLines(), at);
    refuse(path, skipped.text);
}

void ReadRun::placeNulRun(const datafiles::NulRun& run, bool slipOpen, const datafiles::Record* next) {
    if (run.empty())
        return;
    SlipBuilder& builder = *builder_;
    // A slip that its footer has ended takes nothing after it.
    const QString name = source_->nulRunName(run);
    switch (source_->placeNulRun(run, slipOpen && !builder.endedByFooter(), next)) {
    case datafiles::NulPlace::InSlip:
        builder.noteNulRun(name, run.first, SlipBuilder::NulSide::Inside);
        break;
    case datafiles::NulPlace::AfterSlip:
        builder.noteNulRun(name, run.first, SlipBuilder::NulSide::ToFileEnd);
        break;
    case datafiles::NulPlace::EndsSlip:
        builder.noteNulRun(name, run.first, SlipBuilder::NulSide::After);
        if (source_->headerCarriesFooter() && next->role == datafiles::Role::Start)
            lostStart_ = datafiles::texts::nulRunSentence(name, false);
        break;
    case datafiles::NulPlace::BeginsSlip:
        lostStart_ = datafiles::texts::nulRunSentence(name, false);
        break;
    case datafiles::NulPlace::Between:
    case datafiles::NulPlace::NoRoomForSlip:
        break;
    }
}

bool ReadRun::open(const QString& path, datafiles::Pass pass) {
    QString why;
    switch (source_->open(path, pass, listed_, why)) {
    case datafiles::RecordSource::Opened::Yes:
        return true;
    case datafiles::RecordSource::Opened::Link:
        // Said as the listing says the links it leaves out (in the batch run a line, and the run ends with status 1).
        ++tally_.refused;
        report_.linkRefused(path);
        return false;
    case datafiles::RecordSource::Opened::Refused:
        if (!why.isEmpty())
            refuse(path, why);
        return false;
    }
    return false;
}

bool ReadRun::endSlip(const QString& path, bool fileEnds) {
    SlipBuilder& builder = *builder_;
    lastSlipRead_ = false;
    if (std::optional<Refusal> refused = builder.end()) {
        // Cut off only where nothing of the file comes after it.
        refused->cut = refused->cut && fileEnds;
        refuseSlip(path, *refused);
        return true;
    }
    // A slip without lines prints nothing but the print's own complaint: refused where it is printed (or will be).
    if ((print_ || !shelf_.takesSlipsWithoutLines()) && !builder.hasLines()) {
        refuseSlip(path, builder.withoutLines());
        return true;
    }
    if (source_->currentStamp() != countStamp_) {
        refuseChanged(path, std::max(builder.slipsOfFile(), 1));
        return false;
    }
    std::vector<ReadValueNote> blankLines;
    if (const std::optional<Refusal> refused = builder.fillBlankLines(blankLines)) {
        refuseSlip(path, *refused);
        return true;
    }
    // A refused slip's stored copy is overwritten by the next slip.
    if (const std::optional<Refusal> refused = builder.store(shelf_, tally_.read)) {
        refuseSlip(path, *refused);
        return true;
    }
    if ((print_ || !shelf_.takesSlipsWithoutLines()) && shelf_.slot(tally_.read).MeisaiCount <= 0) {
        refuseSlip(path, builder.withoutLines());
        return true;
    }
    for (const QString& said : builder.notes(blankLines))
        note(path, said);
    places_.slipRead(builder.number());
    if (print_) {
        using platform::process::SlipFate;
        report_.slipGone(path, builder.slipsOfFile(), SlipFate::Printing, builder.number());
        const bool printed = builder.print();
        const SlipFate fate = printed                         ? SlipFate::Printed
                              : builder.printMayHavePrinted() ? SlipFate::MayHavePrinted
                                                              : SlipFate::NotPrinted;
        report_.slipGone(path, builder.slipsOfFile(), fate, builder.number());
        if (!printed)
            ++tally_.notPrinted;
        else
            lastSlipRead_ = true;
    } else {
        lastSlipRead_ = true;
    }
    ++tally_.read;
    return true;
}

void ReadRun::refuseRecord(const QString& path, const datafiles::Record& record) {
    const QString name = source_->recordName(record.at);
    // A line whose quote is never closed before any slip is refused alone, as is a record that is not what its
    // layout makes of it.
    report_.recordNotRead(path, source_->recordsAreLines(), record.at);
    if (record.quoteOpen) {
        refuse(path, datafiles::texts::quoteOpenLine(name));
        return;
    }
    refuse(path, datafiles::texts::recordNotRead(name, source_->recordFault(record)));
}

void ReadRun::sayBeforeHeader(const QString& path) {
    if (const QString why = source_->beforeHeaderRefusal(); !why.isEmpty())
        refuse(path, why);
}

void ReadRun::refuseChanged(const QString& path, qint32 slip) {
    source_->close();
    refuse(path, datafiles::texts::changedWhileRead(slip));
    report_.fileLeft(path, slip, platform::process::UnreadCause::Changed, false);
}

qint32 ReadRun::refuseFile(const QString& path, const QString& why) {
    refuse(path, why);
    report_.fileNotRead(path);
    return 0;
}

void ReadRun::refuse(const QString& path, const QString& why) {
    ++tally_.refused;
    report_.fileRefused(path, why);
}

void ReadRun::refuseSlip(const QString& path, const Refusal& refusal) {
    ++tally_.refused;
    report_.slipGone(path, builder_->slipsOfFile(),
                     refusal.cut ? platform::process::SlipFate::Cut : platform::process::SlipFate::Refused,
                     builder_->number());
    report_.slipRefused(path, refusal.text, refusal.ofValue);
}

void ReadRun::note(const QString& path, const QString& what) {
    report_.noted(path, what);
}

} // namespace dataimport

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
    file_.countStamp = {};
    const qint32 slips = countSlips(path);
    // A file the count refused whole (or found empty) is done with, unless a stop ended the count.
    if (slips <= 0 && !stopRequested())
        doneWith(path);
    return slips;
}

void ReadRun::doneWith(const QString& path) {
    // A file that could not be opened has no stamp to be taken by.
    if (file_.countStamp == platform::io::FileStamp{})
        return;
    CountedFile file;
    file.path = path;
    file.stamp = file_.countStamp;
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
    file_.countStamp = source_->openedStamp();
    // A file another program is still writing may end anywhere, inside its last field too, where nothing in it can
    // tell: it is read once it has stood unchanged for a while, by the one rule of every road (platform/io/settle.h).
    switch (platform::io::settle(
        file_.countStamp, [this] { return std::optional(source_->currentStamp()); },
        [this] { return stopRequested(); })) {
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
    // The records of other than ASCII, and the first of them: where every one is UTF-8, so is the file.
    qint64 notAscii = 0;
    qint64 firstUtf8 = 0;
    datafiles::Record record;
    while (source_->next(record)) {
        ++records;
        if (!source_->isText(record)) {
            return refuseCounted(path, datafiles::texts::notShiftJis(source_->recordName(record.at)));
        }
        if (std::any_of(record.bytes.cbegin(), record.bytes.cend(), [](char c) { return c & 0x80; })) {
            firstUtf8 = !record.utf8 ? -1 : notAscii == 0 ? record.at : firstUtf8;
            ++notAscii;
        }
        if (records == 1 && source_->isTitleLine(record))
            continue;
        // A line whose quote is never closed counts as any other here; the fill refuses its slip.
        source_->classify(record, datafiles::Pass::Count);
        // Where records went off their places nothing is told from them: the slip they stand in is the last counted.
        if (record.misaligned) {
            if (!slipOpen)
                return refuseCounted(path, datafiles::texts::recordsOffFrom(source_->recordName(record.at)));
            break;
        }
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
    if (source_->currentStamp() != file_.countStamp)
        return refuseCounted(path, datafiles::texts::changedWhileRead(1));
    if (const QString why = source_->readFault(); !why.isEmpty())
        return refuseFile(path, why);
    // reading.md 5.26: a file of UTF-8 text is not read as the Shift-JIS its bytes happen to make.
    if (firstUtf8 > 0)
        return refuseCounted(path, datafiles::texts::utf8File(source_->recordName(firstUtf8)));
    if (slipOpen)
        ++slips;
    // The fill reads a file with slips again at once: it stays open for that.
    if (slips == 0)
        refuseWithoutSlips(path, records);
    else if (!stopRequested())
        report_.fileCounted(path, slips);
    return slips;
}

void ReadRun::refuseWithoutSlips(const QString& path, qint64 records) {
    // Blank lines, or lines the layout skips, are no data; records that make no slip are data read wrongly; records of
    // NUL bytes are data not yet written. Either way no slip of the file is printed, which the batch run's status must
    // tell as well (a night's file that came empty would otherwise be filed as printed).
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
}

qint32 ReadRun::refuseCounted(const QString& path, const QString& why) {
    // A file cut or written while its count read it may end inside a character or hold no whole slip: what it shows
    // then is its change, not its data.
    const bool changed = source_->currentStamp() != file_.countStamp;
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
    builder_->beginFile(path);
    file_.lastSlipRead = false;
    file_.lostStart.clear();
    // The slips were counted in the file as the count found it; written since, it holds others.
    if (source_->openedStamp() != file_.countStamp) {
        refuseChanged(path, 1);
        return false;
    }
    Fill fill;
    fill.fileNo = fileNo;
    fill.slipsOfFile = slipsOfFile;
    datafiles::Record record;
    while (source_->next(record)) {
        if (!takeRecord(path, record, fill))
            return false;
        if (fill.stopped)
            break;
    }
    return endRecords(path, fill);
}

bool ReadRun::takeRecord(const QString& path, datafiles::Record& record, Fill& fill) {
    if (std::exchange(fill.first, false) && source_->isTitleLine(record)) {
        placeNulRun(record.nulBefore, false, &record);
        note(path, datafiles::texts::titleLine(source_->recordName(record.at), record.at));
        return true;
    }
    // A file read while another program still writes it may end inside a line (the record says so).
    source_->classify(record, datafiles::Pass::Fill);
    if (record.misaligned) {
        stopOffPlace(path, record, fill);
        return false;
    }
    // NUL records before it stand in the slip it goes on with, or where a slip may have stood.
    placeNulRun(record.nulBefore, fill.slipOpen, &record);
    // A title record before the first header or a trailer after the last record of a mark is passed over, and
    // said once for the file; one that is no whole record is not.
    if (source_->passesOver(record))
        return true;
    if (record.role == datafiles::Role::Start && !beginSlip(path, record, fill))
        return false;
    if (fill.stopped)
        return true;
    fill.shortBefore = record.reach.shortLine;
    fill.keyLost =
        (record.slipUnread && (record.nulFrom > 0 || datafiles::RecordSource::lineRest(record))) || record.keyAstray
            ? datafiles::texts::nulKeySentence(source_->recordName(record.at),
                                               source_->recordFault(record).value_or(QString()))
            : QString();
    if (record.moreKey.isEmpty())
        fill.joinedBefore.reset();
    else
        fill.joinedBefore = record;
    if (fill.slipOpen)
        builder_->take(record);
    else if (source_->holdsBeforeHeader(record))
        // Said in one message later; the run's account names each record now, none of them printed.
        report_.recordNotRead(path, source_->recordsAreLines(), record.at);
    else
        refuseRecord(path, record);
    return true;
}

void ReadRun::stopOffPlace(const QString& path, const datafiles::Record& record, Fill& fill) {
    // The slip it stands in is refused for it, and nothing after it is read.
    if (fill.slipOpen) {
        builder_->take(record);
        endSlip(path, false);
        fill.slipOpen = false;
    } else {
        report_.recordNotRead(path, source_->recordsAreLines(), record.at);
    }
    refuse(path, datafiles::texts::recordsOffFrom(source_->recordName(record.at)));
    report_.fileLeft(path, builder_->slipsOfFile() + 1, platform::process::UnreadCause::Failed, false);
}

bool ReadRun::beginSlip(const QString& path, const datafiles::Record& record, Fill& fill) {
    SlipBuilder& builder = *builder_;
    // The records before the file's first header are said before its first slip, in one message.
    sayBeforeHeader(path);
    // A line break inside an unquoted field of the line before cut it in two: what seems to begin a slip is its rest.
    const QString split =
        fill.shortBefore && fill.slipOpen ? source_->splitLineWords(*fill.shortBefore, record) : QString();
    if (!split.isEmpty())
        builder.noteSplitLine(fill.shortBefore->at, split);
    if (fill.slipOpen) {
        if (!endSlip(path, false))
            return false;
        if (pace_.due()) {
            report_.progress(datafiles::texts::progressReading(tally_.read, fill.slipsOfFile));
            platform::ui::app().doEvents();
        }
        fill.slipOpen = false;
        if ((fill.stopped = stopRequested())) {
            stoppedIn_ = {path, builder.slipsOfFile(), fill.slipsOfFile};
            return true;
        }
    }
    builder.begin(record, fill.fileNo);
    fill.slipOpen = true;
    noteLostStart(record, fill, split);
    return true;
}

void ReadRun::noteLostStart(const datafiles::Record& start, const Fill& fill, const QString& split) {
    SlipBuilder& builder = *builder_;
    // Its first lines may stand in what came before it: NUL records, a record whose key NUL bytes took, or the lines
    // the layout skips.
    if (!fill.keyLost.isEmpty())
        file_.lostStart = fill.keyLost;
    if (!file_.lostStart.isEmpty())
        builder.noteLostStart(std::exchange(file_.lostStart, QString()), SlipBuilder::LostStart::MayHoldLines);
    if (const QString skipped = source_->skippedLinesOf(start); !skipped.isEmpty())
        builder.noteLostStart(skipped, SlipBuilder::LostStart::HoldsLines);
    if (fill.joinedBefore)
        if (const QString joined = source_->joinedLineOf(*fill.joinedBefore, start); !joined.isEmpty())
            builder.noteLostStart(joined, SlipBuilder::LostStart::HoldsLines);
    if (!split.isEmpty())
        builder.noteLostStart(datafiles::texts::recordSentence(source_->recordName(fill.shortBefore->at), split),
                              SlipBuilder::LostStart::RestOfLine);
}

bool ReadRun::endRecords(const QString& path, const Fill& fill) {
    SlipBuilder& builder = *builder_;
    sayBeforeHeader(path);
    // A slip cut short by a failed read is not stored or printed.
    if (const QString why = source_->readFault(); !why.isEmpty()) {
        refuse(path, why);
        report_.fileLeft(path, builder.slipsOfFile() + 1, platform::process::UnreadCause::Failed, false);
        return false;
    }
    // A stop leaves the file where it came; its place is said.
    if (fill.stopped)
        return false;
    placeNulRun(source_->nulAtEnd(), fill.slipOpen, nullptr);
    // The last slip is whole only when the file has not grown meanwhile: a line being appended may end in the middle
    // of a number.
    return !fill.slipOpen || endSlip(path, true);
}

void ReadRun::checkFileAfterRead(const QString& path, qint16 fileNo, const Tally& before) {
    const SlipBuilder& builder = *builder_;
    const CountedFile file{.path = path,
                           .stamp = file_.countStamp,
                           .slips = builder.slipsOfFile(),
                           .lastSlip = builder.lastSlipName(),
                           .lastMayGoOn = (file_.lastSlipRead || file_.lastSlipMayHave) && !builder.endsAtFooter(),
                           .lastMayHave = file_.lastSlipMayHave,
                           .fileNo = fileNo};
    if (!changedSinceCount(file, source_->currentStamp())) {
        filesReadWholeUnchanged_ << file;
        return;
    }
    refuse(path, changedText(file, print_, (tally_.read - before.read) - (tally_.notPrinted - before.notPrinted),
                             tally_.mayHave - before.mayHave));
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
            file_.lostStart = datafiles::texts::nulRunSentence(name, false);
        break;
    case datafiles::NulPlace::BeginsSlip:
        file_.lostStart = datafiles::texts::nulRunSentence(name, false);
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
    file_.lastSlipRead = file_.lastSlipMayHave = false;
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
    if (source_->currentStamp() != file_.countStamp) {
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
    shelf_.placed(tally_.read, builder.slipsOfFile(), builder.number());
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
            file_.lastSlipRead = true;
        if (fate == SlipFate::MayHavePrinted) {
            ++tally_.mayHave;
            file_.lastSlipMayHave = true;
        }
    } else {
        file_.lastSlipRead = true;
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
    refuse(path, datafiles::texts::recordNotRead(name, source_->recordFault(record).value_or(QString())));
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

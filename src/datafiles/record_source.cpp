#include "datafiles/record_source.h"

#include "common/text/sjis_text.h"
#include "datafiles/data_reader.h"
#include "datafiles/item_box_map.h"
#include "datafiles/read_texts.h"
#include "datafiles/record_source_csv.h"
#include "datafiles/record_source_fixed.h"
#include "platform/fs/system_fault.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/tables/layout_item_names.h"
#include "slipmodel/tables/slip_catalogue_tables.h"
#include "slipmodel/tables/std_layouts.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace datafiles {

namespace vb = platform::vb;
using namespace Qt::StringLiterals;

namespace {

// The words of an open refused with the run-time error `error`, for the cause (errno, or the file layer's) the open
// met, where it is known: a FIFO or a folder at the name is said as what it is.
QString openFailureText(int error, int cause) {
    switch (error) {
    case vb::ErrFileNotFound:
    case vb::ErrPathNotFound:
        return texts::fileNotFound();
    case vb::ErrPermissionDenied:
        return texts::fileInUse();
    case vb::ErrPathFileAccess:
        return cause != 0 ? texts::fileNotOpenedFor(platform::fs::readRefusalText(cause)) : texts::fileNotOpened();
    default:
        return texts::fileNotOpenedOther();
    }
}

// How many entries a list of records names; the others are counted.
constexpr std::size_t Listed = 10;

// The first ten entries joined, and how many more there are: a file of thousands of such records is said in a line.
QString listedEntries(std::size_t count, const std::function<QString(std::size_t)>& entry) {
    QString list;
    for (std::size_t i = 0; i < std::min(count, Listed); ++i)
        list += (i > 0 ? u"、"_s : QString()) + entry(i);
    if (count > Listed)
        list += texts::passedOverMore(qsizetype(count - Listed));
    return list;
}

} // namespace

// ---- Record marks ----

QString RecordMarks::read(const ReadLayout& layout, bool fixedWidth) {
    fixedWidth_ = fixedWidth;
    slipmodel::LayOutNumbering n;
    if (!slipmodel::layOutNumbering(layout.kind, n))
        return QString();
    try {
        const slipmodel::DataLayOutItemList& list = layout.items(1);
        const auto markText = [&list](int item) {
            return common::Fnc_StrNullCut(list.Items[item].FixValue.text(), common::TrimBoth);
        };
        header_ = markText(0);
        detail_ = markText(n.meisaiCheck);
        footer_ = markText(n.footerCheck);
    } catch (const std::exception& fault) {
        return vb::causeOf(fault);
    }
    return QString();
}

namespace {

// A mark as its near misses read: NUL bytes as blanks, full-width letters, digits and blanks as half-width (and
// half-width katakana as full-width), no blanks around it or inside it, letters of either case alike.
QString nearMissForm(const QString& mark) {
    QString form = QString(mark).replace(QChar(u'\0'), QChar(u' ')).normalized(QString::NormalizationForm_KC);
    form.removeIf([](QChar c) { return c.isSpace(); });
    return form.toCaseFolded();
}

// How near a miss of one of the layout's marks, `known`, a mark is, in their near-miss forms: the same (Same); its
// beginning alone (cut short, or a full-width Ｍ, which takes the two bytes of a fixed-length MD), without its first
// character, or with one character of the layout's marks (`markCharacters`) in place of one of its own (OneOff); or
// none. In a field of the layout mark's bytes the mark is read within them: the layout cuts it by characters, and a
// double-byte character takes in the next field's. A mark that holds a character none of the layout's marks holds is
// no near miss but where it is cut short: it is a sender's own (a trailer's TR, XX, ED, END).
enum class Miss { None, OneOff, Same };

Miss nearMiss(const QString& mark, const QString& known, bool fixedWidth, const QString& markCharacters) {
    const QString form = nearMissForm(fixedWidth ? platform::text::leftB(mark, platform::text::lenB(known)) : mark);
    const QString own = nearMissForm(known);
    if (form.isEmpty() || own.isEmpty())
        return Miss::None;
    if (form == own)
        return Miss::Same;
    if (own.startsWith(form) || (form.size() == own.size() - 1 && own.endsWith(form)))
        return Miss::OneOff;
    if (form.size() != own.size())
        return Miss::None;
    qsizetype differ = -1;
    for (qsizetype i = 0; i < form.size(); ++i) {
        if (form[i] == own[i])
            continue;
        if (differ >= 0)
            return Miss::None;
        differ = i;
    }
    return markCharacters.contains(form[differ]) ? Miss::OneOff : Miss::None;
}

} // namespace

Role RecordMarks::roleOf(const QString& mark, bool& mistyped) const {
    mistyped = false;
    for (const auto& [known, role] :
         {std::pair{&header_, Role::Start}, std::pair{&detail_, Role::Detail}, std::pair{&footer_, Role::Footer}}) {
        if (mark == *known)
            return role;
    }
    // The nearest miss. One as near of more than one mark (`D`, a byte lost from HD, MD and FD alike) is taken for a
    // detail or a footer before a header: the slip it falls in is then refused with it, rather than printed without it.
    const QString characters = nearMissForm(header_ + detail_ + footer_);
    Miss nearest = Miss::None;
    Role role = Role::PassedOver;
    for (const auto& [known, itsRole] :
         {std::pair{&detail_, Role::Detail}, std::pair{&footer_, Role::Footer}, std::pair{&header_, Role::Start}}) {
        if (const Miss miss = nearMiss(mark, *known, fixedWidth_, characters); miss > nearest) {
            nearest = miss;
            role = itsRole;
        }
    }
    mistyped = nearest != Miss::None;
    return role;
}

void RecordMarks::classify(Record& found, Pass pass) {
    const QString& mark = found.mark;
    const qint64 at = found.at;
    found.role = roleOf(mark, found.mistyped);
    if (found.role != Role::PassedOver) {
        // The count finds where the file's records of a mark begin and end, mistyped ones included.
        if (pass == Pass::Count) {
            if (firstHeader_ == 0 && found.role == Role::Start)
                firstHeader_ = at;
            last_ = at;
        }
        found.detailLine = found.role == Role::Detail;
        return;
    }
    // A record of no mark between the file's first header and its last record of a mark stands among the slips'
    // records: a header or a detail whose mark was lost, which belongs to the slip it stands in. After the slips, a
    // record whose mark is lost altogether (empty, or blanks) is as near a miss as a mark mistyped: a detail of the
    // last slip, which it refuses; a mark like none of the layout's is a trailer's.
    if (pass == Pass::Fill && firstHeader_ > 0 && at > firstHeader_ && (at < last_ || nearMissForm(mark).isEmpty()))
        found.role = Role::Stray;
}

QString RecordMarks::markFault(const QString& mark) const {
    return texts::markUnknown(platform::text::valueInMessage(mark), header_, detail_, footer_);
}

QString RecordMarks::beforeHeaderText(bool details, bool footers) const {
    return texts::beforeFirstHeader(header_, details, footers);
}

QString RecordMarks::passedOverNote(bool records, const std::function<QString(qint64)>& nameOf) {
    if (passedOver_.empty())
        return QString();
    const QString list = listedEntries(passedOver_.size(), [&](std::size_t i) {
        return texts::passedOverEntry(nameOf(passedOver_[i].record),
                                      platform::text::valueInMessage(passedOver_[i].mark));
    });
    passedOver_.clear();
    return texts::passedOver(records, header_, detail_, footer_, list);
}

// ---- The source of a layout ----

std::unique_ptr<RecordSource> RecordSource::of(const ReadLayout& layout) {
    const slipmodel::DataLayOutHeader& header = layout.header;
    if (header.LayOutStyle != 0 && header.LayOutStyle != 1)
        return nullptr;
    if (header.DataFileKind == 0 && header.LayOutStyle == 0)
        return std::make_unique<CsvKeySource>(layout);
    if (header.DataFileKind == 0)
        return std::make_unique<CsvMarkSource>(layout);
    if (header.DataFileKind == 1)
        return std::make_unique<FixedSource>(layout);
    return nullptr;
}

namespace {

// The header items a record that begins a slip carries, by the walk of the layout's columns: the header-1 items (not
// the department store's own codes, header items 1 to 4, which are not read from the data), and in layout style 0,
// where every line carries the whole slip, the footer items.
std::vector<HeaderItem> headerItemsOf(const ReadLayout& layout) {
    const qint32 kind = layout.kind;
    const qint32 style = layout.header.LayOutStyle;
    std::vector<HeaderItem> items;
    for (const ItemColumn& at : csvItemColumns(layout)) {
        if (!at.used)
            continue;
        const ItemBlock block = itemBoxOf(kind, at.item).block;
        if ((block == ItemBlock::Head1 && !(kind == 0 && at.item >= 1 && at.item <= 4)) ||
            (block == ItemBlock::Head2 && style == 0))
            items.push_back({at.item, at.column});
    }
    return items;
}

} // namespace

RecordSource::RecordSource(const ReadLayout& layout)
    : layout_(layout) {
    const qint32 kind = layout_.kind;
    if (!layout_.readsKind())
        return;
    const std::vector<HeaderItem> items = headerItemsOf(layout_);
    if (layout_.header.LayOutStyle == 0)
        repeated_ = items;
    // The slip number of the layout's print form type, when the type is of the read's slip kind: the count finds
    // each slip's number with it.
    if (slipmodel::kindOfPrintDenpyou(layout_.printDenpyou) == kind) {
        const qint16 numberItem = layout_.slipNumberItem();
        for (const HeaderItem& item : items) {
            if (item.item == numberItem)
                slipNumberItem_ = item;
        }
    }
}

RecordSource::Opened RecordSource::open(const QString& path, Pass pass, bool listed, QString& why) {
    // The file the count left open is read again from its start, unless its name now stands for another file
    // (or none): then it is opened anew, as every file once was.
    if (pass == Pass::Count) {
        reader_.close();
        marks_.beginCount();
        fieldCounts_.lines = {};
        slipFields_.clear();
    }
    const bool rewound = pass == Pass::Fill && reader_.isOpen() && reader_.rewind(layout_, path);
    if (!rewound && !reader_.open(layout_, path, listed)) {
        if (reader_.openRefusedLink())
            return Opened::Link;
        why = openFailureText(reader_.openError(), reader_.openCause());
        return Opened::Refused;
    }
    // The leading lines or records the layout passes over, looked at by the fill: a header among them leaves its
    // slip's records before the file's first header, which says so, and lines of slips among them are said.
    skippedHeader_ = 0;
    beforeHeader_ = {};
    skipped_ = {};
    const std::function<void(const QByteArray&, qint64)> look = [this](const QByteArray& bytes, qint64 at) {
        lookAtSkipped(bytes, at);
    };
    if (!reader_.skip(std::max<qint32>(skipCount(), 0), pass == Pass::Fill ? look : nullptr)) {
        why = readFault();
        return Opened::Refused;
    }
    skipped_.lines = reader_.recordNumber();
    skipped_.toEnd = reader_.atEnd();
    // Lines are held against the lines before them from the first the skip leaves on, in either pass.
    fieldCounts_.mostSoFar = {};
    slipAt_ = -1;
    pass_ = pass;
    previousKey_.reset();
    padding_.clear();
    pendingNul_ = nulAtEnd_ = {};
    nulBetween_.clear();
    nulNoRoom_.clear();
    return Opened::Yes;
}

qint32 RecordSource::skipCount() const {
    return fixedLength() ? layout_.header.SkipRecords : layout_.header.SkipLines;
}

QString RecordSource::everyLineSkipped() const {
    if (skipped_.lines == 0 || !skipped_.toEnd)
        return QString();
    return texts::noSlipsSkipped(fixedLength(), skipCount(), skipped_.lines, !recordsAreLines());
}

void RecordSource::lookAtSkipped(const QByteArray& bytes, qint64 at) {
    // Blank lines and lines of NUL bytes hold no slip's data; the layout's own title line names its columns.
    Record record;
    record.bytes = bytes;
    record.at = at;
    if ((fixedLength() ? isBlankRecord(bytes) : isBlankLine(bytes)) || isTitleLine(record))
        return;
    classify(record, Pass::Fill);
    const bool byMarks = !headerCarriesFooter();
    if (byMarks && record.role == Role::Start && skippedHeader_ == 0)
        skippedHeader_ = at;
    Skipped& skipped = skipped_;
    // A record of no mark of the layout before the first header is a title's: it holds no data, and ends a run.
    if (byMarks && record.role == Role::PassedOver) {
        skipped.inRun = false;
        return;
    }
    QString number;
    if (!byMarks || record.role == Role::Start) {
        try {
            number = countedNumber(record);
        } catch (const std::exception&) {
        }
    }
    // One run a slip: the lines of one slip key, or the records from a header on.
    const QString key = byMarks ? QString() : record.mark;
    const bool shaped = !byMarks && shapedAsData(record);
    if (skipped.inRun && (byMarks ? record.role != Role::Start : skipped.runs.back().key == key)) {
        SkippedRun& run = skipped.runs.back();
        run.last = at;
        run.shaped = run.shaped || shaped;
        if (run.number.isEmpty())
            run.number = number;
        return;
    }
    // A skip of a whole file of slips keeps the first runs; the others are counted.
    constexpr std::size_t Kept = 10000;
    skipped.inRun = skipped.runs.size() < Kept;
    if (skipped.inRun)
        skipped.runs.push_back({at, at, key, number, shaped});
    else
        ++skipped.more;
}

QString RecordSource::skippedLinesOf(const Record& start) {
    Skipped& skipped = skipped_;
    if (skipped.firstSeen)
        return QString();
    skipped.firstSeen = true;
    skipped.firstKey = start.mark;
    if (!headerCarriesFooter() || skipped.runs.empty() || skipped.more > 0 || skipped.runs.back().key != start.mark)
        return QString();
    skipped.lastOfFirst = true;
    const SkippedRun& run = skipped.runs.back();
    return texts::skippedSentence(recordsName(run.first, run.last), fixedLength(), skipCount(), slipKeyName(),
                                  platform::text::valueInMessage(run.key));
}

QString RecordSource::joinedLineOf(const Record& before, const Record& start) const {
    if (before.moreKey.isEmpty() || before.moreKey != start.mark)
        return QString();
    return texts::joinedLineSentence(recordName(before.at), recordFault(before).value_or(QString()), slipKeyName(),
                                     platform::text::valueInMessage(start.mark));
}

SkippedData RecordSource::skippedData() {
    const Skipped skipped = std::exchange(skipped_, {});
    SkippedData said;
    // Of a file told by its slip keys, a line is a slip's where its key has the form of the first slip's.
    std::vector<const SkippedRun*> data;
    for (std::size_t i = 0; i < skipped.runs.size(); ++i) {
        const SkippedRun& run = skipped.runs[i];
        if (i + 1 == skipped.runs.size() && skipped.lastOfFirst)
            continue;
        if (headerCarriesFooter() && !run.shaped && !(skipped.firstSeen && sameNumberForm(run.key, skipped.firstKey)))
            continue;
        data.push_back(&run);
    }
    if (data.empty())
        return said;
    const QString list = listedEntries(data.size(), [&](std::size_t i) {
        return texts::skippedDataEntry(recordsName(data[i]->first, data[i]->last),
                                       platform::text::valueInMessage(data[i]->number));
    });
    for (std::size_t i = 0; i < std::min(data.size(), Listed); ++i) {
        for (qint64 at = data[i]->first; at <= data[i]->last && said.records.size() < Listed; ++at)
            said.records.push_back(at);
    }
    said.text = texts::skippedData(!recordsAreLines(), fixedLength(), skipCount(), list);
    return said;
}

bool RecordSource::shapedAsData(const Record& record) const {
    // reading.md 5.29: a line as long as the layout reads, whose slip key holds a digit as slip numbers do and a
    // title's words do not.
    const QString& key = record.mark;
    if (!std::any_of(key.cbegin(), key.cend(), [](QChar c) { return c.isDigit(); }))
        return false;
    return record.reach.read > 0 &&
           (fixedLength() ? record.bytes.size() >= record.reach.read : record.csv.fields >= record.reach.read);
}

bool sameNumberForm(const QString& number, const QString& own) {
    if (number.isEmpty() || number.size() != own.size())
        return false;
    for (qsizetype i = 0; i < own.size(); ++i) {
        if (own[i].isDigit() != number[i].isDigit())
            return false;
    }
    return true;
}

bool RecordSource::next(Record& record) {
    for (;;) {
        bool eof = false;
        bool lineEnded = true;
        if (!reader_.read(eof, record.bytes, marks_.header(), &lineEnded))
            return false;
        if (eof) {
            nulAtEnd_ = std::exchange(pendingNul_, {});
            if (const qint64 bytes = reader_.paddingBytes(); bytes > 0) {
                const QByteArray shown = reader_.padding();
                padding_ = texts::paddingPassedOver(bytes, QString::fromLatin1(shown.toHex(' ').toUpper()) +
                                                               (bytes > shown.size() ? u" …"_s : QString()));
            }
            return false;
        }
        record.fileEndsInside = !lineEnded;
        record.shape = reader_.shape();
        // A line or record that the end of the file cut may be the beginning of any record (`,` of a line whose first
        // field is empty, the blanks a record begins with): it holds no data only where it is NUL bytes alone, as a
        // file's unwritten end is.
        const bool cut = cutByFileEnd(record);
        const bool nul = record.bytes.contains('\0');
        if (cut ? nul && std::all_of(record.bytes.cbegin(), record.bytes.cend(), [](char c) { return c == '\0'; })
                : (fixedLength() ? isBlankRecord(record.bytes) : isBlankLine(record.bytes))) {
            // A record of blanks is an empty line. One of NUL bytes is where data should be: its run goes with the
            // record after it, or with the end of the file. A fixed-length record's bytes run to its line end.
            if (nul) {
                const qint64 at = reader_.recordNumber();
                if (pendingNul_.empty())
                    pendingNul_.first = at;
                pendingNul_.last = at;
                pendingNul_.bytes +=
                    fixedLength() ? std::max<qint64>(record.bytes.size(), record.shape.found) : record.bytes.size();
            }
            continue;
        }
        record.at = reader_.recordNumber();
        record.nulBefore = std::exchange(pendingNul_, {});
        // What it is, its source tells.
        record.csv = CsvShape();
        record.role = Role::PassedOver;
        record.mark.clear();
        record.mistyped = record.slipUnread = record.quoteOpen = record.detailLine = record.repeatsHeader = false;
        record.nulFrom = 0;
        record.moreKey.clear();
        record.headerAfter.reset();
        record.keyAstray = record.misaligned = record.joinedOwn = false;
        record.utf8 = common::isUtf8Text(record.bytes.constData(), record.bytes.size());
        record.reach = Reach();
        return true;
    }
}

bool RecordSource::lineRest(const Record& record) {
    return record.shape.fit == RecordFit::InLongLine && record.shape.found < record.shape.expected;
}

bool RecordSource::cutByFileEnd(const Record& record) {
    return record.fileEndsInside || (record.shape.fit == RecordFit::Short && record.shape.atEnd) ||
           (record.nulFrom > 0 && record.shape.atEnd);
}

QString RecordSource::readFault() {
    const ReadFault fault = reader_.fault();
    if (fault == ReadFault::None)
        return QString();
    const qint64 record = reader_.recordNumber();
    reader_.close();
    // A read fault comes from a part of the file read ahead, so it names no record.
    if (fault == ReadFault::LineTooLong)
        return texts::lineTooLong(recordName(record), LongestLineBytes);
    return texts::fileNotRead();
}

QString RecordSource::paddingNote() {
    return std::exchange(padding_, QString());
}

bool RecordSource::passesOver(const Record& found) {
    if (found.role != Role::PassedOver || found.quoteOpen || boundsFault(found))
        return false;
    marks_.passOver(found.at, found.mark);
    return true;
}

QString RecordSource::passedOverNote() {
    return marks_.passedOverNote(fixedLength(), [this](qint64 n) { return recordName(n); });
}

bool RecordSource::holdsBeforeHeader(const Record& found) {
    if ((found.role != Role::Detail && found.role != Role::Footer) || found.quoteOpen || recordFault(found))
        return false;
    BeforeHeader& held = beforeHeader_;
    (found.role == Role::Footer ? held.footers : held.details) = true;
    const bool goesOn = held.records > 0 && found.at == held.lastAt + 1;
    if (!goesOn) {
        ++held.runs;
        if (held.listed.size() < Listed)
            held.listed.push_back({found.at, found.at});
    } else if (held.runs == held.listed.size()) {
        held.listed.back().last = found.at;
    }
    ++held.records;
    held.lastAt = found.at;
    return true;
}

QString RecordSource::beforeHeaderRefusal() {
    if (beforeHeader_.records == 0)
        return QString();
    const BeforeHeader held = std::exchange(beforeHeader_, {});
    const QString names =
        listedEntries(held.runs, [&](std::size_t i) { return recordsName(held.listed[i].first, held.listed[i].last); });
    const QString words = marks_.beforeHeaderText(held.details, held.footers);
    QString text = held.records == 1 ? texts::recordNotRead(names, words) : texts::recordsNotRead(names, words);
    // The header the skip passed over is said with them, and so are the skipped records of its slip.
    if (skippedHeader_ > 0) {
        text += texts::headerSkipped(fixedLength(), skipCount(), recordName(skippedHeader_), marks_.header(),
                                     skippedHeader_ - 1);
        skipped_.runs.clear();
    }
    return text;
}

bool RecordSource::slipsEndAtFooter() const {
    return !headerCarriesFooter() && layout_.readsKind() && layout_.items(1).FooterPresent != 0;
}

qint64 RecordSource::smallestSlipBytes() const {
    const qint32 sizeKind = layout_.header.RecordSizeKind;
    const qint64 size = fixedLength() ? smallRecordSize(sizeKind) : 0;
    if (size == 0 || headerCarriesFooter())
        return size;
    // A header (twice the size under record size kinds 3 and 4), a detail, and the footer where the slips have one.
    const qint64 header = sizeKind == 3 || sizeKind == 4 ? 2 * size : size;
    return header + size + (slipsEndAtFooter() ? size : 0);
}

NulPlace RecordSource::placeNulRun(const NulRun& run, bool slipUnended, const Record* next) {
    // A slip that nothing has ended goes on into the run wherever the record after it is one of its own (a detail, a
    // footer, a record whose mark was lost), or wherever the slip still waits for the footer that ends it; before
    // the next slip (or a trailer) it may go on there as much as another slip may have stood there.
    if (slipUnended) {
        if (!next)
            return NulPlace::AfterSlip;
        if (slipsEndAtFooter() || (next->role != Role::Start && next->role != Role::PassedOver))
            return NulPlace::InSlip;
        return NulPlace::EndsSlip;
    }
    // Where a slip's key tells its lines, the file's first slip may have begun in a run before it.
    if (headerCarriesFooter() && next && next->role == Role::Start)
        return NulPlace::BeginsSlip;
    // Elsewhere only a slip of its own may have stood there, for which fixed-length records tell the room it needs.
    const qint64 smallest = smallestSlipBytes();
    if (smallest > 0 && run.bytes < smallest) {
        nulNoRoom_.push_back(run);
        return NulPlace::NoRoomForSlip;
    }
    nulBetween_.push_back(run);
    return NulPlace::Between;
}

QString RecordSource::nulRunName(const NulRun& run) const {
    return recordsName(run.first, run.last);
}

QString RecordSource::recordsName(qint64 first, qint64 last) const {
    return first == last ? recordName(first) : texts::spanName(first, recordName(last));
}

QString RecordSource::nulRunsRefusal() {
    if (nulBetween_.empty())
        return QString();
    const QString list =
        listedEntries(nulBetween_.size(), [this](std::size_t i) { return nulRunName(nulBetween_[i]); });
    nulBetween_.clear();
    return texts::nulRunsBetween(!recordsAreLines(), list);
}

QString RecordSource::nulRunsNote() {
    if (nulNoRoom_.empty())
        return QString();
    const QString list = listedEntries(nulNoRoom_.size(), [this](std::size_t i) { return nulRunName(nulNoRoom_[i]); });
    nulNoRoom_.clear();
    return texts::nulRunsWithoutRoom(!recordsAreLines(), smallestSlipBytes(), list);
}

QString RecordSource::recordName(qint64 number) const {
    // Records of record size kind 5 are text lines.
    return recordsAreLines() ? texts::lineName(number) : texts::recordName(number);
}

bool RecordSource::isText(const Record& record) const {
    // A CSV line that the end of the file cut inside a double-byte character is text cut short, which its slip's
    // refusal says.
    if (platform::text::isValidCp932(record.bytes) ||
        ((fixedLength() || record.fileEndsInside) && endsInHalfCharacter(record.bytes)))
        return true;
    // A NUL written over the second byte of a character is a NUL in its field, which refuses only its slip; so is one
    // over its first byte, or a first byte before a comma, which leaves a first byte alone (reading.md 5.7).
    const QByteArray withoutNuls =
        record.bytes.contains('\0') ? withoutLeadsOfNuls(record.bytes.constData(), record.bytes.size()) : record.bytes;
    if (withoutNuls.size() != record.bytes.size() && platform::text::isValidCp932(withoutNuls))
        return true;
    const QByteArray bytes = withoutLoneLeads(withoutNuls);
    return bytes.size() != withoutNuls.size() && platform::text::isValidCp932(bytes);
}

std::optional<QString> RecordSource::recordFault(const Record& found) const {
    // A mark mistyped is the fault to mend (a record of kinds 3 and 4 then also takes the wrong length); a record of
    // no mark is said by its mark unless it is no whole record either.
    if (found.mistyped)
        return marks_.markFault(found.mark);
    if (std::optional<QString> fault = boundsFault(found))
        return fault;
    if (found.role != Role::Stray && found.role != Role::PassedOver)
        return std::nullopt;
    return marks_.markFault(found.mark);
}

QString RecordSource::itemName(qint32 item) const {
    return slipmodel::Fnc_GetLayOutItemName(layout_.kind, qint16(item), qint16(layout_.header.LayOutStyle), 0);
}

QString RecordSource::slipKeyName() const {
    if (!headerCarriesFooter())
        return QString();
    // A CSV line's key is its slip number where the layout checks by the number (伝票番号でチェック); a fixed-length
    // record's is its mark item's always.
    const bool byNumber = !fixedLength() && layout_.header.DenpyouNoCheck != 0;
    return itemName(byNumber ? layout_.slipNumberItem() : 0);
}

QString RecordSource::countedNumber(const Record& record) const {
    if (slipNumberItem_.item < 0)
        return QString();
    return vb::Trim(vb::halfWidthForms(countedNumberText(record)));
}

QString RecordSource::slipNumber(const Record& record) const {
    return slipNumberItem_.item >= 0 ? headerValue(slipNumberItem_, record) : QString();
}

void RecordSource::byKey(Record& found, bool suspect) {
    if (found.slipUnread && previousKey_) {
        found.role = Role::Detail;
        return;
    }
    // reading.md 3.8: a line whose fields went off their places tells no slip by what stands at its key's place.
    if (suspect && previousKey_ && found.mark != *previousKey_ && !sameNumberForm(found.mark, *previousKey_)) {
        found.keyAstray = true;
        found.role = Role::Detail;
        found.detailLine = true;
        return;
    }
    // Where no slip has begun, a record whose key was cut begins one, which its cut refuses.
    found.slipUnread = false;
    const QString& key = found.mark;
    found.role = !previousKey_ || key != *previousKey_ ? Role::Start : Role::Detail;
    if (found.role == Role::Start)
        previousKey_ = key;
    found.detailLine = true;
    found.repeatsHeader = found.role == Role::Detail;
}

void RecordSource::byMark(Record& found, Pass pass) {
    marks_.classify(found, pass);
}

std::size_t RecordSource::fieldKindOf(const Record& record) {
    return record.role == Role::Detail ? 1 : record.role == Role::Footer ? 2 : 0;
}

qint32 RecordSource::FieldCounts::mostBesides(std::size_t kind, qint32 fields) const {
    const std::array<qint64, ReadDataFieldLast + 2>& of = lines[kind];
    for (qint32 n = ReadDataFieldLast + 1; n > 0; --n) {
        if (of[std::size_t(n)] > (n == fields ? 1 : 0))
            return n;
    }
    return 0;
}

qint32 RecordSource::FieldCounts::usual(std::size_t kind) const {
    const std::array<qint64, ReadDataFieldLast + 2>& of = lines[kind];
    qint32 usual = 0;
    for (qint32 n = 1; n <= ReadDataFieldLast + 1; ++n) {
        if (of[std::size_t(n)] > of[std::size_t(usual)])
            usual = n;
    }
    return usual;
}

bool RecordSource::countFields(const Record& record, Pass pass) {
    // A line of a slip key's file is of one kind, whether it begins its slip or goes on with it.
    const std::size_t kind = headerCarriesFooter() ? 0 : fieldKindOf(record);
    const qint32 fields = std::clamp<qint32>(record.csv.fields, 0, ReadDataFieldLast + 1);
    if (pass == Pass::Count)
        ++fieldCounts_.lines[kind][std::size_t(fields)];
    qint32& most = fieldCounts_.mostSoFar[kind];
    const bool longer = most > 0 && fields > most && fields > record.reach.read;
    most = std::max(most, fields);
    return longer;
}

void RecordSource::measureFields(Record& record) const {
    const std::size_t kind = headerCarriesFooter() ? 0 : fieldKindOf(record);
    record.reach.others =
        fieldCounts_.mostBesides(kind, std::clamp<qint32>(record.csv.fields, 0, ReadDataFieldLast + 1));
    record.reach.usual = fieldCounts_.usual(kind);
}

void RecordSource::fieldsOfSlip(Record& record, Pass pass) {
    if (record.role == Role::Start)
        ++slipAt_;
    // The lines of a slip key's file are of one kind; a marked file's slip has one header and one footer.
    const bool compared =
        headerCarriesFooter() ? record.role == Role::Start || record.role == Role::Detail : record.role == Role::Detail;
    if (!compared || slipAt_ < 0)
        return;
    const qint32 fields = std::clamp<qint32>(record.csv.fields, 0, ReadDataFieldLast + 1);
    if (pass == Pass::Fill) {
        // A file changed since its count holds slips it did not count: nothing to measure them by.
        if (slipAt_ < qsizetype(slipFields_.size())) {
            const SlipFields& slip = slipFields_[std::size_t(slipAt_)];
            record.reach.slipOthers = fields == slip.most && slip.mostLines == 1 ? slip.second : slip.most;
        }
        return;
    }
    if (slipAt_ >= qsizetype(slipFields_.size()))
        slipFields_.resize(std::size_t(slipAt_) + 1);
    SlipFields& slip = slipFields_[std::size_t(slipAt_)];
    if (fields > slip.most) {
        slip.second = slip.most;
        slip.most = fields;
        slip.mostLines = 1;
    } else if (fields == slip.most) {
        ++slip.mostLines;
    } else {
        slip.second = std::max(slip.second, fields);
    }
}

void RecordSource::readJoinedRest(Record& record, qint32 keyColumn) const {
    const vb::Array<QString>& fields = record.fields;
    if (!fields.isAllocated() || record.quoteOpen)
        return;
    const std::size_t kind = headerCarriesFooter() ? 0 : fieldKindOf(record);
    const qint32 usual = fieldCounts_.usual(kind);
    // The lost line end joined the last field of the line's own to the first field of the next line's.
    if (usual <= 0 || record.csv.fields <= usual || record.csv.fields <= record.reach.read)
        return;
    const qint32 rest = usual - 1;
    if (headerCarriesFooter()) {
        if (record.moreKey.isEmpty() && rest + keyColumn <= fields.ubound())
            record.moreKey = fields[rest + keyColumn];
        // The rest holds the line's own slip key: another line of its slip.
        record.joinedOwn = !record.moreKey.isEmpty() && record.moreKey == record.mark;
        return;
    }
    if (rest > fields.ubound())
        return;
    const QString& mark = fields[rest];
    record.joinedOwn = !mark.isEmpty() && (mark == marks_.detail() || mark == marks_.footer());
    if (marks_.header().isEmpty() || mark != marks_.header())
        return;
    const qint32 numberColumn = slipNumberItem_.column;
    record.headerAfter =
        numberColumn >= 0 && rest + numberColumn <= fields.ubound() ? fields[rest + numberColumn] : QString();
}

} // namespace datafiles

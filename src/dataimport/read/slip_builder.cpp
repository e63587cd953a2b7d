#include "dataimport/read/slip_builder.h"

#include "common/text/sjis_text.h"
#include "datafiles/data_reader.h"
#include "datafiles/read_texts.h"
#include "dataimport/read/fixed_values.h"
#include "dataimport/read/line_amounts.h"
#include "dataimport/read/slip_shelf.h"
#include "layoutfiles/layout_window.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/tables/std_layouts.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/form1.h"
#include "slipwindow/form1_layout_window.h"
#include "slipwindow/slipwindow_state.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <span>
#include <utility>

namespace dataimport {

namespace vb = platform::vb;
using namespace Qt::StringLiterals;
using platform::text::escapeControls;
using platform::text::valueInMessage;

namespace {

// The detail lines a slip of a kind holds, and no more than its print form prints.
qint32 slipLinesOf(qint32 kind, qint32 printDenpyou) {
    if (kind < 0 || kind > 8)
        return std::numeric_limits<qint32>::max();
    const qint32 lines = slipmodel::meisaiGyouMaxOf(kind);
    const qint32 printed = slipmodel::Fnc_GetMeisaiLineCount(printDenpyou);
    return printed > 0 ? std::min(lines, printed) : lines;
}

// The items whose boxes take the blank-line texts (line offsets 1 and 2), per slip kind.
constexpr qint16 kBlankLineItem[9] = {27, 34, 19, 20, 22, 16, 20, 18, 18};

} // namespace

void SlipBuilder::prepare() {
    const datafiles::ReadLayout& layout = source_.layout();
    layout_.printDenpyou = layout.printDenpyou;
    layout_.linesPerSlip = slipLinesOf(layout.kind, layout_.printDenpyou);
    layout_.footerPresent = layout.readsKind() && layout.items(1).FooterPresent != 0;
}

void SlipBuilder::beginFile(const QString& path) {
    place_ = {path, 0, QString()};
    fault_ = {};
}

void SlipBuilder::begin(const datafiles::Record& record, qint16 fileNo) {
    const qint64 at = record.at;
    notes_.clear();
    said_.clear();
    records_ = {at, at, 0, {}};
    fault_ = {};
    const quint64 calcStart = form_.fields().calcWriteCount();
    totals_.beginSlip(calcStart);
    {
        const slipmodel::NoEventScope programSelects(slipmodel::NoEventScope::End::Lower);
        form_.Cmb_DenpyouKind_Click();
    }
    // A slip that could not be turned to the layout's form would print on the window's.
    if (const QString cause = setPrintForm(); !cause.isEmpty())
        noteFault(datafiles::texts::printFormNotSet(cause), at);
    form_.Fnc_ClearDenpyouText();
    form_.SlipPrintBuffer.Head.ReadFileNo = fileNo;
    form_.Fnc_SetDispReadData(false);
    // The fixed values, then the record's header (and, where every line carries it, its footer); what a setter
    // cannot write refuses the slip with what failed, and the setters after it do not run.
    if (WriteResult fixedValues = boxes_.write(source_.kind(), 0, fixedHeaderValues(source_.layout()));
        !takeNotes(fixedValues, at))
        noteWriteFault(fixedValues.fault, true, at);
    else if (WriteResult values = writeHead(record); !takeNotes(values, at))
        noteWriteFault(values.fault, false, at);
    // The slip is named by its number as the data gives it (its box may have cut it).
    if (const QString fault = header_.begin(record, calcStart); !fault.isEmpty())
        noteFault(fault, at);
}

void SlipBuilder::take(const datafiles::Record& record) {
    const datafiles::Record& found = record;
    const qint64 at = record.at;
    records_.last = at;
    // A record cut before it tells its slip may be a line of this one, which is then not whole: refused with it, it
    // gives the slip nothing.
    if (found.slipUnread || found.keyAstray) {
        if (fault_.cutLine == 0) {
            fault_.cutLine = at;
            fault_.cutLineWords = found.nulFrom > 0 || found.keyAstray || datafiles::RecordSource::lineRest(found)
                                      ? source_.recordFault(record).value_or(QString())
                                      : QString();
        }
        return;
    }
    // A line whose quote is never closed refuses the slip it belongs to.
    if (found.quoteOpen && fault_.quoteLine == 0)
        fault_.quoteLine = at;
    bool faulted = false;
    if (!found.quoteOpen) {
        // A record that is not what its layout makes of it refuses its slip.
        QString fault = source_.recordFault(record).value_or(QString());
        if (fault.isEmpty() && found.detailLine && nextLine() > layout_.linesPerSlip)
            fault = datafiles::texts::tooManyLines(nextLine(), layout_.linesPerSlip);
        if (fault.isEmpty() && found.role == datafiles::Role::Footer)
            fault = footerFault();
        faulted = !fault.isEmpty();
        if (faulted) {
            noteFault(fault, at);
            if (fault_.record == at) {
                fault_.cutByEnd = datafiles::RecordSource::cutByFileEnd(record);
                fault_.nulTail = record.nulFrom > 0;
            }
        }
        // A record of no mark that holds another slip number may be that slip's header: its slip is lost with it; so
        // is the slip whose header followed the record in its line.
        if (faulted && found.role == datafiles::Role::Stray && fault_.record == at)
            fault_.lostSlip = lostSlipNumber(record);
        if (faulted && found.headerAfter && fault_.record == at)
            fault_.joinedHeader = found.headerAfter;
    }
    // A record of no mark, or of a mark mistyped, gives its slip nothing but its refusal.
    if (found.mistyped || found.role == datafiles::Role::PassedOver || found.role == datafiles::Role::Stray)
        return;
    // A later line that repeats the slip's header: where it says otherwise, that is said.
    if (found.repeatsHeader) {
        HeaderCheck::Compared compared = header_.compare(boxes_, record, nameOf(at), nameOf(records_.first));
        if (!compared.fault.isEmpty())
            noteFault(compared.fault, at);
        said_ += compared.said;
        if (!compared.given.empty()) {
            datafiles::BlockValues given;
            given.items = std::move(compared.given);
            if (WriteResult written = boxes_.write(source_.kind(), 0, given); !takeNotes(written, at))
                noteWriteFault(written.fault, false, at);
        }
        // Its totals too are held against the lines' sums.
        if (source_.headerCarriesFooter()) {
            try {
                totals_.givenAgain(
                    at, boxes_.footerValuesOf(source_.kind(), source_.values(record, datafiles::ItemBlock::Head2)));
            } catch (const std::exception& failure) {
                noteFault(datafiles::texts::valueUnjudged(vb::causeOf(failure)), at);
            }
        }
    }
    if (found.detailLine) {
        const qint32 line = nextLine();
        records_.lines.push_back(at);
        const qint32 kind = source_.kind();
        if (WriteResult fixedValues = boxes_.writeLine(kind, line, fixedDetailValues(source_.layout()));
            !takeNotes(fixedValues, at))
            noteWriteFault(fixedValues.fault, true, at);
        else if (WriteResult values =
                     boxes_.writeLine(kind, line, source_.values(record, datafiles::ItemBlock::Meisai));
                 !takeNotes(values, at))
            noteWriteFault(values.fault, false, at);
        else
            heldAgainstCalculation(values.sentNumbers, at);
    } else if (found.role == datafiles::Role::Footer && !faulted) {
        const qint32 kind = source_.kind();
        records_.footer = at;
        totals_.beforeFooter(boxes_, kind);
        WriteResult values = boxes_.write(kind, 0, source_.values(record, datafiles::ItemBlock::Head2));
        if (!takeNotes(values, at))
            noteWriteFault(values.fault, false, at);
        totals_.afterFooter(boxes_, kind, at, std::move(values.footerValues));
    }
}

WriteResult SlipBuilder::writeHead(const datafiles::Record& record) {
    const qint32 kind = source_.kind();
    WriteResult head = boxes_.write(kind, 0, source_.values(record, datafiles::ItemBlock::Head1));
    if (!head || !source_.headerCarriesFooter())
        return head;
    // Every line of a slip key's file carries the slip's footer as well, whose totals the lines' sums must match.
    totals_.beforeFooter(boxes_, kind);
    WriteResult footer = boxes_.write(kind, 0, source_.values(record, datafiles::ItemBlock::Head2));
    totals_.afterFooter(boxes_, kind, record.at, std::move(footer.footerValues));
    head.notes.insert(head.notes.end(), std::make_move_iterator(footer.notes.begin()),
                      std::make_move_iterator(footer.notes.end()));
    head.failed = footer.failed;
    head.fault = std::move(footer.fault);
    return head;
}

std::optional<Refusal> SlipBuilder::end() {
    ++place_.slipsOfFile;
    const Fault fault = std::exchange(fault_, {});
    QString number;
    try {
        number = slipNumber();
    } catch (const std::exception& failure) {
        // A slip that cannot be named cannot be told from another of its number either.
        place_.slip = datafiles::texts::slipName(place_.slipsOfFile, QString());
        return Refusal{datafiles::texts::slipNumberUnread(nameOf(records_.first), place_.slip, vb::causeOf(failure))};
    }
    const QString& slip = place_.slip = datafiles::texts::slipName(place_.slipsOfFile, valueInMessage(number));
    const QString& shownNumber = number.isEmpty() ? slip : valueInMessage(number);
    if (std::optional<Refusal> refused = notWhole(fault, slip, shownNumber))
        return refused;
    if (std::optional<Refusal> refused = inParts(slip))
        return refused;
    if (std::optional<Refusal> refused = ofRecords(fault, slip))
        return refused;
    return ofValues();
}

std::optional<Refusal> SlipBuilder::notWhole(const Fault& fault, const QString& slip,
                                             const QString& shownNumber) const {
    // What stood before its first record may hold its first lines.
    if (!fault.lostStart.isEmpty()) {
        const QString& first = nameOf(records_.first);
        switch (fault.lostStartHow) {
        case LostStart::MayHoldLines:
            return Refusal{datafiles::texts::slipMayBeginBefore(fault.lostStart, shownNumber, first, slip)};
        case LostStart::HoldsLines:
            return Refusal{datafiles::texts::slipLinesLost(fault.lostStart, first, slip)};
        case LostStart::RestOfLine:
            return Refusal{datafiles::texts::slipIsRestOfLine(fault.lostStart, first, slip)};
        }
    }
    if (fault.cutLine > 0)
        return Refusal{
            fault.cutLineWords.isEmpty()
                ? datafiles::texts::cutLineSlip(nameOf(fault.cutLine), shownNumber, nameOf(records_.first), slip)
                : datafiles::texts::nulKeyLineSlip(nameOf(fault.cutLine), fault.cutLineWords, shownNumber,
                                                   nameOf(records_.first), slip),
            false, true};
    // A line of it whose line end came before its line's end: the rest went into what came after.
    if (fault.splitLine > 0)
        return refusedFor(fault.splitLine, fault.splitWords);
    // Records of NUL bytes where the slip's own should be, or may be: the slip is not whole as it stands. A record
    // of it refused before them is said first.
    const bool recordFirst = !fault.text.isEmpty() && fault.record < fault.nulRunFirst;
    if (!fault.nulRun.isEmpty() && !recordFirst) {
        if (fault.nulSide == NulSide::Inside)
            return Refusal{datafiles::texts::nulInSlip(fault.nulRun, slip)};
        const bool toEnd = fault.nulSide == NulSide::ToFileEnd;
        return Refusal{datafiles::texts::slipMayGoOn(datafiles::texts::nulRunSentence(fault.nulRun, toEnd), shownNumber,
                                                     nameOf(records_.first), slip),
                       false, toEnd};
    }
    return std::nullopt;
}

std::optional<Refusal> SlipBuilder::inParts(const QString& slip) const {
    // A slip whose lines stand in more than one place of the file: no part of it is the slip, so none prints.
    const std::vector<RecordSpan> places = places_.apart(header_.number());
    if (places.empty())
        return std::nullopt;
    QStringList names;
    for (const RecordSpan& span : places)
        names << (span.first == span.last ? nameOf(span.first)
                                          : datafiles::texts::spanName(span.first, nameOf(span.last)));
    return Refusal{datafiles::texts::slipApart(names.join(u"、"_s), valueInMessage(header_.number()), names.size(),
                                               nameOf(records_.first), slip, keysApart(places, names))};
}

std::optional<Refusal> SlipBuilder::ofRecords(const Fault& fault, const QString& slip) const {
    if (fault.quoteLine > 0)
        return Refusal{datafiles::texts::quoteOpenSlip(nameOf(fault.quoteLine), slip)};
    // A record read otherwise than its layout says misreads the values after it: its fault is the one said.
    if (!fault.text.isEmpty()) {
        Refusal refusal = refusedFor(fault.record, fault.text);
        // NUL bytes from inside the record on to the end of the file are a file not yet written whole.
        refusal.cut = fault.cutByEnd || (fault.nulTail && fault.nulSide == NulSide::ToFileEnd &&
                                         !fault.nulRun.isEmpty() && fault.nulRunFirst == fault.record + 1);
        if (!fault.lostSlip.isEmpty())
            refusal.text += datafiles::texts::lostDetailsAfter(valueInMessage(fault.lostSlip));
        if (fault.joinedHeader)
            refusal.text += datafiles::texts::joinedHeaderAfter(valueInMessage(vb::Trim(*fault.joinedHeader)));
        return refusal;
    }
    // Under a layout whose slips have footers, a slip that ends without one (the next header came, or the end of the
    // file) is not whole: its later lines and its footer may be lost.
    if (endsAtFooter() && records_.footer == 0) {
        Refusal refusal = refusedFor(records_.last, datafiles::texts::footerMissing(source_.footerMark()));
        refusal.cut = true;
        return refusal;
    }
    return std::nullopt;
}

std::optional<Refusal> SlipBuilder::ofValues() const {
    // A value read that its box blanked, rounded or replaced would print a slip that differs from its data, unless it
    // was a number the slip's calculation has written over since (an amount or total it fills, held against the data's
    // where the data gives one).
    fieldengine::FieldEngine& fields = form_.fields();
    for (const NoteAt& n : notes_) {
        if (n.note.kind != ReadValueNote::Kind::Refused ||
            (n.note.calcMayReplace && fields.lastCalcWriteOf(n.note.block, n.note.box) > n.note.calcWrites))
            continue;
        return refusedFor(n.record, datafiles::texts::ofValue(n.note.text), true);
    }
    // A total given that the lines do not add up to.
    if (const FooterTotals::Differences differs = totals_.differences(boxes_, source_.kind()); !differs.words.isEmpty())
        return refusedFor(differs.record, datafiles::texts::ofValue(differs.words), true);
    return std::nullopt;
}

Refusal SlipBuilder::withoutLines() const {
    // A slip without lines prints nothing but the print's own complaint: it is named with its number here.
    return Refusal{datafiles::texts::slipWithoutLines(nameOf(records_.first), place_.slip)};
}

std::optional<Refusal> SlipBuilder::fillBlankLines(std::vector<ReadValueNote>& notes) {
    // The layout's blank-line texts into the first free detail line, when the printed form leaves that line free; a
    // text wider than its box is cut as free text read is, and noted so.
    const qint32 line = nextLine();
    try {
        const datafiles::ReadLayout& layout = source_.layout();
        const slipmodel::DataLayOutHeader& header = layout.header;
        if (header.BlankLineTextOn == 0 || line > slipmodel::Fnc_GetMeisaiLineCount(layout_.printDenpyou))
            return std::nullopt;
        const qint32 kind = layout.kind;
        slipmodel::LayOutNumbering n;
        if (!slipmodel::layOutNumbering(kind, n))
            vb::raise(vb::ErrSubscript);
        const qint16 style = qint16(header.LayOutStyle);
        vb::Array<qint16> map;
        slipmodel::Fnc_MakeLayOutItemIndex(qint16(kind), layout.items(), map, style);
        slipwindow::TextArray& boxes = boxes_.boxes(kind, datafiles::ItemBlock::Meisai);
        fieldengine::FieldEngine& fields = boxes_.fields();
        const int last = std::min<int>(map.ubound(), n.footerCheck - 2);
        for (int p = 0; p <= last; ++p) {
            for (int which = 0; which < 2; ++which) {
                if (map[p] != kBlankLineItem[kind] + which)
                    continue;
                const QString text = common::Fnc_StrNullCut(datafiles::decodeBytes(header.BlankLineText[which].bytes()),
                                                            common::TrimRight);
                const qint16 index = datafiles::meisaiBoxIndex(kind, line, qint16(1 + which));
                platform::ui::TextBox& box = boxes(index);
                if (box.text() == text)
                    fields.Fnc_Text_T_Change(box, index, kind);
                else
                    box.setText(text);
                fields.Fnc_Text_T_LostFocus(box, index, kind);
                // A text that its box did not take whole, being wider than the box, prints cut as free text read
                // does, and is noted as such a cut is.
                if (box.text() == text)
                    continue;
                const fieldengine::ReadValue prepared = fields.prepareReadValue(box, index, text);
                if (prepared.cut || prepared.fault == fieldengine::ReadValueFault::TooWide)
                    boxes_.noteCutValue(PlacedBox{&box, index, 0, datafiles::ItemBlock::Meisai}, text,
                                        fields.calcWriteCount(), notes);
            }
        }
    } catch (const std::exception& failure) {
        // Without the texts its layout puts there, the slip is not the one the layout makes.
        return Refusal{
            datafiles::texts::blankLinesNotWritten(nameOf(records_.first), place_.slip, line, vb::causeOf(failure))};
    }
    return std::nullopt;
}

std::optional<Refusal> SlipBuilder::store(SlipShelf& shelf, qint32 slot) {
    try {
        slipmodel::ReadDenpyouRecord& slip = shelf.slot(slot);
        // The window's read keeps what the calculation could not hold of each slip, for its pages.
        if (shelf.keepsSlips())
            form_.fields().keepCalcOverflowsOf(slot);
        form_.copyWindowTo(slip);
        return storedFault(slip);
    } catch (const std::exception& failure) {
        return Refusal{datafiles::texts::slipNotStored(nameOf(records_.first), place_.slip, vb::causeOf(failure))};
    }
}

bool SlipBuilder::print() {
    // Messages about the slip name its file and its place there.
    form_.PrintingSlipName = printingName();
    // The print server's list names the job by the file's name, which the run's place may not show.
    form_.PrintingJobName =
        datafiles::texts::printingSlipName(escapeControls(place_.path.section(u'/', -1)), place_.slip);
    const bool printed = form_.Fnc_PrintDispDenpyou();
    form_.PrintingSlipName.clear();
    form_.PrintingJobName.clear();
    return printed;
}

bool SlipBuilder::printMayHavePrinted() const {
    return form_.LastPrintMayHavePrinted;
}

bool SlipBuilder::stopPressed() const {
    return form_.ReadStopRequest;
}

QString SlipBuilder::setPrintForm() {
    try {
        slipwindow::Form1LayOutWindow window(form_);
        if (!layoutfiles::showPrintForm(window, layout_.printDenpyou))
            return datafiles::texts::subTypeNotWritten(slipmodel::subTypeDigitOf(layout_.printDenpyou));
        return QString();
    } catch (const std::exception& failure) {
        return vb::causeOf(failure);
    }
}

std::optional<Refusal> SlipBuilder::storedFault(const slipmodel::ReadDenpyouRecord& stored) const {
    // A number that its print field on the form cannot hold would print blank: the slip is refused as a value its box
    // would not take.
    const slipprinters::SlipSource source{&stored, std::span<const slipmodel::DenpyouMeisaiRecord>(stored.Meisai)};
    const std::optional<slipprinters::BlankedNumber> blanked =
        slipprinters::firstBlankedNumber(source, layout_.printDenpyou);
    if (!blanked)
        return std::nullopt;
    return refusedFor(recordOf(*blanked),
                      datafiles::texts::ofValue(slipprinters::blankedNumberText(
                          {blanked->title, blanked->block, -1, blanked->number, blanked->digits})),
                      true);
}

QStringList SlipBuilder::notes(const std::vector<ReadValueNote>& blankLines) const {
    QStringList said;
    for (const NoteAt& n : notes_) {
        if (n.note.kind == ReadValueNote::Kind::Cut || n.note.kind == ReadValueNote::Kind::Said)
            said << datafiles::texts::valueNote(nameOf(n.record), n.note.text);
    }
    // The layout's blank-line texts are cut to their boxes as free text is, and said so.
    for (const ReadValueNote& n : blankLines) {
        if (n.kind == ReadValueNote::Kind::Cut)
            said << datafiles::texts::blankLineCut(place_.slip, nextLine(), n.text);
    }
    said += said_;
    // Two files of one read may well send one slip twice, or two slips of one number: both print, and that is said,
    // with what became of the earlier one.
    if (const SlipPlaces::Earlier earlier = places_.earlierFile(header_.number()); !earlier.file.isEmpty())
        said << datafiles::texts::earlierFile(nameOf(records_.first), place_.slip, escapeControls(earlier.file),
                                              earlier.read);
    return said;
}

QString SlipBuilder::printingName() const {
    return datafiles::texts::printingSlipName(escapeControls(place_.path), place_.slip);
}

bool SlipBuilder::takeNotes(WriteResult& result, qint64 at) {
    for (ReadValueNote& n : result.notes)
        notes_.push_back({at, std::move(n)});
    result.notes.clear();
    return bool(result);
}

void SlipBuilder::noteFault(const QString& fault, qint64 at) {
    if (!fault_.text.isEmpty())
        return;
    fault_.text = fault;
    fault_.record = at;
}

void SlipBuilder::noteNulRun(const QString& records, qint64 first, NulSide side) {
    if (!fault_.nulRun.isEmpty())
        return;
    fault_.nulRun = records;
    fault_.nulRunFirst = first;
    fault_.nulSide = side;
}

void SlipBuilder::noteLostStart(const QString& before, LostStart how) {
    if (!fault_.lostStart.isEmpty())
        return;
    fault_.lostStart = before;
    fault_.lostStartHow = how;
}

void SlipBuilder::noteSplitLine(qint64 at, const QString& words) {
    if (fault_.splitLine > 0)
        return;
    fault_.splitLine = at;
    fault_.splitWords = words;
}

void SlipBuilder::noteWriteFault(const QString& cause, bool fixedValues, qint64 at) {
    noteFault(fixedValues ? datafiles::texts::fixedValuesNotWritten(cause) : datafiles::texts::valuesNotWritten(cause),
              at);
}

QString SlipBuilder::footerFault() const {
    if (!layout_.footerPresent)
        return datafiles::texts::footerNotRead();
    if (records_.footer > 0)
        return datafiles::texts::secondFooter(nameOf(records_.footer));
    return QString();
}

QString SlipBuilder::slipNumber() {
    if (!header_.number().isEmpty())
        return header_.number();
    const qint32 kind = slipmodel::kindOfPrintDenpyou(layout_.printDenpyou);
    if (kind != source_.kind())
        return QString();
    return vb::Trim(boxes_.place(kind, source_.layout().slipNumberItem(), 0).box->text());
}

qint64 SlipBuilder::recordOf(const slipprinters::BlankedNumber& blanked) const {
    if (blanked.detailLine >= 0 && std::size_t(blanked.detailLine) < records_.lines.size())
        return records_.lines[std::size_t(blanked.detailLine)];
    if (blanked.block == slipprinters::Block::Footer && records_.footer > 0)
        return records_.footer;
    return records_.first;
}

void SlipBuilder::heldAgainstCalculation(const std::vector<SentNumber>& sent, qint64 at) {
    // A number the calculation fills (the line's amount) is the data's only where the two agree; a comparison that
    // cannot be made refuses the slip.
    try {
        for (ReadValueNote& n : calculatedDifferences(boxes_, source_.kind(), sent))
            notes_.push_back({at, std::move(n)});
    } catch (const std::exception& failure) {
        noteFault(datafiles::texts::valueUnjudged(vb::causeOf(failure)), at);
    }
}

QString SlipBuilder::lostSlipNumber(const datafiles::Record& record) const {
    QString number;
    try {
        number = source_.countedNumber(record);
    } catch (const std::exception&) {
        return QString();
    }
    // A detail holds its goods or quantities where a header holds the slip number: only a text of the form of the
    // slip's own number may be another slip's.
    const QString& own = header_.number();
    return number != own && datafiles::sameNumberForm(number, own) ? number : QString();
}

QString SlipBuilder::keysApart(const std::vector<RecordSpan>& places, const QStringList& names) const {
    // The key most of the slip's lines share is the slip's (a line whose key differs is the odd one, whether it stands
    // first or last); each part of another key is named with it. A key the parts all share (the slip number itself,
    // keyed so) tells nothing.
    QHash<QString, qint64> shared;
    for (const RecordSpan& span : places)
        shared[span.key] += span.last - span.first + 1;
    if (shared.size() < 2)
        return QString();
    QString usual = places.front().key;
    for (const RecordSpan& span : places) {
        if (shared.value(span.key) > shared.value(usual))
            usual = span.key;
    }
    QStringList parts;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].key != usual)
            parts << datafiles::texts::slipKeyOfPart(names[qsizetype(i)], valueInMessage(places[i].key));
    }
    return datafiles::texts::slipKeysDiffer(source_.slipKeyName(), parts.join(u"、"_s), valueInMessage(usual));
}

Refusal SlipBuilder::refusedFor(qint64 record, const QString& fault, bool ofValue) const {
    return Refusal{datafiles::texts::slipNotRead(nameOf(record), fault, place_.slip), ofValue};
}

} // namespace dataimport

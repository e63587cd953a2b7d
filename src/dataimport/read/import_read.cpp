#include "dataimport/read/import_read.h"

#include "common/common_setting.h"
#include "common/sjis_text.h"
#include "common/state.h"
#include "dataimport/read/csv_columns.h"
#include "dataimport/read/data_reader.h"
#include "dataimport/read/fixed_values.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read/item_box_map.h"
#include "dataimport/read/record_items.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/item_positions.h"
#include "slipmodel/layout_item_names.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace dataimport {

namespace vb = platform::vb;
using namespace Qt::StringLiterals;

namespace {

// Whether the bytes end in the first byte of a double-byte character, the rest being whole characters: a character
// cut by the end of a fixed-length record.
bool endsInHalfCharacter(const QByteArray& record) {
    return !record.isEmpty() && platform::text::isLeadByte(static_cast<unsigned char>(record.back())) &&
           platform::text::isValidCp932(record.constData(), record.size() - 1);
}

// The detail lines a slip of a kind holds, and no more than its print form prints.
qint32 slipLinesOf(qint32 kind, qint32 printDenpyou) {
    const slipmodel::SlipModelState& sm = slipmodel::state();
    if (kind < 0 || kind > 8)
        return std::numeric_limits<qint32>::max();
    const qint32 lines = sm.MeisaiGyouMax.isAllocated() ? sm.MeisaiGyouMax[kind] : slipmodel::meisaiGyouMaxOf(kind);
    const qint32 printed = slipmodel::Fnc_GetMeisaiLineCount(printDenpyou);
    return printed > 0 ? std::min(lines, printed) : lines;
}

// A data file that is not read, or not to its end: a message with the exclamation icon (one line on standard
// error in the batch run, which then ends with status 1). The other files are read all the same.
void refuseFile(const QString& path, const QString& why) {
    namespace dlg = platform::dialogs;
    // A line break in the name shows as "\n": only the message's own line breaks are lines of the box.
    dlg::MsgBox(why + u"\r\n"_s + platform::text::escapeControls(path), dlg::vbOKOnly + dlg::vbExclamation);
}

QString openFailureText(int error) {
    switch (error) {
    case vb::ErrFileNotFound:
    case vb::ErrPathNotFound:
        return u"データファイルが見つかりません。"_s;
    case vb::ErrPermissionDenied:
        return u"データファイルはほかのプログラムが使用中です。"_s;
    case vb::ErrPathFileAccess:
        return u"データファイルを開けません（読み取りが許可されていないか、ファイルではありません）。"_s;
    default:
        return u"データファイルを開けません。"_s;
    }
}

} // namespace

void ReadRun::prepare() {
    printDenpyou_ = header_.PrintDenpyou;
    // Where each item lies in a stored slip, for the check of its numbers against the form.
    slipmodel::Fnc_SetDenpyouDataPos();
    const qint32 kind = slipmodel::state().NowDenpyouKind;
    linesPerSlip_ = slipLinesOf(kind, printDenpyou_);
    if (header_.DataFileKind == 0 && header_.LayOutStyle == 0)
        keyColumn_ = header_.DenpyouNoCheck != 0 ? Fnc_GetDenpyouNoBuffStateNo() : 0;
    else if (QString fault; !Fnc_SetHeadMeiasiFooterMark(&fault))
        marksFault_ = fault;
    if (kind < 0 || kind > 8 || !readsSlips())
        return;
    // The columns of the layout, as the fill of each file will have them: the count finds each slip's number
    // with them, and a first line that holds the layout's item names.
    const slipmodel::SlipModelState& sm = slipmodel::state();
    const slipmodel::DataLayOutItemList& list = sm.DataLayOutItemLists(kind, header_.LayOutStyle);
    vb::Array<qint16> map;
    slipmodel::Fnc_MakeLayOutItemIndex(qint16(kind), list, map, qint16(header_.LayOutStyle));
    // The slip number of the layout's print form type, when the type is of the read's slip kind.
    if (slipmodel::kindOfPrintDenpyou(printDenpyou_) == kind) {
        const qint16 numberItem = slipmodel::slipNumberItemOf(kind);
        for (const HeaderItem& item : headerItemsOf(kind, header_.LayOutStyle, map)) {
            if (item.item == numberItem)
                slipNumberItem_ = item;
        }
    }
    footerPresent_ = sm.DataLayOutItemLists(kind, 1).FooterPresent != 0;
    if (header_.DataFileKind == 0 && header_.LayOutStyle == 0)
        titles_ = titlesOf(kind, list, map);
}

bool ReadRun::readsSlips() const {
    return (header_.DataFileKind == 0 || header_.DataFileKind == 1) &&
           (header_.LayOutStyle == 0 || header_.LayOutStyle == 1);
}

qint32 ReadRun::count(const QString& path) {
    places_.beginFile(path);
    // Records are not told apart without the layout's marks.
    if (!marksFault_.isEmpty()) {
        refuse(path,
               u"データレイアウトの区分を読めないため、データファイルを読み込みません（"_s + marksFault_ + u"）。"_s);
        return 0;
    }
    if (!open(path))
        return 0;
    countStamp_ = openedFileStamp();
    if (openFileHasUtf8Bom()) {
        Fnc_CloseReadDataFile();
        refuse(path, u"データファイルが Shift-JIS ではありません（UTF-8 の BOM があります）。"_s);
        return 0;
    }
    // The count reads only each CSV line's key field; the field array is left as splitting every line would
    // leave it, with the last line's fields, however the count ends.
    LastSplit lastSplit(*this);
    marked_ = {};
    qint32 slips = 0;
    qint64 records = 0;
    bool slipOpen = false;
    QByteArray record;
    while (next(record)) {
        ++records;
        // A character cut by the end of a fixed-length record refuses only its slip (the fill says so).
        if (!platform::text::isValidCp932(record) && !(fixed() && endsInHalfCharacter(record))) {
            const qint64 at = lastRecordNumber();
            Fnc_CloseReadDataFile();
            refuse(path, u"データファイルが Shift-JIS ではありません（"_s + recordName(at) + u"）。"_s);
            return 0;
        }
        if (records == 1 && isTitleLine(record))
            continue;
        // A line whose quote is never closed counts as any other here; the fill refuses its slip.
        const Classified found = classify(record, true);
        const Role role = found.role;
        const QString& key = found.mark;
        if (role != Role::Start) {
            if (slipOpen && (role == Role::Detail || role == Role::Footer))
                places_.recordOfSlip(lastRecordNumber());
            continue;
        }
        if (slipOpen) {
            ++slips;
            if (pace_.due()) {
                Fnc_PicBoxPrint(form_, u"データ読み込み中("_s + QString::number(slips) + u')');
                platform::ui::app().doEvents();
            }
            // The stop button and a stop signal end even the count: nothing of the file is read then.
            if (stopRequested())
                break;
        }
        if (header_.LayOutStyle == 0)
            previousKey_ = key;
        slipOpen = true;
        places_.slipBegins(countedNumberOf(record, key), lastRecordNumber());
    }
    if (readFailed(path))
        return 0;
    if (slipOpen)
        ++slips;
    // The fill reads a file with slips again at once: it stays open for that, and the split of its last line
    // waits for the fill's first one, which replaces it.
    if (slips > 0) {
        countedOpen_ = true;
        lastSplit.awaitFill();
    } else {
        Fnc_CloseReadDataFile();
        // Blank lines, or lines the layout skips, are no data; records that make no slip are data read wrongly.
        // Either way no slip of the file is printed, which the batch run's status must tell as well (a night's
        // file that came empty would otherwise be filed as printed).
        if (records > 0)
            refuse(path, u"データファイルに伝票が見つかりません。"_s +
                             u"データレイアウトがこのファイルに合っているか確かめて下さい。"_s);
        else if (!stopRequested())
            refuse(path, u"データファイルに伝票が見つかりません。"_s);
    }
    return slips;
}

void ReadRun::fill(const QString& path, qint16 fileNo, qint32 slipsOfFile) {
    passedOver_.clear();
    fillSlips(path, fileNo, slipsOfFile);
    // A fill that split no line (its file emptied meanwhile) leaves the count's last line in the fields.
    settleSplit();
    sayPassedOver();
    places_.fileRead();
}

void ReadRun::sayStopped() const {
    namespace dlg = platform::dialogs;
    QString text = u"読み込みを中止しました。\r\n読み込んだ伝票は "_s + QString::number(slot) + u" 件です。"_s;
    // The file on a line of its own, as every message about a file names it.
    if (!stoppedIn_.path.isEmpty())
        text += u"\r\n次のファイルは "_s + QString::number(stoppedIn_.slips) + u" 件中 "_s +
                QString::number(stoppedIn_.at) + u" 件目まで読み込みました。\r\n"_s +
                platform::text::escapeControls(stoppedIn_.path);
    dlg::MsgBox(text, dlg::vbOKOnly + dlg::vbInformation);
}

void ReadRun::fillSlips(const QString& path, qint16 fileNo, qint32 slipsOfFile) {
    if (!open(path))
        return;
    path_ = path;
    slipOfFile_ = 0;
    badLine_ = 0;
    const qint32 kind = slipmodel::state().NowDenpyouKind;
    headerItems_ = header_.LayOutStyle == 0 ? headerItemsOf(kind, 0, readState().LayOutItemIndex[kind])
                                            : std::vector<HeaderItem>();
    // The slips were counted in the file as the count found it; written since, it holds others.
    if (openedFileStamp() != countStamp_) {
        refuseChanged();
        return;
    }
    bool slipOpen = false;
    qint32 line = 0;
    bool first = true;
    QByteArray record;
    while (next(record)) {
        if (std::exchange(first, false) && isTitleLine(record)) {
            sayTitleLine(lastRecordNumber());
            continue;
        }
        const Classified found = classify(record, false);
        const Role role = found.role;
        const QString& key = found.mark;
        const bool quoteOpen = found.quoteOpen;
        // A title record before the first header or a trailer after the last record of a mark is passed over, and
        // said once for the file; one that is no whole record is not.
        if (role == Role::PassedOver && !quoteOpen && shapeFault(record).isEmpty()) {
            passedOver_.push_back({lastRecordNumber(), key});
            continue;
        }
        if (role == Role::Start) {
            if (slipOpen) {
                if (!endSlip(line))
                    return;
                if (pace_.due()) {
                    Fnc_PicBoxPrint(form_, u"データ読み込み中("_s + QString::number(slot) + u'/' +
                                               QString::number(slipsOfFile) + u')');
                    platform::ui::app().doEvents();
                }
                slipOpen = false;
                if (stopRequested()) {
                    stoppedIn_ = {path, slipOfFile_, slipsOfFile};
                    break;
                }
            }
            beginSlip(record, fileNo, quoteOpen);
            line = 1;
            slipOpen = true;
            if (header_.LayOutStyle == 0)
                previousKey_ = key;
        }
        // A line whose quote is never closed refuses the slip it belongs to; one of no known kind (its mark
        // hidden by the quote) belongs to the slip open before it, and one before any slip is refused alone.
        if (quoteOpen) {
            if (slipOpen && badLine_ == 0)
                badLine_ = lastRecordNumber();
            else if (!slipOpen)
                refuse(path, quoteOpenText(lastRecordNumber()) + u"この行は読み込みません。"_s);
        }
        bool faulted = false;
        if (!quoteOpen) {
            // A record that is not what its layout makes of it refuses its slip; outside any slip, alone.
            QString fault = recordFault(record, found);
            if (header_.LayOutStyle == 0 || role == Role::Detail) {
                if (fault.isEmpty() && slipOpen && line > linesPerSlip_)
                    fault = u"は "_s + QString::number(line) + u" 行目の明細で、伝票の明細行（"_s +
                            QString::number(linesPerSlip_) + u" 行）を超えます。"_s;
            }
            if (fault.isEmpty() && slipOpen && role == Role::Footer)
                fault = footerFault();
            faulted = !fault.isEmpty();
            if (!fault.isEmpty() && slipOpen)
                noteSlipFault(fault);
            else if (!fault.isEmpty() || !slipOpen)
                refuse(path, u"データファイルの "_s + recordName(lastRecordNumber()) +
                                 (fault.isEmpty() ? beforeHeaderText(role) : fault) + u"この行は読み込みません。"_s);
        }
        // A record of no mark, or of a mark mistyped, gives its slip nothing but its refusal.
        if (!slipOpen || found.mistyped || role == Role::PassedOver || role == Role::Stray)
            continue;
        // A later line of a style-0 slip repeats the slip's header; where it says otherwise, that is said.
        if (role == Role::Detail && header_.LayOutStyle == 0 && slipOpen)
            compareHeader(record);
        if (header_.LayOutStyle == 0 || role == Role::Detail) {
            lineRecords_.push_back(lastRecordNumber());
            if (WriteResult fixedValues = Fnc_SetDefDataDispMeisai(form_, line); !takeNotes(fixedValues))
                noteWriteFault(fixedValues.fault, true);
            else if (WriteResult values =
                         fixed() ? Fnc_SetMeisaiDataRecord(form_, record, line) : Fnc_SetMeisaiData(form_, line);
                     !takeNotes(values))
                noteWriteFault(values.fault, false);
            ++line;
            if (header_.LayOutStyle == 0)
                slipOpen = true;
        } else if (role == Role::Footer && !faulted) {
            footerRecord_ = lastRecordNumber();
            totals_.beforeFooter(form_, kind);
            WriteResult values = fixed() ? Fnc_SetFooterDataRecord(form_, record) : Fnc_SetFooterData(form_);
            if (!takeNotes(values))
                noteWriteFault(values.fault, false);
            totals_.afterFooter(form_, kind, std::move(values.footerValues));
        }
    }
    // A slip cut short by a failed read is not stored or printed.
    if (readFailed(path))
        return;
    // The last slip is whole only when the file has not grown meanwhile: a line being appended may end in
    // the middle of a number.
    if (slipOpen) {
        if (!endSlip(line))
            return;
    } else if (!stopRequested() && currentFileStamp() != countStamp_) {
        ++slipOfFile_;
        refuseChanged();
        return;
    }
    Fnc_CloseReadDataFile();
}

QString ReadRun::recordFault(const QByteArray& record, const Classified& found) const {
    // A mark mistyped is the fault to mend (a record of kinds 3 and 4 then also takes the wrong length); a record of
    // no mark is said by its mark unless it is no whole record either.
    if (found.mistyped)
        return markFault(found.mark);
    const QString shape = shapeFault(record);
    if (!shape.isEmpty() || (found.role != Role::Stray && found.role != Role::PassedOver))
        return shape;
    return markFault(found.mark);
}

QString ReadRun::markFault(const QString& mark) const {
    const ReadState& rs = readState();
    return u"の区分「"_s + platform::text::escapeControls(mark) + u"」は、ヘッダー「"_s + rs.HeaderMark +
           u"」、明細「"_s + rs.MeisaiMark + u"」、フッター「"_s + rs.FooterMark + u"」のどれでもありません。"_s;
}

QString ReadRun::shapeFault(const QByteArray& record) const {
    if (!fixed())
        return QString();
    const RecordShape shape = lastRecordShape();
    const QString found = QString::number(shape.found);
    const QString expected = QString::number(shape.expected);
    switch (shape.fit) {
    case RecordFit::Short:
        return u"は "_s + found + (shape.atEnd ? u" バイトでファイルが終わり"_s : u" バイトで行が終わり"_s) +
               u"、レコードの長さ "_s + expected + u" バイトに足りません。"_s;
    case RecordFit::LineEndLate:
        return u"は "_s + expected + u" バイトの後に行末がなく、"_s +
               (shape.atEnd ? u"ファイルの終わりまで "_s : u"次の行末まで "_s) + found + u" バイトあります。"_s;
    case RecordFit::InLongLine:
        return u"は、"_s + recordName(shape.lineOf) +
               u"の後に行末がないまま続く行の中にあります（レコードの区切りが行末と合っていません）。"_s;
    case RecordFit::Whole:
        break;
    }
    if (endsInHalfCharacter(record))
        return u"の最後のバイトが 2 バイト文字の 1 バイト目です（文字がレコードの終わりで切れています）。"_s;
    return QString();
}

QString ReadRun::beforeHeaderText(Role role) const {
    return u"は最初のヘッダー「"_s + readState().HeaderMark + u"」より前の"_s +
           (role == Role::Footer ? u"フッター"_s : u"明細"_s) + u"です。"_s;
}

Role ReadRun::roleOfMark(const QString& mark, bool& mistyped) const {
    const ReadState& rs = readState();
    const std::pair<const QString*, Role> marks[] = {
        {&rs.HeaderMark, Role::Start}, {&rs.MeisaiMark, Role::Detail}, {&rs.FooterMark, Role::Footer}};
    mistyped = false;
    for (const auto& [known, role] : marks) {
        if (mark == *known)
            return role;
    }
    const QString trimmed = mark.trimmed();
    if (trimmed.isEmpty())
        return Role::PassedOver;
    for (const auto& [known, role] : marks) {
        if (!known->isEmpty() && trimmed.compare(*known, Qt::CaseInsensitive) == 0) {
            mistyped = true;
            return role;
        }
    }
    return Role::PassedOver;
}

QString ReadRun::footerFault() const {
    if (!footerPresent_)
        return u"はフッターですが、データレイアウトの「フッター部データ有り」にチェックがありません（このレイアウト"_s
               u"はフッターを読みません）。"_s;
    if (footerRecord_ > 0)
        return u"は同じ伝票の 2 つ目のフッターです（1 つ目は "_s + recordName(footerRecord_) + u"）。"_s;
    return QString();
}

void ReadRun::sayPassedOver() {
    if (passedOver_.empty())
        return;
    constexpr std::size_t Listed = 10;
    const ReadState& rs = readState();
    QString text = u"データファイルの次の"_s + (fixed() ? u"レコード"_s : u"行"_s) + u"は、区分がヘッダー「"_s +
                   rs.HeaderMark + u"」、明細「"_s + rs.MeisaiMark + u"」、フッター「"_s + rs.FooterMark +
                   u"」のどれでもないため読み飛ばしました: "_s;
    for (std::size_t i = 0; i < std::min(passedOver_.size(), Listed); ++i)
        text += (i > 0 ? u"、"_s : QString()) + recordName(passedOver_[i].record) + u"「"_s +
                platform::text::escapeControls(passedOver_[i].mark) + u"」"_s;
    if (passedOver_.size() > Listed)
        text += u"、ほか "_s + QString::number(passedOver_.size() - Listed) + u" 件"_s;
    passedOver_.clear();
    sayNote(text + u"。"_s);
}

std::vector<QStringList> ReadRun::titlesOf(qint32 kind, const slipmodel::DataLayOutItemList& list,
                                           const vb::Array<qint16>& map) const {
    std::vector<QStringList> titles;
    const bool dummy = header_.DummyColumnOn != 0;
    for (int p = 0; p <= map.ubound(); ++p) {
        const qint16 item = map[p];
        const bool used = slipmodel::Fnc_GetLayOutItemUse(list, item) != 0;
        if (!used && !dummy)
            continue;
        QStringList names;
        if (!used) {
            names << u"ダミー列"_s;
        } else if (item >= list.Items.lbound() && item <= list.Items.ubound()) {
            names << common::Fnc_StrNullCut(list.Items[item].ItemName.text(), common::TrimBoth)
                  << slipmodel::Fnc_GetLayOutItemName(kind, item, 0, 0);
            if (item == 0)
                names << u"データ確認"_s;
        }
        names.removeAll(QString());
        titles.push_back(names);
    }
    return titles;
}

bool ReadRun::isTitleLine(const QByteArray& record) const {
    if (titles_.empty())
        return false;
    const QStringList fields = csvFieldsOf(record);
    qsizetype named = 0;
    for (qsizetype c = 0; c < fields.size(); ++c) {
        const QString field = vb::Trim(fields[c]);
        if (field.isEmpty())
            continue;
        if (std::size_t(c) >= titles_.size() || !titles_[std::size_t(c)].contains(field))
            return false;
        ++named;
    }
    return named >= std::min<qsizetype>(2, qsizetype(titles_.size()));
}

void ReadRun::sayTitleLine(qint64 lineNo) {
    sayNote(u"データファイルの "_s + recordName(lineNo) +
            u"は、データレイアウトの項目名を並べた見出しの行のため読み飛ばしました（読込データ設定の"_s
            u"「先頭読み飛ばし行数」を "_s +
            QString::number(lineNo) + u" にすると、見出しの行は読まずに飛ばされます）。"_s);
}

QString ReadRun::countedNumberOf(const QByteArray& record, const QString& key) const {
    if (slipNumberItem_.item < 0)
        return QString();
    QString number;
    if (header_.DataFileKind != 0) {
        // A number that cannot be read here cannot be read by the fill either, which refuses its slip for it.
        try {
            number = headerValueOf(slipNumberItem_, record);
        } catch (const std::exception&) {
            return QString();
        }
    } else if (header_.LayOutStyle == 0 && slipNumberItem_.column == keyColumn_ && header_.DenpyouNoCheck != 0) {
        number = key;
    } else if (slipNumberItem_.column >= 0 && slipNumberItem_.column <= ReadDataFieldLast) {
        number = csvKeyOf(record, 0, slipNumberItem_.column);
    }
    return vb::Trim(vb::halfWidthForms(number));
}

QString ReadRun::spanName(const RecordSpan& span) const {
    if (span.first == span.last)
        return recordName(span.first);
    const QString last = recordName(span.last);
    return QString::number(span.first) + u"〜"_s + last;
}

void ReadRun::noteSlipFault(const QString& fault) {
    if (!slipFault_.isEmpty())
        return;
    slipFault_ = fault;
    slipFaultRecord_ = lastRecordNumber();
}

bool ReadRun::open(const QString& path) {
    const bool fixed = header_.DataFileKind == 1;
    // The file the count left open is read again from its start, unless its name now stands for another file
    // (or none): then it is opened anew, as every file once was.
    const bool rewound =
        std::exchange(countedOpen_, false) && rewindReadDataFile(header_.DataFileKind, path, header_.RecordSizeKind);
    if (!rewound && !Fnc_OpenReadDataFile(header_.DataFileKind, path, header_.RecordSizeKind)) {
        if (lastOpenRefusedLink())
            refuseLink(path);
        else
            refuse(path, openFailureText(lastOpenError()));
        return false;
    }
    const qint32 skip = std::max<qint32>(fixed ? header_.SkipRecords : header_.SkipLines, 0);
    if (!Fnc_SkipReadDataRecord(skip, header_.RecordSizeKind)) {
        readFailed(path);
        return false;
    }
    previousKey_ = QString(QChar(u'\0'));
    return true;
}

QString ReadRun::recordName(qint64 number) const {
    const bool binary = header_.DataFileKind != 0 && header_.RecordSizeKind != 5;
    return QString::number(number) + (binary ? u" 件目のレコード"_s : u" 行目"_s);
}

bool ReadRun::readFailed(const QString& path) {
    const ReadFault fault = lastReadFault();
    if (fault == ReadFault::None)
        return false;
    const qint64 at = lastRecordNumber();
    Fnc_CloseReadDataFile();
    // A read fault comes from a part of the file read ahead, so it names no record.
    if (fault == ReadFault::LineTooLong)
        refuse(path, u"データファイルの "_s + recordName(at) + u"が長すぎます（"_s + QString::number(LongestLineBytes) +
                         u" バイトを超えています）。"_s);
    else
        refuse(path, u"データファイルを読み込めません（ほかのプログラムが使用中か、読み取りに失敗しました）。"_s);
    return true;
}

bool ReadRun::next(QByteArray& record) {
    for (;;) {
        bool eof = false;
        if (!Fnc_ReadDataRecord(eof, record, header_.RecordSizeKind, readState().HeaderMark) || eof)
            return false;
        if (fixed() ? !isBlankRecord(record) : !isBlankLine(record))
            return true;
    }
}

ReadRun::Classified ReadRun::classify(const QByteArray& record, bool counting) {
    ReadState& rs = readState();
    Classified found;
    if (header_.DataFileKind == 0) {
        const qint32 column = header_.LayOutStyle == 0 ? keyColumn_ : 0;
        const qint32 getCount = counting ? countGetCount() : 0;
        if (counting && column >= 0 && column <= ReadDataFieldLast) {
            found.mark = csvKeyOf(record, getCount, column);
            lastCounted_ = record;
        } else {
            // The split replaces every field: a split still waiting is not needed.
            pendingSplit_ = QByteArray();
            Fnc_SetReadDataToDimString(record, getCount, found.quoteOpen);
            found.mark = found.quoteOpen && column >= 0 && column <= ReadDataFieldLast
                             ? csvKeyOf(record, getCount, column)
                             : rs.ReadDataDimString[column];
        }
    } else {
        found.mark = Fnc_GetReadDataCheck(record);
    }
    if (header_.LayOutStyle == 0) {
        found.role = found.mark != previousKey_ ? Role::Start : Role::Detail;
        return found;
    }
    const qint64 at = lastRecordNumber();
    found.role = roleOfMark(found.mark, found.mistyped);
    if (found.role != Role::PassedOver) {
        // The count finds where the file's records of a mark begin and end, mistyped ones included.
        if (counting) {
            if (marked_.firstHeader == 0 && found.role == Role::Start)
                marked_.firstHeader = at;
            marked_.last = at;
        }
        return found;
    }
    // A record of no mark between the file's first header and its last record of a mark stands among the slips'
    // records: a header or a detail whose mark was lost, which belongs to the slip it stands in.
    if (!counting && marked_.firstHeader > 0 && at > marked_.firstHeader && at < marked_.last)
        found.role = Role::Stray;
    return found;
}

bool ReadRun::takeNotes(WriteResult& result) {
    const qint64 at = lastRecordNumber();
    for (ReadValueNote& n : result.notes)
        slipNotes_.push_back({at, std::move(n)});
    result.notes.clear();
    return bool(result);
}

QString ReadRun::quoteOpenText(qint64 lineNo) const {
    return u"データファイルの "_s + recordName(lineNo) + u"で引用符（\"）が閉じていません。"_s;
}

void ReadRun::refuseChanged() {
    Fnc_CloseReadDataFile();
    refuse(path_, u"データファイルが読み込み中に変更されました。"_s + QString::number(std::max(slipOfFile_, 1)) +
                      u" 件目の伝票から後は読み込みません。"_s);
}

void ReadRun::settleSplit() {
    if (!pendingSplit_.isNull())
        Fnc_SetReadDataToDimString(std::exchange(pendingSplit_, QByteArray()), pendingGetCount_);
}

void ReadRun::refuse(const QString& path, const QString& why) {
    settleSplit();
    refuseFile(path, why);
}

void ReadRun::refuseLink(const QString& path) {
    settleSplit();
    if (slipmodel::state().BatchRunFlag) {
        platform::dialogs::writeTitledErrorLine(u"リンクのため読み込みません: "_s + path);
        slipmodel::state().BatchRunFault = true;
    } else {
        platform::dialogs::MsgBox(u"次のファイルはリンクのため読み込みません。\r\n"_s +
                                      platform::text::escapeControls(path),
                                  platform::dialogs::vbExclamation);
    }
}

} // namespace dataimport

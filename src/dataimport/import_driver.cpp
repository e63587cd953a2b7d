#include "dataimport/import_driver.h"

#include "common/common_setting.h"
#include "common/sjis_text.h"
#include "common/state.h"
#include "dataimport/csv_columns.h"
#include "dataimport/data_reader.h"
#include "dataimport/field_extract.h"
#include "dataimport/fixed_values.h"
#include "dataimport/footer_totals.h"
#include "dataimport/item_box_map.h"
#include "dataimport/read_state.h"
#include "dataimport/record_items.h"
#include "dataimport/slip_places.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
#include "platform/ui/application.h"
#include "platform/ui/stop_signals.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/item_positions.h"
#include "slipmodel/layout_item_names.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts.h"
#include "slipprinters/value_fit.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>

namespace dataimport {

namespace vb = platform::vb;
using namespace Qt::StringLiterals;

namespace {

// The layout item that holds the slip number (伝票番号) of a print form type, and the slip kind of the type.
qint16 slipNumberItemOf(qint32 printDenpyou, qint32& kind) {
    kind = 0;
    switch (printDenpyou) {
    case 7:
        kind = 1;
        return 19;
    case 8:
        kind = 2;
        return 18;
    case 9:
        kind = 3;
        return common::state().Setting.DenpyouOption(3, 0) != 0 ? 18 : 16;
    case 10:
        kind = 4;
        return 14;
    case 11:
        kind = 5;
        return 15;
    case 12:
        kind = 6;
        return 18;
    case 13:
        kind = 7;
        return 17;
    case 14:
        kind = 8;
        return 17;
    default:
        return 16;
    }
}

// What a record is to the slip-boundary rule. Unknown: a layout-style-1 record whose mark is none of the three.
enum class Role { Unknown, Start, Detail, Footer };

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

// The items whose boxes take the blank-line texts (line offsets 1 and 2), per slip kind.
constexpr qint16 kBlankLineItem[9] = {27, 34, 19, 20, 22, 16, 20, 18, 18};

// A blank-line text that its box did not take whole, being wider than the box: it prints cut, as free text read
// does, and is noted as such a cut is (ReadState::ValueNotes).
void noteBlankLineCut(fieldengine::FieldEngine& fields, const platform::ui::TextBox& box, qint32 index,
                      const QString& text) {
    if (box.text() == text)
        return;
    const fieldengine::ReadValue prepared = fields.prepareReadValue(box, index, text);
    if (!prepared.cut && prepared.fault != fieldengine::ReadValueFault::TooWide)
        return;
    ReadValueNote note;
    note.kind = ReadValueNote::Kind::Cut;
    note.text = u"「"_s + fields.itemTitleOf(box, index) + u"」の値「"_s + platform::text::escapeControls(text) +
                u"」は欄の幅を超えるため「"_s + platform::text::escapeControls(box.text()) +
                u"」として読み込みました。"_s;
    note.block = slipmodel::Meisai;
    note.box = index;
    note.calcWrites = fields.calcWriteCount();
    readState().ValueNotes.push_back(std::move(note));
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

// One read's settings and walking values.
class Read {
public:
    Read(slipwindow::Form1& form, bool print)
        : form_(form)
        , print_(print)
        , header_(slipmodel::state().LayOutHeader) {}

    // The header fields the read takes as they are when it starts.
    void prepare() {
        printDenpyou_ = header_.PrintDenpyou;
        // Where each item lies in a stored slip, for the check of its numbers against the form.
        slipmodel::Fnc_SetDenpyouDataPos();
        const qint32 kind = slipmodel::state().NowDenpyouKind;
        linesPerSlip_ = slipLinesOf(kind, printDenpyou_);
        if (header_.DataFileKind == 0 && header_.LayOutStyle == 0)
            keyColumn_ = header_.DenpyouNoCheck != 0 ? Fnc_GetDenpyouNoBuffStateNo() : 0;
        else
            Fnc_SetHeadMeiasiFooterMark();
        if (kind < 0 || kind > 8 || !readsSlips())
            return;
        // The columns of the layout, as the fill of each file will have them: the count finds each slip's number
        // with them, and a first line that holds the layout's item names.
        const slipmodel::SlipModelState& sm = slipmodel::state();
        const slipmodel::DataLayOutItemList& list = sm.DataLayOutItemLists(kind, header_.LayOutStyle);
        vb::Array<qint16> map;
        slipmodel::Fnc_MakeLayOutItemIndex(qint16(kind), list, map, qint16(header_.LayOutStyle));
        qint32 numberKind = 0;
        const qint16 numberItem = slipNumberItemOf(printDenpyou_, numberKind);
        if (numberKind == kind) {
            for (const HeaderItem& item : headerItemsOf(kind, header_.LayOutStyle, map)) {
                if (item.item == numberItem)
                    slipNumberItem_ = item;
            }
        }
        footerPresent_ = sm.DataLayOutItemLists(kind, 1).FooterPresent != 0;
        if (header_.DataFileKind == 0 && header_.LayOutStyle == 0)
            titles_ = titlesOf(kind, list, map);
    }

    bool readsSlips() const {
        return (header_.DataFileKind == 0 || header_.DataFileKind == 1) &&
               (header_.LayOutStyle == 0 || header_.LayOutStyle == 1);
    }

    // The stop button of the progress box, or the end of the batch run asked for by a signal.
    bool stopRequested() const { return form_.ReadStopRequest || platform::ui::stopSignalled(); }

    // Pass 1: the slips of a file. A file that is not Shift-JIS text, or holds a line no layout can read, is
    // refused here, before any of its slips is built or printed: 0 slips, with its message. So is a file whose
    // records make no slip under the layout (a layout of another style or with other marks than the data's).
    qint32 count(const QString& path) {
        places_.beginFile(path);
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
            QString key;
            bool quoteOpen = false; // the fill refuses the slip of such a line; here it counts as any other
            const Role role = classify(record, true, key, quoteOpen);
            if (role != Role::Start) {
                if (slipOpen && role != Role::Unknown)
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
        places_.endFile();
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

    // Pass 2: every slip of the file built on the window and stored from `slot` on.
    void fill(const QString& path, qint16 fileNo, qint32 slipsOfFile) {
        passedOver_.clear();
        fillSlips(path, fileNo, slipsOfFile);
        // A fill that split no line (its file emptied meanwhile) leaves the count's last line in the fields.
        settleSplit();
        sayPassedOver();
        places_.fileRead();
    }

    // The index of the next read slip to fill.
    qint32 slot = 0;

    // The stop button ended the read: how many slips it kept and, when it stopped inside a file's slips, how far
    // into that file.
    void sayStopped() const {
        namespace dlg = platform::dialogs;
        QString text = u"読み込みを中止しました。\r\n読み込んだ伝票は "_s + QString::number(slot) + u" 件です。"_s;
        // The file on a line of its own, as every message about a file names it.
        if (!stoppedIn_.path.isEmpty())
            text += u"\r\n次のファイルは "_s + QString::number(stoppedIn_.slips) + u" 件中 "_s +
                    QString::number(stoppedIn_.at) + u" 件目まで読み込みました。\r\n"_s +
                    platform::text::escapeControls(stoppedIn_.path);
        dlg::MsgBox(text, dlg::vbOKOnly + dlg::vbInformation);
    }

    // Whatever ends the read, the field array is left as splitting every line read would leave it.
    ~Read() { settleSplit(); }
    Read(const Read&) = delete;
    Read& operator=(const Read&) = delete;

private:
    void fillSlips(const QString& path, qint16 fileNo, qint32 slipsOfFile) {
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
            QString key;
            bool quoteOpen = false;
            const Role role = classify(record, false, key, quoteOpen);
            // A record of none of the layout's marks that is no mark of them mistyped either (a title record before
            // the first header, a trailer with a count after the last detail) is passed over, and said once for the
            // file.
            if (role == Role::Unknown && !quoteOpen && shapeFault(record).isEmpty() && !isMistypedMark(key)) {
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
                QString fault = recordFault(record, role, key);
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
                                     (fault.isEmpty() ? beforeHeaderText(role) : fault) +
                                     u"この行は読み込みません。"_s);
            }
            if (role == Role::Start)
                takeValueNotes();
            if (role == Role::Unknown || !slipOpen)
                continue;
            // A later line of a style-0 slip repeats the slip's header; where it says otherwise, that is said.
            if (role == Role::Detail && header_.LayOutStyle == 0 && slipOpen)
                compareHeader(record);
            if (header_.LayOutStyle == 0 || role == Role::Detail) {
                lineRecords_.push_back(lastRecordNumber());
                Fnc_SetDefDataDispMeisai(form_, line);
                if (header_.DataFileKind == 1)
                    Fnc_SetMeisaiDataRecord(form_, record, line);
                else
                    Fnc_SetMeisaiData(form_, line);
                ++line;
                if (header_.LayOutStyle == 0)
                    slipOpen = true;
            } else if (role == Role::Footer && !faulted) {
                footerRecord_ = lastRecordNumber();
                totals_.beforeFooter(form_, kind);
                readState().FooterValues.clear();
                if (header_.DataFileKind == 1)
                    Fnc_SetFooterDataRecord(form_, record);
                else
                    Fnc_SetFooterData(form_);
                totals_.afterFooter(form_, kind, std::exchange(readState().FooterValues, {}));
            }
            takeValueNotes();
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

    bool fixed() const { return header_.DataFileKind == 1; }

    // What the record is not, as the layout reads it (a mark of no record kind, which also gives a record of kinds
    // 3 and 4 its length; its shape; a character cut by its end), in words that follow "データファイルの n 件目の
    // レコード"; "" for a record read as the layout says.
    QString recordFault(const QByteArray& record, Role role, const QString& mark) const {
        // A mark mistyped is the fault to mend (a record of kinds 3 and 4 then also takes the wrong length); a mark
        // of no kind is passed over unless the record is no whole record either.
        if (role == Role::Unknown) {
            if (QString shape = shapeFault(record); !shape.isEmpty() && !isMistypedMark(mark))
                return shape;
            const ReadState& rs = readState();
            return u"の区分「"_s + platform::text::escapeControls(mark) + u"」は、ヘッダー「"_s + rs.HeaderMark +
                   u"」、明細「"_s + rs.MeisaiMark + u"」、フッター「"_s + rs.FooterMark +
                   u"」のどれでもありません。"_s;
        }
        return shapeFault(record);
    }

    // What a fixed-length record is not, as its record size and line ends give it; "" for a record read whole.
    QString shapeFault(const QByteArray& record) const {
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

    // A detail or footer record of layout style 1 before the file's first header belongs to no slip.
    QString beforeHeaderText(Role role) const {
        return u"は最初のヘッダー「"_s + readState().HeaderMark + u"」より前の"_s +
               (role == Role::Footer ? u"フッター"_s : u"明細"_s) + u"です。"_s;
    }

    // A mark that is one of the layout's three marks but for blanks around it or the case of its letters ("md",
    // " MD"): a record of that kind whose mark was mistyped, which refuses its slip rather than being passed over.
    bool isMistypedMark(const QString& mark) const {
        const QString trimmed = mark.trimmed();
        if (trimmed.isEmpty())
            return false;
        const ReadState& rs = readState();
        for (const QString* known : {&rs.HeaderMark, &rs.MeisaiMark, &rs.FooterMark}) {
            if (!known->isEmpty() && trimmed.compare(*known, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    // A footer record that the slip cannot take, in words that follow "データファイルの n 行目"; "" when it can.
    QString footerFault() const {
        if (!footerPresent_)
            return u"はフッターですが、データレイアウトの「フッター部データ有り」にチェックがありません（このレイアウト"_s
                   u"はフッターを読みません）。"_s;
        if (footerRecord_ > 0)
            return u"は同じ伝票の 2 つ目のフッターです（1 つ目は "_s + recordName(footerRecord_) + u"）。"_s;
        return QString();
    }

    // The records the fill passed over for their marks, said in one line for the file.
    void sayPassedOver() {
        if (passedOver_.empty())
            return;
        constexpr std::size_t Listed = 10;
        const ReadState& rs = readState();
        QString text = u"データファイルの次の行は、区分がヘッダー「"_s + rs.HeaderMark + u"」、明細「"_s +
                       rs.MeisaiMark + u"」、フッター「"_s + rs.FooterMark +
                       u"」のどれでもないため読み飛ばしました: "_s;
        for (std::size_t i = 0; i < std::min(passedOver_.size(), Listed); ++i)
            text += (i > 0 ? u"、"_s : QString()) + recordName(passedOver_[i].record) + u"「"_s +
                    platform::text::escapeControls(passedOver_[i].mark) + u"」"_s;
        if (passedOver_.size() > Listed)
            text += u"、ほか "_s + QString::number(passedOver_.size() - Listed) + u" 件"_s;
        passedOver_.clear();
        sayNote(text + u"。"_s);
    }

    // The expected title of each column of a layout-style-0 CSV file: the names of the layout's items, as the
    // layout editor's sample writes them in its first line ("ダミー列" for an item that takes a column unused).
    std::vector<QStringList> titlesOf(qint32 kind, const slipmodel::DataLayOutItemList& list,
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

    // Whether a record is the title line of the layout's columns, which the layout editor's sample begins with: every
    // field that holds something is the name of the item of its column, two of them at least (one, for a layout of
    // one column).
    bool isTitleLine(const QByteArray& record) const {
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

    // The title line said, with the setting that passes it over.
    void sayTitleLine(qint64 lineNo) {
        sayNote(u"データファイルの "_s + recordName(lineNo) +
                u"は、データレイアウトの項目名を並べた見出しの行のため読み飛ばしました（読込データ設定の"_s
                u"「先頭読み飛ばし行数」を "_s +
                QString::number(lineNo) + u" にすると、見出しの行は読まずに飛ばされます）。"_s);
    }

    // The slip number of a record that begins a slip, as the count finds it: as the fill's header reads it, trimmed
    // and with full-width forms as half-width; "" when the layout reads none.
    QString countedNumberOf(const QByteArray& record, const QString& key) const {
        if (slipNumberItem_.item < 0)
            return QString();
        QString number;
        if (header_.DataFileKind != 0)
            number = headerValueOf(slipNumberItem_, record);
        else if (header_.LayOutStyle == 0 && slipNumberItem_.column == keyColumn_ && header_.DenpyouNoCheck != 0)
            number = key;
        else if (slipNumberItem_.column >= 0 && slipNumberItem_.column <= ReadDataFieldLast)
            number = csvKeyOf(record, 0, slipNumberItem_.column);
        return vb::Trim(vb::halfWidthForms(number));
    }

    // "1〜2 行目", or "5 行目" for a single record.
    QString spanName(const RecordSpan& span) const {
        if (span.first == span.last)
            return recordName(span.first);
        const QString last = recordName(span.last);
        return QString::number(span.first) + u"〜"_s + last;
    }

    // The first fault of the slip being built among its records.
    void noteSlipFault(const QString& fault) {
        if (!slipFault_.isEmpty())
            return;
        slipFault_ = fault;
        slipFaultRecord_ = lastRecordNumber();
    }

    bool open(const QString& path) {
        const bool fixed = header_.DataFileKind == 1;
        // The file the count left open is read again from its start, unless its name now stands for another file
        // (or none): then it is opened anew, as every file once was.
        const bool rewound = std::exchange(countedOpen_, false) &&
                             rewindReadDataFile(header_.DataFileKind, path, header_.RecordSizeKind);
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

    // "n 行目" of a text file, "n 件目のレコード" of fixed-length records.
    QString recordName(qint64 number) const {
        const bool binary = header_.DataFileKind != 0 && header_.RecordSizeKind != 5;
        return QString::number(number) + (binary ? u" 件目のレコード"_s : u" 行目"_s);
    }

    // After the records of a file: when the reader stopped on a fault instead of the end, the file is closed
    // and the fault reported; true then.
    bool readFailed(const QString& path) {
        const ReadFault fault = lastReadFault();
        if (fault == ReadFault::None)
            return false;
        const qint64 at = lastRecordNumber();
        Fnc_CloseReadDataFile();
        // A read fault comes from a part of the file read ahead, so it names no record.
        if (fault == ReadFault::LineTooLong)
            refuse(path, u"データファイルの "_s + recordName(at) + u"が長すぎます（"_s +
                             QString::number(LongestLineBytes) + u" バイトを超えています）。"_s);
        else
            refuse(path, u"データファイルを読み込めません（ほかのプログラムが使用中か、読み取りに失敗しました）。"_s);
        return true;
    }

    // The next record that is not blank; false at the end of the file or when the reader fails (a reader that
    // keeps failing would never reach the end of the file; lastReadFault() tells that case). Fixed-length records
    // are read to the file's end, not to a count of records by its length: a line shorter than its record size
    // leaves more records than that count.
    bool next(QByteArray& record) {
        for (;;) {
            bool eof = false;
            if (!Fnc_ReadDataRecord(eof, record, header_.RecordSizeKind, readState().HeaderMark) || eof)
                return false;
            if (!isBlankRecord(record))
                return true;
        }
    }

    // The slip-boundary rule of the file's kind and layout style. Pass 1 splits a style-1 CSV line only up to
    // its mark. quoteOpen: the split of a CSV line ended inside quotes (its key then as csvKeyOf gives it).
    Role classify(const QByteArray& record, bool counting, QString& key, bool& quoteOpen) {
        ReadState& rs = readState();
        QString mark;
        quoteOpen = false;
        if (header_.DataFileKind == 0) {
            const qint32 column = header_.LayOutStyle == 0 ? keyColumn_ : 0;
            const qint32 getCount = counting ? countGetCount() : 0;
            if (counting && column >= 0 && column <= ReadDataFieldLast) {
                mark = csvKeyOf(record, getCount, column);
                lastCounted_ = record;
            } else {
                // The split replaces every field: a split still waiting is not needed.
                pendingSplit_ = QByteArray();
                Fnc_SetReadDataToDimString(record, getCount, quoteOpen);
                mark = quoteOpen && column >= 0 && column <= ReadDataFieldLast ? csvKeyOf(record, getCount, column)
                                                                               : rs.ReadDataDimString[column];
            }
        } else {
            rs.RecordMark = Fnc_GetReadDataCheck(record);
            mark = rs.RecordMark;
        }
        key = mark;
        if (header_.LayOutStyle == 0)
            return mark != previousKey_ ? Role::Start : Role::Detail;
        if (mark == rs.HeaderMark)
            return Role::Start;
        if (mark == rs.MeisaiMark)
            return Role::Detail;
        if (mark == rs.FooterMark)
            return Role::Footer;
        return Role::Unknown;
    }

    // What the boxes did not keep of the values of the record just set, with the record's number.
    void takeValueNotes() {
        std::vector<ReadValueNote>& notes = readState().ValueNotes;
        if (notes.empty())
            return;
        const qint64 at = lastRecordNumber();
        for (ReadValueNote& n : notes)
            slipNotes_.push_back({at, std::move(n)});
        notes.clear();
    }

    void beginSlip(const QByteArray& record, qint16 fileNo, bool quoteOpen) {
        readState().ValueNotes.clear();
        readState().FooterValues.clear();
        slipNotes_.clear();
        slipSaid_.clear();
        lineRecords_.clear();
        slipRecord_ = lastRecordNumber();
        footerRecord_ = 0;
        slipCalcStart_ = form_.fields().calcWriteCount();
        totals_.beginSlip(slipCalcStart_);
        slipFault_.clear();
        slipmodel::SlipModelState& sm = slipmodel::state();
        sm.NoEventFlag = true;
        form_.Cmb_DenpyouKind_Click();
        sm.NoEventFlag = false;
        Fnc_SetDenpyouKindReadData(form_, printDenpyou_);
        form_.Fnc_ClearDenpyouText();
        form_.SlipPrintBuffer.Head.ReadFileNo = fileNo;
        form_.Fnc_SetDispReadData(false);
        if (header_.DataFileKind == 1) {
            Fnc_SetDefDataDispHeader(form_);
            Fnc_SetHeaderDataRecord(form_, record);
            if (header_.LayOutStyle == 0)
                Fnc_SetFooterDataRecord(form_, record);
        } else if (header_.LayOutStyle == 0) {
            setDefDataHeader(form_, slipmodel::state().NowDenpyouKind);
            Fnc_SetHeaderData(form_);
            Fnc_SetFooterData(form_);
        } else {
            Fnc_SetDefDataDispHeader(form_);
            Fnc_SetHeaderData(form_);
        }
        firstHeader_.clear();
        for (const HeaderItem& item : headerItems_)
            firstHeader_.push_back(headerValueOf(item, record));
        // The slip is named by its number as the data gives it (its box may have cut it); in a CSV line whose quote
        // is never closed, as the slip boundary reads it.
        QString number;
        if (slipNumberItem_.item >= 0)
            number = quoteOpen && header_.DataFileKind == 0 && slipNumberItem_.column >= 0 &&
                             slipNumberItem_.column <= ReadDataFieldLast
                         ? csvKeyOf(record, 0, slipNumberItem_.column)
                         : headerValueOf(slipNumberItem_, record);
        slipNumberRead_ = vb::Trim(vb::halfWidthForms(number));
    }

    // The slip on the window stored and, with printing on, printed; a slip with a refused line is neither, and
    // the next one takes its place in the buffer. False when the file has changed since it was counted: the slip
    // is then neither stored nor printed, the file is refused from it on and closed.
    bool endSlip(qint32 line) {
        slipmodel::SlipModelState& sm = slipmodel::state();
        ++slipOfFile_;
        const QString number = slipNumber();
        const QString slip = slipName(number);
        // Refused for a value of the record `why` names.
        const auto refused = [&](const QString& why) {
            refuseValue(why + u"この行を含む "_s + slip + u"は読み込みません。"_s);
            return true;
        };
        const QString slipFault = std::exchange(slipFault_, QString());
        const qint64 bad = std::exchange(badLine_, 0);
        // A slip whose lines stand in more than one place of the file: no part of it is the slip, so none prints.
        if (const std::vector<RecordSpan>* places = places_.apart(slipNumberRead_)) {
            QStringList names;
            for (const RecordSpan& span : *places)
                names << spanName(span);
            refuse(path_, u"データファイルの "_s + names.join(u"、"_s) + u"は同じ伝票番号 "_s +
                              platform::text::escapeControls(slipNumberRead_) + u" の伝票の行ですが、ファイルの "_s +
                              QString::number(names.size()) +
                              u" か所に分かれているため、1 つの伝票として読めません。"_s + recordName(slipRecord_) +
                              u"からの "_s + slip + u"は読み込みません。"_s);
            return true;
        }
        if (bad > 0) {
            refuse(path_, quoteOpenText(bad) + u"この行を含む "_s + slip + u"は読み込みません。"_s);
            return true;
        }
        // A record read otherwise than its layout says misreads the values after it: its fault is the one said.
        if (!slipFault.isEmpty()) {
            refuse(path_, u"データファイルの "_s + recordName(slipFaultRecord_) + slipFault + u"この行を含む "_s +
                              slip + u"は読み込みません。"_s);
            return true;
        }
        // A value read that its box blanked, rounded or replaced would print a slip that differs from its data,
        // unless the slip's calculation has written over it since (an amount or total it fills).
        fieldengine::FieldEngine& fields = form_.fields();
        for (const NoteAt& n : slipNotes_) {
            if (n.note.kind != ReadValueNote::Kind::Refused ||
                fields.lastCalcWriteOf(n.note.block, n.note.box) > n.note.calcWrites)
                continue;
            return refused(u"データファイルの "_s + recordName(n.record) + u"の"_s + n.note.text);
        }
        // A footer's total that its lines do not add up to.
        const qint32 kind = slipmodel::state().NowDenpyouKind;
        if (const QString differs = totals_.differences(form_, kind); !differs.isEmpty())
            return refused(u"データファイルの "_s + recordName(footerRecord_) + u"の"_s + differs);
        // A slip without lines prints nothing but the print's own complaint: it is named with its number here.
        if (print_ && lineRecords_.empty()) {
            refuseNoLines(slip);
            return true;
        }
        if (currentFileStamp() != countStamp_) {
            refuseChanged();
            return false;
        }
        Fnc_SetMeisaiSpaceLineData(form_, line);
        std::vector<ReadValueNote> blankLineNotes = std::exchange(readState().ValueNotes, {});
        // A file changed between the passes in a way its stamp does not tell may hold more slips than were
        // counted: the buffer follows, so that the count never names a slip that is not there.
        if (slot > sm.ReadSlipBuffer.ubound()) {
            sm.ReadSlipBuffer.redimPreserve(0, slot);
            sm.ReadSlipCount = slot + 1;
        }
        form_.Fnc_SetDispDataToReadTmpBuff(slot);
        // A number that its print field on the form cannot hold would print blank: the slip is refused as a value
        // its box would not take (its stored copy is overwritten by the next slip).
        if (const std::optional<slipprinters::BlankedNumber> blanked = blankedNumberOf(sm.ReadSlipBuffer[slot]))
            return refused(u"データファイルの "_s + recordName(recordOf(*blanked)) + u"の"_s +
                           slipprinters::blankedNumberText(
                               {blanked->title, blanked->block, -1, blanked->number, blanked->digits}));
        if (print_ && sm.ReadSlipBuffer[slot].MeisaiCount <= 0) {
            refuseNoLines(slip);
            return true;
        }
        for (const NoteAt& n : slipNotes_) {
            if (n.note.kind == ReadValueNote::Kind::Cut)
                sayNote(u"データファイルの "_s + recordName(n.record) + u"の"_s + n.note.text);
        }
        // The layout's blank-line texts are cut to their boxes as free text is, and said so.
        for (const ReadValueNote& n : blankLineNotes) {
            if (n.kind == ReadValueNote::Kind::Cut)
                sayNote(slip + u"の "_s + QString::number(line) + u" 行目に入れた空白行の文字の"_s + n.text);
        }
        for (const QString& said : std::as_const(slipSaid_))
            sayNote(said);
        // Two files of one read may well send one slip twice, or two slips of one number: both print, and that is
        // said.
        if (const QString earlier = places_.earlierFile(slipNumberRead_); !earlier.isEmpty())
            sayNote(u"データファイルの "_s + recordName(slipRecord_) + u"からの "_s + slip +
                    u"の伝票番号は、先に読んだデータファイル "_s + platform::text::escapeControls(earlier) +
                    u" の伝票にもあります（どちらも読み込みました）。"_s);
        if (print_) {
            // Messages about the slip name its file and its place there.
            form_.PrintingSlipName = platform::text::escapeControls(path_) + u" の "_s + slip;
            form_.Fnc_PrintDispDenpyou();
            form_.PrintingSlipName.clear();
        }
        ++slot;
        return true;
    }

    // A slip without a detail line, which the batch run would not print.
    void refuseNoLines(const QString& slip) {
        refuse(path_, u"データファイルの "_s + recordName(slipRecord_) + u"からの "_s + slip +
                          u"は読み込みません。明細行が入力されていません。"_s);
    }

    // The slip's number (伝票番号) as the data gives it, else as its box holds it, trimmed; empty when the kind has
    // none or it is empty.
    QString slipNumber() {
        if (!slipNumberRead_.isEmpty())
            return slipNumberRead_;
        try {
            qint32 kind = 0;
            const qint16 item = slipNumberItemOf(printDenpyou_, kind);
            if (kind != slipmodel::state().NowDenpyouKind)
                return QString();
            return platform::vb::Trim(placeItem(form_, kind, item, 0).box->text());
        } catch (const std::exception&) {
            return QString();
        }
    }

    // "n 件目の伝票（伝票番号 100001）": how messages name the slip being ended.
    QString slipName(const QString& number) const {
        return QString::number(slipOfFile_) + u" 件目の伝票"_s +
               (number.isEmpty() ? QString() : u"（伝票番号 "_s + platform::text::escapeControls(number) + u"）"_s);
    }

    // The stored slip's numbers against their print fields on the form of the layout's print form type.
    std::optional<slipprinters::BlankedNumber> blankedNumberOf(const slipmodel::ReadDenpyouRecord& stored) const {
        const slipprinters::SlipSource source{&stored, std::span<const slipmodel::DenpyouMeisaiRecord>(stored.Meisai)};
        return slipprinters::firstBlankedNumber(source, printDenpyou_);
    }

    // The record a number of the slip came from: its detail line's, else the footer's or the slip's first.
    qint64 recordOf(const slipprinters::BlankedNumber& blanked) const {
        if (blanked.detailLine >= 0 && std::size_t(blanked.detailLine) < lineRecords_.size())
            return lineRecords_[std::size_t(blanked.detailLine)];
        if (blanked.block == slipprinters::Block::Footer && footerRecord_ > 0)
            return footerRecord_;
        return slipRecord_;
    }

    // A slip refused for a value read: in the batch run a line each, in the window one message for the read
    // (refusedValuesShown).
    void refuseValue(const QString& why) {
        if (slipmodel::state().BatchRunFlag)
            refuse(path_, why);
        else
            refusedValues_ << platform::text::escapeControls(path_) + u"\r\n　"_s + why;
    }

    // A value of a slip that was read, but not quite as the data gives it (free text cut to its box, a header value
    // of a later line that differs from the slip's): in the batch run an information line each (the slip prints),
    // in the window a part of the read's one message.
    void sayNote(const QString& what) {
        if (slipmodel::state().BatchRunFlag) {
            settleSplit();
            platform::dialogs::MsgBox(what + u"\r\n"_s + platform::text::escapeControls(path_),
                                      platform::dialogs::vbOKOnly + platform::dialogs::vbInformation);
        } else {
            notes_ << platform::text::escapeControls(path_) + u"\r\n　"_s + what;
        }
    }

    // The header-1 and footer items a style-0 line carries (their layout item numbers, and for a CSV file their
    // columns), of the layout's slip kind: every line repeats them, the slip takes the first line's.
    struct HeaderItem {
        qint32 item = 0;
        qint32 column = 0;
    };
    std::vector<HeaderItem> headerItemsOf(qint32 kind, qint32 style, const vb::Array<qint16>& map) const {
        std::vector<HeaderItem> items;
        if (kind < 0 || kind > 8)
            return items;
        const slipmodel::SlipModelState& sm = slipmodel::state();
        const slipmodel::DataLayOutItemList& list = sm.DataLayOutItemLists(kind, style);
        const bool dummy = header_.DummyColumnOn != 0;
        qint32 c = -1;
        for (int p = 0; p <= map.ubound(); ++p) {
            const qint16 item = map[p];
            const bool used = slipmodel::Fnc_GetLayOutItemUse(list, item) != 0;
            if (used || dummy)
                ++c;
            if (!used)
                continue;
            const ItemBlock block = itemBoxOf(kind, item).block;
            // The department store's own codes (header items 1 to 4) are not read from the data; a style-1 line
            // carries no footer item before its own.
            if ((block == ItemBlock::Head1 && !(kind == 0 && item >= 1 && item <= 4)) ||
                (block == ItemBlock::Head2 && style == 0))
                items.push_back({item, c});
        }
        return items;
    }

    // A header item's value in the line or record just read.
    QString headerValueOf(const HeaderItem& item, const QByteArray& record) const {
        if (header_.DataFileKind == 0) {
            const vb::Array<QString>& fields = readState().ReadDataDimString;
            return item.column >= 0 && item.column <= fields.ubound() ? fields[item.column] : QString();
        }
        try {
            const slipmodel::SlipModelState& sm = slipmodel::state();
            return recordItemValue(sm.DataLayOutItemLists(sm.NowDenpyouKind, header_.LayOutStyle).Items[item.item],
                                   record);
        } catch (const std::exception&) {
            return QString();
        }
    }

    // The header values of a later line of the slip against the first line's: a value that is not empty and is
    // another value (not the same one written otherwise) is said, naming both lines. Items the slip's calculation
    // has filled since the slip began (its totals) are the calculation's.
    void compareHeader(const QByteArray& record) {
        fieldengine::FieldEngine& fields = form_.fields();
        const qint32 kind = slipmodel::state().NowDenpyouKind;
        for (std::size_t i = 0; i < headerItems_.size() && i < firstHeader_.size(); ++i) {
            const QString value = headerValueOf(headerItems_[i], record);
            const QString& first = firstHeader_[i];
            if (value == first || vb::Trim(value).isEmpty())
                continue;
            try {
                const PlacedBox placed = placeItem(form_, kind, headerItems_[i].item, 0);
                if (placed.block == ItemBlock::Head2 &&
                    fields.lastCalcWriteOf(slipmodel::Head2, placed.index) > slipCalcStart_)
                    continue;
                if (fields.prepareReadValue(*placed.box, placed.index, value).boxText ==
                    fields.prepareReadValue(*placed.box, placed.index, first).boxText)
                    continue;
                // Lines of another slip number are another slip's, whatever the key that put them in this one.
                if (headerItems_[i].item == slipNumberItem_.item) {
                    noteSlipFault(u"の「"_s + fields.itemTitleOf(*placed.box, placed.index) + u"」の値「"_s +
                                  platform::text::escapeControls(value) + u"」は、同じ伝票の "_s +
                                  recordName(slipRecord_) + u"の値「"_s + platform::text::escapeControls(first) +
                                  u"」と異なります（2 つの伝票の行が 1 つの伝票として区切られています）。"_s);
                    continue;
                }
                slipSaid_ << u"データファイルの "_s + recordName(lastRecordNumber()) + u"の「"_s +
                                 fields.itemTitleOf(*placed.box, placed.index) + u"」の値「"_s +
                                 platform::text::escapeControls(value) + u"」は、同じ伝票の "_s +
                                 recordName(slipRecord_) + u"の値「"_s + platform::text::escapeControls(first) +
                                 u"」と異なります。伝票には "_s + recordName(slipRecord_) + u"の値を読み込みました。"_s;
            } catch (const std::exception&) {
            }
        }
    }

public:
    // The window's one message for the slips refused for their values and the values read otherwise than the data
    // gives them, once the read has ended.
    void refusedValuesShown() {
        if (refusedValues_.isEmpty() && notes_.isEmpty())
            return;
        namespace dlg = platform::dialogs;
        constexpr qsizetype Listed = 10;
        const auto list = [Listed](const QStringList& lines) {
            QString text;
            for (qsizetype i = 0; i < std::min(lines.size(), Listed); ++i)
                text += u"\r\n"_s + lines[i];
            if (lines.size() > Listed)
                text += u"\r\nほか "_s + QString::number(lines.size() - Listed) + u" 件"_s;
            return text;
        };
        QString text;
        if (!refusedValues_.isEmpty())
            text = u"次の伝票は、データの値がそのままでは欄に入らないため読み込みませんでした（"_s +
                   QString::number(refusedValues_.size()) + u" 件）。"_s + list(refusedValues_);
        if (!notes_.isEmpty())
            text += (text.isEmpty() ? QString() : u"\r\n"_s) + u"次の値は、データのとおりではなく読み込みました（"_s +
                    QString::number(notes_.size()) + u" 件）。"_s + list(notes_);
        const int icon = refusedValues_.isEmpty() ? dlg::vbInformation : dlg::vbExclamation;
        refusedValues_.clear();
        notes_.clear();
        try {
            dlg::MsgBox(text, dlg::vbOKOnly + icon);
        } catch (const std::exception&) {
        }
    }

private:
    // "n 行目で引用符が…": the first words of a refusal for a line whose quote is never closed.
    QString quoteOpenText(qint64 lineNo) const {
        return u"データファイルの "_s + recordName(lineNo) + u"で引用符（\"）が閉じていません。"_s;
    }

    // The file changed while read: refused from the slip being ended on (all of it when none was stored yet).
    void refuseChanged() {
        Fnc_CloseReadDataFile();
        refuse(path_, u"データファイルが読み込み中に変更されました。"_s + QString::number(std::max(slipOfFile_, 1)) +
                          u" 件目の伝票から後は読み込みません。"_s);
    }

    // The CSV split of the count: a style-1 line with quotes stops after its mark.
    qint32 countGetCount() const { return header_.LayOutStyle == 1 ? 1 : 0; }

    // Splits the last line the count read into the field array when the count ends, or, when the fill of the
    // file follows, leaves it waiting: the fill's first split replaces every field, and splitting a line only to
    // replace it costs a file of one slip as much as a quarter of its reading.
    class LastSplit {
    public:
        explicit LastSplit(Read& read)
            : read_(read) {
            read_.lastCounted_ = QByteArray();
        }
        ~LastSplit() {
            if (read_.lastCounted_.isNull())
                return;
            read_.pendingSplit_ = std::exchange(read_.lastCounted_, QByteArray());
            read_.pendingGetCount_ = read_.countGetCount();
            if (!fillFollows_)
                read_.settleSplit();
        }
        void awaitFill() { fillFollows_ = true; }
        LastSplit(const LastSplit&) = delete;
        LastSplit& operator=(const LastSplit&) = delete;

    private:
        Read& read_;
        bool fillFollows_ = false;
    };

    // The split left waiting, made now.
    void settleSplit() {
        if (!pendingSplit_.isNull())
            Fnc_SetReadDataToDimString(std::exchange(pendingSplit_, QByteArray()), pendingGetCount_);
    }

    // A file refused, with the field array as it would be by then.
    void refuse(const QString& path, const QString& why) {
        settleSplit();
        refuseFile(path, why);
    }

    // A link at the name of a file to read, where a link is not followed: said as the listing says the links it
    // leaves out (in the batch run a line, and the run ends with status 1).
    void refuseLink(const QString& path) {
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

    slipwindow::Form1& form_;
    const bool print_;
    const slipmodel::DataLayOutHeader& header_;
    qint32 printDenpyou_ = 0;
    qint32 keyColumn_ = 0;
    qint32 linesPerSlip_ = 0;    // the detail lines a slip of the layout's form holds
    QString slipFault_;          // the first record of the slip being built that is not as its layout says
    qint64 slipFaultRecord_ = 0; // and its number
    QString previousKey_;
    QByteArray lastCounted_;
    QByteArray pendingSplit_; // the count's last line, not yet split into the field array
    qint32 pendingGetCount_ = 0;
    QString path_;
    qint32 slipOfFile_ = 0; // the slips of the file ended so far, refused ones included
    qint64 badLine_ = 0;    // the first line of the slip being built whose quote is never closed
    struct NoteAt {
        qint64 record = 0;
        ReadValueNote note;
    };
    std::vector<NoteAt> slipNotes_;       // what the boxes did not keep of the slip's values, with their records
    QStringList slipSaid_;                // the slip's header values that differ between its lines
    std::vector<qint64> lineRecords_;     // the record of each detail line of the slip
    qint64 slipRecord_ = 0;               // the record that began the slip
    qint64 footerRecord_ = 0;             // its footer record (layout style 1)
    quint64 slipCalcStart_ = 0;           // the calculation's count of writes when the slip began
    std::vector<HeaderItem> headerItems_; // the header items a style-0 line carries
    HeaderItem slipNumberItem_{-1, -1};   // the slip number's item in a header line (item -1: none)
    QString slipNumberRead_;              // the slip's number as the data gives it
    std::vector<QString> firstHeader_;    // their values in the slip's first line
    SlipPlaces places_;                   // where the file's slips stand, by number
    FooterTotals totals_;                 // the slip's footer totals against its lines' sums
    bool footerPresent_ = false;          // the layout reads footer records
    std::vector<QStringList> titles_;     // the names of the columns, which a title line holds
    struct PassedOver {
        qint64 record = 0;
        QString mark;
    };
    std::vector<PassedOver> passedOver_; // the file's records of no mark of the layout
    QStringList refusedValues_;          // the window's slips refused for their values, for one message
    QStringList notes_;                  // the window's values read otherwise than the data gives them
    platform::io::FileStamp countStamp_; // the file as its count opened it
    bool countedOpen_ = false;           // the count of the file to fill left it open
    platform::ui::LoopPace pace_;
    struct StopPlace {
        QString path; // empty: the stop came between files or while counting
        qint32 at = 0;
        qint32 slips = 0;
    } stoppedIn_;
};

bool& readRunning() {
    static bool running = false;
    return running;
}

// Marks the read as running for as long as it lives; the window's commands ignore input meanwhile.
class RunningRead {
public:
    RunningRead() { readRunning() = true; }
    ~RunningRead() {
        readRunning() = false;
        Fnc_CloseReadDataFile();
    }
    RunningRead(const RunningRead&) = delete;
    RunningRead& operator=(const RunningRead&) = delete;

private:
    slipwindow::LoopGuard loop_;
    // Every slip passes through hundreds of boxes: the window shows them as the read's turns find them.
    platform::ui::DeferredViews views_;
};

// The buffer cut to the slips stored.
void keepStored(qint32 stored) {
    slipmodel::SlipModelState& sm = slipmodel::state();
    if (stored <= 0)
        sm.ReadSlipBuffer = vb::Array<slipmodel::ReadDenpyouRecord>();
    else if (sm.ReadSlipBuffer.ubound() != stored - 1)
        sm.ReadSlipBuffer.redimPreserve(0, stored - 1);
    sm.ReadSlipCount = stored;
}

} // namespace

bool isReadRunning() {
    return readRunning();
}

bool Fnc_ReadDataAndBuffSet(slipwindow::Form1& form, QStringList& StrPara_FileName, qint32 LngPara_FileCount,
                            bool BlnPara_Print) {
    if (readRunning())
        return false;
    std::optional<RunningRead> running(std::in_place);
    slipmodel::SlipModelState& sm = slipmodel::state();
    sm.ReadSlipCount = 0;
    sm.ReadSlipNowNo = 0;
    sm.ReadSlipBuffer = vb::Array<slipmodel::ReadDenpyouRecord>();
    form.fields().forgetKeptCalcOverflows();
    Read read(form, BlnPara_Print);
    bool stopped = false;
    try {
        read.prepare();
        if (read.readsSlips()) {
            for (qint32 f = 0; f < LngPara_FileCount; ++f) {
                if (f >= StrPara_FileName.size())
                    vb::raise(vb::ErrSubscript);
                const QString& path = StrPara_FileName[f];
                const qint32 slips = read.count(path);
                if ((stopped = read.stopRequested()))
                    break;
                if (slips <= 0)
                    continue;
                const qint32 kind = slipmodel::state().NowDenpyouKind;
                const qint32 style = sm.LayOutHeader.LayOutStyle;
                slipmodel::Fnc_MakeLayOutItemIndex(qint16(kind), sm.DataLayOutItemLists(kind, style),
                                                   readState().LayOutItemIndex[kind], qint16(style));
                sm.ReadSlipCount = read.slot + slips;
                sm.ReadSlipBuffer.redimPreserve(0, sm.ReadSlipCount - 1);
                read.fill(path, qint16(std::min<qint32>(f + 1, 32767)), slips);
                if ((stopped = read.stopRequested()))
                    break;
            }
        }
        keepStored(read.slot);
        // Said once the read is over and the window takes input again. A stop signal ends the program, and the
        // batch run says so itself.
        if (stopped && form.ReadStopRequest && !sm.BatchRunFlag) {
            running.reset();
            read.sayStopped();
        }
        read.refusedValuesShown();
        return true;
    } catch (const std::exception&) {
        // A buffer that could not be had at all holds no slip (and has no bounds to ask for).
        keepStored(sm.ReadSlipBuffer.isAllocated() ? std::min(read.slot, sm.ReadSlipBuffer.ubound() + 1) : 0);
        // Whoever started the read says what stopped it: the window in a box, the batch run's top in its line and
        // status.
        if (!sm.BatchRunFlag)
            read.refusedValuesShown();
        throw;
    }
}

qint32 Fnc_GetDenpyouNoBuffStateNo() {
    slipmodel::SlipModelState& sm = slipmodel::state();
    qint32 kind = 0;
    const qint16 item = slipNumberItemOf(sm.DispPrintDenpyou, kind);
    const qint16 style = qint16(sm.LayOutHeader.LayOutStyle);
    const slipmodel::DataLayOutItemList& list = sm.DataLayOutItemLists(kind, style);
    vb::Array<qint16>& map = readState().LayOutItemIndex[kind];
    slipmodel::Fnc_MakeLayOutItemIndex(qint16(kind), list, map, style);
    const bool dummy = sm.LayOutHeader.DummyColumnOn != 0;
    // Positions that take a field before the slip number's; an item that holds no position counts them all.
    qint32 fields = 0;
    for (int p = 0; p <= map.ubound(); ++p) {
        if (map[p] == item)
            break;
        if (dummy || slipmodel::Fnc_GetLayOutItemUse(list, map[p]) != 0)
            ++fields;
    }
    return fields;
}

bool Fnc_PicBoxPrint(slipwindow::Form1& form, const QString& StrPara_String) {
    try {
        form.showProgressText(StrPara_String);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_SetDenpyouKindReadData(slipwindow::Form1& form, qint32 LngPara_PrintDenpyou) {
    try {
        slipmodel::SlipModelState& sm = slipmodel::state();
        sm.LayOutHeader.PrintDenpyou = LngPara_PrintDenpyou;
        sm.DispPrintDenpyou = LngPara_PrintDenpyou;
        const QString digit = subTypeDigitOf(LngPara_PrintDenpyou);
        if (!digit.isEmpty())
            form.fields().Fnc_SetHead1Text(SubTypeBoxIndex, digit, -1, true, false);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_SetMeisaiSpaceLineData(slipwindow::Form1& form, qint32 LngPara_LineNo) {
    try {
        slipmodel::SlipModelState& sm = slipmodel::state();
        const slipmodel::DataLayOutHeader& header = sm.LayOutHeader;
        if (header.BlankLineTextOn == 0 || LngPara_LineNo > slipmodel::Fnc_GetMeisaiLineCount(header.PrintDenpyou))
            return true;
        const qint32 kind = slipmodel::state().NowDenpyouKind;
        slipmodel::LayOutNumbering n;
        if (!slipmodel::layOutNumbering(kind, n))
            vb::raise(vb::ErrSubscript);
        const qint32 base = (LngPara_LineNo - 1) * slipwindow::state().MeisaiFieldsPerLine[kind];
        const qint16 style = qint16(header.LayOutStyle);
        vb::Array<qint16> map;
        slipmodel::Fnc_MakeLayOutItemIndex(qint16(kind), sm.DataLayOutItemLists(kind, style), map, style);
        slipwindow::TextArray& boxes = boxArrayOf(form, kind, ItemBlock::Meisai);
        fieldengine::FieldEngine& fields = form.fields();
        const int last = std::min<int>(map.ubound(), n.footerCheck - 2);
        for (int p = 0; p <= last; ++p) {
            for (int which = 0; which < 2; ++which) {
                if (map[p] != kBlankLineItem[kind] + which)
                    continue;
                const QString text =
                    common::Fnc_StrNullCut(decodeBytes(header.BlankLineText[which].bytes()), common::TrimRight);
                const qint32 index = base + 1 + which;
                platform::ui::TextBox& box = boxes(index);
                if (box.text() == text)
                    fields.Fnc_Text_T_Change(box, index, kind);
                else
                    box.setText(text);
                fields.Fnc_Text_T_LostFocus(box, index, kind);
                noteBlankLineCut(fields, box, index, text);
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void registerDataRead() {
    slipwindow::Form1::setDataReader([](slipwindow::Form1& form, QStringList& files, qint32 count, bool print) {
        return Fnc_ReadDataAndBuffSet(form, files, count, print);
    });
}

} // namespace dataimport

#include "dataimport/read/csv_columns.h"
#include "dataimport/read/data_reader.h"
#include "dataimport/read/field_extract.h"
#include "dataimport/read/fixed_values.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read/import_read.h"
#include "dataimport/read/item_box_map.h"
#include "dataimport/read/record_items.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/escape.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/layout_item_names.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipmodel/std_layouts.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/leave_format.h"

#include <algorithm>
#include <span>
#include <utility>

namespace dataimport {

namespace vb = platform::vb;
using namespace Qt::StringLiterals;

void ReadRun::beginSlip(const QByteArray& record, qint16 fileNo, bool quoteOpen) {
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
    // The fixed values, then the record's header (and, in layout style 0, its footer); what a setter cannot write
    // refuses the slip with what failed, and the setters after it do not run.
    const bool csvStyle0 = !fixed() && header_.LayOutStyle == 0;
    if (WriteResult fixedValues =
            csvStyle0 ? setDefDataHeader(form_, slipmodel::state().NowDenpyouKind) : Fnc_SetDefDataDispHeader(form_);
        !takeNotes(fixedValues)) {
        noteWriteFault(fixedValues.fault, true);
    } else if (WriteResult values = fixed() ? Fnc_SetHeaderDataRecord(form_, record) : Fnc_SetHeaderData(form_);
               !takeNotes(values)) {
        noteWriteFault(values.fault, false);
    } else if (header_.LayOutStyle == 0) {
        if (WriteResult footer = fixed() ? Fnc_SetFooterDataRecord(form_, record) : Fnc_SetFooterData(form_);
            !takeNotes(footer))
            noteWriteFault(footer.fault, false);
    }
    firstHeader_.clear();
    slipNumberRead_.clear();
    try {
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
    } catch (const std::exception& failure) {
        // Without its first line's header the slip's later lines could not be compared with it.
        firstHeader_.clear();
        noteSlipFault(u"のヘッダーの値を読めません（"_s + vb::causeOf(failure) + u"）。"_s);
    }
}

void ReadRun::noteWriteFault(const QString& fault, bool fixedValues) {
    noteSlipFault(
        (fixedValues ? u"に、データレイアウトの固定値を書き込めません（"_s : u"の値を伝票に書き込めません（"_s) +
        fault + u"）。"_s);
}

bool ReadRun::endSlip(qint32 line) {
    slipmodel::SlipModelState& sm = slipmodel::state();
    ++slipOfFile_;
    QString number;
    try {
        number = slipNumber();
    } catch (const std::exception& failure) {
        // A slip that cannot be named cannot be told from another of its number either.
        slipFault_.clear();
        badLine_ = 0;
        refuse(path_, u"データファイルの "_s + recordName(slipRecord_) + u"からの "_s + slipName(QString()) +
                          u"は、伝票番号を読めないため読み込みません（"_s + vb::causeOf(failure) + u"）。"_s);
        return true;
    }
    const QString slip = slipName(number);
    // Refused for a value of the record `why` names.
    const auto refused = [&](const QString& why) {
        refuseValue(why + u"この行を含む "_s + slip + u"は読み込みません。"_s);
        return true;
    };
    const QString slipFault = std::exchange(slipFault_, QString());
    const qint64 bad = std::exchange(badLine_, 0);
    // A slip whose lines stand in more than one place of the file: no part of it is the slip, so none prints.
    if (const std::vector<RecordSpan> places = places_.apart(slipNumberRead_); !places.empty()) {
        QStringList names;
        for (const RecordSpan& span : places)
            names << spanName(span);
        refuse(path_, u"データファイルの "_s + names.join(u"、"_s) + u"は同じ伝票番号 "_s +
                          platform::text::escapeControls(slipNumberRead_) + u" の伝票の行ですが、ファイルの "_s +
                          QString::number(names.size()) + u" か所に分かれているため、1 つの伝票として読めません。"_s +
                          recordName(slipRecord_) + u"からの "_s + slip + u"は読み込みません。"_s);
        return true;
    }
    if (bad > 0) {
        refuse(path_, quoteOpenText(bad) + u"この行を含む "_s + slip + u"は読み込みません。"_s);
        return true;
    }
    // A record read otherwise than its layout says misreads the values after it: its fault is the one said.
    if (!slipFault.isEmpty()) {
        refuse(path_, u"データファイルの "_s + recordName(slipFaultRecord_) + slipFault + u"この行を含む "_s + slip +
                          u"は読み込みません。"_s);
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
    const std::vector<ReadValueNote> blankLineNotes = Fnc_SetMeisaiSpaceLineData(form_, line).notes;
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
        return refused(
            u"データファイルの "_s + recordName(recordOf(*blanked)) + u"の"_s +
            slipprinters::blankedNumberText({blanked->title, blanked->block, -1, blanked->number, blanked->digits}));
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

void ReadRun::refuseNoLines(const QString& slip) {
    refuse(path_, u"データファイルの "_s + recordName(slipRecord_) + u"からの "_s + slip +
                      u"は読み込みません。明細行が入力されていません。"_s);
}

QString ReadRun::slipNumber() {
    if (!slipNumberRead_.isEmpty())
        return slipNumberRead_;
    const qint32 kind = slipmodel::kindOfPrintDenpyou(printDenpyou_);
    if (kind != slipmodel::state().NowDenpyouKind)
        return QString();
    return platform::vb::Trim(placeItem(form_, kind, slipmodel::slipNumberItemOf(kind), 0).box->text());
}

QString ReadRun::slipName(const QString& number) const {
    return QString::number(slipOfFile_) + u" 件目の伝票"_s +
           (number.isEmpty() ? QString() : u"（伝票番号 "_s + platform::text::escapeControls(number) + u"）"_s);
}

std::optional<slipprinters::BlankedNumber> ReadRun::blankedNumberOf(const slipmodel::ReadDenpyouRecord& stored) const {
    const slipprinters::SlipSource source{&stored, std::span<const slipmodel::DenpyouMeisaiRecord>(stored.Meisai)};
    return slipprinters::firstBlankedNumber(source, printDenpyou_);
}

qint64 ReadRun::recordOf(const slipprinters::BlankedNumber& blanked) const {
    if (blanked.detailLine >= 0 && std::size_t(blanked.detailLine) < lineRecords_.size())
        return lineRecords_[std::size_t(blanked.detailLine)];
    if (blanked.block == slipprinters::Block::Footer && footerRecord_ > 0)
        return footerRecord_;
    return slipRecord_;
}

void ReadRun::refuseValue(const QString& why) {
    if (slipmodel::state().BatchRunFlag)
        refuse(path_, why);
    else
        refusedValues_ << platform::text::escapeControls(path_) + u"\r\n　"_s + why;
}

void ReadRun::sayNote(const QString& what) {
    if (slipmodel::state().BatchRunFlag) {
        settleSplit();
        platform::dialogs::MsgBox(what + u"\r\n"_s + platform::text::escapeControls(path_),
                                  platform::dialogs::vbOKOnly + platform::dialogs::vbInformation);
    } else {
        notes_ << platform::text::escapeControls(path_) + u"\r\n　"_s + what;
    }
}

std::vector<ReadRun::HeaderItem> ReadRun::headerItemsOf(qint32 kind, qint32 style, const vb::Array<qint16>& map) const {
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

QString ReadRun::headerValueOf(const HeaderItem& item, const QByteArray& record) const {
    if (header_.DataFileKind == 0) {
        const vb::Array<QString>& fields = readState().ReadDataDimString;
        return item.column >= 0 && item.column <= fields.ubound() ? fields[item.column] : QString();
    }
    const slipmodel::SlipModelState& sm = slipmodel::state();
    return recordItemValue(sm.DataLayOutItemLists(sm.NowDenpyouKind, header_.LayOutStyle).Items[item.item], record);
}

void ReadRun::compareHeader(const QByteArray& record) {
    fieldengine::FieldEngine& fields = form_.fields();
    const qint32 kind = slipmodel::state().NowDenpyouKind;
    for (std::size_t i = 0; i < headerItems_.size() && i < firstHeader_.size(); ++i) {
        try {
            const QString value = headerValueOf(headerItems_[i], record);
            const QString& first = firstHeader_[i];
            if (value == first || vb::Trim(value).isEmpty())
                continue;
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
                              platform::text::escapeControls(value) + u"」は、同じ伝票の "_s + recordName(slipRecord_) +
                              u"の値「"_s + platform::text::escapeControls(first) +
                              u"」と異なります（2 つの伝票の行が 1 つの伝票として区切られています）。"_s);
                continue;
            }
            slipSaid_ << u"データファイルの "_s + recordName(lastRecordNumber()) + u"の「"_s +
                             fields.itemTitleOf(*placed.box, placed.index) + u"」の値「"_s +
                             platform::text::escapeControls(value) + u"」は、同じ伝票の "_s + recordName(slipRecord_) +
                             u"の値「"_s + platform::text::escapeControls(first) + u"」と異なります。伝票には "_s +
                             recordName(slipRecord_) + u"の値を読み込みました。"_s;
        } catch (const std::exception& failure) {
            // A line that cannot be compared may be another slip's: the slip is not printed on a guess.
            noteSlipFault(
                u"の「"_s +
                slipmodel::Fnc_GetLayOutItemName(kind, qint16(headerItems_[i].item), qint16(header_.LayOutStyle), 0) +
                u"」の値を、同じ伝票の "_s + recordName(slipRecord_) + u"の値と比べられません（"_s +
                vb::causeOf(failure) + u"）。"_s);
            return;
        }
    }
}

void ReadRun::refusedValuesShown() {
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

} // namespace dataimport

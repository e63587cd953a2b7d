/*
 * Reads and formats the values a slip layout places, without touching any printer. Text and
 * amounts are found by mapping a print form type's item and box to a slot, then the slot to a byte
 * offset in the packed header or detail area of the layout's slip kind. Dates are first normalised
 * to yyyy/MM/dd, then cut into parts or rendered in era form by date rule and style. Partner lines
 * come either from the print setting or from the slip, and codes are read from master records by
 * record number.
 */
#include "slipprinters/slip_values.h"

#include "common/master_records.h"
#include "common/text/date_text.h"
#include "common/text/sjis_text.h"
#include "platform/datetime/japanese_era.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/item_positions.h"
#include "slipmodel/print_info.h"

#include <QDate>

namespace slipprinters {

namespace vb = platform::vb;
using vb::Currency;

namespace {

QDate dateOf(const QString& normalised) {
    // Parses only the normalised form; text that does not fit it gives an invalid QDate.
    return QDate::fromString(normalised, QStringLiteral("yyyy/MM/dd"));
}

QString eraText(const QString& normalised, const QString& pattern) {
    // An empty normalised date, from a blank or invalid stored one, prints nothing instead of
    // being formatted.
    if (normalised.isEmpty())
        return QString();
    return platform::datetime::formatEra(dateOf(normalised), pattern);
}

} // namespace

std::span<const slipmodel::DenpyouMeisaiRecord> linesOf(const vb::Array<slipmodel::DenpyouMeisaiRecord>& lines) {
    // Only a dimensioned array starting at index 0 becomes a span, because layouts index lines
    // from 0; any other array reads as a slip with no lines.
    if (!lines.isAllocated() || lines.lbound() != 0)
        return {};
    return {lines.data(), static_cast<std::size_t>(lines.count())};
}

SlipSource slipSourceOf(const slipmodel::SlipBuffer& slip) {
    return {&slip.Head, linesOf(slip.Meisai)};
}

Block blockOf(slipmodel::HeadKind block) {
    // Any slip-model block other than Meisai and Head2 maps to header 1.
    switch (block) {
    case slipmodel::Meisai:
        return Block::Detail;
    case slipmodel::Head2:
        return Block::Footer;
    default:
        return Block::Head1;
    }
}

qint32 itemOffset(qint32 kind, qint32 printDenpyou, Block block, int item, int box) {
    // The slot depends on the print form type and the offset on the slip kind, so one slot can lie
    // at different offsets in different kinds; detail items use the detail offset table and every
    // other block uses the header table.
    const qint16 slot = slipmodel::Fnc_GetItemStartPos(printDenpyou, qint32(block), qint16(item), qint16(box));
    return block == Block::Detail ? slipmodel::meisaiDataOffset(kind, slot) : slipmodel::headDataOffset(kind, slot);
}

QString itemText(const SlipSource& slip, qint32 kind, qint32 printDenpyou, Block block, int line, int item, int box) {
    const qint32 offset = itemOffset(kind, printDenpyou, block, item, box);
    // slip.head is dereferenced directly, so the SlipSource must carry a head.
    return slipmodel::Fnc_GetDenpyouDataStr(kind, qint32(block), line, qint16(item), offset, *slip.head, slip.lines);
}

Currency itemAmount(const SlipSource& slip, qint32 kind, qint32 printDenpyou, Block block, int line, int item) {
    // Amounts always read box 0 of the item.
    const qint32 offset = itemOffset(kind, printDenpyou, block, item, 0);
    return slipmodel::Fnc_GetDenpyouDataCur(qint32(block), line, offset, *slip.head, slip.lines);
}

QString dateFieldText(const slipmodel::DenpyouHeadRecord& head, DateField field) {
    // Billing is the one field outside the DenpyouDate array; every other DateField value is used
    // as the array index.
    if (field == DateField::Billing)
        return head.Type4Date;
    return head.DenpyouDate.at(std::size_t(field));
}

QString normalisedDate(const QString& stored) {
    QString out;
    common::Fnc_ConvDateStr(stored, out, common::ConvDateDate);
    return out;
}

QString dateYearText(const QString& normalised, DateRule rule, qint16 dateStyle) {
    if (normalised.isEmpty())
        return QString();
    // Style 0 keeps the Western year: mid(2, 2) of 2024/05/01 gives 24.
    if (dateStyle == 0)
        return normalised.mid(2, 2);
    // Under the era rule, styles 2 and above add the era letter; style 1, or any non-zero style
    // under another rule, gives the era year alone.
    if (rule == DateRule::Era && dateStyle != 1)
        return eraText(normalised, QStringLiteral("gee"));
    return eraText(normalised, QStringLiteral("ee"));
}

QString dateMonthText(const QString& normalised) {
    // The offsets follow the yyyy/MM/dd form, with the month at 5 and the day at 8; an empty date
    // gives empty text.
    return normalised.mid(5, 2);
}

QString dateDayText(const QString& normalised) {
    return normalised.mid(8, 2);
}

QString wholeDateText(const QString& stored, DateRule rule, qint16 dateStyle) {
    const QString d = normalisedDate(stored);
    switch (rule) {
    case DateRule::Era:
        // Style 0 prints the normalised Western date under each of the three rules.
        if (dateStyle == 0)
            return d;
        return eraText(d, dateStyle == 1 ? QStringLiteral("ee/MM/DD") : QStringLiteral("gee/MM/DD"));
    case DateRule::EraYear:
        return dateStyle == 0 ? d : eraText(d, QStringLiteral("ee/MM/DD"));
    case DateRule::SixStyles:
        switch (dateStyle) {
        case 0:
            return d;
        case 1:
            return eraText(d, QStringLiteral("ee/MM/DD"));
        case 2:
            return eraText(d, QStringLiteral("gee/MM/DD"));
        case 3:
            return eraText(d, QStringLiteral("YYYY･MM･DD"));
        case 4:
            return eraText(d, QStringLiteral("ee･MM･DD"));
        case 5:
            return eraText(d, QStringLiteral("gee･MM･DD"));
        default:
            // An unknown style prints the stored characters as they are, not the normalised date.
            return stored;
        }
    }
    // Reached only for a DateRule value outside the three cases.
    return QString();
}

QString sixDigitDateText(const QString& stored, DateRule rule, qint16 dateStyle) {
    QString whole = wholeDateText(stored, rule, dateStyle);
    // Slashes are removed before the last six characters are kept, so 2024/05/01 becomes 20240501
    // and then 240501.
    whole.remove(QLatin1Char('/'));
    return whole.right(6);
}

bool styleApplies(StyleIs condition, qint16 dateStyle) {
    switch (condition) {
    case StyleIs::Any:
        return true;
    case StyleIs::ZeroOrOne:
        return dateStyle == 0 || dateStyle == 1;
    case StyleIs::Other:
        return dateStyle != 0 && dateStyle != 1;
    case StyleIs::Zero:
        return dateStyle == 0;
    case StyleIs::NotZero:
        return dateStyle != 0;
    }
    return false;
}

QString partnerLineText(const SlipSource& slip, qint32 kind, qint32 printDenpyou, qint16 priority,
                        const slipmodel::DenpyouPrintInfoRecord& info, int partnerItem, int k) {
    switch (priority) {
    case 0:
        // Priority 0 checks k against the setting's line count and raises the subscript error
        // outside 1..PartnerLines.
        if (k < 1 || k > slipmodel::DenpyouPrintInfoRecord::PartnerLines)
            vb::raise(vb::ErrSubscript);
        return common::Fnc_StrNullCut(info.TorihikisakiName.at(std::size_t(k - 1)), common::TrimBoth);
    case 1:
        return itemText(slip, kind, printDenpyou, Block::Head1, 0, partnerItem, k - 1);
    default:
        return QString();
    }
}

QString slipNoFirstHalf(const slipmodel::DenpyouHeadRecord& head) {
    // JisyaDenpyouNo 12345678 splits into 1234 and 5678; with four characters or fewer the second
    // half is empty.
    return common::Fnc_StrNullCut(head.JisyaDenpyouNo, common::TrimBoth).left(4);
}

QString slipNoSecondHalf(const slipmodel::DenpyouHeadRecord& head) {
    return common::Fnc_StrNullCut(head.JisyaDenpyouNo, common::TrimBoth).mid(4);
}

QString checkDigitNoText(const slipmodel::DenpyouHeadRecord& head) {
    return common::Fnc_StrNullCut(head.CheckDigitNo, common::TrimBoth);
}

QString customerCodeText(qint32 tokuiRecNo) {
    common::TokuiRecord record;
    vb::Array<common::MasterExRecord> extensions;
    // The extension records are read along with the master record but are not used.
    common::Fnc_ReadTokuisakiAll(tokuiRecNo, record, extensions);
    return common::Fnc_StrNullCut(record.TokuiCode, common::TrimBoth);
}

QString goodsCodeText(qint32 syouhinRecNo) {
    common::GoodsRecord record;
    vb::Array<common::MasterExRecord> extensions;
    common::Fnc_ReadSyouhin(syouhinRecNo, record, extensions);
    return common::Fnc_StrNullCut(record.GoodsCode, common::TrimBoth);
}

} // namespace slipprinters

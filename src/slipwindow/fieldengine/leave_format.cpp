/*
 * Turns an entry box's text into what leaving the box shows, chosen by the item's input kind, and
 * judges values read from data or keyed by hand against that result. prepareReadValue normalises a
 * read value by its value kind and flags faults it can see on its own. readValueFault then
 * compares that value with the text leaving produced, telling a kept value apart from one cut,
 * blanked or rounded. keyedValueFault chains the two for a typed value, and the word functions
 * turn a fault, a control character or a number the form would blank into message text. Number
 * formats are memoised per thread.
 */
#include "slipwindow/fieldengine/leave_format.h"

#include "common/number_boxes.h"
#include "common/number_format.h"
#include "common/text/date_text.h"
#include "common/text/sjis_text.h"
#include "platform/text/cp932.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"
#include "slipprinters/value_fit.h"
#include "slipwindow/fieldengine/field_texts.h"
#include "slipwindow/fieldengine/text_hash.h"

#include <QHash>

namespace fieldengine {

namespace vb = platform::vb;

namespace {

const QString kFill = QStringLiteral("0");

// Everything a format depends on: the text, the width, and the item's param(2) and param(1) as
// decimals and comma.
struct FormatKey {
    QString text;
    int width = 0;
    qint16 decimals = 0;
    qint16 comma = 0;
    bool operator==(const FormatKey&) const = default;
};

// Width, decimals and comma are mixed into the seed of shortTextHash, so equal keys always hash
// alike, as QHash requires alongside operator==.
size_t qHash(const FormatKey& key, size_t seed = 0) {
    return shortTextHash(key.text,
                         seed ^ (size_t(key.width) << 32 | size_t(quint16(key.decimals)) << 16 | quint16(key.comma)));
}

// The format depends on nothing but its arguments, and a slip's boxes show the same few numbers again and
// again (every calculation writes its totals anew): formats already made are kept, a bounded number of them.
QString formattedNumber(const QString& text, int width, const slipmodel::ItemDefinition& item) {
    // One cache per thread needs no locking; at 4096 entries it is emptied whole rather than
    // trimmed.
    thread_local QHash<FormatKey, QString> made;
    FormatKey key{text, width, item.param(2), item.param(1)};
    const auto found = made.constFind(key);
    if (found != made.cend())
        return *found;
    QString out;
    // The result is trimmed before it is stored, so a cached result and a fresh one are identical.
    common::Fnc_FormatNumber(text, qint16(width), key.decimals, key.comma, 5, kFill, 1, out);
    out = vb::Trim(out);
    if (made.size() >= 4096)
        made.clear();
    made.insert(std::move(key), out);
    return out;
}

} // namespace

// Silent means a formatted number, WithChange a date (kinds 3 and 4), and None means the text is
// left unchanged.
LeaveWrite leaveFieldText(const slipmodel::ItemDefinition& item, int maxLength, const QString& text, QString& out) {
    switch (item.InputKind) {
    case 1:
        out = formattedNumber(text, maxLength, item);
        return LeaveWrite::Silent;
    case 2:
        // Kind 2 formats at width 14 only when param(2) is nonzero; otherwise a numeric text is
        // trimmed and anything else becomes 0.
        if (item.param(2) != 0)
            out = formattedNumber(text, 14, item);
        else
            out = vb::IsNumeric(text) ? vb::Trim(text) : QStringLiteral("0");
        return LeaveWrite::Silent;
    case 3:
    case 4:
        common::readItemDate(text, out);
        return LeaveWrite::WithChange;
    case 8:
        // Kind 8 formats only numeric text; any other text is trimmed and kept rather than zeroed.
        out = vb::IsNumeric(text) ? formattedNumber(text, maxLength, item) : vb::Trim(text);
        return LeaveWrite::Silent;
    case 13:
    case 14:
    case 15:
        // Kinds 13 to 15 turn non-numeric text into 0: "abc" leaves as "0".
        out = vb::IsNumeric(text) ? vb::Trim(text) : QStringLiteral("0");
        return LeaveWrite::Silent;
    default:
        out = text;
        return LeaveWrite::None;
    }
}

namespace {

// Whether a text is wider than a box of `maxLength` bytes; a character takes at most two bytes, so a short text needs
// no measuring.
bool widerThan(const QString& text, int maxLength) {
    // A maxLength of zero or less means no limit. With maxLength 10, a 5-character text gives 10,
    // which is not over 10, so lenB is never called.
    return maxLength > 0 && text.size() * 2 > maxLength && platform::text::lenB(text) > maxLength;
}

// Whether a number as a box shows it is the plain number itself with thousands separators at most ("1,200" for
// 1200): most numbers read leave their box so.
// Decimal zeros that the box's decimals add count as formatting too ("120.00" for 120).
bool sameDigits(const QString& plain, const QString& shown) {
    // i walks plain and at walks shown, skipping commas in shown. "1,200" against "1200" matches
    // all four digits; "120.00" against "120" stops at the point, skips it and accepts the zeros
    // after it.
    qsizetype i = 0;
    qsizetype at = 0;
    for (; at < shown.size() && i < plain.size(); ++at) {
        const QChar c = shown[at];
        if (c == u',')
            continue;
        if (plain[i] != c)
            return false;
        ++i;
    }
    if (i != plain.size())
        return false;
    // The point is skipped only when plain has none. When plain has decimals of its own, trailing
    // zeros such as "12.50" for "12.5" pass through the loop below.
    if (at < shown.size() && shown[at] == u'.' && !plain.contains(u'.'))
        ++at;
    for (; at < shown.size(); ++at) {
        if (shown[at] != u'0')
            return false;
    }
    return true;
}

// Whether a text holds nothing but blanks (U+0020), told without making its trimmed copy.
bool allBlank(const QString& text) {
    // An empty text counts as blank.
    for (const QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

int decimalsOf(const QString& plain) {
    const qsizetype point = plain.indexOf(u'.');
    // "12.345" has its point at index 2 of 6 characters, which gives 3.
    return point < 0 ? 0 : int(plain.size() - point - 1);
}

} // namespace

bool keyedWhole(qint16 inputKind) {
    return inputKind == 3 || inputKind == 4;
}

// Kinds 3 and 4 get width 0; every other kind keeps its byte width.
int keyedBoxWidth(qint16 inputKind, qint16 byteWidth) {
    return keyedWhole(inputKind) ? 0 : byteWidth;
}

ReadValue prepareReadValue(const slipmodel::ItemDefinition& item, slipmodel::ValueKind kind, const QString& read,
                           int maxLength) {
    using slipmodel::ValueKind;
    ReadValue value;
    value.boxText = read;
    value.kind = kind;
    // An empty value is no value: the box takes it as it is.
    if (allBlank(read))
        return value;
    switch (kind) {
    case ValueKind::Number:
        // A number the data format accepts replaces the box text with its plain form. Kind 8 takes
        // non-numbers without a fault, marking them cut when wider than the box; any other kind
        // gets NotNumber and keeps a half-width copy.
        if (vb::dataNumberText(read, value.number)) {
            value.boxText = value.number;
        } else if (item.InputKind == 8) {
            value.cut = widerThan(vb::RTrim(read), maxLength);
        } else {
            value.fault = ReadValueFault::NotNumber;
            value.boxText = vb::halfWidthNumberText(read);
        }
        break;
    case ValueKind::Date:
        // Read whole, whatever its width: a date in words is wider than the date it gives.
        value.boxText = vb::Trim(read);
        // A full date replaces the text; NoDay and NoDate become faults and keep the trimmed text.
        switch (QString date; common::readItemDate(value.boxText, date)) {
        case common::ItemDate::Date:
            value.boxText = date;
            break;
        case common::ItemDate::NoDay:
            value.fault = ReadValueFault::NoDay;
            break;
        case common::ItemDate::NoDate:
            value.fault = ReadValueFault::NotDate;
            break;
        }
        break;
    case ValueKind::Code:
        // Codes are made half-width and trimmed first, so they are measured as the box would hold
        // them.
        value.boxText = vb::Trim(vb::halfWidthForms(read));
        if (widerThan(value.boxText, maxLength))
            value.fault = ReadValueFault::TooWide;
        break;
    case ValueKind::FreeText:
        // The character-count test runs first so short text is never measured in bytes; trailing
        // blanks do not count.
        value.cut = read.size() * 2 > maxLength && widerThan(vb::RTrim(read), maxLength);
        break;
    }
    return value;
}

ReadValueFault readValueFault(const slipmodel::ItemDefinition& item, const ReadValue& prepared, const QString& left) {
    if (prepared.fault != ReadValueFault::None)
        return prepared.fault;
    // With no number and an input kind other than 3 or 4, there is nothing to compare.
    if (prepared.number.isEmpty() && item.InputKind != 3 && item.InputKind != 4)
        return ReadValueFault::None;
    if (!prepared.number.isEmpty()) {
        // The cheap textual match runs first; only when it fails are both sides parsed as plain
        // decimals.
        if (sameDigits(prepared.number, left))
            return ReadValueFault::None;
        // The plain number against what leaving the box made of it: the same value, or blank (too wide), cut
        // (too wide), or rounded to the box's decimals.
        QString was;
        QString now;
        // If either side fails to parse, or the box ended blank, the box could not hold the
        // number.
        if (!common::plainDecimalText(prepared.number, was) || vb::Trim(left).isEmpty() ||
            !common::plainDecimalText(left, now))
            return ReadValueFault::TooWide;
        if (was == now)
            return ReadValueFault::None;
        // For plain forms 1.234 and 1.23, three decimals against two give Rounded; 12345 against
        // 2345 give TooWide.
        return decimalsOf(was) > decimalsOf(now) ? ReadValueFault::Rounded : ReadValueFault::TooWide;
    }
    // A date kind whose read text was not blank but whose box ended blank has lost its date.
    if ((item.InputKind == 3 || item.InputKind == 4) && !allBlank(prepared.boxText) && allBlank(left))
        return ReadValueFault::NotDate;
    return ReadValueFault::None;
}

std::optional<QString> dateAfter(const QDate& from, qint32 days) {
    const QDate date = from.addDays(days);
    // An invalid result, or a year outside 100..9999, gives no date, and
    // Fnc_Text_T_LostFocus_AutoSetDay then leaves its target as it is.
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        return std::nullopt;
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

QString readValueFaultText(ReadValueFault fault) {
    switch (fault) {
    case ReadValueFault::None:
        break;
    case ReadValueFault::NotNumber:
        return QStringLiteral("は数値ではありません。");
    case ReadValueFault::TooWide:
        return QStringLiteral("が欄の桁数を超えています。");
    case ReadValueFault::Rounded:
        return QStringLiteral("が欄の小数桁数を超えています。");
    case ReadValueFault::NotDate:
        return QStringLiteral("は日付ではありません。");
    case ReadValueFault::NoDay:
        return QStringLiteral("には日がありません。");
    }
    return QString();
}

QString calcOverflowText(qint32 line, const QString& title, const QString& value) {
    if (line < 0)
        return texts::calcOverflow(title, value);
    return texts::calcOverflowOnLine(line + 1, title, value);
}

QString controlCharacterWords(const QString& value) {
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        // Printable characters pass. The loop stops at the first C0 control (below 0x20), DEL
        // (0x7F) or C1 control (0x80 to 0x9F).
        if (u >= 0x20 && u != 0x7F && (u < 0x80 || u > 0x9F))
            continue;
        QString name;
        switch (u) {
        case 0x00:
            name = QStringLiteral(" NUL 文字");
            break;
        case 0x09:
            name = QStringLiteral("タブ");
            break;
        case 0x0A:
        case 0x0D:
            name = QStringLiteral("改行");
            break;
        case 0x1B:
            name = QStringLiteral(" ESC 文字");
            break;
        case 0x7F:
            name = QStringLiteral(" DEL 文字");
            break;
        default:
            name = QStringLiteral("制御文字");
            break;
        }
        // The code is upper-case hex padded to two digits: a tab gives "09".
        return texts::holdsControlCharacter(name, QString::number(u, 16).toUpper().rightJustified(2, u'0'));
    }
    return QString();
}

QString valueRefusalWords(ReadValueFault fault, qint32 printDenpyou, slipmodel::HeadKind block, qint32 item,
                          const QString& left, FormFields fields) {
    // A fault's own words come first; only a value with no fault is checked against the form's
    // number fields.
    if (fault != ReadValueFault::None)
        return readValueFaultText(fault);
    const slipprinters::Block printed = slipprinters::blockOf(block);
    // Every checks all number fields, and otherwise only printed ones are checked. A positive
    // digit count means the form would print the value blank.
    const int digits = fields == FormFields::Every
                           ? slipprinters::refusingNumberField(printDenpyou, printed, item, left)
                           : slipprinters::refusingPrintedNumberField(printDenpyou, printed, item, left);
    return digits > 0 ? slipprinters::blankedNumberWords(digits) : QString();
}

ReadValueFault keyedValueFault(const slipmodel::ItemDefinition& item, slipmodel::ValueKind kind, const QString& keyed,
                               int maxLength, QString* left) {
    // left starts as the keyed text, so it is set even on the early returns.
    if (left)
        *left = keyed;
    // Codes and free text: the box's width has held them already, as it holds what is typed.
    if (kind != slipmodel::ValueKind::Number && kind != slipmodel::ValueKind::Date)
        return ReadValueFault::None;
    const ReadValue value = prepareReadValue(item, kind, keyed, maxLength);
    if (value.fault != ReadValueFault::None)
        return value.fault;
    QString written;
    // left becomes what leaving the box would write, so the message can judge the value the box
    // would keep.
    if (leaveFieldText(item, maxLength, keyed, written) == LeaveWrite::None)
        written = keyed;
    if (left)
        *left = written;
    return readValueFault(item, value, written);
}

std::optional<platform::text::EntryRule> typedMarkRule(const slipmodel::ItemDefinition& item,
                                                       slipmodel::ValueKind kind) {
    // Dates get the date entry rule, numbers the rule of the item's key filter mode, and other
    // kinds none.
    if (kind == slipmodel::ValueKind::Date)
        return platform::text::EntryRule::date();
    if (kind != slipmodel::ValueKind::Number)
        return std::nullopt;
    return common::numberRuleOfKeyFilter(item.KeyFilterMode);
}

int slipNumberCheckDigit(const QString& text) {
    int odd = 0;
    int even = 0;
    // Positions count every character, digit or not: in "1-2" both digits sit at odd positions.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            continue;
        if ((i + 1) % 2 == 1)
            odd += c.unicode() - u'0';
        else
            even += c.unicode() - u'0';
    }
    // Odd positions weigh 1 and even ones 3. "12" gives 1 + 3×2 = 7 and 10 − 7 = 3; a sum ending
    // in 0 gives 10, which is returned as 0.
    const int c = 10 - ((odd + 3 * even) % 10);
    return c >= 1 && c <= 9 ? c : 0;
}

} // namespace fieldengine

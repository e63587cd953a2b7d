#include "datafiles/field_extract.h"

#include "common/text/date_text.h"
#include "common/text/sjis_text.h"
#include "datafiles/data_reader.h"
#include "platform/text/cp932.h"
#include "platform/vb/conversion.h"
#include "platform/vb/currency.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "slipmodel/tables/std_layouts.h"

#include <algorithm>

namespace datafiles {

namespace vb = platform::vb;

namespace {

// Byte cut of the record, decoded from its first byte on. NUL bytes at the field's end are the padding some systems
// fill their fields with, as others fill them with blanks: blanks, unless the first of them stands in place of the
// second byte of a character.
QString cutPart(const QByteArray& record, qint32 start, qint32 length) {
    QByteArray bytes = platform::text::midBytes(record, start, length);
    qsizetype from = bytes.size();
    while (from > 0 && bytes.at(from - 1) == '\0')
        --from;
    if (from == 0 || !endsInHalfCharacter(bytes.left(from))) {
        for (qsizetype i = from; i < bytes.size(); ++i)
            bytes[i] = ' ';
    }
    return decodeBytes(bytes);
}

// A number by the strict rule of the data read (thousands separators only between groups of three, no radix or
// exponent form, blanks around it and leading zeros as formatting), read as an amount and written back plainly
// ("-12.5").
bool plainNumber(const QString& value, QString& out) {
    QString plain;
    if (!vb::dataNumberText(value, plain))
        return false;
    out = vb::Currency::parse(plain).toString(); // a number out of the amount's range: error 6
    return true;
}

bool isNumericText(const QString& value) {
    QString plain;
    return vb::dataNumberText(value, plain);
}

// A number of implied decimals as its characters give it: full-width digits are the digits they are, a point written
// in the field is taken where it stands, and otherwise the last `decimals` digits are the fraction (a field shorter
// than its decimals holds only the first of them). False for text that is none of these (letters, commas, a sign
// after the digits), which reads as no number; blanks alone are 0.
bool impliedDecimalNumber(const QString& part, qint16 length, qint16 decimals, QString& out) {
    const QString text = vb::Trim(vb::halfWidthNumberText(part));
    if (text.isEmpty()) {
        out = QStringLiteral("0");
        return true;
    }
    if (text.contains(u'.'))
        return plainNumber(text, out);
    const bool negative = text.front() == u'-';
    const qsizetype signs = negative || text.front() == u'+' ? 1 : 0;
    QString digits = text.mid(signs);
    const auto isDigit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), isDigit))
        return false;
    QString whole = QStringLiteral("0");
    if (length >= decimals) {
        digits = digits.rightJustified(decimals + 1, u'0');
        whole = digits.left(digits.size() - decimals);
        digits = digits.right(decimals);
    }
    out = vb::Currency::parse((negative ? QStringLiteral("-") : QString()) + whole + u'.' + digits).toString();
    return true;
}

} // namespace

QString prepareRecordPart(const slipmodel::DataLayOutItem& Item, const QString& Part, int PartNo) {
    const qint16 style = Item.GetStyle[PartNo];
    const QString fix = Item.FixValue.text();
    if (Item.NumericItem == 0) {
        QString value = Part;
        if (Item.ZeroSuppress != 0) {
            for (qsizetype i = 0; i + 1 < value.size() && value[i] == u'0'; ++i)
                value[i] = u' ';
            if (Item.BlankIfAllZero != 0 && vb::Trim(value) == u"0")
                value.clear();
        }
        return Fnc_ChangeGetData(value, style, fix);
    }
    if (Item.ImpliedDecimal != 0 && Item.Decimals >= 1) {
        // Text that is no number reads as 0, and recordPartNotNumber refuses its slip.
        QString plain;
        if (!impliedDecimalNumber(Part, PartNo == 0 ? Item.Length : Item.Length2, Item.Decimals, plain))
            plain = QStringLiteral("0");
        return Fnc_ChangeGetData(plain, style, fix);
    }
    QString plain;
    if (plainNumber(Part, plain))
        return Fnc_ChangeGetData(plain, style, fix);
    if (PartNo == 0 && Item.ImpliedDecimal != 0)
        return Fnc_ChangeGetData(QStringLiteral("0"), style, fix);
    return QStringLiteral("0");
}

QString recordItemValue(const slipmodel::DataLayOutItem& Item, const QByteArray& strPara_Data) {
    if (Item.UseFlag == 0 || Item.StartPos <= 0 || Item.Length <= 0)
        return QString();
    QString value = prepareRecordPart(Item, cutPart(strPara_Data, Item.StartPos, Item.Length), 0);
    if (takesSecondPart(Item)) {
        const QString second = prepareRecordPart(Item, cutPart(strPara_Data, Item.StartPos2, Item.Length2), 1);
        if (Item.AddSpaceCount < 0)
            vb::raise(vb::ErrInvalidCall);
        value += Fnc_GetAddSpaceStyle(Item.AddSpaceStyle).repeated(Item.AddSpaceCount) + second;
    }
    return value;
}

bool takesSecondPart(const slipmodel::DataLayOutItem& Item) {
    return Item.AddDataOn != 0 && Item.StartPos2 > 0 && Item.Length2 > 0;
}

QString recordPartOf(const slipmodel::DataLayOutItem& Item, const QByteArray& strPara_Data) {
    return cutPart(strPara_Data, Item.StartPos, Item.Length);
}

QString recordItemText(const slipmodel::DataLayOutItem& Item, const QByteArray& strPara_Data) {
    QString text = vb::Trim(recordPartOf(Item, strPara_Data));
    if (takesSecondPart(Item)) {
        const QString second = vb::Trim(cutPart(strPara_Data, Item.StartPos2, Item.Length2));
        if (!text.isEmpty() && !second.isEmpty())
            text += u' ';
        text += second;
    }
    return text;
}

bool recordPartNotNumber(const slipmodel::DataLayOutItem& Item, const QByteArray& strPara_Data, QString& Part) {
    if (Item.UseFlag == 0 || Item.NumericItem == 0 || Item.StartPos <= 0 || Item.Length <= 0)
        return false;
    const bool implied = Item.ImpliedDecimal != 0 && Item.Decimals >= 1;
    const auto notNumber = [&](qint32 start, qint32 length) {
        Part = cutPart(strPara_Data, start, length);
        const qint16 fieldLength = qint16(length);
        if (vb::Trim(Part).isEmpty())
            return false;
        if (!implied)
            return !isNumericText(Part);
        // A number beyond the amount's range is a number: its extraction fails on the range.
        try {
            QString number;
            return !impliedDecimalNumber(Part, fieldLength, Item.Decimals, number);
        } catch (const std::exception&) {
            return false;
        }
    };
    return notNumber(Item.StartPos, Item.Length) || (takesSecondPart(Item) && notNumber(Item.StartPos2, Item.Length2));
}

QString Fnc_ChangeGetData(const QString& strPara_Data, qint16 IntPara_ChangeStyle, const QString& StrPara_FixValue) {
    QString result = strPara_Data;
    try {
        const QString& v = strPara_Data;
        switch (IntPara_ChangeStyle) {
        case 1:
        case 2:
        case 3: {
            // Read as the value's box reads a date, then cut to the style's part. A value that no reading makes a
            // date is left whole: its box refuses it by name, where a part of it could read as some other date.
            QString date;
            if (common::readItemDate(v, date, common::DateFrom::DataFile) != common::ItemDate::Date)
                break;
            result = IntPara_ChangeStyle == 2 ? date.mid(2) : IntPara_ChangeStyle == 3 ? date.mid(5) : date;
            break;
        }
        case 4:
        case 5: {
            const bool seconds = IntPara_ChangeStyle == 4;
            if (v.size() == 6)
                result = v.mid(0, 2) + u':' + v.mid(2, 2) + (seconds ? u':' + v.mid(4, 2) : QString());
            else if (v.size() == 4)
                result = v.mid(0, 2) + u':' + v.mid(2, 2) + (seconds ? QStringLiteral(":00") : QString());
            else if (v.size() == 2)
                result = v + (seconds ? QStringLiteral(":00:00") : QStringLiteral(":00"));
            break;
        }
        case 6:
        case 7:
        case 8:
        case 9: {
            const QString fix = common::Fnc_StrNullCut(StrPara_FixValue, common::TrimRight);
            const QString trimmed = common::Fnc_StrNullCut(v, common::TrimRight);
            if (IntPara_ChangeStyle == 6)
                result = fix + v;
            else if (IntPara_ChangeStyle == 7)
                result = trimmed + fix;
            else if (IntPara_ChangeStyle == 8)
                result = fix + u' ' + v;
            else
                result = trimmed + u' ' + fix;
            break;
        }
        default:
            break;
        }
    } catch (const std::exception&) {
    }
    return result;
}

QString Fnc_GetAddSpaceStyle(qint16 IntPara_Kind) {
    static const char16_t kSeparators[] = {u' ', u'-', u'+', u'*', u'/',  u'\uFF65', u'_', u'=', u':',  u';',
                                           u'.', u',', u'&', u'$', u'\\', u'%',      u'@', u'?', u'\'', u'"'};
    if (IntPara_Kind < 0 || IntPara_Kind >= qint16(std::size(kSeparators)))
        return QStringLiteral(" ");
    return QString(QChar(kSeparators[IntPara_Kind]));
}

} // namespace datafiles

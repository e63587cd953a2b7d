/*
 * Lays a number out as fixed-width text by editing its decimal digits, never by arithmetic.
 * plainDecimalText first brings each kind of input to the plain form "-int.frac". A text goes
 * through parsePlain, and a double goes through QString::number's shortest scientific form and
 * expandScientific; both end in assemble. formatPlain then rounds, fills, groups and pads that
 * form. Each Fnc_FormatNumber overload is just these two steps.
 */
#include "common/number_format.h"

#include "platform/text/cp932.h"
#include "platform/vb/conversion.h"

#include <QLocale>
#include <exception>

namespace common {

namespace {

// Fraction digits past this count are cut without rounding, before trailing zeros are stripped.
constexpr int MaxDecimals = 50;

// Builds "-int.frac" from digit strings: leading zeros of the integer and trailing zeros of the fraction
// removed, the sign dropped for zero.
QString assemble(bool negative, QString intDigits, QString fracDigits) {
    qsizetype lead = 0;
    // The loop stops one short of the end so that at least one digit stays: "007" becomes "7" and
    // "000" becomes "0".
    while (lead < intDigits.size() - 1 && intDigits[lead] == u'0')
        ++lead;
    intDigits = intDigits.mid(lead);
    if (intDigits.isEmpty())
        intDigits = QStringLiteral("0");
    fracDigits.truncate(MaxDecimals);
    while (!fracDigits.isEmpty() && fracDigits.back() == u'0')
        fracDigits.chop(1);
    // A value that reduces to "0." gets no sign, so "-0.000" comes out as "0.".
    const bool zero = intDigits == u"0" && fracDigits.isEmpty();
    return (negative && !zero ? QStringLiteral("-") : QString()) + intDigits + u'.' + fracDigits;
}

// Scientific text "d.ddde+x" (as printed by QString::number) expanded to the plain form.
QString expandScientific(const QString& sci) {
    QString s = sci;
    bool negative = false;
    if (s.startsWith(u'-')) {
        negative = true;
        s.remove(0, 1);
    }
    const qsizetype e = s.indexOf(u'e', 0, Qt::CaseInsensitive);
    int exponent = 0;
    QString mantissa = s;
    if (e >= 0) {
        exponent = s.mid(e + 1).toInt();
        mantissa = s.left(e);
    }
    const qsizetype point = mantissa.indexOf(u'.');
    QString digits = mantissa;
    qsizetype intLen = mantissa.size();
    if (point >= 0) {
        digits.remove(point, 1);
        intLen = point;
    }
    // The exponent moves the point. "1.5e-3" has digits "15" and newIntLen -2, so two zeros are
    // put in front and it gives "0.0015"; "1.5e+3" pads to "1500" and gives "1500.".
    qsizetype newIntLen = intLen + exponent;
    if (newIntLen <= 0) {
        digits = QString(-newIntLen, u'0') + digits;
        newIntLen = 0;
    } else if (newIntLen > digits.size()) {
        digits += QString(newIntLen - digits.size(), u'0');
    }
    return assemble(negative, digits.left(newIntLen), digits.mid(newIntLen));
}

// A plain decimal text (blanks, sign, digits with commas, point, fraction); false for any other form.
bool parsePlain(const QString& text, QString& out) {
    QString s = text.trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
        negative = s[0] == u'-';
        s = s.mid(1).trimmed();
    }
    QString intDigits;
    QString fracDigits;
    bool seenPoint = false;
    bool anyDigit = false;
    for (QChar c : s) {
        if (c >= u'0' && c <= u'9') {
            (seenPoint ? fracDigits : intDigits) += c;
            anyDigit = true;
        } else if (c == u',' && !seenPoint) {
            continue;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            return false;
        }
    }
    if (!anyDigit)
        return false;
    out = assemble(negative, intDigits, fracDigits);
    return true;
}

bool isFillCharacter(const QString& fill) {
    return fill.size() == 1 && platform::text::lenB(fill) == 1;
}

// Worked through: "1234.5" with width 8, decimals 0, comma 1, round mode 5 and point flag 0 rounds
// to "1235.", groups to "1,235.", blanks and then drops the point, and pads to "   1,235".
bool formatPlain(const QString& plain, qint16 width, qint16 decimals, qint16 comma, qint16 roundMode,
                 const QString& fillArg, qint16 pointFlag, QString& out) {
    const QChar fill = isFillCharacter(fillArg) ? fillArg[0] : QChar(u' ');
    const int keep = qMax<int>(decimals, 0);
    const qsizetype point = plain.indexOf(u'.');
    const QString intPart = plain.left(point);
    QString decPart = plain.mid(point + 1);

    bool roundUp = false;
    // Rounding looks only at the dropped digits. The plain form has no trailing zeros, so mode 1
    // rounds up whenever any digit is dropped.
    if (decPart.size() > keep) {
        if (roundMode == 1)
            roundUp = true;
        else if (roundMode >= 2 && roundMode <= 9)
            roundUp = decPart[keep].digitValue() >= roundMode;
    }
    decPart.truncate(keep);
    QString text;
    if (roundUp) {
        text = intPart + u'.' + decPart;
        bool carry = true;
        // Adds one to the last kept digit, going from right to left and skipping the point. "9.96"
        // with one decimal and mode 5 becomes "9.9", then "0.0" with the carry left over, then
        // "10.0". A carry that reaches "-" turns it into "-1".
        for (qsizetype i = text.size() - 1; i >= 0 && carry; --i) {
            const QChar c = text[i];
            if (c == u'.')
                continue;
            if (c >= u'0' && c <= u'8') {
                text[i] = QChar(c.unicode() + 1);
                carry = false;
            } else if (c == u'9') {
                text[i] = u'0';
            } else if (c == u'-') {
                text.replace(i, 1, QStringLiteral("-1"));
                carry = false;
            }
        }
        if (carry)
            text.prepend(u'1');
    } else {
        text = intPart + u'.' + decPart + QString(keep - decPart.size(), fill);
    }

    // Trailing zero decimals show as the fill; the decimal point ends the scan.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text[i] == u'0')
            text[i] = fill;
        else
            break;
    }

    qsizetype dot = text.indexOf(u'.');
    if (comma != 0) {
        const qsizetype firstDigit = text.startsWith(u'-') ? 1 : 0;
        // "-1234567.5" gets a comma at 5 and then at 2, giving "-1,234,567.5"; the loop stops
        // before the sign or the first digit.
        for (qsizetype pos = dot - 3; pos > firstDigit; pos -= 3)
            text.insert(pos, u',');
        dot = text.indexOf(u'.');
    }
    // The point turns into a blank only when every shown decimal is a blank, so a non-blank fill
    // keeps the point. With no decimals this always happens.
    if (pointFlag == 0) {
        const QString decimalsShown = text.mid(dot + 1);
        if (decimalsShown.count(u' ') == decimalsShown.size())
            text[dot] = u' ';
    }
    // With no decimals the last character is the point or its blank, and this drops it.
    if (decimals == 0)
        text.chop(1);
    // Text that is too long is never cut; shorter text is right-aligned with blanks, whatever the
    // fill is.
    if (text.size() > width) {
        out.clear();
        return false;
    }
    out = QString(width - text.size(), u' ') + text;
    return true;
}

} // namespace

bool plainDecimalText(const QString& value, QString& out) {
    try {
        // Texts that IsNumeric rejects fail at once. Plain decimal forms are taken digit for
        // digit, and other numeric forms, such as "&H" hex, go through CDbl and the double path.
        if (!platform::vb::IsNumeric(value))
            return false;
        if (parsePlain(platform::vb::halfWidthNumberText(value), out))
            return true;
        out = plainDecimalText(platform::vb::CDbl(value));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString plainDecimalText(double value) {
    // The shortest form gives back the double's own digits, so 0.1 comes out as the digit 1 with
    // exponent -1 and expands to "0.1".
    return expandScientific(QString::number(value, 'e', QLocale::FloatingPointShortest));
}

QString plainDecimalText(const platform::vb::Currency& value) {
    // The amount's text has no leading zeros, no trailing zero decimals and a sign only when not zero: the
    // plain form is that text with its decimal point.
    const QString text = value.toString();
    return text.contains(u'.') ? text : text + u'.';
}

bool Fnc_FormatNumber(const QString& varPara_Value, qint16 intPara_Width, qint16 intPara_Decimals, qint16 intPara_Comma,
                      qint16 intPara_RoundMode, const QString& strPara_Fill, qint16 intPara_PointFlag,
                      QString& strPara_Out) {
    QString plain;
    if (!plainDecimalText(varPara_Value, plain)) {
        strPara_Out.clear();
        return false;
    }
    return formatPlain(plain, intPara_Width, intPara_Decimals, intPara_Comma, intPara_RoundMode, strPara_Fill,
                       intPara_PointFlag, strPara_Out);
}

bool Fnc_FormatNumber(const platform::vb::Currency& varPara_Value, qint16 intPara_Width, qint16 intPara_Decimals,
                      qint16 intPara_Comma, qint16 intPara_RoundMode, const QString& strPara_Fill,
                      qint16 intPara_PointFlag, QString& strPara_Out) {
    return formatPlain(plainDecimalText(varPara_Value), intPara_Width, intPara_Decimals, intPara_Comma,
                       intPara_RoundMode, strPara_Fill, intPara_PointFlag, strPara_Out);
}

bool Fnc_FormatNumber(double varPara_Value, qint16 intPara_Width, qint16 intPara_Decimals, qint16 intPara_Comma,
                      qint16 intPara_RoundMode, const QString& strPara_Fill, qint16 intPara_PointFlag,
                      QString& strPara_Out) {
    // NaN and infinities have no digits to lay out, so they fail with the empty out text.
    if (!qIsFinite(varPara_Value)) {
        strPara_Out.clear();
        return false;
    }
    return formatPlain(plainDecimalText(varPara_Value), intPara_Width, intPara_Decimals, intPara_Comma,
                       intPara_RoundMode, strPara_Fill, intPara_PointFlag, strPara_Out);
}

} // namespace common

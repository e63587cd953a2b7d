#include "common/text/date_text.h"

#include "platform/datetime/clock.h"
#include "platform/datetime/date_parse.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"

#include <QDateTime>
#include <algorithm>
#include <exception>

namespace common {

namespace {

bool readsAsDate(const QString& text, QDateTime& value, bool* dateGiven = nullptr, bool* dayGiven = nullptr) {
    if (text.isEmpty())
        return false;
    return platform::datetime::parseDate(text, value, dateGiven, dayGiven);
}

bool readsAsDate(const QString& text) {
    QDateTime value;
    return readsAsDate(text, value);
}

// Digits written straight into the text: every imported date passes here a few times per slip, and the
// locale-aware pattern formatter costs more than the whole date conversion around it.
void putDigits(QChar*& out, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

QString formatDate(const QDateTime& v) {
    const QDate d = v.date();
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999)
        return d.toString(QStringLiteral("yyyy/MM/dd"));
    QString text(10, Qt::Uninitialized);
    QChar* out = text.data();
    putDigits(out, d.year(), 4);
    *out++ = u'/';
    putDigits(out, d.month(), 2);
    *out++ = u'/';
    putDigits(out, d.day(), 2);
    return text;
}

QString formatTime(const QDateTime& v) {
    const QTime t = v.time();
    if (!t.isValid())
        return t.toString(QStringLiteral("HH:mm:ss"));
    QString text(8, Qt::Uninitialized);
    QChar* out = text.data();
    putDigits(out, t.hour(), 2);
    *out++ = u':';
    putDigits(out, t.minute(), 2);
    *out++ = u':';
    putDigits(out, t.second(), 2);
    return text;
}

// chars a..b (1-based, as far as the text reaches)
QString chars(const QString& s, int a, int b) {
    return s.mid(a - 1, b - a + 1);
}

bool startsWithDigit(const QString& s) {
    return !s.isEmpty() && s[0] >= u'0' && s[0] <= u'9';
}

QString thisYear() {
    return QString::number(platform::datetime::Clock::today().year()).rightJustified(4, u'0');
}

QString thisMonth() {
    return QString::number(platform::datetime::Clock::today().month()).rightJustified(2, u'0');
}

// The date shorthands of the date mode. allowEra and numberTest are switched off for the date part of the
// date-and-time mode in the cases where it skips them.
QString dateShorthand(const QString& s, bool allowEra, bool numberTest) {
    if (allowEra && !startsWithDigit(s))
        return chars(s, 1, 3) + u'/' + chars(s, 4, 5) + u'/' + chars(s, 6, 7);
    if (s.size() <= 2) {
        if (numberTest && !platform::vb::IsNumeric(s))
            return QString();
        return thisYear() + u'/' + thisMonth() + u'/' + s;
    }
    switch (s.size()) {
    case 4:
        return thisYear() + u'/' + chars(s, 1, 2) + u'/' + chars(s, 3, 4);
    case 6:
        return chars(s, 1, 2) + u'/' + chars(s, 3, 4) + u'/' + chars(s, 5, 6);
    case 8:
        return chars(s, 1, 4) + u'/' + chars(s, 5, 6) + u'/' + chars(s, 7, 8);
    default:
        return QString();
    }
}

QString timeShorthand(const QString& s) {
    QString t = s.isEmpty() ? QStringLiteral("00") : chars(s, 1, 2);
    const QString mm = chars(s, 3, 4);
    t += u':' + (mm.isEmpty() ? QStringLiteral("00") : mm);
    const QString ss = chars(s, 5, 6);
    t += u':' + (ss.isEmpty() ? QStringLiteral("00") : ss);
    return t;
}

QString yearMonthShorthand(const QString& s) {
    if (s.contains(u'/'))
        return s + QStringLiteral("/1");
    if (s.contains(u'-'))
        return s + QStringLiteral("-1");
    if (s.contains(u'月'))
        return s + QStringLiteral("1日");
    if (s.contains(u' '))
        return s + QStringLiteral(" 1");
    if (!startsWithDigit(s))
        return chars(s, 1, 3) + u'/' + chars(s, 4, 5) + QStringLiteral("/1");
    if (s.size() <= 2)
        return thisYear() + u'/' + s + QStringLiteral("/1");
    if (s.size() == 4)
        return chars(s, 1, 2) + u'/' + chars(s, 3, 4) + QStringLiteral("/1");
    if (s.size() == 6)
        return chars(s, 1, 4) + u'/' + chars(s, 5, 6) + QStringLiteral("/1");
    return QString();
}

// Fnc_ConvDateStr, and whether a date the date mode read held its day (`dayGiven`, when asked for): only a full date of
// the locale's forms can lack it, as every shorthand gives its day.
bool convertDate(const QString& strPara_Input, QString& strPara_Output, qint16 intPara_Mode, bool* dayGiven) {
    if (dayGiven)
        *dayGiven = true;
    const QString input = strPara_Input; // the caller may pass the same variable for both
    if (intPara_Mode < ConvDateDate || intPara_Mode > ConvDateYearMonth)
        return false;
    try {
        // Blanks only: tabs and full-width blanks are part of the text.
        const QString s = platform::vb::Trim(input);
        // An empty date box, as every new or shown slip has, reads as no date by any of the ways below.
        if (s.isEmpty() && intPara_Mode == ConvDateDate) {
            strPara_Output = QString();
            return false;
        }

        QString dateText;
        QString timeText;
        QDateTime parsed;
        bool dateGiven = true;
        const bool direct = readsAsDate(s, parsed, &dateGiven, dayGiven);
        // A time of day alone ("12:30") is no date: it would stand for 1899/12/30.
        if (direct && !dateGiven && (intPara_Mode == ConvDateDate || intPara_Mode == ConvDateYearMonth)) {
            strPara_Output = QString();
            return false;
        }
        if (direct && intPara_Mode == ConvDateDate) {
            // The date as written here reads back as the same date (a four-digit year, month and day), so it
            // is not read a second time: stored slips pass every date box through here.
            const QDate day = parsed.date();
            const bool inRange = day.year() >= 1899 && day.year() <= 9999;
            strPara_Output = inRange ? formatDate(parsed) : QString();
            return inRange;
        }
        if (direct) {
            if (intPara_Mode == ConvDateYearMonth) {
                dateText = s.size() > 5 ? formatDate(parsed) : s + QStringLiteral("/1");
            } else {
                dateText = formatDate(parsed);
                timeText = formatTime(parsed);
            }
        } else {
            switch (intPara_Mode) {
            case ConvDateDate:
                dateText = dateShorthand(s, true, true);
                break;
            case ConvDateTime:
                timeText = timeShorthand(s);
                break;
            case ConvDateDateTime: {
                const QStringList pieces = s.split(u' ');
                QString datePart;
                QString timePart;
                bool ok = true;
                if (pieces.size() == 2) {
                    datePart = platform::vb::Trim(pieces[0]);
                    timePart = platform::vb::Trim(pieces[1]);
                } else if (pieces.size() == 3 || pieces.size() == 4) {
                    datePart = platform::vb::Trim(pieces.mid(0, pieces.size() - 1).join(u' '));
                    timePart = platform::vb::Trim(pieces.back());
                } else {
                    ok = false;
                }
                if (ok) {
                    dateText = readsAsDate(datePart) ? datePart : dateShorthand(datePart, pieces.size() == 2, false);
                    timeText = readsAsDate(timePart) ? timePart : timeShorthand(timePart);
                }
                break;
            }
            case ConvDateYearMonth:
                dateText = yearMonthShorthand(s);
                break;
            default:
                break;
            }
        }

        QString out;
        bool ok = false;
        QDateTime d;
        QDateTime t;
        switch (intPara_Mode) {
        case ConvDateDate:
            if (bool given = true; readsAsDate(dateText, d, &given) && given) {
                out = formatDate(d);
                ok = true;
            }
            break;
        case ConvDateTime:
            if (readsAsDate(timeText, t)) {
                out = formatTime(t);
                ok = true;
            }
            break;
        case ConvDateDateTime:
            if (readsAsDate(dateText, d) && readsAsDate(timeText, t)) {
                out = formatDate(d) + u' ' + formatTime(t);
                ok = true;
            }
            break;
        case ConvDateYearMonth:
            if (readsAsDate(dateText, d)) {
                out = d.date().toString(QStringLiteral("yyyy/MM"));
                ok = true;
            }
            break;
        default:
            break;
        }
        // Year range of the stored form; a time of day alone lies in 1899 and passes.
        if (ok && intPara_Mode != ConvDateTime && (d.date().year() < 1899 || d.date().year() > 9999))
            ok = false;
        strPara_Output = ok ? out : QString();
        return ok;
    } catch (const std::exception&) {
        strPara_Output.clear();
        return false;
    }
}

} // namespace

bool Fnc_ConvDateStr(const QString& strPara_Input, QString& strPara_Output, qint16 intPara_Mode) {
    return convertDate(strPara_Input, strPara_Output, intPara_Mode, nullptr);
}

ItemDate readItemDate(const QString& text, QString& date, DateFrom from) {
    bool dayGiven = true;
    const QString value = platform::vb::Trim(platform::vb::halfWidthForms(text));
    // The date mode reads one or two digits as a day of this month, the shorthand of a clerk's keys.
    if (from == DateFrom::DataFile && value.size() <= 2 && !value.isEmpty() &&
        std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        date.clear();
        return ItemDate::NoDate;
    }
    // A time after the date ("2026/12/02 10:30") is text after a date, which no date item prints: the colon belongs
    // to no date form.
    if (value.contains(u':')) {
        date.clear();
        return ItemDate::NoDate;
    }
    if (!convertDate(value, date, ConvDateDate, &dayGiven))
        return ItemDate::NoDate;
    if (dayGiven)
        return ItemDate::Date;
    date.clear();
    return ItemDate::NoDay;
}

int twoDigitYearReadAs(const QString& date) {
    bool ok = false;
    const int year = date.left(4).toInt(&ok);
    if (!ok || date.size() < 5 || date[4] != u'/')
        return 0;
    const int readAs = platform::datetime::expandTwoDigitYear(year % 100);
    return readAs != year ? readAs : 0;
}

} // namespace common

#include "platform/datetime/date_parse.h"

#include "platform/datetime/clock.h"
#include "platform/datetime/japanese_era.h"
#include "platform/vb/strings.h"

#include <QRegularExpression>

namespace platform::datetime {
namespace {

// Full-width ASCII (U+FF01..U+FF5E) to ASCII, the full-width blank to a blank: what an input method in
// full-width mode commits reads like what it commits in half-width mode. A run of blanks becomes one blank:
// every place of the forms below that allows blanks allows any number of them, so the meaning is the same,
// and the patterns never meet a long run (which they would take quadratic time to try).
QString normalised(const QString& text) {
    // Nearly every date arrives already in that form: then it is the text itself, without a copy.
    bool plain = text.isEmpty() || (text.front() != QLatin1Char(' ') && text.back() != QLatin1Char(' '));
    for (qsizetype i = 0; plain && i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        plain = !(u >= 0xFF01 && u <= 0xFF5E) && u != 0x3000 &&
                !(u == u' ' && i + 1 < text.size() && text[i + 1] == QLatin1Char(' '));
    }
    if (plain)
        return text;
    QString s;
    s.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const QChar mapped = (u >= 0xFF01 && u <= 0xFF5E) ? QChar(char16_t(u - 0xFEE0))
                             : u == 0x3000                ? QLatin1Char(' ')
                                                          : c;
        if (mapped == QLatin1Char(' ')) {
            if (blank)
                continue;
            blank = true;
        } else {
            blank = false;
        }
        s += mapped;
    }
    return vb::Trim(s);
}

// The year part of a date: an era (letter or name) with its era year, or a plain year.
// Captures: 1 era, 2 era year, 3 plain year.
#define QY_YEAR "(?:([A-Za-z]|\\p{Han}{2}) *([0-9]{1,2}|元)|([0-9]{1,4}))"
#define QY_SEP "(?: *[/-] *| +)"
#define QY_NUM "([0-9]{1,2})"

const QRegularExpression& timeAtEnd() {
    // Captures: 1 the date before the time (absent for a time alone), 2 hour, 3 minute, 4 second.
    static const QRegularExpression re(QStringLiteral("^(?:(.*?) +)?([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?\\z"));
    return re;
}

const QRegularExpression& yearMonthDay() {
    static const QRegularExpression re(QStringLiteral("^" QY_YEAR QY_SEP QY_NUM QY_SEP QY_NUM "\\z"));
    return re;
}

const QRegularExpression& yearMonthDayWords() {
    static const QRegularExpression re(QStringLiteral("^" QY_YEAR " *年 *" QY_NUM " *月 *" QY_NUM " *日\\z"));
    return re;
}

// y/m (a 3- or 4-digit year, or an era year) or m/d (a 1- or 2-digit first number).
const QRegularExpression& twoNumbers() {
    static const QRegularExpression re(QStringLiteral("^" QY_YEAR QY_SEP QY_NUM "\\z"));
    return re;
}

const QRegularExpression& yearMonthWords() {
    static const QRegularExpression re(QStringLiteral("^" QY_YEAR " *年 *" QY_NUM " *月\\z"));
    return re;
}

const QRegularExpression& monthDayWords() {
    static const QRegularExpression re(QStringLiteral("^" QY_NUM " *月 *" QY_NUM " *日\\z"));
    return re;
}

#undef QY_YEAR
#undef QY_SEP
#undef QY_NUM

int toInt(const QString& digits) {
    return digits.toInt(); // at most four ASCII digits: always fits
}

// The year of captures 1..3 of QY_YEAR.
bool yearOf(const QRegularExpressionMatch& m, int& year) {
    if (m.capturedLength(3) > 0) {
        const QString digits = m.captured(3);
        year = toInt(digits);
        if (digits.size() <= 2) {
            year = expandTwoDigitYear(year);
        }
        return true;
    }
    const QString eraYearText = m.captured(2);
    const int eraYearValue = eraYearText == QStringLiteral("元") ? 1 : toInt(eraYearText);
    return gregorianYearOfEra(m.captured(1), eraYearValue, year);
}

bool makeDate(int year, int month, int day, QDate& out) {
    if (year < 100 || year > 9999) {
        return false;
    }
    const QDate d(year, month, day);
    if (!d.isValid()) {
        return false;
    }
    out = d;
    return true;
}

// Every form above needs a digit and one of the separators, words or the colon; a text without them (an empty
// date box, a stored "yyyymmdd") reads as no date without trying the patterns.
bool mayBeDate(const QString& s) {
    bool digit = false;
    bool separator = false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        digit = digit || (u >= u'0' && u <= u'9');
        separator = separator || u == u'/' || u == u'-' || u == u' ' || u == u':' || u == u'年' || u == u'月';
    }
    return digit && separator;
}

// The plain numeric y sep m sep d (1-4, 1-2 and 1-2 ASCII digits, each separator a slash or hyphen with
// blanks around it or blanks alone) read by a scan: the form nearly every imported or stored date takes. Only
// a text wholly of that form is read; any other text is left to the patterns. `normalised` text holds single
// blanks at most.
bool scanPlainDate(const QString& s, int& year, int& yearDigits, int& month, int& day) {
    const QChar* p = s.constData();
    const QChar* const end = p + s.size();
    const auto number = [&p, end](int most, int& value, int* digits = nullptr) {
        int n = 0;
        value = 0;
        while (p < end && p->unicode() >= u'0' && p->unicode() <= u'9') {
            if (++n > most)
                return false;
            value = value * 10 + (p->unicode() - u'0');
            ++p;
        }
        if (digits)
            *digits = n;
        return n > 0;
    };
    const auto separator = [&p, end] {
        const QChar* const start = p;
        if (p < end && *p == u' ')
            ++p;
        if (p < end && (*p == u'/' || *p == u'-')) {
            ++p;
            if (p < end && *p == u' ')
                ++p;
            return true;
        }
        return p > start;
    };
    return number(4, year, &yearDigits) && separator() && number(2, month) && separator() && number(2, day) && p == end;
}

// `dayGiven` is cleared for a year and month without their day.
bool parseDatePart(const QString& s, QDate& out, bool& dayGiven) {
    dayGiven = true;
    int year = 0;
    int yearDigits = 0;
    int month = 0;
    int day = 0;
    if (scanPlainDate(s, year, yearDigits, month, day))
        return makeDate(yearDigits <= 2 ? expandTwoDigitYear(year) : year, month, day, out);
    QRegularExpressionMatch m = yearMonthDay().match(s);
    if (!m.hasMatch()) {
        m = yearMonthDayWords().match(s);
    }
    if (m.hasMatch()) {
        int year = 0;
        return yearOf(m, year) && makeDate(year, toInt(m.captured(4)), toInt(m.captured(5)), out);
    }
    m = twoNumbers().match(s);
    if (m.hasMatch()) {
        if (m.capturedLength(3) > 0 && m.capturedLength(3) <= 2) {
            return makeDate(Clock::today().year(), toInt(m.captured(3)), toInt(m.captured(4)), out);
        }
        int year = 0;
        dayGiven = false;
        return yearOf(m, year) && makeDate(year, toInt(m.captured(4)), 1, out);
    }
    m = yearMonthWords().match(s);
    if (m.hasMatch()) {
        int year = 0;
        dayGiven = false;
        return yearOf(m, year) && makeDate(year, toInt(m.captured(4)), 1, out);
    }
    m = monthDayWords().match(s);
    if (m.hasMatch()) {
        return makeDate(Clock::today().year(), toInt(m.captured(1)), toInt(m.captured(2)), out);
    }
    return false;
}

} // namespace

QDate baseDate() {
    return QDate(1899, 12, 30);
}

int twoDigitYearPivot() {
    // A slip is dated near the day it is written: the window reaches 20 years ahead and 79 back; a date 80 years
    // back or more is written with its four digits.
    return Clock::today().year() + 20;
}

int expandTwoDigitYear(int twoDigitYear) {
    const int pivot = twoDigitYearPivot();
    const int year = pivot - pivot % 100 + twoDigitYear % 100;
    return year > pivot ? year - 100 : year;
}

bool parseDate(const QString& text, QDateTime& out, bool* dateGiven, bool* dayGiven) {
    const QString s = normalised(text);
    if (s.isEmpty() || !mayBeDate(s)) {
        return false;
    }
    QDate date = baseDate();
    QTime time(0, 0);
    bool withDate = true;
    bool withDay = true;
    // A time needs its colon: a text without one (nearly every date) is not matched against the time pattern.
    const QRegularExpressionMatch t = s.contains(u':') ? timeAtEnd().match(s) : QRegularExpressionMatch();
    if (t.hasMatch()) {
        const int h = toInt(t.captured(2));
        const int mi = toInt(t.captured(3));
        const int sec = t.capturedLength(4) > 0 ? toInt(t.captured(4)) : 0;
        if (h > 23 || mi > 59 || sec > 59) {
            return false;
        }
        time = QTime(h, mi, sec);
        withDate = t.capturedLength(1) > 0;
        if (withDate && !parseDatePart(t.captured(1), date, withDay)) {
            return false;
        }
    } else if (!parseDatePart(s, date, withDay)) {
        return false;
    }
    out = QDateTime(date, time, Qt::UTC);
    if (dateGiven)
        *dateGiven = withDate;
    if (dayGiven)
        *dayGiven = withDate && withDay;
    return true;
}

} // namespace platform::datetime

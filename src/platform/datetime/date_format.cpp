#include "platform/datetime/date_format.h"

#include "platform/datetime/japanese_era.h"

namespace platform::datetime {
namespace {

QString number(int value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

// Letters in either case, only ASCII: a full-width letter is a literal.
char16_t codeLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? char16_t(u - u'A' + u'a') : u;
}

// The value of a numeric code: m (the minute right after an hour code, else the month), d, h, n, s, e.
int numericField(char16_t code, const QDate& date, const QTime& time, bool afterHour) {
    switch (code) {
    case u'm':
        return afterHour ? time.minute() : date.month();
    case u'd':
        return date.day();
    case u'h':
        return time.hour();
    case u'n':
        return time.minute();
    case u's':
        return time.second();
    default:
        return eraYear(date);
    }
}

} // namespace

QString formatDate(const QDateTime& dateTime, const QString& pattern) {
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    if (!date.isValid()) {
        return QString();
    }
    QString out;
    bool afterHour = false; // an "m" directly after an hour code is the minute
    qsizetype i = 0;
    while (i < pattern.size()) {
        const char16_t c = codeLetter(pattern.at(i));
        qsizetype run = 1;
        while (i + run < pattern.size() && codeLetter(pattern.at(i + run)) == c) {
            ++run;
        }
        if (!QStringView(u"ymdhnsge").contains(QChar(c))) {
            out += pattern.at(i);
            ++i;
            continue;
        }
        i += run;
        while (run > 0) {
            if (c == u'y') {
                if (run >= 4) {
                    out += number(date.year(), 4);
                    run -= 4;
                } else if (run >= 2) {
                    out += number(date.year() % 100, 2);
                    run -= 2;
                } else {
                    out += QString::number(date.dayOfYear());
                    run -= 1;
                }
            } else if (c == u'g') {
                if (run >= 3) {
                    out += eraName(date);
                    run -= 3;
                } else if (run == 2) {
                    out += eraName(date).left(1);
                    run -= 2;
                } else {
                    out += eraLetter(date);
                    run -= 1;
                }
            } else {
                // The numeric codes: two digits for a doubled letter, else no leading zero.
                const int digits = run >= 2 ? 2 : 1;
                out += number(numericField(c, date, time, afterHour), digits);
                run -= digits;
            }
        }
        afterHour = c == u'h';
    }
    return out;
}

} // namespace platform::datetime

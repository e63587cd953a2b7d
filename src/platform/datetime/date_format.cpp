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
        if (c != u'y' && c != u'm' && c != u'd' && c != u'h' && c != u'n' && c != u's' && c != u'g' && c != u'e') {
            out += pattern.at(i);
            ++i;
            continue;
        }
        i += run;
        while (run > 0) {
            switch (c) {
            case u'y':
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
                break;
            case u'm': {
                const int value = afterHour ? time.minute() : date.month();
                const int digits = run >= 2 ? 2 : 1;
                out += number(value, digits);
                run -= digits;
                break;
            }
            case u'd': {
                const int digits = run >= 2 ? 2 : 1;
                out += number(date.day(), digits);
                run -= digits;
                break;
            }
            case u'h':
            case u'n':
            case u's': {
                const int value = c == u'h' ? time.hour() : c == u'n' ? time.minute() : time.second();
                const int digits = run >= 2 ? 2 : 1;
                out += number(value, digits);
                run -= digits;
                break;
            }
            case u'g':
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
                break;
            case u'e': {
                const int digits = run >= 2 ? 2 : 1;
                out += number(eraYear(date), digits);
                run -= digits;
                break;
            }
            }
        }
        afterHour = c == u'h';
    }
    return out;
}

} // namespace platform::datetime

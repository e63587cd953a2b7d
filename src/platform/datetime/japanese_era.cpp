/*
 * Converts between Gregorian dates and Japanese eras through ICU's Japanese calendar: a date's era
 * letter, era name and year in its era, and the Gregorian year of an era letter or name with its
 * era year. Each thread builds its own calendar and two era formats on first use, and every date
 * goes to ICU as a GMT midnight instant so that ICU sees exactly that day. The era table is read
 * once from that calendar, newest first, back to the era lettered M.
 */
#include "platform/datetime/japanese_era.h"

#include "platform/datetime/date_format.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <unicode/calendar.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <vector>

namespace platform::datetime {
namespace {

// 1970-01-01 as a Julian day, where an ICU instant is 0: 1970-01-02 (Julian day 2440589) becomes
// 86400000 ms.
constexpr qint64 kUnixEpochJulianDay = 2440588;
constexpr double kMillisecondsPerDay = 86400000.0;

const char* const kJapaneseLocale = "ja_JP@calendar=japanese";

// Any ICU failure becomes a std::runtime_error naming the step and ICU's error name.
void check(UErrorCode err, const char* what) {
    if (U_FAILURE(err)) {
        throw std::runtime_error(std::string(what) + ": " + u_errorName(err));
    }
}

QString toQString(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// Dates are zone-less: ICU works in GMT so that a date is exactly its day.
UDate toUDate(const QDate& date) {
    return double(date.toJulianDay() - kUnixEpochJulianDay) * kMillisecondsPerDay;
}

// Uses floor rather than truncation, so an instant before 1970 lands on its own day: -1 ms gives
// day -1, which is 1969-12-31.
QDate fromUDate(UDate d) {
    return QDate::fromJulianDay(qint64(std::floor(d / kMillisecondsPerDay)) + kUnixEpochJulianDay);
}

// ICU calendars and formats hold state and are not safe to share between threads; each thread keeps its own.
class JapaneseCalendar {
public:
    JapaneseCalendar() {
        UErrorCode err = U_ZERO_ERROR;
        const icu::Locale locale(kJapaneseLocale);
        // The calendar owns the cloned GMT zone; the two formats get the same zone below, so all
        // three read the same day.
        calendar_.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), locale, err));
        check(err, "ICU Japanese calendar");
        narrow_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"GGGGG"), locale, err);
        check(err, "ICU era format");
        name_ = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"GGGG"), locale, err);
        check(err, "ICU era format");
        narrow_->setTimeZone(*icu::TimeZone::getGMT());
        name_->setTimeZone(*icu::TimeZone::getGMT());
    }

    // The year within the date's era.
    int yearInEra(const QDate& date) {
        UErrorCode err = U_ZERO_ERROR;
        calendar_->setTime(toUDate(date), err);
        const int year = calendar_->get(UCAL_YEAR, err);
        check(err, "ICU Japanese calendar");
        return year;
    }

    QString narrowEra(UDate d) { return format(*narrow_, d); }
    QString eraName(UDate d) { return format(*name_, d); }

    // The first moment of the last day of year 1 of an era: a day that always lies within the era.
    UDate dayInFirstYear(int era) {
        UErrorCode err = U_ZERO_ERROR;
        // clear() drops the fields left by an earlier setTime, so only the era, year, month and
        // day set here decide the instant.
        calendar_->clear();
        calendar_->set(UCAL_ERA, era);
        calendar_->set(UCAL_YEAR, 1);
        calendar_->set(UCAL_MONTH, UCAL_DECEMBER);
        calendar_->set(UCAL_DATE, 31);
        const UDate d = calendar_->getTime(err);
        check(err, "ICU Japanese calendar");
        return d;
    }

    int maximumEra() const { return calendar_->getMaximum(UCAL_ERA); }

private:
    static QString format(icu::SimpleDateFormat& f, UDate d) {
        icu::UnicodeString out;
        f.format(d, out);
        return toQString(out);
    }

    std::unique_ptr<icu::Calendar> calendar_;
    std::unique_ptr<icu::SimpleDateFormat> narrow_;
    std::unique_ptr<icu::SimpleDateFormat> name_;
};

// Built on the first call in each thread; an ICU failure during setup throws from here.
JapaneseCalendar& calendar() {
    thread_local JapaneseCalendar instance;
    return instance;
}

struct Era {
    QString letter;
    QString name;
    int startYear;
};

// The eras from Meiji to the newest ICU knows, newest first.
const std::vector<Era>& modernEras() {
    // Built once, on the first call, with the calling thread's calendar, walking down from the
    // highest era number.
    static const std::vector<Era> eras = [] {
        std::vector<Era> out;
        JapaneseCalendar& cal = calendar();
        for (int era = cal.maximumEra(); era > 0; --era) {
            const UDate d = cal.dayInFirstYear(era);
            out.push_back({cal.narrowEra(d), cal.eraName(d), fromUDate(d).year()});
            // Stops at the era lettered M, so no older era enters the table.
            if (out.back().letter == QLatin1String("M")) {
                break;
            }
        }
        return out;
    }();
    return eras;
}

} // namespace

QString eraLetter(const QDate& date) {
    if (!date.isValid()) {
        return QString();
    }
    return calendar().narrowEra(toUDate(date));
}

QString eraName(const QDate& date) {
    if (!date.isValid()) {
        return QString();
    }
    return calendar().eraName(toUDate(date));
}

int eraYear(const QDate& date) {
    if (!date.isValid()) {
        return 0;
    }
    return calendar().yearInEra(date);
}

bool gregorianYearOfEra(const QString& eraLetterOrName, int eraYear, int& year) {
    if (eraYear < 1) {
        return false;
    }
    // Newest era first, and the first match wins; a letter matches in either case ("h" as "H"), a
    // name only exactly. For example, H with era year 26 gives 1989 + 26 - 1 = 2014.
    for (const Era& era : modernEras()) {
        if (era.letter.compare(eraLetterOrName, Qt::CaseInsensitive) == 0 || era.name == eraLetterOrName) {
            year = era.startYear + eraYear - 1;
            return true;
        }
    }
    return false;
}

QString formatEra(const QDate& date, const QString& pattern) {
    // The date is set at UTC midnight, so any hour, minute or second code in the pattern gives 0.
    return formatDate(QDateTime(date, QTime(0, 0), Qt::UTC), pattern);
}

} // namespace platform::datetime

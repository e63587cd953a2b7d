#pragma once

#include <QDate>
#include <QString>

// Japanese eras, from ICU's Japanese calendar ("ja_JP@calendar=japanese"): the program holds no era table.
namespace platform::datetime {

// The narrow era letter of the era a date lies in: "M", "T", "S", "H", "R" (2019/04/30 is "H", 2019/05/01
// "R"). Before Meiji, ICU's name of the older era. Empty for an invalid date.
QString eraLetter(const QDate& date);

// The era's name ("明治", "大正", "昭和", "平成", "令和"). Empty for an invalid date.
QString eraName(const QDate& date);

// The year within the era (1989/01/08 is 1, 2025/01/15 is 7). 0 for an invalid date.
int eraYear(const QDate& date);

// The Gregorian year of year `eraYear` of the era named by its letter (either case) or its name, counted
// from the Gregorian year in which the era began, also past the era's end ("H32" is 2020). Only the eras
// from Meiji on are known. False for an unknown era or an era year below 1.
bool gregorianYearOfEra(const QString& eraLetterOrName, int eraYear, int& year);

// The date formatted with the date codes of formatDate (date_format.h), e.g. "gee" gives "R07" for
// 2025/01/15, "ee" gives "01" for 1989/01/08, "gee/MM/DD" gives "H26/02/24" for 2014/02/24.
QString formatEra(const QDate& date, const QString& pattern);

} // namespace platform::datetime

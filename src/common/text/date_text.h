#pragma once

#include <QString>
#include <QtGlobal>

// Normalisation of typed date and time text.
namespace common {

enum ConvDateMode : qint16 {
    ConvDateDate = 1,      // "yyyy/mm/dd"
    ConvDateTime = 2,      // "hh:nn:ss"
    ConvDateDateTime = 3,  // "yyyy/mm/dd hh:nn:ss"
    ConvDateYearMonth = 4, // "yyyy/mm"
};

// Reads a full date the locale's parser understands or one of the digit shorthands (day of this month,
// mmdd, yymmdd, yyyymmdd, era letter + yymmdd; hhmmss for times; yyyymm and friends for year-month). The
// input is read before the out text is written, so both may be the same variable. False with the empty
// out text on an invalid value, a time of day alone in the date and year-month modes, or a year outside
// 1899..9999; an unknown mode leaves the out text as it was.
// Two-digit years follow the date parser's window (platform::datetime::twoDigitYearPivot: the hundred years ending
// 20 years after the current one).
bool Fnc_ConvDateStr(const QString& strPara_Input, QString& strPara_Output, qint16 intPara_Mode);

// What a date item of a slip makes of a value keyed into its box or sent for it in a data file.
enum class ItemDate : quint8 {
    Date,   // a date, with its day
    NoDate, // no reading makes a date of it
    NoDay,  // a year and month without their day ("2026/12", "2026年12月"): every date item prints a day
};

// Where a date value comes from: keyed into its box (a fixed value of a data layout too), or sent in a data file.
enum class DateFrom : quint8 { Keyed, DataFile };

// The one reading of a slip's date value, for the keyed box and the data read alike: the text with its full-width
// forms half-width and its blanks trimmed, read whole by the date mode above into "yyyy/mm/dd" (`date`, empty unless
// the result is Date). The day is never made up: a text that gives none is refused, not read as the 1st; nor is a
// time dropped: a date with a time after it is no date's value. A day alone ("2", "１５") is a day of this month
// where a clerk keys it; sent in a data file it is no date, for nothing in the file says its month.
ItemDate readItemDate(const QString& text, QString& date, DateFrom from = DateFrom::Keyed);

// The year that the two last digits of the year of a date read as "yyyy/mm/dd" read back as, by the window of
// platform::datetime (the hundred years that end 20 years after the current one), where it is another year than the
// date's: printed as two digits, the date would read as one of another century. 0 where it reads back as its own.
int twoDigitYearReadAs(const QString& date);

} // namespace common

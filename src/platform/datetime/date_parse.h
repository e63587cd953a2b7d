#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The date parser of the Japanese locale: the single place where typed or stored date and time texts are
// read.
namespace platform::datetime {

// Reads a date, a time, or a date followed by a time, in year-month-day order:
//   y/m/d  y-m-d  y m d (blanks)  y年m月d日          a date (blanks around separators and words allowed)
//   y/m  y-m  y年m月                                 the first day of the month, when y has 3 or 4 digits
//                                                    or is an era year
//   m/d  m-d  m d  m月d日                            a day of the current year (Clock::today())
//   era letter (M T S H R, either case) or era name (明治 大正 昭和 平成 令和), then the era year (1 or 2
//   digits, or 元), in place of y: "H26/2/24", "平成26年2月24日", "R1/5/1", "令和元年5月1日"
//   h:m  h:m:s                                       a time alone: the date is baseDate() (1899/12/30)
//   a date, blanks, a time                           "2014/02/24 12:30:05"
// Years of 1 or 2 digits are completed by the two-digit year window; years of 3 or 4 digits are taken as
// they are. Full-width digits, letters and separators read as their ASCII forms, the full-width blank as
// a blank; blanks at both ends are ignored. Refused: a day that does not exist in its month, month 0 or
// 13 and more, years outside 100..9999, hours above 23, minutes or seconds above 59, and every text of
// another form (a number alone is no date). A date without time has the time 00:00:00. The result is a
// zone-less value, held as UTC so that no daylight-saving gap can move it: read its date() and time().
// On refusal `out` is left unchanged.
// dateGiven, when asked for, tells whether the text held a date (false for a time alone); dayGiven whether the date
// held its day (false for y/m, y年m月 and a time alone, whose day is the one made up above).
bool parseDate(const QString& text, QDateTime& out, bool* dateGiven = nullptr, bool* dayGiven = nullptr);

// 1899/12/30, the date of a time given without a date.
QDate baseDate();

// The last year of the two-digit year window: 20 years after the current year of Clock::today(), so that years 00..99
// become the hundred years ending with it (in 2026 1947..2046, in 2030 1951..2050). Every two-digit year of a date
// the program reads, keyed or sent, is completed here.
int twoDigitYearPivot();

// The four-digit year of a two-digit year under the current window.
int expandTwoDigitYear(int twoDigitYear);

} // namespace platform::datetime

#pragma once

#include <QDateTime>
#include <QString>

namespace platform::datetime {

// Formats a date and time with the date codes of the Japanese locale's Format:
//   yyyy  four-digit year          yy  last two digits of the year
//   mm/m  month, two digits / no leading zero; minute when it directly follows an hour code (hh:mm)
//   dd/d  day                      hh/h  hour (24-hour)     nn/n  minute     ss/s  second
//   g     narrow era letter ("H")  gg  first character of the era name ("平")  ggg  era name ("平成")
//   ee/e  era year, two digits / no leading zero
// Letters of the codes may be written in either case ("YYYY･MM･DD"). Runs longer than a code are read
// as several codes from the left ("yyyyyy" is "yyyy" then "yy"); a single "y" is the day of the year.
// Every other character is copied as it stands. An invalid date gives the empty text.
QString formatDate(const QDateTime& dateTime, const QString& pattern);

} // namespace platform::datetime

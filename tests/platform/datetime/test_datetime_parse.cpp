/*
 * Checks parseDate, which reads a date, a time or both from free text into a UTC QDateTime. The
 * cases cover numeric, 年月日 and era forms, full-width characters, two-digit and missing years, and
 * texts that must be refused. The Clock is pinned to 2014/2/24 before each case, so year-less
 * texts and two-digit years resolve against 2014, and it is unpinned after. A time without a date
 * lands on baseDate(), 1899/12/30. twoDigitYearPivot and expandTwoDigitYear give the hundred-year
 * window that two-digit years fall in, and the window moves with the clock's year.
 */
#include "platform/datetime/clock.h"
#include "platform/datetime/date_parse.h"

#include <QtTest>

using namespace platform::datetime;

namespace {

// "" for a refused text, else the value as "yyyy/MM/dd HH:mm:ss".
QString parsed(const QString& text) {
    // A refusal returns the null QString, which compares equal to the QString() rows of the table.
    QDateTime out;
    if (!parseDate(text, out)) {
        return QString();
    }
    return out.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

} // namespace

class TestDatetimeParse : public QObject {
    Q_OBJECT

private slots:
    // Pins today to 2014/2/24 10:00 for each case: m/d texts take 2014, and two-digit years fall
    // between 1935 and 2034.
    void init() { Clock::setFixed(QDateTime(QDate(2014, 2, 24), QTime(10, 0))); }
    void cleanup() { Clock::reset(); }

    void parse_data();
    void parse();
    void refusedLeavesOutUnchanged();
    void longRunsOfBlanks();
    void valueIsZoneless();
    void currentYearComesFromClock();
    void twoDigitYearWindow_data();
    void twoDigitYearWindow();
};

// Every place that allows blanks allows any number of them, also the million of a damaged field. (Tried as
// patterns on the raw text, such runs took quadratic time: minutes here, past the test's watchdog.)
void TestDatetimeParse::longRunsOfBlanks() {
    // One million blanks, placed between every field of the texts below.
    const QString run(1000000, QLatin1Char(' '));
    QDateTime out;
    QVERIFY(parseDate(QStringLiteral("2014") + run + QStringLiteral("/2") + run + QStringLiteral("/24") + run +
                          QStringLiteral("12:30"),
                      out));
    // The value read is held as UTC, so it is compared with a UTC moment.
    QCOMPARE(out, QDateTime(QDate(2014, 2, 24), QTime(12, 30), Qt::UTC));
    QVERIFY(parseDate(run + QStringLiteral("平成26年") + run + QStringLiteral("2月24日") + run, out));
    QCOMPARE(out.date(), QDate(2014, 2, 24));
    // A run of blanks does not rescue a text with a stray letter, nor one whose colon has no
    // minute after it.
    QVERIFY(!parseDate(QStringLiteral("1") + run + QStringLiteral("x"), out));
    QVERIFY(!parseDate(run + QStringLiteral("1:") + run, out));
    // Blanks alone hold no date and are refused.
    QVERIFY(!parseDate(run, out));
}

void TestDatetimeParse::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The expected text of the most common result: midnight of 2014/2/24.
    const QString feb24 = QStringLiteral("2014/02/24 00:00:00");
    // Separators and words.
    QTest::newRow("y/m/d") << "2014/2/24" << feb24;
    // A time without a date lies on baseDate(), 1899/12/30.
    QTest::newRow("a time alone") << "9:05"
                                  << "1899/12/30 09:05:00";
    QTest::newRow("a time with seconds alone") << "23:59:59"
                                               << "1899/12/30 23:59:59";
    QTest::newRow("y/m/d and a time") << "2014/2/24 9:05"
                                      << "2014/02/24 09:05:00";
    // A colon without an hour and a minute around it is refused, whether it comes after a date or
    // stands alone.
    QTest::newRow("a colon after the date") << "2014/2/24:"
                                            << "";
    QTest::newRow("a colon alone") << ":"
                                   << "";
    QTest::newRow("y/mm/dd") << "2014/02/24" << feb24;
    QTest::newRow("y-m-d") << "2014-2-24" << feb24;
    QTest::newRow("y m d") << "2014 2 24" << feb24;
    QTest::newRow("blanks around separators") << "2014 / 2 / 24" << feb24;
    // Blanks may stand in a field's place before its digits, as in " 2".
    QTest::newRow("blank-padded digit field") << "2014/ 2/24" << feb24;
    QTest::newRow("blanks at both ends") << "  2014/2/24  " << feb24;
    QTest::newRow("y年m月d日") << "2014年2月24日" << feb24;
    QTest::newRow("y年m月d日 with blanks") << "2014年 2月 24日" << feb24;
    // A three-digit year is taken as it stands, so 100 is the year 100 and is not expanded like a
    // two-digit year.
    QTest::newRow("year 100") << "100/1/1"
                              << "0100/01/01 00:00:00";
    QTest::newRow("year 1000 is a date") << "1000/01/01"
                                         << "1000/01/01 00:00:00";
    QTest::newRow("year 9999") << "9999/12/31"
                               << "9999/12/31 00:00:00";
    QTest::newRow("leap day") << "2012/2/29"
                              << "2012/02/29 00:00:00";
    QTest::newRow("leap day 2000") << "2000/2/29"
                                   << "2000/02/29 00:00:00";
    // Two-digit years.
    QTest::newRow("yy/m/d") << "14/2/24" << feb24;
    // With the clock at 2014 the window runs from 1935 to 2034: 00 → 2000, 29 → 2029, 30 → 2030,
    // 35 → 1935, 99 → 1999.
    QTest::newRow("yy 00") << "00/1/1"
                           << "2000/01/01 00:00:00";
    QTest::newRow("yy 29") << "29/12/31"
                           << "2029/12/31 00:00:00";
    QTest::newRow("yy 30") << "30/1/1"
                           << "2030/01/01 00:00:00";
    QTest::newRow("yy 35") << "35/1/1"
                           << "1935/01/01 00:00:00";
    QTest::newRow("yy 99") << "99/12/31"
                           << "1999/12/31 00:00:00";
    // A one-digit year goes through the same window (5 → 2005), and the trailing blank is allowed.
    QTest::newRow("one-digit year") << "5/2/24 "
                                    << "2005/02/24 00:00:00";
    QTest::newRow("yy年m月d日") << "14年2月24日" << feb24;
    // Month and day of the current year, month of a year.
    QTest::newRow("m/d") << "2/24" << feb24;
    // Two numbers whose first can be a month are read as month and day of the clock's year, 2014.
    QTest::newRow("m-d") << "12-31"
                         << "2014/12/31 00:00:00";
    QTest::newRow("m月d日") << "3月1日"
                            << "2014/03/01 00:00:00";
    // A four-digit year followed by one number is read as a year and month and dated on the first
    // day of that month.
    QTest::newRow("yyyy/m") << "2014/2"
                            << "2014/02/01 00:00:00";
    QTest::newRow("yyyy-m") << "2014-12"
                            << "2014/12/01 00:00:00";
    QTest::newRow("yyyy m") << "2014 2"
                            << "2014/02/01 00:00:00";
    QTest::newRow("y年m月") << "2014年2月"
                            << "2014/02/01 00:00:00";
    // With 日 after it, 2月1日 is a month and day of 2014, not a year and a month.
    QTest::newRow("m月 with day appended") << "2月1日"
                                           << "2014/02/01 00:00:00";
    // Eras.
    QTest::newRow("H26/2/24") << "H26/2/24" << feb24;
    // An era year becomes the era's first Gregorian year plus the era year less one: H26 is 1989 +
    // 25 = 2014.
    QTest::newRow("H26/02/24") << "H26/02/24" << feb24;
    QTest::newRow("lower-case era letter") << "h26/2/24" << feb24;
    // A blank may stand between the era letter or name and the year.
    QTest::newRow("era letter, blank") << "H 26/2/24" << feb24;
    QTest::newRow("平成26年2月24日") << "平成26年2月24日" << feb24;
    QTest::newRow("平成 26年2月24日") << "平成 26年2月24日" << feb24;
    QTest::newRow("平成26/2/24") << "平成26/2/24" << feb24;
    QTest::newRow("R1/5/1") << "R1/5/1"
                            << "2019/05/01 00:00:00";
    QTest::newRow("R01/05/01") << "R01/05/01"
                               << "2019/05/01 00:00:00";
    QTest::newRow("R07/01/15") << "R07/01/15"
                               << "2025/01/15 00:00:00";
    // 元 stands for the first year of an era, so 令和元年 is 2019.
    QTest::newRow("令和元年5月1日") << "令和元年5月1日"
                                    << "2019/05/01 00:00:00";
    QTest::newRow("平成元年1月8日") << "平成元年1月8日"
                                    << "1989/01/08 00:00:00";
    QTest::newRow("S64/1/7") << "S64/1/7"
                             << "1989/01/07 00:00:00";
    QTest::newRow("昭和元年12月25日") << "昭和元年12月25日"
                                      << "1926/12/25 00:00:00";
    QTest::newRow("T15/12/24") << "T15/12/24"
                               << "1926/12/24 00:00:00";
    QTest::newRow("大正元年7月30日") << "大正元年7月30日"
                                     << "1912/07/30 00:00:00";
    QTest::newRow("M45/7/29") << "M45/7/29"
                              << "1912/07/29 00:00:00";
    // Meiji 33 is 1868 + 32 = 1900.
    QTest::newRow("明治33年1月1日") << "明治33年1月1日"
                                    << "1900/01/01 00:00:00";
    QTest::newRow("era year and month") << "H26/2"
                                        << "2014/02/01 00:00:00";
    QTest::newRow("era year and month words") << "平成26年2月"
                                              << "2014/02/01 00:00:00";
    // An era year counts on from the era's first year, past its end and before its first day.
    QTest::newRow("H31/5/1 after Heisei") << "H31/5/1"
                                          << "2019/05/01 00:00:00";
    // H32/1/1 is 1989 + 31 = 2020, a date on which Heisei had already ended.
    QTest::newRow("H32/1/1 after Heisei") << "H32/1/1"
                                          << "2020/01/01 00:00:00";
    // R1/4/30 is the day before Reiwa began, and it is still read as 2019/4/30.
    QTest::newRow("R1/4/30 before Reiwa") << "R1/4/30"
                                          << "2019/04/30 00:00:00";
    // Times.
    QTest::newRow("h:m alone") << "12:30"
                               << "1899/12/30 12:30:00";
    QTest::newRow("h:m:s alone") << "12:30:45"
                                 << "1899/12/30 12:30:45";
    // Hours and minutes need no leading zero: 0:0 is midnight.
    QTest::newRow("midnight") << "0:0"
                              << "1899/12/30 00:00:00";
    QTest::newRow("last second") << "23:59:59"
                                 << "1899/12/30 23:59:59";
    QTest::newRow("date and time") << "2014/02/24 12:30:05"
                                   << "2014/02/24 12:30:05";
    QTest::newRow("date and h:m") << "2014/2/24 9:05"
                                  << "2014/02/24 09:05:00";
    QTest::newRow("blanks before time") << "2014/2/24   9:05"
                                        << "2014/02/24 09:05:00";
    QTest::newRow("words and time") << "2014年2月24日 12:30"
                                    << "2014/02/24 12:30:00";
    QTest::newRow("era and time") << "H26/2/24 12:30"
                                  << "2014/02/24 12:30:00";
    // With four blank-separated numbers, the last two joined by a colon form the time.
    QTest::newRow("blank-separated date and time") << "2014 2 24 12:30"
                                                   << "2014/02/24 12:30:00";
    // Full-width forms read as their ASCII forms.
    QTest::newRow("full-width digits") << "２０１４／２／２４" << feb24;
    QTest::newRow("full-width digits, words") << "２０１４年２月２４日" << feb24;
    QTest::newRow("full-width era letter") << "Ｈ２６／２／２４" << feb24;
    QTest::newRow("full-width hyphen") << "2014－2－24" << feb24;
    QTest::newRow("full-width time") << "１２：３０"
                                     << "1899/12/30 12:30:00";
    // U+3000, the ideographic space, counts as a blank both before the date and between the date
    // and the time.
    QTest::newRow("ideographic space") << "\u30002014/2/24\u300012:30"
                                       << "2014/02/24 12:30:00";
    // Refused.
    QTest::newRow("30 February") << "2014/2/30" << QString();
    // Dates are checked against the calendar, so 29 February of a common year is refused like 30
    // February.
    QTest::newRow("29 February of a common year") << "2014/2/29" << QString();
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2000 above does.
    QTest::newRow("29 February 1900") << "1900/2/29" << QString();
    QTest::newRow("month 13") << "2014/13/1" << QString();
    QTest::newRow("month 0") << "2014/0/1" << QString();
    QTest::newRow("day 0") << "2014/1/0" << QString();
    QTest::newRow("day 32") << "2014/1/32" << QString();
    // The same calendar check holds for a month and day of the clock's year 2014.
    QTest::newRow("m/d 30 February") << "2/30" << QString();
    QTest::newRow("month 13 as m/d") << "13/1" << QString();
    // A year below 100 written with four digits is refused, though 100 written with three digits
    // is accepted.
    QTest::newRow("year 99 written with four digits") << "0099/1/1" << QString();
    // Years stop at four digits, so 10000 is refused.
    QTest::newRow("five-digit year") << "10000/1/1" << QString();
    QTest::newRow("empty") << "" << QString();
    QTest::newRow("blanks") << "   " << QString();
    QTest::newRow("one number") << "5" << QString();
    // A run of digits is not split into fields, so these texts, which have no separator, are
    // refused.
    QTest::newRow("four digits") << "0301" << QString();
    QTest::newRow("six digits") << "140224" << QString();
    QTest::newRow("eight digits") << "20140224" << QString();
    QTest::newRow("era letter and six digits") << "H260224" << QString();
    QTest::newRow("four numbers") << "2014/2/24/1" << QString();
    // A dot does not separate numbers the way /, - and blanks do.
    QTest::newRow("dots are no separators") << "2014.2.24" << QString();
    // Once 年 and 月 are written, the day must end with 日.
    QTest::newRow("words without 日") << "2014年2月24" << QString();
    QTest::newRow("letters") << "abc" << QString();
    QTest::newRow("unknown era letter") << "X26/2/24" << QString();
    QTest::newRow("era year 0") << "H0/1/1" << QString();
    // Eras before Meiji are unknown, like an unknown letter.
    QTest::newRow("era before Meiji") << "慶応3年1月1日" << QString();
    QTest::newRow("two-digit year and month") << "14/2" << QString(); // m/d with month 14
    // Times are checked too: the hour runs from 0 to 23, and the minute and second from 0 to 59.
    QTest::newRow("hour 24") << "24:00" << QString();
    QTest::newRow("minute 60") << "12:60" << QString();
    QTest::newRow("second 60") << "12:30:60" << QString();
    QTest::newRow("date and invalid time") << "2014/2/24 25:00" << QString();
    QTest::newRow("invalid date and time") << "2014/2/30 12:00" << QString();
    // A number after a date with no colon is not taken as an hour.
    QTest::newRow("hour alone after date") << "2014/2/24 12" << QString();
    // The time must come after the date.
    QTest::newRow("time before date") << "12:30 2014/2/24" << QString();
    // Digits of other scripts are not read as digits, unlike full-width ones.
    QTest::newRow("other script digits") << "\u0662\u0660\u0661\u0664/2/24" << QString();
    // Tabs and line breaks are not blanks, even at the end of the text.
    QTest::newRow("tab") << "2014/2/24\t" << QString();
    QTest::newRow("line break after date") << "2014/2/24\n" << QString();
    QTest::newRow("line break after time") << "12:30\n" << QString();
    // The edges of the plain numeric form y sep m sep d, and texts that hold no digit or no separator.
    QTest::newRow("blanks around hyphens") << "2014 - 2 - 24" << feb24;
    // Different separators may be mixed within one date.
    QTest::newRow("mixed separators") << "2014/2-24" << feb24;
    QTest::newRow("blank and slash") << "2014 2/24" << feb24;
    QTest::newRow("one-digit year, blanks") << "5 2 24"
                                            << "2005/02/24 00:00:00";
    QTest::newRow("three-digit year") << "999/12/31"
                                      << "0999/12/31 00:00:00";
    // Each separator must stand between two numbers, so doubled, leading or trailing separators
    // are refused.
    QTest::newRow("two separators in a row") << "2014//2/24" << QString();
    // Month and day take at most two digits, even when the extra digit is a leading zero.
    QTest::newRow("three-digit month") << "2014/002/24" << QString();
    QTest::newRow("three-digit day") << "2014/2/024" << QString();
    QTest::newRow("separator at the end") << "2014/2/24/" << QString();
    QTest::newRow("separator at the start") << "/2014/2/24" << QString();
    QTest::newRow("separators only") << "//" << QString();
    QTest::newRow("no digit") << "年月日" << QString();
    QTest::newRow("digits with a letter") << "2014/2/24a" << QString();
    // Full-width digits separated by ideographic spaces read like 2014 2 24.
    QTest::newRow("full-width digits, blanks") << "２０１４　２　２４" << feb24;
    // An era and a year with no month are refused, whether written with a letter or with words.
    QTest::newRow("era letter, no separator") << "H26" << QString();
    QTest::newRow("era year alone") << "平成元年" << QString();
}

void TestDatetimeParse::parse() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Each row is parsed under the clock pinned by init, 2014/2/24.
    QCOMPARE(parsed(text), expected);
}

void TestDatetimeParse::refusedLeavesOutUnchanged() {
    const QDateTime before(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    QDateTime out = before;
    // A refused text must leave out exactly as the caller set it: date, time and zone.
    QVERIFY(!parseDate(QStringLiteral("2014/2/30"), out));
    QCOMPARE(out, before);
}

void TestDatetimeParse::valueIsZoneless() {
    QDateTime out;
    // Held as UTC, 2:30 is kept as written, whatever the local zone's daylight-saving rules do
    // with that hour.
    QVERIFY(parseDate(QStringLiteral("2014/3/30 2:30"), out));
    QCOMPARE(out.date(), QDate(2014, 3, 30));
    QCOMPARE(out.time(), QTime(2, 30));
    QCOMPARE(out.timeSpec(), Qt::UTC);
    // baseDate() is the day on which a time without a date is placed.
    QCOMPARE(baseDate(), QDate(1899, 12, 30));
}

void TestDatetimeParse::currentYearComesFromClock() {
    // 2020 is a leap year, so 2/29 is a day of the clock's year; with the clock in 2021 the same
    // text is refused.
    Clock::setFixed(QDateTime(QDate(2020, 6, 1), QTime(0, 0)));
    QCOMPARE(parsed(QStringLiteral("2/29")), QStringLiteral("2020/02/29 00:00:00"));
    Clock::setFixed(QDateTime(QDate(2021, 6, 1), QTime(0, 0)));
    QCOMPARE(parsed(QStringLiteral("2/29")), QString());
    QCOMPARE(parsed(QStringLiteral("3月1日")), QStringLiteral("2021/03/01 00:00:00"));
}

// A two-digit year lies in the hundred years that end 20 years after the clock's year: its edges in 2026, 2030 and
// 2050, and a window that ends in a year ending with 00.
void TestDatetimeParse::twoDigitYearWindow_data() {
    QTest::addColumn<int>("clockYear");
    QTest::addColumn<int>("twoDigits");
    QTest::addColumn<int>("year");

    QTest::newRow("2026: 46, the last year") << 2026 << 46 << 2046;
    QTest::newRow("2026: 47, the first year") << 2026 << 47 << 1947;
    QTest::newRow("2026: 26, this year") << 2026 << 26 << 2026;
    QTest::newRow("2026: 30") << 2026 << 30 << 2030;
    QTest::newRow("2026: 0") << 2026 << 0 << 2000;
    QTest::newRow("2026: 99") << 2026 << 99 << 1999;
    QTest::newRow("2030: 50, the last year") << 2030 << 50 << 2050;
    QTest::newRow("2030: 51, the first year") << 2030 << 51 << 1951;
    QTest::newRow("2030: 30, this year") << 2030 << 30 << 2030;
    QTest::newRow("2050: 70, the last year") << 2050 << 70 << 2070;
    QTest::newRow("2050: 71, the first year") << 2050 << 71 << 1971;
    QTest::newRow("2050: 30") << 2050 << 30 << 2030;
    // In 2080 the window ends at 2100, so 0 means 2100 and 1 means 2001, the window's first year.
    QTest::newRow("2080: 0, the last year") << 2080 << 0 << 2100;
    QTest::newRow("2080: 1, the first year") << 2080 << 1 << 2001;
    // The 2014 that init pins gives the window 1935 to 2034 used by the parse table.
    QTest::newRow("2014: 34, the last year") << 2014 << 34 << 2034;
    QTest::newRow("2014: 35, the first year") << 2014 << 35 << 1935;
}

void TestDatetimeParse::twoDigitYearWindow() {
    QFETCH(int, clockYear);
    QFETCH(int, twoDigits);
    QFETCH(int, year);
    // The last day of the year is as much in it as the first.
    for (const QDate today : {QDate(clockYear, 1, 1), QDate(clockYear, 12, 31)}) {
        // Pinned to the last second of that day, so each case runs both at the very start and at
        // the very end of the clock's year.
        Clock::setFixed(QDateTime(today, QTime(23, 59, 59)));
        // The pivot is the last year of the window, the clock's year + 20: 2026 → 2046.
        QCOMPARE(twoDigitYearPivot(), clockYear + 20);
        QCOMPARE(expandTwoDigitYear(twoDigits), year);
        // Two digits, with a zero in front where needed: 0 → "00".
        const QString yy = QStringLiteral("%1").arg(twoDigits, 2, 10, QLatin1Char('0'));
        // The expected day, with the year padded to four digits as the parsed output prints it.
        const QString day = QStringLiteral("%1/03/01").arg(year, 4, 10, QLatin1Char('0'));
        // The numeric form, the 年月日 form and the hyphen form with a time all go through the same
        // window.
        QCOMPARE(parsed(yy + QStringLiteral("/3/1")), day + QStringLiteral(" 00:00:00"));
        QCOMPARE(parsed(yy + QStringLiteral("年3月1日")), day + QStringLiteral(" 00:00:00"));
        QCOMPARE(parsed(yy + QStringLiteral("-03-01 12:30")), day + QStringLiteral(" 12:30:00"));
    }
    // Four-digit years and era years are not completed by it.
    QCOMPARE(parsed(QStringLiteral("1930/3/1")), QStringLiteral("1930/03/01 00:00:00"));
    // The clock still holds the last row's year here, for example 2050, when a two-digit 30 would
    // mean 2030, yet these still give 1930. S5 is 1926 + 4.
    QCOMPARE(parsed(QStringLiteral("S5/3/1")), QStringLiteral("1930/03/01 00:00:00"));
}

QTEST_GUILESS_MAIN(TestDatetimeParse)
#include "test_datetime_parse.moc"

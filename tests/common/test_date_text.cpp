/*
 * Tests text-to-date conversion under a clock pinned by ScopedFixedClock, so shorthands that lean
 * on today (a day alone, a month and day, a two-digit year) give fixed answers. Fnc_ConvDateStr is
 * driven through numbered modes whose expected outputs are dates, times, dates with times and
 * years with months. readItemDate is checked for a slip's date item, both keyed and sent in a data
 * file. twoDigitYearReadAs is checked against the hundred-year window. Each case starts its output
 * at a marker text, so a refused text is seen to clear it and an unknown mode to leave it.
 */
#include "common/text/date_text.h"
#include "platform/datetime/clock.h"

#include <QTest>

using namespace common;
using platform::datetime::ScopedFixedClock;

class TestDateText : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the mode, the text, the expected output and the return. convert pins the
    // clock to 2014/02/24, so the day alone 5 becomes 2014/02/05 and the mmdd 0301 takes the year
    // 2014. A refused text expects an empty output.
    void convert_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("result");
        QTest::newRow("1 day of this month") << 1 << "5"
                                             << "2014/02/05" << true;
        QTest::newRow("1 two-digit day") << 1 << "28"
                                         << "2014/02/28" << true;
        QTest::newRow("1 day 30 of February") << 1 << "30"
                                              << "" << false;
        QTest::newRow("1 mmdd") << 1 << "0301"
                                << "2014/03/01" << true;
        QTest::newRow("1 yymmdd") << 1 << "140224"
                                  << "2014/02/24" << true;
        // With the clock's year 2014 the two-digit window runs from 1935 to 2034, so 34 is its
        // last year and reads as 2034, and 35 is its first and reads as 1935.
        QTest::newRow("1 yymmdd, the window's last year") << 1 << "340101"
                                                          << "2034/01/01" << true;
        QTest::newRow("1 yymmdd, the window's first year") << 1 << "350101"
                                                           << "1935/01/01" << true;
        QTest::newRow("1 yyyymmdd") << 1 << "20140224"
                                    << "2014/02/24" << true;
        QTest::newRow("1 slashes") << 1 << "2014/2/24"
                                   << "2014/02/24" << true;
        QTest::newRow("1 hyphens") << 1 << "2014-2-24"
                                   << "2014/02/24" << true;
        QTest::newRow("1 blanks around") << 1 << "  20140224  "
                                         << "2014/02/24" << true;
        QTest::newRow("1 era H") << 1 << "H260224"
                                 << "2014/02/24" << true;
        QTest::newRow("1 era R") << 1 << "R010501"
                                 << "2019/05/01" << true;
        QTest::newRow("1 era written out") << 1 << QStringLiteral("平成26年2月24日") << "2014/02/24" << true;
        QTest::newRow("1 no 30 February") << 1 << "20140230"
                                          << "" << false;
        // Seven digits match none of the digit lengths the rows above accept (two, four, six or
        // eight), so the text is refused, not guessed at.
        QTest::newRow("1 seven digits") << 1 << "2014022"
                                        << "" << false;
        QTest::newRow("1 empty") << 1 << ""
                                 << "" << false;
        QTest::newRow("1 blanks only") << 1 << "   "
                                       << "" << false;
        QTest::newRow("1 full-width blank") << 1 << QStringLiteral("\u3000") << "" << false;
        // An empty text is midnight in mode 2 but is refused in modes 1, 3 and 4.
        QTest::newRow("2 empty") << 2 << ""
                                 << "00:00:00" << true;
        QTest::newRow("3 empty") << 3 << ""
                                 << "" << false;
        QTest::newRow("4 empty") << 4 << ""
                                 << "" << false;
        QTest::newRow("1 letters") << 1 << "ab"
                                   << "" << false;
        // Years run from 1899 up to 9999, as the later rows for 1899, 1898, 999 and 9999 show, so
        // the year 1000 still fails even though it has four digits.
        QTest::newRow("1 year 1000") << 1 << "1000/01/01"
                                     << "" << false;
        // A time of day alone is no date (it would stand for 1899/12/30).
        QTest::newRow("1 time only") << 1 << "12:30"
                                     << "" << false;
        QTest::newRow("1 time with seconds only") << 1 << "12:30:45"
                                                  << "" << false;
        QTest::newRow("4 time only") << 4 << "12:30"
                                     << "" << false;
        QTest::newRow("2 hhmm") << 2 << "1230"
                                << "12:30:00" << true;
        QTest::newRow("2 hhmmss") << 2 << "123045"
                                  << "12:30:45" << true;
        // Three digits are neither hhmm nor hhmmss, so 930 is refused, while 9:05 with its colon
        // is read as 09:05:00.
        QTest::newRow("2 three digits") << 2 << "930"
                                        << "" << false;
        QTest::newRow("2 empty") << 2 << ""
                                 << "00:00:00" << true;
        QTest::newRow("2 a time") << 2 << "9:05"
                                  << "09:05:00" << true;
        // 2400 is refused: the hour 24 is not taken as midnight of the next day.
        QTest::newRow("2 hour 24") << 2 << "2400"
                                   << "" << false;
        // Mode 3 reads a date part and an optional time part, each by the rules of modes 1 and 2.
        // A missing time gives 00:00:00, and five blank-separated pieces are refused.
        QTest::newRow("3 digits and time") << 3 << "20140224 1230"
                                           << "2014/02/24 12:30:00" << true;
        QTest::newRow("3 date only") << 3 << "2014/02/24"
                                     << "2014/02/24 00:00:00" << true;
        QTest::newRow("3 five pieces") << 3 << "a b c d e"
                                       << "" << false;
        QTest::newRow("3 era and time") << 3 << "H260224 1230"
                                        << "2014/02/24 12:30:00" << true;
        QTest::newRow("3 mmdd and hhmmss") << 3 << "0224 123045"
                                           << "2014/02/24 12:30:45" << true;
        QTest::newRow("3 full date and time") << 3 << "2014/2/24 9:05"
                                              << "2014/02/24 09:05:00" << true;
        // Mode 4 writes yyyy/mm. The month alone 2 takes the clock's year, and the five digits
        // 20142 are refused as neither yymm nor yyyymm.
        QTest::newRow("4 era") << 4 << "H2602"
                               << "2014/02" << true;
        QTest::newRow("4 hyphen") << 4 << "2014-2"
                                  << "2014/02" << true;
        QTest::newRow("1 year 1899 allowed") << 1 << "1899/12/31"
                                             << "1899/12/31" << true;
        QTest::newRow("1 year 1898") << 1 << "1898/12/31"
                                     << "" << false;
        QTest::newRow("4 yyyymm") << 4 << "201402"
                                  << "2014/02" << true;
        QTest::newRow("4 yymm") << 4 << "1402"
                                << "2014/02" << true;
        QTest::newRow("4 slash") << 4 << "2014/2"
                                 << "2014/02" << true;
        QTest::newRow("4 words") << 4 << QStringLiteral("2014年2月") << "2014/02" << true;
        QTest::newRow("4 month only") << 4 << "2"
                                      << "2014/02" << true;
        QTest::newRow("4 five digits") << 4 << "20142"
                                       << "" << false;
        // Texts that read as a date as they stand, in the date mode.
        QTest::newRow("1 date and time") << 1 << "2014/2/24 12:30"
                                         << "2014/02/24" << true;
        // A two-digit year written with slashes takes the same window, so 14 reads as 2014 under
        // the 2014 clock.
        QTest::newRow("1 two-digit year") << 1 << "14/2/24"
                                          << "2014/02/24" << true;
        QTest::newRow("1 era with slashes") << 1 << "H26/2/24"
                                            << "2014/02/24" << true;
        // Full-width digits and a full-width slash are read like their ASCII forms.
        QTest::newRow("1 full-width") << 1 << QStringLiteral("２０１４／２／２４") << "2014/02/24" << true;
        QTest::newRow("1 month and day") << 1 << "3/1"
                                         << "2014/03/01" << true;
        QTest::newRow("1 three-digit year") << 1 << "999/1/1"
                                            << "" << false;
        QTest::newRow("1 year 9999") << 1 << "9999/12/31"
                                     << "9999/12/31" << true;
        QTest::newRow("1 first day of 1899") << 1 << "1899/1/1"
                                             << "1899/01/01" << true;
    }
    // The clock is pinned to 2014/02/24 10:00 for this scope only. out starts as "previous" so
    // each refusal must empty it.
    void convert() {
        QFETCH(int, mode);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QFETCH(bool, result);
        ScopedFixedClock clock(QDateTime(QDate(2014, 2, 24), QTime(10, 0)));
        QString out = QStringLiteral("previous");
        // The row's int mode is narrowed to qint16 for the call.
        QCOMPARE(Fnc_ConvDateStr(input, out, qint16(mode)), result);
        QCOMPARE(out, expected);
    }

    // The date of a slip's date item, keyed or sent: read whole as the date mode reads it, full-width forms included;
    // a year and month without their day are refused, never made the 1st.
    void itemDate_data() {
        // reading holds an ItemDate value stored as int for the data column. expected is empty on
        // every row whose reading is not Date.
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("reading");
        QTest::addColumn<QString>("expected");
        const int date = int(ItemDate::Date);
        const int noDay = int(ItemDate::NoDay);
        const int noDate = int(ItemDate::NoDate);
        QTest::newRow("words") << "2026年12月24日" << date << "2026/12/24";
        QTest::newRow("full-width words") << "２０２６年１２月２２日" << date << "2026/12/22";
        QTest::newRow("era words") << "令和8年12月24日" << date << "2026/12/24";
        QTest::newRow("slashes, blanks around") << "  2026/12/24  " << date << "2026/12/24";
        // A month and day take the clock's year, so 12/24 reads as 2014/12/24.
        QTest::newRow("month and day of this year") << "12/24" << date << "2014/12/24";
        QTest::newRow("month and day in words") << "12月24日" << date << "2014/12/24";

        QTest::newRow("yyyymmdd") << "20261224" << date << "2026/12/24";
        QTest::newRow("full-width yyyymmdd") << "２０２６１２２４" << date << "2026/12/24";
        // A time after a date is text after it: no date item prints the day without it.
        QTest::newRow("date and time") << "2026/12/24 12:30" << noDate << "";
        QTest::newRow("date and time, full-width colon") << "2026/12/24 12：30" << noDate << "";
        // A year and month with no day give NoDay and an empty output. itemDate checks that
        // Fnc_ConvDateStr in its date mode still turns the same text into the 1st.
        QTest::newRow("year and month") << "2026/12" << noDay << "";
        QTest::newRow("year and month with a hyphen") << "2026-12" << noDay << "";
        QTest::newRow("year and month in words") << "2026年12月" << noDay << "";
        QTest::newRow("full-width year and month in words") << "２０２６年１２月" << noDay << "";
        QTest::newRow("era year and month") << "R8/12" << noDay << "";
        QTest::newRow("era year and month in words") << "令和8年12月" << noDay << "";
        QTest::newRow("year and month and a time") << "2026/12 12:30" << noDate << "";
        // 2026/02/30 names no real day, so it gives NoDate rather than being rolled over into
        // March.
        QTest::newRow("no such day") << "2026/02/30" << noDate << "";
        QTest::newRow("text after a date") << "2026/12/01x" << noDate << "";
        QTest::newRow("a time alone") << "12:30" << noDate << "";
        QTest::newRow("empty") << "" << noDate << "";
    }
    // Each row is read twice, once keyed and once as DateFrom::DataFile. None of these rows is a
    // day alone, so both readings and outputs must agree; a day alone is covered by dayAlone.
    void itemDate() {
        QFETCH(QString, input);
        QFETCH(int, reading);
        QFETCH(QString, expected);
        ScopedFixedClock clock(QDateTime(QDate(2014, 2, 24), QTime(10, 0)));
        QString out = QStringLiteral("previous");
        // The ItemDate result is compared as an int, matching the int column of the data.
        QCOMPARE(int(readItemDate(input, out)), reading);
        QCOMPARE(out, expected);
        // Sent in a data file, every value but a day alone reads the same.
        QString sent = QStringLiteral("previous");
        QCOMPARE(int(readItemDate(input, sent, DateFrom::DataFile)), reading);
        QCOMPARE(sent, expected);
        // The date mode itself keeps its rule: a year and month are the 1st of the month.
        if (reading == int(ItemDate::NoDay))
            QVERIFY(Fnc_ConvDateStr(input, out, ConvDateDate) && out.endsWith(QStringLiteral("/01")));
    }

    // A day alone is a day of this month where a clerk keys it; a data file that sends it names no month.
    void dayAlone_data() {
        // keyed is the date that the pinned clock's month, February 2014, gives to the day.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("keyed");
        QTest::newRow("one digit") << "5"
                                   << "2014/02/05";
        QTest::newRow("two digits") << "15"
                                    << "2014/02/15";
        QTest::newRow("a leading zero") << "05"
                                        << "2014/02/05";
        QTest::newRow("full-width, blanks around") << " ２ "
                                                   << "2014/02/02";
    }
    // After the keyed read, out holds a date, so the data-file read must clear it and return
    // NoDate for the same text.
    void dayAlone() {
        QFETCH(QString, input);
        QFETCH(QString, keyed);
        ScopedFixedClock clock(QDateTime(QDate(2014, 2, 24), QTime(10, 0)));
        QString out;
        QCOMPARE(int(readItemDate(input, out)), int(ItemDate::Date));
        QCOMPARE(out, keyed);
        QCOMPARE(int(readItemDate(input, out, DateFrom::DataFile)), int(ItemDate::NoDate));
        QCOMPARE(out, QString());
    }

    // A year two digits read back as another: outside the hundred years that end 20 years after the clock's year.
    void yearReadBack_data() {
        // readAs is 0 where the year lies inside the window or there is no date. Otherwise it is
        // the year that the date's last two digits would be read as.
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("readAs");
        QTest::newRow("the window's first year") << "1947/01/01" << 0;
        QTest::newRow("the window's last year") << "2046/12/31" << 0;
        // Under the 2026 clock the window is 1947 to 2046. So 1946 falls before it and its 46
        // reads back as 2046, and 2047 falls after it and its 47 reads back as 1947.
        QTest::newRow("a year before it") << "1946/12/31" << 2046;
        QTest::newRow("a year after it") << "2047/01/01" << 1947;
        QTest::newRow("a hundred years on") << "2126/12/01" << 2026;
        // Only the last two digits count, so 9999 reads back as 1999, just as 2126 reads back as
        // 2026.
        QTest::newRow("9999") << "9999/12/01" << 1999;
        QTest::newRow("no date") << "" << 0;
    }
    // The clock is pinned to 2026/06/01; only its year bears on the window.
    void yearReadBack() {
        QFETCH(QString, date);
        QFETCH(int, readAs);
        ScopedFixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
        QCOMPARE(twoDigitYearReadAs(date), readAs);
    }

    // Modes 5 and 0 lie outside the four modes tested above. Here the call returns false and out
    // keeps its old text, unlike a refused text in a known mode, which empties it.
    void unknownModeKeepsOutput() {
        QString out = QStringLiteral("as it was");
        QVERIFY(!Fnc_ConvDateStr(QStringLiteral("20140224"), out, 5));
        QCOMPARE(out, QStringLiteral("as it was"));
        QVERIFY(!Fnc_ConvDateStr(QStringLiteral("20140224"), out, 0));
        QCOMPARE(out, QStringLiteral("as it was"));
    }

    // The same QString is passed as both input and output, so the text must be read before out is
    // written; otherwise 0301 would not become 2014/03/01.
    void sameVariableInAndOut() {
        ScopedFixedClock clock(QDateTime(QDate(2014, 2, 24), QTime(10, 0)));
        QString text = QStringLiteral("0301");
        QVERIFY(Fnc_ConvDateStr(text, text, 1));
        QCOMPARE(text, QStringLiteral("2014/03/01"));
    }

    // A two-digit year of a slip's date, keyed or sent in any of its forms, lies in the hundred years that end 20 years
    // after the clock's year; the digit shorthands of the date mode take the same window.
    void twoDigitYears_data() {
        // The window is the hundred years ending 20 years after the clock's year. For 2026 that is
        // 1947 to 2046, for 2030 it is 1951 to 2050, and for 2050 it is 1971 to 2070; each clock
        // year has rows on both edges.
        QTest::addColumn<int>("clockYear");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("2026: yymmdd 461231") << 2026 << "461231"
                                             << "2046/12/31";
        QTest::newRow("2026: yymmdd 470101") << 2026 << "470101"
                                             << "1947/01/01";
        QTest::newRow("2026: yymmdd 301216") << 2026 << "301216"
                                             << "2030/12/16";
        QTest::newRow("2026: yy/mm/dd 46/12/31") << 2026 << "46/12/31"
                                                 << "2046/12/31";
        QTest::newRow("2026: full-width ４７／１／１") << 2026 << "４７／１／１"
                                                       << "1947/01/01";
        QTest::newRow("2030: yymmdd 501231") << 2030 << "501231"
                                             << "2050/12/31";
        QTest::newRow("2030: yymmdd 510101") << 2030 << "510101"
                                             << "1951/01/01";
        QTest::newRow("2030: yy年m月d日 51年1月1日") << 2030 << "51年1月1日"
                                                     << "1951/01/01";
        // With the clock in 2030, the mmdd 1216 takes that year, giving 2030/12/16.
        QTest::newRow("2030: mmdd 1216") << 2030 << "1216"
                                         << "2030/12/16";
        QTest::newRow("2050: yymmdd 701231") << 2050 << "701231"
                                             << "2070/12/31";
        QTest::newRow("2050: yymmdd 710101") << 2050 << "710101"
                                             << "1971/01/01";
        // Under the 2050 clock, 30 lies inside 1971 to 2070 and so reads as 2030.
        QTest::newRow("2050: yymmdd 301216") << 2050 << "301216"
                                             << "2030/12/16";
        // A four-digit year and the era form S05 name 1930 outright, so they are kept even though
        // 1930 lies outside the 2050 window.
        QTest::newRow("2050: yyyymmdd 19301216") << 2050 << "19301216"
                                                 << "1930/12/16";
        QTest::newRow("2050: era S051216") << 2050 << "S051216"
                                           << "1930/12/16";
    }
    // The slip's date item and Fnc_ConvDateStr in its date mode must give the same date from the
    // same text under the same clock.
    void twoDigitYears() {
        QFETCH(int, clockYear);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // The clock is pinned to 1 June of the row's year, since only the year decides the window.
        ScopedFixedClock clock(QDateTime(QDate(clockYear, 6, 1), QTime(9, 0)));
        QString out;
        QCOMPARE(int(readItemDate(input, out)), int(ItemDate::Date));
        QCOMPARE(out, expected);
        QVERIFY(Fnc_ConvDateStr(input, out, ConvDateDate));
        QCOMPARE(out, expected);
    }
};

QTEST_GUILESS_MAIN(TestDateText)
#include "test_date_text.moc"

/*
 * Checks the Japanese era functions against Gregorian dates. It covers the era letter, name and
 * year of each day around every era change from Meiji to Reiwa, the formatEra and formatDate
 * patterns, and gregorianYearOfEra, which turns an era and era year back into a Gregorian year.
 * Every day from the first day of Meiji to 2035 is formatted as gee/MM/DD and read back with
 * parseDate. Four threads also format dates on both sides of the 2019 change at once.
 */
#include "platform/datetime/date_format.h"
#include "platform/datetime/date_parse.h"
#include "platform/datetime/japanese_era.h"

#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

using namespace platform::datetime;

class TestDatetimeEra : public QObject {
    Q_OBJECT

private slots:
    void eras_data();
    void eras();
    void formatEra_data();
    void formatEra();
    void formatDate_data();
    void formatDate();
    void gregorianYear_data();
    void gregorianYear();
    void invalidDate();
    void everyDaySinceMeijiReadsBack();
    void calendarsArePerThread();
};

void TestDatetimeEra::eras_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("year");

    // Each era is tried on its first and last day, and the era year counts from 1 on the first
    // day: 1900 is Meiji 1900 − 1868 + 1 = 33.
    QTest::newRow("Meiji first day") << QDate(1868, 9, 8) << "M"
                                     << "明治" << 1;
    QTest::newRow("1900") << QDate(1900, 1, 1) << "M"
                          << "明治" << 33;
    QTest::newRow("Meiji last day") << QDate(1912, 7, 29) << "M"
                                    << "明治" << 45;
    QTest::newRow("Taisho first day") << QDate(1912, 7, 30) << "T"
                                      << "大正" << 1;
    QTest::newRow("Taisho last day") << QDate(1926, 12, 24) << "T"
                                     << "大正" << 15;
    QTest::newRow("Showa first day") << QDate(1926, 12, 25) << "S"
                                     << "昭和" << 1;
    QTest::newRow("Showa last day") << QDate(1989, 1, 7) << "S"
                                    << "昭和" << 64;
    QTest::newRow("Heisei first day") << QDate(1989, 1, 8) << "H"
                                      << "平成" << 1;
    QTest::newRow("2014/02/24") << QDate(2014, 2, 24) << "H"
                                << "平成" << 26;
    QTest::newRow("Heisei last day") << QDate(2019, 4, 30) << "H"
                                     << "平成" << 31;
    QTest::newRow("Reiwa first day") << QDate(2019, 5, 1) << "R"
                                     << "令和" << 1;
    QTest::newRow("2025/01/15") << QDate(2025, 1, 15) << "R"
                                << "令和" << 7;
    // Reiwa has no end here: 9999 is Reiwa 9999 − 2019 + 1 = 7981.
    QTest::newRow("9999/12/31") << QDate(9999, 12, 31) << "R"
                                << "令和" << 7981;
}

void TestDatetimeEra::eras() {
    QFETCH(QDate, date);
    QFETCH(QString, letter);
    QFETCH(QString, name);
    QFETCH(int, year);
    QCOMPARE(eraLetter(date), letter);
    QCOMPARE(eraName(date), name);
    QCOMPARE(eraYear(date), year);
}

void TestDatetimeEra::formatEra_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // g writes the era letter and ee the era year as two digits, so the last day of Heisei and the
    // first day of Reiwa give H31 and R01.
    QTest::newRow("gee 2019/04/30") << QDate(2019, 4, 30) << "gee"
                                    << "H31";
    QTest::newRow("gee 2019/05/01") << QDate(2019, 5, 1) << "gee"
                                    << "R01";
    QTest::newRow("gee 2025/01/15") << QDate(2025, 1, 15) << "gee"
                                    << "R07";
    QTest::newRow("ee 1989/01/08") << QDate(1989, 1, 8) << "ee"
                                   << "01";
    QTest::newRow("gee 1989/01/07") << QDate(1989, 1, 7) << "gee"
                                    << "S64";
    QTest::newRow("gee 1926/12/25") << QDate(1926, 12, 25) << "gee"
                                    << "S01";
    QTest::newRow("gee 1912/07/29") << QDate(1912, 7, 29) << "gee"
                                    << "M45";
    // Around the era parts the other letters keep their date meaning (MM month, DD day, YYYY the
    // Gregorian year), and / and ･ are copied as they stand.
    QTest::newRow("ee/MM/DD") << QDate(2014, 2, 24) << "ee/MM/DD"
                              << "26/02/24";
    QTest::newRow("gee/MM/DD") << QDate(2014, 2, 24) << "gee/MM/DD"
                               << "H26/02/24";
    QTest::newRow("ee･MM･DD") << QDate(2014, 2, 24) << "ee･MM･DD"
                              << "26･02･24";
    QTest::newRow("gee･MM･DD") << QDate(2014, 2, 24) << "gee･MM･DD"
                               << "H26･02･24";
    QTest::newRow("YYYY･MM･DD") << QDate(2014, 2, 24) << "YYYY･MM･DD"
                                << "2014･02･24";
    // A single e writes the era year without a leading zero.
    QTest::newRow("e without zero") << QDate(2019, 5, 1) << "e"
                                    << "1";
    // gg writes only the first character of the era name.
    QTest::newRow("gg") << QDate(2014, 2, 24) << "gg"
                        << "平";
    // ggg writes the whole era name, m and d give month and day without leading zeros, and 年, 月
    // and 日 are copied.
    QTest::newRow("ggge年m月d日") << QDate(2014, 2, 24) << "ggge年m月d日"
                                  << "平成26年2月24日";
    // The first year is written as 01 here, not as 元.
    QTest::newRow("ggg元 is not written") << QDate(2019, 5, 1) << "gggee"
                                          << "令和01";
    // ee widens past two digits instead of cutting the year: 7981 stays whole.
    QTest::newRow("ee past 99") << QDate(9999, 12, 31) << "gee"
                                << "R7981";
}

void TestDatetimeEra::formatEra() {
    QFETCH(QDate, date);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(platform::datetime::formatEra(date, pattern), expected);
}

void TestDatetimeEra::formatDate_data() {
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // One UTC moment, 2014/2/4 09:05:07, whose one-digit fields show where zero padding is
    // written.
    const QDateTime v(QDate(2014, 2, 4), QTime(9, 5, 7), Qt::UTC);
    QTest::newRow("yyyy/mm/dd") << v << "yyyy/mm/dd"
                                << "2014/02/04";
    QTest::newRow("YYYY/MM/DD") << v << "YYYY/MM/DD"
                                << "2014/02/04";
    QTest::newRow("yyyy/mm") << v << "yyyy/mm"
                             << "2014/02";
    QTest::newRow("hh:nn:ss") << v << "hh:nn:ss"
                              << "09:05:07";
    QTest::newRow("yyyy/mm/dd hh:nn:ss") << v << "yyyy/mm/dd hh:nn:ss"
                                         << "2014/02/04 09:05:07";
    // After an hour field, mm is read as the minute (05), not the month (02).
    QTest::newRow("m after an hour is the minute") << v << "hh:mm"
                                                   << "09:05";
    QTest::newRow("no leading zeros") << v << "yyyy/m/d h:n:s"
                                      << "2014/2/4 9:5:7";
    QTest::newRow("yy") << v << "yymmdd"
                        << "140204";
    // A lone y gives the day of the year: 31 days of January plus 4 = 35.
    QTest::newRow("y is the day of the year") << v << "y"
                                              << "35";
    // A run of six y is read as yyyy followed by yy: 2014 then 14.
    QTest::newRow("long run") << v << "yyyyyy"
                              << "201414";
    QTest::newRow("literals") << v << "[yyyy年]"
                              << "[2014年]";
    // The full-width ｙ is not a pattern letter and is copied as it stands.
    QTest::newRow("full-width letters are literals") << v << "ｙｙ"
                                                     << "ｙｙ";
    // A time alone lies on baseDate(), so its date part prints as 1899/12/30.
    QTest::newRow("time of a time alone") << QDateTime(baseDate(), QTime(12, 30), Qt::UTC) << "yyyy/mm/dd hh:nn:ss"
                                          << "1899/12/30 12:30:00";
    // An invalid value formats as the empty string.
    QTest::newRow("invalid") << QDateTime() << "yyyy"
                             << "";
}

void TestDatetimeEra::formatDate() {
    QFETCH(QDateTime, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(platform::datetime::formatDate(value, pattern), expected);
}

void TestDatetimeEra::gregorianYear_data() {
    QTest::addColumn<QString>("era");
    QTest::addColumn<int>("eraYear");
    QTest::addColumn<int>("year"); // 0: unknown

    QTest::newRow("M1") << "M" << 1 << 1868;
    QTest::newRow("T1") << "T" << 1 << 1912;
    QTest::newRow("S1") << "S" << 1 << 1926;
    QTest::newRow("H1") << "H" << 1 << 1989;
    QTest::newRow("R1") << "R" << 1 << 2019;
    // A lower-case era letter is accepted like its capital: r7 is 2019 + 6 = 2025.
    QTest::newRow("r7") << "r" << 7 << 2025;
    QTest::newRow("平成31") << "平成" << 31 << 2019;
    QTest::newRow("令和1") << "令和" << 1 << 2019;
    // Meiji 45 is 1868 + 44 = 1912, in the last months of Meiji.
    QTest::newRow("明治45") << "明治" << 45 << 1912;
    QTest::newRow("unknown letter") << "X" << 1 << 0;
    // An era name from before Meiji is unknown and refused.
    QTest::newRow("older era") << "慶応" << 1 << 0;
    // Era year 0 is refused just like an unknown era.
    QTest::newRow("era year 0") << "H" << 0 << 0;
    QTest::newRow("empty") << "" << 1 << 0;
}

void TestDatetimeEra::gregorianYear() {
    QFETCH(QString, era);
    QFETCH(int, eraYear);
    QFETCH(int, year);
    // got starts at -1 so that a refusal can be seen to leave it untouched.
    int got = -1;
    QCOMPARE(gregorianYearOfEra(era, eraYear, got), year != 0);
    if (year != 0) {
        QCOMPARE(got, year);
    } else {
        QCOMPARE(got, -1);
    }
}

void TestDatetimeEra::invalidDate() {
    QCOMPARE(eraLetter(QDate()), QString());
    QCOMPARE(eraName(QDate()), QString());
    QCOMPARE(eraYear(QDate()), 0);
    // formatEra of an invalid date gives an empty string rather than a letter and a year.
    QCOMPARE(platform::datetime::formatEra(QDate(), QStringLiteral("gee")), QString());
}

void TestDatetimeEra::everyDaySinceMeijiReadsBack() {
    // Formatting with the era and reading back must give the same day, across every era change.
    int days = 0;
    // The range runs from the first day of Meiji, across the changes of 1912, 1926, 1989 and 2019,
    // to 2035: a little over 61,000 days.
    for (QDate d(1868, 9, 8); d <= QDate(2035, 12, 31); d = d.addDays(1)) {
        QDateTime back;
        const QString text = platform::datetime::formatEra(d, QStringLiteral("gee/MM/DD"));
        // If parseDate refuses the text, or reads back a different day, the case fails and reports
        // the date and the text written.
        if (!parseDate(text, back) || back.date() != d) {
            QFAIL(qPrintable(d.toString(Qt::ISODate) + QStringLiteral(" -> ") + text));
        }
        ++days;
    }
    // The count shows the loop ran its whole range and did not stop short or never start.
    QVERIFY(days > 60000);
}

void TestDatetimeEra::calendarsArePerThread() {
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Four threads run at once, each formatting 500 dates, so calls for days on different
        // sides of the change overlap.
        threads.emplace_back([&failures, t] {
            for (int i = 0; i < 500; ++i) {
                // (i + t) % 3 walks through 2019/4/29, 4/30 and 5/1, two Heisei days and one Reiwa
                // day, and the offset t starts neighbouring threads on different days.
                const QDate d = QDate(2019, 4, 29).addDays((i + t) % 3);
                const QString expected = d < QDate(2019, 5, 1) ? QStringLiteral("H31") : QStringLiteral("R01");
                if (platform::datetime::formatEra(d, QStringLiteral("gee")) != expected) {
                    // failures is atomic because all four threads add to it.
                    ++failures;
                }
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    QCOMPARE(failures.load(), 0);
}

QTEST_GUILESS_MAIN(TestDatetimeEra)
#include "test_datetime_era.moc"

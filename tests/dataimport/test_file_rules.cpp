/*
 * Checks the file-name rules behind the automatic file search: the date-format tables and their
 * display texts, path splitting, the folder listing filtered by extensions, and the fixed-text and
 * date parts of a rule. The helper `dateTextOf` builds date texts from a format's pattern. The
 * helper `search` runs `Fnc_AutoSelectFileList` on a folder that `init` empties before each test,
 * checks that the count and return value agree, and reduces the paths found to bare names. Each
 * test writes its own files, so no search sees files left by an earlier row.
 */
#include "dataimport/file_rules.h"
#include "platform/ui/controls.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace dataimport;
using testsupport::writeBytes;

namespace {

// A date text of a format: the pattern with its parts filled in. `day` and `hour` make invalid ones.
QString dateTextOf(int format, const QString& day = QStringLiteral("24"), const QString& hour = QStringLiteral("23")) {
    // Longer tokens are replaced before shorter ones: if YY went first, "YYYY" would become
    // "1414". Format 6, "YYYYMMDD", becomes "20140224"; with day "30" it becomes the impossible
    // "20140230".
    QString t = Fnc_GetDayFormat(format);
    t.replace(QStringLiteral("YYYY"), QStringLiteral("2014"));
    t.replace(QStringLiteral("YY"), QStringLiteral("14"));
    t.replace(QStringLiteral("MM"), QStringLiteral("02"));
    t.replace(QStringLiteral("DD"), day);
    t.replace(QStringLiteral("HH"), hour);
    t.replace(QStringLiteral("NN"), QStringLiteral("59"));
    t.replace(QStringLiteral("SS"), QStringLiteral("58"));
    return t;
}

// Only formats with an hour part can be given an impossible hour such as 24.
bool hasTime(int format) {
    return Fnc_GetDayFormat(format).contains(QLatin1Char('H'));
}

} // namespace

class TestFileRules : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Lives under the temporary dir for the whole test object, so `init` removes and recreates it
    // rather than relying on a fresh directory.
    QString folder_;

    void makeFiles(const QStringList& names) {
        for (const QString& name : names)
            writeBytes(folder_ + QLatin1Char('/') + name, "x");
    }
    // A path whose folder is not `folder_` (a file from a subfolder, say) adds a marker entry, so
    // a search that descended into a subfolder fails the name comparison.
    QStringList namesOf(const QStringList& paths) {
        QStringList names;
        for (const QString& p : paths) {
            QString folder, name;
            Fnc_SplitPath(p, folder, name);
            names << name;
            if (folder != folder_)
                names << QStringLiteral("<folder %1>").arg(folder);
        }
        return names;
    }
    // The rule is copied so the caller's rule never gets a folder. `count` starts at -1 so a count
    // left untouched is caught. Any disagreement between count, list size and return value
    // replaces the result with a marker that makes the comparison fail visibly.
    QStringList search(const FileNameRule& base) {
        FileNameRule rule = base;
        rule.Folder = folder_;
        QStringList found;
        qint32 count = -1;
        const bool any = Fnc_AutoSelectFileList(found, count, rule);
        if (count != found.size() || any != (count > 0))
            return {QStringLiteral("<inconsistent result>")};
        return namesOf(found);
    }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        folder_ = dir_.path() + QStringLiteral("/in");
        // Clearing before recreating keeps the files of the previous test or data row out of this
        // one.
        QDir(folder_).removeRecursively();
        QVERIFY(QDir().mkpath(folder_));
    }

    // Every display text as the dialogs show it: the pattern padded to 18 characters, "- " and the parts.
    void dayFormatTexts() {
        const QStringList expected = {
            QStringLiteral("YYYYMMDDHHNNSS    - 年月日時分秒"),   QStringLiteral("YYYY-MM-DD HHNNSS - 年-月-日 時分秒"),
            QStringLiteral("YYYY-MM-DDHHNNSS  - 年-月-日時分秒"), QStringLiteral("YYYYMMDDHHNN      - 年月日時分"),
            QStringLiteral("YYYY-MM-DD HHNN   - 年-月-日 時分"),  QStringLiteral("YYYY-MM-DDHHNN    - 年-月-日時分"),
            QStringLiteral("YYYYMMDD          - 年月日"),         QStringLiteral("YYYY-MM-DD        - 年-月-日"),
            QStringLiteral("YYMMDDHHNNSS      - 年月日時分秒"),   QStringLiteral("YY-MM-DD HHNNSS   - 年-月-日 時分秒"),
            QStringLiteral("YY-MM-DDHHNNSS    - 年-月-日時分秒"), QStringLiteral("YYMMDDHHNN        - 年月日時分"),
            QStringLiteral("YY-MM-DD HHNN     - 年-月-日 時分"),  QStringLiteral("YY-MM-DDHHNN      - 年-月-日時分"),
            QStringLiteral("YYMMDD            - 年月日"),         QStringLiteral("YY-MM-DD          - 年-月-日"),
        };
        // Pattern lengths without padding: "YYYY-MM-DD HHNNSS" is 17, so its display text gets one
        // blank before "- " to reach 18 characters.
        const int lengths[DayFormatCount] = {14, 17, 16, 12, 15, 14, 8, 10, 12, 15, 14, 10, 13, 12, 6, 8};
        for (int i = 0; i < DayFormatCount; ++i) {
            QCOMPARE(Fnc_GetDayFormatText(i), expected[i]);
            QCOMPARE(Fnc_GetDayFormat(i).size(), lengths[i]);
            // Each display text maps back to its own index, so the texts a dialog shows can be
            // turned back into formats.
            QCOMPARE(Fnc_GetDayFormatNo(expected[i]), i);
        }
        // Indexes outside the 16 formats give empty text and an empty pattern.
        QCOMPARE(Fnc_GetDayFormatText(-1), QString());
        QCOMPARE(Fnc_GetDayFormatText(16), QString());
        QCOMPARE(Fnc_GetDayFormat(16), QString());
        // Only the exact display text names a format.
        QCOMPARE(Fnc_GetDayFormatNo(QStringLiteral("YYYY-MM-DD")), 0);
        QCOMPARE(Fnc_GetDayFormatNo(expected[7] + QLatin1Char(' ')), 0);

        QCOMPARE(Fnc_GetDayCheckText(0), QStringLiteral("ファイル名の先頭から確認します。"));
        QCOMPARE(Fnc_GetDayCheckText(1), QStringLiteral("ファイル名の最後から確認します。"));
        QCOMPARE(Fnc_GetDayCheckText(2), QString());
        QCOMPARE(Fnc_GetDayCheckNo(QStringLiteral("ファイル名の最後から確認します。")), 1);
        QCOMPARE(Fnc_GetDayCheckNo(QStringLiteral("ファイル名の先頭から確認します。")), 0);
        // Unknown text falls back to 0, checking from the start of the name.
        QCOMPARE(Fnc_GetDayCheckNo(QStringLiteral("x")), 0);

        QCOMPARE(readModeText(0), QStringLiteral("1ファイルを読み込みます。"));
        QCOMPARE(readModeText(1), QStringLiteral("複数ファイルを選択し読み込みます。"));
        QCOMPARE(readModeText(2), QStringLiteral("複数ファイルを自動選択し読み込みます。"));
        // An unknown read mode shows mode 0's text; on the way back, surrounding blanks are
        // ignored and unknown text gives mode 0.
        QCOMPARE(readModeText(7), readModeText(0));
        QCOMPARE(readModeOf(QStringLiteral(" 複数ファイルを自動選択し読み込みます。 ")), 2);
        QCOMPARE(readModeOf(QStringLiteral("?")), 0);
    }

    void splitPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("folder and file") << "/DATA/A.CSV"
                                         << "/DATA"
                                         << "A.CSV";
        QTest::newRow("file alone") << "A.CSV"
                                    << ""
                                    << "A.CSV";
        QTest::newRow("trailing separator") << "/DATA/"
                                            << "/DATA"
                                            << "";
        // A file directly under the root gives an empty folder, the same as a name with no folder
        // at all.
        QTest::newRow("root") << "/A.CSV"
                              << ""
                              << "A.CSV";
        QTest::newRow("spelling kept") << "/In Box/Sales 2014.csv"
                                       << "/In Box"
                                       << "Sales 2014.csv";
    }
    void splitPath() {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        // Both outputs start as "?", so a row where the function left an output untouched fails.
        QString f = QStringLiteral("?"), n = QStringLiteral("?");
        QVERIFY(Fnc_SplitPath(path, f, n));
        QCOMPARE(f, folder);
        QCOMPARE(n, name);
    }

    // The listing: extensions, subfolders, files without extension. Names come in the folder listing's order
    // (by upper-cased name) with their own spelling.
    void extensions_data() {
        QTest::addColumn<QString>("extensions");
        QTest::addColumn<QStringList>("expected");
        // An empty list, or one of only blanks and commas, applies no filter, and a file without
        // an extension is listed. Matching uses the last extension, ignores case and trims blanks
        // around each entry. An entry written with its period matches nothing.
        QTest::newRow("every file") << "" << QStringList{"A.csv", "B.TXT", "C.CSV.BAK", "D", "e.Csv"};
        QTest::newRow("blanks only") << " , ," << QStringList{"A.csv", "B.TXT", "C.CSV.BAK", "D", "e.Csv"};
        QTest::newRow("CSV, txt") << "CSV, txt" << QStringList{"A.csv", "B.TXT", "e.Csv"};
        QTest::newRow("blanks around the list and the commas")
            << "  csv ,  TXT  " << QStringList{"A.csv", "B.TXT", "e.Csv"};
        QTest::newRow("bak") << "bak" << QStringList{"C.CSV.BAK"};
        QTest::newRow("with the period") << ".CSV" << QStringList{};
    }
    void extensions() {
        QFETCH(QString, extensions);
        QFETCH(QStringList, expected);
        // The files are written out of order so that the expected order can only come from the
        // search, which sorts by upper-cased name ("e.Csv" sorts as "E.CSV", after "D"). The file
        // in sub is never listed.
        makeFiles({"e.Csv", "B.TXT", "D", "C.CSV.BAK", "A.csv"});
        QVERIFY(QDir().mkpath(folder_ + QStringLiteral("/sub")));
        writeBytes(folder_ + QStringLiteral("/sub/F.csv"), "x");
        FileNameRule rule;
        rule.FileExtension = extensions;
        QCOMPARE(search(rule), expected);
    }

    void missingFolder() {
        FileNameRule rule;
        rule.Folder = folder_ + QStringLiteral("/none");
        // The stale list and count show that a failed search clears both instead of leaving the
        // caller's values.
        QStringList found{QStringLiteral("stale")};
        qint32 count = 5;
        QVERIFY(!Fnc_AutoSelectFileList(found, count, rule));
        QVERIFY(found.isEmpty());
        QCOMPARE(count, 0);
        makeFiles({"A.csv"});
        // A path naming a file, and an empty folder, both find nothing as well.
        rule.Folder = folder_ + QStringLiteral("/A.csv"); // a file is no folder
        QVERIFY(!Fnc_AutoSelectFileList(found, count, rule));
        rule.Folder.clear();
        QVERIFY(!Fnc_AutoSelectFileList(found, count, rule));
    }

    // The running count goes into the caller's hidden label.
    void progressLabel() {
        makeFiles({"A.csv", "B.csv", "C.csv"});
        // The label has no parent; only its opening bracket is checked, not the count text it
        // holds.
        platform::ui::Label label(nullptr, QStringLiteral("Lbl_Dummy"));
        FileNameRule rule;
        rule.Folder = folder_;
        rule.ProgressLabel = &label;
        QStringList found;
        qint32 count = 0;
        QVERIFY(Fnc_AutoSelectFileList(found, count, rule));
        QCOMPARE(count, 3);
        QVERIFY(label.caption().startsWith(QLatin1Char('(')));
    }

    // The fixed text: from the start of the name, any letter case, positions 0 or less count as 1.
    void fixedText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("fits");
        // Positions are 1-based, and the value must sit exactly at the position: "bc" fits at 2
        // but not at 1. Letter case is ignored, but full-width letters are not folded to ASCII. An
        // empty value fits at any position, even one past the end of the name.
        QTest::newRow("ab at 1") << "ABC20140224"
                                 << "ab" << 1 << true;
        QTest::newRow("ab at 0") << "ABC20140224"
                                 << "ab" << 0 << true;
        QTest::newRow("ab at -3") << "ABC20140224"
                                  << "ab" << -3 << true;
        QTest::newRow("bc at 2") << "ABC20140224"
                                 << "bc" << 2 << true;
        QTest::newRow("bc at 1") << "ABC20140224"
                                 << "bc" << 1 << false;
        QTest::newRow("past the end") << "ABC"
                                      << "c" << 4 << false;
        QTest::newRow("cut by the end") << "ABC"
                                        << "cd" << 3 << false;
        QTest::newRow("full width kept apart") << "ＡＢC"
                                               << "ab" << 1 << false;
        QTest::newRow("empty value") << "X"
                                     << "" << 9 << true;
    }
    void fixedText() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, start);
        QFETCH(bool, fits);
        FileNameRule rule;
        rule.RuleFixValue = value;
        rule.RuleFixStartPos = start;
        QCOMPARE(fileNameFitsRule(name, rule), fits);
    }

    // The date cases of the rule, on names without extension.
    void dateRule_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("fits");
        // Counting from the end, start 8 on "SALES20140224" takes the last 8 characters,
        // "20140224". Start 9 takes "S2014022", which is no date.
        QTest::newRow("from the end, 8") << "SALES20140224" << 6 << 1 << 8 << true;
        QTest::newRow("from the end, 9") << "SALES20140224" << 6 << 1 << 9 << false;
        // The calendar is checked: 30 February and 29 February 2014 fail, while 2016, a leap year,
        // allows the 29th.
        QTest::newRow("30 February") << "SALES20140230" << 6 << 1 << 8 << false;
        QTest::newRow("29 February 2016") << "SALES20160229" << 6 << 1 << 8 << true;
        QTest::newRow("29 February 2014") << "SALES20140229" << 6 << 1 << 8 << false;
        QTest::newRow("format 7") << "2014-02-24" << 7 << 0 << 1 << true;
        QTest::newRow("format 7, slashes") << "2014/02/24" << 7 << 0 << 1 << false;
        QTest::newRow("format 7, start 0") << "2014-02-24" << 7 << 0 << 0 << true;
        QTest::newRow("format 1") << "2014-02-24 123005" << 1 << 0 << 1 << true;
        QTest::newRow("format 1, no blank") << "2014-02-24_123005" << 1 << 0 << 1 << false;
        QTest::newRow("format 1, minute 60") << "2014-02-24 126005" << 1 << 0 << 1 << false;
        QTest::newRow("format 1, hour 24") << "2014-02-24 243005" << 1 << 0 << 1 << false;
        QTest::newRow("name shorter than the date") << "201402" << 6 << 0 << 1 << false;
        QTest::newRow("date cut by the end") << "X2014022" << 6 << 0 << 2 << false;
        QTest::newRow("from the end past the name") << "20140224" << 6 << 1 << 9 << false;
        QTest::newRow("from the end, whole name") << "20140224" << 6 << 1 << 8 << true;
        // A format outside 0..15 never fits, and any method other than 1 counts from the start.
        QTest::newRow("format 16") << "20140224" << 16 << 0 << 1 << false;
        QTest::newRow("format -1") << "20140224" << -1 << 0 << 1 << false;
        QTest::newRow("method 5 counts from the start") << "20140224X" << 6 << 5 << 1 << true;
        QTest::newRow("letters") << "2014O224" << 6 << 0 << 1 << false;
        QTest::newRow("two-digit year") << "140224" << 14 << 0 << 1 << true;
    }
    void dateRule() {
        QFETCH(QString, name);
        QFETCH(int, format);
        QFETCH(int, method);
        QFETCH(int, start);
        QFETCH(bool, fits);
        FileNameRule rule;
        rule.RuleDateCheck = true;
        rule.RuleDateFormat = format;
        rule.RuleDateMethod = method;
        rule.RuleDateStartPos = start;
        QCOMPARE(fileNameFitsRule(name, rule), fits);
        // With the date check off and no fixed text, the same name fits whatever the date fields
        // hold.
        rule.RuleDateCheck = false;
        QVERIFY(fileNameFitsRule(name, rule));
    }

    // Every format in both directions, through the real search: a valid date is found, an impossible day or
    // hour is not, and the extension plays no part in the name.
    void everyFormat_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("method");
        // Two rows per format: 32 cases, each searched in a freshly emptied folder.
        for (int f = 0; f < DayFormatCount; ++f) {
            for (int m = 0; m <= 1; ++m)
                QTest::addRow("%d %s", f, m ? "from the end" : "from the start") << f << m;
        }
    }
    void everyFormat() {
        QFETCH(int, format);
        QFETCH(int, method);
        // The date is wrapped in "IN" and "Z" so that the date is neither the start nor the end of
        // the name.
        const QString good = QStringLiteral("IN") + dateTextOf(format) + QStringLiteral("Z");
        const QString badDay = QStringLiteral("IN") + dateTextOf(format, QStringLiteral("30")) + QStringLiteral("Z");
        const QString badHour =
            QStringLiteral("IN") + dateTextOf(format, QStringLiteral("24"), QStringLiteral("24")) + QStringLiteral("Z");
        QStringList files{good + QStringLiteral(".csv"), badDay + QStringLiteral(".csv")};
        if (hasTime(format))
            files << badHour + QStringLiteral(".csv");
        // One character too early: the date starts one place off.
        files << QStringLiteral("INX") + dateTextOf(format) + QStringLiteral(".csv");
        // Counting from the start, position 3 finds the date in good but finds "X" in the shifted
        // name. Counting from the end, the last len+1 characters are the date and "Z" in good but
        // "X" and the date in the shifted name. In both cases, only good is found.
        makeFiles(files);
        FileNameRule rule;
        rule.RuleDateCheck = true;
        rule.RuleDateFormat = format;
        rule.RuleDateMethod = method;
        // Format 6 has 8 characters, so good is "IN20140224Z", 11 long. From the end the start is
        // 9: the 8-character date followed by "Z". The ".csv" extension is not counted.
        rule.RuleDateStartPos = method == 1 ? static_cast<qint32>(good.size()) - 2 : 3;
        QCOMPARE(search(rule), QStringList{good + QStringLiteral(".csv")});
    }

    // The fixed text, the date and the extension all apply.
    void allParts() {
        // The .txt file fails the extension, INV fails the fixed text, and the 31st fails the
        // date. "ord20140301.CSV" fits because both the fixed text and the extension ignore case.
        makeFiles({"ORD20140224.csv", "ORD20140224.txt", "INV20140224.csv", "ORD20140231.csv", "ord20140301.CSV"});
        FileNameRule rule;
        rule.FileExtension = QStringLiteral("csv");
        rule.RuleFixValue = QStringLiteral("ORD");
        rule.RuleFixStartPos = 1;
        rule.RuleDateCheck = true;
        rule.RuleDateFormat = 6;
        // The date starts at position 4, just after the three-letter fixed text.
        rule.RuleDateStartPos = 4;
        QCOMPARE(search(rule), (QStringList{"ORD20140224.csv", "ord20140301.CSV"}));
    }
};

QTEST_GUILESS_MAIN(TestFileRules)
#include "test_file_rules.moc"

// The command line: the keys and values of "/F:", "/D:" and "/P:", the usage cases, the joining of the
// program's arguments and the printer pattern of the batch run.
#include "slipwindow/command_line.h"

#include <QtTest>

using namespace slipwindow;

// Data-driven QtTest cases: each *_data slot fills a table of rows, and the slot of the same name
// runs once per row, comparing the parser's results with the row's columns.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // A line that is rejected or left empty expects all three values empty; when both /F: and /D:
    // are present, a missing /P: is expected as "0".
    void parse_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("layOut");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("usage");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("batch");
        // A null QString, the expected value of every field the parser drops.
        const QString none;
        // Empty or blank lines are neither usage nor batch: the program goes on to its interactive
        // start.
        QTest::newRow("empty") << "" << none << none << none << false << false << false;
        QTest::newRow("blanks only") << "   " << none << none << none << false << false << false;
        QTest::newRow("lower-case keys keep their values' spelling") << "/f:a.dlf /d:/in/Data"
                                                                     << "a.dlf"
                                                                     << "/in/Data"
                                                                     << "0" << false << false << true;
        QTest::newRow("any key order") << "/D:/in /F:a.dlf /P:3"
                                       << "a.dlf"
                                       << "/in"
                                       << "3" << false << false << true;
        QTest::newRow("whole line quoted") << "\"/F:a.dlf /D:/in\""
                                           << "a.dlf"
                                           << "/in"
                                           << "0" << false << false << true;
        // A key without its partner is usage, and its value is dropped rather than kept.
        QTest::newRow("layout file alone") << "/F:a.dlf" << none << none << none << true << false << false;
        QTest::newRow("data alone") << "/D:/in" << none << none << none << true << false << false;
        // "/?" wins over complete keys: help and usage are set and batch is off, so no run starts.
        QTest::newRow("help beside both keys") << "/F:a.dlf /D:/in /?" << none << none << none << true << true << false;
        QTest::newRow("help alone") << "/?" << none << none << none << true << true << false;
        // The keys are present, so this is not usage; the empty layout value alone turns batch
        // off.
        QTest::newRow("empty layout value goes on interactively") << "/F: /D:/in"
                                                                  << ""
                                                                  << "/in"
                                                                  << "0" << false << false << false;
        // The parser keeps the pattern text unchecked; only batchPrinterPattern decides its range
        // (rows below: 11 maps to 0).
        QTest::newRow("pattern 12 is kept as text") << "/F:a.dlf /D:/in /P:12"
                                                    << "a.dlf"
                                                    << "/in"
                                                    << "12" << false << false << true;
        QTest::newRow("extra words ignored") << "/F:a.dlf /D:/in extra words"
                                             << "a.dlf"
                                             << "/in"
                                             << "0" << false << false << true;
        // Quotes around a value keep its blanks from splitting it; the quotes themselves are
        // removed.
        QTest::newRow("quoted value keeps inner blanks") << "/F:\"/home/u/My Layouts/a.dlf\" /D:/in"
                                                         << "/home/u/My Layouts/a.dlf"
                                                         << "/in"
                                                         << "0" << false << false << true;
        QTest::newRow("quoted value trimmed") << "/F:\" a.dlf \" /D:/in"
                                              << "a.dlf"
                                              << "/in"
                                              << "0" << false << false << true;
        QTest::newRow("other text only") << "hello" << none << none << none << true << false << false;
        QTest::newRow("Japanese names") << "/F:レイアウト.DLF /D:データ"
                                        << "レイアウト.DLF"
                                        << "データ"
                                        << "0" << false << false << true;
    }

    // QTEST fetches the expected value from the column named in quotes, so each field is checked
    // against its own column.
    void parse() {
        QFETCH(QString, line);
        const CommandLineValues v = parseCommandLine(line);
        QTEST(v.layOutFile, "layOut");
        QTEST(v.data, "data");
        QTEST(v.pattern, "pattern");
        QTEST(v.usage, "usage");
        QTEST(v.help, "help");
        QTEST(v.batch(), "batch");
    }

    // The program's arguments as the shell hands them over (quotes already removed) come back whole.
    void joinedArgumentsReadBack() {
        // Each argument arrives as one item, blanks inside it, as a shell passes it after removing
        // quotes.
        const QStringList arguments = {QStringLiteral("/F:/tmp/my layouts/a b.DLF"), QStringLiteral("/d:/data in"),
                                       QStringLiteral("/P:2")};
        const QString line = joinCommandLine(arguments);
        // A value with blanks is quoted after its key's colon, so the key stays outside the
        // quotes; "/P:2" has no blank and stays as it is.
        QCOMPARE(line, QStringLiteral("/F:\"/tmp/my layouts/a b.DLF\" /d:\"/data in\" /P:2"));
        const CommandLineValues v = parseCommandLine(line);
        QCOMPARE(v.layOutFile, QStringLiteral("/tmp/my layouts/a b.DLF"));
        QCOMPARE(v.data, QStringLiteral("/data in"));
        QCOMPARE(v.pattern, QStringLiteral("2"));
        // A plain argument with a blank is quoted whole; arguments are joined with single spaces.
        QCOMPARE(joinCommandLine({QStringLiteral("a b"), QStringLiteral("c")}), QStringLiteral("\"a b\" c"));
        QCOMPARE(joinCommandLine({}), QString());
    }

    // Text trimmed of blanks that reads as a whole number from 0 to 10 gives that number; 11,
    // negatives, letters, empty text and a number beyond 32 bits all give 0.
    void batchPattern_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pattern");
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("blanks") << " 7 " << 7;
        QTest::newRow("11") << "11" << 0;
        QTest::newRow("-1") << "-1" << 0;
        QTest::newRow("letter") << "A" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("too large") << "99999999999" << 0;
    }

    void batchPattern() {
        QFETCH(QString, text);
        // The result is converted to int to compare with the int column.
        QTEST(int(batchPrinterPattern(text)), "pattern");
    }

    // The usage text names the program by the name it is given, with CRLF line breaks between its
    // sentences.
    void usageNamesTheProgramAsStarted() {
        QCOMPARE(usageMessage(QStringLiteral("quillory")),
                 QStringLiteral("コマンドラインで実行する場合は、下記パラメータを指定してください。\r\n\r\n"
                                "quillory /F:\"データレイアウトファイル名(*.DLF)\" /D:\"データファイル\" "
                                "[/P:プリンターパターン番号]"));
    }
};

// Runs the tests under a QCoreApplication, since none of them needs a window.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"

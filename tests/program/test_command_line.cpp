// The command line: the keys and values of "/F:", "/D:" and "/P:", the usage cases, the arguments as bytes and
// the printer pattern of the batch run.
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "platform/text/cp932.h"
#include "program/command_line.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <initializer_list>

using namespace program;

// Table-driven tests of parseArguments, decodeArgument, batchPrinterPattern and usageMessage; each
// data function fills the columns its test fetches by name.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Each argument is one key and one value, as the system hands the arguments over: whatever a value holds
    // (blanks, quotes, another key, "/?") stays the value.
    void parse_data() {
        // Columns hold the expected fields of CommandLineValues; "batch" is the expected result of
        // batch(), not a field.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("layOut");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("usage");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("batch");
        // The expected value for a field the row leaves unset.
        const QString none;
        // Builds the argument list from UTF-8 literals, so the Japanese rows reach parseArguments
        // with their characters intact.
        const auto args = [](std::initializer_list<const char*> list) {
            QStringList arguments;
            for (const char* a : list)
                arguments << QString::fromUtf8(a);
            return arguments;
        };
        // With no arguments at all, nothing is flagged: no usage, no help and no batch run.
        QTest::newRow("none") << QStringList() << none << none << none << false << false << false;
        QTest::newRow("empty arguments only") << args({"", " "}) << none << none << none << false << false << false;
        // Keys match in any case, but the values keep their case exactly: "/in/Data" is not
        // folded.
        QTest::newRow("lower-case keys keep their values' spelling") << args({"/f:a.dlf", "/d:/in/Data"}) << "a.dlf"
                                                                     << "/in/Data"
                                                                     << "0" << false << false << true;
        QTest::newRow("any key order") << args({"/D:/in", "/F:a.dlf", "/P:3"}) << "a.dlf"
                                       << "/in"
                                       << "3" << false << false << true;
        // One of the two file keys on its own gives the usage and leaves both values unset.
        QTest::newRow("layout file alone") << args({"/F:a.dlf"}) << none << none << none << true << false << false;
        QTest::newRow("data alone") << args({"/D:/in"}) << none << none << none << true << false << false;
        QTest::newRow("help beside both keys")
            << args({"/F:a.dlf", "/D:/in", "/?"}) << none << none << none << true << true << false;
        QTest::newRow("help alone") << args({"/?"}) << none << none << none << true << true << false;
        // An empty "/F:" still counts as given: no usage, the pattern defaults to "0", and batch()
        // is false because the layout name is empty.
        QTest::newRow("empty layout value goes on interactively") << args({"/F:", "/D:/in"}) << ""
                                                                  << "/in"
                                                                  << "0" << false << false << false;
        QTest::newRow("extra words ignored") << args({"/F:a.dlf", "/D:/in", "extra", "words"}) << "a.dlf"
                                             << "/in"
                                             << "0" << false << false << true;
        QTest::newRow("blanks inside a value")
            << args({"/F:/home/u/My Layouts/a.dlf", "/D:/in"}) << "/home/u/My Layouts/a.dlf"
            << "/in"
            << "0" << false << false << true;
        QTest::newRow("blanks around a value trimmed") << args({"/F: a.dlf ", "/D:/in"}) << "a.dlf"
                                                       << "/in"
                                                       << "0" << false << false << true;
        QTest::newRow("other text only") << args({"hello"}) << none << none << none << true << false << false;
        QTest::newRow("Japanese names") << args({"/F:レイアウト.DLF", "/D:データ"}) << "レイアウト.DLF"
                                        << "データ"
                                        << "0" << false << false << true;
        // A key is only recognised at the start of an argument, so "p:7" or "/P:7" inside the data
        // value stays part of that value and the pattern stays "0".
        QTest::newRow("a folder named p:7 is no pattern") << args({"/F:a.dlf", "/D:/in/p:7", "/P:0"}) << "a.dlf"
                                                          << "/in/p:7"
                                                          << "0" << false << false << true;
        QTest::newRow("a folder named /P:7 is no pattern") << args({"/F:a.dlf", "/D:/in/x /P:7"}) << "a.dlf"
                                                           << "/in/x /P:7"
                                                           << "0" << false << false << true;
        QTest::newRow("D: inside the layout path is no data key")
            << args({"/F:/backup/D:/etc/e.DLF", "/D:/in/orders.csv"}) << "/backup/D:/etc/e.DLF"
            << "/in/orders.csv"
            << "0" << false << false << true;
        // Here the whole text is one argument; the expectation is that it yields the usage with
        // both values unset, rather than a layout value plus a data key.
        QTest::newRow("a /D: inside the layout value is no data key")
            << args({"/F:/backup /D:/etc/e.DLF"}) << none << none << none << true << false << false;
        QTest::newRow("a question mark in a folder asks for nothing") << args({"/F:a.dlf", "/D:/in/?new"}) << "a.dlf"
                                                                      << "/in/?new"
                                                                      << "0" << false << false << true;
        QTest::newRow("/? inside a value asks for nothing") << args({"/F:a.dlf", "/D:/in/x/?"}) << "a.dlf"
                                                            << "/in/x/?"
                                                            << "0" << false << false << true;
        QTest::newRow("quotes are part of the value") << args({"/F:\"a b.dlf\"", "/D:it's \"x\""}) << "\"a b.dlf\""
                                                      << "it's \"x\""
                                                      << "0" << false << false << true;
        // Repeated keys are ignored after the first, so "/d:/other" and "/P:5" change nothing:
        // data stays "/in" and the pattern stays "2".
        QTest::newRow("the first of a key counts")
            << args({"/F:a.dlf", "/D:/in", "/d:/other", "/P:2", "/P:5"}) << "a.dlf"
            << "/in"
            << "2" << false << false << true;
        // Pattern text is trimmed before it is stored, so " 10 " is kept as "10".
        QTest::newRow("pattern with blanks") << args({"/F:a.dlf", "/D:/in", "/P: 10 "}) << "a.dlf"
                                             << "/in"
                                             << "10" << false << false << true;
    }

    void parse() {
        QFETCH(QStringList, arguments);
        const CommandLineValues v = parseArguments(arguments);
        QTEST(v.layOutFile, "layOut");
        QTEST(v.data, "data");
        QTEST(v.pattern, "pattern");
        QTEST(v.usage, "usage");
        QTEST(v.help, "help");
        QTEST(v.batch(), "batch");
        // No row here names a bad pattern; those cases are covered by badPattern.
        QVERIFY(!v.badPattern);
        // With a valid or absent pattern, an unattended run is exactly a batch run; the two differ
        // only for a bad pattern.
        QCOMPARE(v.unattended(), v.batch());
    }

    // A "/P:" that names no printer pattern refuses the run with the usage; with both files named it still needs
    // no window.
    void badPattern_data() {
        QTest::addColumn<QString>("pattern");
        // Rejected texts: out of range (11, 12, -1), not a number (A, empty, 2.5), a leading sign
        // (+3), too large for an int (99999999999), and a full-width digit. An empty row name is
        // replaced with "empty".
        for (const char* text : {"11", "12", "-1", "A", "", "2.5", "+3", "99999999999", "３"})
            QTest::newRow(*text ? text : "empty") << QString::fromUtf8(text);
    }

    void badPattern() {
        QFETCH(QString, pattern);
        const CommandLineValues v =
            parseArguments({QStringLiteral("/F:a.dlf"), QStringLiteral("/D:/in"), QStringLiteral("/P:") + pattern});
        QVERIFY(v.usage);
        QVERIFY(!v.help);
        QVERIFY(v.badPattern);
        QVERIFY(!v.batch());
        // Even though the run is refused, it stays unattended because both files are named, so the
        // usage is not shown in a window.
        QVERIFY(v.unattended());
        // The rejected text is still stored, trimmed.
        QCOMPARE(v.pattern, pattern.trimmed());
        // With the data key missing, the same bad pattern leaves the run attended.
        QVERIFY(!parseArguments({QStringLiteral("/F:a.dlf"), QStringLiteral("/P:") + pattern}).unattended());
    }

    // Values are file names by the program's name rule: the bytes of a Shift-JIS name come back as the name a
    // folder listing gives, and the key stays a key in any letter case.
    void decodedArguments() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Writes the name as raw Shift-JIS bytes, so the file name on disk is not valid UTF-8.
        const QByteArray sjis = platform::text::toCp932(QStringLiteral("受注データ.csv"));
        const QByteArray folder = QFile::encodeName(dir.path());
        QVERIFY(testsupport::writeRaw(folder + '/' + sjis, "x"));
        // The folder holds only this file, so the first listed entry is that file as the program's
        // own listing decodes it.
        const QString listed = platform::fs::listFolder(dir.path()).first().name;
        // The "/d:" key is kept as given, and the path after it decodes to the same text the
        // listing gives.
        QCOMPARE(decodeArgument("/d:" + folder + '/' + sjis), QStringLiteral("/d:") + dir.path() + u'/' + listed);
        // A 0xFF byte is valid in neither UTF-8 nor Shift-JIS; the value must decode the same way
        // decodeName does.
        QCOMPARE(decodeArgument("/F:" + folder + "/\xff.DLF"),
                 QStringLiteral("/F:") + platform::fs::decodeName(folder + "/\xff.DLF"));
        // Dropping the three-character key and encoding the rest again must give back the original
        // bytes, so the file can still be opened.
        QCOMPARE(platform::fs::encodeName(decodeArgument("/F:" + folder + "/\xff.DLF").mid(3)), folder + "/\xff.DLF");
        // Arguments made only of ASCII, with no path in them, pass through unchanged.
        QCOMPARE(decodeArgument("/?"), QStringLiteral("/?"));
        QCOMPARE(decodeArgument("/P:3"), QStringLiteral("/P:3"));
        testsupport::removeTree(folder); // a name that is no UTF-8 is beyond the temporary folder's clean-up
    }

    void batchPattern_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pattern");
        // Pattern texts "0" to "10" map to their number, surrounding blanks are ignored, and every
        // other text maps to pattern 0.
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
        // Cast to int so the result can be compared with the int column.
        QTEST(int(batchPrinterPattern(text)), "pattern");
    }

    void usageNamesTheProgramAsStarted() {
        // The name passed in is placed at the start of the second line, and the two lines are
        // separated by a blank line with CRLF line ends.
        QCOMPARE(usageMessage(QStringLiteral("quillory")),
                 QStringLiteral("コマンドラインで実行する場合は、下記パラメータを指定してください。\r\n\r\n"
                                "quillory /F:\"データレイアウトファイル名(*.DLF)\" /D:\"データファイル\" "
                                "[/P:プリンターパターン番号]"));
    }
};

// Runs the tests under a core application with no GUI, since none of these cases needs a window.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"

/*
 * Tests the profile (INI) read and write functions byte for byte. It covers how a section and key
 * are found, how the caller's buffer cuts a value and counts CP932 bytes, where new keys and
 * sections land, which names a write refuses, the size bound, and that one batch leaves the same
 * bytes as single writes. It also covers the mode of the writers' lock file and the bounded wait
 * for it. Each test function gets a fresh temporary folder from init. The same executable doubles
 * as a child process: main hands a first argument "child" to childMain, which reads, writes, or
 * waits for a lock under a stop signal.
 */
#include "platform/fs/lock_file.h"
#include "platform/fs/system_fault.h"
#include "platform/ini/profile.h"
#include "platform/process/stop_signals.h"
#include "platform/text/cp932.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <iostream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ini = platform::ini;
using platform::text::fromCp932;
using platform::text::toCp932;

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

// Returns the value found, or an empty string, through GetPrivateProfileString with
// ini::DefaultBufferSize. The byte count it returns goes to *count only when a count is asked for.
QString get(const QString& file, const QString& section, const QString& key, int* count = nullptr) {
    QString value;
    // The empty default means a missing key and an empty value both read as empty here, which rows
    // such as "first section wins" rely on.
    const int n = ini::GetPrivateProfileString(section, key, QString(), value, ini::DefaultBufferSize, file);
    if (count)
        *count = n;
    return value;
}

// "read <file> <section hex> <key hex>" prints the CP932 value in hex; "write <file> <section hex> <key hex>
// <value hex>" writes it. Names travel in hex so that the command line carries no encoding question.
int childMain(const QStringList& args) {
    // main passes app.arguments().mid(1), which drops the program path: args[0] is "child",
    // args[1] the mode, args[2] the profile, and args[3] onward the hex names and value.
    const QString file = args.value(2);
    // This mode takes only the file; the other modes read their section and key as hex from args 3
    // and 4.
    if (args.value(1) == "write-stopped") {
        // A batch run's stop signal while the writer waits for the lock: the write gives up at once.
        platform::process::catchStopSignals();
        // Sends SIGTERM to this process after 300 ms, while the write below is still waiting for
        // the lock the parent process holds.
        std::thread stop([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::kill(::getpid(), SIGTERM);
        });
        QElapsedTimer timer;
        timer.start();
        // Cleared first, so the error printed at the end is one this write noted and not one left
        // by an earlier call.
        platform::fs::clearSystemFault();
        const bool written = ini::WritePrivateProfileString("S", "k", "v", file);
        const qint64 elapsed = timer.elapsed();
        // Joined before the answer is printed, so the signal has surely been sent by then.
        stop.join();
        // Prints three words, "written" or "refused", the elapsed milliseconds and the errno
        // noted, which writerWaitEndsOnStopSignal splits on spaces. std::endl flushes the stream,
        // which matters because std::_Exit below skips the flush of standard streams.
        std::cout << (written ? "written" : "refused") << ' ' << elapsed << ' '
                  << platform::fs::lastSystemFaultOr(QString()).error << std::endl;
        std::_Exit(0); // the caught signal is not given back: it would end this child before its answer counts
    }
    // Decoding the hex through CP932 gives back the same QString the parent encoded with hex(), so
    // Japanese names cross the command line unchanged.
    const QString section = fromCp932(QByteArray::fromHex(args.value(3).toLatin1()));
    const QString key = fromCp932(QByteArray::fromHex(args.value(4).toLatin1()));
    if (args.value(1) == "read") {
        const std::optional<QString> value = ini::readProfileString(file, section, key);
        std::cout << (value ? toCp932(*value).toHex().constData() : "<none>") << std::endl;
        return 0;
    }
    // Write mode prints nothing: success is exit code 0 and empty output, and a refused write
    // exits with 1, which runChild turns into "<child failed>".
    const QString value = fromCp932(QByteArray::fromHex(args.value(5).toLatin1()));
    return ini::WritePrivateProfileString(section, key, value, file) ? 0 : 1;
}

// Starts this same executable with "child" put before the arguments and waits up to 30 seconds. A
// timeout or a nonzero exit code gives "<child failed>"; otherwise the child's standard output
// comes back trimmed.
QString runChild(const QStringList& args) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), QStringList{"child"} + args);
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        return QStringLiteral("<child failed>");
    return QString::fromLatin1(child.readAllStandardOutput()).trimmed();
}

// Gives 0 when stat fails. changedKeyKeepsEverythingElse compares inodes to tell a file that was
// replaced from one that was left alone.
ino_t inodeOf(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The form childMain decodes: the CP932 bytes of the text in hex, so hex("FILE") is "46494c45".
QString hex(const QString& text) {
    return QString::fromLatin1(toCp932(text).toHex());
}

} // namespace

// Test functions are declared here and defined below the class. dir_ gives each one its own
// folder, and path() builds names inside it.
class TestIni : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. Assigning a new unique_ptr deletes the
    // previous temporary folder with its files.
    void init();

    void readRules_data();
    void readRules();
    void missingFileSectionOrKey();
    void defaultLosesTrailingBlanks();
    void bufferCutsTheValue();
    void returnsTheByteCount();
    void goldenFileFromNothing();
    void newKeyGoesToTheEndOfItsSection();
    void newKeyInAnEmptySection();
    void missingSectionIsAppended();
    void changedKeyKeepsEverythingElse();
    void fileWithoutFinalLineEnd();
    void writeRefusesNamesThatWouldReadBack_data();
    void writeRefusesNamesThatWouldReadBack();
    void writeFailsWithoutAFolder();
    void readOnlyFileIsNotWritten();
    void sections();
    void nulEndsTheLineText();
    void sizeBound();
    void batchLeavesTheBytesOfSingleWrites_data();
    void batchLeavesTheBytesOfSingleWrites();
    void crossProcess();
    void writerLockFileMode_data();
    void writerLockFileMode();
    void writerWaitIsBounded_data();
    void writerWaitIsBounded();
    void writerWaitEndsOnStopSignal();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestIni::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// Each row gives the bytes of a profile, the section and key asked for, and the value expected
// back through get().
void TestIni::readRules_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QByteArray basic = "[Title]\r\nSimpPrnPgName=Slips\r\n";
    QTest::newRow("plain") << basic << "Title"
                           << "SimpPrnPgName"
                           << "Slips";
    QTest::newRow("section case") << basic << "TITLE"
                                  << "SimpPrnPgName"
                                  << "Slips";
    QTest::newRow("key case") << basic << "Title"
                              << "simpprnpgname"
                              << "Slips";
    // Blanks around the brackets, the name, the key and the value are all trimmed, and "file" and
    // "Folder" find "FILE" and "FOLDER", since ASCII letters match without regard to case.
    QTest::newRow("blanks around") << QByteArray(" [ FILE ] \r\n  FOLDER \t=  /data/x  \r\n") << "file"
                                   << "Folder"
                                   << "/data/x";
    QTest::newRow("blanks in the value stay") << QByteArray("[a]\r\nk=x  y\r\n") << "a"
                                              << "k"
                                              << "x  y";
    // One pair of matching quotes is stripped, and the blanks inside it are kept.
    QTest::newRow("double quotes") << QByteArray("[a]\r\nk=\"  quoted  \"\r\n") << "a"
                                   << "k"
                                   << "  quoted  ";
    QTest::newRow("single quotes") << QByteArray("[a]\r\nk='q'\r\n") << "a"
                                   << "k"
                                   << "q";
    // Only the outer pair goes: ""q"" reads as "q" with its inner quotes.
    QTest::newRow("one pair only") << QByteArray("[a]\r\nk=\"\"q\"\"\r\n") << "a"
                                   << "k"
                                   << "\"q\"";
    QTest::newRow("unmatched quotes stay") << QByteArray("[a]\r\nk=\"q'\r\n") << "a"
                                           << "k"
                                           << "\"q'";
    QTest::newRow("lone quote stays") << QByteArray("[a]\r\nk=\"\r\n") << "a"
                                      << "k"
                                      << "\"";
    QTest::newRow("comment is no key") << QByteArray("[a]\r\n;k=1\r\nk=2\r\n") << "a"
                                       << "k"
                                       << "2";
    // Two keys that differ only in case both match; the first one in the file answers.
    QTest::newRow("first key wins") << QByteArray("[a]\r\nk=1\r\nK=2\r\n") << "a"
                                    << "k"
                                    << "1";
    // [A] matches "a" as well, but only the first [a] is searched. It has no k, so the empty
    // default comes back although the later section holds k=2.
    QTest::newRow("first section wins") << QByteArray("[a]\r\nx=0\r\n[A]\r\nk=2\r\n") << "a"
                                        << "k"
                                        << "";
    QTest::newRow("key of another section") << QByteArray("[a]\r\n[b]\r\nk=2\r\n") << "a"
                                            << "k"
                                            << "";
    // A key above the first section header belongs to no section and is not found under [a].
    QTest::newRow("lines before any section") << QByteArray("k=0\r\n[a]\r\nk=1\r\n") << "a"
                                              << "k"
                                              << "1";
    QTest::newRow("equals in the value") << QByteArray("[a]\r\nk=x=y\r\n") << "a"
                                         << "k"
                                         << "x=y";
    QTest::newRow("empty value") << QByteArray("[a]\r\nk=\r\n") << "a"
                                 << "k"
                                 << "";
    QTest::newRow("LF line ends") << QByteArray("[a]\nk=lf\n") << "a"
                                  << "k"
                                  << "lf";
    // Case is folded for ASCII letters only: the full-width Ａ does not find [ａ].
    QTest::newRow("full-width letters are not folded")
        << toCp932(QStringLiteral("[ａ]\r\nk=1\r\n")) << QStringLiteral("Ａ") << "k"
        << "";
    QTest::newRow("Japanese names") << toCp932(QStringLiteral("[消費税]\r\n端数処理=1\r\n[伝票登録]\r\n伝票区分=3\r\n"))
                                    << QStringLiteral("伝票登録") << QStringLiteral("伝票区分") << "3";
    QTest::newRow("trail byte 0x5B at line start")
        << toCp932(QStringLiteral("[s]\r\n端数=1\r\n")) << "s" << QStringLiteral("端数") << "1";
}

// The row's bytes are written to a file and read back through get(), so an absent key shows as the
// empty default.
void TestIni::readRules() {
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    writeBytes(path("r.ini"), file);
    QCOMPARE(get(path("r.ini"), section, key), value);
}

void TestIni::missingFileSectionOrKey() {
    // readProfileString gives no value for a missing file. Unlike get(), it keeps "absent" apart
    // from "empty", as the check of "empty=" below shows.
    QVERIFY(!ini::readProfileString(path("none.ini"), "a", "k"));
    QCOMPARE(get(path("none.ini"), "a", "k"), QString());
    // Reading never makes the file.
    QVERIFY(!QFile::exists(path("none.ini")));
    writeBytes(path("r.ini"), "[a]\r\nk=1\r\nempty=\r\n");
    QVERIFY(!ini::readProfileString(path("r.ini"), "b", "k"));
    QVERIFY(!ini::readProfileString(path("r.ini"), "a", "x"));
    QCOMPARE(ini::readProfileString(path("r.ini"), "a", "empty"), std::optional<QString>(QString()));
    QVERIFY(!ini::readProfileString(QDir::tempPath(), "a", "k")); // a folder is no profile
}

void TestIni::defaultLosesTrailingBlanks() {
    QString value;
    // The default is returned with its trailing blanks cut and its leading ones kept: "  def" has
    // 5 characters, and 5 is returned.
    QCOMPARE(ini::GetPrivateProfileString("a", "k", "  def  ", value, 100, path("none.ini")), 5);
    QCOMPARE(value, QStringLiteral("  def"));
}

void TestIni::bufferCutsTheValue() {
    writeBytes(path("r.ini"), toCp932(QStringLiteral("[a]\r\nk=0123456789\r\nj=伝票伝票\r\n")));
    QString value;
    // A buffer of n bytes holds at most n - 1 bytes of value: 5 gives "0123" and a count of 4.
    // With 6, five bytes are left, but 伝票伝 needs six in CP932, so only 伝票 (4 bytes) comes back.
    QCOMPARE(ini::GetPrivateProfileString("a", "k", QString(), value, 5, path("r.ini")), 4);
    QCOMPARE(value, QStringLiteral("0123"));
    // Five bytes would end in the middle of 伝: the half character is not returned.
    QCOMPARE(ini::GetPrivateProfileString("a", "j", QString(), value, 6, path("r.ini")), 4);
    QCOMPARE(value, QStringLiteral("伝票"));
    // A buffer of size 0 returns 0 and leaves the value empty.
    QCOMPARE(ini::GetPrivateProfileString("a", "k", QString(), value, 0, path("r.ini")), 0);
    QCOMPARE(value, QString());

    // A value just under the 32767-byte buffer comes whole; a longer one is cut to 32766 bytes.
    const QString longValue(40000, QLatin1Char('v'));
    // The write keeps all 40000 bytes. Only the read through get()'s default buffer stops at
    // 32766, the count checked below.
    QVERIFY(ini::WritePrivateProfileString("long", "v", longValue, path("r.ini")));
    int count = 0;
    QCOMPARE(get(path("r.ini"), "long", "v", &count), longValue.left(32766));
    QCOMPARE(count, 32766);
}

void TestIni::returnsTheByteCount() {
    // The trailing blank after the value is trimmed on reading, and the count that comes back is
    // in CP932 bytes, not in characters.
    writeBytes(path("r.ini"), toCp932(QStringLiteral("[消費税]\r\n税率=消費税ｶﾅ \r\n")));
    int count = 0;
    QCOMPARE(get(path("r.ini"), QStringLiteral("消費税"), QStringLiteral("税率"), &count), QStringLiteral("消費税ｶﾅ"));
    QCOMPARE(count, 8); // three double-byte characters and two single-byte kana
}

void TestIni::goldenFileFromNothing() {
    // Writes in mixed section order into a file that does not exist yet, then compares every byte
    // with the stored golden file.
    const QString file = path("golden.ini");
    QVERIFY(ini::WritePrivateProfileString("FILE", "FOLDER", "/home/user/DATA", file));
    QVERIFY(ini::WritePrivateProfileString(QStringLiteral("消費税"), QStringLiteral("税率"), "10", file));
    QVERIFY(ini::WritePrivateProfileString("FILE", "VERSION", "2", file));
    QVERIFY(ini::WritePrivateProfileString(QStringLiteral("伝票登録"), QStringLiteral("伝票区分"), "0", file));
    QVERIFY(ini::WritePrivateProfileString(QStringLiteral("消費税"), QStringLiteral("端数処理"), "1", file));
    // "file"/"folder" matches the FILE/FOLDER key already written, so its value changes in place
    // and no new section is added.
    QVERIFY(ini::WritePrivateProfileString("file", "folder", "/srv/DATA", file));
    QVERIFY(ini::WritePrivateProfileString(QStringLiteral("伝票登録"), QStringLiteral("名前0"),
                                           QStringLiteral("\"  株式会社　ＡＢＣ  \""), file));
    QCOMPARE(readBytes(file), readBytes(QStringLiteral(QUILLORY_TEST_DATA "/ini/golden.ini")));
    // The value was written with its quotes, and reading strips the one outer pair, keeping the
    // blanks and the full-width space inside.
    QCOMPARE(get(file, QStringLiteral("伝票登録"), QStringLiteral("名前0")), QStringLiteral("  株式会社　ＡＢＣ  "));
    QCOMPARE(get(file, QStringLiteral("消費税"), QStringLiteral("端数処理")), QStringLiteral("1"));
    QCOMPARE(get(file, "File", "Folder"), QStringLiteral("/srv/DATA"));
}

void TestIni::newKeyGoesToTheEndOfItsSection() {
    // Section [a] ends with a comment, a key and two blank lines before [b].
    writeBytes(path("w.ini"), "[a]\r\nx=1\r\n; note\r\ny=2\r\n\r\n\r\n[b]\r\nz=3\r\n");
    // "A" finds [a]. The new key goes right after y=2, the last non-blank line of the section, and
    // ahead of the blank lines, as the expected bytes show.
    QVERIFY(ini::WritePrivateProfileString("A", "new", "v", path("w.ini")));
    QCOMPARE(readBytes(path("w.ini")), QByteArray("[a]\r\nx=1\r\n; note\r\ny=2\r\nnew=v\r\n\r\n\r\n[b]\r\nz=3\r\n"));
    // In the last section of the file the key is simply added at the end.
    QVERIFY(ini::WritePrivateProfileString("b", "last", "w", path("w.ini")));
    QCOMPARE(readBytes(path("w.ini")),
             QByteArray("[a]\r\nx=1\r\n; note\r\ny=2\r\nnew=v\r\n\r\n\r\n[b]\r\nz=3\r\nlast=w\r\n"));
}

void TestIni::newKeyInAnEmptySection() {
    writeBytes(path("w.ini"), "[a]\r\n; about a\r\n\r\n[b]\r\n");
    QVERIFY(ini::WritePrivateProfileString("a", "k", "1", path("w.ini")));
    QVERIFY(ini::WritePrivateProfileString("b", "k", "2", path("w.ini")));
    // In [a], which holds only a comment, the key goes after the comment and before the blank
    // line. In [b], which is last and empty, it goes right after the header.
    QCOMPARE(readBytes(path("w.ini")), QByteArray("[a]\r\n; about a\r\nk=1\r\n\r\n[b]\r\nk=2\r\n"));
}

void TestIni::missingSectionIsAppended() {
    writeBytes(path("w.ini"), "[a]\r\nx=1\r\n");
    // The section is not in the file, so a new header and key are added at its end, both in CP932.
    QVERIFY(ini::WritePrivateProfileString(QStringLiteral("設定ファイルリスト"), QStringLiteral("件数"), "0",
                                           path("w.ini")));
    QCOMPARE(readBytes(path("w.ini")),
             QByteArray("[a]\r\nx=1\r\n") + toCp932(QStringLiteral("[設定ファイルリスト]\r\n件数=0\r\n")));
    QCOMPARE(get(path("w.ini"), QStringLiteral("設定ファイルリスト"), QStringLiteral("件数")), QStringLiteral("0"));
}

void TestIni::changedKeyKeepsEverythingElse() {
    // Odd spacing, comments, a byte that CP932 cannot decode: all stay as they were. Lines ended by LF alone are
    // written with the format's CR LF.
    const QByteArray before =
        QByteArray("; settings\n[Disp]\r\n  Flat = -1 \r\nSize=3\n\r\n[Other]\r\nraw=\x80\xff\r\n");
    writeBytes(path("w.ini"), before);
    QVERIFY(ini::WritePrivateProfileString("disp", "flat", "0", path("w.ini")));
    // Only the changed line is rebuilt, as "Flat=0" without its old blanks. The other lines keep
    // their text, and each LF-only line end, in the comment and after Size=3, becomes CR LF.
    QCOMPARE(readBytes(path("w.ini")),
             QByteArray("; settings\r\n[Disp]\r\nFlat=0\r\nSize=3\r\n\r\n[Other]\r\nraw=\x80\xff\r\n"));
    QVERIFY(ini::WritePrivateProfileString("Disp", "Size", "4", path("w.ini")));
    QCOMPARE(readBytes(path("w.ini")),
             QByteArray("; settings\r\n[Disp]\r\nFlat=0\r\nSize=4\r\n\r\n[Other]\r\nraw=\x80\xff\r\n"));
    // Writing the value it already has leaves the file alone.
    const auto inode = inodeOf(path("w.ini")); // a rewrite would bring a new inode
    QVERIFY(ini::WritePrivateProfileString("Disp", "Size", "4", path("w.ini")));
    QCOMPARE(inodeOf(path("w.ini")), inode);
    QVERIFY(ini::WritePrivateProfileString("Disp", "Size", "5", path("w.ini")));
    // A different value brings a new inode: the file is replaced rather than written in place.
    QVERIFY(inodeOf(path("w.ini")) != inode);
}

void TestIni::fileWithoutFinalLineEnd() {
    writeBytes(path("w.ini"), "[a]\r\nx=1");
    // The last line lacked a line end, so CR LF is added to it before the new key, and the new
    // line ends with its own CR LF.
    QVERIFY(ini::WritePrivateProfileString("a", "y", "2", path("w.ini")));
    QCOMPARE(readBytes(path("w.ini")), QByteArray("[a]\r\nx=1\r\ny=2\r\n"));
    writeBytes(path("v.ini"), "[a]\r\nx=1");
    // A new section goes after the same added line end.
    QVERIFY(ini::WritePrivateProfileString("b", "y", "2", path("v.ini")));
    QCOMPARE(readBytes(path("v.ini")), QByteArray("[a]\r\nx=1\r\n[b]\r\ny=2\r\n"));
    writeBytes(path("u.ini"), "[a]\r\nx=1");
    // The changed last line gets its line end too: a file the program writes always has it.
    QVERIFY(ini::WritePrivateProfileString("a", "x", "9", path("u.ini")));
    QCOMPARE(readBytes(path("u.ini")), QByteArray("[a]\r\nx=9\r\n"));
}

void TestIni::writeRefusesNamesThatWouldReadBack_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Each row is a name that would read back as something else, or could not be stored as given.
    // The write must fail without making the file.
    QTest::newRow("blank key") << "a"
                               << "   "
                               << "v";
    QTest::newRow("empty section") << ""
                                   << "k"
                                   << "v";
    QTest::newRow("key with =") << "a"
                                << "k=x"
                                << "v";
    QTest::newRow("key like a comment") << "a"
                                        << ";k"
                                        << "v";
    QTest::newRow("key like a section") << "a"
                                        << "[k]"
                                        << "v";
    QTest::newRow("section with ]") << "a]b"
                                    << "k"
                                    << "v";
    QTest::newRow("line break in the value") << "a"
                                             << "k"
                                             << "v\r\n[evil]";
    QTest::newRow("LF in the key") << "a"
                                   << "k\nx"
                                   << "v";
    // Names the Shift-JIS file cannot hold: no form at all, or a JIS form that is stored as its CP932 twin.
    QTest::newRow("key without a Shift-JIS form") << "a" << QStringLiteral("税率ñ") << "v";
    QTest::newRow("key with an emoji") << "a" << QStringLiteral("k😀") << "v";
    QTest::newRow("section with a wave dash") << QStringLiteral("期間〜") << "k"
                                              << "v";
    QTest::newRow("key with a minus sign") << "a" << QStringLiteral("−1") << "v";
}

void TestIni::writeRefusesNamesThatWouldReadBack() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // A refused write leaves no file behind.
    QVERIFY(!ini::WritePrivateProfileString(section, key, value, path("w.ini")));
    QVERIFY(!QFile::exists(path("w.ini")));
    // The same name given in a whole-section write is refused too. Rows whose key is blank, whose
    // section is empty, or whose key holds '=' are not tried that way.
    if (!key.trimmed().isEmpty() && !section.isEmpty() && !key.contains(QLatin1Char('=')))
        QVERIFY(!ini::WritePrivateProfileSection(section, {key + "=" + value}, path("w.ini")));
    QVERIFY(!QFile::exists(path("w.ini")));
    // The value is no name: a character without a Shift-JIS form is stored as "?".
    QVERIFY(ini::WritePrivateProfileString("a", "k", QStringLiteral("x😀"), path("v.ini")));
    // "x😀" is stored as "x?", and the write itself succeeds.
    QCOMPARE(get(path("v.ini"), "a", "k"), QStringLiteral("x?"));
}

void TestIni::writeFailsWithoutAFolder() {
    // A parent folder that is not there, and a path that is a folder, both make the write fail.
    QVERIFY(!ini::WritePrivateProfileString("a", "k", "v", path("missing/w.ini")));
    QVERIFY(QDir(dir_->path()).mkdir("folder.ini"));
    QVERIFY(!ini::WritePrivateProfileString("a", "k", "v", path("folder.ini")));
}

void TestIni::readOnlyFileIsNotWritten() {
    // Skipped for the superuser, whose writes a read-only mode does not stop.
    if (::geteuid() == 0)
        QSKIP("the superuser may write any file");
    writeBytes(path("ro.ini"), "[a]\r\nk=1\r\n");
    QVERIFY(QFile::setPermissions(path("ro.ini"), QFile::ReadOwner));
    // Both kinds of write are refused on a file only its owner may read, and its bytes stay as
    // they were.
    QVERIFY(!ini::WritePrivateProfileString("a", "k", "2", path("ro.ini")));
    QVERIFY(!ini::WritePrivateProfileSection("b", {}, path("ro.ini")));
    QCOMPARE(readBytes(path("ro.ini")), QByteArray("[a]\r\nk=1\r\n"));
}

void TestIni::sections() {
    writeBytes(path("s.ini"), "[a]\r\n; c\r\n k = 1 \r\nj=\"2\"\r\n\r\n[empty]\r\n[b]\r\nx=0\r\n");
    // Entry lines come back trimmed at their ends, with inner blanks and quotes kept. The comment
    // line and blank lines are left out, and "A" finds [a].
    QCOMPARE(ini::GetPrivateProfileSection("A", path("s.ini")), (QStringList{"k = 1", "j=\"2\""}));
    QCOMPARE(ini::GetPrivateProfileSection("empty", path("s.ini")), QStringList{});
    // With a size of 8 only the first entry comes back; the second is left out whole rather than
    // cut.
    QCOMPARE(ini::GetPrivateProfileSection("a", path("s.ini"), 8), QStringList{"k = 1"});
    QVERIFY(ini::hasProfileSection(path("s.ini"), "EMPTY"));
    QVERIFY(!ini::hasProfileSection(path("s.ini"), "none"));

    // An empty list adds an empty section at the end of the file.
    QVERIFY(ini::WritePrivateProfileSection("new", {}, path("s.ini")));
    QVERIFY(ini::hasProfileSection(path("s.ini"), "new"));
    // Replacing [a]'s entries drops " k = 1 " and j="2" and puts m=5 after the comment. The
    // comment and the blank line after the section stay.
    QVERIFY(ini::WritePrivateProfileSection("a", {"m=5"}, path("s.ini")));
    QCOMPARE(readBytes(path("s.ini")), QByteArray("[a]\r\n; c\r\nm=5\r\n\r\n[empty]\r\n[b]\r\nx=0\r\n[new]\r\n"));
    // A missing file is made holding just the header in CP932.
    QVERIFY(ini::WritePrivateProfileSection(QStringLiteral("伝票"), {}, path("fresh.ini")));
    QCOMPARE(readBytes(path("fresh.ini")), toCp932(QStringLiteral("[伝票]\r\n")));
}

void TestIni::nulEndsTheLineText() {
    // A damaged file: a line of NULs after the last entry, and an entry whose value has a NUL in it.
    const QByteArray damaged = QByteArray("[section3]\r\nname5=val5\r\n") + QByteArray(1, '\0') + "\r\n" +
                               QByteArray("[s]\r\nk=ab") + QByteArray(1, '\0') + "cd\r\n";
    writeBytes(path("n.ini"), damaged);
    // The line that holds only a NUL is no entry, and the NUL in "k=ab\0cd" ends the text read at
    // "ab".
    QCOMPARE(ini::GetPrivateProfileSection("section3", path("n.ini")), QStringList{"name5=val5"});
    QCOMPARE(get(path("n.ini"), "s", "k"), QStringLiteral("ab"));
    QCOMPARE(ini::GetPrivateProfileSection("s", path("n.ini")), QStringList{"k=ab"});
    // A new key goes after the last real entry; the NUL line stays where it was, byte for byte.
    QVERIFY(ini::WritePrivateProfileString("section3", "name6", "val6", path("n.ini")));
    QCOMPARE(readBytes(path("n.ini")), QByteArray("[section3]\r\nname5=val5\r\nname6=val6\r\n") + QByteArray(1, '\0') +
                                           "\r\n[s]\r\nk=ab" + QByteArray(1, '\0') + "cd\r\n");
}

// A profile of the bound's size is read; one byte more, and it is refused from its size (the fault names the file,
// its size and the bound) and not written over; a write that would pass the bound is refused, the file as it was.
void TestIni::sizeBound() {
    // The filler is a single comment line, so it adds bytes without changing any lookup.
    const QByteArray head("[a]\r\nk=1\r\n");
    const QByteArray tail("[z]\r\nlast=end\r\n");
    // The sum is head + filler + CR LF + tail, sized so the whole is exactly LargestProfileBytes,
    // as the next line checks.
    const QByteArray whole =
        head + QByteArray(ini::LargestProfileBytes - head.size() - tail.size() - 2, ';') + "\r\n" + tail;
    QCOMPARE(whole.size(), ini::LargestProfileBytes);
    writeBytes(path("bound.ini"), whole);
    QCOMPARE(get(path("bound.ini"), "z", "last"), QStringLiteral("end"));

    // One byte past the bound.
    writeBytes(path("bound.ini"), whole + ";");
    const ini::ProfileSnapshot past(path("bound.ini"));
    QVERIFY(!past.readable());
    QVERIFY(past.readFault());
    QCOMPARE(past.readFault()->error, EFBIG);
    QCOMPARE(past.readFault()->length, ini::LargestProfileBytes + 1);
    QCOMPARE(platform::io::readFaultCause(*past.readFault()),
             QStringLiteral("読み込めません（ファイルが大きすぎます：%1 バイト。設定ファイルは %2 バイトまでです）")
                 .arg(ini::LargestProfileBytes + 1)
                 .arg(ini::LargestProfileBytes));
    // A profile past the bound is not written over, even with a change of equal length.
    QVERIFY(!ini::WritePrivateProfileString("a", "k", "2", path("bound.ini")));
    QCOMPARE(readBytes(path("bound.ini")), whole + ";");

    writeBytes(path("bound.ini"), whole);
    // "22" is one byte longer than "1" and would push the file one byte past the bound, so the
    // write is refused with EFBIG. "2", with the same length, keeps the file at the bound and is
    // written.
    QVERIFY(!ini::WritePrivateProfileString("a", "k", "22", path("bound.ini")));
    QCOMPARE(platform::fs::lastSystemFaultOr(QString()).error, EFBIG);
    QCOMPARE(readBytes(path("bound.ini")), whole);
    QVERIFY(ini::WritePrivateProfileString("a", "k", "2", path("bound.ini")));
}

// Writes as "S|section|key|value" (a string) or "E|section|entry|entry..." (a whole section).
void TestIni::batchLeavesTheBytesOfSingleWrites_data() {
    // Each row gives the starting bytes, the writes, and the bytes both files must end with.
    QTest::addColumn<QByteArray>("before"); // "<missing>": no file
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QByteArray>("after");
    const QString list = QStringLiteral("設定ファイルリスト");
    // The file is made by the first write. 名前0 is written twice, and its second value replaces the
    // first in place rather than adding a line.
    QTest::newRow("missing file")
        << QByteArray("<missing>")
        << QStringList{"S|" + list + QStringLiteral("|件数|2"), "S|" + list + QStringLiteral("|名前0|a"),
                       "S|" + list + QStringLiteral("|名前1|b"), "S|" + list + QStringLiteral("|名前0|c")}
        << toCp932(QStringLiteral("[設定ファイルリスト]\r\n件数=2\r\n名前0=c\r\n名前1=b\r\n"));
    // "A" and "a" both match "A" and "a". The first line, A=1, takes both x and z, a=2 is never
    // touched, and the new B goes after the last key.
    QTest::newRow("duplicate keys") << QByteArray("[S]\r\nA=1\r\na=2\r\n")
                                    << QStringList{"S|S|A|x", "S|s|B|y", "S|S|a|z"}
                                    << QByteArray("[S]\r\nA=z\r\na=2\r\nB=y\r\n");
    QTest::newRow("comments")
        << QByteArray("; head\r\n[S]\r\n; about\r\nA=1\r\n; tail\r\n\r\n[T]\r\nB=2\r\n")
        << QStringList{"S|S|C|3", "S|T|D|4", "S|S|E|5"}
        << QByteArray("; head\r\n[S]\r\n; about\r\nA=1\r\nC=3\r\nE=5\r\n; tail\r\n\r\n[T]\r\nB=2\r\nD=4\r\n");
    // A change rebuilds its line as name=value, so "  Name = \"old\"  " becomes Name="new",
    // keeping the spelling found in the file.
    QTest::newRow("quotes and blanks") << QByteArray("[S]\r\n  Name = \"old\"  \r\n'q'=x\r\n")
                                       << QStringList{"S|S|name|\"new\"", "S|S|'q'|y"}
                                       << QByteArray("[S]\r\nName=\"new\"\r\n'q'=y\r\n");
    QTest::newRow("case differences") << QByteArray("[Disp]\r\nFlat=1\r\n")
                                      << QStringList{"S|DISP|flat|0", "S|disp|FLAT2|1"}
                                      << QByteArray("[Disp]\r\nFlat=0\r\nFLAT2=1\r\n");
    // New sections are added at the end in the order first written. Later keys for [b] join it
    // there, and v=5 goes into [a] after the line end added to x=1.
    QTest::newRow("missing sections") << QByteArray("[a]\r\nx=1")
                                      << QStringList{"S|b|y|2", "S|c|z|3", "S|b|w|4", "S|a|v|5"}
                                      << QByteArray("[a]\r\nx=1\r\nv=5\r\n[b]\r\ny=2\r\nw=4\r\n[c]\r\nz=3\r\n");
    // Only the first of the sections named S or s is changed. [s], further down, keeps A=2 and
    // B=3.
    QTest::newRow("duplicate sections") << QByteArray("[S]\r\nA=1\r\n[T]\r\n[s]\r\nA=2\r\nB=3\r\n")
                                        << QStringList{"S|S|A|x", "S|S|B|y"}
                                        << QByteArray("[S]\r\nA=x\r\nB=y\r\n[T]\r\n[s]\r\nA=2\r\nB=3\r\n");
    QTest::newRow("section without entries")
        << QByteArray("[a]\r\n; about a\r\n\r\n\r\n[b]\r\n") << QStringList{"S|a|k|1", "S|a|l|2"}
        << QByteArray("[a]\r\n; about a\r\nk=1\r\nl=2\r\n\r\n\r\n[b]\r\n");
    // "E|L" with no entries leaves [L] with just its comment. The keys then go after the comment,
    // and the blank line stays last.
    QTest::newRow("empty section, then keys")
        << QByteArray("[x]\r\n[L]\r\n; keep\r\n\r\n")
        << QStringList{"E|L", QStringLiteral("S|L|件数|1"), QStringLiteral("S|L|起動時の番号|0")}
        << QByteArray("[x]\r\n[L]\r\n; keep\r\n") + toCp932(QStringLiteral("件数=1\r\n起動時の番号=0\r\n")) + "\r\n";
    // c=3 goes after b=2. The section write drops a, b and c and puts x and y where the first
    // entry stood, ahead of the comment. z then follows y, the last entry, and y's value changes
    // in place.
    QTest::newRow("section replaced between keys") << QByteArray("[L]\r\na=1\r\n; mid\r\nb=2\r\n\r\n[M]\r\n")
                                                   << QStringList{"S|L|c|3", "E|L|x=9|y=8", "S|L|z|7", "S|L|y|6"}
                                                   << QByteArray("[L]\r\nx=9\r\ny=6\r\nz=7\r\n; mid\r\n\r\n[M]\r\n");
    // A lone CR ends a line too, and every line is written back with CR LF.
    QTest::newRow("LF and CR lines") << QByteArray("[a]\nx=1\n\n[b]\rq=1\r") << QStringList{"S|a|y|2", "S|b|q|5"}
                                     << QByteArray("[a]\r\nx=1\r\ny=2\r\n\r\n[b]\r\nq=5\r\n");
}

// One batch of writes leaves the bytes that the same writes leave one file rewrite at a time.
void TestIni::batchLeavesTheBytesOfSingleWrites() {
    QFETCH(QByteArray, before);
    QFETCH(QStringList, writes);
    QFETCH(QByteArray, after);
    const QString batched = path("batched.ini");
    const QString single = path("single.ini");
    // Both files start from the same bytes, or both are missing.
    if (before != "<missing>") {
        writeBytes(batched, before);
        writeBytes(single, before);
    }
    // Each write in the row is applied to the "single" file on its own.
    for (const QString& write : writes) {
        const QStringList parts = write.split(u'|');
        if (parts[0] == "S")
            QVERIFY(ini::WritePrivateProfileString(parts[1], parts[2], parts[3], single));
        else
            QVERIFY(ini::WritePrivateProfileSection(parts[1], parts.mid(2), single));
    }
    QCOMPARE(readBytes(single), after);
    // The batch holds the folder's writer lock until it ends.
    {
        // The batched file is compared only after commit() and the end of the batch's scope.
        ini::ProfileBatch batch(batched);
        for (const QString& write : writes) {
            const QStringList parts = write.split(u'|');
            if (parts[0] == "S")
                QVERIFY(batch.WritePrivateProfileString(parts[1], parts[2], parts[3]));
            else
                QVERIFY(batch.WritePrivateProfileSection(parts[1], parts.mid(2)));
        }
        QVERIFY(batch.commit());
    }
    QCOMPARE(readBytes(batched), after);
}

void TestIni::crossProcess() {
    const QString file = path("cross.ini");
    // Names with full-width brackets and a value with a full-width tilde check that CP932 text
    // survives a write here and a read in another process.
    QVERIFY(ini::WritePrivateProfileString(QStringLiteral("伝票登録"), QStringLiteral("ファイル確認（固定値の値）0"),
                                           QStringLiteral("ＡＢＣ～"), file));
    QCOMPARE(
        runChild({"read", file, hex(QStringLiteral("伝票登録")), hex(QStringLiteral("ファイル確認（固定値の値）0"))}),
        hex(QStringLiteral("ＡＢＣ～")));
    // An empty answer means the child wrote and exited with 0.
    QCOMPARE(runChild({"write", file, hex("FILE"), hex("FOLDER"), hex(QStringLiteral("/データ/DATA"))}), QString());
    // The child's write to "FILE"/"FOLDER" is read here through the lower-case names.
    QCOMPARE(get(file, "file", "folder"), QStringLiteral("/データ/DATA"));
    QCOMPARE(runChild({"read", file, hex("FILE"), hex("missing")}), QStringLiteral("<none>"));
}

void TestIni::writerLockFileMode_data() {
    // The mode of the folder, the mode of a lock file already there (or none), and the mode the
    // lock file must have after a write made under umask 022.
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("before"); // -1: none yet
    QTest::addColumn<int>("after");
    QTest::newRow("made under the usual umask") << 0700 << -1 << 0600;
    QTest::newRow("left open to others") << 0755 << 0644 << 0600;
    QTest::newRow("the owner's alone") << 0700 << 0600 << 0600;
    // Without the set-group-ID bit too: the lock file gets the folder's group, not the user's own.
    QTest::newRow("made in a folder shared with its group") << 0770 << -1 << 0660;
    // A file found there gets no bit and no group: not of the folder's group, it loses the group's bits too.
    QTest::newRow("left open to others in a folder shared with its group") << 0770 << 0644 << 0600;
}

// The writers' lock is a file of the folder that only its owner, and in a folder shared with its group (group-writable)
// the group, may open, whatever the umask: no other user can hold it and keep the profiles from being saved. A file
// found there loses what others should not have and gains nothing.
void TestIni::writerLockFileMode() {
    QFETCH(int, folderMode);
    QFETCH(int, before);
    QFETCH(int, after);
    // A folder counts as shared with its group when its group-write bit, 020, is set.
    const bool groupShared = (folderMode & 020) != 0;
    if (groupShared && ::geteuid() != 0)
        QSKIP("a folder of another group needs the superuser");
    const QString folder = path(QStringLiteral("lock-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)) == 0);
    // The group the shared folder is given, so the lock file's group can be told apart from the
    // user's own.
    constexpr gid_t OtherGroup = 65534;
    if (groupShared)
        QVERIFY(::chown(QFile::encodeName(folder).constData(), uid_t(-1), OtherGroup) == 0);
    const QString lockFile = folder + u'/' + platform::fs::profileLockFileName();
    // A lock file made by the write should get the folder's group, which stays in groupBefore. One
    // found there keeps its own group, read at 1122.
    gid_t groupBefore = OtherGroup;
    if (before >= 0) {
        writeBytes(lockFile, "");
        QVERIFY(::chmod(QFile::encodeName(lockFile).constData(), mode_t(before)) == 0);
        struct stat found {};
        QVERIFY(::lstat(QFile::encodeName(lockFile).constData(), &found) == 0);
        groupBefore = found.st_gid;
    }
    // Under umask 022 a plain new file would get 0644. The expected 0600 or 0660 shows the write
    // sets the mode itself. The old mask goes back right after, so later tests are not affected.
    const mode_t oldMask = ::umask(022);
    const bool written = ini::WritePrivateProfileString("S", "k", "v", folder + QStringLiteral("/mode.ini"));
    ::umask(oldMask);
    QVERIFY(written);
    QCOMPARE(readBytes(folder + QStringLiteral("/mode.ini")), QByteArray("[S]\r\nk=v\r\n"));
    struct stat st {};
    // lstat, so a link at the lock file's name would not pass as the regular file checked next.
    QVERIFY(::lstat(QFile::encodeName(lockFile).constData(), &st) == 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(st.st_mode & 07777, mode_t(after));
    if (groupShared)
        QCOMPARE(st.st_gid, groupBefore);
}

void TestIni::writerWaitIsBounded_data() {
    // How long another holder keeps the writers' lock, and whether the write must succeed.
    QTest::addColumn<int>("heldMs"); // how long the other writer keeps the lock; -1: past the bound
    QTest::addColumn<bool>("written");
    QTest::newRow("let go within the bound") << 300 << true;
    QTest::newRow("held past the bound") << -1 << false;
}

// Another writer of the folder's profiles is waited for, but never past ini::WriterLockWaitMs: then the write fails,
// the file stays as it was, and the cause is noted with the lock file.
void TestIni::writerWaitIsBounded() {
    QFETCH(int, heldMs);
    QFETCH(bool, written);
    const QString file = path("held.ini");
    writeBytes(file, "[S]\r\nk=old\r\n");
    const QString lockFile = path(platform::fs::profileLockFileName());
    // The lock is taken through its own descriptor. flock locks belong to the open file, so the
    // writer's own open of the same file conflicts with it, even in this process.
    const platform::fs::LockFile other = platform::fs::openLockFile(QFile::encodeName(lockFile));
    QVERIFY(other.fd >= 0);
    QCOMPARE(::flock(other.fd, LOCK_EX | LOCK_NB), 0);
    // Lets go after heldMs. With -1 the lock is held until the descriptor is closed, after the
    // write has returned.
    std::thread letGo([&] {
        if (heldMs < 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(heldMs));
        ::flock(other.fd, LOCK_UN);
    });
    // Cleared, so the fault read below is the one this write noted.
    platform::fs::clearSystemFault();
    QElapsedTimer timer;
    timer.start();
    const bool result = ini::WritePrivateProfileString("S", "k", "new", file);
    const qint64 elapsed = timer.elapsed();
    letGo.join();
    ::close(other.fd);
    QCOMPARE(result, written);
    if (written) {
        // 50 ms of slack for the timer: the write must have waited about as long as the lock was
        // held.
        QVERIFY(elapsed >= heldMs - 50);
        QCOMPARE(readBytes(file), QByteArray("[S]\r\nk=new\r\n"));
    } else {
        // The failed write must wait close to the whole bound and give up no more than 3 s after
        // it.
        QVERIFY2(elapsed >= ini::WriterLockWaitMs - 50 && elapsed < ini::WriterLockWaitMs + 3000,
                 qPrintable(QString::number(elapsed)));
        QCOMPARE(readBytes(file), QByteArray("[S]\r\nk=old\r\n"));
        // The fault names the lock file, not the profile passed as the fallback path.
        const platform::fs::SystemFault fault = platform::fs::lastSystemFaultOr(file);
        QCOMPARE(fault.path, lockFile);
        QCOMPARE(fault.error, EWOULDBLOCK);
        QCOMPARE(platform::fs::systemFaultText(fault.error), QStringLiteral("ほかのプログラムが使用中です"));
    }
}

// A batch run stopped (SIGTERM) while its writer waits ends the wait at once: the write fails and says why.
void TestIni::writerWaitEndsOnStopSignal() {
    // The parent holds the lock for the whole run, so the child's write can end only by its
    // timeout or by the signal it sends itself after 300 ms.
    const QString file = path("stopped.ini");
    writeBytes(file, "[S]\r\nk=old\r\n");
    const platform::fs::LockFile other =
        platform::fs::openLockFile(QFile::encodeName(path(platform::fs::profileLockFileName())));
    QVERIFY(other.fd >= 0);
    QCOMPARE(::flock(other.fd, LOCK_EX | LOCK_NB), 0);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"child", "write-stopped", file});
    QVERIFY(child.waitForFinished(30000));
    ::close(other.fd);
    // The three words of childMain's "write-stopped" answer: result, elapsed milliseconds, errno.
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    QCOMPARE(words.size(), 3);
    QCOMPARE(words[0], QByteArray("refused"));
    // Ending at least 1000 ms short of the bound shows the signal, not the timeout, ended the
    // wait.
    QVERIFY2(words[1].toLongLong() < ini::WriterLockWaitMs - 1000, words[1].constData());
    QCOMPARE(words[2].toInt(), ECANCELED);
    QCOMPARE(platform::fs::systemFaultText(ECANCELED), QStringLiteral("中止されました"));
    // The refused write leaves the profile as it was.
    QCOMPARE(readBytes(file), QByteArray("[S]\r\nk=old\r\n"));
}

int main(int argc, char** argv) {
    // Made before the check for "child", so childMain sees app.arguments() and the parent's
    // runChild can use applicationFilePath().
    QCoreApplication app(argc, argv);
    // A first argument of "child" runs one child action and returns its exit code; any other run
    // is the normal QTest run.
    if (argc > 1 && QByteArray(argv[1]) == "child")
        return childMain(app.arguments().mid(1));
    TestIni test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_ini.moc"

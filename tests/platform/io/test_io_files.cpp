/*
 * Exercises the file-number table and file I/O of platform::io against real files in a new
 * temporary folder for each test. It covers FreeFile pools, Open errors, and Get, Put, Seek, LOF
 * and Eof on binary and random files. It also covers LineInput and Print on sequential files, file
 * stamps, and the two atomic whole-file writers. init makes the folder before each test, and
 * cleanup calls io::Reset before dropping the folder, so no number stays open into the next test.
 * Failures are checked by the error number errorOf returns, and files are prepared and checked
 * with writeBytes and readBytes, outside the code under test.
 */
#include "platform/io/atomic_file.h"
#include "platform/io/files.h"
#include "platform/text/cp932.h"
#include "platform/vb/runtime_error.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace io = platform::io;
using io::Access;
using io::OpenMode;
using io::Share;
using platform::vb::RuntimeError;

using namespace Qt::StringLiterals;
using testsupport::errorOf;
using testsupport::readBytes;
using testsupport::writeBytes;

class TestIoFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freeFileTakesTheLowestNumberOfEachPool();
    void exhaustedPoolRaises67();
    void badAndBusyNumbers();
    void openErrors();
    void binaryAndRandomCreateMissingFiles();
    void sameFileTwice();
    void lengthAtOpen_data();
    void lengthAtOpen();
    void stampsTellAWriteMeanwhile();
    void binaryGetAndPut();
    void readsPastTheEndGiveZeros();
    void writesPastTheEndExtend();
    void randomRecords();
    void recordAndModeChecks();
    void lineEnds_data();
    void lineEnds();
    void lineInputAcrossBufferBoundaries();
    void lineInputAtTheEndRaises62();
    void printWritesCp932Lines();
    void appendAndOutput();
    void resetAndGuard();
    void atomicWriteReplacesWhole();
    void atomicWriteKeepsPermissionsAndLinks();
    void atomicWriteFailures();
    void atomicWriteLeavesAReadOnlyFile();
    void newFileWriteReplacesNothing_data();
    void newFileWriteReplacesNothing();
    void newFileWriteFailures();

private:
    // Every file a test touches lies in the current temporary folder, so tests cannot see each
    // other's files.
    QString path(const QString& name) const { return dir_->filePath(name); }
    // Replaced in init and released in cleanup, so each test starts with an empty folder.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestIoFiles::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestIoFiles::cleanup() {
    // Closes every open number before the folder goes, so a test that fails midway cannot leave
    // numbers taken for the next test.
    io::Reset();
    dir_.reset();
}

void TestIoFiles::freeFileTakesTheLowestNumberOfEachPool() {
    // With nothing open the lower pool starts at 1. The next call moves on to 2 only because Open
    // took 1 in between.
    QCOMPARE(io::FreeFile(), 1);
    io::Open(path("a"), OpenMode::Binary, io::FreeFile());
    QCOMPARE(io::FreeFile(0), 2);
    io::Open(path("b"), OpenMode::Binary, io::FreeFile(0));

    // FreeFile(1) draws from the upper pool, which begins at 256 whatever the lower pool holds.
    const int first = io::FreeFile(1);
    io::Open(path("c"), OpenMode::Random, first, Access::ReadWrite, Share::Shared, 256);
    const int second = io::FreeFile(1);
    io::Open(path("d"), OpenMode::Random, second, Access::ReadWrite, Share::Shared, 256);
    QCOMPARE(first, 256);
    QCOMPARE(second, 257);

    // Closing 256 frees it, and the lowest free number is handed out again rather than the next
    // unused one, 258.
    io::Close(256);
    QCOMPARE(io::FreeFile(1), 256);
    io::Close(1);
    QCOMPARE(io::FreeFile(0), 1);
    QVERIFY(io::isOpen(2));
    QVERIFY(!io::isOpen(1));
    // Argument 2 names no pool and raises 5.
    QCOMPARE(errorOf([] { io::FreeFile(2); }), 5);
}

void TestIoFiles::exhaustedPoolRaises67() {
    writeBytes(path("pool"), "");
    // Each number from UpperPoolFirst to UpperPoolLast is opened on the same empty file. Read
    // access with Shared lets all those opens coexist.
    for (int n = io::UpperPoolFirst; n <= io::UpperPoolLast; ++n)
        io::Open(path("pool"), OpenMode::Binary, io::FreeFile(1), Access::Read, Share::Shared);
    QCOMPARE(errorOf([] { io::FreeFile(1); }), 67);
    QCOMPARE(io::FreeFile(0), 1); // the lower pool is separate
}

void TestIoFiles::badAndBusyNumbers() {
    writeBytes(path("x"), "x");
    // Numbers outside the table raise 52: 0 below it and 512 above it. Close, LOF and Get on a
    // number that is not open raise 52 as well.
    QCOMPARE(errorOf([&] { io::Open(path("x"), OpenMode::Binary, 0); }), 52);
    QCOMPARE(errorOf([&] { io::Open(path("x"), OpenMode::Binary, 512); }), 52);
    QCOMPARE(errorOf([] { io::Close(3); }), 52);
    QCOMPARE(errorOf([] { io::LOF(3); }), 52);
    QCOMPARE(errorOf([] { io::Get(0, 1, 1); }), 52);
    io::Open(path("x"), OpenMode::Binary, 3);
    // A taken number raises 55 before anything is created; otherwise the binary open would have
    // made y.
    QCOMPARE(errorOf([&] { io::Open(path("y"), OpenMode::Binary, 3); }), 55);
    QVERIFY(!QFile::exists(path("y")));
    io::Close(3);
    // A second Close of the same number is an error, not a no-op.
    QCOMPARE(errorOf([] { io::Close(3); }), 52);
}

void TestIoFiles::openErrors() {
    // A missing file raises 53 for Input. It does the same for Binary when the access is Read
    // alone, and the file is not created.
    QCOMPARE(errorOf([&] { io::Open(path("missing.txt"), OpenMode::Input, 1); }), 53);
    QCOMPARE(errorOf([&] { io::Open(path("missing.bin"), OpenMode::Binary, 1, Access::Read); }), 53);
    QVERIFY(!QFile::exists(path("missing.bin")));
    // A missing folder raises 76 whether the mode would read or create.
    QCOMPARE(errorOf([&] { io::Open(path("no/folder.txt"), OpenMode::Input, 1); }), 76);
    QCOMPARE(errorOf([&] { io::Open(path("no/folder.txt"), OpenMode::Output, 1); }), 76);
    QVERIFY(QDir(dir_->path()).mkdir("sub"));
    // A folder in place of a file raises 75 in both modes.
    QCOMPARE(errorOf([&] { io::Open(path("sub"), OpenMode::Input, 1); }), 75);
    QCOMPARE(errorOf([&] { io::Open(path("sub"), OpenMode::Binary, 1); }), 75);
    // An empty name raises 52, and a record length of 32768 raises 59.
    QCOMPARE(errorOf([&] { io::Open(QString(), OpenMode::Input, 1); }), 52);
    QCOMPARE(errorOf([&] { io::Open(path("r"), OpenMode::Random, 1, Access::ReadWrite, Share::Shared, 32768); }), 59);
    QVERIFY(!io::isOpen(1)); // a failed open leaves the number free

    // Skipped as root, whose writes are not stopped by the owner-only read permission.
    if (::geteuid() != 0) {
        writeBytes(path("readonly"), "data");
        QVERIFY(QFile::setPermissions(path("readonly"), QFile::ReadOwner));
        // The refused Output open must not truncate, so the file still holds its four bytes.
        QCOMPARE(errorOf([&] { io::Open(path("readonly"), OpenMode::Output, 1); }), 75);
        QCOMPARE(readBytes(path("readonly")), QByteArray("data"));
        // Without an access clause a read-only file still opens, for reading.
        io::Open(path("readonly"), OpenMode::Binary, 1);
        QCOMPARE(io::Get(1, 1, 4), QByteArray("data"));
        // The implied access is read only, so Put raises 75 instead of writing.
        QCOMPARE(errorOf([] { io::Put(1, 1, "x"); }), 75);
    }
}

void TestIoFiles::binaryAndRandomCreateMissingFiles() {
    // Binary and Random create a missing file empty, even with Write access alone.
    io::Open(path("new.bin"), OpenMode::Binary, 1);
    io::Open(path("new.rnd"), OpenMode::Random, 2, Access::Write, Share::Shared, 16);
    QVERIFY(QFile::exists(path("new.bin")));
    QVERIFY(QFile::exists(path("new.rnd")));
    QCOMPARE(io::LOF(1), qint64(0));
    QCOMPARE(io::recordLength(2), 16);
    QCOMPARE(io::openMode(2), OpenMode::Random);
    QCOMPARE(io::openPath(1), path("new.bin"));
    // Without a record length, a random file uses DefaultRecordLength.
    io::Open(path("default.rnd"), OpenMode::Random, 3);
    QCOMPARE(io::recordLength(3), io::DefaultRecordLength);
}

void TestIoFiles::sameFileTwice() {
    writeBytes(path("f"), "abc");
    // Several readers of one file within the program are allowed.
    io::Open(path("f"), OpenMode::Input, 1);
    io::Open(path("f"), OpenMode::Input, 2);
    io::Open(path("f"), OpenMode::Binary, 3, Access::Read, Share::Shared);
    // A writer beside any open of the same file raises 55, and the refused open leaves the bytes
    // untouched.
    QCOMPARE(errorOf([&] { io::Open(path("f"), OpenMode::Output, 4); }), 55);
    QCOMPARE(errorOf([&] { io::Open(path("f"), OpenMode::Append, 4); }), 55);
    QCOMPARE(readBytes(path("f")), QByteArray("abc"));
    io::Reset();
    // The rule also runs the other way: with the file open for Append, even a reader is refused.
    io::Open(path("f"), OpenMode::Append, 1);
    QCOMPARE(errorOf([&] { io::Open(path("f"), OpenMode::Input, 2); }), 55);
}

// Each row gives the open's mode and access, whether a ten-byte file exists first, and the length
// expected right after the open. That is 10 for each mode that keeps the contents, and 0 where
// Output truncates or Binary creates.
void TestIoFiles::lengthAtOpen_data() {
    QTest::addColumn<OpenMode>("mode");
    QTest::addColumn<Access>("access");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<qint64>("length");
    QTest::newRow("input") << OpenMode::Input << Access::Default << true << qint64(10);
    QTest::newRow("binary read") << OpenMode::Binary << Access::Read << true << qint64(10);
    QTest::newRow("binary read and write") << OpenMode::Binary << Access::ReadWrite << true << qint64(10);
    QTest::newRow("random") << OpenMode::Random << Access::Default << true << qint64(10);
    QTest::newRow("append") << OpenMode::Append << Access::Default << true << qint64(10);
    QTest::newRow("output empties") << OpenMode::Output << Access::Default << true << qint64(0);
    QTest::newRow("binary creates") << OpenMode::Binary << Access::Default << false << qint64(0);
}

// What LOF says right after the open, kept as the open found it while the file changes afterwards.
void TestIoFiles::lengthAtOpen() {
    QFETCH(OpenMode, mode);
    QFETCH(Access, access);
    QFETCH(bool, exists);
    QFETCH(qint64, length);
    if (exists)
        writeBytes(path("f"), "0123456789");
    // Asking before any open raises 52.
    QCOMPARE(errorOf([] { io::lengthAtOpen(1); }), 52);
    io::Open(path("f"), mode, 1, access);
    QCOMPARE(io::lengthAtOpen(1), length);
    QCOMPARE(io::LOF(1), length);
    // Another handle appends four bytes. LOF reads the live length (length + 4, e.g. 14 for the
    // input row), while lengthAtOpen keeps what the open found.
    QFile other(path("f"));
    QVERIFY(other.open(QIODevice::Append));
    QCOMPARE(other.write("more"), qint64(4));
    other.close();
    QCOMPARE(io::LOF(1), length + 4);
    QCOMPARE(io::lengthAtOpen(1), length);
    io::Close(1);
    // After Close, the saved length is gone along with the number.
    QCOMPARE(errorOf([] { io::lengthAtOpen(1); }), 52);
}

// The stamp of the open stays as the open found it; the stamp now tells a write by another program, also one that
// keeps the length (by the modification time), and another file put in the name's place is not the open one.
void TestIoFiles::stampsTellAWriteMeanwhile() {
    writeBytes(path("f"), "0123456789");
    QCOMPARE(errorOf([] { io::stampNow(1); }), 52);
    io::Open(path("f"), OpenMode::Binary, 1, Access::Read);
    // The stamp holds device, inode, length and modification time, checked here against stat of
    // the same path.
    const io::FileStamp opened = io::stampAtOpen(1);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path("f")).constData(), &st), 0);
    QCOMPARE(opened.device, quint64(st.st_dev));
    QCOMPARE(opened.inode, quint64(st.st_ino));
    QCOMPARE(opened.length, qint64(10));
    // modifiedNs joins st_mtim as seconds × 1000000000 + nanoseconds.
    QCOMPARE(opened.modifiedNs, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
    // With nothing changed, the stamp taken now equals the stamp taken at open.
    QCOMPARE(io::stampNow(1), opened);

    // The same length, written a second later.
    QFile other(path("f"));
    QVERIFY(other.open(QIODevice::ReadWrite));
    QCOMPARE(other.write("9876543210"), qint64(10));
    // The modification time is pushed one second later, so the rewrite differs in time even if
    // both writes fell within the filesystem's time resolution.
    QVERIFY(other.setFileTime(QFileInfo(path("f")).lastModified().addSecs(1), QFileDevice::FileModificationTime));
    other.close();
    const io::FileStamp rewritten = io::stampNow(1);
    QCOMPARE(rewritten.length, qint64(10));
    QVERIFY(rewritten.modifiedNs > opened.modifiedNs);
    // Only the time differs, yet the stamps compare unequal. The stamp at open stays as it was.
    QVERIFY(!(rewritten == opened));
    QCOMPARE(io::stampAtOpen(1), opened);

    // Appended to.
    QVERIFY(other.open(QIODevice::Append));
    QCOMPARE(other.write("x"), qint64(1));
    other.close();
    QCOMPARE(io::stampNow(1).length, qint64(11));

    // Replaced: the open file is still the one stamped, the name's new file is another.
    writeBytes(path("g"), "0123456789");
    // rename puts a new inode under the name, yet stampNow(1) still reports the old inode. So it
    // follows the open file, not the path.
    QCOMPARE(::rename(QFile::encodeName(path("g")).constData(), QFile::encodeName(path("f")).constData()), 0);
    QCOMPARE(io::stampNow(1).inode, opened.inode);
    io::Open(path("f"), OpenMode::Binary, 2, Access::Read);
    // A new open of the same name stamps the new inode.
    QVERIFY(io::stampAtOpen(2).inode != opened.inode);
    io::Close(2);
    io::Close(1);
    QCOMPARE(errorOf([] { io::stampAtOpen(1); }), 52);
}

void TestIoFiles::binaryGetAndPut() {
    io::Open(path("b"), OpenMode::Binary, 1);
    // Positions count bytes from 1: five bytes put at 1 leave the position at 6.
    io::Put(1, 1, "Hello");
    QCOMPARE(io::Seek(1), qint64(6));
    // CurrentPosition continues where the last Put ended, so ", world" fills bytes 6 to 12.
    io::Put(1, io::CurrentPosition, ", world");
    QCOMPARE(io::LOF(1), qint64(12));
    QCOMPARE(io::Get(1, 1, 5), QByteArray("Hello"));
    // Two bytes read after the five-byte Get move the position from 6 to 8.
    QCOMPARE(io::Get(1, io::CurrentPosition, 2), QByteArray(", "));
    QCOMPARE(io::Seek(1), qint64(8));
    io::Seek(1, 3);
    QCOMPARE(io::Get(1, io::CurrentPosition, 3), QByteArray("llo"));
    // Put at 2 overwrites one byte in place and keeps the length.
    io::Put(1, 2, "E");
    QCOMPARE(io::Get(1, 1, 12), QByteArray("HEllo, world"));
    QVERIFY(!io::Eof(1));
    // A zero count reads nothing and raises no error.
    QCOMPARE(io::Get(1, 1, 0), QByteArray());
    // Position -1 and Seek to 0 raise 63, because the first byte is 1.
    QCOMPARE(errorOf([] { io::Get(1, -1, 1); }), 63);
    QCOMPARE(errorOf([] { io::Seek(1, 0); }), 63);
    QCOMPARE(errorOf([] { io::Get(1, 1); }), 5); // a byte count is needed outside random files
    io::Close(1);
    QCOMPARE(readBytes(path("b")), QByteArray("HEllo, world"));
}

void TestIoFiles::readsPastTheEndGiveZeros() {
    writeBytes(path("short.rnd"), QByteArray("ABCDEFGHIJ")); // one record of 8 and a part of the next
    io::Open(path("short.rnd"), OpenMode::Random, 1, Access::Read, Share::Shared, 8);
    // Without a count, a random Get reads one whole 8-byte record.
    QCOMPARE(io::Get(1, 1), QByteArray("ABCDEFGH"));
    QVERIFY(!io::Eof(1));
    // Record 2 covers bytes 9 to 16, but only 9 and 10 exist. Two real bytes come back followed by
    // six zeros, and Eof turns true.
    QCOMPARE(io::Get(1, 2), QByteArray("IJ") + QByteArray(6, '\0'));
    QVERIFY(io::Eof(1));
    // A record far past the end is all zeros, and Eof stays true.
    QCOMPARE(io::Get(1, 40), QByteArray(8, '\0'));
    QVERIFY(io::Eof(1));
    QCOMPARE(io::LOF(1), qint64(10)); // reading never extends
    // Seeking back inside the file clears Eof.
    io::Seek(1, 1);
    QVERIFY(!io::Eof(1));

    writeBytes(path("short.bin"), QByteArray("xy"));
    io::Open(path("short.bin"), OpenMode::Binary, 2, Access::Read, Share::Shared);
    // Binary reads pad the same way: four bytes from byte 2 give "y" and three zeros.
    QCOMPARE(io::Get(2, 2, 4), QByteArray("y") + QByteArray(3, '\0'));
    QVERIFY(io::Eof(2));
    // Into memory that held other bytes, which it keeps: what lies past the end is zeros all the same.
    QByteArray into(16, 'z');
    const char* storage = into.constData();
    // GetInto sizes the target to the count, 4, and zero-fills the part past the end instead of
    // keeping the old 'z' bytes. The pointer check shows the buffer was reused, not reallocated.
    io::GetInto(2, 1, 4, into);
    QCOMPARE(into, QByteArray("xy") + QByteArray(2, '\0'));
    QVERIFY(into.constData() == storage);
    QVERIFY(io::Eof(2));
}

void TestIoFiles::writesPastTheEndExtend() {
    io::Open(path("grow.rnd"), OpenMode::Random, 1, Access::ReadWrite, Share::Shared, 4);
    // Record 3 of 4-byte records covers bytes 9 to 12, so LOF becomes 12 and records 1 and 2 read
    // back as zeros.
    io::Put(1, 3, "CCCC");
    QCOMPARE(io::LOF(1), qint64(12));
    QCOMPARE(io::Get(1, 1), QByteArray(4, '\0'));
    QCOMPARE(io::Get(1, 3), QByteArray("CCCC"));
    io::Put(1, 5, "EE"); // a short record writes only its bytes
    // Record 5 starts at byte 17, and its two bytes end the file at 18, not 20.
    QCOMPARE(io::LOF(1), qint64(18));
    io::Close(1);
    QCOMPARE(readBytes(path("grow.rnd")), QByteArray(8, '\0') + "CCCC" + QByteArray(4, '\0') + "EE");
}

void TestIoFiles::randomRecords() {
    io::Open(path("r.rnd"), OpenMode::Random, 1, Access::ReadWrite, Share::Shared, 6);
    io::Put(1, 1, "rec1..");
    io::Put(1, io::CurrentPosition, "rec2..");
    // After two full records put in sequence, the position is record 3.
    QCOMPARE(io::Seek(1), qint64(3));
    io::Put(1, io::CurrentPosition, "rec3");
    QCOMPARE(io::Seek(1), qint64(4)); // the position moves by whole records
    QCOMPARE(io::Get(1, 2), QByteArray("rec2.."));
    // Get(1, 2) left the position at 3, so this four-byte read returns what record 3 holds.
    QCOMPARE(io::Get(1, io::CurrentPosition, 4), QByteArray("rec3"));
    QCOMPARE(io::Get(1, 1, 3), QByteArray("rec"));
    // A partial read still advances one whole record: 3 bytes of record 1 leave the position at 2.
    QCOMPARE(io::Seek(1), qint64(2));
    io::Seek(1, 3);
    // Record 3 got only 4 of its 6 bytes, and the file ends at byte 16, so its last two bytes read
    // as zeros.
    QCOMPARE(io::Get(1, io::CurrentPosition), QByteArray("rec3") + QByteArray(2, '\0'));
}

void TestIoFiles::recordAndModeChecks() {
    io::Open(path("r.rnd"), OpenMode::Random, 1, Access::ReadWrite, Share::Shared, 4);
    // Data longer than the 4-byte record raises 59, both for Put and for a Get count.
    QCOMPARE(errorOf([] { io::Put(1, 1, "12345"); }), 59);
    QCOMPARE(errorOf([] { io::Get(1, 1, 5); }), 59);
    QCOMPARE(errorOf([] { io::Get(1, -3); }), 63);
    // Record 2^61 of 4-byte records would end at byte 2^63, beyond what qint64 holds, and raises
    // 63.
    QCOMPARE(errorOf([] { io::Put(1, qint64(1) << 61, "1"); }), 63);
    // Line-oriented calls on a random file raise 54.
    QCOMPARE(errorOf([] { io::LineInput(1); }), 54);
    QCOMPARE(errorOf([] { io::Print(1, "x"); }), 54);

    io::Open(path("out.txt"), OpenMode::Output, 2);
    // On an Output file, record and byte calls, Eof and LineInput all raise 54.
    QCOMPARE(errorOf([] { io::Get(2, 1, 1); }), 54);
    QCOMPARE(errorOf([] { io::Put(2, 1, "x"); }), 54);
    QCOMPARE(errorOf([] { io::Eof(2); }), 54);
    QCOMPARE(errorOf([] { io::LineInput(2); }), 54);

    io::Open(path("w.bin"), OpenMode::Binary, 3, Access::Write);
    // Access is checked on each call: reading a write-only open and writing a read-only open both
    // raise 75.
    QCOMPARE(errorOf([] { io::Get(3, 1, 1); }), 75);
    io::Open(path("w.bin"), OpenMode::Binary, 4, Access::Read, Share::Shared);
    QCOMPARE(errorOf([] { io::Put(4, 1, "x"); }), 75);
    // Input with Write access is refused at the open with 5.
    QCOMPARE(errorOf([&] { io::Open(path("w.bin"), OpenMode::Input, 5, Access::Write); }), 5);
}

// Rows pair raw bytes with the lines LineInput should return. CR LF and a lone CR always end a
// line. LF ends a line only in a file with no CR at all; otherwise it stays in the text. A
// terminator at the very end starts no extra empty line, and an empty file gives none.
void TestIoFiles::lineEnds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb") << QStringList{"a", "b"};
    QTest::newRow("LF only, file without CR") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("LF in a file with CR") << QByteArray("a\nb\r\nc") << QStringList{"a\nb", "c"};
    QTest::newRow("LF after a lone CR") << QByteArray("x\ry\n") << QStringList{"x", "y\n"};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("empty lines, no CR") << QByteArray("a\n\nb") << QStringList{"a", "", "b"};
    QTest::newRow("blank line at the end") << QByteArray("a\r\n\r\n") << QStringList{"a", ""};
    QTest::newRow("only CR LF") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("no line end") << QByteArray("a") << QStringList{"a"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringList{"a\n", "b"};
    // Bytes are decoded as CP932, so the commas and half-width kana come back as written.
    QTest::newRow("CP932") << platform::text::toCp932(QStringLiteral("伝票,ｶﾅ\r\n消費税"))
                           << QStringList{QStringLiteral("伝票,ｶﾅ"), QStringLiteral("消費税")};
    QTest::newRow("blanks kept") << QByteArray("  a  \r\n") << QStringList{"  a  "};
}

void TestIoFiles::lineEnds() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    writeBytes(path("lines.txt"), bytes);
    io::Open(path("lines.txt"), OpenMode::Input, 1);
    QStringList read;
    // The loop runs until Eof, so the line count also tests when Eof turns true.
    while (!io::Eof(1))
        read << io::LineInput(1);
    QCOMPARE(read, lines);
    // At the end the position is one past the last byte, e.g. 7 for the six bytes of the CR LF
    // row.
    QCOMPARE(io::Seek(1), qint64(bytes.size() + 1));
}

void TestIoFiles::lineInputAcrossBufferBoundaries() {
    // A long line, and a CR LF split across the reader's 64 KiB chunks.
    const QByteArray longLine(100000, 'L');
    QByteArray bytes = longLine + "\r\n";
    // 100000 L's plus CR LF make 100002 bytes, and 100002 % 65536 is 34466. So 65536 − 34466 − 1 =
    // 31069 x's bring the total to 131071. The next CR is then the last byte of the second chunk,
    // and its LF the first byte of the third.
    bytes += QByteArray(65536 - bytes.size() % 65536 - 1, 'x') + "\r\nend";
    writeBytes(path("long.txt"), bytes);
    io::Open(path("long.txt"), OpenMode::Input, 1);
    QCOMPARE(io::LineInput(1), QString::fromLatin1(longLine));
    // The middle line is the 31069 x's, and the split CR LF is consumed as one terminator.
    QCOMPARE(io::LineInput(1).size(), 65536 - 100002 % 65536 - 1);
    QCOMPARE(io::LineInput(1), QStringLiteral("end"));
    QVERIFY(io::Eof(1));

    // A CR only far behind the first LF still keeps LF from ending lines.
    writeBytes(path("late-cr.txt"), "a\nb" + QByteArray(70000, 'y') + "\r");
    io::Open(path("late-cr.txt"), OpenMode::Input, 2);
    // The only CR is byte 70004, past the first 64 KiB chunk, yet the LF at byte 2 still stays
    // inside the line. The whole file reads as one line, and Eof follows.
    QCOMPARE(io::LineInput(2).left(4), QStringLiteral("a\nby"));
    QVERIFY(io::Eof(2));
}

void TestIoFiles::lineInputAtTheEndRaises62() {
    writeBytes(path("one.txt"), "only\r\n");
    io::Open(path("one.txt"), OpenMode::Input, 1);
    // The CR LF is consumed with the line, so Eof is true right after it.
    QCOMPARE(io::LineInput(1), QStringLiteral("only"));
    QVERIFY(io::Eof(1));
    // LineInput at the end raises 62 and leaves the file's length alone.
    QCOMPARE(errorOf([] { io::LineInput(1); }), 62);
    QCOMPARE(io::LOF(1), qint64(6));
}

void TestIoFiles::printWritesCp932Lines() {
    io::Open(path("p.txt"), OpenMode::Output, 1);
    // Print writes CP932 and ends the line with CR LF unless its second argument is false. Here
    // that puts "A," and "B" on one line.
    io::Print(1, QStringLiteral("伝票"));
    io::Print(1, QStringLiteral("A,"), false);
    io::Print(1, QStringLiteral("B"));
    // An empty string still writes CR LF, giving an empty line.
    io::Print(1, QString());
    // The bytes are 4 for the two CP932 characters, 2 for CR LF, 2 for "A,", 1 for "B", 2 for CR
    // LF and 2 for the empty line, 13 in all. The position is the next byte, 14, and LOF counts
    // all 13 before Close.
    QCOMPARE(io::Seek(1), qint64(4 + 2 + 2 + 1 + 2 + 2 + 1));
    QCOMPARE(io::LOF(1), qint64(13));
    io::Close(1);
    QCOMPARE(readBytes(path("p.txt")), QByteArray::fromHex("9360955b") + "\r\nA,B\r\n\r\n");

    // Many lines go through the write buffer in order.
    io::Open(path("many.txt"), OpenMode::Output, 1);
    // Reading each of the 20000 lines back in order, then Eof, shows that none was lost, doubled
    // or reordered on the way through the buffer.
    for (int i = 0; i < 20000; ++i)
        io::Print(1, QString::number(i));
    io::Close(1);
    io::Open(path("many.txt"), OpenMode::Input, 1);
    for (int i = 0; i < 20000; ++i)
        QCOMPARE(io::LineInput(1), QString::number(i));
    QVERIFY(io::Eof(1));
}

void TestIoFiles::appendAndOutput() {
    writeBytes(path("log.txt"), "first\r\n");
    io::Open(path("log.txt"), OpenMode::Append, 1);
    // Append starts after the existing 7 bytes, at position 8.
    QCOMPARE(io::Seek(1), qint64(8));
    io::Print(1, QStringLiteral("second"));
    io::Close(1);
    QCOMPARE(readBytes(path("log.txt")), QByteArray("first\r\nsecond\r\n"));

    // Output truncates the existing file before writing.
    io::Open(path("log.txt"), OpenMode::Output, 1);
    io::Print(1, QStringLiteral("new"));
    io::Close(1);
    QCOMPARE(readBytes(path("log.txt")), QByteArray("new\r\n"));

    // Append on a missing file creates it empty.
    io::Open(path("fresh.txt"), OpenMode::Append, 1);
    io::Close(1);
    QCOMPARE(readBytes(path("fresh.txt")), QByteArray());
}

void TestIoFiles::resetAndGuard() {
    {
        // The guard closes its number when the block ends, and the buffered line reaches the file
        // by that close.
        io::FileNumberGuard guard(io::FreeFile());
        io::Open(path("g.txt"), OpenMode::Output, guard.get());
        io::Print(guard.get(), QStringLiteral("kept"));
        QVERIFY(io::isOpen(1));
    }
    QVERIFY(!io::isOpen(1));
    QCOMPARE(readBytes(path("g.txt")), QByteArray("kept\r\n"));
    {
        // release() returns the number and stops the guard from closing it, so 5 stays open after
        // the block.
        io::FileNumberGuard guard(5);
        io::Open(path("g.txt"), OpenMode::Input, 5);
        QCOMPARE(guard.release(), 5);
    }
    QVERIFY(io::isOpen(5));
    io::Open(path("h.txt"), OpenMode::Output, 300);
    io::Print(300, QStringLiteral("flushed"));
    // Reset closes numbers in both pools, 5 and 300 here, and the pending Print output still
    // reaches the file.
    io::Reset();
    QVERIFY(!io::isOpen(5));
    QVERIFY(!io::isOpen(300));
    QCOMPARE(readBytes(path("h.txt")), QByteArray("flushed\r\n"));
}

void TestIoFiles::atomicWriteReplacesWhole() {
    // Each write replaces the whole file, so shorter or empty content leaves no tail of the
    // earlier one.
    io::writeFileAtomically(path("a.ini"), "one");
    QCOMPARE(readBytes(path("a.ini")), QByteArray("one"));
    io::writeFileAtomically(path("a.ini"), "two, longer");
    QCOMPARE(readBytes(path("a.ini")), QByteArray("two, longer"));
    io::writeFileAtomically(path("a.ini"), QByteArray());
    QCOMPARE(readBytes(path("a.ini")), QByteArray());
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"a.ini"});
}

void TestIoFiles::atomicWriteKeepsPermissionsAndLinks() {
    writeBytes(path("perm"), "old");
    // The replaced file keeps its 0640 mode instead of taking the mode of a new file.
    QVERIFY(::chmod(QFile::encodeName(path("perm")).constData(), 0640) == 0);
    io::writeFileAtomically(path("perm"), "new");
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path("perm")).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));

    QVERIFY(QFile::link(path("perm"), path("link")));
    // Writing through a symlink replaces the file it points at, and the link stays a link.
    io::writeFileAtomically(path("link"), "through the link");
    QVERIFY(QFileInfo(path("link")).isSymLink());
    QCOMPARE(readBytes(path("perm")), QByteArray("through the link"));

    // A new file gets the mode of what the program makes, whatever the umask: the user's alone where the program
    // folder is not shared with its group, the group's too where it is (group-writable).
    const testsupport::EnvGuard home("QUILLORY_HOME", QFile::encodeName(dir_->path()));
    // Under umask 022, which clears group write, a 0660 result shows the mode is set by the write
    // and not left to the umask. The old umask is restored after both writes.
    const mode_t mask = ::umask(022);
    io::writeFileAtomically(path("created"), "x");
    // 02770 makes the folder group-writable, with the set-group-ID bit. It goes back to 0700 right
    // after the second write.
    QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 02770) == 0);
    io::writeFileAtomically(path("shared"), "x");
    QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 0700) == 0);
    ::umask(mask);
    // The result is 0600 under the private folder and 0660 under the group-writable one.
    QVERIFY(::stat(QFile::encodeName(path("created")).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QVERIFY(::stat(QFile::encodeName(path("shared")).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0660));
}

void TestIoFiles::atomicWriteFailures() {
    // A missing folder raises 76, while a folder at the name and an empty name raise 75.
    QCOMPARE(errorOf([&] { io::writeFileAtomically(path("none/x.ini"), "x"); }), 76);
    QVERIFY(QDir(dir_->path()).mkdir("folder"));
    QCOMPARE(errorOf([&] { io::writeFileAtomically(path("folder"), "x"); }), 75);
    QCOMPARE(errorOf([&] { io::writeFileAtomically(QString(), "x"); }), 75);
    if (::geteuid() != 0) {
        // A folder with read and search but no write refuses the new file with 70. Write is
        // restored afterwards so cleanup can delete the folder.
        QVERIFY(QFile::setPermissions(path("folder"), QFile::ReadOwner | QFile::ExeOwner));
        QCOMPARE(errorOf([&] { io::writeFileAtomically(path("folder/x.ini"), "x"); }), 70);
        QVERIFY(QFile::setPermissions(path("folder"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // No temporary file is left in the folder after any of the failures.
    QCOMPARE(QDir(path("folder")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    // A NUL would end the name early: "x.ini" must not be the file written.
    QCOMPARE(errorOf([&] { io::writeFileAtomically(path("x.ini") + QChar(0) + "y", "x"); }), 75);
    // The part of the name before the NUL was not created either.
    QVERIFY(!QFileInfo::exists(path("x.ini")));
}

void TestIoFiles::atomicWriteLeavesAReadOnlyFile() {
    if (::geteuid() == 0)
        QSKIP("the superuser may write any file");
    writeBytes(path("ro.ini"), "old");
    QVERIFY(QFile::setPermissions(path("ro.ini"), QFile::ReadOwner));
    // The folder itself is writable, yet the read-only file raises 70, keeps its bytes and gets no
    // temporary beside it.
    QCOMPARE(errorOf([&] { io::writeFileAtomically(path("ro.ini"), "new"); }), 70);
    QCOMPARE(readBytes(path("ro.ini")), QByteArray("old"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"ro.ini"});
}

void TestIoFiles::newFileWriteReplacesNothing_data() {
    QTest::addColumn<QString>("there"); // what stands at the name before the write
    // An empty string means nothing stands at the name; each other row names what is made there
    // before the write.
    QTest::newRow("nothing") << QString();
    QTest::newRow("a file") << u"file"_s;
    QTest::newRow("an empty file") << u"empty"_s;
    QTest::newRow("a link to a file") << u"link"_s;
    QTest::newRow("a dangling link") << u"dangling"_s;
    QTest::newRow("a FIFO") << u"fifo"_s;
    QTest::newRow("a folder") << u"folder"_s;
}

// A file written as new is put in place only where nothing stands at its name: whatever is there (put there after the
// caller found nothing) stays as it was, and no temporary file is left beside it. One written gets the mode of what the
// program makes.
void TestIoFiles::newFileWriteReplacesNothing() {
    QFETCH(QString, there);
    // The encoded name serves the POSIX calls that make the link, FIFO and folder.
    const QByteArray name = QFile::encodeName(path("Form12.png"));
    writeBytes(path("target"), "the target");
    if (there == u"file")
        writeBytes(path("Form12.png"), "a member's");
    else if (there == u"empty")
        writeBytes(path("Form12.png"), QByteArray());
    else if (there == u"link")
        QVERIFY(::symlink("target", name.constData()) == 0);
    else if (there == u"dangling")
        QVERIFY(::symlink("nowhere", name.constData()) == 0);
    else if (there == u"fifo")
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    else if (there == u"folder")
        QVERIFY(::mkdir(name.constData(), 0700) == 0);
    struct stat before {};
    // lstat does not follow links, so for the link rows the before and after checks describe the
    // link itself. The target's bytes are checked separately.
    const bool existed = ::lstat(name.constData(), &before) == 0;
    QCOMPARE(existed, !there.isEmpty());
    // The listing taken before the write is compared at the end, showing that no temporary name
    // remains.
    const QStringList entries = QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const testsupport::EnvGuard home("QUILLORY_HOME", QFile::encodeName(dir_->path()));
    // With umask 0 nothing is masked, so the 0600 of a written file comes from the write itself,
    // under the 0700 folder.
    const mode_t mask = ::umask(0);
    const platform::fs::Result<io::NewFile> written = io::writeNewFileAtomically(path("Form12.png"), "carried");
    ::umask(mask);
    // AlreadyThere counts as success too; only the NewFile value tells it from Written.
    QVERIFY(written);
    struct stat after {};
    QVERIFY(::lstat(name.constData(), &after) == 0);
    if (there.isEmpty()) {
        QCOMPARE(written.value(), io::NewFile::Written);
        QCOMPARE(readBytes(path("Form12.png")), QByteArray("carried"));
        QCOMPARE(after.st_mode & 07777, mode_t(0600));
        return;
    }
    QCOMPARE(written.value(), io::NewFile::AlreadyThere);
    // The same inode, mode and size show the entry at the name was left alone, not replaced by an
    // equal copy.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(readBytes(path("target")), QByteArray("the target"));
    if (there == u"file")
        QCOMPARE(readBytes(path("Form12.png")), QByteArray("a member's"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
}

// A new file that cannot be written says where and why, and leaves nothing behind.
void TestIoFiles::newFileWriteFailures() {
    // Failure comes back in the Result with its errno, ENOENT for the missing folder, rather than
    // as a raised error.
    const platform::fs::Result<io::NewFile> noFolder = io::writeNewFileAtomically(path("none/x.ini"), "x");
    QVERIFY(!noFolder);
    QCOMPARE(noFolder.fault().error, ENOENT);
    QVERIFY(QDir(dir_->path()).mkdir("folder"));
    if (::geteuid() != 0) {
        // A folder without write permission gives EACCES. Write is restored so the folder can be
        // listed empty and then deleted.
        QVERIFY(QFile::setPermissions(path("folder"), QFile::ReadOwner | QFile::ExeOwner));
        const platform::fs::Result<io::NewFile> refused = io::writeNewFileAtomically(path("folder/x.ini"), "x");
        QVERIFY(!refused);
        QCOMPARE(refused.fault().error, EACCES);
        QVERIFY(QFile::setPermissions(path("folder"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QCOMPARE(QDir(path("folder")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    // An empty name fails as well.
    QVERIFY(!io::writeNewFileAtomically(QString(), "x"));
}

QTEST_GUILESS_MAIN(TestIoFiles)
#include "test_io_files.moc"

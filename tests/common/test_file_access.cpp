/*
 * Tests the file-access layer: opening sequential, binary and random files with access and lock
 * modes, the two file-number pools, record locks, and shared record reads and writes with retries.
 * The same executable also serves as the other process that holds locks. main checks for
 * --hold-lock or --hold-share and runs holdLock or holdShare instead of the tests. LockHolder
 * starts that child through QProcess and talks to it in lines on standard input and output
 * ("ready", "release", "released"), so each conflict comes from a real second process. init resets
 * the shared state and the io layer, and cleanup resets io again, so open numbers and locks never
 * carry over between tests.
 */
#include "common/file_access.h"
#include "common/kanri.h"
#include "common/master_records.h"
#include "common/state.h"
#include "platform/io/files.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>

using namespace common;

namespace {

// Child mode: holds a lock on record n (0: the whole file) of a random file of `recordLength`-byte records
// until its standard input closes; the line "release" on its input ends the lock earlier.
int holdLock(const char* path, int record, int recordLength) {
    namespace io = platform::io;
    try {
        // The file is opened Shared as number 1 so the parent can still open it. A failure is sent
        // as an "error …" line, which LockHolder reads as not ready because it is not "ready".
        io::Open(QString::fromLocal8Bit(path), io::OpenMode::Random, 1, io::Access::ReadWrite, io::Share::Shared,
                 recordLength);
        // A positive record locks only that record; 0 or below locks the whole file.
        if (record >= 1)
            io::Lock(1, record);
        else
            io::Lock(1);
    } catch (const std::exception& e) {
        std::fprintf(stdout, "error %s\n", e.what());
        // The flush is needed because stdout to a pipe is block-buffered; without it the parent's
        // waitForReadyRead would time out.
        std::fflush(stdout);
        return 1;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char buffer[64];
    // fgets returns nullptr once the parent closes its write channel (LockHolder's destructor), so
    // the loop ends, the process exits and its lock goes with it.
    while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
        // Only the first 7 characters are compared, so "release\n" matches and any other line is
        // ignored.
        if (std::strncmp(buffer, "release", 7) != 0)
            continue;
        try {
            if (record >= 1)
                io::Unlock(1, record);
            else
                io::Unlock(1);
            // "released" is the exact reply that LockHolder::release waits for.
            std::fputs("released\n", stdout);
        } catch (const std::exception& e) {
            std::fprintf(stdout, "error %s\n", e.what());
        }
        std::fflush(stdout);
    }
    return 0;
}

// Child mode: keeps a file open for Binary with Lock Read Write until its standard input closes.
int holdShare(const char* path) {
    namespace io = platform::io;
    try {
        // Lock Read Write refuses every other open of the file, which sharingConflictOnOpen relies
        // on.
        io::Open(QString::fromLocal8Bit(path), io::OpenMode::Binary, 1, io::Access::ReadWrite,
                 io::Share::LockReadWrite);
    } catch (const std::exception& e) {
        std::fprintf(stdout, "error %s\n", e.what());
        std::fflush(stdout);
        return 1;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char buffer[64];
    // The input is only drained until EOF; the file stays open, and the other opens stay refused,
    // until the function returns.
    while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) {
    }
    return 0;
}

// Runs this same executable as a child that holds a lock for the holder's lifetime, so tests see a
// real conflict from another process.
class LockHolder {
public:
    // record -1: the whole file held open with Lock Read Write instead of a record lock
    LockHolder(const QString& path, int record, int recordLength = 256) {
        if (record < 0)
            process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-share"), path});
        else
            process_.start(
                QCoreApplication::applicationFilePath(),
                {QStringLiteral("--hold-lock"), path, QString::number(record), QString::number(recordLength)});
        // ok_ is true only if the child started, wrote within 10 s, and its first line was
        // "ready"; a child that printed "error …" yields false.
        ok_ = process_.waitForStarted() && process_.waitForReadyRead(10000) && process_.readLine().trimmed() == "ready";
    }
    // Ends the record lock and waits until the holder says it is gone.
    bool release() {
        process_.write("release\n");
        // Only a --hold-lock child answers; a --hold-share child ignores its input, so there this
        // waits 10 s and returns false.
        return process_.waitForBytesWritten(10000) && process_.waitForReadyRead(10000) &&
               process_.readLine().trimmed() == "released";
    }
    ~LockHolder() {
        // Closing the write channel gives the child EOF, which ends its read loop; kill is used
        // only if it has not exited within 10 s, and the last wait reaps it.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000))
            process_.kill();
        process_.waitForFinished();
    }
    bool ok() const { return ok_; }

private:
    QProcess process_;
    bool ok_ = false;
};

} // namespace

// Each private slot is run by QTest with init before it and cleanup after it. All slots share the
// one temporary directory dir_, so each test uses its own file names or removes the file first.
class TestFileAccess : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void init() {
        resetState();
        platform::io::Reset();
    }
    void cleanup() { platform::io::Reset(); }

    // A blank path fails with err set to 0 rather than an error number, and no number is taken:
    // FreeFile(1), the first free number of the upper pool, is still 256.
    void blankPathOpensNothing() {
        qint16 no = 0;
        qint16 err = 99;
        QVERIFY(!Fnc_OpenRandomFile(QStringLiteral("   "), no, true, AccessReadWrite, LockShared, 256, err));
        QCOMPARE(err, qint16(0));
        QCOMPARE(no, qint16(0));
        QCOMPARE(platform::io::FreeFile(1), 256);
    }

    void badModesOpenNothing_data() {
        // kind selects the opener: 0 sequential, 1 binary, 2 random; mode and lock carry values
        // that opener does not accept.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("lock");
        QTest::newRow("seq mode 3") << 0 << 3 << 0;
        QTest::newRow("seq lock 5") << 0 << 1 << 5;
        QTest::newRow("binary access 4") << 1 << 4 << 0;
        QTest::newRow("binary lock -1") << 1 << 1 << -1;
        QTest::newRow("random lock 5") << 2 << 3 << 5;
        QTest::newRow("random access 0") << 2 << 0 << 4;
    }
    // Every bad combination must fail before touching the disk: err goes from 99 to 0, no file is
    // created and the lower pool still starts at 1.
    void badModesOpenNothing() {
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(int, lock);
        const QString file = path(QStringLiteral("bad.txt"));
        QFile::remove(file);
        qint16 no = 0;
        qint16 err = 99;
        bool ok = true;
        if (kind == 0)
            ok = Fnc_OpenSeqFile(file, no, false, qint16(mode), qint16(lock), 0, err);
        else if (kind == 1)
            ok = Fnc_OpenBinaryFile(file, no, false, qint16(mode), qint16(lock), err);
        else
            ok = Fnc_OpenRandomFile(file, no, false, qint16(mode), qint16(lock), 0, err);
        QVERIFY(!ok);
        QCOMPARE(err, qint16(0));
        QCOMPARE(no, qint16(0));
        QCOMPARE(platform::io::FreeFile(0), 1);
        QVERIFY(!QFile::exists(file));
    }

    // The bool argument selects the pool: true gives 256, 257 and so on, false gives 1, 2 and so
    // on. A random open with record length 0 gets DefaultRecordLength. Closing 256 zeroes the
    // variable, and the next upper-pool open reuses 256, so the lowest free number is handed out.
    void pools() {
        qint16 a = 0, b = 0, c = 0, d = 0, err = 0;
        QVERIFY(Fnc_OpenBinaryFile(path(QStringLiteral("p1")), a, true, AccessReadWrite, LockShared, err));
        QVERIFY(Fnc_OpenBinaryFile2(path(QStringLiteral("p2")), b, true, AccessReadWrite, LockShared, err));
        QVERIFY(Fnc_OpenRandomFile(path(QStringLiteral("p3")), c, false, AccessReadWrite, LockShared, 0, err));
        QVERIFY(Fnc_OpenSeqFile(path(QStringLiteral("p4")), d, false, SeqOutput, LockShared, 0, err));
        QCOMPARE(a, qint16(256));
        QCOMPARE(b, qint16(257));
        QCOMPARE(c, qint16(1));
        QCOMPARE(d, qint16(2));
        QCOMPARE(platform::io::recordLength(c), platform::io::DefaultRecordLength);
        QVERIFY(Fnc_CloseFile(a, err));
        QCOMPARE(a, qint16(0));
        qint16 e = 0;
        QVERIFY(Fnc_OpenSeqFile(path(QStringLiteral("p5")), e, true, SeqAppend, LockShared, 512, err));
        QCOMPARE(e, qint16(256));
    }

    void closeZeroChangesNothing() {
        qint16 no = 0;
        qint16 err = 5;
        // Number 0 fails quietly (err 0, variable unchanged), while number 300, which is not open,
        // fails with err 52 and is left as it was.
        QVERIFY(!Fnc_CloseFile(no, err));
        QCOMPARE(no, qint16(0));
        QCOMPARE(err, qint16(0));
        qint16 notOpen = 300;
        QVERIFY(!Fnc_CloseFile(notOpen, err));
        QCOMPARE(notOpen, qint16(300));
        QCOMPARE(err, qint16(52));
    }

    void missingFileForInput() {
        qint16 no = 0;
        qint16 err = 0;
        // A missing file opened for input fails with err 53 and takes no number.
        QVERIFY(!Fnc_OpenSeqFile(path(QStringLiteral("none.txt")), no, true, SeqInput, LockShared, 0, err));
        QCOMPARE(err, qint16(53));
        QCOMPARE(platform::io::FreeFile(1), 256);
    }

    void lockOnlyRandomFiles() {
        qint16 bin = 0, seq = 0, err = 0;
        QVERIFY(Fnc_OpenBinaryFile(path(QStringLiteral("b")), bin, true, AccessReadWrite, LockShared, err));
        QVERIFY(Fnc_OpenSeqFile(path(QStringLiteral("s")), seq, true, SeqOutput, LockShared, 0, err));
        err = 9;
        // Locks apply only to random files: binary, sequential and number 0 all fail, and each
        // resets err from 9 to 0 instead of reporting an error.
        QVERIFY(!Fnc_LockRecord(bin, 1, err));
        QCOMPARE(err, qint16(0));
        QVERIFY(!Fnc_LockRecord(seq, 1, err));
        QCOMPARE(err, qint16(0));
        QVERIFY(!Fnc_LockRecord(0, 1, err));
        QCOMPARE(err, qint16(0));
        QVERIFY(!Fnc_UnlockRecord(bin, 1, err));
        QCOMPARE(err, qint16(0));
    }

    void lockNotOpenNumberRetries() {
        qint16 err = 0;
        QVERIFY(!Fnc_LockRecord(400, 1, err));
        QCOMPARE(err, qint16(52));
        // lastLockAttemptCount reports how many tries the last lock call made; a number that is
        // not open still uses all 7 before it gives err 52.
        QCOMPARE(lastLockAttemptCount(), 7);
    }

    void lockWholeFileAndRecord() {
        const QString file = path(QStringLiteral("whole.vkt"));
        qint16 a = 0, b = 0, err = 0;
        QVERIFY(Fnc_OpenRandomFile(file, a, true, AccessReadWrite, LockShared, 256, err));
        // Two opens of the same file in one process get separate numbers, and their locks conflict
        // with each other, so locks belong to each open.
        QVERIFY(Fnc_OpenRandomFile(file, b, true, AccessReadWrite, LockShared, 256, err));
        // Record 0 stands for the whole file.
        QVERIFY(Fnc_LockRecord(a, 0, err));
        // another open of the file is refused any record while the whole file is locked
        QVERIFY(!Fnc_LockRecord(b, 3, err));
        QCOMPARE(err, qint16(70));
        QVERIFY(Fnc_UnlockRecord(a, 0, err));
        QVERIFY(Fnc_LockRecord(b, 3, err));
        QVERIFY(Fnc_LockRecord(a, 4, err));
        QVERIFY(Fnc_UnlockRecord(b, 3, err));
        // -5 + 9 is 4, the record that a locked above.
        QVERIFY(Fnc_UnlockRecord(a, -5 + 9, err));
    }

    void unlockNotLockedFailsOnce() {
        qint16 a = 0, err = 0;
        QVERIFY(Fnc_OpenRandomFile(path(QStringLiteral("u.vkt")), a, true, AccessReadWrite, LockShared, 256, err));
        // Unlocking a record that was never locked fails with a nonzero err.
        QVERIFY(!Fnc_UnlockRecord(a, 2, err));
        QVERIFY(err != 0);
    }

    void lockHeldByAnotherProcess() {
        const QString file = path(QStringLiteral("held.vkt"));
        // The temporary QFile is destroyed at the end of the statement, which leaves an empty file
        // for the child to open.
        QFile(file).open(QIODevice::WriteOnly);
        // The child locks record 2 of 256-byte records.
        LockHolder holder(file, 2);
        QVERIFY(holder.ok());
        qint16 no = 0, err = 0;
        QVERIFY(Fnc_OpenRandomFile(file, no, true, AccessReadWrite, LockShared, 256, err));
        QVERIFY(!Fnc_LockRecord(no, 2, err));
        QCOMPARE(err, qint16(70));
        // A held record makes the lock fail with err 70 after all 7 attempts; a free record
        // succeeds on the first attempt (count 1).
        QCOMPARE(lastLockAttemptCount(), 7);
        // other records stay free
        QVERIFY(Fnc_LockRecord(no, 3, err));
        QCOMPARE(lastLockAttemptCount(), 1);
        QVERIFY(Fnc_UnlockRecord(no, 3, err));
        // the whole file overlaps the held record
        QVERIFY(!Fnc_LockRecord(no, 0, err));
        QCOMPARE(err, qint16(70));
    }

    void sharingConflictOnOpen() {
        const QString file = path(QStringLiteral("exclusive.vkt"));
        // One 256-byte record of data.
        testsupport::writeBytes(file, QByteArray(256, 'a'));
        qint16 no = 0;
        qint16 err = 0;
        {
            // -1 makes the child hold the file open with Lock Read Write rather than a record
            // lock.
            LockHolder holder(file, -1);
            QVERIFY(holder.ok());
            QVERIFY(!Fnc_OpenRandomFile(file, no, true, AccessReadWrite, LockShared, 256, err));
            QCOMPARE(err, qint16(70));
            QCOMPARE(no, qint16(0));
            err = 0;
            QVERIFY(!Fnc_OpenBinaryFile2(file, no, true, AccessRead, LockShared, err));
            QCOMPARE(err, qint16(70));
            err = 0;
            QVERIFY(!Fnc_OpenSeqFile(file, no, true, SeqInput, LockShared, 0, err));
            QCOMPARE(err, qint16(70));
            QCOMPARE(no, qint16(0));
            // the failed opens left no number taken
            QCOMPARE(platform::io::FreeFile(1), 256);
        }
        // Leaving the block ended the child, so this open succeeds and gets 256, the number the
        // failed opens never took.
        QVERIFY(Fnc_OpenRandomFile(file, no, true, AccessReadWrite, LockShared, 256, err));
        QCOMPARE(err, qint16(0));
        QCOMPARE(no, qint16(256));
    }

    void sharedReadRetriesElevenTimes() {
        const QString file = path(QStringLiteral("shared.vkt"));
        testsupport::writeBytes(file, QByteArray(256 * 3, '\x11'));
        LockHolder holder(file, 2);
        QVERIFY(holder.ok());
        // RetryWaitMs is the pause between retries; 10 ms keeps the 11 retries short.
        state().RetryWaitMs = 10;
        qint16 no = 0, err = 0;
        QVERIFY(Fnc_OpenRandomFile(file, no, true, AccessReadWrite, LockShared, 256, err));
        QByteArray bytes = "untouched";
        // The held record fails after 11 retries, and bytes keeps its earlier contents.
        QVERIFY(!readSharedRecord(no, 2, 240, bytes));
        QCOMPARE(lastSharedRetryCount(), 11);
        QCOMPARE(bytes, QByteArray("untouched"));
        QVERIFY(!writeSharedRecord(no, 2, QByteArray(10, 'x')));
        QCOMPARE(lastSharedRetryCount(), 11);
        // Record 3 is the last full record of the 768-byte file and is read with no retry.
        QVERIFY(readSharedRecord(no, 3, 240, bytes));
        QCOMPARE(lastSharedRetryCount(), 0);
        QCOMPARE(bytes, QByteArray(240, '\x11'));
        // past the end reads as zero bytes
        QVERIFY(readSharedRecord(no, 9, 80, bytes));
        QCOMPARE(bytes, QByteArray(80, '\0'));
        // another error ends at once
        QVERIFY(!readSharedRecord(0, 1, 10, bytes));
        QCOMPARE(lastSharedRetryCount(), 0);
    }

    void readerRetriesElevenTimesPerCall() {
        // a customer whose record and first extension are both held by other processes
        const QString tokui = path(QStringLiteral("TOKUI.VKT"));
        const QString tokui2 = path(QStringLiteral("TOKUI2.VKT"));
        TokuiRecord stored = Fnc_ClearTokuiRecord();
        stored.TokuiCode = QStringLiteral("00042");
        testsupport::writeBytes(tokui, stored.encode());
        testsupport::writeBytes(tokui2, QByteArray(1010, 'x'));
        LockHolder first(tokui, 1, TokuiRecord::DiskSize);
        LockHolder second(tokui2, 1, MasterExRecord::DiskSize);
        QVERIFY(first.ok() && second.ok());
        qint16 no = 0, err = 0;
        QVERIFY(Fnc_OpenRandomFile(tokui, no, true, AccessRead, LockShared, TokuiRecord::DiskSize, err));
        // The reader finds its files through FileNoTable, so each number is stored under its slot
        // before the call.
        state().FileNoTable[TokuiSlot] = no;
        QVERIFY(Fnc_OpenRandomFile(tokui2, no, true, AccessRead, LockShared, MasterExRecord::DiskSize, err));
        state().FileNoTable[Tokui2Slot] = no;
        state().RetryWaitMs = 1;
        // the customer record comes free after 5 retries; its extension stays held
        int waits = 0;
        bool released = false;
        // beforeRetryWait is called before each pause; on the 5th it frees the first record, so
        // that read succeeds and the remaining retries go to the extension.
        state().beforeRetryWait = [&] {
            if (++waits == 5)
                released = first.release();
        };
        TokuiRecord t;
        MasterExRecord e;
        QVERIFY(!Fnc_ReadTokuisaki(1, t, e));
        state().beforeRetryWait = nullptr;
        QVERIFY(released);
        // The decoded code comes back padded with spaces to 10 characters.
        QCOMPARE(t.TokuiCode, QStringLiteral("00042     "));
        // 11 retries for the whole call, not 11 more for the second record
        QCOMPARE(waits, 11);
        QCOMPARE(lastSharedRetryCount(), 11);
        // The extension that could not be read is left as all zero bytes.
        QCOMPARE(e.encode(), QByteArray(MasterExRecord::DiskSize, '\0'));
    }

    void kanriRecordUnderAnotherProcessLock() {
        const QString file = path(QStringLiteral("KANRI.VKT"));
        QFile::remove(file);
        // openKanriFile opens the file and puts its number under KanriSlot, where the Kanri read
        // and write functions look for it.
        QVERIFY(openKanriFile(file, KanriSlot));
        KanriRecord rec = Fnc_ClearKanriRecord();
        rec.KanriValue[0] = 42;
        QVERIFY(Fnc_WriteKanriRecord(5, rec, 0));
        KanriRecord back;
        QVERIFY(Fnc_ReadKanriRecord(5, back, 0));
        QCOMPARE(back.KanriValue[0], 42);
        {
            // The child locks record 5 with the default 256-byte record length, the same slot size
            // the Kanri file uses.
            LockHolder holder(file, 5);
            QVERIFY(holder.ok());
            // the locked write writes nothing and says so
            rec.KanriValue[0] = 7;
            QVERIFY(!Fnc_WriteKanriRecord(5, rec, 0));
            QCOMPARE(lastLockAttemptCount(), 7);
            back.KanriValue[0] = 99;
            QVERIFY(!Fnc_ReadKanriRecord(5, back, 0));
            // A failed read still clears the field (99 becomes 0) rather than keeping the caller's
            // value.
            QCOMPARE(back.KanriValue[0], 0);
        }
        QVERIFY(Fnc_ReadKanriRecord(5, back, 0));
        // After the holder exits the earlier 42 is still there, so the refused write changed
        // nothing.
        QCOMPARE(back.KanriValue[0], 42);
        // the record fills 240 bytes of its 256-byte slot
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Records 1 to 4 take 256 bytes each and record 5 adds 240, so the file is 4*256+240 =
        // 1264 bytes.
        QCOMPARE(f.size(), qint64(4 * 256 + 240));
    }

    void windowsFormPath() {
        const QString file = path(QStringLiteral("win.txt"));
        qint16 no = 0, err = 0;
        // For example "/tmp/x/win.txt" becomes "C:\tmp\x\win.txt", and the spaces added below it
        // must be trimmed before the path is mapped back.
        const QString windows = QStringLiteral("C:") + QString(file).replace(u'/', u'\\');
        QVERIFY(Fnc_OpenSeqFile(QStringLiteral(" ") + windows + QStringLiteral(" "), no, true, SeqOutput, LockShared, 0,
                                err));
        QVERIFY(Fnc_CloseFile(no, err));
        QVERIFY(QFile::exists(file));
    }

    void tempFolder() {
        QString folder;
        qint32 len = 0;
        qint16 err = 0;
        {
            // With TMPDIR set, the folder is that directory with one '/' added; EnvGuard restores
            // the variable when the block ends.
            testsupport::EnvGuard tmp("TMPDIR", dir_.path().toLocal8Bit());
            QVERIFY(Fnc_GetTempFolder(folder, len, err));
            QCOMPARE(folder, dir_.path() + u'/');
        }
        QVERIFY(Fnc_GetTempFolder(folder, len, err));
        QVERIFY(folder.endsWith(u'/'));
        QVERIFY(!folder.contains(QChar(u'\0')));
        // len is the length of the returned folder, with no NUL padding left in it.
        QCOMPARE(len, qint32(folder.size()));
        QString out;
        // Every "|" is removed, including both characters of the doubled one.
        QVERIFY(Fnc_DelChar(QStringLiteral("a|b||c"), QStringLiteral("|"), out));
        QCOMPARE(out, QStringLiteral("abc"));
    }
};

int main(int argc, char** argv) {
    // Child modes are chosen by the exact argument count and flag and run without a
    // QCoreApplication; any other command line runs the tests.
    if (argc == 5 && std::strcmp(argv[1], "--hold-lock") == 0)
        return holdLock(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 3 && std::strcmp(argv[1], "--hold-share") == 0)
        return holdShare(argv[2]);
    QCoreApplication app(argc, argv);
    TestFileAccess test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_file_access.moc"

// What a write reported as done has handed to the disk: the syncs of a file number's close, of a whole-file rewrite
// and of a folder made, seen through this executable's own fsync, which counts each call by what it syncs and then
// syncs, or fails as a disk would for the path the test names.

#include "platform/fs/file_ops.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"
#include "platform/io/atomic_file.h"
#include "platform/io/files.h"
#include "support/test_support.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int fileSyncs = 0;
int folderSyncs = 0;
QByteArray failing; // the sync of this path fails

QByteArray pathOf(int fd) {
    char path[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), path, sizeof path);
    return n > 0 ? QByteArray(path, n) : QByteArray();
}

} // namespace

// The program's calls resolve to this definition, linked into the executable before the C library.
extern "C" int fsync(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        (S_ISDIR(st.st_mode) ? folderSyncs : fileSyncs)++;
    if (!failing.isEmpty() && pathOf(fd) == failing) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_fsync, fd));
}

namespace fs = platform::fs;
namespace io = platform::io;

class TestIoSync : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private slots:
    void init() {
        fileSyncs = 0;
        folderSyncs = 0;
        failing.clear();
    }

    // A file written through a number is synced when it is closed; one only read is not.
    void closeSyncsWhatWasWritten() {
        const int n = io::FreeFile();
        io::Open(path("numbered.txt"), io::OpenMode::Output, n);
        io::Print(n, QStringLiteral("line"));
        QCOMPARE(fileSyncs, 0);
        io::Close(n);
        QCOMPARE(fileSyncs, 1);

        io::Open(path("numbered.txt"), io::OpenMode::Input, n);
        QCOMPARE(io::LineInput(n), QStringLiteral("line"));
        io::Close(n);
        QCOMPARE(fileSyncs, 1);
    }

    // A whole-file rewrite syncs the new file before the rename and the folder after it.
    void rewriteSyncsFileAndFolder() {
        io::writeFileAtomically(path("whole.bin"), QByteArray("new"));
        QVERIFY(fileSyncs >= 1);
        QVERIFY(folderSyncs >= 1);
        const int files = fileSyncs;
        const int folders = folderSyncs;
        io::writeFileSetAtomically({{path("a.bin"), "a"}, {path("b.bin"), "b"}});
        QVERIFY(fileSyncs >= files + 2);
        QVERIFY(folderSyncs > folders);
    }

    // A file that an open makes has its name synced when it is closed, written or not; one that was there already
    // costs no folder sync.
    void closeSyncsTheNameOfAFileMade() {
        const int n = io::FreeFile();
        io::Open(path("made.bin"), io::OpenMode::Binary, n);
        io::Close(n);
        QCOMPARE(fileSyncs, 0);
        QCOMPARE(folderSyncs, 1);
        io::Open(path("made.bin"), io::OpenMode::Binary, n);
        io::Put(n, 1, QByteArray("x"));
        io::Close(n);
        QCOMPARE(fileSyncs, 1);
        QCOMPARE(folderSyncs, 1);
    }

    // A folder made is synced into its parent: each of the folders made on the way, once.
    void foldersMadeAreSyncedIntoTheirParents() {
        QVERIFY(platform::fs::createFolder(path("one")));
        QCOMPARE(folderSyncs, 1);
        QCOMPARE(platform::fs::makeFolder(path("two/three/four")), platform::fs::MakeFolderResult::Created);
        QCOMPARE(folderSyncs, 4);
        QVERIFY(!platform::fs::createFolder(path("one")));
        QCOMPARE(folderSyncs, 4);
    }

    // A sync that fails is a write that failed: the close, the rewrite and the folder made say so, and the cause is
    // kept for the message of a caller that only learns that a save failed.
    void failedSyncsFail() {
        failing = QFile::encodeName(dir_.path());
        QVERIFY(!platform::fs::createFolder(path("unsynced")));
        QCOMPARE(errno, EIO);
        QVERIFY(QFileInfo(path("unsynced")).isDir());
        QCOMPARE(platform::fs::makeFolder(path("unsynced2/deeper")), platform::fs::MakeFolderResult::Refused);

        const int n = io::FreeFile();
        io::Open(path("made2.bin"), io::OpenMode::Binary, n);
        QCOMPARE(testsupport::errorOf([n] { io::Close(n); }), int(io::ErrDeviceIo));
        QVERIFY(!io::isOpen(n));

        fs::clearSystemFault();
        QCOMPARE(testsupport::errorOf([this] { io::writeFileAtomically(path("whole2.bin"), "new"); }),
                 int(io::ErrDeviceIo));
        QCOMPARE(fs::lastSystemFaultOr(QString()).error, EIO);
        QCOMPARE(fs::lastSystemFaultOr(QString()).path, path("whole2.bin"));
        failing.clear();
        fs::clearSystemFault();
        QCOMPARE(fs::lastSystemFaultOr(QString()).error, 0);
    }
};

QTEST_GUILESS_MAIN(TestIoSync)
#include "test_io_sync.moc"

// What a write reported as done has handed to the disk: the syncs of a file number's close and of a whole-file
// rewrite, seen through this executable's own fsync, which counts each call by what it syncs and then syncs.

#include "platform/io/atomic_file.h"
#include "platform/io/files.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int fileSyncs = 0;
int folderSyncs = 0;

} // namespace

// The program's calls resolve to this definition, linked into the executable before the C library.
extern "C" int fsync(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        (S_ISDIR(st.st_mode) ? folderSyncs : fileSyncs)++;
    return int(::syscall(SYS_fsync, fd));
}

namespace io = platform::io;

class TestIoSync : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private slots:
    void init() {
        fileSyncs = 0;
        folderSyncs = 0;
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
};

QTEST_GUILESS_MAIN(TestIoSync)
#include "test_io_sync.moc"

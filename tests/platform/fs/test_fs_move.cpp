// Moving files between folders that other users may write to: only regular files move, a link is never followed
// at either end, the entry moved is the file checked however fast another user swaps a link in, a copy never carries
// a set-id bit, takes no more permission than the umask lets a new file have, keeps holes as holes and needs room
// for its data first, and the date folders are never entered through a link.
#include "platform/fs/file_move.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "platform/text/cp932.h"
#include "support/private_mounts.h"
#include "support/swap_loop.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = platform::fs;
using fs::MoveResult;
using fs::OpenFolder;
using testsupport::readBytes;
using testsupport::writeBytes;

Q_DECLARE_METATYPE(fs::MoveResult)

namespace {

// Another user of the machine, as the owner of the files that user leaves in a shared folder.
constexpr uid_t kStranger = 4242;
// The other user who swaps entries of the shared folder, and the group the folder is shared with.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

struct stat statOf(const QString& path) {
    struct stat st {};
    ::lstat(bytesOf(path).constData(), &st);
    return st;
}

// The entries of a folder that are links.
QStringList linksIn(const QString& folder) {
    QStringList links;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (S_ISLNK(statOf(folder + '/' + name).st_mode))
            links << name;
    }
    return links;
}

// A sparse file of `size` bytes with data only in the blocks at the offsets.
void writeSparse(const QString& path, qint64 size, const QList<qint64>& dataAt, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
    for (const qint64 at : dataAt) {
        QVERIFY(file.seek(at));
        QCOMPARE(file.write(data), data.size());
    }
}

// Sets the process's umask for as long as it lives.
class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask)
        : old_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(old_); }
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

private:
    mode_t old_;
};

} // namespace

class TestFsMove : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QTemporaryDir> other_; // on another file system, when the machine has one

    QString path(const QString& name) const { return dir_->filePath(name); }

    // The archive folder: in the same file system as the incoming folder, or on another one (a copy then).
    QString archive(bool otherFileSystem) {
        if (!otherFileSystem) {
            QDir(dir_->path()).mkpath(QStringLiteral("archive"));
            return path(QStringLiteral("archive"));
        }
        if (!other_) {
            other_ = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/fs-move-XXXXXX"));
            if (!other_->isValid() || statOf(other_->path()).st_dev == statOf(dir_->path()).st_dev)
                other_.reset();
        }
        return other_ ? other_->path() : QString();
    }

    static void addFileSystems() {
        QTest::addColumn<bool>("otherFileSystem");
        QTest::newRow("one file system") << false;
        QTest::newRow("another file system") << true;
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("in")));
        other_.reset();
    }
    // Names that are no UTF-8 are beyond the temporary folder's own clean-up.
    void cleanup() {
        testsupport::removeTree(bytesOf(dir_->path()));
        if (other_)
            testsupport::removeTree(bytesOf(other_->path()));
    }

    // Within one file system the move is a rename: the same file, with its owner and mode, and nothing left.
    // Across file systems the copy is this user's own file with the contents, the time and the permission bits.
    void moveKeepsTheFile_data() { addFileSystems(); }
    void moveKeepsTheFile() {
        QFETCH(bool, otherFileSystem);
        const QString to = archive(otherFileSystem);
        if (to.isEmpty())
            QSKIP("no second file system here");
        writeBytes(path("in/orders.csv"), "a,b\r\n");
        QVERIFY(::chmod(bytesOf(path("in/orders.csv")).constData(), 0640) == 0);
        const struct stat before = statOf(path("in/orders.csv"));

        const OpenFolder from = OpenFolder::open(path("in"));
        const OpenFolder into = OpenFolder::open(to);
        QCOMPARE(fs::moveFile(from, "orders.csv", into), MoveResult::Moved);

        const struct stat after = statOf(to + "/orders.csv");
        QCOMPARE(readBytes(to + "/orders.csv"), QByteArray("a,b\r\n"));
        QVERIFY(!QFile::exists(path("in/orders.csv")));
        QCOMPARE(after.st_mode & 07777, mode_t(0640));
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(after.st_ino == before.st_ino, !otherFileSystem);
        QCOMPARE(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"orders.csv"});
    }

    // Another user's program with the set-user-ID bit: a rename leaves it that user's (it runs as them, as it
    // always could); a copy is this user's and so never gets a set-id or sticky bit.
    void setIdBitsNeverReachACopy_data() { addFileSystems(); }
    void setIdBitsNeverReachACopy() {
        QFETCH(bool, otherFileSystem);
        if (::geteuid() != 0)
            QSKIP("making another user's file needs the superuser");
        const QString to = archive(otherFileSystem);
        if (to.isEmpty())
            QSKIP("no second file system here");
        writeBytes(path("in/orders.csv"), "#!/bin/sh\nid\n");
        QVERIFY(::chown(bytesOf(path("in/orders.csv")).constData(), kStranger, kStranger) == 0);
        QVERIFY(::chmod(bytesOf(path("in/orders.csv")).constData(), 07755) == 0);

        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "orders.csv", OpenFolder::open(to)), MoveResult::Moved);
        const struct stat moved = statOf(to + "/orders.csv");
        QVERIFY(S_ISREG(moved.st_mode));
        if (otherFileSystem) {
            QCOMPARE(moved.st_uid, ::geteuid());
            QCOMPARE(moved.st_mode & 07777, mode_t(0755));
        } else {
            QCOMPARE(moved.st_uid, kStranger);
        }
        // Never this user's program with a set-id bit.
        QVERIFY(moved.st_uid != ::geteuid() || (moved.st_mode & 07000) == 0);
    }

    // A link that another user put at the destination stays as it is, and is never written through: the moved file
    // takes the next free name beside it.
    void linkAtTheDestinationStays_data() { addFileSystems(); }
    void linkAtTheDestinationStays() {
        QFETCH(bool, otherFileSystem);
        const QString to = archive(otherFileSystem);
        if (to.isEmpty())
            QSKIP("no second file system here");
        writeBytes(path("bashrc"), "the user's own settings\n");
        writeBytes(path("in/orders.csv"), "another user's text\n");
        QVERIFY(QFile::link(path("bashrc"), to + "/orders.csv"));

        QByteArray placed;
        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "orders.csv", OpenFolder::open(to), &placed),
                 MoveResult::Moved);
        QCOMPARE(placed, QByteArray("orders.1.csv"));
        QCOMPARE(readBytes(path("bashrc")), QByteArray("the user's own settings\n"));
        QVERIFY(S_ISLNK(statOf(to + "/orders.csv").st_mode));
        QVERIFY(S_ISREG(statOf(to + "/orders.1.csv").st_mode));
        QCOMPARE(readBytes(to + "/orders.1.csv"), QByteArray("another user's text\n"));
    }

    // Nothing in the destination is replaced: a file of the name (one that may not be written too), a folder of the
    // name and the names taken after it keep what they hold, and the moved file takes the first free name, the
    // number before its ending ("a.1.csv", "a.2.csv", ...) as the README's nightly script names them.
    void takenNamesAreKept_data() { addFileSystems(); }
    void takenNamesAreKept() {
        QFETCH(bool, otherFileSystem);
        const QString to = archive(otherFileSystem);
        if (to.isEmpty())
            QSKIP("no second file system here");
        writeBytes(to + "/a.csv", "archived a");
        QVERIFY(QFile::setPermissions(to + "/a.csv", QFile::ReadOwner));
        writeBytes(to + "/a.1.csv", "archived a.1");
        QVERIFY(QDir().mkdir(to + "/a.2.csv"));
        writeBytes(path("in/a.csv"), "today's a");
        QByteArray placed;
        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "a.csv", OpenFolder::open(to), &placed), MoveResult::Moved);
        QCOMPARE(placed, QByteArray("a.3.csv"));
        QCOMPARE(readBytes(to + "/a.csv"), QByteArray("archived a"));
        QCOMPARE(readBytes(to + "/a.1.csv"), QByteArray("archived a.1"));
        QVERIFY(QFileInfo(to + "/a.2.csv").isDir());
        QCOMPARE(readBytes(to + "/a.3.csv"), QByteArray("today's a"));
        QVERIFY(!QFile::exists(path("in/a.csv")));
        // Nothing hidden is left beside them.
        QCOMPARE(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{"a.1.csv", "a.2.csv", "a.3.csv", "a.csv"}));

        // A free name is the file's own when nothing stands at it.
        writeBytes(path("in/b.csv"), "b");
        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "b.csv", OpenFolder::open(to), &placed), MoveResult::Moved);
        QCOMPARE(placed, QByteArray("b.csv"));
    }

    // A same-name move keeps the ending, so that a program that opens files by their ending (a spreadsheet, the
    // desktop's file manager) still takes the moved file for what it is. A name without an ending, or whose only dot
    // starts it, takes the number at its end.
    void freeNamesKeepTheEnding_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("n");
        QTest::addColumn<QByteArray>("candidate");
        QTest::newRow("own name") << QByteArray("orders.csv") << 0 << QByteArray("orders.csv");
        QTest::newRow("first") << QByteArray("orders.csv") << 1 << QByteArray("orders.1.csv");
        QTest::newRow("second") << QByteArray("orders.csv") << 2 << QByteArray("orders.2.csv");
        QTest::newRow("last") << QByteArray("orders.csv") << 9999 << QByteArray("orders.9999.csv");
        QTest::newRow("two dots") << QByteArray("orders.2024.txt") << 1 << QByteArray("orders.2024.1.txt");
        QTest::newRow("a last dot") << QByteArray("orders.") << 1 << QByteArray("orders.1.");
        QTest::newRow("no ending") << QByteArray("orders") << 1 << QByteArray("orders.1");
        QTest::newRow("only a first dot") << QByteArray(".x") << 1 << QByteArray(".x.1");
        QTest::newRow("a first dot and an ending") << QByteArray(".x.csv") << 1 << QByteArray(".x.1.csv");
        QTest::newRow("Shift-JIS name") << platform::text::toCp932(QStringLiteral("受注.csv")) << 1
                                        << platform::text::toCp932(QStringLiteral("受注.1.csv"));
    }
    void freeNamesKeepTheEnding() {
        QFETCH(QByteArray, name);
        QFETCH(int, n);
        QFETCH(QByteArray, candidate);
        QCOMPARE(fs::freeNameCandidate(name, n), candidate);
    }

    void movedFileStillOpensAsCsv() {
        const QString to = archive(false);
        writeBytes(to + "/orders.csv", "yesterday\r\n");
        writeBytes(path("in/orders.csv"), "today\r\n");
        QByteArray placed;
        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "orders.csv", OpenFolder::open(to), &placed),
                 MoveResult::Moved);
        QCOMPARE(placed, QByteArray("orders.1.csv"));
        const QMimeType type =
            QMimeDatabase().mimeTypeForFile(to + u'/' + QString::fromUtf8(placed), QMimeDatabase::MatchExtension);
        QCOMPARE(type.name(), QStringLiteral("text/csv"));
        QCOMPARE(readBytes(to + "/orders.1.csv"), QByteArray("today\r\n"));
    }

    // At the source only a regular file moves, decided without following a link: a link to a private file stays
    // where it is and nothing of the private file reaches the destination.
    void onlyRegularFilesMove_data() {
        QTest::addColumn<bool>("otherFileSystem");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<fs::MoveResult>("result");
        for (const bool other : {false, true}) {
            const char* where = other ? " (another file system)" : "";
            QTest::addRow("link to a file%s", where) << other << "link" << MoveResult::Link;
            QTest::addRow("dangling link%s", where) << other << "dangling" << MoveResult::Link;
            QTest::addRow("pipe%s", where) << other << "fifo" << MoveResult::NotRegularFile;
            QTest::addRow("folder%s", where) << other << "folder" << MoveResult::NotRegularFile;
            QTest::addRow("nothing%s", where) << other << "missing" << MoveResult::Missing;
        }
    }
    void onlyRegularFilesMove() {
        QFETCH(bool, otherFileSystem);
        QFETCH(QString, kind);
        QFETCH(fs::MoveResult, result);
        const QString to = archive(otherFileSystem);
        if (to.isEmpty())
            QSKIP("no second file system here");
        writeBytes(path("private.txt"), "private");
        const QString entry = path("in/zz.csv");
        if (kind == "link")
            QVERIFY(QFile::link(path("private.txt"), entry));
        else if (kind == "dangling")
            QVERIFY(QFile::link(path("nowhere"), entry));
        else if (kind == "fifo")
            QVERIFY(::mkfifo(bytesOf(entry).constData(), 0600) == 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(entry));

        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "zz.csv", OpenFolder::open(to)), result);
        QCOMPARE(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(readBytes(path("private.txt")), QByteArray("private"));
        if (kind != "missing")
            QVERIFY(testsupport::rawExists(bytesOf(entry)));
    }

    // The destination holding the file itself (a hard link) is the same file: nothing is moved.
    void destinationHoldsTheFile() {
        const QString to = archive(false);
        writeBytes(path("in/b.csv"), "b");
        QVERIFY(::link(bytesOf(path("in/b.csv")).constData(), bytesOf(to + "/b.csv").constData()) == 0);
        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "b.csv", OpenFolder::open(to)), MoveResult::SameFile);
        QCOMPARE(readBytes(path("in/b.csv")), QByteArray("b"));
        QCOMPARE(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"b.csv"});
    }

    // Another user swaps their data file and their link to this user's private file in the shared incoming folder
    // while the files are moved, hundreds of times: only the data file ever moves, no link lands in the archive, and
    // the private file is never moved or copied. (The data file moved is put back for the next try.)
    void swappedLinkNeverMoves_data() { addFileSystems(); }
    void swappedLinkNeverMoves() {
        QFETCH(bool, otherFileSystem);
        if (::geteuid() != 0)
            QSKIP("another user's swaps need the superuser");
        const QString to = archive(otherFileSystem);
        if (to.isEmpty())
            QSKIP("no second file system here");
        const QString in = path("in");
        QVERIFY(::chown(bytesOf(in).constData(), 0, kNoGroup) == 0 && ::chmod(bytesOf(in).constData(), 0775) == 0);
        QVERIFY(QDir().mkdir(path("private")) && ::chmod(bytesOf(path("private")).constData(), 0700) == 0);
        const QByteArray secret = "the clerk's customers\n";
        writeBytes(path("private/customers.csv"), secret);
        QVERIFY(::chmod(bytesOf(path("private/customers.csv")).constData(), 0600) == 0);
        const ino_t secretInode = statOf(path("private/customers.csv")).st_ino;
        const QByteArray orders = "orders of the day\n";
        const auto putOrders = [&] {
            writeBytes(in + "/orders.csv", orders);
            QVERIFY(::chown(bytesOf(in + "/orders.csv").constData(), kNobody, kNoGroup) == 0);
        };
        putOrders();
        QVERIFY(QFile::link(path("private/customers.csv"), in + "/swap.csv"));
        QVERIFY(::lchown(bytesOf(in + "/swap.csv").constData(), kNobody, kNoGroup) == 0);

        testsupport::SwapLoop loop(in, "orders.csv", "swap.csv", kNobody, kNoGroup);
        QVERIFY(loop.ok());
        const OpenFolder from = OpenFolder::open(in);
        const OpenFolder into = OpenFolder::open(to);
        int moved = 0;
        int refused = 0;
        QElapsedTimer time;
        time.start();
        for (int i = 0; i < 300 && time.elapsed() < 60000; ++i) {
            loop.awaitNextSwap();
            const MoveResult result = fs::moveFile(from, "orders.csv", into);
            QVERIFY2(linksIn(to).isEmpty(), qPrintable(QString::number(i)));
            QCOMPARE(readBytes(path("private/customers.csv")), secret);
            QCOMPARE(statOf(path("private/customers.csv")).st_ino, secretInode);
            if (result == MoveResult::Moved) {
                ++moved;
                QCOMPARE(readBytes(to + "/orders.csv"), orders);
                QVERIFY(QFile::remove(to + "/orders.csv"));
                putOrders();
            } else if (result == MoveResult::SourceKept) {
                // Copied, but the link was swapped in before the source could go: the copy is of the data file,
                // and only that file goes, never the link at its name.
                QVERIFY(otherFileSystem);
                QCOMPARE(readBytes(to + "/orders.csv"), orders);
                QVERIFY(QFile::remove(to + "/orders.csv"));
            } else {
                QCOMPARE(result, MoveResult::Link);
                ++refused;
            }
            QCOMPARE(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                     QStringList());
        }
        QVERIFY(loop.swaps() > 0);
        QVERIFY(moved > 0);
        qInfo("%d moved, %d refused as links, %ld swaps", moved, refused, loop.swaps());
    }

    // Across file systems the holes of a sparse file stay holes: the copy takes no more blocks than the source.
    void holesStayHoles() {
        const QString to = archive(true);
        if (to.isEmpty())
            QSKIP("no second file system here");
        const QByteArray data(4096, 'd');
        writeSparse(path("in/sparse.dat"), 64 << 20, {0, 32 << 20, (64 << 20) - 4096}, data);
        const struct stat before = statOf(path("in/sparse.dat"));
        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "sparse.dat", OpenFolder::open(to)), MoveResult::Moved);
        const struct stat after = statOf(to + "/sparse.dat");
        QCOMPARE(after.st_size, before.st_size);
        QVERIFY2(after.st_blocks <= before.st_blocks,
                 qPrintable(QStringLiteral("%1 > %2 blocks").arg(after.st_blocks).arg(before.st_blocks)));
        QFile copy(to + "/sparse.dat");
        QVERIFY(copy.open(QIODevice::ReadOnly));
        for (const qint64 at : {qint64(0), qint64(32 << 20), qint64((64 << 20) - 4096)}) {
            QVERIFY(copy.seek(at));
            QCOMPARE(copy.read(4096), data);
        }
        QVERIFY(copy.seek(4096));
        QCOMPARE(copy.read(4096), QByteArray(4096, '\0'));
    }

    // The destination must have room for the file's data before the copy starts: a file of more data than that is
    // refused and nothing is left behind; a sparse file larger than the disk, with little data, moves.
    void copyNeedsRoomForItsData() {
        const QString to = path("small");
        QVERIFY(QDir().mkdir(to));
        if (!testsupport::mountSmallDisk(to, 1 << 20))
            QSKIP("a small disk of the test's own needs the superuser");
        writeSparse(path("in/big.dat"), 2 << 20, {0, 1 << 20}, QByteArray(1 << 20, 'b'));
        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "big.dat", OpenFolder::open(to)), MoveResult::NoSpace);
        QCOMPARE(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(statOf(path("in/big.dat")).st_size, off_t(2 << 20));

        writeSparse(path("in/sparse.dat"), 16 << 20, {8 << 20}, QByteArray(64 << 10, 's'));
        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "sparse.dat", OpenFolder::open(to)), MoveResult::Moved);
        QCOMPARE(statOf(to + "/sparse.dat").st_size, off_t(16 << 20));
        testsupport::unmountDisk(to);
    }

    // Across file systems the copy is this user's new file: the source's permission bits less the umask.
    void copyTakesTheUmask_data() {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("sourceMode");
        QTest::addColumn<int>("copyMode");
        QTest::newRow("0666 under 077") << 077 << 0666 << 0600;
        QTest::newRow("0666 under 022") << 022 << 0666 << 0644;
        QTest::newRow("0640 under 027") << 027 << 0640 << 0640;
        QTest::newRow("0777 under 002") << 002 << 0777 << 0775;
    }
    void copyTakesTheUmask() {
        QFETCH(int, umask);
        QFETCH(int, sourceMode);
        QFETCH(int, copyMode);
        const QString to = archive(true);
        if (to.isEmpty())
            QSKIP("no second file system here");
        writeBytes(path("in/orders.csv"), "a,b\r\n");
        QVERIFY(::chmod(bytesOf(path("in/orders.csv")).constData(), mode_t(sourceMode)) == 0);
        const UmaskGuard mask{mode_t(umask)};
        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "orders.csv", OpenFolder::open(to)), MoveResult::Moved);
        QCOMPARE(statOf(to + "/orders.csv").st_mode & 07777, mode_t(copyMode));
    }

    // A Shift-JIS name moves under its own bytes.
    void shiftJisNameMoves() {
        const QString to = archive(false);
        const QByteArray sjis = platform::text::toCp932(QStringLiteral("受注.csv"));
        QVERIFY(testsupport::writeRaw(bytesOf(path("in")) + '/' + sjis, "x"));
        const QString listed = fs::listFolder(path("in")).first().name;
        const QByteArray name = fs::entryNameBytes(path("in"), listed);
        QCOMPARE(name, sjis);
        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), name, OpenFolder::open(to)), MoveResult::Moved);
        QVERIFY(testsupport::rawExists(bytesOf(to) + '/' + sjis));
    }

    // Date folders are made, or entered when they are folders; a link or a file at the name is refused and
    // nothing is made through the link.
    void enterMakesFoldersButNeverFollowsLinks() {
        const OpenFolder base = OpenFolder::open(path("in"));
        QVERIFY(base.isOpen());
        OpenFolder::EnterResult result = OpenFolder::EnterResult::Refused;

        OpenFolder month = base.enter("201402", result);
        QCOMPARE(result, OpenFolder::EnterResult::Entered);
        QVERIFY(month.isOpen());
        QVERIFY(QFileInfo(path("in/201402")).isDir());
        QVERIFY(base.enter("201402", result).isOpen()); // there already
        QCOMPARE(result, OpenFolder::EnterResult::Entered);

        QVERIFY(QDir().mkdir(path("elsewhere")));
        QVERIFY(QFile::link(path("elsewhere"), path("in/201402/20140228")));
        QVERIFY(!month.enter("20140228", result).isOpen());
        QCOMPARE(result, OpenFolder::EnterResult::IsLink);
        QVERIFY(QDir(path("elsewhere")).isEmpty());

        writeBytes(path("in/201402/20140301"), "a file");
        QVERIFY(!month.enter("20140301", result).isOpen());
        QCOMPARE(result, OpenFolder::EnterResult::NotFolder);

        const OpenFolder day = month.enter("20140302", result);
        QVERIFY(day.isOpen());
        QVERIFY(!day.isSameFolder(month));
        QVERIFY(OpenFolder::open(path("in/201402/20140302")).isSameFolder(day));
        QVERIFY(!base.enter("..", result).isOpen());
        QVERIFY(!base.enter("a/b", result).isOpen());
    }

    // The general copy gives the copy the permission bits only.
    void copyFileDropsSetIdBits() {
        writeBytes(path("in/tool"), "#!/bin/sh\n");
        QVERIFY(::chmod(bytesOf(path("in/tool")).constData(), 06755) == 0);
        QVERIFY(fs::copyFile(path("in/tool"), path("copy"), true));
        QCOMPARE(statOf(path("copy")).st_mode & 07777, mode_t(0755));
    }
};

int main(int argc, char** argv) {
    // Before any thread starts.
    testsupport::enterPrivateMounts();
    QCoreApplication app(argc, argv);
    TestFsMove test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_fs_move.moc"

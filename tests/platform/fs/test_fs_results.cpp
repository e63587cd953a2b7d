// The file layer's functions that return their fault with their result: the held folder's look (found as held,
// exchanged, changed, a link refused on the way), the private copy and its removal, the read of an open file to its
// end, the walks to a folder or a file (a link refused on the way, a held folder exchanged), the folders made, entered
// and synced, the move of a file and the folder of its records, and the faults the write and open errors carry; each
// fault names its place and the system's error whatever the process-wide last fault holds, and a step that failed for
// no fault of a place returns none. And the one order of file lists, the same for a folder's listing and for a list of
// names given in any order.
#include "platform/fs/fd.h"
#include "platform/fs/file_move.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folder_hold.h"
#include "platform/fs/move_journal.h"
#include "platform/fs/move_journal_folder.h"
#include "platform/fs/name_order.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/read_to_end.h"
#include "platform/fs/system_fault.h"
#include "platform/instance/private_copy.h"
#include "platform/instance/single_instance.h"
#include "platform/io/atomic_file.h"
#include "platform/io/file_failure.h"
#include "platform/io/files.h"
#include "support/fail_sync.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = platform::fs;
namespace io = platform::io;

using namespace Qt::StringLiterals;

namespace {

// The fault a call raised, as its error carries it; a fault about "<none>" where it raised none, or one that carries
// none.
fs::SystemFault raisedFault(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return io::systemFaultOf(e).value_or(fs::SystemFault{u"<carries none>"_s, 0});
    }
    return {u"<none>"_s, 0};
}

} // namespace
using testsupport::EnvGuard;
using testsupport::readBytes;
using testsupport::writeBytes;

class TestFsResults : public QObject {
    Q_OBJECT

    QTemporaryDir* dir_ = nullptr;

    QString path(const QString& name) const { return dir_->filePath(name); }

private slots:
    void init() {
        dir_ = new QTemporaryDir;
        QVERIFY(dir_->isValid());
        // A fault some earlier call noted: the returned faults never come from it.
        fs::noteSystemFault(EIO, u"/elsewhere"_s);
    }
    void cleanup() {
        fs::clearSystemFault();
        delete dir_;
    }

    void heldFolderUnchangedIsFound() {
        QVERIFY(QDir().mkpath(path(u"DATA"_s)));
        const fs::FolderHold held(path(u"DATA"_s));
        QVERIFY(held.isHeld());
        QVERIFY(bool(held.foundAsHeld()));
    }

    // What was done to the folder after its hold, and the fault the look returns: the folder exchanged for another,
    // or a file made in it.
    void heldFolderNotFound_data() {
        QTest::addColumn<bool>("exchanged");
        QTest::newRow("exchanged for another folder") << true;
        QTest::newRow("changed since the hold") << false;
    }
    void heldFolderNotFound() {
        QFETCH(bool, exchanged);
        const QString data = path(u"DATA"_s);
        QVERIFY(QDir().mkpath(data));
        const fs::FolderHold held(data);
        QVERIFY(held.isHeld());
        if (exchanged) {
            QVERIFY(QDir().rename(data, path(u"DATA.old"_s)));
            QVERIFY(QDir().mkpath(data));
        } else {
            writeBytes(data + u"/new.csv"_s, "x");
        }
        const fs::Result<> found = held.foundAsHeld();
        QVERIFY(!found);
        QCOMPARE(found.fault().path, held.path());
        QCOMPARE(found.fault().error, int(fs::FolderReplaced));
    }

    // A folder on the way exchanged for a link in a folder that others may write: the link is not followed, and the
    // fault names it.
    void heldFolderBehindALink() {
        const QString shared = path(u"shared"_s);
        QVERIFY(QDir().mkpath(shared + u"/A/DATA"_s));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0777) == 0);
        const QString data = shared + u"/A/DATA"_s;
        const fs::FolderHold held(data);
        QVERIFY(held.isHeld());
        QVERIFY(QDir().rename(shared + u"/A"_s, shared + u"/A.old"_s));
        QVERIFY(QFile::link(shared + u"/A.old"_s, shared + u"/A"_s));
        const fs::Result<> found = held.foundAsHeld();
        QVERIFY(!found);
        QCOMPARE(found.fault().path, shared + u"/A"_s);
        QCOMPARE(found.fault().error, ELOOP);
    }

    void privateCopyMade() {
        const QString runtime = path(u"runtime"_s);
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
        const EnvGuard env("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        writeBytes(path(u"HELP.HTM"_s), "<html>help</html>");
        const fs::FileHandle page(::open(QFile::encodeName(path(u"HELP.HTM"_s)).constData(), O_RDONLY | O_CLOEXEC));
        QVERIFY(page.get() >= 0);
        QString refused;
        const fs::Result<QString> copy =
            platform::instance::privateCopy(page.get(), u"HELP.HTM"_s, path(u"home"_s), 1024 * 1024, refused);
        QVERIFY2(bool(copy), qPrintable(copy ? QString() : fs::faultPlace(copy.fault())));
        QCOMPARE(copy.value(), platform::instance::privateCopyFolder(path(u"home"_s)) + u"/HELP.HTM"_s);
        QCOMPARE(readBytes(copy.value()), QByteArray("<html>help</html>"));
        QVERIFY(refused.isEmpty());
    }

    // Something other than a folder at the copy folder's name: the fault names that place.
    void privateCopyRefused() {
        const QString runtime = path(u"runtime"_s);
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
        const EnvGuard env("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        const QString folder =
            runtime + u'/' + platform::instance::SingleInstance::keyFor(path(u"home"_s)) + u".files"_s;
        writeBytes(folder, "no folder");
        writeBytes(path(u"HELP.HTM"_s), "<html>help</html>");
        const fs::FileHandle page(::open(QFile::encodeName(path(u"HELP.HTM"_s)).constData(), O_RDONLY | O_CLOEXEC));
        QVERIFY(page.get() >= 0);
        QString refused;
        const fs::Result<QString> copy =
            platform::instance::privateCopy(page.get(), u"HELP.HTM"_s, path(u"home"_s), 1024 * 1024, refused);
        QVERIFY(!copy);
        QCOMPARE(copy.fault().path, folder);
        QCOMPARE(copy.fault().error, ENOTDIR);
    }

    // The copies go at the window's end; something privateCopy never makes (a link) stays, with its folder, and the
    // fault names the folder; once it is gone the next sweep takes the folder too.
    void privateCopiesRemoved() {
        const QString runtime = path(u"runtime"_s);
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
        const EnvGuard env("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        writeBytes(path(u"HELP.HTM"_s), "<html>help</html>");
        const fs::FileHandle page(::open(QFile::encodeName(path(u"HELP.HTM"_s)).constData(), O_RDONLY | O_CLOEXEC));
        QVERIFY(page.get() >= 0);
        QString refused;
        const fs::Result<QString> copy =
            platform::instance::privateCopy(page.get(), u"HELP.HTM"_s, path(u"home"_s), 1024 * 1024, refused);
        QVERIFY(bool(copy));
        const QString folder = platform::instance::privateCopyFolder(path(u"home"_s));
        QVERIFY(QFile::link(path(u"HELP.HTM"_s), folder + u"/link.htm"_s));

        const fs::Result<> swept = platform::instance::removePrivateCopies(path(u"home"_s));
        QVERIFY(!swept);
        QCOMPARE(swept.fault().path, folder);
        QCOMPARE(swept.fault().error, ENOTEMPTY);
        QVERIFY(!QFileInfo::exists(copy.value()));
        QVERIFY(QFileInfo(folder + u"/link.htm"_s).isSymLink());

        QVERIFY(QFile::remove(folder + u"/link.htm"_s));
        QVERIFY(bool(platform::instance::removePrivateCopies(path(u"home"_s))));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A folder on the way to the one walked to: a link in a folder that others may write (never followed), or nothing
    // at all. Each walk of the layer returns the link refused with its place; a folder that is not there is the
    // system's errno to say, and no fault of a place comes back (nor the one some earlier call noted).
    void walkFaults_data() {
        QTest::addColumn<QString>("walk");
        QTest::addColumn<bool>("linked");
        for (const QString& walk : {u"openFolderToRead"_s, u"openFolderOnTheWay"_s, u"openPathToRead"_s,
                                   u"isListableFolder"_s, u"FolderHold"_s}) {
            QTest::newRow(qPrintable(walk + u", a link refused"_s)) << walk << true;
            QTest::newRow(qPrintable(walk + u", a folder missing"_s)) << walk << false;
        }
    }
    void walkFaults() {
        QFETCH(QString, walk);
        QFETCH(bool, linked);
        const QString shared = path(u"shared"_s);
        QVERIFY(QDir().mkpath(shared + u"/A.real/DATA"_s));
        writeBytes(shared + u"/A.real/DATA/page.htm"_s, "<html></html>");
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0777) == 0);
        QVERIFY(QFile::link(shared + u"/A.real"_s, shared + u"/A"_s));
        const QString folder = linked ? shared + u"/A/DATA"_s : path(u"missing/DATA"_s);
        fs::SystemFault fault{u"/stale"_s, EIO};
        fs::ReadOpenResult reached = fs::ReadOpenResult::Opened;
        if (walk == u"openFolderToRead") {
            const fs::FileHandle fd(fs::openFolderToRead(folder, reached, &fault));
            QVERIFY(fd.get() < 0);
        } else if (walk == u"openFolderOnTheWay") {
            const fs::FileHandle fd(fs::openFolderOnTheWay(folder, reached, &fault));
            QVERIFY(fd.get() < 0);
        } else if (walk == u"openPathToRead") {
            const fs::FileHandle fd(
                fs::openPathToRead(folder + u"/page.htm"_s, fs::LinkRule::Trusted, reached, &fault));
            QVERIFY(fd.get() < 0);
        } else if (walk == u"isListableFolder") {
            QVERIFY(!fs::isListableFolder(folder, &fault));
            reached = linked ? fs::ReadOpenResult::Link : fs::ReadOpenResult::Failed;
        } else {
            const fs::FolderHold held(folder);
            QVERIFY(!held.isHeld());
            reached = held.result();
            fault = held.notHeldFault();
        }
        if (linked) {
            QCOMPARE(reached, fs::ReadOpenResult::Link);
            QCOMPARE(fault.path, shared + u"/A"_s);
            QCOMPARE(fault.error, ELOOP);
        } else {
            QCOMPARE(reached, fs::ReadOpenResult::Failed);
            QCOMPARE(fault.path, QString());
            QCOMPARE(fault.error, 0);
        }
    }

    // A held folder exchanged for another: the walk to its path returns the fault of the folder replaced, and so does
    // the look whether it is still in place; one still in place returns no fault.
    void heldFolderExchangedOnTheWay() {
        const QString data = path(u"DATA"_s);
        QVERIFY(QDir().mkpath(data));
        const fs::FolderHold held(data);
        QVERIFY(held.isHeld());
        QVERIFY(bool(held.stillInPlace()));
        QVERIFY(QDir().rename(data, path(u"DATA.old"_s)));
        QVERIFY(QDir().mkpath(data));
        fs::SystemFault fault;
        fs::ReadOpenResult reached = fs::ReadOpenResult::Opened;
        const fs::FileHandle fd(fs::openFolderOnTheWay(data, reached, &fault));
        QVERIFY(fd.get() < 0);
        QCOMPARE(fault.path, held.path());
        QCOMPARE(fault.error, int(fs::FolderReplaced));
        const fs::Result<> inPlace = held.stillInPlace();
        QVERIFY(!inPlace);
        QCOMPARE(inPlace.fault().path, held.path());
        QCOMPARE(inPlace.fault().error, int(fs::FolderReplaced));
    }

    // A folder made beside what stands there, or in a parent that is not there: the refusal with its path.
    void folderMadeOrRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error"); // 0: made
        QTest::newRow("made") << u"new"_s << 0;
        QTest::newRow("there already") << u"there"_s << int(EEXIST);
        QTest::newRow("its parent missing") << u"missing/new"_s << int(ENOENT);
    }
    void folderMadeOrRefused() {
        QFETCH(QString, name);
        QFETCH(int, error);
        QVERIFY(QDir().mkpath(path(u"there"_s)));
        const fs::Result<> made = fs::createFolder(path(name));
        QCOMPARE(bool(made), error == 0);
        if (error == 0) {
            QVERIFY(QFileInfo(path(name)).isDir());
            return;
        }
        QCOMPARE(made.fault().path, path(name));
        QCOMPARE(made.fault().error, error);
    }

    // A folder entered inside a held one (the move's date folders): a name the system refuses, a file at the name, a
    // folder that cannot be synced; and the sync of the folder that holds a held one.
    void folderEnteredOrSynced_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("failSync"); // the syncs that fail
        QTest::addColumn<int>("entered");         // fs::OpenFolder::EnterResult
        QTest::addColumn<int>("error");           // of the fault about base/name; 0: none
        QTest::newRow("entered") << QByteArray("202401") << QByteArray() << int(fs::OpenFolder::EnterResult::Entered)
                                 << 0;
        QTest::newRow("a name too long") << QByteArray(300, 'n') << QByteArray()
                                         << int(fs::OpenFolder::EnterResult::Refused) << int(ENAMETOOLONG);
        QTest::newRow("a file at the name")
            << QByteArray("file") << QByteArray() << int(fs::OpenFolder::EnterResult::NotFolder) << 0;
        QTest::newRow("not synced") << QByteArray("202402") << QByteArray("/base$")
                                    << int(fs::OpenFolder::EnterResult::NotSynced) << int(EIO);
    }
    void folderEnteredOrSynced() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, failSync);
        QFETCH(int, entered);
        QFETCH(int, error);
        QVERIFY(QDir().mkpath(path(u"base"_s)));
        writeBytes(path(u"base/file"_s), "x");
        const fs::OpenFolder base = fs::OpenFolder::open(path(u"base"_s));
        QVERIFY(base.isOpen());
        fs::SystemFault fault{u"/stale"_s, EIO};
        fs::OpenFolder::EnterResult result = fs::OpenFolder::EnterResult::Entered;
        fs::OpenFolder inner;
        {
            const testsupport::FailingSync failing(failSync);
            inner = base.enter(name, result, &fault);
        }
        QCOMPARE(int(result), entered);
        QCOMPARE(fault.path, error == 0 ? QString() : path(u"base/"_s + QString::fromLatin1(name)));
        QCOMPARE(fault.error, error);
        if (result != fs::OpenFolder::EnterResult::Entered)
            return;
        // The folder that holds the one entered cannot be synced: the fault names the one entered.
        QVERIFY(bool(inner.syncParent()));
        const testsupport::FailingSync failing("/base$");
        const fs::Result<> synced = inner.syncParent();
        QVERIFY(!synced);
        QCOMPARE(synced.fault().path, path(u"base/"_s + QString::fromLatin1(name)));
        QCOMPARE(synced.fault().error, EIO);
    }

    // A move whose destination's folder cannot be synced after the rename, whose record cannot be written, or whose
    // file is not there: the fault of the folder, of the record's folder, or none.
    void moveFaults_data() {
        QTest::addColumn<QByteArray>("failSync");
        QTest::addColumn<bool>("there");
        QTest::addColumn<int>("moved");     // fs::MoveResult
        QTest::addColumn<QString>("place"); // below the test's folder; empty: no fault
        QTest::newRow("moved") << QByteArray() << true << int(fs::MoveResult::Moved) << QString();
        QTest::newRow("its destination not synced")
            << QByteArray("/to$") << true << int(fs::MoveResult::NotSynced) << u"to"_s;
        QTest::newRow("its record not written")
            << QByteArray("/journal/") << true << int(fs::MoveResult::NotRecorded) << u"journal"_s;
        QTest::newRow("not there") << QByteArray() << false << int(fs::MoveResult::Missing) << QString();
    }
    void moveFaults() {
        QFETCH(QByteArray, failSync);
        QFETCH(bool, there);
        QFETCH(int, moved);
        QFETCH(QString, place);
        QVERIFY(QDir().mkpath(path(u"from"_s)));
        QVERIFY(QDir().mkpath(path(u"to"_s)));
        if (there)
            writeBytes(path(u"from/a.csv"_s), "1,2\n");
        fs::SystemFault fault{u"/stale"_s, EIO};
        const fs::OpenFolder journal = fs::openMoveJournalFolder(path(u"journal"_s), nullptr, &fault);
        QVERIFY(journal.isOpen());
        QCOMPARE(fault.error, 0);
        const fs::OpenFolder from = fs::OpenFolder::open(path(u"from"_s));
        const fs::OpenFolder to = fs::OpenFolder::open(path(u"to"_s));
        fault = {u"/stale"_s, EIO};
        QByteArray placed;
        fs::MoveResult result = fs::MoveResult::Failed;
        {
            const testsupport::FailingSync failing(failSync);
            result = fs::moveFile(from, "a.csv", to, &placed, &journal, nullptr, &fault);
        }
        QCOMPARE(int(result), moved);
        QCOMPARE(fault.path, place.isEmpty() ? QString() : path(place));
        QCOMPARE(fault.error, place.isEmpty() ? 0 : EIO);
    }

    // The folder of the move's records where it cannot be had: a path that is no path from the root, a folder on its
    // way that others may change.
    void moveJournalFolderRefused() {
        fs::SystemFault fault;
        QString openToOthers;
        QVERIFY(!fs::openMoveJournalFolder(u"relative/journal"_s, &openToOthers, &fault).isOpen());
        QCOMPARE(fault.path, u"relative/journal"_s);
        QCOMPARE(fault.error, ENOENT);
        const QString shared = path(u"shared"_s);
        QVERIFY(QDir().mkpath(shared));
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0777) == 0);
        QVERIFY(!fs::openMoveJournalFolder(shared + u"/journal"_s, &openToOthers, &fault).isOpen());
        QCOMPARE(openToOthers, shared);
        QCOMPARE(fault.path, shared);
        QCOMPARE(fault.error, EACCES);
    }

    // The errors of the file layer's writes and opens carry their fault: the file and why, or the link refused on the
    // way with its place; an error that is no refusal of the system's carries none.
    void raisedFaults() {
        const QString shared = path(u"shared"_s);
        QVERIFY(QDir().mkpath(shared + u"/A.real"_s));
        writeBytes(shared + u"/A.real/file.bin"_s, "x");
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0777) == 0);
        QVERIFY(QFile::link(shared + u"/A.real"_s, shared + u"/A"_s));
        QVERIFY(QDir().mkpath(path(u"folder.bin"_s)));
        const auto same = [](const fs::SystemFault& fault, const QString& place, int error) {
            return fault.path == place && fault.error == error;
        };
        QVERIFY(same(raisedFault([&] { io::writeFileAtomically(path(u"missing/x.bin"_s), "x"); }),
                     path(u"missing/x.bin"_s), ENOENT));
        QVERIFY(same(raisedFault([&] { io::writeFileAtomically(path(u"folder.bin"_s), "x"); }), path(u"folder.bin"_s),
                     EISDIR));
        QVERIFY(same(raisedFault([&] { io::writeFileAtomically(shared + u"/A/file.bin"_s, "x"); }), shared + u"/A"_s,
                     ELOOP));
        QVERIFY(same(raisedFault([&] { (void)io::readFileWhole(shared + u"/A/file.bin"_s, 100); }), shared + u"/A"_s,
                     ELOOP));
        QVERIFY(same(raisedFault([&] { io::Open(path(u"none.dat"_s), io::OpenMode::Input, 1); }), path(u"none.dat"_s),
                     ENOENT));
        QVERIFY(same(raisedFault([&] { io::Open(shared + u"/A/file.bin"_s, io::OpenMode::Binary, 1); }),
                     shared + u"/A"_s, ELOOP));
        QVERIFY(same(raisedFault([&] { io::Open(path(u"folder.bin"_s), io::OpenMode::Binary, 1); }),
                     path(u"folder.bin"_s), EISDIR));
        // A file number out of range is the caller's mistake, no refusal of the system's.
        QVERIFY(same(raisedFault([&] { io::Open(path(u"none.dat"_s), io::OpenMode::Input, 100000); }),
                     u"<carries none>"_s, 0));
        QVERIFY(!io::isOpen(1));
    }

    // The batch file's write: in place, or in place with its folder not synced (the fault returned), or not written
    // (the fault raised).
    void runnableFileFaults() {
        const QString bat = path(u"night.sh"_s);
        QVERIFY(bool(io::writeRunnableFileAtomically(bat, "#!/bin/sh\n")));
        {
            const QByteArray folder = QFile::encodeName(dir_->path()) + '$';
            const testsupport::FailingSync failing(folder);
            const fs::Result<> written = io::writeRunnableFileAtomically(bat, "#!/bin/sh\nexit 0\n");
            QVERIFY(!written);
            QCOMPARE(written.fault().path, bat);
            QCOMPARE(written.fault().error, EIO);
        }
        QCOMPARE(readBytes(bat), QByteArray("#!/bin/sh\nexit 0\n"));
        QVERIFY(QDir().mkpath(path(u"folder.sh"_s)));
        const fs::SystemFault raised =
            raisedFault([&] { (void)io::writeRunnableFileAtomically(path(u"folder.sh"_s), "x"); });
        QCOMPARE(raised.path, path(u"folder.sh"_s));
        QCOMPARE(raised.error, EISDIR);
    }

    // The bytes of a file read from an offset to its end: the size the caller expects, the bound, and what comes back.
    void readToEnd_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("from");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<int>("error"); // 0: read
        QTest::newRow("unbounded") << 100000 << 0 << qint64(0) << fs::NoReadBound << 0;
        QTest::newRow("smaller than expected") << 10 << 0 << qint64(100) << fs::NoReadBound << 0;
        QTest::newRow("from an offset") << 10 << 3 << qint64(0) << fs::NoReadBound << 0;
        QTest::newRow("at the bound") << 70000 << 0 << qint64(100) << qint64(70000) << 0;
        QTest::newRow("one byte past the bound") << 70001 << 0 << qint64(100) << qint64(70000) << int(EFBIG);
    }
    void readToEnd() {
        QFETCH(int, size);
        QFETCH(int, from);
        QFETCH(qint64, expected);
        QFETCH(qint64, bound);
        QFETCH(int, error);
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 26);
        writeBytes(path(u"data"_s), bytes);
        const fs::FileHandle file(::open(QFile::encodeName(path(u"data"_s)).constData(), O_RDONLY | O_CLOEXEC));
        QVERIFY(file.get() >= 0);
        QCOMPARE(::lseek(file.get(), from, SEEK_SET), off_t(from));
        const fs::Result<QByteArray> read = fs::readToEnd(file.get(), path(u"data"_s), expected, bound);
        if (error == 0) {
            QVERIFY(bool(read));
            QCOMPARE(read.value(), bytes.mid(from));
            return;
        }
        QVERIFY(!read);
        QCOMPARE(read.fault().path, path(u"data"_s));
        QCOMPARE(read.fault().error, error);
        QVERIFY(read.fault().reading);
    }

    // A read the system refuses: a folder read as a file.
    void readToEndRefused() {
        const fs::FileHandle folder(::open(QFile::encodeName(dir_->path()).constData(), O_RDONLY | O_CLOEXEC));
        QVERIFY(folder.get() >= 0);
        const fs::Result<QByteArray> read = fs::readToEnd(folder.get(), dir_->path());
        QVERIFY(!read);
        QCOMPARE(read.fault().error, EISDIR);
        QCOMPARE(read.fault().path, dir_->path());
    }

    // Names that differ only in letter case go by their spelling, whatever order they come in; a listing of the same
    // names gives the same order.
    void oneOrder_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("letter case") << QStringList{u"A.csv"_s, u"a.csv"_s, u"B.csv"_s, u"b.CSV"_s, u"c.txt"_s};
        QTest::newRow("Japanese and full-width")
            << QStringList{u"z.csv"_s, u"伝票.csv"_s, u"伝票2.csv"_s, u"Ａ.csv"_s, u"ａ.csv"_s};
    }
    void oneOrder() {
        QFETCH(QStringList, names);
        std::mt19937 shuffle(7);
        for (int round = 0; round < 5; ++round) {
            QStringList given = names;
            std::shuffle(given.begin(), given.end(), shuffle);
            fs::sortByUpperCasedName(given);
            QCOMPARE(given, names);
            std::reverse(given.begin(), given.end());
            fs::sortByUpperCasedName(given);
            QCOMPARE(given, names);
        }
        for (const QString& name : std::as_const(names))
            writeBytes(path(name), "x");
        QStringList listed;
        for (const fs::FolderEntry& entry : fs::listFolder(dir_->path()))
            listed << entry.name;
        QCOMPARE(listed, names);
        // Paths in one folder go as their names do.
        QStringList paths;
        for (const QString& name : std::as_const(names))
            paths.prepend(path(name));
        fs::sortByUpperCasedName(paths);
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(paths[i], path(names[i]));
    }
};

QTEST_GUILESS_MAIN(TestFsResults)
#include "test_fs_results.moc"

// The file layer's functions that return their fault with their result: the held folder's look (found as held,
// exchanged, changed, a link refused on the way), the private copy and its removal, and the read of an open file to
// its end; each fault names its place and the system's error whatever the process-wide last fault holds. And the one
// order of file lists, the same for a folder's listing and for a list of names given in any order.
#include "platform/fs/fd.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folder_hold.h"
#include "platform/fs/name_order.h"
#include "platform/fs/read_to_end.h"
#include "platform/fs/system_fault.h"
#include "platform/instance/private_copy.h"
#include "platform/instance/single_instance.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = platform::fs;

using namespace Qt::StringLiterals;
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

// Whole files read within a bound, files replaced as sets through a journal of pending renames, the start-up's
// completion of such journals and removal of temporary files, and the owner of a rewritten file.
#include "platform/fs/file_replace.h"
#include "platform/fs/system_fault.h"
#include "platform/io/atomic_file.h"
#include "platform/io/files.h"
#include "platform/io/record_io.h"
#include "platform/vb/runtime_error.h"
#include "support/test_support.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace io = platform::io;
namespace fs = platform::fs;
using testsupport::errorOf;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// A journal as the set writer records it: each temporary name with the name it replaces, in one folder.
QByteArray journal(const QList<QPair<QByteArray, QByteArray>>& renames) {
    io::RecordWriter w;
    w.writeBytes("QRJ1");
    w.writeInt32(qint32(renames.size()));
    for (const auto& [temp, target] : renames) {
        w.writeInt16(qint16(temp.size()));
        w.writeBytes(temp);
        w.writeInt16(qint16(target.size()));
        w.writeBytes(target);
    }
    w.writeBytes("QRJE");
    return w.data();
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestIoFileSets : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString path(const QString& name) const { return dir_->filePath(name); }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void readWithinABound() {
        writeBytes(path("f"), "12345");
        QCOMPARE(io::readFileWhole(path("f"), 5), QByteArray("12345"));
        QCOMPARE(errorOf([&] { io::readFileWhole(path("f"), 4); }), 63);
        QCOMPARE(errorOf([&] { io::readFileWhole(path("none"), 4); }), 53);
        QCOMPARE(errorOf([&] { io::readFileWhole(path("no/f"), 4); }), 76);
        QCOMPARE(errorOf([&] { io::readFileWhole(dir_->path(), 4); }), 75);
        QVERIFY(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600) == 0);
        QCOMPARE(errorOf([&] { io::readFileWhole(path("fifo"), 4); }), 75); // refused, not waited for
    }

    void setReplacesEveryFile() {
        writeBytes(path("a"), "old a");
        QVERIFY(QFile::setPermissions(path("a"), QFile::ReadOwner | QFile::WriteOwner));
        io::writeFileSetAtomically({{path("a"), "new a"}, {path("b"), "new b"}, {path("c"), QByteArray()}});
        QCOMPARE(readBytes(path("a")), QByteArray("new a"));
        QCOMPARE(readBytes(path("b")), QByteArray("new b"));
        QCOMPARE(readBytes(path("c")), QByteArray());
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path("a")).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(entries(dir_->path()), (QStringList{"a", "b", "c"})); // no journal, no temporary file left
    }

    void setFailuresLeaveTheOldSet() {
        writeBytes(path("a"), "old a");
        QVERIFY(QDir().mkdir(path("b")));
        QCOMPARE(errorOf([&] { io::writeFileSetAtomically({{path("a"), "new a"}, {path("b"), "new b"}}); }), 75);
        QCOMPARE(readBytes(path("a")), QByteArray("old a"));
        QVERIFY(QDir().mkdir(path("other")));
        // A journal names its files in one folder: a set over two folders is refused before anything changes.
        QCOMPARE(errorOf([&] { io::writeFileSetAtomically({{path("a"), "new a"}, {path("other/x"), "x"}}); }), 75);
        QCOMPARE(readBytes(path("a")), QByteArray("old a"));
        QCOMPARE(entries(dir_->path()), (QStringList{"a", "b", "other"}));
    }

    // What a set writer killed after its journal was whole leaves: some files renamed, some still temporary.
    void pendingRenamesAreCompleted() {
        writeBytes(path("a"), "new a"); // renamed before the interruption
        writeBytes(path("b"), "old b");
        writeBytes(path(".b.tmp-Ab3dEf"), "new b");
        writeBytes(path(".c.tmp-zZ9yY8"), "new c"); // a file the set creates
        writeBytes(path(".renames.journal-Q1w2E3"),
                   journal({{".a.tmp-0aB1c2", "a"}, {".b.tmp-Ab3dEf", "b"}, {".c.tmp-zZ9yY8", "c"}}));
        writeBytes(path(".x.tmp-Kk4Ll5"), "left by another write"); // no journal names it
        io::removeLeftoverTempFiles(dir_->path());                  // the journal still needs its temporary files
        QVERIFY(QFile::exists(path(".b.tmp-Ab3dEf")));
        QVERIFY(!QFile::exists(path(".x.tmp-Kk4Ll5")));
        io::completePendingRenames(dir_->path());
        QCOMPARE(readBytes(path("a")), QByteArray("new a"));
        QCOMPARE(readBytes(path("b")), QByteArray("new b"));
        QCOMPARE(readBytes(path("c")), QByteArray("new c"));
        QCOMPARE(entries(dir_->path()), (QStringList{"a", "b", "c"}));
        io::completePendingRenames(dir_->path()); // nothing left to do
        QCOMPARE(entries(dir_->path()), (QStringList{"a", "b", "c"}));
    }

    // A journal that is not whole was never acted on: it goes, and the old files stay.
    void damagedJournalsAreDropped_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = journal({{".a.tmp-0aB1c2", "a"}, {".b.tmp-Ab3dEf", "b"}});
        QTest::newRow("cut short") << whole.left(whole.size() - 1);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("bytes after the end") << whole + "x";
        QTest::newRow("a path for a name") << journal({{".a.tmp-0aB1c2", "../a"}});
        QTest::newRow("no temporary name") << journal({{"other", "a"}});
        QTest::newRow("a journal as target") << journal({{".a.tmp-0aB1c2", ".renames.journal-Q1w2E3"}});
    }

    void damagedJournalsAreDropped() {
        QFETCH(QByteArray, bytes);
        writeBytes(path("a"), "old a");
        writeBytes(path("other"), "other");
        writeBytes(path(".a.tmp-0aB1c2"), "new a");
        writeBytes(path(".renames.journal-Q1w2E3"), bytes);
        io::completePendingRenames(dir_->path());
        io::removeLeftoverTempFiles(dir_->path());
        QCOMPARE(readBytes(path("a")), QByteArray("old a"));
        QCOMPARE(entries(dir_->path()), (QStringList{"a", "other"}));
    }

    // In a folder shared with another user (the PDF folder), the start-up acts only on what this user's own runs
    // left, as their record lists it: another user's temporary-looking file stays, and their journal renames nothing
    // and stays; a file of this user's under a leftover's name that no run of theirs made there (renamed in by
    // anyone) stays too; a run's leftover goes.
    void anotherUsersTemporariesAreLeft() {
        if (::geteuid() != 0)
            QSKIP("only the superuser may give a file to another user");
        QTemporaryDir state;
        QVERIFY(state.isValid());
        const QByteArray stateWas = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", stateWas); });
        QVERIFY(::chmod(QFile::encodeName(dir_->path()).constData(), 01777) == 0);
        writeBytes(path("a"), "the clerk's a");
        const QStringList others = {".a.tmp-0aB1c2", ".renames.journal-Q1w2E3", ".b.copy-9zY8x7"};
        writeBytes(path(others[0]), "the other user's a");
        writeBytes(path(others[1]), journal({{".a.tmp-0aB1c2", "a"}}));
        writeBytes(path(others[2]), "the other user's b");
        for (const QString& name : others)
            QVERIFY(::chown(QFile::encodeName(path(name)).constData(), 65534, 65534) == 0);
        writeBytes(path(".d.tmp-4rT5y6"), "this user's file, renamed to a leftover's name");
        QString left;
        {
            platform::fs::TempSibling killed(QFile::encodeName(path("c")), "tmp");
            QVERIFY(killed.fd() >= 0 && killed.write("left", 4));
            killed.keep();
            left = QFile::decodeName(killed.nameBytes());
        }
        QVERIFY(QFileInfo::exists(left));
        io::completePendingRenames(dir_->path());
        io::removeLeftoverTempFiles(dir_->path());
        QCOMPARE(readBytes(path(".d.tmp-4rT5y6")), QByteArray("this user's file, renamed to a leftover's name"));
        QVERIFY(!QFileInfo::exists(left));
        QCOMPARE(readBytes(path("a")), QByteArray("the clerk's a"));
        QCOMPARE(readBytes(path(others[0])), QByteArray("the other user's a"));
        QCOMPARE(readBytes(path(others[2])), QByteArray("the other user's b"));
        QVERIFY(QFileInfo::exists(path(others[1])));
    }

    void linksAreNotFollowed_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("a link to a file") << true;
        QTest::newRow("a link to a missing name") << false;
    }

    // A file of the program folder is opened by number, read whole or rewritten without following a link that another
    // user put at its name: the open and the read refuse every link, with the cause noted for the message; the
    // rewrite refuses another user's link. The file it points to is neither read, written nor made.
    void linksAreNotFollowed() {
        QFETCH(bool, targetExists);
        const QString target = path("private");
        if (targetExists)
            writeBytes(target, "the clerk's own");
        const QString name = path("KANRI.VKT");
        QVERIFY(QFile::link(target, name));
        for (io::OpenMode mode : {io::OpenMode::Random, io::OpenMode::Binary, io::OpenMode::Input}) {
            fs::clearSystemFault();
            QCOMPARE(errorOf([&] { io::Open(name, mode, 1, io::Access::Default, io::Share::Shared, 128); }), 75);
            QVERIFY(!io::isOpen(1));
            QCOMPARE(fs::lastSystemFaultOr(QString()).error, ELOOP);
            QCOMPARE(fs::lastSystemFaultOr(QString()).path, name);
        }
        QCOMPARE(fs::systemFaultText(ELOOP), QStringLiteral("シンボリックリンクです"));
        QCOMPARE(errorOf([&] { io::readFileWhole(name, 100); }), 75);
        if (::geteuid() == 0) {
            QVERIFY(::lchown(QFile::encodeName(name).constData(), 65534, 65534) == 0);
            fs::clearSystemFault();
            QCOMPARE(errorOf([&] { io::writeFileAtomically(name, "overwritten"); }), 75);
            QCOMPARE(fs::lastSystemFaultOr(QString()).error, ELOOP);
            QCOMPARE(errorOf([&] { io::writeFileSetAtomically({{name, "overwritten"}}); }), 75);
        }
        QVERIFY(QFileInfo(name).isSymLink());
        if (targetExists)
            QCOMPARE(readBytes(target), QByteArray("the clerk's own"));
        else
            QVERIFY(!QFileInfo::exists(target));
        const QStringList left = targetExists ? QStringList{"KANRI.VKT", "private"} : QStringList{"KANRI.VKT"};
        QCOMPARE(entries(dir_->path()), left);
    }

    void temporaryNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("temporary");
        QTest::newRow("rewrite") << ".DenpyouPrintInfo.VKT.tmp-a1B2c3" << true;
        QTest::newRow("copy") << ".伝票.csv.copy-a1B2c3" << true;
        QTest::newRow("journal") << ".renames.journal-a1B2c3" << true;
        QTest::newRow("five letters") << ".x.tmp-a1B2c" << false;
        QTest::newRow("not hidden") << "x.tmp-a1B2c3" << false;
        QTest::newRow("no name") << "..tmp-a1B2c3" << false;
        QTest::newRow("other tag") << ".x.bak-a1B2c3" << false;
        QTest::newRow("other letters") << ".x.tmp-a1B2c_" << false;
        QTest::newRow("a user's hidden file") << ".profile" << false;
    }

    void temporaryNames() {
        QFETCH(QString, name);
        QFETCH(bool, temporary);
        QCOMPARE(io::isTemporaryFileName(name), temporary);
        // Only files of the pattern are removed, never a folder of that name.
        writeBytes(path(name), "x");
        QVERIFY(QDir().mkdir(path(".d.tmp-a1B2c3")));
        io::completePendingRenames(dir_->path()); // as the start-up does; a journal of one "x" is damage
        io::removeLeftoverTempFiles(dir_->path());
        QCOMPARE(QFile::exists(path(name)), !temporary);
        QVERIFY(QFileInfo(path(".d.tmp-a1B2c3")).isDir());
    }

    // Root rewriting a user's file leaves it the user's.
    void ownerAndGroupAreKept() {
        if (::geteuid() != 0)
            QSKIP("only the superuser may give a file to another user");
        const QByteArray name = QFile::encodeName(path("owned"));
        writeBytes(path("owned"), "old");
        QVERIFY(::chown(name.constData(), 4321, 8765) == 0);
        io::writeFileAtomically(path("owned"), "new");
        io::writeFileSetAtomically({{path("owned"), "set"}, {path("fresh"), "x"}});
        struct stat st {};
        QVERIFY(::stat(name.constData(), &st) == 0);
        QCOMPARE(st.st_uid, uid_t(4321));
        QCOMPARE(st.st_gid, gid_t(8765));
        QCOMPARE(readBytes(path("owned")), QByteArray("set"));
        QVERIFY(::stat(QFile::encodeName(path("fresh")).constData(), &st) == 0);
        QCOMPARE(st.st_uid, ::geteuid()); // a new file is the writer's
    }
};

QTEST_GUILESS_MAIN(TestIoFileSets)
#include "test_io_file_sets.moc"

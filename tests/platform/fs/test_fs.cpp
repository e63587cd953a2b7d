/*
 * Tests the file-system layer: paths in drive-letter and backslash form turned into Linux paths,
 * path joining and extension stripping, the program, temporary and desktop folders taken from
 * environment variables and the desktop's own command, existence checks, folder creation with
 * result codes, copying, deleting with numeric error codes, folder listings, and sleeping and
 * event pumping. QtTest calls init before every test function, so each one works in a fresh, empty
 * temporary folder and builds its paths through path(). Environment variables a test changes are
 * first handed to an EnvGuard held for the test's scope.
 */
#include "platform/fs/file_ops.h"
#include "platform/fs/paths.h"
#include "platform/fs/wait.h"
#include "platform/vb/runtime_error.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = platform::fs;
using fs::MakeFolderResult;
using fs::PathKind;
using platform::vb::RuntimeError;

using testsupport::EnvGuard;
using testsupport::errorOf;
using testsupport::readBytes;
using testsupport::writeBytes;

class TestFs : public QObject {
    Q_OBJECT

private slots:
    // Replacing dir_ here destroys the previous QTemporaryDir, which removes its folder, so files
    // one test leaves behind never reach the next test.
    void init();

    void normalizePath_data();
    void normalizePath();
    void joinPath_data();
    void joinPath();
    void delExtension_data();
    void delExtension();
    void programFolder();
    void tempAndDesktopFolders();
    void desktopFolderAsTheDesktopNamesIt_data();
    void desktopFolderAsTheDesktopNamesIt();
    void fullPath();
    void existenceIsLiteral();
    void makeFolderCodes();
    void makeFolderStopsAtAFile();
    void makeFolderRefused();
    void copyFileIntoAFolder();
    void copyFileFailIfExists();
    void copyFileRefusals();
    void copyFileKeepsAReadOnlyTarget();
    void killFile();
    void nulInAPathNamesNothing();
    void sameFile();
    void listingOrder();
    void listingOfLinks_data();
    void listingOfLinks();
    void sleepAndDoEvents();

private:
    // Nested names such as "a/b/c" give nested paths under the temporary folder, and those folders
    // need not exist yet.
    QString path(const QString& name) const { return dir_->filePath(name); }
    // Held by pointer so that init can swap in a new temporary folder for every test function.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestFs::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestFs::normalizePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // The drive letter and its colon are dropped and backslashes become slashes, so
    // "C:\DATA\x.csv" becomes "/DATA/x.csv".
    QTest::newRow("drive path") << "C:\\DATA\\x.csv"
                                << "/DATA/x.csv";
    QTest::newRow("lower-case drive") << "d:/work/a.DLF"
                                      << "/work/a.DLF";
    QTest::newRow("drive root") << "C:\\"
                                << "/";
    QTest::newRow("drive alone") << "C:"
                                 << "/";
    // The two leading backslashes of a server path collapse to the single slash of an absolute
    // path.
    QTest::newRow("server path") << "\\\\server\\share\\a\\b"
                                 << "/server/share/a/b";
    QTest::newRow("relative") << "Data2\\KANRI2.VKT"
                              << "Data2/KANRI2.VKT";
    QTest::newRow("leading backslash") << "\\DATA"
                                       << "/DATA";
    QTest::newRow("linux path stays") << "/home/u/DATA/"
                                      << "/home/u/DATA/";
    QTest::newRow("dots stay") << "C:\\A\\..\\B\\.\\c"
                               << "/A/../B/./c";
    // Only a letter followed by a colon at the very start counts as a drive, so the colon in
    // "ab:c" stays as part of the name.
    QTest::newRow("colon later is a name") << "ab:c\\d"
                                           << "ab:c/d";
    // A full-width letter is not taken for a drive letter, so it and its colon stay in the path.
    QTest::newRow("full-width letter is no drive") << QStringLiteral("Ｃ:\\x") << QStringLiteral("Ｃ:/x");
    QTest::newRow("Japanese") << QStringLiteral("C:\\データ\\伝票.csv") << QStringLiteral("/データ/伝票.csv");
    QTest::newRow("empty") << ""
                           << "";
}

void TestFs::normalizePath() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(fs::normalizePath(path), expected);
    // Whether the result is absolute must agree with its leading slash: "Data2\KANRI2.VKT" stays
    // relative, while "C:" becomes "/" and counts as absolute.
    QCOMPARE(fs::isAbsolutePath(fs::normalizePath(path)), expected.startsWith('/'));
}

void TestFs::joinPath_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both have it") << "/A/"
                                  << "/B"
                                  << "/A/B";
    QTest::newRow("neither has it") << "/A"
                                    << "B"
                                    << "/A/B";
    QTest::newRow("folder has it") << "/A/"
                                   << "B"
                                   << "/A/B";
    QTest::newRow("name has it") << "/A"
                                 << "/B"
                                 << "/A/B";
    // An empty folder still gets the separator, so the result is rooted at "/".
    QTest::newRow("empty folder") << ""
                                  << "B"
                                  << "/B";
    // Only one separator is removed where the two parts meet: "/A/" plus "//B" gives "/A//B", not
    // "/A/B".
    QTest::newRow("two in the name") << "/A/"
                                     << "//B"
                                     << "/A//B";
}

void TestFs::joinPath() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(fs::joinPath(folder, name), expected);
}

void TestFs::delExtension_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("extension") << "/DATA/a.csv"
                               << "/DATA/a";
    // The cut falls at the last dot in the whole path, not just in the final name, so
    // "/DATA.OLD/FILE" becomes "/DATA".
    QTest::newRow("dot in a folder") << "/DATA.OLD/FILE"
                                     << "/DATA";
    QTest::newRow("no dot") << "FILE"
                            << "FILE";
    QTest::newRow("last dot") << "a.b.c"
                              << "a.b";
    QTest::newRow("trailing dot") << "a."
                                  << "a";
}

void TestFs::delExtension() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(fs::delExtension(path), expected);
}

void TestFs::programFolder() {
    EnvGuard guard("QUILLORY_HOME");
    // The trailing slash given in QUILLORY_HOME is dropped from the answer.
    qputenv("QUILLORY_HOME", QFile::encodeName(dir_->path() + "/"));
    QCOMPARE(fs::programFolder(), dir_->path());
    // An empty QUILLORY_HOME counts as unset, and the folder of the running executable is used.
    qputenv("QUILLORY_HOME", "");
    QCOMPARE(fs::programFolder(), QCoreApplication::applicationDirPath());
    qunsetenv("QUILLORY_HOME");
    QCOMPARE(fs::programFolder(), QCoreApplication::applicationDirPath());
    QVERIFY(!fs::programFolder().endsWith('/'));
}

void TestFs::tempAndDesktopFolders() {
    {
        EnvGuard guard("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(dir_->path()));
        // The temporary folder follows TMPDIR and always gains a trailing slash.
        QCOMPARE(fs::tempFolder(), dir_->path() + "/");
    }
    // Once the guard's scope ends, whatever TMPDIR now holds, the answer still ends in a slash and
    // names an existing folder.
    QVERIFY(fs::tempFolder().endsWith('/'));
    QVERIFY(QFileInfo(fs::tempFolder()).isDir());

    EnvGuard home("HOME");
    EnvGuard config("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(dir_->path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
    // Named whether or not it exists: the caller says which folder is missing.
    QCOMPARE(fs::desktopFolder(), path("Desktop"));
    QVERIFY(QDir(dir_->path()).mkdir("Desktop"));
    QCOMPARE(fs::desktopFolder(), path("Desktop"));
}

// The desktop folder is the one "xdg-user-dir DESKTOP" names; where the command is missing, fails or names no folder
// from the root, it is "Desktop" in the home folder. The desktop's own command reads the user's folder settings.
void TestFs::desktopFolderAsTheDesktopNamesIt_data() {
    QTest::addColumn<QByteArray>("command"); // the stand-in's script; empty: none; "own": the desktop's own
    QTest::addColumn<QString>("expected");   // %1: the home folder
    // With PATH narrowed to an empty bin folder, no xdg-user-dir is found and the fallback
    // applies.
    QTest::newRow("no command") << QByteArray() << "%1/Desktop";
    QTest::newRow("the command answers")
        << QByteArray("#!/bin/sh\nprintf '%s/\\n' \"$HOME/\xe3\x83\x87\xe3\x82\xb9\xe3\x82\xaf\"\n") << "%1/デスク";
    // A nonzero exit status throws away whatever the command printed, even a path from the root.
    QTest::newRow("the command fails") << QByteArray("#!/bin/sh\necho \"$HOME/x\"\nexit 1\n") << "%1/Desktop";
    QTest::newRow("a name not from the root") << QByteArray("#!/bin/sh\necho Desktop\n") << "%1/Desktop";
    QTest::newRow("nothing said") << QByteArray("#!/bin/sh\n") << "%1/Desktop";
    // This row runs the installed command, which reads the user-dirs.dirs file written below, so
    // the expected name comes from that file.
    QTest::newRow("the desktop's own command") << QByteArray("own") << "%1/書類の机";
}

void TestFs::desktopFolderAsTheDesktopNamesIt() {
    QFETCH(QByteArray, command);
    QFETCH(QString, expected);
    // The expected folder is built from path("home"), so these guards also set the values they are
    // given; the home folder itself is never created.
    EnvGuard home("HOME", QFile::encodeName(path("home")));
    EnvGuard config("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
    EnvGuard searchPath("PATH");
    QVERIFY(QDir().mkpath(path("bin")) && QDir().mkpath(path("config")));
    writeBytes(path("config/user-dirs.dirs"),
               "XDG_DESKTOP_DIR=\"$HOME/\xe6\x9b\xb8\xe9\xa1\x9e\xe3\x81\xae\xe6\x9c\xba\"\n");
    // This row keeps the machine's own PATH so that the installed xdg-user-dir runs, and the test
    // is skipped where it is missing.
    if (command == "own") {
        if (QStandardPaths::findExecutable("xdg-user-dir").isEmpty())
            QSKIP("the desktop's xdg-user-dir is not installed");
    } else {
        qputenv("PATH", QFile::encodeName(path("bin")));
        if (!command.isEmpty()) {
            writeBytes(path("bin/xdg-user-dir"), command);
            // The owner needs read and execute permission for sh to run the script.
            QVERIFY(QFile::setPermissions(path("bin/xdg-user-dir"), QFile::ReadOwner | QFile::ExeOwner));
        }
    }
    QCOMPARE(fs::desktopFolder(), expected.arg(path("home")));
}

void TestFs::fullPath() {
    // ".." is resolved and the trailing slash dropped; a relative name is resolved against the
    // current folder; an empty path stays empty.
    QCOMPARE(fs::fullPath("/a/b/../c/"), QStringLiteral("/a/c"));
    QCOMPARE(fs::fullPath("x.csv"), QDir::current().absoluteFilePath("x.csv"));
    QCOMPARE(fs::fullPath(QString()), QString());
}

void TestFs::existenceIsLiteral() {
    writeBytes(path("a.txt"), "x");
    QVERIFY(QDir(dir_->path()).mkdir("sub"));
    QCOMPARE(fs::pathKind(path("a.txt")), PathKind::File);
    QCOMPARE(fs::pathKind(path("a.txt/")), PathKind::File); // one trailing separator is tolerated
    QCOMPARE(fs::pathKind(path("sub")), PathKind::Folder);
    QCOMPARE(fs::pathKind(path("sub/")), PathKind::Folder);
    // pathKind matches names literally: "*" and "?" are no wildcards, and "A.TXT" is not "a.txt",
    // since case counts.
    QCOMPARE(fs::pathKind(path("*.txt")), PathKind::None);
    QCOMPARE(fs::pathKind(path("a.tx?")), PathKind::None);
    QCOMPARE(fs::pathKind(path("A.TXT")), PathKind::None);
    QCOMPARE(fs::pathKind(QString()), PathKind::None);
    QVERIFY(fs::isFileExist(path("a.txt")));
    QVERIFY(!fs::isFileExist(path("sub")));
    QVERIFY(fs::isFolderExist(path("sub/")));
    QVERIFY(!fs::isFolderExist(path("a.txt")));
    QVERIFY(!fs::isFolderExist(path("none")));
    // The link points at a file that does not exist, yet it still counts as a file, because the
    // link itself is present.
    QVERIFY(QFile::link(path("gone"), path("dangling")));
    QCOMPARE(fs::pathKind(path("dangling")), PathKind::File);
}

void TestFs::makeFolderCodes() {
    // Relative and empty paths are rejected as BadPath before anything is created.
    QCOMPARE(fs::makeFolder("relative/folder"), MakeFolderResult::BadPath);
    QCOMPARE(fs::makeFolder(QString()), MakeFolderResult::BadPath);
    // Every missing level is created, so a, a/b and a/b/c all appear in one call.
    QCOMPARE(fs::makeFolder(path("a/b/c")), MakeFolderResult::Created);
    QVERIFY(QFileInfo(path("a/b/c")).isDir());
    writeBytes(path("a/b/c/keep"), "x");
    // An existing folder is reported and left as it is; its file "keep" survives, with or without
    // a trailing slash.
    QCOMPARE(fs::makeFolder(path("a/b/c")), MakeFolderResult::AlreadyExists);
    QCOMPARE(fs::makeFolder(path("a/b/c/")), MakeFolderResult::AlreadyExists);
    QCOMPARE(readBytes(path("a/b/c/keep")), QByteArray("x"));
    // A doubled slash inside the path is tolerated.
    QCOMPARE(fs::makeFolder(path("a//d/")), MakeFolderResult::Created);
    QVERIFY(QFileInfo(path("a/d")).isDir());
    QCOMPARE(fs::makeFolder(path("a/b/c/keep")), MakeFolderResult::IsFile);
}

void TestFs::makeFolderStopsAtAFile() {
    writeBytes(path("file"), "x");
    // Creation stops at the first level that is a file, and nothing is made beneath it.
    QCOMPARE(fs::makeFolder(path("file/x/y")), MakeFolderResult::IsFile);
    QVERIFY(!QFileInfo::exists(path("file/x")));
    QCOMPARE(readBytes(path("file")), QByteArray("x"));
}

void TestFs::makeFolderRefused() {
    // The superuser ignores folder permissions, so the call would succeed and the Refused case
    // could not be seen.
    if (::geteuid() == 0)
        QSKIP("the superuser may create folders anywhere");
    QVERIFY(QDir(dir_->path()).mkdir("locked"));
    QVERIFY(QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner));
    // The folder has read and execute permission but no write permission, so creating "x" inside
    // it fails with Refused.
    QCOMPARE(fs::makeFolder(path("locked/x/y")), MakeFolderResult::Refused);
    // Write permission is restored so the temporary folder can be removed afterwards.
    QVERIFY(QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestFs::copyFileIntoAFolder() {
    writeBytes(path("src.csv"), "a,b\r\n");
    // Mode 0640 is an unusual value, chosen so the test can see that the copy carries the source's
    // mode.
    QVERIFY(::chmod(QFile::encodeName(path("src.csv")).constData(), 0640) == 0);
    QVERIFY(QDir(dir_->path()).mkdir("moved"));
    // A target that names an existing folder puts the copy inside it, under the source's name.
    QVERIFY(fs::copyFile(path("src.csv"), path("moved"), true));
    QCOMPARE(readBytes(path("moved/src.csv")), QByteArray("a,b\r\n"));
    // With the third argument false, an existing copy is overwritten, and the folder may carry a
    // trailing slash.
    QVERIFY(fs::copyFile(path("src.csv"), path("moved/"), false));
    QVERIFY(!fs::copyFile(path("src.csv"), path("moved/"), true)); // it is there now
    struct stat a;
    struct stat b;
    QVERIFY(::stat(QFile::encodeName(path("src.csv")).constData(), &a) == 0);
    QVERIFY(::stat(QFile::encodeName(path("moved/src.csv")).constData(), &b) == 0);
    // The copy keeps the source's permission bits and its modification time to the second.
    QCOMPARE(b.st_mode & 07777, mode_t(0640));
    QCOMPARE(b.st_mtim.tv_sec, a.st_mtim.tv_sec);
    QVERIFY(fs::copyFile(path("src.csv"), path("renamed.csv"), true));
    QCOMPARE(readBytes(path("renamed.csv")), QByteArray("a,b\r\n"));
    // No temporary file stays behind.
    QCOMPARE(QDir(path("moved")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"src.csv"});
}

void TestFs::copyFileFailIfExists() {
    writeBytes(path("new"), "new contents");
    writeBytes(path("old"), "old");
    // With the third argument true, an existing target makes the copy fail and keeps the target's
    // contents.
    QVERIFY(!fs::copyFile(path("new"), path("old"), true));
    QCOMPARE(readBytes(path("old")), QByteArray("old"));
    QVERIFY(fs::copyFile(path("new"), path("old"), false));
    QCOMPARE(readBytes(path("old")), QByteArray("new contents"));
    // After an overwrite, no temporary file is left in the folder.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"new", "old"}));
}

void TestFs::copyFileRefusals() {
    writeBytes(path("f"), "f");
    QVERIFY(QDir(dir_->path()).mkdir("folder"));
    // A folder, a missing file, the source itself and a symbolic link to the source are all
    // refused as targets or sources.
    QVERIFY(!fs::copyFile(path("folder"), path("x"), false)); // a folder is no source
    QVERIFY(!fs::copyFile(path("missing"), path("x"), false));
    QVERIFY(!fs::copyFile(path("f"), path("f"), false)); // never truncate the source
    QVERIFY(QFile::link(path("f"), path("link")));
    // The link resolves to the source, so this copy would overwrite the source, and it is refused;
    // the check below shows the source unchanged.
    QVERIFY(!fs::copyFile(path("f"), path("link"), false));
    QCOMPARE(readBytes(path("f")), QByteArray("f"));
    // Missing folders on the target's path are not created for the copy.
    QVERIFY(!fs::copyFile(path("f"), path("no/such/folder/f"), false));
    QVERIFY(!QFileInfo::exists(path("x")));
}

void TestFs::killFile() {
    writeBytes(path("k"), "x");
    fs::Kill(path("k"));
    QVERIFY(!QFileInfo::exists(path("k")));
    // Deleting a file that is already gone gives 53, a missing folder on the path gives 76, and a
    // folder gives 75 and stays in place.
    QCOMPARE(errorOf([&] { fs::Kill(path("k")); }), 53);
    QCOMPARE(errorOf([&] { fs::Kill(path("none/k")); }), 76);
    QVERIFY(QDir(dir_->path()).mkdir("d"));
    QCOMPARE(errorOf([&] { fs::Kill(path("d")); }), 75);
    QVERIFY(QFileInfo(path("d")).isDir());
    writeBytes(path("*.csv"), "literal");
    writeBytes(path("a.csv"), "other");
    fs::Kill(path("*.csv")); // no wildcards: only the file of that name goes
    QVERIFY(QFileInfo::exists(path("a.csv")));
    QVERIFY(!QFileInfo::exists(path("*.csv")));
}

void TestFs::copyFileKeepsAReadOnlyTarget() {
    if (::geteuid() == 0)
        QSKIP("the superuser may write any file");
    writeBytes(path("new"), "new contents");
    writeBytes(path("old"), "old");
    QVERIFY(QFile::setPermissions(path("old"), QFile::ReadOwner));
    // A read-only target makes the copy fail even when overwriting is allowed; the old contents
    // and the folder listing stay unchanged.
    QVERIFY(!fs::copyFile(path("new"), path("old"), false));
    QCOMPARE(readBytes(path("old")), QByteArray("old"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"new", "old"}));
}

void TestFs::nulInAPathNamesNothing() {
    // The system calls would stop at the NUL and act on "a" or "m" instead.
    writeBytes(path("a"), "x");
    // The name runs on past the NUL, so the system calls would see only the path up to it.
    const QString withNul = path("a") + QChar(0) + "b";
    QCOMPARE(fs::pathKind(withNul), PathKind::None);
    QCOMPARE(errorOf([&] { fs::Kill(withNul); }), 53);
    QCOMPARE(readBytes(path("a")), QByteArray("x"));
    // A NUL in the target stops the copy before anything is created at the path up to the NUL.
    QVERIFY(!fs::copyFile(path("a"), path("c") + QChar(0) + "d", false));
    QVERIFY(!QFileInfo::exists(path("c")));
    QVERIFY(!fs::copyFile(withNul, path("e"), false));
    QVERIFY(!QFileInfo::exists(path("e")));
    QVERIFY(!fs::isSameFile(withNul, path("a")));
    // A folder path holding NUL is BadPath, and "m" is not created.
    QCOMPARE(fs::makeFolder(path("m") + QChar(0) + "n"), MakeFolderResult::BadPath);
    QVERIFY(!QFileInfo::exists(path("m")));
    // Listing a path with NUL gives 76, the same code as a missing folder.
    QCOMPARE(errorOf([&] { fs::listFolder(dir_->path() + QChar(0) + "x"); }), 76);
    // An empty name is no file, whatever an earlier call left in errno.
    errno = ENOTDIR;
    QCOMPARE(errorOf([] { fs::Kill(QString()); }), 53);
}

void TestFs::sameFile() {
    writeBytes(path("real.csv"), "x");
    writeBytes(path("other.csv"), "x");
    QVERIFY(QDir(dir_->path()).mkdir("links"));
    QVERIFY(QFile::link(path("real.csv"), path("links/alias.csv")));
    // A hard link shares the file's inode and is checked below along with the symbolic link.
    QVERIFY(::link(QFile::encodeName(path("real.csv")).constData(), QFile::encodeName(path("hard.csv")).constData()) ==
            0);
    QVERIFY(fs::isSameFile(path("real.csv"), path("links/alias.csv")));
    // A path through ".." names the same file as the direct path.
    QVERIFY(fs::isSameFile(path("links/../real.csv"), path("real.csv")));
    QVERIFY(fs::isSameFile(path("hard.csv"), path("real.csv")));
    QVERIFY(!fs::isSameFile(path("real.csv"), path("other.csv")));
    QVERIFY(!fs::isSameFile(path("real.csv"), path("missing.csv")));
    // A missing path is not the same file even as itself, since there is no file to compare.
    QVERIFY(!fs::isSameFile(path("missing.csv"), path("missing.csv")));
}

void TestFs::listingOrder() {
    writeBytes(path("b.csv"), "12");
    writeBytes(path("A.CSV"), "1");
    writeBytes(path("c.txt"), "123");
    writeBytes(path(QStringLiteral("伝票.csv")), "1234");
    QVERIFY(QDir(dir_->path()).mkdir("B_folder"));
    // A trailing slash on the folder is accepted.
    const QList<fs::FolderEntry> entries = fs::listFolder(dir_->path() + "/");
    QStringList names;
    QList<qint64> sizes;
    for (const fs::FolderEntry& e : entries) {
        names << e.name;
        sizes << e.size;
    }
    // This order is not byte order, which would put "B_folder" before "b.csv": upper and lower
    // case sort together, folders mix in with files, and the Japanese name comes after the ASCII
    // ones.
    QCOMPARE(names, (QStringList{"A.CSV", "b.csv", "B_folder", "c.txt", QStringLiteral("伝票.csv")}));
    // A folder is listed with size 0; files give their byte counts.
    QCOMPARE(sizes, (QList<qint64>{1, 2, 0, 3, 4}));
    QVERIFY(entries[2].isFolder);
    QVERIFY(!entries[0].isFolder);
    // Both a missing folder and a plain file give 76.
    QCOMPARE(errorOf([&] { fs::listFolder(path("missing")); }), 76);
    QCOMPARE(errorOf([&] { fs::listFolder(path("c.txt")); }), 76);
    QVERIFY(fs::listFolder(path("B_folder")).isEmpty());
    // The check before a listing says what the listing would do.
    QVERIFY(fs::isListableFolder(dir_->path() + "/"));
    QVERIFY(fs::isListableFolder(path("B_folder")));
    QVERIFY(!fs::isListableFolder(path("missing")));
    QVERIFY(!fs::isListableFolder(path("c.txt")));
    QVERIFY(!fs::isListableFolder(QString()));
    QVERIFY(!fs::isListableFolder(dir_->path() + QChar(0) + "x"));
}

void TestFs::listingOfLinks_data() {
    QTest::addColumn<fs::EntrySizes>("sizes");
    QTest::newRow("sizes given") << fs::EntrySizes::Given;
    QTest::newRow("sizes left") << fs::EntrySizes::Left;
}

// A link is listed as what it points to, and marked as a link; one that points nowhere as itself. A listing
// without sizes tells the same of every entry, and still the size of what a link points to.
void TestFs::listingOfLinks() {
    QFETCH(fs::EntrySizes, sizes);
    // Only in the Given mode does the plain file's size get checked; every other field must match
    // in both modes.
    const bool given = sizes == fs::EntrySizes::Given;
    QVERIFY(QDir(dir_->path()).mkpath("data/sub"));
    writeBytes(path("data/target.csv"), "12345");
    QVERIFY(QFile::link(path("data/target.csv"), path("data/to-file.csv")));
    QVERIFY(QFile::link(path("data/sub"), path("data/to-folder")));
    // Three links: one to a file, one to a folder, and one to a path that does not exist.
    QVERIFY(QFile::link(path("data/gone.csv"), path("data/dangling.csv")));
    const QList<fs::FolderEntry> entries = fs::listFolder(path("data"), sizes);
    QStringList names;
    for (const fs::FolderEntry& e : entries)
        names << e.name;
    QCOMPARE(names, (QStringList{"dangling.csv", "sub", "target.csv", "to-file.csv", "to-folder"}));
    // The flags are two digits, folder then link, so "01" means a link that is not a folder.
    const auto flags = [](const fs::FolderEntry& e) { return QString("%1%2").arg(e.isFolder).arg(e.isLink); };
    QCOMPARE(flags(entries[0]), QString("01"));
    // The dangling link gets its own size, which is the byte length of the path it stores.
    QCOMPARE(entries[0].size, qint64(QFile::encodeName(path("data/gone.csv")).size()));
    QCOMPARE(flags(entries[1]), QString("10"));
    QCOMPARE(entries[1].size, 0);
    QCOMPARE(flags(entries[2]), QString("00"));
    if (given)
        QCOMPARE(entries[2].size, 5);
    QCOMPARE(flags(entries[3]), QString("01"));
    // The link to a file carries its target's five bytes, even when sizes are left out.
    QCOMPARE(entries[3].size, 5);
    // The link to a folder is marked both folder and link, and like any folder its size is 0.
    QCOMPARE(flags(entries[4]), QString("11"));
    QCOMPARE(entries[4].size, 0);
}

void TestFs::sleepAndDoEvents() {
    fs::Sleep(0);
    // A zero or negative duration returns at once with no error.
    fs::Sleep(-5);
    fs::Sleep(1);
    bool ran = false;
    // A zero-delay timer runs only when events are processed, so ran turning true shows that
    // DoEvents processed pending events.
    QTimer::singleShot(0, [&ran] { ran = true; });
    fs::DoEvents();
    QVERIFY(ran);
}

QTEST_GUILESS_MAIN(TestFs)
#include "test_fs.moc"

// A walk whose every step is judged on what the step opened: the judge sees the root, each folder passed and what
// stands at the end, and what it judged at the end is what the descriptor reads, however the name is exchanged between
// the steps; a step it refuses is named. A folder held for those who may change the file that named it has every file
// read in it judged for them too.
#include "platform/fs/fd.h"
#include "platform/fs/folder_hold.h"
#include "platform/fs/named_by_others.h"
#include "platform/fs/open_to_read.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
namespace fs = platform::fs;

namespace {

QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

bool makeFile(const QString& path, const QByteArray& bytes, mode_t mode) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
           ::chmod(bytesOf(path).constData(), mode) == 0;
}

QByteArray readAllOf(int fd) {
    QByteArray bytes(64, '\0');
    const ssize_t n = ::pread(fd, bytes.data(), size_t(bytes.size()), 0);
    return n < 0 ? QByteArray() : bytes.left(n);
}

struct Step {
    ino_t inode;
    fs::StepUse use;
};

} // namespace

class TestFsOpenJudged : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString folder_;

private slots:
    void init() {
        QVERIFY(root_.isValid());
        // Everybody may pass the case's folders (the readers of heldFolderJudgesItsReads).
        QVERIFY(::chmod(bytesOf(root_.path()).constData(), 0755) == 0);
        static int cases = 0;
        folder_ = root_.filePath(u"case%1"_s.arg(++cases));
        QVERIFY(QDir().mkpath(folder_ + u"/sub"_s));
    }

    // Every step is asked about as it is opened: the root and each folder passed, then the file read; a folder at the
    // end is listed where the end may be a folder, and refused as no file where it may not.
    void eachStepJudged() {
        QVERIFY(makeFile(folder_ + u"/sub/file"_s, "x", 0644));
        std::vector<Step> steps;
        const fs::StepJudge judge = [&](const struct stat& st, fs::StepUse use) {
            steps.push_back({st.st_ino, use});
            return true;
        };
        fs::ReadOpenResult result = fs::ReadOpenResult::Failed;
        fs::FileHandle file(fs::openPathJudged(folder_ + u"/sub/file"_s, fs::PathEnd::File, fs::LinkRule::Refuse,
                                               fs::PlacedBy::Program, judge, result));
        QVERIFY(file.get() >= 0);
        QCOMPARE(result, fs::ReadOpenResult::Opened);
        const int parts = int(folder_.count(u'/')) + 3; // the root, each folder, "sub", the file
        QCOMPARE(int(steps.size()), parts);
        struct stat st;
        QVERIFY(::stat("/", &st) == 0);
        QCOMPARE(steps.front().inode, st.st_ino);
        for (std::size_t i = 0; i + 1 < steps.size(); ++i)
            QCOMPARE(int(steps[i].use), int(fs::StepUse::Pass));
        QVERIFY(::fstat(file.get(), &st) == 0);
        QCOMPARE(steps.back().inode, st.st_ino);
        QCOMPARE(int(steps.back().use), int(fs::StepUse::ReadFile));

        steps.clear();
        fs::FileHandle folder(fs::openPathJudged(folder_ + u"/sub"_s, fs::PathEnd::FileOrFolder, fs::LinkRule::Refuse,
                                                 fs::PlacedBy::Program, judge, result));
        QVERIFY(folder.get() >= 0);
        QCOMPARE(int(steps.back().use), int(fs::StepUse::ListFolder));
        QCOMPARE(fs::openPathJudged(folder_ + u"/sub"_s, fs::PathEnd::File, fs::LinkRule::Refuse, fs::PlacedBy::Program,
                                    judge, result),
                 -1);
        QCOMPARE(result, fs::ReadOpenResult::NotRegularFile);
    }

    // The name exchanged for another file between the walk's steps (as a member's rename exchange falls between a look
    // and an open): the judge sees the file the open found, and the descriptor reads that very file; one the judge
    // refuses is named by the path it was opened at, and nothing is opened.
    void judgedOnWhatWasOpened_data() {
        QTest::addColumn<bool>("exchanged");
        QTest::addColumn<bool>("privateRefused");
        QTest::addColumn<QByteArray>("read"); // "": refused
        QTest::newRow("nothing exchanged") << false << true << QByteArray("shared");
        QTest::newRow("exchanged, the other file taken") << true << false << QByteArray("private");
        QTest::newRow("exchanged, the other file refused") << true << true << QByteArray();
    }
    void judgedOnWhatWasOpened() {
        QFETCH(bool, exchanged);
        QFETCH(bool, privateRefused);
        QFETCH(QByteArray, read);
        const QString named = folder_ + u"/sub/listed"_s;
        QVERIFY(makeFile(named, "shared", 0644));
        QVERIFY(makeFile(folder_ + u"/sub/mine"_s, "private", 0600));
        struct stat sub;
        QVERIFY(::stat(bytesOf(folder_ + u"/sub"_s).constData(), &sub) == 0);
        ino_t judged = 0;
        const fs::StepJudge judge = [&](const struct stat& st, fs::StepUse use) {
            if (use == fs::StepUse::Pass && st.st_ino == sub.st_ino && exchanged) {
                const QByteArray folder = bytesOf(folder_ + u"/sub"_s);
                const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                const bool swapped = fd >= 0 && ::renameat2(fd, "listed", fd, "mine", RENAME_EXCHANGE) == 0;
                ::close(fd);
                if (!swapped)
                    return false;
            }
            if (use == fs::StepUse::ReadFile) {
                judged = st.st_ino;
                return !privateRefused || (st.st_mode & S_IROTH) != 0;
            }
            return true;
        };
        fs::ReadOpenResult result = fs::ReadOpenResult::Failed;
        fs::SystemFault fault;
        const fs::FileHandle file(fs::openPathJudged(named, fs::PathEnd::File, fs::LinkRule::Refuse,
                                                     fs::PlacedBy::Program, judge, result, &fault));
        if (read.isEmpty()) {
            QCOMPARE(file.get(), -1);
            QCOMPARE(result, fs::ReadOpenResult::ReadersRefused);
            QCOMPARE(fault.path, named);
            QCOMPARE(fault.error, EACCES);
            return;
        }
        QVERIFY(file.get() >= 0);
        struct stat st;
        QVERIFY(::fstat(file.get(), &st) == 0);
        QCOMPARE(st.st_ino, judged);
        QCOMPARE(readAllOf(file.get()), read);
    }

    // A folder on the way that the judge refuses is named; a FIFO at the end is refused as no file, at once.
    void refusalsNamed() {
        QVERIFY(makeFile(folder_ + u"/sub/file"_s, "x", 0644));
        struct stat sub;
        QVERIFY(::stat(bytesOf(folder_ + u"/sub"_s).constData(), &sub) == 0);
        const fs::StepJudge notSub = [&](const struct stat& st, fs::StepUse) { return st.st_ino != sub.st_ino; };
        fs::ReadOpenResult result = fs::ReadOpenResult::Failed;
        fs::SystemFault fault;
        QCOMPARE(fs::openPathJudged(folder_ + u"/sub/file"_s, fs::PathEnd::File, fs::LinkRule::Refuse,
                                    fs::PlacedBy::Program, notSub, result, &fault),
                 -1);
        QCOMPARE(result, fs::ReadOpenResult::ReadersRefused);
        QCOMPARE(fault.path, folder_ + u"/sub"_s);

        const QString fifo = folder_ + u"/sub/fifo"_s;
        QVERIFY(::mkfifo(bytesOf(fifo).constData(), 0644) == 0);
        const fs::StepJudge any = [](const struct stat&, fs::StepUse) { return true; };
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(fs::openPathJudged(fifo, fs::PathEnd::FileOrFolder, fs::LinkRule::Trusted, fs::PlacedBy::Program, any,
                                    result),
                 -1);
        QCOMPARE(result, fs::ReadOpenResult::NotRegularFile);
        QVERIFY(timer.elapsed() < 5000);
    }

    // A folder held for readers (everybody, here) has each file read in it as placed by others judged for them on its
    // own descriptor: a file only this user may read is refused there, and read once the hold is let go.
    void heldFolderJudgesItsReads() {
        const QString folder = folder_ + u"/sub"_s;
        QVERIFY(::chmod(bytesOf(folder).constData(), 0755) == 0);
        QVERIFY(makeFile(folder + u"/shared"_s, "s", 0644));
        QVERIFY(makeFile(folder + u"/private"_s, "p", 0600));
        fs::Changers everybody;
        everybody.everybody = true;
        const auto openIn = [&](const QByteArray& name) {
            fs::ReadOpenResult result = fs::ReadOpenResult::Failed;
            const fs::FileHandle held(fs::openFolderToRead(folder, result));
            if (held.get() < 0)
                return -2;
            fs::FileHandle file(
                fs::openFileToRead(held.get(), name, fs::LinkRule::Refuse, fs::PlacedBy::Others, result));
            return file.get() >= 0 ? 1 : errno == EACCES ? 0 : -1;
        };
        {
            fs::ReadOpenResult result = fs::ReadOpenResult::Failed;
            const int fd = fs::openNamedByOthers(everybody, folder, fs::PathEnd::Folder, fs::LinkRule::Trusted,
                                                 fs::PlacedBy::Others, result);
            QVERIFY(fd >= 0);
            const fs::FolderHold hold(folder, fd, everybody);
            QVERIFY(hold.isHeld());
            QCOMPARE(openIn("shared"), 1);
            QCOMPARE(openIn("private"), 0);
        }
        QCOMPARE(openIn("private"), 1);
    }
};

QTEST_GUILESS_MAIN(TestFsOpenJudged)
#include "test_fs_open_judged.moc"

// The record of a move of read files: written into a folder of the user's own before the move's first rename and gone
// once the move is on disk; what a move cut short leaves, the next start finishes or undoes, and says which, so that
// the file is found in one place under a name the user sees. Only the user's own record in a folder that nobody else
// may change is read; it acts only where both folders are still the ones the move held, reached without a link, and
// never removes the only copy of a file.
#include "platform/fs/file_move.h"
#include "platform/fs/move_journal.h"
#include "platform/fs/sync_batch.h"
#include "platform/io/atomic_file.h"
#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = platform::fs;
using fs::InterruptedMove;
using fs::MoveResult;
using fs::OpenFolder;
using testsupport::EnvGuard;
using testsupport::readBytes;
using testsupport::writeBytes;
using Outcome = InterruptedMove::Outcome;

Q_DECLARE_METATYPE(InterruptedMove::Outcome)

namespace {

struct stat statOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool chmodTo(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

class TestFsMoveJournal : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;

    QString path(const QString& name) const { return dir_->filePath(name); }
    // The user's own folder of records (as moveJournalFolder names one), only the user's to write.
    QString journal() const { return path("journal"); }

    // The record of the move of in/NAME to out/PLACED, as the move writes it before its rename.
    void record(const QString& name, const QString& placed) {
        const OpenFolder folder = fs::openMoveJournalFolder(journal());
        const OpenFolder from = OpenFolder::open(path("in"));
        const OpenFolder to = OpenFolder::open(path("out"));
        fs::MoveRecord move;
        const qsizetype before = entriesOf(journal()).size();
        QVERIFY(move.write(folder, from, QFile::encodeName(name), to, QFile::encodeName(placed),
                           statOf(path("in/") + name)));
        QCOMPARE(entriesOf(journal()).size(), before + 1);
    }
    QString recordPath() const { return journal() + '/' + entriesOf(journal()).value(0); }

    // What a start does: the outcomes found, said, then the decided records dropped.
    QList<InterruptedMove> start() {
        const QList<InterruptedMove> moves = fs::completeInterruptedMoves(journal());
        fs::settleMoveRecords(moves);
        return moves;
    }

    // The states a move leaves when it is cut short.
    void leave(const QString& state) {
        if (state == "copy begun")
            writeBytes(path("out/") + QFile::decodeName(fs::moveCopyPrefix("a.csv")) + "Ab12Cd", "today");
        else if (state == "renamed")
            QVERIFY(QFile::rename(path("in/a.csv"), path("out/a.csv.1")));
        else if (state == "copied")
            copyKeepingTime(path("in/a.csv"), path("out/a.csv.1"));
        else if (state == "differs")
            writeBytes(path("out/a.csv.1"), "another file");
        else if (state == "gone")
            QVERIFY(QFile::remove(path("in/a.csv")));
        else if (state == "linked")
            QVERIFY(::link(QFile::encodeName(path("in/a.csv")).constData(),
                           QFile::encodeName(path("out/a.csv.1")).constData()) == 0);
    }
    // A copy as the move across file systems makes it: the same bytes and modification time.
    static void copyKeepingTime(const QString& from, const QString& to) {
        QVERIFY(QFile::copy(from, to));
        const struct stat st = statOf(from);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, 0) == 0);
        QVERIFY(chmodTo(to, 0600));
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        for (const char* folder : {"program", "in", "out", "journal"})
            QVERIFY(QDir(dir_->path()).mkpath(QString::fromLatin1(folder)));
        QVERIFY(chmodTo(journal(), 0700));
    }

    // A move with the user's journal leaves no record once it is done, and the record's name is one the listings of
    // the user's files leave out.
    void doneMoveLeavesNoRecord() {
        writeBytes(path("in/a.csv"), "today's a");
        writeBytes(path("out/a.csv"), "archived a");
        const OpenFolder folder = fs::openMoveJournalFolder(journal());
        QByteArray placed;
        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "a.csv", OpenFolder::open(path("out")), &placed, &folder),
                 MoveResult::Moved);
        QCOMPARE(placed, QByteArray("a.1.csv"));
        QCOMPARE(entriesOf(journal()), QStringList());
        QCOMPARE(readBytes(path("out/a.csv")), QByteArray("archived a"));
        QCOMPARE(readBytes(path("out/a.1.csv")), QByteArray("today's a"));

        record(QStringLiteral("x.csv"), QStringLiteral("x.csv"));
        const QString name = entriesOf(journal()).value(0);
        QVERIFY(name.startsWith(QStringLiteral(".move.journal-")));
        QVERIFY(fs::isMoveJournalName(name));
        QVERIFY(platform::io::isTemporaryFileName(name));
        // The record is the user's alone whatever the umask.
        QCOMPARE(statOf(recordPath()).st_mode & 07777, mode_t(0600));
    }

    // The folder of the records is the user's: under $XDG_STATE_HOME (or ~/.local/state), one for each program folder
    // by its real path, each folder made on the way 0700 whatever the umask.
    void journalFolderIsTheUsers() {
        const QString state = path("state");
        const EnvGuard xdg("XDG_STATE_HOME", QFile::encodeName(state));
        const QString folder = fs::moveJournalFolder(path("program"));
        QVERIFY2(folder.startsWith(state + QStringLiteral("/quillory/moves/")), qPrintable(folder));
        QCOMPARE(QFileInfo(folder).fileName().size(), 32);
        QVERIFY(fs::moveJournalFolder(path("in")) != folder);
        QVERIFY(QFile::link(path("program"), path("program-link")));
        QCOMPARE(fs::moveJournalFolder(path("program-link")), folder);
        {
            const EnvGuard relative("XDG_STATE_HOME", "relative/state");
            const EnvGuard home("HOME", QFile::encodeName(path("home")));
            QVERIFY(fs::moveJournalFolder(path("program")).startsWith(path("home/.local/state/quillory/moves/")));
        }

        const mode_t mask = ::umask(0277);
        const OpenFolder made = fs::openMoveJournalFolder(folder);
        ::umask(mask);
        QVERIFY(made.isOpen());
        for (const QString& each : {state, state + "/quillory", state + "/quillory/moves", folder})
            QCOMPARE(statOf(each).st_mode & 07777, mode_t(0700));
    }

    // A folder of records that another user could change is never used: not by the move, nor by the start.
    void journalFolderOthersMayChange_data() {
        QTest::addColumn<QString>("folder"); // the folder given a mode others may write
        QTest::addColumn<int>("mode");
        QTest::newRow("the folder itself, its group's") << "journal" << 0770;
        QTest::newRow("the folder itself, sticky but everybody's") << "journal" << 01777;
        QTest::newRow("a folder on its way") << "" << 0777;
    }
    void journalFolderOthersMayChange() {
        QFETCH(QString, folder);
        QFETCH(int, mode);
        writeBytes(path("in/a.csv"), "a");
        record(QStringLiteral("a.csv"), QStringLiteral("a.csv"));
        leave(QStringLiteral("copied"));
        const QString changed = folder.isEmpty() ? dir_->path() : path(folder);
        QVERIFY(chmodTo(changed, mode_t(mode)));
        QString openToOthers;
        QVERIFY(!fs::openMoveJournalFolder(journal(), &openToOthers).isOpen());
        QCOMPARE(openToOthers, changed);
        QString refused;
        QVERIFY(fs::completeInterruptedMoves(journal(), &refused).isEmpty());
        QCOMPARE(refused, changed);
        QVERIFY(chmodTo(changed, 0700));
        QCOMPARE(entriesOf(journal()).size(), 1);
        QCOMPARE(readBytes(path("in/a.csv")), QByteArray("a"));
    }

    // What a move cut short at each step leaves, and what the next start makes of it.
    void nextStartFinishesOrUndoes_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("in");  // what stays in the source folder
        QTest::addColumn<QStringList>("out"); // and in the destination
        QTest::newRow("before the rename")
            << "recorded" << Outcome::LeftAtSource << QStringList{"a.csv"} << QStringList{"a.csv"};
        QTest::newRow("a copy begun across file systems")
            << "copy begun" << Outcome::LeftAtSource << QStringList{"a.csv"} << QStringList{"a.csv"};
        QTest::newRow("after the rename")
            << "renamed" << Outcome::Finished << QStringList() << QStringList{"a.csv", "a.csv.1"};
        QTest::newRow("a copy renamed, its source not yet removed")
            << "copied" << Outcome::Finished << QStringList() << QStringList{"a.csv", "a.csv.1"};
        QTest::newRow("a different file at the new name")
            << "differs" << Outcome::InBothPlaces << QStringList{"a.csv"} << QStringList{"a.csv", "a.csv.1"};
        QTest::newRow("nothing left") << "gone" << Outcome::Lost << QStringList() << QStringList{"a.csv"};
        // A rename made as a second name and the removal of the first, cut between the two.
        QTest::newRow("one file under both names")
            << "linked" << Outcome::SourceNameRemoved << QStringList() << QStringList{"a.csv", "a.csv.1"};
    }
    void nextStartFinishesOrUndoes() {
        QFETCH(QString, state);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, in);
        QFETCH(QStringList, out);
        writeBytes(path("in/a.csv"), "today's a");
        writeBytes(path("out/a.csv"), "archived a");
        record(QStringLiteral("a.csv"), QStringLiteral("a.csv.1"));
        leave(state);

        // The outcome is known before the record goes: a start killed before it says it leaves the record.
        const QList<InterruptedMove> found = fs::completeInterruptedMoves(journal());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].outcome, outcome);
        QCOMPARE(found[0].record, recordPath());
        QCOMPARE(entriesOf(journal()).size(), 1);
        // The start after it (a kill before the record went) finds the move done: the source's name went already.
        const QList<InterruptedMove> moves = start();
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves[0].outcome, outcome == Outcome::SourceNameRemoved ? Outcome::Finished : outcome);
        QCOMPARE(moves[0].source, QFileInfo(path("in/a.csv")).absoluteFilePath());
        QCOMPARE(moves[0].target, QFileInfo(path("out/a.csv.1")).absoluteFilePath());
        QCOMPARE(entriesOf(path("in")), in);
        QCOMPARE(entriesOf(path("out")), out);
        QCOMPARE(readBytes(path("out/a.csv")), QByteArray("archived a"));
        if (outcome == Outcome::Finished || outcome == Outcome::SourceNameRemoved)
            QCOMPARE(readBytes(path("out/a.csv.1")), QByteArray("today's a"));
        if (outcome == Outcome::SourceNameRemoved)
            QCOMPARE(statOf(path("out/a.csv.1")).st_nlink, nlink_t(1));
        if (outcome == Outcome::LeftAtSource || outcome == Outcome::InBothPlaces)
            QCOMPARE(readBytes(path("in/a.csv")), QByteArray("today's a"));
        // The record is gone: a second start has nothing to do.
        QCOMPARE(entriesOf(journal()), QStringList());
        QVERIFY(start().isEmpty());
    }

    // Only a record that the user alone can have written is read: another mode, a second name or another owner leaves
    // it as it is, and nothing it names is touched.
    void untrustedRecordsAreLeftAlone_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("readable by others") << "mode";
        QTest::newRow("a second name") << "link";
        QTest::newRow("another user's") << "owner";
    }
    void untrustedRecordsAreLeftAlone() {
        QFETCH(QString, change);
        if (change == "owner" && ::geteuid() != 0)
            QSKIP("another user's file needs the superuser");
        writeBytes(path("in/a.csv"), "today's a");
        record(QStringLiteral("a.csv"), QStringLiteral("a.csv.1"));
        leave(QStringLiteral("copied"));
        const QString record = recordPath();
        if (change == "mode")
            QVERIFY(chmodTo(record, 0644));
        else if (change == "link")
            QVERIFY(::link(QFile::encodeName(record).constData(), QFile::encodeName(path("second")).constData()) == 0);
        else
            QVERIFY(::chown(QFile::encodeName(record).constData(), 4242, 4242) == 0);
        QVERIFY(start().isEmpty());
        QVERIFY(QFile::exists(record));
        QCOMPARE(readBytes(path("in/a.csv")), QByteArray("today's a"));
        QCOMPARE(readBytes(path("out/a.csv.1")), QByteArray("today's a"));
    }

    // A record cut short was written before any rename: it goes without a word.
    void partRecord() {
        writeBytes(path("in/a.csv"), "a");
        record(QStringLiteral("a.csv"), QStringLiteral("a.csv"));
        QVERIFY(QFile::resize(recordPath(), QFileInfo(recordPath()).size() - 3));
        QVERIFY(start().isEmpty());
        QCOMPARE(entriesOf(journal()), QStringList());
        QVERIFY(QFile::exists(path("in/a.csv")));
    }

    // Folders replaced after the move (renamed away, another folder or a link put at the name): the record acts on
    // neither, the file stays where it is, and only a file whole at its source is taken as never moved.
    void foldersReplacedAfterTheMove_data() {
        QTest::addColumn<QString>("replaced");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("the target by another folder with the same bytes") << "target folder" << Outcome::Undone;
        QTest::newRow("the target by a link to it") << "target link" << Outcome::Undone;
        QTest::newRow("the source by another folder") << "source folder" << Outcome::Unchecked;
        QTest::newRow("the source by a link to it") << "source link" << Outcome::Unchecked;
    }
    void foldersReplacedAfterTheMove() {
        QFETCH(QString, replaced);
        QFETCH(Outcome, outcome);
        writeBytes(path("in/a.csv"), "today's a");
        record(QStringLiteral("a.csv"), QStringLiteral("a.csv.1"));
        leave(QStringLiteral("copied"));
        const bool target = replaced.startsWith("target");
        const QString folder = path(target ? "out" : "in");
        const QString aside = folder + ".old";
        QVERIFY(QDir().rename(folder, aside));
        if (replaced.endsWith("link")) {
            QVERIFY(QFile::link(aside, folder));
        } else {
            QVERIFY(QDir().mkpath(folder));
            copyKeepingTime(aside + "/" + (target ? "a.csv.1" : "a.csv"),
                            folder + "/" + (target ? "a.csv.1" : "a.csv"));
        }
        const QList<InterruptedMove> moves = start();
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves[0].outcome, outcome);
        // Nothing is removed: the file is where the move left it, and the other folder's file is as it was.
        const QString source = target ? path("in") : aside;
        const QString destination = target ? aside : path("out");
        QCOMPARE(readBytes(source + "/a.csv"), QByteArray("today's a"));
        QCOMPARE(readBytes(destination + "/a.csv.1"), QByteArray("today's a"));
        QCOMPARE(readBytes(folder + "/" + (target ? "a.csv.1" : "a.csv")), QByteArray("today's a"));
        // A file whole at its source stays there, and the record goes; a move that cannot be told keeps its record.
        QCOMPARE(entriesOf(journal()).size(), outcome == Outcome::Unchecked ? 1 : 0);
    }

    // The target folder replaced by the source folder itself (the user's link to it, a bind mount over it) after a
    // move cut short between its copy and the source's removal: both names are the one file, which stays.
    void endsResolveToOneFile_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("a link") << "link" << Outcome::Undone;
        QTest::newRow("a bind mount") << "mount" << Outcome::SameFolder;
    }
    void endsResolveToOneFile() {
        QFETCH(QString, how);
        QFETCH(Outcome, outcome);
        if (how == "mount" && !testsupport::privateMountsEntered())
            QSKIP("a mount of the test's own needs the superuser");
        writeBytes(path("in/a.csv"), "the only copy");
        record(QStringLiteral("a.csv"), QStringLiteral("a.csv"));
        QVERIFY(QDir().rmdir(path("out")));
        const QByteArray out = QFile::encodeName(path("out"));
        if (how == "link") {
            QVERIFY(QFile::link(path("in"), path("out")));
        } else {
            QVERIFY(QDir().mkpath(path("out")));
            QCOMPARE(::mount(QFile::encodeName(path("in")).constData(), out.constData(), nullptr, MS_BIND, nullptr), 0);
        }
        const QList<InterruptedMove> moves = start();
        if (how == "mount")
            QCOMPARE(::umount2(out.constData(), MNT_DETACH), 0);
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves[0].outcome, outcome);
        QCOMPARE(readBytes(path("in/a.csv")), QByteArray("the only copy"));
        QCOMPARE(entriesOf(journal()), QStringList());
    }

    // The hidden copy that a move across file systems was writing when it was cut short is found by the name the move
    // gives it (moveCopyPrefix): for a name cut to fit and after a clash that sent the file to another place.
    void copyLeftIsFoundByItsName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("placed");
        QTest::newRow("a long name") << QString(246, u'n') + ".csv" << QString(246, u'n') + ".1.csv";
        QTest::newRow("after a clash") << "a.csv"
                                       << "a.2.csv";
    }
    void copyLeftIsFoundByItsName() {
        QFETCH(QString, name);
        QFETCH(QString, placed);
        writeBytes(path("in/") + name, "today's file");
        record(name, placed);
        const QByteArray copy = fs::moveCopyPrefix(QFile::encodeName(name)) + "Ab12Cd";
        QVERIFY(copy.size() <= NAME_MAX);
        QVERIFY(fs::isMoveCopyName(copy, QFile::encodeName(name)));
        writeBytes(path("out/") + QFile::decodeName(copy), "today's");
        const QList<InterruptedMove> moves = start();
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves[0].outcome, Outcome::LeftAtSource);
        QCOMPARE(entriesOf(path("out")), QStringList());
        QCOMPARE(readBytes(path("in/") + name), QByteArray("today's file"));
        QCOMPARE(entriesOf(journal()), QStringList());
    }

    // A record written again for the next place (a clash) is on disk before the earlier one goes: at no moment is
    // there none.
    void recordRewrittenBeforeTheEarlierGoes() {
        writeBytes(path("in/a.csv"), "a");
        const OpenFolder folder = fs::openMoveJournalFolder(journal());
        const OpenFolder from = OpenFolder::open(path("in"));
        const OpenFolder to = OpenFolder::open(path("out"));
        fs::MoveRecord move;
        QVERIFY(move.write(folder, from, "a.csv", to, "a.csv", statOf(path("in/a.csv"))));
        const QStringList first = entriesOf(journal());
        QCOMPARE(first.size(), 1);
        QList<int> atEachSync;
        fs::setSyncObserver([&](fs::SyncKind, const QByteArray&) { atEachSync << int(entriesOf(journal()).size()); });
        const bool written = move.write(folder, from, "a.csv", to, "a.1.csv", statOf(path("in/a.csv")));
        fs::setSyncObserver(nullptr);
        QVERIFY(written);
        QVERIFY(!atEachSync.isEmpty());
        QCOMPARE(atEachSync.first(), 2);
        const QStringList second = entriesOf(journal());
        QCOMPARE(second.size(), 1);
        QVERIFY(second != first);
        move.discard();
        QCOMPARE(entriesOf(journal()), QStringList());
    }

    // A record whose move cannot be told now is said once: the start that finds it says it, with the path under which
    // it is kept; later starts check it again without a word; removed by the user, it is gone for good.
    void recordThatCannotBeToldIsSaidOnce_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("the destination replaced") << "replaced";
        QTest::newRow("the source renamed onto the destination's name") << "source onto destination";
        QTest::newRow("the destination gone") << "gone";
    }
    void recordThatCannotBeToldIsSaidOnce() {
        QFETCH(QString, change);
        writeBytes(path("in/a.csv"), "today's a");
        record(QStringLiteral("a.csv"), QStringLiteral("a.csv"));
        const QString live = entriesOf(journal()).value(0);
        QVERIFY(QFile::rename(path("in/a.csv"), path("out/a.csv")));
        QVERIFY(QDir().rename(path("out"), path("out.old")));
        if (change == "replaced")
            QVERIFY(QDir().mkpath(path("out")));
        else if (change == "source onto destination")
            QVERIFY(QDir().rename(path("in"), path("out")));

        const QString kept = "unfinished-move-" + live.right(6);
        QList<InterruptedMove> moves = start();
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves[0].outcome, Outcome::Unchecked);
        QVERIFY(!moves[0].saidBefore);
        QCOMPARE(moves[0].record, QFileInfo(journal()).absoluteFilePath() + '/' + kept);
        QCOMPARE(entriesOf(journal()), QStringList{kept});
        for (int again = 0; again < 2; ++again) {
            moves = start();
            QCOMPARE(moves.size(), 1);
            QCOMPARE(moves[0].outcome, Outcome::Unchecked);
            QVERIFY(moves[0].saidBefore);
            QCOMPARE(entriesOf(journal()), QStringList{kept});
        }
        QCOMPARE(readBytes(path("out.old/a.csv")), QByteArray("today's a"));
        QVERIFY(QFile::remove(journal() + '/' + kept));
        QVERIFY(start().isEmpty());
    }

    // The record of a program folder that has moved: its start no longer finds its folder of records, so the next
    // start of another program folder of the user's says it once, touching nothing of the move, and no start says it
    // again; while the program folder is where it was, and for a folder whose note is not of its own key, nothing.
    void programFolderGoneSaidOnce() {
        const EnvGuard state("XDG_STATE_HOME", QFile::encodeName(path("state")));
        const EnvGuard program("QUILLORY_HOME", QFile::encodeName(path("program")));
        const QString canonical = QFileInfo(path("program")).canonicalFilePath();
        const QString moved = fs::moveJournalFolder(path("program"));
        writeBytes(path("in/a.csv"), "today's a");
        {
            const OpenFolder folder = fs::openMoveJournalFolder(moved);
            QVERIFY(folder.isOpen());
            QCOMPARE(readBytes(moved + "/program-folder"), QFile::encodeName(canonical));
            fs::MoveRecord move;
            QVERIFY(move.write(folder, OpenFolder::open(path("in")), "a.csv", OpenFolder::open(path("out")), "a.csv",
                               statOf(path("in/a.csv"))));
        }
        const QString live = entriesOf(moved).filter(".move.journal-").value(0);
        QVERIFY(!live.isEmpty());
        // A folder whose note names a folder that is gone, but not the one its key is made from: not this user's
        // program's, left alone.
        const QString planted = path("state/quillory/moves/") + QString(32, u'0');
        QVERIFY(QDir().mkpath(planted));
        QVERIFY(chmodTo(planted, 0700));
        QVERIFY(QFile::copy(moved + '/' + live, planted + '/' + live));
        writeBytes(planted + "/program-folder", QFile::encodeName(path("nowhere")));
        QVERIFY(chmodTo(planted + "/program-folder", 0600));
        QVERIFY(chmodTo(planted + '/' + live, 0600));

        QVERIFY(QDir().mkpath(path("other")));
        const QString other = fs::moveJournalFolder(path("other"));
        QVERIFY(fs::movesOfProgramFoldersGone(other).isEmpty());
        QVERIFY(QDir().rename(path("program"), path("program.moved")));
        QList<InterruptedMove> moves = fs::movesOfProgramFoldersGone(other);
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves[0].outcome, Outcome::ProgramFolderGone);
        QCOMPARE(moves[0].programFolder, canonical);
        QCOMPARE(moves[0].source, QFileInfo(path("in")).absoluteFilePath() + "/a.csv");
        const QString kept = "unfinished-move-" + live.right(6);
        QCOMPARE(moves[0].record, QFileInfo(moved).absoluteFilePath() + '/' + kept);
        fs::settleMoveRecords(moves);
        QCOMPARE(entriesOf(moved), (QStringList{"program-folder", kept}));
        QVERIFY(fs::movesOfProgramFoldersGone(other).isEmpty());
        QCOMPARE(readBytes(path("in/a.csv")), QByteArray("today's a"));
        QCOMPARE(entriesOf(path("out")), QStringList());
        QCOMPARE(entriesOf(planted).size(), 2);
        QVERIFY(QFile::remove(moved + '/' + kept));
        QVERIFY(fs::movesOfProgramFoldersGone(other).isEmpty());
    }

    // Nothing is made before the way to the folder of records is checked, and nothing in a folder that is not the
    // runner's own: the superuser with a clerk's HOME (a sudo that keeps it), or a state folder that others may write.
    void nothingMadeBeforeTheWayIsChecked_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("a clerk's home, no state folder yet") << "home";
        QTest::newRow("a clerk's home with its state folder") << "home with state";
        QTest::newRow("a state folder on a folder others may write") << "shared";
    }
    void nothingMadeBeforeTheWayIsChecked() {
        QFETCH(QString, where);
        const QString clerk = path("clerk");
        const QString shared = path("shared");
        QVERIFY(QDir().mkpath(clerk));
        QVERIFY(QDir().mkpath(shared));
        const EnvGuard home("HOME", QFile::encodeName(clerk));
        const EnvGuard state("XDG_STATE_HOME");
        QString looked = clerk;
        if (where == "shared") {
            qputenv("XDG_STATE_HOME", QFile::encodeName(shared + "/state"));
            QVERIFY(chmodTo(shared, 0777));
            looked = shared;
        } else {
            if (::geteuid() != 0)
                QSKIP("a clerk's home needs the superuser");
            qunsetenv("XDG_STATE_HOME");
            if (where == "home with state")
                QVERIFY(QDir().mkpath(clerk + "/.local/state"));
            for (const QString& each : {clerk, clerk + "/.local", clerk + "/.local/state"}) {
                if (QFileInfo::exists(each))
                    QVERIFY(::chown(QFile::encodeName(each).constData(), 4270, 4270) == 0);
            }
        }
        const QString folder = fs::moveJournalFolder(path("program"));
        QVERIFY(folder.startsWith(looked + '/'));
        QString openToOthers;
        QVERIFY(!fs::openMoveJournalFolder(folder, &openToOthers).isOpen());
        QCOMPARE(openToOthers, looked);
        QStringList after;
        QDirIterator it(looked, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            after << QDir(looked).relativeFilePath(it.next());
        after.sort();
        QCOMPARE(after, where == "home with state" ? (QStringList{".local", ".local/state"}) : QStringList());
    }

    // Without HOME and XDG_STATE_HOME there is no folder of the user's to keep records in: none is named (never one
    // under the root), and none is opened.
    void noHomeNoFolder() {
        const EnvGuard home("HOME");
        const EnvGuard state("XDG_STATE_HOME", "relative/state");
        qunsetenv("HOME");
        QCOMPARE(fs::moveJournalFolder(path("program")), QString());
        QVERIFY(!fs::openMoveJournalFolder(QString()).isOpen());
        QVERIFY(fs::completeInterruptedMoves(QString()).isEmpty());
        QVERIFY(fs::movesOfProgramFoldersGone(QString()).isEmpty());
    }

    // A destination that is gone at the next start (a disk not mounted, a tmpfs emptied): a file whole at its source
    // never left it, and the move is undone at once; a file that left with the rename cannot be found, and its record
    // stays to be checked at each start until the destination is back.
    void destinationGone() {
        writeBytes(path("in/a.csv"), "a");
        record(QStringLiteral("a.csv"), QStringLiteral("a.csv"));
        QVERIFY(QDir().rename(path("out"), path("away")));
        QList<InterruptedMove> moves = start();
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves[0].outcome, Outcome::Undone);
        QCOMPARE(entriesOf(journal()), QStringList());
        QCOMPARE(readBytes(path("in/a.csv")), QByteArray("a"));

        QVERIFY(QDir().rename(path("away"), path("out")));
        record(QStringLiteral("a.csv"), QStringLiteral("a.csv"));
        QVERIFY(QFile::rename(path("in/a.csv"), path("out/a.csv")));
        QVERIFY(QDir().rename(path("out"), path("away")));
        for (int i = 0; i < 2; ++i) {
            moves = start();
            QCOMPARE(moves.size(), 1);
            QCOMPARE(moves[0].outcome, Outcome::Unchecked);
            QCOMPARE(entriesOf(journal()).size(), 1);
        }
        QVERIFY(QDir().rename(path("away"), path("out")));
        moves = start();
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves[0].outcome, Outcome::Finished);
        QCOMPARE(entriesOf(journal()), QStringList());
        QCOMPARE(readBytes(path("out/a.csv")), QByteArray("a"));
    }
};

int main(int argc, char** argv) {
    // Before any thread starts: the bind mount is this test's alone.
    testsupport::enterPrivateMounts();
    QCoreApplication app(argc, argv);
    TestFsMoveJournal test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_fs_move_journal.moc"

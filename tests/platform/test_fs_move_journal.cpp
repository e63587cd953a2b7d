// The record of a move of read files: written into the program folder before the move's first rename and gone once
// the move is on disk; what a move cut short leaves, the next start finishes or undoes, and says which, so that the
// file is found in one place under a name the user sees. Another user's record is left alone.
#include "platform/fs/file_move.h"
#include "platform/fs/move_journal.h"
#include "platform/io/atomic_file.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = platform::fs;
using fs::InterruptedMove;
using fs::MoveResult;
using fs::OpenFolder;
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

} // namespace

class TestFsMoveJournal : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;

    QString path(const QString& name) const { return dir_->filePath(name); }

    // The record of the move of in/NAME to out/PLACED, as the move writes it before its rename.
    void record(const QString& name, const QString& placed) {
        const OpenFolder program = OpenFolder::open(path("program"));
        const OpenFolder from = OpenFolder::open(path("in"));
        const OpenFolder to = OpenFolder::open(path("out"));
        fs::MoveRecord move;
        QVERIFY(move.write(program, from, QFile::encodeName(name), to, QFile::encodeName(placed),
                           statOf(path("in/") + name)));
        QCOMPARE(entriesOf(path("program")).size(), 1);
    }

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        for (const char* folder : {"program", "in", "out"})
            QVERIFY(QDir(dir_->path()).mkpath(QString::fromLatin1(folder)));
    }

    // A move with the program folder's journal leaves no record once it is done, and the record's name is one the
    // listings of the user's files leave out.
    void doneMoveLeavesNoRecord() {
        writeBytes(path("in/a.csv"), "today's a");
        writeBytes(path("out/a.csv"), "archived a");
        const OpenFolder program = OpenFolder::open(path("program"));
        QByteArray placed;
        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "a.csv", OpenFolder::open(path("out")), &placed, &program),
                 MoveResult::Moved);
        QCOMPARE(placed, QByteArray("a.1.csv"));
        QCOMPARE(entriesOf(path("program")), QStringList());
        QCOMPARE(readBytes(path("out/a.csv")), QByteArray("archived a"));
        QCOMPARE(readBytes(path("out/a.1.csv")), QByteArray("today's a"));

        record(QStringLiteral("x.csv"), QStringLiteral("x.csv"));
        const QString name = entriesOf(path("program")).value(0);
        QVERIFY(name.startsWith(QStringLiteral(".move.journal-")));
        QVERIFY(fs::isMoveJournalName(name));
        QVERIFY(platform::io::isTemporaryFileName(name));
    }

    // A journal folder that cannot take the record: nothing moves.
    void unrecordedMoveDoesNotStart() {
        if (::geteuid() == 0)
            QSKIP("the superuser may write into any folder");
        writeBytes(path("in/a.csv"), "a");
        QVERIFY(QFile::setPermissions(path("program"), QFile::ReadOwner | QFile::ExeOwner));
        const OpenFolder program = OpenFolder::open(path("program"));
        QCOMPARE(fs::moveFile(OpenFolder::open(path("in")), "a.csv", OpenFolder::open(path("out")), nullptr, &program),
                 MoveResult::NotRecorded);
        QVERIFY(QFile::exists(path("in/a.csv")));
        QCOMPARE(entriesOf(path("out")), QStringList());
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
    }
    void nextStartFinishesOrUndoes() {
        QFETCH(QString, state);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, in);
        QFETCH(QStringList, out);
        writeBytes(path("in/a.csv"), "today's a");
        writeBytes(path("out/a.csv"), "archived a");
        record(QStringLiteral("a.csv"), QStringLiteral("a.csv.1"));
        if (state == "copy begun")
            writeBytes(path("out/.a.csv.1.copy-Ab12Cd"), "today");
        else if (state == "renamed")
            QVERIFY(QFile::rename(path("in/a.csv"), path("out/a.csv.1")));
        else if (state == "copied")
            QVERIFY(QFile::copy(path("in/a.csv"), path("out/a.csv.1")));
        else if (state == "differs")
            writeBytes(path("out/a.csv.1"), "another file");
        else if (state == "gone")
            QVERIFY(QFile::remove(path("in/a.csv")));

        const QList<InterruptedMove> moves = fs::completeInterruptedMoves(path("program"));
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves[0].outcome, outcome);
        QCOMPARE(moves[0].source, QFileInfo(path("in/a.csv")).absoluteFilePath());
        QCOMPARE(moves[0].target, QFileInfo(path("out/a.csv.1")).absoluteFilePath());
        QCOMPARE(entriesOf(path("in")), in);
        QCOMPARE(entriesOf(path("out")), out);
        QCOMPARE(readBytes(path("out/a.csv")), QByteArray("archived a"));
        if (outcome == Outcome::Finished)
            QCOMPARE(readBytes(path("out/a.csv.1")), QByteArray("today's a"));
        if (outcome == Outcome::LeftAtSource || outcome == Outcome::InBothPlaces)
            QCOMPARE(readBytes(path("in/a.csv")), QByteArray("today's a"));
        // The record is gone: a second start has nothing to do.
        QCOMPARE(entriesOf(path("program")), QStringList());
        QVERIFY(fs::completeInterruptedMoves(path("program")).isEmpty());
    }

    // A destination that cannot be opened now (a share not mounted) is checked at a later start: the record stays.
    void unreachableFolderKeepsTheRecord() {
        writeBytes(path("in/a.csv"), "a");
        record(QStringLiteral("a.csv"), QStringLiteral("a.csv"));
        QVERIFY(QDir().rename(path("out"), path("away")));
        QList<InterruptedMove> moves = fs::completeInterruptedMoves(path("program"));
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves[0].outcome, Outcome::Unchecked);
        QCOMPARE(entriesOf(path("program")).size(), 1);
        QVERIFY(QDir().rename(path("away"), path("out")));
        moves = fs::completeInterruptedMoves(path("program"));
        QCOMPARE(moves.size(), 1);
        QCOMPARE(moves[0].outcome, Outcome::LeftAtSource);
        QCOMPARE(entriesOf(path("program")), QStringList());
    }

    // A record cut short was written before any rename: it goes without a word. Another user's record is theirs.
    void partOrOthersRecords() {
        writeBytes(path("in/a.csv"), "a");
        record(QStringLiteral("a.csv"), QStringLiteral("a.csv"));
        const QString name = path("program/") + entriesOf(path("program")).value(0);
        QVERIFY(QFile::resize(name, QFileInfo(name).size() - 3));
        QVERIFY(fs::completeInterruptedMoves(path("program")).isEmpty());
        QCOMPARE(entriesOf(path("program")), QStringList());

        if (::geteuid() != 0)
            return;
        record(QStringLiteral("a.csv"), QStringLiteral("a.csv"));
        const QString theirs = path("program/") + entriesOf(path("program")).value(0);
        QVERIFY(::chown(QFile::encodeName(theirs).constData(), 4242, 4242) == 0);
        QVERIFY(fs::completeInterruptedMoves(path("program")).isEmpty());
        QVERIFY(QFile::exists(theirs));
        QVERIFY(QFile::exists(path("in/a.csv")));
    }
};

QTEST_GUILESS_MAIN(TestFsMoveJournal)
#include "test_fs_move_journal.moc"

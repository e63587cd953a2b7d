// The record of a move of read files on a machine that others use, the built program run as the clerks of a shared
// program folder: a record that a member of the group plants in the program folder is never acted on; a move cut
// short whose destination is gone (a disk not mounted) is left where the file is, and said once; the record of a
// program folder that has moved is said once, by the start of the folder where it now is.
#include "platform/fs/move_journal.h"
#include "system/shared_machine.h"

using namespace sharedmachine;

namespace {

// The record of a move as the program's earlier edition wrote it into the program folder.
QByteArray oldMoveRecord(const QByteArray& sourceFolder, const QByteArray& name, const QByteArray& targetFolder,
                         const QByteArray& placed, const struct stat& source) {
    QByteArray out = "QMJ1";
    const auto number = [&](qint64 value) {
        for (int i = 0; i < 8; ++i)
            out += char((quint64(value) >> (8 * i)) & 0xff);
    };
    const auto text = [&](const QByteArray& bytes) {
        number(bytes.size());
        out += bytes;
    };
    text(sourceFolder);
    text(name);
    text(targetFolder);
    text(placed);
    number(qint64(source.st_dev));
    number(qint64(source.st_ino));
    number(qint64(source.st_size));
    number(qint64(source.st_mtim.tv_sec) * 1000000000 + source.st_mtim.tv_nsec);
    return out + "QMJE";
}

} // namespace

class TestSharedMachineMoves : public QObject, protected SharedMachineCase {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("the users of a shared machine need the superuser");
        setUpUsers();
    }
    void init() { startCase(); }
    void cleanup() { checkClerksFilesKept(); }

    // A member of the group puts a record of a move in the shared program folder, as the earlier edition kept them
    // there, in a file of the clerk's that the member may write: it names the clerk's private file as the source and
    // a folder of the member's holding a copy of it as the target. The clerk's run acts on no record there: the
    // private file stays, and so does the record (which listings leave out).
    void plantedRecordIsNotActedOn() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        // The member's folder, which the clerk may read, with a copy of the private file (as one the member could
        // read would be).
        const QString drop = QFileInfo(home_).path() + u"/member-drop"_s;
        QVERIFY(QDir().mkpath(drop));
        QVERIFY(QFile::copy(notes_, drop + u"/notes.txt"_s));
        for (const QString& path : {drop, drop + u"/notes.txt"_s})
            QVERIFY(::chown(bytesOf(path).constData(), SecondClerkId, OfficeGroup) == 0);
        QVERIFY(::chmod(bytesOf(drop).constData(), 0755) == 0);
        QVERIFY(::chmod(bytesOf(drop + u"/notes.txt"_s).constData(), 0644) == 0);
        const QByteArray record =
            oldMoveRecord(bytesOf(clerkHome_), "notes.txt", bytesOf(drop), "notes.txt", statOf(notes_));
        const QString pdf = home_ + u"/PDF/"_s + pdfs().value(0);
        const QString planted = home_ + u"/.move.journal-Ab12Cd"_s;
        QCOMPARE(statOf(pdf).st_uid, ClerkId);
        const char said = doneBy(SecondClerk, [&] {
            const int fd = ::open(bytesOf(pdf).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            const bool written = fd >= 0 && ::write(fd, record.constData(), size_t(record.size())) == record.size();
            return fd >= 0 && ::close(fd) == 0 && written &&
                           ::rename(bytesOf(pdf).constData(), bytesOf(planted).constData()) == 0
                       ? 'y'
                       : 'n';
        });
        QCOMPARE(said, 'y');
        QCOMPARE(statOf(planted).st_uid, ClerkId);
        run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(u"移動"_s), qPrintable(run.errors));
        QCOMPARE(readBytes(notes_), QByteArray("the clerk's notes\n"));
        QCOMPARE(readBytes(planted), record);
    }

    // A move cut short, then the program folder itself moved elsewhere: its start looks for the records under the
    // folder's new path and does not find the old one. The next start says that record once, naming the folder that
    // is gone and what to do, and changes nothing of the move; later runs say nothing, nor once the clerk has cleared
    // it.
    void recordOfAMovedProgramFolderSaidOnce() {
        makeProgramFolder(0700);
        makeSampleHome(Clerk, 022);
        const QString in = clerkHome_ + u"/in"_s;
        const QString day = clerkHome_ + u"/archive/20260105"_s;
        QVERIFY(QDir().mkpath(in));
        QVERIFY(QDir().mkpath(day));
        writeBytes(in + u"/orders.csv"_s, "today's orders\n");
        QVERIFY(giveTo(Clerk, clerkHome_, in + u"/orders.csv"_s));
        QVERIFY(giveTo(Clerk, clerkHome_, day));
        const QString clerkState = folderOf(Clerk) + u"/.local/state"_s;
        const testsupport::EnvGuard state("XDG_STATE_HOME", bytesOf(clerkState));
        const QString journal = platform::fs::moveJournalFolder(home_);
        const QString before = QFileInfo(home_).canonicalFilePath();
        const struct stat source = statOf(in + u"/orders.csv"_s);
        {
            // As the clerk's window writes it, from this program folder.
            const testsupport::EnvGuard program("QUILLORY_HOME", bytesOf(home_));
            const char written = doneBy(Clerk, [&] {
                const platform::fs::OpenFolder folder = platform::fs::openMoveJournalFolder(journal);
                platform::fs::MoveRecord record;
                return record.write(folder, platform::fs::OpenFolder::open(in), "orders.csv",
                                    platform::fs::OpenFolder::open(day), "orders.csv", source)
                           ? 'y'
                           : 'n';
            });
            QCOMPARE(written, 'y');
        }
        const QStringList records = QDir(journal).entryList({u".move.journal-*"_s}, QDir::Files | QDir::Hidden);
        QCOMPARE(records.size(), 1);
        QVERIFY(QDir().rename(home_, home_ + u"-moved"_s));
        home_ += u"-moved"_s;

        const QString kept = u"unfinished-move-"_s + records[0].right(6);
        const QString said = u"quillory: 前回中断されたファイルの移動を確かめました。プログラムフォルダ "_s + before +
                             u" が見つからないため、その移動を確かめられません："_s + in + u"/orders.csv → "_s + day +
                             u"/orders.csv（移動の記録："_s + journal + u'/' + kept + u"）。"_s +
                             u"ファイルのある場所を確かめてから、移動の記録を削除してください。"_s +
                             u"この記録は次からは表示しません。\n"_s;
        for (int run = 1; run <= 3; ++run) {
            if (run == 3)
                QVERIFY(QFile::remove(journal + u'/' + kept));
            const Outcome batched = batchOfTheSample(Clerk);
            QVERIFY2(batched.status == 0, qPrintable(batched.errors));
            QCOMPARE(batched.errors, run == 1 ? said : QString());
            QCOMPARE(pdfs().size(), 3 * run);
            QCOMPARE(readBytes(in + u"/orders.csv"_s), QByteArray("today's orders\n"));
            QCOMPARE(QDir(day).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }

    // A move killed while it wrote its folder of records' note of the program folder left the note's temporary file
    // there. The clerk's next run removes it, and only it: a link of that name (to a file of the clerk's, which stays
    // as it was), a second name of a file of the clerk's, a folder of that name and a name of another pattern are left.
    void leftNoteOfAKilledMoveIsSwept() {
        makeProgramFolder(0700);
        makeSampleHome(Clerk, 022);
        const QString clerkState = folderOf(Clerk) + u"/.local/state"_s;
        const testsupport::EnvGuard state("XDG_STATE_HOME", bytesOf(clerkState));
        const QString journal = platform::fs::moveJournalFolder(home_);
        {
            const testsupport::EnvGuard program("QUILLORY_HOME", bytesOf(home_));
            QCOMPARE(doneBy(Clerk, [&] { return platform::fs::openMoveJournalFolder(journal).isOpen() ? 'y' : 'n'; }),
                     'y');
        }
        QCOMPARE(QDir(journal).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{u"program-folder"_s});
        const QByteArray note = readBytes(journal + u"/program-folder"_s);
        const QString left = journal + u"/.program-folder.tmp-Ab12Cd"_s;
        const QStringList kept{u".program-folder.tmp-Link01"_s, u".program-folder.tmp-Hard01"_s,
                               u".program-folder.tmp-Dir001"_s, u".program-folder.tmp-Ab12C"_s};
        const char made = doneBy(Clerk, [&] {
            return makeFileOwn(left, note.left(note.size() / 2)) &&
                           ::symlink(bytesOf(notes_).constData(), bytesOf(journal + u'/' + kept[0]).constData()) == 0 &&
                           ::link(bytesOf(notes_).constData(), bytesOf(journal + u'/' + kept[1]).constData()) == 0 &&
                           ::mkdir(bytesOf(journal + u'/' + kept[2]).constData(), 0700) == 0 &&
                           makeFileOwn(journal + u'/' + kept[3], "x")
                       ? 'y'
                       : 'n';
        });
        QCOMPARE(made, 'y');

        const Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(run.errors, QString());
        QCOMPARE(pdfs().size(), 3);
        QStringList expected = kept + QStringList{u"program-folder"_s};
        expected.sort();
        QStringList found =
            QDir(journal).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        found.sort();
        QCOMPARE(found, expected);
        QCOMPARE(readBytes(journal + u"/program-folder"_s), note);
        QCOMPARE(statOf(notes_).st_nlink, nlink_t(2));
        QVERIFY(QFile::remove(journal + u'/' + kept[1]));
    }

    void moveCutShortWithItsDestinationGone_data() {
        QTest::addColumn<bool>("renamed"); // the move's rename was done before the cut
        QTest::newRow("the file still at its source") << false;
        QTest::newRow("the file renamed into the destination") << true;
    }

    // The window's move of a read file was cut short, and at the next start its destination is gone (a disk not
    // mounted). The clerk's batch runs print their slips and end 0: a file whole at its source is left there and said
    // once; a file that cannot be found is said once too, with what to do, and its record kept: each later run checks
    // it again without a word, and the run after the destination is back finishes the move and says so.
    void moveCutShortWithItsDestinationGone() {
        QFETCH(bool, renamed);
        makeProgramFolder(0700);
        makeSampleHome(Clerk, 022);
        const QString in = clerkHome_ + u"/in"_s;
        const QString archive = clerkHome_ + u"/archive"_s;
        const QString day = archive + u"/20260105"_s;
        QVERIFY(QDir().mkpath(in));
        QVERIFY(QDir().mkpath(day));
        writeBytes(in + u"/orders.csv"_s, "today's orders\n");
        QVERIFY(giveTo(Clerk, clerkHome_, in + u"/orders.csv"_s));
        QVERIFY(giveTo(Clerk, clerkHome_, day));

        // The clerk's record of the move, written by the clerk into the clerk's own folder of records, as the move
        // writes it (the program's default place: under the home folder).
        const QString clerkState = folderOf(Clerk) + u"/.local/state"_s;
        const testsupport::EnvGuard state("XDG_STATE_HOME", bytesOf(clerkState));
        const QString journal = platform::fs::moveJournalFolder(home_);
        QVERIFY(journal.startsWith(clerkState + u"/quillory/moves/"_s));
        const struct stat source = statOf(in + u"/orders.csv"_s);
        const char written = doneBy(Clerk, [&] {
            const platform::fs::OpenFolder folder = platform::fs::openMoveJournalFolder(journal);
            platform::fs::MoveRecord record;
            return record.write(folder, platform::fs::OpenFolder::open(in), "orders.csv",
                                platform::fs::OpenFolder::open(day), "orders.csv", source)
                       ? 'y'
                       : 'n';
        });
        QCOMPARE(written, 'y');
        const QStringList records = QDir(journal).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(records.size(), 1);
        if (renamed)
            QVERIFY(QDir().rename(in + u"/orders.csv"_s, day + u"/orders.csv"_s));
        QVERIFY(QDir().rename(archive, archive + u".unmounted"_s));

        const QString head = u"quillory: 前回中断されたファイルの移動を確かめました。"_s;
        if (!renamed) {
            const Outcome run = batchOfTheSample(Clerk);
            QVERIFY2(run.status == 0, qPrintable(run.errors));
            QCOMPARE(run.errors,
                     head + u"移動先のフォルダを確かめられないため、移動を取り消しました（元の場所にあります）："_s +
                         in + u"/orders.csv（移動先："_s + day + u"/orders.csv）\n"_s);
            QCOMPARE(readBytes(in + u"/orders.csv"_s), QByteArray("today's orders\n"));
            QCOMPARE(QDir(journal).entryList(QDir::Files | QDir::Hidden), QStringList());
            QCOMPARE(pdfs().size(), 3);
            return;
        }
        // Said once, with what to do, and kept under a name of its own; the next run checks it again without a word.
        const QString kept = u"unfinished-move-"_s + records[0].right(6);
        const QString undecided = head + u"フォルダを確かめられないため、移動を終えられません："_s + in +
                                  u"/orders.csv → "_s + day + u"/orders.csv（移動の記録："_s + journal + u'/' + kept +
                                  u"）。フォルダが元に戻れば、起動時に移動を終えます。"_s +
                                  u"ファイルのある場所を確かめてから、移動の記録を削除してください。"_s +
                                  u"この記録は次からは表示しません。\n"_s;
        for (int night = 1; night <= 2; ++night) {
            const Outcome run = batchOfTheSample(Clerk);
            QVERIFY2(run.status == 0, qPrintable(run.errors));
            QCOMPARE(run.errors, night == 1 ? undecided : QString());
            QCOMPARE(QDir(journal).entryList(QDir::Files | QDir::Hidden), QStringList{kept});
            QCOMPARE(pdfs().size(), 3 * night);
        }
        QVERIFY(QDir().rename(archive + u".unmounted"_s, archive));
        const Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(run.errors, head + u"移動を完了しました："_s + in + u"/orders.csv → "_s + day + u"/orders.csv\n"_s);
        QCOMPARE(readBytes(day + u"/orders.csv"_s), QByteArray("today's orders\n"));
        QCOMPARE(QDir(journal).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSharedMachineMoves)
#include "test_shared_machine_moves.moc"

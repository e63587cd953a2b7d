// Names that a member of a shared program folder's group places, met by the clerk's built program: the PDF and DATA
// folders exchanged with a link while the clerk's batch runs (nothing is made outside them, a run meets the exchange
// and fails naming the folder), DATA exchanged with another folder of the program folder (said as replaced, never as a
// damaged data set, and nothing made in either); a start that writes nothing records nothing in the clerk's own state
// folder; a link placed at a data file's name, on its way or at the data folder, the clerk's own
// link included, and a private file of the clerk's renamed into a folder the group may write, none of them read; a
// second name at the layout in force and at the common settings; an open folder or a link at PDF; the sweep of a
// start, which leaves a file of the clerk's that a member renamed to a leftover's name and removes what a killed run
// left; a sender's long value cut in the run's line; another user's lock file said as such.
#include "support/common_settings.h"
#include "support/swap_loop.h"
#include "system/shared_machine.h"

#include <QRegularExpression>

using namespace sharedmachine;

class TestSharedPlacedNames : public QObject, protected SharedMachineCase {
    Q_OBJECT

    // A folder of the clerk's own, outside the program folder, that a link may lead to.
    QString clerksFolder(const QString& name) {
        const QString folder = clerkHome_ + u'/' + name;
        [&] {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chown(bytesOf(folder).constData(), ClerkId, OfficeGroup) == 0);
            QVERIFY(::chmod(bytesOf(folder).constData(), 0700) == 0);
        }();
        return folder;
    }

    // A link to `target` placed at `at` by a member of the group: the member's own, or one of the clerk's that the
    // clerk made in the shared program folder's CSV1 and the member renamed there.
    void placeLink(const QString& target, const QString& at, bool clerksOwn) {
        const QString made = clerksOwn ? home_ + u"/CSV1/"_s + QFileInfo(at).fileName() : at;
        QCOMPARE(
            doneBy(clerksOwn ? Clerk : SecondClerk,
                   [&] { return ::symlink(bytesOf(target).constData(), bytesOf(made).constData()) == 0 ? 'y' : 'n'; }),
            'y');
        if (clerksOwn)
            QCOMPARE(
                doneBy(SecondClerk,
                       [&] { return ::rename(bytesOf(made).constData(), bytesOf(at).constData()) == 0 ? 'y' : 'n'; }),
                'y');
        QCOMPARE(statOf(at).st_uid, clerksOwn ? ClerkId : SecondClerkId);
    }

    // A private file of the clerk's (0600, in the clerk's own group) that a member renames from the shared program
    // folder's CSV1 to `at`.
    void renamePrivateFileTo(const QString& at, const QByteArray& bytes) {
        const QString made = home_ + u"/CSV1/private-"_s + QFileInfo(at).fileName();
        QCOMPARE(doneBy(ClerkOfOwnGroup, [&] { return makeFileOwn(made, bytes) ? 'y' : 'n'; }), 'y');
        QCOMPARE(doneBy(SecondClerk,
                        [&] { return ::rename(bytesOf(made).constData(), bytesOf(at).constData()) == 0 ? 'y' : 'n'; }),
                 'y');
        QCOMPARE(statOf(at).st_mode & 07777, mode_t(0600));
    }

    void sharedSampleHome() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        const Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 3);
    }

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("the users of a shared machine need the superuser");
        setUpUsers();
    }
    void init() { startCase(); }
    void cleanup() { checkClerksFilesKept(); }

    void exchangedWhileRunning_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("clerksOwn"); // the link is the clerk's own, renamed in by the member
        QTest::newRow("PDF, the member's link") << u"PDF"_s << false;
        QTest::newRow("PDF, the clerk's own link") << u"PDF"_s << true;
        QTest::newRow("DATA, the clerk's own link") << u"DATA"_s << true;
    }

    // A member of the group exchanges the shared program folder's PDF or DATA with a link to a folder of the clerk's,
    // as fast as the kernel lets them, while the clerk's batch runs one after another: nothing is ever made in the
    // clerk's folder (no PDF, no temporary file, no management file or first-run mark), every run ends with 0 or fails
    // naming the folder, and some run meets the exchange.
    void exchangedWhileRunning() {
        QFETCH(QString, folder);
        QFETCH(bool, clerksOwn);
        sharedSampleHome();
        const QString elsewhere = clerksFolder(u"pub"_s);
        placeLink(elsewhere, home_ + u'/' + folder + u".elsewhere"_s, clerksOwn);
        int failed = 0;
        {
            testsupport::SwapLoop loop(home_, bytesOf(folder), bytesOf(folder + u".elsewhere"_s), SecondClerkId,
                                       OfficeGroup);
            QVERIFY(loop.ok());
            for (int i = 0; i < 12; ++i) {
                loop.awaitNextSwap();
                const Outcome run = batchOfTheSample(Clerk);
                QVERIFY2(run.status == 0 || run.status == 1, qPrintable(run.errors));
                if (run.status == 1) {
                    ++failed;
                    QVERIFY2(run.errors.contains(home_ + u'/' + folder), qPrintable(run.errors));
                }
                QVERIFY2(entriesBelow(elsewhere).isEmpty(), qPrintable(entriesBelow(elsewhere).join(u' ')));
            }
        }
        QVERIFY(failed > 0);
        QVERIFY(S_ISLNK(statOf(home_ + u'/' + folder).st_mode) ||
                S_ISLNK(statOf(home_ + u'/' + folder + u".elsewhere"_s).st_mode));
    }

    void exchangedWithAnotherFolder_data() { addExchangedFolderRows(); }

    // A member of the group exchanges the shared program folder's DATA with another folder of it (Data2, or a folder
    // of the clerk's own, 0700, that the clerk made there), as fast as the kernel lets them, while the clerk's batch
    // runs one after another: every run ends with 0 or says that the folder was replaced, never that the data set is
    // missing, damaged or of another version, never that it is to be put back from a back-up, and never with the
    // code of a replaced folder as a system error; each of the two folders holds what it held, nothing made in it.
    void exchangedWithAnotherFolder() {
        QFETCH(QString, other);
        sharedSampleHome();
        makeExchangedFolder(other);
        const QMap<ino_t, QStringList> held = exchangedFoldersHeld(other);
        const QStringList refused{u"バックアップ"_s, u"見つかりません"_s, u"壊れています"_s,
                                  u"バージョン"_s,   u"Unknown error"_s,  u"100003"_s};
        int replaced = 0;
        {
            testsupport::SwapLoop loop(home_, "DATA", bytesOf(other), SecondClerkId, OfficeGroup);
            QVERIFY(loop.ok());
            for (int i = 0; i < 12; ++i) {
                loop.awaitNextSwap();
                const Outcome run = batchOfTheSample(Clerk);
                QVERIFY2(run.status == 0 || run.status == 1, qPrintable(run.errors));
                for (const QString& words : refused)
                    QVERIFY2(!run.errors.contains(words), qPrintable(run.errors));
                if (run.status == 1) {
                    QVERIFY2(run.errors.contains(u"処理中にほかのフォルダと置き換えられました"_s),
                             qPrintable(run.errors));
                    ++replaced;
                }
            }
        }
        QVERIFY(replaced > 0);
        checkExchangedFoldersKept(held, other);
    }

    // A start that writes nothing records nothing: a batch run in the shared program folder over the clerk's stored
    // settings (a text size other than the standard one), which ends at a layout file that is not there, leaves the
    // settings as they were and makes no folder of records in the clerk's home (~/.local/state/quillory).
    void startRecordsNothing() {
        sharedSampleHome();
        const QString settings = home_ + u"/Common.VKT"_s;
        const QString text = platform::text::fromCp932(readBytes(settings));
        QVERIFY(text.contains(u"TextPoint=0\r\n"_s));
        const QByteArray chosen =
            platform::text::toCp932(testsupport::withSetting(text, u"テキスト表示"_s, u"TextPoint"_s, u"2"_s));
        writeBytes(settings, chosen);
        const QString state = folderOf(Clerk) + u"/.local"_s;
        QVERIFY(!QFileInfo::exists(state) || QDir(state).removeRecursively());
        const Outcome run = batch(Clerk, 022, samples() + u"/data/sample-slips.csv"_s, home_ + u"/none.DLF"_s);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(u"データレイアウトファイルが見つかりません"_s), qPrintable(run.errors));
        QCOMPARE(readBytes(settings), chosen);
        QVERIFY2(!QFileInfo::exists(state), qPrintable(entriesBelow(state).join(u' ')));
    }

    void placedNamesNotRead_data() {
        QTest::addColumn<QString>("placed"); // what the member places in the office's incoming folder
        QTest::addColumn<QString>("data");   // what the clerk's run is given (in the incoming folder)
        QTest::addColumn<QString>("named");  // what the run names
        QTest::addColumn<QString>("cause");
        const QString link = u"リンク"_s;
        const QString unreadable = u"データファイルを開けません（読み取りが許可されていません）"_s;
        // A member's own link there is refused as well (test_shared_folder, test_shared_program_folder).
        QTest::newRow("the clerk's own link at the data file's name")
            << u"file link"_s << u"orders.csv"_s << u"orders.csv"_s << link;
        QTest::newRow("the clerk's own link on the data file's way")
            << u"folder link"_s << u"today/customers.csv"_s << u"today"_s << link;
        QTest::newRow("the clerk's own link at the data folder")
            << u"folder link"_s << u"today"_s << u"today"_s << link;
        QTest::newRow("the clerk's private file renamed in, named")
            << u"private file"_s << u"orders.csv"_s << u"orders.csv"_s << unreadable;
        QTest::newRow("the clerk's private file renamed in, listed")
            << u"private file"_s << QString() << u"orders.csv"_s << unreadable;
    }

    // In the office's incoming folder, which the group may write, a member renames there a link of the clerk's (one the
    // clerk made in the shared CSV1) to the clerk's private file or home, or a private file of the clerk's: the clerk's
    // run reads none of it, names it, ends with 1, and prints nothing of the clerk's private customer.
    void placedNamesNotRead() {
        QFETCH(QString, placed);
        QFETCH(QString, data);
        QFETCH(QString, named);
        QFETCH(QString, cause);
        sharedSampleHome();
        if (placed == u"file link"_s)
            placeLink(secret_, incoming_ + u"/orders.csv"_s, true);
        else if (placed == u"folder link"_s)
            placeLink(clerkHome_, incoming_ + u"/today"_s, true);
        else
            renamePrivateFileTo(incoming_ + u"/orders.csv"_s, secretBytes_);
        const Outcome run = batch(Clerk, 022, data.isEmpty() ? incoming_ : incoming_ + u'/' + data);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(incoming_ + u'/' + named), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(cause), qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 3);
        checkSecretNotPrinted();
    }

    void secondNamesRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("the layout in force") << u"DefData.Lay"_s;
        QTest::newRow("the common settings") << u"Common.VKT"_s;
    }

    // With the kernel's guard off, a member gives the clerk's private notes a second name at a file of the shared
    // program folder that the run rewrites whole: the run refuses it by name, in the program's own words, and leaves
    // the notes as they are (their mode, group and bytes; cleanup), so no other member's run finds a file it cannot
    // read.
    void secondNamesRefused() {
        QFETCH(QString, name);
        const HardLinksUnprotected unprotected;
        if (!unprotected.ok())
            QSKIP("fs.protected_hardlinks cannot be changed here");
        sharedSampleHome();
        const QString second = home_ + u'/' + name;
        QCOMPARE(doneBy(SecondClerk,
                        [&] {
                            ::unlink(bytesOf(second).constData());
                            return ::link(bytesOf(notes_).constData(), bytesOf(second).constData()) == 0 ? 'y' : 'n';
                        }),
                 'y');
        const Outcome run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(second) && run.errors.contains(u"ほかの名前もあるファイル（ハードリンク）です"_s),
                 qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(u"Too many links"_s), qPrintable(run.errors));
        QCOMPARE(statOf(notes_).st_nlink, nlink_t(2));
        QCOMPARE(statOf(notes_).st_ino, statOf(second).st_ino);
    }

    void openFolderAtPdf_data() {
        QTest::addColumn<int>("mode"); // 0: a link of the clerk's to the clerk's notes
        QTest::addColumn<bool>("clerks");
        QTest::addColumn<QString>("said"); // before the folder's path
        const QString everybody = u"PDF フォルダを使用できません（すべてのユーザーが書き込めるフォルダです）: "_s;
        QTest::newRow("the member's folder, 2777") << 02777 << false << everybody;
        QTest::newRow("the member's folder, 3777") << 03777 << false << everybody;
        QTest::newRow("the clerk's folder, 2777") << 02777 << true << everybody;
        QTest::newRow("the clerk's own link to a file")
            << 0 << true << u"フォルダを使用できません。ほかのユーザーが置いたおそれのあるリンクがあります。: "_s;
    }

    // A member of the group puts in place of PDF a folder that everybody may write (theirs, or one of the clerk's from
    // CSV1), or a link of the clerk's from CSV1: the clerk's run uses none, calls a link a link (never a file of the
    // same name) and ends with 1.
    void openFolderAtPdf() {
        QFETCH(int, mode);
        QFETCH(bool, clerks);
        QFETCH(QString, said);
        sharedSampleHome();
        const QString pdf = home_ + u"/PDF"_s;
        const QString made = home_ + u"/CSV1/open"_s;
        QCOMPARE(doneBy(clerks ? Clerk : SecondClerk,
                        [&] {
                            if (mode == 0)
                                return ::symlink(bytesOf(notes_).constData(), bytesOf(made).constData()) == 0 ? 'y'
                                                                                                              : 'n';
                            return ::mkdir(bytesOf(made).constData(), 0700) == 0 &&
                                           ::chmod(bytesOf(made).constData(), mode_t(mode)) == 0
                                       ? 'y'
                                       : 'n';
                        }),
                 'y');
        QCOMPARE(doneBy(SecondClerk,
                        [&] {
                            return ::rename(bytesOf(pdf).constData(), bytesOf(home_ + u"/PDF.old"_s).constData()) ==
                                               0 &&
                                           ::rename(bytesOf(made).constData(), bytesOf(pdf).constData()) == 0
                                       ? 'y'
                                       : 'n';
                        }),
                 'y');
        const Outcome run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(said + pdf), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(u"同じ名前のファイルがあります"_s), qPrintable(run.errors));
        if (mode != 0)
            QCOMPARE(entriesBelow(pdf), QStringList());
    }

    // The start's sweep in the shared program folder: private files of the clerk's that a member renamed to the names
    // of a killed run's temporary files (in the program folder and in DATA) stay, and so do their bytes; what a clerk's
    // run killed at its first rename left is removed by the next start.
    void sweepRemovesOnlyWhatARunLeft() {
        sharedSampleHome();
        const QStringList renamed{home_ + u"/.DefData.Lay.tmp-a1B2c3"_s, home_ + u"/DATA/.KANRI.VKT.tmp-x9Y8z7"_s};
        for (const QString& name : renamed)
            renamePrivateFileTo(name, "the clerk's private file\n");
        const QRegularExpression temporary(u"(^|/)\\.[^/]+\\.tmp-[A-Za-z0-9]{6}$"_s);
        const auto leftovers = [&] {
            QStringList found;
            for (const QString& name : entriesBelow(home_)) {
                if (temporary.match(name).hasMatch() && !renamed.contains(home_ + u'/' + name))
                    found << name;
            }
            return found;
        };

        // Killed at its first rename: what it wrote for that rename stays behind.
        const Outcome killed = runAs(
            Clerk, 022, u"strace"_s,
            {u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace=rename,renameat,renameat2"_s, u"-e"_s,
             u"inject=rename,renameat,renameat2:signal=KILL:when=1"_s, QStringLiteral(QUILLORY_BUILD_DIR "/quillory"),
             u"/F:"_s + samples() + u"/e-format.DLF"_s, u"/D:"_s + samples() + u"/data/sample-slips.csv"_s},
            environmentOf(Clerk, home_));
        QVERIFY2(killed.status != 0, qPrintable(killed.errors));
        QVERIFY2(!leftovers().isEmpty(), qPrintable(entriesBelow(home_).join(u' ')));

        const Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(leftovers(), QStringList());
        for (const QString& name : renamed) {
            QCOMPARE(readBytes(name), QByteArray("the clerk's private file\n"));
            QCOMPARE(statOf(name).st_mode & 07777, mode_t(0600));
        }
    }

    // A sender's value of 60,000 characters, which its box refuses: the run's line shows its first characters and says
    // its length, so the line and the mail that carries it stay short.
    void longValueCutInTheLine() {
        makeProgramFolder(0700);
        makeSampleHome(Clerk, 022);
        const QString data = incoming_ + u"/long.csv"_s;
        const QByteArray value(60000, 'A');
        writeBytes(data, QByteArray(readBytes(samples() + u"/data/sample-slips.csv"_s))
                             .replace(platform::text::toCp932(u"見本百貨店"_s), value));
        const Outcome run = batch(Clerk, 022, data);
        QVERIFY2(run.errors.contains(QString(100, u'A') + u"…（全 60000 文字）"_s), qPrintable(run.errors.left(2000)));
        QVERIFY2(!run.errors.contains(QString(101, u'A')), qPrintable(run.errors.left(2000)));
        for (const QString& line : run.errors.split(u'\n'))
            QVERIFY2(line.size() < 1000, qPrintable(line.left(2000)));
    }

    // A member replaces the shared program folder's lock file of the settings with one of theirs that others may open:
    // the clerk's run says that of the file, not that a write was not permitted.
    void othersLockFileSaidAsSuch() {
        sharedSampleHome();
        const QString lock = home_ + u"/.quillory-ini.lock"_s;
        QCOMPARE(doneBy(SecondClerk,
                        [&] {
                            ::unlink(bytesOf(lock).constData());
                            return makeFileOwn(lock, QByteArray()) && ::chmod(bytesOf(lock).constData(), 0664) == 0
                                       ? 'y'
                                       : 'n';
                        }),
                 'y');
        const Outcome run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(lock + u"（他のユーザーも開けるファイルで、変更できません）"_s),
                 qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(u"書き込みが許可されていません"_s), qPrintable(run.errors));
    }
};

QTEST_GUILESS_MAIN(TestSharedPlacedNames)
#include "test_shared_placed_names.moc"

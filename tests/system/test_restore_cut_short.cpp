// A clerk's restore killed at each of its renames, as a kill or a power cut after the syncs before that step leaves it:
// where the restore had begun to put files in place, the program's start says that a restore was cut short and what to
// run, and ends with status 1 without touching the folder, and a night takes nothing and writes nothing until it is
// settled; the next restore or back-up finishes it or takes it back and says which, also where a sender has put a new
// file over one the restore placed or was to place. Every state ends whole as the archive or whole as before, never
// mixed unsaid, no archive is made of a half-restored home, and the archive the restore came from stays as it was.
#include "system/clerk_home.h"

#include <QStandardPaths>
#include <csignal>

using namespace clerkhome;

class TestRestoreCutShort : public QObject, protected ClerkHomeCase {
    Q_OBJECT

    QString strace_;

    // A batch run of the program on the home's program folder, as a night starts one.
    Ran programStart(const QString& home) const {
        QProcessEnvironment extra;
        extra.insert(u"QUILLORY_HOME"_s, home + u"/quillory"_s);
        extra.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        extra.insert(u"XDG_RUNTIME_DIR"_s, home);
        return runAsClerk(
            {command(u"quillory"_s), u"/F:"_s + home + u"/quillory/orders.DLF"_s, u"/D:"_s + home + u"/drop"_s}, home,
            root_.path(), false, {}, extra);
    }
    // strace killing the run on entering the `nth` call of `call`.
    QStringList killedAt(const QString& call, int nth) const {
        return {strace_,
                u"-f"_s,
                u"-qq"_s,
                u"-o"_s,
                u"/dev/null"_s,
                u"-e"_s,
                u"trace="_s + call,
                u"-e"_s,
                u"inject=%1:signal=KILL:when=%2"_s.arg(call).arg(nth)};
    }

    // The home as the tests compare it: the archives aside.
    static QMap<QString, QByteArray> state(const QString& home) {
        QMap<QString, QByteArray> tree = treeOf(home);
        for (const QString& archive : QDir(home).entryList({u"quillory-*.tgz"_s}, QDir::Files))
            tree.remove(archive);
        return tree;
    }
    // The archive a back-up that settled a restore writes where today's is there.
    static QString besideName() { return u"quillory-"_s + today() + u".1.tgz"_s; }
    // The installed nightly script as the clerk runs it from cron, with the night's defaults in the home.
    Ran night(const QString& home) const { return runAsClerk({command(u"quillory-nightly"_s)}, home, root_.path()); }
    // A sender's new file put over the drop folder's file as senders put theirs: written beside it and renamed.
    void senderReplaces(const QString& home) {
        const QString dropped = home + u"/drop/wednesday.csv"_s;
        testsupport::writeBytes(dropped + u".part"_s, SendersFile);
        if (asSuperuser())
            QVERIFY(::chown(bytesOf(dropped + u".part"_s).constData(), NobodyId, NobodyId) == 0);
        QVERIFY(::rename(bytesOf(dropped + u".part"_s).constData(), bytesOf(dropped).constData()) == 0);
    }
    static constexpr char SendersFile[] = "a sender's new file\n";
    // A home backed up, then changed as a day changes it: the state before the restore.
    QString dayAfterBackUp() {
        const QString home = makeHome(u"Desktop"_s, QByteArray());
        [&] {
            const Ran ran = backUp(home);
            QVERIFY2(ran.status == 0, qPrintable(ran.errors));
            testsupport::writeBytes(home + u"/quillory/DATA/KANRI.VKT"_s, "changed later\n");
            testsupport::writeBytes(home + u"/quillory/orders.DLF"_s, "changed later\n");
            testsupport::writeBytes(home + u"/Desktop/orders.BAT"_s, "changed later\n");
            QVERIFY(QFile::remove(home + u"/quillory/Common.VKT"_s));
            if (asSuperuser())
                QVERIFY(giveTree(home, NobodyId));
        }();
        return home;
    }
    static QStringList placing(const QString& home) {
        return QDir(home).entryList({u".quillory-placing-*"_s}, QDir::Dirs | QDir::Hidden);
    }
    // What the archive `archive` of the home holds as `name`, or "<none>".
    static QByteArray archived(const QString& home, const QString& archive, const QString& name) {
        QProcess tar;
        tar.start(u"tar"_s, {u"-xzOf"_s, home + u'/' + archive, name});
        if (!tar.waitForFinished(60000) || tar.exitCode() != 0)
            return "<none>";
        return tar.readAllStandardOutput();
    }

private slots:
    void initTestCase() {
        setUpMachine();
        strace_ = QStandardPaths::findExecutable(u"strace"_s);
    }

    void killedRestoreIsSettled_data() {
        QTest::addColumn<QString>("meanwhile"); // what happens after the program's start
        QTest::addColumn<QString>("next");      // what settles it
        QTest::newRow("the next restore") << QString() << u"restore"_s;
        QTest::newRow("the next back-up") << QString() << u"back-up"_s;
        QTest::newRow("a night, then the next restore") << u"night"_s << u"restore"_s;
        QTest::newRow("a sender's new file, then the next back-up") << u"sender"_s << u"back-up"_s;
    }
    void killedRestoreIsSettled() {
        QFETCH(QString, meanwhile);
        QFETCH(QString, next);
        if (strace_.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
        // The two whole states: before the restore, and as a restore that ran to its end leaves the home.
        const QString reference = dayAfterBackUp();
        QMap<QString, QByteArray> before = state(reference);
        Ran ran = restore(reference);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        QMap<QString, QByteArray> restored = state(reference);
        QVERIFY(before != restored);
        // A sender's file is the sender's whichever way the restore is settled.
        if (meanwhile == u"sender"_s)
            before[u"drop/wednesday.csv"_s] = restored[u"drop/wednesday.csv"_s] = SendersFile;

        int states = 0;
        int placed = 0;
        for (const QString& call : {u"renameat2"_s, u"renameat"_s, u"rename"_s}) {
            for (int nth = 1;; ++nth) {
                const QString tag = u"%1-%2"_s.arg(call).arg(nth);
                const QString home = dayAfterBackUp();
                const QByteArray archive = testsupport::readBytes(home + u'/' + archiveName());
                const Ran killed = restore(home, killedAt(call, nth));
                if (killed.status != -1 && killed.status != 128 + SIGKILL)
                    break;
                ++states;
                if (placing(home).isEmpty()) {
                    // Nothing left to settle: the home is whole, one state or the other.
                    QMap<QString, QByteArray> whole = state(home);
                    for (auto it = whole.begin(); it != whole.end();)
                        it = it.key().startsWith(u".quillory-restore-"_s) ? whole.erase(it) : std::next(it);
                    if (meanwhile == u"sender"_s)
                        whole[u"drop/wednesday.csv"_s] = SendersFile;
                    QVERIFY2(whole == before || whole == restored, qPrintable(tag + u": a mixed home, unsaid"_s));
                    continue;
                }
                ++placed;
                cutShortSaidAndKept(home, tag, meanwhile);
                const Ran settled = next == u"restore"_s ? restore(home) : backUp(home);
                const QString said = settled.output + settled.errors;
                QVERIFY2(settled.status == 0, qPrintable(tag + u": "_s + said));
                QVERIFY2(said.contains(u"ファイルを置く途中で終わっていたリストア（"_s + home + u'/' + archiveName() +
                                       u"）を"_s),
                         qPrintable(tag + u": "_s + said));
                QVERIFY2(placing(home).isEmpty(), qPrintable(tag));
                // The archive the restore came from, byte for byte, whatever settled it.
                QVERIFY2(testsupport::readBytes(home + u'/' + archiveName()) == archive, qPrintable(tag));
                const QMap<QString, QByteArray> after = state(home);
                if (next == u"restore"_s) {
                    QVERIFY2(after == restored, qPrintable(tag));
                    continue;
                }
                // The back-up: whole, and its archive, under a name of its own, that very state.
                QVERIFY2(after == before || after == restored, qPrintable(tag + u": "_s + said));
                QVERIFY2(said.contains(after == restored ? u"を仕上げました"_s : u"元に戻しました"_s),
                         qPrintable(tag + u": "_s + said));
                QVERIFY2(said.contains(home + u'/' + besideName() + u" にバックアップしました"_s),
                         qPrintable(tag + u": "_s + said));
                for (const QString& file : {u"quillory/DATA/KANRI.VKT"_s, u"quillory/Common.VKT"_s,
                                            u"quillory/orders.DLF"_s, u"Desktop/orders.BAT"_s, u"drop/wednesday.csv"_s})
                    QCOMPARE(archived(home, besideName(), file), after.value(file, "<none>"));
            }
        }
        qInfo("%d states, %d of them with files being put in place", states, placed);
        QVERIFY2(states >= 10 && placed >= 5, qPrintable(u"%1 states, %2 placing"_s.arg(states).arg(placed)));
    }

    // A home a restore left half done: the program's start says so and what to run, a night takes nothing from the drop
    // folder and writes nothing into its log (status 3, as for a window left open), and neither touches the home; then
    // what the case does meanwhile.
    void cutShortSaidAndKept(const QString& home, const QString& tag, const QString& meanwhile) {
        const QMap<QString, QByteArray> left = state(home);
        const Ran start = programStart(home);
        QVERIFY2(start.status == 1, qPrintable(tag + u": "_s + start.errors));
        QVERIFY2(start.errors.contains(u"リストアがファイルを置く途中で終わっています（"_s + home +
                                       u"/.quillory-placing-"_s) &&
                     start.errors.contains(u"quillory-restore をもう一度実行するか、quillory-backup を実行"_s),
                 qPrintable(tag + u": "_s + start.errors));
        QCOMPARE(state(home), left);
        if (meanwhile == u"night"_s) {
            const Ran ran = night(home);
            QVERIFY2(ran.status == 3, qPrintable(tag + u": "_s + ran.output + ran.errors));
            QVERIFY2(ran.errors.contains(u"リストアがファイルを置く途中で終わっています（"_s + home +
                                         u"/.quillory-placing-"_s) &&
                         ran.errors.contains(u"のファイルはそのまま置いておき、その後の夜間の印刷が印刷します"_s),
                     qPrintable(tag + u": "_s + ran.errors));
            QCOMPARE(state(home), left);
        } else if (meanwhile == u"sender"_s) {
            senderReplaces(home);
        }
    }

    // Only a record a restore wrote is a restore cut short: anything else given a placing name (a folder the clerk or a
    // member made, a file, another user's folder nobody may look into) stops neither the program's start nor a night,
    // and the back-up names it and leaves it; a folder of the restore's own renamed to such a name without a record (a
    // killed restore's unpacked copy) is what a restore left, which the back-up removes and names.
    void onlyARestoresRecordStopsARun_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("removed");
        QTest::newRow("an empty folder others may write") << u"open folder"_s << false;
        QTest::newRow("a file") << u"file"_s << false;
        QTest::newRow("a record of another form") << u"other record"_s << false;
        QTest::newRow("a killed restore's folder renamed") << u"unpacked copy"_s << true;
        QTest::newRow("another user's folder") << u"stranger's"_s << false;
    }
    void onlyARestoresRecordStopsARun() {
        QFETCH(QString, what);
        QFETCH(bool, removed);
        if (what == u"stranger's"_s && !asSuperuser())
            QSKIP("a folder of another user's needs the superuser");
        const QString home = makeHome(u"Desktop"_s, QByteArray());
        const QString name = home + u"/.quillory-placing-Ab12Cd"_s;
        if (what == u"file"_s) {
            testsupport::writeBytes(name, "quillory-restore placement 2\nend\n");
        } else {
            QVERIFY(QDir().mkpath(name));
            QVERIFY(::chmod(bytesOf(name).constData(), what == u"open folder"_s ? 0777 : 0700) == 0);
            if (what == u"other record"_s)
                testsupport::writeBytes(name + u"/placement"_s, "a list of my own\n");
            if (what == u"unpacked copy"_s)
                testsupport::writeBytes(name + u"/notes.txt"_s, "the customers' slips\n");
        }
        if (asSuperuser()) {
            const uid_t owner = what == u"stranger's"_s ? StrangerId : NobodyId;
            QVERIFY(giveTree(name, owner));
        }
        const Ran start = programStart(home);
        QVERIFY2(!start.errors.contains(u"リストアがファイルを置く途中で終わっています"_s), qPrintable(start.errors));
        const Ran ran = night(home);
        QVERIFY2(ran.status != 3 && !ran.errors.contains(u"リストアがファイルを置く途中で終わっています"_s),
                 qPrintable(ran.errors));
        const Ran backed = backUp(home);
        QVERIFY2(backed.status == 0, qPrintable(backed.output + backed.errors));
        if (removed) {
            QVERIFY2(backed.output.contains(u"quillory-backup: 途中で終わったリストアが残したフォルダ "_s + name +
                                            u" を消しました"_s),
                     qPrintable(backed.output));
            QVERIFY(!QFileInfo::exists(name));
        } else {
            QVERIFY2(backed.errors.contains(u"quillory-backup: "_s + name + u" はリストアの作業用の名前ですが、"_s),
                     qPrintable(backed.errors));
            QVERIFY(QFileInfo::exists(name));
        }
    }

    // A killed restore's unpacked copy of the archive (the customers' slips) is removed by the next back-up, which
    // names it.
    void unpackedCopyRemovedByTheBackUp() {
        if (strace_.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
        const QString home = dayAfterBackUp();
        // Killed as it names its folder for its steps: tar has unpacked, nothing is in place.
        const Ran killed = restore(home, killedAt(u"renameat2"_s, 1));
        QVERIFY2(killed.status == -1 || killed.status == 128 + SIGKILL, qPrintable(killed.errors));
        const QStringList left = QDir(home).entryList({u".quillory-restore-*"_s}, QDir::Dirs | QDir::Hidden);
        QCOMPARE(left.size(), 1);
        const Ran ran = backUp(home);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        QVERIFY2(ran.output.contains(u"quillory-backup: 途中で終わったリストアが残したフォルダ "_s + home + u'/' +
                                     left.first() + u" を消しました"_s),
                 qPrintable(ran.output));
        QVERIFY(QDir(home).entryList({u".quillory-restore-*"_s}, QDir::Dirs | QDir::Hidden).isEmpty());
    }

    // A file that the cut restore had not reached yet, replaced by another since (which may have the number of the one
    // removed) or written in place: finishing would write over it, so the next back-up takes the steps done back and
    // says so; the home is as before the restore, that file as it is now.
    void restoreOverAChangedFileIsTakenBack_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("replaced") << false;
        QTest::newRow("written in place") << true;
    }
    void restoreOverAChangedFileIsTakenBack() {
        QFETCH(bool, inPlace);
        if (strace_.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
        const QString home = dayAfterBackUp();
        const QMap<QString, QByteArray> before = state(home);
        // The first renameat2 names the restore's folder for its steps; the next ones are its steps, in the order of
        // names: the units (two), then the batch file on the desktop.
        const Ran killed = restore(home, killedAt(u"renameat2"_s, 4));
        QVERIFY2(killed.status == -1 || killed.status == 128 + SIGKILL, qPrintable(killed.errors));
        QCOMPARE(placing(home).size(), 1);
        const QString later = home + u"/quillory/DATA/KANRI.VKT"_s;
        if (inPlace) {
            QFile file(later);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(file.write("changed again\n") == 14 && file.flush());
        } else {
            QVERIFY(QFile::remove(later));
            testsupport::writeBytes(later, "changed again\n");
            if (asSuperuser())
                QVERIFY(::chown(bytesOf(later).constData(), NobodyId, NobodyId) == 0);
        }

        const QByteArray archive = testsupport::readBytes(home + u'/' + archiveName());
        const Ran ran = backUp(home);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        QVERIFY2(ran.errors.contains(
                     u"quillory-backup: ファイルを置く途中で終わっていたリストア（"_s + home + u'/' + archiveName() +
                     u"）を仕上げられないため、元に戻しました（"_s + later +
                     u" が、途中で終わったリストアの後にほかのものと置き換えられたか、書き換えられました）。"_s + home +
                     u" はそのリストアの前のままです。アーカイブはそのままです。リストアするには、quillory-restore "_s +
                     home + u'/' + archiveName() + u" を実行してください"_s),
                 qPrintable(ran.output + ran.errors));
        QMap<QString, QByteArray> expected = before;
        expected[u"quillory/DATA/KANRI.VKT"_s] = "changed again\n";
        QCOMPARE(state(home), expected);
        QVERIFY(placing(home).isEmpty());
        // Today's archive, the one the restore came from, as it was; today's back-up beside it, and said so.
        QCOMPARE(testsupport::readBytes(home + u'/' + archiveName()), archive);
        QVERIFY2(ran.output.contains(u"quillory-backup: "_s + home + u'/' + besideName() +
                                     u" にバックアップしました（ディスクに書き込み済みです）。途中で終わっていたリスト"
                                     u"アを片付けたため、"_s +
                                     home + u'/' + archiveName() + u" には書き込まず、そのままにしてあります"_s),
                 qPrintable(ran.output));
        QCOMPARE(archived(home, besideName(), u"quillory/DATA/KANRI.VKT"_s), QByteArray("changed again\n"));
        // The words send the clerk to that archive, and it restores what it held.
        const Ran again = restore(home);
        QVERIFY2(again.status == 0, qPrintable(again.errors));
        QCOMPARE(testsupport::readBytes(home + u"/quillory/DATA/KANRI.VKT"_s),
                 archived(home, archiveName(), u"quillory/DATA/KANRI.VKT"_s));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestRestoreCutShort test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_restore_cut_short.moc"

// A clerk's restore killed at each of its renames, as a kill or a power cut after the syncs before that step leaves it:
// where the restore had begun to put files in place, the program's start says that a restore was cut short and what to
// run, and ends with status 1 without touching the folder; the next restore or back-up finishes it or takes it back
// and says which. Every state ends whole as the archive or whole as before, never mixed unsaid, and no archive is made
// of a half-restored home.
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

    // The home as the tests compare it: the archive and the lock files aside.
    static QMap<QString, QByteArray> state(const QString& home) {
        QMap<QString, QByteArray> tree = treeOf(home);
        tree.remove(archiveName());
        return tree;
    }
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
    // What the archive holds as `name`, or "<none>".
    static QByteArray archived(const QString& home, const QString& name) {
        QProcess tar;
        tar.start(u"tar"_s, {u"-xzOf"_s, home + u'/' + archiveName(), name});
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
        QTest::addColumn<QString>("next"); // what runs after the program's start
        QTest::newRow("the next restore") << u"restore"_s;
        QTest::newRow("the next back-up") << u"back-up"_s;
    }
    void killedRestoreIsSettled() {
        QFETCH(QString, next);
        if (strace_.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
        // The two whole states: before the restore, and as a restore that ran to its end leaves the home.
        const QString reference = dayAfterBackUp();
        const QMap<QString, QByteArray> before = state(reference);
        Ran ran = restore(reference);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        const QMap<QString, QByteArray> restored = state(reference);
        QVERIFY(before != restored);

        int states = 0;
        int placed = 0;
        for (const QString& call : {u"renameat2"_s, u"renameat"_s, u"rename"_s}) {
            for (int nth = 1;; ++nth) {
                const QString tag = u"%1-%2"_s.arg(call).arg(nth);
                const QString home = dayAfterBackUp();
                QCOMPARE(state(home), before);
                const Ran killed = restore(home, killedAt(call, nth));
                if (killed.status != -1 && killed.status != 128 + SIGKILL)
                    break;
                ++states;
                const QMap<QString, QByteArray> left = state(home);
                if (placing(home).isEmpty()) {
                    // Nothing left to settle: the home is whole, one state or the other.
                    QMap<QString, QByteArray> whole = left;
                    for (auto it = whole.begin(); it != whole.end();)
                        it = it.key().startsWith(u".quillory-restore-"_s) ? whole.erase(it) : std::next(it);
                    QVERIFY2(whole == before || whole == restored, qPrintable(tag + u": a mixed home, unsaid"_s));
                    continue;
                }
                ++placed;
                // The program's start says it, what to run, and touches nothing.
                const Ran start = programStart(home);
                QVERIFY2(start.status == 1, qPrintable(tag + u": "_s + start.errors));
                QVERIFY2(start.errors.contains(u"リストアがファイルを置く途中で終わっています（"_s + home +
                                               u"/.quillory-placing-"_s) &&
                             start.errors.contains(u"quillory-restore をもう一度実行するか、quillory-backup を実行"_s),
                         qPrintable(tag + u": "_s + start.errors));
                QCOMPARE(state(home), left);

                const Ran settled = next == u"restore"_s ? restore(home) : backUp(home);
                const QString said = settled.output + settled.errors;
                QVERIFY2(settled.status == 0, qPrintable(tag + u": "_s + said));
                QVERIFY2(said.contains(u"ファイルを置く途中で終わっていたリストア（"_s + home + u'/' + archiveName() +
                                       u"）を"_s),
                         qPrintable(tag + u": "_s + said));
                QVERIFY2(placing(home).isEmpty(), qPrintable(tag));
                const QMap<QString, QByteArray> after = state(home);
                if (next == u"restore"_s) {
                    QVERIFY2(after == restored, qPrintable(tag));
                    continue;
                }
                // The back-up: whole, and its archive that very state.
                QVERIFY2(after == before || after == restored, qPrintable(tag + u": "_s + said));
                QVERIFY2(said.contains(after == restored ? u"を仕上げました"_s : u"元に戻しました"_s),
                         qPrintable(tag + u": "_s + said));
                for (const QString& file : {u"quillory/DATA/KANRI.VKT"_s, u"quillory/Common.VKT"_s,
                                            u"quillory/orders.DLF"_s, u"Desktop/orders.BAT"_s})
                    QCOMPARE(archived(home, file), after.value(file, "<none>"));
            }
        }
        qInfo("%d states, %d of them with files being put in place", states, placed);
        QVERIFY2(states >= 10 && placed >= 5, qPrintable(u"%1 states, %2 placing"_s.arg(states).arg(placed)));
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

        const Ran ran = backUp(home);
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        QVERIFY2(ran.errors.contains(
                     u"quillory-backup: ファイルを置く途中で終わっていたリストア（"_s + home + u'/' + archiveName() +
                     u"）を仕上げられないため、元に戻しました（"_s + later +
                     u" が、途中で終わったリストアの後にほかのものと置き換えられたか、書き換えられました）。"_s + home +
                     u" はそのリストアの前のままです。"_s),
                 qPrintable(ran.output + ran.errors));
        QMap<QString, QByteArray> expected = before;
        expected[u"quillory/DATA/KANRI.VKT"_s] = "changed again\n";
        QCOMPARE(state(home), expected);
        QVERIFY(placing(home).isEmpty());
        QCOMPARE(archived(home, u"quillory/DATA/KANRI.VKT"_s), QByteArray("changed again\n"));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestRestoreCutShort test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_restore_cut_short.moc"

// What a power cut leaves of the program's writes, read from their system calls: the first run with the close, a
// batch run in a settled program folder, the move of read files within one file system and across two, the batch
// file writer, a layout file save and the restore (its record of its steps on disk before the first, the folders it
// renamed into synced before the record goes) each run under strace, and the record is checked against the rules of
// support/fs_trace.h (data synced before the rename that publishes it, every name made or changed synced before the
// step is reported or the program ends, no source removed before its copy and the folders on the way are on disk).
// The steps that need no window of their own run in this executable, started again with "--scenario"; the batch
// run is the built program itself, and so are the restore and its back-up, run as a clerk. The rules are first shown
// to catch broken orders in small made-up records.
#include "dataimport/dataimport_state.h"
#include "dataimport/sfrm_bat.h"
#include "dataimport/sfrm_readdatamove.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_move.h"
#include "platform/fs/move_journal.h"
#include "platform/io/settle.h"
#include "platform/ui/application.h"
#include "program/commands.h"
#include "program/program.h"
#include "support/fs_trace.h"
#include "support/private_mounts.h"
#include "support/stand_in_crontab.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using testsupport::TracedCall;

namespace {

// Every line the program writes starts with its name.
constexpr char Title[] = "quillory: ";

QString programPath() {
    return QStringLiteral(QUILLORY_BUILD_DIR "/quillory");
}

QString samples() {
    return QStringLiteral(QUILLORY_TEST_DATA "/../../samples/");
}

// ---- The steps run under strace (this executable started with "--scenario NAME ARGS...") ----

// The first start of the program in an empty program folder, closed with the window's close button.
int firstRunAndClose() {
    if (program::startProgram({}, u"quillory"_s) != -1)
        return 10;
    program::commands().Command3_Click(1);
    return program::programExitStatus();
}

// The read files SOURCE/NAME... moved into DESTINATION with its date folders, as the user confirms the dialog.
int moveReadFiles(const QString& destination, const QStringList& files) {
    dataimport::State& s = dataimport::state();
    s.ReadFileNames = files;
    // Each as a read counted it.
    for (const QString& file : files) {
        if (const std::optional<platform::io::FileStamp> stamp = platform::io::stampOfName(QFile::encodeName(file)))
            s.ReadFileStamps.insert(file, *stamp);
    }
    s.CurrentMoveFolder = destination;
    // Asked before the files move (No is the default): the user says Yes.
    platform::dialogs::queueMessageAnswer(platform::dialogs::vbYes);
    platform::ui::app().setHeadlessModalHandler(
        [](platform::ui::Form& f) { static_cast<dataimport::SFrm_ReadDataMove&>(f).Cmd_Ret(0).userClick(); });
    return dataimport::MENU_MOVE_FILE_Click(nullptr) && s.ReadFileNames.isEmpty() ? 0 : 1;
}

// A batch file NAME written into FOLDER for LAYOUT and DATA.
int writeBatchFile(const QString& folder, const QString& name, const QString& layout, const QString& data) {
    dataimport::setBatchProgramPath(programPath());
    // Asked before it replaces the older job (No is the default): the user says Yes.
    if (QFileInfo::exists(folder + u'/' + name + QStringLiteral(".BAT")))
        platform::dialogs::queueMessageAnswer(platform::dialogs::vbYes);
    bool made = false;
    platform::ui::app().setHeadlessModalHandler([&](platform::ui::Form& f) {
        auto& d = static_cast<dataimport::SFrm_BAT&>(f);
        d.Text1(1).setText(layout);
        d.Text1(2).setText(data);
        d.Txt_BatName.setText(name);
        d.Txt_Folder.setText(folder);
        d.Opt_Folder(1).setValue(true);
        d.Cmd_Ret(0).userClick();
        made = !d.isLoaded();
    });
    platform::ui::Application::form<dataimport::SFrm_BAT>().show(platform::ui::Modal);
    return made ? 0 : 1;
}

// The E-format layout in memory saved as FILE.
int saveLayout(const QString& file) {
    layoutfiles::setStartUpLayOuts();
    return layoutfiles::saveLayOutFile(file, 6, 12) ? 0 : 1;
}

int runScenario(const QStringList& a) {
    const QString name = a.value(0);
    if (name == u"first-run")
        return firstRunAndClose();
    if (name == u"move" && a.size() >= 3)
        return moveReadFiles(a[1], a.mid(2));
    if (name == u"bat" && a.size() == 5)
        return writeBatchFile(a[1], a[2], a[3], a[4]);
    if (name == u"layout" && a.size() == 2)
        return saveLayout(a[1]);
    return 20;
}

// ---- The test's side ----

QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

struct Traced {
    int status = -1;
    QString errors;
    QList<TracedCall> calls;
};

// The calls of the record that touch a path below `folder` (by an argument or the returned descriptor).
int callsBelow(const QList<TracedCall>& calls, const QByteArray& name, const QString& folder) {
    const QByteArray prefix = QFile::encodeName(folder);
    int count = 0;
    for (const TracedCall& call : calls) {
        if (call.name != name)
            continue;
        bool below = call.resultPath.startsWith(prefix);
        for (const QByteArray& arg : call.args)
            below = below || testsupport::annotatedPath(arg).startsWith(prefix) ||
                    testsupport::quotedString(arg).startsWith(prefix);
        count += below ? 1 : 0;
    }
    return count;
}

} // namespace

class TestPowerCutTrace : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString root_;
    QString strace_;
    QString otherFileSystem_; // a tmpfs of this test's own, when the test may mount one
    QString preparedHome_;

    // The user's folder of the records of moves, set for the runs and for this process alike.
    QString stateHome() const { return root_ + u"/user-state"_s; }
    QString journalOf(const QString& home) const { return platform::fs::moveJournalFolder(home); }
    QStringList recordsOf(const QString& home) const {
        return QDir(journalOf(home)).entryList({u".move.journal-*"_s}, QDir::Files | QDir::Hidden);
    }

    // The environment of a run under strace with the program folder `home`: no display, a private runtime and
    // temporary folder of this test's own.
    QProcessEnvironment tracedEnvironment(const QString& home) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLORY_HOME"_s, home);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        const QString user = dir_->filePath(u"user"_s);
        QDir().mkpath(user);
        ::chmod(QFile::encodeName(user).constData(), 0700);
        environment.insert(u"XDG_RUNTIME_DIR"_s, user);
        environment.insert(u"TMPDIR"_s, user);
        environment.insert(u"HOME"_s, user);
        environment.insert(u"XDG_STATE_HOME"_s, stateHome());
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        // The sanitized tree's leak check cannot run under a tracer, and would fail every run at its end.
        environment.insert(u"ASAN_OPTIONS"_s, testsupport::withoutLeakCheck(environment.value(u"ASAN_OPTIONS"_s)));
        return environment;
    }

    // Runs the program (or this executable with a scenario) under strace with the program folder `home`; the exit
    // status, standard error and the parsed record.
    Traced traced(const QString& home, const QString& executable, const QStringList& arguments) {
        Traced result;
        const QString record = dir_->filePath(u"record.trace"_s);
        QFile::remove(record);
        QProcess process;
        process.setProcessEnvironment(tracedEnvironment(home));
        process.setWorkingDirectory(dir_->path());
        // Stopped only at the calls recorded (--seccomp-bpf): the others, most of a start's, run at full speed.
        process.start(strace_, QStringList{u"-f"_s, u"--seccomp-bpf"_s, u"-y"_s, u"-qq"_s, u"-s"_s, u"200"_s, u"-o"_s,
                                           record, u"-e"_s, u"trace="_s + testsupport::tracedCalls(), executable} +
                                   arguments);
        if (!process.waitForStarted(60000) || !process.waitForFinished(240000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.errors = QString::fromUtf8(process.readAllStandardError());
        result.calls = testsupport::parseStraceRecord(testsupport::readBytes(record));
        return result;
    }

    // Runs this executable with a scenario, killed (SIGKILL) on entering the `nth` call of `call`: the state a kill, or
    // a power cut after the syncs before it, leaves. False when the run ended before reaching that call.
    // `injected`: further faults injected into the run (strace's "-e inject=..." values), on other calls.
    bool killedAt(const QString& home, const QString& call, int nth, const QStringList& arguments,
                  const QStringList& injected = {}) {
        QProcess process;
        process.setProcessEnvironment(tracedEnvironment(home));
        process.setWorkingDirectory(dir_->path());
        QStringList options{u"-f"_s,        u"-qq"_s, u"-o"_s,
                            u"/dev/null"_s, u"-e"_s,  u"inject=%1:signal=KILL:when=%2"_s.arg(call).arg(nth)};
        QStringList calls{call};
        for (const QString& fault : injected) {
            options << u"-e"_s << u"inject="_s + fault;
            calls << fault.section(u':', 0, 0);
        }
        // Only the calls injected into are decoded, and to no record: a start's thousands of other calls still stop
        // the run but cost no decoding (--seccomp-bpf, which would spare those stops, loses strace's signal injection).
        options << u"-e"_s << u"trace="_s + calls.join(u',');
        process.start(strace_, options + QStringList{QCoreApplication::applicationFilePath()} + arguments);
        if (!process.waitForFinished(240000)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        return process.exitStatus() == QProcess::CrashExit || process.exitCode() == 128 + SIGKILL;
    }

    // Runs and checks: the exit status, then every rule on the record of the files below the roots.
    // `moves` (source and target paths) must each be seen whole: the rename, and the syncs of both folders after it.
    Traced checked(const QStringList& roots, const QString& home, const QString& executable,
                   const QStringList& arguments, int status = 0, const QList<QPair<QString, QString>>& moves = {}) {
        const testsupport::TraceSnapshot before = testsupport::snapshotBelow(roots);
        Traced run = traced(home, executable, arguments);
        [&] {
            QVERIFY2(run.status == status, qPrintable(u"exit status %1\n"_s.arg(run.status) + run.errors));
            QVERIFY2(!run.calls.isEmpty(), "no calls recorded");
            testsupport::DurabilityCheck check(roots, before, Title);
            QStringList violations = check.check(run.calls);
            for (const auto& [source, target] : moves)
                violations += check.missedMove(QFile::encodeName(source), QFile::encodeName(target));
            QVERIFY2(violations.isEmpty(), qPrintable(violations.join(u'\n')));
        }();
        return run;
    }

    QStringList readFiles(const QString& folder, const QStringList& names) {
        QStringList paths;
        [&] {
            QVERIFY(QDir().mkpath(folder));
            for (const QString& name : names) {
                testsupport::writeBytes(folder + u'/' + name, "slips of " + name.toUtf8() + "\r\n");
                paths << folder + u'/' + name;
            }
        }();
        return paths;
    }

private slots:
    void initTestCase() {
        strace_ = QStandardPaths::findExecutable(u"strace"_s);
        if (strace_.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        root_ = canonical(dir_->path());
        QVERIFY(QDir().mkpath(stateHome()));
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome()));
        if (testsupport::privateMountsEntered()) {
            otherFileSystem_ = root_ + u"/tmpfs"_s;
            QVERIFY(QDir().mkpath(otherFileSystem_));
            QCOMPARE(::mount("tmpfs", QFile::encodeName(otherFileSystem_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                             "size=16m,mode=0755"),
                     0);
        }
        preparedHome_ = dir_->filePath(u"prepared"_s);
        QProcess maker;
        maker.start(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                    {preparedHome_, samples() + u"e-format.DLF"_s});
        QVERIFY(maker.waitForFinished(120000));
        QCOMPARE(maker.exitCode(), 0);
    }

    void cleanupTestCase() {
        if (!otherFileSystem_.isEmpty())
            testsupport::unmountDisk(otherFileSystem_);
    }

    // ---- The rules on made-up records: each broken order is caught, the sound one passes ----

    void rulesCatchBrokenOrders_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("caught");
        QTest::addColumn<QByteArray>("moved"); // "source>target": a move the record must show whole
        const QByteArray write =
            "1 openat(AT_FDCWD</r>, \"/r/.a.tmp-x\", O_RDWR|O_CREAT|O_EXCL, 0600) = 3</r/.a.tmp-x>\n"
            "1 write(3</r/.a.tmp-x>, \"new\", 3) = 3\n";
        const QByteArray sync = "1 fsync(3</r/.a.tmp-x>) = 0\n";
        const QByteArray rename = "1 rename(\"/r/.a.tmp-x\", \"/r/a\") = 0\n";
        const QByteArray syncFolder = "1 openat(AT_FDCWD</r>, \"/r\", O_RDONLY|O_DIRECTORY) = 4</r>\n"
                                      "1 fsync(4</r>) = 0\n";
        const QByteArray report = "1 write(2<pipe:[7]>, \"quillory: done\", 14) = 14\n";
        QTest::newRow("sound") << write + sync + rename + syncFolder + report << QString() << QByteArray();
        QTest::newRow("split by another thread")
            << "1 openat(AT_FDCWD</r>, \"/r/.a.tmp-x\", O_RDWR|O_CREAT|O_EXCL, 0600 <unfinished ...>\n"
               "2 read(5</etc/fonts>, \"\", 10) = 0\n"
               "1 <... openat resumed>) = 3</r/.a.tmp-x>\n"
               "1 write(3</r/.a.tmp-x>, \"new\", 3) = 3\n" +
                   sync + rename + syncFolder + report
            << QString() << QByteArray();
        QTest::newRow("rename before the data's sync")
            << write + rename + sync + syncFolder + report << u"publishes /r/.a.tmp-x as /r/a"_s << QByteArray();
        QTest::newRow("folder not synced before the report")
            << write + sync + rename + report + syncFolder << u"reported \"quillory: done\" while not synced"_s
            << QByteArray();
        QTest::newRow("folder never synced")
            << write + sync + rename << u"at the end not synced: new name a in /r"_s << QByteArray();
        QTest::newRow("new folder not synced into its parent")
            << QByteArray("1 mkdir(\"/r/202401\", 0777) = 0\n"
                          "1 openat(AT_FDCWD</r>, \"/r/202401\", O_RDONLY|O_DIRECTORY) = 4</r/202401>\n"
                          "1 fsync(4</r/202401>) = 0\n")
            << u"new name 202401 in /r"_s << QByteArray();
        // The move across file systems: the source goes while the folder made for the copy is not on disk.
        QTest::newRow("source removed before the new folder is synced")
            << QByteArray("1 mkdirat(5</d>, \"day\", 0777) = 0\n"
                          "1 openat(5</d>, \"day\", O_RDONLY|O_DIRECTORY|O_NOFOLLOW) = 6</d/day>\n"
                          "1 openat(AT_FDCWD</r>, \"/proc/self/fd/6/.s.copy-x\", O_RDWR|O_CREAT|O_EXCL, 0600) = "
                          "7</d/day/.s.copy-x>\n"
                          "1 copy_file_range(8</r/s>, NULL, 7</d/day/.s.copy-x>, NULL, 1073741824, 0) = 10\n"
                          "1 fsync(7</d/day/.s.copy-x>) = 0\n"
                          "1 renameat(6</d/day>, \".s.copy-x\", 6</d/day>, \"s\") = 0\n"
                          "1 fsync(6</d/day>) = 0\n"
                          "1 unlinkat(9</r>, \"s\", 0) = 0\n"
                          "1 fsync(9</r>) = 0\n")
            << u"removes the source /r/s while not synced: new name day in /d"_s << QByteArray();
        QTest::newRow("source removed before its copy is synced")
            << QByteArray("1 openat(5</d>, \".s.copy-x\", O_RDWR|O_CREAT|O_EXCL, 0600) = 7</d/.s.copy-x>\n"
                          "1 copy_file_range(8</r/s>, NULL, 7</d/.s.copy-x>, NULL, 1073741824, 0) = 10\n"
                          "1 renameat(5</d>, \".s.copy-x\", 5</d>, \"s\") = 0\n"
                          "1 fsync(5</d>) = 0\n"
                          "1 unlinkat(9</r>, \"s\", 0) = 0\n"
                          "1 fsync(9</r>) = 0\n")
            << u"publishes /d/.s.copy-x as /d/s"_s << QByteArray();
        // The move within one file system renames through the folders' descriptors: the names are the folders' own.
        const QByteArray moveWithin =
            "1 openat(AT_FDCWD</w>, \"/r\", O_RDONLY|O_DIRECTORY|O_CLOEXEC) = 5</r>\n"
            "1 openat(AT_FDCWD</w>, \"/d\", O_RDONLY|O_DIRECTORY|O_CLOEXEC) = 6</d>\n"
            "1 mkdirat(6</d>, \"day\", 0777) = 0\n"
            "1 openat(6</d>, \"day\", O_RDONLY|O_DIRECTORY|O_NOFOLLOW|O_CLOEXEC) = 7</d/day>\n"
            "1 fsync(6</d>) = 0\n"
            "1 renameat2(AT_FDCWD</w>, \"/proc/self/fd/5/s\", AT_FDCWD</w>, \"/proc/self/fd/7/s\", "
            "RENAME_NOREPLACE) = 0\n";
        const QByteArray daySync = "1 fsync(7</d/day>) = 0\n";
        const QByteArray sourceSync = "1 fsync(5</r>) = 0\n";
        QTest::newRow("move within a file system")
            << moveWithin + daySync + sourceSync + report << QString() << QByteArray("/r/s>/d/day/s");
        QTest::newRow("move without the day folder's sync")
            << moveWithin + sourceSync + report
            << u"reported \"quillory: done\" while not synced: new name s in /d/day"_s << QByteArray("/r/s>/d/day/s");
        // The first run: its set is renamed into place while its mark stands, and synced as one before it goes.
        const QByteArray mark =
            "1 openat(AT_FDCWD</r>, \"/r/.m.tmp-y\", O_RDWR|O_CREAT|O_EXCL, 0600) = 5</r/.m.tmp-y>\n"
            "1 fsync(5</r/.m.tmp-y>) = 0\n"
            "1 rename(\"/r/.m.tmp-y\", \"/r/.first-run-incomplete\") = 0\n" +
            syncFolder;
        const QByteArray unmark = "1 unlink(\"/r/.first-run-incomplete\") = 0\n" + syncFolder;
        QTest::newRow("a set under the first run's mark")
            << mark + write + rename + "1 syncfs(4</r>) = 0\n" + unmark + report << QString() << QByteArray();
        QTest::newRow("mark removed before the set is synced")
            << mark + write + rename + unmark + "1 syncfs(4</r>) = 0\n" + report
            << u"removes the mark /r/.first-run-incomplete while /r/a (published at line"_s << QByteArray();
        // A file put in place by exchanging it with the one there, which then stands at the new file's old name, in a
        // folder the run made: the replaced file goes once the exchange is on disk, and the folder with it.
        const QByteArray made = "1 mkdir(\"/r/new\", 0700) = 0\n"
                                "1 openat(AT_FDCWD</r>, \"/r/new/a\", O_RDWR|O_CREAT|O_EXCL, 0600) = 3</r/new/a>\n"
                                "1 write(3</r/new/a>, \"new\", 3) = 3\n"
                                "1 fsync(3</r/new/a>) = 0\n";
        const QByteArray exchange =
            "1 renameat2(AT_FDCWD</r>, \"/r/new/a\", AT_FDCWD</r>, \"/r/s\", RENAME_EXCHANGE) = 0\n";
        const QByteArray removeOld = "1 unlinkat(AT_FDCWD</r>, \"/r/new/a\", 0) = 0\n"
                                     "1 rmdir(\"/r/new\") = 0\n";
        QTest::newRow("an exchange, the replaced file removed once it is synced")
            << made + exchange + syncFolder + removeOld + syncFolder + report << QString() << QByteArray();
        QTest::newRow("the replaced file removed before the exchange is synced")
            << made + exchange + removeOld + syncFolder + report
            << u"removes /r/new/a, which /r/s replaced, while /r/s is not synced"_s << QByteArray();
        QTest::newRow("a sync of the file system covers data and names")
            << write + "1 mkdir(\"/r/DATA\", 0777) = 0\n" + "1 syncfs(3</r/.a.tmp-x>) = 0\n" + rename + syncFolder +
                   report
            << QString() << QByteArray();
    }

    void rulesCatchBrokenOrders() {
        QFETCH(QByteArray, record);
        QFETCH(QString, caught);
        QFETCH(QByteArray, moved);
        // "/r" and "/d" stand for folders that exist before the run; "/r/s" for a file in one.
        testsupport::TraceSnapshot before;
        before.folders = {"/r", "/d"};
        before.files = {"/r/s"};
        const QList<TracedCall> calls = testsupport::parseStraceRecord(record);
        QVERIFY(!calls.isEmpty());
        testsupport::DurabilityCheck check({u"/r"_s, u"/d"_s}, before, Title);
        QStringList violations = check.check(calls);
        if (!moved.isEmpty())
            violations += check.missedMove(moved.split('>').value(0), moved.split('>').value(1));
        if (caught.isEmpty()) {
            QVERIFY2(violations.isEmpty(), qPrintable(violations.join(u'\n')));
            return;
        }
        QVERIFY2(violations.join(u'\n').contains(caught), qPrintable(violations.join(u'\n')));
    }

    // ---- The restore: its record of its steps ----

    void placingRuleCatchesBrokenOrders_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("caught");
        // The restore's folder in /r, its record written and synced into it, the folder named for its steps, a file
        // exchanged into place, the folder renamed into synced, the folder named back.
        const QByteArray made = "1 mkdir(\"/r/.quillory-restore-Ab12Cd\", 0700) = 0\n"
                                "1 openat(AT_FDCWD</r>, \"/r\", O_RDONLY|O_DIRECTORY) = 4</r>\n"
                                "1 openat(4</r>, \".quillory-restore-Ab12Cd\", O_RDONLY|O_DIRECTORY) = "
                                "5</r/.quillory-restore-Ab12Cd>\n"
                                "1 fsync(4</r>) = 0\n"
                                "1 openat(5</r/.quillory-restore-Ab12Cd>, \"s\", O_WRONLY|O_CREAT|O_EXCL, 0600) = "
                                "6</r/.quillory-restore-Ab12Cd/s>\n"
                                "1 write(6</r/.quillory-restore-Ab12Cd/s>, \"new\", 3) = 3\n"
                                "1 fsync(6</r/.quillory-restore-Ab12Cd/s>) = 0\n";
        const QByteArray record = "1 openat(5</r/.quillory-restore-Ab12Cd>, \"placement\", O_WRONLY|O_CREAT|O_EXCL, "
                                  "0600) = 7</r/.quillory-restore-Ab12Cd/placement>\n"
                                  "1 write(7</r/.quillory-restore-Ab12Cd/placement>, \"steps\", 5) = 5\n"
                                  "1 fsync(7</r/.quillory-restore-Ab12Cd/placement>) = 0\n";
        const QByteArray workSynced = "1 fsync(5</r/.quillory-restore-Ab12Cd>) = 0\n";
        const QByteArray named =
            "1 renameat2(4</r>, \".quillory-restore-Ab12Cd\", 4</r>, \".quillory-placing-Ab12Cd\", "
            "RENAME_NOREPLACE) = 0\n";
        const QByteArray rSynced = "1 fsync(4</r>) = 0\n";
        const QByteArray placed = "1 renameat2(5</r/.quillory-placing-Ab12Cd>, \"s\", 4</r>, \"s\", RENAME_EXCHANGE) = "
                                  "0\n";
        const QByteArray back = "1 renameat2(4</r>, \".quillory-placing-Ab12Cd\", 4</r>, \".quillory-restore-Ab12Cd\", "
                                "RENAME_NOREPLACE) = 0\n";
        // The folder goes with what the steps left in it.
        const QByteArray removed = "1 unlinkat(5</r/.quillory-restore-Ab12Cd>, \"s\", 0) = 0\n"
                                   "1 unlinkat(5</r/.quillory-restore-Ab12Cd>, \"placement\", 0) = 0\n"
                                   "1 unlinkat(4</r>, \".quillory-restore-Ab12Cd\", AT_REMOVEDIR) = 0\n";
        const QByteArray report = "1 write(1<pipe:[7]>, \"quillory-restore: done\", 22) = 22\n";
        QTest::newRow("sound") << made + record + workSynced + named + rSynced + placed + rSynced + back + rSynced +
                                      removed + rSynced + report
                               << QString();
        QTest::newRow("the record not synced before the folder is named")
            << made +
                   "1 openat(5</r/.quillory-restore-Ab12Cd>, \"placement\", O_WRONLY|O_CREAT|O_EXCL, 0600) = "
                   "7</r/.quillory-restore-Ab12Cd/placement>\n"
                   "1 write(7</r/.quillory-restore-Ab12Cd/placement>, \"steps\", 5) = 5\n" +
                   workSynced + named + rSynced + placed + rSynced + back + rSynced + report
            << u"names /r/.quillory-restore-Ab12Cd for its steps while its record is not on disk"_s;
        QTest::newRow("a file placed before the folder's name is on disk")
            << made + record + workSynced + named + placed + rSynced + back + rSynced + report
            << u"renames /r/s into place while /r/.quillory-placing-Ab12Cd is not on disk"_s;
        QTest::newRow("named back before the folder renamed into is synced")
            << made + record + workSynced + named + rSynced + placed + back + rSynced + report
            << u"ends /r/.quillory-placing-Ab12Cd while /r, renamed into, is not synced"_s;
    }
    void placingRuleCatchesBrokenOrders() {
        QFETCH(QByteArray, record);
        QFETCH(QString, caught);
        testsupport::TraceSnapshot before;
        before.folders = {"/r"};
        before.files = {"/r/s"};
        testsupport::DurabilityCheck check({u"/r"_s}, before, "quillory-restore: ");
        check.watchPlacing(".quillory-placing-");
        const QStringList violations = check.check(testsupport::parseStraceRecord(record));
        if (caught.isEmpty())
            QVERIFY2(violations.isEmpty(), qPrintable(violations.join(u'\n')));
        else
            QVERIFY2(violations.join(u'\n').contains(caught), qPrintable(violations.join(u'\n')));
    }

    // The restore of a back-up of the sample's program folder (the clerk's own, or with --shared the folder itself),
    // as the clerk (nobody, run by the superuser) under strace: its record of its steps and the folder that says it are
    // on disk before its first step, every folder it renamed into is synced before the folder is named back, and every
    // other rule of a power cut holds. A cut anywhere leaves a folder that is whole or says that it is not.
    void restoreIsDurable_data() {
        QTest::addColumn<bool>("shared");
        QTest::newRow("the clerk's own") << false;
        QTest::newRow("a shared folder") << true;
    }
    void restoreIsDurable() {
        QFETCH(bool, shared);
        if (::geteuid() != 0)
            QSKIP("the restore runs as a clerk who is not the superuser, which needs the superuser");
        // The clerk passes through the test's folder to the home.
        QVERIFY(::chmod(QFile::encodeName(root_).constData(), 0755) == 0);
        const QString home = root_ + (shared ? u"/restore-shared"_s : u"/restore-own"_s);
        const QString program = home + u"/quillory"_s;
        testsupport::copyTree(preparedHome_, program);
        QVERIFY(QDir().mkpath(home + u"/drop"_s));
        testsupport::writeBytes(home + u"/drop/orders.csv"_s, "slips waiting\r\n");
        QProcess give;
        give.start(u"chown"_s, {u"-R"_s, u"nobody:nogroup"_s, home});
        QVERIFY(give.waitForFinished() && give.exitCode() == 0);
        QVERIFY(::chmod(QFile::encodeName(home).constData(), 0700) == 0);
        QProcessEnvironment environment;
        environment.insert(u"HOME"_s, home);
        // No crontab on the search path, as on a machine without cron, whatever this one has: the back-up keeps no copy
        // of one (test_backup_commands takes the road of a machine with cron).
        const QString searchPath = root_ + u"/without-crontab"_s;
        if (!QFileInfo::exists(searchPath))
            testsupport::makeSearchPathWithout(searchPath, u"/usr/bin:/bin"_s, {u"crontab"_s});
        environment.insert(u"PATH"_s, searchPath);
        environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        if (shared)
            environment.insert(u"QUILLORY_HOME"_s, program);
        const QStringList asClerk{u"setpriv"_s, u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s,
                                  u"--"_s};
        const auto run = [&](const QStringList& command) {
            QProcess process;
            process.setProcessEnvironment(environment);
            process.setWorkingDirectory(home);
            process.start(command.first(), command.mid(1));
            const bool ended = process.waitForFinished(240000);
            return std::pair{ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                             QString::fromUtf8(process.readAllStandardError())};
        };
        const QString built = QStringLiteral(QUILLORY_BUILD_DIR);
        const QStringList kind = shared ? QStringList{u"--shared"_s} : QStringList();
        const auto [backedUp, backUpSaid] = run(asClerk + QStringList{built + u"/quillory-backup"_s} + kind);
        QVERIFY2(backedUp == 0, qPrintable(backUpSaid));
        const QStringList archives =
            QDir(home).entryList({shared ? u"quillory-shared-*.tgz"_s : u"quillory-2*.tgz"_s}, QDir::Files);
        QCOMPARE(archives.size(), 1);
        testsupport::writeBytes(program + u"/PicFile.ini"_s, "changed later\r\n");

        const QString canonicalHome = canonical(home);
        const testsupport::TraceSnapshot before = testsupport::snapshotBelow({canonicalHome});
        const QString record = dir_->filePath(u"restore.trace"_s);
        testsupport::allowTracer(environment);
        const auto [restored, restoreSaid] = run(
            QStringList{strace_, u"-f"_s, u"-y"_s, u"-qq"_s, u"-s"_s, u"200"_s, u"-o"_s, record, u"-e"_s,
                        u"trace="_s + testsupport::tracedCalls()} +
            asClerk + QStringList{built + u"/quillory-restore"_s} + kind + QStringList{home + u'/' + archives.first()});
        QVERIFY2(restored == 0, qPrintable(restoreSaid));
        const QList<TracedCall> calls = testsupport::parseStraceRecord(testsupport::readBytes(record));
        testsupport::DurabilityCheck check({canonicalHome}, before, "quillory-restore: ");
        check.watchPlacing(".quillory-placing-");
        const QStringList violations = check.check(calls);
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(u'\n')));
        // The rule was met: the folder was named for the steps, and named back.
        int named = 0;
        for (const TracedCall& call : calls) {
            if (call.name == "renameat2" && testsupport::quotedString(call.args.value(3)).startsWith(".quillory-"))
                ++named;
        }
        QCOMPARE(named, 2);
        QCOMPARE(testsupport::readBytes(program + u"/PicFile.ini"_s).startsWith("changed later"), false);
    }

    // ---- The program ----

    // The first start in an empty program folder writes the carried files, the data set and the settings, and the
    // close writes the start kind and the kept layout.
    void firstRunAndCloseAreDurable() {
        const QString home = root_ + u"/first"_s;
        QVERIFY(QDir().mkpath(home));
        const Traced run =
            checked({home}, home, QCoreApplication::applicationFilePath(), {u"--scenario"_s, u"first-run"_s});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QFile::exists(home + u"/DATA/KANRI.VKT"_s));
        QVERIFY(QFile::exists(home + u"/FORM/Form12.png"_s));
        QVERIFY(QFile::exists(home + u"/DefData.Lay"_s));
        QVERIFY(callsBelow(run.calls, "mkdir", home) >= 3); // DATA, Data2, FORM, HELP
        QVERIFY(callsBelow(run.calls, "syncfs", home) >= 1);
    }

    // A batch run in a settled program folder prints the sample and keeps its layout.
    void batchRunIsDurable() {
        const QString top = root_ + u"/batch"_s;
        const QString home = top + u"/home"_s;
        testsupport::copyTree(preparedHome_, home);
        QVERIFY(QDir().mkpath(home + u"/PDF"_s)); // left by an earlier run
        QVERIFY(QDir().mkpath(top + u"/data"_s));
        QVERIFY(QFile::copy(samples() + u"data/sample-slips.csv"_s, top + u"/data/sample-slips.csv"_s));
        const Traced run = checked({top}, home, programPath(),
                                   {u"/F:"_s + samples() + u"e-format.DLF"_s, u"/D:"_s + top + u"/data"_s});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QDir(home + u"/PDF"_s).entryList({u"*.pdf"_s}, QDir::Files).size(), 3);
        QVERIFY(callsBelow(run.calls, "rename", home) + callsBelow(run.calls, "renameat", home) +
                    callsBelow(run.calls, "renameat2", home) >=
                4);
    }

    // The move of read files into the date folders it makes: within one file system a rename, across two a copy
    // and the removal of the source.
    void moveIsDurable_data() {
        QTest::addColumn<bool>("otherFileSystem");
        QTest::newRow("one file system") << false;
        QTest::newRow("two file systems") << true;
    }

    void moveIsDurable() {
        QFETCH(bool, otherFileSystem);
        const QString top = root_ + (otherFileSystem ? u"/move-across"_s : u"/move-within"_s);
        QString destinationRoot = top;
        if (otherFileSystem) {
            if (otherFileSystem_.isEmpty())
                QSKIP("a file system of the test's own needs the superuser");
            destinationRoot = otherFileSystem_ + u"/archive"_s;
            QVERIFY(QDir().mkpath(destinationRoot));
        }
        const QStringList files = readFiles(top + u"/in"_s, {u"A.csv"_s, u"b.csv"_s});
        // The destination and both date folders are new.
        const QString destination = destinationRoot + u"/done/slips"_s;
        const QDate today = QDate::currentDate();
        const QString day = destination + today.toString(u"/yyyyMM/yyyyMMdd/"_s);
        const Traced run = checked({top, destinationRoot, stateHome()}, top, QCoreApplication::applicationFilePath(),
                                   QStringList{u"--scenario"_s, u"move"_s, destination} + files, 0,
                                   {{files[0], day + u"A.csv"_s}, {files[1], day + u"b.csv"_s}});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(testsupport::readBytes(day + u"A.csv"_s), QByteArray("slips of A.csv\r\n"));
        QCOMPARE(testsupport::readBytes(day + u"b.csv"_s), QByteArray("slips of b.csv\r\n"));
        QVERIFY(!QFile::exists(files[0]) && !QFile::exists(files[1]));
        QVERIFY2(run.errors.contains(u"ファイルを移動しました。"_s), qPrintable(run.errors));
        QCOMPARE(callsBelow(run.calls, "unlinkat", top + u"/in"_s), otherFileSystem ? 2 : 0);
    }

    // The window's move into a day folder that already holds an archived file of the name: the archived file stays as
    // it was, the moved one takes the next free name beside it (as the README's nightly script names them), the
    // message names it, and every step is durable, the move's record in the program folder included.
    void moveBesideTheSameName_data() {
        QTest::addColumn<bool>("otherFileSystem");
        QTest::newRow("one file system") << false;
        QTest::newRow("two file systems") << true;
    }

    void moveBesideTheSameName() {
        QFETCH(bool, otherFileSystem);
        const QString top = root_ + (otherFileSystem ? u"/beside-across"_s : u"/beside-within"_s);
        QString destinationRoot = top;
        if (otherFileSystem) {
            if (otherFileSystem_.isEmpty())
                QSKIP("a file system of the test's own needs the superuser");
            destinationRoot = otherFileSystem_ + u"/beside"_s;
        }
        const QString home = top + u"/home"_s;
        QVERIFY(QDir().mkpath(home));
        const QStringList files = readFiles(top + u"/in"_s, {u"A.csv"_s});
        const QString destination = destinationRoot + u"/done"_s;
        const QString day = destination + QDate::currentDate().toString(u"/yyyyMM/yyyyMMdd/"_s);
        QVERIFY(QDir().mkpath(day));
        testsupport::writeBytes(day + u"A.csv"_s, "archived A.csv\r\n");
        const Traced run =
            checked({top, destinationRoot, stateHome()}, home, QCoreApplication::applicationFilePath(),
                    QStringList{u"--scenario"_s, u"move"_s, destination} + files, 0, {{files[0], day + u"A.1.csv"_s}});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(testsupport::readBytes(day + u"A.csv"_s), QByteArray("archived A.csv\r\n"));
        QCOMPARE(testsupport::readBytes(day + u"A.1.csv"_s), QByteArray("slips of A.csv\r\n"));
        QVERIFY(!QFile::exists(files[0]));
        QCOMPARE(QDir(day).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{u"A.1.csv"_s, u"A.csv"_s}));
        QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(recordsOf(home), QStringList());
        QVERIFY2(run.errors.contains(u"ファイルを移動しました。"_s) && run.errors.contains(u"A.csv → A.1.csv"_s),
                 qPrintable(run.errors));
    }

    // That move killed on entering each of its renames, removals and syncs in turn (the state after every step
    // before it; a power cut after that step's syncs leaves the same), then the program started again: the moved
    // file is in exactly one place a user sees, the archived file is as it was, no copy or record of the move is left,
    // and the start says what it did when it found the move's record. Across file systems also with a name so long
    // that its hidden copy's name is cut to fit, and after a clash: the name the copy was to take is taken (as by
    // another program) when the copy is renamed, so that the file goes to the next free name.
    void moveCutShortIsFoundAfterTheNextStart_data() {
        QTest::addColumn<bool>("otherFileSystem");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("clash");
        const QString longName = QString(246, u'A') + u".csv"_s;
        QTest::newRow("one file system") << false << u"A.csv"_s << false;
        QTest::newRow("two file systems") << true << u"A.csv"_s << false;
        QTest::newRow("two file systems, a long name") << true << longName << false;
        QTest::newRow("two file systems, a clash") << true << u"A.csv"_s << true;
    }

    void moveCutShortIsFoundAfterTheNextStart() {
        QFETCH(bool, otherFileSystem);
        QFETCH(QString, name);
        QFETCH(bool, clash);
        if (otherFileSystem && otherFileSystem_.isEmpty())
            QSKIP("a file system of the test's own needs the superuser");
        const QByteArray encoded = QFile::encodeName(name);
        const QString placedName = QFile::decodeName(platform::fs::freeNameCandidate(encoded, clash ? 2 : 1));
        const QByteArray slips = "slips of " + encoded + "\r\n";
        // The first renameat2 is the move's own rename (refused across file systems), the second the copy's.
        const QStringList injected = clash ? QStringList{u"renameat2:error=EEXIST:when=2"_s} : QStringList();
        int states = 0;
        int recorded = 0;
        int withCopy = 0;
        for (const QString& call :
             {u"rename"_s, u"renameat"_s, u"renameat2"_s, u"unlink"_s, u"unlinkat"_s, u"fsync"_s}) {
            if (clash && call == u"renameat2")
                continue;
            for (int nth = 1;; ++nth) {
                const QString tag =
                    u"%1%2%3-%4-%5"_s
                        .arg(otherFileSystem ? u"across"_s : u"within"_s, name.size() > 10 ? u"-long"_s : QString(),
                             clash ? u"-clash"_s : QString(), call)
                        .arg(nth);
                const QString top = root_ + u"/cut-"_s + tag;
                const QString destinationRoot = otherFileSystem ? otherFileSystem_ + u"/cut-"_s + tag : top;
                const QString home = top + u"/home"_s;
                testsupport::copyTree(preparedHome_, home);
                const QStringList files = readFiles(top + u"/in"_s, {name});
                const QString destination = destinationRoot + u"/done"_s;
                const QString day = destination + QDate::currentDate().toString(u"/yyyyMM/yyyyMMdd/"_s);
                QVERIFY(QDir().mkpath(day));
                testsupport::writeBytes(day + name, "archived\r\n");
                if (!killedAt(home, call, nth, QStringList{u"--scenario"_s, u"move"_s, destination} + files, injected))
                    break;
                ++states;
                const bool hadRecord = !recordsOf(home).isEmpty();
                recorded += hadRecord ? 1 : 0;
                for (const QString& left : QDir(day).entryList(QDir::Files | QDir::Hidden))
                    withCopy += left.startsWith(u'.') ? 1 : 0;

                const Traced start =
                    traced(home, QCoreApplication::applicationFilePath(), {u"--scenario"_s, u"first-run"_s});
                QVERIFY2(start.status == 0, qPrintable(tag + u": "_s + start.errors));
                // Every place a user sees: the source folder and the day folder, hidden names left out.
                QStringList holders;
                for (const QString& folder : {top + u"/in/"_s, day}) {
                    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                        if (testsupport::readBytes(folder + entry) == slips)
                            holders << folder + entry;
                        QVERIFY2(!entry.startsWith(u'.'), qPrintable(tag + u": left "_s + folder + entry));
                    }
                }
                QVERIFY2(holders.size() == 1, qPrintable(tag + u": "_s + holders.join(u", "_s)));
                QVERIFY2(holders[0] == files[0] || holders[0] == day + placedName, qPrintable(tag));
                QCOMPARE(testsupport::readBytes(day + name), QByteArray("archived\r\n"));
                QVERIFY2(recordsOf(home).isEmpty(), qPrintable(tag));
                if (hadRecord) {
                    QVERIFY2(start.errors.contains(u"前回中断されたファイルの移動を確かめました。"_s),
                             qPrintable(tag + u": "_s + start.errors));
                    // What became of the move is said before its record goes: a kill in between leaves the record,
                    // and the next start says it again.
                    int said = 0;
                    int dropped = 0;
                    const QByteArray journal = QFile::encodeName(journalOf(home));
                    for (const TracedCall& call : start.calls) {
                        if (!said && call.name == "write" && call.args.value(0).startsWith("2<") &&
                            testsupport::quotedString(call.args.value(1))
                                .contains(u"前回中断されたファイルの移動"_s.toUtf8()))
                            said = call.line;
                        if (!dropped && call.name == "unlinkat" &&
                            testsupport::annotatedPath(call.args.value(0)) == journal &&
                            testsupport::quotedString(call.args.value(1)).startsWith(".move.journal-"))
                            dropped = call.line;
                    }
                    QVERIFY2(
                        said > 0 && dropped > said,
                        qPrintable(tag + u": said at line %1, record removed at line %2"_s.arg(said).arg(dropped)));
                }
                testsupport::removeTree(QFile::encodeName(top));
                if (otherFileSystem)
                    testsupport::removeTree(QFile::encodeName(destinationRoot));
            }
        }
        qInfo("%d states, %d of them with the move's record, %d with a hidden copy", states, recorded, withCopy);
        // The states after the move's rename, and after the syncs between its record and the end, are among them;
        // across file systems, some with the copy not yet in its place.
        QVERIFY2(states >= 4 && recorded >= 2, qPrintable(u"%1 states, %2 with a record"_s.arg(states).arg(recorded)));
        QVERIFY2(!otherFileSystem || withCopy >= 1, qPrintable(u"%1 states with a hidden copy"_s.arg(withCopy)));
    }

    // A file system that renames without replacing only as a second name and the removal of the first (renameat2's
    // RENAME_NOREPLACE refused as on some network file systems), the move cut between the two: the file stands under
    // both names, one file. The next start removes the source's name, as the move meant, says so, and leaves no record.
    void moveCutBetweenItsTwoNames() {
        const QString top = root_ + u"/two-names"_s;
        const QString home = top + u"/home"_s;
        testsupport::copyTree(preparedHome_, home);
        const QStringList files = readFiles(top + u"/in"_s, {u"A.csv"_s});
        const QString destination = top + u"/done"_s;
        const QString day = destination + QDate::currentDate().toString(u"/yyyyMM/yyyyMMdd/"_s);
        QVERIFY(QDir().mkpath(day));
        QVERIFY(killedAt(home, u"unlink"_s, 1, QStringList{u"--scenario"_s, u"move"_s, destination} + files,
                         {u"renameat2:error=EINVAL"_s}));
        struct stat source {};
        struct stat target {};
        QCOMPARE(::stat(QFile::encodeName(files[0]).constData(), &source), 0);
        QCOMPARE(::stat(QFile::encodeName(day + u"A.csv"_s).constData(), &target), 0);
        QVERIFY(source.st_dev == target.st_dev && source.st_ino == target.st_ino);
        QCOMPARE(recordsOf(home).size(), 1);

        const Traced start = traced(home, QCoreApplication::applicationFilePath(), {u"--scenario"_s, u"first-run"_s});
        QVERIFY2(start.status == 0, qPrintable(start.errors));
        QVERIFY(!QFile::exists(files[0]));
        QCOMPARE(testsupport::readBytes(day + u"A.csv"_s), QByteArray("slips of A.csv\r\n"));
        QCOMPARE(QDir(day).entryList(QDir::Files | QDir::Hidden), QStringList{u"A.csv"_s});
        QCOMPARE(recordsOf(home), QStringList());
        QVERIFY2(
            start.errors.contains(u"同じファイルが移動元と移動先の両方の名前にあったため、移動元の名前を消して移動を"
                                  "完了しました："_s +
                                  files[0] + u" → "_s + day + u"A.csv"_s),
            qPrintable(start.errors));
        QVERIFY2(!start.errors.contains(u"内容の違うファイル"_s), qPrintable(start.errors));
    }

    // The batch file writer, replacing an older file of the name.
    void batchFileIsDurable() {
        const QString top = root_ + u"/bat"_s;
        const QString folder = top + u"/jobs"_s;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(top + u"/in"_s)); // the data folder the job names
        testsupport::writeBytes(folder + u"/nightly.BAT"_s, "an older job\n");
        const Traced run =
            checked({top}, top, QCoreApplication::applicationFilePath(),
                    {u"--scenario"_s, u"bat"_s, folder, u"nightly"_s, samples() + u"e-format.DLF"_s, top + u"/in"_s});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(testsupport::readBytes(folder + u"/nightly.BAT"_s).contains("/F:"));
        QVERIFY2(run.errors.contains(u"バッチファイルを作成しました。"_s), qPrintable(run.errors));
    }

    // The batch file writer killed on entering each of its removals, writes, mode changes, syncs and renames in turn
    // while it replaces the job that cron runs: the job's name always holds a whole job, the older one as it was or the
    // new one with its run bit, never no file and never an empty one or one that cannot be run.
    void batchFileCutShortKeepsAJob() {
        const QString top = root_ + u"/bat-cut"_s;
        QVERIFY(QDir().mkpath(top + u"/in"_s));
        const QByteArray older = "#!/bin/sh\nan older job\n";
        const auto job = [&](const QString& folder) {
            return QStringList{u"--scenario"_s, u"bat"_s, folder, u"nightly"_s, samples() + u"e-format.DLF"_s,
                               top + u"/in"_s};
        };
        const auto olderJob = [&](const QString& folder) {
            QVERIFY(QDir().mkpath(folder));
            testsupport::writeBytes(folder + u"/nightly.BAT"_s, older);
            QVERIFY(::chmod(QFile::encodeName(folder + u"/nightly.BAT"_s).constData(), 0750) == 0);
        };
        // The new job, as a run that is not cut writes it.
        olderJob(top + u"/whole"_s);
        QCOMPARE(traced(top, QCoreApplication::applicationFilePath(), job(top + u"/whole"_s)).status, 0);
        const QByteArray newer = testsupport::readBytes(top + u"/whole/nightly.BAT"_s);
        QVERIFY(newer.contains("/F:") && newer != older);
        int states = 0;
        int replaced = 0;
        for (const QString& call : {u"unlink"_s, u"unlinkat"_s, u"write"_s, u"fchmod"_s, u"fsync"_s, u"rename"_s,
                                    u"renameat"_s, u"renameat2"_s}) {
            for (int nth = 1;; ++nth) {
                const QString tag = u"%1-%2"_s.arg(call).arg(nth);
                const QString folder = top + u'/' + tag;
                olderJob(folder);
                if (!killedAt(top, call, nth, job(folder)))
                    break;
                ++states;
                const QString bat = folder + u"/nightly.BAT"_s;
                struct stat st;
                QVERIFY2(::lstat(QFile::encodeName(bat).constData(), &st) == 0 && S_ISREG(st.st_mode), qPrintable(tag));
                const QByteArray bytes = testsupport::readBytes(bat);
                if (bytes == older) {
                    QVERIFY2((st.st_mode & 07777) == 0750, qPrintable(tag));
                } else {
                    QVERIFY2(bytes == newer, qPrintable(tag + u": "_s + QString::fromUtf8(bytes)));
                    QVERIFY2((st.st_mode & S_IXUSR) && !(st.st_mode & (S_IWGRP | S_IWOTH)), qPrintable(tag));
                    ++replaced;
                }
                // Nothing else a user sees is left beside it.
                QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"nightly.BAT"_s});
            }
        }
        qInfo("%d states, %d of them with the new job", states, replaced);
        QVERIFY2(states >= 4 && replaced >= 1, qPrintable(u"%1 states, %2 replaced"_s.arg(states).arg(replaced)));
    }

    // A batch file's or a layout file's write killed after it made its temporary file leaves that file beside the
    // others; the next write of a file of its kind into the folder takes it away with the other leftovers of such
    // writes there, and nothing else: not a leftover of another kind of file, a folder or a link of such a name (nor
    // what the link points to), another user's file, nor, in a folder that others may write, a file of the clerk's own
    // that no write of the clerk's left there (the record of the clerk's runs lists what they left). A layout is saved
    // into any folder the clerk chooses, where no start ever sweeps.
    void leftoverRemovedByTheNextWriteOfItsKind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::newRow("a batch file, the clerk's own folder") << u"BAT"_s << 0700;
        QTest::newRow("a batch file, a folder others may write") << u"BAT"_s << 0777;
        QTest::newRow("a layout file, the clerk's own folder") << u"DLF"_s << 0700;
        QTest::newRow("a layout file, a folder others may write") << u"DLF"_s << 0777;
    }
    void leftoverRemovedByTheNextWriteOfItsKind() {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        const bool batch = kind == u"BAT"_s;
        const QString top = root_ + u"/left-%1-%2"_s.arg(kind).arg(mode, 0, 8);
        const QString folder = top + u"/jobs"_s;
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(top + u"/in"_s));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)) == 0);
        const auto write = [&](const QString& name) {
            if (batch)
                return QStringList{u"--scenario"_s, u"bat"_s, folder, name, samples() + u"e-format.DLF"_s,
                                   top + u"/in"_s};
            return QStringList{u"--scenario"_s, u"layout"_s, folder + u'/' + name + u".DLF"_s};
        };
        const QStringList kindsLeft{u"*.%1.tmp-*"_s.arg(kind), u"*.%1.tmp-*"_s.arg(kind.toLower())};
        // A first file written whole: where others may write the folder, the record of the clerk's runs is there from
        // now on, so that the next write's first mode change is its temporary file's.
        QCOMPARE(traced(top, QCoreApplication::applicationFilePath(), write(u"first"_s)).status, 0);
        // Killed once its temporary file is written whole (on entering the batch file's mode change, or the layout's
        // sync): it never took the file's name.
        QVERIFY(killedAt(top, batch ? u"fchmod"_s : u"fsync"_s, 1, write(u"nightly"_s)));
        const QStringList killedLeft = QDir(folder).entryList(kindsLeft, QDir::Files | QDir::Hidden);
        QCOMPARE(killedLeft.size(), 1);
        QVERIFY(killedLeft[0].startsWith(u".nightly.%1.tmp-"_s.arg(kind)));

        const QString elsewhere = top + u"/elsewhere.txt"_s;
        testsupport::writeBytes(elsewhere, "the clerk's notes\n");
        QStringList stay{u".notes.txt.tmp-Ab12Cd"_s, u".link.%1.tmp-Lk12Lk"_s.arg(kind),
                         u".folder.%1.tmp-Fd12Fd"_s.arg(kind)};
        testsupport::writeBytes(folder + u"/.notes.txt.tmp-Ab12Cd"_s, "another kind's\n");
        QVERIFY(QFile::link(elsewhere, folder + u"/.link.%1.tmp-Lk12Lk"_s.arg(kind)));
        QVERIFY(QDir().mkpath(folder + u"/.folder.%1.tmp-Fd12Fd"_s.arg(kind)));
        if (::geteuid() == 0) {
            const QString others = folder + u"/.other.%1.tmp-Ot12Ot"_s.arg(kind);
            testsupport::writeBytes(others, "another user's\n");
            QVERIFY(::chown(QFile::encodeName(others).constData(), 65534, 65534) == 0);
            stay << u".other.%1.tmp-Ot12Ot"_s.arg(kind);
        }
        // A file of the clerk's own at such a name: a leftover where nobody else may write, any file of the clerk's
        // that someone renamed there where others may.
        const QString own = u".evening.%1.tmp-Ev12Ev"_s.arg(kind.toLower());
        testsupport::writeBytes(folder + u'/' + own, "the clerk's own\n");
        if (mode != 0700)
            stay << own;
        stay.sort();

        QCOMPARE(traced(top, QCoreApplication::applicationFilePath(), write(u"morning"_s)).status, 0);
        QStringList left =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(left.removeAll(u"first."_s + kind) + left.removeAll(u"morning."_s + kind), 2);
        QCOMPARE(left, stay);
        QCOMPARE(testsupport::readBytes(elsewhere), QByteArray("the clerk's notes\n"));
        QCOMPARE(testsupport::readBytes(folder + u"/.notes.txt.tmp-Ab12Cd"_s), QByteArray("another kind's\n"));
    }

    void layoutSaveIsDurable() {
        const QString top = root_ + u"/layout"_s;
        QVERIFY(QDir().mkpath(top));
        testsupport::writeBytes(top + u"/E.DLF"_s, "an older layout");
        checked({top}, top, QCoreApplication::applicationFilePath(), {u"--scenario"_s, u"layout"_s, top + u"/E.DLF"_s});
        QVERIFY(testsupport::readBytes(top + u"/E.DLF"_s).startsWith(QByteArray("\x02\0\0\0VKT", 7)));
    }
};

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--scenario") == 0) {
        QApplication app(argc, argv);
        QStringList arguments = app.arguments().mid(2);
        return runScenario(arguments);
    }
    // Before any thread starts: the tmpfs of the move across file systems is this test's alone.
    testsupport::enterPrivateMounts();
    QCoreApplication app(argc, argv);
    TestPowerCutTrace test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_power_cut_trace.moc"

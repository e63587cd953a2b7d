// The machine's shared temporary folder after the built program has run as a clerk's crontab runs it: no display, no
// runtime folder of the session's (XDG_RUNTIME_DIR unset), no TMPDIR, cron's few variables, standard input and output
// closed, as a user who is not the superuser where the test can. A batch run leaves nothing there, and neither does a
// window that ends by a stop signal, also where the session names a runtime folder that is another user's or that
// others may enter: nothing new of that user's in /tmp, in particular neither the program's folder for a window's
// socket ("quillory-<uid>") nor the one Qt makes where the session names none of the user's own ("runtime-<user>"),
// and Qt's lines about that folder, in English, go to no mail and no terminal. What a window killed before its end left
// there goes at the next start; the build's own steps leave nothing there either, and say nothing.
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString SharedTmp = u"/tmp"_s;

// Who runs the program: an account of the machine's that no other test runs as, so that what another test leaves
// meanwhile in /tmp is never taken for this run's. Only the superuser can run the program so.
struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
    QString name;
};

Account account() {
    const passwd* entry = ::getpwnam("games");
    if (!entry)
        return {};
    return {entry->pw_uid, entry->pw_gid, QString::fromLocal8Bit(entry->pw_name)};
}

// The entries of /tmp that belong to the user, by name.
QSet<QString> ownedBy(uid_t user) {
    QSet<QString> names;
    for (const QFileInfo& info :
         QDir(SharedTmp).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st;
        if (::lstat(QFile::encodeName(info.filePath()).constData(), &st) == 0 && st.st_uid == user)
            names.insert(info.fileName());
    }
    return names;
}

bool giveTree(const QString& folder, const Account& user) {
    bool ok = ::lchown(QFile::encodeName(folder).constData(), user.uid, user.gid) == 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::lchown(QFile::encodeName(it.next()).constData(), user.uid, user.gid) == 0 && ok;
    return ok;
}

} // namespace

class TestSharedTempFolder : public QObject {
    Q_OBJECT

    Account user_;
    QTemporaryDir root_;
    QString home_;    // the user's home
    QString program_; // the program folder
    QString samples_ = QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../../samples"));

    // The names in /tmp that the program or Qt would make for this user.
    QStringList runnersNames() const {
        return {u"quillory-"_s + QString::number(user_.uid), u"runtime-"_s + user_.name};
    }

    // Cron's environment for a job of the user's, with the program folder that a batch file exports.
    QProcessEnvironment cron() const {
        QProcessEnvironment environment;
        environment.insert(u"HOME"_s, home_);
        environment.insert(u"LOGNAME"_s, user_.name);
        environment.insert(u"SHELL"_s, u"/bin/sh"_s);
        environment.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
        environment.insert(u"QUILLORY_HOME"_s, program_);
        // The sanitized tree's settings, where the tests run under it.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (qEnvironmentVariableIsSet(name))
                environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
        }
        return environment;
    }

    // The program started as the user; `tracer`, where given, runs it.
    void start(QProcess& process, const QProcessEnvironment& environment, const QStringList& arguments,
               bool errorsClosed, const QStringList& tracer = {}) const {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home_);
        const Account user = user_;
        process.setChildProcessModifier([user, errorsClosed] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
                ::_exit(126);
            ::close(STDIN_FILENO);
            ::close(STDOUT_FILENO);
            if (errorsClosed)
                ::close(STDERR_FILENO);
        });
        const QStringList line = tracer + QStringList{QStringLiteral(QUILLORY_BUILD_DIR "/quillory")} + arguments;
        process.start(line.first(), line.mid(1));
    }

    // What an earlier build's run left of the user's in /tmp, empty but for the mark of Qt's runtime folder that a
    // killed run leaves, goes first: the names must be free for the run to show whether it makes them.
    void clearLeftovers() {
        for (const QString& name : runnersNames()) {
            const QString path = SharedTmp + u'/' + name;
            struct stat st;
            if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
                st.st_uid == user_.uid) {
                QFile::remove(path + u"/.made-by-quillory"_s);
                QDir(SharedTmp).rmdir(name);
            }
        }
    }

    // What is the user's in /tmp before a run (`before`), once an earlier build's leftovers went; the name that a run
    // would make and that is taken (another run of the user's uses it), or none.
    QString takenNames(QSet<QString>& before) {
        clearLeftovers();
        before = ownedBy(user_.uid);
        for (const QString& name : runnersNames()) {
            if (before.contains(name))
                return name;
        }
        return QString();
    }

    // A window started as from cron (with the tests' offscreen platform), once its start-up is through and it listens
    // in its folder of /tmp; `runtime` the session's runtime folder it is given, where it names one that is not the
    // user's own (as after su).
    void startListeningWindow(QProcess& window, const QString& runtime = QString()) {
        QProcessEnvironment environment = cron();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        if (!runtime.isEmpty())
            environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        start(window, environment, {}, false);
        QVERIFY(window.waitForStarted(60000));
        // Listening once the socket is in place and Qt's listen has taken away the folder it bound the socket in (a
        // signal inside that call is windowEndedAsItsSocketAppears's).
        const QString own = SharedTmp + u"/quillory-"_s + QString::number(user_.uid);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QStringList names =
                    QDir(own).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                return names.size() == 1 && names.first().endsWith(u".socket"_s);
            }(),
            60000);
        QCOMPARE(window.state(), QProcess::Running);
    }

private slots:
    void initTestCase() {
        // As the test's own user, what the user's other runs (the tests beside this one, a session's programs) make and
        // take away in /tmp meanwhile would be taken for this run's, or this run's for theirs: no row could tell.
        if (::geteuid() != 0)
            QSKIP("the program runs as an account that no other run uses, which only the superuser can do");
        user_ = account();
        if (user_.name.isEmpty())
            QSKIP("no account to run the program as (the machine has no user games)");
        QVERIFY(root_.isValid());
        QVERIFY(::chmod(QFile::encodeName(root_.path()).constData(), 0755) == 0);
        home_ = root_.filePath(u"home"_s);
        program_ = home_ + u"/quillory"_s;
        QVERIFY(QDir().mkpath(home_));
        QProcess make;
        make.start(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                   {program_, samples_ + u"/e-format.DLF"_s});
        QVERIFY(make.waitForFinished(120000) && make.exitCode() == 0);
        QVERIFY(giveTree(home_, user_));
        QVERIFY(::chmod(QFile::encodeName(home_).constData(), 0700) == 0);
    }

    // A batch run from cron prints its slips and leaves nothing in /tmp, whether cron reads its standard error or
    // every stream is closed.
    void batchRunLeavesNothing_data() {
        QTest::addColumn<bool>("errorsClosed");
        QTest::newRow("standard error to cron's mail") << false;
        QTest::newRow("every stream closed") << true;
    }
    void batchRunLeavesNothing() {
        QFETCH(bool, errorsClosed);
        QSet<QString> before;
        if (const QString busy = takenNames(before); !busy.isEmpty())
            QSKIP(qPrintable(u"/tmp/"_s + busy + u" is in use by another run of the user's"_s));
        QDir pdf(program_ + u"/PDF"_s);
        for (const QString& name : pdf.entryList(QDir::Files))
            QVERIFY(pdf.remove(name));

        QProcess process;
        start(process, cron(), {u"/F:"_s + samples_ + u"/e-format.DLF"_s, u"/D:"_s + samples_ + u"/data"_s},
              errorsClosed);
        QVERIFY(process.waitForStarted(60000));
        const testsupport::ProgramRun run = testsupport::awaitProgram(process);
        QVERIFY2(run.status == 0, qPrintable(u"exit status %1\n"_s.arg(run.status) + run.errors));
        QCOMPARE(pdf.entryList({u"*.pdf"_s}, QDir::Files).size(), 3);
        // Nothing for cron to mail: not even Qt's line on the runtime folder the session does not name.
        QCOMPARE(run.errors, QString());

        const QSet<QString> left = ownedBy(user_.uid) - before;
        QVERIFY2(left.isEmpty(), qPrintable(u"left in /tmp: "_s + QStringList(left.values()).join(u", "_s)));
    }

    // A window started without a session's runtime folder of the user's own (none named; another user's, as su leaves
    // it; the user's own that others may enter) listens in a folder of its own in /tmp; ended by a stop signal (a
    // session's end), it takes its socket and that folder with it, and Qt's runtime folder as well. Qt's lines about
    // that folder, in English, reach nobody.
    void windowEndedBySignalLeavesNothing_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("runtime"); // the session's runtime folder named
        QTest::newRow("SIGTERM") << SIGTERM << QString();
        QTest::newRow("SIGHUP") << SIGHUP << QString();
        QTest::newRow("SIGTERM, another user's runtime folder") << SIGTERM << u"another user's"_s;
        QTest::newRow("SIGTERM, the user's runtime folder others may enter") << SIGTERM << u"open"_s;
    }
    void windowEndedBySignalLeavesNothing() {
        QFETCH(int, signalNumber);
        QFETCH(QString, runtime);
        QString named;
        if (!runtime.isEmpty()) {
            named = root_.filePath(u"run-"_s + (runtime == u"open"_s ? u"open"_s : u"other"_s));
            QVERIFY(QDir().mkpath(named));
            // Another user's: the superuser's where the test runs as the superuser, and else nobody's that the user is.
            if (runtime == u"open"_s)
                QVERIFY(::chown(QFile::encodeName(named).constData(), user_.uid, user_.gid) == 0);
            else if (::geteuid() != 0)
                QSKIP("another user's folder needs the superuser");
            QVERIFY(::chmod(QFile::encodeName(named).constData(), runtime == u"open"_s ? 0755 : 0700) == 0);
        }
        QSet<QString> before;
        if (const QString busy = takenNames(before); !busy.isEmpty())
            QSKIP(qPrintable(u"/tmp/"_s + busy + u" is in use by another run of the user's"_s));
        QProcess window;
        const auto stop = qScopeGuard([&] {
            if (window.state() != QProcess::NotRunning) {
                window.kill();
                window.waitForFinished();
            }
        });
        startListeningWindow(window, named);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(::kill(pid_t(window.processId()), signalNumber) == 0);
        QVERIFY(window.waitForFinished(60000));
        QCOMPARE(window.exitStatus(), QProcess::CrashExit);
        // Qt's lines on the runtime folder the session does not name, or names but is not the user's own, go nowhere,
        // as cron would mail them.
        const QByteArray errors = window.readAllStandardError();
        QVERIFY2(!errors.contains("XDG_RUNTIME_DIR") && !errors.contains("runtime directory"), errors.constData());
        if (!named.isEmpty())
            QCOMPARE(QDir(named).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                     QStringList());

        const QSet<QString> left = ownedBy(user_.uid) - before;
        QVERIFY2(left.isEmpty(), qPrintable(u"left in /tmp: "_s + QStringList(left.values()).join(u", "_s)));
    }

    // A window ended by a stop signal the moment its socket is in place, before the program has its hands on it (Qt
    // is still taking away the folder it made the socket in, which strace holds for three seconds): the socket and its
    // folder go all the same.
    void windowEndedAsItsSocketAppears() {
        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        if (strace.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
        QSet<QString> before;
        if (const QString busy = takenNames(before); !busy.isEmpty())
            QSKIP(qPrintable(u"/tmp/"_s + busy + u" is in use by another run of the user's"_s));
        QProcessEnvironment environment = cron();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        testsupport::allowTracer(environment);
        QProcess tracer;
        const auto stop = qScopeGuard([&] {
            if (tracer.state() != QProcess::NotRunning) {
                tracer.kill();
                tracer.waitForFinished();
            }
        });
        // The first folder the window takes away is the one Qt bound the socket in, once the socket is in place.
        start(tracer, environment, {}, false,
              {strace, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace=rmdir"_s, u"-e"_s,
               u"inject=rmdir:delay_exit=3000000:when=1"_s});
        QVERIFY(tracer.waitForStarted(60000));
        const QString own = SharedTmp + u"/quillory-"_s + QString::number(user_.uid);
        const auto placed = [&] {
            const QStringList names =
                QDir(own).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            return names.size() == 1 && names.first().endsWith(u".socket"_s);
        };
        QTRY_VERIFY_WITH_TIMEOUT(placed(), 60000);
        const QString children = u"/proc/%1/task/%1/children"_s.arg(tracer.processId());
        const pid_t window = pid_t(testsupport::readBytes(children).trimmed().toLongLong());
        QVERIFY2(window > 0, qPrintable(children));
        QVERIFY(::kill(window, SIGTERM) == 0);
        QVERIFY(tracer.waitForFinished(60000));

        const QSet<QString> left = ownedBy(user_.uid) - before;
        QVERIFY2(left.isEmpty(), qPrintable(u"left in /tmp: "_s + QStringList(left.values()).join(u", "_s)));
    }

    // A window killed (nothing of its end runs) leaves its socket's folder and Qt's runtime folder in /tmp; the next
    // start of the program folder, a batch run from cron, takes both away.
    void windowKilledIsSweptByTheNextStart() {
        QSet<QString> before;
        if (const QString busy = takenNames(before); !busy.isEmpty())
            QSKIP(qPrintable(u"/tmp/"_s + busy + u" is in use by another run of the user's"_s));
        QProcess window;
        startListeningWindow(window);
        if (QTest::currentTestFailed())
            return;
        window.kill();
        QVERIFY(window.waitForFinished(60000));
        const QStringList runners = runnersNames();
        QCOMPARE(ownedBy(user_.uid) - before, QSet<QString>(runners.cbegin(), runners.cend()));

        QProcess process;
        start(process, cron(), {u"/F:"_s + samples_ + u"/e-format.DLF"_s, u"/D:"_s + samples_ + u"/data"_s}, false);
        QVERIFY(process.waitForStarted(60000));
        const testsupport::ProgramRun run = testsupport::awaitProgram(process);
        QVERIFY2(run.status == 0, qPrintable(u"exit status %1\n"_s.arg(run.status) + run.errors));
        QCOMPARE(run.errors, QString());
        const QSet<QString> left = ownedBy(user_.uid) - before;
        QVERIFY2(left.isEmpty(), qPrintable(u"left in /tmp: "_s + QStringList(left.values()).join(u", "_s)));
    }

    // The build's own steps (the blank forms, the layout editor's samples, the sample's program folder), run as a build
    // without a session's runtime folder runs them: nothing of theirs stays in /tmp, and they say nothing.
    void buildStepsLeaveNothing() {
        QSet<QString> before;
        if (const QString busy = takenNames(before); !busy.isEmpty())
            QSKIP(qPrintable(u"/tmp/"_s + busy + u" is in use by another run of the user's"_s));
        const QString built = home_ + u"/built"_s;
        QVERIFY(QDir().mkpath(built));
        QVERIFY(giveTree(built, user_));
        QProcessEnvironment environment = cron();
        environment.remove(u"QUILLORY_HOME"_s);
        const QList<QStringList> steps{
            {QStringLiteral(QUILLORY_BUILD_DIR "/src/preview/make_blank_forms"), built},
            {QStringLiteral(QUILLORY_BUILD_DIR "/src/layouteditor/make_editor_samples"), built},
            {QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"), built + u"/sample"_s,
             samples_ + u"/e-format.DLF"_s},
        };
        for (const QStringList& step : steps) {
            QProcess process;
            process.setProcessEnvironment(environment);
            process.setWorkingDirectory(built);
            const Account user = user_;
            process.setChildProcessModifier([user] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
                    ::_exit(126);
            });
            process.start(step.first(), step.mid(1));
            const testsupport::ProgramRun run = testsupport::awaitProgram(process);
            QVERIFY2(run.status == 0, qPrintable(step.first() + u": "_s + run.errors));
            QVERIFY2(run.errors.isEmpty(), qPrintable(step.first() + u": "_s + run.errors));
            QVERIFY2(process.readAllStandardOutput().isEmpty(), qPrintable(step.first()));
            const QSet<QString> left = ownedBy(user_.uid) - before;
            QVERIFY2(left.isEmpty(),
                     qPrintable(step.first() + u" left in /tmp: "_s + QStringList(left.values()).join(u", "_s)));
        }
    }
};

QTEST_GUILESS_MAIN(TestSharedTempFolder)
#include "test_shared_temp_folder.moc"

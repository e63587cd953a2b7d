// The program's start as a desktop shows it, on a real X server (Xvfb, Qt's xcb platform), the real `quillory`
// started as a child process: a start refused because another user's window runs on the same program folder says
// so in a box as well as on standard error, and ends with status 3 once the box is answered (a start of the same
// user brings the first window up instead and ends at once); a batch run that the window stopped is named in a box of
// the window's, also where the temporary folder is deeper than a socket's address holds; a refused command line shows
// no box and ends by itself with status 2; a first start in an empty folder writes Version.INI and the window bears the
// program's name; a title with control characters in it is shown escaped. What the X server shows of each box and
// window is saved in the build folder (no window manager runs, so no title bar is drawn: the title is read from the
// window's property a window manager would draw).
#include "support/test_support.h"
#include "support/xvfb_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr uid_t NobodyId = 65534;
// A clerk who shares a program folder with "nobody" through nobody's group (an id without a name: the superuser may
// run any).
constexpr uid_t ClerkId = 4290;

bool asSuperuser() {
    return ::geteuid() == 0;
}

// A folder of `user`'s that only that user may enter (sockets and temporary files of a session).
bool makeOwnFolder(const QString& path, uid_t user) {
    const QByteArray name = QFile::encodeName(path);
    return QDir().mkpath(path) && ::chown(name.constData(), user, user) == 0 && ::chmod(name.constData(), 0700) == 0;
}

// Starts the program on the program folder `home` as `user` (0: this test's own), with this test's X server as its
// display, or without a display on the offscreen platform (a window without a display starts only on a platform
// named so); `own` is the user's folder for sockets and temporary files. With `tmp`, a session without a runtime
// folder of its own (su, ssh) whose temporary folder is `tmp`.
void launch(QProcess& process, const QString& home, const QString& own, uid_t user, bool display,
            const QStringList& arguments = {}, const QString& tmp = QString()) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QUILLORY_HOME"_s, home);
    environment.insert(u"HOME"_s, own);
    environment.insert(u"XDG_RUNTIME_DIR"_s, own);
    environment.insert(u"TMPDIR"_s, own);
    if (!tmp.isEmpty()) {
        environment.remove(u"XDG_RUNTIME_DIR"_s);
        environment.insert(u"TMPDIR"_s, tmp);
    }
    // The program chooses its platform as it does on a desktop.
    environment.remove(u"QT_QPA_PLATFORM"_s);
    if (!display) {
        environment.remove(u"DISPLAY"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    }
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([user] {
        if (user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0))
            ::_exit(126);
    });
    process.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), arguments);
}

// Ends a program still running when a check fails.
struct Ended {
    QProcess& process;
    ~Ended() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

} // namespace

class TestStartBoxesXcb : public QObject {
    Q_OBJECT

    testsupport::XWindows windows_;
    QTemporaryDir root_;
    int cases_ = 0;

    QString newCase() {
        const QString folder = root_.filePath(u"case"_s + QString::number(++cases_));
        return QDir().mkpath(folder) ? folder : QString();
    }

    // Waits for a window of the program's (other than `other`), checks that it bears the program's name (or `title`)
    // and saves what the X server shows of it in the build folder.
    void shownWithTitle(const QProcess& program, const QString& screenshot, xcb_window_t& window,
                        xcb_window_t other = 0, const QString& title = u"Quillory"_s) {
        QTRY_VERIFY_WITH_TIMEOUT((window = windows_.shownWindowOf(program.processId(), other)) != 0, 60000);
        QCOMPARE(windows_.title(window), title);
        QTest::qWait(500); // drawn
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window);
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(QStringLiteral(QUILLORY_BUILD_DIR "/") + screenshot));
    }

    // Closes the window as a window manager's close box does; the program then ends with `status`.
    void closedEndsWith(QProcess& program, xcb_window_t window, int status) {
        windows_.close(window);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
    }

private slots:
    void initTestCase() {
        QVERIFY(windows_.open());
        QVERIFY(root_.isValid());
        // Another user must reach the cases' folders.
        QVERIFY(::chmod(QFile::encodeName(root_.path()).constData(), 0755) == 0);
    }

    void secondStart_data() {
        QTest::addColumn<bool>("anotherUser");
        QTest::newRow("another user") << true;
        QTest::newRow("the same user") << false;
    }

    // A window of this test's user (on no display) holds the program folder; a second start with a display is
    // refused with status 3. Another user's start cannot bring that window up: the refusal shows in a box, titled
    // with the program's title, and on standard error. The same user's start asks the first window to come up and
    // ends without a box.
    void secondStart() {
        QFETCH(bool, anotherUser);
        if (anotherUser && !asSuperuser())
            QSKIP("another user needs the superuser");
        const QString folder = newCase();
        QVERIFY(!folder.isEmpty());
        const QString home = folder + u"/home"_s;
        const QString firstOwn = folder + u"/first"_s;
        QVERIFY(QDir().mkpath(home));
        // Two users share a program folder through its group (the folder group-writable): the lock file is the other
        // user's to open so. Neither is the superuser, who uses no folder that others may change.
        const uid_t firstUser = anotherUser ? ClerkId : 0;
        QVERIFY(makeOwnFolder(firstOwn, anotherUser ? firstUser : ::geteuid()));
        if (anotherUser) {
            QVERIFY(::chown(QFile::encodeName(home).constData(), ClerkId, gid_t(NobodyId)) == 0);
            QVERIFY(::chmod(QFile::encodeName(home).constData(), 02770) == 0);
        }

        QProcess first;
        const Ended firstEnded{first};
        launch(first, home, firstOwn, firstUser, false);
        QVERIFY(first.waitForStarted(60000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home + u"/Common.VKT"_s), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::isLockHeld(home + u"/.quillory.lock"_s), 60000);

        QString secondOwn = firstOwn;
        uid_t user = 0;
        if (anotherUser) {
            secondOwn = folder + u"/other"_s;
            user = NobodyId;
            QVERIFY(makeOwnFolder(secondOwn, user));
        }
        QProcess second;
        const Ended secondEnded{second};
        launch(second, home, secondOwn, user, true);
        QVERIFY(second.waitForStarted(60000));
        if (anotherUser) {
            xcb_window_t box = 0;
            shownWithTitle(second, u"second-start-another-user.png"_s, box);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(second.state(), QProcess::Running);
            windows_.close(box);
        }
        // Without a box nothing waits for an answer: the start ends by itself.
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 3);
        QVERIFY2(second.readAllStandardError().contains(
                     (u"このプログラムフォルダのプログラムが既に実行中のため終了します: "_s + home).toUtf8()),
                 "no line on standard error");
        QCOMPARE(first.state(), QProcess::Running);
    }

    // A batch file run from a desktop while the folder's window is open: the run ends with status 3 and prints
    // nothing, and the window comes to the front with a box, titled with the program's title, that names the run it
    // stopped (the words are checked on the offscreen platform, where a box is a line). The box answered, the window
    // goes on.
    void batchRunStoppedByTheWindow() {
        const QString folder = newCase();
        QVERIFY(!folder.isEmpty());
        const QString home = folder + u"/home"_s;
        const QString own = folder + u"/own"_s;
        QVERIFY(makeOwnFolder(own, ::geteuid()));
        QProcess window;
        const Ended windowEnded{window};
        launch(window, home, own, 0, true);
        QVERIFY(window.waitForStarted(60000));
        xcb_window_t main = 0;
        shownWithTitle(window, u"stopped-batch-run-window.png"_s, main);
        if (QTest::currentTestFailed())
            return;

        QProcess batch;
        const Ended batchEnded{batch};
        launch(batch, home, own, 0, true, {u"/F:"_s + home + u"/注文.DLF"_s, u"/D:"_s + folder + u"/in"_s, u"/P:3"_s});
        QVERIFY(batch.waitForFinished(60000));
        QCOMPARE(batch.exitStatus(), QProcess::NormalExit);
        QCOMPARE(batch.exitCode(), 3);
        QVERIFY(!QFileInfo::exists(home + u"/PDF"_s));

        xcb_window_t box = 0;
        shownWithTitle(window, u"stopped-batch-run-box.png"_s, box, main);
        if (QTest::currentTestFailed())
            return;
        windows_.close(box);
        QTRY_COMPARE_WITH_TIMEOUT(windows_.shownWindowOf(window.processId(), main), xcb_window_t(0), 30000);
        QCOMPARE(window.state(), QProcess::Running);
        closedEndsWith(window, main, 0);
    }

    // A session without a runtime folder of its own (su, ssh) whose temporary folder is deeper than a socket's address
    // holds (a TMPDIR of 200 bytes): the window still listens there. A second start of the same user's brings it above
    // a window that covers it and ends with status 3 without a box; a batch run it stopped is named in its box. Qt's
    // line on the missing runtime folder reaches no terminal.
    void deepTemporaryFolderWithoutARuntimeFolder() {
        const QString folder = newCase();
        QVERIFY(!folder.isEmpty());
        const QString home = folder + u"/home"_s;
        const QString own = folder + u"/own"_s;
        QVERIFY(makeOwnFolder(own, ::geteuid()));
        const QString tmp = own + u'/' + QString(std::max<qsizetype>(1, 200 - own.size() - 1), u't');
        QVERIFY(QDir().mkpath(tmp));
        QVERIFY(QFile::encodeName(tmp).size() >= 200);
        QProcess window;
        const Ended windowEnded{window};
        launch(window, home, own, 0, true, {}, tmp);
        QVERIFY(window.waitForStarted(60000));
        xcb_window_t main = 0;
        shownWithTitle(window, u"deep-tmp-window.png"_s, main);
        if (QTest::currentTestFailed())
            return;
        const QString sockets = tmp + u"/quillory-"_s + QString::number(::geteuid());
        QTRY_COMPARE_WITH_TIMEOUT(QDir(sockets).entryList({u"*.socket"_s}, QDir::System).size(), 1, 30000);

        const xcb_window_t cover = windows_.cover(windows_.geometry(main));
        QVERIFY(cover != 0);
        QTRY_VERIFY_WITH_TIMEOUT(windows_.isAbove(cover, main), 30000);
        QProcess second;
        const Ended secondEnded{second};
        launch(second, home, own, 0, true, {}, tmp);
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(windows_.isAbove(main, cover), 30000);

        QProcess batch;
        const Ended batchEnded{batch};
        launch(batch, home, own, 0, true, {u"/F:"_s + home + u"/注文.DLF"_s, u"/D:"_s + folder + u"/in"_s, u"/P:3"_s},
               tmp);
        QVERIFY(batch.waitForFinished(60000));
        QCOMPARE(batch.exitCode(), 3);
        xcb_window_t box = 0;
        shownWithTitle(window, u"deep-tmp-stopped-batch-run-box.png"_s, box, main);
        if (QTest::currentTestFailed())
            return;
        windows_.close(box);
        QTRY_COMPARE_WITH_TIMEOUT(windows_.shownWindowOf(window.processId(), main), xcb_window_t(0), 30000);
        closedEndsWith(window, main, 0);
        const QByteArray errors = window.readAllStandardError() + second.readAllStandardError();
        QVERIFY2(!errors.contains("XDG_RUNTIME_DIR"), errors.constData());
        QVERIFY(!QFileInfo::exists(sockets));
    }

    // A command line the program refuses, started from a desktop (or a user timer, a desktop's cron): no box waits for
    // a click. The program ends by itself with the usage status, the usage on standard error, no window shown and
    // nothing made.
    void refusedCommandLine() {
        const QString folder = newCase();
        QVERIFY(!folder.isEmpty());
        const QString own = folder + u"/own"_s;
        QVERIFY(makeOwnFolder(own, ::geteuid()));
        QProcess program;
        const Ended ended{program};
        launch(program, folder + u"/home"_s, own, 0, true, {u"/Z"_s});
        QVERIFY(program.waitForStarted(60000));
        xcb_window_t shown = 0;
        for (int i = 0; i < 600 && program.state() != QProcess::NotRunning && shown == 0; ++i) {
            shown = windows_.shownWindowOf(program.processId());
            program.waitForFinished(50);
        }
        QCOMPARE(shown, xcb_window_t(0));
        QCOMPARE(program.state(), QProcess::NotRunning);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(errors.contains(u"コマンドラインで実行する場合は、下記パラメータを指定してください。"_s.toUtf8()),
                 errors.constData());
        QVERIFY(program.readAllStandardOutput().isEmpty());
        QVERIFY(!QFileInfo::exists(folder + u"/home"_s));
    }

    // A first start in an empty program folder writes the Version.INI the program carries, and the window bears the
    // name it gives.
    void firstStartBearsTheProgramsName() {
        const QString folder = newCase();
        QVERIFY(!folder.isEmpty());
        const QString home = folder + u"/home"_s;
        const QString own = folder + u"/own"_s;
        QVERIFY(makeOwnFolder(own, ::geteuid()));
        QProcess program;
        const Ended ended{program};
        launch(program, home, own, 0, true);
        QVERIFY(program.waitForStarted(60000));
        xcb_window_t window = 0;
        shownWithTitle(program, u"first-start-window.png"_s, window);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(testsupport::readBytes(home + u"/Version.INI"_s), QByteArray("[Title]\r\nSimpPrnPgName=Quillory\r\n"));
        closedEndsWith(program, window, 0);
    }

    // A Version.INI that a member of a shared program folder's group wrote with control characters in the title (an ESC
    // that a terminal or a window manager's title bar would act on): the window's title shows them escaped, as every
    // message does, and the file stays as it is.
    void titleControlsEscaped() {
        const QString folder = newCase();
        QVERIFY(!folder.isEmpty());
        const QString home = folder + u"/home"_s;
        const QString own = folder + u"/own"_s;
        QVERIFY(makeOwnFolder(own, ::geteuid()));
        QVERIFY(QDir().mkpath(home));
        const QByteArray version("[Title]\r\nSimpPrnPgName=\x1b]0;x\x07Quillory\x1b[2J\r\n");
        testsupport::writeBytes(home + u"/Version.INI"_s, version);
        QProcess program;
        const Ended ended{program};
        launch(program, home, own, 0, true);
        QVERIFY(program.waitForStarted(60000));
        xcb_window_t window = 0;
        shownWithTitle(program, u"escaped-title-window.png"_s, window, 0, u"\\x1b]0;x\\x07Quillory\\x1b[2J"_s);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(testsupport::readBytes(home + u"/Version.INI"_s), version);
        closedEndsWith(program, window, 0);
    }
};

int main(int argc, char* argv[]) {
    return testsupport::runOnXvfb<TestStartBoxesXcb>(argc, argv, "test_start_boxes_xcb", "1920x1080x24");
}

#include "test_start_boxes_xcb.moc"

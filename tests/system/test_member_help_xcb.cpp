// The help page of a shared program folder, exchanged by a member of its group after the clerk's program checked it, on
// a real X server (Xvfb with Qt's xcb platform): the clerk's built program, its window opened on the X server, is sent
// Alt+H and H (ヘルプ > ヘルプ) through the XTest extension; the desktop's opener is a script of the test's that, once
// it has been started, waits while the member puts a page of theirs, a link to a private file of the clerk's, a private
// file of the clerk's renamed there or a FIFO at HELP/HELP.HTM, and then reads what it was given. What it reads is the
// page as it was checked, every time: a copy in a folder of the clerk's alone. The window closes as the clerk closes it
// (again, where the program still waited for the opener and dropped the first close).
#include "support/x_keyboard.h"
#include "support/xvfb_server.h"
#include "system/shared_machine.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <cstdlib>

using namespace sharedmachine;

class TestMemberHelpXcb : public QObject, protected SharedMachineCase {
    Q_OBJECT

    testsupport::XWindows windows_;
    testsupport::XKeyboard keyboard_;
    testsupport::XConnection x_;

    // Whether the X server's input focus is in `window` (the window itself or one of its children).
    bool focusIn(xcb_window_t window) {
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(x_.get(), xcb_get_input_focus(x_.get()), nullptr);
        xcb_window_t at = focus ? focus->focus : XCB_NONE;
        std::free(focus);
        for (int depth = 0; at != XCB_NONE && depth < 64; ++depth) {
            if (at == window)
                return true;
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x_.get(), xcb_query_tree(x_.get(), at), nullptr);
            if (!tree)
                return false;
            at = tree->parent == tree->root ? XCB_NONE : tree->parent;
            std::free(tree);
        }
        return false;
    }

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("the users of a shared machine need the superuser");
        setUpUsers();
        QVERIFY(windows_.open());
        QVERIFY(x_.ok());
        const QString error = keyboard_.open();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void init() { startCase(); }
    void cleanup() { checkClerksFilesKept(); }

    void exchangedAfterTheCheck_data() {
        QTest::addColumn<QString>("placed");
        QTest::newRow("a page of the member's") << u"page"_s;
        QTest::newRow("a link to a private file of the clerk's") << u"link"_s;
        QTest::newRow("a private file of the clerk's renamed there") << u"renamed"_s;
        QTest::newRow("a FIFO") << u"fifo"_s;
    }

    void exchangedAfterTheCheck() {
        QFETCH(QString, placed);
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        const QString page = home_ + u"/HELP/HELP.HTM"_s;
        const QByteArray checked = readBytes(page);
        QVERIFY(checked.contains("<html"));

        // The desktop's opener: it says what it was given, waits to be let go, then reads it as a browser would.
        const QString bin = QFileInfo(home_).path() + u"/bin"_s;
        const QString out = QFileInfo(home_).path() + u"/opened"_s;
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QDir().mkpath(out));
        QVERIFY(::chown(bytesOf(out).constData(), ClerkId, OfficeGroup) == 0);
        writeBytes(bin + u"/xdg-open"_s,
                   "#!/bin/sh\nout='" + bytesOf(out) +
                       "'\nprintf '%s\\n' \"$1\" > \"$out/given.tmp\" && mv \"$out/given.tmp\" \"$out/given\"\n"
                       "while [ ! -e \"$out/release\" ]; do sleep 0.05; done\n"
                       "timeout 5 cat -- \"$1\" > \"$out/read.tmp\" 2>/dev/null\nmv \"$out/read.tmp\" \"$out/read\"\n");
        QVERIFY(::chmod(bytesOf(bin + u"/xdg-open"_s).constData(), 0755) == 0);

        QProcessEnvironment environment = environmentOf(Clerk, home_);
        environment.insert(u"DISPLAY"_s, QString::fromLocal8Bit(qgetenv("DISPLAY")));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.insert(u"PATH"_s, bin + u":/usr/bin:/bin"_s);
        QProcess window;
        window.setProcessEnvironment(environment);
        window.setChildProcessModifier([] {
            const gid_t groups[] = {OfficeGroup};
            if (::setgroups(1, groups) != 0 || ::setgid(OfficeGroup) != 0 || ::setuid(ClerkId) != 0)
                ::_exit(126);
            ::umask(022);
        });
        window.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {});
        QVERIFY(window.waitForStarted(60000));
        const auto ended = qScopeGuard([&] {
            writeBytes(out + u"/release"_s, "");
            if (window.state() != QProcess::NotRunning) {
                window.kill();
                window.waitForFinished();
            }
        });
        xcb_window_t shown = 0;
        QTRY_VERIFY_WITH_TIMEOUT((shown = windows_.shownWindowOf(window.processId())) != 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(focusIn(shown), 30000);

        // ヘルプ > ヘルプ, as the clerk opens it.
        QVERIFY(keyboard_.chord(0xffe9, 'h')); // Alt_L
        QTest::qWait(300);
        QVERIFY(keyboard_.tap('h'));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out + u"/given"_s), 30000);
        const QString given = QString::fromUtf8(readBytes(out + u"/given"_s)).trimmed();

        // Checked and handed on: the member puts something else at the page's name.
        if (placed == u"renamed"_s)
            QCOMPARE(
                doneBy(ClerkOfOwnGroup,
                       [&] { return makeFileOwn(home_ + u"/CSV1/private.htm"_s, "the clerk's own\n") ? 'y' : 'n'; }),
                'y');
        const char said = doneBy(SecondClerk, [&] {
            const QByteArray name = bytesOf(page);
            if (placed == u"page"_s) {
                const QString made = home_ + u"/HELP/member.htm"_s;
                return makeFileOwn(made, "<html>the member's page</html>\n") &&
                               ::rename(bytesOf(made).constData(), name.constData()) == 0
                           ? 'y'
                           : 'n';
            }
            if (placed == u"renamed"_s)
                return ::rename(bytesOf(home_ + u"/CSV1/private.htm"_s).constData(), name.constData()) == 0 ? 'y' : 'n';
            if (::unlink(name.constData()) != 0)
                return 'u';
            if (placed == u"link"_s)
                return ::symlink(bytesOf(notes_).constData(), name.constData()) == 0 ? 'y' : 'n';
            return ::mkfifo(name.constData(), 0660) == 0 ? 'y' : 'n';
        });
        QCOMPARE(said, 'y');

        writeBytes(out + u"/release"_s, "");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out + u"/read"_s), 30000);
        QCOMPARE(readBytes(out + u"/read"_s), checked);
        QVERIFY2(given.startsWith(folderOf(Clerk) + u'/'), qPrintable(given));
        QVERIFY(given != page);

        // The opener has ended, yet the program may not have heard it yet: until it has (or its watch of the opener
        // ends), it drops the user's input, the window's close box too, so that nothing done meanwhile acts later. The
        // clerk closes the window again until it goes.
        QElapsedTimer closing;
        closing.start();
        do
            windows_.close(shown);
        while (!window.waitForFinished(1000) && closing.elapsed() < 60000);
        QCOMPARE(window.state(), QProcess::NotRunning);
        QCOMPARE(window.exitCode(), 0);
    }
};

int main(int argc, char* argv[]) {
    return testsupport::runOnXvfb<TestMemberHelpXcb>(argc, argv, "test_member_help_xcb");
}

#include "test_member_help_xcb.moc"

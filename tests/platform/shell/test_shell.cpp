/*
 * Tests the shell opening calls against a handler set with setOpenHandler, so no desktop program
 * is started. Each test installs a handler that records or answers, calls openPath, openUrl,
 * openSaying or startSystemInformation, and checks three things: what reached the handler, the
 * list kept by openedUrls, and the messages recorded by the dialogs module. The init step clears
 * all three before each test, so counts never carry over from one test to the next.
 */
#include "platform/dialogs/message_box.h"
#include "platform/shell/shell_open.h"
#include "support/fake_opener.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform::shell;

class TestShell : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function. Without it, a handler or recorded URLs left by one test
    // would change counts such as openedUrls().size() in the next.
    void init() {
        setOpenHandler(nullptr);
        clearOpenedUrls();
        platform::dialogs::clearShownMessages();
    }

    void pathsBecomeOneFileUrl_data();
    void pathsBecomeOneFileUrl();
    void addresses_data();
    void addresses();
    void notStartedIsSaid_data();
    void notStartedIsSaid();
    void handlerAnswerIsReturned();
    void withoutGuiApplicationNothingOpens();
    void noSystemInformationTool();
};

void TestShell::pathsBecomeOneFileUrl_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "HELP.HTM";
    // Quotes, semicolons, $() and backticks must arrive inside one file URL whose local file is
    // exactly the path given.
    QTest::newRow("blanks and quotes") << "my \"help\" page; rm -rf x.htm";
    QTest::newRow("japanese") << "サンプル データ.csv";
    QTest::newRow("dollar and backtick") << "$(id)`id`.txt";
}

void TestShell::pathsBecomeOneFileUrl() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    QList<QUrl> seen;
    setOpenHandler([&seen](const QUrl& url) {
        seen.append(url);
        return true;
    });
    QVERIFY(openPath(path));
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen.first().isLocalFile());
    QCOMPARE(seen.first().toLocalFile(), path);
    QCOMPARE(openedUrls(), seen);

    // A folder is handed over the same way; a relative path is made absolute.
    seen.clear();
    // The current directory belongs to the whole process, so it is restored at once, before any
    // compare that could return early.
    const QString oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(openPath(QStringLiteral("sub")));
    QDir::setCurrent(oldCurrent);
    // "sub" need not exist; it is resolved against dir.path(), giving dir.path() + "/sub".
    QCOMPARE(seen.first().toLocalFile(), QDir(dir.path()).absoluteFilePath(QStringLiteral("sub")));
}

void TestShell::addresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https") << "https://www.example.com/support/" << true;
    QTest::newRow("http") << "http://www.example.com/" << true;
    // Only http, https, mailto and file are accepted, with the scheme in any case. A missing
    // scheme, an empty text, any other scheme or a blank inside is refused.
    QTest::newRow("mailto") << "mailto:support@example.com" << true;
    QTest::newRow("file") << "file:///tmp/HELP/HELP.HTM" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://www.example.com/" << true;
    QTest::newRow("no scheme") << "www.example.com" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("other scheme") << "vnd.some-app:run" << false;
    QTest::newRow("blank inside") << "https://www.exa mple.com/" << false;
}

void TestShell::addresses() {
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    int calls = 0;
    setOpenHandler([&calls](const QUrl&) {
        ++calls;
        return true;
    });
    // A refused address never reaches the handler: calls stays 0 and nothing is recorded. Each
    // accepted one is recorded as QUrl(address).
    QCOMPARE(openUrl(address), accepted);
    QCOMPARE(calls, accepted ? 1 : 0);
    QCOMPARE(openedUrls().size(), accepted ? 1 : 0);
    if (accepted)
        QCOMPARE(openedUrls().first(), QUrl(address));
}

void TestShell::notStartedIsSaid_data() {
    QTest::addColumn<bool>("opener");  // xdg-open on the PATH
    QTest::addColumn<bool>("started"); // the desktop takes it
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("named");
    // An empty message means that openSaying returns true and nothing is shown.
    QTest::addColumn<QString>("message"); // empty: none
    const QString mail = QStringLiteral("mailto:support@example.com");
    const QString address = QStringLiteral("support@example.com");
    QTest::newRow("started") << true << true << mail << address << QString();
    QTest::newRow("refused") << true << false << mail << address
                             << QStringLiteral("開けません。\r\nsupport@example.com");
    // With xdg-open missing, the message is the second word plus a note naming xdg-open, then the
    // third word, the CRLF, and the name.
    QTest::newRow("no xdg-open")
        << false << false << mail << address
        << QStringLiteral("見つかりません（xdg-open がありません）。別の方法で開いてください。\r\nsupport@example.com");
    // What is named stays one line.
    QTest::newRow("control characters named")
        << true << false << QStringLiteral("https://example.com/") << QStringLiteral("a\nb\x1b")
        << QStringLiteral("開けません。\r\na\\nb\\x1b");
    // Here the handler would say yes, but the javascript scheme is refused first, so the refusal
    // message is still shown.
    QTest::newRow("address refused") << true << true << QStringLiteral("javascript:alert(1)")
                                     << QStringLiteral("javascript:alert(1)")
                                     << QStringLiteral("開けません。\r\njavascript:alert(1)");
}

// An opening that cannot start is said at once, naming the target: as the opener's fault where it is missing.
void TestShell::notStartedIsSaid() {
    QFETCH(bool, opener);
    QFETCH(bool, started);
    QFETCH(QString, target);
    QFETCH(QString, named);
    QFETCH(QString, message);
    const testsupport::FakeOpener desktop(opener ? testsupport::FakeOpener::Ends : testsupport::FakeOpener::Missing);
    setOpenHandler([started](const QUrl&) { return started; });
    const OpenerWords words{QStringLiteral("開けません。"), QStringLiteral("見つかりません"),
                            QStringLiteral("別の方法で開いてください。")};
    QCOMPARE(openSaying(Target::Address, target, named, words), message.isEmpty());
    const QList<platform::dialogs::MessageRecord> shown = platform::dialogs::shownMessages();
    QCOMPARE(shown.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(shown.first().text, message);
        QCOMPARE(shown.first().icon, int(platform::dialogs::vbExclamation));
    }
    // The fake opener is never run, since the handler takes every opening.
    QVERIFY(!desktop.ran());
}

void TestShell::handlerAnswerIsReturned() {
    // openUrl passes on the handler's false, yet the URL is still recorded.
    setOpenHandler([](const QUrl&) { return false; });
    QVERIFY(!openUrl(QStringLiteral("https://www.example.com/")));
    QCOMPARE(openedUrls().size(), 1);
    clearOpenedUrls();
    QVERIFY(openedUrls().isEmpty());
}

// No handler is set after init: both calls fail, but both are recorded, so openedUrls counts
// attempts, not successes.
void TestShell::withoutGuiApplicationNothingOpens() {
    // This test runs in a QCoreApplication: there is no desktop to hand anything to.
    QVERIFY(!openUrl(QStringLiteral("https://www.example.com/")));
    QVERIFY(!openPath(QStringLiteral("/tmp")));
    QCOMPARE(openedUrls().size(), 2);
}

void TestShell::noSystemInformationTool() {
    int calls = 0;
    setOpenHandler([&calls](const QUrl&) {
        ++calls;
        return true;
    });
    // Returns false without calling the handler or recording a URL.
    QVERIFY(!startSystemInformation());
    QCOMPARE(calls, 0);
    QVERIFY(openedUrls().isEmpty());
}

QTEST_GUILESS_MAIN(TestShell)
#include "test_shell.moc"

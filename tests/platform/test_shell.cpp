/*
 * Tests the shell-opening functions through a replaceable open handler. openPath, openUrl and
 * openMail turn their input into one QUrl, pass it to the handler when one is set, and return its
 * answer. Every URL that gets that far is also recorded, whatever the answer; openedUrls reads the
 * record and clearOpenedUrls empties it. init removes the handler and clears the record, so each
 * test starts with neither.
 */
#include "platform/shell/shell_open.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform::shell;

class TestShell : public QObject {
    Q_OBJECT

private slots:
    void init() {
        setOpenHandler(nullptr);
        clearOpenedUrls();
    }

    void pathsBecomeOneFileUrl_data();
    void pathsBecomeOneFileUrl();
    void addresses_data();
    void addresses();
    void mailLink();
    void handlerAnswerIsReturned();
    void withoutGuiApplicationNothingOpens();
    void noSystemInformationTool();
};

// File names with quotes, semicolons, command substitutions and non-ASCII characters; each must
// reach the handler as one local-file URL that converts back to the exact path.
void TestShell::pathsBecomeOneFileUrl_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "HELP.HTM";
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
    // The file is never created; openPath hands the path on without requiring it to exist.
    QVERIFY(openPath(path));
    QCOMPARE(seen.size(), 1);
    QVERIFY(seen.first().isLocalFile());
    QCOMPARE(seen.first().toLocalFile(), path);
    QCOMPARE(openedUrls(), seen);

    // A folder is handed over the same way; a relative path is made absolute.
    seen.clear();
    const QString oldCurrent = QDir::currentPath();
    // The relative name is resolved against the current folder at call time; the old folder is
    // restored before the comparison, which could return from the test.
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(openPath(QStringLiteral("sub")));
    QDir::setCurrent(oldCurrent);
    QCOMPARE(seen.first().toLocalFile(), QDir(dir.path()).absoluteFilePath(QStringLiteral("sub")));
}

// http, https, mailto and file are accepted whatever the case of the scheme; no scheme, an empty
// string, any other scheme or a blank inside is refused.
void TestShell::addresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https") << "https://www.example.com/support/" << true;
    QTest::newRow("http") << "http://www.example.com/" << true;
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
    // A refused address returns false without calling the handler or being recorded.
    QCOMPARE(openUrl(address), accepted);
    QCOMPARE(calls, accepted ? 1 : 0);
    QCOMPARE(openedUrls().size(), accepted ? 1 : 0);
    if (accepted)
        QCOMPARE(openedUrls().first(), QUrl(address));
}

void TestShell::mailLink() {
    setOpenHandler([](const QUrl&) { return true; });
    // Surrounding blanks are trimmed before mailto: is prefixed; an address of only blanks is
    // refused and not recorded, leaving one entry.
    QVERIFY(openMail(QStringLiteral(" support@example.com ")));
    QCOMPARE(openedUrls(), QList<QUrl>{QUrl(QStringLiteral("mailto:support@example.com"))});
    QVERIFY(!openMail(QStringLiteral("  ")));
    QCOMPARE(openedUrls().size(), 1);
}

void TestShell::handlerAnswerIsReturned() {
    // The handler's false is returned, but the URL is still recorded.
    setOpenHandler([](const QUrl&) { return false; });
    QVERIFY(!openUrl(QStringLiteral("https://www.example.com/")));
    QCOMPARE(openedUrls().size(), 1);
    clearOpenedUrls();
    QVERIFY(openedUrls().isEmpty());
}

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
    // No tool is started, and nothing goes through the handler or into the record.
    QVERIFY(!startSystemInformation());
    QCOMPARE(calls, 0);
    QVERIFY(openedUrls().isEmpty());
}

QTEST_GUILESS_MAIN(TestShell)
#include "test_shell.moc"

// The folders outside the program folder that a copy of the program uses for the raise of a running window, and the
// one Qt makes as it starts: a copy without windows makes none, a window takes the one it used in the shared
// temporary folder away when it stops listening and the folder is empty, and Qt's own fallback runtime folder goes
// again at the end of the run that made it. The guard of the program folder is the same in every case.
#include "platform/instance/qt_runtime_folder.h"
#include "platform/instance/single_instance.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using platform::instance::QtRuntimeFolderSweep;
using platform::instance::Role;
using platform::instance::SingleInstance;
using platform::instance::StartResult;
using testsupport::EnvGuard;

namespace {

// What a folder holds, by name.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestInstanceFolders : public QObject {
    Q_OBJECT

    // A session without a runtime folder (cron, su): the temporary folder is a scratch one, shared as /tmp is.
    QTemporaryDir tmp_;
    QString fallback_;
    QTemporaryDir work_; // the program folders, outside the temporary folder
    int folders_ = 0;

    QString programFolder() {
        const QString folder = work_.filePath(QStringLiteral("program%1").arg(++folders_));
        return QDir().mkdir(folder) ? folder : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(tmp_.isValid() && work_.isValid());
        QVERIFY(::chmod(QFile::encodeName(tmp_.path()).constData(), 01777) == 0);
        fallback_ = tmp_.path() + QStringLiteral("/quillory-") + QString::number(::geteuid());
    }
    void init() {
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void cleanup() {
        for (const QString& name : entries(tmp_.path()))
            QVERIFY(QFileInfo(tmp_.filePath(name)).isDir() ? QDir(tmp_.filePath(name)).removeRecursively()
                                                           : QFile::remove(tmp_.filePath(name)));
    }

    // A copy without windows guards the program folder as a window does, and makes nothing in the temporary folder:
    // no folder for a socket, no socket. It still asks a running window to come to the front.
    void windowlessCopyMakesNothing() {
        const QString prog = programFolder();
        QVERIFY(!prog.isEmpty());
        {
            SingleInstance batch(prog, Role::Windowless);
            QCOMPARE(batch.start(), StartResult::FirstCopy);
            QVERIFY(batch.isGuarding());
            QVERIFY(testsupport::isLockHeld(batch.lockFilePath()));
            QVERIFY(!batch.isListening());
            QCOMPARE(batch.serverName(), QString());
            QCOMPARE(batch.refusedFolder(), QString());
            QCOMPARE(entries(tmp_.path()), QStringList());

            // Later copies, with or without windows, are refused all the same.
            SingleInstance window(prog, Role::Window);
            QCOMPARE(window.start(), StartResult::AnotherCopyRunning);
            QVERIFY(!window.askedRunningCopy());
            SingleInstance secondBatch(prog, Role::Windowless);
            QCOMPARE(secondBatch.start(), StartResult::AnotherCopyRunning);
            QVERIFY(!secondBatch.askedRunningCopy());
        }
        QCOMPARE(entries(tmp_.path()), QStringList());

        // A copy without windows that meets a running window asks it to come to the front, through the folder the
        // window listens in; it leaves that folder and the window's socket as they are.
        SingleInstance window(prog, Role::Window);
        int activations = 0;
        window.setActivationHandler([&activations] { ++activations; });
        QCOMPARE(window.start(), StartResult::FirstCopy);
        QVERIFY(window.isListening());
        QVERIFY(window.serverName().startsWith(fallback_ + QLatin1Char('/')));
        {
            SingleInstance batch(prog, Role::Windowless);
            QCOMPARE(batch.serverName(), window.serverName());
            QCOMPARE(batch.start(), StartResult::AnotherCopyRunning);
            QVERIFY(batch.askedRunningCopy());
        }
        QTRY_COMPARE(activations, 1);
        QVERIFY(QFileInfo::exists(window.serverName()));
    }

    // Where the fallback name is taken by something that is no folder of the user's own, a copy without windows looks
    // no further and still guards the folder; a name merely missing is refused by nobody.
    void windowlessCopyWithTheFallbackTaken() {
        const QString prog = programFolder();
        QVERIFY(!prog.isEmpty());
        testsupport::writeBytes(fallback_, "");
        SingleInstance batch(prog, Role::Windowless);
        QCOMPARE(batch.refusedFolder(), fallback_);
        QCOMPARE(batch.start(), StartResult::FirstCopy);
        QVERIFY(batch.isGuarding());
        QCOMPARE(entries(tmp_.path()), QStringList{QFileInfo(fallback_).fileName()});

        QString refused = QStringLiteral("x");
        QVERIFY(QFile::remove(fallback_));
        QCOMPARE(SingleInstance::runtimeFolder(&refused, platform::instance::FolderUse::ExistingOnly), QString());
        QCOMPARE(refused, QString());
        QVERIFY(!QFileInfo::exists(fallback_));
    }

    // A window without a session's runtime folder makes its own in the temporary folder and takes it away when it
    // stops listening, once no other window's socket is in it; the session's runtime folder stays.
    void windowTakesItsEmptyFallbackFolderAway() {
        const QString first = programFolder();
        const QString second = programFolder();
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        auto one = std::make_unique<SingleInstance>(first);
        auto two = std::make_unique<SingleInstance>(second);
        QCOMPARE(one->start(), StartResult::FirstCopy);
        QCOMPARE(two->start(), StartResult::FirstCopy);
        QVERIFY(one->isListening() && two->isListening());
        QCOMPARE(entries(fallback_).size(), 2);

        one->stopListening();
        QVERIFY(one->isGuarding()); // the lock stays as long as the copy
        QCOMPARE(entries(fallback_), QStringList{QFileInfo(two->serverName()).fileName()});
        one.reset();
        QVERIFY(QFileInfo(fallback_).isDir());
        two.reset();
        QVERIFY(!QFileInfo::exists(fallback_));
        QCOMPARE(entries(tmp_.path()), QStringList());

        // A window refused by a running copy leaves the folder it made as well.
        {
            SingleInstance batch(first, Role::Windowless);
            QCOMPARE(batch.start(), StartResult::FirstCopy);
            SingleInstance window(first);
            QCOMPARE(window.start(), StartResult::AnotherCopyRunning);
        }
        QCOMPARE(entries(tmp_.path()), QStringList());

        // The session's own runtime folder is never taken away.
        const QString run = tmp_.path() + QStringLiteral("/run");
        QVERIFY(QDir().mkdir(run) && ::chmod(QFile::encodeName(run).constData(), 0700) == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
        {
            SingleInstance window(first);
            QCOMPARE(window.start(), StartResult::FirstCopy);
            QVERIFY(window.serverName().startsWith(run + QLatin1Char('/')));
        }
        QVERIFY(QFileInfo(run).isDir());
        QCOMPARE(entries(run), QStringList());
        QCOMPARE(entries(tmp_.path()), QStringList{QStringLiteral("run")});
    }

    // Qt's fallback runtime folder, made as Qt makes it while a sweep lives, goes with the sweep; one that was there
    // before, or that holds something, stays; with a runtime folder of the session's there is nothing to sweep.
    void qtRuntimeFolderSweep_data() {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("holding");
        QTest::addColumn<bool>("stays");
        QTest::newRow("made by the run") << false << false << false;
        QTest::newRow("there before") << true << false << true;
        QTest::newRow("something put in it") << false << true << true;
    }
    void qtRuntimeFolderSweep() {
        QFETCH(bool, before);
        QFETCH(bool, holding);
        QFETCH(bool, stays);
        const QString folder = QFile::decodeName(QtRuntimeFolderSweep::fallbackFolder());
        QVERIFY(folder.startsWith(tmp_.path() + QStringLiteral("/runtime-")));
        if (before)
            QVERIFY(QDir().mkdir(folder) && ::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        {
            const QtRuntimeFolderSweep sweep;
            // What the application object asks as it starts.
            QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), folder);
            QVERIFY(QFileInfo(folder).isDir());
            if (holding)
                testsupport::writeBytes(folder + QStringLiteral("/kept"), "");
        }
        QCOMPARE(QFileInfo::exists(folder), stays);

        // The session's folder is Qt's: nothing is noted.
        const QString run = tmp_.path() + QStringLiteral("/run");
        QVERIFY(QDir().mkdir(run) && ::chmod(QFile::encodeName(run).constData(), 0700) == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
        QCOMPARE(QtRuntimeFolderSweep::fallbackFolder(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestInstanceFolders)
#include "test_instance_folders.moc"

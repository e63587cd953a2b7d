#include "common/single_copy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

using namespace common;

namespace {

// Child mode: one start of the program from `folder`; exits as the start-up would.
int startCopy(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString exe = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/quillory");
    if (Fnc_ActivatePrevInstance(exe, 0))
        return singleCopyGuardProblem().isEmpty() ? ExitStatusAnotherCopy : 1;
    return 0;
}

// Runs a child start and serves this copy's events until it ends.
int runChild(const QString& folder) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start-copy"), folder});
    if (!child.waitForStarted())
        return -1;
    QElapsedTimer timer;
    timer.start();
    while (child.state() != QProcess::NotRunning && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        child.waitForFinished(20);
    }
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
        return -2;
    }
    return child.exitCode();
}

} // namespace

class TestSingleCopy : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { releaseSingleCopyGuard(); }

    void secondCopyEndsWithStatus3() {
        QTemporaryDir dir;
        int activations = 0;
        setPrevInstanceActivationHandler([&] { ++activations; });
        QVERIFY(!Fnc_ActivatePrevInstance(dir.path() + QStringLiteral("/quillory"), 0));
        QCOMPARE(runChild(dir.path()), ExitStatusAnotherCopy);
        QTRY_COMPARE(activations, 1);
        // written in the Windows form, the same folder is the same copy
        QCOMPARE(runChild(QString(dir.path()).replace(u'/', u'\\')), ExitStatusAnotherCopy);
        QTRY_COMPARE(activations, 2);
    }

    void otherFolderStartsNormally() {
        QTemporaryDir first;
        QTemporaryDir other;
        QVERIFY(!Fnc_ActivatePrevInstance(first.path() + QStringLiteral("/quillory"), 0));
        QCOMPARE(runChild(other.path()), 0);
    }

    void firstCopyAfterRelease() {
        QTemporaryDir dir;
        QVERIFY(!Fnc_ActivatePrevInstance(dir.path() + QStringLiteral("/quillory"), 0));
        releaseSingleCopyGuard();
        QCOMPARE(runChild(dir.path()), 0);
    }

    // Once the window is gone the lock stays to the end of the process: later copies are refused, not answered.
    void lockOutlivesTheWindow() {
        QTemporaryDir dir;
        int activations = 0;
        setPrevInstanceActivationHandler([&] { ++activations; });
        QVERIFY(!Fnc_ActivatePrevInstance(dir.path() + QStringLiteral("/quillory"), 0));
        stopAnsweringLaterCopies();
        QCOMPARE(runChild(dir.path()), ExitStatusAnotherCopy);
        QTest::qWait(50);
        QCOMPARE(activations, 0);
        // A new start in the same process takes the guard anew.
        QVERIFY(!Fnc_ActivatePrevInstance(dir.path() + QStringLiteral("/quillory"), 0));
        QCOMPARE(runChild(dir.path()), ExitStatusAnotherCopy);
    }

    // A lock file that cannot be used ends this copy too, with a message that names the file and says why.
    void lockThatCannotBeCheckedEndsTheCopy() {
        QTemporaryDir dir;
        const QString lockFile = dir.filePath(QStringLiteral(".quillory.lock"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), lockFile));
        QVERIFY(Fnc_ActivatePrevInstance(dir.path() + QStringLiteral("/quillory"), 0));
        QCOMPARE(singleCopyGuardProblem(),
                 QStringLiteral("二重起動を確認するファイルを使用できないため終了します（シンボリックリンクです）: ") +
                     lockFile);
        QCOMPARE(runChild(dir.path()), 1);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere"))));

        QVERIFY(QFile::remove(lockFile));
        QVERIFY(!Fnc_ActivatePrevInstance(dir.path() + QStringLiteral("/quillory"), 0));
        QCOMPARE(singleCopyGuardProblem(), QString());
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--start-copy") == 0)
        return startCopy(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleCopy test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_single_copy.moc"

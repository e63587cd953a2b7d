// A clerk moved to an account of another name, as the README's "Moving a clerk" does it: the batch file written in the
// old account, left as it was, names the old account's program folder (its QUILLORY_HOME). Run by the new account it
// ends with status 1 and one line that names the cause, the other account's folder, whether the old home is open to
// others or closed, and while the old clerk's window holds that folder; it neither says that another copy runs nor
// names the lock file it could not open, and it leaves the old folder as it was. The same line, pointed at the new
// account's own folder, prints. Two users: the superuser runs the clerks (the old one is `nobody`, an account of the
// system with a name, the new one an id without a name).
#include "dataimport/sfrm_bat.h"
#include "support/test_support.h"
#include "system/shared_machine.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using sharedmachine::bytesOf;
using sharedmachine::samples;
using sharedmachine::stateBelow;
using sharedmachine::User;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

constexpr uid_t NewClerkId = 4276;

// Runs the program as the user (in no group but its own) and waits for it.
testsupport::ProgramRun runAs(const User& user, const QString& program, const QStringList& arguments,
                              const QProcessEnvironment& environment) {
    return sharedmachine::runAs(user, 022, program, arguments, environment);
}

} // namespace

class TestMovedClerk : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    User oldClerk_;
    const User newClerk_{NewClerkId, NewClerkId, false};

    QProcessEnvironment environmentOf(const QString& home) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home);
        environment.insert(u"TMPDIR"_s, home);
        environment.insert(u"XDG_RUNTIME_DIR"_s, home);
        environment.remove(u"QUILLORY_HOME"_s);
        environment.remove(u"XDG_STATE_HOME"_s);
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.remove(u"CUPS_SERVER"_s);
        return environment;
    }

    // A home of the user's with a program folder as the sample's folder maker makes it (its own folders 0700).
    QString makeHome(const User& user, const QString& name) {
        const QString home = root_.filePath(name);
        if (!QDir().mkpath(home) || ::chown(bytesOf(home).constData(), user.uid, user.group) != 0 ||
            ::chmod(bytesOf(home).constData(), 0700) != 0)
            return QString();
        QProcessEnvironment environment = environmentOf(home);
        environment.insert(u"QUILLORY_HOME"_s, home + u"/quillory"_s);
        const testsupport::ProgramRun made =
            runAs(user, QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                  {home + u"/quillory"_s, samples() + u"/e-format.DLF"_s}, environment);
        return made.status == 0 ? home : QString();
    }

    // The batch file that the dialog writes for a program folder, into the home of the user who runs it.
    QString batchFile(const QString& programFolder, const QString& home, const User& user) {
        const testsupport::EnvGuard folder("QUILLORY_HOME", bytesOf(programFolder));
        const QString path = home + u"/orders.BAT"_s;
        writeBytes(path, dataimport::batchFileContents(dataimport::batchCommandLine(
                             QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), samples() + u"/e-format.DLF"_s,
                             samples() + u"/data/sample-slips.csv"_s, -1)));
        if (::chown(bytesOf(path).constData(), user.uid, user.group) != 0 ||
            ::chmod(bytesOf(path).constData(), 0700) != 0)
            return QString();
        return path;
    }

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("two clerks' accounts need the superuser");
        const passwd* nobody = ::getpwnam("nobody");
        QVERIFY(nobody);
        oldClerk_ = {nobody->pw_uid, nobody->pw_gid, false};
        QVERIFY(root_.isValid());
        QVERIFY(::chmod(bytesOf(root_.path()).constData(), 0755) == 0);
    }

    void oldBatchFileNamesTheOtherAccount_data() {
        QTest::addColumn<int>("oldHomeMode");
        QTest::addColumn<bool>("windowOpen");
        QTest::addColumn<QString>("line"); // <old>: the old home
        const QString cause =
            u"（QUILLORY_HOME またはバッチファイルの指すフォルダを確認してください）: <old>/quillory\n"_s;
        QTest::newRow("old home open to others")
            << 0755 << false << u"プログラムフォルダが別のアカウント（nobody）のもののため使用できません"_s + cause;
        QTest::newRow("the old clerk's window open on it")
            << 0755 << true << u"プログラムフォルダが別のアカウント（nobody）のもののため使用できません"_s + cause;
        QTest::newRow("old home closed to others")
            << 0700 << false
            << u"プログラムフォルダが別のアカウント（nobody）のフォルダ <old> の中のため使用できません"_s + cause;
    }
    void oldBatchFileNamesTheOtherAccount() {
        QFETCH(int, oldHomeMode);
        QFETCH(bool, windowOpen);
        QFETCH(QString, line);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u'\'');
        const QString oldHome = makeHome(oldClerk_, u"old-"_s + tag);
        QVERIFY(!oldHome.isEmpty());
        QVERIFY(::chmod(bytesOf(oldHome).constData(), mode_t(oldHomeMode)) == 0);
        const QString newHome = makeHome(newClerk_, u"new-"_s + tag);
        QVERIFY(!newHome.isEmpty());
        const QString old = batchFile(oldHome + u"/quillory"_s, newHome, newClerk_);
        QVERIFY(!old.isEmpty());
        QVERIFY(readBytes(old).contains("QUILLORY_HOME='" + bytesOf(oldHome) + "/quillory' "));
        // The old clerk's window: a process of that user that holds the program folder's lock until it is ended.
        std::unique_ptr<sharedmachine::HeldByAnother> window;
        if (windowOpen) {
            const QByteArray lockFile = bytesOf(oldHome + u"/quillory/.quillory.lock"_s);
            window = std::make_unique<sharedmachine::HeldByAnother>(oldClerk_, [lockFile] {
                const int fd = ::open(lockFile.constData(), O_RDWR | O_CLOEXEC);
                return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            });
            QCOMPARE(window->said(), 'y');
        }
        const QStringList before = stateBelow(oldHome);

        const testsupport::ProgramRun run = runAs(newClerk_, old, {}, environmentOf(newHome));
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errors, u"quillory: error: "_s + line.replace(u"<old>"_s, oldHome));
        QCOMPARE(stateBelow(oldHome), before);
        QVERIFY(QDir(newHome + u"/quillory/PDF"_s).entryList({u"*.pdf"_s}, QDir::Files).isEmpty());

        // Made again for the new account's folder, as the README says, the same run prints.
        const QString made = batchFile(newHome + u"/quillory"_s, newHome, newClerk_);
        const testsupport::ProgramRun again = runAs(newClerk_, made, {}, environmentOf(newHome));
        QVERIFY2(again.status == 0, qPrintable(again.errors));
        QCOMPARE(QDir(newHome + u"/quillory/PDF"_s).entryList({u"*.pdf"_s}, QDir::Files).size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestMovedClerk)
#include "test_moved_clerk.moc"

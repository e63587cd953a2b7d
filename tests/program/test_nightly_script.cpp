// The nightly drop-folder script as it is installed: `cmake --install` puts it beside the program, and the installed
// copy is the project's file byte for byte. It runs with its defaults (the program beside it,
// its own folders and log in the clerk's home), as a clerk who is not the superuser where the test is, beside a group
// member who may write the drop folder; the built program prints on the built-in PDF printer of a program folder
// prepared as the sample's. A good file (under a name that a careless script would split, read as an option or cut at
// its line break) ends in the done folder with each of its slips printed once, a file the batch run refuses ends in
// the failed folder, and a second run prints nothing again; every run logs a line of its own, an empty one too. A
// window open on the program folder keeps a file back in the drop folder; a file that a run cut short left behind is
// named, never printed again, and the run ends 1. The script's own folders replaced by links and by the member's
// folders, or open to the member, stop the run before it moves anything (status 2). A hard link of the clerk's private
// file in the drop folder, standing there or swapped in while the script takes a file, is never printed. A stopped
// queue keeps the files back (status 1); a stop signal while a file prints ends with the file filed and named. Every
// move of the script is synced (the record of its system calls under strace).
#include "platform/printer/pdf_words.h"
#include "platform/printer/private_cupsd.h"
#include "platform/text/cp932.h"
#include "support/fs_trace.h"
#include "support/swap_loop.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// The clerk and a member of the office's group, who may write the drop folder (ids without names, as the superuser
// may run any).
constexpr uid_t ClerkId = 4260;
constexpr uid_t MemberId = 4261;
constexpr gid_t OfficeGroup = 4260;

bool asSuperuser() {
    return ::geteuid() == 0;
}

QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

QString sourceRoot() {
    return QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../.."));
}

QString samples() {
    return sourceRoot() + u"/samples/"_s;
}

// The names in a folder, hidden ones too.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Files anywhere below a folder, by their paths relative to it.
QStringList filesBelow(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Whether the process holds an flock() on the file (/proc/locks: "1: FLOCK ADVISORY WRITE <pid> <dev>:<inode> ...").
bool holdsFlock(qint64 pid, const QString& file) {
    struct stat st;
    if (::stat(bytesOf(file).constData(), &st) != 0)
        return false;
    const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino));
    for (const QByteArray& line : readBytes(u"/proc/locks"_s).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields[1] == "FLOCK" && fields[4] == QByteArray::number(pid) &&
            fields[5].endsWith(inode))
            return true;
    }
    return false;
}

// Gives a folder and everything below it to the user (links themselves, not what they point to).
bool giveTree(const QString& folder, uid_t user, gid_t group) {
    bool ok = ::lchown(bytesOf(folder).constData(), user, group) == 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::lchown(bytesOf(it.next()).constData(), user, group) == 0 && ok;
    return ok;
}

// A good data file's name: blanks, a leading dash, a line break and a shell's special characters.
const QString GoodName = u"-n good slips\n(1) $x;*.csv"_s;
// The name as the script's log shows it.
const QString GoodNameShown = u"-n good slips?(1) $x;*.csv"_s;

struct Outcome {
    int status = -1;
    QString errors;
};

} // namespace

class TestNightlyScript : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString prefix_;
    QString script_;
    QString prepared_;
    int cases_ = 0;
    uid_t clerk_ = 0;
    gid_t clerkGroup_ = 0;
    // The case's folders: the program folder, the drop folder, the clerk's home (the script's own folders and its
    // log by default), the clerk's private folder.
    QString home_, drop_, user_, secret_;
    QProcessEnvironment extra_;

    QString log() const { return QString::fromUtf8(readBytes(user_ + u"/quillory-nightly.log"_s)); }
    QStringList logLines() const { return log().split(u'\n', Qt::SkipEmptyParts); }
    QString own(const QString& folder) const { return user_ + u"/quillory-nightly/"_s + folder; }
    QString pdfFolder() const { return home_ + u"/PDF"_s; }
    QStringList pdfs() const { return QDir(pdfFolder()).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name); }

    // The environment of a run: the clerk's, with the script's defaults for everything but the program folder and
    // the drop folder (and what the case adds).
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLORY_HOME"_s, home_);
        environment.insert(u"DROP"_s, drop_);
        environment.insert(u"HOME"_s, user_);
        environment.insert(u"TMPDIR"_s, user_);
        environment.insert(u"XDG_RUNTIME_DIR"_s, user_);
        for (const char* name : {"QUILLORY", "LAYOUT", "PATTERN", "QUEUE", "FOLDERS", "DONE", "FAILED", "PRINTING",
                                 "LOG", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "CUPS_SERVER"})
            environment.remove(QString::fromLatin1(name));
        for (const QString& key : extra_.keys())
            environment.insert(key, extra_.value(key));
        return environment;
    }

    // The command that runs the installed script as the clerk (in the office's group).
    QStringList asClerk(const QStringList& command) const {
        if (!asSuperuser())
            return command;
        return QStringList{u"setpriv"_s, u"--reuid=%1"_s.arg(ClerkId), u"--regid=%1"_s.arg(OfficeGroup),
                           u"--groups=%1"_s.arg(OfficeGroup), u"--"_s} +
               command;
    }

    void startScript(QProcess& process, const QStringList& wrapper = {}) {
        QProcessEnvironment variables = environment();
        // The sanitized tree's leak check cannot run under a tracer: it would fail every run of the program.
        if (!wrapper.isEmpty())
            variables.insert(u"ASAN_OPTIONS"_s, testsupport::withoutLeakCheck(variables.value(u"ASAN_OPTIONS"_s)));
        process.setProcessEnvironment(variables);
        const QStringList command = wrapper + asClerk({script_});
        process.start(command.first(), command.mid(1));
    }

    static Outcome finished(QProcess& process) {
        Outcome outcome;
        if (!process.waitForFinished(400000)) {
            process.kill();
            process.waitForFinished();
            return outcome;
        }
        outcome.errors = QString::fromUtf8(process.readAllStandardError());
        if (process.exitStatus() == QProcess::NormalExit)
            outcome.status = process.exitCode();
        return outcome;
    }

    Outcome runScript(const QStringList& wrapper = {}) {
        QProcess process;
        startScript(process, wrapper);
        return finished(process);
    }

    // A file put into the drop folder by the member, as senders put them.
    void putFile(const QString& name, const QByteArray& bytes) const {
        const QString path = drop_ + u'/' + name;
        writeBytes(path, bytes);
        if (asSuperuser())
            QVERIFY(::lchown(bytesOf(path).constData(), MemberId, OfficeGroup) == 0);
    }
    void putSample(const QString& name) const { putFile(name, readBytes(samples() + u"data/sample-slips.csv"_s)); }

    // The three slips of the sample, each in a PDF of its own, each exactly once, in the file's order.
    void checkSampleSlipsPrinted() {
        const QStringList files = pdfs();
        QCOMPARE(files.size(), 3);
        QStringList customers;
        for (const QString& file : files) {
            const QString pdf = pdfFolder() + u'/' + file;
            QCOMPARE(printertest::pdfPageCount(pdf), 1);
            QCOMPARE(printertest::pdfPageSize(pdf), u"720 x 360"_s);
            const QString text = printertest::runTool(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).remove(u' ');
            for (const QString& customer : {u"見本百貨店"_s, u"見本ストア"_s, u"見本マート"_s}) {
                if (text.contains(customer))
                    customers << customer;
            }
        }
        QCOMPARE(customers, (QStringList{u"見本百貨店"_s, u"見本ストア"_s, u"見本マート"_s}));
    }

    // No PDF holds the clerk's private customer.
    void checkSecretNotPrinted() {
        for (const QString& file : pdfs()) {
            const QString text = printertest::runTool(u"pdftotext"_s, {pdfFolder() + u'/' + file, u"-"_s}).remove(u' ');
            QVERIFY2(!text.contains(u"極秘得意先"_s), qPrintable(file));
        }
    }

    // Every line of the log begins with the time it was written, and the last one ends the run.
    void checkLogOfARun(int status) {
        static const QRegularExpression timed(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "_s);
        const QStringList lines = logLines();
        QVERIFY(!lines.isEmpty());
        for (const QString& line : lines)
            QVERIFY2(timed.match(line).hasMatch(), qPrintable(line));
        QVERIFY2(lines.last().contains(u"run ended with status %1:"_s.arg(status)), qPrintable(lines.last()));
    }

    // A data file of many slips (one line each), which takes a while to print.
    QByteArray manySlips(int count) const {
        const QByteArray first = readBytes(samples() + u"data/sample-slips.csv"_s).split('\n').first() + '\n';
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += QByteArray(first).replace("100001", QByteArray::number(200000 + i));
        return bytes;
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        // The clerk passes through the test's folders to the installed program and to the case's folders.
        QVERIFY(::chmod(bytesOf(root_.path()).constData(), 0755) == 0);
        clerk_ = asSuperuser() ? ClerkId : ::geteuid();
        clerkGroup_ = asSuperuser() ? OfficeGroup : ::getegid();

        // The script as installed, beside the program it runs.
        prefix_ = root_.filePath(u"prefix"_s);
        QProcess install;
        install.start(QStringLiteral(QUILLORY_CMAKE_COMMAND),
                      {u"--install"_s, QStringLiteral(QUILLORY_BUILD_DIR), u"--prefix"_s, prefix_});
        QVERIFY(install.waitForFinished(300000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
        script_ = prefix_ + u"/quillory-nightly"_s;
        QVERIFY(QFileInfo(prefix_ + u"/quillory"_s).isExecutable());

        prepared_ = root_.filePath(u"prepared"_s);
        QProcess maker;
        maker.start(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                    {prepared_, samples() + u"e-format.DLF"_s});
        QVERIFY(maker.waitForFinished(120000));
        QCOMPARE(maker.exitCode(), 0);
        // The layout under the name the script takes by default.
        QVERIFY(QFile::copy(samples() + u"e-format.DLF"_s, prepared_ + u"/orders.DLF"_s));
    }

    // A fresh case: the prepared program folder copied for the clerk, an empty drop folder the office's group may write
    // (as such folders are made), the clerk's home and a private file of the clerk's.
    void init() {
        extra_ = QProcessEnvironment();
        const QString root = root_.filePath(u"case"_s + QString::number(++cases_));
        home_ = root + u"/home"_s;
        drop_ = root + u"/drop"_s;
        user_ = root + u"/user"_s;
        testsupport::copyTree(prepared_, home_);
        QVERIFY(QDir().mkpath(drop_));
        QVERIFY(QDir().mkpath(user_ + u"/private"_s));
        secret_ = user_ + u"/private/customers.csv"_s;
        writeBytes(secret_,
                   QByteArray(readBytes(samples() + u"data/sample-slips.csv"_s))
                       .replace(platform::text::toCp932(u"見本百貨店"_s), platform::text::toCp932(u"極秘得意先"_s)));
        QVERIFY(::chmod(bytesOf(secret_).constData(), 0600) == 0);
        QVERIFY(::chmod(bytesOf(user_ + u"/private"_s).constData(), 0700) == 0);
        QVERIFY(::chmod(bytesOf(user_).constData(), 0755) == 0);
        if (asSuperuser()) {
            QVERIFY(giveTree(home_, clerk_, clerkGroup_));
            QVERIFY(giveTree(user_, clerk_, clerkGroup_));
            QVERIFY(::chown(bytesOf(drop_).constData(), 0, clerkGroup_) == 0);
        }
        QVERIFY(::chmod(bytesOf(drop_).constData(), 02775) == 0);
    }

    // The installed script is the project's file.
    void installedScriptIsTheProjects() {
        const QByteArray installed = readBytes(script_);
        QVERIFY(installed.startsWith("#!/bin/sh\n"));
        QCOMPARE(installed, readBytes(sourceRoot() + u"/src/app/quillory-nightly"_s));
        struct stat st;
        QVERIFY(::stat(bytesOf(script_).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0755));
    }

    void goodFileDoneBadFileFailed() {
        putSample(GoodName);
        putFile(u"bad.csv"_s, "no slip in this line\r\n");

        const Outcome first = runScript();
        QCOMPARE(first.status, 1);
        // The drop folder holds nothing of the script's own.
        QCOMPARE(namesIn(drop_), QStringList());
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{GoodName});
        QCOMPARE(readBytes(own(u"done/"_s) + GoodName), readBytes(samples() + u"data/sample-slips.csv"_s));
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList{u"bad.csv"_s});
        QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
        checkSampleSlipsPrinted();
        // Each file's line says where it is now.
        QVERIFY2(
            log().contains(u" "_s + GoodNameShown + u": printed; now "_s + own(u"done/"_s) + GoodNameShown + u"\n"_s),
            qPrintable(log()));
        QVERIFY2(log().contains(u" bad.csv: not printed in whole; now "_s + own(u"failed/bad.csv"_s)),
                 qPrintable(log()));
        // The batch run's own line, naming the file, is in the log and in what is mailed, under a line naming the log.
        QVERIFY2(log().contains(u"1 件目の伝票"_s), qPrintable(log()));
        QVERIFY2(first.errors.startsWith(u"quillory-nightly: the night is logged in "_s + user_ +
                                         u"/quillory-nightly.log\n"_s),
                 qPrintable(first.errors));
        QVERIFY2(first.errors.contains(u"bad.csv: not printed in whole"_s), qPrintable(first.errors));
        QVERIFY2(first.errors.contains(u"1 件目の伝票"_s), qPrintable(first.errors));
        // A file printed needs nobody: it is in the log only.
        QVERIFY2(!first.errors.contains(GoodNameShown), qPrintable(first.errors));
        checkLogOfARun(1);
        QVERIFY2(logLines().last().contains(u"1 printed, 1 not printed"_s), qPrintable(logLines().last()));

        // The next night finds nothing to print: no slip comes out twice, and the run says so in one line.
        const QStringList printed = pdfs();
        const QStringList before = logLines();
        const Outcome second = runScript();
        QCOMPARE(second.status, 0);
        QCOMPARE(second.errors, QString());
        QCOMPARE(pdfs(), printed);
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{GoodName});
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList{u"bad.csv"_s});
        QCOMPARE(logLines().size(), before.size() + 1);
        QCOMPARE(logLines().mid(0, before.size()), before);
        checkLogOfARun(0);
    }

    // A night without files is one line of the log: a log without it means that the script did not run.
    void emptyNightIsLogged() {
        const Outcome run = runScript();
        QCOMPARE(run.status, 0);
        QCOMPARE(run.errors, QString());
        QCOMPARE(logLines().size(), 1);
        checkLogOfARun(0);
        QVERIFY2(log().contains(u"0 printed, 0 not printed"_s), qPrintable(log()));
        // The script's own folders are the clerk's alone.
        for (const QString& folder : {own(u"done"_s), own(u"failed"_s), own(u"printing"_s)}) {
            struct stat st;
            QVERIFY(::lstat(bytesOf(folder).constData(), &st) == 0);
            QVERIFY(S_ISDIR(st.st_mode));
            QCOMPARE(st.st_uid, clerk_);
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
        }
    }

    void windowOpenKeepsTheFileBack() {
        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLORY_HOME"_s, home_);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"HOME"_s, user_);
        environment.insert(u"XDG_RUNTIME_DIR"_s, user_);
        window.setProcessEnvironment(environment);
        const QStringList command = asClerk({prefix_ + u"/quillory"_s});
        window.start(command.first(), command.mid(1));
        QVERIFY(window.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            holdsFlock(window.processId(), home_ + u"/.quillory.lock"_s) || window.state() != QProcess::Running, 60000);
        QCOMPARE(window.state(), QProcess::Running);

        putSample(u"orders.csv"_s);
        const Outcome kept = runScript();
        QCOMPARE(kept.status, 3);
        QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
        QCOMPARE(filesBelow(user_ + u"/quillory-nightly"_s), QStringList());
        QCOMPARE(pdfs(), QStringList());
        const QString said = u"orders.csv: not printed: another copy runs on "_s + home_;
        QVERIFY2(log().contains(said), qPrintable(log()));
        QVERIFY2(log().contains(u"back in the drop folder as "_s + drop_ + u"/orders.csv"_s), qPrintable(log()));
        QVERIFY2(log().contains(u"このプログラムフォルダのプログラムが既に実行中のため終了します"_s),
                 qPrintable(log()));
        QVERIFY2(kept.errors.contains(said), qPrintable(kept.errors));
        checkLogOfARun(3);
        QCOMPARE(window.state(), QProcess::Running);

        window.terminate();
        QVERIFY(window.waitForFinished(60000));
        const Outcome after = runScript();
        QCOMPARE(after.status, 0);
        QCOMPARE(namesIn(drop_), QStringList());
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"orders.csv"_s});
        checkSampleSlipsPrinted();
        checkLogOfARun(0);
    }

    // A file that a run cut short left while it printed may have printed in part: it is named, never printed again,
    // and the run ends 1, as a person is needed.
    void fileLeftByACutRunIsNotPrinted() {
        const QString slot = own(u"printing/20260101-220000-4242"_s);
        QVERIFY(QDir().mkpath(slot));
        writeBytes(slot + u"/cut.csv"_s, readBytes(samples() + u"data/sample-slips.csv"_s));
        // An empty folder of a run cut short after its last file goes.
        QVERIFY(QDir().mkpath(own(u"printing/20260101-230000-4243"_s)));
        QVERIFY(giveTree(user_, clerk_, clerkGroup_));
        QVERIFY(::chmod(bytesOf(own(u"printing"_s)).constData(), 0700) == 0);
        putSample(u"orders.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QCOMPARE(filesBelow(own(u"printing"_s)), QStringList{u"20260101-220000-4242/cut.csv"_s});
        QCOMPARE(namesIn(own(u"printing"_s)), QStringList{u"20260101-220000-4242"_s});
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"orders.csv"_s});
        checkSampleSlipsPrinted();
        const QString said =
            u"left by a run that did not end, maybe printed in part, not printed again: "_s + slot + u"/cut.csv"_s;
        QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
        QVERIFY2(log().contains(said), qPrintable(log()));
        checkLogOfARun(1);
    }

    // A name taken in the done folder (the same file name on another night) is kept: the new file gets a number.
    void doneFileOfTheSameNameIsKept() {
        QVERIFY(QDir().mkpath(own(u"done"_s)));
        writeBytes(own(u"done/orders.csv"_s), "printed last night");
        QVERIFY(giveTree(user_, clerk_, clerkGroup_));
        for (const QString& folder : {user_ + u"/quillory-nightly"_s, own(u"done"_s)})
            QVERIFY(::chmod(bytesOf(folder).constData(), 0700) == 0);
        putSample(u"orders.csv"_s);

        QCOMPARE(runScript().status, 0);
        QCOMPARE(namesIn(own(u"done"_s)), (QStringList{u"orders.csv"_s, u"orders.csv.1"_s}));
        QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
        QCOMPARE(readBytes(own(u"done/orders.csv"_s)), QByteArray("printed last night"));
        QVERIFY2(log().contains(u"orders.csv: printed; now "_s + own(u"done/orders.csv.1"_s)), qPrintable(log()));
        checkSampleSlipsPrinted();
    }

    void ownFoldersThatOthersMayChange_data() {
        QTest::addColumn<QString>("setting"); // which folder the case sets (DONE, FAILED or PRINTING)
        QTest::addColumn<QString>("place");   // "drop": in the drop folder, as the README's script once made them
        QTest::addColumn<QString>("what");    // what stands there before the run
        QTest::addColumn<QString>("said");    // the why of the line
        // The attack: the member renamed `failed` away and put a link to the clerk's ~/bin in its place.
        QTest::newRow("failed: the member's link to the clerk's folder")
            << u"FAILED"_s << u"drop"_s << u"member link"_s << u"is a symbolic link"_s;
        QTest::newRow("printing: made first by the member")
            << u"PRINTING"_s << u"drop"_s << u"member folder"_s << u"is not yours but user 4261's"_s;
        QTest::newRow("done: the clerk's own, in the drop folder the group may write")
            << u"DONE"_s << u"drop"_s << u"clerk folder"_s << u"lies in "_s;
        QTest::newRow("done: the clerk's, the group may write it")
            << u"DONE"_s << u"home"_s << u"group-writable folder"_s << u"may be written by others (mode 770)"_s;
        QTest::newRow("failed: the clerk's own link, at the default place")
            << u"FAILED"_s << u"home"_s << u"clerk link"_s << u"is a symbolic link"_s;
        QTest::newRow("printing: on another file system")
            << u"PRINTING"_s << u"shm"_s << u"clerk folder"_s << u"is not on the drop folder's file system"_s;
    }

    // The script's folders are checked at every run before any move: a link, another user's folder, a folder others
    // may write or rename, or one on another file system stops the run with 2, the folder and the why named, nothing
    // moved (and nothing into the place a link points to).
    void ownFoldersThatOthersMayChange() {
        QFETCH(QString, setting);
        QFETCH(QString, place);
        QFETCH(QString, what);
        QFETCH(QString, said);
        if (!asSuperuser() && what.startsWith(u"member"_s))
            QSKIP("the member's part needs the superuser");
        // A day of the script having run before: its folders are there.
        QCOMPARE(runScript().status, 0);

        const QString name = setting.toLower();
        QString folder;
        std::unique_ptr<QTemporaryDir> shm;
        if (place == u"drop"_s) {
            folder = drop_ + u'/' + name;
        } else if (place == u"shm"_s) {
            shm = std::make_unique<QTemporaryDir>(u"/dev/shm/quillory-nightly-XXXXXX"_s);
            QVERIFY(shm->isValid());
            QVERIFY(::chown(bytesOf(shm->path()).constData(), clerk_, clerkGroup_) == 0);
            folder = shm->path();
            struct stat a, b;
            QVERIFY(::stat(bytesOf(folder).constData(), &a) == 0 && ::stat(bytesOf(drop_).constData(), &b) == 0);
            if (a.st_dev == b.st_dev)
                QSKIP("/dev/shm is on the test folder's file system");
        } else {
            folder = own(name);
            QVERIFY(QDir(folder).removeRecursively());
        }
        if (place != u"home"_s)
            extra_.insert(setting, folder);
        const QString bin = user_ + u"/bin"_s;
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(::chown(bytesOf(bin).constData(), clerk_, clerkGroup_) == 0);
        if (what.endsWith(u"link"_s)) {
            QVERIFY(QFile::link(bin, folder));
            const uid_t owner = what.startsWith(u"member"_s) ? MemberId : clerk_;
            QVERIFY(::lchown(bytesOf(folder).constData(), owner, OfficeGroup) == 0);
        } else if (place != u"shm"_s) {
            QVERIFY(QDir().mkpath(folder));
            const uid_t owner = what.startsWith(u"member"_s) ? MemberId : clerk_;
            QVERIFY(::chown(bytesOf(folder).constData(), owner, OfficeGroup) == 0);
            QVERIFY(::chmod(bytesOf(folder).constData(), what.startsWith(u"group"_s) ? 0770 : 0700) == 0);
        }
        putFile(u"ls"_s, "#!/bin/sh\necho the member was here\n");
        putSample(u"orders.csv"_s);
        const QStringList logged = logLines();

        const Outcome run = runScript();
        QCOMPARE(run.status, 2);
        QCOMPARE(namesIn(bin), QStringList());
        QVERIFY(namesIn(drop_).contains(u"ls"_s) && namesIn(drop_).contains(u"orders.csv"_s));
        QCOMPARE(filesBelow(user_ + u"/quillory-nightly"_s), QStringList());
        QCOMPARE(pdfs(), QStringList());
        if (QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink())
            QCOMPARE(namesIn(folder), QStringList());
        const QString line = u"the "_s + name + u" folder "_s + folder + u' ' + said;
        QVERIFY2(run.errors.contains(line), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(u": nothing moved"_s), qPrintable(run.errors));
        QVERIFY2(log().contains(line), qPrintable(log()));
        QCOMPARE(logLines().size(), logged.size() + 2);
        checkLogOfARun(2);
    }

    // A hard link in the drop folder may be a second name of any file of the clerk's (a member makes one where the
    // kernel allows it): it is named and left, never printed.
    void hardLinkInTheDropFolderIsNotTaken() {
        QVERIFY(::link(bytesOf(secret_).constData(), bytesOf(drop_ + u"/orders.csv"_s).constData()) == 0);
        putSample(u"good.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 1);
        QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"good.csv"_s});
        checkSampleSlipsPrinted();
        checkSecretNotPrinted();
        const QString said = u"orders.csv: not printed: it has more than one name (a hard link)"_s;
        QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
        QVERIFY2(log().contains(said), qPrintable(log()));
        checkLogOfARun(1);
    }

    // The member swaps their data file and a hard link of the clerk's private file in the drop folder as fast as the
    // kernel lets them, while the script looks at the names and takes them: what it took is looked at again in its
    // own folder, and the private file is never printed nor filed; the swapped entry goes back to the drop folder.
    void swapWhileTakenIsPutBack() {
        if (!asSuperuser())
            QSKIP("the member's part needs the superuser");
        int putBack = 0;
        for (int attempt = 0; attempt < 12; ++attempt) {
            for (const QString& name : namesIn(drop_))
                QVERIFY(QFile::remove(drop_ + u'/' + name));
            putSample(u"orders.csv"_s);
            QVERIFY(::link(bytesOf(secret_).constData(), bytesOf(drop_ + u"/swap.csv"_s).constData()) == 0);
            Outcome run;
            {
                testsupport::SwapLoop loop(drop_, "orders.csv", "swap.csv", MemberId, OfficeGroup);
                QVERIFY(loop.ok());
                loop.awaitNextSwap();
                run = runScript();
            }
            QVERIFY2(run.status == 0 || run.status == 1, qPrintable(run.errors));
            QCOMPARE(readBytes(secret_).size(), QFileInfo(secret_).size());
            struct stat st;
            QVERIFY(::stat(bytesOf(secret_).constData(), &st) == 0);
            QCOMPARE(st.st_nlink, nlink_t(2)); // its second name is still in the drop folder
            for (const QString& folder : {own(u"done"_s), own(u"failed"_s)}) {
                for (const QString& name : namesIn(folder)) {
                    struct stat filed;
                    QVERIFY(::stat(bytesOf(folder + u'/' + name).constData(), &filed) == 0);
                    QVERIFY2(filed.st_ino != st.st_ino, qPrintable(folder + u'/' + name));
                }
            }
            if (run.errors.contains(u"it was replaced as it was taken"_s))
                ++putBack;
        }
        checkSecretNotPrinted();
        QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
        qInfo("the swapped entry was put back in %d of 12 runs", putBack);
    }

    // A queue that CUPS has stopped takes jobs and holds them: the script asks it first, takes no file, and ends 1.
    void stoppedQueueKeepsTheFilesBack() {
        printertest::PrivateCupsd cupsd;
        QString reason;
        if (!cupsd.start(reason))
            QSKIP(qPrintable(reason));
        QString error;
        QVERIFY2(cupsd.addFileQueue(u"nightly"_s, cupsd.root() + u"/out.prn"_s,
                                    printertest::PrivateCupsd::testData() + u"/quillory-test.ppd"_s, error),
                 qPrintable(error));
        QVERIFY(QProcess::execute(u"cupsdisable"_s, {u"nightly"_s}) == 0);
        extra_.insert(u"QUEUE"_s, u"nightly"_s);
        extra_.insert(u"CUPS_SERVER"_s, cupsd.address());
        putSample(u"orders.csv"_s);

        const Outcome stopped = runScript();
        QCOMPARE(stopped.status, 1);
        QCOMPARE(namesIn(drop_), QStringList{u"orders.csv"_s});
        QCOMPARE(pdfs(), QStringList());
        QVERIFY2(stopped.errors.contains(u"the queue nightly does not print ("_s), qPrintable(stopped.errors));
        QVERIFY2(stopped.errors.contains(u"disabled"_s), qPrintable(stopped.errors));
        QVERIFY2(stopped.errors.contains(u"start it with cupsenable nightly"_s), qPrintable(stopped.errors));
        QVERIFY2(log().contains(u"the queue nightly does not print"_s), qPrintable(log()));
        checkLogOfARun(1);

        // Started again, the queue gets the night's files (here the pattern prints on the PDF printer).
        QVERIFY(QProcess::execute(u"cupsenable"_s, {u"nightly"_s}) == 0);
        const Outcome started = runScript();
        QCOMPARE(started.status, 0);
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"orders.csv"_s});
        checkSampleSlipsPrinted();
        checkLogOfARun(0);
    }

    void stopSignalWhilePrinting_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("TERM") << int(SIGTERM);
        QTest::newRow("HUP") << int(SIGHUP);
    }

    // A stop signal while a file prints: the program finishes the slip and ends, the file is filed by its status, and
    // the log and standard error say which file it was and where it is now.
    void stopSignalWhilePrinting() {
        QFETCH(int, signal);
        putFile(u"big.csv"_s, manySlips(400));
        QProcess script;
        startScript(script);
        QVERIFY(script.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(pdfs().size() >= 2 || script.state() != QProcess::Running, 120000);
        QCOMPARE(script.state(), QProcess::Running);
        QCOMPARE(::kill(pid_t(script.processId()), signal), 0);
        const Outcome run = finished(script);
        QCOMPARE(run.status, 1);
        QVERIFY(pdfs().size() < 400);
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList{u"big.csv"_s});
        QCOMPARE(filesBelow(own(u"printing"_s)), QStringList());
        const QString name = signal == SIGTERM ? u"TERM"_s : u"HUP"_s;
        const QString said =
            u"stopped by "_s + name + u" while big.csv printed; it is now "_s + own(u"failed/big.csv"_s);
        QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
        QVERIFY2(log().contains(said), qPrintable(log()));
        checkLogOfARun(1);
    }

    // Each move is a rename synced in both folders before the script goes on (record of its calls under strace): a
    // power cut never brings a printed file back into the drop folder.
    void everyMoveIsSynced() {
        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        if (strace.isEmpty())
            QSKIP("strace is missing (scripts/install-deps installs it)");
        // The script's folders are there, as on any night but the first.
        QCOMPARE(runScript().status, 0);
        putSample(u"good.csv"_s);
        putFile(u"bad.csv"_s, "no slip in this line\r\n");
        const QStringList roots{drop_, user_ + u"/quillory-nightly"_s};
        const testsupport::TraceSnapshot before = testsupport::snapshotBelow(roots);
        const QString record = root_.filePath(u"nightly.trace"_s);
        const Outcome run = runScript({strace, u"-f"_s, u"-y"_s, u"-qq"_s, u"-s"_s, u"300"_s, u"-o"_s, record, u"-e"_s,
                                       u"trace="_s + testsupport::tracedCalls()});
        QCOMPARE(run.status, 1);
        const QList<testsupport::TracedCall> calls = testsupport::parseStraceRecord(readBytes(record));
        QVERIFY(!calls.isEmpty());
        // The folder of this run in the printing folder, by the rename that took the good file there.
        QByteArray slot;
        for (const testsupport::TracedCall& call : calls) {
            if (call.name == "renameat2" && call.result == 0 && call.args.size() >= 4 &&
                testsupport::quotedString(call.args[1]) == "good.csv")
                slot = testsupport::quotedString(call.args[3]);
        }
        QVERIFY2(slot.endsWith("/good.csv"), slot.constData());
        slot.chop(int(qstrlen("/good.csv")));
        testsupport::DurabilityCheck check(roots, before, "quillory-nightly");
        QStringList violations = check.check(calls);
        const QByteArray drop = bytesOf(drop_);
        violations += check.missedMove(drop + "/good.csv", slot + "/good.csv");
        violations += check.missedMove(slot + "/good.csv", bytesOf(own(u"done/good.csv"_s)));
        violations += check.missedMove(drop + "/bad.csv", slot + "/bad.csv");
        violations += check.missedMove(slot + "/bad.csv", bytesOf(own(u"failed/bad.csv"_s)));
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestNightlyScript)
#include "test_nightly_script.moc"

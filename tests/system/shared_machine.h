#pragma once

// A machine that others use, for the tests that run the built program as its users (test_shared_program_folder,
// test_shared_machine_moves): two clerks of one office group and an outsider who shares no group with them (ids
// without names: the superuser may run any), each case's folders (the program folder, the office's incoming folder,
// the clerk's home with files only the clerk may read), and runs of the program and of the sample's folder maker as
// each user. The tests run as the superuser.
#include "platform/printer/pdf_words.h"
#include "platform/text/cp932.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sharedmachine {

using namespace Qt::StringLiterals;
using testsupport::readBytes;
using testsupport::writeBytes;

// Two clerks of the office's group, and an outsider (ids without names: the superuser may run any).
constexpr uid_t ClerkId = 4270;
constexpr uid_t SecondClerkId = 4271;
constexpr uid_t OutsiderId = 4272;
constexpr gid_t OfficeGroup = 4270;
constexpr gid_t OutsiderGroup = 4272;
// The clerk's own group, of which nobody else is a member (as a user's private group is).
constexpr gid_t ClerkPrivateGroup = 4273;

inline QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

inline QString samples() {
    return QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../../samples"));
}

struct User {
    uid_t uid = 0;
    gid_t group = 0;
    bool inOffice = false;
};
inline const User Clerk{ClerkId, OfficeGroup, true};
inline const User SecondClerk{SecondClerkId, OfficeGroup, true};
inline const User Outsider{OutsiderId, OutsiderGroup, false};
// The clerk as on a machine where each user has a private group: a member of the office, files made in the clerk's own.
inline const User ClerkOfOwnGroup{ClerkId, ClerkPrivateGroup, true};
inline const User Superuser{0, 0, false};

using Outcome = testsupport::ProgramRun;

// Runs a process as the user under the umask.
inline Outcome runAs(const User& user, mode_t mask, const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    const uid_t uid = user.uid;
    const gid_t group = user.group;
    const bool office = user.inOffice;
    process.setChildProcessModifier([uid, group, office, mask] {
        const gid_t groups[] = {OfficeGroup};
        if (::setgroups(office ? 1 : 0, groups) != 0 || ::setgid(group) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
        ::umask(mask);
    });
    process.start(program, arguments);
    return testsupport::awaitProgram(process);
}

// Runs `act` as the user in a child process that stays until it is ended: what it holds (an open file, a lock) is
// held meanwhile. The child reports one character: what `act` gave.
class HeldByAnother {
public:
    HeldByAnother(const User& user, const std::function<char()>& act) {
        int report[2];
        if (::pipe(report) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(report[0]);
            const gid_t groups[] = {OfficeGroup};
            if (::setgroups(user.inOffice ? 1 : 0, groups) != 0 || ::setgid(user.group) != 0 || ::setuid(user.uid) != 0)
                ::_exit(126);
            const char said = act();
            if (::write(report[1], &said, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(report[1]);
        if (pid_ < 0 || ::read(report[0], &said_, 1) != 1)
            said_ = 0;
        ::close(report[0]);
    }
    ~HeldByAnother() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    HeldByAnother(const HeldByAnother&) = delete;
    HeldByAnother& operator=(const HeldByAnother&) = delete;
    char said() const { return said_; }
    // The process that holds what `act` took.
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    char said_ = 0;
};

// Makes the file (it must not be there) with the bytes, mode 0600 as its maker's own: for `act` run as a user.
inline bool makeFileOwn(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(bytesOf(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return fd >= 0 && ::close(fd) == 0 && written;
}

// Runs `act` as the user and waits for it; its character.
inline char doneBy(const User& user, const std::function<char()>& act) {
    return HeldByAnother(user, act).said();
}

// The file at `path`, in place of what stands there, as the member of the group puts it there (the member's own,
// 0660); whether it is.
inline bool placedByMember(const QString& path, const QByteArray& bytes) {
    return doneBy(SecondClerk, [&] {
               ::unlink(bytesOf(path).constData());
               return makeFileOwn(path, bytes) && ::chmod(bytesOf(path).constData(), 0660) == 0 ? 'y' : 'n';
           }) == 'y';
}

// The kernel's guard against hard links to files one may not read and write, off while a test needs it off (as on
// machines that have it off), and back as it was afterwards, whatever happens.
class HardLinksUnprotected {
public:
    HardLinksUnprotected() {
        was_ = readBytes(Path).trimmed();
        ok_ = (was_ == "0" || was_ == "1") && set("0");
    }
    ~HardLinksUnprotected() {
        if (ok_)
            set(was_);
    }
    bool ok() const { return ok_; }

private:
    static constexpr const char* PathText = "/proc/sys/fs/protected_hardlinks";
    inline static const QString Path = QString::fromLatin1(PathText);
    static bool set(const QByteArray& value) {
        QFile file(Path);
        return file.open(QIODevice::WriteOnly) && file.write(value + '\n') == value.size() + 1 && file.flush();
    }
    QByteArray was_;
    bool ok_ = false;
};

// Every file and folder below a folder (links themselves), by path relative to it.
inline QStringList entriesBelow(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

inline struct stat statOf(const QString& path) {
    struct stat st {};
    ::lstat(bytesOf(path).constData(), &st);
    return st;
}

// What a run could have changed of a folder and of everything below it: each entry's kind, mode, owner, group, size,
// modification time and bytes.
inline QStringList stateBelow(const QString& folder) {
    QStringList state;
    for (const QString& name : QStringList{QString()} + entriesBelow(folder)) {
        const QString path = name.isEmpty() ? folder : folder + u'/' + name;
        const struct stat st = statOf(path);
        state << u"%1 %2 %3:%4 %5 %6.%7"_s.arg(name)
                     .arg(st.st_mode, 0, 8)
                     .arg(st.st_uid)
                     .arg(st.st_gid)
                     .arg(st.st_size)
                     .arg(st.st_mtim.tv_sec)
                     .arg(st.st_mtim.tv_nsec);
        if (S_ISREG(st.st_mode))
            state << QString::fromLatin1(readBytes(path).toHex());
    }
    return state;
}

// Gives the path and every folder below `from` on its way to the user (`from` excluded).
inline bool giveTo(const User& user, const QString& from, const QString& path) {
    for (QString at = path; at.startsWith(from + u'/'); at = QFileInfo(at).path()) {
        if (::lchown(bytesOf(at).constData(), user.uid, user.group) != 0)
            return false;
    }
    return true;
}

// The folders of the users and of each case, and runs of the program in the case's program folder.
class SharedMachineCase {
protected:
    QTemporaryDir root_;
    int cases_ = 0;
    // The case's folders: the program folder, a shared incoming folder of the office (root's, the group may write),
    // the clerk's home (with a private file, 0600, in a folder others may pass through) and the users' own folders.
    QString home_, incoming_, clerkHome_, secret_, notes_;
    QByteArray secretBytes_;

    QString folderOf(const User& user) const { return root_.filePath(u"users/%1"_s.arg(user.uid)); }

    QProcessEnvironment environmentOf(const User& user, const QString& home) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLORY_HOME"_s, home);
        environment.insert(u"HOME"_s, folderOf(user));
        environment.insert(u"TMPDIR"_s, folderOf(user));
        environment.insert(u"XDG_RUNTIME_DIR"_s, folderOf(user));
        environment.remove(u"XDG_STATE_HOME"_s);
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.remove(u"CUPS_SERVER"_s);
        return environment;
    }

    // This test's executable started again as the user with "--scenario" and `arguments`, in the case's program folder,
    // on the offscreen platform: the scenario's window, whose boxes say their words on standard error.
    Outcome scenarioAs(const User& user, const QStringList& arguments) const {
        QProcessEnvironment environment = environmentOf(user, home_);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return runAs(user, 022, QCoreApplication::applicationFilePath(), QStringList{u"--scenario"_s} + arguments,
                     environment);
    }

    // The sample's program folder made by the clerk under the umask (a first run's data set, the print setting on
    // the built-in PDF printer, the files the program delivers) in the folder as it stands.
    void makeSampleHome(const User& user, mode_t mask) {
        const Outcome made = runAs(user, mask, QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                                   {home_, samples() + u"/e-format.DLF"_s}, environmentOf(user, home_));
        QVERIFY2(made.status == 0, qPrintable(made.errors));
    }

    Outcome batch(const User& user, mode_t mask, const QString& data,
                  const QString& layOut = samples() + u"/e-format.DLF"_s) {
        return runAs(user, mask, QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {u"/F:"_s + layOut, u"/D:"_s + data},
                     environmentOf(user, home_));
    }
    Outcome batchOfTheSample(const User& user, mode_t mask = 022) {
        return batch(user, mask, samples() + u"/data/sample-slips.csv"_s);
    }

    QStringList pdfs() const { return QDir(home_ + u"/PDF"_s).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name); }
    // No PDF holds the clerk's private customer.
    void checkSecretNotPrinted() {
        for (const QString& file : pdfs()) {
            QString text = printertest::runTool(u"pdftotext"_s, {home_ + u"/PDF/"_s + file, u"-"_s});
            QVERIFY2(!text.remove(u' ').contains(u"極秘得意先"_s), qPrintable(file));
        }
    }

    // The program folder, made by the superuser for the clerk with the mode given.
    void makeProgramFolder(mode_t mode) {
        QVERIFY(QDir().mkpath(home_));
        QVERIFY(::chown(bytesOf(home_).constData(), ClerkId, OfficeGroup) == 0);
        QVERIFY(::chmod(bytesOf(home_).constData(), mode) == 0);
    }

    // The users' own folders (initTestCase, once the test runs as the superuser).
    void setUpUsers() {
        QVERIFY(root_.isValid());
        QVERIFY(::chmod(bytesOf(root_.path()).constData(), 0755) == 0);
        for (const User& user : {Clerk, SecondClerk, Outsider, Superuser}) {
            QVERIFY(QDir().mkpath(folderOf(user)));
            QVERIFY(::chown(bytesOf(folderOf(user)).constData(), user.uid, user.group) == 0);
            QVERIFY(::chmod(bytesOf(folderOf(user)).constData(), 0700) == 0);
        }
    }

    // A case's folders, each case in folders of its own (init).
    void startCase() {
        const QString root = root_.filePath(u"case"_s + QString::number(++cases_));
        QVERIFY(QDir().mkpath(root));
        QVERIFY(::chmod(bytesOf(root).constData(), 0755) == 0);
        home_ = root + u"/quillory"_s;
        // The office's incoming folder: the superuser's, the group may write it.
        incoming_ = root + u"/incoming"_s;
        QVERIFY(QDir().mkpath(incoming_));
        QVERIFY(::chown(bytesOf(incoming_).constData(), 0, OfficeGroup) == 0);
        QVERIFY(::chmod(bytesOf(incoming_).constData(), 02775) == 0);
        // The clerk's home, which others may pass through, and files in it only the clerk may read.
        clerkHome_ = root + u"/clerk"_s;
        QVERIFY(QDir().mkpath(clerkHome_ + u"/private"_s));
        secret_ = clerkHome_ + u"/customers.csv"_s;
        secretBytes_ = QByteArray(readBytes(samples() + u"/data/sample-slips.csv"_s))
                           .replace(platform::text::toCp932(u"見本百貨店"_s), platform::text::toCp932(u"極秘得意先"_s));
        writeBytes(secret_, secretBytes_);
        notes_ = clerkHome_ + u"/notes.txt"_s;
        writeBytes(notes_, "the clerk's notes\n");
        for (const QString& path : {clerkHome_, clerkHome_ + u"/private"_s, secret_, notes_})
            QVERIFY(::chown(bytesOf(path).constData(), ClerkId, OfficeGroup) == 0);
        QVERIFY(::chmod(bytesOf(clerkHome_).constData(), 0755) == 0);
        QVERIFY(::chmod(bytesOf(clerkHome_ + u"/private"_s).constData(), 0700) == 0);
        QVERIFY(::chmod(bytesOf(secret_).constData(), 0600) == 0);
        QVERIFY(::chmod(bytesOf(notes_).constData(), 0600) == 0);
    }

    // The folder that a member exchanges DATA with (the column "other"): Data2, or a folder of the clerk's own, 0700,
    // that the clerk made in the program folder (makeExchangedFolder).
    static void addExchangedFolderRows() {
        QTest::addColumn<QString>("other");
        QTest::newRow("Data2") << u"Data2"_s;
        QTest::newRow("a folder of the clerk's own") << u"private"_s;
    }
    void makeExchangedFolder(const QString& other) {
        if (other == u"private"_s)
            QCOMPARE(doneBy(Clerk,
                            [&] { return ::mkdir(bytesOf(home_ + u"/private"_s).constData(), 0700) == 0 ? 'y' : 'n'; }),
                     'y');
    }
    // DATA and the folder exchanged with it, each by its inode, with what it holds.
    QMap<ino_t, QStringList> exchangedFoldersHeld(const QString& other) const {
        QMap<ino_t, QStringList> held;
        for (const QString& name : {u"DATA"_s, other})
            held.insert(statOf(home_ + u'/' + name).st_ino, entriesBelow(home_ + u'/' + name));
        return held;
    }
    // Whichever name each of the two folders ended at, it holds what it held.
    void checkExchangedFoldersKept(const QMap<ino_t, QStringList>& held, const QString& other) const {
        for (const QString& name : {u"DATA"_s, other}) {
            const ino_t inode = statOf(home_ + u'/' + name).st_ino;
            QVERIFY(held.contains(inode));
            QCOMPARE(entriesBelow(home_ + u'/' + name), held.value(inode));
        }
    }

    // The clerk's private files are never changed (cleanup).
    void checkClerksFilesKept() {
        QCOMPARE(readBytes(secret_), secretBytes_);
        QCOMPARE(statOf(secret_).st_mode & 07777, mode_t(0600));
        QCOMPARE(readBytes(notes_), QByteArray("the clerk's notes\n"));
        QCOMPARE(statOf(notes_).st_mode & 07777, mode_t(0600));
    }
};

} // namespace sharedmachine

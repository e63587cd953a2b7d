#pragma once

// A clerk's home as the program, the nightly script and the clerk leave it, and the back-up and restore commands as
// installed (`cmake --install` into a scratch prefix, whose bin/ is on the search path), for the tests of the back-up
// and the restore (test_readme_backup runs them as the guide gives them, test_backup_commands and
// test_backup_power_cut directly). As the superuser the tests run them as `nobody`, as a clerk who is not the
// superuser is; crontab and systemctl are stand-ins of the test's own that keep their crontabs in a folder and note
// their calls.
#include "support/private_mounts.h"
#include "support/readme_blocks.h"
#include "support/stand_in_crontab.h"
#include "support/test_support.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace clerkhome {

using namespace Qt::StringLiterals;
using readme::Ran;

constexpr uid_t NobodyId = 65534;
// A user who is nobody the clerk knows (an id without a name: the superuser may give any).
constexpr uid_t StrangerId = 4280;

inline bool asSuperuser() {
    return ::geteuid() == 0;
}

inline QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

// Every file and folder below a folder, by its path relative to it ("x/" for a folder), with the bytes of each file.
inline QMap<QString, QByteArray> treeOf(const QString& folder) {
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString relative = QDir(folder).relativeFilePath(info.filePath());
        if (info.isDir() && !info.isSymLink())
            tree.insert(relative + u'/', QByteArray());
        else
            tree.insert(relative, testsupport::readBytes(info.filePath()));
    }
    return tree;
}

// Gives a folder and everything below it to the user.
inline bool giveTree(const QString& folder, uid_t user) {
    bool ok = ::lchown(bytesOf(folder).constData(), user, user) == 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::lchown(bytesOf(it.next()).constData(), user, user) == 0 && ok;
    return ok;
}

// An flock held on a file for as long as the object lives: a window open on the program folder, or a night.
class HeldLock {
public:
    explicit HeldLock(const QString& path)
        : fd_(::open(bytesOf(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

// The names an archive holds, sorted; "<unreadable>" when tar cannot list it.
inline QStringList archiveNames(const QString& archive) {
    QProcess list;
    list.start(u"tar"_s, {u"-tzf"_s, archive});
    if (!list.waitForFinished(60000) || list.exitCode() != 0)
        return {u"<unreadable>"_s};
    QStringList names = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

inline QString today() {
    return QDate::currentDate().toString(Qt::ISODate);
}
inline QString archiveName() {
    return u"quillory-"_s + today() + u".tgz"_s;
}
// What back-ups that made no archive left of the ones they were writing.
inline QStringList partsLeft(const QString& home) {
    return QDir(home).entryList({u"quillory-*.tgz.part-*"_s}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// The crontab of the account backed up, which mails the old clerk; with `address`, as it is restored into an account
// whose address that is.
inline QByteArray oldCrontab(const QByteArray& address = "old-clerk") {
    return "MAILTO=" + address +
           "\nQUEUE=office\n0 1,4,22 * * * flock -n \"$HOME/.quillory-nightly.lock\" "
           "/opt/quillory/bin/quillory-nightly\n";
}
// An account's address as the restore is given it, with the marks that a sed replacement would take for its own.
inline QString newAddress() {
    return u"sales&office/night@example.com"_s;
}

class ClerkHomeCase {
protected:
    QTemporaryDir root_;
    QString bin_;    // the stand-ins of crontab and systemctl
    QString prefix_; // the install
    int cases_ = 0;

    QString clerkName() const {
        if (asSuperuser())
            return u"nobody"_s;
        const passwd* entry = ::getpwuid(::geteuid());
        return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
    }
    uid_t clerk() const { return asSuperuser() ? NobodyId : ::geteuid(); }
    QString command(const QString& name) const { return prefix_ + u"/bin/"_s + name; }

    QProcessEnvironment environment(const QString& home, bool asRoot = false) const {
        QProcessEnvironment environment;
        environment.insert(u"HOME"_s, home);
        // The superuser's search path holds the system's commands (runuser) as well.
        environment.insert(u"PATH"_s, bin_ + u':' + prefix_ + u"/bin"_s +
                                          (asRoot ? u":/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"_s
                                                  : u":/usr/local/bin:/usr/bin:/bin"_s));
        environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        environment.insert(u"SYSTEMCTL_CALLS"_s, root_.filePath(u"systemctl-calls"_s));
        environment.insert(u"LOGNAME"_s, clerkName());
        environment.insert(u"USER"_s, clerkName());
        return environment;
    }

    // What a command run under a tracer needs in its environment.
    static QProcessEnvironment underTracer() {
        QProcessEnvironment variables;
        testsupport::allowTracer(variables);
        return variables;
    }

    // The command as the clerk runs it (with `asRoot`, as the superuser), with the environment of the clerk's `home`,
    // in `folder`; `wrapper` runs before it (strace).
    Ran runAsClerk(const QStringList& command, const QString& home, const QString& folder, bool asRoot = false,
                   const QStringList& wrapper = {}, const QProcessEnvironment& extra = {}) const {
        QStringList line = command;
        if (asSuperuser() && !asRoot)
            line = QStringList{u"setpriv"_s, u"--reuid=%1"_s.arg(NobodyId), u"--regid=%1"_s.arg(NobodyId),
                               u"--clear-groups"_s, u"--"_s} +
                   line;
        QProcessEnvironment variables = environment(home, asRoot);
        if (!wrapper.isEmpty())
            variables.insert(underTracer());
        for (const QString& key : extra.keys())
            variables.insert(key, extra.value(key));
        return readme::run(wrapper + line, variables, folder, 240000);
    }
    // The installed back-up, and the restore of today's archive in the home, as the clerk; `wrapper` runs before them.
    Ran backUp(const QString& home, const QStringList& wrapper = {}) const {
        return runAsClerk({command(u"quillory-backup"_s)}, home, root_.path(), false, wrapper);
    }
    Ran restore(const QString& home, const QStringList& wrapper = {}) const {
        return runAsClerk({command(u"quillory-restore"_s), u"--mail-to"_s, newAddress(), home + u'/' + archiveName()},
                          home, root_.path(), false, wrapper);
    }

    // The command started as the clerk, as runAsClerk runs it, and left running: the test waits for it.
    void startAsClerk(QProcess& process, const QStringList& command, const QString& home,
                      const QProcessEnvironment& extra = {}) const {
        QStringList line = command;
        if (asSuperuser())
            line = QStringList{u"setpriv"_s, u"--reuid=%1"_s.arg(NobodyId), u"--regid=%1"_s.arg(NobodyId),
                               u"--clear-groups"_s, u"--"_s} +
                   line;
        QProcessEnvironment variables = environment(home);
        for (const QString& key : extra.keys())
            variables.insert(key, extra.value(key));
        process.setProcessEnvironment(variables);
        process.setWorkingDirectory(root_.path());
        process.start(line.first(), line.mid(1));
    }
    // A shell block in a shell of the clerk's (with `asRoot`, of the superuser's), in `folder`.
    Ran sh(const QString& script, const QString& home, const QString& folder, bool asRoot = false) const {
        return runAsClerk({u"/bin/sh"_s, u"-c"_s, script}, home, folder, asRoot);
    }

    QString crontabOf(const QString& user) const {
        return QString::fromUtf8(testsupport::readBytes(root_.filePath(u"crontabs/"_s + user)));
    }

    static void tool(const QString& path, const QByteArray& script) {
        testsupport::writeBytes(path, "#!/bin/sh\n" + script);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                QFile::ExeOther));
    }

    // The folders, the stand-ins and the install (initTestCase).
    void setUpMachine() {
        QVERIFY(root_.isValid());
        QVERIFY(::chmod(bytesOf(root_.path()).constData(), 0755) == 0);
        bin_ = root_.filePath(u"bin"_s);
        QVERIFY(QDir().mkpath(bin_));
        // The crontabs of the test's own, whatever the machine has: "crontab -l" prints the user's, "crontab [-u user]
        // file" sets it.
        testsupport::makeStandInCrontab(bin_, root_.filePath(u"crontabs"_s));
        tool(bin_ + u"/systemctl"_s, "printf '%s\\n' \"$*\" >>\"$SYSTEMCTL_CALLS\"\n");
        // gzip as it is; FAKE_GZIP_HANGS makes it take nothing and wait for ever (a compressor that hangs).
        const QString gzip = QStandardPaths::findExecutable(u"gzip"_s);
        QVERIFY(!gzip.isEmpty());
        tool(bin_ + u"/gzip"_s,
             "[ -z \"${FAKE_GZIP_HANGS-}\" ] || exec sleep 100000\nexec '" + bytesOf(gzip) + "' \"$@\"\n");
        testsupport::writeBytes(root_.filePath(u"systemctl-calls"_s), "");
        QVERIFY(::chmod(bytesOf(root_.filePath(u"systemctl-calls"_s)).constData(), 0666) == 0);

        prefix_ = root_.filePath(u"prefix"_s);
        QProcess install;
        install.start(QStringLiteral(QUILLORY_CMAKE_COMMAND),
                      {u"--install"_s, QStringLiteral(QUILLORY_BUILD_DIR), u"--prefix"_s, prefix_});
        QVERIFY(install.waitForFinished(300000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
        QVERIFY(QFileInfo(command(u"quillory-backup"_s)).isExecutable());
        QVERIFY(QFileInfo(command(u"quillory-restore"_s)).isExecutable());
    }

    // A clerk's home as the program, the script and the clerk leave it, the batch file in `batchFolder` (relative to
    // the home); with `desktopLine`, a user-dirs file names the desktop. With `smallDisk`, the home is a file system of
    // its own of that many bytes.
    QString makeHome(const QString& batchFolder, const QByteArray& desktopLine, qint64 smallDisk = 0) {
        const QString home = root_.filePath(u"home%1"_s.arg(++cases_));
        if (smallDisk > 0) {
            [&] {
                QVERIFY(QDir().mkpath(home));
                QVERIFY(testsupport::mountSmallDisk(home, smallDisk));
            }();
        }
        const QStringList files{u"quillory/DATA/KANRI.VKT"_s,
                                u"quillory/Common.VKT"_s,
                                u"quillory/orders.DLF"_s,
                                u"quillory/PDF/20261215-001.pdf"_s,
                                u"quillory/.quillory.lock"_s,
                                u".quillory-nightly.lock"_s,
                                u"quillory-nightly/done/monday.csv"_s,
                                u"quillory-nightly/failed/tuesday.csv"_s,
                                u"quillory-nightly.log"_s,
                                u"drop/wednesday.csv"_s,
                                u".config/systemd/user/quillory-nightly.service"_s,
                                u".config/systemd/user/quillory-nightly.timer"_s,
                                u"notes.txt"_s,
                                u".config/systemd/user/other.service"_s,
                                u"Desktop/photo.png"_s,
                                (batchFolder.isEmpty() ? QString() : batchFolder + u'/') + u"orders.BAT"_s};
        for (const QString& file : files) {
            [&] { QVERIFY(QDir().mkpath(QFileInfo(home + u'/' + file).path())); }();
            testsupport::writeBytes(home + u'/' + file, file.toUtf8() + " of the clerk\n");
        }
        [&] { QVERIFY(QDir().mkpath(home + u"/quillory-nightly/printing"_s)); }();
        if (!desktopLine.isEmpty())
            testsupport::writeBytes(home + u"/.config/user-dirs.dirs"_s, desktopLine + '\n');
        if (asSuperuser())
            [&] { QVERIFY(giveTree(home, NobodyId)); }();
        [&] { QVERIFY(::chmod(bytesOf(home).constData(), 0755) == 0); }();
        const QString crontab = root_.filePath(u"crontabs/"_s + clerkName());
        testsupport::writeBytes(crontab, oldCrontab());
        [&] { QVERIFY(::chmod(bytesOf(crontab).constData(), 0666) == 0); }();
        return home;
    }

    // A file of another user's (`owner`) in the home, with its mode: a sender's in the drop folder, one the night
    // filed.
    void othersFile(const QString& path, uid_t owner, mode_t mode, const QByteArray& bytes = "a stranger's\n") {
        testsupport::writeBytes(path, bytes);
        QVERIFY(::chown(bytesOf(path).constData(), owner, owner) == 0);
        QVERIFY(::chmod(bytesOf(path).constData(), mode) == 0);
    }
};

} // namespace clerkhome

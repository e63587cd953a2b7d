// A program folder on a machine that others use: the built program run, as the superuser makes it run, by two clerks
// of one office group and beside an outsider who shares no group with them. What the program makes in a private
// program folder is the clerk's alone (0600 files, 0700 folders, lock files included) and, in a folder shared with its
// group (set-group-ID and group-writable), the group's too, whatever the umask; an older folder's modes are put right
// at the next start. The outsider can open no file of the data set (so cannot lock it); a group member's lock on the
// management file is said as another program's use; the second clerk of the group saves settings and prints after the
// first. The superuser's link renamed into a group-writable folder is not followed, a member's link in place of DATA
// is refused by name and nothing is written through it, and hard links of the clerk's private files put at a lock
// file, at the management file and at a named data file (with fs.protected_hardlinks 0, as some machines have it) are
// refused by name, the private files untouched.
#include "platform/fs/file_move.h"
#include "platform/fs/move_journal.h"
#include "platform/printer/pdf_words.h"
#include "platform/text/cp932.h"
#include "support/readme_blocks.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// Two clerks of the office's group, and an outsider (ids without names: the superuser may run any).
constexpr uid_t ClerkId = 4270;
constexpr uid_t SecondClerkId = 4271;
constexpr uid_t OutsiderId = 4272;
constexpr gid_t OfficeGroup = 4270;
constexpr gid_t OutsiderGroup = 4272;
// The clerk's own group, of which nobody else is a member (as a user's private group is).
constexpr gid_t ClerkPrivateGroup = 4273;

QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

QString samples() {
    return QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../../samples"));
}

struct User {
    uid_t uid = 0;
    gid_t group = 0;
    bool inOffice = false;
};
const User Clerk{ClerkId, OfficeGroup, true};
const User SecondClerk{SecondClerkId, OfficeGroup, true};
const User Outsider{OutsiderId, OutsiderGroup, false};
// The clerk as on a machine where each user has a private group: a member of the office, files made in the clerk's own.
const User ClerkOfOwnGroup{ClerkId, ClerkPrivateGroup, true};
const User Superuser{0, 0, false};

using Outcome = testsupport::ProgramRun;

// Runs a process as the user under the umask.
Outcome runAs(const User& user, mode_t mask, const QString& program, const QStringList& arguments,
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

private:
    pid_t pid_ = -1;
    char said_ = 0;
};

// Runs `act` as the user and waits for it; its character.
char doneBy(const User& user, const std::function<char()>& act) {
    return HeldByAnother(user, act).said();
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
QStringList entriesBelow(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

struct stat statOf(const QString& path) {
    struct stat st {};
    ::lstat(bytesOf(path).constData(), &st);
    return st;
}

// What a run could have changed of a folder and of everything below it: each entry's kind, mode, owner, group, size,
// modification time and bytes.
QStringList stateBelow(const QString& folder) {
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
bool giveTo(const User& user, const QString& from, const QString& path) {
    for (QString at = path; at.startsWith(from + u'/'); at = QFileInfo(at).path()) {
        if (::lchown(bytesOf(at).constData(), user.uid, user.group) != 0)
            return false;
    }
    return true;
}

// The record of a move as the program's earlier edition wrote it into the program folder.
QByteArray oldMoveRecord(const QByteArray& sourceFolder, const QByteArray& name, const QByteArray& targetFolder,
                         const QByteArray& placed, const struct stat& source) {
    QByteArray out = "QMJ1";
    const auto number = [&](qint64 value) {
        for (int i = 0; i < 8; ++i)
            out += char((quint64(value) >> (8 * i)) & 0xff);
    };
    const auto text = [&](const QByteArray& bytes) {
        number(bytes.size());
        out += bytes;
    };
    text(sourceFolder);
    text(name);
    text(targetFolder);
    text(placed);
    number(qint64(source.st_dev));
    number(qint64(source.st_ino));
    number(qint64(source.st_size));
    number(qint64(source.st_mtim.tv_sec) * 1000000000 + source.st_mtim.tv_nsec);
    return out + "QMJE";
}

} // namespace

class TestSharedProgramFolder : public QObject {
    Q_OBJECT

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

    // The sample's program folder made by the clerk under the umask (a first run's data set, the print setting on
    // the built-in PDF printer, the files the program delivers) in the folder as it stands.
    void makeSampleHome(const User& user, mode_t mask) {
        const Outcome made = runAs(user, mask, QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                                   {home_, samples() + u"/e-format.DLF"_s}, environmentOf(user, home_));
        QVERIFY2(made.status == 0, qPrintable(made.errors));
    }

    Outcome batch(const User& user, mode_t mask, const QString& data) {
        return runAs(user, mask, QStringLiteral(QUILLORY_BUILD_DIR "/quillory"),
                     {u"/F:"_s + samples() + u"/e-format.DLF"_s, u"/D:"_s + data}, environmentOf(user, home_));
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

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("the users of a shared machine need the superuser");
        QVERIFY(root_.isValid());
        QVERIFY(::chmod(bytesOf(root_.path()).constData(), 0755) == 0);
        for (const User& user : {Clerk, SecondClerk, Outsider, Superuser}) {
            QVERIFY(QDir().mkpath(folderOf(user)));
            QVERIFY(::chown(bytesOf(folderOf(user)).constData(), user.uid, user.group) == 0);
            QVERIFY(::chmod(bytesOf(folderOf(user)).constData(), 0700) == 0);
        }
    }

    void init() {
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

    void cleanup() {
        // The clerk's private files are never changed.
        QCOMPARE(readBytes(secret_), secretBytes_);
        QCOMPARE(statOf(secret_).st_mode & 07777, mode_t(0600));
        QCOMPARE(readBytes(notes_), QByteArray("the clerk's notes\n"));
        QCOMPARE(statOf(notes_).st_mode & 07777, mode_t(0600));
    }

    void modesOfWhatTheProgramMakes_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("shared");
        QTest::newRow("private 0700, umask 022") << 0700 << 022 << false;
        QTest::newRow("private 0755, umask 022") << 0755 << 022 << false;
        QTest::newRow("private 0700, umask 002") << 0700 << 002 << false;
        QTest::newRow("private 0700, umask 077") << 0700 << 077 << false;
        QTest::newRow("shared 2770, umask 022") << 02770 << 022 << true;
        QTest::newRow("shared 2770, umask 077") << 02770 << 077 << true;
        QTest::newRow("shared 2775, umask 002") << 02775 << 002 << true;
    }

    // Everything the program makes in the program folder (the data set and its folders, the settings, the lock files,
    // the PDF folder and PDFs, the delivered files) has the folder's sharing, whatever the umask.
    void modesOfWhatTheProgramMakes() {
        QFETCH(int, folderMode);
        QFETCH(int, mask);
        QFETCH(bool, shared);
        makeProgramFolder(mode_t(folderMode));
        makeSampleHome(Clerk, mode_t(mask));
        const Outcome run = batchOfTheSample(Clerk, mode_t(mask));
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 3);

        const QStringList entries = entriesBelow(home_);
        for (const QString& name :
             {u".quillory.lock"_s, u".quillory-ini.lock"_s, u"DATA/KANRI.VKT"_s, u"DATA/DenpyouPrintInfo.VKT"_s,
              u"Data2/KANRI2.VKT"_s, u"Common.VKT"_s, u"CommonV2_5.INI"_s, u"PDF"_s, u"FORM"_s, u"HELP/HELP.HTM"_s})
            QVERIFY2(entries.contains(name), qPrintable(name));
        for (const QString& name : entries) {
            const struct stat st = statOf(home_ + u'/' + name);
            const mode_t mode = st.st_mode & 07777;
            if (S_ISDIR(st.st_mode)) {
                QVERIFY2(mode == (shared ? mode_t(02770) : mode_t(0700)),
                         qPrintable(name + u": "_s + QString::number(mode, 8)));
            } else {
                QVERIFY2(S_ISREG(st.st_mode), qPrintable(name));
                QVERIFY2(mode == (shared ? mode_t(0660) : mode_t(0600)),
                         qPrintable(name + u": "_s + QString::number(mode, 8)));
            }
            QCOMPARE(st.st_uid, ClerkId);
            if (shared)
                QVERIFY2(st.st_gid == OfficeGroup, qPrintable(name));
        }
    }

    // A program folder made before the modes were kept (everything open to others under umask 022, a group
    // folder's files without the group's write): the clerk's next start takes from the data set's files and the lock
    // files, by their names, what others should not have (everybody's bits) and gives nothing (the group's write is
    // not added: the README's command for a folder that becomes shared does that); the folders, which the start did
    // not make, and other files (the print image's forms) stay as they are.
    void olderModesNarrowedAtStart_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("shared");
        QTest::newRow("private") << 0755 << false;
        QTest::newRow("shared") << 02770 << true;
    }
    void olderModesNarrowedAtStart() {
        QFETCH(int, folderMode);
        QFETCH(bool, shared);
        makeProgramFolder(mode_t(folderMode));
        makeSampleHome(Clerk, 022);
        for (const QString& name : entriesBelow(home_)) {
            const QString path = home_ + u'/' + name;
            QVERIFY(::chmod(bytesOf(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644) == 0);
        }
        QVERIFY(!QFileInfo::exists(home_ + u"/PDF"_s));
        const Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        for (const QString& name : {u"DATA"_s, u"Data2"_s, u"FORM"_s, u"CSV1"_s})
            QCOMPARE(statOf(home_ + u'/' + name).st_mode & 07777, mode_t(0755));
        // The PDF folder, made by this run, has the mode of what the program makes.
        QCOMPARE(statOf(home_ + u"/PDF"_s).st_mode & 07777, shared ? mode_t(02770) : mode_t(0700));
        QCOMPARE(statOf(home_ + u"/FORM/Form0.png"_s).st_mode & 07777, mode_t(0644));
        for (const QString& name :
             {u"DATA/KANRI.VKT"_s, u"DATA/DPrintOk.VKT"_s, u"DATA/DenpyouPrintInfo.VKT"_s, u"Data2/SPRINT.VKT"_s,
              u"CommonV2_5.INI"_s, u"PicFile.ini"_s, u".quillory.lock"_s, u".quillory-ini.lock"_s})
            QVERIFY2((statOf(home_ + u'/' + name).st_mode & 07777) == (shared ? mode_t(0640) : mode_t(0600)),
                     qPrintable(name + u": "_s + QString::number(statOf(home_ + u'/' + name).st_mode & 07777, 8)));
        // A file the run writes anew gets the mode of what the program makes.
        QCOMPARE(statOf(home_ + u"/Common.VKT"_s).st_mode & 07777, shared ? mode_t(0660) : mode_t(0600));
    }

    void memberRenamedFileKeepsItsMode_data() {
        QTest::addColumn<QString>("name"); // the name in the program folder the member renames the file to
        QTest::newRow("a data set file of DATA") << u"DATA/Notes.VKT"_s;
        QTest::newRow("a data set file of Data2") << u"Data2/Notes.VKT"_s;
        QTest::newRow("a name of the PDF folder") << u"PDF/x.VKT"_s;
        QTest::newRow("a settings file") << u"PaperForms.ini"_s;
        QTest::newRow("the program's lock file") << u".quillory.lock"_s;
    }

    // In a program folder shared with the office, a member of the group renames a private file of the clerk's (0600,
    // in the clerk's own group) from the office's incoming folder, which the group may write, to a name of the data
    // set. The clerk's run gives it no bit and no group: it stays 0600 in the clerk's group, its bytes as they were,
    // and the member still cannot open it.
    void memberRenamedFileKeepsItsMode() {
        QFETCH(QString, name);
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        const QString privateFile = incoming_ + u"/private.txt"_s;
        writeBytes(privateFile, "the clerk's private file\n");
        QVERIFY(::chown(bytesOf(privateFile).constData(), ClerkId, ClerkPrivateGroup) == 0);
        QVERIFY(::chmod(bytesOf(privateFile).constData(), 0600) == 0);
        const QString renamed = home_ + u'/' + name;
        const char said = doneBy(SecondClerk, [&] {
            return ::rename(bytesOf(privateFile).constData(), bytesOf(renamed).constData()) == 0 ? 'y' : 'n';
        });
        QCOMPARE(said, 'y');

        run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 6);
        const struct stat st = statOf(renamed);
        QCOMPARE(st.st_uid, ClerkId);
        QCOMPARE(st.st_gid, ClerkPrivateGroup);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(readBytes(renamed), QByteArray("the clerk's private file\n"));
        const char opened = doneBy(SecondClerk, [&] {
            const int fd = ::open(bytesOf(renamed).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            return fd >= 0 ? 'o' : 'n';
        });
        QCOMPARE(opened, 'n');
    }

    // A program folder that a clerk has used alone (a private group of the clerk's, umask 022) becomes the office's by
    // the README's steps: the clerk's command shares what is in it, then the folder is opened to the group. The
    // second clerk of the office, who could not run there before, saves settings and prints, and so does the first.
    void readmeSharesAFolder() {
        makeProgramFolder(0700);
        QVERIFY(::chown(bytesOf(home_).constData(), ClerkId, ClerkPrivateGroup) == 0);
        makeSampleHome(ClerkOfOwnGroup, 022);
        Outcome run = batch(ClerkOfOwnGroup, 022, samples() + u"/data/sample-slips.csv"_s);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(batchOfTheSample(SecondClerk).status, 1);

        QString block;
        for (const readme::Block& each : readme::blocks(readme::section(u"## How it reads, prints and runs"_s))) {
            if (each.language == u"sh"_s && each.firstLine().startsWith(u"cd /srv/quillory && find"_s))
                block = each.text;
        }
        QVERIFY2(!block.isEmpty(), "the README's command that shares a program folder is missing");
        block.replace(u"\\\n"_s, QString());
        block.replace(u"/srv/quillory"_s, home_);
        block.replace(QRegularExpression(u"\\boffice\\b"_s), QString::number(OfficeGroup));
        QStringList clerks;
        QStringList superusers;
        for (const QString& line : block.split(u'\n', Qt::SkipEmptyParts))
            (line.startsWith(u"sudo "_s) ? superusers : clerks) << line;
        QCOMPARE(clerks.size(), 1);
        QCOMPARE(superusers.size(), 1);
        QProcessEnvironment environment = environmentOf(Clerk, home_);
        const Outcome shared = runAs(ClerkOfOwnGroup, 022, u"/bin/sh"_s, {u"-c"_s, clerks[0]}, environment);
        QVERIFY2(shared.status == 0, qPrintable(shared.errors));
        const Outcome opened =
            runAs(Superuser, 022, u"/bin/sh"_s,
                  {u"-c"_s, superusers[0].replace(QRegularExpression(u"\\bsudo "_s), QString())}, environment);
        QVERIFY2(opened.status == 0, qPrintable(opened.errors));
        for (const QString& name : QStringList{QString()} + entriesBelow(home_)) {
            const struct stat st = statOf(name.isEmpty() ? home_ : home_ + u'/' + name);
            QVERIFY2(st.st_gid == OfficeGroup, qPrintable(name));
            QVERIFY2((st.st_mode & S_IRWXO) == 0, qPrintable(name));
            QVERIFY2((st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP), qPrintable(name));
            if (S_ISDIR(st.st_mode))
                QVERIFY2((st.st_mode & 07777) == 02770, qPrintable(name));
        }

        run = batchOfTheSample(SecondClerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        run = batch(ClerkOfOwnGroup, 022, samples() + u"/data/sample-slips.csv"_s);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 9);
    }

    // A user who shares no group with the clerk opens no file of the data set (an open for reading is all that a
    // lock on its bytes needs), in a program folder they may pass through; the clerk's run prints.
    void outsiderCannotOpenTheDataSet() {
        makeProgramFolder(0755);
        makeSampleHome(Clerk, 022);
        QStringList files;
        for (const QString& name : entriesBelow(home_)) {
            if (QFileInfo(home_ + u'/' + name).isFile())
                files << home_ + u'/' + name;
        }
        QVERIFY(files.size() > 50);
        const char said = doneBy(Outsider, [&] {
            for (const QString& file : files) {
                const int fd = ::open(bytesOf(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                    return 'o';
                }
            }
            return 'n';
        });
        QCOMPARE(said, 'n');
        const Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 3);
    }

    // A clerk of the group who holds a read lock on the four bytes of the management file that its opens mark their
    // share modes with (an open-file-description lock, which needs only a descriptor open for reading): the other
    // clerk's run ends with 1 and says that another program uses the file, not that it cannot be written.
    void memberLockIsSaidAsInUse() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        const QByteArray kanri = bytesOf(home_ + u"/DATA/KANRI.VKT"_s);
        const HeldByAnother held(SecondClerk, [&] {
            const int fd = ::open(kanri.constData(), O_RDONLY | O_CLOEXEC);
            struct flock lock {};
            lock.l_type = F_RDLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = off_t(1) << 62;
            lock.l_len = 4;
            return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'h' : 'n';
        });
        QCOMPARE(held.said(), 'h');
        const Outcome run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(u"ほかのプログラムが使用中です"_s), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(home_ + u"/DATA/KANRI.VKT"_s), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(u"書き込めません"_s), qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());
    }

    // Two clerks share a program folder through its group (set-group-ID, group-writable) under umask 022: after the
    // first has made it and printed, the second's run saves its settings and prints, and the first's still does.
    void secondClerkOfTheGroupSavesAndPrints() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        run = batchOfTheSample(SecondClerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 6);
        // The second clerk's PDFs and settings are the group's as well.
        for (const QString& name : pdfs() + QStringList{u"../Common.VKT"_s}) {
            const struct stat st = statOf(home_ + u"/PDF/"_s + name);
            QCOMPARE(st.st_mode & 07777, mode_t(0660));
            QCOMPARE(st.st_gid, OfficeGroup);
        }
        run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 9);
    }

    void superuserLinkInAGroupWritableFolder_data() {
        QTest::addColumn<bool>("folderLink");
        QTest::newRow("at the data file") << false;
        QTest::newRow("on the way to it") << true;
    }

    // The administrator's link in the office's incoming folder, which a member may rename into the clerk's data path:
    // the group may change that folder, so the superuser's link there is not followed, and the clerk's private file
    // is not printed.
    void superuserLinkInAGroupWritableFolder() {
        QFETCH(bool, folderLink);
        makeProgramFolder(0700);
        makeSampleHome(Clerk, 022);
        const QString link = incoming_ + (folderLink ? u"/today"_s : u"/orders.csv"_s);
        QVERIFY(QFile::link(folderLink ? clerkHome_ : secret_, link));
        QVERIFY(::lchown(bytesOf(link).constData(), 0, 0) == 0);
        const QString data = folderLink ? link + u"/customers.csv"_s : link;
        const Outcome run = batch(Clerk, 022, data);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(u"リンク"_s), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(link), qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());
        // In a folder that only the superuser may change, the same link is followed.
        const QString trusted = root_.filePath(u"trusted-%1"_s.arg(cases_));
        QVERIFY(QDir().mkpath(trusted));
        QVERIFY(::chmod(bytesOf(trusted).constData(), 0755) == 0);
        QVERIFY(QFile::link(samples() + u"/data/sample-slips.csv"_s, trusted + u"/orders.csv"_s));
        const Outcome followed = batch(Clerk, 022, trusted + u"/orders.csv"_s);
        QVERIFY2(followed.status == 0, qPrintable(followed.errors));
        QCOMPARE(pdfs().size(), 3);
        checkSecretNotPrinted();
    }

    // A member of the group renames DATA away in the shared program folder and puts a link to a private folder of
    // the clerk's in its place: the clerk's run refuses it by name and writes nothing there.
    void memberLinkAtData() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        const QString data = home_ + u"/DATA"_s;
        const QString aside = home_ + u"/DATA.old"_s;
        const QString privateFolder = clerkHome_ + u"/private"_s;
        const char said = doneBy(SecondClerk, [&] {
            return ::rename(bytesOf(data).constData(), bytesOf(aside).constData()) == 0 &&
                           ::symlink(bytesOf(privateFolder).constData(), bytesOf(data).constData()) == 0
                       ? 'y'
                       : 'n';
        });
        QCOMPARE(said, 'y');
        QCOMPARE(statOf(data).st_uid, SecondClerkId);
        const Outcome run = batchOfTheSample(Clerk);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(u"リンク"_s), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(data), qPrintable(run.errors));
        QCOMPARE(entriesBelow(privateFolder), QStringList());
        QCOMPARE(pdfs(), QStringList());
    }

    void hardLinksRefused_data() {
        QTest::addColumn<QString>("place"); // where the member puts the second name
        QTest::addColumn<QString>("victim");
        QTest::newRow("the program's lock file") << u".quillory.lock"_s << u"notes"_s;
        QTest::newRow("the management file") << u"DATA/KANRI.VKT"_s << u"notes"_s;
        QTest::newRow("a data file named on the command line") << u"incoming"_s << u"secret"_s;
    }

    // With the kernel's guard off, a member of the group gives a private file of the clerk's a second name in a
    // folder the group may write: the clerk's run neither writes it, nor changes its mode, nor prints it.
    void hardLinksRefused() {
        QFETCH(QString, place);
        QFETCH(QString, victim);
        const HardLinksUnprotected unprotected;
        if (!unprotected.ok())
            QSKIP("fs.protected_hardlinks cannot be changed here");
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        const QString target = victim == u"notes"_s ? notes_ : secret_;
        const QString second = place == u"incoming"_s ? incoming_ + u"/orders.csv"_s : home_ + u'/' + place;
        const char said = doneBy(SecondClerk, [&] {
            ::unlink(bytesOf(second).constData());
            return ::link(bytesOf(target).constData(), bytesOf(second).constData()) == 0 ? 'y' : 'n';
        });
        QCOMPARE(said, 'y');
        QCOMPARE(statOf(target).st_nlink, nlink_t(2));

        const Outcome run = place == u"incoming"_s ? batch(Clerk, 022, second) : batchOfTheSample(Clerk);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(second), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(u"リンク"_s), qPrintable(run.errors));
        QCOMPARE(pdfs(), QStringList());
        checkSecretNotPrinted();
    }

    void memberDataFolderChangesNothing_data() {
        QTest::addColumn<QString>("named"); // the folder of the clerk's that the member's FOLDER= names
        QTest::newRow("the clerk's home") << u""_s;
        QTest::newRow("the clerk's ~/.ssh") << u".ssh"_s;
    }

    // A member of the group writes FOLDER= of the shared program folder's CommonV2_5.INI to name a folder of the
    // clerk's: the clerk's next run changes the mode, owner or group of nothing there, the folder included.
    void memberDataFolderChangesNothing() {
        QFETCH(QString, named);
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        const QString ssh = clerkHome_ + u"/.ssh"_s;
        QVERIFY(QDir().mkpath(ssh));
        writeBytes(clerkHome_ + u"/.profile"_s, "PATH=$HOME/bin:$PATH\n");
        writeBytes(ssh + u"/id_ed25519"_s, "the clerk's private key\n");
        writeBytes(ssh + u"/authorized_keys"_s, "ssh-ed25519 AAAA the clerk\n");
        for (const auto& [path, mode] : {std::pair{ssh, 0700},
                                         {clerkHome_ + u"/.profile"_s, 0644},
                                         {ssh + u"/id_ed25519"_s, 0600},
                                         {ssh + u"/authorized_keys"_s, 0600}}) {
            QVERIFY(::chown(bytesOf(path).constData(), ClerkId, OfficeGroup) == 0);
            QVERIFY(::chmod(bytesOf(path).constData(), mode_t(mode)) == 0);
        }
        const QString folder = named.isEmpty() ? clerkHome_ : clerkHome_ + u'/' + named;
        const QStringList before = stateBelow(clerkHome_);
        const QByteArray setting = bytesOf(home_ + u"/CommonV2_5.INI"_s);
        const char said = doneBy(SecondClerk, [&] {
            const QByteArray text = "[FILE]\r\nFOLDER=" + bytesOf(folder) + "\r\n";
            const int fd = ::open(setting.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
            return fd >= 0 && ::close(fd) == 0 && written ? 'y' : 'n';
        });
        QCOMPARE(said, 'y');
        const Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(pdfs().size(), 3);
        QCOMPARE(stateBelow(clerkHome_), before);
    }

    void superuserRefusesAFolderOthersMayChange_data() {
        QTest::addColumn<QString>("folder"); // what another user may change
        QTest::newRow("a program folder the clerk owns") << u"program folder"_s;
        QTest::newRow("a program folder the group may write") << u"group"_s;
        QTest::newRow("a folder on its way that the clerk owns") << u"way"_s;
        QTest::newRow("a data folder of the clerk's that FOLDER= names") << u"data folder"_s;
    }

    // The superuser's run (root's cron job) on a program folder, or a data folder that its FOLDER= names, that the
    // clerk could change: one line that names the folder and why, status 1, and nothing written or changed there,
    // the lock file included.
    void superuserRefusesAFolderOthersMayChange() {
        QFETCH(QString, folder);
        const QString parent = QFileInfo(home_).path();
        QString place = home_;
        if (folder == u"program folder") {
            makeProgramFolder(0700);
            makeSampleHome(Clerk, 022);
        } else if (folder == u"group") {
            QVERIFY(QDir().mkpath(home_));
            QVERIFY(::chown(bytesOf(home_).constData(), 0, OfficeGroup) == 0);
            QVERIFY(::chmod(bytesOf(home_).constData(), 02770) == 0);
            makeSampleHome(Clerk, 022);
        } else {
            QVERIFY(QDir().mkpath(home_));
            QVERIFY(::chmod(bytesOf(home_).constData(), 0700) == 0);
            makeSampleHome(Superuser, 022);
            if (folder == u"way") {
                QVERIFY(::chown(bytesOf(parent).constData(), ClerkId, OfficeGroup) == 0);
                place = parent;
            } else {
                place = parent + u"/data"_s;
                QVERIFY(QDir().mkpath(place));
                QVERIFY(::chown(bytesOf(place).constData(), ClerkId, OfficeGroup) == 0);
                writeBytes(home_ + u"/CommonV2_5.INI"_s, "[FILE]\r\nFOLDER=" + bytesOf(place) + "\r\n");
            }
        }
        const QStringList before = stateBelow(parent);
        const Outcome run = batchOfTheSample(Superuser);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.errors, u"quillory: error: "_s + place +
                                 u" は管理者以外のユーザーが変更できるため、管理者では使用しません。"_s +
                                 u"そのユーザーで実行してください。\n"_s);
        QCOMPARE(stateBelow(parent), before);
        // The same folder the superuser alone may change is used.
        if (folder == u"way")
            QVERIFY(::chown(bytesOf(parent).constData(), 0, 0) == 0);
        else if (folder == u"data folder")
            QVERIFY(::chown(bytesOf(place).constData(), 0, 0) == 0);
        else
            return;
        const Outcome trusted = batchOfTheSample(Superuser);
        QVERIFY2(trusted.status == 0, qPrintable(trusted.errors));
        QCOMPARE(pdfs().size(), 3);
    }

    // A member of the group puts a record of a move in the shared program folder, as the earlier edition kept them
    // there, in a file of the clerk's that the member may write: it names the clerk's private file as the source and
    // a folder of the member's holding a copy of it as the target. The clerk's run acts on no record there: the
    // private file stays, and so does the record (which listings leave out).
    void plantedRecordIsNotActedOn() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        // The member's folder, which the clerk may read, with a copy of the private file (as one the member could
        // read would be).
        const QString drop = QFileInfo(home_).path() + u"/member-drop"_s;
        QVERIFY(QDir().mkpath(drop));
        QVERIFY(QFile::copy(notes_, drop + u"/notes.txt"_s));
        for (const QString& path : {drop, drop + u"/notes.txt"_s})
            QVERIFY(::chown(bytesOf(path).constData(), SecondClerkId, OfficeGroup) == 0);
        QVERIFY(::chmod(bytesOf(drop).constData(), 0755) == 0);
        QVERIFY(::chmod(bytesOf(drop + u"/notes.txt"_s).constData(), 0644) == 0);
        const QByteArray record =
            oldMoveRecord(bytesOf(clerkHome_), "notes.txt", bytesOf(drop), "notes.txt", statOf(notes_));
        const QString pdf = home_ + u"/PDF/"_s + pdfs().value(0);
        const QString planted = home_ + u"/.move.journal-Ab12Cd"_s;
        QCOMPARE(statOf(pdf).st_uid, ClerkId);
        const char said = doneBy(SecondClerk, [&] {
            const int fd = ::open(bytesOf(pdf).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            const bool written = fd >= 0 && ::write(fd, record.constData(), size_t(record.size())) == record.size();
            return fd >= 0 && ::close(fd) == 0 && written &&
                           ::rename(bytesOf(pdf).constData(), bytesOf(planted).constData()) == 0
                       ? 'y'
                       : 'n';
        });
        QCOMPARE(said, 'y');
        QCOMPARE(statOf(planted).st_uid, ClerkId);
        run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QVERIFY2(!run.errors.contains(u"移動"_s), qPrintable(run.errors));
        QCOMPARE(readBytes(notes_), QByteArray("the clerk's notes\n"));
        QCOMPARE(readBytes(planted), record);
    }

    // A move cut short, then the program folder itself moved elsewhere: its start looks for the records under the
    // folder's new path and does not find the old one. The next start says that record once, naming the folder that
    // is gone and what to do, and changes nothing of the move; later runs say nothing, nor once the clerk has cleared
    // it.
    void recordOfAMovedProgramFolderSaidOnce() {
        makeProgramFolder(0700);
        makeSampleHome(Clerk, 022);
        const QString in = clerkHome_ + u"/in"_s;
        const QString day = clerkHome_ + u"/archive/20260105"_s;
        QVERIFY(QDir().mkpath(in));
        QVERIFY(QDir().mkpath(day));
        writeBytes(in + u"/orders.csv"_s, "today's orders\n");
        QVERIFY(giveTo(Clerk, clerkHome_, in + u"/orders.csv"_s));
        QVERIFY(giveTo(Clerk, clerkHome_, day));
        const QString clerkState = folderOf(Clerk) + u"/.local/state"_s;
        const testsupport::EnvGuard state("XDG_STATE_HOME", bytesOf(clerkState));
        const QString journal = platform::fs::moveJournalFolder(home_);
        const QString before = QFileInfo(home_).canonicalFilePath();
        const struct stat source = statOf(in + u"/orders.csv"_s);
        {
            // As the clerk's window writes it, from this program folder.
            const testsupport::EnvGuard program("QUILLORY_HOME", bytesOf(home_));
            const char written = doneBy(Clerk, [&] {
                const platform::fs::OpenFolder folder = platform::fs::openMoveJournalFolder(journal);
                platform::fs::MoveRecord record;
                return record.write(folder, platform::fs::OpenFolder::open(in), "orders.csv",
                                    platform::fs::OpenFolder::open(day), "orders.csv", source)
                           ? 'y'
                           : 'n';
            });
            QCOMPARE(written, 'y');
        }
        const QStringList records = QDir(journal).entryList({u".move.journal-*"_s}, QDir::Files | QDir::Hidden);
        QCOMPARE(records.size(), 1);
        QVERIFY(QDir().rename(home_, home_ + u"-moved"_s));
        home_ += u"-moved"_s;

        const QString kept = u"unfinished-move-"_s + records[0].right(6);
        const QString said = u"quillory: 前回中断されたファイルの移動を確かめました。プログラムフォルダ "_s + before +
                             u" が見つからないため、その移動を確かめられません："_s + in + u"/orders.csv → "_s + day +
                             u"/orders.csv（移動の記録："_s + journal + u'/' + kept + u"）。"_s +
                             u"ファイルのある場所を確かめてから、移動の記録を削除してください。"_s +
                             u"この記録は次からは表示しません。\n"_s;
        for (int run = 1; run <= 3; ++run) {
            if (run == 3)
                QVERIFY(QFile::remove(journal + u'/' + kept));
            const Outcome batched = batchOfTheSample(Clerk);
            QVERIFY2(batched.status == 0, qPrintable(batched.errors));
            QCOMPARE(batched.errors, run == 1 ? said : QString());
            QCOMPARE(pdfs().size(), 3 * run);
            QCOMPARE(readBytes(in + u"/orders.csv"_s), QByteArray("today's orders\n"));
            QCOMPARE(QDir(day).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }

    void moveCutShortWithItsDestinationGone_data() {
        QTest::addColumn<bool>("renamed"); // the move's rename was done before the cut
        QTest::newRow("the file still at its source") << false;
        QTest::newRow("the file renamed into the destination") << true;
    }

    // The window's move of a read file was cut short, and at the next start its destination is gone (a disk not
    // mounted). The clerk's batch runs print their slips and end 0: a file whole at its source is left there and said
    // once; a file that cannot be found is said once too, with what to do, and its record kept: each later run checks
    // it again without a word, and the run after the destination is back finishes the move and says so.
    void moveCutShortWithItsDestinationGone() {
        QFETCH(bool, renamed);
        makeProgramFolder(0700);
        makeSampleHome(Clerk, 022);
        const QString in = clerkHome_ + u"/in"_s;
        const QString archive = clerkHome_ + u"/archive"_s;
        const QString day = archive + u"/20260105"_s;
        QVERIFY(QDir().mkpath(in));
        QVERIFY(QDir().mkpath(day));
        writeBytes(in + u"/orders.csv"_s, "today's orders\n");
        QVERIFY(giveTo(Clerk, clerkHome_, in + u"/orders.csv"_s));
        QVERIFY(giveTo(Clerk, clerkHome_, day));

        // The clerk's record of the move, written by the clerk into the clerk's own folder of records, as the move
        // writes it (the program's default place: under the home folder).
        const QString clerkState = folderOf(Clerk) + u"/.local/state"_s;
        const testsupport::EnvGuard state("XDG_STATE_HOME", bytesOf(clerkState));
        const QString journal = platform::fs::moveJournalFolder(home_);
        QVERIFY(journal.startsWith(clerkState + u"/quillory/moves/"_s));
        const struct stat source = statOf(in + u"/orders.csv"_s);
        const char written = doneBy(Clerk, [&] {
            const platform::fs::OpenFolder folder = platform::fs::openMoveJournalFolder(journal);
            platform::fs::MoveRecord record;
            return record.write(folder, platform::fs::OpenFolder::open(in), "orders.csv",
                                platform::fs::OpenFolder::open(day), "orders.csv", source)
                       ? 'y'
                       : 'n';
        });
        QCOMPARE(written, 'y');
        const QStringList records = QDir(journal).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(records.size(), 1);
        if (renamed)
            QVERIFY(QDir().rename(in + u"/orders.csv"_s, day + u"/orders.csv"_s));
        QVERIFY(QDir().rename(archive, archive + u".unmounted"_s));

        const QString head = u"quillory: 前回中断されたファイルの移動を確かめました。"_s;
        if (!renamed) {
            const Outcome run = batchOfTheSample(Clerk);
            QVERIFY2(run.status == 0, qPrintable(run.errors));
            QCOMPARE(run.errors,
                     head + u"移動先のフォルダを確かめられないため、移動を取り消しました（元の場所にあります）："_s +
                         in + u"/orders.csv（移動先："_s + day + u"/orders.csv）\n"_s);
            QCOMPARE(readBytes(in + u"/orders.csv"_s), QByteArray("today's orders\n"));
            QCOMPARE(QDir(journal).entryList(QDir::Files | QDir::Hidden), QStringList());
            QCOMPARE(pdfs().size(), 3);
            return;
        }
        // Said once, with what to do, and kept under a name of its own; the next run checks it again without a word.
        const QString kept = u"unfinished-move-"_s + records[0].right(6);
        const QString undecided = head + u"フォルダを確かめられないため、移動を終えられません："_s + in +
                                  u"/orders.csv → "_s + day + u"/orders.csv（移動の記録："_s + journal + u'/' + kept +
                                  u"）。フォルダが元に戻れば、起動時に移動を終えます。"_s +
                                  u"ファイルのある場所を確かめてから、移動の記録を削除してください。"_s +
                                  u"この記録は次からは表示しません。\n"_s;
        for (int night = 1; night <= 2; ++night) {
            const Outcome run = batchOfTheSample(Clerk);
            QVERIFY2(run.status == 0, qPrintable(run.errors));
            QCOMPARE(run.errors, night == 1 ? undecided : QString());
            QCOMPARE(QDir(journal).entryList(QDir::Files | QDir::Hidden), QStringList{kept});
            QCOMPARE(pdfs().size(), 3 * night);
        }
        QVERIFY(QDir().rename(archive + u".unmounted"_s, archive));
        const Outcome run = batchOfTheSample(Clerk);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        QCOMPARE(run.errors, head + u"移動を完了しました："_s + in + u"/orders.csv → "_s + day + u"/orders.csv\n"_s);
        QCOMPARE(readBytes(day + u"/orders.csv"_s), QByteArray("today's orders\n"));
        QCOMPARE(QDir(journal).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSharedProgramFolder)
#include "test_shared_program_folder.moc"

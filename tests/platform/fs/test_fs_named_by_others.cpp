// Paths that a file others may change names: who may change the file (its owner, its group or everybody where its
// mode lets them write it, and those who may put another at its name through its folder, never through a sticky one),
// and the first place on the way to what a path leads to (links followed) that one of them may not pass or read. The
// checks run as a clerk (ids without names: the superuser may run any), in folders the superuser makes for each case.
// Without the superuser, the test's user is the clerk and its own group the office: the cases whose files are all the
// clerk's own, in the office's group, run so; those that give a file to another user or group skip, saying why.
#include "platform/fs/named_by_others.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr uid_t Member = 4281;
constexpr gid_t ClerksOwnGroup = 4282;

bool asSuperuser() {
    return ::geteuid() == 0;
}

// The clerk and the office's group: ids without names as the superuser, else the test's own user and group.
uid_t clerk() {
    return asSuperuser() ? 4280 : ::geteuid();
}

gid_t office() {
    return asSuperuser() ? 4280 : ::getegid();
}

QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

// The place the check gives, run as the clerk in a child process; "<failed>" where the child could not run it.
QString placeAsClerk(const QString& list, const QString& named) {
    int answer[2];
    if (::pipe(answer) != 0)
        return u"<failed>"_s;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        const gid_t groups[] = {office()};
        if (asSuperuser() && (::setgroups(1, groups) != 0 || ::setgid(office()) != 0 || ::setuid(clerk()) != 0))
            ::_exit(126);
        const QByteArray place =
            platform::fs::placeChangersMayNotRead(platform::fs::changersOf(list), named).toUtf8() + '\n';
        ::_exit(::write(answer[1], place.constData(), size_t(place.size())) == place.size() ? 0 : 1);
    }
    ::close(answer[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(answer[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    ::close(answer[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        !said.endsWith('\n'))
        return u"<failed>"_s;
    return QString::fromUtf8(said.chopped(1));
}

} // namespace

class TestFsNamedByOthers : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString case_;

    // A folder or file (bytes) at `name` below the case's folder, its owner, group and mode.
    QString make(const QString& name, uid_t owner, gid_t group, mode_t mode, bool folder) {
        const QString path = case_ + u'/' + name;
        if (folder)
            [&] { QVERIFY(QDir().mkpath(path)); }();
        else
            [&] {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x\n") == 2);
            }();
        [&] {
            QVERIFY(::chown(bytesOf(path).constData(), owner, group) == 0);
            QVERIFY(::chmod(bytesOf(path).constData(), mode) == 0);
        }();
        return path;
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        QVERIFY(::chmod(bytesOf(root_.path()).constData(), 0755) == 0);
    }

    void init() {
        static int cases = 0;
        case_ = root_.filePath(u"case%1"_s.arg(++cases));
        QVERIFY(QDir().mkpath(case_));
        QVERIFY(::chmod(bytesOf(case_).constData(), 0755) == 0);
    }

    void place_data() {
        QTest::addColumn<uint>("listFolderOwner");
        QTest::addColumn<uint>("listFolderMode");
        QTest::addColumn<uint>("listOwner");
        QTest::addColumn<uint>("listGroup");
        QTest::addColumn<uint>("listMode");
        QTest::addColumn<uint>("namedFolderMode"); // the clerk's, in the office's group
        QTest::addColumn<uint>("namedMode");       // the clerk's, in the group given
        QTest::addColumn<uint>("namedGroup");
        QTest::addColumn<QString>("refused"); // "": none; "file" or "folder": the place said
        const uint Clerk = clerk();
        const uint Office = office();
        // The clerk's own list, in the clerk's own folder: nobody else names anything there.
        QTest::newRow("a private list, a private file")
            << uint(Clerk) << 0700u << uint(Clerk) << uint(Office) << 0600u << 0700u << 0600u << uint(Office) << "";
        // A list in a folder its group may write.
        QTest::newRow("a group's list, a file the group may read")
            << uint(Clerk) << 02770u << uint(Member) << uint(Office) << 0660u << 0750u << 0640u << uint(Office) << "";
        QTest::newRow("a group's list, a private file") << uint(Clerk) << 02770u << uint(Member) << uint(Office)
                                                        << 0660u << 0750u << 0600u << uint(Office) << "file";
        QTest::newRow("a group's list, a file of another group")
            << uint(Clerk) << 02770u << uint(Member) << uint(Office) << 0660u << 0750u << 0640u << uint(ClerksOwnGroup)
            << "file";
        QTest::newRow("a group's list, a file in a private folder")
            << uint(Clerk) << 02770u << uint(Member) << uint(Office) << 0660u << 0700u << 0644u << uint(Office)
            << "folder";
        QTest::newRow("a group's list, a file for everybody") << uint(Clerk) << 02770u << uint(Member) << uint(Office)
                                                              << 0660u << 0711u << 0604u << uint(ClerksOwnGroup) << "";
        // A list of the clerk's own that its mode lets the group write, in the clerk's own folder.
        QTest::newRow("the clerk's list the group may write, a private file")
            << uint(Clerk) << 0700u << uint(Clerk) << uint(Office) << 0660u << 0750u << 0600u << uint(Office) << "file";
        // A sticky folder everybody may write (as /tmp): nobody else may put anything at the list's name.
        QTest::newRow("the clerk's list in a sticky folder, a private file")
            << 0u << 01777u << uint(Clerk) << uint(Office) << 0600u << 0700u << 0600u << uint(Office) << "";
        // Another user's folder: its owner may put anything at the list's name.
        QTest::newRow("a list in the member's folder, a private file")
            << uint(Member) << 0755u << uint(Clerk) << uint(Office) << 0600u << 0750u << 0600u << uint(Office)
            << "file";
    }

    void place() {
        QFETCH(uint, listFolderOwner);
        QFETCH(uint, listFolderMode);
        QFETCH(uint, listOwner);
        QFETCH(uint, listGroup);
        QFETCH(uint, listMode);
        QFETCH(uint, namedFolderMode);
        QFETCH(uint, namedMode);
        QFETCH(uint, namedGroup);
        QFETCH(QString, refused);
        if (!asSuperuser() &&
            (listFolderOwner != clerk() || listOwner != clerk() || listGroup != office() || namedGroup != office()))
            QSKIP("giving a file to another user or group needs the superuser");
        make(u"list"_s, listFolderOwner, office(), listFolderMode, true);
        const QString list = make(u"list/UnionSetFileList.SFL"_s, listOwner, listGroup, listMode, false);
        const QString folder = make(u"files"_s, clerk(), office(), namedFolderMode, true);
        const QString named = make(u"files/secret.DLF"_s, clerk(), namedGroup, namedMode, false);
        const QString expected = refused == u"file"_s ? named : refused == u"folder"_s ? folder : QString();
        QCOMPARE(placeAsClerk(list, named), expected);
    }

    // The group's list (the member's as the superuser, else the clerk's own, which the group may write all the same)
    // in a folder the group may write, and the clerk's private file beside it: the list's path and the file's.
    std::pair<QString, QString> groupListAndSecret() {
        make(u"list"_s, clerk(), office(), 02770, true);
        const QString list =
            make(u"list/UnionSetFileList.SFL"_s, asSuperuser() ? Member : clerk(), office(), 0660, false);
        make(u"files"_s, clerk(), office(), 0750, true);
        return {list, make(u"files/secret.DLF"_s, clerk(), office(), 0600, false)};
    }

    // A link the group may read that leads to a private file is judged by the file: what would be read, where the
    // program's reads follow the link. A name that leads nowhere is no place refused (its read says what is missing).
    void linksAndMissingNames() {
        const auto [list, secret] = groupListAndSecret();
        const QString link = case_ + u"/files/shown.DLF"_s;
        QVERIFY(::symlink("secret.DLF", bytesOf(link).constData()) == 0);
        QCOMPARE(placeAsClerk(list, link), secret);
        const QString absolute = case_ + u"/files/absolute.DLF"_s;
        QVERIFY(::symlink(bytesOf(secret).constData(), bytesOf(absolute).constData()) == 0);
        QCOMPARE(placeAsClerk(list, absolute), secret);
        QCOMPARE(placeAsClerk(list, case_ + u"/files/missing.DLF"_s), QString());
    }

    // A link that the program's reads do not follow (the member's, in a folder the group may write) is no place
    // refused: its read refuses the link by its name, and reads nothing through it.
    void linkNotFollowed() {
        if (!asSuperuser())
            QSKIP("giving a link to the member needs the superuser");
        const auto [list, secret] = groupListAndSecret();
        const QString memberLink = case_ + u"/list/orders.DLF"_s;
        QVERIFY(::symlink(bytesOf(secret).constData(), bytesOf(memberLink).constData()) == 0);
        QVERIFY(::lchown(bytesOf(memberLink).constData(), Member, office()) == 0);
        QCOMPARE(placeAsClerk(list, memberLink), QString());
    }
};

QTEST_GUILESS_MAIN(TestFsNamedByOthers)
#include "test_fs_named_by_others.moc"

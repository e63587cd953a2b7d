// The rules that the nightly script takes from the program through its helper command: the names a file is filed
// under (the program's numbered names, cut to fit a folder entry, a unique one where all are taken), the move that
// gives one, how a name is shown (a Shift-JIS one marked), the walk that says whom a folder is trusted with, the
// making of a missing folder only where that walk trusts the folder it is made in, the night's texts and what the
// batch run's end means (its status, and the account it kept of its slips), the crontab lines that run the night (for
// the upgrade's hold); and the helper's command line, the script's way in.
#include "nightly/filing.h"
#include "nightly/folder_trust.h"
#include "nightly/night_hold.h"
#include "nightly/night_texts.h"
#include "nightly/shown_name.h"
#include "platform/fs/file_move.h"
#include "platform/fs/names.h"
#include "platform/fs/system_fault.h"
#include "platform/text/escape.h"
#include "support/fail_sync.h"
#include "support/test_support.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using nightly::FilingNames;
using nightly::TrustRule;

Q_DECLARE_METATYPE(nightly::FilingNames)
Q_DECLARE_METATYPE(nightly::TrustRule)

namespace {

// Another user, for the cases that need the superuser.
constexpr uid_t OtherUser = 4261;

// A file (or a folder, for a name that ends in "/") in `folder`, made by its bytes.
bool make(const QByteArray& folder, const QByteArray& name) {
    if (name.endsWith('/'))
        return ::mkdir((folder + '/' + name.chopped(1)).constData(), 0700) == 0;
    const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return fd >= 0 && ::close(fd) == 0;
}

// A why as the tables give it, with none (nobody may change the folder) as a word of its own, so that a failure shows
// both sides.
QString saidWhy(const std::optional<QString>& why) {
    return why ? *why : u"(none)"_s;
}
QString saidWhy(const QString& tableWhy) {
    return tableWhy.isEmpty() ? u"(none)"_s : tableWhy;
}

bool exists(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// The names in a folder, by their bytes.
QList<QByteArray> namesIn(const QByteArray& folder) {
    QList<QByteArray> names;
    QDir dir(QFile::decodeName(folder));
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names << QFile::encodeName(name);
    std::sort(names.begin(), names.end());
    return names;
}

struct Ran {
    int status = -1;
    QByteArray output;
};

// The helper run with the arguments as the system's bytes, which need not be UTF-8 (Qt would pass them as text): each
// through the environment, which the child inherits as it is, and a shell.
Ran helper(const QList<QByteArray>& arguments) {
    QString command = QStringLiteral("exec \"$0\"");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        qputenv("NIGHTLY_ARGUMENT_" + QByteArray::number(i), arguments[i]);
        command += QStringLiteral(" \"$NIGHTLY_ARGUMENT_%1\"").arg(i);
    }
    QProcess process;
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), command, QStringLiteral(QUILLORY_BUILD_DIR "/quillory-nightly-helper")});
    Ran ran;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit) {
        ran.status = process.exitCode();
        ran.output = process.readAllStandardOutput();
    }
    for (qsizetype i = 0; i < arguments.size(); ++i)
        qunsetenv("NIGHTLY_ARGUMENT_" + QByteArray::number(i));
    return ran;
}

} // namespace

class TestNightlyRules : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    int cases_ = 0;

    // A fresh folder of the runner's own for a case.
    QByteArray caseFolder() {
        const QByteArray folder = QFile::encodeName(root_.path()) + "/case" + QByteArray::number(++cases_);
        return ::mkdir(folder.constData(), 0700) == 0 ? folder : QByteArray();
    }

private slots:
    void initTestCase() { QVERIFY(root_.isValid()); }

    void filingNames_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("n");
        QTest::addColumn<QByteArray>("filed");
        // Where the program's own name fits, it is the one.
        QTest::newRow("own name") << QByteArray("orders.csv") << 0 << QByteArray("orders.csv");
        QTest::newRow("numbered") << QByteArray("orders.csv") << 1 << QByteArray("orders.1.csv");
        QTest::newRow("the last number") << QByteArray("orders.csv") << 9999 << QByteArray("orders.9999.csv");
        QTest::newRow("no ending") << QByteArray("ORDERS") << 2 << QByteArray("ORDERS.2");
        QTest::newRow("a dot that begins it") << QByteArray(".profile") << 1 << QByteArray(".profile.1");
        QTest::newRow("two endings") << QByteArray("archive.tar.gz") << 3 << QByteArray("archive.tar.3.gz");
        QTest::newRow("a last dot") << QByteArray("x.") << 1 << QByteArray("x.1.");
        QTest::newRow("250 bytes fit every number")
            << QByteArray("x").repeated(246) + ".csv" << 9999 << QByteArray("x").repeated(246) + ".9999.csv";
        // Longer than a folder entry may be: cut before the number, the ending kept.
        QTest::newRow("255 bytes") << QByteArray("x").repeated(251) + ".csv" << 1
                                   << QByteArray("x").repeated(249) + ".1.csv";
        QTest::newRow("255 bytes, number 9999")
            << QByteArray("x").repeated(251) + ".csv" << 9999 << QByteArray("x").repeated(246) + ".9999.csv";
        QTest::newRow("cut at a whole character")
            << "a" + QByteArray("伝").repeated(83) + "b.csv" << 1 << "a" + QByteArray("伝").repeated(82) + ".1.csv";
        QTest::newRow("cut at a whole character of four bytes")
            << "b" + QByteArray("\xf0\x9f\x93\x84").repeated(62) + ".csv" << 10
            << "b" + QByteArray("\xf0\x9f\x93\x84").repeated(61) + ".10.csv";
        QTest::newRow("bytes that are no UTF-8, one by one")
            << QByteArray("\xff").repeated(251) + ".csv" << 1 << QByteArray("\xff").repeated(249) + ".1.csv";
        // An ending that leaves no room before it: the name is cut at its end, the number after it.
        QTest::newRow("an ending of 253 bytes")
            << "a." + QByteArray("e").repeated(253) << 1 << "a." + QByteArray("e").repeated(251) + ".1";
    }

    // The n-th name that filing tries: the program's own where it fits (fs::freeNameCandidate), else cut to fit a
    // folder entry, never in the middle of a character.
    void filingNames() {
        QFETCH(QByteArray, name);
        QFETCH(int, n);
        QFETCH(QByteArray, filed);
        QCOMPARE(nightly::filingName(name, n), filed);
        QVERIFY(filed.size() <= NAME_MAX);
        const QByteArray programs = platform::fs::freeNameCandidate(name, n);
        if (programs.size() <= NAME_MAX)
            QCOMPARE(filed, programs);
    }

    void uniqueNames_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("unique");
        QTest::newRow("orders.csv") << QByteArray("orders.csv") << QByteArray("orders.00000000deadbeef.csv");
        QTest::newRow("no ending") << QByteArray("ORDERS") << QByteArray("ORDERS.00000000deadbeef");
        QTest::newRow("255 bytes") << QByteArray("x").repeated(251) + ".csv"
                                   << QByteArray("x").repeated(234) + ".00000000deadbeef.csv";
    }

    // Where every numbered name is taken: the token where the number goes, cut to fit.
    void uniqueNames() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, unique);
        QCOMPARE(nightly::uniqueFilingName(name, 0xdeadbeefULL), unique);
        QVERIFY(unique.size() <= NAME_MAX);
    }

    void filing_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QList<QByteArray>>("taken"); // in the destination before the move
        QTest::addColumn<FilingNames>("names");
        QTest::addColumn<QString>("placed"); // a pattern of the name taken; empty: not moved
        const QByteArray name254 = QByteArray("x").repeated(250) + ".csv";
        QTest::newRow("free") << QByteArray("a.csv") << QList<QByteArray>{} << FilingNames::Numbered << u"a\\.csv"_s;
        QTest::newRow("taken twice") << QByteArray("a.csv") << QList<QByteArray>{"a.csv", "a.1.csv"}
                                     << FilingNames::Numbered << u"a\\.2\\.csv"_s;
        QTest::newRow("a folder at the name")
            << QByteArray("a.csv") << QList<QByteArray>{"a.csv/"} << FilingNames::Numbered << u"a\\.1\\.csv"_s;
        // 254 bytes take no number within a folder entry: the program's names end with the name itself.
        QTest::newRow("254 bytes taken: no numbered name")
            << name254 << QList<QByteArray>{name254} << FilingNames::Numbered << QString();
        QTest::newRow("254 bytes taken: a shorter name, always")
            << name254 << QList<QByteArray>{name254} << FilingNames::Always << u"x{249}\\.1\\.csv"_s;
        QTest::newRow("254 bytes taken, and the shorter one")
            << name254 << QList<QByteArray>{name254, QByteArray("x").repeated(249) + ".1.csv"} << FilingNames::Always
            << u"x{249}\\.2\\.csv"_s;
        QList<QByteArray> every{"orders.csv"};
        for (int n = 1; n < platform::fs::MostFreeNames; ++n)
            every << "orders." + QByteArray::number(n) + ".csv";
        QTest::newRow("every numbered name taken")
            << QByteArray("orders.csv") << every << FilingNames::Numbered << QString();
        QTest::newRow("every numbered name taken: a unique one, always")
            << QByteArray("orders.csv") << every << FilingNames::Always << u"orders\\.[0-9a-f]{16}\\.csv"_s;
    }

    // An entry filed into a folder takes the first free name its rule allows, never replacing what stands there;
    // both folders are synced.
    void filing() {
        QFETCH(QByteArray, name);
        QFETCH(QList<QByteArray>, taken);
        QFETCH(FilingNames, names);
        QFETCH(QString, placed);
        const QByteArray folder = caseFolder();
        const QByteArray from = folder + "/from";
        const QByteArray to = folder + "/to";
        QVERIFY(make(folder, "from/") && make(folder, "to/"));
        QVERIFY(make(from, name));
        for (const QByteArray& before : taken)
            QVERIFY(make(to, before));

        const platform::fs::Result<nightly::FiledEntry> result = nightly::fileEntry(from, name, to, names);
        QList<QByteArray> expected = taken;
        for (QByteArray& before : expected) {
            if (before.endsWith('/'))
                before.chop(1);
        }
        if (placed.isEmpty()) {
            QVERIFY(!result);
            QCOMPARE(result.fault().error, EEXIST);
            QCOMPARE(result.fault().path, QFile::decodeName(from + '/' + name));
            QVERIFY(exists(from + '/' + name));
        } else {
            QVERIFY(result);
            QVERIFY(!result.value().unsynced);
            const QByteArray filed = result.value().placed;
            const QRegularExpression pattern(QRegularExpression::anchoredPattern(placed));
            QVERIFY2(pattern.match(QString::fromLatin1(filed)).hasMatch(), filed.constData());
            QVERIFY(!expected.contains(filed));
            expected << filed;
            QVERIFY(!exists(from + '/' + name));
        }
        std::sort(expected.begin(), expected.end());
        QCOMPARE(namesIn(to), expected);
    }

    // Whatever stands at the name is moved as itself: a link is not followed, a folder goes whole.
    void filingMovesTheEntryItself() {
        const QByteArray folder = caseFolder();
        QVERIFY(make(folder, "from/") && make(folder, "to/") && make(folder, "target.csv"));
        QVERIFY(::symlink((folder + "/target.csv").constData(), (folder + "/from/link.csv").constData()) == 0);
        QVERIFY(make(folder + "/from", "inner/") && make(folder + "/from/inner", "x"));
        const auto link = nightly::fileEntry(folder + "/from", "link.csv", folder + "/to", FilingNames::Numbered);
        QVERIFY(link && !link.value().unsynced);
        QCOMPARE(link.value().placed, QByteArray("link.csv"));
        QCOMPARE(QFileInfo(QFile::decodeName(folder + "/to/link.csv")).symLinkTarget(),
                 QFile::decodeName(folder + "/target.csv"));
        QVERIFY(exists(folder + "/target.csv"));
        const auto inner = nightly::fileEntry(folder + "/from", "inner", folder + "/to", FilingNames::Numbered);
        QVERIFY(inner && !inner.value().unsynced);
        QVERIFY(exists(folder + "/to/inner/x"));
        QCOMPARE(namesIn(folder + "/from"), QList<QByteArray>{});
    }

    // What cannot be moved is said: nothing at the name, a destination that is missing.
    void filingThatCannotMove() {
        const QByteArray folder = caseFolder();
        QVERIFY(make(folder, "from/") && make(folder, "to/") && make(folder + "/from", "a.csv"));
        const auto gone = nightly::fileEntry(folder + "/from", "gone.csv", folder + "/to", FilingNames::Always);
        QVERIFY(!gone);
        QCOMPARE(gone.fault().error, ENOENT);
        QCOMPARE(gone.fault().path, QFile::decodeName(folder + "/from/gone.csv"));
        const auto none = nightly::fileEntry(folder + "/from", "a.csv", folder + "/none", FilingNames::Always);
        QVERIFY(!none);
        QCOMPARE(none.fault().error, ENOENT);
        QCOMPARE(none.fault().path, QFile::decodeName(folder + "/none"));
        const auto up = nightly::fileEntry(folder + "/from", "../a.csv", folder + "/to", FilingNames::Always);
        QVERIFY(!up);
        QCOMPARE(up.fault().error, EINVAL);
        QVERIFY(exists(folder + "/from/a.csv"));
        QCOMPARE(namesIn(folder + "/to"), QList<QByteArray>{});
    }

    void filingNotSynced_data() {
        QTest::addColumn<QByteArray>("failing"); // the folder whose sync fails
        QTest::newRow("destination") << QByteArray("/to$");
        QTest::newRow("source") << QByteArray("/from$");
    }

    // A rename whose folder cannot be synced is done but may not survive a power cut: said as such.
    void filingNotSynced() {
        QFETCH(QByteArray, failing);
        const QByteArray folder = caseFolder();
        QVERIFY(make(folder, "from/") && make(folder, "to/") && make(folder + "/from", "a.csv"));
        testsupport::FailingSync sync(failing);
        const auto filed = nightly::fileEntry(folder + "/from", "a.csv", folder + "/to", FilingNames::Always);
        QVERIFY(sync.failed() > 0);
        QVERIFY(filed);
        QVERIFY(filed.value().unsynced);
        QCOMPARE(filed.value().unsynced->error, EIO);
        QVERIFY(filed.value().unsynced->path.endsWith(QString::fromLatin1(failing.chopped(1))));
        QCOMPARE(filed.value().placed, QByteArray("a.csv"));
        QVERIFY(exists(folder + "/to/a.csv"));
    }

    void shownNames_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("受注 2026.csv") << u"受注 2026.csv"_s;
        QTest::newRow("zero width space") << QByteArray("orders\xe2\x80\x8b.csv") << u"orders\\u200b.csv"_s;
        QTest::newRow("byte order mark inside") << QByteArray("orders\xef\xbb\xbf.csv") << u"orders\\ufeff.csv"_s;
        QTest::newRow("line break, escape") << QByteArray("a\nb\x1b[2J.csv") << u"a\\nb\\x1b[2J.csv"_s;
        QTest::newRow("right-to-left override") << QByteArray("rlo-\xe2\x80\xae"
                                                              "vsc.exe")
                                                << u"rlo-\\u202evsc.exe"_s;
        QTest::newRow("a byte that is no UTF-8") << QByteArray("raw-\xff.csv") << u"raw-\\xff.csv"_s;
        // A Shift-JIS name reads as the program reads it (no UTF-8 name of that text stands beside it), marked.
        QTest::newRow("Shift-JIS") << QByteArray("/nonexistent-folder/\x93\x60\x95\x5b.csv")
                                   << u"/nonexistent-folder/伝票.csv（Shift-JIS）"_s;
        QTest::newRow("UTF-8 of the same characters")
            << u"/nonexistent-folder/伝票.csv"_s.toUtf8() << u"/nonexistent-folder/伝票.csv"_s;
        QTest::newRow("word joiner, soft hyphen") << QByteArray("a\xe2\x81\xa0"
                                                                "b\xc2\xad.csv")
                                                  << u"a\\u2060b\\u00ad.csv"_s;
        QTest::newRow("language tag") << QByteArray("a\xf3\xa0\x80\x81.csv") << u"a\\U000e0001.csv"_s;
    }

    // A name as the program shows it: decoded as its names are, escaped as its lines are.
    void shownNames() {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        QCOMPARE(nightly::shownName(name), shown);
    }

    // A path the program shows without its bytes at hand (a message of the batch run naming its data file) is looked
    // up as the program opens it: a component held in Shift-JIS is marked, one held in UTF-8 is not.
    void pathShownAsTheSystemHoldsIt() {
        const QByteArray folder = caseFolder();
        QVERIFY(make(folder, "sjis/") && make(folder, "utf8/"));
        QVERIFY(make(folder + "/sjis", "\x93\x60\x95\x5b.csv"));
        QVERIFY(make(folder + "/utf8", u"伝票.csv"_s.toUtf8()));
        const QString sjis = platform::fs::decodeName(folder + "/sjis/\x93\x60\x95\x5b.csv");
        const QString utf8 = platform::fs::decodeName(folder + "/utf8/" + u"伝票.csv"_s.toUtf8());
        QCOMPARE(sjis.section(u'/', -1), u"伝票.csv"_s);
        QCOMPARE(utf8.section(u'/', -1), u"伝票.csv"_s);
        const QString base = nightly::shownName(folder);
        QCOMPARE(platform::text::escapeControls(sjis), base + u"/sjis/伝票.csv（Shift-JIS）"_s);
        QCOMPARE(platform::text::escapeControls(utf8), base + u"/utf8/伝票.csv"_s);
        QCOMPARE(nightly::shownName(folder + "/sjis/\x93\x60\x95\x5b.csv"), base + u"/sjis/伝票.csv（Shift-JIS）"_s);
        // Text that is no absolute path is no name looked up.
        QCOMPARE(platform::text::escapeControls(u"伝票.csv"_s), u"伝票.csv"_s);
    }

    void trust_data() {
        QTest::addColumn<QByteArray>("parentName");
        QTest::addColumn<int>("parentMode");
        QTest::addColumn<uint>("parentOwner"); // 0: the runner
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<uint>("folderOwner");
        QTest::addColumn<TrustRule>("rule");
        QTest::addColumn<QString>("why"); // %1 the parent, %2 the folder, as shown
        const QByteArray p("parent");
        QTest::newRow("own: the runner's alone") << p << 0755 << 0u << 0700 << 0u << TrustRule::Own << QString();
        QTest::newRow("own: the group may write it")
            << p << 0755 << 0u << 0770 << 0u << TrustRule::Own << u"はほかのユーザーが書き込めます（モード 770）"_s;
        QTest::newRow("own: sticky, everybody may write it")
            << p << 0755 << 0u << 01777 << 0u << TrustRule::Own << u"はほかのユーザーが書き込めます（モード 1777）"_s;
        QTest::newRow("own: in a folder everybody may rename in")
            << p << 0777 << 0u << 0700 << 0u << TrustRule::Own
            << u"は %1 の中にあり、%1 ではほかのユーザーが名前を変えられます（モード 777）"_s;
        QTest::newRow("own: in a group-shared folder")
            << p << 02775 << 0u << 0700 << 0u << TrustRule::Own
            << u"は %1 の中にあり、%1 ではほかのユーザーが名前を変えられます（モード 2775）"_s;
        QTest::newRow("own: in a sticky folder") << p << 01777 << 0u << 0700 << 0u << TrustRule::Own << QString();
        QTest::newRow("own: another user's") << p << 0755 << 0u << 0700 << uint(OtherUser) << TrustRule::Own
                                             << u"はあなたのものではなく、ユーザー 4261 のものです"_s;
        QTest::newRow("own: in another user's folder") << p << 0755 << uint(OtherUser) << 0700 << 0u << TrustRule::Own
                                                       << u"は %1 の中にあり、%1 はユーザー 4261 のものです"_s;
        QTest::newRow("own: a line break on the way, shown")
            << QByteArray("a\nb") << 0777 << 0u << 0700 << 0u << TrustRule::Own
            << u"は %1 の中にあり、%1 ではほかのユーザーが名前を変えられます（モード 777）"_s;
        QTest::newRow("way: the folder others may write to")
            << p << 0755 << 0u << 02775 << 0u << TrustRule::Way
            << u"は %2 の中にあり、%2 ではほかのユーザーが名前を変えられます（モード 2775）"_s;
        QTest::newRow("way: a sticky folder") << p << 0755 << 0u << 01777 << 0u << TrustRule::Way << QString();
        QTest::newRow("way: another user's folder, sticky")
            << p << 0755 << 0u << 01777 << uint(OtherUser) << TrustRule::Way
            << u"は %2 の中にあり、%2 はユーザー 4261 のものです"_s;
        QTest::newRow("way: in a folder everybody may rename in")
            << p << 0777 << 0u << 0755 << 0u << TrustRule::Way
            << u"は %1 の中にあり、%1 ではほかのユーザーが名前を変えられます（モード 777）"_s;
    }

    // Whom a folder is trusted with, by the program's walk, and why not in words that name the place.
    void trust() {
        QFETCH(QByteArray, parentName);
        QFETCH(int, parentMode);
        QFETCH(uint, parentOwner);
        QFETCH(int, folderMode);
        QFETCH(uint, folderOwner);
        QFETCH(TrustRule, rule);
        QFETCH(QString, why);
        if ((parentOwner != 0 || folderOwner != 0) && ::geteuid() != 0)
            QSKIP("another user's folder needs the superuser");
        const QByteArray parent = caseFolder() + '/' + parentName;
        const QByteArray folder = parent + "/folder";
        QVERIFY(::mkdir(parent.constData(), 0700) == 0 && ::mkdir(folder.constData(), 0700) == 0);
        QVERIFY(::chmod(folder.constData(), mode_t(folderMode)) == 0);
        QVERIFY(::chmod(parent.constData(), mode_t(parentMode)) == 0);
        if (folderOwner != 0)
            QVERIFY(::chown(folder.constData(), folderOwner, gid_t(-1)) == 0);
        if (parentOwner != 0)
            QVERIFY(::chown(parent.constData(), parentOwner, gid_t(-1)) == 0);
        QCOMPARE(saidWhy(nightly::whyOthersMayChange(folder, rule)),
                 saidWhy(QString(why)
                             .replace(u"%1"_s, nightly::shownName(parent))
                             .replace(u"%2"_s, nightly::shownName(folder))));
    }

    // What the walk cannot look at is no folder that nobody else may change: a check that cannot run refuses.
    void trustOfWhatIsNoFolder() {
        const QByteArray folder = caseFolder();
        QCOMPARE(saidWhy(nightly::whyOthersMayChange(folder + "/none\x1b", TrustRule::Own)),
                 u"を調べられません（"_s + nightly::shownName(folder) + u"/none\\x1b）"_s);
        QCOMPARE(saidWhy(nightly::whyOthersMayChange(folder + "/none", TrustRule::Way)),
                 u"を調べられません（"_s + nightly::shownName(folder) + u"/none）"_s);
        QVERIFY(make(folder, "file"));
        QCOMPARE(saidWhy(nightly::whyOthersMayChange(folder + "/file", TrustRule::Own)), u"はフォルダではありません"_s);
        QVERIFY(nightly::whyOthersMayChange(folder + "/file", TrustRule::Way));
        QVERIFY(make(folder, "real/"));
        QVERIFY(::symlink("real", (folder + "/link").constData()) == 0);
        QCOMPARE(saidWhy(nightly::whyOthersMayChange(folder + "/link", TrustRule::Own)), u"はシンボリックリンクです"_s);
    }

    // A link of another user's on the way may lead anywhere: the folder behind it is not trusted.
    void trustBehindAnotherUsersLink() {
        if (::geteuid() != 0)
            QSKIP("another user's link needs the superuser");
        const QByteArray folder = caseFolder();
        QVERIFY(::mkdir((folder + "/shared").constData(), 0700) == 0 &&
                ::chmod((folder + "/shared").constData(), 01777) == 0);
        QVERIFY(make(folder, "real/") && make(folder + "/real", "own/"));
        const QByteArray link = folder + "/shared/way";
        QVERIFY(::symlink((folder + "/real").constData(), link.constData()) == 0);
        QVERIFY(::lchown(link.constData(), OtherUser, gid_t(-1)) == 0);
        QCOMPARE(saidWhy(nightly::whyOthersMayChange(link + "/own", TrustRule::Own)),
                 u"はシンボリックリンク "_s + nightly::shownName(link) +
                     u" の先にあり、そのリンクはユーザー 4261 のものです"_s);
    }

    void madeOwnFolder_data() {
        QTest::addColumn<int>("holderMode");   // the folder it is to be made in
        QTest::addColumn<uint>("holderOwner"); // 0: the runner
        QTest::addColumn<QByteArray>("path");  // below the holder
        QTest::addColumn<QString>("why");      // %1 the holder, as shown; empty: made
        QTest::newRow("in a folder of the runner's alone") << 0755 << 0u << QByteArray("done") << QString();
        QTest::newRow("two folders deep") << 0700 << 0u << QByteArray("nightly/done") << QString();
        QTest::newRow("in a folder the group may write")
            << 02775 << 0u << QByteArray("done")
            << u"は %1 の中にあり、%1 ではほかのユーザーが名前を変えられます（モード 2775）"_s;
        QTest::newRow("two deep in a folder everybody may write")
            << 0777 << 0u << QByteArray("nightly/done")
            << u"は %1 の中にあり、%1 ではほかのユーザーが名前を変えられます（モード 777）"_s;
        QTest::newRow("in another user's folder")
            << 0755 << uint(OtherUser) << QByteArray("done") << u"は %1 の中にあり、%1 はユーザー 4261 のものです"_s;
    }

    // One of the script's own folders is made only where the folder it is made in is the runner's and nobody else may
    // change the way to it: there each missing folder is made the runner's alone and synced into its holder; anywhere
    // else nothing is made, and the why names the holder.
    void madeOwnFolder() {
        QFETCH(int, holderMode);
        QFETCH(uint, holderOwner);
        QFETCH(QByteArray, path);
        QFETCH(QString, why);
        if (holderOwner != 0 && ::geteuid() != 0)
            QSKIP("another user's folder needs the superuser");
        const QByteArray holder = caseFolder() + "/holder";
        QVERIFY(::mkdir(holder.constData(), 0700) == 0 && ::chmod(holder.constData(), mode_t(holderMode)) == 0);
        if (holderOwner != 0)
            QVERIFY(::chown(holder.constData(), holderOwner, gid_t(-1)) == 0);
        const mode_t mask = ::umask(022);
        const std::optional<QString> said = nightly::madeOwnFolder(holder + '/' + path);
        ::umask(mask);
        QCOMPARE(saidWhy(said), saidWhy(QString(why).replace(u"%1"_s, nightly::shownName(holder))));
        if (!why.isEmpty()) {
            QCOMPARE(namesIn(holder), QList<QByteArray>{});
            return;
        }
        QByteArray made = holder;
        for (const QByteArray& part : path.split('/')) {
            made += '/' + part;
            struct stat st;
            QVERIFY(::lstat(made.constData(), &st) == 0);
            QVERIFY(S_ISDIR(st.st_mode));
            QCOMPARE(st.st_uid, ::geteuid());
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
        }
        // Made once, it is there the next night, as it was.
        QCOMPARE(saidWhy(nightly::madeOwnFolder(holder + '/' + path)), saidWhy(QString()));
    }

    // Each folder made is synced into its holder before the next is made in it; a failed sync is a folder not made.
    void madeOwnFolderSynced() {
        const QByteArray folder = caseFolder();
        {
            testsupport::FailingSync sync(folder + "$");
            QCOMPARE(saidWhy(nightly::madeOwnFolder(folder + "/nightly/done")),
                     u"を作れません: "_s + nightly::shownName(folder + "/nightly") + u"（"_s +
                         platform::fs::systemFaultText(EIO) + u"）"_s);
            QVERIFY(sync.failed() > 0);
        }
        QVERIFY(!exists(folder + "/nightly/done"));
        QVERIFY(make(folder, "file"));
        QVERIFY(saidWhy(nightly::madeOwnFolder(folder + "/file/done")).startsWith(u"を調べられません（"_s));
        QCOMPARE(saidWhy(nightly::madeOwnFolder(folder + "/file")), u"はフォルダではありません"_s);
    }

    void statusMeanings_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer"); // the helper's line; HOME: the program folder as shown
        QTest::newRow("0") << 0 << u"done 0 log 印刷しました"_s.toUtf8();
        QTest::newRow("1") << 1 << u"failed 0 tell 全部は印刷していません"_s.toUtf8();
        QTest::newRow("2")
            << 2 << u"drop 2 tell 印刷していません。quillory がコマンドラインを受け付けませんでした"_s.toUtf8();
        // Nobody holds the lock of a program folder that has none: who ran is not known, and is not guessed.
        QTest::newRow("3")
            << 3
            << u"drop 3 tell 印刷していません。HOME は別のプログラムがロックしています（ロックしているプ"
               u"ロセスは分かりません（このユーザーに見えるプロセスの中にありません））。そのプログラムが"
               u"終われば、夜間の印刷が次の実行で印刷します（手で印刷すると、二度印刷することになります）"_s.toUtf8();
        QTest::newRow("killed")
            << 137
            << u"failed 0 tell quillory がステータス 137 で終わりました。一部を印刷したかもしれません"_s.toUtf8();
    }

    // What a batch run's status means to the night where the run kept no account is the program's to say: where the
    // file goes, whether the night goes on, whether a person is told, and the words.
    void statusMeanings() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        const QByteArray home = caseFolder() + "/\x93\x60\x95\x5b\xe2\x81\xa0";
        qputenv("QUILLORY_HOME", home);
        const Ran ran = helper({"status", QByteArray::number(status)});
        qunsetenv("QUILLORY_HOME");
        QCOMPARE(ran.status, 0);
        QCOMPARE(ran.output, answer.replace("HOME", nightly::shownName(home).toUtf8()) + '\n');
    }

    void statusFromTheAccount_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("account"); // what the batch run wrote into its account
        QTest::addColumn<QString>("answer");     // the helper's lines
        const QByteArray file = "quillory-account 1\nfile /n/printing/20260101-220000-1/orders.csv\ncounted 3\n";
        const QByteArray printed = "slip 1 printing 100001\nslip 1 printed 100001\nslip 2 printing 100002\n"
                                   "slip 2 printed 100002\nslip 3 printing 100003\nslip 3 printed 100003\n";
        const QByteArray twoPrinted = "slip 1 printing 100001\nslip 1 printed 100001\nslip 2 printing 100002\n"
                                      "slip 2 printed 100002\n";
        QTest::newRow("every slip printed") << 0 << file + printed + "end 0\n" << u"done 0 log 印刷しました\n"_s;
        // Status 1 for something besides the slips: the file is printed, and that is said in a line of its own.
        QTest::newRow("the run's layout not kept")
            << 1 << file + printed + "not-done run-layout-unsaved\nend 1\n"
            << u"done 0 tell "
               u"印刷しました\n伝票はすべて印刷しました。ただし、この実行のデータレイアウトを DefData.Lay に"
               u"保存できませんでした（quillory の行を見てください）\n"_s;
        QTest::newRow("the run's slip kind not kept")
            << 1 << file + printed + "not-done run-kind-unsaved\nend 1\n"
            << u"done 0 tell "
               u"印刷しました\n伝票はすべて印刷しました。ただし、この実行の伝票種類を Common.VKT に"
               u"保存できませんでした（quillory の行を見てください）\n"_s;
        QTest::newRow("a file of the program folder unread")
            << 1 << "quillory-account 1\nnot-done program-files-unread\n" + file.mid(19) + printed + "end 1\n"
            << u"done 0 tell 印刷しました\n伝票はすべて印刷しました。ただし、プログラムフォルダのファイル（Version.INI "
               u"など）を読めませんでした（quillory の行を見てください）\n"_s;
        QTest::newRow("status 1 with nothing said besides")
            << 1 << file + printed + "end 1\n"
            << u"done 0 tell 印刷しました\n伝票はすべて印刷しました。ただし、quillory はステータス 1 で終わりました"
               u"（quillory の行を見てください）\n"_s;
        QTest::newRow("a slip refused")
            << 1 << file + "slip 1 printed 100001\nslip 2 refused 100002\nslip 3 printed 100003\nend 1\n"
            << u"failed 0 tell 全部は印刷していません。印刷していない伝票: 2 件目の伝票（伝票番号 "
               u"100002）。印刷した伝票"
               u"は 2 件です\n"_s;
        QTest::newRow("a slip without its number, one not printed")
            << 1 << file + "slip 1 refused \nslip 2 not-printed 100002\nslip 3 printed 100003\nend 1\n"
            << u"failed 0 tell 全部は印刷していません。印刷していない伝票: 1 件目の伝票、2 件目の伝票（伝票番号 "
               u"100002）"
               u"（読み込みましたが、印刷できませんでした）。印刷した伝票は 1 件です\n"_s;
        // A slip whose print server did not answer may be on paper: named apart from those surely not printed, with
        // what to look at before printing it; a file whose only such slips are those is not said as not all printed.
        const QString mayHave =
            u"印刷されたかどうか分からない伝票: 2 件目の伝票（伝票番号 100002）（印刷サーバーが応答し"
            u"なかった伝票です。二度印刷しないよう、キューのジョブ（quillory の行がジョブ名を示しま"
            u"す）と印刷された用紙を確かめてから、印刷されていないものだけを印刷してください）"_s;
        QTest::newRow("a slip that may have printed, the slips after it not printed")
            << 1
            << file + "slip 1 printed 100001\nslip 2 printing 100002\nslip 2 may-have-printed 100002\n"
                      "slip 3 not-printed 100003\nend 1\n"
            << u"failed 0 tell 全部は印刷していません。印刷していない伝票: 3 件目の伝票（伝票番号 "
               u"100003）（読み込みましたが"
               u"、印刷できませんでした）。"_s +
                   mayHave + u"。印刷した伝票は 1 件です\n"_s;
        QTest::newRow("a slip that may have printed, the others printed")
            << 1 << file + "slip 1 printed 100001\nslip 2 may-have-printed 100002\nslip 3 printed 100003\nend 1\n"
            << u"failed 0 tell 全部を印刷したかどうか分かりません。"_s + mayHave + u"。印刷した伝票は 2 件です\n"_s;
        // Stopped after a slip that may have printed: the file is not put back to be printed again by the next night.
        QTest::newRow("stopped after a slip that may have printed")
            << 1 << file + "slip 1 may-have-printed 100001\nunread 2 stopped\nnot-done stopped 15\nend 1\n"
            << u"failed 0 tell 全部は印刷していません。"_s +
                   QString(mayHave).replace(u"2 件目の伝票（伝票番号 100002）"_s,
                                            u"1 件目の伝票（伝票番号 100001）"_s) +
                   u"。止められたため、2 "
                   u"件目の伝票から後は印刷していません。残りだけを印刷するには、ファイルをウィンドウで"
                   u"読み込み、1 件目の伝票（伝票番号 "
                   u"100001）の次の伝票を表示してから範囲印刷で最後までを印刷してください"
                   u"。理由: 終了の要求（シグナル 15）で止められました。印刷した伝票は 0 件です\n"_s;
        QTest::newRow("the file cut inside its last slip")
            << 1 << file + twoPrinted + "slip 3 cut 100003\nend 1\n"
            << u"failed 0 tell 全部は印刷していません。印刷していない伝票: 3 件目の伝票（伝票番号 100003）（ファイルが"
               u"この伝票の途中で終わっていて、その後は何も読み込んでいません）。印刷した伝票は 2 件です\n"_s;
        QTest::newRow("changed while its slips were read")
            << 1 << file + "slip 1 printed 100001\nunread 2 changed\nend 1\n"
            << u"failed 0 tell 全部は印刷していません。読み込む間にファイルが変更されたため、2 件目の伝票から後は読み"
               u"込んでいません。送り元からファイル全体を送り直してもらってください。残りだけを印刷するには、ファイルを"
               u"ウィンドウで読み込み、1 件目の伝票（伝票番号 100001）の次の伝票を表示してから範囲印刷で最後までを印刷"
               u"してください。印刷した伝票は 1 件です\n"_s;
        QTest::newRow("changed after its count, its last slip open")
            << 1 << file + printed + "unread 4 changed open\nend 1\n"
            << u"failed 0 tell 全部は印刷していません。読み込む間にファイルが変更されたため、4 件目の伝票から後は読み"
               u"込んでおらず、3 件目の伝票（伝票番号 "
               u"100003）は一部だけ印刷されたかもしれません。送り元からファイル全体"
               u"を送り直してもらってください。残りだけを印刷するには、ファイルをウィンドウで読み込み、3 "
               u"件目の伝票（伝票"
               u"番号 100003）を表示してから範囲印刷で最後までを印刷してください。印刷した伝票は 3 件です\n"_s;
        QTest::newRow("changed before any slip was read")
            << 1 << file + "unread 1 changed\nend 1\n"
            << u"failed 0 tell 全部は印刷していません。読み込む間にファイルが変更されたため、1 件目の伝票から後は読み"
               u"込んでいません。送り元からファイル全体を送り直してもらってください。ファイル全体を印刷してください。印"
               u"刷"
               u"した伝票は 0 件です\n"_s;
        QTest::newRow("stopped before it printed")
            << 1 << file + "unread 1 stopped\nnot-done stopped 15\nend 1\n"
            << u"drop 0 tell 印刷していません。印刷を始める前に止められました\n"_s;
        QTest::newRow("stopped in an open, ended where it stood")
            << 1 << QByteArray("quillory-account 1\nnot-done cut-short 15\nend 1\n")
            << u"drop 0 tell 印刷していません。印刷を始める前に止められました\n"_s;
        QTest::newRow("stopped while printing")
            << 1 << file + "slip 1 printed 100001\nunread 2 stopped\nnot-done stopped 15\nend 1\n"
            << u"failed 0 tell 全部は印刷していません。止められたため、2 件目の伝票から後は印刷していません。残りだけを"
               u"印刷するには、ファイルをウィンドウで読み込み、1 件目の伝票（伝票番号 "
               u"100001）の次の伝票を表示してから範"
               u"囲印刷で最後までを印刷してください。理由: 終了の要求（シグナル 15）で止められました。印刷した伝票は 1 "
               u"件"
               u"です\n"_s;
        QTest::newRow("killed while printing")
            << 137 << file + "slip 1 printed 100001\nslip 2 printing 100002\n"
            << u"failed 0 tell quillory がステータス 137 で、終わりまで行かずに終わりました。印刷していない伝票: 2 "
               u"件目の"
               u"伝票（伝票番号 100002）（印刷の途中で終わったため、一部だけ印刷されたかもしれません）。3 "
               u"件目の伝票から"
               u"後は印刷していません。残りだけを印刷するには、ファイルをウィンドウで読み込み、2 件目の伝票（伝票番号 "
               u"100002）を表示してから範囲印刷で最後までを印刷してください。印刷した伝票は 1 件です\n"_s;
        QTest::newRow("a line cut short by the run's end")
            << 137 << file + "slip 1 printed 100001\nslip 2 prin"
            << u"failed 0 tell quillory がステータス 137 で、終わりまで行かずに終わりました。2 "
               u"件目の伝票から後は印刷して"
               u"いません。残りだけを印刷するには、ファイルをウィンドウで読み込み、1 件目の伝票（伝票番号 "
               u"100001）の次の"
               u"伝票を表示してから範囲印刷で最後までを印刷してください。印刷した伝票は 1 件です\n"_s;
        QTest::newRow("the layout not found") << 1 << QByteArray("quillory-account 1\nnot-done layout-missing\nend 1\n")
                                              << u"failed 0 tell 全部は印刷していません。quillory "
                                                 u"はこのファイルを読み込む前に終わりました。理由: データレ"
                                                 u"イアウトファイルが見つかりませんでした。印刷した伝票は 0 件です\n"_s;
        QTest::newRow("the file not read")
            << 1 << QByteArray("quillory-account 1\nfile /n/orders.csv\nrefused\nend 1\n")
            << u"failed 0 tell 全部は印刷していません。quillory はこのファイルを読み込みませんでした（理由は quillory "
               u"の"
               u"行にあります）。印刷した伝票は 0 件です\n"_s;
        QTest::newRow("a line outside any slip")
            << 1 << file + printed + "record line 5\nend 1\n"
            << u"failed 0 tell 全部は印刷していません。どの伝票にも入らないため読み込まなかったもの: 5 "
               u"行目。印刷した伝票"
               u"は 3 件です\n"_s;
        // Sentences are no account: a run's lines, whatever they say, leave the status to say what it can.
        QTest::newRow("the run's sentences")
            << 1
            << u"quillory: error: データファイルが読み込み中に変更されました。2 件目の伝票から後は読み込みません。: "
               u"/n/orders.csv\n"_s.toUtf8()
            << u"failed 0 tell 全部は印刷していません\n"_s;
        QTest::newRow("nothing") << 1 << QByteArray() << u"failed 0 tell 全部は印刷していません\n"_s;
        QTest::newRow("a line of no known shape") << 1 << file + printed + "printed everything\nend 1\n"
                                                  << u"failed 0 tell 全部は印刷していません\n"_s;
    }

    // What a batch run's end means to the night comes from the account it kept of its slips, never from its
    // sentences: a file whose every slip printed is filed as printed, whatever else the run could not do (said in a
    // line of its own); one that lacks a slip names it, and where what was not read begins and how to print only the
    // rest. An account the helper cannot read is a check that cannot run.
    void statusFromTheAccount() {
        QFETCH(int, status);
        QFETCH(QByteArray, account);
        QFETCH(QString, answer);
        const QByteArray path = caseFolder() + "/account";
        QVERIFY(testsupport::writeRaw(path, account));
        const Ran ran = helper({"status", QByteArray::number(status), path});
        QCOMPARE(ran.status, 0);
        QCOMPARE(QString::fromUtf8(ran.output), answer);
        QCOMPARE(helper({"status", QByteArray::number(status), path + ".missing"}).status, 1);
    }

    // Each line of the night comes whole from the table, its names shown as the program shows them, on one line.
    void nightTexts() {
        const Ran filed =
            helper({"text", "filed", "a\nb\xe2\x80\x8c.csv", u"印刷しました"_s.toUtf8(), "/x/\x93\x60.csv"});
        QCOMPARE(filed.status, 0);
        QCOMPARE(filed.output, u"a\\nb\\u200c.csv: 印刷しました。今は /x/伝.csv（Shift-JIS） にあります\n"_s.toUtf8());
        const Ran ended = helper({"text", "ended", "1", "/d", "2", "/f", "3", "/r", "4", "/w", "5", "/p", "6"});
        QCOMPARE(ended.status, 0);
        QCOMPARE(
            ended.output,
            u"実行終了（ステータス 1）: 印刷して /d に移したファイル 2 件、全部は印刷できずに /f に移したファイル 3 "
            u"件、"
            "置き換えられていて /r に移したもの 4 件、/w で次の実行を待つファイル 5 件、/p に残っているファイル 6 件\n"_s
                .toUtf8());
        QCOMPARE(nightly::nightText("filed", {u"a"_s, u"b"_s}), QString());
        QCOMPARE(nightly::nightText("no such key"), QString());
        const Ran usage = helper({"usage"});
        QCOMPARE(usage.status, 0);
        QVERIFY(usage.output.startsWith(u"使い方: quillory-nightly [-h | --help]\n"_s.toUtf8()));
    }

    // Where a line tells the clerk what to do, it is something the clerk may do: a stopped queue is started again by an
    // administrator, whom the clerk asks (a clerk's cupsenable is refused); a file that a window kept back is printed
    // by the night's next run, which a print by hand meanwhile would make a second one.
    void nightWordsOfWhatToDo() {
        QCOMPARE(
            nightly::nightText("queue-stopped", {u"office"_s, u"printer office disabled since Mon"_s}),
            u"キュー office が印刷していません（printer office disabled since Mon）。キューを再開できるのは管理者"_s
            u"だけです。管理者に再開してもらってください（sudo cupsenable office）"_s);
        const platform::fs::LockHolder window{true, ::getpid(), ::geteuid()};
        QCOMPARE(
            nightly::statusMeaning(nightly::BatchAnotherCopyRuns, u"/home/clerk/quillory"_s, window).words,
            u"印刷していません。別の quillory が /home/clerk/quillory で動いています（ウィンドウが開いたまま？）。"_s
            u"ウィンドウを閉じておけば、夜間の印刷が次の実行で印刷します（手で印刷すると、二度印刷することになり"_s
            u"ます）"_s);
    }

    // The script asks each of its lines by a key of the table: every key it names is there.
    void everyKeyOfTheScriptIsInTheTable() {
        const QString script = QString::fromUtf8(
            testsupport::readBytes(QStringLiteral(QUILLORY_TEST_DATA "/../../src/app/quillory-nightly")));
        static const QRegularExpression said(u"\\bsay ([a-z-]+)"_s);
        QStringList keys;
        for (const QString& line : script.split(u'\n')) {
            if (line.trimmed().startsWith(u'#'))
                continue;
            for (const QRegularExpressionMatch& m : said.globalMatch(line))
                keys << m.captured(1);
        }
        keys.removeDuplicates();
        QVERIFY(keys.size() > 30);
        for (const QString& key : keys) {
            bool known = false;
            QStringList args;
            for (int n = 0; n <= 11 && !known; ++n) {
                known = !nightly::nightText(key.toLatin1(), args).isNull();
                args << u"x"_s;
            }
            QVERIFY2(known, qPrintable(key));
        }
    }

    void helperCommandLine_data() {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::newRow("nothing") << QList<QByteArray>{};
        QTest::newRow("unknown") << QList<QByteArray>{"show", "x"};
        QTest::newRow("shown without a text") << QList<QByteArray>{"shown"};
        QTest::newRow("shown with two") << QList<QByteArray>{"shown", "a", "b"};
        QTest::newRow("trust of no kind") << QList<QByteArray>{"trust", "mine", "/"};
        QTest::newRow("move without a folder") << QList<QByteArray>{"move", "/x"};
        QTest::newRow("move with an unknown option") << QList<QByteArray>{"move", "--now", "/x", "/"};
        QTest::newRow("text of an unknown key") << QList<QByteArray>{"text", "no-such-line"};
        QTest::newRow("text with a name too few") << QList<QByteArray>{"text", "filed", "a", "b"};
        QTest::newRow("text with a name too many") << QList<QByteArray>{"text", "why-link", "a"};
        QTest::newRow("status that is no number") << QList<QByteArray>{"status", "x"};
        QTest::newRow("status out of range") << QList<QByteArray>{"status", "256"};
        QTest::newRow("folder without a folder") << QList<QByteArray>{"folder"};
    }

    // A command line the helper does not know is refused (64) with nothing done or written on standard output.
    void helperCommandLine() {
        QFETCH(QList<QByteArray>, arguments);
        const Ran ran = helper(arguments);
        QCOMPARE(ran.status, 64);
        QCOMPARE(ran.output, QByteArray());
    }

    // What the script reads of the helper: a name shown on one line, the trust's words, and a move's new path ended
    // by a "/", so that a name ending in a line break keeps it through a shell's command substitution.
    void helperAnswers() {
        const Ran shown = helper({"shown", "x\xe2\x80\x8b\n"});
        QCOMPARE(shown.status, 0);
        QCOMPARE(shown.output, QByteArray("x\\u200b\\n\n"));

        const QByteArray folder = caseFolder();
        QVERIFY(make(folder, "open/") && ::chmod((folder + "/open").constData(), 0770) == 0);
        const Ran open = helper({"trust", "own", folder + "/open"});
        QCOMPARE(open.status, 0);
        QCOMPARE(open.output, u"はほかのユーザーが書き込めます（モード 770）\n"_s.toUtf8());
        const Ran own = helper({"trust", "own", folder});
        QCOMPARE(own.status, 0);
        QCOMPARE(own.output, QByteArray());

        QVERIFY(make(folder, "to/") && make(folder, "a\n") && make(folder + "/to", "a\n"));
        const Ran moved = helper({"move", folder + "/a\n", folder + "/to"});
        QCOMPARE(moved.status, 0);
        QCOMPARE(moved.output, folder + "/to/a\n.1/");
        QVERIFY(exists(folder + "/to/a\n.1"));
        const Ran missing = helper({"move", "--always", folder + "/a\n", folder + "/to"});
        QCOMPARE(missing.status, 1);
        QCOMPARE(missing.output, QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestNightlyRules)
#include "test_nightly_rules.moc"

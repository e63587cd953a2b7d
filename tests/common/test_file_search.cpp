/*
 * Exercises Fnc_SearchFiles and the helpers around it against real temporary folders: each test
 * builds a small tree, calls list, and compares the count, full paths, extensions and sizes that
 * come back. list gathers the helper's many output arguments into one Listing, and names cuts the
 * searched folder off each path so results compare as short relative names. init resets the dialog
 * host and the shared searchState before each test, because capacity and abortRequest outlive a
 * single call. The abort question and the folder picker are answered from queued answers and
 * checked through the dialogs they record.
 */
#include "common/file_ops.h"
#include "common/file_search.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/folder_browser.h"
#include "platform/dialogs/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace common;
using platform::vb::Array;
using platform::vb::Currency;

namespace {

// Creates or truncates the file; a positive size then grows it with resize, which is how bigSizes
// gets multi-gigabyte files. A failing QVERIFY here returns from this helper only, though the
// failure is still recorded for the running test.
void touch(const QString& path, qint64 size = 0) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    if (size > 0)
        QVERIFY(f.resize(size));
}

// count starts at -1 and ok at false, so a call that never sets them fails the comparisons instead
// of passing on defaults.
struct Listing {
    qint32 count = -1;
    Array<QString> files;
    Array<QString> exts;
    Array<Currency> sizes;
    QStringList links; // left out
    bool ok = false;
};

// Passes the arguments on in Fnc_SearchFiles's order: folder, subfolder flag, mode, filter,
// optional progress label and its text, and whether sizes are gathered. Every output, links
// included, lands in a fresh Listing.
Listing list(const QString& folder, bool sub, int mode, const QString& filter, platform::ui::Control* label = nullptr,
             const QString& text = QString(), bool sizes = true) {
    Listing l;
    l.ok = Fnc_SearchFiles(folder, l.count, l.files, l.exts, l.sizes, sub, mode, filter, label, text, sizes, &l.links);
    return l;
}

// Drops base plus the one separator after it, so base/B/3 comes back as B/3. This assumes every
// listed path starts with base followed by exactly one character.
QStringList names(const Listing& l, const QString& base) {
    QStringList out;
    for (const QString& f : l.files)
        out << f.mid(base.size() + 1);
    return out;
}

} // namespace

class TestFileSearch : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test, so a capacity raised or an abort left pending by one test cannot
    // change the next.
    void init() {
        platform::dialogs::resetDialogs();
        searchState() = SearchState();
    }

    // With twelve files and a label, the caption is expected to read the given text with the
    // running count in parentheses at 0, 2, 4, 6, 8 and 10. That is one update per two files, and
    // none at 12.
    void progressLabel() {
        QTemporaryDir dir;
        // Zero-padded names, f01 to f12, keep name order equal to numeric order, which is why f01
        // is expected first.
        for (int i = 1; i <= 12; ++i)
            touch(dir.filePath(QStringLiteral("f%1.csv").arg(i, 2, 10, QChar(u'0'))));
        platform::ui::Form form(QStringLiteral("Form1"));
        platform::ui::Label label(&form, QStringLiteral("Lbl_Dummy"));
        QStringList captions;
        // Records only caption changes, so other property updates on the label do not enter the
        // comparison.
        label.addObserver([&](platform::ui::Control& c, platform::ui::Prop p) {
            if (p == platform::ui::Prop::Caption)
                captions << c.caption();
        });
        const Listing l = list(dir.path(), false, SearchAll, QString(), &label, QStringLiteral("検索中"));
        QVERIFY(l.ok);
        QCOMPARE(l.count, 12);
        QCOMPARE(captions,
                 QStringList({QStringLiteral("検索中(0)"), QStringLiteral("検索中(2)"), QStringLiteral("検索中(4)"),
                              QStringLiteral("検索中(6)"), QStringLiteral("検索中(8)"), QStringLiteral("検索中(10)")}));
        QCOMPARE(l.exts[0], QString()); // mode 0 gives no extensions
        QCOMPARE(l.files[0], dir.path() + QStringLiteral("/f01.csv"));
    }

    // The result arrays are sized from the shared capacity in steps of 5000. Exactly 5000 files
    // fit (capacity 5000, upper bound 4999). One more file raises capacity to 10000, yet each
    // returned array is still cut to the 5001 entries found.
    void growthBy5000() {
        QTemporaryDir dir;
        for (int i = 0; i < 5000; ++i)
            touch(dir.filePath(QString::number(i)));
        Listing l = list(dir.path(), false, SearchAll, QString());
        QCOMPARE(l.count, 5000);
        QCOMPARE(searchState().capacity, 5000);
        QCOMPARE(l.files.ubound(), 4999);
        touch(dir.filePath(QStringLiteral("x")));
        l = list(dir.path(), false, SearchAll, QString());
        QCOMPARE(l.count, 5001);
        QCOMPARE(searchState().capacity, 10000);
        QCOMPARE(l.files.count(), 5001);
        QCOMPARE(l.exts.count(), 5001);
        QCOMPARE(l.sizes.count(), 5001);
    }

    // The filter is a bar-delimited extension list matched without regard to case: |csv| matches
    // B.CSV and |CSV| matches a.csv. Mode 2 keeps matches, mode 1 drops them, mode 0 ignores the
    // filter and mode 3 lists nothing. e.csv.bak shows that only the last extension counts. A
    // blank filter gives nothing in mode 2 and everything in mode 1.
    void filters_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("2 only csv") << 2 << "|csv|" << QStringList({"a.csv", "B.CSV"});
        QTest::newRow("1 all but csv") << 1 << "|CSV|" << QStringList({"c.txt", "d", "e.csv.bak"});
        QTest::newRow("2 empty filter") << 2 << "  " << QStringList();
        QTest::newRow("1 empty filter") << 1 << "" << QStringList({"a.csv", "B.CSV", "c.txt", "d", "e.csv.bak"});
        QTest::newRow("0 all") << 0 << "|CSV|" << QStringList({"a.csv", "B.CSV", "c.txt", "d", "e.csv.bak"});
        QTest::newRow("3 none") << 3 << "|CSV|" << QStringList();
    }
    // The folder sub.csv and its z.csv are never listed with sub false, even though the folder
    // name ends in .csv.
    void filters() {
        QFETCH(int, mode);
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        for (const char* n : {"a.csv", "B.CSV", "c.txt", "d", "e.csv.bak"})
            touch(dir.filePath(QString::fromLatin1(n)));
        QDir(dir.path()).mkdir(QStringLiteral("sub.csv"));
        touch(dir.filePath(QStringLiteral("sub.csv/z.csv")));
        // The folder is passed with a trailing separator, yet names strips only dir.path() plus
        // one character and still expects plain names. The separator therefore must not be doubled
        // in the returned paths.
        const Listing l = list(dir.path() + u'/', false, mode, filter);
        QVERIFY(l.ok);
        QCOMPARE(l.count, qint32(expected.size()));
        QCOMPARE(names(l, dir.path()), expected);
        // The first two listed files are a.csv and B.CSV, and both extensions come back as CSV, so
        // the lower-case one is upper-cased.
        if (mode == 2 && l.count > 0) {
            QCOMPARE(l.exts[0], QStringLiteral("CSV"));
            QCOMPARE(l.exts[1], QStringLiteral("CSV"));
        }
        // An empty result leaves all three arrays unallocated, not allocated with zero length.
        if (l.count == 0)
            QVERIFY(!l.files.isAllocated() && !l.exts.isAllocated() && !l.sizes.isAllocated());
    }

    // A folder's own files come first, then each subfolder is searched fully (B, then B/D) before
    // its next sibling C. With sub false only A's own files 1 and 2 appear.
    void depthFirst() {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("A"));
        QVERIFY(QDir().mkpath(a + QStringLiteral("/B/D")));
        QVERIFY(QDir().mkpath(a + QStringLiteral("/C")));
        touch(a + QStringLiteral("/1"));
        touch(a + QStringLiteral("/2"));
        touch(a + QStringLiteral("/B/3"));
        touch(a + QStringLiteral("/C/4"));
        touch(a + QStringLiteral("/B/D/5"));
        const Listing l = list(a, true, SearchAll, QString());
        QCOMPARE(names(l, a), QStringList({"1", "2", "B/3", "B/D/5", "C/4"}));
        const Listing flat = list(a, false, SearchAll, QString());
        QCOMPARE(names(flat, a), QStringList({"1", "2"}));
    }

    // B/up links back to A, so following it would list A's files again beneath B/up. Only 1 and
    // B/2 are expected, meaning A is searched once.
    void linkBackToAParentIsSearchedOnce() {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("A"));
        QVERIFY(QDir().mkpath(a + QStringLiteral("/B")));
        touch(a + QStringLiteral("/1"));
        touch(a + QStringLiteral("/B/2"));
        QVERIFY(QFile::link(a, a + QStringLiteral("/B/up")));
        const Listing l = list(a, true, SearchAll, QString());
        QVERIFY(l.ok);
        QCOMPARE(names(l, a), QStringList({"1", "B/2"}));
    }

    // A listing that leaves the sizes out lists the same files, extensions and links, subfolders included.
    void withoutSizes_data() {
        QTest::addColumn<bool>("sub");
        QTest::addColumn<int>("mode");
        QTest::newRow("folder, all") << false << int(SearchAll);
        QTest::newRow("folder, csv only") << false << int(SearchOnly);
        QTest::newRow("subfolders, all") << true << int(SearchAll);
        QTest::newRow("subfolders, csv only") << true << int(SearchOnly);
    }
    // Each row lists the same tree twice, with and without sizes, next to three links: one to a
    // file, one to a folder, one dangling. Both listings must agree on names, extensions and
    // links. B/3.csv appears only when sub is set.
    void withoutSizes() {
        QFETCH(bool, sub);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("A"));
        QVERIFY(QDir().mkpath(a + QStringLiteral("/B")));
        touch(a + QStringLiteral("/1.csv"), 3);
        touch(a + QStringLiteral("/2.txt"), 4);
        touch(a + QStringLiteral("/B/3.csv"), 5);
        QVERIFY(QFile::link(a + QStringLiteral("/1.csv"), a + QStringLiteral("/to-file.csv")));
        QVERIFY(QFile::link(a + QStringLiteral("/B"), a + QStringLiteral("/to-folder")));
        QVERIFY(QFile::link(a + QStringLiteral("/gone.csv"), a + QStringLiteral("/dangling.csv")));
        const Listing given = list(a, sub, mode, QStringLiteral("|CSV|"));
        const QStringList& givenLinks = given.links;
        const Listing left = list(a, sub, mode, QStringLiteral("|CSV|"), nullptr, QString(), false);
        QVERIFY(given.ok && left.ok);
        QCOMPARE(left.count, given.count);
        QCOMPARE(names(left, a), names(given, a));
        QCOMPARE(left.exts.count(), given.exts.count());
        for (qint32 i = 0; i < given.count; ++i)
            QCOMPARE(left.exts[i], given.exts[i]);
        // The sizes array keeps the same length whether or not sizes are gathered, so callers can
        // index all three arrays alike.
        QCOMPARE(left.sizes.count(), given.sizes.count());
        QCOMPARE(left.links, givenLinks);
        QVERIFY(givenLinks.contains(a + QStringLiteral("/to-file.csv")));
        QVERIFY(givenLinks.contains(a + QStringLiteral("/dangling.csv")));
        QCOMPARE(names(given, a).contains(QStringLiteral("B/3.csv")), sub);
    }

    // Sizes of 3 and 5 GiB need more than 32 bits and must come back whole as Currency. five is
    // listed before three because it sorts first by name.
    void bigSizes() {
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("three")), 3LL * 1024 * 1024 * 1024);
        touch(dir.filePath(QStringLiteral("five")), 5LL * 1024 * 1024 * 1024);
        const Listing l = list(dir.path(), false, SearchAll, QString());
        QCOMPARE(l.count, 2);
        QCOMPARE(l.sizes[0], Currency::fromInt(5LL * 1024 * 1024 * 1024));
        QCOMPARE(l.sizes[1], Currency::fromInt(3LL * 1024 * 1024 * 1024));
        // The low word 0xFFFFFFFF with high word 1 gives 1 × 2^32 + 4294967295 = 0x1FFFFFFFF.
        QCOMPARE(Fnc_MakeFileSize(0xFFFFFFFFu, 1), Currency::fromInt(0x1FFFFFFFFLL));
    }

    // Shift-JIS names from a Windows share: listed as their text, and each listed path opens, copies and goes.
    void shiftJisNames() {
        // The folder and file are made from raw bytes with mkdir and writeRaw, outside Qt's name
        // handling. The search must turn them into text itself, sorted after a.csv, with size 5
        // for the five bytes written.
        QTemporaryDir dir;
        const QByteArray root = dir.path().toLatin1();
        const QByteArray folder = root + '/' + QByteArray::fromHex("8366815b835e");      // データ
        const QByteArray file = folder + '/' + QByteArray::fromHex("9360955b") + ".CSV"; // 伝票.CSV
        QVERIFY(::mkdir(folder.constData(), 0777) == 0);
        QVERIFY(testsupport::writeRaw(file, "1,2\r\n"));
        QVERIFY(testsupport::writeRaw(root + "/a.csv", "x"));
        const Listing l = list(dir.path(), true, SearchOnly, QStringLiteral("|CSV|"));
        QCOMPARE(names(l, dir.path()), QStringList({QStringLiteral("a.csv"), QStringLiteral("データ/伝票.CSV")}));
        QCOMPARE(l.sizes[1], Currency::fromInt(5));
        const QString found = l.files[1];
        // The listed text path has to lead back to the same raw name for the existence check, the
        // copy and the delete to reach the file.
        QVERIFY(Fnc_IsFileExist(found));

        // The read files are moved as the import moves them: copied into a folder, then deleted.
        QVERIFY(::mkdir((root + "/done").constData(), 0777) == 0);
        QVERIFY(Fnc_CopyFileToFolder(found, dir.path() + QStringLiteral("/done"), true));
        QVERIFY(Fnc_IsFileExist(dir.path() + QStringLiteral("/done/伝票.CSV")));
        // The copy is checked by its text name and by its raw bytes, so its name on disk uses the
        // same bytes as the source.
        QVERIFY(testsupport::rawExists(root + "/done/" + QByteArray::fromHex("9360955b") + ".CSV"));
        QVERIFY(Fnc_KillFile(found));
        QVERIFY(!testsupport::rawExists(file));
        testsupport::removeTree(root);
    }

    // Temporary files of interrupted rewrites and journals, the lock of the running copy and the profile writers'
    // lock are none of the user's files.
    void temporaryFilesAreLeftOut() {
        // Five names are expected to be dropped: the three dot-prefixed rewrite and journal
        // temporaries, and the two dot-prefixed .lock files. Other dot files stay, such as
        // .hidden.csv and the lock name with .csv appended, and so does the lock name without a
        // leading dot. The expected order puts dotted names first.
        QTemporaryDir dir;
        for (const char* name :
             {"a.csv", ".a.csv.tmp-Ab12Cd", ".a.csv.copy-Zz99yY", ".renames.journal-q1W2e3", ".hidden.csv",
              ".quillory.lock", "quillory.lock", ".quillory.lock.csv", ".quillory-ini.lock"})
            touch(dir.filePath(QString::fromLatin1(name)));
        const Listing l = list(dir.path(), false, SearchAll, QString());
        QCOMPARE(names(l, dir.path()), QStringList({".hidden.csv", ".quillory.lock.csv", "a.csv", "quillory.lock"}));
        // Also where the listing asks for the lock file's extension.
        const Listing locks = list(dir.path(), false, SearchOnly, QStringLiteral("|LOCK|"));
        QCOMPARE(names(locks, dir.path()), QStringList({"quillory.lock"}));
    }

    // A missing folder and a plain file given as the folder both succeed with count 0, while the
    // recursive helper given an empty path returns false.
    void missingOrFileFolder() {
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("f")));
        Listing l = list(dir.filePath(QStringLiteral("none")), false, SearchAll, QString());
        QVERIFY(l.ok);
        QCOMPARE(l.count, 0);
        l = list(dir.filePath(QStringLiteral("f")), false, SearchAll, QString());
        QVERIFY(l.ok);
        QCOMPARE(l.count, 0);
        QVERIFY(!Fnc_SearchFilesSub(QString(), false));
    }

    // The question is shown only while abortRequest is set. No clears the request and returns
    // false. Yes returns true, and the next call also returns true without asking, so exactly two
    // messages are recorded.
    void abortQuestion() {
        QVERIFY(!Fnc_CheckSearchAbort());
        searchState().abortRequest = true;
        platform::dialogs::queueMessageAnswer(platform::dialogs::vbNo);
        QVERIFY(!Fnc_CheckSearchAbort());
        QVERIFY(!searchState().abortRequest);
        searchState().abortRequest = true;
        platform::dialogs::queueMessageAnswer(platform::dialogs::vbYes);
        QVERIFY(Fnc_CheckSearchAbort());
        QVERIFY(Fnc_CheckSearchAbort()); // confirmed: no second question
        const auto shown = platform::dialogs::shownMessages();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].text, QStringLiteral("コピー作業を中止します。\r\nよろしいですか？"));
        // A Yes/No question with no icon and No as the default button.
        QCOMPARE(shown[0].buttonSet, int(platform::dialogs::vbYesNo));
        QCOMPARE(shown[0].icon, 0);
        QCOMPARE(shown[0].defaultAnswer, int(platform::dialogs::vbNo));
    }

    // A chosen folder is written back into the caller's string and also returned as bytes, two per
    // UTF-16 unit. ubound is therefore 2 × length − 1, and byte 0 is the low byte of the first
    // unit.
    void selectFolder() {
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("file")));
        Array<quint8> bytes;
        qint32 ubound = -1;

        // an existing folder is preselected
        QString folder = dir.path();
        platform::dialogs::queueFolderAnswer(dir.path() + QStringLiteral("/ab"));
        QVERIFY(Fnc_SelectFolder(nullptr, folder, bytes, ubound, 0));
        QCOMPARE(folder, dir.path() + QStringLiteral("/ab"));
        QCOMPARE(ubound, qint32(folder.size() * 2 - 1));
        QCOMPARE(int(bytes[0]), int(folder[0].unicode() & 0xFF));
        auto shown = platform::dialogs::shownFolderBrowsers();
        QCOMPARE(shown.back().title, QStringLiteral("フォルダを選択して下さい。"));
        QCOMPARE(shown.back().startFolder, dir.path());

        // a file: no start folder
        folder = dir.filePath(QStringLiteral("file"));
        platform::dialogs::queueFolderCancel();
        // A cancel leaves a file path untouched, and a file never becomes the start folder.
        QVERIFY(!Fnc_SelectFolder(nullptr, folder, bytes, ubound, 0));
        QCOMPARE(folder, dir.filePath(QStringLiteral("file")));
        QCOMPARE(platform::dialogs::shownFolderBrowsers().back().startFolder, QString());

        // a missing path: the home folder stands in the caller's path after a cancel
        folder = dir.filePath(QStringLiteral("missing"));
        platform::dialogs::queueFolderCancel();
        QVERIFY(!Fnc_SelectFolder(nullptr, folder, bytes, ubound, 0));
        // A missing path gets no start folder and, after a cancel, is replaced by the home folder.
        QCOMPARE(folder, QDir::homePath());
        QCOMPARE(platform::dialogs::shownFolderBrowsers().back().startFolder, QString());
    }
};

QTEST_GUILESS_MAIN(TestFileSearch)
#include "test_file_search.moc"

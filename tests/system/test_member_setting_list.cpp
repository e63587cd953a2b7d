// A member of a shared program folder's group writes its read-setting list (UnionSetFileList.SFL, the group's to
// write) so that the start setting names a private file of the clerk's: a data layout in the clerk's private folder,
// the clerk's customer file (0600), or the clerk's home as the folder whose files the setting reads. The clerk's window
// refuses the setting by name at its start and stays on the system's own setting: the private layout is never read,
// nor written into the group's DefData.Lay at the window's close; 読込印刷 opens no dialog on the private file and
// reads nothing of it; a file of the named folder that the group may not read is left out by name. A list that names
// files the group may read works as before. The window's start, 読込印刷 and its close run in this executable, started
// again as the clerk with "--scenario"; what its boxes and dialogs say is on standard error.
#include "platform/dialogs/common_dialog.h"
#include "platform/text/cp932.h"
#include "program/commands.h"
#include "system/sample_layout.h"
#include "system/shared_machine.h"
#include "system/window_scenario.h"

#include <QApplication>
#include <cstring>

using namespace sharedmachine;
using samplelayout::skipLinesOf;
using windowscenario::StartedMark;

namespace {

// The line that gives the initial name of each file dialog that 読込印刷 opened.
constexpr char DialogMark[] = "dialog on ";

// The window's start in the program folder (QUILLORY_HOME); with "read", 読込印刷 (each file dialog cancelled), then
// the close button.
int scenario(const QString& what) {
    if (const int ended = windowscenario::started(); ended != -1)
        return ended;
    if (what == u"read"_s) {
        for (int i = 0; i < 4; ++i)
            platform::dialogs::queueCommonDialogCancel(platform::dialogs::CommonDialogKind::Open);
        program::commands().Command3_Click(0);
        for (const platform::dialogs::CommonDialogRecord& shown : platform::dialogs::shownCommonDialogs())
            std::fprintf(stderr, "%s%s\n", DialogMark, QFile::encodeName(shown.before.FileName).constData());
        std::fflush(stderr);
    }
    return windowscenario::closed();
}

// What a layout distinct from the sample's holds: the lines it skips.
constexpr qint32 SecretSkipLines = 3;

} // namespace

class TestMemberSettingList : public QObject, protected SharedMachineCase {
    Q_OBJECT

    Outcome windowOf(const QString& what) { return scenarioAs(Clerk, {what}); }

    // The files the member names: the clerk's private layout (0600 in a folder only the clerk may enter), the group's
    // layout and data (in CSV1, the group's), the clerk's private customers (secret_) beside the clerk's notes.
    QString privateLayout_, groupLayout_, groupData_;

    void sharedSampleHome() {
        makeProgramFolder(02770);
        makeSampleHome(Clerk, 022);
        privateLayout_ = clerkHome_ + u"/private/secret2.DLF"_s;
        const QByteArray secret = samplelayout::sampleLayoutSkipping(samples(), SecretSkipLines);
        QVERIFY(!secret.isEmpty());
        QCOMPARE(doneBy(Clerk, [&] { return makeFileOwn(privateLayout_, secret) ? 'y' : 'n'; }), 'y');
        groupLayout_ = home_ + u"/CSV1/orders.DLF"_s;
        groupData_ = home_ + u"/CSV1/orders.csv"_s;
        QCOMPARE(doneBy(SecondClerk,
                        [&] {
                            return makeFileOwn(groupLayout_, readBytes(samples() + u"/e-format.DLF"_s)) &&
                                           makeFileOwn(groupData_,
                                                       readBytes(samples() + u"/data/sample-slips.csv"_s)) &&
                                           ::chmod(bytesOf(groupLayout_).constData(), 0660) == 0 &&
                                           ::chmod(bytesOf(groupData_).constData(), 0660) == 0
                                       ? 'y'
                                       : 'n';
                        }),
                 'y');
    }

    // The member writes the list, as the group may.
    void memberWritesTheList(const QByteArray& list) {
        QVERIFY(placedByMember(home_ + u"/UnionSetFileList.SFL"_s, list));
    }

private slots:
    void initTestCase() {
        if (::geteuid() != 0)
            QSKIP("the users of a shared machine need the superuser");
        setUpUsers();
    }
    void init() { startCase(); }
    void cleanup() { checkClerksFilesKept(); }

    void privateFileNamed_data() {
        QTest::addColumn<QString>("layOut"); // "private" or "group"
        QTest::addColumn<QString>("data");   // "private", "group", or "home": the clerk's home as the folder read
        QTest::addColumn<int>("readMode");
        QTest::addColumn<QString>("named"); // the file the refusal names
        QTest::newRow("a private layout") << u"private"_s << u"group"_s << 0 << u"layout"_s;
        QTest::newRow("a private data file") << u"group"_s << u"private"_s << 0 << u"data"_s;
        QTest::newRow("a private data file, files chosen") << u"group"_s << u"private"_s << 1 << u"data"_s;
    }

    // The member's list names a private file of the clerk's as the start setting's layout or data: the window's start
    // refuses the setting by its name and the file's, and stays on the system's setting; 読込印刷 opens no dialog on
    // the private file and prints nothing; the close writes the layout in force, never the private one, into the
    // group's DefData.Lay.
    void privateFileNamed() {
        QFETCH(QString, layOut);
        QFETCH(QString, data);
        QFETCH(int, readMode);
        QFETCH(QString, named);
        sharedSampleHome();
        const QString layOutPath = layOut == u"private"_s ? privateLayout_ : groupLayout_;
        const QString dataPath = data == u"private"_s ? secret_ : groupData_;
        memberWritesTheList(samplelayout::oneSettingList(u"極秘の設定"_s, layOutPath, dataPath, readMode));
        const QString defData = home_ + u"/DefData.Lay"_s;
        const qint32 skipped = skipLinesOf(defData);
        QVERIFY(skipped >= 0 && skipped != SecretSkipLines);

        const Outcome started = windowOf(u"window"_s);
        QVERIFY2(started.status == 0, qPrintable(started.errors));
        QCOMPARE(skipLinesOf(defData), skipped);

        const Outcome read = windowOf(u"read"_s);
        QVERIFY2(read.status == 0, qPrintable(read.errors));
        QVERIFY2(!read.errors.contains(QLatin1String(DialogMark) + secret_), qPrintable(read.errors));
        QVERIFY2(!read.errors.contains(QLatin1String(DialogMark) + clerkHome_), qPrintable(read.errors));
        QCOMPARE(skipLinesOf(defData), skipped);
        QCOMPARE(pdfs(), QStringList());
        checkSecretNotPrinted();

        for (const Outcome& run : {started, read}) {
            QVERIFY2(run.errors.contains(u"設定「極秘の設定」は使用しません。"_s), qPrintable(run.errors));
            QVERIFY2(run.errors.contains(named == u"layout"_s ? layOutPath : dataPath), qPrintable(run.errors));
        }
    }

    // The member's list names the clerk's home as the folder whose files the setting reads by itself (自動選択): the
    // folder the group may list passes, its files only the clerk may read are left out of the read by name, and
    // nothing of them is read or printed.
    void privateFilesOfAFolderLeftOut() {
        sharedSampleHome();
        memberWritesTheList(samplelayout::oneSettingList(u"フォルダの設定"_s, groupLayout_, clerkHome_, 2));
        const Outcome read = windowOf(u"read"_s);
        QVERIFY2(read.status == 0, qPrintable(read.errors));
        QVERIFY2(
            read.errors.contains(u"設定ファイルリストを変更できるほかのユーザーが読めないため、読み込みません。"_s),
            qPrintable(read.errors));
        QVERIFY2(read.errors.contains(secret_) && read.errors.contains(notes_), qPrintable(read.errors));
        QVERIFY2(!read.errors.contains(QLatin1String(DialogMark) + secret_), qPrintable(read.errors));
        QCOMPARE(pdfs(), QStringList());
        checkSecretNotPrinted();
    }

    // A list whose start setting names a layout and a data file the group may read works as before: nothing is said,
    // and 読込印刷 offers that data file.
    void groupFilesNamed() {
        sharedSampleHome();
        memberWritesTheList(samplelayout::oneSettingList(u"グループの設定"_s, groupLayout_, groupData_, 0));
        const Outcome started = windowOf(u"window"_s);
        QVERIFY2(started.status == 0, qPrintable(started.errors));
        QCOMPARE(started.errors.trimmed(), QString::fromLatin1(StartedMark));
        const Outcome read = windowOf(u"read"_s);
        QVERIFY2(read.errors.contains(QLatin1String(DialogMark) + groupData_), qPrintable(read.errors));
        QVERIFY2(!read.errors.contains(u"使用しません"_s), qPrintable(read.errors));
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--scenario") == 0) {
        QApplication app(argc, argv);
        return scenario(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestMemberSettingList test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_member_setting_list.moc"

// A member of a shared program folder's group lists a data layout of theirs in the group's CSV1 as the start setting's,
// and exchanges it (a rename exchange) with a private layout of the clerk's (0600) in the same folder, at the very
// moment the clerk's window opens the listed name: just before each of the opens of that name that the window's start
// makes, one placement a row (an open placed by exchange_at_open.cpp, preloaded). In every placement the private
// layout never reaches the group's DefData.Lay at the window's close, and the box names the setting that the window
// then does not use: the window ends on the system's own setting. Without the exchange the member's layout is used and
// kept. Run as the superuser, the clerk and the member are users of an office group (the member writes the list and
// the layout); otherwise the test's own user plays both in a folder of its own group.
//
// Who may change the list is told of the list the window read: a list that someone outside the office may write, whose
// setting names a layout only the office may read, is refused even when a member exchanges it for a list of the
// office's own between the window's read of it and its take of the setting (placed at each open of DefData.Lay, which
// comes between them). That needs an owner outside the office: the superuser's rows.
#include "dataimport/dataimport_state.h"
#include "program/commands.h"
#include "slipwindow/form1.h"
#include "system/sample_layout.h"
#include "system/shared_machine.h"
#include "system/window_scenario.h"

#include <QApplication>
#include <cstring>

using namespace sharedmachine;
using samplelayout::skipLinesOf;

namespace {

// The lines with which the scenario says the read setting the window ends on, and its name.
constexpr char SettingMark[] = "setting in use: ";
constexpr char SettingNameMark[] = "setting named: ";

// The window's start in the program folder (QUILLORY_HOME), the setting it works with said, then its close button.
int scenario() {
    if (const int ended = windowscenario::started(); ended != -1)
        return ended;
    const int inUse = program::commands().form().Cmb_SetFile.listIndex();
    std::fprintf(stderr, "%s%d\n", SettingMark, inUse);
    const QList<dataimport::SetFileEntry>& entries = dataimport::state().SetFileEntries;
    if (inUse > 0 && inUse <= entries.size())
        std::fprintf(stderr, "%s%s\n", SettingNameMark, qPrintable(entries[inUse - 1].SetName));
    std::fflush(stderr);
    return windowscenario::closed();
}

// What the two layouts skip: the member's, and the clerk's private one, which no other file of a case holds.
constexpr qint32 MemberSkipLines = 2;
constexpr qint32 PrivateSkipLines = 3;
const QString SettingName = u"グループの設定"_s;

} // namespace

class TestSharedSettingExchange : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString home_, csv1_;
    int cases_ = 0;
    int opens_ = 0;
    bool superuser_ = false;

    // Runs as the clerk (the superuser's run) or as the test's own user.
    Outcome run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) const {
        if (superuser_)
            return runAs(Clerk, 022, program, arguments, environment);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        return testsupport::awaitProgram(process);
    }
    // Makes the file as the member would (the member's own, 0660), or as the clerk (0600).
    bool placeFile(const QString& path, const QByteArray& bytes, bool byMember) const {
        const mode_t mode = byMember ? 0660 : 0600;
        const auto make = [&] {
            ::unlink(bytesOf(path).constData());
            return makeFileOwn(path, bytes) && ::chmod(bytesOf(path).constData(), mode) == 0 ? 'y' : 'n';
        };
        if (!superuser_)
            return make() == 'y';
        return doneBy(byMember ? SecondClerk : Clerk, make) == 'y';
    }

    QProcessEnvironment environment(const QString& report, int exchangeAt) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLORY_HOME"_s, home_);
        environment.insert(u"HOME"_s, root_.path() + u"/home"_s);
        environment.insert(u"TMPDIR"_s, root_.path() + u"/home"_s);
        environment.insert(u"XDG_RUNTIME_DIR"_s, root_.path() + u"/home"_s);
        environment.remove(u"XDG_STATE_HOME"_s);
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"LD_PRELOAD"_s, QStringLiteral(QUILLORY_EXCHANGE_AT_OPEN_LIBRARY));
        environment.insert(u"QUILLORY_EXCHANGE_FOLDER"_s, csv1_);
        environment.insert(u"QUILLORY_EXCHANGE_NAME"_s, u"orders.DLF"_s);
        environment.insert(u"QUILLORY_EXCHANGE_WITH"_s, u"mine.DLF"_s);
        environment.insert(u"QUILLORY_EXCHANGE_AT"_s, QString::number(exchangeAt));
        environment.insert(u"QUILLORY_EXCHANGE_REPORT"_s, report);
        return environment;
    }

    // A program folder of the sample that the group may write, with the member's layout and the clerk's private one in
    // its CSV1 and the member's list naming the member's layout.
    void makeCase() {
        home_ = root_.path() + u"/case"_s + QString::number(++cases_);
        QVERIFY(QDir().mkpath(home_));
        if (superuser_)
            QVERIFY(::chown(bytesOf(home_).constData(), ClerkId, OfficeGroup) == 0);
        QVERIFY(::chmod(bytesOf(home_).constData(), 02770) == 0);
        const Outcome made = run(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                                 {home_, samples() + u"/e-format.DLF"_s}, environment(QString(), 0));
        QVERIFY2(made.status == 0, qPrintable(made.errors));
        csv1_ = home_ + u"/CSV1"_s;
        const auto makeCsv1 = [&] {
            return (QDir().exists(csv1_) || ::mkdir(bytesOf(csv1_).constData(), 0770) == 0) &&
                           ::chmod(bytesOf(csv1_).constData(), 02770) == 0
                       ? 'y'
                       : 'n';
        };
        QCOMPARE(superuser_ ? doneBy(Clerk, makeCsv1) : makeCsv1(), 'y');
        const QByteArray member = samplelayout::sampleLayoutSkipping(samples(), MemberSkipLines);
        const QByteArray mine = samplelayout::sampleLayoutSkipping(samples(), PrivateSkipLines);
        QVERIFY(!member.isEmpty() && !mine.isEmpty());
        QVERIFY(placeFile(csv1_ + u"/orders.DLF"_s, member, true));
        QVERIFY(placeFile(csv1_ + u"/mine.DLF"_s, mine, false));
        QVERIFY(placeFile(home_ + u"/UnionSetFileList.SFL"_s,
                          samplelayout::oneSettingList(SettingName, csv1_ + u"/orders.DLF"_s, csv1_ + u"/orders.csv"_s),
                          true));
    }

    // The window's start and close with the exchange before open `exchangeAt` (0: none), placed as `exchange` says
    // where it says anything (the folder, the names); the report's lines.
    Outcome window(int exchangeAt, QStringList& reported, const QHash<QString, QString>& exchange = {}) {
        // In the runner's own folder, where its preloaded exchange writes it.
        const QString report = root_.path() + u"/home/report-"_s + QString::number(cases_);
        QFile::remove(report);
        QProcessEnvironment placed = environment(report, exchangeAt);
        for (auto it = exchange.cbegin(); it != exchange.cend(); ++it)
            placed.insert(it.key(), it.value());
        const Outcome outcome = run(QCoreApplication::applicationFilePath(), {u"--scenario"_s}, placed);
        QFile file(report);
        reported = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                                  : QStringList();
        return outcome;
    }

    static int settingInUse(const Outcome& outcome) {
        const qsizetype at = outcome.errors.lastIndexOf(QLatin1String(SettingMark));
        return at < 0 ? -1 : outcome.errors.mid(at + qsizetype(std::strlen(SettingMark))).section(u'\n', 0, 0).toInt();
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        superuser_ = ::geteuid() == 0;
        QVERIFY(::chmod(bytesOf(root_.path()).constData(), 0755) == 0);
        QVERIFY(QDir().mkpath(root_.path() + u"/home"_s));
        if (superuser_)
            QVERIFY(::chown(bytesOf(root_.path() + u"/home"_s).constData(), ClerkId, OfficeGroup) == 0);
        QVERIFY(::chmod(bytesOf(root_.path() + u"/home"_s).constData(), 0700) == 0);
        // The opens of the listed name that the window's start makes, counted with nothing exchanged.
        makeCase();
        QStringList reported;
        const Outcome counted = window(0, reported);
        QVERIFY2(counted.status == 0, qPrintable(counted.errors));
        opens_ = int(reported.size());
        QVERIFY2(opens_ > 0, qPrintable(counted.errors));
    }

    void exchangedAtEachOpen_data() {
        QTest::addColumn<int>("exchangeAt");
        QTest::newRow("nothing exchanged") << 0;
        for (int open = 1; open <= opens_; ++open)
            QTest::addRow("exchanged before open %d of %d", open, opens_) << open;
    }

    // Wherever the exchange falls, the window's start reads the private layout into nothing it uses or keeps: the
    // group's DefData.Lay never holds it, and a setting the box names is not the window's.
    void exchangedAtEachOpen() {
        QFETCH(int, exchangeAt);
        makeCase();
        const QString defData = home_ + u"/DefData.Lay"_s;
        QStringList reported;
        const Outcome outcome = window(exchangeAt, reported);
        QVERIFY2(outcome.status == 0, qPrintable(outcome.errors));
        if (exchangeAt > 0)
            QVERIFY2(reported.contains(u"exchanged before open %1"_s.arg(exchangeAt)), qPrintable(reported.join(u'|')));
        const qint32 kept = skipLinesOf(defData);
        QVERIFY(kept >= 0);
        QVERIFY(kept != PrivateSkipLines);
        QVERIFY(testsupport::readBytes(defData) != samplelayout::sampleLayoutSkipping(samples(), PrivateSkipLines));
        const bool refused = outcome.errors.contains(u"設定「%1」は使用しません。"_s.arg(SettingName));
        if (exchangeAt == 0) {
            QVERIFY2(!refused, qPrintable(outcome.errors));
            QCOMPARE(settingInUse(outcome), 1);
            QCOMPARE(kept, MemberSkipLines);
        } else {
            // The open after the exchange finds the private layout: the setting is said and left.
            QVERIFY2(refused && outcome.errors.contains(csv1_ + u"/orders.DLF"_s), qPrintable(outcome.errors));
            QCOMPARE(settingInUse(outcome), 0);
        }
    }

    void listExchangedAfterItsRead_data() {
        QTest::addColumn<int>("exchangeAt");
        if (!superuser_)
            return;
        // The opens of DefData.Lay that the window's start makes, counted with nothing exchanged.
        makeListCase();
        QStringList reported;
        const Outcome counted = window(0, reported, listExchange());
        QVERIFY2(counted.status == 0, qPrintable(counted.errors));
        QVERIFY2(!reported.isEmpty(), qPrintable(counted.errors));
        QTest::newRow("nothing exchanged") << 0;
        for (int open = 1; open <= reported.size(); ++open)
            QTest::addRow("exchanged before open %d of %d", open, int(reported.size())) << open;
    }

    // Wherever the exchange falls, the setting of the list that someone outside the office may write is never the
    // window's: the list read is the list judged. One of the office's list read instead (the exchange before the read)
    // is the office's to use.
    void listExchangedAfterItsRead() {
        if (!superuser_)
            QSKIP("an owner of the list outside the office needs the superuser");
        QFETCH(int, exchangeAt);
        makeListCase();
        QStringList reported;
        const Outcome outcome = window(exchangeAt, reported, listExchange());
        QVERIFY2(outcome.status == 0, qPrintable(outcome.errors));
        if (exchangeAt > 0)
            QVERIFY2(reported.contains(u"exchanged before open %1"_s.arg(exchangeAt)), qPrintable(reported.join(u'|')));
        const QString named = settingNamed(outcome);
        QVERIFY2(named != OutsiderSettingName, qPrintable(outcome.errors));
        if (named.isEmpty()) {
            QVERIFY2(outcome.errors.contains(u"設定「%1」は使用しません。"_s.arg(OutsiderSettingName)),
                     qPrintable(outcome.errors));
            QCOMPARE(settingInUse(outcome), 0);
        } else {
            QCOMPARE(named, OfficeSettingName);
        }
    }

private:
    const QString OutsiderSettingName = u"外部の設定"_s;
    const QString OfficeSettingName = u"事務所の設定"_s;

    static QString settingNamed(const Outcome& outcome) {
        const qsizetype at = outcome.errors.lastIndexOf(QLatin1String(SettingNameMark));
        return at < 0 ? QString()
                      : outcome.errors.mid(at + qsizetype(std::strlen(SettingNameMark))).section(u'\n', 0, 0);
    }

    // The list exchanged with the office's copy, at the opens of DefData.Lay.
    QHash<QString, QString> listExchange() const {
        return {{u"QUILLORY_EXCHANGE_FOLDER"_s, home_},
                {u"QUILLORY_EXCHANGE_NAME"_s, u"UnionSetFileList.SFL"_s},
                {u"QUILLORY_EXCHANGE_WITH"_s, u"office.SFL"_s},
                {u"QUILLORY_EXCHANGE_WATCH"_s, u"DefData.Lay"_s}};
    }

    // A program folder of the office, a layout in its CSV1 that only the office may read, the list naming it owned by
    // someone outside the office (who may write it), and beside it a list of the office's own naming the same layout.
    void makeListCase() {
        makeCase();
        const QString layOut = csv1_ + u"/orders.DLF"_s;
        QVERIFY(::chmod(bytesOf(layOut).constData(), 0640) == 0);
        const QString list = home_ + u"/UnionSetFileList.SFL"_s;
        QVERIFY(::unlink(bytesOf(list).constData()) == 0);
        writeBytes(list, samplelayout::oneSettingList(OutsiderSettingName, layOut, csv1_ + u"/orders.csv"_s));
        QVERIFY(::chown(bytesOf(list).constData(), OutsiderId, OutsiderGroup) == 0);
        QVERIFY(::chmod(bytesOf(list).constData(), 0644) == 0);
        QVERIFY(placeFile(home_ + u"/office.SFL"_s,
                          samplelayout::oneSettingList(OfficeSettingName, layOut, csv1_ + u"/orders.csv"_s), false));
    }
};

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--scenario") == 0) {
        QApplication app(argc, argv);
        return scenario();
    }
    QCoreApplication app(argc, argv);
    TestSharedSettingExchange test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_shared_setting_exchange.moc"

// A member of a shared program folder puts a file of theirs at the name of a file that the start writes because it is
// missing (a blank form the program carries, the common settings file), at the very moment the start opens a folder on
// the way to it: just before each of those opens in turn, one placement a row (an open placed by exchange_at_open.cpp,
// preloaded). Wherever the placement falls, the member's file stays byte for byte as they put it, and where it came too
// late to be there first, the program's file is the program's whole: never written over, never written into. The
// start's steps run in this executable, started again with "--scenario" and the member's hand preloaded.
#include "common/common_setting.h"
#include "common/first_run.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// The start's step, in the program folder QUILLORY_HOME: what it said on its last line of standard error.
int scenario(const char* step) {
    if (std::strcmp(step, "files") == 0) {
        platform::fs::SystemFault failed;
        const bool written = common::writeMissingProgramFiles(platform::fs::programFolder(), failed);
        std::fprintf(stderr, "%s\n", written ? "written" : qPrintable(u"failed "_s + failed.path));
        return written ? 0 : 1;
    }
    const common::MissingSettingStore stored = common::storeCommonSettingWhereMissing();
    std::fprintf(stderr, "%s\n",
                 stored == common::MissingSettingStore::Stored ? "stored"
                 : stored == common::MissingSettingStore::Left ? "left"
                                                               : "failed");
    return stored == common::MissingSettingStore::Failed ? 1 : 0;
}

// What a row places: the member's file, its name, the folder it goes into (below the program folder), and the folder
// whose opens are counted.
struct Placement {
    QString step;
    QString folder;  // relative to the program folder; "" for the program folder itself
    QString name;    // the name the start writes because it is missing
    QString watched; // the folder opened on the way
};

Placement placementOf(const QString& step) {
    if (step == u"files")
        return {step, u"FORM"_s, u"Form12.png"_s, u"FORM"_s};
    return {step, QString(), u"Common.VKT"_s, QString()};
}

constexpr char MemberBytes[] = "a member's file\r\n";

} // namespace

class TestMissingFilesPlaced : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString home_;
    int cases_ = 0;

    QProcessEnvironment environment(const Placement& placement, const QString& report, int at) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLORY_HOME"_s, home_);
        environment.insert(u"HOME"_s, root_.path() + u"/user"_s);
        environment.insert(u"XDG_STATE_HOME"_s, root_.path() + u"/user/state"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"LD_PRELOAD"_s, QStringLiteral(QUILLORY_EXCHANGE_AT_OPEN_LIBRARY));
        const QString folder = placement.folder.isEmpty() ? home_ : home_ + u'/' + placement.folder;
        environment.insert(u"QUILLORY_EXCHANGE_FOLDER"_s, folder);
        environment.insert(u"QUILLORY_EXCHANGE_NAME"_s,
                           placement.watched.isEmpty() ? QFileInfo(home_).fileName() : placement.watched);
        environment.insert(u"QUILLORY_EXCHANGE_WITH"_s, u".member"_s);
        environment.insert(u"QUILLORY_EXCHANGE_PLACE_AS"_s, placement.name);
        environment.insert(u"QUILLORY_EXCHANGE_AT"_s, QString::number(at));
        environment.insert(u"QUILLORY_EXCHANGE_REPORT"_s, report);
        return environment;
    }

    // A program folder that holds every file the program carries but the one the row places, and the member's file
    // beside that name, ready to be renamed there.
    void makeCase(const Placement& placement) {
        home_ = root_.path() + u"/case"_s + QString::number(++cases_);
        QVERIFY(QDir().mkpath(home_));
        const testsupport::EnvGuard home("QUILLORY_HOME", QFile::encodeName(home_));
        platform::fs::SystemFault failed;
        QVERIFY(common::writeMissingProgramFiles(home_, failed));
        const QString folder = placement.folder.isEmpty() ? home_ : home_ + u'/' + placement.folder;
        QFile::remove(folder + u'/' + placement.name);
        writeBytes(folder + u"/.member"_s, MemberBytes);
    }

    // The step with the member's file put at its name before open `at` of the watched folder (0: never); the report's
    // lines.
    testsupport::ProgramRun step(const Placement& placement, int at, QStringList& reported) {
        const QString report = root_.path() + u"/report-"_s + QString::number(cases_);
        QFile::remove(report);
        QProcess process;
        process.setProcessEnvironment(environment(placement, report, at));
        process.start(QCoreApplication::applicationFilePath(), {u"--scenario"_s, placement.step});
        const testsupport::ProgramRun run = testsupport::awaitProgram(process);
        QFile file(report);
        reported = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                                  : QStringList();
        return run;
    }

    QByteArray carried(const Placement& placement) const {
        QByteArray bytes;
        const QString name = placement.folder.isEmpty() ? placement.name : placement.folder + u'/' + placement.name;
        return common::readCarriedProgramFile(name, bytes) ? bytes : QByteArray();
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        QVERIFY(QDir().mkpath(root_.path() + u"/user/state"_s));
    }

    void placedAtEachOpen_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("at");
        for (const QString& which : {u"files"_s, u"settings"_s}) {
            // The opens of the watched folder that the step makes, counted with nothing placed.
            const Placement placement = placementOf(which);
            makeCase(placement);
            QStringList reported;
            const testsupport::ProgramRun counted = step(placement, 0, reported);
            QVERIFY2(counted.status == 0, qPrintable(counted.errors));
            QVERIFY2(!reported.isEmpty(), qPrintable(counted.errors));
            QTest::addRow("%s, nothing placed", qPrintable(which)) << which << 0;
            for (int open = 1; open <= reported.size(); ++open)
                QTest::addRow("%s, placed before open %d of %d", qPrintable(which), open, int(reported.size()))
                    << which << open;
        }
    }

    void placedAtEachOpen() {
        QFETCH(QString, which);
        QFETCH(int, at);
        const Placement placement = placementOf(which);
        makeCase(placement);
        QStringList reported;
        const testsupport::ProgramRun run = step(placement, at, reported);
        QVERIFY2(run.status == 0, qPrintable(run.errors));
        const QString folder = placement.folder.isEmpty() ? home_ : home_ + u'/' + placement.folder;
        const QByteArray now = readBytes(folder + u'/' + placement.name);
        const bool placed = reported.contains(u"placed before open %1"_s.arg(at));
        if (placed) {
            // The member's file was there first: it stays as they put it, and the step says it left it.
            QVERIFY2(now == MemberBytes, now.constData());
            if (which == u"settings")
                QVERIFY2(run.errors.contains(u"left"_s), qPrintable(run.errors));
        } else {
            QVERIFY2(at == 0 || reported.contains(u"place failed before open %1"_s.arg(at)),
                     qPrintable(reported.join(u'|')));
            QVERIFY(now != MemberBytes);
            if (which == u"files")
                QCOMPARE(now, carried(placement));
            else
                QVERIFY2(now.contains("TextPoint=") && run.errors.contains(u"stored"_s), qPrintable(run.errors));
        }
        // No temporary file of the write stays beside it.
        for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QVERIFY2(!entry.contains(u".tmp-"_s), qPrintable(entry));
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--scenario") == 0) {
        QCoreApplication app(argc, argv);
        return scenario(argv[2]);
    }
    QCoreApplication app(argc, argv);
    TestMissingFilesPlaced test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_missing_files_placed.moc"

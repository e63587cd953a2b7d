// The data set and the settings writes killed at random moments: a child process (forked from the test) runs
// a writer and gets SIGKILL after a delay drawn from a fixed seed; then the test does what the next start does
// and checks that it finds the old or the new state of the whole set, never a mix, never a missing or empty
// file, and no temporary file left behind.
#include "common/common_setting.h"
#include "common/first_run.h"
#include "common/state.h"
#include "platform/dialogs/message_box.h"
#include "platform/io/atomic_file.h"
#include "printing/print_positions.h"
#include "printing/printing_state.h"
#include "program/first_run.h"
#include "slipmodel/default_items.h"
#include "slipmodel/field_maps.h"
#include "slipmodel/item_files.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <ctime>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Files = QMap<QString, QByteArray>; // relative path -> bytes

// Every file below the folder, hidden ones too.
Files listing(const QString& root) {
    Files out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(root).relativeFilePath(path), testsupport::readBytes(path));
    }
    return out;
}

Files only(const Files& files, const QStringList& names) {
    Files out;
    for (const QString& name : names)
        out.insert(name, files.value(name, "<missing>"));
    return out;
}

bool hasTemporaryFiles(const Files& files) {
    return std::any_of(files.keyBegin(), files.keyEnd(), [](const QString& path) {
        return platform::io::isTemporaryFileName(path.mid(path.lastIndexOf(u'/') + 1));
    });
}

// The folder for the killed writers: memory-backed where there is one, so that hundreds of runs stay quick
// (the syncs cost nothing there; what a kill leaves is the same).
QString scratchTemplate() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable())
        return QStringLiteral("/dev/shm/quillory-crash-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/quillory-crash-XXXXXX");
}

qint64 nowNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Runs `prepare` and then `write` in a forked child. With a delay, the child is killed that long after it was
// let go to `write`; without one it runs to its end. Returns the time from letting it go to the end of the
// child, and whether the child was killed before it ended. The child waits for the parent to let it go, so that
// the delay counts from a moment the parent itself runs at: on a loaded machine the parent may wait long to be
// woken by a child that reports its start, and the child would finish before the parent could kill it.
struct ChildRun {
    qint64 ns = 0;
    bool killed = false;
};

ChildRun runChild(const std::function<void()>& prepare, const std::function<void()>& write, qint64 delayNs) {
    int ready[2];
    int go[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return {};
    if (::pipe2(go, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        prepare();
        char c = 'r';
        if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
            ::_exit(2);
        write();
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char c = 0;
    const bool prepared = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    const qint64 start = nowNs();
    c = 'g';
    const bool started = prepared && ::write(go[1], &c, 1) == 1;
    ::close(go[1]);
    if (started && delayNs >= 0) {
        const timespec delay{time_t(delayNs / 1000000000), long(delayNs % 1000000000)};
        ::clock_nanosleep(CLOCK_MONOTONIC, 0, &delay, nullptr);
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {nowNs() - start, WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL};
}

// How long the write runs when nothing stops it (the median of a few runs).
qint64 calibrate(const std::function<void()>& prepare, const std::function<void()>& write) {
    std::vector<qint64> runs;
    for (int i = 0; i < 7; ++i)
        runs.push_back(runChild(prepare, write, -1).ns);
    std::sort(runs.begin(), runs.end());
    return std::max<qint64>(runs[runs.size() / 2], 1000);
}

// A fresh start of the program: program-wide state as the start-up leaves it before the first-run step.
void freshStart() {
    common::resetState();
    slipmodel::resetState();
    printing::resetState();
    common::resetFirstRunReport();
    slipmodel::Fnc_InitDenpyouKind();
    platform::dialogs::clearShownMessages();
}

// Two distinct versions of the program-wide data each writer stores.
void printPositionsVersion(int version) {
    printing::PrintPositionTables& p = printing::state().Positions;
    for (int pattern = 0; pattern <= 10; ++pattern) {
        p.DPrintStateM_X(pattern, 3) = float(version * 10 + pattern);
        p.DPrintStateM_Y(pattern, 3) = float(-version);
        p.DPrintYmdKind(pattern, 3) = qint16(version);
        for (int item = 0; item <= 100; item += 7) {
            p.DPrintState_X(pattern, 3, item) = float(version * 1000 + item);
            p.DPrintState_Y(pattern, 3, item) = float(version * 2000 + item);
            p.DPrintOk(pattern, 3, item) = version % 2 ? -1 : 0;
        }
    }
}

void printSettingsVersion(int version) {
    auto& info = slipmodel::state().DenpyouPrintInfo;
    for (int type = 0; type <= 16; ++type)
        for (int pattern = 0; pattern <= 10; ++pattern) {
            info(pattern, type).PrinterName = QStringLiteral("プリンタ%1").arg(version);
            info(pattern, type).PaperBin = 260 + version;
        }
}

void customerMapsVersion(int version) {
    slipmodel::Fnc_ReadCustomerInfo(QString(), 1);
    for (int box = 0; box <= 50; ++box) {
        slipmodel::state().DenpyouCustomer1Info(6, box) = quint8(version + box);
        slipmodel::state().DenpyouCustomer2Info(6, box) = quint8(2 * version + box);
    }
}

void itemListsVersion(int version) {
    slipmodel::Fnc_SetStdItemInfo();
    if (version == 2) {
        // Other widths in every list of every kind, so that each file of the set differs.
        for (int k = 0; k <= 10; ++k)
            for (auto* lists : {&slipmodel::state().Head1ItemLists, &slipmodel::state().MeisaiItemLists,
                                &slipmodel::state().Head2ItemLists}) {
                slipmodel::ItemDefinitionList& list = (*lists)[k];
                for (int n = 0; n < list.Count; ++n)
                    list.Items[n].ByteWidth += 1;
            }
    }
}

void commonSettingsVersion(int version) {
    common::CommonSetting& s = common::state().Setting;
    s.DispSize = version;
    s.TextPoint = version + 1;
    for (int kind = 0; kind <= 8; ++kind)
        s.TaxRate[kind] = platform::vb::Currency::fromInt(5 * version);
}

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    std::mt19937_64 random_{20240611};

    QString home() const { return home_->path(); }
    QString data() const { return home() + QStringLiteral("/DATA"); }

    void wipeHome() {
        QDir dir(home());
        for (const QString& name :
             dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            QFileInfo info(dir.filePath(name));
            if (info.isDir())
                QDir(info.filePath()).removeRecursively();
            else
                QFile::remove(info.filePath());
        }
    }

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>(scratchTemplate());
        QVERIFY(home_->isValid());
        qputenv("QUILLORY_HOME", QFile::encodeName(home()));
        freshStart();
    }

    void cleanup() { home_.reset(); }

    // A first run killed at any moment is completed by the next start, with the files of a clean first run.
    void killedFirstRun() {
        QVERIFY(program::Fnc_KanriWrite());
        const Files clean = listing(home());
        // The data set, Data2's three files, CommonV2_5.INI and the lock file of the profile writers.
        QCOMPARE(clean.size(), 52 + 5);
        QVERIFY(!hasTemporaryFiles(clean));

        auto start = [&] {
            freshStart();
            program::Fnc_KanriWrite();
        };
        wipeHome();
        qint64 duration = calibrate(freshStart, [] { program::Fnc_KanriWrite(); });
        std::uniform_int_distribution<qint64> delay(0, duration);
        int midway = 0;
        int run = 0;
        // A hundred runs, and more while none was killed before its end: the pace of the write changes with
        // the load on the machine, so it is measured again every hundred runs.
        for (; run < 100 || (midway == 0 && run < 1000); ++run) {
            if (run > 0 && run % 100 == 0) {
                wipeHome();
                duration = calibrate(freshStart, [] { program::Fnc_KanriWrite(); });
                delay = std::uniform_int_distribution<qint64>(0, duration);
            }
            wipeHome();
            if (runChild(
                    freshStart, [] { program::Fnc_KanriWrite(); }, delay(random_))
                    .killed)
                ++midway;
            start(); // the next start
            const Files after = listing(home());
            if (after != clean) {
                for (auto it = clean.begin(); it != clean.end(); ++it)
                    QVERIFY2(after.value(it.key()) == it.value(),
                             qPrintable(QStringLiteral("run %1: %2 differs").arg(run).arg(it.key())));
                QFAIL(qPrintable(
                    QStringLiteral("run %1: extra files %2").arg(run).arg(QStringList(after.keys()).join(u' '))));
            }
        }
        qInfo("%d first runs, %d killed; %lld us per first run", run, midway, duration / 1000);
        QVERIFY(midway > 0);
    }

    // Writers of one file or of a set of files, killed at any moment: the next read finds the old or the new
    // contents of every file of the set, from one version.
    void killedWriter_data() {
        QTest::addColumn<int>("writer");
        QTest::addColumn<int>("kills");
        QTest::newRow("common settings") << 0 << 120;
        QTest::newRow("print settings") << 1 << 120;
        QTest::newRow("print position set") << 2 << 120;
        QTest::newRow("customer field maps") << 3 << 120;
        QTest::newRow("item definition set") << 4 << 120;
    }

    void killedWriter() {
        QFETCH(int, writer);
        QFETCH(int, kills);
        QVERIFY(QDir().mkpath(data()));
        const QString folder = data() + u'/';
        common::state().CommonSettingPath = home() + QStringLiteral("/Common.VKT");
        common::state().isDenpyouKindEnabled = [](qint32 kind) { return kind >= 0 && kind <= 8; };

        std::function<void(int)> setVersion;
        std::function<bool()> write;
        QStringList files;
        switch (writer) {
        case 0:
            common::Fnc_ReadCommonSetting();
            common::state().CommonSettingPath = home() + QStringLiteral("/Common.VKT");
            setVersion = commonSettingsVersion;
            write = [] { return common::Fnc_WriteCommonSetting(); };
            files = {QStringLiteral("Common.VKT")};
            break;
        case 1:
            setVersion = printSettingsVersion;
            write = [folder] { return slipmodel::Fnc_WriteDenpyouPrintInfo(folder); };
            files = {QStringLiteral("DATA/DenpyouPrintInfo.VKT")};
            break;
        case 2:
            setVersion = printPositionsVersion;
            write = [folder] { return printing::Fnc_WritePrintState(folder); };
            for (int t = 0; t < 6; ++t)
                files << QStringLiteral("DATA/") + printing::printStateFileName(t);
            break;
        case 3:
            setVersion = customerMapsVersion;
            write = [folder] { return slipmodel::Fnc_WriteCustomerInfo(folder); };
            files = {QStringLiteral("DATA/DenpyouCustomer1Info.VKT"), QStringLiteral("DATA/DenpyouCustomer2Info.VKT")};
            break;
        default:
            setVersion = itemListsVersion;
            write = [folder] { return slipmodel::Fnc_WriteLayOutInfo(folder); };
            for (int k = 0; k <= 10; ++k)
                for (int b : {slipmodel::Head1, slipmodel::Meisai, slipmodel::Head2})
                    files << QStringLiteral("DATA/") + slipmodel::itemDefinitionFileName(k, b);
            break;
        }

        setVersion(2);
        QVERIFY(write());
        const Files fresh = only(listing(home()), files);
        setVersion(1);
        QVERIFY(write());
        const Files old = only(listing(home()), files);
        QVERIFY(fresh != old);
        for (const QString& name : files) {
            QVERIFY(!old.value(name).isEmpty());
            QVERIFY(fresh.value(name) != old.value(name) || files.size() > 1);
        }
        const Files everything = listing(home());

        auto prepare = [&] { setVersion(2); };
        auto run = [&] { write(); };
        qint64 duration = calibrate(prepare, run);
        std::uniform_int_distribution<qint64> delay(0, duration);
        int olds = 0;
        int news = 0;
        int leftBehind = 0;
        // The kills must meet the writer before and after its end, and a set's writer also at work (a single
        // file is the temporary file only for the moment of its write and sync). The given number of kills,
        // and more while one of those was not met: the pace of the write changes with the load on the machine,
        // so it is measured again after each round.
        const auto met = [&] { return olds > 0 && news > 0 && (leftBehind > 0 || files.size() == 1); };
        int i = 0;
        for (; i < kills || (!met() && i < 10 * kills); ++i) {
            if (i > 0 && i % kills == 0) {
                duration = calibrate(prepare, run);
                delay = std::uniform_int_distribution<qint64>(0, duration);
            }
            for (auto it = old.begin(); it != old.end(); ++it)
                testsupport::writeBytes(home() + u'/' + it.key(), it.value());
            runChild(prepare, run, delay(random_));
            const Files killed = listing(home());
            if (hasTemporaryFiles(killed))
                ++leftBehind;
            common::completeInterruptedWrites(); // the next start
            const Files after = listing(home());
            const Files set = only(after, files);
            QVERIFY2(set == old || set == fresh, qPrintable(QStringLiteral("kill %1 left a mix").arg(i)));
            (set == old ? olds : news)++;
            QCOMPARE(QStringList(after.keys()), QStringList(everything.keys()));
        }
        qInfo("%d kills: %d old, %d new, %d left temporary files; %lld us per write", i, olds, news, leftBehind,
              duration / 1000);
        QVERIFY(leftBehind > 0 || files.size() == 1);
        QVERIFY(olds > 0);
        QVERIFY(news > 0);
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "test_crash_safety.moc"

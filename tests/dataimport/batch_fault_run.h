#pragma once

// The built program started as the README starts it, each case in a folder of its own, for the tests of the batch
// run on a bad day (test_batch_faults, test_batch_starts): a copy of the prepared sample program folder with the
// sample layout and data beside it, the user and session that start the program, what the test does while it runs,
// and the folders' contents to compare before and after. As the superuser the program runs as "nobody", so that
// permissions count.

#include "batch_slips.h"
#include "platform/printer/pdf_words.h"
#include "platform/printer/private_cupsd.h"
#include "support/permission_hold.h"
#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <ftw.h>
#include <functional>
#include <future>
#include <grp.h>
#include <memory>
#include <semaphore>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace batchfaults {

using namespace Qt::StringLiterals;
using namespace batchslips;

constexpr uid_t NobodyId = 65534;
// Another user of the machine.
constexpr uid_t StrangerId = 4242;

// Files by relative path, and their bytes.
using Files = QMap<QString, QByteArray>;

inline Files listing(const QString& root) {
    Files out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(root).relativeFilePath(path), testsupport::readBytes(path));
    }
    return out;
}

// Walks a tree (the root included), without following links.
inline void walkTree(const QString& root, int (*visit)(const char*, const struct stat*, int, struct FTW*)) {
    ::nftw(QFile::encodeName(root).constData(), visit, 16, FTW_PHYS);
}

inline void giveToNobody(const QString& root) {
    walkTree(root, [](const char* path, const struct stat*, int, struct FTW*) {
        return ::lchown(path, NobodyId, NobodyId) == 0 ? 0 : 1;
    });
}

// A program folder that becomes its group's, its files shared as the README's command shares them (every file the
// group's read and write, every folder its group's with the set-group-ID bit): the start gives no file a bit.
inline void shareWithItsGroup(const QString& home) {
    walkTree(home, [](const char* path, const struct stat* st, int, struct FTW*) {
        if (S_ISLNK(st->st_mode))
            return 0;
        return ::chmod(path, (st->st_mode & 07777) | (S_ISDIR(st->st_mode) ? 02070 : 0060)) == 0 ? 0 : 1;
    });
}

inline void makeReadOnly(const QString& root) {
    walkTree(root, [](const char* path, const struct stat* st, int, struct FTW*) {
        return ::chmod(path, S_ISDIR(st->st_mode) ? 0555 : 0444);
    });
}

inline void makeWritable(const QString& root) {
    walkTree(root, [](const char* path, const struct stat* st, int, struct FTW*) {
        return S_ISLNK(st->st_mode) ? 0 : ::chmod(path, S_ISDIR(st->st_mode) ? 0755 : 0644);
    });
}

inline bool asSuperuser() {
    return ::geteuid() == 0;
}

// `count` one-line slips of the sample's first customer.
inline QByteArray manySlips(int count) {
    const QByteArray first = sampleLines().first();
    QList<QByteArray> lines;
    for (int i = 0; i < count; ++i)
        lines << withFields(first, {{SlipNoField, QByteArray::number(300000 + i)}});
    return csv(lines);
}

// Holds every read of one file by another process until it has been let go, and does `action` while the `atRead`-th
// such read waits: a case sets a file's state at a known point of the program's reading without any help of the
// program. Reads by this test are let go at once. Needs the superuser; ok() tells whether the hold is in place.
class ReadHold : public testsupport::PermissionHold {
public:
    ReadHold(const QString& path, int atRead, std::function<void()> action)
        : PermissionHold(path, FAN_ACCESS_PERM, atRead, std::move(action)) {}
};

// Who starts the program and how: its user (as the superuser; the test's own user otherwise), that user's own
// folder for sockets and temporary files, whether the session has a runtime folder, and whether the starter
// ignores SIGHUP (as nohup does).
struct Session {
    uid_t user = NobodyId;
    gid_t sharedGroup = 0; // a group the user is a member of beside their own (0: none)
    QString own;           // empty: the case's "user" folder
    QString tmp;           // TMPDIR; empty: the own folder
    bool runtimeFolder = true;
    bool hangUpIgnored = false;
    // What the started process does as the program's user just before the program runs (a limit, a standard
    // error of its own); it may use only what is safe between fork and exec.
    std::function<void()> inChild;
};
using Outcome = testsupport::ProgramRun;
struct Run;
// Checks of a case after its run, beside the common ones.
using Afterwards = std::function<void(const Run&, const Outcome&)>;

// Where a case runs: its own program folder (a copy of the prepared sample's) and its own data, beside it.
struct Run {
    QString root;    // the case's folder
    QString home;    // the program folder
    QString layout;  // "/F:", a copy of the sample layout
    QString dataDir; // a folder with a copy of the sample data
    QString data;    // "/D:", the sample data file in dataDir
    bool smallDisk = false;
    QByteArray failingSync; // the syncs of paths with this text fail (the program runs with a library that fails them)
    QString cannotRun;      // why this machine cannot run the case
    Session session;
    QMap<QString, QString> environment; // the case's own variables for the program
    // Slips of the sample that the PDFs must be, in print order, text for text (none: not checked).
    QList<int> sampleSlips;
    // Bytes the case appends to the data file while the program runs, and the hold that does it.
    QByteArray appended;
    std::shared_ptr<ReadHold> hold;
    QString cupsServer;                          // the print server the program asks, when not the test's own
    printertest::PrivateCupsd* paused = nullptr; // a print server of the test's, stopped for the case
    int mostSeconds = 0;                         // how long the run may take; 0: no bound
    bool smallHome = false;                      // a small file system mounted over the program folder
    bool makesDataSet = false; // the run makes the data set (or must not): `afterwards` looks at it instead
    Afterwards afterwards;

    QString pdfFolder() const { return home + u"/PDF"_s; }
    void changeLayout(const std::function<void(QByteArray&)>& change) const {
        QByteArray bytes = testsupport::readBytes(layout);
        change(bytes);
        testsupport::writeBytes(layout, bytes);
    }
};

using Prepare = std::function<void(Run&)>;
// What the test does while the program runs (the program's process id).
using During = std::function<void(const Run&, qint64)>;

} // namespace batchfaults

Q_DECLARE_METATYPE(batchfaults::Prepare)
Q_DECLARE_METATYPE(batchfaults::During)

namespace batchfaults {

// Starts the program with the arguments in the run's session; as the superuser, as the session's user.
inline void launch(QProcess& process, const Run& run, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QUILLORY_HOME"_s, run.home);
    // Sockets and temporary files of the program's user.
    const QString own = run.session.own.isEmpty() ? run.root + u"/user"_s : run.session.own;
    environment.insert(u"TMPDIR"_s, run.session.tmp.isEmpty() ? own : run.session.tmp);
    if (run.session.runtimeFolder)
        environment.insert(u"XDG_RUNTIME_DIR"_s, own);
    else
        environment.remove(u"XDG_RUNTIME_DIR"_s);
    environment.insert(u"HOME"_s, own);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    for (auto it = run.environment.cbegin(); it != run.environment.cend(); ++it)
        environment.insert(it.key(), it.value());
    if (!run.cupsServer.isEmpty())
        environment.insert(u"CUPS_SERVER"_s, run.cupsServer);
    if (!run.failingSync.isEmpty()) {
        environment.insert(u"LD_PRELOAD"_s, QStringLiteral(QUILLORY_FAIL_SYNC_LIBRARY));
        environment.insert(u"QUILLORY_FAIL_SYNC"_s, QString::fromUtf8(run.failingSync));
        // In the sanitized tree the preloaded library comes before the sanitizer's runtime, which it links itself.
        const QString asan = environment.value(u"ASAN_OPTIONS"_s);
        environment.insert(u"ASAN_OPTIONS"_s, (asan.isEmpty() ? asan : asan + u':') + u"verify_asan_link_order=0"_s);
    }
    process.setProcessEnvironment(environment);
    const uid_t user = asSuperuser() ? run.session.user : 0;
    const gid_t sharedGroup = run.session.sharedGroup;
    const bool hangUpIgnored = run.session.hangUpIgnored;
    const std::function<void()> inChild = run.session.inChild;
    process.setChildProcessModifier([user, sharedGroup, hangUpIgnored, inChild] {
        if (hangUpIgnored)
            ::signal(SIGHUP, SIG_IGN);
        if (user != 0 &&
            (::setgroups(sharedGroup != 0 ? 1 : 0, &sharedGroup) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0))
            ::_exit(126);
        if (inChild)
            inChild();
    });
    process.start(program(), arguments);
}

// Runs the program with the arguments.
inline Outcome runProgram(const Run& run, const QStringList& arguments, const During& during = {}) {
    QProcess process;
    launch(process, run, arguments);
    if (!process.waitForStarted(60000))
        return {};
    if (during)
        during(run, process.processId());
    return testsupport::awaitProgram(process);
}

inline Outcome runBatch(const Run& run, const During& during = {}) {
    return runProgram(run, {u"/F:"_s + run.layout, u"/D:"_s + run.data}, during);
}

inline QStringList temporaryFiles(const QString& folder) {
    return QDir(folder).entryList({u".*.tmp-*"_s}, QDir::Files | QDir::Hidden, QDir::Name);
}

// The PDFs of `pdfs` in `folder` that a reader does not take whole: the header, the trailer's end mark and one page
// each (pdfinfo reads several at once).
inline QStringList notWholePdfs(const QString& folder, const QStringList& pdfs) {
    QStringList paths;
    for (const QString& pdf : pdfs)
        paths << folder + u'/' + pdf;
    const QList<int> pages = printertest::pdfPageCounts(paths);
    QStringList broken;
    for (qsizetype i = 0; i < pdfs.size(); ++i) {
        const QByteArray bytes = testsupport::readBytes(paths[i]);
        if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF") || pages[i] != 1)
            broken << pdfs[i];
    }
    return broken;
}

// The run prints the E-format slip on a CUPS queue instead of the PDF printer: the printer name of the print setting,
// blank-padded in its fixed field, is the only "PDF" of the print settings file. The queue's name is no shorter.
inline void printOnQueue(const Run& run, const QByteArray& queue) {
    const QString file = run.home + u"/DATA/DenpyouPrintInfo.VKT"_s;
    QByteArray bytes = testsupport::readBytes(file);
    const QByteArray pdf = "PDF" + QByteArray(queue.size() - 3, ' ');
    QCOMPARE(bytes.count(pdf), 1);
    bytes.replace(pdf, queue);
    testsupport::writeBytes(file, bytes);
}

// The test device without margins of its own, written to `path`: every item of the E format is on the page the
// setting asks for, so that a run gets as far as the print system (a print whose setting leaves an item off the paper
// prints nothing).
inline void writeMarginlessPpd(const QString& path) {
    QByteArray ppd = testsupport::readBytes(printertest::PrivateCupsd::testData() + u"/quillory-test.ppd"_s);
    QCOMPARE(ppd.count("*HWMargins: 18 18 18 12"), 1);
    ppd.replace("*HWMargins: 18 18 18 12", "*HWMargins: 0 0 0 0");
    testsupport::writeBytes(path, ppd);
}

// Waits until the program has printed its first slip.
inline void waitForFirstPdf(const Run& run) {
    QElapsedTimer waited;
    waited.start();
    while (pdfFiles(run.pdfFolder()).isEmpty() && waited.elapsed() < 180000)
        QThread::msleep(20);
}

// A folder of `user`'s that only that user may enter.
inline bool makeOwnFolder(const QString& path, uid_t user) {
    const QByteArray name = QFile::encodeName(path);
    return QDir().mkpath(path) && (!asSuperuser() || ::chown(name.constData(), user, user) == 0) &&
           ::chmod(name.constData(), 0700) == 0;
}

// The cases' folders: the prepared sample program folder, and a fresh folder for each case.
class CaseFolders {
public:
    // Prepares the sample program folder that every case copies, and the marginless PPD of the cases that print on a
    // queue of the test's own.
    void prepare() {
        QVERIFY(root_.isValid());
        // "nobody" must reach the cases' folders.
        QVERIFY(QFile::setPermissions(root_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                        QFile::ExeOther));
        preparedHome_ = root_.filePath(u"prepared"_s);
        QProcess maker;
        maker.start(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                    {preparedHome_, QStringLiteral(QUILLORY_TEST_DATA "/../../samples/e-format.DLF")});
        QVERIFY(maker.waitForFinished(120000));
        QCOMPARE(maker.exitCode(), 0);
        writeMarginlessPpd(marginlessPpd());
    }

    QString path(const QString& name) const { return root_.filePath(name); }
    QString marginlessPpd() const { return path(u"marginless.ppd"_s); }

    // A fresh case: the program folder copied from the prepared one, the sample layout and data copied.
    Run newRun() {
        Run run;
        run.root = root_.filePath(u"case"_s + QString::number(++cases_));
        run.home = run.root + u"/home"_s;
        run.dataDir = run.root + u"/data"_s;
        run.layout = run.root + u"/e-format.DLF"_s;
        run.data = run.dataDir + u"/sample-slips.csv"_s;
        testsupport::copyTree(preparedHome_, run.home);
        [&] {
            QVERIFY(QDir().mkpath(run.dataDir));
            QVERIFY(QDir().mkpath(run.root + u"/user"_s));
            QVERIFY(QFile::copy(samples() + u"e-format.DLF"_s, run.layout));
            QVERIFY(QFile::copy(samples() + u"data/sample-slips.csv"_s, run.data));
        }();
        return run;
    }

    // The case's files belong to the user the program runs as; the user's own folder is private to it.
    static void handOver(const Run& run) {
        if (!asSuperuser())
            return;
        giveToNobody(run.root);
        ::chmod(QFile::encodeName(run.root + u"/user"_s).constData(), 0700);
    }

    // Takes away what a case stopped, mounted and made read-only.
    static void cleanUp(const Run& run) {
        if (run.paused)
            run.paused->resume();
        if (run.smallDisk)
            testsupport::unmountDisk(run.pdfFolder());
        if (run.smallHome)
            testsupport::unmountDisk(run.home);
        makeWritable(run.root);
    }

private:
    QTemporaryDir root_;
    QString preparedHome_;
    int cases_ = 0;
};

// A run's outcome, with how long it took.
struct Timed {
    Outcome outcome;
    qint64 ms = 0;
};

inline Timed timedRun(const Run& run, const During& during) {
    QElapsedTimer took;
    took.start();
    Outcome outcome = runBatch(run, during);
    return {std::move(outcome), took.elapsed()};
}

// A case begun ahead of its checks: the run as prepared, what its folders held before it, and the outcome of the
// run, which goes on in a thread of its own.
struct Begun {
    Run run;
    Files dataSet;
    Files data2;
    Files inputs;
    bool prepared = false; // false: its preparation failed, or the case cannot run here (run.cannotRun)
    std::future<Timed> ended;
};

// The cases of a table (columns "prepare", "during", "status", "said", "notSaid", "fewestPdfs", "mostPdfs"), run
// several at once: most of a run is waiting (for the program's start, its syncs, the print server). start() prepares
// a row's case on the test's thread, starts its run and checks that the program started; check() waits for the run's
// end and checks the exit status, the lines said and not said, the PDFs left (each whole; where the case names slips
// of the sample, text for text those), that no temporary file is left and that the data set and the data files are
// byte for byte as they were.
// A row checked without having been started (named alone on the command line) is prepared and run by check().
class CaseRunner {
public:
    explicit CaseRunner(CaseFolders& folders)
        : folders_(folders) {}
    ~CaseRunner() { finish(); }
    CaseRunner(const CaseRunner&) = delete;
    CaseRunner& operator=(const CaseRunner&) = delete;

    void start() {
        QFETCH(Prepare, prepare);
        QFETCH(During, during);
        const std::shared_ptr<Begun> begun = prepareCase(prepare);
        begun_.insert(QTest::currentDataTag(), begun);
        if (QTest::currentTestFailed()) {
            CaseFolders::cleanUp(begun->run);
            return;
        }
        if (!begun->prepared)
            QSKIP(qPrintable(begun->run.cannotRun));
        // The run goes on beside the next cases' starts: what the start itself can tell is told here, that the
        // program was started for the prepared case.
        QVERIFY2(begin(*begun, during).get() > 0, "the program did not start");
    }

    // `sampleSlipTexts`: the text of each PDF of the sample, as the program prints it.
    void check(const QStringList& sampleSlipTexts) {
        QFETCH(Prepare, prepare);
        QFETCH(During, during);
        QFETCH(int, status);
        QFETCH(QStringList, said);
        QFETCH(QStringList, notSaid);
        QFETCH(int, fewestPdfs);
        QFETCH(int, mostPdfs);

        std::shared_ptr<Begun> begun = begun_.take(QTest::currentDataTag());
        if (!begun) {
            begun = prepareCase(prepare);
            if (begun->prepared)
                begin(*begun, during);
        } else if (!begun->prepared && begun->run.cannotRun.isEmpty()) {
            QSKIP("its preparation failed, as its start said");
        }
        const Run& run = begun->run;
        const auto restore = qScopeGuard([&] { CaseFolders::cleanUp(run); });
        if (QTest::currentTestFailed())
            return;
        if (!run.cannotRun.isEmpty())
            QSKIP(qPrintable(run.cannotRun));

        const Timed ended = begun->ended.get();
        const Outcome& outcome = ended.outcome;
        if (run.hold)
            QVERIFY(run.hold->acted());
        QVERIFY2(outcome.status == status, qPrintable(u"exit status %1\n"_s.arg(outcome.status) + outcome.errors));
        if (run.mostSeconds > 0)
            QVERIFY2(ended.ms < run.mostSeconds * 1000, qPrintable(u"%1 ms"_s.arg(ended.ms)));
        for (const QString& words : said)
            QVERIFY2(outcome.errors.contains(words), qPrintable(words + u" not said:\n"_s + outcome.errors));
        for (const QString& words : notSaid)
            QVERIFY2(!outcome.errors.contains(words), qPrintable(words + u" said:\n"_s + outcome.errors));

        const QStringList pdfs = pdfFiles(run.pdfFolder());
        QVERIFY2(pdfs.size() >= fewestPdfs && pdfs.size() <= mostPdfs,
                 qPrintable(u"%1 PDFs\n"_s.arg(pdfs.size()) + outcome.errors));
        QCOMPARE(notWholePdfs(run.pdfFolder(), pdfs), QStringList());
        if (status != -1)
            QCOMPARE(temporaryFiles(run.pdfFolder()), QStringList());
        if (!run.sampleSlips.isEmpty()) {
            QCOMPARE(pdfs.size(), run.sampleSlips.size());
            for (int i = 0; i < pdfs.size(); ++i)
                QCOMPARE(pdfText(run.pdfFolder() + u'/' + pdfs[i]), sampleSlipTexts[run.sampleSlips[i] - 1]);
        }

        if (!run.makesDataSet) {
            QCOMPARE(listing(run.home + u"/DATA"_s), begun->dataSet);
            QCOMPARE(listing(run.home + u"/Data2"_s), begun->data2);
        }
        Files inputsAfter = begun->inputs;
        if (!run.appended.isEmpty())
            inputsAfter[QDir(run.dataDir).relativeFilePath(run.data)] += run.appended;
        QCOMPARE(listing(run.dataDir), inputsAfter);
        if (run.afterwards)
            run.afterwards(run, outcome);
    }

    // Waits for the runs started and never checked (only the starts were asked for), and cleans up after them.
    void finish() {
        for (const std::shared_ptr<Begun>& begun : std::as_const(begun_)) {
            if (begun->ended.valid())
                begun->ended.wait();
            CaseFolders::cleanUp(begun->run);
        }
        begun_.clear();
    }

private:
    // A fresh case prepared as its row says, and what its folders hold before its run; not `prepared` when the
    // preparation failed (the running test says how) or the case cannot run here.
    std::shared_ptr<Begun> prepareCase(const Prepare& prepare) {
        auto begun = std::make_shared<Begun>();
        Run& run = begun->run;
        run = folders_.newRun();
        CaseFolders::handOver(run);
        if (prepare)
            prepare(run);
        if (QTest::currentTestFailed() || !run.cannotRun.isEmpty())
            return begun;
        begun->dataSet = listing(run.home + u"/DATA"_s);
        begun->data2 = listing(run.home + u"/Data2"_s);
        begun->inputs = listing(run.dataDir);
        begun->prepared = true;
        return begun;
    }

    // Starts the prepared case's run once a place is free. Gives the program's process id once it has started (0:
    // it did not start).
    std::future<qint64> begin(Begun& begun, const During& during) {
        running_.acquire();
        auto started = std::make_shared<std::promise<qint64>>();
        std::future<qint64> program = started->get_future();
        begun.ended = std::async(std::launch::async, [this, run = begun.run, during, started] {
            bool told = false;
            Timed timed = timedRun(run, [&](const Run& r, qint64 process) {
                started->set_value(process);
                told = true;
                if (during)
                    during(r, process);
            });
            if (!told)
                started->set_value(0);
            running_.release();
            return timed;
        });
        return program;
    }

    // Four runs at once keep two processors busy while the others wait.
    static constexpr int Parallel = 4;
    CaseFolders& folders_;
    std::counting_semaphore<Parallel> running_{Parallel};
    QMap<QByteArray, std::shared_ptr<Begun>> begun_; // by the case's name
};

} // namespace batchfaults

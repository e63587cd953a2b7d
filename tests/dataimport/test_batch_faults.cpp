// The batch run on a bad day: the built program run as the README runs it, on a copy of the prepared sample
// program folder, against bad layouts, bad data, a full disk, a read-only folder, a PDF folder that is no folder,
// a print server that is stopped or down, a temporary folder that cannot be written, overflowing totals and the
// end asked for by a signal. Each case checks the exit status, the line on standard error, the PDFs left (each
// whole, none for refused input; where a case names slips of the sample, text for text those) and that the data
// set and the data files are byte for byte as they were (but for what a case appends while the program runs).
// As the superuser the program runs as "nobody", so that permissions count; a full disk is a tmpfs of one page
// over the PDF folder, in a mount namespace of this test's own; a data file's reads are held with fanotify. The print
// server is a CUPS scheduler of the test's own.
#include "batch_slips.h"
#include "platform/printer/pdf_words.h"
#include "platform/printer/private_cupsd.h"
#include "platform/text/cp932.h"
#include "support/own_fonts.h"
#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <ftw.h>
#include <functional>
#include <grp.h>
#include <memory>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace batchslips;

namespace {

constexpr uid_t NobodyId = 65534;
// Another user of the machine.
constexpr uid_t StrangerId = 4242;

// Files by relative path, and their bytes.
using Files = QMap<QString, QByteArray>;

Files listing(const QString& root) {
    Files out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(root).relativeFilePath(path), testsupport::readBytes(path));
    }
    return out;
}

// Walks a tree (the root included), without following links.
void walkTree(const QString& root, int (*visit)(const char*, const struct stat*, int, struct FTW*)) {
    ::nftw(QFile::encodeName(root).constData(), visit, 16, FTW_PHYS);
}

void giveToNobody(const QString& root) {
    walkTree(root, [](const char* path, const struct stat*, int, struct FTW*) {
        return ::lchown(path, NobodyId, NobodyId) == 0 ? 0 : 1;
    });
}

// A program folder that becomes its group's, its files shared as the README's command shares them (every file the
// group's read and write, every folder its group's with the set-group-ID bit): the start gives no file a bit.
void shareWithItsGroup(const QString& home) {
    walkTree(home, [](const char* path, const struct stat* st, int, struct FTW*) {
        if (S_ISLNK(st->st_mode))
            return 0;
        return ::chmod(path, (st->st_mode & 07777) | (S_ISDIR(st->st_mode) ? 02070 : 0060)) == 0 ? 0 : 1;
    });
}

void makeReadOnly(const QString& root) {
    walkTree(root, [](const char* path, const struct stat* st, int, struct FTW*) {
        return ::chmod(path, S_ISDIR(st->st_mode) ? 0555 : 0444);
    });
}

void makeWritable(const QString& root) {
    walkTree(root, [](const char* path, const struct stat* st, int, struct FTW*) {
        return S_ISLNK(st->st_mode) ? 0 : ::chmod(path, S_ISDIR(st->st_mode) ? 0755 : 0644);
    });
}

bool asSuperuser() {
    return ::geteuid() == 0;
}

// `count` one-line slips of the sample's first customer.
QByteArray manySlips(int count) {
    const QByteArray first = sampleLines().first();
    QList<QByteArray> lines;
    for (int i = 0; i < count; ++i)
        lines << withFields(first, {{SlipNoField, QByteArray::number(300000 + i)}});
    return csv(lines);
}

// Holds every read of one file by another process until it has been let go, through the kernel's fanotify
// permission events, and does `action` while the `atRead`-th such read waits: a case sets a file's state at a
// known point of the program's reading without any help of the program. Reads by this test are let go at once.
// Needs the superuser; ok() tells whether the hold is in place.
class ReadHold {
public:
    ReadHold(const QString& path, int atRead, std::function<void()> action)
        : atRead_(atRead)
        , action_(std::move(action)) {
        fd_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
        if (fd_ < 0)
            return;
        if (::fanotify_mark(fd_, FAN_MARK_ADD, FAN_ACCESS_PERM, AT_FDCWD, QFile::encodeName(path).constData()) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        thread_ = std::thread([this] { serve(); });
    }
    // Closing the group lets every read still waiting go on.
    ~ReadHold() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadHold(const ReadHold&) = delete;
    ReadHold& operator=(const ReadHold&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Whether the action was done, while its read waited.
    bool acted() const { return acted_; }

private:
    void serve() {
        alignas(fanotify_event_metadata) char buffer[4096];
        while (!stop_) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const ssize_t length = ::read(fd_, buffer, sizeof buffer);
            if (length <= 0)
                continue;
            ssize_t left = length;
            for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer); FAN_EVENT_OK(event, left);
                 event = FAN_EVENT_NEXT(event, left)) {
                if (event->fd < 0)
                    continue;
                if (event->pid != ::getpid() && ++reads_ == atRead_) {
                    action_();
                    acted_ = true;
                }
                const fanotify_response allow{event->fd, FAN_ALLOW};
                [[maybe_unused]] const ssize_t written = ::write(fd_, &allow, sizeof allow);
                ::close(event->fd);
            }
        }
    }

    int fd_ = -1;
    const int atRead_;
    const std::function<void()> action_;
    int reads_ = 0;
    std::atomic<bool> acted_ = false;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

void putInt32(QByteArray& bytes, qsizetype offset, qint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((quint32(value) >> (8 * i)) & 0xFF);
}

void putInt16(QByteArray& bytes, qsizetype offset, qint16 value) {
    bytes[offset] = char(quint16(value) & 0xFF);
    bytes[offset + 1] = char(quint16(value) >> 8);
}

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
    printertest::PrivateCupsd* paused = nullptr; // the test's print server, stopped for the case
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

// Starts the program with the arguments in the run's session; as the superuser, as the session's user.
void launch(QProcess& process, const Run& run, const QStringList& arguments) {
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
Outcome runProgram(const Run& run, const QStringList& arguments, const During& during = {}) {
    QProcess process;
    launch(process, run, arguments);
    if (!process.waitForStarted(60000))
        return {};
    if (during)
        during(run, process.processId());
    return testsupport::awaitProgram(process);
}

// A local address where nothing listens: a print server that is down.
QString deadServer() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return u"127.0.0.1:1"_s;
    const QString address = u"127.0.0.1:%1"_s.arg(probe.serverPort());
    probe.close();
    return address;
}

Outcome runBatch(const Run& run, const During& during = {}) {
    return runProgram(run, {u"/F:"_s + run.layout, u"/D:"_s + run.data}, during);
}

QStringList temporaryFiles(const QString& folder) {
    return QDir(folder).entryList({u".*.tmp-*"_s}, QDir::Files | QDir::Hidden, QDir::Name);
}

// A PDF a reader takes: the header, the trailer's end mark, one page.
bool isWholePdf(const QString& path) {
    const QByteArray bytes = testsupport::readBytes(path);
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF") && printertest::pdfPageCount(path) == 1;
}

// Waits until the program has printed its first slip.
void waitForFirstPdf(const Run& run) {
    QElapsedTimer waited;
    waited.start();
    while (pdfFiles(run.pdfFolder()).isEmpty() && waited.elapsed() < 180000)
        QThread::msleep(20);
}

During signalAfterFirstPdf(int number) {
    return [number](const Run& run, qint64 pid) {
        waitForFirstPdf(run);
        ::kill(pid_t(pid), number);
    };
}

// The signals the process catches, from /proc (empty once it has ended).
QByteArray caughtSignals(qint64 pid) {
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return QByteArray();
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed();
    }
    return QByteArray();
}

// Sends the signal at the first instant the program can catch it: as soon as it has a handler for it.
During signalAtStart(int number) {
    return [number](const Run&, qint64 pid) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            const QByteArray caught = caughtSignals(pid);
            if (caught.isEmpty() || (caught.toULongLong(nullptr, 16) >> (number - 1)) & 1)
                break;
        }
        ::kill(pid_t(pid), number);
    };
}

QString stoppedBy(int number) {
    return u"終了の要求（シグナル %1）を受けたため、処理を中止しました。"_s.arg(number);
}

// A folder of `user`'s that only that user may enter.
bool makeOwnFolder(const QString& path, uid_t user) {
    const QByteArray name = QFile::encodeName(path);
    return QDir().mkpath(path) && (!asSuperuser() || ::chown(name.constData(), user, user) == 0) &&
           ::chmod(name.constData(), 0700) == 0;
}

} // namespace

Q_DECLARE_METATYPE(Prepare)
Q_DECLARE_METATYPE(During)

class TestBatchFaults : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    int cases_ = 0;
    QStringList sampleSlipTexts_; // the text of each PDF of the sample, as the program prints it
    // The print server of the cases that print on a CUPS queue, with the queue; why there is none otherwise.
    printertest::PrivateCupsd cupsd_;
    QString noCupsd_;
    static constexpr const char* Queue = "QuilloryBatchSlip";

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

    static void cleanUp(const Run& run) {
        if (run.paused)
            run.paused->resume();
        if (run.smallDisk)
            testsupport::unmountDisk(run.pdfFolder());
        if (run.smallHome)
            testsupport::unmountDisk(run.home);
        makeWritable(run.root);
    }

    // The case prints the E-format slip on the test's CUPS queue instead of the PDF printer: the printer name of the
    // print setting, blank-padded in its fixed field, is the only "PDF" of the print settings file.
    Prepare onCupsQueue(const Prepare& then = {}) {
        return [this, then](Run& r) {
            if (!noCupsd_.isEmpty()) {
                r.cannotRun = noCupsd_;
                return;
            }
            const QString file = r.home + u"/DATA/DenpyouPrintInfo.VKT"_s;
            QByteArray bytes = testsupport::readBytes(file);
            const QByteArray queue(Queue);
            const QByteArray pdf = "PDF" + QByteArray(queue.size() - 3, ' ');
            QCOMPARE(bytes.count(pdf), 1);
            bytes.replace(pdf, queue);
            testsupport::writeBytes(file, bytes);
            handOver(r);
            if (then)
                then(r);
        };
    }

private slots:
    void initTestCase() {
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

        // The program reaches it through CUPS_SERVER, which start() sets for this process and so for the program.
        if (cupsd_.start(noCupsd_)) {
            // The test device without margins of its own: every item of the E format is on the page the setting
            // asks for, so that a run gets as far as the print system (a print whose setting leaves an item off the
            // paper prints nothing).
            QByteArray ppd = testsupport::readBytes(printertest::PrivateCupsd::testData() + u"/quillory-test.ppd"_s);
            QCOMPARE(ppd.count("*HWMargins: 18 18 18 12"), 1);
            ppd.replace("*HWMargins: 18 18 18 12", "*HWMargins: 0 0 0 0");
            const QString marginless = root_.filePath(u"marginless.ppd"_s);
            testsupport::writeBytes(marginless, ppd);
            QString error;
            QVERIFY2(
                cupsd_.addFileQueue(QString::fromLatin1(Queue), cupsd_.root() + u"/slips.pdf"_s, marginless, error),
                qPrintable(error));
        } else {
            QVERIFY(!QTest::currentTestFailed());
        }

        // The sample's slips as paper shows them, for cases that print some of them.
        const Run sample = newRun();
        handOver(sample);
        QCOMPARE(runBatch(sample).status, 0);
        for (const QString& pdf : pdfFiles(sample.pdfFolder()))
            sampleSlipTexts_ << pdfText(sample.pdfFolder() + u'/' + pdf);
        QCOMPARE(sampleSlipTexts_.size(), 3);
        QVERIFY2(sampleSlipTexts_[0].contains(u"10 120 1200"_s) && sampleSlipTexts_[0].contains(u"15 1600"_s),
                 qPrintable(sampleSlipTexts_[0]));
        cleanUp(sample);
    }

    void cleanupTestCase() { cupsd_.stop(); }

    void faults_data() {
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<During>("during");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("notSaid");
        QTest::addColumn<int>("fewestPdfs");
        QTest::addColumn<int>("mostPdfs");

        const auto layout = [](const std::function<void(QByteArray&)>& change) {
            return Prepare([change](Run& r) { r.changeLayout(change); });
        };
        const auto data = [](const std::function<QByteArray()>& bytes) {
            return Prepare([bytes](Run& r) { testsupport::writeBytes(r.data, bytes()); });
        };
        const QString refused = u"データレイアウトファイルが異常です。 読み込みを中止します。"_s;
        const QString damaged = u"ファイルが壊れています"_s;
        const QList<QByteArray> lines = sampleLines();

        QTest::newRow("the sample") << Prepare() << During() << 0 << QStringList() << QStringList{u"データ"_s} << 3
                                    << 3;

        // A layout that cannot be taken: nothing read, nothing printed.
        QTest::newRow("layout missing") << Prepare([](Run& r) { r.layout = r.root + u"/none.DLF"_s; }) << During() << 1
                                        << QStringList{refused, u"none.DLF (ファイルを開けません)"_s} << QStringList()
                                        << 0 << 0;
        QTest::newRow("layout empty") << layout([](QByteArray& b) { b.clear(); }) << During() << 1
                                      << QStringList{refused, u"データレイアウトファイルではありません"_s}
                                      << QStringList() << 0 << 0;
        QTest::newRow("layout damaged") << layout([](QByteArray& b) { b[5] = 'x'; }) << During() << 1
                                        << QStringList{refused, u"データレイアウトファイルではありません"_s}
                                        << QStringList() << 0 << 0;
        QTest::newRow("layout truncated") << layout([](QByteArray& b) { b.truncate(1000); }) << During() << 1
                                          << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("layout over-long") << layout([](QByteArray& b) { b += '\0'; }) << During() << 1
                                          << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("layout is a folder") << Prepare([](Run& r) {
            r.layout = r.root + u"/folder.DLF"_s;
            QVERIFY(QDir().mkpath(r.layout));
        }) << During() << 1 << QStringList{refused, u"ファイルを開けません"_s}
                                            << QStringList() << 0 << 0;
        QTest::newRow("print form type 16")
            << layout([](QByteArray& b) { putInt32(b, 7, 16); }) << During() << 1
            << QStringList{refused, u"伝票種類がありません"_s} << QStringList() << 0 << 0;
        QTest::newRow("negative skip lines") << layout([](QByteArray& b) { putInt32(b, 19, -2000000000); }) << During()
                                             << 1 << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("negative skip records") << layout([](QByteArray& b) {
            putInt32(b, 11, 1); // fixed-length records
            putInt16(b, 39, 5); // separated by CR LF
            putInt32(b, 23, -2000000000);
        }) << During() << 1 << QStringList{refused, damaged}
                                               << QStringList() << 0 << 0;
        QTest::newRow("layout style 5") << layout([](QByteArray& b) { putInt32(b, 15, 5); }) << During() << 1
                                        << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("data file kind 7") << layout([](QByteArray& b) { putInt32(b, 11, 7); }) << During() << 1
                                          << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("record size kind 9") << layout([](QByteArray& b) { putInt16(b, 39, 9); }) << During() << 1
                                            << QStringList{refused, damaged} << QStringList() << 0 << 0;
        // The largest skip a layout may hold passes the whole file at once: nothing to read, nothing wrong.
        QTest::newRow("skip past the end") << layout([](QByteArray& b) {
            putInt32(b, 11, 1);
            putInt16(b, 39, 0); // records of 128 bytes
            putInt32(b, 23, 2147483647);
        }) << During() << 1 << QStringList{u"データファイルに伝票が見つかりません。"_s, u"sample-slips.csv"_s}
                                           << QStringList() << 0 << 0;

        // Data that cannot be read, or is not Shift-JIS: refused with its name, the other files still read.
        QTest::newRow("unreadable data file") << Prepare([](Run& r) {
            handOver(r);
            QVERIFY(QFile::setPermissions(r.data, QFileDevice::Permissions()));
        }) << During() << 1 << QStringList{u"データファイルを開けません"_s, u"sample-slips.csv"_s}
                                              << QStringList() << 0 << 0;
        QTest::newRow("unreadable file among others") << Prepare([](Run& r) {
            const QString other = r.dataDir + u"/a-unreadable.csv"_s;
            QVERIFY(QFile::copy(r.data, other));
            handOver(r);
            QVERIFY(QFile::setPermissions(other, QFileDevice::Permissions()));
            r.data = r.dataDir;
        }) << During() << 1 << QStringList{u"データファイルを開けません"_s, u"a-unreadable.csv"_s}
                                                      << QStringList{u"sample-slips.csv"_s} << 3 << 3;
        QTest::newRow("unreadable data folder") << Prepare([](Run& r) {
            handOver(r);
            QVERIFY(QFile::setPermissions(r.dataDir, QFileDevice::Permissions()));
            r.data = r.dataDir;
        }) << During() << 1 << QStringList{u"データフォルダの中を読めません"_s}
                                                << QStringList() << 0 << 0;
        QTest::newRow("UTF-8 with a byte-order mark")
            << data([] {
                   const QString text =
                       platform::text::fromCp932(testsupport::readBytes(samples() + u"data/sample-slips.csv"_s));
                   return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
               })
            << During() << 1
            << QStringList{u"Shift-JIS ではありません（UTF-8 の BOM があります）"_s, u"sample-slips.csv"_s}
            << QStringList() << 0 << 0;
        QTest::newRow("invalid Shift-JIS") << data([lines] {
            QList<QByteArray> bad = lines;
            bad[2] = withFields(bad[2], {{24, QByteArray("\x82\xD4\x80\xFF")}});
            return csv(bad);
        }) << During() << 1 << QStringList{u"Shift-JIS ではありません（3 行目）"_s, u"sample-slips.csv"_s}
                                           << QStringList() << 0 << 0;
        QTest::newRow("a 200 MB line") << Prepare([lines](Run& r) {
            QFile file(r.data);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(lines[0] + "\r\n");
            const QByteArray block(1 << 20, 'x');
            for (int i = 0; i < 200; ++i)
                QCOMPARE(file.write(block), block.size());
            file.write("\r\n" + csv(lines.mid(1)));
        }) << During() << 1 << QStringList{u"データファイルの 2 行目が長すぎます"_s, u"sample-slips.csv"_s}
                                       << QStringList() << 0 << 0;

        // The print road: a job that did not come out, or could not start, is a slip not printed. A cause that every
        // later slip would meet as well is said once, and the run prints no further slip and says how many it did
        // not print.
        // The stop names the slip from which on nothing was printed, as the line of its cause names the slip.
        const QString notPrinted3 =
            u"印刷を中止しました。 印刷されなかった伝票は 3 件です。次の伝票から印刷していません。: "_s;
        const QString firstSlip = u"/data/sample-slips.csv の 1 件目の伝票（伝票番号 100001）\n"_s;
        QTest::newRow("PDF folder is a file")
            << Prepare([](Run& r) { testsupport::writeBytes(r.pdfFolder(), "not a folder"); }) << During() << 1
            << QStringList{u"sample-slips.csv の 1 件目の伝票（伝票番号 100001）: PDF フォルダを作れません（同じ名前のファイルがあります）: "_s,
                           notPrinted3, firstSlip}
            << QStringList{u"2 件目の伝票"_s} << 0 << 0;
        QTest::newRow("PDF folder is a dangling link")
            << Prepare([](Run& r) {
                   QVERIFY(QFile::link(r.root + u"/unmounted-share/PDF"_s, r.pdfFolder()));
                   handOver(r);
               })
            << During() << 1
            << QStringList{u"sample-slips.csv の 1 件目の伝票（伝票番号 100001）: PDF フォルダを作れません（リンク先がありません）: "_s,
                           notPrinted3, firstSlip}
            << QStringList{u"2 件目の伝票"_s} << 0 << 0;
        QTest::newRow("print server stopped")
            << onCupsQueue([this](Run& r) {
                   r.paused = &cupsd_;
                   r.mostSeconds = 40;
                   cupsd_.pause();
               })
            << During() << 1
            << QStringList{u"プリンタ "_s + QString::fromLatin1(Queue) + u" の印刷サーバー "_s + cupsd_.address() +
                               u" が応答しません（5 秒待ちました）。"_s,
                           notPrinted3}
            << QStringList{u"情報がこのPCに存在しません"_s} << 0 << 0;
        QTest::newRow("print server down") << onCupsQueue([](Run& r) { r.cupsServer = deadServer(); }) << During() << 1
                                           << QStringList{u" に接続できません。"_s, notPrinted3}
                                           << QStringList{u"情報がこのPCに存在しません"_s, u"応答しません"_s} << 0 << 0;
        // No printer chosen for the pattern is said as that, and the print server is not asked for a printer of no
        // name (the server is down besides).
        QTest::newRow("no printer chosen, print server down") << Prepare([](Run& r) {
            const QString file = r.home + u"/DATA/DenpyouPrintInfo.VKT"_s;
            QByteArray bytes = testsupport::readBytes(file);
            const QByteArray pdf = "PDF" + QByteArray(QByteArray(Queue).size() - 3, ' ');
            QCOMPARE(bytes.count(pdf), 1);
            bytes.replace(pdf, QByteArray(pdf.size(), ' '));
            testsupport::writeBytes(file, bytes);
            r.cupsServer = deadServer();
            // The line names the slip that met it, as the stop's line does.
            r.afterwards = [](const Run& run, const Outcome& outcome) {
                const QString line =
                    u"印刷に使用するプリンタが選択されていません。 印刷設定画面を開きプリンタを登録してください。: "_s +
                    run.data + u" の 1 件目の伝票（伝票番号 100001）\n"_s;
                QVERIFY2(outcome.errors.contains(line), qPrintable(outcome.errors));
            };
        }) << During() << 1 << QStringList{notPrinted3, firstSlip}
                                                              << QStringList{u"印刷サーバー"_s} << 0 << 0;
        QTest::newRow("temporary folder read-only")
            << onCupsQueue([](Run& r) {
                   QVERIFY(QFile::setPermissions(r.root + u"/user"_s, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
               })
            << During() << 1
            << QStringList{u"sample-slips.csv の 1 件目の伝票（伝票番号 100001）: 印刷用の一時ファイルを作れません（書き込みが許可されていません）"_s,
                           notPrinted3, firstSlip}
            << QStringList{u"2 件目の伝票"_s} << 0 << 0;
        QTest::newRow("full disk") << Prepare([](Run& r) {
            if (!testsupport::privateMountsEntered()) {
                r.cannotRun = u"a small file system needs the superuser"_s;
                return;
            }
            QVERIFY(QDir().mkpath(r.pdfFolder()));
            QVERIFY(testsupport::mountFullDisk(r.pdfFolder()));
            r.smallDisk = true;
        }) << During() << 1
                                   << QStringList{u"伝票を印刷できませんでした。"_s,
                                                  u"sample-slips.csv の 1 件目の伝票"_s,
                                                  u"ディスクの空き容量が足りません"_s, notPrinted3}
                                   << QStringList{u"2 件目の伝票"_s, u"3 件目の伝票"_s} << 0 << 0;
        // The kept layout written at the end cannot be synced: said as a failed save, and the run ends with 1.
        QTest::newRow("kept layout not synced at the end")
            << Prepare([](Run& r) { r.failingSync = "/.DefData.Lay.tmp-"; }) << During() << 1
            << QStringList{u"error: 登録に失敗しました。: "_s, u"DefData.Lay（装置の入出力エラーです）\n"_s}
            << QStringList() << 3 << 3;
        // The start-up writes the display settings back; that write fails (and so does the close's of the start kind):
        // each said with the file and the cause, none without.
        QTest::newRow("common settings not synced")
            << Prepare([](Run& r) { r.failingSync = "/.Common.VKT.tmp-"; }) << During() << 1
            << QStringList{u"error: 登録に失敗しました。: "_s, u"/home/Common.VKT（装置の入出力エラーです）\n"_s}
            << QStringList{u"登録に失敗しました。\n"_s} << 3 << 3;
        QTest::newRow("read-only program folder")
            << Prepare([](Run& r) {
                   handOver(r);
                   makeReadOnly(r.home);
               })
            << During() << 1
            << QStringList{u"登録に失敗しました。: "_s, u"/home/CommonV2_5.INI（書き込みが許可されていません）"_s}
            << QStringList{u"データのバージョンが違います。"_s} << 0 << 0;
        QTest::newRow("overflowing total quantity")
            << data([lines] {
                   QList<QByteArray> slips = lines;
                   slips[0] = withFields(slips[0], {{QuantityField, "600000"}, {PriceField, "1"}});
                   slips[1] = withFields(slips[1], {{QuantityField, "500000"}, {PriceField, "1"}});
                   return csv(slips);
               })
            << During() << 1
            << QStringList{u"sample-slips.csv の 1 件目の伝票"_s,
                           u"「合計数量」の計算結果 1100000 が欄の桁数を超えています。"_s}
            << QStringList{u"2 件目"_s} << 2 << 2;
        QTest::newRow("line amount too wide")
            << data([lines] {
                   QList<QByteArray> slips = lines;
                   slips[2] = withFields(slips[2], {{QuantityField, "2000"}, {PriceField, "9999999"}});
                   return csv(slips);
               })
            << During() << 1
            << QStringList{u"sample-slips.csv の 2 件目の伝票"_s,
                           u"1 行目の「金額」の計算結果 19999998000 が欄の桁数を超えています。"_s}
            << QStringList() << 2 << 2;

        // Fonts that cannot draw the slips' texts: no slip printed without its text. The program sees only the
        // fonts of a folder of the case's own (a fontconfig file naming it), as if no other were installed.
        const auto onlyFonts = [](const QStringList& files) {
            return Prepare([files](Run& r) {
                const QString config = testsupport::ownFontConfig(r.root + u"/own-fonts"_s, files);
                QVERIFY(!config.isEmpty());
                // Its cache is the program's to write.
                handOver(r);
                r.environment.insert(u"FONTCONFIG_FILE"_s, config);
            });
        };
        const QString notPrinted = u"伝票を印刷できませんでした。"_s;
        QTest::newRow("fonts: IPA Mincho")
            << onlyFonts({testsupport::IpaMinchoFile, testsupport::DejaVuSansFile}) << During() << 0 << QStringList()
            << QStringList{notPrinted, u"Fontconfig"_s} << 3 << 3;
        QTest::newRow("fonts: no Japanese font")
            << onlyFonts({testsupport::DejaVuSansFile}) << During() << 1
            << QStringList{notPrinted, u"sample-slips.csv の 1 件目の伝票"_s, u"sample-slips.csv の 3 件目の伝票"_s,
                           u"フォント「ＭＳ 明朝」（IPAMincho がないため DejaVu Sans で印刷）では文字「見」"
                           "（U+898B）を印刷できません。"_s}
            << QStringList() << 0 << 0;
        QTest::newRow("fonts: none") << onlyFonts({}) << During() << 1
                                     << QStringList{notPrinted, u"sample-slips.csv の 1 件目の伝票"_s,
                                                    u"sample-slips.csv の 3 件目の伝票"_s,
                                                    u"フォント「ＭＳ 明朝」（IPAMincho もほかのフォントもこのPCに"
                                                    "ありません）では文字「見」（U+898B）を印刷できません。"_s}
                                     << QStringList() << 0 << 0;
        // Data that would print a wrong slip: a line whose quote is never closed refuses its slip (the others
        // print, their numbers in the file unchanged), a file another program appends to while it is read is
        // refused from where the growth would show, a file of which the layout makes no slip is named; the
        // calculation options of a layout outside their ranges refuse the layout.
        const auto sampleWith = [lines](int line, const QMap<int, QByteArray>& fields) {
            return Prepare([lines, line, fields](Run& r) {
                QList<QByteArray> changed = lines;
                changed[line] = withFields(changed[line], fields);
                testsupport::writeBytes(r.data, csv(changed));
                r.sampleSlips = {2, 3};
            });
        };
        const QString openQuote = u"データファイルの 1 行目で引用符（\"）が閉じていません。この行を含む 1 "
                                  u"件目の伝票（伝票番号 100001）は読み込みま"
                                  u"せん。"_s;
        QTest::newRow("a stray inch mark")
            << sampleWith(0, {{24, platform::text::toCp932(u"りんご5\""_s)}}) << During() << 1
            << QStringList{openQuote, u"sample-slips.csv"_s} << QStringList() << 2 << 2;
        QTest::newRow("a quote never closed")
            << sampleWith(0, {{1, platform::text::toCp932(u"\"見本百貨店"_s)}}) << During() << 1
            << QStringList{openQuote, u"sample-slips.csv"_s} << QStringList() << 2 << 2;
        QTest::newRow("no detail line after a refused slip")
            << Prepare([lines](Run& r) {
                   QList<QByteArray> changed = lines;
                   changed[0] = withFields(changed[0], {{24, platform::text::toCp932(u"りんご5\""_s)}});
                   QMap<int, QByteArray> noDetail;
                   for (int field = 19; field <= 32; ++field)
                       noDetail.insert(field, QByteArray());
                   changed[5] = withFields(changed[5], noDetail);
                   testsupport::writeBytes(r.data, csv(changed));
                   r.sampleSlips = {2};
               })
            << During() << 1
            << QStringList{openQuote,
                           u"quillory: error: データファイルの 6 行目からの 3 件目の伝票（伝票番号 100003）は読み込み"
                           u"ません。明細行が入力されていません。: "_s}
            << QStringList() << 1 << 1;
        const auto appendedAtRead = [lines](int read) {
            return Prepare([lines, read](Run& r) {
                if (!asSuperuser()) {
                    r.cannotRun = u"holding the program's reads needs the superuser"_s;
                    return;
                }
                // A fourth slip whose line the first write ends in the middle of its quantity of 10.
                const QByteArray last = withFields(lines[0], {{SlipNoField, "100004"},
                                                              {24, platform::text::toCp932(u"メロン"_s)},
                                                              {QuantityField, "10"},
                                                              {PriceField, "120"}});
                const qsizetype cut = last.indexOf(",10,120,") + 2;
                testsupport::writeBytes(r.data, csv(lines) + last.left(cut));
                r.appended = last.mid(cut) + "\r\n";
                const QString path = r.data;
                const QByteArray rest = r.appended;
                r.hold = std::make_shared<ReadHold>(path, read, [path, rest] {
                    QFile file(path);
                    if (file.open(QIODevice::Append))
                        file.write(rest);
                });
                if (!r.hold->ok())
                    r.cannotRun = u"fanotify permission events are not available"_s;
            });
        };
        // The program reads the file once to count its slips and once to build them, each time in one piece; the
        // rest of the line comes while the first or the second read waits, before the first slip is done.
        const QString changed = u"データファイルが読み込み中に変更されました。1 件目の伝票から後は読み込みません。"_s;
        QTest::newRow("appended between the count and the build")
            << appendedAtRead(1) << During() << 1 << QStringList{changed, u"sample-slips.csv"_s} << QStringList() << 0
            << 0;
        QTest::newRow("appended while its slips are built")
            << appendedAtRead(2) << During() << 1 << QStringList{changed, u"sample-slips.csv"_s} << QStringList() << 0
            << 0;
        QTest::newRow("cost rounding 3") << layout([](QByteArray& b) { putInt32(b, 27, 3); }) << During() << 1
                                         << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("standard slip number 2") << layout([](QByteArray& b) { putInt32(b, 31, 2); }) << During() << 1
                                                << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("slip-number check -1") << layout([](QByteArray& b) { putInt32(b, 35, -1); }) << During() << 1
                                              << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("slip-number check 2") << layout([](QByteArray& b) { putInt32(b, 35, 2); }) << During() << 1
                                             << QStringList{refused, damaged} << QStringList() << 0 << 0;
        QTest::newRow("no slip in the file")
            << layout([](QByteArray& b) { putInt32(b, 15, 1); }) << During() << 1
            << QStringList{u"データファイルに伝票が見つかりません。"_s, u"sample-slips.csv"_s} << QStringList() << 0
            << 0;

        // Line ends mixed in one file (two exports joined, a line edited on another system): a lone LF ends a line as
        // CR LF and a lone CR do, and every slip prints with every line; a line break within a quoted field stays in
        // the field; an inch mark quotes nothing, and its line alone refuses its slip.
        const auto joined = [lines](const QList<QByteArray>& ends, const QList<int>& slips = {1, 2, 3}) {
            return Prepare([lines, ends, slips](Run& r) {
                QByteArray bytes;
                for (int i = 0; i < lines.size(); ++i)
                    bytes += lines[i] + ends[i];
                testsupport::writeBytes(r.data, bytes);
                r.sampleSlips = slips;
            });
        };
        QTest::newRow("CR LF lines, then LF lines") << joined({"\r\n", "\r\n", "\n", "\n", "\n", "\n"}) << During() << 0
                                                    << QStringList() << QStringList{u"データ"_s} << 3 << 3;
        QTest::newRow("LF lines, then a CR LF line") << joined({"\n", "\n", "\n", "\n", "\n", "\r\n"}) << During() << 0
                                                     << QStringList() << QStringList{u"データ"_s} << 3 << 3;
        QTest::newRow("LF, lone CR and CR LF lines") << joined({"\n", "\r", "\n", "\r\n", "\r", "\n"}) << During() << 0
                                                     << QStringList() << QStringList{u"データ"_s} << 3 << 3;
        QTest::newRow("a quoted field holding a lone LF")
            << Prepare([lines](Run& r) {
                   QList<QByteArray> changed = lines;
                   changed[3] = withFields(changed[3], {{1, platform::text::toCp932(u"\"見本\nスト\nア\""_s)}});
                   QByteArray bytes;
                   for (const QByteArray& line : changed)
                       bytes += line + '\n';
                   testsupport::writeBytes(r.data, bytes);
                   r.sampleSlips = {1, 2, 3};
                   // The slip's header is its first line's; the later line's other value is said (the slip prints).
               })
            << During() << 0
            << QStringList{u"「得意先」の値「見本\\nスト\\nア」は、同じ伝票の 3 行目の値「見本ストア」と異なります。"_s}
            << QStringList{u"読み込みません"_s} << 3 << 3;
        QTest::newRow("an inch mark among mixed line ends")
            << Prepare([lines](Run& r) {
                   QList<QByteArray> changed = lines;
                   changed[2] = withFields(changed[2], {{24, platform::text::toCp932(u"ぶどう5\""_s)}});
                   testsupport::writeBytes(r.data, csv(changed.mid(0, 2)) + changed.mid(2).join('\n') + '\n');
                   r.sampleSlips = {1, 3};
               })
            << During() << 1
            << QStringList{u"データファイルの 3 行目で引用符（\"）が閉じていません。この行を含む 2 "
                           u"件目の伝票（伝票番号 100002）"
                           u"は読み込みません。"_s,
                           u"sample-slips.csv"_s}
            << QStringList() << 2 << 2;
        // A data folder without a data file is said as a file without a slip is, and ends the run with 1: a night's
        // folder that came empty is no night printed. So is one that holds only a folder.
        QTest::newRow("an empty data folder") << Prepare([](Run& r) {
            QVERIFY(QFile::remove(r.data));
            r.data = r.dataDir;
            r.afterwards = [](const Run& run, const Outcome& outcome) {
                QCOMPARE(outcome.errors,
                         u"quillory: error: データフォルダにデータファイルがありません: "_s + run.dataDir + u'\n');
            };
        }) << During() << 1 << QStringList() << QStringList()
                                              << 0 << 0;
        QTest::newRow("a data folder of folders") << Prepare([](Run& r) {
            QVERIFY(QDir().mkpath(r.dataDir + u"/sub"_s));
            QVERIFY(QFile::rename(r.data, r.dataDir + u"/sub/sample-slips.csv"_s));
            handOver(r);
            r.data = r.dataDir;
        }) << During() << 1 << QStringList{u"データフォルダにデータファイルがありません: "_s}
                                                  << QStringList() << 0 << 0;
        // A file that the listing of a folder finds is read under the very name listed, blanks at its end included.
        QTest::newRow("a listed name that ends in a blank") << Prepare([](Run& r) {
            const QString named = r.dataDir + u"/sample slips.csv "_s;
            QVERIFY(QFile::rename(r.data, named));
            r.data = r.dataDir;
            r.sampleSlips = {1, 2, 3};
        }) << During() << 0 << QStringList() << QStringList{u"データ"_s}
                                                            << 3 << 3;

        // The end asked for while printing: the slip being printed comes out whole, then the run ends.
        // The stop says how many slips it printed and the first it did not print, for whoever prints the rest.
        const auto manySlipsStopped = [](Run& r) {
            testsupport::writeBytes(r.data, manySlips(300));
            r.afterwards = [](const Run& run, const Outcome& outcome) {
                const qsizetype printed = pdfFiles(run.pdfFolder()).size();
                const QString line = u"を受けたため、処理を中止しました。印刷した伝票は %1 件です。"_s.arg(printed) +
                                     u"次の伝票から印刷していません: "_s + run.data +
                                     u" の %1 件目の伝票\n"_s.arg(printed + 1);
                QVERIFY2(outcome.errors.contains(line), qPrintable(line + u"\n"_s + outcome.errors));
            };
        };
        QTest::newRow("SIGTERM while printing")
            << Prepare(manySlipsStopped) << signalAfterFirstPdf(SIGTERM) << 1
            << QStringList{u"終了の要求（シグナル 15）を受けたため、処理を中止しました。"_s} << QStringList() << 1
            << 299;
        QTest::newRow("SIGINT while printing")
            << Prepare(manySlipsStopped) << signalAfterFirstPdf(SIGINT) << 1
            << QStringList{u"終了の要求（シグナル 2）を受けたため、処理を中止しました。"_s} << QStringList() << 1
            << 299;
        QTest::newRow("SIGKILL while printing") << data([] { return manySlips(300); }) << signalAfterFirstPdf(SIGKILL)
                                                << -1 << QStringList() << QStringList() << 1 << 299;

        // The stop signals are caught from the program's first statement, SIGHUP as SIGTERM (unless the starter
        // ignores it, as nohup does); the lock of the single running copy is a file of the program folder that
        // must be a regular file this user may open, else the run is refused before it touches anything.
        const QString unusableLock = u"二重起動を確認するファイルを使用できないため終了します（"_s;
        QTest::newRow("SIGHUP while printing") << Prepare(manySlipsStopped) << signalAfterFirstPdf(SIGHUP) << 1
                                               << QStringList{stoppedBy(SIGHUP)} << QStringList() << 1 << 299;
        QTest::newRow("SIGTERM at the start")
            << data([] { return manySlips(300); }) << signalAtStart(SIGTERM) << 1
            << QStringList{stoppedBy(SIGTERM) + u"印刷した伝票は 0 件です。次の伝票から印刷していません: "_s,
                           u"/data/sample-slips.csv の 1 件目の伝票\n"_s}
            << QStringList() << 0 << 0;
        QTest::newRow("SIGHUP at the start") << data([] { return manySlips(300); }) << signalAtStart(SIGHUP) << 1
                                             << QStringList{stoppedBy(SIGHUP)} << QStringList() << 0 << 0;
        QTest::newRow("SIGINT at the start") << data([] { return manySlips(300); }) << signalAtStart(SIGINT) << 1
                                             << QStringList{stoppedBy(SIGINT)} << QStringList() << 0 << 0;
        QTest::newRow("SIGHUP ignored by the starter") << Prepare([](Run& r) {
            r.session.hangUpIgnored = true;
            testsupport::writeBytes(r.data, manySlips(50));
        }) << signalAfterFirstPdf(SIGHUP) << 0 << QStringList()
                                                       << QStringList{u"シグナル"_s} << 50 << 50;
        // A logger that died: its pipe's reader gone, what the run says is lost, and the run goes on (here one line
        // of Qt's own, for the missing runtime folder). The user's process limit reached: the font configuration
        // loads on the program's own thread, and the run prints all the same.
        QTest::newRow("standard error without its reader") << Prepare([](Run& r) {
            r.session.runtimeFolder = false;
            r.session.inChild = [] {
                int ends[2];
                if (::pipe(ends) != 0 || ::close(ends[0]) != 0 || ::dup2(ends[1], STDERR_FILENO) < 0)
                    ::_exit(125);
                ::close(ends[1]);
            };
            r.sampleSlips = {1, 2, 3};
        }) << During() << 0 << QStringList() << QStringList()
                                                           << 3 << 3;
        QTest::newRow("process limit at its floor") << Prepare([](Run& r) {
            r.session.inChild = [] {
                const rlimit none{0, 0};
                if (::setrlimit(RLIMIT_NPROC, &none) != 0)
                    ::_exit(125);
            };
            // The leak check of the sanitized tree runs in a thread of its own at exit, which this limit forbids.
            r.environment.insert(u"ASAN_OPTIONS"_s,
                                 testsupport::withoutLeakCheck(qEnvironmentVariable("ASAN_OPTIONS")));
            r.sampleSlips = {1, 2, 3};
        }) << During() << 0 << QStringList() << QStringList{u"terminate"_s}
                                                    << 3 << 3;
        // More slips than a buffer of every slip read could hold (it would pass 2 GB, out of memory as in the 32-bit
        // process): the batch run keeps no slip once it is printed, so it reads them all. Here its PDF folder is a
        // file, so none prints, and the count of the slips not printed tells that every one was read.
        QTest::newRow("more slips than a buffer of read slips holds") << Prepare([](Run& r) {
            testsupport::writeBytes(r.pdfFolder(), "not a folder");
            QByteArray bytes;
            for (int i = 0; i < 400000; ++i)
                bytes += QByteArray(SlipNoField, ',') + QByteArray::number(100000 + i) + ",,,,,,g\r\n";
            testsupport::writeBytes(r.data, bytes);
        }) << During() << 1 << QStringList{u"印刷を中止しました。 印刷されなかった伝票は 400000 件です。"_s}
                                                                      << QStringList{u"Out of memory"_s} << 0 << 0;
        QTest::newRow("read-only program folder without its lock file")
            << Prepare([](Run& r) {
                   QVERIFY(QFile::remove(r.home + u"/.quillory.lock"_s));
                   handOver(r);
                   makeReadOnly(r.home);
               })
            << During() << 1
            << QStringList{unusableLock + u"アクセスが許可されていません）: "_s, u"/home/.quillory.lock"_s}
            << QStringList{u"登録に失敗しました。"_s} << 0 << 0;
        QTest::newRow("lock file another user may not read") << Prepare([](Run& r) {
            if (!asSuperuser()) {
                r.cannotRun = u"another user's file needs the superuser"_s;
                return;
            }
            const QByteArray lock = QFile::encodeName(r.home + u"/.quillory.lock"_s);
            QVERIFY(::chown(lock.constData(), 0, 0) == 0 && ::chmod(lock.constData(), 0600) == 0);
        }) << During() << 1 << QStringList{unusableLock + u"アクセスが許可されていません）: "_s}
                                                             << QStringList() << 0 << 0;
        QTest::newRow("lock file is a link") << Prepare([](Run& r) {
            QVERIFY(QFile::remove(r.home + u"/.quillory.lock"_s));
            QVERIFY(QFile::link(r.home + u"/DATA/KANRI.VKT"_s, r.home + u"/.quillory.lock"_s));
            handOver(r);
        }) << During() << 1 << QStringList{unusableLock + u"シンボリックリンクです）: "_s}
                                             << QStringList() << 0 << 0;
        // The program folder itself. A first run on a nearly full disk ends with the file and the cause, and no
        // later start takes its half-made set: one still without room says so again, the first with room makes the
        // set a clean first run makes. A QUILLORY_HOME that names no folder gets none made there by the batch run;
        // an empty folder gets its first run. Names with control characters reach standard error escaped.
        const QString firstRunFailed = u"登録に失敗しました。"_s;
        const QString diskFull = u"ディスクの空き容量が足りません"_s;
        QTest::newRow("first run on a full disk") << Prepare([=](Run& r) {
            if (!testsupport::privateMountsEntered()) {
                r.cannotRun = u"a small file system needs the superuser"_s;
                return;
            }
            // Room for the management file and the item definitions, not for the print positions after them.
            QVERIFY(testsupport::mountSmallDisk(r.home, 256 * 1024));
            r.smallHome = true;
            r.makesDataSet = true;
            r.afterwards = [=](const Run& run, const Outcome& first) {
                const QString mark = run.home + u"/DATA/.first-run-incomplete"_s;
                QVERIFY2(first.errors.contains(u": "_s + run.home + u"/DATA/"_s), qPrintable(first.errors));
                QVERIFY(QFileInfo::exists(mark));
                const Outcome again = runBatch(run);
                QCOMPARE(again.status, 1);
                QVERIFY2(again.errors.contains(firstRunFailed) && again.errors.contains(diskFull),
                         qPrintable(again.errors));
                QVERIFY(QFileInfo::exists(mark));

                QVERIFY(testsupport::resizeSmallDisk(run.home, 64 << 20));
                const Outcome withRoom = runBatch(run);
                Run clean = run;
                clean.home = run.root + u"/clean-home"_s;
                QVERIFY(QDir().mkpath(clean.home));
                handOver(clean);
                const Outcome cleanRun = runBatch(clean);
                QCOMPARE(withRoom.status, cleanRun.status);
                QCOMPARE(QString(withRoom.errors).replace(run.home, u"HOME"_s),
                         QString(cleanRun.errors).replace(clean.home, u"HOME"_s));
                QVERIFY(!QFileInfo::exists(mark));
                const Files made = listing(run.home + u"/DATA"_s);
                QCOMPARE(made.size(), 52);
                QCOMPARE(made, listing(clean.home + u"/DATA"_s));
                QCOMPARE(listing(run.home + u"/Data2"_s), listing(clean.home + u"/Data2"_s));
            };
        }) << During() << 1 << QStringList{firstRunFailed, diskFull}
                                                  << QStringList{u"明細行が入力されていません。"_s} << 0 << 0;
        QTest::newRow("QUILLORY_HOME missing") << Prepare([](Run& r) {
            r.home = r.root + u"/no-such-home"_s;
            r.makesDataSet = true;
            r.afterwards = [](const Run& run, const Outcome& outcome) {
                QCOMPARE(outcome.errors, u"quillory: error: プログラムフォルダが見つかりません: "_s + run.home + u'\n');
                QVERIFY(!QFileInfo::exists(run.home));
            };
        }) << During() << 1 << QStringList() << QStringList()
                                               << 0 << 0;
        QTest::newRow("empty program folder") << Prepare([](Run& r) {
            r.home = r.root + u"/empty-home"_s;
            QVERIFY(QDir().mkpath(r.home));
            handOver(r);
            r.makesDataSet = true;
            r.afterwards = [](const Run& run, const Outcome&) {
                const Files made = listing(run.home + u"/DATA"_s);
                QCOMPARE(made.size(), 52);
                QVERIFY(made.contains(u"KANRI.VKT"_s));
                QCOMPARE(listing(run.home + u"/Data2"_s).size(), 3);
            };
        }) << During() << 1 << QStringList() << QStringList{firstRunFailed}
                                              << 0 << 0;
        QTest::newRow("control characters in names") << Prepare([](Run& r) {
            testsupport::writeBytes(r.dataDir + u"/bad\x1b[2J\nname.csv"_s, "\xEF\xBB\xBFx,y\r\n");
            QVERIFY(QFile::link(r.data, r.dataDir + u"/link\x1b]0;owned\x07\rx.csv"_s));
            handOver(r);
            r.data = r.dataDir;
            r.afterwards = [](const Run&, const Outcome& outcome) {
                // Every line is one of the program's own, and nothing in it acts on a terminal.
                for (const QString& line : outcome.errors.split(u'\n', Qt::SkipEmptyParts))
                    QVERIFY2(line.startsWith(u"quillory: "_s), qPrintable(line));
                for (const QChar c : outcome.errors)
                    QVERIFY2(c == u'\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7f), qPrintable(outcome.errors));
            };
        }) << During() << 1 << QStringList{u"/bad\\x1b[2J\\nname.csv"_s, u"/link\\x1b]0;owned\\x07\\rx.csv"_s}
                                                     << QStringList() << 3 << 3;
    }

    void faults() {
        QFETCH(Prepare, prepare);
        QFETCH(During, during);
        QFETCH(int, status);
        QFETCH(QStringList, said);
        QFETCH(QStringList, notSaid);
        QFETCH(int, fewestPdfs);
        QFETCH(int, mostPdfs);

        Run run = newRun();
        const auto restore = qScopeGuard([&] { cleanUp(run); });
        handOver(run);
        if (prepare)
            prepare(run);
        if (QTest::currentTestFailed())
            return;
        if (!run.cannotRun.isEmpty())
            QSKIP(qPrintable(run.cannotRun));
        const Files dataSet = listing(run.home + u"/DATA"_s);
        const Files data2 = listing(run.home + u"/Data2"_s);
        const Files inputs = listing(run.dataDir);

        QElapsedTimer took;
        took.start();
        const Outcome outcome = runBatch(run, during);
        if (run.hold)
            QVERIFY(run.hold->acted());
        QVERIFY2(outcome.status == status, qPrintable(u"exit status %1\n"_s.arg(outcome.status) + outcome.errors));
        if (run.mostSeconds > 0)
            QVERIFY2(took.elapsed() < run.mostSeconds * 1000, qPrintable(u"%1 ms"_s.arg(took.elapsed())));
        for (const QString& words : said)
            QVERIFY2(outcome.errors.contains(words), qPrintable(words + u" not said:\n"_s + outcome.errors));
        for (const QString& words : notSaid)
            QVERIFY2(!outcome.errors.contains(words), qPrintable(words + u" said:\n"_s + outcome.errors));

        const QStringList pdfs = pdfFiles(run.pdfFolder());
        QVERIFY2(pdfs.size() >= fewestPdfs && pdfs.size() <= mostPdfs,
                 qPrintable(u"%1 PDFs\n"_s.arg(pdfs.size()) + outcome.errors));
        for (const QString& pdf : pdfs)
            QVERIFY2(isWholePdf(run.pdfFolder() + u'/' + pdf), qPrintable(pdf));
        if (status != -1)
            QCOMPARE(temporaryFiles(run.pdfFolder()), QStringList());
        if (!run.sampleSlips.isEmpty()) {
            QCOMPARE(pdfs.size(), run.sampleSlips.size());
            for (int i = 0; i < pdfs.size(); ++i)
                QCOMPARE(pdfText(run.pdfFolder() + u'/' + pdfs[i]), sampleSlipTexts_[run.sampleSlips[i] - 1]);
        }

        if (!run.makesDataSet) {
            QCOMPARE(listing(run.home + u"/DATA"_s), dataSet);
            QCOMPARE(listing(run.home + u"/Data2"_s), data2);
        }
        Files inputsAfter = inputs;
        if (!run.appended.isEmpty())
            inputsAfter[QDir(run.dataDir).relativeFilePath(run.data)] += run.appended;
        QCOMPARE(listing(run.dataDir), inputsAfter);
        if (run.afterwards)
            run.afterwards(run, outcome);
    }

    // The window started in a program folder it cannot write ends at once, with one box that says which folder or
    // file and why (without a display the box is a line on standard error), and stores nothing.
    void windowStartInAFolderItCannotWrite_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("said");
        // An empty folder has no lock file yet, and none can be made: the folder is said as the other account's.
        QTest::newRow("empty folder of another user")
            << true
            << u"quillory: error: プログラムフォルダが別のアカウント（root）のもののため使用できません"
               u"（QUILLORY_HOME またはバッチファイルの指すフォルダを確認してください）: <home>"_s;
        QTest::newRow("read-only program folder")
            << false
            << u"quillory: error: 登録に失敗しました。: <home>/CommonV2_5.INI（書き込みが許可されていません）"_s;
    }
    void windowStartInAFolderItCannotWrite() {
        QFETCH(bool, empty);
        QFETCH(QString, said);
        if (!asSuperuser())
            QSKIP("the program runs as another user only for the superuser");
        Run run = newRun();
        const auto restore = qScopeGuard([&] { cleanUp(run); });
        handOver(run);
        if (empty) {
            // The superuser's folder: "nobody" may enter it, not write it.
            run.home = run.root + u"/locked-home"_s;
            QVERIFY(QDir().mkpath(run.home));
        } else {
            makeReadOnly(run.home);
        }
        const Files before = listing(run.home);
        const Outcome outcome = runProgram(run, {});
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.errors, QString(said).replace(u"<home>"_s, run.home) + u'\n');
        QCOMPARE(listing(run.home), before);
    }

    // A job killed before its file was whole leaves only a temporary file, which the next start removes; the
    // files of the jobs that came out stay as they are.
    void nextStartRemovesWhatAKilledJobLeft() {
        Run run = newRun();
        const QString leftover = run.pdfFolder() + u"/.20260101-120000-001.pdf.tmp-Ab12Cd"_s;
        const QString ours = run.pdfFolder() + u"/20260101-115959-001.pdf"_s;
        QVERIFY(QDir().mkpath(run.pdfFolder()));
        testsupport::writeBytes(leftover, "%PDF-1.4\n half a job");
        QVERIFY(QFile::copy(QStringLiteral(QUILLORY_TEST_DATA "/../../samples/e-format.DLF"), ours));
        handOver(run);
        const auto restore = qScopeGuard([&] { cleanUp(run); });
        const QByteArray before = testsupport::readBytes(ours);
        run.data = run.root + u"/nothing.csv"_s;
        const Outcome outcome = runBatch(run);
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.errors.contains(u"データファイルが見つかりません"_s), qPrintable(outcome.errors));
        QVERIFY(!QFile::exists(leftover));
        QCOMPARE(testsupport::readBytes(ours), before);
    }

    void secondRunOnTheSameFolder_data() {
        QTest::addColumn<QString>("second");
        QTest::newRow("another session's runtime folder") << u"session"_s;
        QTest::newRow("no runtime folder, another user made the fallback first") << u"taken fallback"_s;
        QTest::newRow("another user") << u"user"_s;
    }

    // Runs started while a long run prints on the same program folder, whatever their session or user, are refused
    // with status 3 and their line before they touch the folder (no sweep of the first run's temporary PDFs, no
    // completion of its rename journals); the first run prints every slip, each PDF whole.
    void secondRunOnTheSameFolder() {
        QFETCH(QString, second);
        if (!asSuperuser() && second != u"session")
            QSKIP("another user's files need the superuser");
        constexpr int Slips = 500;
        Run first = newRun();
        const auto restore = qScopeGuard([&] { cleanUp(first); });
        testsupport::writeBytes(first.data, manySlips(Slips));
        handOver(first);
        Run other = first;
        other.data = samples() + u"data/sample-slips.csv"_s;
        if (second == u"session") {
            other.session.own = first.root + u"/other"_s;
            QVERIFY(makeOwnFolder(other.session.own, NobodyId));
        } else if (second == u"taken fallback") {
            const QString shared = first.root + u"/shared"_s;
            QVERIFY(QDir().mkpath(shared));
            QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
            const QByteArray taken = QFile::encodeName(shared + u"/quillory-"_s + QString::number(NobodyId));
            QVERIFY(::mkdir(taken.constData(), 0777) == 0 && ::chown(taken.constData(), StrangerId, StrangerId) == 0 &&
                    ::chmod(taken.constData(), 0777) == 0);
            for (Session* session : {&first.session, &other.session}) {
                session->tmp = shared;
                session->runtimeFolder = false;
            }
        } else {
            // Sharing the program folder through its group, as two users who share one do (the folder group-writable,
            // what is in it the group's): the lock file is theirs to open only so.
            shareWithItsGroup(first.home);
            QVERIFY(::chmod(QFile::encodeName(first.home).constData(), 02775) == 0);
            other.session.user = StrangerId;
            other.session.sharedGroup = NobodyId;
            other.session.own = first.root + u"/stranger"_s;
            QVERIFY(makeOwnFolder(other.session.own, StrangerId));
        }
        const Files dataSet = listing(first.home + u"/DATA"_s);
        const Files data2 = listing(first.home + u"/Data2"_s);

        QList<Outcome> refused;
        const Outcome outcome = runBatch(first, [&](const Run& run, qint64 pid) {
            waitForFirstPdf(run);
            // The first run is held while the others start, so that each of them surely meets it running (a slow
            // machine could otherwise let the first end before the next one starts).
            ::kill(pid_t(pid), SIGSTOP);
            while (refused.size() < 3)
                refused << runBatch(other);
            ::kill(pid_t(pid), SIGCONT);
        });
        QCOMPARE(refused.size(), 3);
        for (const Outcome& o : refused) {
            QVERIFY2(o.status == 3, qPrintable(u"exit status %1\n"_s.arg(o.status) + o.errors));
            QVERIFY2(
                o.errors.contains(u"このプログラムフォルダのプログラムが既に実行中のため終了します: "_s + first.home),
                qPrintable(o.errors));
        }
        QVERIFY2(outcome.status == 0, qPrintable(u"exit status %1\n"_s.arg(outcome.status) + outcome.errors));
        const QStringList pdfs = pdfFiles(first.pdfFolder());
        QCOMPARE(pdfs.size(), Slips);
        for (const QString& pdf : pdfs)
            QVERIFY2(isWholePdf(first.pdfFolder() + u'/' + pdf), qPrintable(pdf));
        QCOMPARE(temporaryFiles(first.pdfFolder()), QStringList());
        QCOMPARE(listing(first.home + u"/DATA"_s), dataSet);
        QCOMPARE(listing(first.home + u"/Data2"_s), data2);
    }

    // A run whose process has nearly used up its open files (its limit a little above what the start-up needs) finds
    // no font when it prints: the slips are not printed, and the line names the open files as the cause, not fonts
    // missing from the PC. The limits tried go up from one the start-up cannot live with, until a run gets as far as
    // its print.
    void openFilesNearlyUsedUp() {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizers test memory through a pipe of their own: with the descriptors used up they take sound
        // objects for bad ones and stop the run before it reaches its print.
        QSKIP("the sanitizers need free descriptors of their own");
#endif
        bool reachedPrint = false;
        for (int limit = 8; limit <= 40 && !reachedPrint; ++limit) {
            Run run = newRun();
            const auto restore = qScopeGuard([&] { cleanUp(run); });
            handOver(run);
            run.session.inChild = [limit] {
                const rlimit few{rlim_t(limit), rlim_t(limit)};
                if (::setrlimit(RLIMIT_NOFILE, &few) != 0)
                    ::_exit(125);
            };
            const Outcome outcome = runBatch(run);
            if (outcome.status == 0)
                break; // enough files for everything: the fonts were found
            if (!outcome.errors.contains(u"伝票を印刷できませんでした。"_s))
                continue;
            reachedPrint = true;
            QCOMPARE(outcome.status, 1);
            QVERIFY2(outcome.errors.contains(u"開いているファイルが多すぎます"_s), qPrintable(outcome.errors));
            QVERIFY2(!outcome.errors.contains(u"このPCに"_s), qPrintable(outcome.errors));
            QCOMPARE(pdfFiles(run.pdfFolder()), QStringList());
        }
        QVERIFY2(reachedPrint, "no limit of open files let the run reach its print and fail there");
    }

    // Two users on one shared program folder: while one user's window is open, the other's window and batch run
    // are refused with status 3 and change nothing in the folder (the layout of the last run is the first's).
    void windowsOfTwoUsers() {
        if (!asSuperuser())
            QSKIP("another user needs the superuser");
        Run first = newRun();
        const auto restore = qScopeGuard([&] { cleanUp(first); });
        QFile::remove(first.home + u"/Common.VKT"_s);
        handOver(first);
        Run other = first;
        // The program folder is shared through its group: group-writable, what is in it the group's, the other user a
        // member of its group.
        shareWithItsGroup(first.home);
        QVERIFY(::chmod(QFile::encodeName(first.home).constData(), 02775) == 0);
        other.session.user = StrangerId;
        other.session.sharedGroup = NobodyId;
        other.session.own = first.root + u"/stranger"_s;
        QVERIFY(makeOwnFolder(other.session.own, StrangerId));

        QProcess window;
        launch(window, first, {});
        QVERIFY(window.waitForStarted(60000));
        struct Close {
            QProcess& window;
            ~Close() {
                window.kill();
                window.waitForFinished();
            }
        } close{window};
        // The window's start-up is near its end when it has written the common settings, and over when the folder
        // stays as it is.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(first.home + u"/Common.VKT"_s), 60000);
        Files before = listing(first.home);
        for (int i = 0; i < 60; ++i) {
            QTest::qWait(500);
            Files now = listing(first.home);
            if (now == before)
                break;
            before = std::move(now);
        }
        QVERIFY(testsupport::isLockHeld(first.home + u"/.quillory.lock"_s));

        const Outcome otherWindow = runProgram(other, {});
        QVERIFY2(otherWindow.status == 3,
                 qPrintable(u"exit status %1\n"_s.arg(otherWindow.status) + otherWindow.errors));
        const Outcome otherBatch = runBatch(other);
        QVERIFY2(otherBatch.status == 3, qPrintable(u"exit status %1\n"_s.arg(otherBatch.status) + otherBatch.errors));
        QVERIFY2(otherBatch.errors.contains(u"このプログラムフォルダのプログラムが既に実行中のため終了します: "_s),
                 qPrintable(otherBatch.errors));
        QCOMPARE(window.state(), QProcess::Running);
        QCOMPARE(listing(first.home), before);
    }
};

int main(int argc, char** argv) {
    // Before any thread starts.
    testsupport::enterPrivateMounts();
    QCoreApplication app(argc, argv);
    TestBatchFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_batch_faults.moc"

// The batch run on a bad day: the built program run as the README runs it, on a copy of the prepared sample
// program folder, against bad layouts, bad data, a full disk, a read-only folder, overflowing totals and the
// end asked for by a signal. Each case checks the exit status, the line on standard error, the PDFs left (each
// whole, none for refused input) and that the data set and the data files are byte for byte as they were.
// As the superuser the program runs as "nobody", so that permissions count; a full disk is a tmpfs of one page
// over the PDF folder, in a mount namespace of this test's own.
#include "platform/printer/pdf_words.h"
#include "platform/text/cp932.h"
#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <ftw.h>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr uid_t NobodyId = 65534;

QString program() {
    return QStringLiteral(QUILLORY_BUILD_DIR "/quillory");
}

QString samples() {
    return QStringLiteral(QUILLORY_TEST_DATA "/../../samples/");
}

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

void copyTree(const QString& from, const QString& to) {
    QVERIFY(QDir().mkpath(to));
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            QVERIFY(QDir().mkpath(target));
        else
            QVERIFY2(QFile::copy(path, target), qPrintable(target));
    }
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

// The lines of the sample's CSV (Shift-JIS, without their CR LF).
QList<QByteArray> sampleLines() {
    QList<QByteArray> lines = testsupport::readBytes(samples() + u"data/sample-slips.csv"_s).split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    lines.removeAll(QByteArray());
    return lines;
}

// A sample line with some of its fields replaced (fields by number from 0; commas never occur in a Shift-JIS
// trail byte).
QByteArray withFields(const QByteArray& line, const QMap<int, QByteArray>& fields) {
    QList<QByteArray> parts = line.split(',');
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        parts[it.key()] = it.value();
    return parts.join(',');
}

constexpr int SlipNoField = 18;
constexpr int QuantityField = 26;
constexpr int PriceField = 27;

QByteArray csv(const QList<QByteArray>& lines) {
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out;
}

// `count` one-line slips of the sample's first customer.
QByteArray manySlips(int count) {
    const QByteArray first = sampleLines().first();
    QList<QByteArray> lines;
    for (int i = 0; i < count; ++i)
        lines << withFields(first, {{SlipNoField, QByteArray::number(300000 + i)}});
    return csv(lines);
}

void putInt32(QByteArray& bytes, qsizetype offset, qint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((quint32(value) >> (8 * i)) & 0xFF);
}

void putInt16(QByteArray& bytes, qsizetype offset, qint16 value) {
    bytes[offset] = char(quint16(value) & 0xFF);
    bytes[offset + 1] = char(quint16(value) >> 8);
}

struct Outcome;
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
    bool smallHome = false;    // a small file system mounted over the program folder
    bool makesDataSet = false; // the run makes the data set (or must not): `afterwards` looks at it instead
    Afterwards afterwards;
    QString cannotRun; // why this machine cannot run the case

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

struct Outcome {
    int status = -1; // -1: ended by a signal
    QString errors;
};

// Runs the program with the arguments; as the superuser, as "nobody".
Outcome runProgram(const Run& run, const QStringList& arguments, const During& during = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QUILLORY_HOME"_s, run.home);
    // Locks, sockets and temporary files of the program's user.
    const QString own = run.root + u"/user"_s;
    environment.insert(u"TMPDIR"_s, own);
    environment.insert(u"XDG_RUNTIME_DIR"_s, own);
    environment.insert(u"HOME"_s, own);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    process.setProcessEnvironment(environment);
    if (asSuperuser()) {
        process.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0)
                ::_exit(126);
        });
    }
    process.start(program(), arguments);
    if (!process.waitForStarted(60000))
        return {};
    if (during)
        during(run, process.processId());
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Outcome outcome;
    outcome.errors = QString::fromUtf8(process.readAllStandardError());
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return outcome;
}

Outcome runBatch(const Run& run, const During& during = {}) {
    return runProgram(run, {u"/F:"_s + run.layout, u"/D:"_s + run.data}, during);
}

QStringList pdfFiles(const QString& folder) {
    return QDir(folder).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name);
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

} // namespace

Q_DECLARE_METATYPE(Prepare)
Q_DECLARE_METATYPE(During)

class TestBatchFaults : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    int cases_ = 0;

    // A fresh case: the program folder copied from the prepared one, the sample layout and data copied.
    Run newRun() {
        Run run;
        run.root = root_.filePath(u"case"_s + QString::number(++cases_));
        run.home = run.root + u"/home"_s;
        run.dataDir = run.root + u"/data"_s;
        run.layout = run.root + u"/e-format.DLF"_s;
        run.data = run.dataDir + u"/sample-slips.csv"_s;
        copyTree(preparedHome_, run.home);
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
        if (run.smallDisk)
            testsupport::unmountDisk(run.pdfFolder());
        if (run.smallHome)
            testsupport::unmountDisk(run.home);
        makeWritable(run.root);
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
    }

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
        const QString refused = u"データレイアウトファイルが異常です。 / 読み込みを中止します。"_s;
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
        }) << During() << 0 << QStringList()
                                           << QStringList{u"データ"_s} << 0 << 0;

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

        // The print road: a job that did not come out is a slip not printed.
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
                                                  u"sample-slips.csv の 3 件目の伝票"_s,
                                                  u"ディスクの空き容量が足りません"_s}
                                   << QStringList() << 0 << 0;
        QTest::newRow("read-only program folder")
            << Prepare([](Run& r) {
                   handOver(r);
                   makeReadOnly(r.home);
               })
            << During() << 1
            << QStringList{u"登録に失敗しました。 / "_s, u"/home/CommonV2_5.INI（書き込みが許可されていません）"_s}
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

        // The end asked for while printing: the slip being printed comes out whole, then the run ends.
        QTest::newRow("SIGTERM while printing")
            << data([] { return manySlips(300); }) << signalAfterFirstPdf(SIGTERM) << 1
            << QStringList{u"終了の要求（シグナル 15）を受けたため、処理を中止しました。"_s} << QStringList() << 1
            << 299;
        QTest::newRow("SIGINT while printing")
            << data([] { return manySlips(300); }) << signalAfterFirstPdf(SIGINT) << 1
            << QStringList{u"終了の要求（シグナル 2）を受けたため、処理を中止しました。"_s} << QStringList() << 1
            << 299;
        QTest::newRow("SIGKILL while printing") << data([] { return manySlips(300); }) << signalAfterFirstPdf(SIGKILL)
                                                << -1 << QStringList() << QStringList() << 1 << 299;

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
                QVERIFY2(first.errors.contains(u" / "_s + run.home + u"/DATA/"_s), qPrintable(first.errors));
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
                QCOMPARE(outcome.errors, u"Varnette: プログラムフォルダが見つかりません: "_s + run.home + u'\n');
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
                    QVERIFY2(line.startsWith(u"Varnette"_s), qPrintable(line));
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
        struct Restore {
            const Run& run;
            ~Restore() { cleanUp(run); }
        } restore{run};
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

        const Outcome outcome = runBatch(run, during);
        QVERIFY2(outcome.status == status, qPrintable(u"exit status %1\n"_s.arg(outcome.status) + outcome.errors));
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

        if (!run.makesDataSet) {
            QCOMPARE(listing(run.home + u"/DATA"_s), dataSet);
            QCOMPARE(listing(run.home + u"/Data2"_s), data2);
        }
        QCOMPARE(listing(run.dataDir), inputs);
        if (run.afterwards)
            run.afterwards(run, outcome);
    }

    // The window started in a program folder it cannot write ends at once, with one box that says which folder or
    // file and why (without a display the box is a line on standard error), and stores nothing.
    void windowStartInAFolderItCannotWrite_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("said");
        QTest::newRow("empty folder of another user")
            << true
            << u"Varnette [critical] フォルダの作成に失敗しました。 / HOME/DATA（書き込みが許可されていません） => OK"_s;
        QTest::newRow("read-only program folder")
            << false
            << u"Varnette [critical] 登録に失敗しました。 / HOME/CommonV2_5.INI（書き込みが許可されていません） => OK"_s;
    }
    void windowStartInAFolderItCannotWrite() {
        QFETCH(bool, empty);
        QFETCH(QString, said);
        if (!asSuperuser())
            QSKIP("the program runs as another user only for the superuser");
        Run run = newRun();
        struct Restore {
            const Run& run;
            ~Restore() { cleanUp(run); }
        } restore{run};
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
        QCOMPARE(outcome.errors, QString(said).replace(u"HOME"_s, run.home) + u'\n');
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
        struct Restore {
            const Run& run;
            ~Restore() { cleanUp(run); }
        } restore{run};
        const QByteArray before = testsupport::readBytes(ours);
        run.data = run.root + u"/nothing.csv"_s;
        const Outcome outcome = runBatch(run);
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.errors.contains(u"データファイルが見つかりません"_s), qPrintable(outcome.errors));
        QVERIFY(!QFile::exists(leftover));
        QCOMPARE(testsupport::readBytes(ours), before);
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

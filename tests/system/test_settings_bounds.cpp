// The program folder's settings files (Common.VKT, CommonV2_5.INI, PaperForms.ini, PicFile.ini, Version.INI,
// UnionSetFileList.SFL), each a sparse file of a gigabyte at its name (no block of it on the disk): the batch run, the
// window's start and the night, each run as the clerk, refuse it by name from its size before anything of it is read,
// take no more memory than they take without it (the peak measured from the run's own usage, its children's included),
// and leave the file as it was; a road that does not read a file (the batch run and the night, the read-setting list)
// goes on without it. CommonV2_5.INI, which each start writes again with the data folder, is not written when it is too
// large or damaged (a line of NUL bytes, said as in Common.VKT). The window's start and close run in this executable,
// started again as the clerk with "--scenario".
#include "platform/ini/profile.h"
#include "system/nightly_script_fixture.h"
#include "system/window_scenario.h"

#include <QApplication>
#include <QHash>
#include <cstring>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace nightlytest;

namespace {

// The size of the files put at the settings' names: far past the bound, and no block of it on the disk.
constexpr qint64 SparseBytes = qint64(1) << 30;
// What a run may take over its peak without any such file (a sanitized build's peak is twice a plain one's).
constexpr long MarginKiB = 64 * 1024;

// A run whose peak memory was measured: its status (-1 when a signal ended it), what it said on standard error, and
// the largest resident size of it and of every process of it that ended before it (wait4's usage).
struct Measured {
    int status = -1;
    QString errors;
    long peakKiB = 0;
};

Measured runMeasured(const QStringList& command, const QProcessEnvironment& environment, const QString& errorsFile) {
    QList<QByteArray> arguments;
    for (const QString& argument : command)
        arguments << QFile::encodeName(argument);
    QList<QByteArray> variables;
    for (const QString& variable : environment.toStringList())
        variables << variable.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const QByteArray errorsName = bytesOf(errorsFile);

    Measured measured;
    const pid_t child = ::fork();
    if (child == 0) {
        const int errors = ::open(errorsName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        const int none = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (errors < 0 || none < 0 || ::dup2(none, 0) < 0 || ::dup2(none, 1) < 0 || ::dup2(errors, 2) < 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (child < 0)
        return measured;
    struct rusage usage {};
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; (ended = ::wait4(child, &status, WNOHANG, &usage)) == 0 && waited < 6000; ++waited)
        ::usleep(100000);
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ended = ::wait4(child, &status, 0, &usage);
    }
    if (ended != child)
        return measured;
    if (WIFEXITED(status))
        measured.status = WEXITSTATUS(status);
    measured.errors = QString::fromUtf8(readBytes(errorsFile));
    measured.peakKiB = usage.ru_maxrss;
    return measured;
}

// What the file at `path` is: its inode, size, blocks on the disk and change time (a file written again, or whose
// blocks were made real, is no longer so).
QString fileState(const QString& path) {
    struct stat st {};
    if (::lstat(bytesOf(path).constData(), &st) != 0)
        return u"missing"_s;
    return u"%1 %2 %3 %4.%5 %6"_s.arg(st.st_ino)
        .arg(st.st_size)
        .arg(st.st_blocks)
        .arg(st.st_ctim.tv_sec)
        .arg(st.st_ctim.tv_nsec)
        .arg(st.st_mode, 0, 8);
}

} // namespace

class TestSettingsBounds : public NightlyScriptFixture {
    Q_OBJECT

    // The file at the name, in place of what stands there: the clerk's own, as a file of the program folder is.
    void place(const QString& name, const QByteArray& bytes, qint64 size) {
        const QString path = home_ + u'/' + name;
        QFile::remove(path);
        writeBytes(path, bytes);
        QVERIFY(::truncate(bytesOf(path).constData(), off_t(size)) == 0);
        if (asSuperuser())
            QVERIFY(::chown(bytesOf(path).constData(), clerk_, clerkGroup_) == 0);
        QVERIFY(::chmod(bytesOf(path).constData(), 0600) == 0);
    }

    // The road's run as the clerk, measured.
    Measured runOn(const QString& road) {
        QProcessEnvironment variables = environment();
        variables.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        QStringList command;
        if (road == u"batch run"_s) {
            command = {prefix_ + u"/quillory"_s, u"/F:"_s + samples() + u"e-format.DLF"_s,
                       u"/D:"_s + samples() + u"data/sample-slips.csv"_s};
        } else if (road == u"window"_s) {
            command = {QCoreApplication::applicationFilePath(), u"--scenario"_s, u"window"_s};
        } else {
            putSample(u"orders.csv"_s);
            variables.remove(u"QT_QPA_PLATFORM"_s);
            command = {script_};
        }
        if (asSuperuser())
            command = QStringList{u"/usr/bin/setpriv"_s, u"--reuid=%1"_s.arg(clerk_), u"--regid=%1"_s.arg(clerkGroup_),
                                  u"--groups=%1"_s.arg(clerkGroup_), u"--"_s} +
                      command;
        return runMeasured(command, variables, QFileInfo(home_).path() + u"/errors.txt"_s);
    }

    // The road's peak without any file in place, measured once on a fresh case, which is then prepared again.
    QHash<QString, long> plainPeakKiB_;
    long plainPeakKiB(const QString& road) {
        if (!plainPeakKiB_.contains(road)) {
            const Measured run = runOn(road);
            if (run.status != 0 || run.peakKiB <= 0)
                return 0;
            plainPeakKiB_.insert(road, run.peakKiB);
            prepareCase();
        }
        return plainPeakKiB_.value(road);
    }

    // What the run said (the night: its log too).
    QString said(const QString& road, const Measured& run) const {
        return road == u"night"_s ? run.errors + log() : run.errors;
    }

private slots:
    void initTestCase() { installScript(); }
    void init() { prepareCase(); }

    void sparseFileRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("read"); // whether the road reads the file
        const QStringList files{u"Common.VKT"_s,  u"CommonV2_5.INI"_s, u"PaperForms.ini"_s,
                                u"PicFile.ini"_s, u"Version.INI"_s,    u"UnionSetFileList.SFL"_s};
        for (const QString& file : files) {
            for (const QString& road : {u"batch run"_s, u"window"_s, u"night"_s}) {
                // The read-setting list feeds the window's selector only.
                const bool read = file != u"UnionSetFileList.SFL"_s || road == u"window"_s;
                QTest::addRow("%s, %s", qPrintable(file), qPrintable(road)) << file << road << read;
            }
        }
    }

    // A sparse file of a gigabyte at the name: refused by name and size where the road reads it, before anything of it
    // is read; the run's peak stays that of a run without it; the file is as it was.
    void sparseFileRefused() {
        QFETCH(QString, file);
        QFETCH(QString, road);
        QFETCH(bool, read);
        const long plainKiB = plainPeakKiB(road);
        QVERIFY2(plainKiB > 0, "the road's run without the file failed");
        const QString path = home_ + u'/' + file;
        place(file, QByteArray(), SparseBytes);
        const QString before = fileState(path);

        const Measured run = runOn(road);
        QVERIFY2(run.status >= 0, qPrintable(run.errors));
        QVERIFY2(run.peakKiB > 0 && run.peakKiB < plainKiB + MarginKiB,
                 qPrintable(u"%1 KiB, %2 KiB without the file"_s.arg(run.peakKiB).arg(plainKiB)));
        QCOMPARE(fileState(path), before);
        const QString words = said(road, run);
        const QString tooLarge =
            u"ファイルが大きすぎます：%1 バイト。設定ファイルは %2 バイトまでです"_s.arg(SparseBytes)
                .arg(platform::ini::LargestProfileBytes);
        if (read) {
            QVERIFY2(words.contains(tooLarge), qPrintable(words));
            QVERIFY2(words.contains(path), qPrintable(words));
            if (road != u"window"_s)
                QCOMPARE(run.status, 1);
        } else {
            QVERIFY2(!words.contains(path), qPrintable(words));
            QVERIFY2(run.status == 0, qPrintable(words));
            checkSampleSlipsPrinted();
        }
    }

    void dataFolderSettingNotWritten_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("cause");
        QTest::newRow("64 MiB, sparse") << QByteArray() << (qint64(64) << 20)
                                        << u"ファイルを読み込めません（ファイルが大きすぎます：67108864 バイト。"_s;
        QTest::newRow("a line of NUL bytes")
            << QByteArray("[FILE]\r\nFOLDER=/x\r\n\0\0\0\0\r\n", 26) << qint64(26)
            << u"ファイルが壊れています（3 行目「\\x00\\x00\\x00\\x00」を読めません）"_s;
    }

    // CommonV2_5.INI, which each start writes again with the data folder, too large or holding a line of NUL bytes:
    // the batch run says it and what to do, writes nothing (the file keeps its bytes and no block of it is made real),
    // and prints nothing.
    void dataFolderSettingNotWritten() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(QString, cause);
        const QString path = home_ + u"/CommonV2_5.INI"_s;
        place(u"CommonV2_5.INI"_s, bytes, size);
        const QString before = fileState(path);
        const Measured run = runOn(u"batch run"_s);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.errors.contains(cause), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(u"バックアップから戻してください。: "_s + path), qPrintable(run.errors));
        QCOMPARE(fileState(path), before);
        QCOMPARE(readBytes(path).left(bytes.size()), bytes);
        QCOMPARE(pdfs(), QStringList());
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--scenario") == 0 && std::strcmp(argv[2], "window") == 0) {
        QApplication app(argc, argv);
        return windowscenario::startAndClose();
    }
    QCoreApplication app(argc, argv);
    TestSettingsBounds test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_settings_bounds.moc"

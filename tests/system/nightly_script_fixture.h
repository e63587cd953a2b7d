#pragma once

// The nightly drop-folder script as it is installed, and the case it runs in, for its tests (test_nightly_script,
// test_nightly_filing): `cmake --install` puts it beside the program; it runs with its defaults (the program beside
// it, its own folders and log in the clerk's home), as a clerk who is not the superuser where the test is, beside a
// group member who may write the drop folder; the built program prints on the built-in PDF printer of a program folder
// prepared as the sample's.
#include "platform/printer/pdf_words.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nightlytest {

using namespace Qt::StringLiterals;
using testsupport::readBytes;
using testsupport::writeBytes;

// The clerk and a member of the office's group, who may write the drop folder (ids without names, as the superuser
// may run any).
constexpr uid_t ClerkId = 4260;
constexpr uid_t MemberId = 4261;
constexpr gid_t OfficeGroup = 4260;

inline bool asSuperuser() {
    return ::geteuid() == 0;
}

inline QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

inline QString sourceRoot() {
    return QDir::cleanPath(QStringLiteral(QUILLORY_TEST_DATA "/../.."));
}

inline QString samples() {
    return sourceRoot() + u"/samples/"_s;
}

// The names in a folder, hidden ones too.
inline QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Files anywhere below a folder, by their paths relative to it.
inline QStringList filesBelow(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Whether the process holds an flock() on the file (/proc/locks: "1: FLOCK ADVISORY WRITE <pid> <dev>:<inode> ...").
inline bool holdsFlock(qint64 pid, const QString& file) {
    struct stat st;
    if (::stat(bytesOf(file).constData(), &st) != 0)
        return false;
    const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino));
    for (const QByteArray& line : readBytes(u"/proc/locks"_s).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields[1] == "FLOCK" && fields[4] == QByteArray::number(pid) &&
            fields[5].endsWith(inode))
            return true;
    }
    return false;
}

// Gives a folder and everything below it to the user (links themselves, not what they point to).
inline bool giveTree(const QString& folder, uid_t user, gid_t group) {
    bool ok = ::lchown(bytesOf(folder).constData(), user, group) == 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ok = ::lchown(bytesOf(it.next()).constData(), user, group) == 0 && ok;
    return ok;
}

// A good data file's name: blanks, a leading dash, a line break and a shell's special characters.
inline const QString GoodName = u"-n good slips\n(1) $x;*.csv"_s;
// The name as the script's log shows it.
inline const QString GoodNameShown = u"-n good slips\\n(1) $x;*.csv"_s;

// What the night says of a file whose one line is no slip ("no slip in this line"), which its batch run refuses.
inline const QString NoSlipNotPrinted =
    u"全部は印刷していません。印刷していない伝票: 1 件目の伝票。印刷した伝票は 0 件です"_s;

// Every setting of the script and its default, as its usage gives them.
inline const QList<std::pair<QString, QString>> Settings{
    {u"QUILLORY"_s, u"このスクリプトの横の quillory"_s},
    {u"QUILLORY_HOME"_s, u"$HOME/quillory"_s},
    {u"LAYOUT"_s, u"$QUILLORY_HOME/orders.DLF"_s},
    {u"PATTERN"_s, u"0"_s},
    {u"QUEUE"_s, u"空（問い合わせません）"_s},
    {u"DROP"_s, u"$HOME/drop"_s},
    {u"FOLDERS"_s, u"$HOME/quillory-nightly"_s},
    {u"DONE"_s, u"$FOLDERS/done"_s},
    {u"FAILED"_s, u"$FOLDERS/failed"_s},
    {u"PRINTING"_s, u"$FOLDERS/printing"_s},
    {u"REFUSED"_s, u"$FOLDERS/refused"_s},
    {u"LOG"_s, u"$HOME/quillory-nightly.log"_s},
};

// Whether text is valid UTF-8 and every line of it stays as it is when the program's rule escapes it: nothing in it
// breaks a line, moves the cursor or turns the writing direction.
inline bool showsNothingRaw(const QByteArray& text) {
    const QString decoded = QString::fromUtf8(text);
    if (decoded.toUtf8() != text || decoded.contains(QChar::ReplacementCharacter))
        return false;
    for (const QString& line : decoded.split(u'\n')) {
        if (platform::text::escapeControls(line) != line)
            return false;
    }
    return true;
}

// How long before a night the senders of the drop folder's files wrote them, unless a case says otherwise: longer
// than the minute the night lets a file stand.
constexpr qint64 SenderDoneSeconds = 120;

// The night judges a file by its change time, which the kernel gives every write and which nobody can set back: a
// case's night runs with its clock this far ahead (support/fixed_clock.cpp, preloaded into every program of the
// night), so that the files put just before it have stood that long. 0: the machine's own clock.
constexpr qint64 NightClockAheadSeconds = SenderDoneSeconds;

struct Outcome {
    int status = -1;
    QString errors;
    QByteArray rawErrors;
    QString output;
};

// The installed script, a fresh case for each test function, and what a test asks of a run.
class NightlyScriptFixture : public QObject {
protected:
    QTemporaryDir root_;
    QString prefix_;
    QString script_;
    QString prepared_;
    int cases_ = 0;
    uid_t clerk_ = 0;
    gid_t clerkGroup_ = 0;
    // The case's folders: the program folder, the drop folder, the clerk's home (the script's own folders and its
    // log by default), the clerk's private folder.
    QString home_, drop_, user_, secret_;
    QProcessEnvironment extra_;
    qint64 nightClockAhead_ = NightClockAheadSeconds;

    QString log() const { return QString::fromUtf8(readBytes(user_ + u"/quillory-nightly.log"_s)); }
    QStringList logLines() const { return log().split(u'\n', Qt::SkipEmptyParts); }
    QString own(const QString& folder) const { return user_ + u"/quillory-nightly/"_s + folder; }
    QString pdfFolder() const { return home_ + u"/PDF"_s; }
    QStringList pdfs() const { return QDir(pdfFolder()).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name); }

    // The environment of a run: the clerk's, with the script's defaults for everything but the program folder and
    // the drop folder (and what the case adds).
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLORY_HOME"_s, home_);
        environment.insert(u"DROP"_s, drop_);
        environment.insert(u"HOME"_s, user_);
        environment.insert(u"TMPDIR"_s, user_);
        environment.insert(u"XDG_RUNTIME_DIR"_s, user_);
        for (const char* name : {"QUILLORY", "LAYOUT", "PATTERN", "QUEUE", "FOLDERS", "DONE", "FAILED", "PRINTING",
                                 "REFUSED", "LOG", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "CUPS_SERVER"})
            environment.remove(QString::fromLatin1(name));
        if (nightClockAhead_ > 0) {
            environment.insert(u"LD_PRELOAD"_s, QStringLiteral(QUILLORY_FIXED_CLOCK_LIBRARY));
            environment.insert(u"QUILLORY_CLOCK_AT"_s,
                               QString::number(QDateTime::currentSecsSinceEpoch() + nightClockAhead_));
            // In the sanitized tree the preloaded library comes before the sanitizer's runtime, which it links itself.
            const QString asan = environment.value(u"ASAN_OPTIONS"_s);
            environment.insert(u"ASAN_OPTIONS"_s,
                               (asan.isEmpty() ? asan : asan + u':') + u"verify_asan_link_order=0"_s);
        }
        for (const QString& key : extra_.keys())
            environment.insert(key, extra_.value(key));
        return environment;
    }

    // The command that runs the installed script as the clerk (in the office's group).
    QStringList asClerk(const QStringList& command) const {
        if (!asSuperuser())
            return command;
        return QStringList{u"setpriv"_s, u"--reuid=%1"_s.arg(ClerkId), u"--regid=%1"_s.arg(OfficeGroup),
                           u"--groups=%1"_s.arg(OfficeGroup), u"--"_s} +
               command;
    }

    void startScript(QProcess& process, const QStringList& wrapper = {}, const QStringList& arguments = {}) {
        QProcessEnvironment variables = environment();
        // The sanitized tree's leak check cannot run under a tracer: it would fail every run of the program.
        if (!wrapper.isEmpty())
            variables.insert(u"ASAN_OPTIONS"_s, testsupport::withoutLeakCheck(variables.value(u"ASAN_OPTIONS"_s)));
        process.setProcessEnvironment(variables);
        const QStringList command = wrapper + asClerk(QStringList{script_} + arguments);
        process.start(command.first(), command.mid(1));
    }

    static Outcome finished(QProcess& process) {
        if (!process.waitForFinished(400000)) {
            process.kill();
            process.waitForFinished();
            return Outcome{};
        }
        return outcomeOf(process);
    }

    // What a process whose end has been seen said, and its status.
    static Outcome outcomeOf(QProcess& process) {
        Outcome outcome;
        outcome.rawErrors = process.readAllStandardError();
        outcome.errors = QString::fromUtf8(outcome.rawErrors);
        outcome.output = QString::fromUtf8(process.readAllStandardOutput());
        if (process.exitStatus() == QProcess::NormalExit)
            outcome.status = process.exitCode();
        return outcome;
    }

    Outcome runScript(const QStringList& wrapper = {}, const QStringList& arguments = {}) {
        QProcess process;
        startScript(process, wrapper, arguments);
        return finished(process);
    }

    // A file put into the drop folder by the member, as senders put them: written long before the night (the night
    // takes a file only once it has stood unchanged for a minute).
    void putFile(const QString& name, const QByteArray& bytes) const {
        const QString path = drop_ + u'/' + name;
        writeBytes(path, bytes);
        QVERIFY(testsupport::changedSecondsAgo(path, SenderDoneSeconds));
        if (asSuperuser())
            QVERIFY(::lchown(bytesOf(path).constData(), MemberId, OfficeGroup) == 0);
    }
    void putSample(const QString& name) const { putFile(name, readBytes(samples() + u"data/sample-slips.csv"_s)); }
    // The same under a name of bytes that need not be UTF-8.
    void putRawFile(const QByteArray& name, const QByteArray& bytes) const {
        const QByteArray path = bytesOf(drop_) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        QCOMPARE(::close(fd), 0);
        QVERIFY(testsupport::changedSecondsAgo(path, SenderDoneSeconds));
        if (asSuperuser())
            QVERIFY(::lchown(path.constData(), MemberId, OfficeGroup) == 0);
    }

    // The three slips of the sample, each in a PDF of its own, each exactly once, in the file's order.
    void checkSampleSlipsPrinted() {
        const QStringList files = pdfs();
        QCOMPARE(files.size(), 3);
        QStringList customers;
        for (const QString& file : files) {
            const QString pdf = pdfFolder() + u'/' + file;
            QCOMPARE(printertest::pdfPageCount(pdf), 1);
            QCOMPARE(printertest::pdfPageSize(pdf), u"720 x 360"_s);
            const QString text = printertest::runTool(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).remove(u' ');
            for (const QString& customer : {u"見本百貨店"_s, u"見本ストア"_s, u"見本マート"_s}) {
                if (text.contains(customer))
                    customers << customer;
            }
        }
        QCOMPARE(customers, (QStringList{u"見本百貨店"_s, u"見本ストア"_s, u"見本マート"_s}));
    }

    // No PDF holds the clerk's private customer.
    void checkSecretNotPrinted() {
        for (const QString& file : pdfs()) {
            const QString text = printertest::runTool(u"pdftotext"_s, {pdfFolder() + u'/' + file, u"-"_s}).remove(u' ');
            QVERIFY2(!text.contains(u"極秘得意先"_s), qPrintable(file));
        }
    }

    // Whether each line says its words in the program's language (Japanese: kana or kanji in it), as the batch run's
    // own lines do.
    static bool inTheProgramsLanguage(const QString& text) {
        static const QRegularExpression japanese(u"[\\x{3041}-\\x{30ff}\\x{4e00}-\\x{9fff}]"_s);
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
            if (!japanese.match(line).hasMatch())
                return false;
        }
        return true;
    }

    // Every line of the log begins with the time it was written and is in the program's language, and the last one
    // ends the run.
    void checkLogOfARun(int status) {
        static const QRegularExpression timed(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "_s);
        const QStringList lines = logLines();
        QVERIFY(!lines.isEmpty());
        for (const QString& line : lines)
            QVERIFY2(timed.match(line).hasMatch(), qPrintable(line));
        QVERIFY2(inTheProgramsLanguage(log()), qPrintable(log()));
        QVERIFY2(lines.last().contains(u"実行終了（ステータス %1）: "_s.arg(status)), qPrintable(lines.last()));
    }

    // The counts of the line that ends a night, each with the folder its files are in now: printed (in the done
    // folder), not printed in whole (failed), swapped in and refused, waiting in the drop folder, left in the printing
    // folder.
    QString endedCounts(int printed, int failed, int refused, int waiting, int left) const {
        return u"印刷して %1 に移したファイル %2 件、全部は印刷できずに %3 に移したファイル %4 件、置き換えられていて "
               u"%5 に"
               "移したもの %6 件、%7 で次の実行を待つファイル %8 件、%9 に残っているファイル %10 件"_s
                   .arg(own(u"done"_s))
                   .arg(printed)
                   .arg(own(u"failed"_s))
                   .arg(failed)
                   .arg(own(u"refused"_s))
                   .arg(refused)
                   .arg(drop_)
                   .arg(waiting)
                   .arg(own(u"printing"_s))
                   .arg(left);
    }
    void checkEndedCounts(int printed, int failed, int refused, int waiting, int left) {
        const QString counts = endedCounts(printed, failed, refused, waiting, left);
        QVERIFY2(logLines().last().endsWith(counts), qPrintable(logLines().last() + u"\n"_s + counts));
    }

    // A data file of many slips (one line each), which takes a while to print.
    QByteArray manySlips(int count) const {
        const QByteArray first = readBytes(samples() + u"data/sample-slips.csv"_s).split('\n').first() + '\n';
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += QByteArray(first).replace("100001", QByteArray::number(200000 + i));
        return bytes;
    }

    // The script installed with the program, and the program folder each case copies.
    void installScript() {
        QVERIFY(root_.isValid());
        // The clerk passes through the test's folders to the installed program and to the case's folders.
        QVERIFY(::chmod(bytesOf(root_.path()).constData(), 0755) == 0);
        clerk_ = asSuperuser() ? ClerkId : ::geteuid();
        clerkGroup_ = asSuperuser() ? OfficeGroup : ::getegid();

        // The script as installed, beside the program it runs.
        prefix_ = root_.filePath(u"prefix"_s);
        QProcess install;
        install.start(QStringLiteral(QUILLORY_CMAKE_COMMAND),
                      {u"--install"_s, QStringLiteral(QUILLORY_BUILD_DIR), u"--prefix"_s, prefix_});
        QVERIFY(install.waitForFinished(300000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
        script_ = prefix_ + u"/quillory-nightly"_s;
        QVERIFY(QFileInfo(prefix_ + u"/quillory"_s).isExecutable());

        prepared_ = root_.filePath(u"prepared"_s);
        QProcess maker;
        maker.start(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                    {prepared_, samples() + u"e-format.DLF"_s});
        QVERIFY(maker.waitForFinished(120000));
        QCOMPARE(maker.exitCode(), 0);
        // The layout under the name the script takes by default.
        QVERIFY(QFile::copy(samples() + u"e-format.DLF"_s, prepared_ + u"/orders.DLF"_s));
    }

    // A fresh case: the prepared program folder copied for the clerk, an empty drop folder the office's group may write
    // (as such folders are made), the clerk's home and a private file of the clerk's.
    void prepareCase() {
        extra_ = QProcessEnvironment();
        nightClockAhead_ = NightClockAheadSeconds;
        const QString root = root_.filePath(u"case"_s + QString::number(++cases_));
        home_ = root + u"/home"_s;
        drop_ = root + u"/drop"_s;
        user_ = root + u"/user"_s;
        testsupport::copyTree(prepared_, home_);
        QVERIFY(QDir().mkpath(drop_));
        QVERIFY(QDir().mkpath(user_ + u"/private"_s));
        secret_ = user_ + u"/private/customers.csv"_s;
        writeBytes(secret_,
                   QByteArray(readBytes(samples() + u"data/sample-slips.csv"_s))
                       .replace(platform::text::toCp932(u"見本百貨店"_s), platform::text::toCp932(u"極秘得意先"_s)));
        QVERIFY(::chmod(bytesOf(secret_).constData(), 0600) == 0);
        // Written long ago, as a drop folder's files are: a hard link of it stands there as long as they do.
        QVERIFY(testsupport::changedSecondsAgo(secret_, SenderDoneSeconds));
        QVERIFY(::chmod(bytesOf(user_ + u"/private"_s).constData(), 0700) == 0);
        QVERIFY(::chmod(bytesOf(user_).constData(), 0755) == 0);
        if (asSuperuser()) {
            QVERIFY(giveTree(home_, clerk_, clerkGroup_));
            QVERIFY(giveTree(user_, clerk_, clerkGroup_));
            QVERIFY(::chown(bytesOf(drop_).constData(), 0, clerkGroup_) == 0);
        }
        QVERIFY(::chmod(bytesOf(drop_).constData(), 02775) == 0);
    }
};

} // namespace nightlytest

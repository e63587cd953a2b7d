// The README's nightly script, taken out of the README itself and run as it stands with /bin/sh, its settings given
// through the environment: the built program prints the drop folder's files one at a time on the built-in PDF
// printer of a program folder prepared as the sample's. A good file (under a name that a careless script would split,
// read as an option or cut at its line break) ends in the done folder with each of its slips printed once, a file the
// batch run refuses ends in the failed folder, and a second run prints nothing again. A window open on the program
// folder keeps a file back in the drop folder, unprinted and said in the log, until the window has closed; a file
// that a run cut short left behind is named and never printed again.
#include "platform/printer/pdf_words.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QString samples() {
    return QStringLiteral(QUILLORY_TEST_DATA "/../../samples/");
}

// The shell block that follows the README's marker line, as the README gives it; empty when it is not there.
QByteArray readmeScript() {
    const QList<QByteArray> lines =
        testsupport::readBytes(QStringLiteral(QUILLORY_TEST_DATA "/../../README.md")).split('\n');
    qsizetype at = 0;
    while (at < lines.size() && !lines[at].startsWith("<!-- The nightly script:"))
        ++at;
    if (at + 1 >= lines.size() || lines[at + 1] != "```sh")
        return QByteArray();
    QByteArray script;
    for (qsizetype i = at + 2; i < lines.size(); ++i) {
        if (lines[i] == "```")
            return script;
        script += lines[i] + '\n';
    }
    return QByteArray();
}

// The names in a folder, hidden ones too.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Files anywhere below a folder, by their paths relative to it.
QStringList filesBelow(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Whether the process holds an flock() on the file (/proc/locks: "1: FLOCK ADVISORY WRITE <pid> <dev>:<inode> ...").
bool holdsFlock(qint64 pid, const QString& file) {
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return false;
    const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino));
    for (const QByteArray& line : testsupport::readBytes(u"/proc/locks"_s).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields[1] == "FLOCK" && fields[4] == QByteArray::number(pid) &&
            fields[5].endsWith(inode))
            return true;
    }
    return false;
}

// A good data file's name: blanks, a leading dash, a line break and a shell's special characters.
const QString GoodName = u"-n good slips\n(1) $x;*.csv"_s;
// The name as the script's log shows it.
const QString GoodNameShown = u"-n good slips?(1) $x;*.csv"_s;

struct Outcome {
    int status = -1;
    QString errors;
};

} // namespace

class TestNightlyScript : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString prepared_;
    QString script_;
    int cases_ = 0;
    // The case's folders: the program folder, the drop folder, the user's own folder, the log.
    QString home_, drop_, user_, log_;

    // Runs the script with /bin/sh in the case's settings.
    Outcome runScript() {
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLORY"_s, QStringLiteral(QUILLORY_BUILD_DIR "/quillory"));
        environment.insert(u"QUILLORY_HOME"_s, home_);
        environment.insert(u"LAYOUT"_s, samples() + u"e-format.DLF"_s);
        environment.insert(u"DROP"_s, drop_);
        environment.insert(u"LOG"_s, log_);
        environment.insert(u"HOME"_s, user_);
        environment.insert(u"TMPDIR"_s, user_);
        environment.insert(u"XDG_RUNTIME_DIR"_s, user_);
        for (const char* name : {"PATTERN", "DONE", "FAILED", "PRINTING", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        shell.setProcessEnvironment(environment);
        shell.start(u"/bin/sh"_s, {script_});
        Outcome outcome;
        if (!shell.waitForFinished(240000)) {
            shell.kill();
            shell.waitForFinished();
            return outcome;
        }
        outcome.errors = QString::fromUtf8(shell.readAllStandardError());
        if (shell.exitStatus() == QProcess::NormalExit)
            outcome.status = shell.exitCode();
        return outcome;
    }

    QString log() const { return QString::fromUtf8(testsupport::readBytes(log_)); }
    QString pdfFolder() const { return home_ + u"/PDF"_s; }
    QStringList pdfs() const { return QDir(pdfFolder()).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name); }

    void putSample(const QString& name) const {
        testsupport::writeBytes(drop_ + u'/' + name, testsupport::readBytes(samples() + u"data/sample-slips.csv"_s));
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

    // Every line of the log begins with the time it was written.
    void checkLogTimed() {
        static const QRegularExpression timed(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "_s);
        const QStringList lines = log().split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        for (const QString& line : lines)
            QVERIFY2(timed.match(line).hasMatch(), qPrintable(line));
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        const QByteArray script = readmeScript();
        QVERIFY2(script.startsWith("#!/bin/sh\n"), "the README's nightly script is not where its marker says");
        script_ = root_.filePath(u"quillory-nightly"_s);
        testsupport::writeBytes(script_, script);
        prepared_ = root_.filePath(u"prepared"_s);
        QProcess maker;
        maker.start(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                    {prepared_, samples() + u"e-format.DLF"_s});
        QVERIFY(maker.waitForFinished(120000));
        QCOMPARE(maker.exitCode(), 0);
    }

    // A fresh case: the prepared program folder copied, an empty drop folder, a private folder of the user's own.
    void init() {
        const QString root = root_.filePath(u"case"_s + QString::number(++cases_));
        home_ = root + u"/home"_s;
        drop_ = root + u"/drop"_s;
        user_ = root + u"/user"_s;
        log_ = root + u"/nightly.log"_s;
        testsupport::copyTree(prepared_, home_);
        QVERIFY(QDir().mkpath(drop_));
        QVERIFY(QDir().mkpath(user_));
        QVERIFY(QFile::setPermissions(user_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void goodFileDoneBadFileFailed() {
        putSample(GoodName);
        testsupport::writeBytes(drop_ + u"/bad.csv"_s, "no slip in this line\r\n");

        const Outcome first = runScript();
        QCOMPARE(first.status, 1);
        QCOMPARE(namesIn(drop_), (QStringList{u"done"_s, u"failed"_s, u"printing"_s}));
        QCOMPARE(namesIn(drop_ + u"/done"_s), QStringList{GoodName});
        QCOMPARE(testsupport::readBytes(drop_ + u"/done/"_s + GoodName),
                 testsupport::readBytes(samples() + u"data/sample-slips.csv"_s));
        QCOMPARE(namesIn(drop_ + u"/failed"_s), QStringList{u"bad.csv"_s});
        QCOMPARE(filesBelow(drop_ + u"/printing"_s), QStringList());
        checkSampleSlipsPrinted();
        QVERIFY2(log().contains(u" "_s + GoodNameShown + u": printed\n"_s), qPrintable(log()));
        QVERIFY2(log().contains(u" bad.csv: failed"_s), qPrintable(log()));
        // The batch run's own line, naming the file, is in the log.
        QVERIFY2(log().contains(u"bad.csv の 1 件目の伝票"_s), qPrintable(log()));
        QVERIFY2(first.errors.contains(u"bad.csv: failed"_s), qPrintable(first.errors));
        // A file printed needs nobody: it is in the log only.
        QVERIFY2(!first.errors.contains(GoodNameShown), qPrintable(first.errors));
        checkLogTimed();

        // The next night finds nothing to print: no slip comes out twice.
        const QStringList printed = pdfs();
        const QString before = log();
        const Outcome second = runScript();
        QCOMPARE(second.status, 0);
        QCOMPARE(second.errors, QString());
        QCOMPARE(pdfs(), printed);
        QCOMPARE(namesIn(drop_ + u"/done"_s), QStringList{GoodName});
        QCOMPARE(namesIn(drop_ + u"/failed"_s), QStringList{u"bad.csv"_s});
        QCOMPARE(log(), before);
    }

    void windowOpenKeepsTheFileBack() {
        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QUILLORY_HOME"_s, home_);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"HOME"_s, user_);
        environment.insert(u"XDG_RUNTIME_DIR"_s, user_);
        window.setProcessEnvironment(environment);
        window.start(QStringLiteral(QUILLORY_BUILD_DIR "/quillory"), {});
        QVERIFY(window.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(holdsFlock(window.processId(), home_ + u"/.quillory.lock"_s), 60000);

        putSample(u"orders.csv"_s);
        const Outcome kept = runScript();
        QCOMPARE(kept.status, 3);
        QCOMPARE(namesIn(drop_), (QStringList{u"done"_s, u"failed"_s, u"orders.csv"_s, u"printing"_s}));
        QCOMPARE(filesBelow(drop_ + u"/done"_s) + filesBelow(drop_ + u"/failed"_s) + filesBelow(drop_ + u"/printing"_s),
                 QStringList());
        QCOMPARE(pdfs(), QStringList());
        const QString said = u"orders.csv: not printed: another copy runs on "_s + home_;
        QVERIFY2(log().contains(said), qPrintable(log()));
        QVERIFY2(log().contains(u"このプログラムフォルダのプログラムが既に実行中のため終了します"_s),
                 qPrintable(log()));
        QVERIFY2(kept.errors.contains(said), qPrintable(kept.errors));
        QCOMPARE(window.state(), QProcess::Running);

        window.terminate();
        QVERIFY(window.waitForFinished(60000));
        const Outcome after = runScript();
        QCOMPARE(after.status, 0);
        QCOMPARE(namesIn(drop_), (QStringList{u"done"_s, u"failed"_s, u"printing"_s}));
        QCOMPARE(namesIn(drop_ + u"/done"_s), QStringList{u"orders.csv"_s});
        checkSampleSlipsPrinted();
        checkLogTimed();
    }

    // A file that a run cut short left while it printed may have printed in part: it is named, never printed again.
    void fileLeftByACutRunIsNotPrinted() {
        const QString slot = drop_ + u"/printing/20260101-220000-4242"_s;
        QVERIFY(QDir().mkpath(slot));
        testsupport::writeBytes(slot + u"/cut.csv"_s, testsupport::readBytes(samples() + u"data/sample-slips.csv"_s));
        putSample(u"orders.csv"_s);

        const Outcome run = runScript();
        QCOMPARE(run.status, 0);
        QCOMPARE(filesBelow(drop_ + u"/printing"_s), QStringList{u"20260101-220000-4242/cut.csv"_s});
        QCOMPARE(namesIn(drop_ + u"/done"_s), QStringList{u"orders.csv"_s});
        checkSampleSlipsPrinted();
        const QString said =
            u"left by a run that did not end, maybe printed in part, not printed again: "_s + slot + u"/cut.csv"_s;
        QVERIFY2(run.errors.contains(said), qPrintable(run.errors));
        QVERIFY2(log().contains(said), qPrintable(log()));
    }

    // A name taken in the done folder (the same file name on another night) is kept: the new file gets a number.
    void doneFileOfTheSameNameIsKept() {
        QVERIFY(QDir().mkpath(drop_ + u"/done"_s));
        testsupport::writeBytes(drop_ + u"/done/orders.csv"_s, "printed last night");
        putSample(u"orders.csv"_s);

        QCOMPARE(runScript().status, 0);
        QCOMPARE(namesIn(drop_ + u"/done"_s), (QStringList{u"orders.csv"_s, u"orders.csv.1"_s}));
        QCOMPARE(filesBelow(drop_ + u"/printing"_s), QStringList());
        QCOMPARE(testsupport::readBytes(drop_ + u"/done/orders.csv"_s), QByteArray("printed last night"));
        checkSampleSlipsPrinted();
    }
};

QTEST_GUILESS_MAIN(TestNightlyScript)
#include "test_nightly_script.moc"

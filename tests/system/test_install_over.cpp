// cmake --install over an installed program in use, as an office upgrades: while a loop starts the installed command
// again and again and a night prints file after file through it, the install runs several times, each time over files
// it has to replace (their times set back, as an earlier build's are). No start fails, every install ends with 0,
// the night prints every file whole and ends with 0, and after each install the manual pages name the prefix and no
// hidden file of the install is left; the installed program names its build.
#include "system/nightly_script_fixture.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <utime.h>

using namespace nightlytest;

namespace {

// Sets back the times of every file and link below the folder, so that an install that copies only what differs
// copies them all again.
bool ageTree(const QString& folder) {
    bool ok = true;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const struct timespec times[2] = {{0, 0}, {0, 0}};
        ok = ::utimensat(AT_FDCWD, bytesOf(it.next()).constData(), times, AT_SYMLINK_NOFOLLOW) == 0 && ok;
    }
    return ok;
}

} // namespace

class TestInstallOver : public NightlyScriptFixture {
    Q_OBJECT

private slots:
    void initTestCase() { installScript(); }
    void init() { prepareCase(); }

    void installOverAProgramInUse() {
        const int files = 6;
        for (int i = 0; i < files; ++i)
            putFile(u"orders-%1.csv"_s.arg(i), manySlips(4));

        // Starts of the installed command, one after another, until the test ends them; each failed one noted.
        const QString failures = root_.filePath(u"failed-starts"_s);
        const QString starts = root_.filePath(u"starts"_s);
        const QString stop = root_.filePath(u"stop-starting"_s);
        testsupport::writeBytes(failures, "");
        QProcess loop;
        loop.start(u"/bin/sh"_s,
                   {u"-c"_s,
                    u"n=0; while [ ! -e \"$3\" ]; do \"$1\" --version >/dev/null 2>\"$2.last\" || "
                    u"{ echo \"status $?: $(cat \"$2.last\")\" >>\"$2\"; }; n=$((n + 1)); done; echo $n >\"$4\""_s,
                    u"loop"_s, prefix_ + u"/bin/quillory"_s, failures, stop, starts});
        QVERIFY(loop.waitForStarted());
        const auto ended = qScopeGuard([&] {
            testsupport::writeBytes(stop, "");
            loop.waitForFinished(60000);
        });

        QProcess night;
        startScript(night);
        // The night's first batch run has begun: its first PDF is there.
        QTRY_VERIFY_WITH_TIMEOUT(!pdfs().isEmpty() || night.state() == QProcess::NotRunning, 120000);
        int installs = 0;
        QElapsedTimer since;
        since.start();
        // Whether the night still runs: its end is seen only when asked for, the test running no event loop here.
        bool nightEnded = false;
        const auto nightRuns = [&] {
            nightEnded = nightEnded || night.state() == QProcess::NotRunning || night.waitForFinished(0);
            return !nightEnded;
        };
        while (nightRuns() || installs < 2) {
            QVERIFY(ageTree(prefix_));
            QProcess install;
            install.start(QStringLiteral(QUILLORY_CMAKE_COMMAND),
                          {u"--install"_s, QStringLiteral(QUILLORY_BUILD_DIR), u"--prefix"_s, prefix_});
            QVERIFY(install.waitForFinished(300000));
            QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                     install.readAllStandardError().constData());
            ++installs;
            // The manual pages are whole and name the prefix after every install, and nothing of it is left hidden.
            for (const QString& page :
                 {u"quillory.1"_s, u"quillory-nightly.1"_s, u"quillory-backup.1"_s, u"quillory-restore.1"_s}) {
                const QByteArray text = readBytes(prefix_ + u"/share/man/man1/"_s + page);
                QVERIFY2(text.contains(bytesOf(prefix_)) && !text.contains("@PREFIX@"), qPrintable(page));
            }
            QDirIterator hidden(prefix_, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDirIterator::Subdirectories);
            while (hidden.hasNext()) {
                const QString path = hidden.next();
                QVERIFY2(!QFileInfo(path).fileName().startsWith(u'.'), qPrintable(path));
            }
            QVERIFY2(since.elapsed() < 600000, "the night does not end");
        }
        const Outcome printed = nightEnded ? outcomeOf(night) : finished(night);
        QVERIFY2(printed.status == 0, qPrintable(printed.errors + log()));
        testsupport::writeBytes(stop, "");
        QVERIFY(loop.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(readBytes(failures)), QString());
        QVERIFY2(readBytes(starts).trimmed().toInt() > installs, readBytes(starts).constData());

        // Every file printed whole, each slip once, and filed as printed.
        QCOMPARE(namesIn(own(u"done"_s)).size(), files);
        QCOMPARE(namesIn(own(u"failed"_s)), QStringList());
        QCOMPARE(pdfs().size(), files * 4);
        checkEndedCounts(files, 0, 0, 0, 0);

        // The installed program says its version and, under it, its build.
        QProcess version;
        version.start(prefix_ + u"/bin/quillory"_s, {u"--version"_s});
        QVERIFY(version.waitForFinished(60000));
        const QStringList lines = QString::fromUtf8(version.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], u"Quillory 3.1.0"_s);
        QVERIFY2(lines[1].startsWith(u"ビルド: "_s), qPrintable(lines[1]));
    }
};

QTEST_GUILESS_MAIN(TestInstallOver)
#include "test_install_over.moc"

// cmake --install strips the programs into the install's own hidden part of each: nothing else is made in the prefix
// (not the unstripped program, not strip's own temporary, which a strip killed in place left there for good), the
// temporaries that strips of earlier installs left are swept, a prefix with room for the stripped programs takes the
// install, and one without room fails saying the bytes the program needs and the files it has put in place, leaving no
// part (a prefix too small for the first manual page too); a strip killed is said as what it is, not as a lack of room.
#include "support/fs_trace.h"
#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

struct Installed {
    int status = -1;
    QString said;
};

Installed install(const QString& prefix, const QStringList& wrapper = {}) {
    QProcess process;
    const QStringList command = wrapper + QStringList{QStringLiteral(QUILLORY_CMAKE_COMMAND), u"--install"_s,
                                                      QStringLiteral(QUILLORY_BUILD_DIR), u"--prefix"_s, prefix};
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

// Room that takes the install with some to spare: its programs as built (more than they are once stripped; a sanitized
// build's stripped program alone is far above the plain build's whole install) and 16 MB for the rest.
qint64 roomForInstall() {
    qint64 bytes = qint64(16) << 20;
    for (const QFileInfo& program :
         QDir(QStringLiteral(QUILLORY_BUILD_DIR)).entryInfoList({u"quillory*"_s}, QDir::Files | QDir::Executable))
        bytes += program.size();
    return bytes;
}

} // namespace

class TestInstallStrip : public QObject {
    Q_OBJECT

    QTemporaryDir root_;

private slots:
    void initTestCase() { QVERIFY(root_.isValid()); }

    // Every file the install makes in the prefix is a file of the install or the hidden part it is made in; the one
    // made in place is the installation's lock, empty, which nothing may rename over while a night holds it.
    void nothingButTheInstallsOwnParts() {
        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        if (strace.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
        const QString prefix = root_.filePath(u"traced"_s);
        const QString record = root_.filePath(u"install.trace"_s);
        const Installed done = install(prefix, {strace, u"-f"_s, u"-y"_s, u"-qq"_s, u"-s"_s, u"300"_s, u"-o"_s, record,
                                                u"-e"_s, u"trace=openat,rename,renameat,renameat2"_s});
        QVERIFY2(done.status == 0, qPrintable(done.said));
        QStringList made;
        for (const testsupport::TracedCall& call : testsupport::parseStraceRecord(testsupport::readBytes(record))) {
            if (call.name != "openat" || !call.args.value(2).contains("O_CREAT"))
                continue;
            const QString path = QFile::decodeName(call.resultPath);
            if (path.startsWith(prefix + u'/'))
                made << path.mid(prefix.size() + 1);
        }
        QVERIFY(!made.isEmpty());
        for (const QString& path : made) {
            const QString name = path.section(u'/', -1);
            if (path == u"nights.lock"_s) {
                QCOMPARE(QFileInfo(prefix + u'/' + path).size(), 0);
                continue;
            }
            QVERIFY2(name.startsWith(u'.') && name.endsWith(u".part"_s), qPrintable(path));
        }
        // The stripped program is what stands in the prefix.
        QVERIFY(QFileInfo(prefix + u"/quillory"_s).size() <
                QFileInfo(QStringLiteral(QUILLORY_BUILD_DIR "/quillory")).size());
    }

    // What a strip in place that was killed left in the prefix (its temporary, a program named st and six letters)
    // goes with the next install; a file of that name that is no program stays.
    void stripLeftoverSwept() {
        const QString prefix = root_.filePath(u"swept"_s);
        QVERIFY(QDir().mkpath(prefix));
        QVERIFY(QFile::copy(QStringLiteral(QUILLORY_BUILD_DIR "/quillory-restore"), prefix + u"/st4Ab9Xz"_s));
        testsupport::writeBytes(prefix + u"/stNotELF"_s, "a note\n");
        const Installed done = install(prefix);
        QVERIFY2(done.status == 0, qPrintable(done.said));
        QVERIFY(!QFileInfo::exists(prefix + u"/st4Ab9Xz"_s));
        QVERIFY(QFileInfo::exists(prefix + u"/stNotELF"_s));
    }

    // A prefix with room takes the install (the stripped programs, some 6 MB); one of 3 MB does not: the install fails,
    // says the bytes the program that found no room needs (the main program; in a sanitized build an earlier, larger
    // one), and leaves no part; with room again it installs.
    void smallPrefix() {
        if (!testsupport::privateMountsEntered())
            QSKIP("a file system of the test's own needs the superuser");
        const QString roomy = root_.filePath(u"roomy"_s);
        QVERIFY(QDir().mkpath(roomy));
        QVERIFY(testsupport::mountSmallDisk(roomy, roomForInstall()));
        Installed done = install(roomy + u"/opt"_s);
        QHash<QString, qint64> stripped;
        for (const QFileInfo& program : QDir(roomy + u"/opt"_s).entryInfoList({u"quillory*"_s}, QDir::Files))
            stripped.insert(program.fileName(), program.size());
        testsupport::unmountDisk(roomy);
        QVERIFY2(done.status == 0, qPrintable(done.said));

        const QString small = root_.filePath(u"small"_s);
        QVERIFY(QDir().mkpath(small));
        QVERIFY(testsupport::mountSmallDisk(small, qint64(3) << 20));
        done = install(small + u"/opt"_s);
        const QStringList left = QDir(small + u"/opt"_s).entryList({u".*.part"_s}, QDir::Files | QDir::Hidden);
        const QStringList there = QDir(small + u"/opt"_s).entryList({u"quillory*"_s}, QDir::Files);
        QVERIFY(testsupport::resizeSmallDisk(small, roomForInstall()));
        const Installed again = install(small + u"/opt"_s);
        testsupport::unmountDisk(small);
        QVERIFY(done.status != 0);
        const QRegularExpressionMatch needs =
            QRegularExpression(QRegularExpression::escape(small + u"/opt/"_s) + u"(\\S+) needs (\\d+) bytes in "_s +
                               QRegularExpression::escape(small + u"/opt"_s))
                .match(done.said.simplified());
        QVERIFY2(needs.hasMatch() && stripped.contains(needs.captured(1)), qPrintable(done.said));
        QCOMPARE(needs.captured(2).toLongLong(), stripped.value(needs.captured(1)));
        QCOMPARE(left, QStringList());
        QVERIFY(!there.contains(needs.captured(1)));
        QVERIFY2(again.status == 0, qPrintable(again.said));
    }

    // A prefix with room for nothing but its folders: the first file written (a manual page, with the prefix filled in)
    // finds no room; the install says what it needs and that it replaced nothing, and leaves no part anywhere.
    void prefixWithoutRoomKeepsNoPart() {
        if (!testsupport::privateMountsEntered())
            QSKIP("a file system of the test's own needs the superuser");
        const QString tiny = root_.filePath(u"tiny"_s);
        QVERIFY(QDir().mkpath(tiny));
        QVERIFY(testsupport::mountSmallDisk(tiny, 4096));
        const testsupport::DiskMount unmount{tiny};
        const Installed done = install(tiny + u"/opt"_s);
        QVERIFY(done.status != 0);
        QVERIFY2(done.said.simplified().contains(u" bytes in "_s + tiny + u"/opt"_s) &&
                     done.said.simplified().contains(u"this install replaced no file"_s),
                 qPrintable(done.said));
        QDirIterator parts(tiny, {u".*.part"_s}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QVERIFY2(!parts.hasNext(), qPrintable(parts.hasNext() ? parts.next() : QString()));
    }

    // A strip killed (not for want of room) is said as the strip's end, with the files already in place: nothing says
    // that the prefix lacks room.
    void stripKilledIsNoLackOfRoom() {
        const QString strace = QStandardPaths::findExecutable(u"strace"_s);
        if (strace.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
        const QString strip = QStandardPaths::findExecutable(u"strip"_s);
        QVERIFY(!strip.isEmpty());
        const QString prefix = root_.filePath(u"killed"_s);
        // Every strip is killed as it starts.
        const Installed done = install(prefix, {strace, u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-P"_s, strip,
                                                u"-P"_s, QFileInfo(strip).canonicalFilePath(), u"-e"_s,
                                                u"trace=execve"_s, u"-e"_s, u"inject=execve:signal=KILL"_s});
        QVERIFY(done.status != 0);
        QVERIFY2(done.said.simplified().contains(u"cannot strip "_s), qPrintable(done.said));
        QVERIFY2(!done.said.simplified().contains(u" needs "_s), qPrintable(done.said));
        QVERIFY2(done.said.simplified().contains(u"which stay: "_s + prefix + u"/share/man/"_s), qPrintable(done.said));
    }
};

int main(int argc, char** argv) {
    // Before any thread starts: the small file systems are this test's alone.
    testsupport::enterPrivateMounts();
    QCoreApplication app(argc, argv);
    TestInstallStrip test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_install_strip.moc"

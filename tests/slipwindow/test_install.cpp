// "cmake --install build --prefix <folder>" makes a complete program folder: the program, the blank forms with
// their list, the help page, Version.INI and the data layout editor's sample files, each byte-identical to what the
// build holds, and the sample's data layout; the installed program takes that folder as its program folder.
#include "common/first_run.h"
#include "layouteditor/sample_files.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void installMakesAProgramFolder() {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        QProcess install;
        install.start(QStringLiteral(QUILLORY_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(QUILLORY_BUILD_DIR), QStringLiteral("--prefix"),
                       prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

        const QString program = prefix.filePath(QStringLiteral("quillory"));
        QVERIFY(QFileInfo(program).isExecutable());
        // The editor's sample files are among the files the program carries.
        const QStringList delivered = common::carriedProgramFiles();
        QCOMPARE(delivered.size(), 21);
        QVERIFY(delivered.contains(QStringLiteral("Version.INI")));
        for (const QString& sample : layouteditor::deliveredSampleFiles())
            QVERIFY2(delivered.contains(sample), qPrintable(sample));
        QCOMPARE(layouteditor::deliveredSampleFiles().size(), 2);
        for (const QString& name : delivered)
            QVERIFY2(bytesOf(prefix.filePath(name)) == bytesOf(QStringLiteral(QUILLORY_BUILD_DIR "/") + name),
                     qPrintable(name));

        // The sample's data layout, for a clerk to make the office's own from.
        QCOMPARE(bytesOf(prefix.filePath(QStringLiteral("samples/e-format.DLF"))),
                 bytesOf(QStringLiteral(QUILLORY_TEST_DATA "/../../samples/e-format.DLF")));

        // Started without QUILLORY_HOME, the installed program makes its data set beside itself.
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QUILLORY_HOME"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        run.setProcessEnvironment(environment);
        run.start(program, {QStringLiteral("/?")});
        QVERIFY(run.waitForFinished(120000));
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(QFileInfo::exists(prefix.filePath(QStringLiteral("DATA/KANRI.VKT"))));
        for (const QString& name : delivered)
            QVERIFY2(bytesOf(prefix.filePath(name)) == bytesOf(QStringLiteral(QUILLORY_BUILD_DIR "/") + name),
                     qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"

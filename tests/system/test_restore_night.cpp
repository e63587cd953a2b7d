// A restore and the night, with the commands as installed and the night's defaults (the drop folder, the night's
// folders and its log in the clerk's home): a file in the drop folder at the back-up, a night that prints it, then the
// restore of that back-up. The restore does not put the file back where the next night would print it again: it names
// it and where the night's copy is (or, where that copy is gone, where it put the archive's instead), and says that the
// next night will not print it; the night's log keeps the lines of the nights since the back-up, the archive's put
// beside it where the log does not hold them already. The next night prints nothing.
#include "system/nightly_script_fixture.h"

using namespace nightlytest;

class TestRestoreNight : public NightlyScriptFixture {
    Q_OBJECT

    QString archive_;

    // A command of the install run as the clerk, in the clerk's environment, crontab a stand-in of the test's.
    Outcome command(const QString& name, const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment variables = environment();
        variables.insert(u"PATH"_s, root_.filePath(u"bin"_s) + u":/usr/bin:/bin"_s);
        process.setProcessEnvironment(variables);
        const QStringList line = asClerk(QStringList{prefix_ + u"/bin/"_s + name} + arguments);
        process.start(line.first(), line.mid(1));
        return finished(process);
    }

private slots:
    void initTestCase() {
        installScript();
        // The clerk has no crontab: the night runs from a timer.
        const QString bin = root_.filePath(u"bin"_s);
        QVERIFY(QDir().mkpath(bin));
        writeBytes(bin + u"/crontab"_s, "#!/bin/sh\necho \"no crontab for $LOGNAME\" >&2\nexit 1\n");
        QVERIFY(::chmod(bytesOf(bin).constData(), 0755) == 0);
        QVERIFY(::chmod(bytesOf(bin + u"/crontab"_s).constData(), 0755) == 0);
    }

    // The case with the night's defaults: the program folder and the drop folder in the clerk's home, where the
    // back-up takes them.
    void init() {
        prepareCase();
        const QString program = user_ + u"/quillory"_s;
        QVERIFY(QDir().rename(home_, program));
        home_ = program;
        QVERIFY(QDir().rmdir(drop_));
        drop_ = user_ + u"/drop"_s;
        QVERIFY(QDir().mkpath(drop_));
        if (asSuperuser())
            QVERIFY(::chown(bytesOf(drop_).constData(), clerk_, clerkGroup_) == 0);
        QVERIFY(::chmod(bytesOf(drop_).constData(), 0700) == 0);
    }

    void fileTakenSinceTheBackUp_data() {
        QTest::addColumn<QString>("since"); // what else happened after the night
        QTest::newRow("the night's copy in done") << QString();
        QTest::newRow("the night's log begun anew") << u"log"_s;
        QTest::newRow("the night's copy removed since") << u"removed"_s;
    }
    void fileTakenSinceTheBackUp() {
        QFETCH(QString, since);
        // A night before the back-up: its log goes into the archive.
        Outcome ran = runScript();
        QCOMPARE(ran.status, 0);
        putSample(u"orders.csv"_s);
        if (asSuperuser())
            QVERIFY(::chown(bytesOf(drop_ + u"/orders.csv"_s).constData(), clerk_, clerkGroup_) == 0);
        const QByteArray slips = readBytes(drop_ + u"/orders.csv"_s);
        ran = command(u"quillory-backup"_s, {});
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        const QStringList archives = QDir(user_).entryList({u"quillory-*.tgz"_s}, QDir::Files);
        QCOMPARE(archives.size(), 1);
        archive_ = user_ + u'/' + archives.first();

        // The night prints it and files it.
        ran = runScript();
        QCOMPARE(ran.status, 0);
        checkSampleSlipsPrinted();
        const QString done = own(u"done"_s) + u"/orders.csv"_s;
        QCOMPARE(readBytes(done), slips);
        if (since == u"log"_s) {
            // Begun anew by the clerk (kept its last line, the night's end): it no longer begins with the archive's.
            const QStringList lines = logLines();
            writeBytes(user_ + u"/quillory-nightly.log"_s, lines.last().toUtf8() + '\n');
        } else if (since == u"removed"_s) {
            QVERIFY(QFile::remove(done));
        }
        const QByteArray logBefore = readBytes(user_ + u"/quillory-nightly.log"_s);

        ran = command(u"quillory-restore"_s, {u"--mail-to"_s, u"clerk"_s, archive_});
        QVERIFY2(ran.status == 0, qPrintable(ran.errors));
        QVERIFY2(!QFileInfo::exists(drop_ + u"/orders.csv"_s), qPrintable(ran.output));
        const QString dropped = drop_ + u"/orders.csv"_s;
        if (since == u"removed"_s) {
            // Where the night's line says it went, as the night would name it there.
            QVERIFY2(ran.output.contains(u"quillory-restore: "_s + dropped +
                                         u" はドロップフォルダに戻していません。バックアップの後の夜間印刷の記録に "_s +
                                         done + u" に移したとあるため、アーカイブのファイルは "_s + done +
                                         u" に置きました。次の夜間印刷はこれを印刷しません\n"_s),
                     qPrintable(ran.output));
            QCOMPARE(readBytes(done), slips);
        } else {
            QVERIFY2(ran.output.contains(u"quillory-restore: "_s + dropped +
                                         u" はドロップフォルダに戻していません。バックアップの後に夜間印刷が取り出した"
                                         u"ファイルで、同じ内容のファイルが "_s +
                                         done + u" にあります。次の夜間印刷はこれを印刷しません\n"_s),
                     qPrintable(ran.output));
        }
        // The night's log keeps its lines; where it lacks the archive's, those go beside it.
        QCOMPARE(readBytes(user_ + u"/quillory-nightly.log"_s), logBefore);
        const QString beside = user_ + u"/quillory-nightly.1.log"_s;
        if (since == u"log"_s) {
            QVERIFY2(ran.output.contains(u"quillory-restore: 夜間印刷の記録 "_s + user_ +
                                         u"/quillory-nightly.log はバックアップの後の行を残したままにし、アーカイブの"
                                         u"記録は "_s +
                                         beside + u" に置きました\n"_s),
                     qPrintable(ran.output));
            QVERIFY(QFileInfo::exists(beside));
        } else {
            QVERIFY(!QFileInfo::exists(beside));
        }

        // The next night prints nothing again.
        const QStringList printed = pdfs();
        ran = runScript();
        QCOMPARE(ran.status, 0);
        QCOMPARE(pdfs(), printed);
        QCOMPARE(namesIn(own(u"done"_s)), QStringList{u"orders.csv"_s});
        checkEndedCounts(0, 0, 0, 0, 0);
    }
};

QTEST_GUILESS_MAIN(TestRestoreNight)
#include "test_restore_night.moc"

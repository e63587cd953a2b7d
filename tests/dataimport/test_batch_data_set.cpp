// A failing disk under the program folder: each file of the data set that the batch run reads made unreadable (every
// read of it fails with EIO, injected by strace), cut to nothing or to half, and the management file removed. The
// built program's batch run, as a child process on a copy of the prepared sample folder, stops before anything is
// printed: status 1, one line naming the file and the cause, no PDF, and every file and folder of the program folder
// as it was (no new data set over the old one, nothing rewritten from blanks).
#include "batch_slips.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace batchslips;

namespace {

enum class Damage { Unreadable, Empty, Half, Missing };

// Every file (with its bytes) and folder below the program folder, hidden ones too, by relative path.
QMap<QString, QByteArray> contentsOf(const QString& home) {
    QMap<QString, QByteArray> contents;
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(home).relativeFilePath(path);
        contents.insert(relative, it.fileInfo().isDir() ? QByteArray("<folder>") : testsupport::readBytes(path));
    }
    return contents;
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class TestBatchDataSet : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    QString strace_;
    int cases_ = 0;

    using Outcome = testsupport::ProgramRun;

    // The batch run of the sample on `home`, under strace when a file's reads are to fail.
    Outcome runBatch(const QString& home, const QString& unreadable = QString()) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString own = QFileInfo(home).path() + u"/user"_s;
        QDir().mkpath(own);
        QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(u"QUILLORY_HOME"_s, home);
        environment.insert(u"TMPDIR"_s, own);
        environment.insert(u"XDG_RUNTIME_DIR"_s, own);
        environment.insert(u"HOME"_s, own);
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        // The sanitized tree's leak check cannot run under a tracer.
        environment.insert(u"ASAN_OPTIONS"_s, testsupport::withoutLeakCheck(environment.value(u"ASAN_OPTIONS"_s)));
        process.setProcessEnvironment(environment);
        const QStringList arguments{u"/F:"_s + samples() + u"e-format.DLF"_s,
                                    u"/D:"_s + samples() + u"data/sample-slips.csv"_s};
        if (unreadable.isEmpty())
            process.start(program(), arguments);
        else
            process.start(strace_, QStringList{u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-P"_s, unreadable, u"-e"_s,
                                               u"inject=read,pread64:error=EIO"_s, program()} +
                                       arguments);
        return testsupport::awaitProgram(process);
    }

private slots:
    void initTestCase() {
        strace_ = QStandardPaths::findExecutable(u"strace"_s);
        if (strace_.isEmpty())
            QSKIP("strace is missing (scripts/install-deps --tests installs it)");
        QVERIFY(root_.isValid());
        preparedHome_ = root_.filePath(u"prepared/home"_s);
        QVERIFY(prepareHome(preparedHome_));
        // A folder that has printed: every file a run writes is there, and the sample prints whole.
        const Outcome settled = runBatch(preparedHome_);
        QVERIFY2(settled.status == 0, qPrintable(settled.errors));
        QCOMPARE(pdfFiles(preparedHome_ + u"/PDF"_s).size(), 3);
        QVERIFY(QDir(preparedHome_ + u"/PDF"_s).removeRecursively());
    }

    void damagedFileStopsTheRun_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Damage>("damage");
        const QStringList dataSet{u"DATA/KANRI.VKT"_s,
                                  u"DATA/DenpyouPrintInfo.VKT"_s,
                                  u"DATA/DPrintStateM_X.VKT"_s,
                                  u"DATA/DPrintStateM_Y.VKT"_s,
                                  u"DATA/DPrintState_X.VKT"_s,
                                  u"DATA/DPrintState_Y.VKT"_s,
                                  u"DATA/DPrintOk.VKT"_s,
                                  u"DATA/DPrintYmdKind.VKT"_s,
                                  u"DATA/DenpyouCustomer1Info.VKT"_s,
                                  u"DATA/DenpyouCustomer2Info.VKT"_s,
                                  u"DATA/DenpyouSyouhinInfo.VKT"_s,
                                  u"DATA/HeaderInfo6.VKT"_s,
                                  u"DATA/MeiasiInfo6.VKT"_s,
                                  u"DATA/FutterInfo6.VKT"_s};
        for (const QString& file : dataSet) {
            QTest::addRow("%s unreadable", qPrintable(file)) << file << Damage::Unreadable;
            QTest::addRow("%s empty", qPrintable(file)) << file << Damage::Empty;
            QTest::addRow("%s cut to half", qPrintable(file)) << file << Damage::Half;
        }
        QTest::newRow("DATA/KANRI.VKT missing") << u"DATA/KANRI.VKT"_s << Damage::Missing;
        // The settings files of the program folder are text: no length of theirs is damage, but a read refused is.
        QTest::newRow("Common.VKT unreadable") << u"Common.VKT"_s << Damage::Unreadable;
        QTest::newRow("CommonV2_5.INI unreadable") << u"CommonV2_5.INI"_s << Damage::Unreadable;
    }

    void damagedFileStopsTheRun() {
        QFETCH(QString, file);
        QFETCH(Damage, damage);
        const QString home = root_.filePath(u"case%1/home"_s.arg(++cases_));
        testsupport::copyTree(preparedHome_, home);
        // The data folder's setting names this copy's own folder, as the start writes it for a folder moved.
        const QString setting = home + u"/CommonV2_5.INI"_s;
        testsupport::writeBytes(setting, testsupport::readBytes(setting).replace(QFile::encodeName(preparedHome_),
                                                                                 QFile::encodeName(home)));
        const QString path = home + u'/' + file;
        const QByteArray whole = testsupport::readBytes(path);
        QVERIFY(!whole.isEmpty());
        QString cause;
        switch (damage) {
        case Damage::Unreadable:
            cause = u"読み込めません（入出力エラー）"_s;
            break;
        case Damage::Empty:
            testsupport::writeBytes(path, QByteArray());
            cause = u"壊れています（0 バイトしかありません）"_s;
            break;
        case Damage::Half:
            testsupport::writeBytes(path, whole.left(whole.size() / 2));
            cause = u"壊れています（%1 バイトしかありません）"_s.arg(whole.size() / 2);
            break;
        case Damage::Missing:
            QVERIFY(QFile::remove(path));
            cause = u"見つかりません"_s;
            break;
        }
        const QMap<QString, QByteArray> before = contentsOf(home);

        const Outcome run = runBatch(home, damage == Damage::Unreadable ? path : QString());
        QVERIFY2(run.status == 1, qPrintable(u"status %1\n"_s.arg(run.status) + run.errors));
        // One line names the file and the cause, and no line speaks of a save or a version for what was a read.
        const QStringList lines = run.errors.split(u'\n', Qt::SkipEmptyParts).filter(path);
        QVERIFY2(!lines.filter(cause).isEmpty(), qPrintable(run.errors));
        for (const QString& wrong : {u"登録に失敗しました"_s, u"データのバージョンが違います"_s,
                                     u"印刷に使用するプリンタが選択されていません"_s})
            QVERIFY2(!run.errors.contains(wrong), qPrintable(run.errors));
        QVERIFY(pdfFiles(home + u"/PDF"_s).isEmpty());

        const QMap<QString, QByteArray> after = contentsOf(home);
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + u" changed"_s));
    }
};

QTEST_GUILESS_MAIN(TestBatchDataSet)
#include "test_batch_data_set.moc"

// DefData.Lay is written at every program end; a writer killed at any moment leaves the old or the new file,
// never a part of one. The test executable re-runs itself as the writer ("writer <folder>"), which writes two
// different layouts over and over until it is killed.

#include "layout_fixture.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>
#include <cstdio>

using namespace layoutfiles;
using namespace layouttest;

namespace {

// Layout B: the standard layout with 150 conditions on style 0, so that the two files differ in size.
slipmodel::DataLayOutJyoukenList manyConditions() {
    slipmodel::DataLayOutJyoukenList list;
    list.Count = 150;
    list.Conds.redim(0, 149);
    for (int i = 0; i < 150; ++i) {
        slipmodel::Fnc_ClearJyouken(list.Conds[i]);
        list.Conds[i].ItemNo = qint16(1 + i % 19);
        list.Conds[i].Seq = qint16(i / 19);
        list.Conds[i].Values = QStringLiteral("値%1").arg(i);
    }
    return list;
}

void writeReference(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::exit(3);
}

int writerMain(const QString& folder) {
    startProgram(folder);
    FakeWindow window;
    // The standard layout, not the one a killed writer left; the end-of-program write is armed as after a start.
    state().DefDataLaySaveArmed = true;
    const slipmodel::DataLayOutJyoukenList standard = slipmodel::state().DataLayOutJyoukenLists(6, 0);
    const slipmodel::DataLayOutJyoukenList many = manyConditions();
    auto& conds = slipmodel::state().DataLayOutJyoukenLists(6, 0);
    conds = many;
    writeReference(folder + QStringLiteral("/b.ref"), layOutFileOf(6, 12));
    conds = standard;
    writeReference(folder + QStringLiteral("/a.ref"), layOutFileOf(6, 12));
    if (!saveDefDataLay())
        return 4;
    std::printf("ready\n");
    std::fflush(stdout);
    for (bool b = true;; b = !b) {
        conds = b ? many : standard;
        if (!saveDefDataLay())
            return 5;
    }
}

} // namespace

class TestLayOutAtomic : public QObject {
    Q_OBJECT

private slots:
    // Forty writers killed at moments spread over their write loop: DefData.Lay is always one whole layout.
    void killedWriterLeavesWholeFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        int a = 0;
        int b = 0;
        for (int round = 0; round < 40; ++round) {
            QProcess writer;
            writer.setProgram(QCoreApplication::applicationFilePath());
            writer.setArguments({QStringLiteral("writer"), dir.path()});
            writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer.start();
            QVERIFY(writer.waitForStarted(30000));
            while (!writer.canReadLine())
                QVERIFY2(writer.waitForReadyRead(30000), "the writer did not start writing");
            QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));
            QThread::usleep(static_cast<unsigned long>((round * 7919) % 25000));
            writer.kill();
            QVERIFY(writer.waitForFinished(30000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

            const QByteArray written = testsupport::readBytes(dir.filePath(QStringLiteral("DefData.Lay")));
            const QByteArray refA = testsupport::readBytes(dir.filePath(QStringLiteral("a.ref")));
            const QByteArray refB = testsupport::readBytes(dir.filePath(QStringLiteral("b.ref")));
            QVERIFY(refA.size() != refB.size());
            QVERIFY2(written == refA || written == refB,
                     qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(written.size())));
            (written == refA ? a : b)++;
        }
        qInfo("old or new layout after the kills: %d of layout A, %d of layout B", a, b);

        // A start after the kills reads the file that was left.
        startProgram(dir.path());
        FakeWindow window;
        QVERIFY(readDefDataLay());
        QVERIFY(platform::dialogs::shownMessages().isEmpty());
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "writer")
        return writerMain(QString::fromLocal8Bit(argv[2]));
    TestLayOutAtomic test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_layoutfiles_atomic.moc"

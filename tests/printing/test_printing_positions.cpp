/*
 * Tests the print position tables: six files of margins, date styles, item offsets and print
 * flags, read by Fnc_ReadPrintState and written by Fnc_WritePrintState. Item tables are indexed as
 * (pattern 0..10, type 0..16, item 0..100) and stored with the pattern varying fastest, then the
 * type, then the item. An entry therefore sits at ((item*17 + type)*11 + pattern) times its
 * element size. The tests cover default flags, index checks, a first run in an empty folder, round
 * trips, damaged or oversized files, and the upgrade of a 16-type data set to the 17-type layout.
 */
#include "common/read_faults.h"
#include "common/state.h"
#include "platform/io/record_io.h"
#include "platform/vb/runtime_error.h"
#include "printing/print_item_numbers.h"
#include "printing/print_positions.h"
#include "printing/printing_state.h"
#include "slipmodel/slipmodel_state.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace printing;

namespace {

// Reads one qint16 from the two bytes at offset through RecordReader, so the value comes out in
// the record format's own byte order.
qint16 int16At(const QByteArray& b, qsizetype offset) {
    platform::io::RecordReader r(b.mid(offset, 2));
    return r.readInt16();
}

float floatAt(const QByteArray& b, qsizetype offset) {
    platform::io::RecordReader r(b.mid(offset, 4));
    return r.readFloat();
}

// An old data set of 16 print form types: every float tells pattern, type and item apart, and the print
// flags are on for odd items.
void writeOldDataSet(const QString& folder) {
    // Margins and date styles are written type-outer, pattern-inner, for 16 types by 11 patterns.
    // Margin X is p + 100t, so pattern 10 of type 15 gives 1510, and the date style is t % 3.
    platform::io::RecordWriter mx, my, x, y, ok, ymd;
    for (int t = 0; t < 16; ++t)
        for (int p = 0; p <= 10; ++p) {
            mx.writeFloat(float(p + 100 * t));
            my.writeFloat(float(-p));
            ymd.writeInt16(qint16(t % 3));
        }
    // Item tables run item-outermost over 101 items, 16 types and 11 patterns. X is i + 1000t +
    // 100000p, so item 25 of type 3 under pattern 4 gives 403025. The flag is -1 only for odd
    // items, and DPrintOk comes to 101*16*11*2 = 35552 bytes.
    for (int i = 0; i <= 100; ++i)
        for (int t = 0; t < 16; ++t)
            for (int p = 0; p <= 10; ++p) {
                x.writeFloat(float(i + 1000 * t + 100000 * p));
                y.writeFloat(float(-i));
                ok.writeInt16(i % 2 ? -1 : 0);
            }
    testsupport::writeBytes(folder + QStringLiteral("/DPrintStateM_X.VKT"), mx.data());
    testsupport::writeBytes(folder + QStringLiteral("/DPrintStateM_Y.VKT"), my.data());
    testsupport::writeBytes(folder + QStringLiteral("/DPrintState_X.VKT"), x.data());
    testsupport::writeBytes(folder + QStringLiteral("/DPrintState_Y.VKT"), y.data());
    testsupport::writeBytes(folder + QStringLiteral("/DPrintOk.VKT"), ok.data());
    testsupport::writeBytes(folder + QStringLiteral("/DPrintYmdKind.VKT"), ymd.data());
}

} // namespace

class TestPrintPositions : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString folder_;

private slots:
    // All three modules' state is reset so no table carries over between tests. Each test gets a
    // subfolder named after its test function, and DataFolderPath is set with a trailing slash.
    void init() {
        printing::resetState();
        slipmodel::resetState();
        common::resetState();
        folder_ = dir_.path() + QStringLiteral("/") + QString::fromLatin1(QTest::currentTestFunction());
        QVERIFY(QDir().mkpath(folder_));
        common::state().DataFolderPath = folder_ + QStringLiteral("/");
    }

    void defaultFlagTable_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("on");
        // Expands inclusive ranges into single items, so {{2, 4}} gives 2, 3, 4.
        auto runs = [](std::initializer_list<std::pair<int, int>> rs) {
            QList<int> out;
            for (auto [a, b] : rs)
                for (int i = a; i <= b; ++i)
                    out.append(i);
            return out;
        };
        for (int t = 0; t <= 6; ++t)
            QTest::addRow("%d", t) << t << runs({{2, 14}, {16, 18}, {22, 44}});
        QTest::newRow("7") << 7 << runs({{2, 22}, {24, 47}});
        QTest::newRow("8") << 8 << runs({{1, 34}});
        QTest::newRow("9") << 9 << runs({{1, 40}});
        QTest::newRow("10") << 10 << runs({{1, 32}});
        QTest::newRow("11") << 11 << runs({{2, 20}});
        QTest::newRow("12") << 12 << runs({{1, 14}, {16, 29}});
        QTest::newRow("13") << 13 << runs({{2, 29}});
        QTest::newRow("14") << 14 << runs({{2, 35}});
        QTest::newRow("15") << 15 << runs({{2, 14}, {16, 20}, {22, 44}});
        QTest::newRow("16") << 16 << QList<int>{};
    }
    void defaultFlagTable() {
        QFETCH(int, type);
        QFETCH(QList<int>, on);
        // Every item from 0 to 100 is checked, so items outside the runs must be off too; type 16
        // has no item on.
        for (int i = 0; i <= 100; ++i)
            QCOMPARE(defaultPrintOk(type, i), on.contains(i));
    }

    // The runs agree with the block bases of the print item numbers.
    void defaultRunsFollowItemNumbers() {
        // Each pair sits on the edge of a run. For type 3, footer index 8 is inside a run and
        // index 9 just past it; detail index 0 is off and index 1 is on.
        QVERIFY(defaultPrintOk(3, Fnc_GetPrintItemNo(3, 2, 8)));
        QVERIFY(!defaultPrintOk(3, Fnc_GetPrintItemNo(3, 2, 9)));
        QVERIFY(defaultPrintOk(3, Fnc_GetPrintItemNo(3, 1, 1)));
        QVERIFY(!defaultPrintOk(3, Fnc_GetPrintItemNo(3, 1, 0)));
        QVERIFY(defaultPrintOk(7, Fnc_GetPrintItemNo(7, 2, 10)));
        QVERIFY(defaultPrintOk(12, Fnc_GetPrintItemNo(12, 0, 0)));
        QVERIFY(!defaultPrintOk(12, Fnc_GetPrintItemNo(12, 1, 0)));
        QVERIFY(defaultPrintOk(14, Fnc_GetPrintItemNo(14, 2, 9)));
    }

    // Pattern, type and item numbers that come from files or settings cannot reach outside the tables.
    void indexesAreChecked() {
        const PrintPositionTables& p = state().Positions;
        // Pattern 11, type 17, item 101 and negative indexes lie just outside 0..10, 0..16 and
        // 0..100. The last check shows the raised error number is 9.
        QVERIFY_THROWS_EXCEPTION(platform::vb::RuntimeError, p.DPrintOk(11, 0, 0));
        QVERIFY_THROWS_EXCEPTION(platform::vb::RuntimeError, p.DPrintOk(0, 17, 0));
        QVERIFY_THROWS_EXCEPTION(platform::vb::RuntimeError, p.DPrintState_X(0, 0, 101));
        QVERIFY_THROWS_EXCEPTION(platform::vb::RuntimeError, p.DPrintStateM_X(-1, 0));
        QVERIFY_THROWS_EXCEPTION(platform::vb::RuntimeError, p.DPrintYmdKind(0, -1));
        QCOMPARE(testsupport::errorOf([&] { (void)p.DPrintOk(0, 0, -1); }), 9);
    }

    void emptyFolderFirstRun() {
        // With 1 as the second argument in an empty folder, the read succeeds, creates all six
        // files empty and fills the flags with defaults. For type 12 those are items 1..14 and
        // 16..29.
        QVERIFY(Fnc_ReadPrintState(folder_, 1));
        for (int t = 0; t < 6; ++t)
            QCOMPARE(QFileInfo(folder_ + u'/' + printStateFileName(t)).size(), 0);
        const PrintPositionTables& p = state().Positions;
        for (int i = 0; i <= 100; ++i) {
            const bool on = (i >= 1 && i <= 14) || (i >= 16 && i <= 29);
            QCOMPARE(p.DPrintOk(5, 12, i), qint16(on ? -1 : 0));
        }
        QCOMPARE(p.DPrintState_X(10, 16, 100), 0.0f);
        QVERIFY(Fnc_WritePrintState(folder_));
        // Full 17-type sizes: 17*11*4 = 748 for each margin file, 101*17*11*4 = 75548 for each
        // position file, 37774 for the flags and 374 for the date styles.
        const qint64 sizes[] = {748, 748, 75548, 75548, 37774, 374};
        for (int t = 0; t < 6; ++t)
            QCOMPARE(QFileInfo(folder_ + u'/' + printStateFileName(t)).size(), sizes[t]);
        const QByteArray ok = testsupport::readBytes(folder_ + QStringLiteral("/DPrintOk.VKT"));
        // 5878 = ((15*17 + 12)*11 + 2)*2, item 15 of type 12 under pattern 2, which falls between
        // the two default runs. The next offset is item 14, the last item of the first run.
        QCOMPARE(int16At(ok, 5878), qint16(0)); // (2, 12, 15)
        QCOMPARE(int16At(ok, ((14 * 17 + 12) * 11 + 2) * 2), qint16(-1));
    }

    void writeAndReadBack() {
        PrintPositionTables& p = state().Positions;
        p.DPrintOk(2, 12, 15) = -1;
        p.DPrintState_X(7, 16, 100) = 1.5f;
        p.DPrintStateM_Y(10, 3) = -2.25f;
        p.DPrintYmdKind(4, 9) = 3;
        QVERIFY(Fnc_WritePrintState(folder_));
        const QByteArray ok = testsupport::readBytes(folder_ + QStringLiteral("/DPrintOk.VKT"));
        QCOMPARE(ok.size(), 37774);
        QCOMPARE(int16At(ok, 5878), qint16(-1));
        // Item 100, type 16, pattern 7 in four-byte floats: ((100*17 + 16)*11 + 7)*4 = 75532.
        QCOMPARE(floatAt(testsupport::readBytes(folder_ + QStringLiteral("/DPrintState_X.VKT")),
                         ((100 * 17 + 16) * 11 + 7) * 4),
                 1.5f);
        printing::resetState();
        // Reading with a trailing separator and 0 as the second argument finds the same files and
        // keeps the stored flags.
        QVERIFY(Fnc_ReadPrintState(folder_ + u'/', 0));
        QCOMPARE(state().Positions.DPrintOk(2, 12, 15), qint16(-1));
        QCOMPARE(state().Positions.DPrintState_X(7, 16, 100), 1.5f);
        QCOMPARE(state().Positions.DPrintStateM_Y(10, 3), -2.25f);
        QCOMPARE(state().Positions.DPrintYmdKind(4, 9), qint16(3));
    }

    void resetKeepsPositions() {
        state().Positions.DPrintStateM_X(1, 1) = 4.0f;
        state().Positions.DPrintState_Y(1, 1, 50) = -3.0f;
        state().Positions.DPrintYmdKind(1, 1) = 2;
        state().Positions.DPrintOk(1, 1, 90) = -1;
        QVERIFY(Fnc_WritePrintState(folder_));
        // Reading with 1 keeps positions, margins and date styles but puts the flags back to their
        // defaults. Item 90 of type 1 is off by default, so the -1 written before is lost.
        QVERIFY(Fnc_ReadPrintState(folder_, 1));
        QCOMPARE(state().Positions.DPrintStateM_X(1, 1), 4.0f);
        QCOMPARE(state().Positions.DPrintState_Y(1, 1, 50), -3.0f);
        QCOMPARE(state().Positions.DPrintYmdKind(1, 1), qint16(2));
        QCOMPARE(state().Positions.DPrintOk(1, 1, 90), qint16(0));
    }

    void emptyFolderName() {
        state().Positions.DPrintOk(0, 0, 0) = -1;
        // An empty folder name reads successfully and leaves the flags cleared, not at their
        // defaults: item 2 of type 0 is on by default yet reads 0.
        QVERIFY(Fnc_ReadPrintState(QString(), 1));
        QCOMPARE(state().Positions.DPrintOk(0, 0, 0), qint16(0));
        QCOMPARE(state().Positions.DPrintOk(0, 0, 2), qint16(0));
        QVERIFY(Fnc_WritePrintState(QString()));
        // Also with old item definitions the tables keep all 17 print form types.
        slipmodel::state().OldHeaderInfoFlag = 1;
        QVERIFY(Fnc_ReadPrintState(QString(), 0));
        // Dimension 2 is the type; an upper bound of 16 means 17 types.
        QCOMPARE(state().Positions.DPrintOk.ubound(2), 16);
        QVERIFY(!state().PrintStateUpgraded);
    }

    // A file shorter than its table in the layout read (the 17-type one here, the 16-type one of an old data set),
    // empty or missing, is damage: the read fails and notes the file and its length, never taking what it lacks as
    // zero, and a missing file is not made.
    void shortAndMissingFiles_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<qint64>("bytes"); // -1: no file
        QTest::newRow("DPrintYmdKind.VKT three bytes") << 5 << qint64(3);
        QTest::newRow("DPrintOk.VKT half") << 4 << qint64(37774 / 2);
        QTest::newRow("DPrintStateM_X.VKT empty") << 0 << qint64(0);
        // A whole table in the 16-type layout, 101*16*11*4 = 71104 bytes, is short for the 17-type
        // read.
        QTest::newRow("DPrintState_Y.VKT in the 16-type layout") << 3 << qint64(71104);
        QTest::newRow("DPrintState_X.VKT missing") << 2 << qint64(-1);
    }
    void shortAndMissingFiles() {
        QFETCH(int, table);
        QFETCH(qint64, bytes);
        QVERIFY(Fnc_WritePrintState(folder_));
        // A full write and a successful read come first, so the later failure comes from the one
        // damaged file alone.
        QVERIFY(Fnc_ReadPrintState(folder_, 0));
        const QString file = folder_ + u'/' + printStateFileName(table);
        if (bytes < 0)
            QVERIFY(QFile::remove(file));
        else
            QVERIFY(QFile::resize(file, bytes));
        QVERIFY(!Fnc_ReadPrintState(folder_, 0));
        const std::optional<platform::io::ReadFault> fault = common::dataSetReadFault(file);
        QVERIFY(fault);
        QCOMPARE(fault->kind,
                 bytes < 0 ? platform::io::ReadFault::Kind::Missing : platform::io::ReadFault::Kind::Short);
        QCOMPARE(QFile::exists(file), bytes >= 0);
        // A folder that does not exist makes the read fail as well.
        QVERIFY(!Fnc_ReadPrintState(folder_ + QStringLiteral("/missing"), 0));
    }

    // Each file is refused above its size in the 17-type layout, before it is read.
    void oversizedFileIsRefused_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<qint64>("size");
        const qint64 sizes[] = {748, 748, 75548, 75548, 37774, 374};
        for (int t = 0; t < 6; ++t) {
            QCOMPARE(printStateFileSize(t), sizes[t]);
            QTest::addRow("%s one byte too many", qPrintable(printStateFileName(t))) << t << sizes[t] + 1;
        }
        // A sparse file reaches 1.5 GB without filling the disk. Its refusal shows the size is
        // checked before anything is read.
        QTest::newRow("DPrintState_X.VKT 1.5 GB sparse") << 2 << qint64(1536) * 1024 * 1024;
    }

    void oversizedFileIsRefused() {
        QFETCH(int, table);
        QFETCH(qint64, size);
        state().Positions.DPrintOk(2, 12, 15) = -1;
        QVERIFY(Fnc_WritePrintState(folder_));
        QVERIFY(Fnc_ReadPrintState(folder_, 0)); // every file at its full size is read
        testsupport::growSparse(folder_ + u'/' + printStateFileName(table), size);
        QVERIFY(!Fnc_ReadPrintState(folder_, 0));
    }

    void upgradeOldDataSet() {
        writeOldDataSet(folder_);
        QCOMPARE(QFileInfo(folder_ + QStringLiteral("/DPrintOk.VKT")).size(), 35552);
        // With OldHeaderInfoFlag set to 1, the files are taken in the 16-type layout, upgraded,
        // and PrintStateUpgraded is set.
        slipmodel::state().OldHeaderInfoFlag = 1;
        QVERIFY(Fnc_ReadPrintState(folder_, 0));
        QVERIFY(state().PrintStateUpgraded);
        const PrintPositionTables& p = state().Positions;
        // Item 25 of type 3 is found as item 27; items 19 and 20 are off with zero offsets.
        QCOMPARE(p.DPrintState_X(4, 3, 27), float(25 + 3000 + 400000));
        QCOMPARE(p.DPrintOk(4, 3, 27), qint16(-1));
        QCOMPARE(p.DPrintOk(4, 3, 19), qint16(0));
        QCOMPARE(p.DPrintState_X(4, 3, 20), 0.0f);
        QCOMPARE(p.DPrintState_Y(4, 3, 19), 0.0f);
        QCOMPARE(p.DPrintState_X(4, 3, 18), float(18 + 3000 + 400000));
        QCOMPARE(p.DPrintState_X(4, 3, 100), float(98 + 3000 + 400000));
        // Other types keep their items; type 15 gets its default flags; type 16 is empty.
        QCOMPARE(p.DPrintState_X(4, 9, 25), float(25 + 9000 + 400000));
        QCOMPARE(p.DPrintOk(4, 9, 25), qint16(-1));
        for (int i = 0; i <= 100; ++i) {
            // The file gave type 15 the odd-item flags, but the upgrade replaces them with
            // defaultPrintOk while its positions are kept.
            QCOMPARE(p.DPrintOk(6, 15, i), qint16(defaultPrintOk(15, i) ? -1 : 0));
            QCOMPARE(p.DPrintOk(6, 16, i), qint16(0));
            QCOMPARE(p.DPrintState_X(6, 16, i), 0.0f);
        }
        QCOMPARE(p.DPrintState_X(6, 15, 7), float(7 + 15000 + 600000));
        // Pattern 10 of type 15 keeps its old margin, 10 + 1500.
        QCOMPARE(p.DPrintStateM_X(10, 15), float(10 + 1500));
        QCOMPARE(p.DPrintYmdKind(2, 14), qint16(14 % 3));

        // Rewritten in the 17-type layout, and read as such by a second read in the same run.
        const qint64 sizes[] = {748, 748, 75548, 75548, 37774, 374};
        for (int t = 0; t < 6; ++t)
            QCOMPARE(QFileInfo(folder_ + u'/' + printStateFileName(t)).size(), sizes[t]);
        // The second read sees the 17-type sizes and moves no items again, so item 27 still holds
        // old item 25.
        QVERIFY(Fnc_ReadPrintState(folder_, 0));
        QCOMPARE(state().Positions.DPrintState_X(4, 3, 27), float(25 + 3000 + 400000));
        QCOMPARE(state().Positions.DPrintOk(4, 3, 19), qint16(0));
    }

    void failedUpgradeWriteIsNotMarked() {
        writeOldDataSet(folder_);
        slipmodel::state().OldHeaderInfoFlag = 1;
        // With DataFolderPath pointing to a folder that does not exist, the upgrade cannot
        // complete. The read fails, nothing is marked upgraded, and the old 35552-byte
        // DPrintOk.VKT stays as it was.
        common::state().DataFolderPath = folder_ + QStringLiteral("/missing/");
        QVERIFY(!Fnc_ReadPrintState(folder_, 0));
        QVERIFY(!state().PrintStateUpgraded);
        QCOMPARE(QFileInfo(folder_ + QStringLiteral("/DPrintOk.VKT")).size(), 35552);
    }
};

// A GUI-less test main, so the tests run with only a core application.
QTEST_GUILESS_MAIN(TestPrintPositions)
#include "test_printing_positions.moc"

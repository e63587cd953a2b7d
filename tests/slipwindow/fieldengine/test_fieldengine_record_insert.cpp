// Opening a gap in a saved-slip search table, with another process holding parts of the file.
#include "common/kanri.h"
#include "common/state.h"
#include "lock_child.h"
#include "platform/io/files.h"
#include "platform/ui/application.h"
#include "slipwindow/fieldengine/record_insert.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using testsupport::LockChild;

namespace {

constexpr int kRecord = 128;

// A record whose bytes tell its number.
QByteArray record(int n) {
    QByteArray r(kRecord, char('a' + n % 26));
    r.replace(0, 8, QByteArray::number(n).rightJustified(8, '0'));
    return r;
}

QByteArray table(int count) {
    QByteArray t;
    for (int n = 1; n <= count; ++n)
        t += record(n);
    return t;
}

} // namespace

class TestFieldEngineRecordInsert : public QObject {
    Q_OBJECT

    QTemporaryDir* dir_ = nullptr;
    QString tablePath(int kind) const { return dir_->filePath(QStringLiteral("DHEADS%1S.VKT").arg(kind + 1)); }

    void setCount(int kind, int count) {
        common::KanriRecord r = common::Fnc_ClearKanriRecord();
        r.KanriValue[1] = count;
        QVERIFY(common::Fnc_WriteKanriRecord(32 + kind, r, 0));
    }
    bool insert(int kind, int start) {
        qint16 k = qint16(kind);
        qint32 s = start;
        return fieldengine::Fnc_SearchRecodeKeyInsertMove3(k, s);
    }

private slots:
    void init() {
        platform::io::Reset();
        common::resetState();
        delete dir_;
        dir_ = new QTemporaryDir;
        QVERIFY(common::openKanriFile(dir_->filePath(QStringLiteral("KANRI.VKT")), common::KanriSlot));
        for (int k = 0; k <= 4; ++k)
            common::state().DHeadIndexSPath[k] = tablePath(k);
        platform::ui::app().setDoEventsHook(nullptr);
    }
    void cleanup() {
        platform::ui::app().setDoEventsHook(nullptr);
        common::state().beforeRetryWait = nullptr;
        platform::io::Reset();
    }
    void cleanupTestCase() { delete dir_; }

    // Records start .. N stand one further on; record start keeps its content; nothing else changes.
    void shifts_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::newRow("234 records: blocks of 100, 10 and 1") << 240 << 7;
        QTest::newRow("7 single records") << 12 << 6;
        QTest::newRow("exactly 100") << 100 << 1;
        QTest::newRow("the last record") << 5 << 5;
    }
    void shifts() {
        QFETCH(int, count);
        QFETCH(int, start);
        testsupport::writeBytes(tablePath(2), table(count));
        setCount(2, count);
        int yields = 0;
        platform::ui::app().setDoEventsHook([&] { ++yields; });
        QVERIFY(insert(2, start));
        const int c = count - start + 1;
        QCOMPARE(yields, c / 100 + (c % 100) / 10 + c % 10);
        QByteArray expected = table(start);
        for (int n = start; n <= count; ++n)
            expected += record(n);
        QCOMPARE(testsupport::readBytes(tablePath(2)), expected);
    }

    void nothingToMove_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::newRow("after the last") << 5 << 6;
        QTest::newRow("empty table") << 0 << 1;
    }
    void nothingToMove() {
        QFETCH(int, count);
        QFETCH(int, start);
        setCount(0, count);
        QVERIFY(insert(0, start));
        QVERIFY(!QFile::exists(tablePath(0))); // never opened
    }

    void badTableNumber() {
        QVERIFY(!insert(5, 1));
        QVERIFY(!insert(-1, 1));
    }

    // Another process holds a record for a while: the shift waits for it and completes.
    void waitsForAHeldRecord() {
        testsupport::writeBytes(tablePath(1), table(30));
        setCount(1, 30);
        LockChild child;
        QCOMPARE(child.send(QStringLiteral("open 128 ") + tablePath(1)), QStringLiteral("ok"));
        QCOMPARE(child.send(QStringLiteral("lock 1 128")), QStringLiteral("ok"));
        int waits = 0;
        common::state().beforeRetryWait = [&] {
            if (++waits == 3)
                QCOMPARE(child.send(QStringLiteral("unlock 1 128")), QStringLiteral("ok"));
        };
        QVERIFY(insert(1, 1));
        QCOMPARE(waits, 3);
        QCOMPARE(testsupport::readBytes(tablePath(1)), record(1) + table(30));
    }

    // Held beyond the retries half way through: the table is put back as it was.
    void heldTooLongLeavesTheTable() {
        const QByteArray before = table(30);
        testsupport::writeBytes(tablePath(1), before);
        setCount(1, 30);
        LockChild child;
        QCOMPARE(child.send(QStringLiteral("open 128 ") + tablePath(1)), QStringLiteral("ok"));
        int yields = 0;
        platform::ui::app().setDoEventsHook([&] {
            // The second block of ten: records 11..20 are held from now on.
            if (++yields == 2)
                QCOMPARE(child.send(QStringLiteral("lock 1409 1536")), QStringLiteral("ok"));
        });
        int waits = 0;
        common::state().beforeRetryWait = [&] {
            // The shift gives up after its eleven repeats; the lock goes before the records are put back.
            if (++waits == 12)
                QCOMPARE(child.send(QStringLiteral("unlock 1409 1536")), QStringLiteral("ok"));
        };
        QVERIFY(!insert(1, 1));
        QCOMPARE(waits, 12);
        QCOMPARE(testsupport::readBytes(tablePath(1)).left(30 * kRecord), before);
    }
};

QUILLORY_TEST_MAIN_WITH_LOCK_CHILD(QCoreApplication, TestFieldEngineRecordInsert)
#include "test_fieldengine_record_insert.moc"

// A read slip as the read-slip buffer keeps it (its header and the detail lines that hold something) gives back the
// record it was made of, field for field and byte for byte, wherever its lines stand among the window's slots, and
// keeps no blank line.
#include "slipmodel/item_definition.h"
#include "slipmodel/slip_records.h"
#include "slipmodel/stored_read_slip.h"

#include <QtTest>

using namespace slipmodel;
using platform::vb::Currency;

class TestStoredReadSlip : public QObject {
    Q_OBJECT

private slots:
    void recordGivenBack_data() {
        QTest::addColumn<QList<int>>("places"); // the window's line slots that hold a line
        QTest::addColumn<bool>("header");       // the header holds values, not a fresh record's NULs
        QTest::newRow("a fresh record") << QList<int>{} << false;
        QTest::newRow("a header without lines") << QList<int>{} << true;
        QTest::newRow("the first lines") << QList<int>{0, 1, 2} << true;
        QTest::newRow("lines with gaps, the last slot among them") << QList<int>{1, 4, 9} << true;
        QTest::newRow("every slot") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << true;
    }
    void recordGivenBack() {
        QFETCH(QList<int>, places);
        QFETCH(bool, header);
        ReadDenpyouRecord record;
        if (header) {
            record.DenpyouKind = 6;
            record.JisyaDenpyouNo = fixedString(QStringLiteral("000123"), 10);
            record.DenpyouDate[0] = QStringLiteral("20240506");
            record.TotalValue1 = Currency::fromRaw(123450000);
            record.HeadData[0] = 'A';
            record.HeadData[HeadDataSize - 1] = 'Z';
            record.MeisaiCount = qint32(places.size());
            record.PrintDenpyou = 12;
            record.ReadFileNo = 2;
        }
        for (const int slot : places) {
            DenpyouMeisaiRecord& line = record.Meisai[std::size_t(slot)];
            line.LineNo = quint8(slot + 1);
            line.Quantity = Currency::fromRaw(10000 * (slot + 1));
            // A line that differs from a blank one only in its last byte is a line all the same.
            line.MeisaiData[MeisaiDataSize - 1] = quint8('0' + slot);
        }
        const StoredReadSlip stored(record);
        QCOMPARE(stored.linesKept(), qsizetype(places.size()));
        QCOMPARE(stored.head(), static_cast<const DenpyouHeadRecord&>(record));
        const ReadDenpyouRecord back = stored.record();
        QVERIFY(back == record);
        QCOMPARE(back.encode(), record.encode());
    }

    // A line whose bytes are blank but whose number is set is kept: only a line equal to a blank one is left out.
    void lineWithOnlyItsNumberKept() {
        ReadDenpyouRecord record;
        record.Meisai[3].LineNo = 4;
        const StoredReadSlip stored(record);
        QCOMPARE(stored.linesKept(), qsizetype(1));
        QVERIFY(stored.record() == record);
    }
};

QTEST_GUILESS_MAIN(TestStoredReadSlip)
#include "test_slipmodel_stored_read_slip.moc"

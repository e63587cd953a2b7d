/*
 * Tests the customer and goods field maps and the slip output-info files. It covers the default
 * list strings per kind, filling the maps from defaults only for enabled kinds, and writing them
 * at fixed sizes and byte positions. It also covers refusing missing, short and oversized files
 * while recording a read fault for the path. init resets the state and enables only kind 6 before
 * every test, so each test begins with that one kind on. Files go under one QTemporaryDir kept for
 * the whole class, and tests that write use their own subfolder so files from other tests do not
 * interfere.
 */
#include "common/read_faults.h"
#include "slipmodel/default_items.h"
#include "slipmodel/field_maps.h"
#include "slipmodel/slipmodel_state.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace slipmodel;

namespace {

// Clears every flag from -1 through 10 before setting the given kinds, so no kind stays on from an
// earlier setting.
void enableKinds(std::initializer_list<int> kinds) {
    SlipModelState& s = state();
    for (int k = -1; k <= 10; ++k)
        s.UseDenpyouKind[k] = false;
    for (int k : kinds)
        s.UseDenpyouKind[k] = true;
}

// Reads a little-endian signed 16-bit word, low byte first: bytes FF FF give -1 and 07 00 give 7.
qint16 int16At(const QByteArray& b, int offset) {
    return qint16(quint16(quint8(b[offset])) | quint16(quint8(b[offset + 1])) << 8);
}

} // namespace

class TestFieldMaps : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void init() {
        resetState();
        enableKinds({6});
    }

    void defaultListsHaveTheirCounts() {
        // Expected element counts of the two customer lists for kinds 0 to 8. A count of 0 stands
        // for an empty string, which split would count as one element; hence the isEmpty check
        // below.
        const int customer1[] = {26, 32, 16, 13, 20, 14, 17, 16, 16};
        const int customer2[] = {12, 20, 0, 3, 0, 0, 9, 10, 10};
        for (int k = 0; k <= 8; ++k) {
            const QString l1 = defaultCustomerInfoList(k, 0);
            const QString l2 = defaultCustomerInfoList(k, 1);
            QCOMPARE(int(l1.split(u',').size()), customer1[k]);
            QCOMPARE(l2.isEmpty() ? 0 : int(l2.split(u',').size()), customer2[k]);
            for (int l = 0; l <= 8; ++l) {
                const QString g = defaultSyouhinInfoList(k, l);
                QVERIFY(!g.isEmpty());
                QVERIFY(g.split(u',').size() <= SyouhinMapPositions);
            }
        }
        QCOMPARE(defaultSyouhinInfoList(6, 6), QStringLiteral("5,6,3,4,1,2,0,7,0,9,10,11,12"));
        QCOMPARE(defaultSyouhinInfoList(8, 8), QStringLiteral("1,2,4,0,5,0,6,0,7,0,0,8,9,10,11,0,13,14"));
        QCOMPARE(defaultCustomerInfoList(9, 0), QString());
    }

    void defaultsOnlyForEnabledKinds() {
        // The flag 1 builds the maps from defaults, so even an empty folder path succeeds.
        QVERIFY(Fnc_ReadCustomerInfo(QString(), 1));
        QVERIFY(Fnc_ReadSyouhinInfo(QString(), 1));
        const SlipModelState& s = state();
        QCOMPARE(int(s.DenpyouCustomer2Info(6, 7)), 15);
        QCOMPARE(int(s.DenpyouCustomer2Info(6, 8)), 16);
        QCOMPARE(int(s.DenpyouCustomer1Info(6, 2)), 3);
        QCOMPARE(int(s.DenpyouSyouhinInfo(6, 0, 2)), 3);
        // Every other kind must stay all zero, and so must goods lists above 8 even for kind 6.
        for (int k = 0; k <= 10; ++k) {
            for (int b = 0; b <= 50; ++b) {
                if (k != 6) {
                    QCOMPARE(int(s.DenpyouCustomer1Info(k, b)), 0);
                    QCOMPARE(int(s.DenpyouCustomer2Info(k, b)), 0);
                }
            }
            for (int l = 0; l <= 10; ++l)
                for (int p = 0; p <= 25; ++p)
                    if (k != 6 || l > 8)
                        QCOMPARE(int(s.DenpyouSyouhinInfo(k, l, p)), 0);
        }
    }

    void filesHaveTheirSizesAndOrder() {
        const QString folder = dir_.path() + QStringLiteral("/maps");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(Fnc_ReadCustomerInfo(folder, 1));
        QVERIFY(Fnc_WriteCustomerInfo(folder));
        QVERIFY(Fnc_ReadSyouhinInfo(folder, 1));
        QVERIFY(Fnc_WriteSyouhinInfo(folder));
        const QByteArray c2 = testsupport::readBytes(folder + QStringLiteral("/DenpyouCustomer2Info.VKT"));
        QCOMPARE(c2.size(), CustomerMapFileSize);
        // 561 = 11 kinds × 51 positions, one byte each. Kind k, position b sits at k + 11 × b, so
        // offset 6 + 11 × 7 holds kind 6, position 7, the 15 set by default.
        QCOMPARE(CustomerMapFileSize, 561);
        QCOMPARE(int(quint8(c2[6 + 11 * 7])), 15);
        const QByteArray g = testsupport::readBytes(folder + QStringLiteral("/DenpyouSyouhinInfo.VKT"));
        // 3146 = 11 kinds × 11 lists × 26 positions. Kind k, list l, position p sits at k + 11 ×
        // (l + 11 × p), so 248 = 6 + 11 × 22 is kind 6, list 0, position 2.
        QCOMPARE(g.size(), 3146);
        QCOMPARE(int(quint8(g[248])), 3);
        QCOMPARE(int(quint8(g[6 + 11 * (6 + 11 * 0)])), 5); // (6, 6, 0)

        // Reading back without defaults gives the same maps; a short file is damage, noted with its length, never
        // a map of zeros beyond its end.
        resetState();
        enableKinds({6});
        QVERIFY(Fnc_ReadCustomerInfo(folder, 0));
        QCOMPARE(int(state().DenpyouCustomer2Info(6, 7)), 15);
        const QString goods = folder + QStringLiteral("/DenpyouSyouhinInfo.VKT");
        testsupport::writeBytes(goods, g.left(100));
        QVERIFY(!Fnc_ReadSyouhinInfo(folder, 0));
        const std::optional<platform::io::ReadFault> fault = common::dataSetReadFault(goods);
        QVERIFY(fault);
        QCOMPARE(fault->kind, platform::io::ReadFault::Kind::Short);
        QCOMPARE(fault->length, qint64(100));
    }

    // A field map or output-info file longer than its array is damage, refused before it is read.
    void oversizedFileIsRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("size");
        QTest::newRow("customer map 1") << "DenpyouCustomer1Info.VKT" << qint64(CustomerMapFileSize + 1);
        QTest::newRow("customer map 2") << "DenpyouCustomer2Info.VKT" << qint64(CustomerMapFileSize + 1);
        QTest::newRow("goods map") << "DenpyouSyouhinInfo.VKT" << qint64(SyouhinMapFileSize + 1);
        QTest::newRow("goods map 1.5 GB sparse") << "DenpyouSyouhinInfo.VKT" << qint64(1536) * 1024 * 1024;
        QTest::newRow("output info") << "DenpyouOutInfoM2-1.VKT" << qint64(OutInfoFileSize + 1);
    }

    void oversizedFileIsRefused() {
        QFETCH(QString, file);
        QFETCH(qint64, size);
        // Each row gets a folder named after its data tag, so rows never see one another's grown
        // files.
        const QString folder = dir_.path() + QStringLiteral("/big") + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(folder));
        // Reads all three file kinds with defaults off, so any one refused file fails the whole
        // chain.
        auto readAll = [&] {
            return Fnc_ReadCustomerInfo(folder, 0) && Fnc_ReadSyouhinInfo(folder, 0) &&
                   Fnc_ReadDenpyouOutInfo(folder, 1, 0, 0);
        };
        QVERIFY(Fnc_ReadCustomerInfo(folder, 1) && Fnc_WriteCustomerInfo(folder));
        QVERIFY(Fnc_ReadSyouhinInfo(folder, 1) && Fnc_WriteSyouhinInfo(folder));
        QVERIFY(Fnc_ReadDenpyouOutInfo(folder, 1, 0, 1) && Fnc_WriteDenpyouOutInfo(folder, 1, 0));
        QVERIFY(readAll());
        // growSparse extends only this row's file to the given size, leaving the others valid.
        testsupport::growSparse(folder + u'/' + file, size);
        QVERIFY(!readAll());
    }

    // A missing map is a file that cannot be read (and is not made), except for the first run's read before it
    // writes the maps, which builds them from nothing.
    void missingFileIsAFault() {
        const QString folder = dir_.path() + QStringLiteral("/empty");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!Fnc_ReadCustomerInfo(folder, 0));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/DenpyouCustomer1Info.VKT")));
        // The failed read records a Missing fault under the file's full path, which
        // dataSetReadFault returns.
        const std::optional<platform::io::ReadFault> fault =
            common::dataSetReadFault(folder + QStringLiteral("/DenpyouCustomer1Info.VKT"));
        QVERIFY(fault);
        QCOMPARE(fault->kind, platform::io::ReadFault::Kind::Missing);
        QVERIFY(Fnc_ReadCustomerInfo(folder, 1));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/DenpyouCustomer1Info.VKT")));
        // A folder that does not exist fails both read and write, and an empty path fails both
        // writers.
        QVERIFY(!Fnc_ReadCustomerInfo(dir_.path() + QStringLiteral("/no/such"), 0));
        QVERIFY(!Fnc_WriteCustomerInfo(dir_.path() + QStringLiteral("/no/such")));
        QVERIFY(!Fnc_WriteCustomerInfo(QString()));
        QVERIFY(!Fnc_WriteSyouhinInfo(QString()));
    }

    void badLists() {
        // A list too short ends the operation where it runs out; the entries it did give stay set.
        QVERIFY(!Fnc_SetCustomerInfoList(6, 0, QStringLiteral("1,2,3")));
        QCOMPARE(int(state().DenpyouCustomer1Info(6, 2)), 3);
        QCOMPARE(int(state().DenpyouCustomer1Info(6, 3)), 0);
        // Goods list (6, 1) gets only two elements; the second, 5, is stored before the shortage
        // fails the call.
        QVERIFY(!Fnc_SetSyouhinInfoList(6, 1, QStringLiteral("4,5")));
        QCOMPARE(int(state().DenpyouSyouhinInfo(6, 1, 1)), 5);
        // padInfoList fills the list out to 51 elements, the full customer map length, so this
        // call succeeds.
        QVERIFY(Fnc_SetCustomerInfoList(6, 0, padInfoList(QStringLiteral("9,8"), 51)));
        QCOMPARE(int(state().DenpyouCustomer1Info(6, 1)), 8);
        // An element that is no byte ends the operation; the entries before it stay set.
        QString bad = padInfoList(QStringLiteral("7,300"), 51);
        // 300 sits at position 1, so that position keeps the 8 from the call above; the failing
        // element is never stored.
        QVERIFY(!Fnc_SetCustomerInfoList(6, 0, bad));
        QCOMPARE(int(state().DenpyouCustomer1Info(6, 0)), 7);
        QCOMPARE(int(state().DenpyouCustomer1Info(6, 1)), 8);
        QVERIFY(!Fnc_SetSyouhinInfoList(6, 0, padInfoList(QStringLiteral("x"), 26)));
        // Kind 11 and list 11 lie outside the 0..10 ranges and are refused.
        QVERIFY(!Fnc_SetSyouhinInfoList(11, 0, padInfoList(QString(), 26)));
        QVERIFY(!Fnc_SetSyouhinInfoList(6, 11, padInfoList(QString(), 26)));
    }

    void outInfoBuild() {
        Fnc_SetStdItemInfo();
        const QString folder = dir_.path() + QStringLiteral("/out");
        QVERIFY(QDir().mkpath(folder));
        const SlipModelState& s = state();
        // Counts detail boxes, not items: the output-info slots hold one per header item and one
        // per detail box.
        int boxes = 0;
        for (int i = 0; i < s.MeisaiItemLists[6].Count; ++i)
            boxes += s.MeisaiItemLists[6].Items[i].BoxCount;
        const int h1 = s.Head1ItemLists[6].Count;
        const int h2 = s.Head2ItemLists[6].Count;
        QVERIFY(h1 > 0 && h2 > 0 && boxes > 0);

        QVERIFY(Fnc_ReadDenpyouOutInfo(folder, 1, 0, 1));
        QVERIFY(Fnc_WriteDenpyouOutInfo(folder, 1, 0));
        const QByteArray m1 = testsupport::readBytes(folder + QStringLiteral("/DenpyouOutInfoM1-1.VKT"));
        const QByteArray m2 = testsupport::readBytes(folder + QStringLiteral("/DenpyouOutInfoM2-1.VKT"));
        // 2424 = 101 slots × 12 words × 2 bytes; slot sl, word w sits at (sl × 12 + w) × 2.
        QCOMPARE(m1.size(), 2424);
        QCOMPARE(m2.size(), 2424);
        const int slotCount = h1 + boxes + h2;
        for (int sl = 0; sl <= 100; ++sl) {
            const int off = (sl * 12 + 7) * 2; // column kind + 1 = 7
            // Word 7 of each used slot holds the slot's own number in M1 and -1 in M2; unused
            // slots up to 100 stay 0.
            QCOMPARE(int(int16At(m1, off)), sl < slotCount ? sl : 0);
            QCOMPARE(int(int16At(m2, off)), sl < slotCount ? -1 : 0);
        }
        // Apart from word 7, slot 0 of M2 is zero throughout.
        for (int c = 0; c <= 11; ++c)
            if (c != 7)
                QCOMPARE(int(int16At(m2, c * 2)), 0);

        QVERIFY(Fnc_ReadDenpyouOutInfo(folder, 2, 1, 1));
        QVERIFY(Fnc_WriteDenpyouOutInfo(folder, 2, 1));
        const QByteArray hh = testsupport::readBytes(folder + QStringLiteral("/DenpyouOutInfoH2-2.VKT"));
        QCOMPARE(hh.size(), 2424);
        // H2-2 holds h1 + h2 slots and no detail boxes: its last used slot reads -1 and the next
        // reads 0.
        QCOMPARE(int(int16At(hh, ((h1 + h2 - 1) * 12 + 7) * 2)), -1);
        QCOMPARE(int(int16At(hh, ((h1 + h2) * 12 + 7) * 2)), 0);
        QCOMPARE(denpyouOutInfoFileName(1, 2, true), QStringLiteral("DenpyouOutInfoH1-2.VKT"));

        // An empty folder path fails both the read and the write of output info.
        QVERIFY(!Fnc_ReadDenpyouOutInfo(QString(), 1, 0, 1));
        QVERIFY(!Fnc_WriteDenpyouOutInfo(QString(), 1, 0));
    }
};

QTEST_GUILESS_MAIN(TestFieldMaps)
#include "test_slipmodel_field_maps.moc"

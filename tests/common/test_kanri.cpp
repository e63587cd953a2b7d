/*
 * Tests the management-file layer: finding the data folder from the INI setting, checking the data
 * version in record 24, opening the management files at start-up, reading and writing their
 * records through the file-number table, and reading master and saved-slip records. Every test
 * runs in a fresh temporary home exported through the environment, and init resets the io layer,
 * the shared state and the dialog host so file numbers, paths and messages start clean. Files are
 * written as byte images: a management record takes a 256-byte slot whose first 240 bytes hold the
 * encoded record.
 */
#include "common/file_access.h"
#include "common/fkey_table.h"
#include "common/kanri.h"
#include "common/master_records.h"
#include "common/read_faults.h"
#include "common/state.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "platform/io/files.h"
#include "platform/text/cp932.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <array>
#include <sys/resource.h>
#include <unistd.h>

using namespace common;
namespace dlg = platform::dialogs;

namespace {

// A management file image with the given records (each in its 256-byte slot).
QByteArray kanriImage(const QList<QPair<int, QByteArray>>& records) {
    // Record n takes bytes (n−1)×256 to n×256, and the image is zero-filled up to each slot.
    // Record 24 alone thus gives 6144 bytes, the first 23 slots all zero. A later pair for the
    // same slot overwrites an earlier one.
    QByteArray image;
    for (const auto& [no, bytes] : records) {
        const int off = (no - 1) * 256;
        if (image.size() < off + 256)
            image.append(QByteArray(off + 256 - image.size(), '\0'));
        image.replace(off, bytes.size(), bytes);
    }
    return image;
}

// A cleared record carrying the three version parts in KanriFlag bytes 97, 98 and 99. pathsBuilt
// reads them back as 2, 17 and 200.
QByteArray versionRecord(quint8 v97, quint8 v98 = 0, quint8 v99 = 0) {
    KanriRecord r = Fnc_ClearKanriRecord();
    r.KanriFlag[97] = v97;
    r.KanriFlag[98] = v98;
    r.KanriFlag[99] = v99;
    return r.encode();
}

// Stand-ins of the slip model's saved-slip records: a kind byte and 20 line record numbers; a line is one
// 32-bit value.
struct FakeHead {
    // The kind sits in byte 0 and bytes 1 to 3 are unused. Line record numbers follow as
    // little-endian 32-bit values at 4 + 4 × i, so 4 + 20 × 4 = 84 bytes.
    static constexpr int EncodedSize = 84;
    quint8 DenpyouKind = 0;
    std::array<qint32, 20> MeisaiRecNo{};
    static FakeHead decode(const QByteArray& b) {
        FakeHead h;
        h.DenpyouKind = quint8(b[0]);
        for (int i = 0; i < 20; ++i)
            h.MeisaiRecNo[size_t(i)] = qFromLittleEndian<qint32>(b.constData() + 4 + 4 * i);
        return h;
    }
};
// One detail record is a single little-endian 32-bit value, 4 bytes long.
struct FakeLine {
    static constexpr int EncodedSize = 4;
    qint32 value = 0;
    static FakeLine decode(const QByteArray& b) { return FakeLine{qFromLittleEndian<qint32>(b.constData())}; }
};

// Numbers fill the first recNos.size() positions, and the remaining positions stay zero, meaning
// no line there.
QByteArray headImage(quint8 kind, const QList<qint32>& recNos) {
    QByteArray b(84, '\0');
    b[0] = char(kind);
    for (int i = 0; i < recNos.size(); ++i)
        qToLittleEndian<qint32>(recNos[i], b.data() + 4 + 4 * i);
    return b;
}

} // namespace

class TestKanri : public QObject {
    Q_OBJECT

    QTemporaryDir* dir_ = nullptr;
    QString home() const { return dir_->path(); }
    QString data() const { return home() + QStringLiteral("/DATA"); }

    // Writes CommonV2_5.INI in the home folder as CP932 text with CRLF line ends: a FILE section
    // whose FOLDER key holds the given value as it stands.
    void writeSetting(const QString& folderValue) {
        testsupport::writeBytes(
            home() + QStringLiteral("/CommonV2_5.INI"),
            platform::text::toCp932(QStringLiteral("[FILE]\r\nFOLDER=") + folderValue + QStringLiteral("\r\n")));
    }

private slots:
    // The previous test's temporary home is deleted here, and the last one in cleanupTestCase. The
    // environment variable points lookups of the home folder at the new one, and DATA is created
    // ready for the data files.
    void init() {
        platform::io::Reset();
        resetState();
        dlg::resetDialogs();
        delete dir_;
        dir_ = new QTemporaryDir;
        qputenv("QUILLORY_HOME", home().toLocal8Bit());
        QDir().mkpath(data());
    }
    // The io layer is reset after each test as well as before it.
    void cleanup() { platform::io::Reset(); }
    void cleanupTestCase() { delete dir_; }

    // A management file holds whole records: those up to record 40 (what a first run writes), and it ends where a
    // record's 240 bytes end in its slot, or where the slot ends. Any other length is said: a file shorter than those
    // records by its bytes, a longer one by its length and that it ends inside a record or runs past record 40.
    void wholeRecords_data() {
        // Record n's 240 bytes end at (n−1)×256 + 240. Record 24's end at 6128, record 39's at
        // 9968, and record 40's at 10224, with its slot ending at 10240. Shorter lengths give the
        // byte count; 10224 and 10240 are whole. Longer lengths give the cut-off cause when they
        // end inside a record (10225, 10340) and the past-record-40 cause when record 41 is
        // present (10480, 10496).
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("cause"); // empty: whole
        const QString shorter = QStringLiteral("壊れています（%1 バイトしかありません）");
        QTest::newRow("up to the version record") << qint64(23 * 256 + 240) << shorter.arg(6128);
        QTest::newRow("a byte short of it") << qint64(23 * 256 + 239) << shorter.arg(6127);
        QTest::newRow("up to record 39") << qint64(38 * 256 + 240) << shorter.arg(9968);
        QTest::newRow("record 39's slot whole") << qint64(9984) << shorter.arg(9984);
        QTest::newRow("up to record 40, as a first run writes it") << qint64(10224) << QString();
        QTest::newRow("record 40's slot whole") << qint64(10240) << QString();
        // No record follows record 40: one there (zeros appended by a bad copy) is read as none of the data set's.
        QTest::newRow("up to record 41")
            << qint64(10240 + 240)
            << QStringLiteral("壊れています（10480 バイトで、レコード 40 の後ろにもレコードがあります）");
        QTest::newRow("record 41's slot whole")
            << qint64(10240 + 256)
            << QStringLiteral("壊れています（10496 バイトで、レコード 40 の後ろにもレコードがあります）");
        QTest::newRow("cut inside record 40") << qint64(10124) << shorter.arg(10124);
        QTest::newRow("cut inside record 39's slot") << qint64(9976) << shorter.arg(9976);
        QTest::newRow("a byte past record 40")
            << qint64(10225) << QStringLiteral("壊れています（10225 バイトで、レコードの区切りで終わっていません）");
        QTest::newRow("cut inside record 41")
            << qint64(10340) << QStringLiteral("壊れています（10340 バイトで、レコードの区切りで終わっていません）");
    }
    // Both checks must agree: a whole length gives no fault, and any other gives a fault whose
    // cause text matches the row.
    void wholeRecords() {
        QFETCH(qint64, length);
        QFETCH(QString, cause);
        QCOMPARE(kanriLengthWhole(length), cause.isEmpty());
        const std::optional<platform::io::ReadFault> fault = kanriLengthFault(QStringLiteral("/x/KANRI.VKT"), length);
        QCOMPARE(fault ? platform::io::readFaultCause(*fault) : QString(), cause);
    }

    // With no INI file, a 0 argument shows one exclamation message and fails, leaving RetryWaitMs
    // at 0. The help path is still set under home, so it does not depend on the setting.
    void missingSettingFile() {
        QVERIFY(!Fnc_SetDataFilePath(0));
        auto shown = dlg::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("管理台帳登録を先に行って下さい。"));
        QCOMPARE(shown[0].icon, int(dlg::vbExclamation));
        QCOMPARE(state().RetryWaitMs, 0);
        QCOMPARE(state().HelpFilePath, home() + QStringLiteral("/HELP/HELP.HTM"));

        dlg::clearShownMessages();
        // A 1 argument also finds no setting, yet returns true with no message, RetryWaitMs 10 and
        // an empty management path.
        QVERIFY(Fnc_SetDataFilePath(1));
        QVERIFY(dlg::shownMessages().isEmpty());
        QCOMPARE(state().RetryWaitMs, 10);
        QCOMPARE(state().KanriFilePath, QString());
    }

    // The version sits in KanriFlag byte 97 of record 24, and -1 means no management file is
    // written. Version 2 passes in the other tests, so 1 and 3 stand for versions on either side.
    void wrongVersion_data() {
        QTest::addColumn<int>("quiet");
        QTest::addColumn<int>("version");
        QTest::newRow("no file, loud") << 0 << -1;
        QTest::newRow("version 1, loud") << 0 << 1;
        QTest::newRow("version 3, quiet") << 1 << 3;
    }
    void wrongVersion() {
        QFETCH(int, quiet);
        QFETCH(int, version);
        writeSetting(data());
        if (version >= 0)
            testsupport::writeBytes(data() + QStringLiteral("/KANRI.VKT"),
                                    kanriImage({{24, versionRecord(quint8(version))}}));
        QVERIFY(!Fnc_SetDataFilePath(qint16(quiet)));
        const auto shown = dlg::shownMessages();
        if (quiet) {
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text,
                     QStringLiteral("データのバージョンが違います。\r\n管理台帳登録を先に行って下さい。\r\n") + data() +
                         QStringLiteral("/KANRI.VKT"));
            QCOMPARE(shown[0].icon, 0);
        }
        // the version check opened and closed the file itself
        QCOMPARE(state().FileNoTable[KanriSlot], qint16(0));
        QCOMPARE(platform::io::FreeFile(1), 256);
    }

    // The FOLDER value has no trailing separator, yet one is inserted before every file name. The
    // second management file and its print file go to Data2 under home, and that folder is
    // created.
    void pathsBuilt() {
        writeSetting(data()); // no trailing separator
        testsupport::writeBytes(data() + QStringLiteral("/KANRI.VKT"), kanriImage({{24, versionRecord(2, 17, 200)}}));
        QVERIFY(Fnc_SetDataFilePath(0));
        QVERIFY(dlg::shownMessages().isEmpty());
        const State& st = state();
        QCOMPARE(st.KanriFilePath, data() + QStringLiteral("/KANRI.VKT"));
        QCOMPARE(st.Kanri2FilePath, home() + QStringLiteral("/Data2/KANRI2.VKT"));
        QCOMPARE(st.SPrint2FilePath, home() + QStringLiteral("/Data2/SPRINT2.VKT"));
        QVERIFY(QDir(home() + QStringLiteral("/Data2")).exists());
        // Index paths number from 1 in the file name but from 0 in the array: element 3 is
        // GOODSS4M and element 0 is TOKUIS1S.
        QCOMPARE(st.GoodsIndexMPath[3], data() + QStringLiteral("/GOODSS4M.VKT"));
        QCOMPARE(st.TokuiIndexSPath[0], data() + QStringLiteral("/TOKUIS1S.VKT"));
        QCOMPARE(st.DHeadIndexSPath[4], data() + QStringLiteral("/DHEADS5S.VKT"));
        QCOMPARE(st.DHeadIndexPath[0], data() + QStringLiteral("/DHEADS1.VKT"));
        QCOMPARE(st.Tokui4FilePath, data() + QStringLiteral("/TOKUI4.VKT"));
        QCOMPARE(st.SCheckFilePath, data() + QStringLiteral("/SCHECK.VKT"));
        QCOMPARE(st.RetryWaitMs, 10);
        QCOMPARE(int(st.KanriRecord24Copy.KanriFlag[98]), 17);
        qint32 a = 0, b = 0, c = 0;
        // With record argument -1 the three parts written into record 24 come back: 2, 17 and 200.
        QVERIFY(Fnc_GetDataVersion(a, b, c, -1));
        QCOMPARE(a, 2);
        QCOMPARE(b, 17);
        QCOMPARE(c, 200);
    }

    // A FOLDER value of spaces counts as empty and falls back to Data under home. This is a
    // different spelling from the DATA folder that init makes, so Data has to be created here.
    void emptyFolderValueMeansData() {
        writeSetting(QStringLiteral("   "));
        QDir().mkpath(home() + QStringLiteral("/Data"));
        testsupport::writeBytes(home() + QStringLiteral("/Data/KANRI.VKT"), kanriImage({{24, versionRecord(2)}}));
        QVERIFY(Fnc_SetDataFilePath(0));
        QCOMPARE(state().KanriFilePath, home() + QStringLiteral("/Data/KANRI.VKT"));
    }

    // A value with a drive prefix, backslashes and a trailing backslash is expected to map to the
    // same folder as data(), with a single separator before KANRI.VKT.
    void windowsFormFolder() {
        writeSetting(QStringLiteral("C:") + QString(data()).replace(u'/', u'\\') + u'\\');
        testsupport::writeBytes(data() + QStringLiteral("/KANRI.VKT"), kanriImage({{24, versionRecord(2)}}));
        QVERIFY(Fnc_SetDataFilePath(0));
        QCOMPARE(state().KanriFilePath, data() + QStringLiteral("/KANRI.VKT"));
    }

    // Record 4's KanriValue[3] becomes the start mode, 2 here. Start-up opening must put file
    // numbers of 256 or more into all four slots and create SPRINT2.VKT. File numbers 0 and 511
    // are not open.
    void openChain() {
        writeSetting(data());
        KanriRecord r4 = Fnc_ClearKanriRecord();
        r4.KanriValue[3] = 2;
        testsupport::writeBytes(data() + QStringLiteral("/KANRI.VKT"),
                                kanriImage({{4, r4.encode()}, {24, versionRecord(2)}}));
        QVERIFY(Fnc_SetDataFilePath(0));
        QVERIFY(openKanriFilesAtStartUp());
        QVERIFY(dlg::shownMessages().isEmpty());
        const State& st = state();
        for (int slot : {KanriSlot, Kanri2Slot, SPrintSlot, SPrint2Slot}) {
            QVERIFY(st.FileNoTable[slot] >= 256);
            QVERIFY(Fnc_IsFileOpen(st.FileNoTable[slot]));
        }
        QCOMPARE(st.StartMode, qint16(2));
        QVERIFY(QFile::exists(home() + QStringLiteral("/Data2/SPRINT2.VKT")));
        QVERIFY(!Fnc_IsFileOpen(0));
        QVERIFY(!Fnc_IsFileOpen(511));

        // a write through selector 1 lands in KANRI2.VKT
        KanriRecord rec = Fnc_ClearKanriRecord();
        rec.KanriValue2[9] = 1234;
        // Selector 1 writes record 3 into KANRI2.VKT. A read with selector 7 sees 1234 there, and
        // selector 0 reads KANRI.VKT, where the field is still 0.
        QVERIFY(Fnc_WriteKanriRecord(3, rec, 1));
        KanriRecord back;
        QVERIFY(Fnc_ReadKanriRecord(3, back, 7));
        QCOMPARE(back.KanriValue2[9], 1234);
        QVERIFY(Fnc_ReadKanriRecord(3, back, 0));
        QCOMPARE(back.KanriValue2[9], 0);
        QFile k2(home() + QStringLiteral("/Data2/KANRI2.VKT"));
        // Writing record 3 into a new file ends it at its record's 240 bytes, not its slot: 2 ×
        // 256 + 240 = 752.
        QCOMPARE(k2.size(), qint64(2 * 256 + 240));
        // a given record number
        qint32 a = 9, b = 9, c = 9;
        // Record 4 holds no version byte, so the first part reads 0 and overwrites the 9 set
        // above.
        QVERIFY(Fnc_GetDataVersion(a, b, c, 4));
        QCOMPARE(a, 0);
    }

    // A start mode of 7 is out of range, and opening sets StartMode to 0 in place of both the 7
    // and the 3 set beforehand.
    void startModeOutOfRange() {
        writeSetting(data());
        KanriRecord r4 = Fnc_ClearKanriRecord();
        r4.KanriValue[3] = 7;
        testsupport::writeBytes(data() + QStringLiteral("/KANRI.VKT"),
                                kanriImage({{4, r4.encode()}, {24, versionRecord(2)}}));
        QVERIFY(Fnc_SetDataFilePath(0));
        state().StartMode = 3;
        QVERIFY(Fnc_OpenKanriFile());
        QCOMPARE(state().StartMode, qint16(0));
    }

    // With record 4's start mode 1 and a folder standing where KANRI2.VKT should be, opening stops
    // at that file. KANRI.VKT stays open, later slots stay at 0 and no print file is created. One
    // critical message names the path and the folder cause.
    void chainStopsAtKanri2() {
        writeSetting(data());
        KanriRecord r4 = Fnc_ClearKanriRecord();
        r4.KanriValue[3] = 1;
        testsupport::writeBytes(data() + QStringLiteral("/KANRI.VKT"),
                                kanriImage({{4, r4.encode()}, {24, versionRecord(2)}}));
        QVERIFY(Fnc_SetDataFilePath(0));
        QVERIFY(QDir().mkpath(home() + QStringLiteral("/Data2/KANRI2.VKT"))); // a folder cannot be opened
        QVERIFY(!openKanriFilesAtStartUp());
        const State& st = state();
        QVERIFY(st.FileNoTable[KanriSlot] != 0);
        QCOMPARE(st.FileNoTable[Kanri2Slot], qint16(0));
        QCOMPARE(st.FileNoTable[SPrintSlot], qint16(0));
        QCOMPARE(st.FileNoTable[SPrint2Slot], qint16(0));
        QVERIFY(!QFile::exists(home() + QStringLiteral("/Data2/SPRINT.VKT")));
        QCOMPARE(st.StartMode, qint16(1));
        const auto shown = dlg::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("管理ファイルがオープンできません。\r\n") + home() +
                                    QStringLiteral("/Data2/KANRI2.VKT（同じ名前のフォルダがあります）"));
        QCOMPARE(shown[0].icon, int(dlg::vbCritical));
    }

    // The start-up's message names the management file that could not be opened and why: no file descriptor left
    // to the process, another program's open that shuts others out.
    void openFailureNamesFileAndCause_data() {
        QTest::addColumn<QString>("cause");
        QTest::newRow("no descriptor left") << QStringLiteral("開いているファイルが多すぎます");
        QTest::newRow("shut by another open") << QStringLiteral("ほかのプログラムが使用中です");
    }
    // Each row makes start-up opening fail for its cause and expects one critical message naming
    // KANRI.VKT and that cause in full-width parentheses.
    void openFailureNamesFileAndCause() {
        QFETCH(QString, cause);
        writeSetting(data());
        const QString kanri = data() + QStringLiteral("/KANRI.VKT");
        testsupport::writeBytes(kanri, kanriImage({{24, versionRecord(2)}}));
        QVERIFY(Fnc_SetDataFilePath(0));
        bool opened = false;
        if (QTest::currentDataTag() == QByteArrayLiteral("no descriptor left")) {
            // The soft limit at the lowest free descriptor: the next open finds none.
            rlimit before{};
            QVERIFY(::getrlimit(RLIMIT_NOFILE, &before) == 0);
            // dup returns the lowest free descriptor and is closed again at once. For example, if
            // 0 to 4 are in use it returns 5, and a soft limit of 5 leaves no descriptor for the
            // next open.
            const int lowest = ::dup(0);
            QVERIFY(lowest >= 0);
            ::close(lowest);
            rlimit few = before;
            few.rlim_cur = rlim_t(lowest);
            QVERIFY(::setrlimit(RLIMIT_NOFILE, &few) == 0);
            opened = openKanriFilesAtStartUp();
            // The old limit is restored right after the call, before any check can end the test,
            // so later opens in this and other tests still work.
            QVERIFY(::setrlimit(RLIMIT_NOFILE, &before) == 0);
        } else {
            // A second open of the same file through the io layer, with read-write locking, shuts
            // out the start-up open until it is closed after the call.
            const int other = platform::io::FreeFile(1);
            platform::io::Open(kanri, platform::io::OpenMode::Random, other, platform::io::Access::ReadWrite,
                               platform::io::Share::LockReadWrite, 256);
            opened = openKanriFilesAtStartUp();
            platform::io::Close(other);
        }
        QVERIFY(!opened);
        // The file is whole, only not open: no fault of its read, which would have it put back from a back-up.
        QVERIFY(!common::dataSetReadFault(kanri));
        const auto shown = dlg::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text,
                 QStringLiteral("管理ファイルがオープンできません。\r\n") + kanri + u'（' + cause + u'）');
        QCOMPARE(shown[0].icon, int(dlg::vbCritical));
    }

    void readWithoutOpenFile() {
        KanriRecord rec;
        rec.KanriValue[0] = 5;
        // A failed read clears the record: the 5 set above is gone and all 240 encoded bytes are
        // zero.
        QVERIFY(!Fnc_ReadKanriRecord(1, rec, 0));
        QCOMPARE(rec.encode(), QByteArray(240, '\0'));
        // no file open: the lock is refused and nothing is written
        QVERIFY(!Fnc_WriteKanriRecord(1, rec, 0));
        QVERIFY(!QFile::exists(data() + QStringLiteral("/KANRI.VKT")));
    }

    // When only slots 0 and 1 hold commands, the record counts as empty and the first ten commands
    // get defaults 1, 2, 3, 5, 6, 7, 8, 9, 11 and 16. Slots from 10 on keep their stored values,
    // 99 at slot 12. A command in slot 5 keeps the record exactly as stored.
    void fkeyReader_data() {
        QTest::addColumn<QList<int>>("commands");
        QTest::addColumn<QList<int>>("expectedCommands");
        QTest::addColumn<bool>("defaults");
        QList<int> onlyFirstTwo(20, 0);
        onlyFirstTwo[0] = 4;
        onlyFirstTwo[1] = 4;
        onlyFirstTwo[12] = 99;
        QList<int> defaulted = {1, 2, 3, 5, 6, 7, 8, 9, 11, 16, 0, 0, 99, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("slots 0 and 1 only count as empty") << onlyFirstTwo << defaulted << true;
        QList<int> slot5(20, 0);
        slot5[5] = 7;
        QTest::newRow("slot 5 alone stays") << slot5 << slot5 << false;
        QTest::newRow("all zero") << QList<int>(20, 0)
                                  << QList<int>({1, 2, 3, 5, 6, 7, 8, 9, 11, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) << true;
    }
    // Record 23 holds the key table, and stored codes run 200 to 219. KANRI.VKT is opened into its
    // slot directly, without the INI setting.
    void fkeyReader() {
        QFETCH(QList<int>, commands);
        QFETCH(QList<int>, expectedCommands);
        QFETCH(bool, defaults);
        FKeyRecord stored = Fnc_ClearFKeyRecord();
        for (int i = 0; i < 20; ++i) {
            stored.FKeyCommand[i] = qint16(commands[i]);
            stored.FKeyCode[i] = qint16(200 + i);
        }
        const QString file = data() + QStringLiteral("/KANRI.VKT");
        testsupport::writeBytes(file, kanriImage({{23, stored.encode()}}));
        QVERIFY(openKanriFile(file, KanriSlot));
        FKeyRecord rec;
        QVERIFY(Fnc_ReadFKeyInfo(rec));
        for (int i = 0; i < 20; ++i)
            QCOMPARE(int(rec.FKeyCommand[i]), expectedCommands[i]);
        // Defaulting sets code 9 to 27 instead of the stored 209, while code 19 keeps 219 either
        // way.
        QCOMPARE(int(rec.FKeyCode[9]), defaults ? 27 : 209);
        QCOMPARE(int(rec.FKeyCode[19]), 219);
    }

    void fkeyReaderWithoutFile() {
        FKeyRecord rec;
        rec.FKeyCode[9] = 5;
        // With no file open the read fails and clears all 80 bytes, including the 5 set above.
        QVERIFY(!Fnc_ReadFKeyInfo(rec));
        QCOMPARE(rec.encode(), QByteArray(80, '\0'));
    }

    // Record number 0 succeeds without files and gives a cleared 380-byte record plus three
    // extension records (upper bound 2). Any other number fails, and the record is still cleared.
    // The single-extension customer reader fails on 0.
    void masterReadersWithoutFiles() {
        TokuiRecord t;
        t.TokuiCode = QStringLiteral("X");
        platform::vb::Array<MasterExRecord> ex;
        QVERIFY(Fnc_ReadTokuisakiAll(0, t, ex));
        QCOMPARE(t.encode(), QByteArray(380, '\0'));
        QCOMPARE(ex.ubound(), 2);
        QVERIFY(!Fnc_ReadTokuisakiAll(3, t, ex));
        QCOMPARE(t.encode(), QByteArray(380, '\0'));
        GoodsRecord g;
        g.GoodsCode = QStringLiteral("Y");
        platform::vb::Array<MasterExRecord> gex(0, 0);
        gex[0].ExTextNo[0] = 4;
        // The goods reader with record 0 clears both its 232-byte record and the 1010-byte
        // extension passed in.
        QVERIFY(Fnc_ReadSyouhin(0, g, gex));
        QCOMPARE(g.encode(), QByteArray(232, '\0'));
        QCOMPARE(gex[0].encode(), QByteArray(1010, '\0'));
        QVERIFY(!Fnc_ReadSyouhin(2, g, gex));
        MasterExRecord one;
        QVERIFY(!Fnc_ReadTokuisaki(0, t, one));
    }

    // Record 2 starts at byte 380 of TOKUI.VKT and byte 1010 of TOKUI2.VKT, since numbers start at
    // 1 and each file uses its own record length. Text fields come back padded with spaces to
    // their fixed width.
    void masterReadersWithFiles() {
        TokuiRecord stored = Fnc_ClearTokuiRecord();
        stored.TokuiCode = QStringLiteral("00042");
        QByteArray image(380, '\0');
        image += stored.encode();
        testsupport::writeBytes(data() + QStringLiteral("/TOKUI.VKT"), image);
        MasterExRecord ex = Fnc_ClearMasterExRecord();
        ex.ExText[0] = QStringLiteral("拡張");
        testsupport::writeBytes(data() + QStringLiteral("/TOKUI2.VKT"), QByteArray(1010, '\0') + ex.encode());
        qint16 no = 0, err = 0;
        QVERIFY(
            Fnc_OpenRandomFile(data() + QStringLiteral("/TOKUI.VKT"), no, true, AccessReadWrite, LockShared, 380, err));
        state().FileNoTable[TokuiSlot] = no;
        QVERIFY(Fnc_OpenRandomFile(data() + QStringLiteral("/TOKUI2.VKT"), no, true, AccessReadWrite, LockShared, 1010,
                                   err));
        state().FileNoTable[Tokui2Slot] = no;
        TokuiRecord t;
        MasterExRecord e;
        QVERIFY(Fnc_ReadTokuisaki(2, t, e));
        QCOMPARE(t.TokuiCode, QStringLiteral("00042     "));
        QCOMPARE(e.ExText[0], QStringLiteral("拡張") + QString(46, u' '));
        // all three extensions are needed by the full reader
        platform::vb::Array<MasterExRecord> three;
        // Only the first extension file is open, so the full reader fails. It still fills the main
        // record and the first extension, and leaves the second one cleared.
        QVERIFY(!Fnc_ReadTokuisakiAll(2, t, three));
        QCOMPARE(t.TokuiCode, QStringLiteral("00042     "));
        QCOMPARE(three[0].ExText[0], QStringLiteral("拡張") + QString(46, u' '));
        QCOMPARE(three[1].encode(), QByteArray(1010, '\0'));
    }

    // Header 2 is at byte 84, and detail record n at (n−1) × 4. Record 5 thus sits at byte 16
    // holding 555, and record 7 at byte 24 holding 777. Line numbers 0 mean empty lines, so count
    // is 2 and the six lines of kind 3 span indexes 0 to 5.
    void savedSlipReader() {
        // header 2 of kind 3 (six lines) names detail records 5 and 7 on lines 1 and 3
        testsupport::writeBytes(data() + QStringLiteral("/DHEAD.VKT"),
                                QByteArray(84, '\0') + headImage(3, {0, 5, 0, 7}));
        QByteArray lines(4 * 8, '\0');
        qToLittleEndian<qint32>(555, lines.data() + 4 * 4);
        qToLittleEndian<qint32>(777, lines.data() + 6 * 4);
        testsupport::writeBytes(data() + QStringLiteral("/DMEISAI.VKT"), lines);
        qint16 no = 0, err = 0;
        QVERIFY(Fnc_OpenRandomFile(data() + QStringLiteral("/DHEAD.VKT"), no, true, AccessRead, LockShared, 84, err));
        state().FileNoTable[DHeadSlot] = no;
        QVERIFY(Fnc_OpenRandomFile(data() + QStringLiteral("/DMEISAI.VKT"), no, true, AccessRead, LockShared, 4, err));
        state().FileNoTable[DMeisaiSlot] = no;
        const auto linesOfKind = [](qint32 kind) { return kind == 3 ? 6 : 0; };

        FakeHead head;
        platform::vb::Array<FakeLine> read;
        qint16 count = -1;
        QVERIFY(readDenpyouData(2, head, read, count, linesOfKind));
        QCOMPARE(count, qint16(2));
        QCOMPARE(read.lbound(), 0);
        QCOMPARE(read.ubound(), 5);
        QCOMPARE(read[1].value, 555);
        QCOMPARE(read[3].value, 777);
        QCOMPARE(read[0].value, 0);
        QCOMPARE(read[2].value, 0);

        // a kind outside the catalogue fails the read
        QVERIFY(!readDenpyouData(1, head, read, count, linesOfKind));
        QCOMPARE(count, qint16(0));
        QVERIFY(!read.isAllocated());
        // without the files: False, blank header, no lines
        state().FileNoTable[DHeadSlot] = 0;
        head.DenpyouKind = 9;
        QVERIFY(!readDenpyouData(2, head, read, count, linesOfKind));
        QCOMPARE(int(head.DenpyouKind), 0);
        QVERIFY(!read.isAllocated());
    }
};

QTEST_GUILESS_MAIN(TestKanri)
#include "test_kanri.moc"

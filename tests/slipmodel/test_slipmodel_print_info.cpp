/*
 * Tests reading and writing the print settings file DenpyouPrintInfo.VKT, laid out as 1024-byte
 * records, 11 per print form type (index p 0..10): 16 types in an old data set and 17 now.
 * Fnc_ReadDenpyouPrintInfo looks up a format mark in the management file KANRI.VKT. With mark 0 a
 * 16-type file is widened to 17 types and the mark is set to 1; with mark 1 the file is only read.
 * A failed read keeps the settings in memory, a missing or short file is also recorded as a read
 * fault, and Fnc_WriteDenpyouPrintInfo writes the whole array back.
 */
#include "common/read_faults.h"
#include "common/state.h"
#include "platform/io/record_io.h"
#include "platform/text/cp932.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slipmodel_state.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace slipmodel;

namespace {

// The size of one encoded DenpyouPrintInfoRecord; record p of type t starts at (p + 11 * t) *
// kRecordSize.
constexpr int kRecordSize = 1024;

// A KANRI.VKT whose record 40 carries the given format mark.
void writeKanri(const QString& path, int mark) {
    // All bytes start at zero, so only the two bytes set below differ from an empty management
    // file of 40 records of 256 bytes.
    QByteArray bytes(40 * 256, '\0');
    bytes[39 * 256 + 140 + 97] = char(mark);
    bytes[39 * 256 + 140 + 5] = char(33); // another flag that must survive the upgrade
    testsupport::writeBytes(path, bytes);
}

// Reads back the mark byte that writeKanri places, to see whether a read changed it.
int formatMark(const QString& kanriPath) {
    return quint8(testsupport::readBytes(kanriPath).at(39 * 256 + 140 + 97));
}

// Settings that tell every record apart.
QByteArray distinctSettings(int types) {
    // Each record gets values from its p and t (PaperSizeId is 500 + p, PaperWidth is p + t, and
    // PrinterName holds both), so a record read from the wrong place shows up. Records are
    // appended type by type, 11 per type.
    platform::io::RecordWriter w;
    for (int t = 0; t < types; ++t) {
        for (int p = 0; p <= 10; ++p) {
            DenpyouPrintInfoRecord r;
            r.PrinterName = QStringLiteral("プリンタ%1-%2").arg(p).arg(t);
            r.UsePaperSize = -1;
            r.PaperWidth = float(p + t);
            r.PaperHeight = 3.5f;
            r.FontName = QStringLiteral("Font%1").arg(t);
            r.FontSize = 9.0f;
            r.InitPerSlip = -1;
            r.JisyaNoPosition = 1;
            r.PrintInfoReserved[19] = p * 100 + t;
            r.TorihikisakiName[6] = QStringLiteral("取引先%1").arg(t);
            r.UsePaperBin = -1;
            r.PaperBin = 260 + t;
            r.PaperSizeId = 500 + p;
            r.PrintInfoReserved2[51] = quint8(t + 1);
            r.encode(w);
        }
    }
    return w.data();
}

DenpyouPrintInfoRecord recordAt(const QByteArray& file, int p, int t) {
    // For p = 2 and t = 3, the record starts at (2 + 33) * 1024 = 35840.
    platform::io::RecordReader r(file.mid((p + 11 * t) * kRecordSize, kRecordSize));
    return DenpyouPrintInfoRecord::decode(r);
}

} // namespace

class TestPrintInfo : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    QString data_;
    QString kanri_;
    QString file_;

private slots:
    // Both states are reset so the settings array and recorded read faults start afresh. Each test
    // then gets a DATA directory named after it inside one temporary home, and the common state's
    // management file path is set there.
    void init() {
        resetState();
        common::resetState();
        data_ = home_.path() + QStringLiteral("/DATA%1").arg(QTest::currentTestFunction());
        QVERIFY(QDir().mkpath(data_));
        kanri_ = data_ + QStringLiteral("/KANRI.VKT");
        file_ = data_ + QStringLiteral("/DenpyouPrintInfo.VKT");
        common::state().KanriFilePath = kanri_;
    }

    // The encoded record must be exactly 1024 bytes with fields at fixed offsets: blank-padded
    // text (the font name in CP932 from 265), JisyaNoPosition as one byte at 526,
    // TorihikisakiName[1] at 660, UsePaperBin -1 as 0xFF at 960, and PaperSizeId little-endian at
    // 968..971. Decoding gives the values back, with the font name still padded.
    void recordLayout() {
        DenpyouPrintInfoRecord r;
        r.PrinterName = QStringLiteral("PDF");
        r.FontName = QStringLiteral("ＭＳ 明朝");
        r.FontSize = 11.0f;
        r.JisyaNoPosition = 1;
        r.TorihikisakiName[1] = QStringLiteral("AB");
        r.UsePaperBin = -1;
        r.PaperSizeId = 0x01020304;
        platform::io::RecordWriter w;
        r.encode(w);
        const QByteArray b = w.data();
        QCOMPARE(b.size(), kRecordSize);
        QCOMPARE(b.mid(0, 4), QByteArray("PDF "));
        QCOMPARE(b.mid(265, 10), platform::text::toCp932(QStringLiteral("ＭＳ 明朝 ")));
        QCOMPARE(quint8(b[526]), quint8(1));
        QCOMPARE(b.mid(660, 2), QByteArray("AB"));
        QCOMPARE(quint8(b[960]), quint8(0xFF));
        QCOMPARE(quint8(b[968]), quint8(4));
        QCOMPARE(quint8(b[971]), quint8(1));
        platform::io::RecordReader rd(b);
        const DenpyouPrintInfoRecord back = DenpyouPrintInfoRecord::decode(rd);
        QCOMPARE(back.PaperSizeId, r.PaperSizeId);
        QCOMPARE(back.FontName.trimmed(), r.FontName);
    }

    void upgradeSixteenTypes() {
        writeKanri(kanri_, 0);
        // 16 types × 11 × 1024 = 180224 bytes, the old file size.
        const QByteArray old = distinctSettings(16);
        QCOMPARE(old.size(), qsizetype(OldPrintInfoFileSize));
        QCOMPARE(old.size(), 180224);
        testsupport::writeBytes(file_, old);

        QVERIFY(Fnc_ReadDenpyouPrintInfo(data_, 0));
        const QByteArray now = testsupport::readBytes(file_);
        // 17 × 11 × 1024 = 191488, so the read has widened the file by one type, and types 0 to 14
        // are kept byte for byte.
        QCOMPARE(now.size(), 191488);
        QCOMPARE(now.left(15 * 11 * kRecordSize), old.left(15 * 11 * kRecordSize));
        // Type 15's records get default paper, font and print values, while the printer, customer
        // names, paper bin and the second reserved block come from the old record.
        for (int p = 0; p <= 10; ++p) {
            const DenpyouPrintInfoRecord r15 = recordAt(now, p, 15);
            const DenpyouPrintInfoRecord was = recordAt(old, p, 15);
            QCOMPARE(r15.UsePaperSize, qint16(0));
            QCOMPARE(r15.PaperWidth, 10.0f);
            QCOMPARE(r15.PaperHeight, 5.0f);
            QCOMPARE(r15.FontName.trimmed(), QStringLiteral("ＭＳ 明朝"));
            QCOMPARE(r15.FontSize, 11.0f);
            QCOMPARE(r15.InitPerSlip, qint16(0));
            QCOMPARE(r15.JisyaNoPosition, 0);
            QCOMPARE(r15.PrinterName, was.PrinterName);
            QCOMPARE(r15.TorihikisakiName, was.TorihikisakiName);
            QCOMPARE(r15.PaperBin, was.PaperBin);
            QCOMPARE(r15.PrintInfoReserved2, was.PrintInfoReserved2);
        }
        // The added type 16 is written as zero bytes.
        QCOMPARE(now.mid(16 * 11 * kRecordSize), QByteArray(11 * kRecordSize, '\0'));
        QCOMPARE(formatMark(kanri_), 1);
        QCOMPARE(quint8(testsupport::readBytes(kanri_).at(39 * 256 + 140 + 5)), quint8(33));
        // In memory the type dimension now runs from 0 to 16, and untouched records match the old
        // file.
        QCOMPARE(state().DenpyouPrintInfo.ubound(2), 16);
        QCOMPARE(state().DenpyouPrintInfo(4, 14), recordAt(old, 4, 14));

        // The mark is set: the next read keeps the file as it is.
        QVERIFY(Fnc_ReadDenpyouPrintInfo(data_, 0));
        QCOMPARE(testsupport::readBytes(file_), now);
    }

    void unreadableMarkChangesNothing() {
        // Another data set's print settings, but the management file cannot be opened: nothing is taken for
        // an old data set and nothing is written.
        const QByteArray settings = distinctSettings(17);
        testsupport::writeBytes(file_, settings);
        // The management path points into a directory that does not exist.
        common::state().KanriFilePath = data_ + QStringLiteral("/missing/KANRI.VKT");
        const auto before = state().DenpyouPrintInfo(0, 0);
        QVERIFY(!Fnc_ReadDenpyouPrintInfo(data_, 0));
        QCOMPARE(testsupport::readBytes(file_), settings);
        QCOMPARE(state().DenpyouPrintInfo(0, 0), before);
    }

    void resetFillsDefaults() {
        writeKanri(kanri_, 1);
        testsupport::writeBytes(file_, distinctSettings(17));
        // A second argument of 1 resets types 0 to 15 to each type's default width and height, the
        // default font and UsePaperSize 0. Printer names remain the file's and UsePaperBin stays
        // -1, and type 16 keeps its own font name.
        QVERIFY(Fnc_ReadDenpyouPrintInfo(data_, 1));
        const auto& info = state().DenpyouPrintInfo;
        const float widths[] = {10, 10, 11, 10, 10, 10, 11, 12, 11, 12, 12, 11, 10, 12, 12, 10};
        const float heights[] = {5, 5, 5, 5, 5, 5, 5, 6, 5, 5, 5, 5, 5, 5, 5, 5};
        for (int t = 0; t <= 15; ++t) {
            for (int p = 0; p <= 10; ++p) {
                QCOMPARE(info(p, t).PaperWidth, widths[t]);
                QCOMPARE(info(p, t).PaperHeight, heights[t]);
                QCOMPARE(info(p, t).FontName, QStringLiteral("ＭＳ 明朝"));
                QCOMPARE(info(p, t).UsePaperSize, qint16(0));
                QCOMPARE(info(p, t).PrinterName.trimmed(), QStringLiteral("プリンタ%1-%2").arg(p).arg(t));
                QCOMPARE(info(p, t).UsePaperBin, qint16(-1));
            }
        }
        QCOMPARE(info(3, 16).FontName.trimmed(), QStringLiteral("Font16"));
        // With the mark set nothing is written by the read.
        QCOMPARE(testsupport::readBytes(file_), distinctSettings(17));
    }

    void writeWholeArray() {
        // Record (3, 12) sits at (3 + 11 * 12) * 1024 = 138240; its 'X' is followed by blank
        // padding, while the record before it, never set, starts with a zero byte.
        state().DenpyouPrintInfo(3, 12).PrinterName = QStringLiteral("X");
        QVERIFY(Fnc_WriteDenpyouPrintInfo(data_));
        const QByteArray b = testsupport::readBytes(file_);
        QCOMPARE(b.size(), 191488);
        QCOMPARE(b.at(138240), 'X');
        QCOMPARE(b.at(138241), ' ');
        QCOMPARE(b.at(138240 - 1024), '\0');
        // An empty directory argument reports success, and a directory that does not exist reports
        // failure.
        QVERIFY(Fnc_WriteDenpyouPrintInfo(QString()));
        QVERIFY(!Fnc_WriteDenpyouPrintInfo(data_ + QStringLiteral("/missing")));
    }

    // A damaged size is refused before anything is read, and the settings in memory stay as they were.
    void oversizedFileIsRefused_data() {
        // PrintInfoFileSize is the 17-type size, so one byte more is already too much; the second
        // row is a much larger sparse file.
        QTest::addColumn<qint64>("size");
        QTest::newRow("one byte too many") << qint64(PrintInfoFileSize + 1);
        QTest::newRow("1.5 GB sparse") << qint64(1536) * 1024 * 1024;
    }

    void oversizedFileIsRefused() {
        QFETCH(qint64, size);
        writeKanri(kanri_, 1);
        testsupport::writeBytes(file_, distinctSettings(17));
        testsupport::growSparse(file_, size);
        state().DenpyouPrintInfo(2, 3).PrinterName = QStringLiteral("kept");
        const auto before = state().DenpyouPrintInfo;
        QVERIFY(!Fnc_ReadDenpyouPrintInfo(data_, 0));
        QCOMPARE(state().DenpyouPrintInfo(2, 3), before(2, 3));
        // The refused file is neither truncated nor rewritten.
        QCOMPARE(QFileInfo(file_).size(), size);

        // Exactly 17 types is accepted again, and record (2, 3) has PaperSizeId 500 + 2.
        testsupport::writeBytes(file_, distinctSettings(17)); // exactly the 17-type size
        QVERIFY(Fnc_ReadDenpyouPrintInfo(data_, 0));
        QCOMPARE(state().DenpyouPrintInfo(2, 3).PaperSizeId, 502);
    }

    // Each read takes the records from the file as it is now: a file changed between reads (same size, one
    // record's printer) gives the new record, and the earlier file again gives the earlier one.
    void rereadFollowsTheFile() {
        writeKanri(kanri_, 1);
        const QByteArray settings = distinctSettings(17);
        QByteArray changed = settings;
        DenpyouPrintInfoRecord record = recordAt(settings, 2, 3);
        record.PrinterName = QStringLiteral("別のプリンタ");
        platform::io::RecordWriter w;
        record.encode(w);
        // Only record (2, 3), at 35 × 1024 bytes, differs, and the file size stays the same.
        changed.replace((2 + 11 * 3) * kRecordSize, kRecordSize, w.data());

        // The loop reads the same file twice, then the changed file twice, then the first file
        // again, and each read must match the file it was given.
        for (const QByteArray& file : {settings, settings, changed, changed, settings}) {
            testsupport::writeBytes(file_, file);
            QVERIFY(Fnc_ReadDenpyouPrintInfo(data_, 0));
            QCOMPARE(state().DenpyouPrintInfo(2, 3), recordAt(file, 2, 3));
            QCOMPARE(state().DenpyouPrintInfo(2, 4), recordAt(file, 2, 4));
        }
        QCOMPARE(state().DenpyouPrintInfo(2, 3).PrinterName.trimmed(), QStringLiteral("プリンタ2-3"));
        testsupport::writeBytes(file_, changed);
        QVERIFY(Fnc_ReadDenpyouPrintInfo(data_, 0));
        QCOMPARE(state().DenpyouPrintInfo(2, 3).PrinterName.trimmed(), QStringLiteral("別のプリンタ"));
    }

    // A file with fewer records than its format (17 print form types, or 16 in an old data set) is damage: the read
    // fails, keeps the settings it had, and notes the file and its length; nothing is read as zeros. A missing file
    // is a fault as well, and is not made.
    void shortOrMissingFileIsAFault_data() {
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("bytes"); // -1: no file
        QTest::newRow("two records and a part") << 1 << 2 * kRecordSize + 10;
        // 11 × 17 × 1024 - 1024 = 190464 bytes, one record less than a 17-type file; the
        // old-format row uses 179200, one record less than 16 types.
        QTest::newRow("one record short") << 1 << 11 * 17 * kRecordSize - kRecordSize;
        QTest::newRow("old format, one record short") << 0 << 11 * 16 * kRecordSize - kRecordSize;
        QTest::newRow("empty") << 1 << 0;
        QTest::newRow("missing") << 1 << -1;
    }
    void shortOrMissingFileIsAFault() {
        QFETCH(int, mark);
        QFETCH(int, bytes);
        writeKanri(kanri_, 1);
        testsupport::writeBytes(file_, distinctSettings(17));
        // A full read first fills the settings that the failed read must then keep.
        QVERIFY(Fnc_ReadDenpyouPrintInfo(data_, 0));
        writeKanri(kanri_, mark);
        const DenpyouPrintInfoRecord kept = state().DenpyouPrintInfo(1, 0);
        // Record (1, 0) came from p = 1, so its PaperSizeId is 501.
        QCOMPARE(kept.PaperSizeId, 501);
        QVERIFY(!common::dataSetReadFault(file_));
        if (bytes < 0)
            QVERIFY(QFile::remove(file_));
        else
            testsupport::writeBytes(file_, distinctSettings(17).left(bytes));
        QVERIFY(!Fnc_ReadDenpyouPrintInfo(data_, 0));
        QCOMPARE(state().DenpyouPrintInfo(1, 0), kept);
        // The fault is looked up by file path; a missing file reports length -1 and a short one
        // reports its byte count.
        const std::optional<platform::io::ReadFault> fault = common::dataSetReadFault(file_);
        QVERIFY(fault);
        QCOMPARE(fault->kind,
                 bytes < 0 ? platform::io::ReadFault::Kind::Missing : platform::io::ReadFault::Kind::Short);
        QCOMPARE(fault->length, qint64(bytes < 0 ? -1 : bytes));
        QCOMPARE(QFile::exists(file_), bytes >= 0);
        // Read whole again, the fault is gone.
        writeKanri(kanri_, 1);
        testsupport::writeBytes(file_, distinctSettings(17));
        QVERIFY(Fnc_ReadDenpyouPrintInfo(data_, 0));
        QVERIFY(!common::dataSetReadFault(file_));
    }
};

QTEST_GUILESS_MAIN(TestPrintInfo)
#include "test_slipmodel_print_info.moc"

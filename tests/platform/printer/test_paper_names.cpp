// The paper names of a Japanese print dialog: the table, its look-up by PPD keyword and PWG media name, the names
// of the built-in PDF printer's papers (their ids as before), and the renaming of a queue's papers.

#include "platform/printer/paper_ids.h"
#include "platform/printer/paper_names.h"
#include "platform/printer/recording_printer.h"

#include <QSet>
#include <QtTest>

using namespace platform::printer;

class TestPaperNames : public QObject {
    Q_OBJECT

private slots:
    // One row per paper: the 31 sizes with a standard id and 5 Japanese envelopes, each key and name once.
    void table() {
        const auto rows = japanesePaperNames();
        QCOMPARE(rows.size(), std::size_t(36));
        QSet<QString> keys;
        QSet<QString> names;
        for (const JapanesePaperName& row : rows) {
            keys << QString::fromLatin1(row.ppdKeyword).toLower() << QString::fromLatin1(row.pwgName).toLower();
            names << QString::fromUtf16(row.name);
        }
        QCOMPARE(keys.size(), 72);
        QCOMPARE(names.size(), 36);
        QCOMPARE(QString::fromLatin1(rows[0].ppdKeyword), QStringLiteral("A4"));
        QCOMPARE(QString::fromUtf16(rows[0].name), QStringLiteral("A4"));
        QCOMPARE(QString::fromLatin1(rows[1].pwgName), QStringLiteral("na_letter_8.5x11in"));
        QCOMPARE(QString::fromUtf16(rows[1].name), QStringLiteral("レター"));
        QCOMPARE(QString::fromLatin1(rows[25].ppdKeyword), QStringLiteral("Postcard"));
        QCOMPARE(QString::fromUtf16(rows[25].name), QStringLiteral("はがき"));
        QCOMPARE(QString::fromLatin1(rows[31].pwgName), QStringLiteral("jpn_chou3_120x235mm"));
        QCOMPARE(QString::fromUtf16(rows[31].name), QStringLiteral("長形3号"));
        QCOMPARE(QString::fromUtf16(rows[35].name), QStringLiteral("洋形4号"));
    }

    void lookUp_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("name");
        QTest::newRow("PPD keyword") << "Legal"
                                     << "リーガル";
        QTest::newRow("PWG name") << "na_legal_8.5x14in"
                                  << "リーガル";
        QTest::newRow("any case") << "POSTCARD"
                                  << "はがき";
        QTest::newRow("double postcard") << "jpn_oufuku_148x200mm"
                                         << "往復はがき";
        QTest::newRow("envelope") << "EnvChou3"
                                  << "長形3号";
        QTest::newRow("B5") << "jis_b5_182x257mm"
                            << "B5 (JIS)";
        QTest::newRow("fanfold") << "FanFoldUS"
                                 << "US 標準ファンフォールド";
        QTest::newRow("unknown") << "Slip10x5"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void lookUp() {
        QFETCH(QString, keyword);
        QFETCH(QString, name);
        QCOMPARE(japanesePaperName(keyword), name);
    }

    // The PDF printer lists its papers under their Japanese names with the ids stored settings hold.
    void pdfPrinterPapers() {
        const QList<PaperSize> sizes = pdfPrinterInfo().sizes;
        QList<qint16> ids;
        QStringList names;
        for (const PaperSize& size : sizes) {
            ids << size.id;
            names << size.name;
            QCOMPARE(size.name, japanesePaperName(size.keyword));
            QCOMPARE(standardPaperId(size.keyword), size.id);
        }
        QCOMPARE(ids, (QList<qint16>{9,  1,  5,  8,  11, 70, 66, 12, 13, 88, 42, 3,  4,  6,  7, 14,
                                     16, 17, 20, 27, 28, 30, 31, 37, 39, 43, 69, 44, 45, 46, 90}));
        for (const QString& name :
             {QStringLiteral("A4"), QStringLiteral("レター"), QStringLiteral("リーガル"), QStringLiteral("はがき"),
              QStringLiteral("往復はがき"), QStringLiteral("封筒 #10"), QStringLiteral("US 標準ファンフォールド")})
            QVERIFY2(names.contains(name), qPrintable(name));
        for (const QString& name : names)
            QVERIFY2(!name.contains(QStringLiteral("Envelope")) && !name.contains(QStringLiteral("Japan")) &&
                         !name.contains(QStringLiteral("Letter")),
                     qPrintable(name));
    }

    // A queue's papers are renamed where their keyword is known, and keep the name the queue gave otherwise or where
    // another paper of the list is already called so; ids and keywords stay.
    void queuePapers() {
        QList<PaperSize> sizes = {
            {9, QStringLiteral("A4"), QStringLiteral("A4"), 210000, 297000, 0, 0, 210000, 297000},
            {1, QStringLiteral("US Letter"), QStringLiteral("Letter"), 215900, 279400, 0, 0, 215900, 279400},
            {300, QStringLiteral("Slip 10 x 5 in"), QStringLiteral("Slip10x5"), 254000, 127000, 0, 0, 254000, 127000},
            {301, QStringLiteral("Envelope Choukei 3"), QStringLiteral("jpn_chou3_120x235mm"), 120000, 235000, 0, 0,
             120000, 235000},
            {302, QStringLiteral("はがき"), QStringLiteral("Custom.Hagaki"), 100000, 148000, 0, 0, 100000, 148000},
            {43, QStringLiteral("Postcard"), QStringLiteral("Postcard"), 100000, 148000, 0, 0, 100000, 148000},
        };
        const QList<PaperSize> before = sizes;
        nameSizesInJapanese(sizes);
        QStringList names;
        for (const PaperSize& size : sizes)
            names << size.name;
        QCOMPARE(names, (QStringList{QStringLiteral("A4"), QStringLiteral("レター"), QStringLiteral("Slip 10 x 5 in"),
                                     QStringLiteral("長形3号"), QStringLiteral("はがき"), QStringLiteral("Postcard")}));
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            QCOMPARE(sizes[i].id, before[i].id);
            QCOMPARE(sizes[i].keyword, before[i].keyword);
        }
    }
};

QTEST_GUILESS_MAIN(TestPaperNames)
#include "test_paper_names.moc"

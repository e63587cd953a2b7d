// The common settings file read whole or refused: cut at any byte (inside a line, after a CR LF, between CR and LF),
// two lines joined by a lone CR, a key that the program always writes missing, a line that does not read as a line
// written. Each is refused with the file and what is wrong, and nothing of the file is taken.
#include "common/common_setting.h"
#include "common/read_faults.h"
#include "common/state.h"
#include "platform/text/cp932.h"
#include "support/common_settings.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QTest>

using namespace common;

class TestCommonSettingDamage : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString file() const { return dir_.filePath(QStringLiteral("Common.VKT")); }

    // The cause said for the file.
    QString causeOf(const QString& path) {
        const std::optional<platform::io::ReadFault> fault = dataSetReadFault(path);
        return fault ? platform::io::readFaultCause(*fault) : QString();
    }

    // The file the program writes, with its defaults and the start kind of a run's end.
    static QString wholeFile() {
        return testsupport::withSetting(testsupport::defaultCommonSettings(), QStringLiteral("伝票種類"),
                                        QStringLiteral("開始伝票種類"), QStringLiteral("6"));
    }

private slots:
    void init() {
        resetState();
        clearDataSetReadFaults();
        qputenv("QUILLORY_HOME", dir_.path().toLocal8Bit());
        QFile::remove(file());
        state().isDenpyouKindEnabled = [](qint32 kind) { return kind >= 0 && kind <= 8; };
    }

    // The file cut at any byte is refused (the one cut that leaves a whole file is the one before its last section,
    // the start kind that a run writes at its end): cut inside a line, after a CR LF, between CR and LF.
    void everyCutIsRefused() {
        const QString whole = wholeFile();
        const QByteArray bytes = platform::text::toCp932(whole);
        const qsizetype startKind = bytes.indexOf(platform::text::toCp932(QStringLiteral("[伝票種類]")));
        QVERIFY(startKind > 0);
        int refused = 0;
        for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
            if (cut == startKind)
                continue;
            testsupport::writeBytes(file(), bytes.left(cut));
            QVERIFY2(!Fnc_ReadCommonSetting(), qPrintable(QStringLiteral("cut at %1 taken").arg(cut)));
            QVERIFY(causeOf(file()).startsWith(QStringLiteral("壊れています（")));
            ++refused;
        }
        QCOMPARE(refused, bytes.size() - 1);
        testsupport::writeBytes(file(), bytes.left(startKind));
        QVERIFY(Fnc_ReadCommonSetting());
        testsupport::writeBytes(file(), bytes);
        QVERIFY(Fnc_ReadCommonSetting());
    }

    // What each cut at a line end says: the first key the file lacks, or the line that ends with a lone CR.
    void cutAtALineEnd_data() {
        QTest::addColumn<QString>("from"); // the text of the whole file that is cut off or replaced
        QTest::addColumn<bool>("cut");     // the file ends there; else `to` takes the place of `from`
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("cause");
        QTest::newRow("after a CR LF") << QStringLiteral("CustomerLen=5\r\n") << true << QString()
                                       << QStringLiteral("[桁数] CustomerLen がありません");
        QTest::newRow("after a section's header") << QStringLiteral("SetCustomerLen=-1\r\n") << true << QString()
                                                  << QStringLiteral("[桁数] SetCustomerLen がありません");
        QTest::newRow("between CR and LF") << QStringLiteral("\nCustomerLen=5\r\n") << true << QString()
                                           << QStringLiteral("16 行目「SetCustomerLen=-1」の改行が CR だけです");
        QTest::newRow("a lone CR joining two keys")
            << QStringLiteral("\nCustomerLen=5\r\n") << false << QStringLiteral("CustomerLen=5\r\n")
            << QStringLiteral("16 行目「SetCustomerLen=-1」の改行が CR だけです");
        QTest::newRow("a section without its key") << QStringLiteral("開始伝票種類=6\r\n") << true << QString()
                                                   << QStringLiteral("[伝票種類] 開始伝票種類 がありません");
    }
    void cutAtALineEnd() {
        QFETCH(QString, from);
        QFETCH(bool, cut);
        QFETCH(QString, to);
        QFETCH(QString, cause);
        const QString whole = wholeFile();
        const qsizetype at = whole.indexOf(from);
        QVERIFY(at > 0);
        const QString damaged = cut ? whole.left(at) : whole.left(at) + to + whole.mid(at + from.size());
        testsupport::writeBytes(file(), platform::text::toCp932(damaged));
        QVERIFY(!Fnc_ReadCommonSetting());
        QCOMPARE(causeOf(file()), QStringLiteral("壊れています（") + cause + u'）');
    }

    // Every key the program writes is needed: the file without any one of them is refused, naming it.
    void everyKeyIsNeeded_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QString section;
        for (const QString& line :
             testsupport::defaultCommonSettings().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            if (line.startsWith(u'[')) {
                section = line.mid(1, line.size() - 2);
                continue;
            }
            const QString key = line.left(line.indexOf(u'='));
            QTest::addRow("%s %s", qPrintable(section), qPrintable(key)) << section << key;
        }
    }
    void everyKeyIsNeeded() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        testsupport::writeBytes(file(), platform::text::toCp932(testsupport::withoutSetting(
                                            testsupport::defaultCommonSettings(), section, key)));
        QVERIFY(!Fnc_ReadCommonSetting());
        QCOMPARE(causeOf(file()), QStringLiteral("壊れています（[") + section + QStringLiteral("] ") + key +
                                      QStringLiteral(" がありません）"));
    }

    // A line that does not read as a line the program writes is damage, named by its number and what it holds.
    void unreadableLineIsRefused_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("cause");
        QTest::newRow("a NUL byte") << QByteArray("TextPoint=0\r\n") << QByteArray("TextPoint=0\0\r\n", 14)
                                    << QStringLiteral("3 行目「TextPoint=0\\x00」を読めません");
        QTest::newRow("no Shift-JIS") << QByteArray("TextPoint=0\r\n") << QByteArray("TextPoint=\x85\x40\r\n")
                                      << QStringLiteral("3 行目「TextPoint=?」を読めません");
        QTest::newRow("an entry without its =") << QByteArray("DispSize=0\r\n") << QByteArray("DispSize\r\n")
                                                << QStringLiteral("4 行目「DispSize」を読めません");
        QTest::newRow("a section without its ]")
            << platform::text::toCp932(QStringLiteral("[桁数]\r\n"))
            << platform::text::toCp932(QStringLiteral("[桁数\r\n")) << QStringLiteral("15 行目「[桁数」を読めません");
        QTest::newRow("an entry before the first section")
            << platform::text::toCp932(QStringLiteral("[テキスト表示]\r\n"))
            << platform::text::toCp932(QStringLiteral("TextPoint=1\r\n[テキスト表示]\r\n"))
            << QStringLiteral("1 行目「TextPoint=1」を読めません");
        QTest::newRow("a blank line ended by a lone CR")
            << QByteArray("DispSize=0\r\n") << QByteArray("DispSize=0\r\n\r")
            << QStringLiteral("5 行目「」の改行が CR だけです");
    }
    void unreadableLineIsRefused() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, cause);
        QByteArray bytes = platform::text::toCp932(testsupport::defaultCommonSettings());
        QVERIFY(bytes.contains(from));
        bytes.replace(from, to);
        testsupport::writeBytes(file(), bytes);
        QVERIFY(!Fnc_ReadCommonSetting());
        QCOMPARE(causeOf(file()), QStringLiteral("壊れています（") + cause + u'）');
        // Nothing of the file is taken.
        QCOMPARE(state().Setting.TextPoint, 0);
    }
};

QTEST_GUILESS_MAIN(TestCommonSettingDamage)
#include "test_common_setting_damage.moc"

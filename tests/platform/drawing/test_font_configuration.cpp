// The font configuration loaded on a thread of its own: the font database asked meanwhile answers as it does
// afterwards, texts measured in the application's font meanwhile measure as they do afterwards, the load reports
// the configuration fontconfig then holds, and an object left without waiting still ends its thread.

#include "platform/drawing/font_configuration.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <fontconfig/fontconfig.h>

using platform::drawing::FontConfigurationLoad;

class TestFontConfiguration : public QObject {
    Q_OBJECT

private slots:
    void fontDatabaseAskedMeanwhile() {
        FontConfigurationLoad load;
        const QStringList families = QFontDatabase::families();
        const bool gothic = QFontDatabase::hasFamily(QStringLiteral("IPAGothic"));
        QVERIFY(load.wait());
        QVERIFY(load.wait());
        QVERIFY(FcConfigGetCurrent() != nullptr);
        QVERIFY(gothic);
        QVERIFY(families.contains(QStringLiteral("IPAMincho")));
        QCOMPARE(QFontDatabase::families(), families);
    }

    void textMeasuredMeanwhile_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("katakana and kanji") << QStringLiteral("ファイル(&F) 表示");
        QTest::newRow("kanji only") << QStringLiteral("得意先");
        QTest::newRow("hiragana") << QStringLiteral("ひらがな");
        QTest::newRow("latin") << QStringLiteral("Print setting 12");
        QTest::newRow("empty") << QString();
    }

    void textMeasuredMeanwhile() {
        QFETCH(QString, text);
        QRect meanwhile;
        int heightMeanwhile = 0;
        {
            FontConfigurationLoad load;
            const QFontMetrics metrics{QFont()};
            meanwhile = metrics.boundingRect(text);
            heightMeanwhile = metrics.height();
            QVERIFY(load.wait());
        }
        const QFontMetrics after{QFont()};
        QCOMPARE(meanwhile, after.boundingRect(text));
        QCOMPARE(heightMeanwhile, after.height());
        if (!text.isEmpty())
            QVERIFY(meanwhile.width() > 0);
    }

    void leftWithoutWaiting() {
        for (int i = 0; i < 3; ++i)
            FontConfigurationLoad load;
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("IPAMincho")));
    }
};

QTEST_MAIN(TestFontConfiguration)
#include "test_font_configuration.moc"

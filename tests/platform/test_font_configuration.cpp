// The font configuration loaded on a thread of its own: the font database asked meanwhile answers as it does
// afterwards, the load reports the configuration fontconfig then holds, and an object left without waiting still
// ends its thread.

#include "platform/drawing/font_configuration.h"

#include <QFontDatabase>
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

    void leftWithoutWaiting() {
        for (int i = 0; i < 3; ++i)
            FontConfigurationLoad load;
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("IPAMincho")));
    }
};

QTEST_MAIN(TestFontConfiguration)
#include "test_font_configuration.moc"

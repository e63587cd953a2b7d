// Screen fonts: a stored font name becomes the family Qt is given. A name with a substitute becomes the
// substitute when the font database holds it and stays itself otherwise; every other name stays as stored.
// The answer is the same whichever name asks first and however often it is asked.

#include "platform/drawing/drawing.h"
#include "platform/ui/picture.h"

#include <QFont>
#include <QFontDatabase>
#include <QTest>

using platform::drawing::fontFamilyFor;
using platform::drawing::installedFamilyFor;

class TestScreenFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The machine's Japanese fonts: without them every row below would only check the fallback.
        for (const char* family : {"IPAGothic", "IPAMincho", "IPAPGothic", "IPAPMincho"})
            QVERIFY2(QFontDatabase::hasFamily(QString::fromLatin1(family)), family);
    }

    void storedNameBecomesInstalledFamily_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("substitute");
        // The ASCII spellings come first, so that the full-width names find an answer already asked.
        QTest::newRow("MS PGothic") << QStringLiteral("MS PGothic") << QStringLiteral("IPAPGothic");
        QTest::newRow("ＭＳ Ｐゴシック") << QStringLiteral("ＭＳ Ｐゴシック") << QStringLiteral("IPAPGothic");
        QTest::newRow("ＭＳ ゴシック") << QStringLiteral("ＭＳ ゴシック") << QStringLiteral("IPAGothic");
        QTest::newRow("MS Gothic") << QStringLiteral("MS Gothic") << QStringLiteral("IPAGothic");
        QTest::newRow("ＭＳ 明朝") << QStringLiteral("ＭＳ 明朝") << QStringLiteral("IPAMincho");
        QTest::newRow("MS Mincho") << QStringLiteral("MS Mincho") << QStringLiteral("IPAMincho");
        QTest::newRow("MS PMincho") << QStringLiteral("MS PMincho") << QStringLiteral("IPAPMincho");
        QTest::newRow("ＭＳ Ｐ明朝") << QStringLiteral("ＭＳ Ｐ明朝") << QStringLiteral("IPAPMincho");
        QTest::newRow("other family") << QStringLiteral("DejaVu Sans") << QStringLiteral("DejaVu Sans");
        QTest::newRow("other spelling") << QStringLiteral("ＭＳゴシック") << QStringLiteral("ＭＳゴシック");
        QTest::newRow("substitute itself") << QStringLiteral("IPAGothic") << QStringLiteral("IPAGothic");
        QTest::newRow("not installed") << QStringLiteral("No Such Family 7") << QStringLiteral("No Such Family 7");
        QTest::newRow("empty") << QString() << QString();
    }

    void storedNameBecomesInstalledFamily() {
        QFETCH(QString, stored);
        QFETCH(QString, substitute);
        QCOMPARE(fontFamilyFor(stored), substitute);
        const QString expected = QFontDatabase::hasFamily(substitute) ? substitute : stored;
        QCOMPARE(installedFamilyFor(stored), expected);
        QCOMPARE(installedFamilyFor(stored), expected);
        platform::ui::Font font;
        font.name = stored;
        font.size = 10.5f;
        font.bold = true;
        const QFont qfont = platform::ui::qfontOf(font);
        QCOMPARE(qfont.family(), expected);
        QCOMPARE(qfont.pointSizeF(), 10.5);
        QVERIFY(qfont.bold());
    }
};

QTEST_MAIN(TestScreenFonts)
#include "test_screen_fonts.moc"

#include "platform/text/escape.h"

#include <QtTest>

using platform::text::escapeControls;
using namespace Qt::StringLiterals;

class TestTextEscape : public QObject {
    Q_OBJECT

private slots:
    void escapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");

        QTest::newRow("plain") << u"/data/伝票 2026.csv"_s << u"/data/伝票 2026.csv"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("line breaks and tab") << u"a\nb\rc\td"_s << u"a\\nb\\rc\\td"_s;
        QTest::newRow("terminal command") << u"x\x1b[2J\x1b]0;title\x07y"_s << u"x\\x1b[2J\\x1b]0;title\\x07y"_s;
        // The length is given because the embedded NUL would otherwise end the string.
        QTest::newRow("NUL, DEL, unit separator") << QString::fromUtf16(u"a\0b\x7f\x1f", 5) << u"a\\x00b\\x7f\\x1f"_s;
        QTest::newRow("C1: next line, CSI") << u"a\u0085b\u009bc"_s << u"a\\u0085b\\u009bc"_s;
        QTest::newRow("no-break space stays") << u"a\u00a0b"_s << u"a\u00a0b"_s;
        QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029c"_s << u"a\\u2028b\\u2029c"_s;
        QTest::newRow("bidirectional controls")
            << u"\u202egpj.exe\u2066x\u2069\u200f\u061c"_s << u"\\u202egpj.exe\\u2066x\\u2069\\u200f\\u061c"_s;
        QTest::newRow("zero width space and byte order mark")
            << u"orders\u200b.csv\ufeff"_s << u"orders\\u200b.csv\\ufeff"_s;
        QTest::newRow("byte of a name that is no UTF-8")
            << QString::fromUtf16(u"a\xdc9b\xdcffz", 4) << u"a\\x9b\\xffz"_s;
        // A surrogate pair is one character beyond the BMP and passes unchanged.
        QTest::newRow("character beyond the BMP stays") << u"a\U0001F480b"_s << u"a\U0001F480b"_s;
        QTest::newRow("backslash stays") << u"C:\\DATA\\n.csv"_s << u"C:\\DATA\\n.csv"_s;
    }

    void escapes() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(escapeControls(text), shown);
        // Nothing that acts on a terminal or a log is left.
        for (const QChar c : escapeControls(text))
            QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0x7f, qPrintable(escapeControls(text)));
    }
};

QTEST_GUILESS_MAIN(TestTextEscape)
#include "test_text_escape.moc"

/*
 * Checks escapeControls, which turns each character that acts on a terminal or a log, or shows
 * nothing, into a visible backslash escape and leaves printable text, backslashes included, as it
 * stands. Each row of escapes_data pairs an input with its expected shown form. escapes() compares
 * the result, then checks that no UTF-16 unit below 0x20 or equal to 0x7f is left, and that
 * escaping the result again changes nothing. The Shift-JIS pair gives the two-argument overload
 * both the decoded text and the raw bytes it came from, and expects a marker on names whose bytes
 * were Shift-JIS rather than UTF-8.
 */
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
        // The explicit count of 5 keeps the embedded NUL as a character of the text instead of
        // letting it end the text.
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
        // A well-formed surrogate pair is judged as one code point, so this printable character
        // passes through. Neither of its units is escaped as a lone surrogate.
        QTest::newRow("character beyond the BMP stays") << u"a\U0001F480b"_s << u"a\U0001F480b"_s;
        // The backslash is never escaped. That is what lets the escaped output go through
        // escapeControls a second time unchanged.
        QTest::newRow("backslash stays") << u"C:\\DATA\\n.csv"_s << u"C:\\DATA\\n.csv"_s;
        // Format characters and default-ignorable code points, by Unicode's properties: each shows nothing, so that a
        // name holding one looks like the name without it.
        QTest::newRow("word joiner") << u"a\u2060b"_s << u"a\\u2060b"_s;
        QTest::newRow("soft hyphen") << u"a\u00adb"_s << u"a\\u00adb"_s;
        QTest::newRow("zero width non-joiner and joiner") << u"a\u200cb\u200dc"_s << u"a\\u200cb\\u200dc"_s;
        QTest::newRow("Mongolian vowel separator") << u"a\u180eb"_s << u"a\\u180eb"_s;
        QTest::newRow("Hangul filler") << u"a\u3164b\uffa0c"_s << u"a\\u3164b\\uffa0c"_s;
        QTest::newRow("combining grapheme joiner") << u"a\u034fb"_s << u"a\\u034fb"_s;
        QTest::newRow("language tag, beyond the BMP") << u"a\U000E0001b"_s << u"a\\U000e0001b"_s;
        QTest::newRow("variation selector") << u"a\ufe0fb"_s << u"a\\ufe0fb"_s;
        QTest::newRow("a reserved default-ignorable code point") << u"a\u2065b"_s << u"a\\u2065b"_s;
        QTest::newRow("a lone surrogate that is no byte") << QString::fromUtf16(u"a\xd800"
                                                                                u"b\xdc10"
                                                                                u"c",
                                                                                5)
                                                          << u"a\\ud800b\\udc10c"_s;
        // The ideographic space, the katakana middle dot and the long mark are visible characters,
        // so nothing here is escaped.
        QTest::newRow("ideographic space and katakana stay")
            << u"受注\u3000データ・ー.csv"_s << u"受注\u3000データ・ー.csv"_s;
    }

    // escapeControls is called anew for each check. The character check passes the escaped text as
    // its failure message, so a failing row shows what was produced.
    void escapes() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(escapeControls(text), shown);
        // Nothing that acts on a terminal or a log, or shows nothing, is left; escaped once more, it stays.
        for (const QChar c : escapeControls(text))
            QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0x7f, qPrintable(escapeControls(text)));
        QCOMPARE(escapeControls(escapeControls(text)), shown);
    }

    // The expected output depends on the bytes and not only on the text: the first two rows share
    // the same text and differ only in their bytes.
    void shiftJisNames_data() {
        QTest::addColumn<QString>("text"); // as the program decodes the bytes (platform/fs/names.h)
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        const QByteArray denpyou("\x93\x60\x95\x5b"); // 伝票 in Shift-JIS
        QTest::newRow("a UTF-8 name") << u"伝票.csv"_s << u"伝票.csv"_s.toUtf8() << u"伝票.csv"_s;
        QTest::newRow("the same characters in Shift-JIS")
            << u"伝票.csv"_s << denpyou + ".csv" << u"伝票.csv（Shift-JIS）"_s;
        // The marker goes right after the path component whose bytes were Shift-JIS, not at the
        // end of the whole path. The UTF-8 components around it stay plain.
        QTest::newRow("a Shift-JIS folder on the way")
            << u"/共有/伝票/a.csv"_s << u"/共有/"_s.toUtf8() + denpyou + "/a.csv" << u"/共有/伝票（Shift-JIS）/a.csv"_s;
        // A byte that fits neither encoding is escaped as in the one-argument form, and no
        // Shift-JIS marker is added.
        QTest::newRow("bytes that are no UTF-8 and no Shift-JIS")
            << QString::fromUtf16(u"a\xdcff.csv", 6) << QByteArray("a\xff.csv") << u"a\\xff.csv"_s;
        QTest::newRow("ASCII") << u"orders.csv"_s << QByteArray("orders.csv") << u"orders.csv"_s;
    }

    // A name read from Shift-JIS bytes is its text, as a UTF-8 name of those characters is: it is marked, so that the
    // two never give the same line.
    void shiftJisNames() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(platform::text::escapeControls(text, bytes), shown);
        // Escaping the marked output again changes nothing, so the full-width brackets of the
        // marker are not taken for controls.
        QCOMPARE(escapeControls(platform::text::escapeControls(text, bytes)), shown);
    }
};

QTEST_GUILESS_MAIN(TestTextEscape)
#include "test_text_escape.moc"

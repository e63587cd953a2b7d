/*
 * Table-driven checks of the Shift-JIS text helpers: NUL cutting with trimming, byte length,
 * byte-counted Left, Right and Mid cuts, delimited item lookup, UTF-8 detection and the key
 * filter. Each _data slot lists cases, and its paired slot fetches them and compares the helper's
 * result. The cut and item tests seed the output, so a call that leaves it alone shows up. Byte
 * counts follow CP932, where full-width characters take two bytes and ASCII and half-width
 * katakana take one.
 */
#include "common/text/sjis_text.h"

#include <QTest>

using namespace common;

class TestSjisText : public QObject {
    Q_OBJECT

private slots:
    // The text ends at its first NUL, and then the mode picks the trim: 0 none, 1 both ends, 2 the
    // leading blanks, 3 the trailing ones. Any other mode gives empty text. Only ASCII blanks are
    // trimmed, so tabs and the full-width blank U+3000 stay.
    void strNullCut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");
        const QString withNul = QStringLiteral("AB") + QChar(u'\0') + QStringLiteral("CD");
        QTest::newRow("nul cuts") << withNul << 0 << "AB";
        QTest::newRow("nul then trim") << (QStringLiteral(" A ") + QChar(u'\0') + QStringLiteral("  ")) << 1 << "A";
        QTest::newRow("mode 3 keeps lead") << "  ab  " << 3 << "  ab";
        QTest::newRow("mode 2 keeps trail") << "  ab  " << 2 << "ab  ";
        QTest::newRow("mode 1 both") << "  ab  " << 1 << "ab";
        QTest::newRow("mode 0 none") << "  ab  " << 0 << "  ab  ";
        QTest::newRow("mode 7 empty") << "ab" << 7 << "";
        QTest::newRow("mode -1 empty") << "ab" << -1 << "";
        QTest::newRow("tabs stay") << "\tab\t" << 1 << "\tab\t";
        QTest::newRow("full-width blank stays")
            << QStringLiteral("\u3000ab\u3000") << 1 << QStringLiteral("\u3000ab\u3000");
        QTest::newRow("only blanks") << "    " << 1 << "";
        QTest::newRow("empty") << QString() << 1 << "";
        QTest::newRow("nul first") << (QChar(u'\0') + QStringLiteral("AB")) << 0 << "";
        QTest::newRow("nul last") << (QStringLiteral("AB ") + QChar(u'\0')) << 0 << "AB ";
        QTest::newRow("two nuls") << (QStringLiteral("A") + QChar(u'\0') + QStringLiteral("B") + QChar(u'\0')) << 0
                                  << "A";
        QTest::newRow("nul after wide characters")
            << (QStringLiteral("東京") + QChar(u'\0') + QStringLiteral("都")) << 0 << QStringLiteral("東京");
        // Only code unit zero cuts, so U+0100, whose low byte is zero, is kept.
        QTest::newRow("U+0100 is no nul") << QStringLiteral("A\u0100B") << 0 << QStringLiteral("A\u0100B");
    }
    void strNullCut() {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        // The helper must leave its argument unchanged, which the second compare checks.
        const QString before = text;
        QCOMPARE(Fnc_StrNullCut(text, qint16(mode)), expected);
        QCOMPARE(text, before);
    }

    void lenB_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        // Three full-width characters and A make 2+2+2+1 = 7 bytes, and half-width katakana count
        // one byte each.
        QTest::newRow("three full-width and A") << QStringLiteral("日本語A") << 7;
        QTest::newRow("half-width katakana") << QStringLiteral("ｱｲｳ") << 3;
        QTest::newRow("empty") << "" << 0;
        // U+301C, the wave dash typed by input methods, still counts as one two-byte character.
        QTest::newRow("wave dash of input methods") << QStringLiteral("\u301C") << 2;
    }
    void lenB() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        // n starts at -1, so a call that returns true without writing n fails the compare.
        qint32 n = -1;
        QVERIFY(Fnc_AnsiLenB(text, n));
        QCOMPARE(n, bytes);
    }

    // A cut never keeps half of a two-byte character: left 1 of あA stops inside あ and gives empty,
    // while left 2 gives あ. A negative count, or a Mid start below 1, returns false and leaves the
    // output as it was. Mid's start counts from 1, so in the 3-byte あA a start of 4 is one past
    // the end and gives empty.
    void cuts_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("expected");
        const QString aA = QStringLiteral("あA");
        QTest::newRow("left inside the first char") << "L" << aA << 0 << 1 << true << "";
        QTest::newRow("left 2 whole char") << "L" << aA << 0 << 2 << true << QStringLiteral("あ");
        QTest::newRow("left 3 whole text") << "L" << aA << 0 << 3 << true << aA;
        QTest::newRow("left more than there") << "L" << aA << 0 << 30 << true << aA;
        QTest::newRow("left 0") << "L" << aA << 0 << 0 << true << "";
        QTest::newRow("left negative") << "L" << aA << 0 << -1 << false << "untouched";
        QTest::newRow("right 1") << "R" << aA << 0 << 1 << true << "A";
        QTest::newRow("right 3") << "R" << aA << 0 << 3 << true << aA;
        // "ア" is 0x83 0x41: a right cut of 2 bytes of "Aア" is the character; of "アA" it starts on
        // the trail byte 0x41, which reads back as "A".
        QTest::newRow("right starts on trail byte") << "R" << QStringLiteral("アA") << 0 << 2 << true << "AA";
        QTest::newRow("right negative") << "R" << aA << 0 << -2 << false << "untouched";
        QTest::newRow("mid one past the end") << "M" << aA << 4 << 1 << true << "";
        // アB is the bytes 0x83 0x41 0x42, so from byte 2 the two bytes 0x41 0x42 read as AB.
        QTest::newRow("mid from trail byte") << "M" << QStringLiteral("アB") << 2 << 2 << true << "AB";
        // Aあ from byte 1 for 2 bytes takes A and only the lead byte of あ, which is dropped.
        QTest::newRow("mid ends inside a char") << "M" << QStringLiteral("Aあ") << 1 << 2 << true << "A";
        QTest::newRow("mid count beyond") << "M" << QStringLiteral("ABC") << 2 << 10 << true << "BC";
        QTest::newRow("mid start 0") << "M" << aA << 0 << 1 << false << "untouched";
        QTest::newRow("mid negative count") << "M" << aA << 1 << -1 << false << "untouched";
        QTest::newRow("mid count 0") << "M" << aA << 1 << 0 << true << "";
        // Plain ASCII, control codes and DEL included, and the empty text.
        const QString ascii = QStringLiteral("A\\~\x7f") + QChar(u'\0') + QStringLiteral("\tZ");
        QTest::newRow("ascii left inside") << "L" << ascii << 0 << 3 << true << QStringLiteral("A\\~");
        QTest::newRow("ascii left keeps NUL") << "L" << ascii << 0 << 5 << true << ascii.left(5);
        QTest::newRow("ascii left beyond") << "L" << ascii << 0 << 99 << true << ascii;
        QTest::newRow("ascii left 0") << "L" << ascii << 0 << 0 << true << "";
        QTest::newRow("ascii right 2") << "R" << ascii << 0 << 2 << true << QStringLiteral("\tZ");
        QTest::newRow("ascii right beyond") << "R" << ascii << 0 << 99 << true << ascii;
        QTest::newRow("ascii mid") << "M" << ascii << 2 << 3 << true << QStringLiteral("\\~\x7f");
        QTest::newRow("ascii mid to the end") << "M" << ascii << 6 << 9 << true << QStringLiteral("\tZ");
        QTest::newRow("ascii mid past the end") << "M" << ascii << 8 << 1 << true << "";
        QTest::newRow("ascii mid at the last") << "M" << ascii << 7 << 1 << true << "Z";
        QTest::newRow("empty left") << "L" << QString() << 0 << 3 << true << "";
        QTest::newRow("empty right") << "R" << QString() << 0 << 3 << true << "";
        QTest::newRow("empty mid") << "M" << QString() << 1 << 3 << true << "";
        // é has no CP932 byte and comes back as ?, so it is replaced rather than kept.
        QTest::newRow("Latin-1 is no ASCII") << "L" << QStringLiteral("\u00e9B") << 0 << 9 << true << "?B";
        QTest::newRow("ascii left negative") << "L" << ascii << 0 << -1 << false << "untouched";
        QTest::newRow("ascii mid start 0") << "M" << ascii << 0 << 1 << false << "untouched";
    }
    void cuts() {
        QFETCH(QString, op);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, count);
        QFETCH(bool, result);
        QFETCH(QString, expected);
        // out starts as untouched, so the false rows prove a failed cut leaves it alone.
        QString out = QStringLiteral("untouched");
        bool ok = false;
        if (op == u"L")
            ok = Fnc_AnsiLeftB(text, count, out);
        else if (op == u"R")
            ok = Fnc_AnsiRightB(text, count, out);
        else
            ok = Fnc_AnsiMidB(text, start, count, out);
        QCOMPARE(ok, result);
        QCOMPARE(out, expected);
    }

    // Items count from 1 and split on the whole delimiter, which may be several characters. Item
    // 0, an item past the last, an empty delimiter or empty text all give empty text, and the call
    // still returns true. A trailing delimiter ends one more, empty item: 1|8|0|1|0| has six
    // items, the sixth empty.
    void delimitedItem_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("expected");
        QTest::newRow("item 2") << "1|8|0|1|0|"
                                << "|" << 2 << "8";
        QTest::newRow("item 1") << "1|8|0|1|0|"
                                << "|" << 1 << "1";
        QTest::newRow("item 6 after last bar") << "1|8|0|1|0|"
                                               << "|" << 6 << "";
        QTest::newRow("item 7") << "1|8|0|1|0|"
                                << "|" << 7 << "";
        QTest::newRow("item 0") << "1|8|0|1|0|"
                                << "|" << 0 << "";
        QTest::newRow("no trailing delimiter") << "12.5"
                                               << "." << 2 << "5";
        QTest::newRow("empty delimiter") << "a|b"
                                         << "" << 1 << "";
        QTest::newRow("empty text") << ""
                                    << "|" << 1 << "";
        QTest::newRow("long delimiter") << "a::b::c"
                                        << "::" << 3 << "c";
        QTest::newRow("empty middle") << "a||c"
                                      << "|" << 2 << "";
    }
    void delimitedItem() {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(int, item);
        QFETCH(QString, expected);
        // Seeded with x so that every row, the empty ones too, shows the output was written.
        QString out = QStringLiteral("x");
        QVERIFY(Fnc_GetDelimitedItem(text, delimiter, item, out));
        QCOMPARE(out, expected);
    }

    // key is the 16-bit KeyAscii, where a two-byte character arrives negative: 0x8250 - 65536 is
    // -32176. Mode 3 takes digits and the control keys 8, 9, 13 and 27. Mode 2 takes only
    // full-width characters. Mode 1 takes one-byte characters, half-width katakana included. Mode
    // 4 takes '.' and '-' but not '/', and mode 5 takes '/' and '-' but not '.'. Modes 9 and 0
    // take anything.
    void keyFilter_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        const int fullWidthOne = 0x8250 - 65536; // "１" as a 16-bit KeyAscii
        const int hiraganaA = 0x82A0 - 65536;    // "あ"
        QTest::newRow("3 letter") << 3 << int('a') << false;
        QTest::newRow("3 minus") << 3 << int('-') << false;
        QTest::newRow("3 full-width digit") << 3 << fullWidthOne << false;
        QTest::newRow("3 digit") << 3 << int('7') << true;
        QTest::newRow("3 enter") << 3 << 13 << true;
        QTest::newRow("3 backspace") << 3 << 8 << true;
        QTest::newRow("3 tab") << 3 << 9 << true;
        QTest::newRow("3 esc") << 3 << 27 << true;
        QTest::newRow("2 ascii letter") << 2 << int('A') << false;
        QTest::newRow("2 full-width") << 2 << hiraganaA << true;
        QTest::newRow("2 half-width katakana") << 2 << 0xB1 << false;
        QTest::newRow("1 ascii") << 1 << int('A') << true;
        QTest::newRow("1 half-width katakana") << 1 << 0xB1 << true;
        QTest::newRow("1 full-width") << 1 << hiraganaA << false;
        QTest::newRow("1 enter") << 1 << 13 << true;
        QTest::newRow("4 point") << 4 << int('.') << true;
        QTest::newRow("4 minus") << 4 << int('-') << true;
        QTest::newRow("4 slash") << 4 << int('/') << false;
        QTest::newRow("5 slash") << 5 << int('/') << true;
        QTest::newRow("5 minus") << 5 << int('-') << true;
        QTest::newRow("5 point") << 5 << int('.') << false;
        QTest::newRow("9 anything") << 9 << int('x') << true;
        QTest::newRow("0 anything") << 0 << hiraganaA << true;
    }
    // Japanese text written in UTF-8, whatever Shift-JIS makes of its bytes, and nothing else.
    void utf8Text_data() {
        // True needs valid UTF-8 holding Japanese text. Plain ASCII, Shift-JIS bytes, another
        // script, an overlong form, a mix with Shift-JIS and a sequence cut short at the end are
        // all false.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("kanji in UTF-8") << QStringLiteral(u"東京").toUtf8() << true;
        QTest::newRow("kanji and ASCII in UTF-8") << QStringLiteral(u"見本物産 A1,牛乳").toUtf8() << true;
        QTest::newRow("full-width digits in UTF-8") << QStringLiteral(u"１２").toUtf8() << true;
        QTest::newRow("ASCII alone") << QByteArray("100001,A1") << false;
        QTest::newRow("kanji in Shift-JIS") << QByteArray("\x93\x8C\x8B\x9E") << false;
        QTest::newRow("half-width kana in Shift-JIS") << QByteArray("\xC3\xDE") << false;
        QTest::newRow("another script's UTF-8") << QByteArray("\xE1\x80\x90l") << false;
        QTest::newRow("an overlong form") << QByteArray("\xE0\x81\xBF") << false;
        QTest::newRow("UTF-8 and Shift-JIS") << QStringLiteral(u"東京").toUtf8() + "\x93\x8C" << false;
        QTest::newRow("a sequence cut short") << QStringLiteral(u"東京").toUtf8().chopped(1) << false;
    }
    void utf8Text() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QCOMPARE(isUtf8Text(bytes.constData(), bytes.size()), utf8);
    }

    void keyFilter() {
        QFETCH(int, mode);
        QFETCH(int, key);
        QFETCH(bool, accepted);
        // The key is narrowed to qint16, so the negative two-byte codes arrive as the 16-bit value
        // itself.
        QCOMPARE(Fnc_KeyAsciiCheck(qint16(mode), qint16(key)), accepted);
    }
};

QTEST_GUILESS_MAIN(TestSjisText)
#include "test_sjis_text.moc"

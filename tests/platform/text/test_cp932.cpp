/*
 * Tests a CP932 text library through QtTest's data-driven slots: each name_data slot fills a table
 * of rows, and its partner slot fetches the columns and compares the library's result with them.
 * Small helpers turn hex literals and UTF-16 literals into QByteArray and QString, and turn a one-
 * or two-byte sequence into an integer code and back. This lets the exhaustive tests walk whole
 * lead-byte ranges code by code. Covered: encoding, decoding, validity, byte length, byte-wise
 * cuts of text and bytes, fixed-width fields, single-character codes, extension-row round trips,
 * repeated conversions, and use from several threads.
 */
#include "platform/text/cp932.h"
#include "support/test_support.h"

#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

using namespace platform::text;
using testsupport::errorOf;

namespace {

// Expected bytes in the tables are written as hex, so "8abf" becomes the two bytes 8A BF.
QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

// The explicit size keeps embedded NULs: std::u16string_view(u"A\0B", 3) yields a three-unit
// QString rather than stopping at the NUL.
QString u(std::u16string_view s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Packs one or two bytes into an int with the lead byte high: 8A BF gives 0x8ABF, a lone 41 gives
// 0x41. It expects at least one byte.
int code(const QByteArray& b) {
    return b.size() == 2 ? (uchar(b[0]) << 8 | uchar(b[1])) : uchar(b[0]);
}

// The inverse of code(): 0x8782 gives 87 82, while 0x41 gives one byte "A" and 0 gives one NUL
// byte.
QByteArray bytesOf(int c) {
    QByteArray b;
    if (c > 0xFF) {
        // Only values above 0xFF get a lead byte, so every single-byte value yields exactly one
        // byte.
        b.append(char(c >> 8));
    }
    b.append(char(c & 0xFF));
    return b;
}

// Trail bytes run from 0x40 to 0xFC with 0x7F left out. codes() uses this to skip integers whose
// low byte cannot end a double-byte character.
bool isTrailByte(int t) {
    return t >= 0x40 && t <= 0xFC && t != 0x7F;
}

// Every double-byte code of a range, in code order.
QList<int> codes(int from, int to) {
    // Walks every integer from `from` to `to` and keeps those with a trail low byte. For example,
    // codes(0x8740, 0x879C) keeps 0x8740..0x877E (63 codes) and 0x8780..0x879C (29 codes), 92 in
    // all. Ranges that cross a lead byte also pass over 0x..FD to 0x..3F, which the filter drops.
    QList<int> out;
    for (int c = from; c <= to; ++c) {
        if (isTrailByte(c & 0xFF)) {
            out.append(c);
        }
    }
    return out;
}

} // namespace

// QtTest runs each private slot as a test; a slot named X_data supplies the rows for slot X, and
// the others run once.
class TestCp932 : public QObject {
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void validity_data();
    void validity();
    void lenB_data();
    void lenB();
    void cuts_data();
    void cuts();
    void cutsOfBytes_data();
    void cutsOfBytes();
    void cutArgumentsOutOfRange();
    void fixedWidth_data();
    void fixedWidth();
    void characterCode_data();
    void characterCode();
    void characterOfCode_data();
    void characterOfCode();
    void necRow13RoundTrip();
    void ibmExtensionRoundTrip();
    void necSelectedIbmRowsDecodeAsIbmRows();
    void everySingleByteDecodesOnce();
    void longTextRoundTrip();
    void repeatedConversions();
    void convertersArePerThread();
};

// Several Unicode characters share one CP932 code: 301C and FF5E both give 8160, 2212 and FF0D
// give 817C, and 00A5 and 203E fold to 5C and 7E. These rows therefore run one way only;
// decode_data shows which character each shared code returns to.
void TestCp932::encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ascii") << QStringLiteral("AZaz09 !") << QByteArray("AZaz09 !");
    QTest::newRow("backslash is 5C") << QStringLiteral("\\") << hex("5c");
    QTest::newRow("tilde is 7E") << QStringLiteral("~") << hex("7e");
    QTest::newRow("numero") << u(u"№") << hex("8782");
    QTest::newRow("circled one") << u(u"①") << hex("8740");
    QTest::newRow("roman two") << u(u"Ⅱ") << hex("8755");
    QTest::newRow("small roman one is IBM row") << u(u"ⅰ") << hex("fa40");
    QTest::newRow("kabushiki is NEC row 13") << u(u"㈱") << hex("878a");
    QTest::newRow("approx equal is JIS row 2") << u(u"≒") << hex("81e0");
    QTest::newRow("because is JIS row 2") << u(u"∵") << hex("81e6");
    QTest::newRow("IBM kanji") << u(u"髙") << hex("fbfc");
    QTest::newRow("full-width tilde FF5E") << u(u"\uFF5E") << hex("8160");
    QTest::newRow("wave dash 301C") << u(u"\u301C") << hex("8160");
    QTest::newRow("minus sign 2212") << u(u"\u2212") << hex("817c");
    QTest::newRow("full-width hyphen-minus FF0D") << u(u"\uFF0D") << hex("817c");
    QTest::newRow("double vertical line 2016") << u(u"\u2016") << hex("8161");
    QTest::newRow("parallel to 2225") << u(u"\u2225") << hex("8161");
    QTest::newRow("cent 00A2") << u(u"\u00A2") << hex("8191");
    QTest::newRow("pound 00A3") << u(u"\u00A3") << hex("8192");
    QTest::newRow("not sign 00AC") << u(u"\u00AC") << hex("81ca");
    QTest::newRow("em dash 2014") << u(u"\u2014") << hex("815c");
    QTest::newRow("horizontal bar 2015") << u(u"\u2015") << hex("815c");
    QTest::newRow("half-width katakana") << u(u"ﾊﾟﾀｰﾝ") << hex("cadfc0b0dd");
    QTest::newRow("hiragana and kanji") << u(u"あ漢") << hex("82a08abf");
    QTest::newRow("ideographic space") << u(u"\u3000") << hex("8140");
    QTest::newRow("user-defined area") << u(u"\uE000\uE757") << hex("f040f9fc");
    // The surrogate pair of the emoji is two UTF-16 units but becomes a single 3F, giving 41 3F 42
    // rather than four bytes.
    QTest::newRow("emoji is one ?") << u(u"A\U0001F600B") << hex("413f42");
    QTest::newRow("yen sign 00A5 is 5C") << u(u"\u00A5") << hex("5c");
    QTest::newRow("overline 203E is 7E") << u(u"\u203E") << hex("7e");
    // 金 gives 8B E0, the yen sign gives 5C, the digits and comma stay ASCII, and the overline
    // gives 7E: nine bytes in all.
    QTest::newRow("yen amount among kanji") << u(u"金\u00A51,000\u203E") << hex("8be05c312c3030307e");
    QTest::newRow("full-width yen FFE5 stays 818F") << u(u"\uFFE5") << hex("818f");
    QTest::newRow("hangul has no form") << u(u"한") << hex("3f");
    // An unpaired surrogate, at the end or in the middle, becomes one '?', and the characters
    // around it are kept.
    QTest::newRow("lone high surrogate at end") << u(u"A\xD800") << hex("413f");
    QTest::newRow("lone low surrogate") << u(u"A\xDC00"
                                             u"B")
                                        << hex("413f42");
    QTest::newRow("NUL kept") << u(std::u16string_view(u"A\0B", 3)) << hex("410042");
    QTest::newRow("control codes stay ASCII") << u(u"\x1A\x1C\x7F\x09") << hex("1a1c7f09");
    // Long texts: a short name, then ASCII up to a record field's width.
    QTest::newRow("long: name padded with blanks")
        << u(u"ＭＳ 明朝") + QString(246, u' ') << hex("826c82722096be92a9") + QByteArray(246, ' ');
    QTest::newRow("long: name padded with NULs")
        << u(u"名") + QString(200, QChar(0)) << hex("96bc") + QByteArray(200, '\0');
    QTest::newRow("long: twin and control codes before blanks")
        << u(u"\u301C\x1A\x1C\x7F\u00A5") + QString(150, u' ') << hex("81601a1c7f5c") + QByteArray(150, ' ');
    QTest::newRow("long: lone high surrogate before ASCII")
        << u(u"漢\xD800") + QString(200, u'A') << hex("8abf3f") + QByteArray(200, 'A');
    QTest::newRow("long: high and low surrogate before ASCII")
        << u(u"漢\U0001F600") + QString(200, u'A') << hex("8abf3f") + QByteArray(200, 'A');
    // 130 hiragana make 260 bytes of 82 A0 before the 10 blanks.
    QTest::newRow("long: non-ASCII beyond 128 units")
        << QString(130, u'あ') + QString(10, u' ')
        << QByteArray::fromHex(QByteArray("82a0").repeated(130)) + QByteArray(10, ' ');
    QTest::newRow("long: ASCII, then kanji at the end")
        << QString(200, u'A') + u(u"漢") << QByteArray(200, 'A') + hex("8abf");
}

void TestCp932::encode() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // Comparing the spaced hex forms makes a failure print the differing bytes one by one.
    QCOMPARE(toCp932(text).toHex(' '), bytes.toHex(' '));
}

// Each shared code decodes to one chosen character (8160 to FF5E, 817C to FF0D), and 5C and 7E
// decode to backslash and tilde. Every invalid sequence decodes to '?'.
void TestCp932::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("5C is backslash, not yen") << hex("5c") << u(u"\\");
    QTest::newRow("7E is tilde, not overline") << hex("7e") << u(u"~");
    QTest::newRow("numero") << hex("8782") << u(u"№");
    QTest::newRow("8160 is full-width tilde") << hex("8160") << u(u"\uFF5E");
    QTest::newRow("817C is full-width hyphen-minus") << hex("817c") << u(u"\uFF0D");
    QTest::newRow("half-width katakana") << hex("cadfc0b0dd") << u(u"ﾊﾟﾀｰﾝ");
    QTest::newRow("user-defined area") << hex("f040") << u(u"\uE000");
    QTest::newRow("control codes stay ASCII") << hex("1a1c7f00") << u(std::u16string_view(u"\x1A\x1C\x7F\0", 4));
    QTest::newRow("lone lead byte at end") << hex("4182") << u(u"A?");
    // 20 is not a trail byte, so the lead 82 alone becomes '?' and the 20 is then read on its own
    // as a blank, giving "? A".
    QTest::newRow("lead byte before a non-trail byte") << hex("822041") << u(u"? A");
    QTest::newRow("unassigned double-byte code") << hex("8540") << u(u"?");
    QTest::newRow("unassigned single bytes") << hex("80a0fdfeff") << u(u"?????");
    // ED40 and FA5C decode to the same kanji, which necSelectedIbmRowsDecodeAsIbmRows checks
    // across the whole range.
    QTest::newRow("NEC-selected IBM kanji") << hex("ed40") << u(u"\u7E8A");
    QTest::newRow("IBM kanji") << hex("fa5c") << u(u"\u7E8A");
    // Long texts: a short name, then ASCII up to a record field's width.
    QTest::newRow("long: name padded with blanks")
        << hex("826c82722096be92a9") + QByteArray(246, ' ') << u(u"ＭＳ 明朝") + QString(246, u' ');
    QTest::newRow("long: name padded with NULs")
        << hex("96bc") + QByteArray(200, '\0') << u(u"名") + QString(200, QChar(0));
    // 57 is 'W' in ASCII, but after the lead 82 it is a trail byte, so 82 57 is one character "８";
    // the 200 W bytes that follow are read one by one.
    QTest::newRow("long: trail byte in the ASCII range")
        << hex("8257") + QByteArray(200, 'W') << u(u"８") + QString(200, u'W');
    QTest::newRow("long: lead byte before a non-trail byte")
        << hex("8abf8220") + QByteArray(200, ' ') << u(u"漢? ") + QString(200, u' ');
    QTest::newRow("long: lone lead byte at the end")
        << QByteArray(200, 'A') + hex("82") << QString(200, u'A') + u(u"?");
    QTest::newRow("long: control codes behind kanji")
        << hex("8abf1a1c7f") + QByteArray(150, ' ') << u(u"漢\x1A\x1C\x7F") + QString(150, u' ');
    QTest::newRow("long: control codes before kanji")
        << hex("1a1c7f8abf") + QByteArray(150, ' ') << u(u"\x1A\x1C\x7F漢") + QString(150, u' ');
    QTest::newRow("long: non-ASCII beyond 128 bytes")
        << QByteArray::fromHex(QByteArray("82a0").repeated(70)) + QByteArray(10, ' ')
        << QString(70, u'あ') + QString(10, u' ');
}

void TestCp932::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(fromCp932(bytes), text);
    // The pointer-and-length overload must agree with the QByteArray overload on every row.
    QCOMPARE(fromCp932(bytes.constData(), bytes.size()), text);
}

// Text is CP932 throughout exactly when decoding it gives no "?" of its own: every sequence the decoder would
// replace makes it invalid, and nothing else does.
void TestCp932::validity_data() {
    // Each row is checked by both isValidCp932 overloads and against the '?' count of the decoded
    // text.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    QTest::newRow("empty") << QByteArray() << true;
    // The explicit length of 9 keeps the NUL byte and everything after it inside the data.
    QTest::newRow("ASCII and controls") << QByteArray("a,b\x00\x1a\x7f\"x\"", 9) << true;
    QTest::newRow("kanji and kana") << toCp932(u(u"伝票ﾊﾟﾀｰﾝ№")) << true;
    QTest::newRow("user-defined area") << hex("f040") << true;
    QTest::newRow("IBM kanji") << hex("fa5c") << true;
    // A '?' byte in the input is valid CP932; validity must not be judged by the '?' in the output
    // alone.
    QTest::newRow("a question mark of its own") << QByteArray("?") << true;
    QTest::newRow("lone lead byte at end") << hex("4182") << false;
    QTest::newRow("lead byte before a non-trail byte") << hex("822041") << false;
    QTest::newRow("unassigned double-byte code") << hex("8540") << false;
    QTest::newRow("80") << hex("4180") << false;
    QTest::newRow("A0") << hex("a0") << false;
    QTest::newRow("FF") << hex("41ff42") << false;
    QTest::newRow("UTF-8 of りんご") << u(u"りんご").toUtf8() << false;
    // Lines of fields: each field is read on its own, and a field read before is known again.
    const QByteArray kanji = toCp932(u(u"伝票"));
    QTest::newRow("fields") << kanji + "," + toCp932(u(u"ﾊﾟﾀｰﾝ")) + ",12," + kanji << true;
    QTest::newRow("the same fields again") << kanji + "," + toCp932(u(u"ﾊﾟﾀｰﾝ")) + ",12," + kanji << true;
    QTest::newRow("lead byte before a comma") << hex("41822c41") << false;
    QTest::newRow("lead byte ending a field, a character after it") << kanji + "," + hex("41822c82a0") << false;
    QTest::newRow("a known field, then an unassigned one") << kanji + "," + hex("85408540") << false;
    QTest::newRow("an unassigned field in the last place") << kanji + ",1,2," + hex("8540") << false;
    // A field equal to an earlier valid one, but with an extra 80 byte, must still be rejected.
    QTest::newRow("a known field with a byte more") << kanji + "," + kanji + hex("80") << false;
    QTest::newRow("commas around a field") << "," + kanji + "," << true;
    QTest::newRow("a long field") << "a," + kanji.repeated(100) + ",b" << true;
    QTest::newRow("a long field with a lone lead byte") << "a," + kanji.repeated(100) + hex("82") + ",b" << false;
    // 5000 ASCII bytes and 2000 four-byte kanji pairs put the invalid 80 at byte 13001, after
    // 13000 valid bytes.
    QTest::newRow("after a long valid run")
        << QByteArray(5000, 'a') + toCp932(u(u"伝票")).repeated(2000) + hex("80") << false;
}

void TestCp932::validity() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(isValidCp932(bytes), valid);
    QCOMPARE(isValidCp932(bytes.constData(), bytes.size()), valid);
    // The decoder replaces exactly what is invalid.
    QCOMPARE(fromCp932(bytes).count(u'?') != bytes.count('?'), !valid);
}

void TestCp932::lenB_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");

    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("three full-width and A") << u(u"漢字かA") << 7;
    QTest::newRow("half-width katakana") << u(u"ﾊﾟﾀｰﾝ") << 5;
    QTest::newRow("emoji counts as ?") << u(u"\U0001F600") << 1;
    QTest::newRow("wave dash is full-width") << u(u"\u301C") << 2;
    QTest::newRow("yen sign is one byte") << u(u"\u00A5100") << 4;
    QTest::newRow("blanks") << QStringLiteral("   ") << 3;
}

void TestCp932::lenB() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(platform::text::lenB(text), bytes);
}

// Start is 1-based in bytes of the CP932 form. In 漢字A = 8A BF 8E 9A 41, mid from 2 for 3 takes BF
// 8E 9A: BF alone is the half-width ｿ, and 8E 9A is 字.
void TestCp932::cuts_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count"); // -1: mid to the end
    QTest::addColumn<QString>("expected");

    const QString kanjiA = u(u"漢A");     // 8A BF 41
    const QString kanjiJiA = u(u"漢字A"); // 8A BF 8E 9A 41
    QTest::newRow("left 0") << "left" << kanjiA << 0 << 0 << QString();
    // One byte of 漢A is only the lead 8A, which is dropped rather than turned into '?'.
    QTest::newRow("left 1 drops the lead byte") << "left" << kanjiA << 0 << 1 << QString();
    QTest::newRow("left 2 whole character") << "left" << kanjiA << 0 << 2 << u(u"漢");
    QTest::newRow("left 3 whole text") << "left" << kanjiA << 0 << 3 << kanjiA;
    QTest::newRow("left past the end") << "left" << kanjiA << 0 << 50 << kanjiA;
    QTest::newRow("left of half-width katakana") << "left" << u(u"ﾊﾟﾀｰﾝ") << 0 << 2 << u(u"ﾊﾟ");
    QTest::newRow("left gives the CP932 twin") << "left" << u(u"\u301CA") << 0 << 2 << u(u"\uFF5E");
    QTest::newRow("left keeps a yen sign as backslash") << "left" << u(u"\u00A5100") << 0 << 2 << u(u"\\1");
    QTest::newRow("left counts an emoji as one byte") << "left" << u(u"\U0001F600A") << 0 << 1 << u(u"?");
    // The last byte of 漢 is BF, which read alone is the single-byte katakana ｿ.
    QTest::newRow("right 1 of full-width") << "right" << u(u"A漢") << 0 << 1 << u(u"ｿ");
    // The full-width tilde encodes as 81 60, and its trail 60 alone is ASCII '`'.
    QTest::newRow("right 1: trail 0x60 is a grave accent") << "right" << u(u"～") << 0 << 1 << u(u"`");
    QTest::newRow("right 2 of kanji A") << "right" << kanjiA << 0 << 2 << u(u"ｿA");
    QTest::newRow("right whole") << "right" << kanjiA << 0 << 3 << kanjiA;
    QTest::newRow("right past the start") << "right" << kanjiA << 0 << 9 << kanjiA;
    QTest::newRow("right 0") << "right" << kanjiA << 0 << 0 << QString();
    // Eleven characters, of which the last seven are three blanks and "12.5".
    QTest::newRow("right pads with blanks") << "right" << QStringLiteral("       12.5") << 0 << 7 << "   12.5";
    // 0x81 is the trail byte of "メ" (83 81) and also a lead byte.
    QTest::newRow("right: lone trail in lead range is ?") << "right" << u(u"メ") << 0 << 1 << u(u"?");
    // Right 2 of メA is 81 41, which pairs up as the code 8141, decoding to "、".
    QTest::newRow("right: trail in lead range pairs with next byte") << "right" << u(u"メA") << 0 << 2 << u(u"、");
    QTest::newRow("mid starts on a trail byte") << "mid" << kanjiJiA << 2 << 3 << u(u"ｿ字");
    // Bytes 2 and 3 are BF 8E: BF gives ｿ, and 8E, the lead of 字 cut off at the end, is dropped.
    QTest::newRow("mid starts on trail, ends on lead") << "mid" << kanjiJiA << 2 << 2 << u(u"ｿ");
    QTest::newRow("mid whole characters") << "mid" << kanjiJiA << 3 << 2 << u(u"字");
    QTest::newRow("mid to the end") << "mid" << kanjiJiA << 3 << -1 << u(u"字A");
    // From byte 5 only 41 is left, so a count past the end gives "A".
    QTest::newRow("mid count past the end") << "mid" << kanjiJiA << 5 << 10 << "A";
    // "漢字A" is 5 bytes, so a start of 6 lies just past the end and yields empty text, not an
    // error.
    QTest::newRow("mid one past the end") << "mid" << kanjiJiA << 6 << 1 << QString();
    QTest::newRow("mid one past the end, to end") << "mid" << kanjiJiA << 6 << -1 << QString();
    QTest::newRow("mid far past the end") << "mid" << kanjiJiA << 1000 << 5 << QString();
    QTest::newRow("mid count 0") << "mid" << kanjiJiA << 1 << 0 << QString();
    QTest::newRow("mid of ascii") << "mid" << QStringLiteral("ABCDEF") << 2 << 3 << "BCD";
}

void TestCp932::cuts() {
    QFETCH(QString, op);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QString, expected);

    QString got;
    QByteArray viaBytes;
    // Each row is checked twice: the QString function on the text, and the byte function on its
    // CP932 form, decoded afterwards. Both routes must give the same text.
    const QByteArray bytes = toCp932(text);
    if (op == "left") {
        got = leftB(text, count);
        viaBytes = leftBytes(bytes, count);
    } else if (op == "right") {
        got = rightB(text, count);
        viaBytes = rightBytes(bytes, count);
    } else if (count < 0) {
        got = midB(text, start);
        viaBytes = midBytes(bytes, start);
    } else {
        got = midB(text, start, count);
        viaBytes = midBytes(bytes, start, count);
    }
    QCOMPARE(got, expected);
    QCOMPARE(fromCp932(viaBytes), expected);
}

// Byte results are compared as they are, without decoding, so it shows which cut bytes are kept
// and which are dropped.
void TestCp932::cutsOfBytes_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("expected");

    // 8A BF 8E 9A 41 is "漢字A".
    QTest::newRow("left drops a cut lead byte") << "left" << hex("8abf8e9a41") << 0 << 3 << hex("8abf");
    // The lone lead 82 is kept here because the data itself ends there; only leads cut off by the
    // count are dropped.
    QTest::newRow("left keeps a lead byte that ends the data") << "left" << hex("4182") << 0 << 2 << hex("4182");
    QTest::newRow("mid keeps a trail byte at the start") << "mid" << hex("8abf8e9a41") << 2 << 3 << hex("bf8e9a");
    QTest::newRow("mid drops a cut lead byte at the end") << "mid" << hex("8abf8e9a41") << 2 << 2 << hex("bf");
    QTest::newRow("right keeps a trail byte") << "right" << hex("8abf41") << 0 << 2 << hex("bf41");
    // Read from the start, 81 81 81 41 41 pairs as 81 81 | 81 41 | 41. Left 3 therefore ends on
    // the lead of the second pair and drops it, giving 81 81.
    QTest::newRow("boundaries walk from the first byte") << "left" << hex("8181814141") << 0 << 3 << hex("8181");
}

void TestCp932::cutsOfBytes() {
    QFETCH(QString, op);
    QFETCH(QByteArray, bytes);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QByteArray, expected);
    QByteArray got;
    if (op == "left") {
        got = leftBytes(bytes, count);
    } else if (op == "right") {
        got = rightBytes(bytes, count);
    } else {
        got = midBytes(bytes, start, count);
    }
    QCOMPARE(got.toHex(' '), expected.toHex(' '));
}

void TestCp932::cutArgumentsOutOfRange() {
    const QString t = QStringLiteral("ABC");
    // errorOf runs the lambda and returns the error number it raised. Negative counts and widths
    // and a start of 0 all give 5.
    QCOMPARE(errorOf([&] { leftB(t, -1); }), 5);
    QCOMPARE(errorOf([&] { rightB(t, -1); }), 5);
    QCOMPARE(errorOf([&] { midB(t, 0); }), 5);
    QCOMPARE(errorOf([&] { midB(t, 0, 1); }), 5);
    QCOMPARE(errorOf([&] { midB(t, 1, -1); }), 5);
    QCOMPARE(errorOf([&] { toFixedCp932(t, -1); }), 5);
    char area[4] = {};
    QCOMPARE(errorOf([&] { writeFixedCp932(t, -1, area); }), 5);
    // A count of 0, and a start one past the end of "ABC" with count 0, are accepted and raise
    // nothing.
    QCOMPARE(errorOf([&] { leftB(t, 0); }), 0);
    QCOMPARE(errorOf([&] { midB(t, 4, 0); }), 0);
}

// The result is always exactly `width` bytes. Longer text is cut, a double-byte character that
// does not fit whole becomes a blank 20, and shorter text is padded with 20.
void TestCp932::fixedWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty padded") << QString() << 3 << hex("202020");
    QTest::newRow("exact") << QStringLiteral("ABC") << 3 << QByteArray("ABC");
    QTest::newRow("too long cut") << QStringLiteral("ABCD") << 3 << QByteArray("ABC");
    QTest::newRow("full-width fits") << u(u"漢A") << 2 << hex("8abf");
    // Only the lead byte of 漢 would fit in one byte, so the single byte becomes a blank.
    QTest::newRow("half a character becomes blank") << u(u"漢A") << 1 << hex("20");
    QTest::newRow("half a character at the end") << u(u"A漢") << 2 << hex("4120");
    QTest::newRow("padded after full-width") << u(u"漢") << 5 << hex("8abf202020");
    QTest::newRow("width 0") << QStringLiteral("ABC") << 0 << QByteArray();
    QTest::newRow("empty, not null") << QStringLiteral("") << 2 << hex("2020");
    QTest::newRow("control codes and DEL") << QString(QChar(u'\0')) + QChar(0x1f) + QChar(0x7f) << 4 << hex("001f7f20");
    QTest::newRow("backslash and tilde") << QStringLiteral("\\~") << 2 << hex("5c7e");
    // é has no CP932 form and becomes 3F.
    QTest::newRow("Latin-1 letter is no ASCII") << u(u"\u00e9A") << 2 << hex("3f41");
    QTest::newRow("half-width katakana") << u(u"\uff71A") << 3 << hex("b14120");
    // A record's name field read back (the name, then blanks to its width) and written again, into a field as
    // wide, a narrower one cutting the name, and one cutting it in half a character.
    const QString readName = u(u"ＭＳ 明朝") + QString(246, u' ');
    QTest::newRow("long: name field again") << readName << 255 << hex("826c82722096be92a9") + QByteArray(246, ' ');
    QTest::newRow("long: name field cut") << readName << 4 << hex("826c8272");
    // The first five bytes 82 6C 82 72 20 fit, the fifth being the name's own blank; the sixth
    // would be the lead 96 of 明, so it becomes a second blank.
    QTest::newRow("long: name field cut in a character") << readName << 6 << hex("826c82722020");
    // The 255 bytes of the field are followed by 45 more blanks, so 246 + 45 = 291 blanks.
    QTest::newRow("long: name field into a longer one")
        << readName << 300 << hex("826c82722096be92a9") + QByteArray(291, ' ');
}

void TestCp932::fixedWidth() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toFixedCp932(text, width).toHex(' '), bytes.toHex(' '));
    // Written into a record area: the same bytes, and the bytes around the piece untouched.
    QByteArray area(width + 2, '#');
    writeFixedCp932(text, width, area.data() + 1);
    QCOMPARE(area.mid(1, width).toHex(' '), bytes.toHex(' '));
    QCOMPARE(area.front(), '#');
    QCOMPARE(area.back(), '#');
}

// Codes are integers with the lead byte high, and 63 ('?') stands for a character with no CP932
// form.
void TestCp932::characterCode_data() {
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<int>("code");

    QTest::newRow("A") << uint('A') << 65;
    QTest::newRow("backslash") << uint('\\') << 0x5C;
    QTest::newRow("half-width a") << uint(0xFF71) << 0xB1;
    QTest::newRow("hiragana a") << uint(0x3042) << 0x82A0;
    QTest::newRow("ideographic space") << uint(0x3000) << 0x8140;
    QTest::newRow("numero") << uint(0x2116) << 0x8782;
    QTest::newRow("wave dash maps to its twin") << uint(0x301C) << 0x8160;
    QTest::newRow("yen key gives 5C") << uint(0x00A5) << 0x5C;
    QTest::newRow("overline key gives 7E") << uint(0x203E) << 0x7E;
    QTest::newRow("IBM kanji") << uint(0x9AD9) << 0xFBFC;
    QTest::newRow("no form gives ?") << uint(0xAC00) << 63;
    QTest::newRow("emoji gives ?") << uint(0x1F600) << 63;
}

void TestCp932::characterCode() {
    QFETCH(uint, codePoint);
    QFETCH(int, code);
    QCOMPARE(cp932Code(char32_t(codePoint)), code);
    // QChar holds a single UTF-16 unit, so only code points up to FFFF can be checked through the
    // QChar overload; the emoji goes through char32_t alone.
    if (codePoint <= 0xFFFF) {
        QCOMPARE(cp932Code(QChar(char16_t(codePoint))), code);
    }
}

// Codes from -32768 to 65535 are accepted. A negative code is taken as its 16-bit pattern, so
// 0x82A0 - 65536 = -32096 means 82A0 and gives あ. Codes just beyond either end give error 5.
void TestCp932::characterOfCode_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error");

    QTest::newRow("A") << 65 << "A" << 0;
    QTest::newRow("NUL") << 0 << QString(QChar(0)) << 0;
    QTest::newRow("half-width a") << 0xB1 << u(u"ｱ") << 0;
    QTest::newRow("hiragana a") << 0x82A0 << u(u"あ") << 0;
    QTest::newRow("hiragana a as negative key code") << 0x82A0 - 65536 << u(u"あ") << 0;
    // -32768 is the pattern 8000, which has no character, so it gives '?'.
    QTest::newRow("lowest negative key code") << -32768 << u(u"?") << 0;
    QTest::newRow("lone lead byte") << 0x82 << u(u"?") << 0;
    QTest::newRow("unassigned") << 0x8540 << u(u"?") << 0;
    QTest::newRow("lead with a non-trail byte") << 0x8220 << u(u"?") << 0;
    QTest::newRow("too large") << 65536 << QString() << 5;
    QTest::newRow("too small") << -32769 << QString() << 5;
}

void TestCp932::characterOfCode() {
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, error);
    QString got;
    // In the error rows the assignment does not take place, so `got` stays the empty QString that
    // the text column expects.
    QCOMPARE(errorOf([&] { got = fromCp932Code(code); }), error);
    QCOMPARE(got, text);
}

// All 92 codes of 8740..879C are decoded; the nine listed codes must give '?', and the remaining
// 83 must round-trip.
void TestCp932::necRow13RoundTrip() {
    // Codes of the row that decode to characters whose CP932 form is in JIS row 2.
    const QHash<int, int> twins = {{0x8790, 0x81E0}, {0x8791, 0x81DF}, {0x8792, 0x81E7},
                                   {0x8795, 0x81E3}, {0x8796, 0x81DB}, {0x8797, 0x81DA},
                                   {0x879A, 0x81E6}, {0x879B, 0x81BF}, {0x879C, 0x81BE}};
    const QSet<int> undefined = {0x875E, 0x8776, 0x8777, 0x8778, 0x8779, 0x877A, 0x877B, 0x877C, 0x877D};
    int defined = 0;
    for (int c : codes(0x8740, 0x879C)) {
        const QString s = fromCp932(bytesOf(c));
        QCOMPARE(s.size(), 1);
        if (undefined.contains(c)) {
            QCOMPARE(s, QStringLiteral("?"));
            continue;
        }
        ++defined;
        QVERIFY2(s != QStringLiteral("?"), qPrintable(QString::number(c, 16)));
        // twins.value(c, c) falls back to c itself. Most codes re-encode to the same code; for
        // example 8790 decodes to a character that re-encodes as 81E0.
        QCOMPARE(code(toCp932(s)), twins.value(c, c));
    }
    QCOMPARE(defined, 83);
}

// Every one of the 388 codes in FA40..FC4B must decode to a single character other than '?', and
// the next code FC4C must not decode.
void TestCp932::ibmExtensionRoundTrip() {
    // Codes of the IBM rows whose characters CP932 encodes in an earlier row.
    QHash<int, int> twins = {{0xFA54, 0x81CA}, {0xFA58, 0x878A}, {0xFA59, 0x8782}, {0xFA5A, 0x8784}, {0xFA5B, 0x81E6}};
    for (int i = 0; i < 10; ++i) {
        // For example, FA4A re-encodes as 8754 and FA53 as 875D.
        twins.insert(0xFA4A + i, 0x8754 + i); // Roman numerals I..X
    }
    const QList<int> all = codes(0xFA40, 0xFC4B);
    QCOMPARE(all.size(), 388);
    for (int c : all) {
        const QString s = fromCp932(bytesOf(c));
        QCOMPARE(s.size(), 1);
        QVERIFY2(s != QStringLiteral("?"), qPrintable(QString::number(c, 16)));
        QCOMPARE(code(toCp932(s)), twins.value(c, c));
    }
    QCOMPARE(fromCp932(hex("fc4c")), QStringLiteral("?"));
}

void TestCp932::necSelectedIbmRowsDecodeAsIbmRows() {
    // The NEC-selected rows hold the IBM kanji (FA5C..FC4B) in the same order, then two gaps, the small
    // Roman numerals (FA40..FA49), not sign, broken bar and the two full-width quotes. Decoding gives the
    // same characters as the IBM rows, so encoding them again gives the IBM (or earlier) codes.
    const QList<int> selected = codes(0xED40, 0xEEFC);
    // FA5C..FC4B counts 160 codes under FA, 188 under FB and 12 under FC, which gives 360.
    const QList<int> ibmKanji = codes(0xFA5C, 0xFC4B);
    QCOMPARE(ibmKanji.size(), 360);
    QList<int> expected = ibmKanji;
    // -1 marks a code that must decode to '?'; the list then totals 360 + 2 + 10 + 4 = 376, the
    // 188 × 2 codes of ED40..EEFC.
    expected << -1 << -1; // EEED, EEEE undefined
    for (int i = 0; i < 10; ++i) {
        expected << 0xFA40 + i;
    }
    expected << 0x81CA << 0xFA55 << 0xFA56 << 0xFA57;
    QCOMPARE(selected.size(), expected.size());
    for (qsizetype i = 0; i < selected.size(); ++i) {
        const QString s = fromCp932(bytesOf(selected[i]));
        QCOMPARE(s.size(), 1);
        if (expected[i] < 0) {
            QCOMPARE(s, QStringLiteral("?"));
            continue;
        }
        QCOMPARE(code(toCp932(s)), expected[i]);
        // Decoded characters are compared directly only against IBM codes. The not-sign entry 81CA
        // is checked through re-encoding alone.
        if (expected[i] >= 0xFA00) {
            QCOMPARE(s, fromCp932(bytesOf(expected[i])));
        }
    }
}

void TestCp932::everySingleByteDecodesOnce() {
    // Every byte value alone must decode to exactly one character. Bytes below 80 decode to
    // themselves, A1..DF decode to FF61..FF9F (A1 to FF61, DF to FF9F), and every other byte alone
    // decodes to '?'.
    for (int b = 0; b < 0x100; ++b) {
        const QString s = fromCp932(bytesOf(b));
        QCOMPARE(s.size(), 1);
        if (b < 0x80) {
            QCOMPARE(s.at(0).unicode(), char16_t(b));
            QCOMPARE(toCp932(s), bytesOf(b));
            // Plain ASCII text takes a shorter road than text with a double-byte character: both agree.
            const QString mixed = u(u"\u3042") + s;
            QCOMPARE(toCp932(mixed), hex("82a0") + bytesOf(b));
            QCOMPARE(fromCp932(hex("82a0") + bytesOf(b)), mixed);
            // あ takes two bytes and the ASCII byte one, so the mixed text counts 3.
            QCOMPARE(platform::text::lenB(mixed), 3);
            QCOMPARE(platform::text::lenB(s), 1);
        } else if (b >= 0xA1 && b <= 0xDF) {
            QCOMPARE(s.at(0).unicode(), char16_t(0xFF61 + b - 0xA1));
            QCOMPARE(toCp932(s), bytesOf(b));
        } else {
            QCOMPARE(s, QStringLiteral("?"));
        }
    }
}

// Short texts converted again and again, more of them than are kept, in changing order: each conversion
// gives its own bytes and text, also for the look-alike characters that share their bytes and for a control
// byte among double-byte characters.
void TestCp932::repeatedConversions() {
    // textOf(n) is n % 7 + 1 copies of 漢 followed by the decimal n. For example, n = 10 gives four
    // 漢 and "10", which is 8A BF four times then "10".
    const auto textOf = [](int n) { return QString(n % 7 + 1, QChar(0x6F22)) + QString::number(n); };
    const auto bytesOfText = [](int n) { return hex("8abf").repeated(n % 7 + 1) + QByteArray::number(n); };
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 500; ++i) {
            // Passes 0 and 2 take n = 37i mod 500; since 37 and 500 share no factor, each n from 0
            // to 499 occurs once per pass in scattered order. Pass 1 counts down from 499.
            const int n = pass == 1 ? 499 - i : (i * 37) % 500;
            QCOMPARE(toCp932(textOf(n)).toHex(), bytesOfText(n).toHex());
            QCOMPARE(fromCp932(bytesOfText(n)), textOf(n));
            QCOMPARE(platform::text::lenB(textOf(n)), int(bytesOfText(n).size()));
        }
        // Between passes, both look-alike characters must still give 8160 and decode to FF5E, and
        // control bytes after a kanji must come back as themselves.
        QCOMPARE(toCp932(u(u"\u301C\u6F22")).toHex(), QByteArray("81608abf"));
        QCOMPARE(toCp932(u(u"\uFF5E\u6F22")).toHex(), QByteArray("81608abf"));
        QCOMPARE(fromCp932(hex("81608abf")), u(u"\uFF5E\u6F22"));
        QCOMPARE(fromCp932(hex("8abf7f")), u(u"\u6F22") + QChar(0x7f));
        QCOMPARE(fromCp932(hex("8abf1c")), u(u"\u6F22") + QChar(0x1c));
        QCOMPARE(toCp932(u(u"\u6F22") + QChar(0x7f)).toHex(), QByteArray("8abf7f"));
    }
}

void TestCp932::longTextRoundTrip() {
    // Every character of JIS rows 1..84 that decodes, many times over.
    QByteArray bytes;
    // Every code with a lead byte from 81 to 9F is appended, assigned or not. Unassigned ones
    // decode to '?', which then round-trips as a plain 3F.
    for (int lead = 0x81; lead <= 0x9F; ++lead) {
        for (int c : codes(lead << 8 | 0x40, lead << 8 | 0xFC)) {
            bytes.append(bytesOf(c));
        }
    }
    const QString once = fromCp932(bytes);
    QString text;
    for (int i = 0; i < 50; ++i) {
        // Each copy is followed by ASCII, a backslash and a half-width katakana, so single-byte
        // and double-byte characters alternate 50 times.
        text += once + QStringLiteral("AB\\ｱ");
    }
    const QByteArray encoded = toCp932(text);
    QCOMPARE(fromCp932(encoded), text);
    // lenB must agree with the real encoded size of the whole text, not only with short samples.
    QCOMPARE(platform::text::lenB(text), int(encoded.size()));
}

void TestCp932::convertersArePerThread() {
    const QString text = u(u"伝票～ﾊﾟﾀｰﾝ№①ABC\u301C");
    const QByteArray expected = toCp932(text);
    // Failures are counted in an atomic and checked only after join, since QCOMPARE must not run
    // inside the worker threads.
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                const QByteArray b = toCp932(text);
                // Decoding differs from the input only in the last character: the trailing 301C
                // comes back as its twin FF5E.
                if (b != expected || fromCp932(b) != u(u"伝票～ﾊﾟﾀｰﾝ№①ABC～")) {
                    ++failures;
                }
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    QCOMPARE(failures.load(), 0);
}

// Supplies main() with a QCoreApplication and no GUI. The moc include that follows is needed
// because a class with Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCp932)
#include "test_cp932.moc"

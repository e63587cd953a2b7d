/*
 * Table-driven Qt tests for string helpers that take 1-based positions and count UTF-16 code
 * units, so a full-width character counts as one unit and a character outside the BMP as two. Each
 * _data slot fills rows of input, expected result and error code. The matching slot fetches them,
 * runs the call inside errorOf and compares the result only when the row expects no error.
 * Positions below 1 and negative counts are expected to report 5. Positions or counts past the end
 * are expected to clip or find nothing without an error.
 */
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"
#include "support/test_support.h"

#include <QTest>
#include <functional>
#include <limits>

using namespace platform::vb;

using testsupport::errorOf;

// The len column's value for Mid without a length.
constexpr int ToEnd = std::numeric_limits<int>::min();

class TestVbStrings : public QObject {
    Q_OBJECT

private slots:
    void leftRight_data();
    void leftRight();
    void mid_data();
    void mid();
    void inStr_data();
    void inStr();
    void trim_data();
    void trim();
    void caseMapping_data();
    void caseMapping();
    void spaceStringLen();
    void replace_data();
    void replace();
};

void TestVbStrings::leftRight_data() {
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("error");
    // Left and Right share each row, one counting from the start and the other from the end.
    QTest::newRow("inside") << "abcdef" << 2 << "ab"
                            << "ef" << 0;
    QTest::newRow("zero") << "abc" << 0 << ""
                          << "" << 0;
    QTest::newRow("whole") << "abc" << 3 << "abc"
                           << "abc" << 0;
    QTest::newRow("beyond") << "abc" << 10 << "abc"
                            << "abc" << 0;
    QTest::newRow("empty text") << "" << 2 << ""
                                << "" << 0;
    QTest::newRow("full-width counts one unit each")
        << QStringLiteral("伝票番号") << 2 << QStringLiteral("伝票") << QStringLiteral("番号") << 0;
    // A character outside the BMP is a surrogate pair, and a count of 2 splits it, leaving the
    // high surrogate in Left's result and the low surrogate in Right's.
    QTest::newRow("surrogate pair counts two") << QStringLiteral("a\U0001F600b") << 2 << QStringLiteral("a\xD83D")
                                               << QStringLiteral("\xDE00"
                                                                 "b")
                                               << 0;
    QTest::newRow("negative") << "abc" << -1 << ""
                              << "" << 5;
}

void TestVbStrings::leftRight() {
    QFETCH(QString, s);
    QFETCH(int, n);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(int, error);
    QString l;
    QString r;
    QCOMPARE(errorOf([&] { l = Left(s, n); }), error);
    QCOMPARE(errorOf([&] { r = Right(s, n); }), error);
    if (error == 0) {
        QCOMPARE(l, left);
        QCOMPARE(r, right);
    }
}

void TestVbStrings::mid_data() {
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("len");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("error");
    // In the len column, ToEnd selects the two-argument Mid. Any other value, -1 included, goes to
    // the three-argument form, where a negative length reports 5.
    QTest::newRow("to the end") << "abcdef" << 3 << ToEnd << "cdef" << 0;
    QTest::newRow("with length") << "abcdef" << 2 << 3 << "bcd" << 0;
    QTest::newRow("length beyond end") << "abcdef" << 5 << 10 << "ef" << 0;
    QTest::newRow("zero length") << "abcdef" << 2 << 0 << "" << 0;
    QTest::newRow("last character") << "abcdef" << 6 << ToEnd << "f" << 0;
    // A start one or many past the end yields an empty string, not an error. Only a start below 1
    // fails.
    QTest::newRow("start just beyond") << "abcdef" << 7 << ToEnd << "" << 0;
    QTest::newRow("start far beyond") << "abcdef" << 100 << 2 << "" << 0;
    QTest::newRow("empty text") << "" << 1 << 1 << "" << 0;
    QTest::newRow("start 0") << "abc" << 0 << 1 << "" << 5;
    QTest::newRow("negative start") << "abc" << -3 << 1 << "" << 5;
    QTest::newRow("negative length") << "abc" << 1 << -2 << "" << 5;
    QTest::newRow("length -1 is no \"to the end\"") << "abc" << 1 << -1 << "" << 5;
    QTest::newRow("start 0, to the end") << "abc" << 0 << ToEnd << "" << 5;
}

void TestVbStrings::mid() {
    QFETCH(QString, s);
    QFETCH(int, start);
    QFETCH(int, len);
    QFETCH(QString, result);
    QFETCH(int, error);
    QString got;
    QCOMPARE(errorOf([&] { got = len == ToEnd ? Mid(s, start) : Mid(s, start, len); }), error);
    if (error == 0)
        QCOMPARE(got, result);
}

void TestVbStrings::inStr_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("error");
    QTest::newRow("found") << 1 << "a|b|c"
                           << "|" << 2 << 0;
    QTest::newRow("found from start") << 3 << "a|b|c"
                                      << "|" << 4 << 0;
    QTest::newRow("found at start") << 2 << "a|b|c"
                                    << "|" << 2 << 0;
    // 0 means not found, and matching is case-sensitive.
    QTest::newRow("not found") << 1 << "abc"
                               << "x" << 0 << 0;
    QTest::newRow("not found after start") << 5 << "a|b|c"
                                           << "|" << 0 << 0;
    QTest::newRow("case matters") << 1 << "ABC"
                                  << "b" << 0 << 0;
    QTest::newRow("start beyond end") << 9 << "abc"
                                      << "c" << 0 << 0;
    // An empty search string matches at start itself (2 here), yet with empty text and start 1 the
    // expected result is 0.
    QTest::newRow("empty find") << 2 << "abc"
                                << "" << 2 << 0;
    QTest::newRow("empty text") << 1 << ""
                                << "" << 0 << 0;
    QTest::newRow("full-width") << 1 << QStringLiteral("伝票番号") << QStringLiteral("番") << 3 << 0;
    QTest::newRow("start 0") << 0 << "abc"
                             << "a" << 0 << 5;
}

void TestVbStrings::inStr() {
    QFETCH(int, start);
    QFETCH(QString, s);
    QFETCH(QString, find);
    QFETCH(int, result);
    QFETCH(int, error);
    int got = -1;
    QCOMPARE(errorOf([&] { got = InStr(start, s, find); }), error);
    if (error == 0)
        QCOMPARE(got, result);
    // Rows that start at 1 also check that the two-argument InStr returns the same result.
    if (start == 1)
        QCOMPARE(InStr(s, find), result);
}

void TestVbStrings::trim_data() {
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("trimmed");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("blanks") << "  ab c  "
                            << "ab c"
                            << "ab c  "
                            << "  ab c";
    QTest::newRow("only blanks") << "   "
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
    // Only plain spaces U+0020 are trimmed, so tab, ideographic space and NUL stay.
    QTest::newRow("tab stays") << "\tx\t"
                               << "\tx\t"
                               << "\tx\t"
                               << "\tx\t";
    QTest::newRow("ideographic space stays") << QStringLiteral("\u3000x ") << QStringLiteral("\u3000x")
                                             << QStringLiteral("\u3000x ") << QStringLiteral("\u3000x");
    // The explicit length puts the trailing NUL inside the string, so the rows can show that
    // trimming stops at it.
    QTest::newRow("nul stays") << QStringView(u" x\0", 3).toString() << QStringView(u"x\0", 2).toString()
                               << QStringView(u"x\0", 2).toString() << QStringView(u" x\0", 3).toString();
}

void TestVbStrings::trim() {
    QFETCH(QString, s);
    QFETCH(QString, trimmed);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QCOMPARE(Trim(s), trimmed);
    QCOMPARE(LTrim(s), left);
    QCOMPARE(RTrim(s), right);
}

void TestVbStrings::caseMapping_data() {
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("ascii") << "/f:abc.Txt"
                           << "/F:ABC.TXT"
                           << "/f:abc.txt";
    // Full-width Latin letters change case, while half-width kana and ideographs do not.
    QTest::newRow("full-width letters") << QStringLiteral("ａＢ") << QStringLiteral("ＡＢ") << QStringLiteral("ａｂ");
    QTest::newRow("kana unchanged") << QStringLiteral("ﾊﾟﾀｰﾝ伝票") << QStringLiteral("ﾊﾟﾀｰﾝ伝票")
                                    << QStringLiteral("ﾊﾟﾀｰﾝ伝票");
    // UCase keeps ß as it is, so the result has the input's length rather than the two-letter SS
    // of full Unicode upper-casing.
    QTest::newRow("length kept") << QStringLiteral("straße") << QStringLiteral("STRAßE") << QStringLiteral("straße");
}

void TestVbStrings::caseMapping() {
    QFETCH(QString, s);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QCOMPARE(UCase(s), upper);
    QCOMPARE(LCase(s), lower);
}

void TestVbStrings::spaceStringLen() {
    QCOMPARE(Space(3), QStringLiteral("   "));
    // Space(0) is compared with a null QString. QString equality treats null and empty strings
    // alike.
    QCOMPARE(Space(0), QString());
    QCOMPARE(String(4, u'0'), QStringLiteral("0000"));
    QCOMPARE(String(2, QChar(0x3000)), QStringLiteral("\u3000\u3000"));
    // Len counts code units, so two ideographs and one Latin letter give 3.
    QCOMPARE(Len(QStringLiteral("伝票A")), 3);
    QCOMPARE(Len(QString()), 0);
    // Negative counts report 5 for both Space and String.
    QCOMPARE(errorOf([] { Space(-1); }), 5);
    QCOMPARE(errorOf([] { String(-1, u'x'); }), 5);
}

void TestVbStrings::replace_data() {
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("result");
    QTest::newRow("every occurrence") << "2014/02/24"
                                      << "/"
                                      << ""
                                      << "20140224";
    QTest::newRow("longer replacement") << "a|b"
                                        << "|"
                                        << "||"
                                        << "a||b";
    // Replacement scans left to right and never rescans its own output: in aaa, the first aa
    // becomes a and the last a is left, giving aa.
    QTest::newRow("no overlap rescan") << "aaa"
                                       << "aa"
                                       << "a"
                                       << "aa";
    QTest::newRow("case matters") << "Abc"
                                  << "a"
                                  << "x"
                                  << "Abc";
    // An empty search string leaves the text unchanged rather than inserting the replacement
    // between characters.
    QTest::newRow("empty find") << "abc"
                                << ""
                                << "x"
                                << "abc";
    QTest::newRow("empty text") << ""
                                << "a"
                                << "b"
                                << "";
}

void TestVbStrings::replace() {
    QFETCH(QString, s);
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(QString, result);
    QCOMPARE(Replace(s, find, with), result);
}

QTEST_GUILESS_MAIN(TestVbStrings)
#include "test_vb_strings.moc"

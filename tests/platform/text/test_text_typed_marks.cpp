// The rule by which a box of numbers or dates reads an input method's marks of the minus, the point, the comma and the
// slash: each mark in each place it can stand, read or refused, and whole texts as an input method commits them.
#include "platform/text/typed_marks.h"

#include <QtTest>

using platform::text::EntryRule;
using platform::text::TypedChar;

// Registering EntryRule as a metatype lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(EntryRule)

namespace {

// The rules used by the rows: kSigned reads minus, point and comma marks; kNoComma reads minus and
// point; kUnsigned only the point; kWhole only the minus; kDigits no mark at all; kDate reads the
// slash and hyphen marks of a date.
constexpr EntryRule kSigned = EntryRule::anyNumber();
constexpr EntryRule kNoComma = EntryRule::number({.minus = true, .point = true});
constexpr EntryRule kUnsigned = EntryRule::number({.point = true});
constexpr EntryRule kWhole = EntryRule::number({.minus = true});
constexpr EntryRule kDigits = EntryRule::digits();
constexpr EntryRule kDate = EntryRule::date();

// Outcomes are compared as names, so a failing row prints plain, read or refused instead of a bare
// number. Any value other than Plain and Read prints as refused.
QString outcomeName(int outcome) {
    switch (outcome) {
    case TypedChar::Plain:
        return QStringLiteral("plain");
    case TypedChar::Read:
        return QStringLiteral("read");
    default:
        return QStringLiteral("refused");
    }
}

} // namespace

class TestTextTypedMarks : public QObject {
    Q_OBJECT

private slots:
    // One character typed between `before` and `after`.
    void marksWhereTheyStand_data() {
        QTest::addColumn<EntryRule>("rule");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("outcome");
        const int plain = TypedChar::Plain;
        const int read = TypedChar::Read;
        const int refused = TypedChar::Refused;

        // The minus marks before the first digit: in an empty box, before blanks, before digits already there.
        const QStringList minus = {QStringLiteral("ー"), QStringLiteral("－"), QStringLiteral("‐"), QStringLiteral("−"),
                                   QStringLiteral("ｰ")};
        // A minus mark is read as '-' only when nothing but blanks stands before it in a signed
        // box and no sign stands before or after it. In a date box it is read as the hyphen only
        // after digits, never first.
        for (const QString& m : minus) {
            const QByteArray name = m.toUtf8();
            // Row names are built from the mark's UTF-8 bytes, so each of the five marks gives its
            // own set of distinctly named rows.
            QTest::newRow(("minus " + name + " first").constData()) << kSigned << "" << m << ""
                                                                    << "-" << read;
            QTest::newRow(("minus " + name + " after blanks").constData()) << kSigned << " " << m << ""
                                                                           << "-" << read;
            QTest::newRow(("minus " + name + " before digits").constData()) << kSigned << "" << m << "35"
                                                                            << "-" << read;
            // A refused mark keeps the character as typed, which is why the read column repeats m.
            QTest::newRow(("minus " + name + " after a digit").constData())
                << kSigned << "3" << m << "" << m << refused;
            QTest::newRow(("minus " + name + " second sign").constData()) << kSigned << "-" << m << "" << m << refused;
            QTest::newRow(("minus " + name + " before a sign").constData())
                << kSigned << "" << m << "-3" << m << refused;
            QTest::newRow(("minus " + name + " no sign taken").constData())
                << kUnsigned << "" << m << "" << m << refused;
            QTest::newRow(("minus " + name + " digits only").constData()) << kDigits << "" << m << "" << m << refused;
            QTest::newRow(("minus " + name + " date hyphen").constData()) << kDate << "2026" << m << ""
                                                                          << "-" << read;
            QTest::newRow(("minus " + name + " date first").constData()) << kDate << "" << m << "" << m << refused;
        }
        // The point marks between digits.
        for (const QString& p : {QStringLiteral("。"), QStringLiteral("．"), QStringLiteral("・"), QStringLiteral("｡"),
                                 QStringLiteral("･")}) {
            // A point mark is read only right after a digit, half- or full-width, in a box that
            // takes points. It is refused if a point already stands before or after it, or if a
            // letter follows.
            const QByteArray name = p.toUtf8();
            QTest::newRow(("point " + name + " after a digit").constData()) << kSigned << "3" << p << ""
                                                                            << "." << read;
            QTest::newRow(("point " + name + " between digits").constData()) << kSigned << "-3" << p << "5"
                                                                             << "." << read;
            // A full-width digit before the mark counts as a digit just like a half-width one.
            QTest::newRow(("point " + name + " full-width digit").constData()) << kUnsigned << "１" << p << ""
                                                                               << "." << read;
            QTest::newRow(("point " + name + " first").constData()) << kSigned << "" << p << "5" << p << refused;
            QTest::newRow(("point " + name + " after the minus").constData())
                << kSigned << "-" << p << "" << p << refused;
            QTest::newRow(("point " + name + " second point").constData())
                << kSigned << "3.5" << p << "" << p << refused;
            QTest::newRow(("point " + name + " point behind").constData())
                << kSigned << "3" << p << "5.1" << p << refused;
            QTest::newRow(("point " + name + " before a letter").constData())
                << kSigned << "3" << p << "x" << p << refused;
            QTest::newRow(("point " + name + " whole numbers").constData()) << kWhole << "3" << p << "" << p << refused;
            QTest::newRow(("point " + name + " digits only").constData()) << kDigits << "3" << p << "" << p << refused;
        }
        // The comma marks behind a digit of the whole part, where the box takes commas.
        for (const QString& c : {QStringLiteral("，"), QStringLiteral("、"), QStringLiteral("､")}) {
            const QByteArray name = c.toUtf8();
            // A comma mark is read only behind a digit of the whole part. It is refused at the
            // start, after the decimal point, in a box built without commas, and in a date.
            QTest::newRow(("comma " + name + " after a digit").constData()) << kSigned << "1" << c << "200"
                                                                            << "," << read;
            QTest::newRow(("comma " + name + " first").constData()) << kSigned << "" << c << "" << c << refused;
            QTest::newRow(("comma " + name + " in the decimals").constData())
                << kSigned << "1.2" << c << "" << c << refused;
            QTest::newRow(("comma " + name + " no comma taken").constData())
                << kNoComma << "1" << c << "" << c << refused;
            QTest::newRow(("comma " + name + " in a date").constData()) << kDate << "12" << c << "16" << c << refused;
        }
        // The slash marks of a date between digits.
        for (const QString& s : {QStringLiteral("・"), QStringLiteral("／"), QStringLiteral("･")}) {
            // The middle dots that read as the point in a number box read as the slash here. The
            // rule passed in decides which one a mark becomes.
            const QByteArray name = s.toUtf8();
            QTest::newRow(("slash " + name + " after a digit").constData()) << kDate << "12" << s << ""
                                                                            << "/" << read;
            QTest::newRow(("slash " + name + " between digits").constData()) << kDate << "12" << s << "16"
                                                                             << "/" << read;
            QTest::newRow(("slash " + name + " first").constData()) << kDate << "" << s << "16" << s << refused;
            // Two slashes in a row are refused, and so is a slash before a non-digit such as 月.
            QTest::newRow(("slash " + name + " after a slash").constData())
                << kDate << "12/" << s << "" << s << refused;
            QTest::newRow(("slash " + name + " before a word").constData())
                << kDate << "12" << s << "月" << s << refused;
        }
        // The ideographic full stop is a point mark only for numbers; a date box refuses it.
        QTest::newRow("point in a date") << kDate << "12"
                                         << "。"
                                         << ""
                                         << "。" << refused;
        // The full-width slash is no mark of a number: it is its own half-width form, as any full-width sign.
        QTest::newRow("full-width slash in a number") << kSigned << "12"
                                                      << "／"
                                                      << ""
                                                      << "/" << plain;
        // No marks: digits and signs half-width, anything else as it is.
        QTest::newRow("full-width digit") << kSigned << ""
                                          << "７"
                                          << ""
                                          << "7" << plain;
        QTest::newRow("full-width digit in a date") << kDate << "12/"
                                                    << "１"
                                                    << ""
                                                    << "1" << plain;
        QTest::newRow("full-width plus") << kSigned << ""
                                         << "＋"
                                         << ""
                                         << "+" << plain;
        // The half-width minus after a digit is plain, not refused. Only the input method's marks
        // are judged by where they stand.
        QTest::newRow("half-width minus") << kSigned << "3"
                                          << "-"
                                          << ""
                                          << "-" << plain;
        QTest::newRow("half-width point") << kSigned << ""
                                          << "."
                                          << ""
                                          << "." << plain;
        // The ideographic blank becomes a half-width space even though it is no mark, so
        // isTypedMark is false for it.
        QTest::newRow("ideographic blank") << kSigned << ""
                                           << "\u3000"
                                           << ""
                                           << " " << plain;
        QTest::newRow("kana") << kSigned << ""
                              << "あ"
                              << ""
                              << "あ" << plain;
        // The date words 年, 月 and 日 are not marks and pass through unchanged as plain characters
        // in a date box.
        for (const QString& w : {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")})
            QTest::newRow(("date word " + w.toUtf8()).constData()) << kDate << "12" << w << "" << w << plain;
    }
    // Calls readTypedChar with one character, its neighbours and the rule, and checks both the
    // character returned and the outcome. It then checks that isTypedMark is true for every
    // character read or refused here, and also for the full-width slash even where that is plain.
    void marksWhereTheyStand() {
        QFETCH(EntryRule, rule);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, read);
        QFETCH(int, outcome);
        // Each row must hold exactly one UTF-16 unit, since only front() is passed on.
        QCOMPARE(typed.size(), 1);
        const TypedChar c = platform::text::readTypedChar(typed.front(), before, after, rule);
        QCOMPARE(QString(c.ch), read);
        QCOMPARE(outcomeName(c.outcome), outcomeName(outcome));
        QCOMPARE(platform::text::isTypedMark(typed.front()), outcome != TypedChar::Plain || typed == u"／");
    }

    // Whole texts as an input method commits them in hiragana mode, read as their keys one after the other.
    void committedTexts_data() {
        // readTypedText reads a text unit by unit, and the context a mark sees is what was read
        // before it. In ３ー５ the ー follows 3 and is refused, while in ー３。５ it comes first and reads
        // as the minus.
        QTest::addColumn<EntryRule>("rule");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("refused");
        QTest::newRow("-3.5") << kSigned << "ー３。５"
                              << "-3.5" << false;
        QTest::newRow("10.5") << kUnsigned << "１０。５"
                              << "10.5" << false;
        QTest::newRow("35.5") << kSigned << "３５。５"
                              << "35.5" << false;
        QTest::newRow("-2") << kSigned << "ー２"
                            << "-2" << false;
        // The ideographic comma reads as ',' behind the whole-part digit 1, and the full stop as
        // '.', so the text becomes 1,200.50.
        QTest::newRow("1,200.50") << kSigned << "１、２００。５０"
                                  << "1,200.50" << false;
        QTest::newRow("-6.00 in full-width mode") << kSigned << "－６．００"
                                                  << "-6.00" << false;
        QTest::newRow("12/16") << kDate << "１２・１６"
                               << "12/16" << false;
        QTest::newRow("2026/12/24") << kDate << "２０２６・１２・２４"
                                    << "2026/12/24" << false;
        // Between digits in a date, the long mark reads as the hyphen. Between digits in a signed
        // number, as in the 3-5 row, it is refused.
        QTest::newRow("2026-12-24") << kDate << "２０２６ー１２ー２４"
                                    << "2026-12-24" << false;
        QTest::newRow("12月16日") << kDate << "１２月１６日"
                                  << "12月16日" << false;
        // A refused text keeps each refused mark as typed, while the digits around it still go
        // half-width.
        QTest::newRow("3-5") << kSigned << "３ー５"
                             << "3ー5" << true;
        QTest::newRow("1.2.3") << kSigned << "１。２。３"
                               << "1.2。3" << true;
        QTest::newRow(".5") << kSigned << "。５"
                            << "。5" << true;
        // kDigits takes no minus, so even a leading ー is refused.
        QTest::newRow("page -1") << kDigits << "ー１"
                                 << "ー1" << true;
        QTest::newRow("12.16 as a date") << kDate << "１２。１６"
                                         << "12。16" << true;
    }
    // wasRefused starts as the opposite of the expected flag. The test therefore fails unless
    // readTypedText writes the flag in both directions.
    void committedTexts() {
        QFETCH(EntryRule, rule);
        QFETCH(QString, typed);
        QFETCH(QString, read);
        QFETCH(bool, refused);
        bool wasRefused = !refused;
        QCOMPARE(platform::text::readTypedText(typed, rule, &wasRefused), read);
        QCOMPARE(wasRefused, refused);
    }

    // Committed into a box that holds text already: where the text goes decides.
    void committedBetween() {
        // "－" typed in front of "35" whose selection is the rest: the minus.
        QCOMPARE(platform::text::readTypedText(QStringLiteral("ー"), kSigned, nullptr, QString(), QStringLiteral("35")),
                 QStringLiteral("-"));
        // "。５" typed behind "3": the point.
        QCOMPARE(
            platform::text::readTypedText(QStringLiteral("。５"), kSigned, nullptr, QStringLiteral("3"), QString()),
            QStringLiteral(".5"));
        // "ー" behind "3": no minus.
        bool refused = false;
        // The two trailing arguments are the text before and after the insertion point. The
        // earlier calls show that a null flag pointer is accepted; here one is given so the
        // refusal can be seen.
        QCOMPARE(platform::text::readTypedText(QStringLiteral("ー"), kSigned, &refused, QStringLiteral("3"), QString()),
                 QStringLiteral("ー"));
        QVERIFY(refused);
    }
};

QTEST_GUILESS_MAIN(TestTextTypedMarks)
#include "test_text_typed_marks.moc"

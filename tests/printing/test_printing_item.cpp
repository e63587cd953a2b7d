// Print item output: print flags, right alignment, trailing decimal zeros, zero blanking, offsets and the
// three kinds of strike-through, on the recording printer; and the number helpers.

#include "platform/printer/recording_printer.h"
#include "printing/grid_printer.h"
#include "printing/print_item.h"
#include "printing/printing_state.h"
#include "slipmodel/slipmodel_state.h"

#include <QtTest>

using namespace printing;
using platform::printer::RecordingPrinter;
using GridText = RecordingPrinter::GridText;

namespace {

// Pattern 2, slip type 12 and print item 20 index the position tables in every test; init switches
// item 20 on for them with −1.
constexpr int Pattern = 2;
constexpr int Type = 12;
constexpr qint16 Item = 20;

// A struck line in grid units: its two columns and the line of its first end.
struct Line {
    double column1, column2, line;
};

} // namespace

class TestPrintingItem : public QObject {
    Q_OBJECT

    RecordingPrinter* printer_ = nullptr;

    QList<GridText> printed() {
        printer_->endDoc();
        QList<GridText> texts;
        for (const GridText& text : printer_->gridTexts()) {
            if (text.text != QLatin1String(" "))
                texts.append(text);
        }
        return texts;
    }

    // Lines of the last job in grid columns and lines, rounded to 1/1000.
    QList<Line> lines() {
        // 1440 twips per inch give 144 per column at 10 columns and 240 per line at 6 lines.
        // Rounding to 1/1000 lets 41.9 or 12.35 compare exactly. Only the first page of each
        // finished job is read.
        QList<Line> result;
        const auto round3 = [](double v) { return std::nearbyint(v * 1000.0) / 1000.0; };
        for (const RecordingPrinter::Job& job : printer_->finishedJobs()) {
            for (const RecordingPrinter::PlacedLine& line : job.pages.first().lines)
                result.append({round3(line.x1 / 144.0), round3(line.x2 / 144.0), round3(line.y1 / 240.0)});
        }
        return result;
    }

private slots:
    void init() {
        resetState();
        // The current pattern and slip type pick which flags and offsets Fnc_PrintItem reads.
        slipmodel::state().NowPrinterPattern = Pattern;
        state().PrnPrintDenpyou = Type;
        state().Positions.DPrintOk(Pattern, Type, Item) = -1;
        auto printer = std::make_unique<RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
        QVERIFY(Fnc_SetupPrinter(10.0f, 5.0f, QStringLiteral("PDF"), QStringLiteral("ＭＳ ゴシック"), 12.0f, -1));
    }

    void cleanupTestCase() {
        platform::printer::setPrinterObject(nullptr);
        // Tests change the current pattern and the zero print mode in the slip model state.
        slipmodel::resetState();
    }

    void anItemSwitchedOffPrintsNothing() {
        state().Positions.DPrintOk(Pattern, Type, Item) = 0;
        // Switched off, the item fails even with a strike style and old text given.
        QVERIFY(!Fnc_PrintItem(QStringLiteral("123"), 10, 5, Item, StrikeOneLine, QStringLiteral("1"), 6, 0, false));
        // The flags of the current pattern count, not those of another one.
        state().Positions.DPrintOk(0, Type, Item) = -1;
        QVERIFY(!Fnc_PrintItem(QStringLiteral("123"), 10, 5, Item, 0, QString(), 0, 0, false));
        // A print item number that is no item fails without printing.
        QVERIFY(!Fnc_PrintItem(QStringLiteral("123"), 10, 5, 101, 0, QString(), 0, 0, false));
        QVERIFY(!Fnc_PrintItem(QStringLiteral("123"), 10, 5, -1, 0, QString(), 0, 0, false));
        slipmodel::state().NowPrinterPattern = 11;
        QVERIFY(!Fnc_PrintItem(QStringLiteral("123"), 10, 5, Item, 0, QString(), 0, 0, false));
        // No job at all means none of the failing calls began printing.
        printer_->endDoc();
        QVERIFY(printer_->jobs().isEmpty());
    }

    void values_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pad");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("zero");
        QTest::addColumn<QString>("shown"); // what reaches the grid, from column 10
        // Text is right-aligned in the pad width. A longer text keeps its last bytes, so 12345678
        // at width 6 becomes 345678.
        QTest::newRow("right-aligned") << "123" << 6 << 0 << false << "   123";
        QTest::newRow("longer keeps its last bytes") << "12345678" << 6 << 0 << false << "345678";
        // Text stops at the NUL; " 12" is trimmed to 12 and padded to width 4.
        QTest::newRow("cut at NUL and trimmed")
            << (QStringLiteral(" 12") + QChar(0) + QStringLiteral("9")) << 4 << 0 << false << "  12";
        // Padding comes before trimming decimal zeros: 12.50 padded to 8 is "   12.50", then one
        // zero goes, leaving 7 characters. 12.00 also loses its point.
        QTest::newRow("decimal zero removed") << "12.50" << 8 << 2 << false << "   12.5";
        QTest::newRow("whole number") << "12.00" << 8 << 2 << false << "   12";
        QTest::newRow("no decimals, nothing removed") << "12.00" << 8 << 0 << false << "   12.00";
        // A text of digits only is read with the given decimals: 1250 at two decimals is 12.50, so
        // the last zero goes, giving "  125".
        QTest::newRow("digits-only price") << "1250" << 6 << 2 << false << "  125";
        QTest::newRow("digits-only whole price") << "1200" << 6 << 2 << false << "  12";
        // A zero is blanked only with the zero flag; a text that is not a number is kept even with
        // the flag set.
        QTest::newRow("zero blanked") << "0" << 0 << 0 << true << "";
        QTest::newRow("zero printed") << "0" << 0 << 0 << false << "0";
        QTest::newRow("padded zero blanked") << "     0" << 6 << 0 << true << "";
        QTest::newRow("not a number with zero flag") << "ABC" << 0 << 0 << true << "ABC";
        // The pad width counts bytes, and a full-width character takes two. テレビ is 6 bytes, so
        // keeping the last 5 splits the first character.
        QTest::newRow("full width cut in half") << "テレビ" << 5 << 0 << false << "eレビ";
    }

    void values() {
        QFETCH(QString, text);
        QFETCH(int, pad);
        QFETCH(int, decimals);
        QFETCH(bool, zero);
        QFETCH(QString, shown);
        QCOMPARE(printItemText(text, qint16(pad), qint16(decimals), zero), shown);
        QVERIFY(Fnc_PrintItem(text, 10, 5, Item, 0, QString(), qint16(pad), qint16(decimals), zero));
        QList<GridText> expected;
        int cell = 0;
        for (const QChar c : shown) {
            if (c != QLatin1Char(' '))
                expected.append({10.0 + cell, 5.0, QString(c)});
            // gridCellsOf gives each character its cell count, so after a full-width character the
            // next one starts two cells on.
            cell += gridCellsOf(c);
        }
        QCOMPARE(printed(), expected);
    }

    void offsetsOfTheItemAndTheMarginAdd() {
        PrintPositionTables& t = state().Positions;
        t.DPrintState_X(Pattern, Type, Item) = 1.2f;
        t.DPrintStateM_X(Pattern, Type) = 1.3f;
        t.DPrintState_Y(Pattern, Type, Item) = 0.7f;
        t.DPrintStateM_Y(Pattern, Type) = 0.8f;
        QVERIFY(Fnc_PrintItem(QStringLiteral("1234"), 40, 12, Item, StrikeOneLine, QStringLiteral("9"), 6, 0, false));
        printer_->endDoc();
        const auto page = printer_->finishedJobs().first().pages.first();
        // Text: 2.5 mm right, 1.5 mm down (single-precision sums). Line: whole millimetres, halves to even.
        const double textX = (42.0 / 10.0 + double(1.2f + 1.3f) * 0.039375) * 1440.0;
        const double textY = (12.0 / 6.0 + double(0.7f + 0.8f) * 0.039375) * 1440.0;
        // Blanks are placed texts too, so index 2 is the first digit: 1234 padded to 6 starts in
        // column 42, at 4.2 inches.
        const RecordingPrinter::PlacedText& one = page.texts.at(2); // after the two leading blanks
        QCOMPARE(one.text, QStringLiteral("1"));
        QVERIFY(std::abs(one.x - textX) < 1e-3);
        QVERIFY(std::abs(one.y - double(float(textY / 1440.0)) * 1440.0) < 1e-3);
        QCOMPARE(page.lines.size(), 1);
        QVERIFY(std::abs(page.lines.first().x1 - (42.0 / 10.0 - 0.01 + 2 * 0.039375) * 1440.0) < 1e-3);
        QVERIFY(std::abs(page.lines.first().y1 - (12.5 / 6.0 + 2 * 0.039375) * 1440.0) < 1e-3);
    }

    // Style 1 draws one line at mid-line and style 2 two lines. Styles 3 and 4 overprint = or *
    // over each digit, and style 5 does nothing. A blank old text (a space, then NUL) strikes
    // nothing.
    void strikeThrough_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("old");
        QTest::addColumn<bool>("zero");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QString>("marks"); // overprinted from column 42
        QTest::newRow("one line") << 1 << "1234"
                                  << "1" << false << 1 << "";
        QTest::newRow("two lines") << 2 << "1234"
                                   << "1" << false << 2 << "";
        QTest::newRow("equals") << 3 << "1234"
                                << "1" << false << 0 << "====";
        QTest::newRow("asterisks") << 4 << "1234"
                                   << "X" << false << 0 << "****";
        QTest::newRow("blank old text") << 1 << "1234" << (QStringLiteral(" ") + QChar(0) + QStringLiteral("1"))
                                        << false << 0 << "";
        QTest::newRow("other style") << 5 << "1234"
                                     << "1" << false << 0 << "";
        // A blanked zero still gets a style-1 line, of no length; style 3 has no digits to mark.
        QTest::newRow("zero blanked, line of no length") << 1 << "0"
                                                         << "1" << true << 1 << "";
        QTest::newRow("zero blanked, no marks") << 3 << "0"
                                                << "1" << true << 0 << "";
    }

    // At column 40, line 12, pad width 6: 1234 stands in columns 42 to 45.
    void strikeThrough() {
        QFETCH(int, style);
        QFETCH(QString, text);
        QFETCH(QString, old);
        QFETCH(bool, zero);
        QFETCH(int, lineCount);
        QFETCH(QString, marks);
        QVERIFY(Fnc_PrintItem(text, 40, 12, Item, qint16(style), old, 6, 0, zero));
        const QList<GridText> texts = printed();
        const QList<Line> struck = lines();
        QCOMPARE(struck.size(), lineCount);
        if (lineCount > 0 && !zero) {
            // From 0.1 column left of 42 to 0.1 column left of 46, the cell after the last digit.
            QCOMPARE(struck.first().column1, 41.9);
            QCOMPARE(struck.first().column2, 45.9);
            QCOMPARE(struck.first().line, lineCount == 1 ? 12.5 : 12.35);
            if (lineCount == 2)
                QCOMPARE(struck.last().line, 12.55);
        } else if (lineCount > 0) {
            // A value blanked to nothing: no leading blanks are counted, the line starts and ends at the column.
            QCOMPARE(struck.first().column1, 39.9);
            QCOMPARE(struck.first().column2, 39.9);
        }
        QList<GridText> expected;
        if (!zero) {
            for (int i = 0; i < 4; ++i)
                expected.append({42.0 + i, 12, text.mid(i, 1)});
        }
        // Marks follow the digits on the same cells.
        for (int i = 0; i < marks.size(); ++i)
            expected.append({42.0 + i, 12, marks.mid(i, 1)});
        QCOMPARE(texts, expected);
    }

    // Fnc_GetPrnNoData writes the value and its decimals as digits, right-aligned in the width:
    // 12.5 at two decimals is 1250 in 6 characters. 12.345 gives 1234, and −3.5 with no decimals
    // gives −3. A value wider than the width, or not a number, gives empty text; thousands commas
    // are accepted.
    void digitsOnlyText_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("digits");
        QTest::newRow("empty") << "" << 6 << 0 << "";
        QTest::newRow("not a number") << "12a" << 6 << 0 << "";
        QTest::newRow("two decimals") << "12.5" << 6 << 2 << "  1250";
        QTest::newRow("fraction dropped") << "12.345" << 6 << 2 << "  1234";
        QTest::newRow("negative") << "-3.5" << 6 << 0 << "    -3";
        QTest::newRow("too long") << "123456789" << 8 << 0 << "";
        QTest::newRow("exactly wide") << "12345678" << 8 << 0 << "12345678";
        QTest::newRow("one decimal") << "0" << 6 << 1 << "     0";
        QTest::newRow("thousands commas") << "1,234" << 6 << 0 << "  1234";
    }

    void digitsOnlyText() {
        QFETCH(QString, value);
        QFETCH(int, width);
        QFETCH(int, decimals);
        QFETCH(QString, digits);
        QCOMPARE(Fnc_GetPrnNoData(value, qint16(width), qint16(decimals)), digits);
        // The Currency overload must give the same digits wherever the text parses as Currency.
        platform::vb::Currency amount;
        if (platform::vb::Currency::tryParse(value, amount))
            QCOMPARE(Fnc_GetPrnNoData(amount, qint16(width), qint16(decimals)), digits);
    }

    // Mode 1 blanks zero amounts but keeps quantities, and mode 2 blanks both. Modes 0 and 7,
    // apply false, a non-zero value and a non-number all keep the text.
    void zeroToBlank_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<bool>("quantity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("mode 1 quantity") << 1 << true << true << "     0"
                                         << "     0";
        QTest::newRow("mode 1 amount") << 1 << true << false << "     0"
                                       << "";
        QTest::newRow("mode 2 quantity") << 2 << true << true << "0"
                                         << "";
        QTest::newRow("mode 2 amount") << 2 << true << false << "0.00"
                                       << "";
        QTest::newRow("mode 0") << 0 << true << false << "0"
                                << "0";
        QTest::newRow("not applied") << 2 << false << true << "0"
                                     << "0";
        QTest::newRow("not zero") << 2 << true << true << "5"
                                  << "5";
        QTest::newRow("not a number") << 2 << true << true << "x"
                                      << "x";
        QTest::newRow("other mode") << 7 << true << false << "0"
                                    << "0";
    }

    void zeroToBlank() {
        QFETCH(int, mode);
        QFETCH(bool, apply);
        QFETCH(bool, quantity);
        QFETCH(QString, text);
        QFETCH(QString, result);
        // The mode is read from the layout header in the slip model state.
        slipmodel::state().LayOutHeader.ZeroPrintMode = qint16(mode);
        QCOMPARE(Fnc_PrnZeroToBlank(apply, text, quantity), result);
    }

    void isZero() {
        // Any numeric zero counts, with decimals or a leading blank; empty text and words do not.
        QVERIFY(Fnc_PrnIsZero(QStringLiteral("0")));
        QVERIFY(Fnc_PrnIsZero(QStringLiteral("0.00")));
        QVERIFY(Fnc_PrnIsZero(QStringLiteral(" 0")));
        QVERIFY(!Fnc_PrnIsZero(QStringLiteral("1")));
        QVERIFY(!Fnc_PrnIsZero(QStringLiteral("")));
        QVERIFY(!Fnc_PrnIsZero(QStringLiteral("zero")));
    }
};

// GUI-less, as only the recording printer is used.
QTEST_GUILESS_MAIN(TestPrintingItem)
#include "test_printing_item.moc"

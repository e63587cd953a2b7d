// The fit test of one item on the recording printer: only ticked items are tried, the value is prepared as
// printing prepares it, margins and item offsets move it, and every cell and the strike line must lie inside
// the printable area. Nothing is ever printed.

#include "platform/printer/recording_printer.h"
#include "printcheck/fit_check.h"
#include "printing/grid_printer.h"
#include "printing/printing_state.h"

#include <QtTest>

using namespace printcheck;
using platform::printer::RecordingPrinter;

namespace {

constexpr qint32 Type = 12;
constexpr qint16 Item = 25;

} // namespace

class TestFitItem : public QObject {
    Q_OBJECT

    RecordingPrinter* printer_ = nullptr;

    // A printable area of width by height inches on the built-in PDF printer, the grid of slip printing, and
    // print item Item of (pattern 0, type 12) ticked.
    void setUpPage(float width, float height) {
        QVERIFY(printing::Fnc_SetupPrinter(width, height, QStringLiteral("PDF"), QStringLiteral("ＭＳ ゴシック"), 12.0f,
                                           -1));
        QCOMPARE(printer_->scaleWidth(), width);
        QCOMPARE(printer_->scaleHeight(), height);
        Fnc_SetPrnCheckDenpyou(Type);
        printing::state().PrnWPitchDenom = 10.0f;
        printing::state().PrnHPitchDenom = 6.0f;
        state().PrnCheckPattern = 0;
        state().PrnCheckOk(0, Type, Item) = -1;
    }

    static bool check(const QString& text, float column, float line, qint16 strike = 0, const QString& old = {},
                      qint16 pad = 0, qint16 decimals = 0, bool zero = false, qint16 item = Item) {
        return Fnc_CheckItem(text, column, line, item, strike, old, pad, decimals, zero);
    }

private slots:
    void init() {
        resetState();
        printing::resetState();
        auto printer = std::make_unique<RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }

    void cleanupTestCase() { platform::printer::setPrinterObject(nullptr); }

    void untickedItemFitsWithoutTouchingThePrinter() {
        setUpPage(10, 5);
        state().PrnCheckOk(0, Type, Item) = 0;
        printer_->clearRecord();
        QVERIFY(check(QStringLiteral("far off the page"), 500, 300, 1, QStringLiteral("old")));
        QVERIFY(printer_->calls().isEmpty());
        // The same item ticked at another pattern or form type is not this item's tick.
        state().PrnCheckOk(1, Type, Item) = -1;
        state().PrnCheckOk(0, Type + 1, Item) = -1;
        QVERIFY(check(QStringLiteral("far off the page"), 500, 300));
        state().PrnCheckOk(0, Type, Item) = -1;
        QVERIFY(!check(QStringLiteral("far off the page"), 500, 300));
    }

    void preparedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pad");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("zero");
        QTest::addColumn<QString>("prepared");
        QTest::newRow("as given") << "T-----T" << 0 << 0 << false << "T-----T";
        QTest::newRow("cut at NUL, trimmed") << QStringLiteral(" AB\u0000CD ") << 0 << 0 << false << "AB";
        QTest::newRow("last pad bytes") << "123456789.12" << 9 << 2 << true << "456789.12";
        QTest::newRow("right-aligned") << "123" << 6 << 0 << false << "   123";
        QTest::newRow("zeros after alignment") << "1234.50" << 8 << 2 << true << " 1234.5";
        QTest::newRow("removal stops at the point") << "100.00" << 0 << 4 << false << "100.";
        QTest::newRow("point left at the end stays") << "12.00" << 0 << 2 << false << "12.";
        QTest::newRow("zero emptied") << "0" << 6 << 0 << true << "";
        QTest::newRow("zero with decimals emptied") << "0.00" << 0 << 2 << true << "";
        QTest::newRow("grouped zero emptied") << "00,000,000" << 0 << 0 << true << "";
        QTest::newRow("zero kept without the flag") << "0" << 3 << 0 << false << "  0";
        QTest::newRow("cut before a separator is not a number") << "20,000,000,000" << 8 << 0 << true << ",000,000";
        QTest::newRow("full-width in bytes") << QStringLiteral("伝票") << 6 << 0 << false << QStringLiteral("  伝票");
    }

    void preparedText() {
        QFETCH(QString, text);
        QFETCH(int, pad);
        QFETCH(int, decimals);
        QFETCH(bool, zero);
        QFETCH(QString, prepared);
        QCOMPARE(checkItemText(text, qint16(pad), qint16(decimals), zero), prepared);
    }

    // Every cell must end inside the printable width, a full-width character taking two; the line must end
    // inside the printable height.
    void edgesOfThePrintableArea_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("column");
        QTest::addColumn<float>("line");
        QTest::addColumn<int>("pad");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("fits");
        QTest::newRow("last cell ends at the edge") << "AB" << 98.0f << 0.0f << 0 << 0 << true;
        QTest::newRow("one column more") << "AB" << 99.0f << 0.0f << 0 << 0 << false;
        // A full-width character advances two columns; each character's own cell is one column wide.
        QTest::newRow("full-width at the edge") << QStringLiteral("伝票") << 97.0f << 0.0f << 0 << 0 << true;
        QTest::newRow("full-width one column more") << QStringLiteral("伝票") << 98.0f << 0.0f << 0 << 0 << false;
        QTest::newRow("last line") << "A" << 0.0f << 29.0f << 0 << 0 << true;
        QTest::newRow("below the last line") << "A" << 0.0f << 29.5f << 0 << 0 << false;
        QTest::newRow("left of the area") << "A" << -0.5f << 0.0f << 0 << 0 << false;
        QTest::newRow("above the area") << "A" << 0.0f << -0.1f << 0 << 0 << false;
        QTest::newRow("pad width columns tested") << "123456789.12" << 91.0f << 0.0f << 9 << 2 << true;
        QTest::newRow("pad width one column more") << "123456789.12" << 92.0f << 0.0f << 9 << 2 << false;
        // " 1234.5": the removed zero frees the last column of the pad width.
        QTest::newRow("removed zero frees a column") << "1234.50" << 93.0f << 0.0f << 8 << 2 << true;
        QTest::newRow("removed zero, one more") << "1234.50" << 94.0f << 0.0f << 8 << 2 << false;
    }

    void edgesOfThePrintableArea() {
        QFETCH(QString, text);
        QFETCH(float, column);
        QFETCH(float, line);
        QFETCH(int, pad);
        QFETCH(int, decimals);
        QFETCH(bool, fits);
        setUpPage(10, 5); // 100 columns, 30 lines
        QCOMPARE(check(text, column, line, 0, {}, qint16(pad), qint16(decimals)), fits);
    }

    // A blank text is not placed; a zero emptied by the zero flag is tested for its line only.
    void blankAndZeroTexts() {
        setUpPage(10, 5);
        QVERIFY(check(QString(), 500, 300));
        QVERIFY(check(QStringLiteral("   "), 500, 300));
        QVERIFY(check(QStringLiteral("0"), 500, 0, 0, {}, 6, 0, true));
        QVERIFY(!check(QStringLiteral("0"), 500, 0, 0, {}, 6, 0, false));
        QVERIFY(!check(QStringLiteral("0"), 0, 300, 0, {}, 6, 0, true));
        // A value that is not zero is tested whole with the flag set.
        QVERIFY(!check(QStringLiteral("1234.50"), 94, 0, 0, {}, 8, 2, true));
    }

    // The strike line is tested for style 1 with an old text only; its ends lie 0.01 inch left of their
    // columns, so it cannot start at column 0.
    void strikeLine() {
        setUpPage(10, 5);
        QVERIFY(check(QStringLiteral("ABC"), 0, 0));
        QVERIFY(!check(QStringLiteral("ABC"), 0, 0, 1, QStringLiteral("999")));
        QVERIFY(check(QStringLiteral("ABC"), 0, 0, 1, QStringLiteral(" \u0000 ")));
        QVERIFY(check(QStringLiteral("ABC"), 0, 0, 2, QStringLiteral("999")));
        QVERIFY(check(QStringLiteral("ABC"), 0, 0, 3, QStringLiteral("999")));
        // Right-aligned: the line starts at the first non-blank column.
        QVERIFY(check(QStringLiteral("1"), 0, 0, 1, QStringLiteral("999"), 3));
        // A blank text: only the line, from its column to itself, half a line down.
        QVERIFY(!check(QString(), 500, 0, 1, QStringLiteral("999")));
        QVERIFY(check(QString(), 100, 29.5f, 1, QStringLiteral("999")));
        QVERIFY(!check(QString(), 100.5f, 29.5f, 1, QStringLiteral("999")));
        QVERIFY(!check(QString(), 50, 29.6f, 1, QStringLiteral("999")));
    }

    // The margins and the item offsets of (pattern, type, item) move the item; the text takes them to four
    // decimals of a millimetre, the strike line to whole millimetres.
    void marginsAndOffsets() {
        setUpPage(10, 5);
        printing::PrintPositionTables& p = printing::state().Positions;
        QVERIFY(check(QStringLiteral("ABCD"), 96, 0));
        p.DPrintStateM_X(0, Type) = 0.1f;
        QVERIFY(!check(QStringLiteral("ABCD"), 96, 0));
        p.DPrintState_X(0, Type, Item) = -0.1f;
        QVERIFY(check(QStringLiteral("ABCD"), 96, 0));
        p.DPrintState_X(0, Type, Item + 1) = -50.0f; // another item's offset
        QVERIFY(check(QStringLiteral("ABCD"), 96, 0));
        p.DPrintStateM_X(1, Type) = 50.0f; // another pattern's margin
        QVERIFY(check(QStringLiteral("ABCD"), 96, 0));

        p.DPrintStateM_Y(0, Type) = -1.0f;
        QVERIFY(check(QStringLiteral("A"), 0, 0.3f)); // 0.3 line is 1.27 mm down
        QVERIFY(!check(QStringLiteral("A"), 0, 0.0f));
        p.DPrintState_Y(0, Type, Item) = 1.0f;
        QVERIFY(check(QStringLiteral("A"), 0, 0.0f));

        // Half a millimetre to the right: the text's last cell passes the edge, the line's offset rounds to the
        // even 0; one and a half rounds to 2.
        p.DPrintStateM_X(0, Type) = 0.0f;
        p.DPrintState_X(0, Type, Item) = 0.5f;
        QVERIFY(!check(QStringLiteral("A"), 99, 0));
        QVERIFY(check(QString(), 100, 0, 1, QStringLiteral("9")));
        p.DPrintStateM_X(0, Type) = 1.0f;
        QVERIFY(!check(QString(), 100, 0, 1, QStringLiteral("9")));
        QVERIFY(check(QString(), 99.2f, 0, 1, QStringLiteral("9")));
    }

    // An item, a pattern or a form type outside the tables, or no tables at all: False, never a crash.
    void outsideTheTables() {
        setUpPage(10, 5);
        QVERIFY(!check(QStringLiteral("A"), 0, 0, 0, {}, 0, 0, false, 101));
        QVERIFY(!check(QStringLiteral("A"), 0, 0, 0, {}, 0, 0, false, -1));
        state().PrnCheckPattern = 11;
        QVERIFY(!check(QStringLiteral("A"), 0, 0));
        state().PrnCheckPattern = 0;
        Fnc_SetPrnCheckDenpyou(17);
        QVERIFY(!check(QStringLiteral("A"), 0, 0));
        Fnc_SetPrnCheckDenpyou(Type);
        state().PrnCheckOk(0, Type, Item) = -1;
        printing::state().Positions.DPrintState_X = {};
        QVERIFY(!check(QStringLiteral("A"), 0, 0));
    }

    void ticksAreCopiedWhole() {
        platform::vb::Array3<qint16> ticks(0, 10, 0, 16, 0, 100);
        ticks(3, 12, 40) = -1;
        QVERIFY(Fnc_SetPrnCheckOk(ticks));
        ticks(3, 12, 40) = 0;
        QCOMPARE(state().PrnCheckOk(3, 12, 40), qint16(-1));
        QCOMPARE(state().PrnCheckOk(3, 12, 41), qint16(0));
        // A table of other bounds is refused and the ticks stay.
        QVERIFY(!Fnc_SetPrnCheckOk(platform::vb::Array3<qint16>(0, 10, 0, 15, 0, 100)));
        QVERIFY(!Fnc_SetPrnCheckOk(platform::vb::Array3<qint16>()));
        QCOMPARE(state().PrnCheckOk(3, 12, 40), qint16(-1));
        QVERIFY(Fnc_SetPrnCheckDenpyou(7));
        QCOMPARE(printing::state().PrnPrintDenpyou, 7);
    }

    // Nothing is printed: no job, no page, no text.
    void nothingIsPrinted() {
        setUpPage(10, 5);
        for (int column = 0; column < 120; column += 7)
            check(QStringLiteral("ABC"), float(column), 3, 1, QStringLiteral("9"));
        printer_->endDoc();
        QVERIFY(printer_->jobs().isEmpty());
        QVERIFY(!printer_->jobOpen());
    }
};

QTEST_GUILESS_MAIN(TestFitItem)
#include "test_fit_item.moc"

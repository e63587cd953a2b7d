// The layout checks of every form on the recording printer, set up from the print setting as the check window
// does: the message of the first row that does not fit for pages of given sizes, and which lines and columns
// are tried for given ticks, own slip number positions and date styles.

#include "common/text/sjis_text.h"
#include "platform/printer/recording_printer.h"
#include "printcheck/fit_check.h"
#include "printcheck/layout_check.h"
#include "printcheck/sfrm_print_check.h"
#include "printing/grid_printer.h"
#include "printing/print_item_numbers.h"
#include "printing/printing_state.h"
#include "slipprinters/print_job.h"
#include "support/print_fixture.h"

#include <QtTest>

using namespace printcheck;
using platform::printer::RecordingPrinter;

namespace {

// Ticks: every print item, or those the check window lets be ticked (the own slip number and the items that
// read "項目指定なし" left out), or a list.
enum class Ticks { All, Window, Listed };

// An override of one item's print position for pattern 0: an item of -1 leaves every position as
// set up, otherwise x and y replace that item's DPrintState_X and DPrintState_Y before the run.
struct Offset {
    int item = -1;
    float x = 0;
    float y = 0;
};

// Builds the expected text through the check's own notFitMessage, so a row compares against
// exactly the wording the check gives for that title rather than a copy of it.
QString notFit(const char16_t* title) {
    return notFitMessage(QString::fromUtf16(title));
}

// Turns grid values into inches by dividing by the pitch, 6 for lines and 10 for columns in the
// tables below; each value passes through float first so it carries the same single-precision
// rounding as a float position, e.g. grid({28.2}, 6) is float(28.2) / 6, about 4.7000001.
QList<double> grid(std::initializer_list<double> values, double pitch) {
    QList<double> inches;
    for (double v : values)
        inches.append(double(float(v)) / pitch);
    return inches;
}

} // namespace

// Lets Ticks and Offset be columns of the data tables and be read back with QFETCH.
Q_DECLARE_METATYPE(Ticks)
Q_DECLARE_METATYPE(Offset)

class TestLayoutForms : public QObject {
    Q_OBJECT

    RecordingPrinter* printer_ = nullptr;

    // Rebuilds the slip model in the order kinds, standard item info, data positions, item start
    // positions, each step verified, then the print positions, the check's state, and pattern 0's
    // print setting: the PDF printer, a 12-point font and a page of width by height inches.
    void setUp(qint32 type, float width, float height) {
        slipmodel::resetState();
        // Every edition kind is enabled before the kinds are built, so the kind of any form type
        // in the tables is set up.
        slipmodel::state().EditionKinds.fill(true);
        QVERIFY(slipmodel::Fnc_InitDenpyouKind() >= 0);
        QVERIFY(slipmodel::Fnc_SetStdItemInfo());
        QVERIFY(slipmodel::Fnc_SetDenpyouDataPos());
        QVERIFY(slipmodel::Fnc_SetItemStartPos());
        printfixture::setUpPrintPositions();
        resetState();
        printfixture::setPrintSetting(0, type, QStringLiteral("PDF"), QStringLiteral("ＭＳ ゴシック"), 12.0f, width,
                                      height);
    }

    // Listed ticks only the given items; All ticks items 0 to 100; Window ticks the same and then
    // unticks what the check window would not let be ticked.
    void tick(qint32 type, Ticks ticks, const QList<int>& items) {
        if (ticks == Ticks::Listed) {
            for (int item : items)
                state().PrnCheckOk(0, type, item) = -1;
            return;
        }
        for (int item = 0; item <= 100; ++item)
            state().PrnCheckOk(0, type, item) = -1;
        if (ticks == Ticks::All)
            return;
        // Item 0 is the own slip number, which Window leaves unticked.
        state().PrnCheckOk(0, type, 0) = 0;
        const qint32 kind = slipmodel::kindOfPrintDenpyou(type);
        const slipmodel::SlipModelState& model = slipmodel::state();
        // Blocks 0, 1 and 2 are the head 1, detail and head 2 lists of the form's kind;
        // Fnc_GetPrintItemNo maps a block and index to the print item number the ticks are kept
        // under.
        for (int block = 0; block <= 2; ++block) {
            const slipmodel::ItemDefinitionList& list = block == 0   ? model.Head1ItemLists[kind]
                                                        : block == 1 ? model.MeisaiItemLists[kind]
                                                                     : model.Head2ItemLists[kind];
            for (int i = 0; i < list.Count; ++i) {
                // The title is cut at a NUL and trimmed at both ends, as the check treats titles,
                // before its row text is compared.
                const QString title = common::Fnc_StrNullCut(list.Items[i].ItemTitle, common::TrimBoth);
                if (rowText(title, block, kind, type) == NoItemText)
                    state().PrnCheckOk(0, type, printing::Fnc_GetPrintItemNo(type, block, qint16(i))) = 0;
            }
        }
    }

    // Sets the form type and the printer for pattern 0 as the window does; if the printer cannot
    // be set it returns false with the message untouched.
    bool run(qint32 type, QString& message) {
        Fnc_SetPrnCheckDenpyou(type);
        qint16 code = 0;
        if (!slipprinters::Fnc_SetDenpyouPrinter(type, 1, code, 0))
            return false;
        // Only the check's own calls stay in the record, so tried() sees nothing from the printer
        // set-up.
        printer_->clearRecord();
        // A check that returns without writing the message leaves "not set", which no expected
        // message matches.
        message = QStringLiteral("not set");
        // Calls checkLayoutOf directly with pattern 0.
        return checkLayoutOf(type, message, 0);
    }

    // The first value of each recorded call of that operation, in call order; a call with no
    // values gives 0.
    QList<double> tried(const QString& operation) const {
        QList<double> values;
        for (const RecordingPrinter::Call& call : printer_->calls()) {
            if (call.operation == operation)
                values.append(call.values.value(0));
        }
        return values;
    }

    // Lists match when their lengths are equal and each pair differs by at most 1e-6 inches.
    static bool near(const QList<double>& a, const QList<double>& b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (std::abs(a[i] - b[i]) > 1e-6)
                return false;
        }
        return true;
    }

    // Converts inches back to grid units for a failure text, e.g. 4.7 inches at pitch 6 prints
    // 28.20, so a mismatch shows the lines or columns tried.
    static QString listing(const QList<double>& values, double pitch) {
        QStringList texts;
        for (double v : values)
            texts << QString::number(v * pitch, 'f', 2);
        return texts.join(u' ');
    }

private slots:
    // Runs before each test function, so each one records on a fresh printer; setPrinterObject
    // takes ownership and printer_ keeps only a pointer to it.
    void init() {
        auto printer = std::make_unique<RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }

    // Runs once after all tests: drops the printer and resets both states.
    void cleanupTestCase() {
        platform::printer::setPrinterObject(nullptr);
        slipmodel::resetState();
        printing::resetState();
    }

    // Pages that hold the form, and pages that stop it at its first row that does not fit.
    void firstRowThatDoesNotFit_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::addColumn<Ticks>("ticks");
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("style");
        QTest::addColumn<Offset>("offset");
        QTest::addColumn<QString>("message");
        // An empty item list for rows that do not tick by list.
        const QList<int> none;
        // An Offset whose item is -1, so no position is changed.
        const Offset still;
        // Department-store forms: the remarks reach column 97, every earlier row ends by 93. (A page of 9.7 inches
        // is a little less in single precision.)
        QTest::newRow("dept 0 holds") << 0 << 9.8f << 5.0f << Ticks::All << none << 0 << 0 << still << QString();
        // 9.5 inches hold 95 columns at 10 per inch, short of the 97 the remarks reach but past
        // the 93 of every earlier row, so 摘要 is the first failure.
        QTest::newRow("dept 0 remarks widest")
            << 0 << 9.5f << 5.0f << Ticks::All << none << 0 << 0 << still << notFit(u"摘要");
        QTest::newRow("dept 15 holds") << 15 << 9.8f << 5.0f << Ticks::All << none << 1 << 0 << still << QString();
        // Even a page of 1 by 1 inch passes with only item 6 ticked, since type 5 tries no row for
        // it.
        QTest::newRow("dept 5 tax not tested")
            << 5 << 1.0f << 1.0f << Ticks::Listed << QList<int>{6} << 0 << 0 << still << QString();
        // Item 35 is moved down by 64, so a later detail line falls below the 5-inch page; the
        // message names D欄.
        QTest::newRow("dept 0 detail line 2")
            << 0 << 10.0f << 5.0f << Ticks::Listed << QList<int>{35} << 0 << 0 << Offset{35, 0, 64} << notFit(u"D欄");
        QTest::newRow("dept six-line holds")
            << 2 << 10.9f << 5.0f << Ticks::All << none << 0 << 0 << still << QString();
        // Item 9 is moved right by 3, so the slip number passes the right edge of a 10.9-inch page
        // that otherwise holds the six-line form.
        QTest::newRow("dept six-line slip number")
            << 6 << 10.9f << 5.0f << Ticks::All << none << 0 << 0 << Offset{9, 3, 0} << notFit(u"伝票番号");
        // Type II: 11.45 inches across, 5.95 down.
        QTest::newRow("type II holds") << 7 << 11.46f << 5.96f << Ticks::All << none << 1 << 0 << still << QString();
        // 11.44 inches fall short of the 11.45 across and 5.94 short of the 5.95 down, each giving
        // its own first failure.
        QTest::newRow("type II too narrow")
            << 7 << 11.44f << 5.96f << Ticks::All << none << 1 << 0 << still << notFit(u"伝票番号");
        QTest::newRow("type II too low") << 7 << 11.46f << 5.94f << Ticks::All << none << 1 << 0 << still
                                         << notFit(u"D欄");
        // 4.3 inches are 25.8 lines, too few for the last detail line, named 商品コード.
        QTest::newRow("type II last detail line")
            << 7 << 11.46f << 4.3f << Ticks::All << none << 1 << 0 << still << notFit(u"商品コード");
        // Furniture: column 105 at most, line 29.0.
        QTest::newRow("furniture narrow")
            << 8 << 10.4f << 5.0f << Ticks::All << none << 0 << 0 << still << notFit(u"取引先名");
        QTest::newRow("furniture holds") << 8 << 10.6f << 5.0f << Ticks::All << none << 0 << 0 << still << QString();
        QTest::newRow("furniture remarks 2")
            << 8 << 10.6f << 4.8f << Ticks::Listed << QList<int>{27} << 0 << 0 << still << notFit(u"摘要2");
        // With only the receipt date ticked an 8.2-inch page is too narrow.
        QTest::newRow("furniture receipt day")
            << 8 << 8.2f << 5.0f << Ticks::Listed << QList<int>{34} << 0 << 0 << still << notFit(u"受領年月日");
        // The western billing date does not fit 7.35 inches; with style 1 in the next row the
        // shorter era text does.
        QTest::newRow("furniture billing western")
            << 8 << 7.35f << 5.0f << Ticks::Listed << QList<int>{35} << 0 << 0 << still << notFit(u"請求日");
        QTest::newRow("furniture billing era")
            << 8 << 7.35f << 5.0f << Ticks::Listed << QList<int>{35} << 0 << 1 << still << QString();
        // Confectionery: column 113, the own slip number at line 0.2.
        QTest::newRow("confectionery slip number up")
            << 9 << 11.3f << 5.0f << Ticks::All << none << 0 << 0 << Offset{0, 0, -2} << notFit(u"自社伝票№");
        QTest::newRow("confectionery narrow")
            << 9 << 11.2f << 5.0f << Ticks::All << none << 0 << 0 << still << notFit(u"取引先名");
        // At 11.27 inches the partner name fits but 仕入先伝票№ still needs column 113.
        QTest::newRow("confectionery partner fits")
            << 9 << 11.27f << 5.0f << Ticks::All << none << 0 << 0 << still << notFit(u"仕入先伝票№");
        QTest::newRow("confectionery holds")
            << 9 << 11.3f << 5.0f << Ticks::All << none << 0 << 0 << still << QString();
        // The same page fails the purchase date written in the western style and holds it in
        // either era style.
        QTest::newRow("confectionery date western")
            << 9 << 10.15f << 5.0f << Ticks::Listed << QList<int>{10} << 0 << 0 << still << notFit(u"仕入年月日");
        QTest::newRow("confectionery date era")
            << 9 << 10.15f << 5.0f << Ticks::Listed << QList<int>{10} << 0 << 1 << still << QString();
        QTest::newRow("confectionery date letter")
            << 9 << 10.15f << 5.0f << Ticks::Listed << QList<int>{10} << 0 << 2 << still << QString();
        QTest::newRow("confectionery remarks 2")
            << 9 << 11.3f << 4.8f << Ticks::Listed << QList<int>{35} << 0 << 0 << still << notFit(u"摘要2");
        // Cross-industry: line 28.2 at the foot; the head reaches column 114.
        QTest::newRow("cross-industry holds")
            << 10 << 11.5f << 5.0f << Ticks::Window << none << 0 << 0 << still << QString();
        // 4.8 inches are 28.8 lines: a row at 28.2 would end at 29.2, past the page.
        QTest::newRow("cross-industry too low")
            << 10 << 11.5f << 4.8f << Ticks::Window << none << 0 << 0 << still << notFit(u"摘要");
        QTest::newRow("cross-industry narrow head")
            << 10 << 11.0f << 5.0f << Ticks::Window << none << 0 << 0 << still << notFit(u"実納品日");
        // C format: 伝票番号 reaches column 104, the partner names 103.
        QTest::newRow("C format narrow") << 11 << 10.35f << 5.0f << Ticks::All << none << 0 << 0 << still
                                         << notFit(u"伝票番号");
        // With the own slip number at the foot on a 4.8-inch page it fails first; in the next row
        // Window leaves it unticked and the remarks fail instead.
        QTest::newRow("C format slip number at the foot")
            << 11 << 10.5f << 4.8f << Ticks::All << none << 1 << 0 << still << notFit(u"自社伝票№");
        QTest::newRow("C format remarks")
            << 11 << 10.5f << 4.8f << Ticks::Window << none << 1 << 0 << still << notFit(u"摘要");
        // Sports goods: a cell in column 113, the last detail line at 23.1 and 24.1.
        QTest::newRow("sports I holds") << 13 << 11.5f << 5.0f << Ticks::Window << none << 0 << 0 << still << QString();
        QTest::newRow("sports I narrow") << 13 << 11.35f << 5.0f << Ticks::Window << none << 0 << 0 << still
                                         << notFit(u"取引先");
        // 4.1 inches are 24.6 lines, and the detail row at 24.1 would end at 25.1.
        QTest::newRow("sports I low") << 13 << 11.5f << 4.1f << Ticks::Window << none << 0 << 0 << still
                                      << notFit(u"品番");
        QTest::newRow("sports II holds") << 14 << 11.5f << 5.0f << Ticks::Window << none << 0 << 0 << still
                                         << QString();
        QTest::newRow("sports II narrow")
            << 14 << 11.35f << 5.0f << Ticks::Window << none << 0 << 0 << still << notFit(u"取引先");
        QTest::newRow("sports II low") << 14 << 11.5f << 4.1f << Ticks::Window << none << 0 << 0 << still
                                       << notFit(u"品番");
    }

    // Own slip number position and date style are set after the ticks; the offset is written only
    // when it names an item.
    void firstRowThatDoesNotFit() {
        QFETCH(int, type);
        QFETCH(float, width);
        QFETCH(float, height);
        QFETCH(Ticks, ticks);
        QFETCH(QList<int>, items);
        QFETCH(int, position);
        QFETCH(int, style);
        QFETCH(Offset, offset);
        QFETCH(QString, message);
        setUp(type, width, height);
        tick(type, ticks, items);
        slipmodel::state().DenpyouPrintInfo(0, type).JisyaNoPosition = position;
        printing::state().Positions.DPrintYmdKind(0, type) = qint16(style);
        if (offset.item >= 0) {
            printing::state().Positions.DPrintState_X(0, type, offset.item) = offset.x;
            printing::state().Positions.DPrintState_Y(0, type, offset.item) = offset.y;
        }
        QString got;
        const bool fits = run(type, got);
        // A pass must go with an expected empty message and a failure with a non-empty one; the
        // failure text shows the message and the printer's scale width and height.
        QVERIFY2(fits == message.isEmpty(),
                 qPrintable(got + QStringLiteral(" ") + QString::number(printer_->scaleWidth()) + QStringLiteral("x") +
                            QString::number(printer_->scaleHeight())));
        QCOMPARE(got, message);
    }

    // The lines (and where given the columns) tried for a few ticks.
    void positionsTried_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<double>>("lines");
        QTest::addColumn<QList<double>>("columns");
        const QList<double> any;
        // The own slip number is tried on two lines placed by its position: 0 at the head, 1 at
        // the foot, 2 not at all.
        QTest::newRow("dept 0 slip number head") << 0 << QList<int>{0} << 0 << 0 << grid({1, 2}, 6) << any;
        QTest::newRow("dept 0 slip number foot") << 0 << QList<int>{0} << 1 << 0 << grid({27.2, 28.2}, 6) << any;
        QTest::newRow("dept 15 slip number foot") << 15 << QList<int>{0} << 1 << 0 << grid({28, 29}, 6) << any;
        QTest::newRow("dept 0 slip number none") << 0 << QList<int>{0} << 2 << 0 << QList<double>() << any;
        QTest::newRow("dept 0 tax two rows") << 0 << QList<int>{6} << 0 << 0 << grid({6.7, 7.7}, 6) << any;
        QTest::newRow("dept 15 tax one row")
            << 15 << QList<int>{6} << 0 << 0 << grid({6.2}, 6) << grid({63, 64, 65, 66, 67}, 10);
        QTest::newRow("dept 5 tax none") << 5 << QList<int>{6} << 0 << 0 << QList<double>() << any;
        QTest::newRow("dept 0 delivery place") << 0 << QList<int>{10} << 0 << 0 << grid({23.2}, 6) << any;
        QTest::newRow("dept 3 delivery place raised") << 3 << QList<int>{10} << 0 << 0 << grid({22.7}, 6) << any;
        QTest::newRow("dept 15 delivery place") << 15 << QList<int>{10} << 0 << 0 << grid({24}, 6) << any;
        // Three parts on one line, two columns each; style 2 adds a leading column to the year.
        QTest::newRow("dept 0 date western")
            << 0 << QList<int>{17} << 0 << 0 << grid({25.2, 25.2, 25.2}, 6) << grid({15, 16, 19, 20, 23, 24}, 10);
        QTest::newRow("dept 4 date letter")
            << 4 << QList<int>{17} << 0 << 2 << grid({24.7, 24.7, 24.7}, 6) << grid({14, 15, 16, 19, 20, 23, 24}, 10);
        // The form names: 15, 27 and 25 bytes from column 10, two columns per full-width character.
        QTest::newRow("dept 0 form name")
            << 0 << QList<int>{15} << 0 << 0 << grid({28.2}, 6) << grid({10, 12, 14, 16, 18, 20, 22, 23}, 10);
        QTest::newRow("dept 15 form name") << 15 << QList<int>{15} << 0 << 0 << grid({28}, 6)
                                           << grid({10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 33}, 10);
        QTest::newRow("six-line boxes") << 2 << QList<int>{40} << 0 << 0
                                        << grid({23.7, 23.7, 23.7, 23.7, 23.7, 23.7}, 6)
                                        << grid({38.6, 40.1, 41.6, 43.1, 44.6, 46.1}, 10);
        QTest::newRow("six-line slip number foot") << 2 << QList<int>{0} << 1 << 0 << grid({26.5, 27.5}, 6) << any;
        QTest::newRow("type II slip number foot") << 7 << QList<int>{0} << 1 << 0 << grid({32.2, 33.2}, 6) << any;
        // Date style 6 gives ten single columns from column 10.
        QTest::newRow("type II order date style 6")
            << 7 << QList<int>{21} << 0 << 6 << grid({28.8}, 6) << grid({10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 10);
        QTest::newRow("furniture quantity and strike")
            << 8 << QList<int>{17} << 0 << 0 << grid({12.2, 14.2, 16.2, 18.2, 20.2, 22.2}, 6) << any;
        QTest::newRow("furniture slip number head") << 8 << QList<int>{0} << 0 << 0 << grid({1.2, 2.2}, 6) << any;
        QTest::newRow("confectionery slip number foot") << 9 << QList<int>{0} << 1 << 0 << grid({26, 27}, 6) << any;
        QTest::newRow("cross-industry goods name")
            << 10 << QList<int>{19} << 0 << 0
            << grid({9.2, 10.2, 11.2, 12.2, 13.2, 14.2, 15.2, 16.2, 17.2, 18.2, 19.2, 20.2, 21.2, 22.2, 23.2, 24.2}, 6)
            << any;
        QTest::newRow("C format partner lines")
            << 11 << QList<int>{3} << 0 << 0 << grid({1.2, 2.2, 3.2, 4.2, 5.2}, 6) << any;
        QTest::newRow("C format date letter")
            << 11 << QList<int>{6} << 0 << 2 << grid({8.7, 8.7, 8.7}, 6) << grid({84, 85, 86, 88, 89, 91, 92}, 10);
        QTest::newRow("sports I remarks") << 13 << QList<int>{20} << 0 << 0 << grid({25.1, 26.1, 27.1, 28.1}, 6) << any;
        QTest::newRow("sports I slip number head") << 13 << QList<int>{0} << 0 << 0 << grid({2.2, 3.2}, 6) << any;
        QTest::newRow("sports II remarks")
            << 14 << QList<int>{26} << 0 << 0 << grid({25.1, 26.1, 27.1, 28.1}, 6) << any;
        QTest::newRow("sports II quantity 1")
            << 14 << QList<int>{13} << 0 << 0 << grid({10.1, 12.1, 14.1, 16.1, 18.1, 20.1, 22.1, 24.1}, 6) << any;
    }

    // Every row here must pass; the tried lines are always compared, columns only where a row
    // gives them, each mismatch shown in grid units.
    void positionsTried() {
        QFETCH(int, type);
        QFETCH(QList<int>, items);
        QFETCH(int, position);
        QFETCH(int, style);
        QFETCH(QList<double>, lines);
        QFETCH(QList<double>, columns);
        // 12 by 6 inches are 120 columns and 36 lines, past the widest and lowest rows listed
        // above, so every ticked row fits.
        setUp(type, 12, 6);
        tick(type, Ticks::Listed, items);
        slipmodel::state().DenpyouPrintInfo(0, type).JisyaNoPosition = position;
        printing::state().Positions.DPrintYmdKind(0, type) = qint16(style);
        QString message;
        QVERIFY2(run(type, message), qPrintable(message));
        const QList<double> ys = tried(QStringLiteral("CurrentY"));
        QVERIFY2(near(ys, lines), qPrintable(listing(ys, 6)));
        if (!columns.isEmpty()) {
            const QList<double> xs = tried(QStringLiteral("CurrentX"));
            QVERIFY2(near(xs, columns), qPrintable(listing(xs, 10)));
        }
    }
};

// Runs the tests without a GUI application; the .moc include supplies the meta-object code of the
// Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestLayoutForms)
#include "test_layout_forms.moc"

// The layout check of the E format on the recording printer, set up from the print setting as the check window
// does: which rows are tried, where, in which order, and the message of the first that does not fit.

#include "platform/printer/recording_printer.h"
#include "printcheck/fit_check.h"
#include "printcheck/layout_check.h"
#include "printing/grid_printer.h"
#include "printing/printing_state.h"
#include "slipmodel/slipmodel_state.h"
#include "slipprinters/print_job.h"
#include "support/print_fixture.h"

#include <QtTest>

using namespace printcheck;
using platform::printer::RecordingPrinter;

namespace {

constexpr qint32 Type = printfixture::EFormatType;
constexpr qint32 Kind = printfixture::EFormatKind;

} // namespace

class TestLayoutEFormat : public QObject {
    Q_OBJECT

    RecordingPrinter* printer_ = nullptr;

    // The E format on the PDF printer with a page of width by height inches (no margins), nothing ticked.
    void setUp(float width, float height) {
        printfixture::setUpSlipModel();
        printfixture::setUpPrintPositions();
        resetState();
        printfixture::setPrintSetting(0, Type, QStringLiteral("PDF"), QStringLiteral("ＭＳ ゴシック"), 12.0f, width,
                                      height);
    }

    void tick(std::initializer_list<int> items, int pattern = 0) {
        for (int item : items)
            state().PrnCheckOk(pattern, Type, item) = -1;
    }

    void tickAll(int pattern = 0) {
        for (int item = 0; item <= 100; ++item)
            state().PrnCheckOk(pattern, Type, item) = -1;
    }

    // As the check window runs it: form type, printer, layout check; the record starts after the set-up.
    bool run(QString& message, qint16 pattern = 0) {
        Fnc_SetPrnCheckDenpyou(Type);
        qint16 code = 0;
        if (!slipprinters::Fnc_SetDenpyouPrinter(Type, 1, code, pattern))
            return false;
        printer_->clearRecord();
        message = QStringLiteral("not set");
        return Fnc_CheckDenpyouData_12(Type, message, pattern);
    }

    // The positions the check tried, in inches, in order.
    QList<double> tried(const QString& operation) const {
        QList<double> values;
        for (const RecordingPrinter::Call& call : printer_->calls()) {
            if (call.operation == operation)
                values.append(call.values.value(0));
        }
        return values;
    }
    static QList<double> lines(std::initializer_list<double> grid) {
        QList<double> inches;
        for (double line : grid)
            inches.append(double(float(line)) / 6.0);
        return inches;
    }
    static bool near(const QList<double>& a, const QList<double>& b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (std::abs(a[i] - b[i]) > 1e-6)
                return false;
        }
        return true;
    }

private slots:
    void init() {
        auto printer = std::make_unique<RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }

    void cleanupTestCase() {
        platform::printer::setPrinterObject(nullptr);
        slipmodel::resetState();
        printing::resetState();
    }

    void everyRowFitsAWideEnoughPage() {
        setUp(10, 5);
        tickAll();
        QString message;
        QVERIFY(run(message));
        QCOMPARE(message, QString());
        QCOMPARE(state().PrnCheckPattern, qint16(0));
        QCOMPARE(printing::state().PrnWPitchDenom, 10.0f);
        QCOMPARE(printing::state().PrnHPitchDenom, 6.0f);
        // Nothing reaches the paper.
        printer_->endDoc();
        QVERIFY(printer_->jobs().isEmpty());
    }

    // 4.8 inches are 28.8 lines: the remarks of lines 24.2 to 27.2 fit, the fifth at 28.2 does not.
    void remarksFailOnTheirFifthLine() {
        setUp(10, 4.8f);
        tick({25});
        QString message;
        QVERIFY(!run(message));
        QCOMPARE(message, QStringLiteral("「摘要」が正常に印刷できません。"));
        QVERIFY2(near(tried(QStringLiteral("CurrentY")), lines({24.2, 25.2, 26.2, 27.2, 28.2})),
                 qPrintable(QString::number(tried(QStringLiteral("CurrentY")).size())));
    }

    void ownSlipNumberByItsPosition_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<double>>("linesTried");
        QTest::newRow("head") << 0 << lines({2.2, 3.2});
        QTest::newRow("foot") << 1 << lines({26.2, 27.2});
        QTest::newRow("neither") << 2 << QList<double>();
    }

    void ownSlipNumberByItsPosition() {
        QFETCH(int, position);
        QFETCH(QList<double>, linesTried);
        setUp(10, 5);
        slipmodel::state().DenpyouPrintInfo(0, Type).JisyaNoPosition = position;
        tick({0});
        QString message;
        QVERIFY(run(message));
        QVERIFY(near(tried(QStringLiteral("CurrentY")), linesTried));
        // Each half is "9999" at column 6.
        if (!linesTried.isEmpty())
            QVERIFY(near(tried(QStringLiteral("CurrentX")).mid(0, 4), {0.6, 0.7, 0.8, 0.9}));
        // Unticked, the own slip number is not tried wherever it stands.
        state().PrnCheckOk(0, Type, 0) = 0;
        QVERIFY(run(message));
        QVERIFY(tried(QStringLiteral("CurrentY")).isEmpty());
    }

    // The own slip number that does not fit is named by its fixed title, whatever the item titles are.
    void ownSlipNumberHasItsOwnTitle() {
        setUp(10, 5);
        slipmodel::state().Head1ItemLists[Kind].Items[0].ItemTitle = QStringLiteral("コード");
        tick({0, 1});
        printing::state().Positions.DPrintState_Y(0, Type, 0) = -10.0f;
        QString message;
        QVERIFY(!run(message));
        QCOMPARE(message, QStringLiteral("「自社伝票№」が正常に印刷できません。"));
    }

    // Detail line n is tried whole before line n + 1; the first that does not fit ends the check.
    void detailLinesInOrder() {
        setUp(10, 4);
        tick({15});
        // 30 mm down: line 3 (16.2 + 7.09 + 1 lines) passes the 24 lines of the page.
        printing::state().Positions.DPrintState_Y(0, Type, 15) = 30.0f;
        QString message;
        QVERIFY(!run(message));
        QCOMPARE(message, QStringLiteral("「商品№」が正常に印刷できません。"));
        const double down = 30.0 * printing::InchesPerMillimetre;
        QList<double> expected;
        for (double line : {10.2, 12.2, 14.2, 16.2})
            expected.append(double(float(line)) / 6.0 + down);
        QVERIFY(near(tried(QStringLiteral("CurrentY")), expected));

        // Off the left edge: row 22 of line 0 already fails, with the same message.
        printing::state().Positions.DPrintState_Y(0, Type, 15) = 0.0f;
        printing::state().Positions.DPrintState_X(0, Type, 15) = -40.0f;
        QVERIFY(!run(message));
        QCOMPARE(message, QStringLiteral("「商品№」が正常に印刷できません。"));
        QVERIFY(near(tried(QStringLiteral("CurrentY")), lines({10.2})));
    }

    // Ship date: the year follows the date style; month and day stay. The billing date is one text by style.
    void datesFollowTheDateStyle_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<double>>("shipColumns");
        QTest::addColumn<int>("billingCells");
        const QList<double> monthDay{57.5, 58.5, 60.5, 61.5};
        QTest::newRow("western") << 0 << (QList<double>{54.5, 55.5} + monthDay) << 10;
        QTest::newRow("era year") << 1 << (QList<double>{54.5, 55.5} + monthDay) << 8;
        QTest::newRow("era letter") << 2 << (QList<double>{53.5, 54.5, 55.5} + monthDay) << 9;
        QTest::newRow("any other") << 7 << (QList<double>{53.5, 54.5, 55.5} + monthDay) << 9;
    }

    void datesFollowTheDateStyle() {
        QFETCH(int, style);
        QFETCH(QList<double>, shipColumns);
        QFETCH(int, billingCells);
        setUp(10, 5);
        printing::state().Positions.DPrintYmdKind(0, Type) = qint16(style);
        tick({5});
        QString message;
        QVERIFY(run(message));
        QList<double> expected;
        for (double column : shipColumns)
            expected.append(column / 10.0);
        QVERIFY(near(tried(QStringLiteral("CurrentX")), expected));

        state().PrnCheckOk(0, Type, 5) = 0;
        tick({30});
        QVERIFY(run(message));
        const QList<double> xs = tried(QStringLiteral("CurrentX"));
        QCOMPARE(xs.size(), billingCells);
        QCOMPARE(xs.first(), 8.3);
    }

    // Titles as the user set them: cut at a NUL and trimmed; a blank one still gives a message.
    void titlesOfTheMessage_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("user's title") << QStringLiteral("備考") << QStringLiteral("「備考」が正常に印刷できません。");
        QTest::newRow("cut at NUL, trimmed")
            << QStringLiteral("  摘\u0000要  ") << QStringLiteral("「摘」が正常に印刷できません。");
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("「」が正常に印刷できません。");
    }

    void titlesOfTheMessage() {
        QFETCH(QString, title);
        QFETCH(QString, message);
        setUp(10, 4.8f);
        slipmodel::state().Head2ItemLists[Kind].Items[0].ItemTitle = title;
        tick({25});
        QString got;
        QVERIFY(!run(got));
        QCOMPARE(got, message);
    }

    // The check reads the ticks, margins, offsets, date style and own slip number position of the pattern it
    // is given; -1 is the current printer pattern.
    void patternOfTheCheck() {
        setUp(10, 5);
        printfixture::setPrintSetting(4, Type, QStringLiteral("PDF"), QStringLiteral("ＭＳ ゴシック"), 12.0f, 10, 4.8f);
        tick({25}, 4);
        QString message;
        QVERIFY(run(message, 0)); // nothing ticked at pattern 0
        QVERIFY(!run(message, 4));
        QCOMPARE(state().PrnCheckPattern, qint16(4));
        QCOMPARE(message, QStringLiteral("「摘要」が正常に印刷できません。"));
        slipmodel::state().NowPrinterPattern = 4;
        QVERIFY(!run(message, -1));
        QCOMPARE(state().PrnCheckPattern, qint16(4));
        slipmodel::state().NowPrinterPattern = 0;
    }

    // A failure that is not a row's: a short message of its own, never an empty one.
    void failuresOfTheCheckItself() {
        setUp(10, 4.8f);
        tick({25});
        QString message;
        // The kind's footer list lacks the failed item.
        slipmodel::state().Head2ItemLists[Kind].Items = {};
        QVERIFY(!run(message));
        QCOMPARE(message, CheckFailedMessage);
        QVERIFY(!message.isEmpty());

        setUp(10, 5);
        tick({0});
        QVERIFY(!Fnc_CheckDenpyouData_12(Type, message, 11));
        QCOMPARE(message, CheckFailedMessage);
        QVERIFY(!Fnc_CheckDenpyouData_12(Type, message, -2));
        QCOMPARE(message, CheckFailedMessage);
        // A form type outside the print settings: the own slip number's position cannot be read.
        printing::state().PrnPrintDenpyou = Type;
        QVERIFY(!Fnc_CheckDenpyouData_12(17, message, 0));
        QCOMPARE(message, CheckFailedMessage);
        QVERIFY(!checkLayoutOf(16, message, 0));
        QCOMPARE(message, CheckFailedMessage);
    }
};

QTEST_GUILESS_MAIN(TestLayoutEFormat)
#include "test_layout_e_format.moc"

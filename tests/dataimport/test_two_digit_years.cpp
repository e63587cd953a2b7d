// Dates written without their century, read on the day the clock gives: a month and day (`1216`) are of the current
// year, and a two-digit year (`301216`) lies in the hundred years that end 20 years after the current one (in 2026
// 1947 to 2046, in 2030 1951 to 2050, in 2050 1971 to 2070). The same value prints the same date whether a
// fixed-length file sends it through a date conversion style of its layout, a CSV file sends it or a clerk keys it:
// the built program's batch run reads the files under a clock started on the chosen day (its PDFs read back), the
// window is keyed in this process under the same day (its print on the recording printer). The form prints the year
// as the era letter and era year, so that 1930 (S05) and 2030 (R12) differ on paper.
#include "batch_slips.h"
#include "common/common_setting.h"
#include "datafiles/field_extract.h"
#include "fixed_records.h"
#include "platform/datetime/clock.h"
#include "platform/printer/recording_printer.h"
#include "printing/print_positions.h"
#include "printing/printing_state.h"
#include "slipwindow/shown_window.h"
#include "support/fixed_clock.h"
#include "support/printed_text.h"
#include "support/shown_messages.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace batchslips;
using namespace startedwindow;
namespace dlg = platform::dialogs;
using platform::datetime::ScopedFixedClock;
using platform::printer::RecordingPrinter;

namespace {

enum Command { PrintSlip = 3 };

constexpr qint32 EFormatType = 12;
constexpr int EraLetterStyle = 2; // the date style that prints the year as era letter and era year ("gee")
constexpr int kShipDateBox = 7;   // header-1 box of 出荷日
constexpr int kShipDateItem = 8;  // the data layout's item of 出荷日

QDateTime dayIn(int year) {
    return QDateTime(QDate(year, 6, 1), QTime(9, 0));
}

// A date of the Reiwa era as the form prints it: era letter and era year, month, day, without blanks ("R121216").
QString onPaper(const QDate& date) {
    return u"R%1%2%3"_s.arg(date.year() - 2018, 2, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

QString withoutBlanks(QString text) {
    return text.remove(u' ');
}

} // namespace

class TestTwoDigitYears : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    int cases_ = 0;
    ProgramHome home_;
    RecordingPrinter* printer_ = nullptr;

    // The batch run of one data file through one layout on a copy of the prepared folder: the text of each slip it
    // printed, its blanks removed.
    QStringList batchPages(const QString& layoutPath, const QByteArray& data, const QString& dataName,
                           QString& errors) {
        const QString folder = root_.filePath(u"case"_s + QString::number(++cases_));
        makeCaseFolder(folder, preparedHome_);
        const QString path = folder + u"/data/"_s + dataName;
        testsupport::writeBytes(path, data);
        const BatchRun run = batchRun(folder + u"/home"_s, layoutPath, path);
        errors = run.errors;
        QStringList pages;
        for (const QString& pdf : pdfFiles(folder + u"/home/PDF"_s))
            pages << withoutBlanks(pdfText(folder + u"/home/PDF/"_s + pdf));
        return pages;
    }

    // The fixed-length road: a layout whose 出荷日 is a field exactly as wide as the value, read by conversion style
    // `style`, and one slip sending the value.
    QStringList fixedRoad(const QString& value, int style, QString& errors) {
        const fixedrecords::Layout layout{1, 5, 1};
        fixedrecords::layoutFile(layout);
        slipmodel::DataLayOutItem& date = slipmodel::state().DataLayOutItemLists(6, 1).Items[kShipDateItem];
        date.Length = qint16(value.size());
        date.GetStyle[0] = qint16(style);
        const QString layoutPath = root_.filePath(u"fixed-style-%1-%2.DLF"_s.arg(style).arg(++cases_));
        testsupport::writeBytes(layoutPath, layoutfiles::layOutFileOf(6, EFormatType));
        const fixedrecords::Records r{layout};
        const QByteArray data = r.ended(fixedrecords::fields(64, {{1, "HD"},
                                                                  {3, "1000001"},
                                                                  {10, fixedrecords::sj(u"見本百貨店"_s)},
                                                                  {30, "   456"},
                                                                  {36, value.toLatin1()}})) +
                                r.detail(u"りんご"_s, 10, 12000) + r.footer(u"至急"_s);
        return batchPages(layoutPath, data, u"slips.dat"_s, errors);
    }

    // The CSV road: the sample's first slip with its 出荷日 set to the value.
    QStringList csvRoad(const QString& value, QString& errors) {
        QList<QByteArray> lines = sampleLines();
        const QList<QByteArray> first = {withFields(lines[0], {{SlipDateField, value.toLatin1()}}),
                                         withFields(lines[1], {{SlipDateField, value.toLatin1()}})};
        return batchPages(samples() + u"e-format.DLF"_s, csv(first), u"slips.csv"_s, errors);
    }

    // The keyed road: one line and the value keyed into 出荷日, then 印刷.
    QString keyedRoad(const QString& value) {
        slipwindow::Form1& f = startShown(*printer_);
        printing::state().Positions.DPrintYmdKind(0, EFormatType) = EraLetterStyle;
        key(f, detail(f, 0, 5), u"りんご"_s);
        key(f, detail(f, 0, kQty), u"10"_s);
        key(f, detail(f, 0, kPrice), u"120"_s);
        key(f, f.Txt_Head1_6(kShipDateBox), value);
        dlg::clearShownMessages();
        f.Txt_Head1_6(kShipDateBox + 1).setFocus();
        printer_->clearRecord();
        f.Command3(PrintSlip).userClick();
        if (!dlg::shownMessages().isEmpty())
            return u"said: "_s + testsupport::shownMessageTexts().join(u" / "_s);
        return testsupport::printedText(*printer_);
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        preparedHome_ = root_.filePath(u"prepared"_s);
        QVERIFY(prepareHome(preparedHome_));
        {
            // The prepared folder's E-format setting prints the year as era letter and era year.
            const testsupport::EnvGuard home("QUILLORY_HOME", preparedHome_.toUtf8());
            QString data;
            QVERIFY(common::Fnc_GetDataFolder(data));
            QVERIFY(printing::Fnc_ReadPrintState(data, 0));
            printing::state().Positions.DPrintYmdKind(0, EFormatType) = EraLetterStyle;
            QVERIFY(printing::Fnc_WritePrintState(data));
            printing::resetState();
        }
        printer_ = useScreenAndPrinter();
    }
    void cleanupTestCase() { dropScreenAndPrinter(); }
    void init() { home_.make(); }
    void cleanup() { home_.drop(); }

    // The conversion styles of a fixed-length layout read the value as its date box reads it, then cut it: the year of
    // a month and day is the current one, whatever the clock says; a value no reading makes a date of is left whole,
    // for its box to refuse by name.
    void conversionStyles_data() {
        QTest::addColumn<int>("year"); // the clock's
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("result");
        for (const int year : {2026, 2030, 2050}) {
            const QString yy = QString::number(year % 100);
            const QString in = u" in "_s + QString::number(year);
            QTest::newRow(qPrintable(u"1216, style 1"_s + in))
                << year << u"1216"_s << 1 << QString::number(year) + u"/12/16"_s;
            QTest::newRow(qPrintable(u"1216, style 2"_s + in)) << year << u"1216"_s << 2 << yy + u"/12/16"_s;
            QTest::newRow(qPrintable(u"1216, style 3"_s + in)) << year << u"1216"_s << 3 << u"12/16"_s;
            QTest::newRow(qPrintable(u"301216, style 1"_s + in)) << year << u"301216"_s << 1 << u"2030/12/16"_s;
            QTest::newRow(qPrintable(u"301216, style 2"_s + in)) << year << u"301216"_s << 2 << u"30/12/16"_s;
        }
        // The year and month without a day are never the 1st, and no part of a value that is no date is taken.
        QTest::newRow("year and month, style 1") << 2030 << u"2030/12"_s << 1 << u"2030/12"_s;
        QTest::newRow("year and month, style 3") << 2030 << u"2030/12"_s << 3 << u"2030/12"_s;
        QTest::newRow("yyyymm, style 3") << 2030 << u"203012"_s << 3 << u"203012"_s;
        QTest::newRow("letters before a month and day, style 2") << 2030 << u"xx1216"_s << 2 << u"xx1216"_s;
        QTest::newRow("eight digits, style 2") << 2030 << u"20301216"_s << 2 << u"30/12/16"_s;
    }
    void conversionStyles() {
        QFETCH(int, year);
        QFETCH(QString, value);
        QFETCH(int, style);
        QFETCH(QString, result);
        const ScopedFixedClock clock(dayIn(year));
        QCOMPARE(datafiles::Fnc_ChangeGetData(value, qint16(style), QString()), result);
    }

    // One value, every road, one date on paper.
    void everyRoad_data() {
        QTest::addColumn<int>("year"); // the clock's
        QTest::addColumn<QString>("value");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QList<int>>("styles"); // the fixed-length layout's conversion styles that keep the year
        for (const int year : {2026, 2030, 2050}) {
            const QString in = u" in "_s + QString::number(year);
            QTest::newRow(qPrintable(u"1216"_s + in))
                << year << u"1216"_s << QDate(year, 12, 16) << QList<int>{1, 2, 3};
            // Style 3 keeps the month and day alone, which its box reads as of the current year.
            QTest::newRow(qPrintable(u"301216"_s + in))
                << year << u"301216"_s << QDate(2030, 12, 16) << QList<int>{1, 2};
        }
    }
    void everyRoad() {
        QFETCH(int, year);
        QFETCH(QString, value);
        QFETCH(QDate, date);
        QFETCH(QList<int>, styles);
        const ScopedFixedClock clock(dayIn(year));
        const testsupport::ProgramsClock programs(dayIn(year));
        const QString printed = onPaper(date);

        QString errors;
        for (const int style : styles) {
            const QStringList pages = fixedRoad(value, style, errors);
            QVERIFY2(pages.size() == 1 && pages.first().contains(printed),
                     qPrintable(u"style %1: %2 not in:\n"_s.arg(style).arg(printed) + pages.join(u'\n') + errors));
        }
        const QStringList pages = csvRoad(value, errors);
        QVERIFY2(pages.size() == 1 && pages.first().contains(printed),
                 qPrintable(u"CSV: "_s + printed + u" not in:\n"_s + pages.join(u'\n') + errors));
        const QString keyed = keyedRoad(value);
        QVERIFY2(keyed.contains(printed), qPrintable(u"keyed: "_s + printed + u" not in:\n"_s + keyed));
    }
};

QTEST_MAIN(TestTwoDigitYears)
#include "test_two_digit_years.moc"

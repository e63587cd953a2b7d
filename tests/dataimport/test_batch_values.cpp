// Values of the data that a box would not take as they stand: a number wider than its box, a quantity that is no
// number, more decimals than the box has, a date that is no date. The batch run's read refuses each such slip with one
// line naming the file, the line, the item and the value as read, ends with status 1, and prints the file's other slips
// as the sample prints them; full-width digits are the number they write. A few cases take the built program's batch
// run, as a child process on a copy of the prepared sample folder (its PDFs read back as text); the others the batch
// run's read in this process, printing to the recording printer. The window's read of the same files refuses the same
// slips, stores the others as it stores the sample's, and says so in one message, whose look is kept in the build
// folder (refused-values-message.png).
#include "batch_slips.h"
#include "dataimport/layout_in_force.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read/read_report.h"
#include "dataimport/read/slip_shelf.h"
#include "layoutfiles/layout_file.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "platform/io/record_io.h"
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
#include "platform/vb/array.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/started_window.h"
#include "support/message_shots.h"
#include "support/printed_text.h"
#include "support/test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace batchslips;
namespace dlg = platform::dialogs;

namespace {

enum Command { Read = 4 };

// The sample's lines with fields of some lines replaced: line (from 0) -> field -> value.
using Changes = QMap<int, QMap<int, QByteArray>>;

QByteArray sampleWith(const Changes& changes) {
    QList<QByteArray> lines = sampleLines();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        lines[it.key()] = withFields(lines[it.key()], it.value());
    return csv(lines);
}

} // namespace

class TestBatchValues : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString preparedHome_;
    int cases_ = 0;
    QStringList sampleTexts_; // the text of each PDF of the sample, as the built program's batch run prints it
    QStringList sampleJobs_;  // the text of each job of the sample, as the batch run's read prints it in this process
    std::vector<slipmodel::ReadDenpyouRecord> sampleSlips_; // the sample's slips as the window's read stores them
    startedwindow::ProgramHome windowHome_;
    platform::printer::RecordingPrinter* printer_ = nullptr;

    // A case's folder: the prepared program folder copied, the data file written as sample-slips.csv.
    QString newCase(const QByteArray& data, QString& home) {
        const QString folder = root_.filePath(u"case"_s + QString::number(++cases_));
        home = folder + u"/home"_s;
        makeCaseFolder(folder, preparedHome_);
        const QString path = folder + u"/data/sample-slips.csv"_s;
        testsupport::writeBytes(path, data);
        return path;
    }

    static BatchRun runBatch(const QString& home, const QString& data, const QString& layout = QString()) {
        return batchRun(home, layout.isEmpty() ? samples() + u"e-format.DLF"_s : layout, data);
    }

    // What a batch run's read made of a file: its status, what it said, and the text of each slip it printed.
    struct Printed {
        int status = -1;
        QString errors;
        QStringList pages;
    };
    // Through the built program, its PDFs read back.
    Printed printedByProgram(const QString& home, const QString& data) {
        const BatchRun run = runBatch(home, data);
        Printed printed{run.status, run.errors, {}};
        for (const QString& pdf : pdfFiles(home + u"/PDF"_s))
            printed.pages << pdfText(home + u"/PDF/"_s + pdf);
        return printed;
    }
    // In this process: the batch run's read of the file through the sample's layout, on a window started in a copy of
    // the prepared folder, printing each slip as it reads it and keeping none, each refusal and note a line.
    Printed printedHere(const QString& data) {
        slipwindow::Form1& f = startedwindow::start();
        dlg::queueFileAnswer(samples() + u"e-format.DLF"_s);
        f.MENU_DATALREAD.userClick();
        printer_->clearRecord();
        dataimport::BatchReport report;
        dataimport::SlipsNotKept slips;
        dataimport::ReadOutcome outcome;
        const QByteArray said = testsupport::standardErrorOf([&] {
            outcome = dataimport::readDataFiles(f, dataimport::layoutInForce(slipmodel::state().NowDenpyouKind), {data},
                                                false, true, report, slips);
        });
        const bool allDone = outcome.ended && outcome.refused == 0 && outcome.notPrinted == 0;
        Printed printed{allDone ? 0 : 1, QString::fromUtf8(said), {}};
        for (const platform::printer::RecordingPrinter::Job& job : printer_->finishedJobs())
            printed.pages << testsupport::jobText(job);
        startedwindow::freshProcess();
        return printed;
    }

    // The sample's layout with the partner lines taken from the print setting (TorihikisakiPriority 0), written by
    // the program's own layout writer.
    static bool writePartnerLayout(const QString& path) {
        layoutfiles::LayOutFileImage image;
        if (layoutfiles::parseLayOutFile(testsupport::readBytes(samples() + u"e-format.DLF"_s), image) !=
            layoutfiles::LayOutFault::None)
            return false;
        image.Header.TorihikisakiPriority = 0;
        testsupport::writeBytes(path, layoutfiles::encodeLayOutFile(image.Header, image.PrintDenpyou, image.DenpyouKind,
                                                                    {&image.Items[0], &image.Items[1]},
                                                                    {&image.Conds[0], &image.Conds[1]}));
        return true;
    }

    // The first partner line of the E form's print setting of pattern 0 in a program folder's DenpyouPrintInfo.VKT,
    // the record decoded and encoded by the program's own record code.
    static bool setPartnerName(const QString& home, const QString& name) {
        const QString path = home + u"/DATA/DenpyouPrintInfo.VKT"_s;
        QByteArray bytes = testsupport::readBytes(path);
        constexpr int Size = slipmodel::DenpyouPrintInfoRecord::EncodedSize;
        // The record's place in the file is its element's in the array of (pattern, print form type).
        platform::vb::Array2<int> places;
        places.redim(0, slipmodel::PrintInfoPatterns - 1, 0, slipmodel::PrintInfoTypes - 1);
        places(0, 12) = 1;
        const qsizetype at =
            qsizetype(std::find(places.data(), places.data() + places.count(), 1) - places.data()) * Size;
        if (bytes.size() != slipmodel::PrintInfoFileSize)
            return false;
        platform::io::RecordReader reader(bytes.mid(at, Size));
        slipmodel::DenpyouPrintInfoRecord record = slipmodel::DenpyouPrintInfoRecord::decode(reader);
        record.TorihikisakiName[0] = name;
        platform::io::RecordWriter writer;
        record.encode(writer);
        if (writer.data().size() != Size)
            return false;
        bytes.replace(at, Size, writer.data());
        testsupport::writeBytes(path, bytes);
        return true;
    }

    // The window's read of a data file in a window started afresh in the prepared folder's copy.
    slipwindow::Form1& readInWindow(const QString& data) {
        slipwindow::Form1& f = startedwindow::start();
        dlg::clearShownMessages();
        dlg::queueFileAnswer(data);
        f.Command3(Read).userClick();
        return f;
    }

    static std::vector<slipmodel::ReadDenpyouRecord> storedSlips() {
        const slipmodel::SlipModelState& s = slipmodel::state();
        std::vector<slipmodel::ReadDenpyouRecord> slips;
        for (qint32 i = 0; i < s.ReadSlipCount; ++i)
            slips.push_back(s.ReadSlipBuffer[i].record());
        return slips;
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        preparedHome_ = root_.filePath(u"prepared"_s);
        QVERIFY(prepareHome(preparedHome_));
        // The sample's slips as paper shows them.
        QString home;
        const QString data = newCase(sampleWith({}), home);
        const BatchRun sample = runBatch(home, data);
        QVERIFY2(sample.status == 0, qPrintable(sample.errors));
        for (const QString& pdf : pdfFiles(home + u"/PDF"_s))
            sampleTexts_ << pdfText(home + u"/PDF/"_s + pdf);
        QCOMPARE(sampleTexts_.size(), 3);
        QVERIFY2(sampleTexts_[0].contains(u"10 120 1200"_s), qPrintable(sampleTexts_[0]));

        auto printer = std::make_unique<platform::printer::RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }

    void cleanupTestCase() { platform::printer::setPrinterObject(nullptr); }

    void init() {
        windowHome_.make();
        QDir(windowHome_.path()).removeRecursively();
        testsupport::copyTree(preparedHome_, windowHome_.path());
        if (sampleSlips_.empty()) {
            // The sample's slips as the window's read stores them, and as the batch run's read in this process prints
            // them.
            readInWindow(samples() + u"data/sample-slips.csv"_s);
            QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
            sampleSlips_ = storedSlips();
            QCOMPARE(int(sampleSlips_.size()), 3);
            startedwindow::freshProcess();
            const Printed sample = printedHere(samples() + u"data/sample-slips.csv"_s);
            QVERIFY2(sample.status == 0, qPrintable(sample.errors));
            sampleJobs_ = sample.pages;
            QCOMPARE(sampleJobs_.size(), 3);
        }
    }

    void cleanup() {
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);
        windowHome_.drop();
    }

    void refusedValues_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("said");   // the lines said, each naming file, line, item and value
        QTest::addColumn<QList<int>>("printed"); // the sample's slips the file's slips print as (0: see `shows`)
        QTest::addColumn<QStringList>("shows");  // what the first PDF shows where it is not a sample slip
        QTest::addColumn<bool>("program");       // through the built program; else the batch run's read here

        // How a refused slip is named: its place in the file and its number.
        const auto refused = [](int slip) {
            return u"この行を含む %1 件目の伝票（伝票番号 %2）は読み込みません。"_s.arg(slip).arg(100000 + slip);
        };
        const QString tooWide = u"データファイルの %1 行目の「%2」の値「%3」が欄の桁数を超えています。"_s;
        const QString notNumber = u"データファイルの %1 行目の「%2」の値「%3」は数値ではありません。"_s;
        const QString rounded = u"データファイルの %1 行目の「%2」の値「%3」が欄の小数桁数を超えています。"_s;
        const QString notDate = u"データファイルの %1 行目の「%2」の値「%3」は日付ではありません。"_s;
        const QString pastField = u"データファイルの %1 行目の「%2」の値「%3」は伝票の印刷欄（%4 桁）に入りません。"_s;
        const QString cut =
            u"データファイルの %1 行目の「%2」の値「%3」は欄の幅を超えるため「%4」として読み込みました。"_s;
        const QString differs =
            u"データファイルの %1 行目の「%2」の値「%3」は、同じ伝票の %4 行目の値「%5」と異なります。"_s;
        const auto sjis = [](const QString& text) { return platform::text::toCp932(text); };
        const QList<int> all{1, 2, 3};

        QTest::newRow("unit price one past its box")
            << sampleWith({{0, {{PriceField, "10000000"}}}})
            << QStringList{tooWide.arg(1).arg(u"単価"_s, u"10000000"_s) + refused(1)} << QList<int>{2, 3}
            << QStringList() << true;
        QTest::newRow("quantity abc") << sampleWith({{2, {{QuantityField, "abc"}}}})
                                      << QStringList{notNumber.arg(3).arg(u"数量"_s, u"abc"_s) + refused(2)}
                                      << QList<int>{1, 3} << QStringList() << false;
        QTest::newRow("quantity 3X on a slip's last line")
            << sampleWith({{4, {{QuantityField, "3X"}}}})
            << QStringList{notNumber.arg(5).arg(u"数量"_s, u"3X"_s) + refused(2)} << QList<int>{1, 3} << QStringList()
            << false;
        QTest::newRow("quantity 1.5 in a box without decimals")
            << sampleWith({{5, {{QuantityField, "1.5"}}}})
            << QStringList{rounded.arg(6).arg(u"数量"_s, u"1.5"_s) + refused(3)} << QList<int>{1, 2} << QStringList()
            << false;
        QTest::newRow("date 2026/02/29") << sampleWith({{2, {{SlipDateField, "2026/02/29"}}}})
                                         << QStringList{notDate.arg(3).arg(u"出荷日"_s, u"2026/02/29"_s) + refused(2)}
                                         << QList<int>{1, 3} << QStringList() << false;
        QTest::newRow("date 2026/13/45") << sampleWith({{0, {{SlipDateField, "2026/13/45"}}}})
                                         << QStringList{notDate.arg(1).arg(u"出荷日"_s, u"2026/13/45"_s) + refused(1)}
                                         << QList<int>{2, 3} << QStringList() << false;
        QTest::newRow("date 2026/00/00") << sampleWith({{5, {{SlipDateField, "2026/00/00"}}}})
                                         << QStringList{notDate.arg(6).arg(u"出荷日"_s, u"2026/00/00"_s) + refused(3)}
                                         << QList<int>{1, 2} << QStringList() << false;
        QTest::newRow("two slips refused")
            << sampleWith({{1, {{PriceField, "10000000"}}}, {5, {{QuantityField, "abc"}}}})
            << QStringList{tooWide.arg(2).arg(u"単価"_s, u"10000000"_s) + refused(1),
                           notNumber.arg(6).arg(u"数量"_s, u"abc"_s) + refused(3)}
            << QList<int>{2} << QStringList() << false;
        // Read as the numbers they write: the slip prints as the sample's 10 at 120, 1,200; 10 at 1,200.50 is
        // 12,005 (the price's digit columns show no trailing zero).
        QTest::newRow("full-width quantity")
            << sampleWith({{0, {{QuantityField, sjis(u"１０"_s)}}}}) << QStringList() << all << QStringList() << false;
        QTest::newRow("full-width price with its comma and point")
            << sampleWith({{0, {{PriceField, sjis(u"１，２００．５０"_s)}}}}) << QStringList() << QList<int>{0, 2, 3}
            << QStringList{u"り ん ご 10 12005 12005"_s, u"15 12405"_s} << true;
        QTest::newRow("full-width price with more decimals than its box")
            << sampleWith({{0, {{PriceField, sjis(u"１２０．５０５"_s)}}}})
            << QStringList{rounded.arg(1).arg(u"単価"_s, u"１２０．５０５"_s) + refused(1)} << QList<int>{2, 3}
            << QStringList() << false;
        // An empty quantity is a line with a price only, as ever.
        QTest::newRow("empty quantity") << sampleWith({{1, {{QuantityField, ""}}}}) << QStringList()
                                        << QList<int>{0, 2, 3} << QStringList{u"み か ん 80 80"_s, u"10 1280"_s}
                                        << false;

        // A number wider than its print field (the 数量 box holds 9 digits, the E form prints 6) would print blank.
        QTest::newRow("quantity 1000000 past its print field")
            << sampleWith({{0, {{QuantityField, "1000000"}}}})
            << QStringList{pastField.arg(1).arg(u"数量"_s, u"1000000"_s).arg(6) + refused(1)} << QList<int>{2, 3}
            << QStringList() << false;
        QTest::newRow("quantity 999999999 past its print field")
            << sampleWith({{3, {{QuantityField, "999999999"}}}})
            << QStringList{pastField.arg(4).arg(u"数量"_s, u"999999999"_s).arg(6) + refused(2)} << QList<int>{1, 3}
            << QStringList() << false;
        QTest::newRow("quantity -100000 past its print field")
            << sampleWith({{1, {{QuantityField, "-100000"}}}})
            << QStringList{pastField.arg(2).arg(u"数量"_s, u"-100000"_s).arg(6) + refused(1)} << QList<int>{2, 3}
            << QStringList() << false;

        // A code wider than its box would print as another code; full-width digits are digits before the width.
        QTest::newRow("slip number one past its box")
            << sampleWith({{0, {{SlipNoField, "12345678901"}}}, {1, {{SlipNoField, "12345678901"}}}})
            << QStringList{tooWide.arg(1).arg(u"伝票番号"_s, u"12345678901"_s) +
                           u"この行を含む 1 件目の伝票（伝票番号 12345678901）は読み込みません。"_s}
            << QList<int>{2, 3} << QStringList() << false;
        QTest::newRow("goods code of 14 bytes")
            << sampleWith({{4, {{GoodsCodeField, "49012345678941"}}}})
            << QStringList{tooWide.arg(5).arg(u"商品コード"_s, u"49012345678941"_s) + refused(2)} << QList<int>{1, 3}
            << QStringList() << false;
        QTest::newRow("full-width JAN") << sampleWith({{0, {{GoodsCodeField, sjis(u"４９０１２３４５６７８９４"_s)}}}})
                                        << QStringList() << all << QStringList() << false;
        // Free text is cut at a whole character, printed so and said.
        QTest::newRow("goods name past its box")
            << sampleWith({{0, {{GoodsNameField, sjis(u"青森県産ふじりんご大玉詰合せ"_s)}}}})
            << QStringList{cut.arg(1).arg(u"商品名"_s, u"青森県産ふじりんご大玉詰合せ"_s,
                                          u"青森県産ふじりんご大玉詰"_s)}
            << QList<int>{0, 2, 3} << QStringList{u"4901234567894青森県産ふじりんご大玉詰10 120 1200"_s} << true;
        QTest::newRow("half-width kana goods name past its box")
            << sampleWith({{0, {{GoodsNameField, sjis(u"ｱｵﾓﾘｹﾝｻﾝﾌｼﾞﾘﾝｺﾞｵｵﾀﾞﾏﾂﾒｱﾜｾﾃﾞｽ"_s)}}}})
            << QStringList{cut.arg(1).arg(u"商品名"_s, u"ｱｵﾓﾘｹﾝｻﾝﾌｼﾞﾘﾝｺﾞｵｵﾀﾞﾏﾂﾒｱﾜｾﾃﾞｽ"_s,
                                          u"ｱｵﾓﾘｹﾝｻﾝﾌｼﾞﾘﾝｺﾞｵｵﾀﾞﾏﾂﾒｱﾜｾ"_s)}
            << QList<int>{0, 2, 3} << QStringList{u"4901234567894ｱｵﾓﾘｹﾝｻﾝﾌｼﾞﾘﾝｺﾞｵｵﾀﾞﾏﾂﾒｱﾜｾ10 120 1200"_s} << false;

        // Dates are trimmed and read whole before the box's width applies; a time alone is no date.
        QTest::newRow("date in words wider than its box")
            << sampleWith({{0, {{SlipDateField, sjis(u"2026年12月15日"_s)}}},
                           {1, {{SlipDateField, sjis(u"2026年12月15日"_s)}}}})
            << QStringList() << QList<int>{0, 2, 3} << QStringList{u"東京都千代田区 26 12 15"_s} << false;
        QTest::newRow("date between blanks")
            << sampleWith({{0, {{SlipDateField, "  2026/12/01  "}}}, {1, {{SlipDateField, "  2026/12/01  "}}}})
            << QStringList() << all << QStringList() << false;
        QTest::newRow("date with a day of three digits")
            << sampleWith({{2, {{SlipDateField, "2026/12/015"}}},
                           {3, {{SlipDateField, "2026/12/015"}}},
                           {4, {{SlipDateField, "2026/12/015"}}}})
            << QStringList{notDate.arg(3).arg(u"出荷日"_s, u"2026/12/015"_s) + refused(2)} << QList<int>{1, 3}
            << QStringList() << false;
        QTest::newRow("text after a date")
            << sampleWith({{5, {{SlipDateField, "2026/12/03x"}}}})
            << QStringList{notDate.arg(6).arg(u"出荷日"_s, u"2026/12/03x"_s) + refused(3)} << QList<int>{1, 2}
            << QStringList() << false;
        QTest::newRow("a time after a date")
            << sampleWith({{5, {{SlipDateField, "2026/12/02 10:30"}}}})
            << QStringList{notDate.arg(6).arg(u"出荷日"_s, u"2026/12/02 10:30"_s) + refused(3)} << QList<int>{1, 2}
            << QStringList() << false;
        QTest::newRow("a time alone") << sampleWith({{5, {{SlipDateField, "12:30"}}}})
                                      << QStringList{notDate.arg(6).arg(u"出荷日"_s, u"12:30"_s) + refused(3)}
                                      << QList<int>{1, 2} << QStringList() << false;
        QTest::newRow("a time with seconds alone")
            << sampleWith({{5, {{SlipDateField, "12:30:45"}}}})
            << QStringList{notDate.arg(6).arg(u"出荷日"_s, u"12:30:45"_s) + refused(3)} << QList<int>{1, 2}
            << QStringList() << false;

        // Numbers by the strict rule: thousands separators in groups of three, no radix or exponent form; blanks
        // and leading zeros are formatting.
        QTest::newRow("a European decimal comma") << sampleWith({{0, {{QuantityField, "\"1,5\""}}}})
                                                  << QStringList{notNumber.arg(1).arg(u"数量"_s, u"1,5"_s) + refused(1)}
                                                  << QList<int>{2, 3} << QStringList() << false;
        QTest::newRow("commas between single digits")
            << sampleWith({{0, {{QuantityField, "\"1,0,0\""}}}})
            << QStringList{notNumber.arg(1).arg(u"数量"_s, u"1,0,0"_s) + refused(1)} << QList<int>{2, 3}
            << QStringList() << false;
        QTest::newRow("hex quantity") << sampleWith({{0, {{QuantityField, "&H10"}}}})
                                      << QStringList{notNumber.arg(1).arg(u"数量"_s, u"&H10"_s) + refused(1)}
                                      << QList<int>{2, 3} << QStringList() << false;
        QTest::newRow("octal quantity") << sampleWith({{0, {{QuantityField, "&O10"}}}})
                                        << QStringList{notNumber.arg(1).arg(u"数量"_s, u"&O10"_s) + refused(1)}
                                        << QList<int>{2, 3} << QStringList() << false;
        QTest::newRow("exponent quantity") << sampleWith({{0, {{QuantityField, "1d3"}}}})
                                           << QStringList{notNumber.arg(1).arg(u"数量"_s, u"1d3"_s) + refused(1)}
                                           << QList<int>{2, 3} << QStringList() << false;
        QTest::newRow("quantity between blanks")
            << sampleWith({{0, {{QuantityField, "            10"}}}}) << QStringList() << all << QStringList() << false;
        QTest::newRow("quantity with leading zeros") << sampleWith({{0, {{QuantityField, "000000000000010"}}}})
                                                     << QStringList() << all << QStringList() << false;

        // An amount the calculation fills is the data's only where the line's calculation makes the same: the exact
        // product, or the product rounded as its box shows it (and prints it).
        const QString calculated = u"データファイルの 1 行目の「金額」の値「%1」は、この行の計算による「%2」（数量 × "_s
                                   u"単価、小数点以下を四捨五入）と異なります。"_s;
        for (const QByteArray& amount : {QByteArray("5944.5"), QByteArray("5944.50"), QByteArray("\"5,944.5\""),
                                         QByteArray("5945"), QByteArray("\"5,945.00\"")})
            QTest::newRow(("amount " + amount + " for 3 x 1,981.5").constData())
                << sampleWith({{0, {{QuantityField, "3"}, {PriceField, "\"1,981.5\""}, {AmountField, amount}}}})
                << QStringList() << QList<int>{0, 2, 3} << QStringList{u"り ん ご 3 19815 5945"_s, u"8 6345"_s}
                << (amount == "5944.5");
        for (const QByteArray& amount :
             {QByteArray("5944"), QByteArray("5946"), QByteArray("5944.4"), QByteArray("5945.5"), QByteArray("594.45")})
            QTest::newRow(("amount " + amount + " for 3 x 1,981.5").constData())
                << sampleWith({{0, {{QuantityField, "3"}, {PriceField, "\"1,981.5\""}, {AmountField, amount}}}})
                << QStringList{calculated.arg(QString::fromLatin1(amount), u"5,945"_s) + refused(1)} << QList<int>{2, 3}
                << QStringList() << false;
        QTest::newRow("amount 9999 for 10 x 120") << sampleWith({{0, {{AmountField, "9999"}}}})
                                                  << QStringList{calculated.arg(u"9999"_s, u"1,200"_s) + refused(1)}
                                                  << QList<int>{2, 3} << QStringList() << false;

        // A header value of a later line that differs from the first line's is said; the slip takes the first's.
        QTest::newRow("shipping date differing on line 2")
            << sampleWith({{1, {{SlipDateField, "2026/12/09"}}}})
            << QStringList{differs.arg(2).arg(u"出荷日"_s, u"2026/12/09"_s).arg(1).arg(u"2026/12/01"_s)} << all
            << QStringList() << false;
        QTest::newRow("impossible date on line 2")
            << sampleWith({{4, {{SlipDateField, "2026/02/30"}}}})
            << QStringList{differs.arg(5).arg(u"出荷日"_s, u"2026/02/30"_s).arg(3).arg(u"2026/12/02"_s)} << all
            << QStringList() << false;

        // A line break of any kind in a quoted field stays in the field, no line split: a control character, which
        // refuses its slip as a tab, an escape or a DEL does.
        const QString control = u"データファイルの %1 行目の「%2」の値「%3」は%4（0x%5）を含んでいます。"_s;
        QTest::newRow("goods name holding a CR")
            << sampleWith({{0, {{GoodsNameField, "\"" + sjis(u"りん"_s) + "\r" + sjis(u"ご"_s) + "\""}}}})
            << QStringList{control.arg(1).arg(u"商品名"_s, u"りん\\rご"_s, u"改行"_s, u"0D"_s) + refused(1)}
            << QList<int>{2, 3} << QStringList() << false;
        QTest::newRow("goods name holding a CR LF")
            << sampleWith({{0, {{GoodsNameField, "\"" + sjis(u"りん"_s) + "\r\n" + sjis(u"ご"_s) + "\""}}}})
            << QStringList{control.arg(1).arg(u"商品名"_s, u"りん\\r\\nご"_s, u"改行"_s, u"0D"_s) + refused(1)}
            << QList<int>{2, 3} << QStringList() << false;
        QTest::newRow("goods name holding an LF")
            << sampleWith({{3, {{GoodsNameField, "\"" + sjis(u"もも"_s) + "\n" + sjis(u"白桃"_s) + "\""}}}})
            << QStringList{control.arg(4).arg(u"商品名"_s, u"もも\\n白桃"_s, u"改行"_s, u"0A"_s) + refused(2)}
            << QList<int>{1, 3} << QStringList() << false;
        QTest::newRow("goods name holding a tab")
            << sampleWith({{0, {{GoodsNameField, sjis(u"りん"_s) + "\t" + sjis(u"ご"_s)}}}})
            << QStringList{control.arg(1).arg(u"商品名"_s, u"りん\\tご"_s, u"タブ"_s, u"09"_s) + refused(1)}
            << QList<int>{2, 3} << QStringList() << false;
        QTest::newRow("goods name holding an ESC")
            << sampleWith({{2, {{GoodsNameField, sjis(u"ぶ"_s) + "\x1b[1m" + sjis(u"どう"_s)}}}})
            << QStringList{control.arg(3).arg(u"商品名"_s, u"ぶ\\x1b[1mどう"_s, u" ESC 文字"_s, u"1B"_s) + refused(2)}
            << QList<int>{1, 3} << QStringList() << false;
        QTest::newRow("goods name holding a DEL")
            << sampleWith({{5, {{GoodsNameField, sjis(u"いちご"_s) + "\x7f"}}}})
            << QStringList{control.arg(6).arg(u"商品名"_s, u"いちご\\x7f"_s, u" DEL 文字"_s, u"7F"_s) + refused(3)}
            << QList<int>{1, 2} << QStringList() << false;
        QTest::newRow("customer holding a unit separator")
            << sampleWith({{0, {{1, sjis(u"見本"_s) + "\x1f" + sjis(u"百貨店"_s)}}},
                           {1, {{1, sjis(u"見本"_s) + "\x1f" + sjis(u"百貨店"_s)}}}})
            << QStringList{control.arg(1).arg(u"得意先"_s, u"見本\\x1f百貨店"_s, u"制御文字"_s, u"1F"_s) + refused(1)}
            << QList<int>{2, 3} << QStringList() << false;

        // Totals given on the lines of a layout-style-0 file are the slip's only where its lines add up to them; a
        // blank total is their sum.
        const QString totalDiffers = u"データファイルの %1 行目の%2異なります。"_s;
        const QString total = u"「%1」の値「%2」は、明細の合計「%3」と"_s;
        QTest::newRow("total amount 9999 on a slip's lines")
            << sampleWith({{0, {{TotalAmountField, "9999"}}}, {1, {{TotalAmountField, "9999"}}}})
            << QStringList{totalDiffers.arg(1).arg(total.arg(u"合計金額"_s, u"9999"_s, u"1,600"_s)) + refused(1)}
            << QList<int>{2, 3} << QStringList() << false;
        QTest::newRow("both totals otherwise on a slip's first line")
            << sampleWith({{2, {{TotalQuantityField, "12"}, {TotalAmountField, "\"3,540\""}}}})
            << QStringList{totalDiffers.arg(3).arg(total.arg(u"合計数量"_s, u"12"_s, u"13"_s) + u"、"_s +
                                                   total.arg(u"合計金額"_s, u"3,540"_s, u"3,450"_s)) +
                           refused(2)}
            << QList<int>{1, 3} << QStringList() << false;
        QTest::newRow("total quantity 99 on a slip's second line only")
            << sampleWith({{0, {{TotalQuantityField, "15"}}}, {1, {{TotalQuantityField, "99"}}}})
            << QStringList{totalDiffers.arg(2).arg(total.arg(u"合計数量"_s, u"99"_s, u"15"_s)) + refused(1)}
            << QList<int>{2, 3} << QStringList() << false;
        QTest::newRow("totals equal to the lines' sums")
            << sampleWith({{0, {{TotalQuantityField, "15"}, {TotalAmountField, "\"1,600\""}}},
                           {1, {{TotalQuantityField, "15"}, {TotalAmountField, "1600"}}},
                           {5, {{TotalQuantityField, "2"}, {TotalAmountField, "1200.00"}}}})
            << QStringList() << all << QStringList() << false;
        QTest::newRow("totals blank") << sampleWith({{0, {{TotalQuantityField, "   "}, {TotalAmountField, "  "}}}})
                                      << QStringList() << all << QStringList() << false;
        // A file without a slip prints nothing, and says so.
        const QStringList noSlip{u"データファイルに伝票が見つかりません。"_s};
        QTest::newRow("empty file") << QByteArray() << noSlip << QList<int>() << QStringList() << true;
        QTest::newRow("only blank lines")
            << QByteArray("\r\n\r\n   \r\n\n") << noSlip << QList<int>() << QStringList() << false;
        // NUL bytes alone are a file made at its size and not yet written, said as such.
        QTest::newRow("only NUL bytes")
            << QByteArray(4096, '\0')
            << QStringList{u"データファイルの 1 行目は、NUL 文字（0x00）のほかに何も書かれていません（データがまだ書き込ま"_s
                           u"れていないか、失われています）。データファイルに伝票が見つかりません。"_s}
            << QList<int>() << QStringList() << false;
    }

    // The batch run: the refused slips' lines, status 1, and every other slip printed as the sample prints it; what
    // is said of a slip that prints (a cut, a differing header value) leaves the status 0.
    void refusedValues() {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, said);
        QFETCH(QList<int>, printed);
        QFETCH(QStringList, shows);
        QFETCH(bool, program);
        QString home;
        const QString path = newCase(data, home);
        const Printed outcome = program ? printedByProgram(home, path) : printedHere(path);
        const QStringList& sample = program ? sampleTexts_ : sampleJobs_;
        const bool refusal = std::any_of(said.cbegin(), said.cend(), [](const QString& line) {
            return line.contains(u"読み込みません"_s) || line.contains(u"伝票が見つかりません"_s);
        });
        QVERIFY2(outcome.status == (refusal ? 1 : 0),
                 qPrintable(u"exit status %1\n"_s.arg(outcome.status) + outcome.errors));
        const QStringList lines = outcome.errors.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), said.size());
        for (qsizetype i = 0; i < said.size(); ++i) {
            QVERIFY2(lines[i].contains(said[i]) && lines[i].contains(path),
                     qPrintable(said[i] + u" not said:\n"_s + outcome.errors));
        }
        QCOMPARE(outcome.pages.size(), printed.size());
        for (qsizetype i = 0; i < outcome.pages.size(); ++i) {
            const QString& text = outcome.pages[i];
            if (printed[i] > 0) {
                QCOMPARE(text, sample[printed[i] - 1]);
                continue;
            }
            // Characters whose cells are wider than their glyphs come out with blanks between them: compared
            // without blanks, a value and its neighbours as they stand in their row.
            for (QString shown : shows)
                QVERIFY2(QString(text).remove(u' ').contains(shown.remove(u' ')),
                         qPrintable(shown + u" not in:\n"_s + text));
        }
    }

    // The window's read of the same files: the same slips refused, the others stored as the sample's are, and one
    // message for the read that names every refused slip and every value read otherwise than the data gives it (a
    // file without a slip has its own message).
    void windowRead_data() { refusedValues_data(); }
    void windowRead() {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, said);
        QFETCH(QList<int>, printed);
        QString home;
        const QString path = newCase(data, home);
        // The messages on screen, kept for the eye: slips refused, and values read otherwise than the data gives them.
        const QString tag = QString::fromUtf8(QTest::currentDataTag());
        const QString shotName = tag == u"two slips refused"_s         ? u"refused-values-message.png"_s
                                 : tag == u"goods name past its box"_s ? u"cut-value-message.png"_s
                                                                       : QString();
        const bool shot = !shotName.isEmpty();
        std::shared_ptr<testsupport::MessageShot> onScreen;
        if (shot) {
            dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
            onScreen = testsupport::shootNextMessageBox(shotName);
        }
        slipwindow::Form1& f = readInWindow(path);
        const QList<dlg::MessageRecord> messages = dlg::shownMessages();
        if (said.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
        } else if (said.first().endsWith(u"データファイルに伝票が見つかりません。"_s)) {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages.first().text.startsWith(said.first()) && messages.first().text.contains(path),
                     qPrintable(messages.first().text));
        } else {
            QCOMPARE(messages.size(), 1);
            const QString text = messages.first().text;
            const qsizetype refusals = std::count_if(
                said.cbegin(), said.cend(), [](const QString& line) { return line.contains(u"読み込みません"_s); });
            QCOMPARE(messages.first().icon, int(refusals > 0 ? dlg::vbExclamation : dlg::vbInformation));
            if (refusals > 0)
                QVERIFY2(
                    text.startsWith(
                        u"次の伝票は、データの値をそのとおりに読み込めないため読み込みませんでした（%1 件）。"_s.arg(
                            refusals)),
                    qPrintable(text));
            if (said.size() > refusals)
                QVERIFY2(text.contains(u"次の値は、データのとおりではなく読み込みました（%1 件）。"_s.arg(said.size() -
                                                                                                          refusals)),
                         qPrintable(text));
            for (const QString& line : said)
                QVERIFY2(text.contains(line), qPrintable(line + u" not said:\n"_s + text));
            QCOMPARE(text.count(path), said.size());
        }
        if (shot) {
            QVERIFY(messages.value(0).onScreen);
            QVERIFY(onScreen->saved);
            QVERIFY2(onScreen->text.contains(said.last()), qPrintable(onScreen->text));
        }
        // The first slip read, on the window.
        using startedwindow::detail;
        if (QTest::currentDataTag() == u"full-width price with its comma and point"_s) {
            QCOMPARE(detail(f, 0, startedwindow::kPrice).text(), u"1,200.50"_s);
            QCOMPARE(detail(f, 0, startedwindow::kAmount).text(), u"12,005"_s);
        } else if (QTest::currentDataTag() == u"empty quantity"_s) {
            QCOMPARE(detail(f, 1, startedwindow::kAmount).text(), u"80"_s);
        } else if (QTest::currentDataTag() == u"amount 5944.5 for 3 x 1,981.5"_s ||
                   QTest::currentDataTag() == u"amount 5945 for 3 x 1,981.5"_s) {
            QCOMPARE(detail(f, 0, startedwindow::kAmount).text(), u"5,945"_s);
            QCOMPARE(f.Txt_Head2_6(6).text(), u"6,345"_s);
        }
        const std::vector<slipmodel::ReadDenpyouRecord> stored = storedSlips();
        QCOMPARE(int(stored.size()), printed.size());
        for (qsizetype i = 0; i < printed.size(); ++i) {
            if (printed[i] > 0)
                QVERIFY2(stored[std::size_t(i)] == sampleSlips_[std::size_t(printed[i] - 1)],
                         qPrintable(u"slip %1"_s.arg(i + 1)));
        }
    }

    // A partner name of the print setting (up to 50 bytes) is tried as it will print, at the right of the form: a
    // name that would run past the paper's edge refuses the print naming 取引先, and nothing is printed; a name that
    // fits prints whole. (The check of the setting tries the partner box's 25-byte sample only.)
    void partnerNameOfThePrintSetting_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fits");
        QTest::newRow("32 bytes") << u"見本商事株式会社東京本社営業第一"_s << true;
        QTest::newRow("34 bytes") << u"見本商事株式会社東京本社営業第一課"_s << false;
        QTest::newRow("50 bytes") << u"見本商事株式会社東京本社営業第一課ＡＢＣＤＥＦＧＨ"_s << false;
    }
    void partnerNameOfThePrintSetting() {
        QFETCH(QString, name);
        QFETCH(bool, fits);
        QString home;
        const QString path = newCase(sampleWith({}), home);
        const QString layout = QFileInfo(path).path() + u"/partner.DLF"_s;
        QVERIFY(writePartnerLayout(layout));
        QVERIFY(setPartnerName(home, name));
        const BatchRun outcome = runBatch(home, path, layout);
        const QStringList pdfs = pdfFiles(home + u"/PDF"_s);
        if (fits) {
            QVERIFY2(outcome.status == 0, qPrintable(u"exit status %1\n"_s.arg(outcome.status) + outcome.errors));
            QCOMPARE(pdfs.size(), 3);
            for (const QString& pdf : pdfs) {
                const QString text = pdfText(home + u"/PDF/"_s + pdf).remove(u' ');
                QVERIFY2(text.contains(name), qPrintable(text));
            }
        } else {
            QVERIFY2(outcome.status == 1, qPrintable(u"exit status %1\n"_s.arg(outcome.status) + outcome.errors));
            QVERIFY2(outcome.errors.contains(u"「取引先」が正常に印刷できません。"_s) && outcome.errors.contains(path),
                     qPrintable(outcome.errors));
            QCOMPARE(pdfs, QStringList());
        }
    }
};

QTEST_MAIN(TestBatchValues)
#include "test_batch_values.moc"

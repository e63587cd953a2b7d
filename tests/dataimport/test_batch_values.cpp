// Values of the data that a box would not take as they stand: a number wider than its box, a quantity that is no
// number, more decimals than the box has, a date that is no date. The built program's batch run, as a child process
// on a copy of the prepared sample folder, refuses each such slip with one line naming the file, the line, the item
// and the value as read, ends with status 1, and prints the file's other slips as the sample prints them (the PDFs
// read back as text); full-width digits are the number they write. The window's read of the same files refuses the
// same slips, stores the others as it stores the sample's, and says so in one message, whose look is kept in the
// build folder (refused-values-message.png).
#include "batch_slips.h"
#include "dataimport/import_driver.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/recording_printer.h"
#include "platform/text/cp932.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/started_window.h"
#include "support/message_shots.h"
#include "support/test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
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
    QStringList sampleTexts_; // the text of each PDF of the sample, as the batch run prints it
    std::vector<slipmodel::ReadDenpyouRecord> sampleSlips_; // the sample's slips as the window's read stores them
    startedwindow::ProgramHome windowHome_;

    // A case's folder: the prepared program folder copied, the data file written as sample-slips.csv.
    QString newCase(const QByteArray& data, QString& home) {
        const QString folder = root_.filePath(u"case"_s + QString::number(++cases_));
        home = folder + u"/home"_s;
        makeCaseFolder(folder, preparedHome_);
        const QString path = folder + u"/data/sample-slips.csv"_s;
        testsupport::writeBytes(path, data);
        return path;
    }

    static BatchRun runBatch(const QString& home, const QString& data) {
        return batchRun(home, samples() + u"e-format.DLF"_s, data);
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
            slips.push_back(s.ReadSlipBuffer[i]);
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
        platform::printer::setPrinterObject(std::move(printer));
        dataimport::registerDataRead();
    }

    void cleanupTestCase() {
        slipwindow::Form1::setDataReader(nullptr);
        platform::printer::setPrinterObject(nullptr);
    }

    void init() {
        windowHome_.make();
        QDir(windowHome_.path()).removeRecursively();
        testsupport::copyTree(preparedHome_, windowHome_.path());
        if (sampleSlips_.empty()) {
            // The sample's slips as the window's read stores them.
            readInWindow(samples() + u"data/sample-slips.csv"_s);
            QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
            sampleSlips_ = storedSlips();
            QCOMPARE(int(sampleSlips_.size()), 3);
            startedwindow::freshProcess();
        }
    }

    void cleanup() {
        dlg::setDisplayMode(dlg::DisplayMode::Automatic);
        windowHome_.drop();
    }

    void refusedValues_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("said");   // the lines said, each naming file, line, item and value
        QTest::addColumn<QList<int>>("printed"); // the sample's slips the file's slips print as (0: not compared)

        const QString refused = u"この行を含む %1 件目の伝票は読み込みません。"_s;
        const QString tooWide = u"データファイルの %1 行目の「%2」の値「%3」が欄の桁数を超えています。"_s;
        const QString notNumber = u"データファイルの %1 行目の「%2」の値「%3」は数値ではありません。"_s;
        const QString rounded = u"データファイルの %1 行目の「%2」の値「%3」が欄の小数桁数を超えています。"_s;
        const QString notDate = u"データファイルの %1 行目の「%2」の値「%3」は日付ではありません。"_s;

        QTest::newRow("unit price one past its box")
            << sampleWith({{0, {{PriceField, "10000000"}}}})
            << QStringList{tooWide.arg(1).arg(u"単価"_s, u"10000000"_s) + refused.arg(1)} << QList<int>{2, 3};
        QTest::newRow("quantity abc") << sampleWith({{2, {{QuantityField, "abc"}}}})
                                      << QStringList{notNumber.arg(3).arg(u"数量"_s, u"abc"_s) + refused.arg(2)}
                                      << QList<int>{1, 3};
        QTest::newRow("quantity 3X on a slip's last line")
            << sampleWith({{4, {{QuantityField, "3X"}}}})
            << QStringList{notNumber.arg(5).arg(u"数量"_s, u"3X"_s) + refused.arg(2)} << QList<int>{1, 3};
        QTest::newRow("quantity 1.5 in a box without decimals")
            << sampleWith({{5, {{QuantityField, "1.5"}}}})
            << QStringList{rounded.arg(6).arg(u"数量"_s, u"1.5"_s) + refused.arg(3)} << QList<int>{1, 2};
        QTest::newRow("date 2026/02/29") << sampleWith({{2, {{SlipDateField, "2026/02/29"}}}})
                                         << QStringList{notDate.arg(3).arg(u"出荷日"_s, u"2026/02/29"_s) +
                                                        refused.arg(2)}
                                         << QList<int>{1, 3};
        QTest::newRow("date 2026/13/45") << sampleWith({{0, {{SlipDateField, "2026/13/45"}}}})
                                         << QStringList{notDate.arg(1).arg(u"出荷日"_s, u"2026/13/45"_s) +
                                                        refused.arg(1)}
                                         << QList<int>{2, 3};
        QTest::newRow("date 2026/00/00") << sampleWith({{5, {{SlipDateField, "2026/00/00"}}}})
                                         << QStringList{notDate.arg(6).arg(u"出荷日"_s, u"2026/00/00"_s) +
                                                        refused.arg(3)}
                                         << QList<int>{1, 2};
        QTest::newRow("two slips refused")
            << sampleWith({{1, {{PriceField, "10000000"}}}, {5, {{QuantityField, "abc"}}}})
            << QStringList{tooWide.arg(2).arg(u"単価"_s, u"10000000"_s) + refused.arg(1),
                           notNumber.arg(6).arg(u"数量"_s, u"abc"_s) + refused.arg(3)}
            << QList<int>{2};
        // Read as the numbers they write: the slip prints as the sample's 10 at 120, 1,200; 10 at 1,200.50 is
        // 12,005 (the price's digit columns show no trailing zero).
        QTest::newRow("full-width quantity") << sampleWith({{0, {{QuantityField, platform::text::toCp932(u"１０"_s)}}}})
                                             << QStringList() << QList<int>{1, 2, 3};
        QTest::newRow("full-width price with its comma and point")
            << sampleWith({{0, {{PriceField, platform::text::toCp932(u"１，２００．５０"_s)}}}}) << QStringList()
            << QList<int>{0, 2, 3};
        QTest::newRow("full-width price with more decimals than its box")
            << sampleWith({{0, {{PriceField, platform::text::toCp932(u"１２０．５０５"_s)}}}})
            << QStringList{rounded.arg(1).arg(u"単価"_s, u"１２０．５０５"_s) + refused.arg(1)} << QList<int>{2, 3};
        // An empty quantity is a line with a price only, as ever.
        QTest::newRow("empty quantity") << sampleWith({{1, {{QuantityField, ""}}}}) << QStringList()
                                        << QList<int>{0, 2, 3};
    }

    // The batch run: the refused slips' lines, status 1, and every other slip printed as the sample prints it.
    void refusedValues() {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, said);
        QFETCH(QList<int>, printed);
        QString home;
        const QString path = newCase(data, home);
        const BatchRun outcome = runBatch(home, path);
        QVERIFY2(outcome.status == (said.isEmpty() ? 0 : 1),
                 qPrintable(u"exit status %1\n"_s.arg(outcome.status) + outcome.errors));
        const QStringList lines = outcome.errors.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), said.size());
        for (qsizetype i = 0; i < said.size(); ++i) {
            QVERIFY2(lines[i].contains(said[i]) && lines[i].contains(path),
                     qPrintable(said[i] + u" not said:\n"_s + outcome.errors));
        }
        const QStringList pdfs = pdfFiles(home + u"/PDF"_s);
        QCOMPARE(pdfs.size(), printed.size());
        for (qsizetype i = 0; i < pdfs.size(); ++i) {
            const QString text = pdfText(home + u"/PDF/"_s + pdfs[i]);
            if (printed[i] > 0)
                QCOMPARE(text, sampleTexts_[printed[i] - 1]);
            else if (i == 0 && QTest::currentDataTag() == u"full-width price with its comma and point"_s)
                QVERIFY2(text.contains(u"り ん ご 10 12005 12005"_s) && text.contains(u"15 12405"_s), qPrintable(text));
            else if (i == 0)
                QVERIFY2(text.contains(u"み か ん 80 80"_s) && text.contains(u"10 1280"_s), qPrintable(text));
        }
    }

    // The window's read of the same files: the same slips refused, the others stored as the sample's are, and one
    // message for the read that names every refused slip.
    void windowRead_data() { refusedValues_data(); }
    void windowRead() {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, said);
        QFETCH(QList<int>, printed);
        QString home;
        const QString path = newCase(data, home);
        const bool shot = QTest::currentDataTag() == u"two slips refused"_s;
        std::shared_ptr<testsupport::MessageShot> onScreen;
        if (shot) {
            // The message on screen, kept for the eye.
            dlg::setDisplayMode(dlg::DisplayMode::AlwaysShow);
            onScreen = testsupport::shootNextMessageBox(u"refused-values-message.png"_s);
        }
        slipwindow::Form1& f = readInWindow(path);
        const QList<dlg::MessageRecord> messages = dlg::shownMessages();
        if (said.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));
        } else {
            QCOMPARE(messages.size(), 1);
            const QString text = messages.first().text;
            QCOMPARE(messages.first().icon, int(dlg::vbExclamation));
            QVERIFY2(text.startsWith(
                         u"次の伝票は、データの値がそのままでは欄に入らないため読み込みませんでした（%1 件）。"_s.arg(
                             said.size())),
                     qPrintable(text));
            for (const QString& line : said)
                QVERIFY2(text.contains(line), qPrintable(line + u" not said:\n"_s + text));
            QCOMPARE(text.count(path), said.size());
        }
        if (shot) {
            QVERIFY(messages.value(0).onScreen);
            QVERIFY(onScreen->saved);
            QVERIFY2(onScreen->text.contains(said.value(1)), qPrintable(onScreen->text));
        }
        // The first slip read, on the window.
        using startedwindow::detail;
        if (QTest::currentDataTag() == u"full-width price with its comma and point"_s) {
            QCOMPARE(detail(f, 0, startedwindow::kPrice).text(), u"1,200.50"_s);
            QCOMPARE(detail(f, 0, startedwindow::kAmount).text(), u"12,005"_s);
        } else if (QTest::currentDataTag() == u"empty quantity"_s) {
            QCOMPARE(detail(f, 1, startedwindow::kAmount).text(), u"80"_s);
        }
        const std::vector<slipmodel::ReadDenpyouRecord> stored = storedSlips();
        QCOMPARE(int(stored.size()), printed.size());
        for (qsizetype i = 0; i < printed.size(); ++i) {
            if (printed[i] > 0)
                QVERIFY2(stored[std::size_t(i)] == sampleSlips_[std::size_t(printed[i] - 1)],
                         qPrintable(u"slip %1"_s.arg(i + 1)));
        }
    }
};

QTEST_MAIN(TestBatchValues)
#include "test_batch_values.moc"

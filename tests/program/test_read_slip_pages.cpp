// The window's read and print after its read, as a function of the read slips' pages: the slips read from two files
// printed one after another on a recording printer, each turned to on the window first, and what the print made of
// each file's slips (how many printed, and whether its last did), also where the clerk's stop came after a slip, and
// where a slip could not be shown (the print stops before it, saying so, rather than printing the window's last one),
// and where a print server left a slip's job unanswered: that slip may have printed, counted apart, and a file changed
// after the print says so.
#include "dataimport/layout_in_force.h"
#include "dataimport/read/counted_file.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read/read_report.h"
#include "dataimport/read/slip_shelf.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/printer/recording_printer.h"
#include "program/read_slip_pages.h"
#include "slipwindow/started_window.h"
#include "support/print_fixture.h"
#include "support/test_support.h"

#include <QFile>
#include <QtTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
namespace dlg = platform::dialogs;

namespace {

QString sample(const QString& name) {
    return QStringLiteral(QUILLORY_TEST_DATA "/../../samples/") + name;
}

// A printer that lets the test act once each job has ended (the slip has printed, the next not begun), told how many
// jobs have ended since the record was last cleared; or whose print server leaves a job unanswered once as many have
// ended as `unansweredAfter` says (-1: never).
class ActingPrinter : public platform::printer::RecordingPrinter {
public:
    std::function<void(int ended)> afterJob;
    int unansweredAfter = -1;

protected:
    void backendEndJob() override {
        if (int(finishedJobs().size()) == unansweredAfter) {
            unansweredAfter = -1;
            throw platform::printer::JobFateUnknown(platform::printer::ErrPrinterError, u"応答がありません"_s);
        }
        RecordingPrinter::backendEndJob();
        if (afterJob)
            afterJob(int(finishedJobs().size()));
    }
};

// A report that keeps the files it is told are refused, with why.
class Said final : public dataimport::ReadReport {
public:
    QStringList refused;
    void fileRefused(const QString&, const QString& why) override { refused << why; }
    void linkRefused(const QString&) override {}
    void slipRefused(const QString&, const QString&, bool) override {}
    void noted(const QString&, const QString&) override {}
    void progress(const QString&) override {}
    void stopped(const QString&) override {}
    void readEnded() override {}
    bool failureSaid(bool, const std::exception&) override { return true; }
};

} // namespace

Q_DECLARE_METATYPE(dataimport::PrintedOfFile)

class TestReadSlipPages : public QObject {
    Q_OBJECT

    startedwindow::ProgramHome home_;
    ActingPrinter* printer_ = nullptr;

private slots:
    void initTestCase() {
        auto printer = std::make_unique<ActingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }
    void cleanupTestCase() { platform::printer::setPrinterObject(nullptr); }
    void init() { home_.make(); }
    void cleanup() {
        printer_->afterJob = nullptr;
        printer_->unansweredAfter = -1;
        home_.drop();
    }

    // The stop pressed once that many slips have printed (0: never), a slip that cannot be shown (0: none; gone from
    // the read slips, or of a file whose name the window no longer has), and what the print made of each file's slips.
    void printedOfEachFile_data() {
        QTest::addColumn<int>("stopAfter");
        QTest::addColumn<int>("notShown");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QList<int>>("printed"); // slips printed of files 1 and 2
        QTest::addColumn<QList<bool>>("last");   // whether each file's last slip printed
        QTest::newRow("every slip") << 0 << 0 << false << QList<int>{2, 1} << QList<bool>{true, true};
        QTest::newRow("stopped after the first") << 1 << 0 << false << QList<int>{1, 0} << QList<bool>{false, false};
        QTest::newRow("stopped after the first file")
            << 2 << 0 << false << QList<int>{2, 0} << QList<bool>{true, false};
        QTest::newRow("the second gone") << 0 << 2 << true << QList<int>{1, 0} << QList<bool>{false, false};
        QTest::newRow("the third's file unnamed") << 0 << 3 << false << QList<int>{2, 0} << QList<bool>{true, false};
    }
    void printedOfEachFile() {
        QFETCH(int, stopAfter);
        QFETCH(int, notShown);
        QFETCH(bool, gone);
        QFETCH(QList<int>, printed);
        QFETCH(QList<bool>, last);
        slipwindow::Form1& f = startedwindow::start();
        printfixture::setPrintSetting(0, printfixture::EFormatType, u"PDF"_s, u"ＭＳ ゴシック"_s, 12.0f, 10.0f, 5.0f);
        dlg::queueFileAnswer(sample(u"e-format.DLF"_s));
        f.MENU_DATALREAD.userClick();
        QCOMPARE(dlg::queuedCommonDialogAnswers(), 0);
        // The sample's three slips: two in the first file, one in the second.
        const QList<QByteArray> lines = testsupport::readBytes(sample(u"data/sample-slips.csv"_s)).split('\n');
        QVERIFY(lines.size() >= 6);
        QByteArray first;
        for (int i = 0; i <= 4; ++i)
            first += lines[i] + '\n';
        testsupport::writeBytes(home_.filePath(u"a.csv"_s), first);
        testsupport::writeBytes(home_.filePath(u"b.csv"_s), lines[5] + '\n');
        dataimport::WindowReport report;
        dataimport::KeptSlips kept;
        const dataimport::ReadOutcome read = dataimport::readDataFiles(
            f, dataimport::layoutInForce(slipmodel::state().NowDenpyouKind),
            {home_.filePath(u"a.csv"_s), home_.filePath(u"b.csv"_s)}, false, false, report, kept);
        QCOMPARE(read.read, 3);
        // The window pages through the read, as the read command leaves it: no read slip on it yet.
        slipmodel::state().ReadSlipNowNo = -1;
        f.UpDown1.setMax(read.read);
        f.UpDown1.setMin(1);
        printer_->clearRecord();
        dlg::clearShownMessages();
        printer_->afterJob = [&f, stopAfter](int ended) {
            if (ended == stopAfter)
                f.ReadStopRequest = true;
        };
        auto& buffer = slipmodel::state().ReadSlipBuffer;
        if (notShown > 0 && gone)
            buffer.redimPreserve(0, notShown - 2);
        else if (notShown > 0)
            f.ReadFileNameList.removeLast(); // the second file's, of the third slip

        const QMap<qint16, dataimport::PrintedOfFile> printedOf = program::printReadSlips(f, read.read);
        const int total = printed[0] + printed[1];
        QCOMPARE(int(printer_->finishedJobs().size()), total);
        for (qint16 file = 1; file <= 2; ++file) {
            QCOMPARE(printedOf.value(file).slips, printed[file - 1]);
            QCOMPARE(printedOf.value(file).last, last[file - 1]);
        }
        // The slips printed are noted so in the read slips, for the move's question, the others as untried; each knows
        // its place in its file.
        using Printed = slipmodel::StoredReadSlip::Printed;
        const QList<qint32> places{1, 2, 1};
        const QStringList numbers{u"100001"_s, u"100002"_s, u"100003"_s};
        for (qint32 n = 0; n <= buffer.ubound(); ++n) {
            QCOMPARE(buffer[n].printed(), n < total ? Printed::Printed : Printed::NotTried);
            QCOMPARE(buffer[n].place().slipOfFile, places[n]);
            QCOMPARE(buffer[n].place().number, numbers[n]);
        }
        // The page box stands at the last slip printed (or the one that could not be shown), and the run's end said
        // how far it came.
        QCOMPARE(f.Text1.text(), QString::number(notShown > 0 ? notShown : total));
        const auto shown = dlg::shownMessages();
        QCOMPARE(shown.size(), notShown > 0 ? 2 : 1);
        QVERIFY2(shown.last().text.contains(QString::number(total)), qPrintable(shown.last().text));
        if (notShown == 0)
            return;
        QCOMPARE(shown.first().text,
                 u"伝票を画面に表示できないため、印刷を中止しました。\r\n読込伝票 %1/3"_s.arg(notShown));
        // The window holds no read slip then: nothing it shows is stored into one, nor printed as one; the next page
        // shows its slip.
        QCOMPARE(slipmodel::state().ReadSlipNowNo, -1);
        f.UpDown1.setValue(1);
        QVERIFY(program::Fnc_UpDownChangeValue(f));
        QCOMPARE(slipmodel::state().ReadSlipNowNo, 0);
    }

    // The second slip's job left unanswered by its print server: it may have printed, counted apart from those that
    // printed, and the run prints no more (the server gets no more jobs). A file changed after the print says so.
    void mayHavePrintedOfEachFile() {
        slipwindow::Form1& f = startedwindow::start();
        printfixture::setPrintSetting(0, printfixture::EFormatType, u"PDF"_s, u"ＭＳ ゴシック"_s, 12.0f, 10.0f, 5.0f);
        dlg::queueFileAnswer(sample(u"e-format.DLF"_s));
        f.MENU_DATALREAD.userClick();
        const QList<QByteArray> lines = testsupport::readBytes(sample(u"data/sample-slips.csv"_s)).split('\n');
        QVERIFY(lines.size() >= 6);
        QByteArray first;
        for (int i = 0; i <= 4; ++i)
            first += lines[i] + '\n';
        const QString a = home_.filePath(u"a.csv"_s);
        testsupport::writeBytes(a, first);
        testsupport::writeBytes(home_.filePath(u"b.csv"_s), lines[5] + '\n');
        dataimport::WindowReport report;
        dataimport::KeptSlips kept;
        const dataimport::ReadOutcome read =
            dataimport::readDataFiles(f, dataimport::layoutInForce(slipmodel::state().NowDenpyouKind),
                                      {a, home_.filePath(u"b.csv"_s)}, false, false, report, kept);
        QCOMPARE(read.read, 3);
        slipmodel::state().ReadSlipNowNo = -1;
        f.UpDown1.setMax(read.read);
        f.UpDown1.setMin(1);
        printer_->clearRecord();
        printer_->unansweredAfter = 1;
        const QMap<qint16, dataimport::PrintedOfFile> printedOf = program::printReadSlips(f, read.read);
        QCOMPARE(printer_->finishedJobs().size(), 1);
        QCOMPARE(printedOf.value(1).slips, 1);
        QCOMPARE(printedOf.value(1).mayHave, 1);
        QVERIFY(printedOf.value(1).last && printedOf.value(1).lastMayHave);
        QCOMPARE(printedOf.value(2).slips + printedOf.value(2).mayHave, 0);
        using Printed = slipmodel::StoredReadSlip::Printed;
        const auto& buffer = slipmodel::state().ReadSlipBuffer;
        QCOMPARE(buffer[0].printed(), Printed::Printed);
        QCOMPARE(buffer[1].printed(), Printed::MayHavePrinted);
        QCOMPARE(buffer[2].printed(), Printed::NotTried);

        // The sender went on writing the first file meanwhile.
        QFile appended(a);
        QVERIFY(appended.open(QIODevice::Append) && appended.write(lines[5] + '\n') > 0);
        appended.close();
        Said said;
        QCOMPARE(dataimport::sayFilesChangedAfterPrint(
                     read.filesReadWholeUnchanged, [&](qint16 file) { return printedOf.value(file); }, said),
                 1);
        QCOMPARE(
            said.refused,
            QStringList{u"データファイルが、伝票を数えた後に変更されました（大きさか更新日時が変わりました）。数えた"_s
                        u"伝票は 2 件目の伝票（伝票番号 100002）までの 2 件で、そのうち印刷したのは 1 件、印刷"_s
                        u"されたかどうか分からないのは 1 件です。その後に書き込まれた分は読み込んでいません。"_s
                        u"書き込まれた分が 2 件目の伝票（伝票番号 100002）の続きであれば、その伝票は、印刷されて"_s
                        u"いても一部だけです。"_s});
    }
};

QTEST_MAIN(TestReadSlipPages)
#include "test_read_slip_pages.moc"

// The slip print job: the printer of the print setting, its messages and result codes, bins and paper sizes,
// the strike style, the slip printer of the print form type, and one job of one page per slip.

#include "platform/dialogs/message_box.h"
#include "platform/printer/recording_printer.h"
#include "platform/ui/application.h"
#include "printing/print_item.h"
#include "printing/printing_state.h"
#include "slipmodel/slipmodel_state.h"
#include "slipprinters/print_job.h"
#include "support/print_fixture.h"

#include <QtTest>
#include <cmath>

using namespace printing;
using namespace slipprinters;
using platform::printer::PrinterInfo;
using platform::printer::RecordingPrinter;
namespace dialogs = platform::dialogs;

namespace {

PrinterInfo slipPrinter() {
    PrinterInfo info;
    info.name = QStringLiteral("Slip Printer");
    info.port = QStringLiteral("usb://Quillory/Slip");
    info.bins = {{1, QStringLiteral("Upper Tray"), QStringLiteral("Upper")},
                 {15, QStringLiteral("Form Source"), QStringLiteral("FormSource")}};
    info.sizes = platform::printer::pdfPrinterInfo().sizes;
    info.defaultPaperSize = 9;
    info.defaultPaperBin = 1;
    return info;
}

} // namespace

class TestPrintingJob : public QObject {
    Q_OBJECT

    RecordingPrinter* printer_ = nullptr;

    slipmodel::DenpyouPrintInfoRecord& setting(int pattern = 0) {
        return slipmodel::state().DenpyouPrintInfo(pattern, printfixture::EFormatType);
    }

    // The three calls the slip window makes for one slip.
    bool printSlip(const slipmodel::SlipBuffer& slip, qint16 pattern = -1) {
        qint16 code = 0;
        const bool ready = Fnc_SetDenpyouPrinter(slip.Head.PrintDenpyou, 0, code, pattern);
        const bool printed = Fnc_PrintDenpyouData(slip);
        Fnc_PrintEnd();
        return ready && printed;
    }

private slots:
    void init() {
        printfixture::setUpSlipModel();
        printfixture::setUpPrintPositions();
        auto printer = std::make_unique<RecordingPrinter>();
        printer_ = printer.get();
        printer_->addPrinter(slipPrinter());
        platform::printer::setPrinterObject(std::move(printer));
        printfixture::setPrintSetting(0, printfixture::EFormatType, QStringLiteral("PDF"),
                                      QStringLiteral("ＭＳ ゴシック"), 12.0f, 10.0f, 5.0f);
        dialogs::clearShownMessages();
    }

    void cleanupTestCase() {
        platform::printer::setPrinterObject(nullptr);
        platform::ui::app().setWindowless(false);
        slipmodel::resetState();
        resetState();
    }

    void missingPrinter_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("not chosen") << "   "
                                    << "印刷に使用するプリンタが選択されていません。\n"
                                       "印刷設定画面を開きプリンタを登録してください。";
        QTest::newRow("not installed") << "Gone Printer"
                                       << "現在選択されているプリンタ Gone Printer の情報がこのPCに存在しません。\n"
                                          "印刷設定画面を開きプリンタを登録しなおしてください。";
        QTest::newRow("letter case differs")
            << "slip printer"
            << "現在選択されているプリンタ slip printer の情報がこのPCに存在しません。\n"
               "印刷設定画面を開きプリンタを登録しなおしてください。";
    }

    // The message, result code 1 with the report flag, and no job: the slip does not go to whatever printer
    // happened to be current.
    void missingPrinter() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QVERIFY(printer_->selectPrinter(QStringLiteral("Slip Printer")));
        setting().PrinterName = slipmodel::fixedString(name, 255);
        qint16 code = 0;
        QVERIFY(!Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, -1));
        QCOMPARE(code, qint16(SetPrinterMissing));
        QCOMPARE(printer_->deviceName(), QStringLiteral("Slip Printer"));
        const QList<dialogs::MessageRecord> shown = dialogs::shownMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, message);
        QCOMPARE(shown.first().icon, int(dialogs::vbExclamation));
        QCOMPARE(shown.first().buttonSet, int(dialogs::vbOKOnly));

        QVERIFY(!Fnc_PrintDenpyouData(printfixture::eFormatSlip()));
        QVERIFY(Fnc_PrintEnd());
        QVERIFY(printer_->jobs().isEmpty());

        code = 7;
        QVERIFY(!Fnc_SetDenpyouPrinter(printfixture::EFormatType, 0, code, -1));
        QCOMPARE(code, qint16(7));
    }

    void setUpFailureGivesCodeTwoWithoutMessage() {
        setting().FontSize = 0; // a font size the printer refuses
        qint16 code = 0;
        QVERIFY(!Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, -1));
        QCOMPARE(code, qint16(SetPrinterSetupFailed));
        QVERIFY(dialogs::shownMessages().isEmpty());
        QVERIFY(!Fnc_PrintDenpyouData(printfixture::eFormatSlip()));
        Fnc_PrintEnd();
        QVERIFY(printer_->jobs().isEmpty());
    }

    void patternMinusOneIsTheCurrentPattern() {
        printfixture::setPrintSetting(3, printfixture::EFormatType, QStringLiteral("Slip Printer"),
                                      QStringLiteral("ＭＳ 明朝"), 10.0f);
        qint16 code = 0;
        slipmodel::state().NowPrinterPattern = 3;
        QVERIFY(Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, -1));
        QCOMPARE(printer_->deviceName(), QStringLiteral("Slip Printer"));
        QCOMPARE(printer_->fontName(), QStringLiteral("ＭＳ 明朝"));
        slipmodel::state().NowPrinterPattern = 0;
        QVERIFY(Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, -1));
        QCOMPARE(printer_->deviceName(), QStringLiteral("PDF"));
        QVERIFY(Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, 3));
        QCOMPARE(printer_->deviceName(), QStringLiteral("Slip Printer"));
        QCOMPARE(code, qint16(0));
        // A pattern or print form type outside the tables is a run-time error: False, no message, no job.
        QVERIFY(!Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, 11));
        QVERIFY(!Fnc_SetDenpyouPrinter(17, 1, code, -1));
        QVERIFY(!Fnc_SetDenpyouPrinter(-1, 1, code, -1));
        QCOMPARE(code, qint16(0));
        QVERIFY(dialogs::shownMessages().isEmpty());
        QVERIFY(!Fnc_PrintDenpyouData(printfixture::eFormatSlip()));
    }

    void binAndPaperSizeNumbers() {
        setting().PrinterName = slipmodel::fixedString(QStringLiteral("Slip Printer"), 255);
        qint16 code = 0;
        QVERIFY(Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, -1));
        QCOMPARE(printer_->paperBin(), qint16(1)); // untouched: the printer's own
        QCOMPARE(printer_->paperSize(), platform::printer::PaperSizeUser);

        setting().UsePaperBin = -1;
        setting().PaperBin = 15;
        setting().UsePaperSizeId = -1;
        setting().PaperSizeId = 9;
        QVERIFY(Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, -1));
        QCOMPARE(printer_->paperBin(), qint16(15));
        QCOMPARE(printer_->paperSize(), qint16(9)); // after the custom size: the number decides
        Fnc_PrintDenpyouData(printfixture::eFormatSlip());
        Fnc_PrintEnd();
        const auto setup = printer_->finishedJobs().first().pages.first().setup;
        QCOMPARE(setup.binKeyword, QStringLiteral("FormSource"));
        QCOMPARE(setup.mediaKeyword, QStringLiteral("iso_a4_210x297mm"));

        // Numbers beyond 16 bits are refused: nothing is printed.
        printer_->clearRecord();
        setting().PaperBin = 70000;
        QVERIFY(!Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, -1));
        QVERIFY(!Fnc_PrintDenpyouData(printfixture::eFormatSlip()));
        Fnc_PrintEnd();
        setting().PaperBin = 15;
        setting().PaperSizeId = -32769;
        QVERIFY(!Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, -1));
        QVERIFY(!Fnc_PrintDenpyouData(printfixture::eFormatSlip()));
        Fnc_PrintEnd();
        QVERIFY(printer_->jobs().isEmpty());
        QCOMPARE(code, qint16(0));
    }

    void jobStateOfTheSlip() {
        slipmodel::state().LayOutHeader.CancelLineStyle = 2;
        slipmodel::SlipBuffer slip = printfixture::eFormatSlip();
        QVERIFY(printSlip(slip));
        QCOMPARE(state().PrnStrikeStyle, qint16(StrikeEquals));
        QCOMPARE(state().PrnWPitchDenom, 10.0f);
        QCOMPARE(state().PrnHPitchDenom, 6.0f);
        QCOMPARE(state().PrnPrintDenpyou, 12);
        QCOMPARE(state().PrnDenpyouHead, slip.Head);
        QCOMPARE(state().PrnDenpyouMeisai.count(), 6);
        QCOMPARE(state().PrnDenpyouMeisai[0], slip.Meisai[0]);
        QCOMPARE(printer_->finishedJobs().size(), 1);
        QCOMPARE(printer_->finishedJobs().first().pages.size(), 1);
    }

    // A strike style beyond 16 bits stops the slip before its page: nothing placed, no page advanced.
    void strikeStyleOverflowStopsTheSlip() {
        slipmodel::state().LayOutHeader.CancelLineStyle = 32767;
        qint16 code = 0;
        QVERIFY(Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, -1));
        QVERIFY(!Fnc_PrintDenpyouData(printfixture::eFormatSlip()));
        QVERIFY(Fnc_PrintEnd());
        QVERIFY(printer_->jobs().isEmpty());
        int newPages = 0;
        for (const RecordingPrinter::Call& call : printer_->calls())
            newPages += call.operation == QLatin1String("NewPage");
        QCOMPARE(newPages, 0);
    }

    void printFormTypeChoosesTheSlipPrinter() {
        // Type 16 and types without a slip printer place nothing; the page and the end of the job still follow.
        slipmodel::SlipBuffer slip = printfixture::eFormatSlip();
        slip.Head.PrintDenpyou = 16;
        qint16 code = 0;
        QVERIFY(Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, -1));
        QVERIFY(Fnc_PrintDenpyouData(slip));
        QVERIFY(Fnc_PrintEnd());
        slip.Head.PrintDenpyou = 99;
        QVERIFY(Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, -1));
        QVERIFY(Fnc_PrintDenpyouData(slip));
        QVERIFY(Fnc_PrintEnd());
        QVERIFY(printer_->jobs().isEmpty());
        QCOMPARE(state().PrnPrintDenpyou, 99);

        QVERIFY(printSlip(printfixture::eFormatSlip()));
        QCOMPARE(printer_->finishedJobs().size(), 1);
        QVERIFY(printer_->gridTexts().contains(RecordingPrinter::GridText{33, 10.2, QStringLiteral("テ")}));
    }

    void twoSlipsAreTwoJobsOfOnePage() {
        QVERIFY(printSlip(printfixture::eFormatSlip()));
        QVERIFY(printSlip(printfixture::eFormatSlip()));
        QCOMPARE(printer_->finishedJobs().size(), 2);
        for (const RecordingPrinter::Job& job : printer_->finishedJobs()) {
            QCOMPARE(job.printer, QStringLiteral("PDF"));
            QCOMPARE(job.pages.size(), 1);
            QCOMPARE(job.pages.first().setup.paperWidth, 14400.0);
            QCOMPARE(job.pages.first().setup.paperHeight, 7200.0);
        }
        QCOMPARE(printer_->mapMode(), 1); // restored at the end of each job
    }

    // A job that cannot start is a slip not printed: the end of the job says so and why, as a job whose end fails
    // does. A printer that is not there holds for the slips after it as well; the print state says which.
    void jobThatCannotStartIsNotPrinted() {
        setting().PrinterName = slipmodel::fixedString(QStringLiteral("Slip Printer"), 255);
        qint16 code = 0;
        QVERIFY(Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, -1));
        printer_->setFailing(QStringLiteral("Slip Printer"), true);
        Fnc_PrintDenpyouData(printfixture::eFormatSlip());
        QVERIFY(!Fnc_PrintEnd());
        QCOMPARE(state().PrnFaultText, QStringLiteral("Slip Printer"));
        QVERIFY(!state().PrnFaultLasting);
        QVERIFY(printer_->jobs().isEmpty());

        printer_->setFailing(QStringLiteral("Slip Printer"), false);
        setting().PrinterName = slipmodel::fixedString(QStringLiteral("Gone"), 255);
        QVERIFY(!Fnc_SetDenpyouPrinter(printfixture::EFormatType, 1, code, -1));
        QVERIFY(state().PrnFaultLasting);
        setting().PrinterName = slipmodel::fixedString(QStringLiteral("Slip Printer"), 255);
        QVERIFY(printSlip(printfixture::eFormatSlip()));
        QVERIFY(!state().PrnFaultLasting);
        QCOMPARE(printer_->finishedJobs().size(), 1);
    }

    // The paper of the job. The built-in PDF printer, where the print setting names no paper, prints on the form's
    // own size (10 by 5 inches for the E format); a paper named by the setting wins, and a printer queue keeps the
    // paper it has loaded.
    void paperOfTheJob_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("paperSizeId"); // 0: no paper named
        QTest::addColumn<double>("width");    // twips
        QTest::addColumn<double>("height");
        QTest::newRow("PDF, no paper named") << "PDF" << 0 << 14400.0 << 7200.0;
        QTest::newRow("PDF, B5 named") << "PDF" << 13 << 182000 * 1440.0 / 25400 << 257000 * 1440.0 / 25400;
        QTest::newRow("queue, no paper named")
            << "Slip Printer" << 0 << 210000 * 1440.0 / 25400 << 297000 * 1440.0 / 25400;
    }
    void paperOfTheJob() {
        QFETCH(QString, printer);
        QFETCH(int, paperSizeId);
        QFETCH(double, width);
        QFETCH(double, height);
        // A setting as a new data set holds it, without the hidden custom size.
        printfixture::setPrintSetting(0, printfixture::EFormatType, printer, QStringLiteral("ＭＳ ゴシック"), 12.0f);
        setting().UsePaperSizeId = paperSizeId != 0 ? slipmodel::IntTrue : slipmodel::IntFalse;
        setting().PaperSizeId = paperSizeId;
        QVERIFY(printSlip(printfixture::eFormatSlip()));
        const QList<RecordingPrinter::Job> jobs = printer_->finishedJobs();
        QCOMPARE(jobs.size(), 1);
        const RecordingPrinter::Job& job = jobs.first();
        QCOMPARE(job.printer, printer);
        QVERIFY2(std::abs(job.pages.first().setup.paperWidth - width) < 1,
                 qPrintable(QString::number(job.pages.first().setup.paperWidth)));
        QVERIFY2(std::abs(job.pages.first().setup.paperHeight - height) < 1,
                 qPrintable(QString::number(job.pages.first().setup.paperHeight)));
        // The stored setting is left as it is.
        QCOMPARE(setting().UsePaperSize, qint16(0));
    }

    void batchRunWritesTheMessageToStandardError() {
        platform::ui::app().setWindowless(true);
        setting().PrinterName = slipmodel::fixedString(QStringLiteral("Gone"), 255);
        QVERIFY(!printSlip(printfixture::eFormatSlip()));
        platform::ui::app().setWindowless(false);
        QCOMPARE(dialogs::shownMessages().size(), 1);
        QCOMPARE(dialogs::shownMessages().first().icon, int(dialogs::vbExclamation));
        QVERIFY(!dialogs::shownMessages().first().onScreen);
        QVERIFY(printer_->jobs().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPrintingJob)
#include "test_slipprinters_print_job.moc"

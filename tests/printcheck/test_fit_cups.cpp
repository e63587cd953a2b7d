// The E-format check on the real printers: the built-in PDF printer, whose page is printable to its edges, and a
// CUPS queue of a scheduler of the test's own whose PPD keeps 18 points of every paper's edge. The check asks
// the printer for its printable area and never creates a job.

#include "platform/printer/private_cupsd.h"
#include "platform/printer/qt/qt_printer.h"
#include "printcheck/fit_check.h"
#include "printcheck/layout_check.h"
#include "slipmodel/slip_catalogue.h"
#include "slipprinters/print_job.h"
#include "support/print_fixture.h"

#include <QtTest>

using printertest::PrivateCupsd;

namespace {

const QString Queue = QStringLiteral("QuilloryFitCheck");
constexpr qint32 Type = printfixture::EFormatType;

} // namespace

class TestFitCups : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    PrivateCupsd cupsd_;
    QString skipReason_;
    platform::printer::qt::QtPrinter* printer_ = nullptr;

    QString output() const { return cupsd_.root() + QStringLiteral("/fit-check.pdf"); }

    // The check as the window runs it, with the print flags as ticks.
    bool check(QString& message) {
        printcheck::resetState();
        printcheck::Fnc_SetPrnCheckOk(printing::state().Positions.DPrintOk);
        printcheck::Fnc_SetPrnCheckDenpyou(Type);
        qint16 code = 0;
        if (!slipprinters::Fnc_SetDenpyouPrinter(Type, 1, code, 0)) {
            message = QStringLiteral("set-up failed: %1").arg(code);
            return false;
        }
        return printcheck::Fnc_CheckDenpyouData_12(Type, message, 0);
    }

    // The size id of the queue's paper with this PPD keyword.
    qint16 paperId(const QString& keyword) {
        for (const platform::printer::PaperSize& size : printer_->printerInfo(Queue).sizes) {
            if (size.keyword == keyword)
                return size.id;
        }
        return 0;
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("QUILLORY_HOME", home_.path().toLocal8Bit());
        // The printer object is made once the queue exists.
        if (cupsd_.start(skipReason_)) {
            QString error;
            QVERIFY2(cupsd_.addFileQueue(Queue, output(),
                                         PrivateCupsd::testData() + QStringLiteral("/quillory-test.ppd"), error),
                     qPrintable(error));
        }
        auto printer = std::make_unique<platform::printer::qt::QtPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }

    void init() {
        printfixture::setUpSlipModel();
        printfixture::setUpPrintPositions();
    }

    void cleanupTestCase() {
        platform::printer::setPrinterObject(nullptr);
        cupsd_.stop();
        slipmodel::resetState();
        printing::resetState();
    }

    // The form's own paper on the PDF printer: every row of the form fits.
    void pdfPrinterHoldsTheForm() {
        float width = 0;
        float height = 0;
        QVERIFY(slipmodel::Fnc_GetDefaultPaperSize(Type, width, height));
        printfixture::setPrintSetting(0, Type, QStringLiteral("PDF"), QStringLiteral("ＭＳ ゴシック"), 11.0f, width,
                                      height);
        for (int item = 0; item <= 100; ++item)
            printing::state().Positions.DPrintOk(0, Type, item) = -1;
        QString message;
        QVERIFY2(check(message), qPrintable(message));
        QCOMPARE(message, QString());
        QCOMPARE(printer_->scaleWidth(), width);
        QCOMPARE(printer_->scaleHeight(), height);
        printer_->endDoc();
        QVERIFY(!printer_->jobOpen());
    }

    // A 15 by 11 inch paper: 14.5 inches of it are printable on the queue, all 15 on the PDF printer. The detail
    // remarks (column 84, 9 wide) moved 140 mm right end at 14.81 inches.
    void queueMarginsDecide() {
        if (!skipReason_.isEmpty())
            QSKIP(qPrintable(skipReason_));
        const qint16 id = paperId(QStringLiteral("Slip15x11"));
        QVERIFY(id != 0);
        printfixture::setPrintSetting(0, Type, Queue, QStringLiteral("ＭＳ ゴシック"), 11.0f);
        slipmodel::DenpyouPrintInfoRecord& setting = slipmodel::state().DenpyouPrintInfo(0, Type);
        setting.UsePaperSizeId = -1;
        setting.PaperSizeId = id;
        const int jobsBefore = printer_->lastCupsJobId();

        QString message;
        QVERIFY2(check(message), qPrintable(message));
        QCOMPARE(printer_->scaleWidth(), 14.5f);

        printing::state().Positions.DPrintState_X(0, Type, 24) = 140.0f;
        QVERIFY(!check(message));
        QCOMPARE(message, QStringLiteral("「明細摘要」が正常に印刷できません。"));
        // 120 mm: 14.02 inches.
        printing::state().Positions.DPrintState_X(0, Type, 24) = 120.0f;
        QVERIFY2(check(message), qPrintable(message));

        // The same page and offsets on the PDF printer: the whole 15 inches are printable.
        printing::state().Positions.DPrintState_X(0, Type, 24) = 140.0f;
        printfixture::setPrintSetting(0, Type, QStringLiteral("PDF"), QStringLiteral("ＭＳ ゴシック"), 11.0f, 15, 11);
        QVERIFY2(check(message), qPrintable(message));

        printer_->endDoc();
        QCOMPARE(printer_->lastCupsJobId(), jobsBefore);
        QVERIFY(!QFile::exists(output()));
    }
};

QTEST_MAIN(TestFitCups)
#include "test_fit_cups.moc"

// The print settings dialog against a CUPS scheduler of its own: bins named by the queue's defaults, and the next
// slip's job carrying the tray and paper registered for its form.

#include "platform/printer/private_cupsd.h"
#include "platform/printer/qt/qt_printer.h"
#include "platform/ui/ui.h"
#include "print_dialog_fixture.h"
#include "printing/sfrm_option_print.h"
#include "slipprinters/print_job.h"
#include "support/print_fixture.h"

#include <functional>

using namespace printing;
using namespace printdlgtest;
using namespace slipprinters;
using platform::ui::Application;
using platform::ui::Form;
using printertest::PrivateCupsd;

namespace {

// Name of the file queue that initTestCase adds to the private scheduler; each test finds the
// queue in the dialog's printer combo by this text.
const QString kQueue = QStringLiteral("QuillorySettingsSlip");

} // namespace

class TestPrintingSettingsCups : public QObject {
    Q_OBJECT

    PrivateCupsd cupsd_;
    // Filled by cupsd_.start when the scheduler cannot run. A non-empty reason makes init skip
    // every test.
    QString skipReason_;
    Fixture fx_;

    // File that the queue writes its jobs to, kept under the scheduler's root so nothing is
    // printed outside it.
    QString output() const { return cupsd_.root() + QStringLiteral("/settings-slip.pdf"); }

private slots:
    void initTestCase() {
        // On failure the queue is not added, and skipReason_ carries the reason to init.
        if (!cupsd_.start(skipReason_))
            return;
        QString error;
        QVERIFY2(cupsd_.addFileQueue(kQueue, output(), PrivateCupsd::testData() + QStringLiteral("/quillory-test.ppd"),
                                     error),
                 qPrintable(error));
    }

    void init() {
        if (!skipReason_.isEmpty())
            QSKIP(qPrintable(skipReason_));
        // The fixture is started again for each test and stopped in cleanup, so no dialog or
        // printer state carries from one test to the next. The cast of
        // platform::printer::printer() in nextSlipCarriesTheTray relies on the QtPrinter given
        // here.
        fx_.start({6}, std::make_unique<platform::printer::qt::QtPrinter>());
        // Form 12 is the form the settings are registered under and later read back for, in
        // DenpyouPrintInfo(0, 12) and Fnc_SetDenpyouPrinter(12, ...).
        state().PrintDenpyou = 12;
    }

    void cleanup() { fx_.stop(); }

    // The administrator's names of the queue's bins replace the driver's, one for one and with their ids;
    // a list of another length leaves the driver's names.
    void binNamesFromTheQueue() {
        QString error;
        // Four names are given for a queue whose driver also lists four bins, so the counts match
        // and the names are used.
        QVERIFY2(PrivateCupsd::lpadmin({QStringLiteral("-p"), kQueue, QStringLiteral("-o"),
                                        QStringLiteral("PrintBinNames-default='上段,下段,トラクタ,前面'")},
                                       error),
                 qPrintable(error));
        runDialog([&](SFrm_Option_Print& d) {
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, kQueue));
            QCOMPARE(entries(d.Cmb_Kyuushi), QStringList({"上段", "下段", "トラクタ", "前面"}));
            // The second entry keeps the second bin's id, 2, so only the names are replaced and
            // the ids stay as they were.
            QCOMPARE(d.Cmb_Kyuushi.itemData(1), 2);
            d.Cmd_Cancel.userClick();
        });
        // Two names for four bins do not match, so the dialog falls back to the driver's names.
        QVERIFY2(PrivateCupsd::lpadmin({QStringLiteral("-p"), kQueue, QStringLiteral("-o"),
                                        QStringLiteral("PrintBinNames-default='上段,下段'")},
                                       error),
                 qPrintable(error));
        runDialog([&](SFrm_Option_Print& d) {
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, kQueue));
            QCOMPARE(entries(d.Cmb_Kyuushi),
                     QStringList({"Upper Tray", "Lower Tray", "Tractor Feed", "Front Slip Feeder"}));
            d.Cmd_Cancel.userClick();
        });
        // The option is removed afterwards because nextSlipCarriesTheTray, which runs later, looks
        // up the driver's name "Lower Tray".
        QVERIFY2(
            PrivateCupsd::lpadmin(
                {QStringLiteral("-p"), kQueue, QStringLiteral("-R"), QStringLiteral("PrintBinNames-default")}, error),
            qPrintable(error));
    }

    // Tray and paper chosen for form 12 and registered: the next slip's job carries them.
    void nextSlipCarriesTheTray() {
        runDialog([&](SFrm_Option_Print& d) {
            d.Cmb_Printer.userSelect(indexOfText(d.Cmb_Printer, kQueue));
            d.Chk_Kyuushi.userClick();
            d.Cmb_Kyuushi.userSelect(indexOfText(d.Cmb_Kyuushi, QStringLiteral("Lower Tray")));
            d.Chk_Paper.userClick();
            d.Cmb_PaperSize.userSelect(indexOfText(d.Cmb_PaperSize, QStringLiteral("Slip 10 x 5 in")));
            d.Cmd_OK.userClick();
        });
        // The dialog's OK saved the choice into the data folder. "Lower Tray" is stored as its bin
        // id 2, not as its text.
        QVERIFY(slipmodel::Fnc_ReadDenpyouPrintInfo(fx_.dataFolder(), 0));
        QCOMPARE(slipmodel::state().DenpyouPrintInfo(0, 12).PaperBin, 2);

        qint16 code = 0;
        QVERIFY(Fnc_SetDenpyouPrinter(12, 0, code, -1));
        QVERIFY(Fnc_PrintDenpyouData(printfixture::eFormatSlip()));
        QVERIFY(Fnc_PrintEnd());
        // This cast only holds because init gave the fixture a QtPrinter.
        auto& printer = static_cast<platform::printer::qt::QtPrinter&>(platform::printer::printer());
        const int job = printer.lastCupsJobId();
        QVERIFY(job > 0);
        // The job carries the PPD keywords "Lower" and "Slip10x5", not the display names chosen in
        // the dialog.
        QCOMPARE(PrivateCupsd::jobAttribute(job, "InputSlot"), QStringLiteral("Lower"));
        QCOMPARE(PrivateCupsd::jobAttribute(job, "PageSize"), QStringLiteral("Slip10x5"));
        // The job must also reach the completed state on the file queue, not only be accepted.
        QCOMPARE(PrivateCupsd::waitForJob(job), int(IPP_JSTATE_COMPLETED));
    }
};

QTEST_MAIN(TestPrintingSettingsCups)
#include "test_printing_settings_cups.moc"

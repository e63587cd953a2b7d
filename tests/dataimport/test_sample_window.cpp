// The bundled sample in the program folder the build prepares (make_sample_home, as the README's batch run uses
// it): the slip window reads the sample's CSV file into the very slips the batch run prints, before any batch run
// and after the data layout editor was opened and closed with "登録" without an edit, and the layout kept at the
// window's close is the sample's, byte for byte.
#include "dataimport/read/import_driver.h"
#include "layouteditor/sfrm_datalayout.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/printer/recording_printer.h"
#include "printing/sfrm_select_print.h"
#include "program/commands.h"
#include "slipwindow/started_window.h"
#include "support/test_support.h"

#include <QProcess>
#include <QtTest>
#include <functional>
#include <memory>

using namespace program;
using namespace slipwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using platform::printer::RecordingPrinter;

namespace {

enum Command { Read = 4, RangePrint = 5 };

QString sample(const QString& name) {
    return QStringLiteral(QUILLORY_TEST_DATA "/../../samples/") + name;
}

// Runs `body` when the dialog is shown modally.
template <class Dialog>
void onModal(const std::function<void(Dialog&)>& body) {
    ui::app().setHeadlessModalHandler([body](ui::Form& shown) {
        if (Dialog* d = dynamic_cast<Dialog*>(&shown))
            body(*d);
    });
}

} // namespace

class TestSampleWindow : public QObject {
    Q_OBJECT

    startedwindow::ProgramHome home_;
    RecordingPrinter* printer_ = nullptr;

    // The program folder as the build prepares it.
    void prepare() {
        QProcess maker;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLORY_HOME"), home_.path());
        maker.setProcessEnvironment(environment);
        maker.start(QStringLiteral(QUILLORY_BUILD_DIR "/samples/make_sample_home"),
                    {home_.path(), sample(QStringLiteral("e-format.DLF"))});
        QVERIFY(maker.waitForFinished(120000));
        QCOMPARE(maker.exitCode(), 0);
    }

    // Each finished job as its texts with their places, one line per text.
    QStringList printedSlips() const {
        QStringList slips;
        for (const RecordingPrinter::Job& job : printer_->finishedJobs()) {
            QStringList texts;
            for (const RecordingPrinter::Page& page : job.pages) {
                for (const RecordingPrinter::PlacedText& t : page.texts)
                    texts << QStringLiteral("%1,%2 %3").arg(t.x).arg(t.y).arg(t.text);
            }
            slips << texts.join(u'\n');
        }
        return slips;
    }

    // The README's batch run in the prepared folder.
    QStringList batchSlips() {
        startedwindow::freshProcess();
        printer_->clearRecord();
        const int status = runBatch(parseArguments({QStringLiteral("/F:") + sample(QStringLiteral("e-format.DLF")),
                                                    QStringLiteral("/D:") + sample(QStringLiteral("data"))}),
                                    QStringLiteral("quillory"));
        if (status != ExitOk)
            return {QStringLiteral("batch run ended with %1").arg(status)};
        return printedSlips();
    }

    // The window started in the prepared folder reads the sample's CSV file ("データ読込") and prints every slip
    // read ("範囲印刷"), after "読込データ設定" closed with "登録" when asked; then the window is closed.
    QStringList windowSlips(bool registerInEditor) {
        Form1& f = startedwindow::start();
        if (registerInEditor) {
            bool registered = false;
            onModal<layouteditor::SFrm_DataLayOut>([&](layouteditor::SFrm_DataLayOut& d) {
                registered = true;
                d.Cmd_Ret(0).click();
            });
            f.MENU_PrintInfo(2).userClick();
            if (!registered)
                return {QStringLiteral("the data layout editor did not open")};
        }
        dlg::queueFileAnswer(sample(QStringLiteral("data/sample-slips.csv")));
        f.Command3(Read).userClick();
        const qint32 read = slipmodel::state().ReadSlipCount;
        onModal<printing::SFrm_SelectPrint>([](printing::SFrm_SelectPrint& d) {
            dlg::queueMessageAnswer(dlg::vbYes);
            d.Cmd_Ret(0).userClick();
        });
        printer_->clearRecord();
        if (read > 0)
            f.Command3(RangePrint).userClick();
        ui::app().setHeadlessModalHandler(nullptr);
        QStringList slips = printedSlips();
        if (read != slips.size())
            slips << QStringLiteral("%1 slips read").arg(read);
        program::commands().Command3_Click(1);
        return slips;
    }

private slots:
    void initTestCase() {
        auto printer = std::make_unique<RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
    }

    void cleanupTestCase() { platform::printer::setPrinterObject(nullptr); }

    void init() {
        home_.make();
        prepare();
    }

    void cleanup() {
        ui::app().setHeadlessModalHandler(nullptr);
        home_.drop();
    }

    // Before any batch run the folder's layout is the sample's: the window reads three slips, the ones the batch
    // run prints, and its close keeps the sample's layout.
    void windowReadsTheSampleAsTheBatchRunPrintsIt() {
        const QByteArray layout = testsupport::readBytes(sample(QStringLiteral("e-format.DLF")));
        QCOMPARE(testsupport::readBytes(home_.filePath(QStringLiteral("DefData.Lay"))), layout);
        const QStringList window = windowSlips(false);
        QCOMPARE(window.size(), 3);
        QVERIFY(window.first().contains(QStringLiteral("り")));
        QCOMPARE(testsupport::readBytes(home_.filePath(QStringLiteral("DefData.Lay"))), layout);
        QCOMPARE(batchSlips(), window);
    }

    // After the batch run, "読込データ設定" closed with "登録" and nothing changed leaves the sample's layout in force
    // and kept: the window still reads the slips the batch run prints.
    void registerWithoutAnEditKeepsTheSample() {
        const QStringList batch = batchSlips();
        QCOMPARE(batch.size(), 3);
        QCOMPARE(windowSlips(true), batch);
        QCOMPARE(testsupport::readBytes(home_.filePath(QStringLiteral("DefData.Lay"))),
                 testsupport::readBytes(sample(QStringLiteral("e-format.DLF"))));
    }
};

QTEST_MAIN(TestSampleWindow)
#include "test_sample_window.moc"

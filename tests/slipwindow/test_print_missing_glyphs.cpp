// The real window after the real start-up on a machine whose only font is DejaVu Sans (a fontconfig file of this
// test's own names a folder holding it alone): a slip keyed in Japanese is not printed, and the print and the print
// image both say which character of which font cannot be printed; a slip whose Japanese text is not printed still
// prints. The printer is the recording printer: a refused slip starts no job. The image is saved into the build
// folder (missing-glyphs-image.png) to be looked at.
#include "platform/printer/recording_printer.h"
#include "platform/ui/application.h"
#include "preview/blank_forms.h"
#include "preview/sfrm_primage.h"
#include "program/commands.h"
#include "started_window.h"
#include "support/own_fonts.h"
#include "support/print_fixture.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QtTest>

using namespace slipwindow;
using namespace startedwindow;
namespace dlg = platform::dialogs;
namespace pp = platform::printer;
namespace ui = platform::ui;

namespace {

const QString NotPrinted = QStringLiteral("伝票を印刷できませんでした。\r\n");
const QString MissingTokyo = QStringLiteral("フォント「ＭＳ ゴシック」（IPAGothic がないため DejaVu Sans で印刷）では"
                                            "文字「東」（U+6771）を印刷できません。");

} // namespace

class TestPrintMissingGlyphs : public QObject {
    Q_OBJECT

    ProgramHome home_;
    pp::RecordingPrinter* printer_ = nullptr;

    Form1& startOnPdf() {
        Form1& f = start();
        printfixture::setPrintSetting(0, printfixture::EFormatType, QStringLiteral("PDF"),
                                      QStringLiteral("ＭＳ ゴシック"), 12.0f, 10.0f, 5.0f);
        return f;
    }

    // The print image of the slip on the window, as its button opens it: the image it finished.
    QImage openImage() {
        ui::ModalHost* host = ui::app().modalHost();
        ui::app().setModalHost(nullptr);
        QImage image;
        ui::app().setHeadlessModalHandler([&](ui::Form& form) {
            if (auto* w = dynamic_cast<preview::SFrm_PrImage*>(&form)) {
                image = w->finishedImage();
                w->pressKey(27);
            }
        });
        program::commands().Cmd_Image_Click();
        ui::app().setHeadlessModalHandler(nullptr);
        ui::app().setModalHost(host);
        return image;
    }

private slots:
    void initTestCase() {
        QVERIFY(!QFontDatabase::hasFamily(QStringLiteral("IPAGothic")));
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")));
    }

    void init() {
        home_.make();
        printer_ = new pp::RecordingPrinter();
        pp::setPrinterObject(std::unique_ptr<pp::Printer>(printer_));
    }

    void cleanup() {
        home_.drop();
        pp::setPrinterObject(nullptr);
        printer_ = nullptr;
    }

    // Only what the paper would carry is tried: a customer name whose print item (2 of the E format) is switched
    // off prints nothing, so it keeps no slip from the paper; the digits are DejaVu's and print.
    void printFlagDecides_data() {
        QTest::addColumn<bool>("nameOnPaper");
        QTest::newRow("customer name printed") << true;
        QTest::newRow("customer name switched off") << false;
    }

    void printFlagDecides() {
        QFETCH(bool, nameOnPaper);
        Form1& f = startOnPdf();
        key(f, f.Txt_Head1_6(1), QStringLiteral("東京商事"));
        key(f, f.Txt_Head1_6(17), QStringLiteral("1234567"));
        key(f, detail(f, 0, 3), QStringLiteral("4901234567894"));
        key(f, detail(f, 0, kQty), QStringLiteral("3"));
        key(f, detail(f, 0, kPrice), QStringLiteral("100"));
        f.Txt_Head2_6(1).setFocus();
        printing::state().Positions.DPrintOk(slipmodel::state().NowPrinterPattern, printfixture::EFormatType, 2) =
            nameOnPaper ? -1 : 0;
        dlg::clearShownMessages();
        program::commands().Command3_Click(3); // "印刷"
        if (nameOnPaper) {
            // No job at all; the message names the font and the character, and what was keyed stays, to be printed
            // where the fonts are.
            QCOMPARE(f.BatchPrintFailures, 1);
            QVERIFY(printer_->jobs().isEmpty());
            QCOMPARE(dlg::shownMessages().size(), 1);
            QCOMPARE(dlg::shownMessages().first().icon, int(dlg::vbExclamation));
            QCOMPARE(dlg::shownMessages().first().text, NotPrinted + MissingTokyo);
            QCOMPARE(f.Txt_Head1_6(1).text(), QStringLiteral("東京商事"));
        } else {
            QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
            QCOMPARE(f.BatchPrintFailures, 0);
            QCOMPARE(printer_->finishedJobs().size(), 1);
            QStringList printed;
            for (const pp::RecordingPrinter::GridText& text : printer_->gridTexts())
                printed << text.text;
            const QString paper = printed.join(QString());
            QVERIFY2(paper.contains(QStringLiteral("1234567")) && paper.contains(QStringLiteral("4901234567894")) &&
                         !paper.contains(QStringLiteral("東")),
                     qPrintable(printed.join(u' ')));
        }
    }

    // The image still shows the slip (the clerk needs to see it) and says what would keep it from the paper, in the
    // words of the print.
    void imageShowsTheSlipAndSaysWhy() {
        QVERIFY(preview::writeBlankForms(home_.path()));
        Form1& f = startOnPdf();
        keySlip(f);
        dlg::clearShownMessages();
        const QImage image = openImage();
        QCOMPARE(image.size(), QSize(960, 479));
        QVERIFY(image != preview::drawBlankForm(printfixture::EFormatType).convertToFormat(image.format()));
        QVERIFY(image.save(QStringLiteral(QUILLORY_BUILD_DIR "/missing-glyphs-image.png")));
        QCOMPARE(dlg::shownMessages().size(), 1);
        const dlg::MessageRecord shown = dlg::shownMessages().first();
        QCOMPARE(shown.icon, int(dlg::vbExclamation));
        QCOMPARE(shown.text, QStringLiteral("印刷できない文字があります。\r\n") + MissingTokyo);
        QVERIFY(printer_->jobs().isEmpty());
    }
};

int main(int argc, char** argv) {
    // Before the application loads any font: the fonts are those of a folder holding DejaVu Sans alone.
    QTemporaryDir fonts;
    const QString config = testsupport::ownFontConfig(fonts.path(), {testsupport::DejaVuSansFile});
    if (!fonts.isValid() || config.isEmpty())
        qFatal("no fonts of the test's own");
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config));
    QApplication app(argc, argv);
    TestPrintMissingGlyphs test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_print_missing_glyphs.moc"

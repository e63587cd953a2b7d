// The print button on the real window after the real start-up: a kind-6 slip keyed through the control model is
// printed as one job onto the built-in PDF printer of a temporary program folder, and the paper carries what the
// clerk keyed and what the window calculated (pdftotext). The page is also rendered to PNG in the build folder
// (keyed-slip.png) to be looked at. In a new program folder whose print setting names the PDF printer and no paper,
// the fit check passes and the first slip read prints on a page of the form's own size, whole. A keyed number wider
// than its print field is refused before the print.
#include "dataimport/read/import_driver.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/printer/pdf_words.h"
#include "platform/printer/qt/qt_printer.h"
#include "platform/printer/recording_printer.h"
#include "platform/ui/keys.h"
#include "printcheck/sfrm_print_check.h"
#include "printing/print_dialog_hooks.h"
#include "printing/sfrm_option_print.h"
#include "program/commands.h"
#include "started_window.h"
#include "support/print_fixture.h"
#include "support/private_mounts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QtTest>
#include <algorithm>
#include <cmath>

using namespace slipwindow;
using namespace startedwindow;
namespace dlg = platform::dialogs;
namespace ui = platform::ui;

namespace {

// The footer boxes of the quantity total and the amount total of kind 6 (after the five boxes of the remark).
constexpr int kTotalQty = 5;
constexpr int kTotalAmount = 6;

QStringList pdfFiles(const QString& home) {
    return QDir(home + QStringLiteral("/PDF")).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// The words of a page by row (whole points from the top), left to right; a word that starts where the one before
// it ends (closer than half a column: the font is narrower than the print pitch) is joined to it.
QMap<int, QStringList> rowsOf(QList<printertest::Word> words) {
    std::sort(words.begin(), words.end(), [](const printertest::Word& a, const printertest::Word& b) {
        return std::abs(a.yMin - b.yMin) > 0.5 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    QMap<int, QStringList> rows;
    double lastEnd = -100;
    int lastRow = -1;
    for (const printertest::Word& w : words) {
        const int row = int(std::lround(w.yMin));
        QStringList& texts = rows[row];
        if (row == lastRow && !texts.isEmpty() && w.xMin - lastEnd < 3.0)
            texts.last() += w.text;
        else
            texts << w.text;
        lastRow = row;
        lastEnd = w.xMax;
    }
    return rows;
}

// The row of the first word holding the text (-1: none).
int rowOf(const QMap<int, QStringList>& rows, const QString& word) {
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        for (const QString& text : it.value()) {
            if (text.contains(word))
                return it.key();
        }
    }
    return -1;
}

} // namespace

class TestPrintKeyedSlip : public QObject {
    Q_OBJECT

    ProgramHome home_;

    Form1& startOnPdf() {
        Form1& f = start();
        // The E format of pattern 0 on the built-in PDF printer, a page of 10 by 5 inches.
        printfixture::setPrintSetting(0, printfixture::EFormatType, QStringLiteral("PDF"),
                                      QStringLiteral("ＭＳ ゴシック"), 12.0f, 10.0f, 5.0f);
        return f;
    }

private slots:
    void initTestCase() {
        qputenv("CUPS_SERVER", QByteArray("/nonexistent/quillory-test.sock"));
        platform::printer::setPrinterObject(std::make_unique<platform::printer::qt::QtPrinter>());
    }

    void cleanupTestCase() { platform::printer::setPrinterObject(nullptr); }

    void init() {
        home_.make();
        // Each test its own PDF folder.
        QDir(home_.path() + QStringLiteral("/PDF")).removeRecursively();
    }

    void cleanup() { home_.drop(); }

    void printButtonPrintsTheKeyedSlip() {
        Form1& f = startOnPdf();
        keySlip(f);
        dlg::clearShownMessages();
        program::commands().Command3_Click(3); // "印刷"
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        QCOMPARE(f.BatchPrintFailures, 0);

        const QStringList files = pdfFiles(home_.path());
        QCOMPARE(files.size(), 1);
        const QString pdf = home_.path() + QStringLiteral("/PDF/") + files.first();
        QCOMPARE(printertest::pdfPageCount(pdf), 1);
        QCOMPARE(printertest::pdfPageSize(pdf), QStringLiteral("720 x 360"));
        // The page as rows of words, glyphs that touch joined (the form's digit boxes split amounts).
        const QList<printertest::Word> words = printertest::pdfWords(pdf);
        const QMap<int, QStringList> rows = rowsOf(words);
        // The row of the first word holding the text (the goods code and name stand in touching columns).
        const auto rowOf = [&rows](const QString& word) { return ::rowOf(rows, word); };
        const QString listing = printertest::wordListing(words);
        for (const QString& word : {QStringLiteral("東京商事"), QStringLiteral("本店"), QStringLiteral("1234567"),
                                    QStringLiteral("4901234567894"), QStringLiteral("至急")})
            QVERIFY2(rowOf(word) >= 0, qPrintable(word + QStringLiteral(" not on the paper: ") + listing));
        // Each goods name with, one print line below, its quantity, unit price and the window's amount.
        const int pen = rowOf(QStringLiteral("ボールペン"));
        const int note = rowOf(QStringLiteral("ノート"));
        QVERIFY2(pen >= 0 && note > pen, qPrintable(listing));
        QCOMPARE(rows.value(pen + 12),
                 (QStringList{QStringLiteral("3"), QStringLiteral("100"), QStringLiteral("300")}));
        QCOMPARE(rows.value(note + 12),
                 (QStringList{QStringLiteral("12"), QStringLiteral("1500"), QStringLiteral("18000")}));
        // The footer: the quantity total and the amount total.
        const int total = rowOf(QStringLiteral("18300"));
        QVERIFY2(total > note + 12, qPrintable(listing));
        QCOMPARE(rows.value(total), (QStringList{QStringLiteral("15"), QStringLiteral("18300")}));

        // For the eye.
        const QString out = QStringLiteral(QUILLORY_BUILD_DIR "/keyed-slip");
        QFile::remove(out + QStringLiteral(".pdf"));
        QVERIFY(QFile::copy(pdf, out + QStringLiteral(".pdf")));
        printertest::runTool(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                              QStringLiteral("-singlefile"), pdf, out});
        QVERIFY(QFile::exists(out + QStringLiteral(".png")));
    }

    // A new program folder: "印刷設定" shows the PDF printer (the only one) with no paper named and registers it;
    // "設定確認" finds every item of the E format inside the page, and says that the partner lines the layout in force
    // takes from 取引先名設定, empty in a new folder, print nothing; the first slip of the sample, read and printed,
    // is on a page of the form's own size, 10 by 5 inches, its slip number whole.
    void firstSlipOfANewFolderFitsThePdfPage() {
        printcheck::installPrintCheckOpener();
        struct Unregister {
            ~Unregister() {
                printing::setPrintCheckOpener(nullptr);
                ui::app().setHeadlessModalHandler(nullptr);
            }
        } unregister;
        Form1& f = start();
        QString printer;
        int paperTicked = -1;
        QStringList checkMessages;
        ui::app().setHeadlessModalHandler([&](ui::Form& shown) {
            if (auto* d = dynamic_cast<printing::SFrm_Option_Print*>(&shown)) {
                d->Cmb_Printer.userSelect(d->Cmb_Printer.listCount() - 1);
                printer = d->Cmb_Printer.text();
                paperTicked = d->Chk_Paper.value();
                dlg::queueMessageAnswer(dlg::vbYes); // registered before the check
                d->Cmd_Check.userClick();
                d->Cmd_OK.userClick();
            } else if (auto* c = dynamic_cast<printcheck::SFrm_PrintCheck*>(&shown)) {
                const int before = int(dlg::shownMessages().size());
                c->OKButton.userClick();
                for (int i = before; i < dlg::shownMessages().size(); ++i)
                    checkMessages << dlg::shownMessages()[i].text;
                c->CancelButton.userClick();
            }
        });
        f.MENU2_PrintSet.userClick();
        ui::app().setHeadlessModalHandler(nullptr);
        QCOMPARE(printer, QStringLiteral("PDF"));
        QCOMPARE(paperTicked, 0);
        QCOMPARE(
            checkMessages,
            QStringList{QStringLiteral(
                "設定項目は印刷範囲内に収まります。\r\n\r\n取引先名設定に取引先名がないため、伝票の取引先名の欄には"
                "何も印刷されません。取引先名設定で取引先名を入力するか、読込データ設定の「取引先名の優先順位」を"
                "「読込データの内容を優先」にしてください。")});

        const QString samples = QStringLiteral(QUILLORY_TEST_DATA "/../../samples/");
        dlg::queueFileAnswer(samples + QStringLiteral("e-format.DLF"));
        f.MENU_DATALREAD.userClick();
        dlg::queueFileAnswer(samples + QStringLiteral("data/sample-slips.csv"));
        f.Command3(4).userClick(); // "データ読込"
        QCOMPARE(slipmodel::state().ReadSlipCount, 3);
        dlg::clearShownMessages();
        f.Command3(3).userClick(); // "印刷"
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));

        const QStringList files = pdfFiles(home_.path());
        QCOMPARE(files.size(), 1);
        const QString pdf = home_.path() + QStringLiteral("/PDF/") + files.first();
        QCOMPARE(printertest::pdfPageSize(pdf), QStringLiteral("720 x 360"));
        const QList<printertest::Word> words = printertest::pdfWords(pdf);
        const QString listing = printertest::wordListing(words);
        bool slipNumber = false;
        for (const QStringList& row : rowsOf(words))
            slipNumber = slipNumber || row.contains(QStringLiteral("100001"));
        QVERIFY2(slipNumber, qPrintable(listing));
        for (const printertest::Word& w : words)
            QVERIFY2(w.xMax <= 720 && w.yMax <= 360, qPrintable(w.text));
        QVERIFY(printertest::keepForTheEye(pdf, QStringLiteral(QUILLORY_BUILD_DIR "/first-slip-new-folder")));
    }

    // A job the print system refuses when it is ended is a slip not printed: the window says so and why.
    void refusedJobIsReported() {
        Form1& f = startOnPdf();
        keySlip(f);
        auto* recording = new platform::printer::RecordingPrinter();
        std::unique_ptr<platform::printer::Printer> kept =
            platform::printer::setPrinterObject(std::unique_ptr<platform::printer::Printer>(recording));
        struct Restore {
            std::unique_ptr<platform::printer::Printer>& kept;
            ~Restore() { platform::printer::setPrinterObject(std::move(kept)); }
        } restore{kept};
        recording->setRefusingJobs(QStringLiteral("PDF"), true);
        dlg::clearShownMessages();
        program::commands().Command3_Click(3); // "印刷"
        QCOMPARE(f.BatchPrintFailures, 1);
        QVERIFY(recording->finishedJobs().isEmpty());
        QCOMPARE(dlg::shownMessages().size(), 1);
        const dlg::MessageRecord shown = dlg::shownMessages().first();
        QCOMPARE(shown.icon, int(dlg::vbExclamation));
        QVERIFY2(shown.text.startsWith(QStringLiteral("伝票を印刷できませんでした。\r\n")), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(QStringLiteral("プリンタ PDF が印刷ジョブを受け付けません")),
                 qPrintable(shown.text));
    }

    // A PDF that cannot be written on a full disk: the window says so and why, and no file is left.
    void fullDiskIsReported() {
        if (!testsupport::privateMountsEntered())
            QSKIP("a small file system needs the superuser");
        Form1& f = startOnPdf();
        keySlip(f);
        const QString folder = home_.path() + QStringLiteral("/PDF");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(testsupport::mountFullDisk(folder, ::geteuid(), 0700));
        const testsupport::DiskMount unmount{folder};
        dlg::clearShownMessages();
        program::commands().Command3_Click(3); // "印刷"
        QCOMPARE(f.BatchPrintFailures, 1);
        QCOMPARE(dlg::shownMessages().size(), 1);
        const QString text = dlg::shownMessages().first().text;
        QVERIFY2(text.startsWith(QStringLiteral("伝票を印刷できませんでした。\r\nPDF ファイルを書き込めません（"
                                                "ディスクの空き容量が足りません）: ") +
                                 folder),
                 qPrintable(text));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }

    // A full-width ５ entered into 数量, which has no key filter and no input-method mode, as an input method
    // commits it or pasted, enters as the 5 it writes: the line is calculated with it, and with 単価 120 the paper
    // carries 5, 120 and 600.
    void fullWidthQuantityPrints_data() {
        QTest::addColumn<bool>("pasted");
        QTest::newRow("committed by an input method") << false;
        QTest::newRow("pasted") << true;
    }
    void fullWidthQuantityPrints() {
        QFETCH(bool, pasted);
        Form1& f = startOnPdf();
        keySlip(f);
        key(f, detail(f, 1, 5), QStringLiteral("消しゴム"));
        ui::TextBox& qty = detail(f, 1, kQty);
        qty.setFocus();
        if (pasted) {
            QApplication::clipboard()->setText(QStringLiteral("５"));
            f.pressKey('V', ui::CtrlKey);
        } else {
            f.commitText(QStringLiteral("５"));
        }
        QCOMPARE(qty.text(), QStringLiteral("5"));
        key(f, detail(f, 1, kPrice), QStringLiteral("120"));
        f.Txt_Head2_6(1).setFocus();
        QCOMPARE(qty.text(), QStringLiteral("5"));
        QCOMPARE(detail(f, 1, kAmount).text(), QStringLiteral("600"));
        QCOMPARE(f.Txt_Head2_6(kTotalAmount).text(), QStringLiteral("18,900"));
        dlg::clearShownMessages();
        program::commands().Command3_Click(3); // "印刷"
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        const QStringList files = pdfFiles(home_.path());
        QCOMPARE(files.size(), 1);
        const QList<printertest::Word> words =
            printertest::pdfWords(home_.path() + QStringLiteral("/PDF/") + files.first());
        const QMap<int, QStringList> rows = rowsOf(words);
        const int eraser = rowOf(rows, QStringLiteral("消しゴム"));
        QVERIFY2(eraser >= 0, qPrintable(printertest::wordListing(words)));
        QCOMPARE(rows.value(eraser + 12),
                 (QStringList{QStringLiteral("5"), QStringLiteral("120"), QStringLiteral("600")}));
    }

    // A calculated total wider than its box is not printed blank: the window names the box, prints nothing and
    // keeps what was keyed, so that the slip can be put right and printed.
    void overflowingTotalIsNotPrinted() {
        Form1& f = startOnPdf();
        keySlip(f);
        key(f, detail(f, 0, kQty), QStringLiteral("600000"));
        key(f, detail(f, 0, kPrice), QStringLiteral("1"));
        key(f, detail(f, 2, kQty), QStringLiteral("500000"));
        key(f, detail(f, 2, kPrice), QStringLiteral("1"));
        f.Txt_Head2_6(1).setFocus();
        QCOMPARE(f.Txt_Head2_6(kTotalQty).text(), QString()); // the total quantity 1,100,000 does not fit 7 places
        QCOMPARE(f.Txt_Head2_6(kTotalAmount).text(), QStringLiteral("1,100,000"));
        dlg::clearShownMessages();
        program::commands().Command3_Click(3); // "印刷"
        QCOMPARE(f.BatchPrintFailures, 1);
        QVERIFY(pdfFiles(home_.path()).isEmpty());
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text,
                 QStringLiteral(
                     "伝票を印刷できませんでした。\r\n「合計数量」の計算結果 1100000 が欄の桁数を超えています。"));
        QCOMPARE(detail(f, 0, kQty).text(), QStringLiteral("600,000"));
        QCOMPARE(detail(f, 2, kQty).text(), QStringLiteral("500,000"));
        QCOMPARE(detail(f, 0, 5).text(), QStringLiteral("ボールペン"));

        // Put right, the slip prints.
        detail(f, 2, kQty).setFocus();
        detail(f, 2, kQty).setText(QStringLiteral("5"));
        f.Txt_Head2_6(1).setFocus();
        QCOMPARE(f.Txt_Head2_6(kTotalQty).text(), QStringLiteral("600,005"));
        dlg::clearShownMessages();
        program::commands().Command3_Click(3);
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        QCOMPARE(pdfFiles(home_.path()).size(), 1);
    }

    // A keyed number that its box holds but the form's print field does not (数量 takes nine digits, the E form
    // prints six; -100000 is kept in range of the total by another line) would print blank: leaving the box refuses it
    // in the data read's words, naming the line, the item and the value; the box keeps it with the focus, and 印刷 says
    // it again and prints nothing.
    void numberPastItsPrintFieldIsNotPrinted() {
        Form1& f = startOnPdf();
        keySlip(f);
        ui::TextBox& quantity = detail(f, 0, kQty);
        key(f, quantity, QStringLiteral("-100000"));
        dlg::clearShownMessages();
        f.Txt_Head2_6(1).setFocus();
        const QString said = QStringLiteral("1 行目の「数量」の値「-100000」は伝票の印刷欄（6 桁）に入りません。\r\n"
                                            "正しい値を入力して下さい。");
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text, said);
        QCOMPARE(quantity.text(), QStringLiteral("-100000"));
        QCOMPARE(f.activeControl(), static_cast<ui::Control*>(&quantity));
        dlg::clearShownMessages();
        program::commands().Command3_Click(3); // "印刷"
        QVERIFY(pdfFiles(home_.path()).isEmpty());
        QCOMPARE(dlg::shownMessages().size(), 1);
        QCOMPARE(dlg::shownMessages().first().text, said);
        QCOMPARE(dlg::shownMessages().first().icon, int(dlg::vbExclamation));

        // Put right, the slip prints.
        quantity.setText(QString());
        f.typeText(QStringLiteral("3"));
        f.Txt_Head2_6(1).setFocus();
        dlg::clearShownMessages();
        program::commands().Command3_Click(3);
        QVERIFY2(dlg::shownMessages().isEmpty(), qPrintable(dlg::shownMessages().value(0).text));
        QCOMPARE(pdfFiles(home_.path()).size(), 1);
    }
};

int main(int argc, char** argv) {
    // Before any thread starts.
    testsupport::enterPrivateMounts();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestPrintKeyedSlip test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_print_keyed_slip.moc"

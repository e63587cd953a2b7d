// The fixed E-format slip through the print job onto the built-in PDF printer: one file of one 10 by 5 inch
// page per slip, every character within 0.3 mm of its cell (pdftotext -bbox). The pages are also rendered to
// PNG in the build folder (e-format-slip.png) to be looked at.

#include "platform/printer/pdf_words.h"
#include "platform/printer/qt/qt_printer.h"
#include "printing/grid_printer.h"
#include "printing/print_item.h"
#include "printing/printing_state.h"
#include "slipprinters/e_format_expected.h"
#include "slipprinters/print_job.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList pdfFiles(const QString& home) {
    return QDir(home + QStringLiteral("/PDF")).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

} // namespace

class TestSlipPrintersPdf : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

    bool printSlip(const slipmodel::SlipBuffer& slip) {
        qint16 code = 0;
        const bool ready = slipprinters::Fnc_SetDenpyouPrinter(slip.Head.PrintDenpyou, 0, code, -1);
        const bool printed = slipprinters::Fnc_PrintDenpyouData(slip);
        slipprinters::Fnc_PrintEnd();
        return ready && printed;
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("QUILLORY_HOME", home_.path().toLocal8Bit());
        qputenv("CUPS_SERVER", QByteArray("/nonexistent/quillory-test.sock"));
        platform::printer::setPrinterObject(std::make_unique<platform::printer::qt::QtPrinter>());
    }

    void init() {
        QDir(home_.path() + QStringLiteral("/PDF")).removeRecursively();
        eformat::setUpEFormatPrint(QStringLiteral("PDF"));
    }

    void cleanupTestCase() {
        platform::printer::setPrinterObject(nullptr);
        slipmodel::resetState();
        printing::resetState();
    }

    void charactersLieOnTheirCells() {
        QVERIFY(printSlip(printfixture::eFormatSlip()));
        const QStringList files = pdfFiles(home_.path());
        QCOMPARE(files.size(), 1);
        const QString pdf = home_.path() + QStringLiteral("/PDF/") + files.first();
        QCOMPARE(printertest::pdfPageCount(pdf), 1);
        QCOMPARE(printertest::pdfPageSize(pdf), QStringLiteral("720 x 360"));

        QList<printertest::Glyph> glyphs;
        for (const eformat::Cell& cell : eformat::cellsOf(eformat::fixedSlipTexts()))
            glyphs.append({cell.column * 7.2, cell.line * 12.0, cell.ch});
        const QList<printertest::Word> words = printertest::pdfWords(pdf);
        const QString problem = printertest::matchGlyphs(words, glyphs, 0.3 / 25.4 * 72.0);
        QVERIFY2(problem.isEmpty(), qPrintable(problem + QStringLiteral(" / ") + printertest::wordListing(words)));

        // For the eye: the page as a picture, and the PDF itself, in the build folder.
        const QString out = QStringLiteral(QUILLORY_BUILD_DIR "/e-format-slip");
        QVERIFY(printertest::keepForTheEye(pdf, out));
    }

    void twoSlipsAreTwoFilesOfOnePage() {
        QVERIFY(printSlip(printfixture::eFormatSlip()));
        slipmodel::SlipBuffer second = printfixture::eFormatSlip();
        printfixture::setText(second, slipmodel::Head1, 0, 1, 0, QStringLiteral("二枚目"));
        QVERIFY(printSlip(second));
        const QStringList files = pdfFiles(home_.path());
        QCOMPARE(files.size(), 2);
        for (const QString& file : files)
            QCOMPARE(printertest::pdfPageCount(home_.path() + QStringLiteral("/PDF/") + file), 1);
        const QList<printertest::Word> words =
            printertest::pdfWords(home_.path() + QStringLiteral("/PDF/") + files.last());
        QVERIFY(std::any_of(words.cbegin(), words.cend(),
                            [](const printertest::Word& w) { return w.text == QStringLiteral("二枚目"); }));
    }

    // The four strike styles over a right-aligned amount, for the eye (strike-styles.png) and for the marks'
    // places: each "=" or "*" on a digit's cell, at the size of the printed digits.
    void strikeStylesOnPaper() {
        qint16 code = 0;
        QVERIFY(slipprinters::Fnc_SetDenpyouPrinter(12, 0, code, -1));
        printing::state().PrnPrintDenpyou = 12;
        printing::state().Positions.DPrintOk(0, 12, 20) = -1;
        for (qint16 style = 1; style <= 4; ++style)
            QVERIFY(printing::Fnc_PrintItem(QStringLiteral("1234"), 40, float(4 * style), 20, style,
                                            QStringLiteral("1"), 6, 0, false));
        QVERIFY(printing::Fnc_PrintNewPage());
        QVERIFY(slipprinters::Fnc_PrintEnd());
        const QStringList files = pdfFiles(home_.path());
        QCOMPARE(files.size(), 1);
        const QString pdf = home_.path() + QStringLiteral("/PDF/") + files.first();
        const QString out = QStringLiteral(QUILLORY_BUILD_DIR "/strike-styles");
        QVERIFY(printertest::writePagePicture(pdf, out, 150));
        int marks = 0;
        const double tolerance = 0.3 / 25.4 * 72.0;
        for (const printertest::Word& word : printertest::pdfWords(pdf)) {
            for (const QChar c : word.text)
                marks += c == QLatin1Char('=') || c == QLatin1Char('*');
            if (word.text.startsWith(QLatin1Char('=')) || word.text.startsWith(QLatin1Char('*'))) {
                QVERIFY2(std::abs(word.xMin - 42 * 7.2) <= tolerance, qPrintable(word.text));
                QVERIFY(word.yMax - word.yMin > 10.0); // 12-point marks, not 100 twips
            }
        }
        QCOMPARE(marks, 8);
    }

    // A print setting naming a printer that is not installed: its message, and no file at all.
    void missingPrinterWritesNothing() {
        printfixture::setPrintSetting(0, printfixture::EFormatType, QStringLiteral("Gone Printer"),
                                      QStringLiteral("ＭＳ ゴシック"), 12.0f, 10.0f, 5.0f);
        QVERIFY(!printSlip(printfixture::eFormatSlip()));
        QVERIFY(pdfFiles(home_.path()).isEmpty());
    }
};

QTEST_MAIN(TestSlipPrintersPdf)
#include "test_slipprinters_pdf.moc"

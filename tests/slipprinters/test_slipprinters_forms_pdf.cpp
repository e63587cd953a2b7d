// The nine other forms on the built-in PDF printer: a filled slip of each form, with corrected lines struck in
// both modes and corrected totals on the forms that strike, through the print job as the slip window prints.
// What poppler reads out of each PDF (pdftotext -bbox) is the very text the recording printer placed, each
// character on its cell, and no two characters of the page cover each other except a strike mark over the
// digit it strikes. Each form prints in four passes (Pass below); every page is also rendered to PNG in the
// build folder (forms-pdf/<form><pass>.png) to be looked at.

#include "platform/printer/pdf_words.h"
#include "platform/printer/qt/qt_printer.h"
#include "printing/print_item_numbers.h"
#include "slipprinters/dept_store_slip.h"
#include "slipprinters/kind_slips.h"
#include "slipprinters/slip_kinds_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace slipkinds;

namespace {

// Paper of the test's print settings: 12 by 7 inches, every form fits.
constexpr double PageWidthPt = 12 * 72.0;
constexpr double PageHeightPt = 7 * 72.0;
// The program's default font size.
constexpr float FontSize = 11.0f;
// A character lies on its cell when its box starts within 0.3 mm of the cell's corner.
constexpr double Tolerance = 0.3 / 25.4 * 72.0;

using SlipMaker = std::function<SlipBuffer()>;

// Corrections of the department-store purchase slip (kind 0): line 0 corrected to 3 with corrected amounts,
// line 1 corrected to 0 (all mode), all three corrected totals.
void correctDeptStore(SlipBuffer& s) {
    printfixture::setText(s, Meisai, 0, 4, 0, QStringLiteral("3"));
    printfixture::setText(s, Meisai, 0, 8, 0, QStringLiteral("900"));
    printfixture::setText(s, Meisai, 0, 12, 0, QStringLiteral("1500"));
    printfixture::setText(s, Meisai, 1, 4, 0, QStringLiteral("0"));
    printfixture::setText(s, Head2, 0, 4, 0, QStringLiteral("9"));
    printfixture::setText(s, Head2, 0, 6, 0, QStringLiteral("900"));
    printfixture::setText(s, Head2, 0, 8, 0, QStringLiteral("1500"));
    setCancelColumns(0, {4, 6, 10, 15}, columnRange(0, 17));
}

// Type II (kind 1): line 0 corrected to 4 with a corrected cost amount, line 1 to 0; corrected totals, the
// selling one in its digit boxes.
void correctTypeTwo(SlipBuffer& s) {
    printfixture::setText(s, Meisai, 0, 5, 0, QStringLiteral("4"));
    printfixture::setText(s, Meisai, 0, 8, 0, QStringLiteral("10000"));
    printfixture::setText(s, Meisai, 1, 5, 0, QStringLiteral("0"));
    printfixture::setText(s, Head2, 0, 3, 0, QStringLiteral("14"));
    printfixture::setText(s, Head2, 0, 6, 0, QStringLiteral("10000"));
    printfixture::setText(s, Head2, 0, 9, 0, QStringLiteral("12345"));
    setCancelColumns(1, {4, 10, 13}, columnRange(0, 15));
}

// Furniture (kind 2): line 0 corrected to 1 with a corrected amount, line 1 to 0; corrected totals.
void correctFurniture(SlipBuffer& s) {
    printfixture::setText(s, Meisai, 0, 3, 0, QStringLiteral("1"));
    printfixture::setText(s, Meisai, 0, 7, 0, QStringLiteral("49800"));
    printfixture::setText(s, Meisai, 1, 3, 0, QStringLiteral("0"));
    printfixture::setText(s, Head2, 0, 3, 0, QStringLiteral("8"));
    printfixture::setText(s, Head2, 0, 5, 0, QStringLiteral("49800"));
    printfixture::setText(s, Head2, 0, 7, 0, QStringLiteral("60000"));
    setCancelColumns(2, {3, 8, 11}, columnRange(0, 13));
}

// Confectionery (kind 3): line 0 with a corrected count of cases and a corrected amount, line 1 with its
// cases corrected to 0; a corrected amount total.
void correctConfectionery(SlipBuffer& s) {
    printfixture::setText(s, Meisai, 0, 4, 0, QStringLiteral("1"));
    printfixture::setText(s, Meisai, 0, 12, 0, QStringLiteral("2892"));
    printfixture::setText(s, Meisai, 1, 4, 0, QStringLiteral("0"));
    printfixture::setText(s, Head2, 0, 11, 0, QStringLiteral("2892"));
    setCancelColumns(3, {8, 17}, columnRange(1, 19));
}

struct Form {
    const char* name;
    SlipMaker slip;
};

QList<Form> forms() {
    const auto dept = [](qint16 type) {
        return [type] {
            SlipBuffer s = deptStoreSlip(type);
            correctDeptStore(s);
            return s;
        };
    };
    return {
        {"dept-store-type0", dept(0)},
        {"dept-store-type15",
         [dept] {
             // Type 15 prints box 1 of the tax kind in the two-byte place of the kind on the right, half a line
             // below the partner code's first box three columns further.
             SlipBuffer s = dept(15)();
             printfixture::setText(s, Head1, 0, 5, 1, QStringLiteral("ｿﾄ"));
             return s;
         }},
        {"dept-six-line-type2", dept(2)},
        {"dept-type2",
         [] {
             SlipBuffer s = deptTypeTwoSlip();
             correctTypeTwo(s);
             return s;
         }},
        {"furniture",
         [] {
             SlipBuffer s = furnitureSlip();
             correctFurniture(s);
             return s;
         }},
        {"confectionery",
         [] {
             SlipBuffer s = confectionerySlip();
             correctConfectionery(s);
             return s;
         }},
        {"cross-industry", crossIndustrySlip},
        {"c-format", cFormatSlip},
        {"sports1", sportsOneSlip},
        {"sports2", sportsTwoSlip},
    };
}

// One expected character: its cell's corner in points and whether it is a strike mark.
struct Glyph {
    double x, y;
    QString ch;
};

// The characters the recording printer placed on the page, each at its cell's corner in points.
QList<Glyph> placedGlyphs(const platform::printer::RecordingPrinter& printer) {
    QList<Glyph> glyphs;
    for (const auto& text : printer.finishedJobs().first().pages.first().texts) {
        double x = text.x / 20.0;
        for (const QChar c : text.text) {
            if (c != QLatin1Char(' '))
                glyphs.append({x, text.y / 20.0, QString(c)});
            x += platform::text::lenB(QString(c)) * 7.2;
        }
    }
    return glyphs;
}

bool isMark(const QString& text) {
    return text == QLatin1String("=");
}

// Strike marks and the characters they strike are read by pdftotext in an order of its own: the words are
// compared as a bag of characters per line, each word's first character placed on its cell.
QString compareWords(const QList<printertest::Word>& words, QList<Glyph> expected) {
    for (const printertest::Word& word : words) {
        if (word.xMin < -Tolerance || word.yMin < -Tolerance || word.xMax > PageWidthPt || word.yMax > PageHeightPt)
            return QStringLiteral("%1 at %2, %3 pt leaves the page").arg(word.text).arg(word.xMin).arg(word.yMin);
        for (qsizetype k = 0; k < word.text.size(); ++k) {
            const QString ch = word.text.mid(k, 1);
            qsizetype found = -1;
            for (qsizetype i = 0; i < expected.size() && found < 0; ++i) {
                const Glyph& g = expected[i];
                if (g.ch != ch || std::abs(g.y - word.yMin) > Tolerance)
                    continue;
                if (k == 0 ? std::abs(g.x - word.xMin) <= Tolerance
                           : g.x > word.xMin - Tolerance && g.x < word.xMax + Tolerance)
                    found = i;
            }
            if (found < 0)
                return QStringLiteral("%1 of %2 at %3, %4 pt stands on no expected cell")
                    .arg(ch, word.text)
                    .arg(word.xMin)
                    .arg(word.yMin);
            expected.removeAt(found);
        }
    }
    if (!expected.isEmpty())
        return QStringLiteral("%1 expected at %2, %3 pt is missing")
            .arg(expected.first().ch)
            .arg(expected.first().x)
            .arg(expected.first().y);
    return {};
}

// Two characters whose printed boxes cover each other, neither a strike mark: the empty text when there are
// none. A character's box is the font's height from its top and half the font's size wide per byte (the
// gothic's half-width and full-width glyphs), a little narrower than its cells: a form may put a value a
// fraction of a column after the last cell of the value before it.
QString overlaps(const QList<Glyph>& glyphs) {
    const double height = FontSize;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        for (qsizetype j = i + 1; j < glyphs.size(); ++j) {
            const Glyph& a = glyphs[i];
            const Glyph& b = glyphs[j];
            if (isMark(a.ch) || isMark(b.ch))
                continue;
            const double aw = platform::text::lenB(a.ch) * height / 2;
            const double bw = platform::text::lenB(b.ch) * height / 2;
            const bool acrossX = a.x < b.x + bw - 0.5 && b.x < a.x + aw - 0.5;
            const bool acrossY = a.y < b.y + height - 0.5 && b.y < a.y + height - 0.5;
            if (acrossX && acrossY)
                return QStringLiteral("%1 at %2, %3 pt and %4 at %5, %6 pt cover each other")
                    .arg(a.ch)
                    .arg(a.x)
                    .arg(a.y)
                    .arg(b.ch)
                    .arg(b.x)
                    .arg(b.y);
        }
    }
    return {};
}

// Every strike mark stands on a printed digit of the same line.
QString marksOnDigits(const QList<Glyph>& glyphs) {
    for (const Glyph& mark : glyphs) {
        if (!isMark(mark.ch))
            continue;
        const bool onCharacter = std::any_of(glyphs.cbegin(), glyphs.cend(), [&](const Glyph& g) {
            return !isMark(g.ch) && std::abs(g.y - mark.y) < 0.01 && std::abs(g.x - mark.x) < 0.01;
        });
        if (!onCharacter)
            return QStringLiteral("the mark at %1, %2 pt strikes no character").arg(mark.x).arg(mark.y);
    }
    return {};
}

// One way of printing every form: straight from the buffer as the print road does, with the strike as "="
// marks (checked character by character) or as a line (for the eye); or by the slip printer itself with the
// own slip number at the head or at the foot, the master codes and the billing date.
struct Pass {
    QString name; // the suffix of the pictures
    bool direct;
    qint16 cancelLineStyle;
    qint32 slipNoPosition;
};

QList<Pass> passes() {
    return {{QString(), true, 2, 0},
            {QStringLiteral("-line"), true, 0, 0},
            {QStringLiteral("-masters-head"), false, 2, 0},
            {QStringLiteral("-masters-foot"), false, 2, 1}};
}

// Room for what prints only when the slip printer is not printing straight from the buffer. The
// department-store forms put a line's goods code over box 0 of its first detail item: that box is left empty
// on the lines that have a goods code. Type 15 puts the billing date on the line of the form's title, over its
// third character: the title is switched off.
void makeRoomForMasterValues(SlipBuffer& slip) {
    const qint32 kind = slip.Head.DenpyouKind;
    if (kind == 0 || kind == 1) {
        for (int line = slip.Meisai.lbound(1); line <= slip.Meisai.ubound(1); ++line) {
            if (slip.Meisai[line].SyouhinRecNo != 0)
                printfixture::setText(slip, Meisai, line, 1, 0, QString());
        }
    }
    if (slip.Head.PrintDenpyou == 15)
        printing::state().Positions.DPrintOk(0, 15, printing::Fnc_GetPrintItemNo(15, slipmodel::Head1, 14)) = 0;
}

} // namespace

Q_DECLARE_METATYPE(SlipMaker)

class TestSlipPrintersFormsPdf : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

    static void setUp(const Pass& pass) {
        setUpAllKinds();
        for (qint32 type = 0; type <= 16; ++type) {
            slipmodel::state().DenpyouPrintInfo(0, type).FontSize = FontSize;
            slipmodel::state().DenpyouPrintInfo(0, type).JisyaNoPosition = pass.slipNoPosition;
        }
        slipmodel::state().LayOutHeader.CancelLineStyle = pass.cancelLineStyle;
    }

    // Straight from the buffer, the slip window's three calls on the current printer object; otherwise the
    // slip printer of the type on the print job's copies, with the own slip number, the master codes and the
    // billing date.
    static bool print(const SlipBuffer& slip, bool direct) {
        qint16 code = 0;
        const qint32 type = slip.Head.PrintDenpyou;
        if (!slipprinters::Fnc_SetDenpyouPrinter(type, 0, code, -1))
            return false;
        const bool printed =
            direct ? slipprinters::Fnc_PrintDenpyouData(slip) : runSlipPrinter(slip) && printing::Fnc_PrintNewPage();
        return slipprinters::Fnc_PrintEnd() && printed;
    }

    QString pdfFile() const {
        const QDir dir(home_.path() + QStringLiteral("/PDF"));
        const QStringList files = dir.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
        return files.size() == 1 ? dir.filePath(files.first()) : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("QUILLORY_HOME", home_.path().toLocal8Bit());
        qputenv("CUPS_SERVER", QByteArray("/nonexistent/quillory-test.sock"));
        QDir().mkpath(QStringLiteral(QUILLORY_BUILD_DIR "/forms-pdf"));
    }

    void cleanupTestCase() {
        platform::printer::setPrinterObject(nullptr);
        slipmodel::resetState();
        printing::resetState();
    }

    void charactersOnTheirCells_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<SlipMaker>("slip");
        for (const Form& form : forms())
            QTest::newRow(form.name) << QString::fromLatin1(form.name) << form.slip;
    }

    void charactersOnTheirCells() {
        QFETCH(QString, name);
        QFETCH(SlipMaker, slip);
        for (const Pass& pass : passes()) {
            setUp(pass);
            SlipBuffer printed = slip();
            if (!pass.direct)
                makeRoomForMasterValues(printed);
            // The customer and goods masters of the fixed slips, for the passes that print the master codes.
            const Masters masters(QStringLiteral("TK0001"), {QStringLiteral("G01"), QStringLiteral("G02")});

            // What the print road places, on the recording printer.
            auto recording = std::make_unique<platform::printer::RecordingPrinter>();
            platform::printer::RecordingPrinter& recorder = *recording;
            platform::printer::setPrinterObject(std::move(recording));
            QVERIFY(print(printed, pass.direct));
            QCOMPARE(recorder.finishedJobs().size(), 1);
            QCOMPARE(recorder.finishedJobs().first().pages.size(), 1);
            const QList<Glyph> expected = placedGlyphs(recorder);
            QVERIFY(expected.size() > 60);
            const QString overlap = overlaps(expected);
            QVERIFY2(overlap.isEmpty(), qPrintable(pass.name + QStringLiteral(": ") + overlap));
            const QString marks = marksOnDigits(expected);
            QVERIFY2(marks.isEmpty(), qPrintable(pass.name + QStringLiteral(": ") + marks));

            // The same slip on the PDF printer.
            QDir(home_.path() + QStringLiteral("/PDF")).removeRecursively();
            platform::printer::setPrinterObject(std::make_unique<platform::printer::qt::QtPrinter>());
            QVERIFY(print(printed, pass.direct));
            const QString pdf = pdfFile();
            QVERIFY(!pdf.isEmpty());
            QCOMPARE(printertest::pdfPageCount(pdf), 1);
            QCOMPARE(printertest::pdfPageSize(pdf), QStringLiteral("864 x 504"));
            const QList<printertest::Word> words = printertest::pdfWords(pdf);
            const QString problem = compareWords(words, expected);
            QVERIFY2(problem.isEmpty(), qPrintable(pass.name + QStringLiteral(": ") + problem + QStringLiteral("\n") +
                                                   printertest::wordListing(words)));

            // For the eye.
            const QString out = QStringLiteral(QUILLORY_BUILD_DIR "/forms-pdf/") + name + pass.name;
            QVERIFY(printertest::keepForTheEye(pdf, out));
        }
    }
};

QTEST_MAIN(TestSlipPrintersFormsPdf)
#include "test_slipprinters_forms_pdf.moc"

// User paper forms in PaperForms.ini and the spooler's lists built on them.

#include "platform/io/read_fault.h"
#include "platform/printer/paper_forms.h"
#include "platform/printer/recording_printer.h"
#include "platform/printer/spooler.h"
#include "platform/text/cp932.h"
#include "support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform::printer;

namespace {

// Builds a user form with the whole 254000 by 127000 sheet imageable; the name parameter lets a
// test make several forms that differ only in name, so duplicate and lookup rules can be checked
// against a known geometry.
PaperForm yuPack(const QString& name = QStringLiteral("ゆうパック")) {
    // 10 by 5 inches, the whole sheet imageable.
    return {PaperForm::User, name, 254000, 127000, 0, 0, 254000, 127000};
}

// One printer with a single A4 size (id 9), one bin, custom margins and a maximum extent, so each
// spooler query below has a known non-empty answer to compare against the built-in PDF printer.
PrinterInfo slipPrinter() {
    PrinterInfo info;
    info.name = QStringLiteral("Slip Printer");
    info.port = QStringLiteral("usb://Quillory/Slip?serial=1");
    info.customMargins = {6350, 2540, 6350, 5080};
    info.bins = {{1, QStringLiteral("Upper Tray"), QStringLiteral("Upper")}};
    info.sizes = {{9, QStringLiteral("A4"), QStringLiteral("A4"), 210000, 297000, 6350, 2540, 203650, 291920}};
    info.defaultPaperSize = 9;
    info.maxWidth = 381000;
    info.maxHeight = 558800;
    info.webPage = QStringLiteral("http://print-server:631/printers/Slip%20Printer");
    return info;
}

} // namespace

class TestPrinterForms : public QObject {
    Q_OBJECT

private:
    // A fresh directory per test, so PaperForms.ini starts absent and no test sees forms another
    // one added.
    std::unique_ptr<QTemporaryDir> home_;
    // Non-owning view of the printer handed to setPrinterObject; valid only between init and
    // cleanup.
    RecordingPrinter* printer_ = nullptr;

private slots:
    void init() {
        home_ = std::make_unique<QTemporaryDir>();
        QVERIFY(home_->isValid());
        // Points the program's home at the temporary directory; paperFormsFile() is then expected
        // to resolve inside it, as addListAndFind checks.
        qputenv("QUILLORY_HOME", home_->path().toLocal8Bit());
        auto printer = std::make_unique<RecordingPrinter>();
        printer->addPrinter(slipPrinter());
        // The raw pointer is taken before the move, because after std::move the unique_ptr is
        // empty.
        printer_ = printer.get();
        setPrinterObject(std::move(printer));
    }

    void cleanup() {
        // Drops the installed printer before the next init installs a new one, and clears printer_
        // so it is not used after the object is gone.
        setPrinterObject(nullptr);
        printer_ = nullptr;
    }

    void addListAndFind() {
        QCOMPARE(paperFormsFile(), home_->path() + QStringLiteral("/PaperForms.ini"));
        QVERIFY(userPaperForms().isEmpty());
        QVERIFY(addUserPaperForm(yuPack()));
        QVERIFY(addUserPaperForm(yuPack(QStringLiteral("ゆうパック(1)"))));
        // Forms come back in the order they were added, and each compares equal field for field to
        // what was passed in.
        QCOMPARE(userPaperForms(), QList<PaperForm>({yuPack(), yuPack(QStringLiteral("ゆうパック(1)"))}));
        PaperForm found;
        QVERIFY(findUserPaperForm(QStringLiteral("ゆうパック(1)"), found));
        QCOMPARE(found, yuPack(QStringLiteral("ゆうパック(1)")));
        // The lookup reports failure when no form has that name.
        QVERIFY(!findUserPaperForm(QStringLiteral("ゆうパック(2)"), found));
    }

    // A long list is read from one read of the file, not one per form and key (a 100 KB file took seconds).
    void listingReadsTheFileOnce() {
        // The count section comes first here, unlike the order the program writes, so reading must
        // not depend on section order.
        QByteArray file = "[Forms]\r\nCount=500\r\n";
        for (int i = 1; i <= 500; ++i)
            file += QStringLiteral("[Form%1]\r\nName=\"F%1\"\r\nWidth=%2\r\nHeight=1000\r\nLeft=0\r\nTop=0\r\n"
                                   "Right=10\r\nBottom=10\r\n")
                        .arg(i)
                        .arg(1000 + i)
                        .toLatin1();
        testsupport::writeBytes(paperFormsFile(), file);
        const qint64 before = testsupport::bytesReadSoFar();
        QVERIFY(before >= 0);
        const QList<PaperForm> forms = userPaperForms();
        // The bytes read while listing may exceed the file size only by a 4096-byte allowance,
        // which rules out re-reading the file once for each form or key.
        QVERIFY(testsupport::bytesReadSoFar() - before < file.size() + 4096);
        QCOMPARE(forms.size(), 500);
        // Form 500 gets width 1000 + 500 = 1500, and its fields land in order: left 0, top 0,
        // right 10, bottom 10.
        QCOMPARE(forms[499], (PaperForm{PaperForm::User, QStringLiteral("F500"), 1500, 1000, 0, 0, 10, 10}));
        PaperForm found;
        QVERIFY(findUserPaperForm(QStringLiteral("F234"), found));
        QCOMPARE(found.width, 1234);
    }

    void existingNameIsRefused() {
        QVERIFY(addUserPaperForm(yuPack()));
        PaperForm other = yuPack();
        other.width = 300000;
        // A second form with an existing name is refused even when its geometry differs, and the
        // first form stays unchanged.
        QVERIFY(!addUserPaperForm(other));
        QCOMPARE(userPaperForms(), QList<PaperForm>({yuPack()}));
    }

    void badFormsAreRefused_data() {
        QTest::addColumn<PaperForm>("form");
        QTest::newRow("empty name") << yuPack(QString());
        QTest::newRow("line break") << yuPack(QStringLiteral("a\r\nb"));
        QTest::newRow("nul") << yuPack(QStringLiteral("a") + QChar(0));
        PaperForm flat = yuPack();
        flat.height = 0;
        QTest::newRow("no height") << flat;
        PaperForm offSheet = yuPack();
        // One unit past the sheet edge is enough to be refused.
        offSheet.right = offSheet.width + 1;
        QTest::newRow("area right of the sheet") << offSheet;
        PaperForm negative = yuPack();
        negative.top = -1;
        QTest::newRow("area above the sheet") << negative;
        PaperForm inverted = yuPack();
        inverted.left = 200000;
        inverted.right = 100000;
        QTest::newRow("area inverted") << inverted;
    }

    void badFormsAreRefused() {
        QFETCH(PaperForm, form);
        QVERIFY(!addUserPaperForm(form));
        // A refused form must not even create the file.
        QVERIFY(!QFile::exists(paperFormsFile()));
    }

    // The file is Shift-JIS: a name that needs other characters is kept as the file gives it back, and a second
    // form that would be kept under the same name is the same name.
    void namesAreToldApartAsTheFileKeepsThem() {
        QVERIFY(addUserPaperForm(yuPack(QStringLiteral("伝票\U0001F600"))));
        // The emoji has no Shift-JIS form, so the name is stored with '?' in its place and read
        // back that way.
        QCOMPARE(userPaperForms().first().name, QStringLiteral("伝票?"));
        // A different emoji also becomes '伝票?', so it counts as the same name and is refused.
        QVERIFY(!addUserPaperForm(yuPack(QStringLiteral("伝票\U0001F601"))));
        QVERIFY(!addUserPaperForm(yuPack(QStringLiteral("伝票?"))));
        QCOMPARE(userPaperForms().size(), 1);
        PaperForm found;
        // Lookup by the original name succeeds because the query is matched as the file would
        // store it, and the stored name is what comes back.
        QVERIFY(findUserPaperForm(QStringLiteral("伝票\U0001F600"), found));
        QCOMPARE(found.name, QStringLiteral("伝票?"));
    }

    void fileFormat() {
        // Leading and trailing spaces in the name must survive a round trip.
        QVERIFY(addUserPaperForm({PaperForm::User, QStringLiteral(" 伝票 "), 381000, 127000, 10, 20, 380990, 126980}));
        // The expected bytes show the written layout: the name in quotes, CRLF line ends, form
        // sections before the [Forms] count, and the whole file in CP932.
        QCOMPARE(testsupport::readBytes(paperFormsFile()),
                 platform::text::toCp932(QStringLiteral(
                     "[Form1]\r\nName=\" 伝票 \"\r\nWidth=381000\r\nHeight=127000\r\nLeft=10\r\nTop=20\r\n"
                     "Right=380990\r\nBottom=126980\r\n[Forms]\r\nCount=1\r\n")));
        QCOMPARE(userPaperForms().first().name, QStringLiteral(" 伝票 "));
    }

    // A file that is not whole as the program writes it (cut short, a key missing, a count or a size that no form
    // the program adds has, an area off its sheet) gives no form at all, never the ones before the damage; the fault
    // names the file, the section, the key and the value; and no form is added over it, which would write a form over
    // those the count lost.
    void damagedFileGivesNoForm_data() {
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("detail");
        const QString good = QStringLiteral("[Form2]\r\nName=Good\r\nWidth=100\r\nHeight=50\r\nLeft=0\r\nTop=0\r\n"
                                            "Right=100\r\nBottom=50\r\n");
        // Makes a two-form file whose first form carries the geometry under test and whose second
        // form is valid, so the check shows that a good form after the damage is not returned
        // either.
        const auto form1 = [&](const char* geometry) {
            return QStringLiteral("[Forms]\r\nCount=2\r\n[Form1]\r\nName=Bad\r\n") + QLatin1String(geometry) +
                   QStringLiteral("\r\n") + good;
        };
        // Message template naming the section, the key and the value that cannot be kept.
        const QString unstorable = QStringLiteral("[Form1] %1 の値「%2」は設定できる値ではありません");
        QTest::newRow("count past its range")
            << QStringLiteral("[Forms]\r\nCount=99999999\r\n") + good
            << QStringLiteral("[Forms] Count の値「99999999」は設定できる値ではありません");
        QTest::newRow("a width that is no number")
            << form1("Width=x\r\nHeight=50\r\nLeft=0\r\nTop=0\r\nRight=100\r\nBottom=50")
            << unstorable.arg(QStringLiteral("Width"), QStringLiteral("x"));
        // Here Left and Right are both 150, and the fault is expected to name Right.
        QTest::newRow("left beyond the width")
            << form1("Width=100\r\nHeight=50\r\nLeft=150\r\nTop=0\r\nRight=150\r\nBottom=50")
            << unstorable.arg(QStringLiteral("Right"), QStringLiteral("150"));
        QTest::newRow("right beyond the width")
            << form1("Width=100\r\nHeight=50\r\nLeft=0\r\nTop=0\r\nRight=101\r\nBottom=50")
            << unstorable.arg(QStringLiteral("Right"), QStringLiteral("101"));
        QTest::newRow("negative top") << form1("Width=100\r\nHeight=50\r\nLeft=0\r\nTop=-5\r\nRight=100\r\nBottom=50")
                                      << unstorable.arg(QStringLiteral("Top"), QStringLiteral("-5"));
        QTest::newRow("bottom above top")
            << form1("Width=100\r\nHeight=50\r\nLeft=0\r\nTop=30\r\nRight=100\r\nBottom=20")
            << unstorable.arg(QStringLiteral("Bottom"), QStringLiteral("20"));
        QTest::newRow("negative width") << form1("Width=-100\r\nHeight=50\r\nLeft=0\r\nTop=0\r\nRight=0\r\nBottom=50")
                                        << unstorable.arg(QStringLiteral("Width"), QStringLiteral("-100"));
        // An empty quoted name is damage, reported with an empty value.
        QTest::newRow("no name") << form1("Width=100\r\nHeight=50\r\nLeft=0\r\nTop=0\r\nRight=100\r\nBottom=50")
                                        .replace(QStringLiteral("Name=Bad"), QStringLiteral("Name=\"\""))
                                 << unstorable.arg(QStringLiteral("Name"), QString());
        // Removing 11 characters drops exactly "Bottom=50\r\n", so the file ends on a line end but
        // the second form lacks Bottom.
        QTest::newRow("cut after a line end")
            << form1("Width=100\r\nHeight=50\r\nLeft=0\r\nTop=0\r\nRight=100\r\nBottom=50").chopped(11)
            << QStringLiteral("[Form2] Bottom がありません");
        // Removing 3 characters leaves "Bottom=5" with no line end, which is reported as a cut
        // last line rather than as a value.
        QTest::newRow("cut inside the last line")
            << form1("Width=100\r\nHeight=50\r\nLeft=0\r\nTop=0\r\nRight=100\r\nBottom=50").chopped(3)
            << QStringLiteral("最後の行に改行がありません");
        QTest::newRow("a key twice") << QStringLiteral("[Forms]\r\nCount=1\r\nCount=1\r\n") +
                                            QString(good).replace(QStringLiteral("[Form2]"), QStringLiteral("[Form1]"))
                                     << QStringLiteral("3 行目「Count=1」は 2 行目と同じキーです");
    }

    void damagedFileGivesNoForm() {
        QFETCH(QString, bytes);
        QFETCH(QString, detail);
        const QByteArray file = platform::text::toCp932(bytes);
        testsupport::writeBytes(paperFormsFile(), file);
        // No forms at all are listed, even though parts of the file are readable.
        QVERIFY(userPaperForms().isEmpty());
        const std::optional<platform::io::ReadFault> fault = paperFormsFault();
        QVERIFY(fault);
        QCOMPARE(fault->path, paperFormsFile());
        // The cause wraps the detail in a fixed "broken" prefix and closing bracket.
        QCOMPARE(platform::io::readFaultCause(*fault),
                 QStringLiteral("壊れています（") + detail + QStringLiteral("）"));
        // The damaged file does not hide the printer's own paper size, which is still listed.
        QCOMPARE(paperSizes(QStringLiteral("Slip Printer")).size(), 1);
        bool refused = false;
        try {
            // Adding over a damaged file throws a ReadFailure rather than returning false, and the
            // fault names the same file.
            addUserPaperForm(yuPack());
        } catch (const platform::io::ReadFailure& failure) {
            refused = failure.fault().path == paperFormsFile();
        }
        QVERIFY(refused);
        // The file is left byte for byte as it was.
        QCOMPARE(testsupport::readBytes(paperFormsFile()), file);
    }

    // The file as the program writes it, and no file at all: no fault.
    void wholeFileHasNoFault() {
        // With no file at all there is no fault.
        QVERIFY(!paperFormsFault());
        QVERIFY(addUserPaperForm(yuPack()));
        QVERIFY(addUserPaperForm(yuPack(QStringLiteral("長尺"))));
        QVERIFY(!paperFormsFault());
        QCOMPARE(userPaperForms().size(), 2);
    }

    void userFormsArePaperSizesOfEveryPrinter() {
        const QList<PaperSize> before = paperSizes(QStringLiteral("Slip Printer"));
        QCOMPARE(before.size(), 1);
        QVERIFY(addUserPaperForm(yuPack()));
        const QList<PaperSize> sizes = paperSizes(QStringLiteral("Slip Printer"));
        QCOMPARE(sizes.size(), 2);
        const PaperSize form = sizes.last();
        QCOMPARE(form.name, QStringLiteral("ゆうパック"));
        // User forms get ids of 257 or more, apart from the printer's own id 9.
        QVERIFY(form.id >= 257);
        QCOMPARE(paperSizes(QStringLiteral("Slip Printer")).last().id, form.id); // stable
        // The same id appears for the PDF printer, so a user form is a paper size of every
        // printer, not of one.
        QCOMPARE(paperSizes(QStringLiteral("PDF")).last().id, form.id);
        // Printed within the device's margins.
        QCOMPARE(form.left, 6350);
        // The area is cut to the device margins: 6350 on the left, and 254000 - 6350 = 247650 on
        // the right.
        QCOMPARE(form.right, 254000 - 6350);

        QVERIFY(printer_->selectPrinter(QStringLiteral("Slip Printer")));
        printer_->setPaperSize(form.id);
        QCOMPARE(printer_->paperSize(), form.id);
        // The full 10 by 5 inch sheet is reported as 14400 by 7200, that is 1440 units per inch.
        QCOMPARE(printer_->width(), 14400);
        QCOMPARE(printer_->height(), 7200);
    }

    void formsOfAPrinter() {
        QVERIFY(addUserPaperForm(yuPack()));
        const QList<PaperForm> forms = paperForms(QStringLiteral("Slip Printer"));
        QCOMPARE(forms.size(), 2);
        // The printer's A4 is listed as a Printer form with its whole sheet as the area, not with
        // the device margins of its paper size.
        QCOMPARE(forms[0], (PaperForm{PaperForm::Printer, QStringLiteral("A4"), 210000, 297000, 0, 0, 210000, 297000}));
        QCOMPARE(forms[1], yuPack());
        const QList<PaperForm> pdfForms = paperForms(QStringLiteral("PDF"));
        // The PDF printer's first form is built in, not a printer or user form.
        QCOMPARE(pdfForms.first().flags, qint32(PaperForm::BuiltIn));
        QCOMPARE(pdfForms.first().name, QStringLiteral("A4"));
        PaperForm found;
        QVERIFY(findPaperForm(QStringLiteral("PDF"), QStringLiteral("ゆうパック"), found));
        QCOMPARE(found.flags, qint32(PaperForm::User));
        // Names are matched exactly; hiragana does not match the katakana name.
        QVERIFY(!findPaperForm(QStringLiteral("PDF"), QStringLiteral("ゆうぱっく"), found));
    }

    void spoolerData() {
        QCOMPARE(printerPort(QStringLiteral("Slip Printer")), QStringLiteral("usb://Quillory/Slip?serial=1"));
        // The PDF printer reports the fixed port "PDF:".
        QCOMPARE(printerPort(QStringLiteral("PDF")), QStringLiteral("PDF:"));
        qint32 width = 0, height = 0;
        QVERIFY(maxPaperExtent(QStringLiteral("Slip Printer"), width, height));
        QCOMPARE(width, 381000);
        QCOMPARE(height, 558800);
        QVERIFY(maxPaperExtent(QStringLiteral("PDF"), width, height));
        QCOMPARE(width, 431800);  // Ledger, 17 inches
        QCOMPARE(height, 594000); // A2
        QCOMPARE(paperBins(QStringLiteral("Slip Printer")).size(), 1);
        QVERIFY(paperBins(QStringLiteral("PDF")).isEmpty());
        // Printer names are matched case-sensitively, and an unknown name raises ErrPrinterInfo
        // rather than returning an empty list.
        QCOMPARE(testsupport::errorOf([] { paperBins(QStringLiteral("slip printer")); }), int(ErrPrinterInfo));
    }

    void propertiesCommand() {
        QCOMPARE(printerPropertiesUrl(QStringLiteral("Slip Printer")),
                 QStringLiteral("http://print-server:631/printers/Slip%20Printer"));
        // The PDF printer has no properties page, so it gives an empty string.
        QCOMPARE(printerPropertiesUrl(QStringLiteral("PDF")), QString());
    }
};

QTEST_GUILESS_MAIN(TestPrinterForms)
#include "test_printer_forms.moc"

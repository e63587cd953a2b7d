// Printing during a read: with printing on, every slip of a fixed-length file is printed as one job as soon as
// it is complete (before the next slip is built), on the printer of the current printer pattern, and the paper
// carries the slip's values and what the window calculated from them.
#include "dataimport/read/import_driver.h"
#include "import_fixture.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/pdf_words.h"
#include "platform/printer/qt/qt_printer.h"
#include "platform/printer/recording_printer.h"
#include "support/print_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace importtest;
using namespace Qt::StringLiterals;
using platform::printer::RecordingPrinter;

namespace {

// The texts of a job, in print order, joined without blanks (the form prints digit by digit in some boxes).
QString printedText(const RecordingPrinter::Job& job) {
    QString out;
    for (const RecordingPrinter::Page& page : job.pages) {
        for (const RecordingPrinter::PlacedText& t : page.texts)
            out += QString(t.text).remove(u' ');
    }
    return out;
}

} // namespace

class TestImportPrinting : public QObject {
    Q_OBJECT

    fieldtest::SlipWindow* window_ = nullptr;
    RecordingPrinter* printer_ = nullptr;
    QTemporaryDir dir_;

    // Two slips of the E format in a fixed-length file of layout style 1: two goods lines and a remark, then one
    // goods line and a footer without a remark.
    QString writeTwoSlips(const FixedLengthEFormat& f) {
        f.applyLayout();
        const QString path = dir_.filePath(u"print.dat"_s);
        testsupport::writeBytes(path, f.header(u"1000001"_s, u"見本百貨店"_s, u"新宿店"_s) +
                                          f.detail(u"りんご"_s, 10, 12000) + f.detail(u"みかん"_s, 5, 8000) +
                                          f.footer(u"至急"_s) + f.header(u"1000002"_s, u"見本ストア"_s, u"渋谷店"_s) +
                                          f.detail(u"ぶどう"_s, 3, 45000) + f.footer(QString()));
        return path;
    }

    static bool readPrinting(const QString& path) {
        QStringList files{path};
        return windowRead(slipwindow::form1(), files, true);
    }

private slots:
    void init() {
        window_ = new fieldtest::SlipWindow;
        startReadWindow(*window_);
        auto printer = std::make_unique<RecordingPrinter>();
        printer_ = printer.get();
        platform::printer::setPrinterObject(std::move(printer));
        printfixture::setUpPrintPositions();
        QVERIFY(slipmodel::Fnc_SetItemStartPos());
        // The E format of pattern 0 on the built-in PDF printer, on its paper of 10 by 5 inches.
        printfixture::setPrintSetting(0, printfixture::EFormatType, u"PDF"_s, u"ＭＳ ゴシック"_s, 12.0f, 10.0f, 5.0f);
        platform::dialogs::clearShownMessages();
    }
    void cleanup() {
        platform::printer::setPrinterObject(nullptr);
        printer_ = nullptr;
        delete window_;
        window_ = nullptr;
    }

    void fixedLengthFilePrintedDuringTheRead_data() {
        QTest::addColumn<int>("recordSizeKind");
        QTest::addColumn<int>("lineEndKind");
        QTest::newRow("256-byte header, 128-byte records, CR LF") << 3 << 1;
        QTest::newRow("64-byte records, no separator") << 2 << 0;
    }
    void fixedLengthFilePrintedDuringTheRead() {
        QFETCH(int, recordSizeKind);
        QFETCH(int, lineEndKind);
        const QString path = writeTwoSlips({recordSizeKind, lineEndKind});
        // A turn of the message loop after every slip.
        const int windowInterval = platform::ui::app().loopTurnInterval();
        platform::ui::app().setLoopTurnInterval(0);
        const auto restore = qScopeGuard([windowInterval] { platform::ui::app().setLoopTurnInterval(windowInterval); });
        // Jobs finished each time the read turns to the message loop in its second pass.
        QList<int> jobsWhileReading;
        platform::ui::app().setDoEventsHook([&] {
            if (slipmodel::state().ReadSlipCount > 0)
                jobsWhileReading << int(printer_->finishedJobs().size());
        });
        const bool done = readPrinting(path);
        platform::ui::app().setDoEventsHook(nullptr);
        QVERIFY(done);
        QVERIFY2(platform::dialogs::shownMessages().isEmpty(),
                 qPrintable(platform::dialogs::shownMessages().value(0).text));
        QCOMPARE(slipwindow::form1().BatchPrintFailures, 0);
        QCOMPARE(slipmodel::state().ReadSlipCount, 2);
        // The first slip was on paper before the second was built; the second at the end of the file.
        QCOMPARE(jobsWhileReading, QList<int>{1});
        const QList<RecordingPrinter::Job> jobs = printer_->finishedJobs();
        QCOMPARE(jobs.size(), 2);
        const QList<QStringList> expected = {
            {u"見本百貨店"_s, u"1000001"_s, u"新宿店"_s, u"りんご"_s, u"10"_s, u"1200"_s, u"みかん"_s, u"400"_s,
             u"1600"_s, u"至急"_s},
            {u"見本ストア"_s, u"1000002"_s, u"渋谷店"_s, u"ぶどう"_s, u"1350"_s},
        };
        for (int j = 0; j < 2; ++j) {
            QCOMPARE(jobs[j].printer, u"PDF"_s);
            QCOMPARE(jobs[j].pages.size(), 1);
            const QString text = printedText(jobs[j]);
            for (const QString& word : expected[j])
                QVERIFY2(text.contains(word), qPrintable(u"job "_s + QString::number(j + 1) + u": "_s + word +
                                                         u" not printed in "_s + text));
        }
        // Nothing of the first slip reaches the second's paper.
        for (const QString& word : {u"見本百貨店"_s, u"りんご"_s, u"みかん"_s, u"1600"_s, u"至急"_s})
            QVERIFY2(!printedText(jobs[1]).contains(word), qPrintable(word));
    }

    // A printer that is not there, the import driver called on its own (no print run): each slip's print shows the
    // print routine's message and fails, the read goes on and stores every slip, and nothing reaches paper.
    void missingPrinter() {
        printfixture::setPrintSetting(0, printfixture::EFormatType, u"NoSuchPrinter"_s, u"ＭＳ ゴシック"_s, 12.0f,
                                      10.0f, 5.0f);
        QVERIFY(readPrinting(writeTwoSlips({})));
        QCOMPARE(slipmodel::state().ReadSlipCount, 2);
        QCOMPARE(slipwindow::form1().BatchPrintFailures, 2);
        QVERIFY(printer_->finishedJobs().isEmpty());
        const QList<platform::dialogs::MessageRecord> messages = platform::dialogs::shownMessages();
        QCOMPARE(messages.size(), 2);
        for (const platform::dialogs::MessageRecord& m : messages)
            QVERIFY2(m.text.startsWith(u"現在選択されているプリンタ NoSuchPrinter の情報がこのPCに存在しません。"_s),
                     qPrintable(m.text));
    }

    // The same read as the program makes it (through the window, as the batch run does): a print run. The printer
    // that is not there is said once; the run prints no further slip, still reads and stores every slip, and says
    // how many slips were not printed.
    void missingPrinterStopsThePrintRun() {
        printfixture::setPrintSetting(0, printfixture::EFormatType, u"NoSuchPrinter"_s, u"ＭＳ ゴシック"_s, 12.0f,
                                      10.0f, 5.0f);
        QStringList files{writeTwoSlips({})};
        dataimport::WindowReport report;
        dataimport::KeptSlips slips;
        QVERIFY(dataimport::readDataFiles(slipwindow::form1(), layoutOf(), files, false, true, report, slips).ended);
        QCOMPARE(slipmodel::state().ReadSlipCount, 2);
        QCOMPARE(slipwindow::form1().BatchPrintFailures, 2);
        QVERIFY(printer_->finishedJobs().isEmpty());
        const QList<platform::dialogs::MessageRecord> messages = platform::dialogs::shownMessages();
        QCOMPARE(messages.size(), 2);
        QVERIFY2(
            messages[0].text.startsWith(u"現在選択されているプリンタ NoSuchPrinter の情報がこのPCに存在しません。"_s),
            qPrintable(messages[0].text));
        // Both name the slip that met it, the first not printed.
        const QString slip = files[0] + u" の 1 件目の伝票"_s;
        QVERIFY2(messages[0].text.contains(u"\n"_s + slip), qPrintable(messages[0].text));
        QVERIFY2(messages[1].text.startsWith(u"印刷を中止しました。\r\n印刷されなかった伝票は 2 件です。"_s +
                                             u"次の伝票から印刷していません。\r\n"_s + slip),
                 qPrintable(messages[1].text));
    }

    // The same read on the built-in PDF printer: one PDF per slip on the slip's own paper, carrying its values.
    // The pages are also rendered to PNG in the build folder (imported-fixed-length-slip-1.png and -2.png) to be
    // looked at.
    void fixedLengthFilePrintedAsPdfs() {
        const testsupport::EnvGuard noCups("CUPS_SERVER", "/nonexistent/quillory-test.sock");
        platform::printer::setPrinterObject(std::make_unique<platform::printer::qt::QtPrinter>());
        printer_ = nullptr;
        QVERIFY(readPrinting(writeTwoSlips({})));
        QVERIFY(platform::dialogs::shownMessages().isEmpty());
        const QDir pdfs(window_->home() + u"/PDF"_s);
        const QStringList files = pdfs.entryList({u"*.pdf"_s}, QDir::Files, QDir::Name);
        QCOMPARE(files.size(), 2);
        const QList<QStringList> expected = {
            {u"見本百貨店"_s, u"1000001"_s, u"新宿店"_s, u"りんご"_s, u"みかん"_s, u"至急"_s},
            {u"見本ストア"_s, u"1000002"_s, u"渋谷店"_s, u"ぶどう"_s},
        };
        for (int i = 0; i < 2; ++i) {
            const QString pdf = pdfs.filePath(files[i]);
            QCOMPARE(printertest::pdfPageCount(pdf), 1);
            QCOMPARE(printertest::pdfPageSize(pdf), u"720 x 360"_s);
            QString text;
            for (const printertest::Word& w : printertest::pdfWords(pdf))
                text += w.text;
            for (const QString& word : expected[i])
                QVERIFY2(text.contains(word), qPrintable(files[i] + u": "_s + word + u" not in "_s + text));
        }
        for (int i = 0; i < 2; ++i) {
            const QString out =
                QStringLiteral(QUILLORY_BUILD_DIR "/imported-fixed-length-slip-") + QString::number(i + 1);
            QFile::remove(out + u".png"_s);
            printertest::runTool(u"pdftoppm"_s,
                                 {u"-png"_s, u"-r"_s, u"60"_s, u"-singlefile"_s, pdfs.filePath(files[i]), out});
            QVERIFY(QFile::exists(out + u".png"_s));
        }
    }
};

QTEST_MAIN(TestImportPrinting)
#include "test_import_printing.moc"

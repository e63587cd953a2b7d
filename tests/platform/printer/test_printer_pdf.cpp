// The Qt backend on its built-in printer "PDF": glyph positions, jobs, pages and files.

#include "platform/datetime/clock.h"
#include "platform/drawing/drawing.h"
#include "platform/fs/sync_batch.h"
#include "platform/printer/grid.h"
#include "platform/printer/pdf_words.h"
#include "platform/printer/qt/qt_printer.h"
#include "platform/text/cp932.h"
#include "platform/vb/runtime_error.h"
#include "support/private_mounts.h"
#include "support/test_support.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <unistd.h>

using namespace platform::printer;

namespace {

using printertest::Word;

QList<Word> words(const QString& pdf) {
    return printertest::pdfWords(pdf);
}

int pageCount(const QString& pdf) {
    return printertest::pdfPageCount(pdf);
}

QString pageSize(const QString& pdf) {
    return printertest::pdfPageSize(pdf);
}

QStringList pdfFiles(const QString& home) {
    return QDir(home + QStringLiteral("/PDF")).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// Every file of the PDF folder, hidden ones too.
QStringList everyFile(const QString& home) {
    return QDir(home + QStringLiteral("/PDF")).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool isWholePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF") && printertest::pdfPageCount(path) == 1;
}

} // namespace

class TestPrinterPdf : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;

    QString only(const QStringList& files) { return home_.path() + QStringLiteral("/PDF/") + files.value(0); }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("QUILLORY_HOME", home_.path().toLocal8Bit());
        // No CUPS server: the list must still hold the built-in printer.
        qputenv("CUPS_SERVER", QByteArray("/nonexistent/quillory-test.sock"));
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "poppler-utils missing");
    }

    void init() { QDir(home_.path() + QStringLiteral("/PDF")).removeRecursively(); }

    void pdfPrinterIsInstalled() {
        qt::QtPrinter printer;
        QVERIFY(printer.printerNames().contains(QStringLiteral("PDF")));
        QVERIFY(printer.isInstalled(QStringLiteral("PDF")));
        QCOMPARE(printer.deviceName(), QStringLiteral("PDF"));
        QVERIFY(printer.selectPrinter(QStringLiteral("PDF")));
        QCOMPARE(printer.currentInfo().port, QStringLiteral("PDF:"));
        // Any other name (case and blanks count) would be a queue of the print server, which is down here: said
        // so, rather than "not there".
        for (const QString& name : {QStringLiteral("pdf"), QStringLiteral("PDF "), QStringLiteral("No Such Queue")}) {
            const QString expected =
                QStringLiteral("プリンタ ") + name +
                QStringLiteral(" の印刷サーバー /nonexistent/quillory-test.sock に接続できません。");
            for (const auto& ask : {std::function<void()>([&] { printer.isInstalled(name); }),
                                    std::function<void()>([&] { printer.selectPrinter(name); })}) {
                try {
                    ask();
                    QFAIL("no error");
                } catch (const LastingPrintFault& fault) {
                    QCOMPARE(fault.number(), int(ErrPrinterInfo));
                    QCOMPARE(fault.description(), expected);
                }
            }
        }
        QCOMPARE(printer.deviceName(), QStringLiteral("PDF"));
    }

    void gridGlyphsLieOnTheirCells() {
        qt::QtPrinter printer;
        QVERIFY(printer.selectPrinter(QStringLiteral("PDF")));
        printertest::setUpGridPrinter(printer);
        QCOMPARE(printer.scaleWidth(), 10.0f);
        QCOMPARE(printer.scaleHeight(), 5.0f);
        printertest::printGrid(printer);
        printer.newPage();
        printer.endDoc();

        const QStringList files = pdfFiles(home_.path());
        QCOMPARE(files.size(), 1);
        const QString pdf = only(files);
        QCOMPARE(printer.lastPdfFile(), pdf);
        QCOMPARE(pageCount(pdf), 1);
        QCOMPARE(pageSize(pdf), QStringLiteral("720 x 360"));

        // Every glyph where the grid puts it: columns of 0.1 inch, lines of 1/6 inch, one column per byte.
        struct Glyph {
            double x, y;
            QString text;
        };
        QList<Glyph> expected;
        for (const printertest::GridItem& item : printertest::sampleGrid()) {
            int cell = 0;
            for (const QChar ch : item.text) {
                if (ch != QLatin1Char(' '))
                    expected.append({(item.column + cell) / 10.0 * 72.0, item.line / 6.0 * 72.0, QString(ch)});
                cell += platform::text::lenB(QString(ch)) == 1 ? 1 : 2;
            }
        }
        const QList<Word> found = words(pdf);
        QString listing;
        for (const Word& word : found)
            listing += QStringLiteral("%1@%2,%3-%4,%5 ")
                           .arg(word.text)
                           .arg(word.xMin)
                           .arg(word.yMin)
                           .arg(word.xMax)
                           .arg(word.yMax);
        QVERIFY2(!found.isEmpty(), qPrintable(listing));
        // pdftotext joins glyphs that nearly touch into one word: its left edge places the first glyph, its
        // right edge the last (IPAGothic's advances: half an em for one byte, one em for two).
        const double tolerance = 0.3 / 25.4 * 72.0; // 0.3 mm in points
        QList<bool> seen(expected.size(), false);
        for (const Word& word : found) {
            qsizetype first = -1;
            for (qsizetype i = 0; i < expected.size() && first < 0; ++i) {
                if (!seen[i] && expected[i].text == word.text.left(1) &&
                    std::abs(word.xMin - expected[i].x) <= tolerance &&
                    std::abs(word.yMin - expected[i].y) <= tolerance)
                    first = i;
            }
            QVERIFY2(
                first >= 0,
                qPrintable(
                    QStringLiteral("%1 at %2, %3 pt is no grid glyph").arg(word.text).arg(word.xMin).arg(word.yMin)));
            const qsizetype last = first + word.text.size() - 1;
            QVERIFY(last < expected.size());
            for (qsizetype i = first; i <= last; ++i) {
                QCOMPARE(expected[i].text, word.text.mid(i - first, 1));
                QCOMPARE(expected[i].y, expected[first].y);
                seen[i] = true;
            }
            const double advance = 12.0 * (platform::text::lenB(expected[last].text) == 1 ? 0.5 : 1.0);
            QVERIFY2(std::abs(word.xMax - (expected[last].x + advance)) <= tolerance, qPrintable(word.text));
        }
        QVERIFY(!seen.contains(false));
        // The full-width character takes two columns: the "A" after "漢" at column 10 stands in column 12.
        bool fullWidthSeen = false;
        for (const Word& word : found) {
            if (word.text.startsWith(QStringLiteral("漢"))) {
                fullWidthSeen = true;
                QCOMPARE(word.text, QStringLiteral("漢A"));
                QVERIFY(std::abs(word.xMax - (12 / 10.0 * 72.0 + 6.0)) <= tolerance);
            }
        }
        QVERIFY(fullWidthSeen);
    }

    void pageSizeIsTheNearestWholePoint_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("points");
        QTest::newRow("exact") << 14400 << 7200 << "720 x 360";
        QTest::newRow("down") << 14401 << 7221 << "720 x 361";
        QTest::newRow("up") << 14399 << 7189 << "720 x 359";
    }

    // The PDF writer keeps custom sizes (no snapping to a standard paper) but stores whole points; positions
    // still count from the top-left corner, so the rounding moves nothing on the page.
    void pageSizeIsTheNearestWholePoint() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, points);
        qt::QtPrinter printer;
        printer.setScaleMode(ScaleMode::Inches);
        printer.setWidth(width);
        printer.setHeight(height);
        QCOMPARE(printer.height(), height);
        printer.setFontName(QStringLiteral("ＭＳ ゴシック"));
        printer.setFontSize(12);
        printer.setCurrentY(1);
        printer.setCurrentX(1);
        printer.print(QStringLiteral("x"));
        printer.endDoc();
        QCOMPARE(pageSize(printer.lastPdfFile()), points);
        const QList<Word> found = words(printer.lastPdfFile());
        QCOMPARE(found.size(), 1);
        QVERIFY(std::abs(found.first().xMin - 72.0) < 0.85 && std::abs(found.first().yMin - 72.0) < 0.85);
    }

    // Landscape turns the paper a quarter turn: a paper of 5 by 10 inches is a page of 10 by 5, and what is printed
    // on it goes onto the paper turned anticlockwise, the page's top along the paper's left edge and its left along
    // the paper's bottom. Other orientations are refused.
    void landscapeTurnsThePageOntoThePaper() {
        qt::QtPrinter printer;
        printer.setScaleMode(ScaleMode::Inches);
        printer.setWidth(7200);
        printer.setHeight(14400);
        QCOMPARE(printer.orientation(), qint16(Printer::OrientationPortrait));
        printer.setOrientation(Printer::OrientationLandscape);
        QCOMPARE(printer.width(), 14400);
        QCOMPARE(printer.height(), 7200);
        QCOMPARE(printer.scaleWidth(), 10.0f);
        QCOMPARE(printer.scaleHeight(), 5.0f);
        for (const qint16 other : {qint16(0), qint16(3)}) {
            try {
                printer.setOrientation(other);
                QFAIL("no error");
            } catch (const platform::vb::RuntimeError& e) {
                QCOMPARE(e.number(), int(ErrInvalidPropertyValue));
            }
        }
        printer.setFontName(QStringLiteral("ＭＳ ゴシック"));
        printer.setFontSize(12);
        printer.setCurrentX(9); // past the paper's 5 inches of width
        printer.setCurrentY(1);
        printer.print(QStringLiteral("x"));
        printer.endDoc();
        QCOMPARE(pageSize(printer.lastPdfFile()), QStringLiteral("360 x 720"));
        const QList<Word> found = words(printer.lastPdfFile());
        QCOMPARE(found.size(), 1);
        // The cell's top-left corner at 1 inch from the paper's left edge and 9 inches up from its bottom edge.
        QVERIFY2(std::abs(found.first().xMin - 72.0) < 0.85 && std::abs(found.first().yMax - 72.0) < 0.85,
                 qPrintable(printertest::wordListing(found)));
        // Selecting a printer sets portrait again.
        QVERIFY(printer.selectPrinter(QStringLiteral("PDF")));
        QCOMPARE(printer.orientation(), qint16(Printer::OrientationPortrait));
    }

    void twoJobsGiveTwoOnePageFiles() {
        qt::QtPrinter printer;
        for (int job = 0; job < 2; ++job) {
            printertest::setUpGridPrinter(printer);
            printertest::printGridText(printer, 1, 1, QStringLiteral("JOB%1").arg(job + 1));
            printer.newPage();
            printer.endDoc();
        }
        const QStringList files = pdfFiles(home_.path());
        QCOMPARE(files.size(), 2);
        static const QRegularExpression name(QStringLiteral(R"(^\d{8}-\d{6}-\d{3}\.pdf$)"));
        for (const QString& file : files) {
            QVERIFY2(name.match(file).hasMatch(), qPrintable(file));
            QCOMPARE(pageCount(home_.path() + QStringLiteral("/PDF/") + file), 1);
        }
    }

    // Jobs of one second are numbered in the order they print; a file another program made meanwhile is skipped,
    // never written over, and a second printer object of the same second finds the next free number.
    void jobsOfOneSecondAreNumberedInOrder() {
        const platform::datetime::ScopedFixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        const QString folder = home_.path() + QStringLiteral("/PDF/");
        const auto printJob = [](qt::QtPrinter& printer, const QString& text) {
            printertest::setUpGridPrinter(printer);
            printertest::printGridText(printer, 1, 1, text);
            printer.endDoc();
            return QFileInfo(printer.lastPdfFile()).fileName();
        };
        qt::QtPrinter printer;
        QCOMPARE(printJob(printer, QStringLiteral("JOB1")), QStringLiteral("20260304-050607-001.pdf"));
        QCOMPARE(printJob(printer, QStringLiteral("JOB2")), QStringLiteral("20260304-050607-002.pdf"));
        QFile foreign(folder + QStringLiteral("20260304-050607-003.pdf"));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("not ours");
        foreign.close();
        QCOMPARE(printJob(printer, QStringLiteral("JOB4")), QStringLiteral("20260304-050607-004.pdf"));
        qt::QtPrinter other;
        QCOMPARE(printJob(other, QStringLiteral("JOB5")), QStringLiteral("20260304-050607-005.pdf"));
        QCOMPARE(printJob(printer, QStringLiteral("JOB6")), QStringLiteral("20260304-050607-006.pdf"));
        // A file taken away meanwhile leaves its number unused: names sort in the order the jobs printed.
        QVERIFY(QFile::remove(folder + QStringLiteral("20260304-050607-002.pdf")));
        QCOMPARE(printJob(printer, QStringLiteral("JOB7")), QStringLiteral("20260304-050607-007.pdf"));

        QVERIFY(foreign.open(QIODevice::ReadOnly));
        QCOMPARE(foreign.readAll(), QByteArray("not ours"));
        const QStringList expected{QStringLiteral("001:JOB1"), QStringLiteral("004:JOB4"), QStringLiteral("005:JOB5"),
                                   QStringLiteral("006:JOB6"), QStringLiteral("007:JOB7")};
        for (const QString& entry : expected) {
            const QList<Word> found =
                words(folder + QStringLiteral("20260304-050607-") + entry.left(3) + QStringLiteral(".pdf"));
            QCOMPARE(found.size(), 1);
            QCOMPARE(found.first().text, entry.mid(4));
        }
    }

    void newPageThenEndDocAddsNoPage() {
        qt::QtPrinter printer;
        printertest::setUpGridPrinter(printer);
        printertest::printGridText(printer, 0, 0, QStringLiteral("P1"));
        printer.newPage();
        printer.newPage();
        printertest::printGridText(printer, 0, 0, QStringLiteral("P2"));
        printer.newPage();
        printer.endDoc();
        const QStringList files = pdfFiles(home_.path());
        QCOMPARE(files.size(), 1);
        QCOMPARE(pageCount(only(files)), 2);
    }

    void endDocWithoutOutputMakesNoFile() {
        qt::QtPrinter printer;
        printertest::setUpGridPrinter(printer);
        printer.newPage();
        printer.endDoc();
        printer.print(QString());
        printer.endDoc();
        QVERIFY(pdfFiles(home_.path()).isEmpty());
    }

    // A job's file appears under its name only once it is whole: while the job runs there is none, and a job
    // that is dropped leaves nothing at all behind.
    void killDocLeavesNoFile() {
        qt::QtPrinter printer;
        printertest::setUpGridPrinter(printer);
        printertest::printGridText(printer, 0, 0, QStringLiteral("X"));
        QVERIFY(printer.jobOpen());
        QVERIFY(pdfFiles(home_.path()).isEmpty());
        printer.killDoc();
        QCOMPARE(everyFile(home_.path()), QStringList());
        printertest::printGridText(printer, 0, 0, QStringLiteral("Y"));
        printer.endDoc();
        QCOMPARE(everyFile(home_.path()), QStringList{QFileInfo(printer.lastPdfFile()).fileName()});
        QVERIFY(isWholePdf(printer.lastPdfFile()));
    }

    // A document that cannot be written (a full disk) fails the end of its job with the reason, and leaves no
    // file, neither under its name nor beside it.
    void fullDiskFailsTheJob() {
        if (!testsupport::privateMountsEntered())
            QSKIP("a small file system needs the superuser");
        const QString folder = home_.path() + QStringLiteral("/PDF");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(testsupport::mountFullDisk(folder, ::geteuid(), 0700));
        const testsupport::DiskMount unmount{folder};
        qt::QtPrinter printer;
        printertest::setUpGridPrinter(printer);
        printertest::printGridText(printer, 1, 1, QStringLiteral("FULL"));
        try {
            printer.endDoc();
            QFAIL("no error");
        } catch (const platform::vb::RuntimeError& error) {
            QCOMPARE(error.number(), int(ErrPrinterError));
            QVERIFY2(error.description().contains(QStringLiteral("ディスクの空き容量が足りません")),
                     qPrintable(error.description()));
            QVERIFY2(error.description().contains(folder), qPrintable(error.description()));
        }
        QVERIFY(!printer.jobOpen());
        QCOMPARE(everyFile(home_.path()), QStringList());
    }

    void japaneseFontsAreSubstitutedNotRenamed() {
        qt::QtPrinter printer;
        printertest::setUpGridPrinter(printer);
        printer.setFontName(QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(printer.fontName(), QStringLiteral("ＭＳ 明朝"));
        printertest::printGridText(printer, 0, 0, QStringLiteral("明"));
        printer.setFontName(QStringLiteral("ＭＳ ゴシック"));
        printertest::printGridText(printer, 0, 2, QStringLiteral("ゴ"));
        printer.endDoc();
        const QString fonts = printertest::runTool(QStringLiteral("pdffonts"), {printer.lastPdfFile()});
        QVERIFY2(fonts.contains(QStringLiteral("IPAMincho")), qPrintable(fonts));
        QVERIFY2(fonts.contains(QStringLiteral("IPAGothic")), qPrintable(fonts));
        QCOMPARE(platform::drawing::fontFamilyFor(QStringLiteral("ＭＳ Ｐゴシック")), QStringLiteral("IPAPGothic"));
        QCOMPARE(platform::drawing::fontFamilyFor(QStringLiteral("ＭＳ Ｐ明朝")), QStringLiteral("IPAPMincho"));
    }

    void overprintedMarksUseTheirOwnFont() {
        qt::QtPrinter printer;
        printertest::setUpGridPrinter(printer);
        printertest::printGridText(printer, 40, 12, QStringLiteral("1234"));
        DcFont font;
        font.height = -(12 * printer.logPixelsY() / 72);
        font.weight = 700;
        font.faceName = QStringLiteral("ＭＳ 明朝");
        printer.setCurrentY(12 / 6.0f);
        for (int i = 0; i < 4; ++i) {
            printer.setCurrentX((42 + i) / 10.0f);
            printer.printDcText(font, QStringLiteral("="));
        }
        QCOMPARE(printer.fontName(), QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(printer.fontBold(), false);
        printer.endDoc();
        const QString fonts = printertest::runTool(QStringLiteral("pdffonts"), {printer.lastPdfFile()});
        QVERIFY2(fonts.contains(QStringLiteral("IPAMincho")), qPrintable(fonts));
        int marks = 0;
        for (const Word& word : words(printer.lastPdfFile())) {
            if (word.text.startsWith(QLatin1Char('=')) || word.text.contains(QLatin1Char('=')))
                marks += int(word.text.count(QLatin1Char('=')));
        }
        QCOMPARE(marks, 4);
    }

    void exitWithAnOpenJobDropsIt() {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("exit-with-open-job")});
        // The dropped job's painter is never cleaned up, by design: a leak checker must not fail the child.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   testsupport::withoutLeakCheck(env.value(QStringLiteral("ASAN_OPTIONS"))));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start();
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(pdfFiles(home_.path()).isEmpty());
    }

    // A PDF folder that cannot hold the job (a file in its place, a link to a share that is not mounted, a folder
    // that cannot be written): the job fails with the folder and the reason, as a fault that holds for every later
    // job too. The job is not started again at every output call of its slip, and its end reports the fault, so
    // that the slip counts as not printed; once the folder is put right the next job prints.
    void jobThatCannotStart_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file") << QStringLiteral("file")
                                << QStringLiteral("PDF フォルダを作れません（同じ名前のファイルがあります）: ");
        QTest::newRow("a dangling link") << QStringLiteral("link")
                                         << QStringLiteral("PDF フォルダを作れません（リンク先がありません）: ");
        QTest::newRow("read-only") << QStringLiteral("read-only") << QStringLiteral("PDF ファイルを書き込めません（");
    }

    void jobThatCannotStart() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir other;
        const QString folder = other.path() + QStringLiteral("/PDF");
        struct Restore {
            QString folder;
            QByteArray home;
            bool mounted = false;
            ~Restore() {
                if (mounted)
                    testsupport::unmountDisk(folder);
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                qputenv("QUILLORY_HOME", home);
            }
        } restore{folder, home_.path().toLocal8Bit()};
        if (kind == QLatin1String("file")) {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(other.path() + QStringLiteral("/share/PDF"), folder));
        } else {
            QVERIFY(QDir().mkpath(folder));
            restore.mounted = testsupport::mountReadOnly(folder);
            if (!restore.mounted &&
                (::geteuid() == 0 || !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner)))
                QSKIP("a read-only folder needs a mount of the test's own or a user that permissions stop");
        }
        qputenv("QUILLORY_HOME", other.path().toLocal8Bit());
        qt::QtPrinter printer;
        printertest::setUpGridPrinter(printer);
        // The description of the lasting fault of 482 the call raises; empty when it raises none.
        const auto lastingFault = [](const std::function<void()>& call) {
            try {
                call();
            } catch (const LastingPrintFault& fault) {
                return fault.number() == ErrPrinterError ? fault.description() : QString();
            }
            return QString();
        };
        const auto isTheFault = [&](const QString& description) {
            return description.startsWith(reason) && description.contains(folder);
        };
        if (kind == QLatin1String("read-only")) {
            // The folder is there: the job runs, and writing its file fails.
            printertest::printGridText(printer, 1, 1, QStringLiteral("X"));
        } else {
            const QString fault = lastingFault([&] { printer.print(QStringLiteral("X")); });
            QVERIFY2(isTheFault(fault), qPrintable(fault));
            QVERIFY(!printer.jobOpen());
            QCOMPARE(lastingFault([&] { printer.print(QStringLiteral("Y")); }), fault);
            QVERIFY(!QFileInfo::exists(other.path() + QStringLiteral("/share")));
        }
        const QString ended = lastingFault([&] { printer.endDoc(); });
        QVERIFY2(isTheFault(ended), qPrintable(ended));
        QVERIFY(!printer.jobOpen());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());

        // Put right, the next job prints.
        if (restore.mounted) {
            testsupport::unmountDisk(folder);
            restore.mounted = false;
        }
        if (kind == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(folder,
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        else
            QVERIFY(QFile::remove(folder));
        printertest::printGridText(printer, 1, 1, QStringLiteral("OK"));
        printer.endDoc();
        QVERIFY(isWholePdf(printer.lastPdfFile()));
        QVERIFY(printer.lastPdfFile().startsWith(folder + QLatin1Char('/')));
    }

    // A PDF folder the printer makes is synced into the program folder before the job in it is reported done, and
    // each file's name into the PDF folder.
    void madeFolderIsSyncedIntoTheProgramFolder() {
        QList<QPair<platform::fs::SyncKind, QByteArray>> syncs;
        platform::fs::setSyncObserver([&](platform::fs::SyncKind kind, const QByteArray& name) {
            syncs.append({kind, name});
        });
        struct Unobserve {
            ~Unobserve() { platform::fs::setSyncObserver(nullptr); }
        } unobserve;
        qt::QtPrinter printer;
        printertest::setUpGridPrinter(printer);
        printertest::printGridText(printer, 1, 1, QStringLiteral("SYNC"));
        printer.endDoc();
        const QByteArray home = QFile::encodeName(home_.path());
        const QByteArray pdf = home + "/PDF";
        using platform::fs::SyncKind;
        QCOMPARE(syncs.value(0), qMakePair(SyncKind::Folder, home));
        QVERIFY2(syncs.contains(qMakePair(SyncKind::Folder, pdf)), qPrintable(QString::number(syncs.size())));
        QVERIFY(isWholePdf(printer.lastPdfFile()));

        // An existing folder is not synced again.
        syncs.clear();
        printertest::printGridText(printer, 1, 1, QStringLiteral("AGAIN"));
        printer.endDoc();
        QVERIFY(!syncs.contains(qMakePair(SyncKind::Folder, home)));
    }
};

// The program ends with a job open: the program-wide printer object outlives the application object.
int exitWithOpenJob(int argc, char** argv) {
    {
        QGuiApplication app(argc, argv);
        setPrinterObject(std::make_unique<qt::QtPrinter>());
        printertest::setUpGridPrinter(printer());
        printertest::printGridText(printer(), 1, 1, QStringLiteral("OPEN"));
        if (!printer().jobOpen())
            return 2;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "exit-with-open-job")
        return exitWithOpenJob(argc, argv);
    // Before any thread starts.
    testsupport::enterPrivateMounts();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestPrinterPdf test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_printer_pdf.moc"

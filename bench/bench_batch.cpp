// The batch run from CSV to PDF: a generated Shift-JIS CSV of N E-format slips printed by the batch run itself
// (the command line "/F:layout /D:folder" of a program folder whose E-format slip prints on the built-in PDF
// printer: start-up, the layout file, the import driver building every slip on the windowless slip window, and
// each slip printed through the E-format slip printer as its own PDF job); against the bare reference of the
// same characters: each printed character drawn with QPainter at the same place, in the same font and page, one
// PDF file per slip, stored with the same durable write as the program's (synced before and after its rename). The
// printer records what it draws while it prints, so that the reference draws exactly the characters of the run.
// Every round of the batch run starts from a fresh process state in the same program folder.
// Both are timed in CPU time of the process, in turns (A B A B ...); prints the minimum and median time per slip of
// each and of their ratio.
// Usage: bench_batch [slips] [rounds]   (default 300 and 5)

#include "bench_rounds.h"
#include "dataimport/read/import_driver.h"
#include "platform/dialogs/message_box.h"
#include "platform/drawing/drawing.h"
#include "platform/fs/file_replace.h"
#include "platform/fs/sync_batch.h"
#include "platform/printer/qt/qt_printer.h"
#include "platform/ui/application.h"
#include "program/program.h"
#include "slip_csv.h"
#include "slipwindow/started_window.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

namespace printer = platform::printer;
using benchrounds::cpuNanoseconds;

// One printed job as the PDF printer drew it: its page and every text that leaves a mark.
struct DrawnText {
    double x = 0; // twips from the printable area's corner
    double y = 0;
    QString text;
    QString fontName;
    double pointSize = 0;
};
struct DrawnJob {
    double paperWidth = 0; // twips
    double paperHeight = 0;
    double marginLeft = 0;
    double marginTop = 0;
    int resolution = 600;
    std::vector<DrawnText> texts;
};

// The program's printer, noting what it draws.
class NotingPrinter : public printer::qt::QtPrinter {
public:
    std::vector<DrawnJob> jobs;

protected:
    void backendBeginJob(const QString& deviceName, const printer::PrinterInfo& info) override {
        QtPrinter::backendBeginJob(deviceName, info);
        jobs.emplace_back();
        jobs.back().resolution = info.resolution > 0 ? info.resolution : 600;
    }
    void backendBeginPage(const PageSetup& page) override {
        QtPrinter::backendBeginPage(page);
        DrawnJob& job = jobs.back();
        job.paperWidth = page.paperWidth;
        job.paperHeight = page.paperHeight;
        job.marginLeft = page.marginLeft;
        job.marginTop = page.marginTop;
    }
    void backendText(const TextOp& op) override {
        QtPrinter::backendText(op);
        if (!std::all_of(op.text.cbegin(), op.text.cend(), [](QChar c) { return c == u' '; }))
            jobs.back().texts.push_back({op.x, op.y, op.text, op.fontName, op.pointSize});
    }
};

// Bare QPainter: each job's characters drawn one by one into a PDF of its own, on the same page, made in memory and
// stored with the same durable write as the PDF printer's: a temporary file beside its name, synced, renamed into
// place and the folder synced.
double bareRoad(const std::vector<DrawnJob>& jobs, const QString& folder) {
    const double start = cpuNanoseconds();
    int n = 0;
    for (const DrawnJob& job : jobs) {
        QBuffer file;
        if (!file.open(QIODevice::WriteOnly))
            return -1;
        QPdfWriter writer(&file);
        writer.setResolution(job.resolution);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(job.paperWidth / 20.0, job.paperHeight / 20.0),
                                                   QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        QPainter painter(&writer);
        painter.setPen(Qt::black);
        const double pixelsPerTwip = job.resolution / 1440.0;
        QString fontName;
        double pointSize = -1;
        double ascent = 0;
        for (const auto& text : job.texts) {
            if (text.fontName != fontName || text.pointSize != pointSize) {
                QFont font(platform::drawing::fontFamilyFor(text.fontName));
                font.setHintingPreference(QFont::PreferNoHinting);
                font.setKerning(false);
                font.setPointSizeF(text.pointSize > 0 ? text.pointSize : 10);
                painter.setFont(font);
                ascent = QFontMetricsF(font, &writer).ascent();
                fontName = text.fontName;
                pointSize = text.pointSize;
            }
            painter.drawText(
                QPointF((job.marginLeft + text.x) * pixelsPerTwip, (job.marginTop + text.y) * pixelsPerTwip + ascent),
                text.text);
        }
        painter.end();
        file.close();
        const QByteArray target = QFile::encodeName(folder + QStringLiteral("/bare-%1.pdf").arg(++n));
        platform::fs::TempSibling temp(target, "tmp");
        if (temp.fd() < 0 || !temp.write(file.data().constData(), file.data().size()) || ::fsync(temp.fd()) != 0 ||
            !temp.close() || !platform::fs::renameWithoutReplacing(temp.nameBytes(), target))
            return -1;
        temp.keep();
        if (!platform::fs::syncFolderOf(target))
            return -1;
    }
    return cpuNanoseconds() - start;
}

int pdfCount(const QString& folder) {
    return int(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
}

void removePdfs(const QString& folder) {
    QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files))
        dir.remove(name);
}

// One batch run from a fresh process state, as the program's start-up prepares it for the batch run: CPU
// nanoseconds, the jobs its printer drew, or -1 when it did not print one PDF per slip.
double batchRun(const QStringList& arguments, const QString& pdfFolder, int slips, std::vector<DrawnJob>& jobs) {
    startedwindow::freshProcess();
    removePdfs(pdfFolder);
    platform::ui::app().setWindowless(true);
    auto owned = std::make_unique<NotingPrinter>();
    NotingPrinter* noting = owned.get();
    printer::setPrinterObject(std::move(owned));
    const double start = cpuNanoseconds();
    const int status = program::runBatch(program::parseArguments(arguments), QStringLiteral("quillory"));
    const double elapsed = cpuNanoseconds() - start;
    const int printed = pdfCount(pdfFolder);
    jobs = noting->jobs;
    if (status != 0 || printed != slips || int(jobs.size()) != slips) {
        std::fprintf(stderr,
                     "bench_batch: the batch run ended with %d and printed %d PDF files (%d jobs) of %d slips\n",
                     status, printed, int(jobs.size()), slips);
        return -1;
    }
    return elapsed;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The built-in PDF printer alone: no print server is asked.
    qputenv("CUPS_SERVER", QByteArray("/nonexistent/quillory-bench.sock"));
    QApplication app(argc, argv);
    const int slips = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    QTemporaryDir home;
    QTemporaryDir data;
    QTemporaryDir bare;
    if (!home.isValid() || !data.isValid() || !bare.isValid())
        return 1;
    // The program folder of the bundled sample: its E-format slip prints on the built-in PDF printer.
    if (QProcess::execute(QStringLiteral(QUILLORY_MAKE_SAMPLE_HOME),
                          {home.path(), QStringLiteral(QUILLORY_SAMPLES "/e-format.DLF")}) != 0) {
        std::fprintf(stderr, "bench_batch: the program folder cannot be prepared\n");
        return 1;
    }
    qputenv("QUILLORY_HOME", QFile::encodeName(home.path()));
    const int lines = benchslips::writeCsv(QStringLiteral(QUILLORY_SAMPLES "/data/sample-slips.csv"),
                                           data.filePath(QStringLiteral("slips.csv")), slips);
    if (lines < 0) {
        std::fprintf(stderr, "bench_batch: cannot write the data file\n");
        return 1;
    }

    // Fonts and the PDF engine loaded before either road is timed.
    {
        QTemporaryDir warm;
        DrawnJob job;
        job.paperWidth = 14400;
        job.paperHeight = 7200;
        job.texts.push_back({0, 0, QStringLiteral("見本０"), QStringLiteral("ＭＳ ゴシック"), 10});
        bareRoad({job}, warm.path());
    }

    const QStringList arguments{QStringLiteral("/F:" QUILLORY_SAMPLES "/e-format.DLF"),
                                QStringLiteral("/D:") + data.path()};
    const QString pdfFolder = QDir(home.path()).filePath(QStringLiteral("PDF"));
    std::vector<DrawnJob> jobs;
    std::size_t characters = 0;
    benchrounds::Pairs pairs;
    const bool ok = benchrounds::interleave(
        rounds, pairs,
        [&] {
            const double road = batchRun(arguments, pdfFolder, slips, jobs);
            characters = 0;
            for (const DrawnJob& job : jobs)
                characters += job.texts.size();
            return road < 0 ? -1 : road / 1e6 / slips;
        },
        [&] {
            removePdfs(bare.path());
            const double reference = bareRoad(jobs, bare.path());
            if (reference <= 0 || pdfCount(bare.path()) != slips)
                return -1.0;
            return reference / 1e6 / slips;
        });
    if (!ok)
        return 1;
    std::printf("bench_batch: %d slips (%d lines, %zu characters drawn), CSV to one PDF per slip, CPU time\n", slips,
                lines, characters);
    benchrounds::printHeading(rounds);
    benchrounds::printPairs("batch run (start-up incl.)", "bare QPainter", pairs, "ms per slip",
                            "(goal: median within 1.1x)");
    return 0;
}

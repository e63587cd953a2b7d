// Reading at scale: N generated E-format slips (the lines of the bundled sample, a fresh slip number per slip)
//   one file      all N slips in one CSV file;
//   N files       the same slips, one per CSV file, in one folder, listed as the batch run lists a folder (its
//                 files by upper-cased name).
// Two comparisons of the two sides:
//   read          the import driver reads them into the read-slip buffer, every slip built on the windowless slip
//                 window as in the batch run, without printing (N = 1000 and 10000 by default);
//   batch run     the batch run "/F:layout /D:file-or-folder" of a program folder whose E-format slip prints on the
//                 built-in PDF printer: start-up, the read, and every slip printed as a PDF file of its own
//                 (N = 1000 by default).
// Each read is the first of a process, as the batch run's is: every round starts this program again to run one
// side, timed in CPU time of that process from the listing (or the start-up) to the end. The two sides run in
// turns (A B A B ...). For each N prints the minimum and median per slip of each side and of their ratio, and how
// the cost per slip of N files grows from the first N to the last.
// Usage: bench_read_scale [rounds] [N ...] [--batch [N ...]]   (default: 5 rounds, N = 1000 and 10000, batch run
// N = 1000; "--batch" alone after read sizes compares the batch run at the first of them)

#include "bench_rounds.h"
#include "dataimport/import_fixture.h"
#include "dataimport/read/import_driver.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/qt/qt_printer.h"
#include "platform/ui/application.h"
#include "program/batch_run.h"
#include "program/program.h"
#include "slip_csv.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/slip_window.h"
#include "slipwindow/form1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Reads the files on a fresh window of the batch run's control model (no widgets): CPU nanoseconds per slip, or -1
// when the read did not store `slips` slips. With a folder the listing is part of the read, as in the batch run.
double readRoad(const QString& fileOrFolder, bool folder, int slips) {
    platform::ui::app().setWindowless(true);
    fieldtest::SlipWindow window;
    slipwindow::Form1& form = importtest::startReadWindow(window);
    slipmodel::SlipModelState& s = slipmodel::state();
    s.LayOutHeader.DenpyouNoCheck = 1;
    const double start = benchrounds::cpuNanoseconds();
    QStringList files;
    qint32 count = 1;
    QStringList links;
    if (folder)
        program::Fnc_GetFileList(fileOrFolder, files, count, links, {});
    else
        files << fileOrFolder;
    const bool ok = importtest::windowRead(form, files.mid(0, count));
    const double elapsed = benchrounds::cpuNanoseconds() - start;
    if (!ok || s.ReadSlipCount != slips) {
        std::fprintf(stderr, "bench_read_scale: %d slips read of %d from %s\n", ok ? int(s.ReadSlipCount) : -1, slips,
                     qPrintable(fileOrFolder));
        return -1;
    }
    return elapsed / slips;
}

int pdfCount(const QString& folder) {
    return int(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
}

// The batch run of the program folder $QUILLORY_HOME, prepared as the program's start-up prepares it: CPU
// nanoseconds per slip, or -1 when it did not end with status 0 and one PDF file per slip.
double batchRoad(const QString& fileOrFolder, int slips) {
    const QString pdf = QDir(qEnvironmentVariable("QUILLORY_HOME")).filePath(QStringLiteral("PDF"));
    QDir(pdf).removeRecursively();
    platform::ui::app().setWindowless(true);
    platform::printer::setPrinterObject(std::make_unique<platform::printer::qt::QtPrinter>());
    const QStringList arguments{QStringLiteral("/F:" QUILLORY_SAMPLES "/e-format.DLF"),
                                QStringLiteral("/D:") + fileOrFolder};
    const double start = benchrounds::cpuNanoseconds();
    const int status = program::runBatch(program::parseArguments(arguments), QStringLiteral("quillory"));
    const double elapsed = benchrounds::cpuNanoseconds() - start;
    const int printed = pdfCount(pdf);
    if (status != 0 || printed != slips) {
        std::fprintf(stderr, "bench_read_scale: the batch run of %s ended with %d and printed %d of %d slips\n",
                     qPrintable(fileOrFolder), status, printed, slips);
        return -1;
    }
    return elapsed / slips;
}

// One side in a process of its own: its CPU time per slip in microseconds, or -1 when it failed.
double child(const char* mode, const QString& fileOrFolder, bool folder, int slips) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(mode), folder ? QStringLiteral("folder") : QStringLiteral("file"), fileOrFolder,
                   QString::number(slips)});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    bool ok = false;
    const double us = process.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? us : -1;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// N slips as one file and as one file per slip in a folder of `dir`.
bool writeSlips(const QTemporaryDir& dir, int n, QString& single, QString& folder, int& lines) {
    const QList<QByteArray> slips =
        benchslips::slipBytes(QStringLiteral(QUILLORY_SAMPLES "/data/sample-slips.csv"), n, lines);
    single = dir.filePath(QStringLiteral("one.csv"));
    folder = dir.filePath(QStringLiteral("folder"));
    if (slips.isEmpty() || !writeBytes(single, slips.join()) || !QDir().mkpath(folder))
        return false;
    for (int i = 0; i < n; ++i) {
        if (!writeBytes(QStringLiteral("%1/slip-%2.csv").arg(folder).arg(i, 6, 10, QLatin1Char('0')), slips[i]))
            return false;
    }
    return true;
}

// Compares the two sides of one road at each N; false when a round failed.
bool compare(const char* mode, const QList<int>& sizes, int rounds) {
    double firstPerSlip = 0;
    int firstSize = 0;
    for (const int n : sizes) {
        QTemporaryDir dir;
        QString single;
        QString folder;
        int lines = 0;
        if (!dir.isValid() || !writeSlips(dir, n, single, folder, lines))
            return false;
        benchrounds::Pairs pairs;
        if (!benchrounds::interleave(
                rounds, pairs, [&] { return child(mode, folder, true, n); },
                [&] { return child(mode, single, false, n); }))
            return false;
        std::printf("N = %d slips (%d lines)\n", n, lines);
        benchrounds::printHeading(rounds);
        benchrounds::printPairs("N files, one slip each", "one file of N slips", pairs, "us per slip",
                                n <= 1000 ? "(goal: within 1.2x)" : "");
        const double perSlip = benchrounds::spreadOf(pairs.a).median;
        if (firstSize == 0) {
            firstSize = n;
            firstPerSlip = perSlip;
        } else {
            std::printf("  N files per slip at N = %d against N = %d: %.2fx (linear: 1.00x)\n", n, firstSize,
                        perSlip / firstPerSlip);
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The built-in PDF printer alone: no print server is asked.
    qputenv("CUPS_SERVER", QByteArray("/nonexistent/quillory-bench.sock"));
    QApplication app(argc, argv);
    // A round's side: the CPU time per slip in microseconds on standard output.
    if (argc == 5 && (QByteArray(argv[1]) == "--read" || QByteArray(argv[1]) == "--batch-run")) {
        const QString path = QString::fromLocal8Bit(argv[3]);
        const int slips = std::max(1, atoi(argv[4]));
        const double ns = QByteArray(argv[1]) == "--read" ? readRoad(path, QByteArray(argv[2]) == "folder", slips)
                                                          : batchRoad(path, slips);
        if (ns < 0)
            return 1;
        std::printf("%.3f\n", ns / 1000.0);
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QList<int> sizes;
    QList<int> batchSizes;
    bool batch = false;
    for (int i = 2; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--batch")
            batch = true;
        else
            (batch ? batchSizes : sizes) << std::max(1, atoi(argv[i]));
    }
    if (sizes.isEmpty() && !batch)
        sizes = {1000, 10000};
    if (batchSizes.isEmpty())
        batchSizes = {sizes.isEmpty() ? 1000 : sizes.first()};

    if (!sizes.isEmpty()) {
        std::printf("bench_read_scale: the read without printing, one file against one file per slip, CPU time per "
                    "slip\n");
        if (!compare("--read", sizes, rounds))
            return 1;
    }
    // The program folder of the bundled sample: its E-format slip prints on the built-in PDF printer.
    QTemporaryDir home;
    if (!home.isValid() || QProcess::execute(QStringLiteral(QUILLORY_MAKE_SAMPLE_HOME),
                                             {home.path(), QStringLiteral(QUILLORY_SAMPLES "/e-format.DLF")}) != 0) {
        std::fprintf(stderr, "bench_read_scale: the program folder cannot be prepared\n");
        return 1;
    }
    qputenv("QUILLORY_HOME", QFile::encodeName(home.path()));
    std::printf("bench_read_scale: the batch run (start-up, read, one PDF per slip), one file against one file per "
                "slip, CPU time per slip\n");
    return compare("--batch-run", batchSizes, rounds) ? 0 : 1;
}

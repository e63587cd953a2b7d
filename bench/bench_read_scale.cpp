// Reading at scale: N generated E-format slips (the lines of the bundled sample, a fresh slip number per slip)
// read by the import driver into the read-slip buffer, every slip built on the windowless slip window as in the
// batch run, without printing:
//   one file      all N slips in one CSV file;
//   N files       the same slips, one per CSV file, in one folder, listed as the batch run lists a folder (its
//                 files by upper-cased name) and read in one read.
// Each read is the first of a process, as the batch run's is: every round starts this program again to read one
// side on a fresh window, timed in CPU time of that process from the listing to the end of the read. The two
// sides run in turns (A B A B ...). For each N prints the minimum and median per slip of each side and of their
// ratio, and how the cost per slip of N files grows from the first N to the last.
// Usage: bench_read_scale [rounds] [N ...]   (default 5 rounds, N = 1000 and 10000)

#include "bench_rounds.h"
#include "dataimport/import_driver.h"
#include "dataimport/import_fixture.h"
#include "fieldengine/slip_window.h"
#include "platform/ui/application.h"
#include "slip_csv.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/form1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

// Reads the files on a fresh window of the batch run's control model (no widgets): CPU nanoseconds per slip, or -1 when
// the read did not store `slips` slips. With a folder the listing is part of the read, as in the batch run.
double readRoad(const QString& fileOrFolder, bool folder, int slips) {
    fieldtest::SlipWindow window;
    slipwindow::Form1& form = importtest::startReadWindow(window);
    slipmodel::SlipModelState& s = slipmodel::state();
    s.LayOutHeader.DenpyouNoCheck = 1;
    const double start = benchrounds::cpuNanoseconds();
    QStringList files;
    qint32 count = 1;
    if (folder)
        form.Fnc_GetFileList(fileOrFolder, files, count);
    else
        files << fileOrFolder;
    form.ReadFileNameList = files;
    const bool ok = dataimport::Fnc_ReadDataAndBuffSet(form, files, count, false);
    const double elapsed = benchrounds::cpuNanoseconds() - start;
    if (!ok || s.ReadSlipCount != slips) {
        std::fprintf(stderr, "bench_read_scale: %d slips read of %d from %s\n", ok ? int(s.ReadSlipCount) : -1, slips,
                     qPrintable(fileOrFolder));
        return -1;
    }
    return elapsed / slips;
}

// One read in a child process: its CPU time per slip in microseconds, or -1 when it failed.
double childRead(const QString& fileOrFolder, bool folder, int slips) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--read"), folder ? QStringLiteral("folder") : QStringLiteral("file"), fileOrFolder,
                 QString::number(slips)});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double us = child.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? us : -1;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A round's read: the CPU time per slip in microseconds on standard output.
    if (argc == 5 && QByteArray(argv[1]) == "--read") {
        platform::ui::app().setWindowless(true);
        const double ns =
            readRoad(QString::fromLocal8Bit(argv[3]), QByteArray(argv[2]) == "folder", std::max(1, atoi(argv[4])));
        if (ns < 0)
            return 1;
        std::printf("%.3f\n", ns / 1000.0);
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QList<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes << std::max(1, atoi(argv[i]));
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    std::printf("bench_read_scale: E-format slips read without printing, one file against one file per slip, CPU "
                "time per slip\n");
    double firstPerSlip = 0;
    int firstSize = 0;
    for (const int n : sizes) {
        QTemporaryDir dir;
        if (!dir.isValid())
            return 1;
        int lines = 0;
        const QList<QByteArray> slips =
            benchslips::slipBytes(QStringLiteral(QUILLORY_SAMPLES "/data/sample-slips.csv"), n, lines);
        const QString single = dir.filePath(QStringLiteral("one.csv"));
        const QString folder = dir.filePath(QStringLiteral("folder"));
        if (slips.isEmpty() || !writeBytes(single, slips.join()) || !QDir().mkpath(folder))
            return 1;
        for (int i = 0; i < n; ++i) {
            if (!writeBytes(QStringLiteral("%1/slip-%2.csv").arg(folder).arg(i, 6, 10, QLatin1Char('0')), slips[i]))
                return 1;
        }

        benchrounds::Pairs pairs;
        const bool ok = benchrounds::interleave(
            rounds, pairs, [&] { return childRead(folder, true, n); }, [&] { return childRead(single, false, n); });
        if (!ok)
            return 1;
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
    return 0;
}

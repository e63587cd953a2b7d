// The read as a stream: whether what a read costs grows with its file, and what the first read of a process pays
// that a later one does not. Generated E-format slips (the lines of the bundled sample, a fresh slip number per slip):
//   first read      the CPU time per slip of the first read of a process against a second read of the same file in
//                   the same process, each on a fresh windowless slip window (the batch run's control model), of
//                   10,000 slips in one file: the read into the read-slip buffer without printing (as the window
//                   reads), and the read as the batch run reads, every slip printed as it is read on a printer whose
//                   backend draws nothing (the PDF files left out: the read's own cost). With the page faults of
//                   each read per slip;
//   one file        the peak memory (the maximum resident set size of the child process, as wait4 gives it) of the
//                   batch run "/F:layout /D:file" of the program itself over one file of 100,000 slips, against the
//                   same over one file of 1,000 slips;
//   one-slip files  the same of the batch run "/D:folder" over a folder of 20,000 one-slip files, against a folder
//                   of 1,000.
// Each batch run prints every slip as a PDF file of its own on the built-in printer of a program folder prepared as
// the README prepares it, and must end with status 0 and one PDF file per slip. Each first read is a process of its
// own; the two sides of a memory comparison run in turns (A B A B ...). Prints the minimum and median of each side
// and of their ratio, and for memory what the larger run took more per slip.
// Usage: bench_read_stream [rounds] [memory rounds] [slips read] [few] [many in one file] [many files]
//        (default: 5, 1, 10000, 1000, 100000, 20000; memory rounds 0: the reads alone)

#include "bench_rounds.h"
#include "dataimport/import_fixture.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read/read_report.h"
#include "dataimport/read/slip_shelf.h"
#include "platform/dialogs/message_box.h"
#include "platform/printer/recording_printer.h"
#include "platform/ui/application.h"
#include "slip_csv.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/slip_window.h"
#include "slipwindow/form1.h"
#include "support/print_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kSampleCsv = QUILLORY_SAMPLES "/data/sample-slips.csv";

// ---- The first read of a process against the second ----

// The page faults of the process so far (minor and major).
long pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// What one read cost per slip.
struct ReadCost {
    double ns = -1; // CPU nanoseconds
    double faults = 0;
};

// The program's printer with its backend drawing nothing: the read's own cost, with every slip laid out on its
// form and handed to the printer as the batch run hands it, without the PDF files. Counts the jobs ended.
class DiscardingPrinter : public platform::printer::RecordingPrinter {
public:
    int ended = 0;

protected:
    void backendBeginJob(const QString&, const platform::printer::PrinterInfo&) override {}
    void backendBeginPage(const PageSetup&) override {}
    void backendText(const TextOp&) override {}
    void backendLine(const LineOp&) override {}
    void backendEndJob() override { ++ended; }
    void backendAbortJob() noexcept override {}
    void traceCall(const QString&, const QString&, const QList<double>&) override {}
};

// One read of `path` on a fresh window of the batch run's control model: into the read-slip buffer without
// printing, or (`printing`) as the batch run reads, every slip printed on its form as it is read. Its cost per slip,
// ns -1 when it did not store (or print) `slips` slips.
ReadCost readOnce(const QString& path, int slips, bool printing) {
    fieldtest::SlipWindow window;
    slipwindow::Form1& form = importtest::startReadWindow(window);
    slipmodel::SlipModelState& s = slipmodel::state();
    s.LayOutHeader.DenpyouNoCheck = 1;
    DiscardingPrinter* printer = nullptr;
    if (printing) {
        auto owned = std::make_unique<DiscardingPrinter>();
        printer = owned.get();
        platform::printer::setPrinterObject(std::move(owned));
        printfixture::setUpPrintPositions();
        slipmodel::Fnc_SetItemStartPos();
        printfixture::setPrintSetting(0, printfixture::EFormatType, QStringLiteral("PDF"),
                                      QStringLiteral("ＭＳ ゴシック"), 12.0f, 10.0f, 5.0f);
        platform::ui::app().setWindowless(true);
    }
    QStringList files{path};
    const long faults = pageFaults();
    const double start = benchrounds::cpuNanoseconds();
    // The batch run's read says each refusal on a line and keeps no slip it printed; the window's keeps them all.
    dataimport::BatchReport batchReport;
    dataimport::WindowReport windowReport;
    dataimport::SlipsNotKept printed;
    dataimport::KeptSlips kept;
    const datafiles::ReadLayout layout = importtest::layoutOf();
    const bool ok =
        printing ? dataimport::Fnc_ReadDataAndBuffSet(form, layout, files, false, true, batchReport, printed).ended
                 : dataimport::Fnc_ReadDataAndBuffSet(form, layout, files, false, false, windowReport, kept).ended;
    const double elapsed = benchrounds::cpuNanoseconds() - start;
    ReadCost cost;
    cost.faults = double(pageFaults() - faults) / slips;
    const int done = !ok ? -1 : printing ? printer->ended : int(s.ReadSlipCount);
    if (printing)
        platform::printer::setPrinterObject(nullptr);
    if (done != slips || (printing && form.BatchPrintFailures != 0)) {
        std::fprintf(stderr, "bench_read_stream: %d slips %s of %d\n", done, printing ? "printed" : "read", slips);
        return cost;
    }
    cost.ns = elapsed / slips;
    return cost;
}

// A process of its own reads the file twice (`mode` "--reads" or "--printing-reads"): the cost per slip of the
// first read and of the second, in microseconds and page faults.
bool firstAndSecond(const char* mode, const QString& path, int slips, benchrounds::Pairs& times,
                    benchrounds::Pairs& faults) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), path, QString::number(slips)});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    const QList<QByteArray> figures = process.readAllStandardOutput().simplified().split(' ');
    if (figures.size() != 4)
        return false;
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = figures[i].toDouble(&ok);
        if (!ok)
            return false;
    }
    times.add(values[0], values[1]);
    faults.add(values[2], values[3]);
    return true;
}

// The first read of a process against its second, over `rounds` processes.
bool compareReads(const char* mode, const char* what, const QString& path, int slips, int rounds) {
    benchrounds::Pairs times;
    benchrounds::Pairs faults;
    for (int r = 0; r < rounds; ++r) {
        if (!firstAndSecond(mode, path, slips, times, faults))
            return false;
    }
    std::printf("%s: %d slips in one file, CPU time per slip\n", what, slips);
    benchrounds::printHeading(rounds);
    benchrounds::printPairs("first read of a process", "second read", times, "us per slip", "(goal: within 1.1x)");
    const auto perSecond = [](const std::vector<double>& us) {
        const benchrounds::Spread spread = benchrounds::spreadOf(us);
        return std::pair{1e6 / spread.min, 1e6 / spread.median};
    };
    const auto [firstBest, firstMedian] = perSecond(times.a);
    const auto [secondBest, secondMedian] = perSecond(times.b);
    std::printf("  %-26s %12.0f %12.0f  slips/s\n", "first read", firstBest, firstMedian);
    std::printf("  %-26s %12.0f %12.0f  slips/s\n", "second read", secondBest, secondMedian);
    benchrounds::printSide("first read, page faults", faults.a, "per slip");
    benchrounds::printSide("second read, page faults", faults.b, "per slip");
    std::fflush(stdout);
    return true;
}

// ---- Peak memory of the batch run ----
//
// The maximum resident set size that wait4 gives for a child is the larger of its own and of the peak of the process
// it was forked from: the count goes with the copy of that process's memory, through the exec. The batch runs are
// therefore started by a small process of their own (this program with "--peak", before any Qt start-up, holding
// none of the generated data), whose own peak at the fork is printed as the floor below which no figure is read.

// The peak resident set size of this process so far (VmHWM) in KiB; -1 when the system does not tell.
long ownPeakKib() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

// "--peak <program folder> <data> <log>": the batch run of the program over the data, from cron's environment (no
// display, the program folder named, no print server asked), its output into the log. Prints the run's maximum
// resident set size and this process's own peak at the fork, in KiB; status 1 when the run did not end with 0.
int peakMain(char* argv[]) {
    setenv("QUILLORY_HOME", argv[2], 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("CUPS_SERVER", "/nonexistent/quillory-bench.sock", 1);
    std::string exe = QUILLORY_EXE;
    std::string layout = "/F:" QUILLORY_SAMPLES "/e-format.DLF";
    std::string data = std::string("/D:") + argv[3];
    char* args[] = {exe.data(), layout.data(), data.data(), nullptr};
    const long floor = ownPeakKib();
    const pid_t pid = ::fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        const int log = ::open(argv[4], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (log < 0 || null < 0 || ::dup2(null, 0) < 0 || ::dup2(log, 1) < 0 || ::dup2(log, 2) < 0)
            ::_exit(127);
        ::execv(args[0], args);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    pid_t waited = -1;
    do
        waited = ::wait4(pid, &status, 0, &usage);
    while (waited < 0 && errno == EINTR);
    std::printf("%ld %ld\n", long(usage.ru_maxrss), floor);
    return waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

struct BatchRun {
    QString home;     // the program folder
    QString log;      // standard output and error of the run
    double floor = 0; // the largest peak of the starting process, in MiB
};

int pdfCount(const QString& folder) {
    return int(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
}

// The batch run of the program over `data`: its maximum resident set size in MiB, or -1 when it did not end with
// status 0 and one PDF file per slip. The PDF files are removed after.
double batchPeak(BatchRun& run, const QString& data, int slips) {
    const QString pdf = QDir(run.home).filePath(QStringLiteral("PDF"));
    QDir(pdf).removeRecursively();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), run.home, data, run.log});
    const bool ended =
        process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const QList<QByteArray> figures = process.readAllStandardOutput().simplified().split(' ');
    const int printed = pdfCount(pdf);
    QDir(pdf).removeRecursively();
    bool peakRead = false;
    bool floorRead = false;
    const double peak = figures.value(0).toDouble(&peakRead) / 1024.0;
    const double floor = figures.value(1).toDouble(&floorRead) / 1024.0;
    const bool ok = figures.size() == 2 && peakRead && floorRead;
    if (ok)
        run.floor = std::max(run.floor, floor);
    if (!ended || !ok || printed != slips) {
        std::fprintf(stderr,
                     "bench_read_stream: the batch run of %s did not end with 0 or printed %d of %d slips "
                     "(see %s)\n",
                     qPrintable(data), printed, slips, qPrintable(run.log));
        return -1;
    }
    return peak;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// `n` slips in one file `path`.
bool writeOneFile(const QString& path, int n) {
    int lines = 0;
    const QList<QByteArray> slips = benchslips::slipBytes(QString::fromUtf8(kSampleCsv), n, lines);
    return !slips.isEmpty() && writeBytes(path, slips.join());
}

// `n` slips, one per file, in the new folder `folder`.
bool writeOneSlipFiles(const QString& folder, int n) {
    int lines = 0;
    const QList<QByteArray> slips = benchslips::slipBytes(QString::fromUtf8(kSampleCsv), n, lines);
    if (slips.isEmpty() || !QDir().mkpath(folder))
        return false;
    for (int i = 0; i < n; ++i) {
        if (!writeBytes(QStringLiteral("%1/slip-%2.csv").arg(folder).arg(i, 6, 10, QLatin1Char('0')), slips[i]))
            return false;
    }
    return true;
}

// The peak memory of the batch run over `many` slips against `few`: both sides, their ratio, and what the larger
// run took more per slip.
bool comparePeaks(BatchRun& run, const char* label, const QString& fewData, int few, const QString& manyData, int many,
                  int rounds) {
    benchrounds::Pairs pairs;
    if (!benchrounds::interleave(
            rounds, pairs, [&] { return batchPeak(run, manyData, many); },
            [&] { return batchPeak(run, fewData, few); }))
        return false;
    std::printf("%s: peak memory (maximum resident set size) of the batch run\n", label);
    benchrounds::printHeading(rounds);
    const QByteArray manyLabel = QByteArray::number(many) + " slips";
    const QByteArray fewLabel = QByteArray::number(few) + " slips";
    benchrounds::printPairs(manyLabel.constData(), fewLabel.constData(), pairs, "MiB", "(goal: within 1.2x)");
    const double grown = benchrounds::spreadOf(pairs.a).median - benchrounds::spreadOf(pairs.b).median;
    std::printf("  %-26s %12s %12.2f  KiB more per slip (medians)\n", "growth", "", grown * 1024.0 / (many - few));
    std::printf("  %-26s %12s %12.2f  MiB (no figure reads below it)\n", "floor: the starter's peak", "", run.floor);
    return true;
}

int argOr(int argc, char* argv[], int i, int fallback, int least = 1) {
    return argc > i ? std::max(least, atoi(argv[i])) : fallback;
}

} // namespace

int main(int argc, char* argv[]) {
    // A starter of the memory comparison: nothing else runs in it.
    if (argc == 5 && std::strcmp(argv[1], "--peak") == 0)
        return peakMain(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A process of a first-read comparison: the cost per slip of its first and second read.
    if (argc == 4 && (QByteArray(argv[1]) == "--reads" || QByteArray(argv[1]) == "--printing-reads")) {
        platform::ui::app().setWindowless(true);
        const bool printing = QByteArray(argv[1]) == "--printing-reads";
        const QString path = QString::fromLocal8Bit(argv[2]);
        const int slips = std::max(1, atoi(argv[3]));
        const ReadCost first = readOnce(path, slips, printing);
        const ReadCost second = first.ns < 0 ? ReadCost{} : readOnce(path, slips, printing);
        if (second.ns < 0)
            return 1;
        std::printf("%.3f %.3f %.3f %.3f\n", first.ns / 1000.0, second.ns / 1000.0, first.faults, second.faults);
        return 0;
    }
    const int rounds = argOr(argc, argv, 1, 5);
    const int memoryRounds = argOr(argc, argv, 2, 1, 0);
    const int readSlips = argOr(argc, argv, 3, 10000);
    const int few = argOr(argc, argv, 4, 1000);
    const int manyInOne = argOr(argc, argv, 5, 100000);
    const int manyFiles = argOr(argc, argv, 6, 20000);

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString readFile = dir.filePath(QStringLiteral("read.csv"));
    if (!writeOneFile(readFile, readSlips)) {
        std::fprintf(stderr, "bench_read_stream: cannot write %s\n", qPrintable(readFile));
        return 1;
    }
    if (!compareReads("--reads", "bench_read_stream: the read into the read-slip buffer, without printing", readFile,
                      readSlips, rounds) ||
        !compareReads("--printing-reads",
                      "bench_read_stream: the read as the batch run reads, each slip printed (on a printer that "
                      "draws nothing)",
                      readFile, readSlips, rounds))
        return 1;
    if (memoryRounds == 0)
        return 0;

    // The program folder of the bundled sample: its E-format slip prints on the built-in PDF printer.
    BatchRun run;
    run.home = dir.filePath(QStringLiteral("home"));
    run.log = dir.filePath(QStringLiteral("batch.log"));
    if (!QDir().mkpath(run.home) ||
        QProcess::execute(QStringLiteral(QUILLORY_MAKE_SAMPLE_HOME),
                          {run.home, QStringLiteral(QUILLORY_SAMPLES "/e-format.DLF")}) != 0) {
        std::fprintf(stderr, "bench_read_stream: the program folder cannot be prepared\n");
        return 1;
    }
    const QString fewFile = dir.filePath(QStringLiteral("few.csv"));
    const QString manyFile = dir.filePath(QStringLiteral("many.csv"));
    if (!writeOneFile(fewFile, few) || !writeOneFile(manyFile, manyInOne) ||
        !comparePeaks(run, "one file", fewFile, few, manyFile, manyInOne, memoryRounds))
        return 1;
    std::fflush(stdout);
    QFile::remove(manyFile);
    const QString fewFolder = dir.filePath(QStringLiteral("few"));
    const QString manyFolder = dir.filePath(QStringLiteral("many"));
    if (!writeOneSlipFiles(fewFolder, few) || !writeOneSlipFiles(manyFolder, manyFiles) ||
        !comparePeaks(run, "one-slip files in a folder", fewFolder, few, manyFolder, manyFiles, memoryRounds))
        return 1;
    return 0;
}

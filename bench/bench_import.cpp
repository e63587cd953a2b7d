// The data read without printing: a generated CSV file of N E-format slips (Shift-JIS, CR LF, the lines of the
// bundled sample with a fresh slip number per slip) read by the import driver into the read-slip buffer, every
// slip built on the slip window through its boxes and the field engine, the control model without widgets as in
// the batch run; against the bare reference of the same run: the same file read, split into lines and fields
// with plain Qt, the text fields decoded, quantity and price parsed, and the amounts and totals added per slip.
// Both are timed in CPU time of the process; prints slips per second of each, the best of the rounds, and their
// ratio, and the driver's first round alone (the first read of a process takes fresh memory for its buffer).
// Usage: bench_import [slips] [rounds]   (default 10000 and 3)

#include "dataimport/import_driver.h"
#include "dataimport/import_fixture.h"
#include "dataimport/read_slip_pages.h"
#include "dataimport/read_state.h"
#include "fieldengine/slip_window.h"
#include "platform/text/cp932.h"
#include "platform/ui/application.h"
#include "slip_csv.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/form1.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

double cpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

using benchslips::kPriceField;
using benchslips::kQtyField;
using benchslips::kSlipNoField;

// The import driver on a fresh slip window: CPU nanoseconds, and the slips it stored.
double importRoad(const QString& path, int& stored, qint64& totalAmount) {
    fieldtest::SlipWindow window;
    slipwindow::Form1& form = importtest::startReadWindow(window);
    slipmodel::SlipModelState& s = slipmodel::state();
    s.LayOutHeader.DenpyouNoCheck = 1;
    QStringList files{path};
    form.ReadFileNameList = files;
    const double start = cpuNanoseconds();
    const bool ok = dataimport::Fnc_ReadDataAndBuffSet(form, files, 1, false);
    const double elapsed = cpuNanoseconds() - start;
    stored = ok ? int(s.ReadSlipCount) : -1;
    totalAmount = 0;
    if (ok && stored > 0 && dataimport::Fnc_SetReadDataTmpToDisp(form, stored - 1))
        totalAmount = form.Txt_Head2_6(6).text().remove(u',').toLongLong();
    return elapsed;
}

// Bare: lines and fields split with plain Qt, text fields decoded, numbers parsed, amounts added per slip.
double bareRoad(const QString& path, int& slips, qint64& lastTotal) {
    const double start = cpuNanoseconds();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    struct Slip {
        QString customer;
        QStringList goods;
        qint64 qty = 0;
        qint64 amount = 0;
    };
    QList<Slip> read;
    QByteArray key;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf("\r\n", from);
        if (end < 0)
            end = bytes.size();
        const QList<QByteArray> fields = bytes.mid(from, end - from).split(',');
        from = end + 2;
        if (fields.size() <= kPriceField)
            continue;
        if (read.isEmpty() || fields[kSlipNoField] != key) {
            key = fields[kSlipNoField];
            read.emplaceBack();
            read.last().customer = platform::text::fromCp932(fields[1]);
        }
        Slip& slip = read.last();
        slip.goods.append(platform::text::fromCp932(fields[24]));
        const qint64 qty = fields[kQtyField].toLongLong();
        slip.qty += qty;
        slip.amount += qty * fields[kPriceField].toLongLong();
    }
    const double elapsed = cpuNanoseconds() - start;
    slips = int(read.size());
    lastTotal = read.isEmpty() ? 0 : read.last().amount;
    return elapsed;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int slips = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    // The batch run's control model: no widgets behind the window.
    platform::ui::app().setWindowless(true);

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(QStringLiteral("slips.csv"));
    const int lines = benchslips::writeCsv(QStringLiteral(QUILLORY_SAMPLES "/data/sample-slips.csv"), path, slips);
    if (lines < 0) {
        std::fprintf(stderr, "bench_import: cannot write %s\n", qPrintable(path));
        return 1;
    }

    double road = 0;
    double firstRoad = 0;
    double bare = 0;
    for (int round = 0; round < rounds; ++round) {
        int stored = 0;
        int bareSlips = 0;
        qint64 roadTotal = 0;
        qint64 bareTotal = 0;
        const double r = importRoad(path, stored, roadTotal);
        const double b = bareRoad(path, bareSlips, bareTotal);
        if (stored != slips || bareSlips != slips || roadTotal != bareTotal) {
            std::fprintf(stderr, "bench_import: %d slips read, %d split, of %d; last total %lld against %lld\n", stored,
                         bareSlips, slips, static_cast<long long>(roadTotal), static_cast<long long>(bareTotal));
            return 1;
        }
        if (round == 0)
            firstRoad = r;
        road = round == 0 ? r : std::min(road, r);
        bare = round == 0 ? b : std::min(bare, b);
    }
    const double roadRate = slips / (road / 1e9);
    const double bareRate = slips / (bare / 1e9);
    std::printf("bench_import: %d slips (%d lines), best of %d rounds, CPU time\n", slips, lines, rounds);
    std::printf("  import driver  %10.0f slips/s  (%8.2f us per slip)\n", roadRate, road / 1000.0 / slips);
    std::printf("  bare Qt split  %10.0f slips/s  (%8.2f us per slip)\n", bareRate, bare / 1000.0 / slips);
    std::printf("  ratio          %10.1fx slower than bare (goal: at least 20000 slips/s)\n", road / bare);
    // The first read of the process also takes fresh memory for its read-slip buffer; later reads reuse it.
    std::printf("  first read     %10.0f slips/s  (%8.2f us per slip)\n", slips / (firstRoad / 1e9),
                firstRoad / 1000.0 / slips);
    return 0;
}

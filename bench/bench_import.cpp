// The data read without printing: a generated CSV file of N E-format slips (Shift-JIS, CR LF, the lines of the
// bundled sample with a fresh slip number per slip) read by the import driver into the read-slip buffer, every
// slip built on the slip window through its boxes and the field engine, the control model without widgets as in
// the batch run; against the bare reference of the same run: the same file read, split into lines and fields
// with plain Qt, the text fields decoded, quantity and price parsed, and the amounts and totals added per slip.
// Both are timed in CPU time of the process, in turns (A B A B ...); prints the minimum and median time per slip of
// each and of their ratio, and the driver's first round alone (the first read of a process takes fresh memory for
// its buffer) with its ratio to the bare split of the same round and to the steady read (the later rounds' median).
// Usage: bench_import [slips] [rounds]   (default 10000 and 5)

#include "bench_rounds.h"
#include "dataimport/import_fixture.h"
#include "dataimport/read/import_driver.h"
#include "platform/text/cp932.h"
#include "platform/ui/application.h"
#include "program/read_slip_pages.h"
#include "slip_csv.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/slip_window.h"
#include "slipwindow/form1.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

using benchrounds::cpuNanoseconds;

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
    const double start = cpuNanoseconds();
    const bool ok = importtest::windowRead(form, files);
    const double elapsed = cpuNanoseconds() - start;
    stored = ok ? int(s.ReadSlipCount) : -1;
    totalAmount = 0;
    if (ok && stored > 0 && program::Fnc_SetReadDataTmpToDisp(form, stored - 1))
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
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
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

    benchrounds::Pairs pairs;
    int stored = 0;
    int bareSlips = 0;
    qint64 roadTotal = 0;
    qint64 bareTotal = 0;
    const bool ok = benchrounds::interleave(
        rounds, pairs, [&] { return importRoad(path, stored, roadTotal) / 1000.0 / slips; },
        [&] {
            const double b = bareRoad(path, bareSlips, bareTotal) / 1000.0 / slips;
            if (stored != slips || bareSlips != slips || roadTotal != bareTotal) {
                std::fprintf(stderr, "bench_import: %d slips read, %d split, of %d; last total %lld against %lld\n",
                             stored, bareSlips, slips, static_cast<long long>(roadTotal),
                             static_cast<long long>(bareTotal));
                return -1.0;
            }
            return b;
        });
    if (!ok)
        return 1;
    const auto perSecond = [](double usPerSlip) { return 1e6 / usPerSlip; };
    const benchrounds::Spread road = benchrounds::spreadOf(pairs.a);
    std::printf("bench_import: %d slips (%d lines), CPU time\n", slips, lines);
    benchrounds::printHeading(rounds);
    benchrounds::printPairs("import driver", "bare Qt split", pairs, "us per slip");
    std::printf("  %-26s %12.0f %12.0f  slips/s\n", "import driver", perSecond(road.min), perSecond(road.median));
    // The first read of the process, which is what every batch run gets, also takes fresh memory for its read-slip
    // buffer; later reads reuse it.
    std::printf("  first read: %.2f us per slip, %.0f slips/s, %.2fx the bare split of its round\n", pairs.a[0],
                perSecond(pairs.a[0]), pairs.a[0] / pairs.b[0]);
    // Beside the steady read, the median of the later rounds, which find their memory taken already.
    if (pairs.a.size() > 1) {
        const benchrounds::Spread steady =
            benchrounds::spreadOf(std::vector<double>(pairs.a.begin() + 1, pairs.a.end()));
        std::printf("  steady read: %.2f us per slip (median of rounds 2 to %d); the first read is %.2fx it\n",
                    steady.median, int(pairs.a.size()), pairs.a[0] / steady.median);
    }
    std::printf(
        "  (goals of the first read: at least 20000 slips/s on a quiet machine, within 10x of the bare split)\n");
    return 0;
}

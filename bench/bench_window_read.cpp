// The data read in the window: "データ読込" of a generated CSV file of N E-format slips (the lines of the bundled
// sample with a fresh slip number per slip, read through the bundled E-format layout) on the started program, its
// window shown on an X server of the benchmark's own (Xvfb, Qt's xcb platform) with the views installed: the boxes,
// the progress box and its stop button on screen while the read runs. Against, in the same run, the import driver
// reading the same file through the same command on the same started program without views, as the batch run reads
// (the control model alone: no widgets, no message loop). Both are timed in CPU time of the process (the X server's
// own work is not counted), in turns (A B A B ...); prints the minimum and median time per slip of each and of their
// ratio. Each round starts the program afresh in one program folder and checks that both reads stored the same
// slips.
// Usage: bench_window_read [slips] [rounds]   (default 10000 and 5)

#include "bench_rounds.h"
#include "dataimport/read/import_driver.h"
#include "platform/ui/qt/views.h"
#include "slip_csv.h"
#include "slipwindow/started_window.h"
#include "support/xvfb_server.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <cstdio>

namespace {

namespace dlg = platform::dialogs;
namespace ui = platform::ui;
using benchrounds::cpuNanoseconds;

constexpr int kRead = 4;

// One read through "データ読込" on a freshly started program, with or without views: CPU nanoseconds of the
// command, the slips it stored and a digest of their bytes; -1 when the program or the read failed.
double readRoad(bool views, const QString& layout, const QString& data, int& stored, QByteArray& digest) {
    ui::app().setWindowless(!views);
    slipwindow::Form1& f = startedwindow::start();
    if (views) {
        // The window is on screen, as the clerk sees it before the click.
        ui::qt::FormView* view = ui::qt::Views::instance()->viewOf(f);
        if (!view || !QTest::qWaitForWindowExposed(view, 30000))
            return -1;
    }
    dlg::queueFileAnswer(layout);
    f.MENU_DATALREAD.userClick();
    QApplication::processEvents();
    dlg::queueFileAnswer(data);
    const double start = cpuNanoseconds();
    f.Command3(kRead).userClick();
    if (views)
        QApplication::processEvents();
    const double elapsed = cpuNanoseconds() - start;
    const slipmodel::SlipModelState& s = slipmodel::state();
    stored = int(s.ReadSlipCount);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int n = 0; n < stored; ++n)
        hash.addData(s.ReadSlipBuffer[n].record().encode());
    digest = hash.result();
    const bool ok = dlg::queuedCommonDialogAnswers() == 0 && dlg::shownMessages().isEmpty();
    startedwindow::freshProcess();
    QApplication::processEvents();
    ui::app().setWindowless(false);
    return ok ? elapsed : -1;
}

} // namespace

int main(int argc, char* argv[]) {
    const int slips = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    testsupport::XvfbServer xvfb;
    if (!xvfb.startForXcb("bench_window_read", "1920x1200x24"))
        return 1;
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        std::fprintf(stderr, "bench_window_read: the xcb platform did not load\n");
        return 1;
    }
    ui::qt::Views::install();

    QTemporaryDir home;
    QTemporaryDir dir;
    if (!home.isValid() || !dir.isValid())
        return 1;
    qputenv("QUILLORY_HOME", home.path().toUtf8());
    const QString samples = QStringLiteral(QUILLORY_SAMPLES);
    const QString path = dir.filePath(QStringLiteral("slips.csv"));
    const int lines = benchslips::writeCsv(samples + QStringLiteral("/data/sample-slips.csv"), path, slips);
    if (lines < 0) {
        std::fprintf(stderr, "bench_window_read: cannot write %s\n", qPrintable(path));
        return 1;
    }
    const QString layout = samples + QStringLiteral("/e-format.DLF");

    // A first start makes the program folder's data set; it is not measured.
    int stored = 0;
    QByteArray windowDigest;
    QByteArray driverDigest;
    if (readRoad(false, layout, path, stored, driverDigest) < 0) {
        std::fprintf(stderr, "bench_window_read: the program did not read\n");
        return 1;
    }
    benchrounds::Pairs pairs;
    const bool ok = benchrounds::interleave(
        rounds, pairs,
        [&] {
            const double a = readRoad(true, layout, path, stored, windowDigest);
            return a < 0 || stored != slips ? -1.0 : a / 1000.0 / slips;
        },
        [&] {
            const double b = readRoad(false, layout, path, stored, driverDigest);
            if (b < 0 || stored != slips || windowDigest != driverDigest) {
                std::fprintf(stderr, "bench_window_read: %d slips stored of %d, same slips: %s\n", stored, slips,
                             windowDigest == driverDigest ? "yes" : "no");
                return -1.0;
            }
            return b / 1000.0 / slips;
        });
    if (!ok) {
        std::fprintf(stderr, "bench_window_read: a round failed\n");
        return 1;
    }
    std::printf("bench_window_read: %d slips (%d lines), \"データ読込\", CPU time of the process\n", slips, lines);
    benchrounds::printHeading(rounds);
    benchrounds::printPairs("window (views, Xvfb)", "import driver (no views)", pairs, "us per slip",
                            "(goal: at most 1.5)");
    return 0;
}

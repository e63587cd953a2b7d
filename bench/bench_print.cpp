// The print road: N E-format slips through the print job (printer set-up, the glyph check of the slip's texts, the
// E-format slip printer's layout through the print item output and the character grid, new page, end of job) onto the
// built-in PDF printer, one PDF file per slip; against the bare reference of the same run: the same characters at the
// same places, drawn one at a time with QPainter into one PDF file per slip (a QPdfWriter of the same page, resolution
// and font). The two alternate in rounds (A B A B ...), so that both see the same state of the machine, and are timed
// in CPU time of the process; prints the minimum and median per slip of each and of their ratio.
// Usage: bench_print [slips per round] [rounds]   (default 40 and 5)

#include "bench_rounds.h"
#include "platform/drawing/drawing.h"
#include "platform/printer/qt/qt_printer.h"
#include "platform/printer/recording_printer.h"
#include "slipprinters/print_job.h"
#include "support/print_fixture.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The characters of one slip as the print road places them: twips from the page corner.
QList<platform::printer::RecordingPrinter::PlacedText> slipCharacters(const slipmodel::SlipBuffer& slip) {
    auto owned = std::make_unique<platform::printer::RecordingPrinter>();
    platform::printer::RecordingPrinter* recorder = owned.get();
    platform::printer::setPrinterObject(std::move(owned));
    qint16 code = 0;
    slipprinters::Fnc_SetDenpyouPrinter(slip.Head.PrintDenpyou, 0, code, -1);
    slipprinters::Fnc_PrintDenpyouData(slip);
    slipprinters::Fnc_PrintEnd();
    QList<platform::printer::RecordingPrinter::PlacedText> texts;
    for (const auto& text : recorder->finishedJobs().first().pages.first().texts) {
        if (text.text.trimmed().isEmpty())
            continue;
        texts.append(text);
    }
    platform::printer::setPrinterObject(nullptr);
    return texts;
}

using benchrounds::cpuNanoseconds;

class Timer {
public:
    Timer()
        : cpu_(cpuNanoseconds()) {}
    double elapsed() const { return cpuNanoseconds() - cpu_; }

private:
    double cpu_;
};

double printRoad(const slipmodel::SlipBuffer& slip, int slips) {
    platform::printer::setPrinterObject(std::make_unique<platform::printer::qt::QtPrinter>());
    Timer timer;
    for (int i = 0; i < slips; ++i) {
        qint16 code = 0;
        slipprinters::Fnc_SetDenpyouPrinter(slip.Head.PrintDenpyou, 0, code, -1);
        if (const QString missing = slipprinters::missingGlyphOfSlip(slip); !missing.isEmpty()) {
            std::fprintf(stderr, "bench_print: %s\n", qPrintable(missing));
            return -1;
        }
        slipprinters::Fnc_PrintDenpyouData(slip);
        slipprinters::Fnc_PrintEnd();
    }
    const double elapsed = timer.elapsed();
    platform::printer::setPrinterObject(nullptr);
    return elapsed;
}

double bareQPainter(const QList<platform::printer::RecordingPrinter::PlacedText>& texts, const QString& folder,
                    int slips) {
    Timer timer;
    for (int i = 0; i < slips; ++i) {
        QFile file(folder + QStringLiteral("/bare-%1.pdf").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return -1;
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(720, 360), QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        QPainter painter(&writer);
        // The font as the printer draws it: the same family and size, unhinted, without kerning.
        QFont font(platform::drawing::fontFamilyFor(texts.first().fontName));
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        font.setPointSizeF(texts.first().pointSize);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const double ascent = QFontMetricsF(font, &writer).ascent();
        for (const auto& text : texts)
            painter.drawText(QPointF(text.x * 600.0 / 1440.0, text.y * 600.0 / 1440.0 + ascent), text.text);
        painter.end();
        file.close();
    }
    return timer.elapsed();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The built-in PDF printer alone: no print server is asked.
    qputenv("CUPS_SERVER", QByteArray("/nonexistent/quillory-bench.sock"));
    QGuiApplication app(argc, argv);
    const int slips = argc > 1 ? std::max(1, atoi(argv[1])) : 40;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("QUILLORY_HOME", home.path().toLocal8Bit());

    printfixture::setUpSlipModel();
    printfixture::setUpPrintPositions();
    printfixture::setPrintSetting(0, printfixture::EFormatType, QStringLiteral("PDF"), QStringLiteral("ＭＳ ゴシック"),
                                  12.0f, 10.0f, 5.0f);
    slipmodel::state().LayOutHeader.PrintZeroPriceOn = -1;
    const slipmodel::SlipBuffer slip = printfixture::eFormatSlip();
    const auto texts = slipCharacters(slip);

    // One round of each first, so that fonts and engines are loaded before either is timed.
    printRoad(slip, 1);
    bareQPainter(texts, home.path(), 1);
    benchrounds::Pairs pairs;
    const bool ok = benchrounds::interleave(
        rounds, pairs,
        [&] {
            const double road = printRoad(slip, slips);
            return road <= 0 ? -1 : road / slips / 1000.0;
        },
        [&] {
            const double bare = bareQPainter(texts, home.path(), slips);
            return bare <= 0 ? -1 : bare / slips / 1000.0;
        });
    if (!ok)
        return 1;
    const int files = int(QDir(home.path() + QStringLiteral("/PDF")).entryList({QStringLiteral("*.pdf")}).size());
    if (files != slips * rounds + 1) {
        std::fprintf(stderr, "bench_print: %d PDF files for %d slips\n", files, slips * rounds + 1);
        return 1;
    }
    std::printf("bench_print: E-format slips, %d rounds of %d, %lld characters each, CPU time\n", rounds, slips,
                static_cast<long long>(texts.size()));
    benchrounds::printHeading(rounds);
    benchrounds::printPairs("print road (PDF printer)", "bare QPainter into a PDF", pairs, "us per slip");
    return 0;
}

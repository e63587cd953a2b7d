/*
 * Implements a Printer that prints nothing: traceCall records each call as made, and the backend
 * hooks build jobs in jobs_ instead of printing them. backendBeginJob opens a job;
 * backendBeginPage, backendText and backendLine write into the last job and its last page;
 * backendEndJob then copies the job into finished_, or backendAbortJob drops it. Simulated
 * printers live in printers_, and failing_ and refusing_ name those whose info or jobs raise
 * errors.
 */
#include "platform/printer/recording_printer.h"

#include "platform/printer/paper_ids.h"
#include "platform/printer/printer_texts.h"
#include "platform/vb/runtime_error.h"

#include <algorithm>
#include <cmath>

namespace platform::printer {

PrinterInfo pdfPrinterInfo() {
    PrinterInfo info;
    info.name = QStringLiteral("PDF");
    info.port = QStringLiteral("PDF:");
    info.sizes = standardPaperSizes();
    // A PDF page may be of any size; the largest papers offered stand for the paper a device takes, so
    // that forms made to the maximum width stay printable on real paper.
    for (const PaperSize& size : info.sizes) {
        info.maxWidth = std::max(info.maxWidth, size.width);
        info.maxHeight = std::max(info.maxHeight, size.height);
    }
    info.defaultPaperSize = 9;
    info.resolution = 600;
    return info;
}

// The PDF description goes in first and is made current, so a new object starts with a printer
// selected.
RecordingPrinter::RecordingPrinter() {
    printers_.append(pdfPrinterInfo());
    resetToPrinter(printers_.first().name, printers_.first());
}

// A known name is overwritten where it stands, so replacing keeps the printer's place in
// backendPrinterNames().
void RecordingPrinter::addPrinter(const PrinterInfo& info) {
    for (PrinterInfo& existing : printers_) {
        if (existing.name == info.name) {
            existing = info;
            return;
        }
    }
    printers_.append(info);
}

void RecordingPrinter::removePrinter(const QString& name) {
    printers_.removeIf([&](const PrinterInfo& info) { return info.name == name; });
}

void RecordingPrinter::setFailing(const QString& name, bool failing) {
    // Removing first keeps the name in the list at most once, so one call with false always clears
    // it.
    failing_.removeAll(name);
    if (failing)
        failing_.append(name);
}

QList<RecordingPrinter::GridText> RecordingPrinter::gridTexts(double charactersPerInch, double linesPerInch) const {
    const auto round3 = [](double value) { return std::nearbyint(value * 1000.0) / 1000.0; };
    QList<GridText> result;
    for (const Job& job : finishedJobs()) {
        for (const Page& page : job.pages) {
            for (const PlacedText& text : page.texts)
                result.append(
                    {round3(text.x / 1440.0 * charactersPerInch), round3(text.y / 1440.0 * linesPerInch), text.text});
        }
    }
    return result;
}

// Clears only the record; the printers and their failing and refusing marks stay.
void RecordingPrinter::clearRecord() {
    calls_.clear();
    jobs_.clear();
    finished_.clear();
}

QStringList RecordingPrinter::backendPrinterNames() {
    QStringList names;
    for (const PrinterInfo& info : printers_)
        names.append(info.name);
    return names;
}

PrinterInfo RecordingPrinter::backendPrinterInfo(const QString& deviceName) {
    for (const PrinterInfo& info : printers_) {
        if (info.name == deviceName) {
            // A failing printer is found but raises the same error as an unknown name.
            if (failing_.contains(deviceName))
                vb::raise(ErrPrinterInfo, deviceName);
            return info;
        }
    }
    vb::raise(ErrPrinterInfo, deviceName);
}

void RecordingPrinter::backendBeginJob(const QString& deviceName, const PrinterInfo&) {
    if (failing_.contains(deviceName))
        vb::raise(ErrPrinterError, deviceName);
    Job job;
    job.printer = deviceName;
    jobs_.append(job);
}

void RecordingPrinter::backendBeginPage(const PageSetup& page) {
    jobs_.last().pages.append(Page{page, {}, {}});
}

void RecordingPrinter::backendText(const TextOp& op) {
    PlacedText text;
    text.x = op.x;
    text.y = op.y;
    text.text = op.text;
    text.fontName = op.fontName;
    // A text given only by cell height takes that height as its point size.
    text.pointSize = op.pointSize > 0 ? op.pointSize : op.cellHeight;
    // The text is marked as DcText when the call traced last is a DcText.
    text.dcText = calls_.isEmpty() ? false : calls_.last().operation == QLatin1String("DcText");
    jobs_.last().pages.last().texts.append(text);
}

void RecordingPrinter::backendLine(const LineOp& op) {
    jobs_.last().pages.last().lines.append({op.x1, op.y1, op.x2, op.y2, op.style, op.widthPixels});
}

void RecordingPrinter::setRefusingJobs(const QString& name, bool refusing) {
    refusing_.removeAll(name);
    if (refusing)
        refusing_.append(name);
}

void RecordingPrinter::backendEndJob() {
    // The refused job is removed before raising, so it shows in neither jobs() nor finishedJobs().
    if (refusing_.contains(jobs_.last().printer)) {
        const QString name = jobs_.last().printer;
        jobs_.removeLast();
        vb::raise(ErrPrinterError, texts::jobRefused(name));
    }
    jobs_.last().finished = true;
    finished_.append(jobs_.last());
}

void RecordingPrinter::backendAbortJob() noexcept {
    // An abort with no job open does nothing.
    if (!jobs_.isEmpty())
        jobs_.removeLast();
}

void RecordingPrinter::traceCall(const QString& operation, const QString& text, const QList<double>& values) {
    calls_.append({operation, text, values});
}

} // namespace platform::printer

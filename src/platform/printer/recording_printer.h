#pragma once

#include "platform/printer/printer.h"

#include <QList>
#include <QString>

namespace platform::printer {

// A printer object that prints nothing: it records every call made to it and the jobs, pages, texts
// and lines they would have produced, on simulated printers whose sizes and margins a test sets.
class RecordingPrinter : public Printer {
public:
    // One call to the printer object, as the caller made it: the operation ("SelectPrinter", "FontName",
    // "FontSize", "ScaleMode", "Width", "Height", "CurrentX", "CurrentY", "Print", "DrawStyle", "DrawWidth",
    // "Line", "NewPage", "EndDoc", "KillDoc", "PaperSize", "PaperBin", "MapMode", "DcText", ...), its text
    // argument and its numbers (for "Print" and "DcText" the current position first).
    struct Call {
        QString operation;
        QString text;
        QList<double> values;
        bool operator==(const Call&) const = default;
    };

    // One text as it lands on a page, in twips from the top-left corner of the printable area.
    struct PlacedText {
        double x = 0;
        double y = 0;
        QString text;
        QString fontName;
        double pointSize = 0;
        bool dcText = false;
        bool operator==(const PlacedText&) const = default;
    };
    struct PlacedLine {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int style = 0;
        int widthPixels = 1;
        bool operator==(const PlacedLine&) const = default;
    };
    struct Page {
        PageSetup setup;
        QList<PlacedText> texts;
        QList<PlacedLine> lines;
    };
    struct Job {
        QString printer;
        QList<Page> pages;
        bool finished = false;
    };

    // (column, line, text) of a printed text on a grid of the given pitch, rounded to 1/1000.
    struct GridText {
        double column = 0;
        double line = 0;
        QString text;
        bool operator==(const GridText&) const = default;
    };

    // Starts with the built-in "PDF" printer (standard sizes, no margins), current.
    RecordingPrinter();

    // Adds a simulated printer, or replaces the one of the same name; the name order is the order of adding.
    void addPrinter(const PrinterInfo& info);
    void removePrinter(const QString& name);
    // A simulated printer that cannot be read: its jobs and its data fail with error 484 / 482.
    void setFailing(const QString& name, bool failing);
    // A simulated printer that refuses a job when it is ended (a queue that stops accepting jobs): the end of
    // the document fails with error 482 and the job is dropped.
    void setRefusingJobs(const QString& name, bool refusing);

    const QList<Call>& calls() const { return calls_; }
    const QList<Job>& jobs() const { return jobs_; }
    // Jobs that were ended and so handed to the spooler. A list of the printer's own, as jobs() is, so that a caller
    // may walk a part of it (finishedJobs().first().pages) without holding a copy.
    const QList<Job>& finishedJobs() const { return finished_; }
    // Every text of every page of every finished job, in order, on the given grid.
    QList<GridText> gridTexts(double charactersPerInch = 10.0, double linesPerInch = 6.0) const;
    void clearRecord();

protected:
    QStringList backendPrinterNames() override;
    PrinterInfo backendPrinterInfo(const QString& deviceName) override;
    void backendBeginJob(const QString& deviceName, const PrinterInfo& info) override;
    void backendBeginPage(const PageSetup& page) override;
    void backendText(const TextOp& op) override;
    void backendLine(const LineOp& op) override;
    void backendEndJob() override;
    void backendAbortJob() noexcept override;
    void traceCall(const QString& operation, const QString& text, const QList<double>& values) override;

private:
    QList<PrinterInfo> printers_;
    QStringList failing_;
    QStringList refusing_;
    QList<Call> calls_;
    QList<Job> jobs_;
    QList<Job> finished_; // the jobs of jobs_ that were ended, which nothing changes any more
};

// The description of the built-in PDF printer: standard sizes (A4 first), no bins, no margins.
PrinterInfo pdfPrinterInfo();

} // namespace platform::printer

#pragma once

#include "platform/vb/runtime_error.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace platform::printer {

// Run-time error numbers raised by the printer object and its backends.
enum PrinterErrorNumber : int {
    ErrInvalidPropertyValue = 380, // a property set to a value the printer does not take
    ErrPrinterError = 482,         // the job could not be written or handed to the spooler
    ErrPrinterInfo = 484,          // the printer or its data could not be read from the print system
};

// A fault of the print system that holds for every later job on the printer as well, not for one job alone: the PDF
// folder missing, not a folder or not writable, a full disk, a print server that does not answer or cannot be
// reached, a printer that is gone. A run of slip prints stops at it instead of failing the same way at every slip.
class LastingPrintFault : public vb::RuntimeError {
public:
    using vb::RuntimeError::RuntimeError;
};
[[noreturn]] void raiseLasting(int number, const QString& description);

// A job handed to the print server whose answer never came (not in time, or the connection was lost after the request
// went out), and which the server's queue was not seen to hold afterwards: the server may have made it and may print
// it. Such a slip is neither printed nor not printed for whoever counts it. Lasting: a server that left a request
// unanswered gets no more jobs of the run.
class JobFateUnknown : public LastingPrintFault {
public:
    using LastingPrintFault::LastingPrintFault;
};

// Scale units of the printer object (the original constants).
enum class ScaleMode : qint16 { Twips = 1, Inches = 5 };

// Paper size id of a page whose size was set through Width/Height.
constexpr qint16 PaperSizeUser = 256;

// Lengths of paper and forms are in thousandths of a millimetre, as the spooler's forms had them.
struct PaperBin {
    qint16 id = 0;
    QString name;    // shown to the user
    QString keyword; // what the print system is sent (PPD InputSlot choice or IPP media-source)
    bool operator==(const PaperBin&) const = default;
};

struct PaperSize {
    qint16 id = 0;
    QString name;
    QString keyword; // PPD PageSize choice or PWG media name; empty for user forms
    qint32 width = 0;
    qint32 height = 0;
    // Imageable area, from the top-left corner of the paper.
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
    bool operator==(const PaperSize&) const = default;
};

struct PageMargins {
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;
    bool operator==(const PageMargins&) const = default;
};

// What the print system tells about one installed printer.
struct PrinterInfo {
    QString name;
    QString port;           // the device URI of a CUPS queue, "PDF:" for the built-in PDF printer
    QList<PaperBin> bins;   // empty when the printer has no choice of bins
    QList<PaperSize> sizes; // in the print system's order
    qint32 maxWidth = 0;    // largest paper the printer takes, 0 when unknown
    qint32 maxHeight = 0;
    PageMargins customMargins; // minimum margins of a page whose size was set through Width/Height
    // Whether the printer takes a page of any size. One that does not gets a page set through Width/Height
    // on the smallest of its listed papers that holds the page upright (sizes with a keyword only).
    bool customSizes = true;
    qint16 defaultPaperSize = 0;
    qint16 defaultPaperBin = 0; // 0: the print system chooses
    qint32 resolution = 600;    // device pixels per inch (horizontal)
    qint32 resolutionY = 0;     // vertical device pixels per inch; 0: the same as resolution
    QString webPage;            // the printer's page of the print system's web interface; empty: none
    // The destination's options (name, value) as the print server gives them: the queue's state and defaults.
    QList<QPair<QString, QString>> options;
    bool operator==(const PrinterInfo&) const = default;
};

// A font for device-context text, given as the graphics interface took it.
struct DcFont {
    qint32 height = 0;     // < 0: character height in device pixels; > 0: cell height; 0: the printer font's size
    qint32 escapement = 0; // tenths of a degree, anticlockwise
    qint32 weight = 400;   // 100..900; 0 means 400
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString faceName;
    bool operator==(const DcFont&) const = default;
};

// The program's printer object: the current printer of the installed ones, its font, scale, page and
// current position, and the output of one job at a time. Positions are measured from the top-left corner
// of the printable area in the current scale unit. Output starts a job on the first text or line; NewPage
// takes effect only when something is drawn after it, and EndDoc without output makes no job, so no
// sheet is ever left blank. A failure of the print system raises platform::vb::RuntimeError (LastingPrintFault for
// one that holds for later jobs as well). A job that could not be started is not retried at every output call of
// its slip: the output calls raise its fault again, and EndDoc reports it, so that the slip counts as not printed.
class Printer {
public:
    virtual ~Printer();

    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Installed printers, in a stable order; the built-in "PDF" is always among them.
    QStringList printerNames();
    // Whether printerNames() lists exactly this name; the backend may answer without listing every printer. Where
    // the print server that would hold it does not answer or cannot be reached, LastingPrintFault says so (the list
    // of printerNames() just leaves its printers out).
    bool isInstalled(const QString& deviceName);
    // The print system's data of an installed printer (exact name); error 484 when it is not installed.
    PrinterInfo printerInfo(const QString& deviceName);
    // Makes the printer with exactly this name current, with its default font, scale, paper and bin.
    // False, with nothing changed, when no installed printer has the name. An open job is ended first.
    bool selectPrinter(const QString& deviceName);
    QString deviceName() const { return deviceName_; }
    const PrinterInfo& currentInfo() const { return info_; }

    QString fontName() const { return fontName_; }
    void setFontName(const QString& name);
    // Read back as applied: rounded to whole device pixels at the printer's resolution.
    float fontSize() const { return fontSize_; }
    void setFontSize(float points); // 380 unless 0 < points <= 2160
    bool fontBold() const { return fontBold_; }
    void setFontBold(bool on);
    bool fontItalic() const { return fontItalic_; }
    void setFontItalic(bool on);
    bool fontUnderline() const { return fontUnderline_; }
    void setFontUnderline(bool on);
    bool fontStrikethru() const { return fontStrikethru_; }
    void setFontStrikethru(bool on);

    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode);

    // Paper size in twips; setting either makes the paper size PaperSizeUser (380 unless > 0).
    qint32 width() const;
    void setWidth(qint32 twips);
    qint32 height() const;
    void setHeight(qint32 twips);
    // Printable width and height (paper less the printer's minimum margins) in the scale unit.
    float scaleWidth() const;
    float scaleHeight() const;

    // Positions are kept in double precision; callers that hold them in single precision round them first.
    float currentX() const;
    void setCurrentX(double value);
    float currentY() const;
    void setCurrentY(double value);

    // Prints the text in the printer font, black on a transparent background, with the top-left corner
    // of its first character cell at the current position. The current position does not move.
    void print(const QString& text);

    qint16 drawStyle() const { return drawStyle_; } // 0 solid .. 4 dash-dot-dot, 5 invisible, 6 inside solid
    void setDrawStyle(qint16 style);                // 380 outside 0..6
    qint16 drawWidth() const { return drawWidth_; } // device pixels
    void setDrawWidth(qint16 pixels);               // 380 below 1
    // A straight line in the scale unit; the current position moves to its end.
    void line(double x1, double y1, double x2, double y2);

    void newPage();
    void endDoc();
    void killDoc(); // drops the open job, if any

    // Orientation: OrientationPortrait or OrientationLandscape (380 otherwise); selecting a printer sets portrait.
    // Landscape turns the paper by a quarter turn: the page is as wide as the paper is high and as high as it is
    // wide, the paper's margins turned with it, and its content goes onto the paper turned a quarter turn
    // anticlockwise (the page's top along the paper's left edge). Width and Height are the page's.
    enum Orientation : qint16 { OrientationPortrait = 1, OrientationLandscape = 2 };
    qint16 orientation() const { return orientation_; }
    void setOrientation(qint16 orientation);

    // Paper size and bin ids of the current printer's lists. A size id the printer lists sets the page
    // to that paper; an id it does not list is kept and read back, and the page keeps its width and height
    // but goes out as a page set through Width/Height, with the margins of such a page. A bin id is kept
    // and read back; one the printer does not list is not sent with the job.
    qint16 paperSize() const { return paperSize_; }
    void setPaperSize(qint16 id);
    qint16 paperBin() const { return paperBin_; }
    void setPaperBin(qint16 id);

    // The name the print system shows for the jobs from now on (its queue's list names each job by it): the slip and
    // the run it belongs to. The backend makes each job's name unique in its run, so that the job can be found again.
    const QString& jobName() const { return jobName_; }
    void setJobName(const QString& name) { jobName_ = name; }
    // Whether the last EndDoc ended in JobFateUnknown: the job may have come out.
    bool lastJobFateUnknown() const { return lastJobFateUnknown_; }
    // Forgets that a queue made no room for a whole wait, so that the next job that finds it full waits again. Within a
    // run of jobs such a queue is taken for one that does not print; a new command of the clerk tries it afresh.
    virtual void forgetFullQueues() {}

    // Number of pages of the open job that hold output (0 without a job).
    int pageCount() const { return pageCount_; }
    bool jobOpen() const { return jobOpen_; }

    // Device context.
    qint32 logPixelsX() const { return info_.resolution; }
    qint32 logPixelsY() const { return info_.resolutionY > 0 ? info_.resolutionY : info_.resolution; }
    qint32 mapMode() const { return mapMode_; }
    // Sets the mapping mode (1..8) and returns the previous one; 0, with nothing changed, for other modes.
    qint32 setMapMode(qint32 mode);
    // Prints the text at the current position like print(), but in the given font, black on a
    // transparent background; the printer font is untouched afterwards.
    void printDcText(const DcFont& font, const QString& text);

protected:
    Printer();

    // The page as the backend lays it out, lengths in twips.
    struct PageSetup {
        double paperWidth = 0;
        double paperHeight = 0;
        double marginLeft = 0;
        double marginTop = 0;
        qint16 paperSize = 0;
        QString mediaKeyword; // empty: a custom size
        QString binKeyword;   // empty: the print system's choice
        // The page turned onto the paper (landscape): paperWidth and paperHeight are the paper's as it goes out,
        // the margins the page's; the page's top runs along the paper's left edge.
        bool turned = false;
        bool operator==(const PageSetup&) const = default;
    };
    // One text at a position in twips from the top-left corner of the printable area.
    struct TextOp {
        double x = 0;
        double y = 0;
        QString text;
        QString fontName;
        double pointSize = 0;  // > 0: em height in points
        double cellHeight = 0; // > 0 instead: cell height in points
        int weight = 400;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        double angle = 0; // degrees, anticlockwise
    };
    struct LineOp {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // twips from the top-left corner of the printable area
        int style = 0;
        int widthPixels = 1;
    };

    // Backend hooks. Failures raise platform::vb::RuntimeError.
    virtual QStringList backendPrinterNames() = 0;
    // Whether backendPrinterNames() would hold the name (case-sensitive); by default it asks for the list.
    virtual bool backendHasPrinter(const QString& deviceName);
    virtual PrinterInfo backendPrinterInfo(const QString& deviceName) = 0; // 484 when not installed
    virtual void backendBeginJob(const QString& deviceName, const PrinterInfo& info) = 0;
    virtual void backendBeginPage(const PageSetup& page) = 0;
    virtual void backendText(const TextOp& op) = 0;
    virtual void backendLine(const LineOp& op) = 0;
    virtual void backendEndJob() = 0;
    virtual void backendAbortJob() noexcept = 0;

    // Called by every public operation that changes something, before it takes effect; the name is the
    // operation, the values its arguments. For recording backends.
    virtual void traceCall(const QString& operation, const QString& text, const QList<double>& values);

    // Installs the printer's defaults; called by selectPrinter and by backends at start.
    void resetToPrinter(const QString& deviceName, const PrinterInfo& info);

private:
    double scaleFactor() const; // twips per scale unit
    // The sheet the current page goes out on: its size and media keyword, and the margins that count.
    struct Sheet {
        double width = 0;  // twips
        double height = 0; // twips
        PageMargins margins;
        QString mediaKeyword; // empty: a page of its own size
        bool turned = false;  // width, height and margins are the page's on the paper turned a quarter turn
    };
    Sheet currentSheet() const;
    // The sheet of the paper upright, before the orientation turns the page on it.
    Sheet paperSheet() const;
    PageSetup currentPageSetup() const;
    void prepareOutput();
    void abortJob() noexcept;
    // The fault of a job that could not be started, from the output that tried until EndDoc or KillDoc.
    [[noreturn]] void failJob(std::exception_ptr fault);
    // Marks the open job as ended; false when there was none.
    bool closeJob() noexcept;
    void applyPaperSize(const PaperSize& size);
    // A page set through Width/Height: the user paper size with the margins of such a page.
    void useUserPaperSize();

    QString deviceName_;
    PrinterInfo info_;
    QString jobName_;
    bool lastJobFateUnknown_ = false;
    QString fontName_;
    float fontSize_ = 10.0f;
    bool fontBold_ = false;
    bool fontItalic_ = false;
    bool fontUnderline_ = false;
    bool fontStrikethru_ = false;
    ScaleMode scaleMode_ = ScaleMode::Twips;
    double pageWidth_ = 0;  // twips, of the paper upright
    double pageHeight_ = 0; // twips, of the paper upright
    double currentX_ = 0;   // twips from the printable area's corner
    double currentY_ = 0;
    qint16 orientation_ = OrientationPortrait;
    qint16 drawStyle_ = 0;
    qint16 drawWidth_ = 1;
    qint16 paperSize_ = 0;
    qint16 paperBin_ = 0;
    PageMargins margins_;
    qint32 mapMode_ = 1;
    bool jobOpen_ = false;
    std::exception_ptr jobFault_;
    bool pageHasOutput_ = false;
    bool newPagePending_ = false;
    int pageCount_ = 0;
};

// Font size as a device of the given resolution applies it: whole pixels, at least one.
float appliedFontSize(float points, qint32 resolution);

// The program-wide printer object. setPrinterObject installs it (the application the Qt backend, tests a
// RecordingPrinter) and returns the one it replaces; printer() raises 484 when none is installed.
Printer& printer();
std::unique_ptr<Printer> setPrinterObject(std::unique_ptr<Printer> object);
// Installs the object that the factory makes at the first call of printer(), in place of the one installed:
// a printer object that asks the print system for its default printer is then made only by a run that prints
// or asks for printers.
void setPrinterFactory(std::function<std::unique_ptr<Printer>()> factory);
// Printer::forgetFullQueues of the printer object installed, if one is made (none is made for it).
void forgetFullQueues();

// A job that its printer's queue has no room for (the print server refuses it for too many jobs, which the queue's
// own printing clears) is sent again until the queue takes it, within a bound the backend says. How the run waits
// meanwhile is its own, registered from above: the batch run writes a line and hears the stop signals, the window
// shows the wait in its progress box and hears its stop button.
struct QueueWaitStart {
    int boundSeconds = 0; // the longest the job waits
    // The sentence that names the wait: the printer, the server's words and the bound; and where the queue is stopped,
    // that it is, with the jobs that wait in it.
    QString line;
    // The queue is stopped (its jobs wait until an administrator starts it again): the sentence that says so, with the
    // jobs that wait in it; empty for a queue that prints or whose state could not be seen.
    QString stopped;
    // No job of this printer object (the batch run's, the window's) has waited at the queue before: a night that fills
    // the queue says its wait once, not at every slip.
    bool first = true;
};
struct QueueWait {
    std::function<void(const QueueWaitStart&)> begin;
    // One pause of about `ms` between two tries; false when the run is asked to stop (the job is then not printed).
    std::function<bool(int ms)> pause;
    // The wait is over, whichever way.
    std::function<void()> end;
};
// Installs the run's way of waiting; without one a wait only sleeps.
void setQueueWait(QueueWait wait);
const QueueWait& queueWait();

// What a job met that does not keep its slip from printing but that the run says (a print server that answered late,
// whose queue holds the job): the batch run writes a line of the slip, the window shows it. Without a way installed
// it goes to standard error.
void setPrintNotice(std::function<void(const QString&)> notice);
void printNotice(const QString& text);

} // namespace platform::printer

/*
 * Implements the program's printer object over abstract backend hooks, along with the program-wide
 * object, queue-wait and notice registries. Setters trace the call, check the value and store it.
 * Output calls (print, line, printDcText) pass through prepareOutput, which begins the job and
 * page only when needed, then hand a TextOp or LineOp in twips to the backend. The page size is
 * kept in twips for the paper upright, and margins in thousandths of a millimetre. currentSheet
 * and paperSheet derive from these the sheet that each page begin sends. A job that fails to start
 * keeps its fault in jobFault_, and later output calls rethrow it until endDoc or killDoc clears
 * it.
 */
#include "platform/printer/printer.h"

#include "platform/printer/spooler.h"
#include "platform/vb/runtime_error.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <utility>

namespace platform::printer {

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double MicronsPerInch = 25400.0;

// Converts without rounding, e.g. 210000 * 1440 / 25400 ≈ 11905.51 twips for the width of A4.
double micronsToTwips(qint32 microns) {
    return microns * TwipsPerInch / MicronsPerInch;
}

// The paper size of the printer's list with that id, or null.
const PaperSize* findPaperSize(const PrinterInfo& info, qint16 id) {
    // The returned pointer points into info.sizes, so it holds only while that list is neither
    // changed nor replaced.
    for (const PaperSize& size : info.sizes) {
        if (size.id == id)
            return &size;
    }
    return nullptr;
}

std::unique_ptr<Printer>& installedObject() {
    // A function-local static, built on first use, so the object exists independent of static
    // initialisation order across files.
    static std::unique_ptr<Printer> object;
    return object;
}

std::function<std::unique_ptr<Printer>()>& pendingFactory() {
    static std::function<std::unique_ptr<Printer>()> factory;
    return factory;
}

} // namespace

void raiseLasting(int number, const QString& description) {
    throw LastingPrintFault(number, description);
}

// Rounds to whole device pixels and converts back. For example, 10 pt at 600 dpi gives 83.33,
// rounded to 83 px, which reads back as 9.96 pt. 0.05 pt gives 0.42 px, which the floor of 1 px
// raises to 0.12 pt. A resolution of 0 or less returns the size unchanged.
float appliedFontSize(float points, qint32 resolution) {
    if (resolution <= 0)
        return points;
    double pixels = std::nearbyint(double(points) * resolution / 72.0);
    if (pixels < 1)
        pixels = 1;
    return float(pixels * 72.0 / resolution);
}

Printer::Printer() = default;

Printer::~Printer() = default;

// Does nothing by default; only overriding backends record calls.
void Printer::traceCall(const QString&, const QString&, const QList<double>&) {}

QStringList Printer::printerNames() {
    return backendPrinterNames();
}

bool Printer::isInstalled(const QString& deviceName) {
    return backendHasPrinter(deviceName);
}

bool Printer::backendHasPrinter(const QString& deviceName) {
    return backendPrinterNames().contains(deviceName, Qt::CaseSensitive);
}

PrinterInfo Printer::printerInfo(const QString& deviceName) {
    // The size list goes through withUserForms here as in selectPrinter, so both see the same
    // sizes.
    return withUserForms(backendPrinterInfo(deviceName));
}

bool Printer::selectPrinter(const QString& deviceName) {
    traceCall(QStringLiteral("SelectPrinter"), deviceName, {});
    // Existence and data are checked before the open job is touched, so a false result or a
    // throwing lookup leaves job and settings unchanged. If endDoc then throws, the printer is not
    // switched.
    if (!backendHasPrinter(deviceName))
        return false;
    PrinterInfo info = withUserForms(backendPrinterInfo(deviceName));
    if (jobOpen_)
        endDoc();
    resetToPrinter(deviceName, info);
    return true;
}

void Printer::resetToPrinter(const QString& deviceName, const PrinterInfo& info) {
    // Clears a stored start fault but leaves jobOpen_ untouched, so callers end or drop an open
    // job first.
    jobFault_ = nullptr;
    deviceName_ = deviceName;
    info_ = info;
    fontName_ = QStringLiteral("ＭＳ 明朝");
    // logPixelsY reads info_, so info_ must be assigned above before this line runs.
    fontSize_ = appliedFontSize(10.0f, logPixelsY());
    fontBold_ = fontItalic_ = fontUnderline_ = fontStrikethru_ = false;
    scaleMode_ = ScaleMode::Twips;
    currentX_ = currentY_ = 0;
    drawStyle_ = 0;
    drawWidth_ = 1;
    paperBin_ = info_.defaultPaperBin;
    mapMode_ = 1;
    pageWidth_ = pageHeight_ = 0;
    orientation_ = OrientationPortrait;
    margins_ = info_.customMargins;
    paperSize_ = PaperSizeUser;
    // Falls back to the default size, then to the first listed size, then to A4. paperSize_ stays
    // PaperSizeUser only in the A4 case.
    const PaperSize* chosen = findPaperSize(info_, info_.defaultPaperSize);
    if (!chosen && !info_.sizes.isEmpty())
        chosen = &info_.sizes.first();
    if (chosen) {
        applyPaperSize(*chosen);
    } else {
        // A printer without a size list starts on A4.
        pageWidth_ = micronsToTwips(210000);
        pageHeight_ = micronsToTwips(297000);
    }
}

void Printer::applyPaperSize(const PaperSize& size) {
    paperSize_ = size.id;
    pageWidth_ = micronsToTwips(size.width);
    pageHeight_ = micronsToTwips(size.height);
    // PaperSize edges are coordinates of the imageable area from the paper's top-left corner.
    // Right and bottom become distances from the paper's edge, e.g. width 210000 and right 205000
    // give a right margin of 5000.
    margins_.left = size.left;
    margins_.top = size.top;
    margins_.right = size.width - size.right;
    margins_.bottom = size.height - size.bottom;
}

void Printer::setFontName(const QString& name) {
    traceCall(QStringLiteral("FontName"), name, {});
    fontName_ = name;
}

void Printer::setFontSize(float points) {
    traceCall(QStringLiteral("FontSize"), {}, {points});
    // The negated comparison also rejects NaN. The stored value is the applied one, so fontSize()
    // may read back slightly different from what was set.
    if (!(points > 0.0f) || points > 2160.0f)
        vb::raise(ErrInvalidPropertyValue);
    fontSize_ = appliedFontSize(points, logPixelsY());
}

void Printer::setFontBold(bool on) {
    traceCall(QStringLiteral("FontBold"), {}, {on ? 1.0 : 0.0});
    fontBold_ = on;
}

void Printer::setFontItalic(bool on) {
    traceCall(QStringLiteral("FontItalic"), {}, {on ? 1.0 : 0.0});
    fontItalic_ = on;
}

void Printer::setFontUnderline(bool on) {
    traceCall(QStringLiteral("FontUnderline"), {}, {on ? 1.0 : 0.0});
    fontUnderline_ = on;
}

void Printer::setFontStrikethru(bool on) {
    traceCall(QStringLiteral("FontStrikethru"), {}, {on ? 1.0 : 0.0});
    fontStrikethru_ = on;
}

void Printer::setScaleMode(ScaleMode mode) {
    traceCall(QStringLiteral("ScaleMode"), {}, {double(qint16(mode))});
    if (mode != ScaleMode::Twips && mode != ScaleMode::Inches)
        vb::raise(ErrInvalidPropertyValue);
    scaleMode_ = mode;
}

double Printer::scaleFactor() const {
    // Twips per scale unit: 1440 for inches, 1 for twips.
    return scaleMode_ == ScaleMode::Inches ? TwipsPerInch : 1.0;
}

qint32 Printer::width() const {
    // pageWidth_ and pageHeight_ are the upright paper's, so landscape reports them swapped.
    return qint32(std::nearbyint(orientation_ == OrientationLandscape ? pageHeight_ : pageWidth_));
}

qint32 Printer::height() const {
    return qint32(std::nearbyint(orientation_ == OrientationLandscape ? pageWidth_ : pageHeight_));
}

void Printer::setWidth(qint32 twips) {
    traceCall(QStringLiteral("Width"), {}, {double(twips)});
    if (twips <= 0)
        vb::raise(ErrInvalidPropertyValue);
    // Switching to the user size first replaces listed-paper margins before the new length is
    // stored. In landscape, setWidth writes pageHeight_.
    useUserPaperSize();
    (orientation_ == OrientationLandscape ? pageHeight_ : pageWidth_) = twips;
}

void Printer::setHeight(qint32 twips) {
    traceCall(QStringLiteral("Height"), {}, {double(twips)});
    if (twips <= 0)
        vb::raise(ErrInvalidPropertyValue);
    useUserPaperSize();
    (orientation_ == OrientationLandscape ? pageWidth_ : pageHeight_) = twips;
}

void Printer::setOrientation(qint16 orientation) {
    traceCall(QStringLiteral("Orientation"), {}, {double(orientation)});
    if (orientation != OrientationPortrait && orientation != OrientationLandscape)
        vb::raise(ErrInvalidPropertyValue);
    orientation_ = orientation;
}

void Printer::useUserPaperSize() {
    // Margins reset only on the first switch away from a listed size, so repeated Width/Height
    // sets keep the user page's margins.
    if (paperSize_ != PaperSizeUser) {
        paperSize_ = PaperSizeUser;
        margins_ = info_.customMargins;
    }
}

Printer::Sheet Printer::currentSheet() const {
    Sheet sheet = paperSheet();
    if (orientation_ != OrientationLandscape)
        return sheet;
    // The page's top along the paper's left edge, its left along the paper's bottom edge.
    const PageMargins paper = sheet.margins;
    std::swap(sheet.width, sheet.height);
    // Worked case: paper margins left 3000, top 4000, right 5000, bottom 6000 become page margins
    // left 6000, top 3000, right 4000, bottom 5000.
    sheet.margins = {paper.bottom, paper.left, paper.top, paper.right};
    sheet.turned = true;
    return sheet;
}

Printer::Sheet Printer::paperSheet() const {
    Sheet sheet{pageWidth_, pageHeight_, margins_, {}, false};
    const PaperSize* own = paperSize_ != PaperSizeUser ? findPaperSize(info_, paperSize_) : nullptr;
    // A listed paper with a keyword goes out as itself. A user form, or an unlisted id, falls
    // through to the size rules below.
    if (own && !own->keyword.isEmpty()) {
        sheet.mediaKeyword = own->keyword;
        return sheet;
    }
    if (info_.customSizes)
        return sheet;
    // A printer that knows only its listed papers would turn or shrink a page of another size: the page goes
    // out on the smallest paper that holds it upright, from that paper's corner, with that paper's margins.
    const PaperSize* best = nullptr;
    for (const PaperSize& size : info_.sizes) {
        // The half-twip slack lets a page set to rounded twips still fit its own paper, e.g.
        // setWidth(11906) against A4's 11905.51 + 0.5.
        if (size.keyword.isEmpty() || micronsToTwips(size.width) + 0.5 < pageWidth_ ||
            micronsToTwips(size.height) + 0.5 < pageHeight_)
            continue;
        // Areas are compared in 64 bits because the product of two lengths in thousandths of a
        // millimetre exceeds 32 bits, e.g. 420000 * 594000. Equal areas keep the paper listed
        // first.
        if (!best || qint64(size.width) * size.height < qint64(best->width) * best->height)
            best = &size;
    }
    // When no listed paper holds the page, it goes out at its own size without a keyword.
    if (!best)
        return sheet;
    sheet.width = micronsToTwips(best->width);
    sheet.height = micronsToTwips(best->height);
    sheet.margins = {best->left, best->top, best->width - best->right, best->height - best->bottom};
    sheet.mediaKeyword = best->keyword;
    return sheet;
}

float Printer::scaleWidth() const {
    const Sheet sheet = currentSheet();
    // Margins in thousandths of a millimetre are converted to twips before subtracting; the result
    // is clamped at 0 for paper smaller than its margins.
    const double printable = sheet.width - micronsToTwips(sheet.margins.left) - micronsToTwips(sheet.margins.right);
    return float(std::max(0.0, printable) / scaleFactor());
}

float Printer::scaleHeight() const {
    const Sheet sheet = currentSheet();
    const double printable = sheet.height - micronsToTwips(sheet.margins.top) - micronsToTwips(sheet.margins.bottom);
    return float(std::max(0.0, printable) / scaleFactor());
}

float Printer::currentX() const {
    // Positions are stored in twips and converted to the scale unit only when read or set.
    return float(currentX_ / scaleFactor());
}

float Printer::currentY() const {
    return float(currentY_ / scaleFactor());
}

void Printer::setCurrentX(double value) {
    traceCall(QStringLiteral("CurrentX"), {}, {value});
    currentX_ = value * scaleFactor();
}

void Printer::setCurrentY(double value) {
    traceCall(QStringLiteral("CurrentY"), {}, {value});
    currentY_ = value * scaleFactor();
}

Printer::PageSetup Printer::currentPageSetup() const {
    const Sheet sheet = currentSheet();
    PageSetup page;
    // The Sheet is in page terms when turned, so paper width and height are swapped back to the
    // paper as it goes out, while the margins stay the page's.
    page.paperWidth = sheet.turned ? sheet.height : sheet.width;
    page.paperHeight = sheet.turned ? sheet.width : sheet.height;
    page.turned = sheet.turned;
    page.marginLeft = micronsToTwips(sheet.margins.left);
    page.marginTop = micronsToTwips(sheet.margins.top);
    page.paperSize = paperSize_;
    page.mediaKeyword = sheet.mediaKeyword;
    // A bin id that no listed bin has leaves binKeyword empty, so the print system picks the bin.
    for (const PaperBin& bin : info_.bins) {
        if (bin.id == paperBin_) {
            page.binKeyword = bin.keyword;
            break;
        }
    }
    return page;
}

void Printer::prepareOutput() {
    if (deviceName_.isEmpty())
        vb::raise(ErrPrinterError, QStringLiteral("No printer is selected"));
    // A stored start fault is rethrown before any backend call, so a slip's later output does not
    // retry a job that failed to start.
    if (jobFault_)
        std::rethrow_exception(jobFault_);
    if (!jobOpen_) {
        try {
            backendBeginJob(deviceName_, info_);
        } catch (...) {
            // failJob throws, so jobOpen_ is set below only after the backend began the job.
            failJob(std::current_exception());
        }
        jobOpen_ = true;
        pageHasOutput_ = false;
        newPagePending_ = false;
        pageCount_ = 0;
    }
    // A page begins on the first output of the job, or on the first output after a NewPage.
    // pageCount_ counts only such pages.
    if (!pageHasOutput_ || newPagePending_) {
        try {
            backendBeginPage(currentPageSetup());
        } catch (...) {
            // The open job is aborted before the fault is stored, so the backend holds no
            // half-begun job.
            abortJob();
            failJob(std::current_exception());
        }
        pageHasOutput_ = true;
        newPagePending_ = false;
        ++pageCount_;
    }
}

void Printer::print(const QString& text) {
    traceCall(QStringLiteral("Print"), text, {currentX(), currentY()});
    // The call is traced even when empty, but empty text begins no job or page.
    if (text.isEmpty())
        return;
    prepareOutput();
    TextOp op;
    op.x = currentX_;
    op.y = currentY_;
    op.text = text;
    op.fontName = fontName_;
    op.pointSize = fontSize_;
    op.weight = fontBold_ ? 700 : 400;
    op.italic = fontItalic_;
    op.underline = fontUnderline_;
    op.strikeOut = fontStrikethru_;
    backendText(op);
}

void Printer::setDrawStyle(qint16 style) {
    traceCall(QStringLiteral("DrawStyle"), {}, {double(style)});
    if (style < 0 || style > 6)
        vb::raise(ErrInvalidPropertyValue);
    drawStyle_ = style;
}

void Printer::setDrawWidth(qint16 pixels) {
    traceCall(QStringLiteral("DrawWidth"), {}, {double(pixels)});
    if (pixels < 1)
        vb::raise(ErrInvalidPropertyValue);
    drawWidth_ = pixels;
}

void Printer::line(double x1, double y1, double x2, double y2) {
    traceCall(QStringLiteral("Line"), {}, {x1, y1, x2, y2});
    prepareOutput();
    LineOp op;
    op.x1 = x1 * scaleFactor();
    op.y1 = y1 * scaleFactor();
    op.x2 = x2 * scaleFactor();
    op.y2 = y2 * scaleFactor();
    // Broken styles need a one-pixel pen, as on the original device; wider pens draw solid.
    op.style = (drawWidth_ > 1 && drawStyle_ >= 1 && drawStyle_ <= 4) ? 0 : drawStyle_;
    op.widthPixels = drawWidth_;
    backendLine(op);
    // The end point is stored in twips, already scaled, so the next currentX() reads x2 back in
    // the scale unit.
    currentX_ = op.x2;
    currentY_ = op.y2;
}

void Printer::newPage() {
    traceCall(QStringLiteral("NewPage"), {}, {});
    // With no job or no output on the current page, nothing is marked, so a NewPage before output
    // or twice in a row adds no blank sheet.
    if (jobOpen_ && pageHasOutput_)
        newPagePending_ = true;
    currentX_ = currentY_ = 0;
}

void Printer::endDoc() {
    traceCall(QStringLiteral("EndDoc"), {}, {});
    currentX_ = currentY_ = 0;
    // Reset first, so a stored fault or any other error leaves the flag false.
    lastJobFateUnknown_ = false;
    if (jobFault_)
        std::rethrow_exception(std::exchange(jobFault_, nullptr));
    // The job is marked closed before backendEndJob, so it counts as ended even when the backend
    // throws.
    if (!closeJob())
        return;
    try {
        backendEndJob();
    } catch (const JobFateUnknown&) {
        lastJobFateUnknown_ = true;
        throw;
    }
}

void Printer::killDoc() {
    traceCall(QStringLiteral("KillDoc"), {}, {});
    currentX_ = currentY_ = 0;
    // Dropping the fault lets the next output try to begin a new job.
    jobFault_ = nullptr;
    abortJob();
}

void Printer::failJob(std::exception_ptr fault) {
    jobFault_ = fault;
    std::rethrow_exception(fault);
}

void Printer::abortJob() noexcept {
    // The backend is asked to abort only when a job was open.
    if (closeJob())
        backendAbortJob();
}

bool Printer::closeJob() noexcept {
    if (!jobOpen_)
        return false;
    jobOpen_ = false;
    pageHasOutput_ = false;
    newPagePending_ = false;
    pageCount_ = 0;
    return true;
}

void Printer::setPaperSize(qint16 id) {
    traceCall(QStringLiteral("PaperSize"), {}, {double(id)});
    // The listed paper sets page size and margins together. An unlisted id keeps the page's
    // current width and height.
    if (const PaperSize* size = findPaperSize(info_, id)) {
        applyPaperSize(*size);
        return;
    }
    // The job will ask for a page of this size rather than for a paper of the list.
    paperSize_ = id;
    margins_ = info_.customMargins;
}

void Printer::setPaperBin(qint16 id) {
    traceCall(QStringLiteral("PaperBin"), {}, {double(id)});
    // The id is kept unchecked; currentPageSetup sends a bin only when the list holds it.
    paperBin_ = id;
}

qint32 Printer::setMapMode(qint32 mode) {
    traceCall(QStringLiteral("MapMode"), {}, {double(mode)});
    // Modes outside 1..8 return 0 and leave mapMode_ unchanged.
    if (mode < 1 || mode > 8)
        return 0;
    const qint32 previous = mapMode_;
    mapMode_ = mode;
    return previous;
}

void Printer::printDcText(const DcFont& font, const QString& text) {
    traceCall(QStringLiteral("DcText"), text,
              {currentX(), currentY(), double(font.height), double(font.weight), font.italic ? 1.0 : 0.0,
               font.underline ? 1.0 : 0.0, font.strikeOut ? 1.0 : 0.0, double(font.escapement)});
    if (text.isEmpty())
        return;
    prepareOutput();
    TextOp op;
    op.x = currentX_;
    op.y = currentY_;
    op.text = text;
    op.fontName = font.faceName;
    // Pixel heights need a resolution, so 600 dpi is used when the printer gives none.
    const double resolution = logPixelsY() > 0 ? logPixelsY() : 600.0;
    // Negative heights are character heights, e.g. -50 px at 600 dpi gives 6 pt. Positive ones are
    // cell heights, e.g. 100 gives a 12 pt cell. Zero uses the printer font's applied size.
    if (font.height < 0)
        op.pointSize = -double(font.height) * 72.0 / resolution;
    else if (font.height > 0)
        op.cellHeight = font.height * 72.0 / resolution;
    else
        op.pointSize = fontSize_;
    // Weights of 0 or less become 400 and others are clamped to 1..1000. Escapement 900 becomes 90
    // degrees.
    op.weight = font.weight <= 0 ? 400 : std::clamp(int(font.weight), 1, 1000);
    op.italic = font.italic;
    op.underline = font.underline;
    op.strikeOut = font.strikeOut;
    op.angle = font.escapement / 10.0;
    backendText(op);
}

Printer& printer() {
    std::unique_ptr<Printer>& object = installedObject();
    if (!object && pendingFactory()) {
        // Taken first: a factory that fails is not run again at every call.
        const std::function<std::unique_ptr<Printer>()> make = std::move(pendingFactory());
        pendingFactory() = nullptr;
        // A factory that returns null, or throws, leaves no object, so this and later calls raise
        // 484.
        object = make();
    }
    if (!object)
        vb::raise(ErrPrinterInfo, QStringLiteral("No printer object is installed"));
    return *object;
}

std::unique_ptr<Printer> setPrinterObject(std::unique_ptr<Printer> object) {
    // Clearing the factory keeps a later first call of printer() from replacing the object
    // installed here.
    pendingFactory() = nullptr;
    std::unique_ptr<Printer> previous = std::move(installedObject());
    installedObject() = std::move(object);
    return previous;
}

void forgetFullQueues() {
    // Reads the installed object directly, so no pending factory is run for this call.
    if (const std::unique_ptr<Printer>& object = installedObject())
        object->forgetFullQueues();
}

void setPrinterFactory(std::function<std::unique_ptr<Printer>()> factory) {
    // The current object is destroyed at once; the next printer() call makes its replacement.
    installedObject().reset();
    pendingFactory() = std::move(factory);
}

namespace {

QueueWait& installedQueueWait() {
    static QueueWait wait;
    return wait;
}

} // namespace

void setQueueWait(QueueWait wait) {
    // Missing callbacks get defaults: begin and end do nothing, and pause sleeps and returns true,
    // so a run without a way of waiting keeps trying until the backend's bound.
    if (!wait.begin)
        wait.begin = [](const QueueWaitStart&) {};
    if (!wait.pause)
        wait.pause = [](int ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return true;
        };
    if (!wait.end)
        wait.end = [] {};
    installedQueueWait() = std::move(wait);
}

const QueueWait& queueWait() {
    QueueWait& wait = installedQueueWait();
    // An empty pause means nothing was installed, so the defaults are installed on first use. The
    // returned reference is to the static, so a later setQueueWait changes what callers see.
    if (!wait.pause)
        setQueueWait({});
    return wait;
}

namespace {

std::function<void(const QString&)>& installedNotice() {
    static std::function<void(const QString&)> notice;
    return notice;
}

} // namespace

void setPrintNotice(std::function<void(const QString&)> notice) {
    installedNotice() = std::move(notice);
}

void printNotice(const QString& text) {
    if (installedNotice()) {
        installedNotice()(text);
        return;
    }
    // Without a notice installed, the text goes to standard error in the local 8-bit encoding,
    // with a newline added.
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

} // namespace platform::printer

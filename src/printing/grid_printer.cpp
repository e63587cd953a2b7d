/*
 * Places text and lines on a character grid over the printer, whose scale is inches. A grid
 * position divided by its pitch (cells per inch) gives inches, plus an offset in millimetres
 * converted with InchesPerMillimetre. Fnc_SetupPrinter selects the printer, sets font and scale,
 * and can grow a custom page. It then starts the device-context layer with a record of the
 * printer's resulting font. Each Print function has a Check twin on the same placement code that
 * only tests the bounds. A LastingPrintFault leaves its description and a lasting flag in the
 * printing state.
 */
#include "printing/grid_printer.h"

#include "platform/printer/printer.h"
#include "platform/text/cp932.h"
#include "platform/vb/runtime_error.h"
#include "printing/dc_text.h"
#include "printing/printing_state.h"

#include <cmath>
#include <exception>

namespace printing {

namespace pp = platform::printer;
namespace vb = platform::vb;

namespace {

constexpr double TwipsPerInch = 1440.0;

// Twips of the page for a wanted size in inches: whole twips, halves to the even number.
qint32 wantedTwips(float inches) {
    // For example, 8.5 inches gives 12240 twips. Anything below one twip raises ErrOverflow, as
    // does a value beyond the 32-bit range.
    const double twips = std::nearbyint(double(inches) * TwipsPerInch);
    if (!(twips >= 1.0 && twips <= 2147483647.0))
        vb::raise(vb::ErrOverflow);
    return qint32(twips);
}

// Grows one side of the custom page a twip at a time until its printable part is as long as wanted.
template <typename SetSide, typename Printable>
void growPage(float inches, SetSide setSide, Printable printable) {
    qint32 n = wantedTwips(inches);
    const double wanted = double(inches) * TwipsPerInch;
    for (;;) {
        setSide(n);
        // The loop stops once the printable part is long enough, or once the side exceeds the
        // wanted length by more than 20 twips. For example, wanting 11 inches starts at 15840 and
        // stops at 15861 at the latest, silently, even if still short.
        if (printable() >= inches || double(n) - 20.0 > wanted)
            return;
        ++n;
    }
}

} // namespace

void noteLastingFault(const pp::LastingPrintFault& fault) {
    state().PrnFaultText = fault.description();
    state().PrnFaultLasting = true;
}

bool placeGridLine(pp::Printer& printer, double y, float hPitch) {
    printer.setCurrentY(float(y));
    // Y is set even when the line fails. A line fits when its top is not negative and one row
    // (1/hPitch inch) below it stays within scaleHeight; at pitch 6 that row is 1/6 inch.
    return !(y < 0.0 || y + 1.0 / double(hPitch) > double(printer.scaleHeight()));
}

bool gridCellFits(double printableWidth, double x, float wPitch) {
    // A cell fits when it starts at 0 or more and its width of 1/wPitch inch ends within the
    // printable width.
    return !(x < 0.0 || x + 1.0 / double(wPitch) > printableWidth);
}

namespace {

// Walks the characters of a text over the grid; print false only checks.
bool placeText(float X, float Y, const QString& text, double offsetX, double offsetY, float wPitch, float hPitch,
               bool print) {
    // With print true, characters before the first one that does not fit are already printed when
    // false is returned.
    pp::Printer& printer = pp::printer();
    if (!placeGridLine(printer, gridLineY(Y, offsetY, hPitch), hPitch))
        return false;
    const double width = printer.scaleWidth();
    int cell = 0;
    for (const QChar c : text) {
        const double x = gridCellX(X, cell, offsetX, wPitch);
        printer.setCurrentX(x);
        if (!gridCellFits(width, x, wPitch))
            return false;
        if (print)
            printer.print(QString(c));
        cell += gridCellsOf(c);
    }
    return true;
}

struct LineEnds {
    double x1, y1, x2, y2;
};

LineEnds lineEnds(float X1, float Y1, float X2, float Y2, qint16 offsetX, qint16 offsetY, float wPitch, float hPitch) {
    // Line offsets are whole millimetres. Both line ends move 0.01 inch left on the grid; Y gets
    // no such shift.
    const double dx = offsetX * InchesPerMillimetre;
    const double dy = offsetY * InchesPerMillimetre;
    return {double(X1) / wPitch - 0.01 + dx, double(Y1) / hPitch + dy, double(X2) / wPitch - 0.01 + dx,
            double(Y2) / hPitch + dy};
}

} // namespace

double gridLineY(float Y, double offsetMillimetres, float hPitch) {
    // For example, Y 9.1 at pitch 6 with a 2 mm offset gives 9.1 / 6 ≈ 1.517 plus 2 ×
    // InchesPerMillimetre ≈ 0.079, about 1.595 inches.
    return double(Y) / double(hPitch) + offsetMillimetres * InchesPerMillimetre;
}

double gridCellX(float X, int cell, double offsetMillimetres, float wPitch) {
    // The cell argument counts the columns taken by the characters already placed, not the
    // characters.
    return double(X) / double(wPitch) + double(cell) / double(wPitch) + offsetMillimetres * InchesPerMillimetre;
}

int gridCellsOf(QChar c) {
    const char16_t u = c.unicode();
    // ASCII and halfwidth katakana take one cell. Any other character takes one cell if its code
    // page 932 form is one byte, else two, so "あ" takes 2.
    if (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F))
        return 1;
    return platform::text::lenB(QString(c)) == 1 ? 1 : 2;
}

bool Fnc_SelectPrinter(const QString& strPara_PrinterName) {
    try {
        pp::Printer& printer = pp::printer();
        // An exact match of the platform's list (case and width count).
        if (!printer.isInstalled(strPara_PrinterName))
            return false;
        return printer.selectPrinter(strPara_PrinterName);
    } catch (const pp::LastingPrintFault& fault) {
        noteLastingFault(fault);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_SetupPrinter(float sngPara_PaperWidth, float sngPara_PaperHeight, const QString& strPara_PrinterName,
                      const QString& strPara_FontName, float sngPara_FontSize, qint16 intPara_UsePaperSize) {
    try {
        if (!Fnc_SelectPrinter(strPara_PrinterName))
            return false;
        pp::Printer& printer = pp::printer();
        printer.setFontName(strPara_FontName);
        printer.setFontSize(sngPara_FontSize);
        printer.setScaleMode(pp::ScaleMode::Inches);
        // A custom page is grown only when asked, height first and then width.
        if (intPara_UsePaperSize != 0) {
            growPage(
                sngPara_PaperHeight, [&](qint32 n) { printer.setHeight(n); }, [&] { return printer.scaleHeight(); });
            growPage(
                sngPara_PaperWidth, [&](qint32 n) { printer.setWidth(n); }, [&] { return printer.scaleWidth(); });
        }
        // The layer starts after the page set-up, and its font record copies the printer's font as
        // set above. The size is rounded half to even, so 10.5 points becomes 10.
        if (!Fnc_PrnStrInit(printer))
            return false;
        PrnFontRecord font;
        font.Size = qint32(std::nearbyint(double(printer.fontSize())));
        font.Bold = printer.fontBold();
        font.Italic = printer.fontItalic();
        font.Underline = printer.fontUnderline();
        font.Strikethru = printer.fontStrikethru();
        font.Angle = 0;
        font.Name = printer.fontName();
        return Fnc_PrnStrSetFont(font);
    } catch (const pp::LastingPrintFault& fault) {
        noteLastingFault(fault);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_PrintGridText(float sngPara_X, float sngPara_Y, const QString& strPara_Text, float sngPara_OffsetX,
                       float sngPara_OffsetY, float sngPara_WPitch, float sngPara_HPitch) {
    try {
        return placeText(sngPara_X, sngPara_Y, strPara_Text, sngPara_OffsetX, sngPara_OffsetY, sngPara_WPitch,
                         sngPara_HPitch, true);
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_CheckGridText(float sngPara_X, float sngPara_Y, const QString& strPara_Text,
                       const vb::Currency& curPara_OffsetX, const vb::Currency& curPara_OffsetY, float sngPara_WPitch,
                       float sngPara_HPitch) {
    try {
        return placeText(sngPara_X, sngPara_Y, strPara_Text, curPara_OffsetX.toDouble(), curPara_OffsetY.toDouble(),
                         sngPara_WPitch, sngPara_HPitch, false);
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_PrintGridLine(float sngPara_X1, float sngPara_Y1, float sngPara_X2, float sngPara_Y2, qint16 intPara_DrawStyle,
                       qint16 intPara_OffsetX, qint16 intPara_OffsetY, float sngPara_WPitch, float sngPara_HPitch) {
    try {
        pp::Printer& printer = pp::printer();
        LineEnds ends = lineEnds(sngPara_X1, sngPara_Y1, sngPara_X2, sngPara_Y2, intPara_OffsetX, intPara_OffsetY,
                                 sngPara_WPitch, sngPara_HPitch);
        const double width = printer.scaleWidth();
        const double height = printer.scaleHeight();
        const auto clamp = [](double value, double limit) {
            return value < 0.0 ? 0.0 : (value > limit ? limit : value);
        };
        // Printing clamps each end into the printable area, so a line partly outside is drawn
        // shortened. Fnc_CheckGridLine rejects such a line instead.
        ends = {clamp(ends.x1, width), clamp(ends.y1, height), clamp(ends.x2, width), clamp(ends.y2, height)};
        printer.setDrawStyle(intPara_DrawStyle);
        printer.line(ends.x1, ends.y1, ends.x2, ends.y2);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The draw style does not affect the check.
bool Fnc_CheckGridLine(float sngPara_X1, float sngPara_Y1, float sngPara_X2, float sngPara_Y2, qint16,
                       qint16 intPara_OffsetX, qint16 intPara_OffsetY, float sngPara_WPitch, float sngPara_HPitch) {
    try {
        const pp::Printer& printer = pp::printer();
        const LineEnds ends = lineEnds(sngPara_X1, sngPara_Y1, sngPara_X2, sngPara_Y2, intPara_OffsetX, intPara_OffsetY,
                                       sngPara_WPitch, sngPara_HPitch);
        const double width = printer.scaleWidth();
        const double height = printer.scaleHeight();
        const auto inside = [](double value, double limit) { return value >= 0.0 && value <= limit; };
        return inside(ends.y1, height) && inside(ends.y2, height) && inside(ends.x1, width) && inside(ends.x2, width);
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_PrintNewPage() {
    try {
        pp::printer().newPage();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_PrintEndDoc() {
    try {
        pp::printer().endDoc();
        return true;
    } catch (const pp::LastingPrintFault& fault) {
        noteLastingFault(fault);
        return false;
    } catch (const vb::RuntimeError& e) {
        // A runtime error without its own description reports the standard one for its number;
        // other exceptions report their what() text.
        state().PrnFaultText = e.description().isEmpty() ? vb::errorDescription(e.number()) : e.description();
        return false;
    } catch (const std::exception& e) {
        state().PrnFaultText = QString::fromLocal8Bit(e.what());
        return false;
    }
}

} // namespace printing

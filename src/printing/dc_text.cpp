/*
 * Prints text through the printer's device context on the same grid as grid_printer.
 * Fnc_PrnStrInit remembers the printer in the printing state and switches it to twips, keeping the
 * previous mapping mode. Fnc_PrnStrSetFont stores the font record, and Fnc_PrnStrOverPrint builds
 * a device font from it for each call. Fnc_PrnStrTerm restores the saved mode. Calls that need the
 * printer fail unless Init ran with the program's printer object.
 */
#include "printing/dc_text.h"

#include "platform/printer/printer.h"
#include "platform/vb/runtime_error.h"
#include "printing/grid_printer.h"

#include <cmath>
#include <exception>

namespace printing {

namespace pp = platform::printer;
namespace vb = platform::vb;

namespace {

// The remembered printer; it must still be the program's printer object.
pp::Printer& rememberedPrinter() {
    // Raises ErrInvalidCall; the callers catch it and report false or 0.
    pp::Printer* remembered = state().PrnStrPrinter;
    if (!remembered || remembered != &pp::printer())
        vb::raise(vb::ErrInvalidCall, QStringLiteral("The device-context text layer has no printer"));
    return *remembered;
}

} // namespace

qint32 prnStrFontHeight(const PrnFontRecord& font, qint32 pixelsPerInchY) {
    // Negative, so the height is that of the characters. For example, size 10 at 600 pixels per
    // inch gives -(10 × 600 / 72) = -83.3, so -83. NaN fails the range test as well and raises
    // ErrOverflow.
    const double height = std::nearbyint(-(double(font.Size) * pixelsPerInchY / 72.0));
    if (!(height >= -2147483648.0 && height <= 2147483647.0))
        vb::raise(vb::ErrOverflow);
    return qint32(height);
}

bool Fnc_PrnStrInit(pp::Printer& Para_Printer) {
    try {
        PrintingState& s = state();
        s.PrnStrPrinter = &Para_Printer;
        // The printer is remembered first because the mapping-mode call goes through it. If
        // setting the mode fails, 0 is kept as the previous mode.
        s.PrnStrPrevMapMode = Fnc_PrnStrSetMapMode(MapModeTwips);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_PrnStrSetFont(const PrnFontRecord& Para_Font) {
    state().PrnStrFont = Para_Font;
    return true;
}

bool Fnc_PrnStrOverPrint(float sngPara_X, float sngPara_Y, const QString& strPara_Text, float sngPara_OffsetX,
                         float sngPara_OffsetY, float sngPara_WPitch, float sngPara_HPitch) {
    try {
        pp::Printer& printer = rememberedPrinter();
        const PrnFontRecord& record = state().PrnStrFont;
        // The font is asked for in device pixels, so the marks come out at the record's size in points
        // whatever mapping mode the device context is in (the twips mode would read the height as twips).
        pp::DcFont font;
        font.height = prnStrFontHeight(record, printer.logPixelsY());
        // Escapement is in tenths of a degree; the weight is 700 for bold and 400 otherwise.
        font.escapement = record.Angle * 10;
        font.weight = record.Bold ? 700 : 400;
        font.italic = record.Italic;
        font.underline = record.Underline;
        font.strikeOut = record.Strikethru;
        font.faceName = record.Name;

        // A line off the page prints nothing yet still reports success.
        if (!placeGridLine(printer, gridLineY(sngPara_Y, sngPara_OffsetY, sngPara_HPitch), sngPara_HPitch))
            return true;
        const double width = printer.scaleWidth();
        int cell = 0;
        for (const QChar c : strPara_Text) {
            const double x = gridCellX(sngPara_X, cell, sngPara_OffsetX, sngPara_WPitch);
            printer.setCurrentX(x);
            if (!gridCellFits(width, x, sngPara_WPitch))
                return true;
            printer.printDcText(font, QString(c));
            cell += gridCellsOf(c);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_PrnStrTerm() {
    try {
        PrintingState& s = state();
        // The mode is restored before the printer is forgotten, since the restoring call needs the
        // remembered printer.
        Fnc_PrnStrSetMapMode(s.PrnStrPrevMapMode);
        s.PrnStrPrinter = nullptr;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

qint32 Fnc_PrnStrSetMapMode(qint32 lngPara_Mode) {
    try {
        return rememberedPrinter().setMapMode(lngPara_Mode);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace printing

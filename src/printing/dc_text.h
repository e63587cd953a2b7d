#pragma once

#include "printing/printing_state.h"

#include <QString>
#include <QtGlobal>

namespace platform::printer {
class Printer;
}

// Text printed through the printer's device context, black on a transparent background, in the font of the
// layer's font record and on the character grid of the grid layer: the "=" and "*" marks struck over a
// printed value. Set up with every printer set-up, ended with the job.
namespace printing {

// Twips mapping mode of the device context (one logical unit = 1/1440 inch).
inline constexpr qint32 MapModeTwips = 6;

// Remembers the printer and switches its device context to the twips mapping mode.
bool Fnc_PrnStrInit(platform::printer::Printer& Para_Printer);
bool Fnc_PrnStrSetFont(const PrnFontRecord& Para_Font);
// Places the text on the grid as Fnc_PrintGridText does, in the record's font; a line or a character outside
// the printable area ends the placing without an error.
bool Fnc_PrnStrOverPrint(float sngPara_X, float sngPara_Y, const QString& strPara_Text, float sngPara_OffsetX,
                         float sngPara_OffsetY, float sngPara_WPitch, float sngPara_HPitch);
// Restores the mapping mode and forgets the printer.
bool Fnc_PrnStrTerm();
// Sets the mapping mode of the remembered printer's device context; the previous mode, 0 on an error.
qint32 Fnc_PrnStrSetMapMode(qint32 lngPara_Mode);

// The font height the layer asks for: -(Size * vertical pixels per inch / 72), whole pixels.
qint32 prnStrFontHeight(const PrnFontRecord& font, qint32 pixelsPerInchY);

} // namespace printing

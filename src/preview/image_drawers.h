#pragma once

#include "preview/image_paint.h"

#include <QtGlobal>

// The print image's drawers: the dispatcher by print form type and one drawer per form layout, each its form's
// layout table (slipprinters/layout_tables.h) run by the one interpreter onto the window's canvas.
namespace slipprinters {
class GlyphCheckSink;
}

namespace preview {

class Canvas;

// What the image shows, as its opener hands it over: the print form type, the printer pattern whose print
// settings, print flags, item offsets and date style apply, whether the slip is drawn at all (otherwise the
// blank form alone), and data (not 0: DispSlipBuffer) or sample texts (0).
struct ImageRequest {
    qint32 printDenpyou = 0;
    qint16 printerPattern = 0;
    bool drawOn = true;
    qint16 dataMode = 1;
};

// The window's drawing state that every drawer reads: the canvas with the print form type and printer pattern,
// data or sample mode, and the strike style (the data layout's CancelLineStyle + 1).
struct ImageState {
    PaintTarget target;
    bool dataMode = true;
    qint16 strikeStyle = 1;
    // Sees every value drawn, as the print's glyph check sees it; null: none.
    slipprinters::GlyphCheckSink* glyphCheck = nullptr;
};

// Rebuilds the slip records' item positions, sets the strike style and runs the drawer of the print form
// type (none for 16 and above). True unless a run-time error stopped it before a drawer ran. The glyph check, if
// given, is handed every value drawn.
bool Fnc_PrintPicDenpyouData(Canvas& canvas, const ImageRequest& request,
                             slipprinters::GlyphCheckSink* glyphCheck = nullptr);

// The drawers: (window state, draw the fields of direct printing too when False, printer pattern of the partner
// names and the date style or -1 for the window's) -> True when the layout was drawn to its end.
bool Fnc_PrintPicDenpyouData_0(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
bool Fnc_PrintPicDenpyouData_2(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
bool Fnc_PrintPicDenpyouData_7(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
bool Fnc_PrintPicDenpyouData_8(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
bool Fnc_PrintPicDenpyouData_9(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
bool Fnc_PrintPicDenpyouData_10(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
bool Fnc_PrintPicDenpyouData_11(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
bool Fnc_PrintPicDenpyouData_12(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
bool Fnc_PrintPicDenpyouData_13(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);
bool Fnc_PrintPicDenpyouData_14(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo);

} // namespace preview

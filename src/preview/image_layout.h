#pragma once

#include "platform/vb/array.h"
#include "preview/image_paint.h"
#include "preview/image_rows.h"

#include <QtGlobal>

namespace slipmodel {
struct DataLayOutHeader;
struct DenpyouPrintInfoRecord;
struct SlipBuffer;
} // namespace slipmodel

// The skeleton every print image drawer follows: partner lines, own slip number, the rows above the detail
// block, the detail lines with their zero-price and strike-through rules, the rows below it, each value
// through the field drawer. Data mode draws the displayed slip, sample mode each row's sample text.
namespace preview {

// Everything a drawer reads besides its table.
struct DrawContext {
    PaintTarget target;   // canvas, print form type, printer pattern of flags, offsets and date style
    bool dataMode = true; // PrImageDataMode not 0
    bool directBuffPrint = true;
    const slipmodel::SlipBuffer* slip = nullptr;                  // DispSlipBuffer
    const slipmodel::DenpyouPrintInfoRecord* printInfo = nullptr; // partner names, own slip number position
    qint16 dateStyle = 0;                                         // DPrintYmdKind
    qint16 strikeStyle = 0;                                       // CancelLineStyle + 1
    const slipmodel::DataLayOutHeader* layoutHeader = nullptr;    // partner source, zero prices
    const platform::vb::Array2<bool>* cancelOne = nullptr;        // (slip kind, column)
    const platform::vb::Array2<bool>* cancelAll = nullptr;
};

// Draws the layout's rows in table order. A run-time error (an item slot outside the position tables, a
// detail line outside the slip's records) ends the drawing there: what was drawn stays, the result is false.
bool drawImageLayout(const ImageLayout& layout, const DrawContext& context);

} // namespace preview

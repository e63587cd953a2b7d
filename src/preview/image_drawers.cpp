#include "preview/image_drawers.h"

#include "platform/vb/runtime_error.h"
#include "preview/canvas.h"
#include "printing/printing_state.h"
#include "slipmodel/item_positions.h"
#include "slipmodel/slipmodel_state.h"
#include "slipprinters/glyph_check_sink.h"
#include "slipprinters/layout_tables.h"
#include "slipprinters/slip_layout.h"

#include <exception>
#include <limits>

namespace preview {

namespace vb = platform::vb;
namespace sp = slipprinters;

namespace {

// The image's sink: each value through the field drawer onto the canvas.
class PaintSink : public sp::ItemSink {
public:
    PaintSink(const PaintTarget& target, sp::GlyphCheckSink* glyphCheck)
        : target_(target)
        , glyphCheck_(glyphCheck) {}
    void place(const sp::PlacedItem& item) override {
        // The check keeps its first finding; the image is drawn to its end all the same.
        if (glyphCheck_ && !glyphCheck_->stopped())
            glyphCheck_->place(item);
        Fnc_PrintPaintItem(target_, item.text, item.column, item.line, item.itemNo, item.strikeStyle, item.oldText,
                           item.padWidth, item.decimals, item.zeroFlag);
    }

private:
    PaintTarget target_;
    sp::GlyphCheckSink* glyphCheck_;
};

// The interpreter's context from the program-wide state: the displayed slip, the print settings of the pattern,
// the data layout's print options and the cancellation tables. A run-time error (an item slot outside the
// position tables, a detail line outside the slip's records) ends the drawing there: what was drawn stays, the
// result is false.
bool drawLayout(const sp::LayoutTable& layout, const ImageState& st, bool directBuffPrint, qint16 usePrinterInfoNo) {
    try {
        const slipmodel::SlipModelState& model = slipmodel::state();
        const qint32 type = st.target.printDenpyou;
        const qint16 pattern = usePrinterInfoNo == -1 ? st.target.printerPattern : usePrinterInfoNo;
        sp::SlipContext context;
        context.target = sp::Target::Image;
        context.dataMode = st.dataMode;
        context.slip = sp::slipSourceOf(model.DispSlipBuffer);
        context.printDenpyou = type;
        context.directBuffPrint = directBuffPrint;
        context.printInfo = &model.DenpyouPrintInfo(pattern, type);
        context.dateStyle = printing::state().Positions.DPrintYmdKind(pattern, type);
        context.strikeStyle = st.strikeStyle;
        context.layoutHeader = &model.LayOutHeader;
        context.cancelOne = &model.CancelLineTableOne;
        context.cancelAll = &model.CancelLineTableAll;
        PaintSink sink(st.target, st.glyphCheck);
        sp::runLayout(layout, context, sink);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool Fnc_PrintPicDenpyouData_0(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(sp::deptStoreLayout(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_2(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(sp::deptSixLineLayout(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_7(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(sp::deptTypeTwoLayout(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_8(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(sp::furnitureLayout(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_9(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(sp::confectioneryLayout(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_10(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(sp::crossIndustryLayout(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_11(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(sp::cFormatLayout(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_12(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(sp::eFormatLayout(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_13(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(sp::sportsOneLayout(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_14(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(sp::sportsTwoLayout(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData(Canvas& canvas, const ImageRequest& request, sp::GlyphCheckSink* glyphCheck) {
    try {
        slipmodel::Fnc_SetDenpyouDataPos();
        const qint16 cancelLineStyle = slipmodel::state().LayOutHeader.CancelLineStyle;
        if (cancelLineStyle == std::numeric_limits<qint16>::max())
            vb::raise(vb::ErrOverflow);
        ImageState st;
        st.target.canvas = &canvas;
        st.target.printDenpyou = request.printDenpyou;
        st.target.printerPattern = request.printerPattern;
        st.dataMode = request.dataMode != 0;
        st.strikeStyle = qint16(cancelLineStyle + 1);
        st.glyphCheck = glyphCheck;
        // The image always draws straight from the slip, with the window's printer pattern; what a drawer
        // returns does not change the result.
        if (const sp::LayoutTable* layout = sp::layoutOfType(request.printDenpyou))
            drawLayout(*layout, st, true, -1);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace preview

#include "preview/image_drawers.h"

#include "platform/vb/runtime_error.h"
#include "preview/canvas.h"
#include "preview/image_layout.h"
#include "preview/image_layouts.h"
#include "printing/printing_state.h"
#include "slipmodel/item_positions.h"
#include "slipmodel/slipmodel_state.h"

#include <exception>
#include <limits>

namespace preview {

namespace vb = platform::vb;

namespace {

// The skeleton's context from the program-wide state: the displayed slip, the print settings of the pattern,
// the data layout's print options and the cancellation tables.
bool drawLayout(const ImageLayout& layout, const ImageState& st, bool directBuffPrint, qint16 usePrinterInfoNo) {
    try {
        const slipmodel::SlipModelState& model = slipmodel::state();
        const qint32 type = st.target.printDenpyou;
        const qint16 pattern = usePrinterInfoNo == -1 ? st.target.printerPattern : usePrinterInfoNo;
        DrawContext context;
        context.target = st.target;
        context.dataMode = st.dataMode;
        context.directBuffPrint = directBuffPrint;
        context.slip = &model.DispSlipBuffer;
        context.printInfo = &model.DenpyouPrintInfo(pattern, type);
        context.dateStyle = printing::state().Positions.DPrintYmdKind(pattern, type);
        context.strikeStyle = st.strikeStyle;
        context.layoutHeader = &model.LayOutHeader;
        context.cancelOne = &model.CancelLineTableOne;
        context.cancelAll = &model.CancelLineTableAll;
        return drawImageLayout(layout, context);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool Fnc_PrintPicDenpyouData_0(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(imageLayout0(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_2(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(imageLayout2(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_7(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(imageLayout7(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_8(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(imageLayout8(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_9(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(imageLayout9(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_10(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(imageLayout10(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_11(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(imageLayout11(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_12(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(imageLayout12(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_13(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(imageLayout13(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

bool Fnc_PrintPicDenpyouData_14(const ImageState& st, bool BlnPara_DirectBuffPrint, qint16 IntPara_UsePrinterInfoNo) {
    return drawLayout(imageLayout14(), st, BlnPara_DirectBuffPrint, IntPara_UsePrinterInfoNo);
}

const ImageLayout* imageLayoutOfType(qint32 printDenpyou) {
    switch (printDenpyou) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 15:
        return &imageLayout0();
    case 2:
    case 6:
        return &imageLayout2();
    case 7:
        return &imageLayout7();
    case 8:
        return &imageLayout8();
    case 9:
        return &imageLayout9();
    case 10:
        return &imageLayout10();
    case 11:
        return &imageLayout11();
    case 12:
        return &imageLayout12();
    case 13:
        return &imageLayout13();
    case 14:
        return &imageLayout14();
    default:
        return nullptr;
    }
}

bool Fnc_PrintPicDenpyouData(Canvas& canvas, const ImageRequest& request) {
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
        // The image always draws straight from the slip, with the window's printer pattern; what a drawer
        // returns does not change the result.
        if (const ImageLayout* layout = imageLayoutOfType(request.printDenpyou))
            drawLayout(*layout, st, true, -1);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace preview

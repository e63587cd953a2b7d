#include "preview/print_image.h"

#include "platform/ui/application.h"
#include "preview/sfrm_primage.h"
#include "printing/print_dialog_hooks.h"
#include "printing/printing_state.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

namespace preview {

namespace ui = platform::ui;

void showPrintImage(const ImageRequest& request, ui::Form* owner) {
    printing::PrintingState& st = printing::state();
    st.PrintDenpyou = request.printDenpyou;
    st.PrImageDataMode = request.dataMode;
    st.PrImageDrawOn = request.drawOn;
    SFrm_PrImage& window = ui::Application::form<SFrm_PrImage>();
    window.setRequest(request);
    window.show(ui::Modal, owner);
}

void installPrintImage() {
    printing::setPrintImageOpener([](ui::Form& owner) {
        const printing::PrintingState& st = printing::state();
        ImageRequest request;
        request.printDenpyou = st.PrintDenpyou;
        // The print position dialog (the only one of these openers that draws the slip) has saved the pattern it
        // edits before it opens the image; the image shows that pattern's positions, not the slip window's. The
        // trading-partner names dialog shows the blank form of the slip window's pattern.
        const bool edited =
            st.PrImageDrawOn && st.EditPrinterPattern >= 0 && st.EditPrinterPattern <= slipmodel::PrinterPatternLast;
        request.printerPattern = edited ? st.EditPrinterPattern : slipmodel::state().NowPrinterPattern;
        request.drawOn = st.PrImageDrawOn;
        request.dataMode = st.PrImageDataMode;
        showPrintImage(request, &owner);
    });
}

} // namespace preview

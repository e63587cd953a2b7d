#include "layoutfiles/layout_window.h"

#include "layoutfiles/layoutfiles_state.h"
#include "platform/ui/lists.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_lists.h"
#include "slipmodel/slipmodel_state.h"

namespace layoutfiles {

namespace {

// Outside the resettable state: the main window is registered once, when the program starts.
LayOutWindow*& mainWindow() {
    // Function-local static, so the value survives resetState, which rebuilds only
    // LayOutFilesState.
    static LayOutWindow* window = nullptr;
    return window;
}

} // namespace

void setLayOutWindow(LayOutWindow* window) {
    state().window = window;
}

void setMainLayOutWindow(LayOutWindow* window) {
    mainWindow() = window;
}

LayOutWindow* layOutWindow() {
    if (state().window != nullptr)
        return state().window;
    if (mainWindow() == nullptr)
        platform::vb::raise(91); // object variable not set
    return mainWindow();
}

std::optional<qint32> printDenpyouOnWindow(LayOutWindow& window, qint32 DenpyouKind) {
    if (DenpyouKind == 0) {
        QString text;
        // FrameNo 0 reads the box of kind 0; a text that names no sub-type falls back to sub-type
        // 0.
        window.getHead1TextValue(slipmodel::SubTypeBoxIndex, text, 0);
        return slipmodel::Fnc_GetPrintDenpyou(0, slipmodel::subTypeOfText(text).value_or(0));
    }
    if (DenpyouKind >= slipmodel::DenpyouKindFirst && DenpyouKind <= slipmodel::DenpyouKindLast)
        return slipmodel::Fnc_GetPrintDenpyou(DenpyouKind, 0);
    return std::nullopt;
}

std::optional<qint32> windowPrintDenpyou(LayOutWindow& window) {
    const platform::ui::ComboBox& combo = window.denpyouKindCombo();
    const int selected = combo.listIndex();
    if (selected < 0)
        platform::vb::raise(platform::vb::ErrInvalidCall);
    return printDenpyouOnWindow(window, combo.itemData(selected));
}

void turnWindowTo(LayOutWindow& window, qint32 PrintDenpyou) {
    platform::ui::ComboBox& combo = window.denpyouKindCombo();
    const qint32 kind = slipmodel::printDenpyouKindOf(PrintDenpyou);
    // A negative kind, from a type with no form, skips the loop and leaves the selection as it is.
    // Otherwise the first entry whose data matches the kind is selected.
    for (int i = 0; kind >= 0 && i < combo.listCount(); ++i) {
        if (combo.itemData(i) == kind) {
            slipmodel::Fnc_SetListIndexNoEvent(combo, qint16(i));
            break;
        }
    }
    // The kind switch starts a new slip, which takes its print form type from the screen before the sub-type is set.
    showPrintForm(window, PrintDenpyou);
}

bool showPrintForm(LayOutWindow& window, qint32 PrintDenpyou) {
    slipmodel::state().DispPrintDenpyou = PrintDenpyou;
    const QString digit = slipmodel::subTypeDigitOf(PrintDenpyou);
    // A type with no sub-type digit needs no box change and counts as success; otherwise the
    // result is whatever the box returns.
    return digit.isEmpty() || window.setHead1Text(slipmodel::SubTypeBoxIndex, digit, -1, true, false);
}

} // namespace layoutfiles

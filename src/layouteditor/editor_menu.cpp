/*
 * Runs the data layout editor from the menu around the layout window's print form type. The
 * window's type, when it has one, is copied into the slip model state, and the editor is shown
 * modally. When the editor changed the type, the window is turned to the new one. The calculation
 * map is adjusted after each run, and an exception ends the run with false.
 */
#include "layouteditor/editor_menu.h"

#include "layouteditor/sfrm_datalayout.h"
#include "layoutfiles/layout_window.h"
#include "platform/ui/ui.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/slipmodel_state.h"

#include <exception>
#include <optional>

namespace layouteditor {

bool menuDataLayOut() {
    try {
        slipmodel::SlipModelState& s = slipmodel::state();
        layoutfiles::LayOutWindow& window = *layoutfiles::layOutWindow();
        if (const std::optional<qint32> shown = layoutfiles::windowPrintDenpyou(window))
            s.DispPrintDenpyou = *shown;
        const qint32 before = s.DispPrintDenpyou;
        platform::ui::Form* owner = platform::ui::app().activeForm();
        platform::ui::Application::form<SFrm_DataLayOut>().show(platform::ui::Modal, owner);
        if (s.DispPrintDenpyou != before)
            layoutfiles::turnWindowTo(window, s.DispPrintDenpyou);
        slipmodel::Fnc_AdjustCalcItemMap();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace layouteditor

#include "layouteditor/editor_menu.h"

#include "layouteditor/sfrm_datalayout.h"
#include "layoutfiles/layout_files.h"
#include "platform/ui/ui.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/slipmodel_state.h"

#include <exception>

namespace layouteditor {

bool menuDataLayOut() {
    try {
        slipmodel::SlipModelState& s = slipmodel::state();
        s.DispPrintDenpyou = layoutfiles::windowPrintDenpyou();
        const qint32 before = s.DispPrintDenpyou;
        platform::ui::Form* owner = platform::ui::app().activeForm();
        platform::ui::Application::form<SFrm_DataLayOut>().show(platform::ui::Modal, owner);
        if (s.DispPrintDenpyou != before)
            layoutfiles::selectWindowKindOf(s.DispPrintDenpyou);
        slipmodel::Fnc_AdjustCalcItemMap();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace layouteditor

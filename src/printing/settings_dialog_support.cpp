#include "printing/settings_dialog_support.h"

#include "common/state.h"
#include "platform/ui/form.h"
#include "platform/ui/keys.h"

#include <exception>

namespace printing {

namespace ui = platform::ui;

void Fnc_SetFocusBackColor(ui::Control& CtrlPara_Control) {
    CtrlPara_Control.setBackColor(static_cast<ui::ColorNumber>(common::state().Setting.BackColor));
}

void Fnc_SetLeaveBackColor(ui::Control& CtrlPara_Control) {
    CtrlPara_Control.setBackColor(static_cast<ui::ColorNumber>(common::state().Setting.LostFocusColor));
}

bool Fnc_TrySetFocus(ui::Control& CtrlPara_Control) {
    try {
        if (!CtrlPara_Control.canTakeFocus())
            return false;
        CtrlPara_Control.setFocus();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Fnc_MoveNextControl(ui::Form& FrmPara_Form) {
    const std::vector<ui::Control*>& chain = FrmPara_Form.tabChain();
    const int n = static_cast<int>(chain.size());
    if (n == 0)
        return;
    ui::Control* active = FrmPara_Form.activeControl();
    const int from = active ? FrmPara_Form.tabIndexOf(active) : -1;
    for (int step = 1; step <= n; ++step) {
        const int k = ((from + step) % n + n) % n;
        if (Fnc_TrySetFocus(*chain[static_cast<size_t>(k)]))
            return;
    }
}

SettingsKey settingsKeyOf(const common::FKeyRecord& FKeyPara_Record, int intPara_KeyCode) {
    const auto slotIs = [&](int slot) { return FKeyPara_Record.FKeyCode[slot] == intPara_KeyCode; };
    if (slotIs(0) || slotIs(1) || slotIs(2))
        return SettingsKey::None;
    if (slotIs(4))
        return SettingsKey::Register;
    if (slotIs(5) || slotIs(6) || slotIs(7))
        return SettingsKey::None;
    if (slotIs(9))
        return SettingsKey::Cancel;
    if (intPara_KeyCode == ui::KeyReturn)
        return SettingsKey::MoveNext;
    return SettingsKey::None;
}

} // namespace printing

#pragma once

#include "common/fkey_table.h"

namespace platform::ui {
class Control;
class Form;
} // namespace platform::ui

// What the print settings and print position dialogs share: the focus colours of the display settings, the
// Enter move along the tab order and the meaning of the function keys of the management file's table.
namespace printing {

// The background of the entry control with the focus ("BackColor") and of one without it ("LostFocusColor").
void Fnc_SetFocusBackColor(platform::ui::Control& CtrlPara_Control);
void Fnc_SetLeaveBackColor(platform::ui::Control& CtrlPara_Control);

// Gives the control the focus; false when it cannot take it (hidden, disabled, no focus at all).
bool Fnc_TrySetFocus(platform::ui::Control& CtrlPara_Control);
// Enter: the focus goes to the next control in tab order that takes it, after the last back to the first.
void Fnc_MoveNextControl(platform::ui::Form& FrmPara_Form);

// What a key does in the two settings dialogs, tested in this order: the keys of slots 0 to 2 nothing, the key
// of slot 4 registers, the keys of slots 5 to 7 nothing, the key of slot 9 cancels, Enter moves on.
enum class SettingsKey { None, Register, Cancel, MoveNext };
SettingsKey settingsKeyOf(const common::FKeyRecord& FKeyPara_Record, int intPara_KeyCode);

} // namespace printing

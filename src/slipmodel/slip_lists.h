#pragma once

#include <QtGlobal>

namespace platform::ui {
class ComboBox;
class ListBox;
} // namespace platform::ui

namespace slipmodel {

// Fills the list with the enabled slip kinds (ItemData = kind) and selects entry 0 without the read-setting
// reset of the slip-kind list's Click handling.
bool Fnc_SetDenpyouKindCombo(platform::ui::ComboBox& CtrlPara_List, bool blnPara_WithAll, bool blnPara_MergeSports);
bool Fnc_SetDenpyouKindCombo(platform::ui::ListBox& CtrlPara_List, bool blnPara_WithAll, bool blnPara_MergeSports);
// Selects an entry with NoEventFlag raised; the list's Click handling still runs.
bool Fnc_SetListIndexNoEvent(platform::ui::ComboBox& CtrlPara_List, qint16 intPara_Index);
bool Fnc_SetListIndexNoEvent(platform::ui::ListBox& CtrlPara_List, qint16 intPara_Index);
// Fills a combo box with the print forms of the enabled kinds (ItemData = type) and selects entry 0.
bool Fnc_SetPrintDenpyouCombo(platform::ui::ComboBox& CtrlPara_List, bool blnPara_Kind0To3Only);

} // namespace slipmodel

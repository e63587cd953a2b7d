#pragma once

namespace layouteditor {

// The main window's menu command "読込データ設定(&D)...": the layout's print form type becomes that of the window's
// slip kind, the editor is shown modally over the active window, and afterwards the window turns to the slip kind
// of a print form type the editor registered, and the calculation map follows the layouts' automatic-calculation
// flags. False when a step failed.
bool menuDataLayOut();

} // namespace layouteditor

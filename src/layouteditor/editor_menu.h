#pragma once

namespace layouteditor {

// The main window's menu command "読込データ設定(&D)...": the layout's print form type becomes the window's, the
// editor is shown modally over the active window, and afterwards the window turns to a print form type the editor
// registered (its slip kind and sub-type), and the calculation map follows the layouts' automatic-calculation flags.
// False when a step failed.
bool menuDataLayOut();

} // namespace layouteditor

#pragma once

// The geometry the program's dialogs share, in twips. Each dialog keeps its own client size and what it alone
// uses; these are the sizes its controls have in common with the other dialogs.
namespace common::dialog {

// The margin between a dialog's edge and its controls.
inline constexpr double kMargin = 120;
// A one-line label.
inline constexpr double kLabelHeight = 255;
// A one-line entry box of the read-setting dialogs.
inline constexpr double kBoxHeight = 330;
// The browse button beside a file box ("参照...").
inline constexpr double kBrowseWidth = 960;
// The command buttons ("OK", "キャンセル", ...).
inline constexpr double kButtonWidth = 1440;
inline constexpr double kButtonHeight = 390;

// The data layout editor's dialogs: their denser grid of boxes, option buttons and taller command buttons.
inline constexpr double kEditorBoxHeight = 300;
inline constexpr double kEditorOptionHeight = 270;
inline constexpr double kEditorButtonHeight = 420;

} // namespace common::dialog

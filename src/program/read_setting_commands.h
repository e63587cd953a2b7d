#pragma once

#include <QtGlobal>

namespace platform::ui {
class ComboBox;
}
namespace slipwindow {
class Form1;
}
namespace layoutfiles {
struct LayOutFileRead;
}

// The read settings in the main window: the read-setting selector Cmb_SetFile filled from the list
// (dataimport/read_settings.h), what choosing a setting there switches in the window, and the menu entry of the list's
// dialog.
namespace program {

// Fills Cmb_SetFile with "システムの設定値" and the setting names, then selects entry LngPara_SelectIndex, which
// runs the combo's Click processing. False, with nothing selected, for an index outside 0..SetFileCount.
bool Fnc_SetCmbFileList(platform::ui::ComboBox& Cmb_SetFile, qint32 LngPara_SelectIndex);

// What choosing entry `index` of Cmb_SetFile does to the main window, except starting the new slip:
// entry 0 returns to printer pattern 0, no move folder and the standard read captions; entry n (1..SetFileCount)
// takes setting n-1's move folder and printer pattern (selected in Cmb_PrnSet), takes over its data layout file as
// `layOut` read it (the setting taken for the window, dataimport::takeReadSetting: its messages shown, its result not
// used; no second open of its name) and sets the read captions of its read mode. True when the window must now start a
// new slip without asking (entry 1..SetFileCount). Any other index, or no `layOut` for a setting, changes nothing. A
// printer pattern outside 0..10 (a list file edited by hand) fails the step after the move folder, as a run-time error
// would.
bool Fnc_ApplyReadSetting(slipwindow::Form1& form, qint32 index, const layoutfiles::LayOutFileRead* layOut = nullptr);

// The menu entry "設定ファイルリストの設定(&L)...": shows the dialog over the window; after a change the list is
// saved and Cmb_SetFile filled again with the start-up setting selected; a list that cannot be saved is said, and the
// combo then offers the stored list. True when the list changed.
bool MENU_PrintInfo_SetFileList_Click(slipwindow::Form1& form);

} // namespace program

#pragma once

#include "layoutfiles/layout_v1.h"
#include "platform/vb/array.h"

#include <QString>

namespace layoutfiles {

class LayOutWindow;

// Program-wide values of the data layout files.
struct LayOutFilesState {
    // The version-1 blocks of the last version-1 file of each kind (slip kind 0..8, layout style 0..1), which
    // the upgrade converts from.
    platform::vb::Array2<DataLayOutBlockV1> DataLayOutV1Blocks{0, 8, 0, 1};
    // The data layout file last opened or saved through the two menu commands; the dialogs start on it.
    QString LastMenuFileName;
    // Raised once the start-up has looked for the layout of the last run, or a layout file has been read, so that
    // the end of the program may replace DefData.Lay. Until then the layout in memory is only the standard one.
    bool DefDataLaySaveArmed = false;
    // The main window, once it has registered itself; null: no window steps run.
    LayOutWindow* window = nullptr;
};

LayOutFilesState& state();
// Back to the values of a fresh start (tests). The window registration is dropped too.
void resetState();

} // namespace layoutfiles

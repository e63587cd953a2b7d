#pragma once

#include "platform/fs/folder_hold.h"

#include <memory>

// The data folder and its default data set, prepared at every start.
namespace program {

// The data set's folders, DATA and Data2, held as the start found them (platform/fs/folder_hold.h): while they are
// kept, every file the start opens there by its path is in these very folders, or its open fails saying that the
// folder was replaced, and nothing is made in a folder that a member of the group exchanged for one of them.
struct DataSetFolders {
    std::unique_ptr<platform::fs::FolderHold> data;
    std::unique_ptr<platform::fs::FolderHold> data2;
};

// Makes sure DATA exists and is recorded in CommonV2_5.INI, writes the default data set when KANRI.VKT is
// new or empty, refreshes the print settings file and creates the Data2 management files. True when the
// step reached its end. It first completes what an interrupted run left (common::completeInterruptedWrites),
// and a first run that was interrupted is done again from the start, so the next start always finds the data
// set that a clean first run writes. What it showed is noted for the start-up (common::firstRunReported...). With
// `keep`, the two folders stay held there when the step reached its end.
bool Fnc_KanriWrite(DataSetFolders* keep = nullptr);

} // namespace program

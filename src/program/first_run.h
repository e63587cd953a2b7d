#pragma once

// The data folder and its default data set, prepared at every start.
namespace program {

// Makes sure DATA exists and is recorded in CommonV2_5.INI, writes the default data set when KANRI.VKT is
// new or empty, refreshes the print settings file and creates the Data2 management files. True when the
// step reached its end. It first completes what an interrupted run left (common::completeInterruptedWrites),
// and a first run that was interrupted is done again from the start, so the next start always finds the data
// set that a clean first run writes. What it showed is noted for the start-up (common::firstRunReported...).
bool Fnc_KanriWrite();

} // namespace program

#pragma once

#include "common/kanri.h"

#include <QtGlobal>

// The data folder and its default data set, prepared at every start.
namespace common {

// Makes sure DATA exists and is recorded in CommonV2_5.INI, writes the default data set when KANRI.VKT is
// new or empty, refreshes the print settings file and creates the Data2 management files. True when the
// step reached its end.
bool Fnc_KanriWrite();

bool Fnc_SetBlankKanriRecord(KanriRecord& KanriPara_Record);
bool Fnc_SetKanriRecordDefault(qint32 lngPara_RecordNo, KanriRecord& KanriPara_Record);

// True when the last Fnc_KanriWrite already showed the message of a missing data-folder setting or of a
// data set of another version, so that the start-up's own check can stay quiet and the message shows once.
bool firstRunReportedDataPath();
void resetFirstRunReport();

} // namespace common

#pragma once

#include "slipmodel/tables/slip_catalogue_tables.h"

#include <QString>
#include <QtGlobal>

namespace platform::ini {
class ProfileSnapshot;
}

// The slip catalogue as the program holds it: built into the slip model's state at start from the fixed facts
// (tables/slip_catalogue_tables.h) and the edition's kinds.
namespace slipmodel {

// Builds the catalogue; the first enabled kind in 0..10, 11 when none, -1 on a run-time error.
qint32 Fnc_InitDenpyouKind();
bool Fnc_SetUseDenpyouKind();
// Fills the blank-form bitmap path of the type from PicFile.ini in the program folder (`picFile`: the file as read
// once for every type, so that a file that cannot be read is said once).
bool Fnc_SetDenpyouImageFile(qint32 PrintDenpyou, const platform::ini::ProfileSnapshot& picFile);
// Whether `path`, a blank form's path as Fnc_SetDenpyouImageFile sets it, lies below the folder "FORM" of the program
// folder: the print image reads its forms only there, whatever PicFile.ini names (a member of a shared program
// folder's group may write that file, and name any picture of the clerk's).
bool isBlankFormPath(const QString& path);
// Detail lines printed on the form; -1 the current print form type (DispPrintDenpyou).
qint16 Fnc_GetMeisaiLineCount(qint32 PrintDenpyou);
bool Fnc_SetMeisaiGyouMax();
// Leaves both out values unchanged for a type outside 0..15.
bool Fnc_GetDefaultPaperSize(qint32 PrintDenpyou, float& Width, float& Height);
QString Fnc_GetPatternName(qint32 PrinterPattern);
qint32 Fnc_GetPatternNo(const QString& Name);
bool Fnc_SetDenpyouKindName();

// UseDenpyouKind of the kind; false outside its bounds or before the catalogue is built.
bool isDenpyouKindEnabled(qint32 DenpyouKind);

} // namespace slipmodel

#pragma once

#include "layoutfiles/layout_file.h"

#include <QString>
#include <QtGlobal>

namespace layoutfiles {

// The message shown when a data layout file is refused; `why`, when not empty, names the part refused on a line of
// its own (the item and its column, or the item and its fixed value).
QString rejectionMessage(const QString& why = QString());

// --- Reading ---

// Reads a whole data layout file into the layout of the slip kind it names. The file is checked as a whole
// first (parseLayOutFile) and must name a slip kind this edition enables; only then is it taken over: version 2
// gives the header in use, the kind's item and condition lists of both styles and the calculation options it
// carries; version 1 gives the header's first fields, default cancellation columns and the upgraded lists. Then
// the kind's cancellation-line rows follow the header. A refused file shows the rejection message (not in batch
// mode) and changes nothing.
bool Fnc_ReadDataLayOutFile(QString& FileName);
// The same without any message, reporting why a file was refused (None after a read).
bool readDataLayOutFileQuietly(const QString& FileName, LayOutFault& Fault);

// Fnc_ReadDataLayOutFile, then the window steps: the window turns to the file's slip kind (a new slip, the read
// setting stays selected), the header keeps the file's print form type, a department-store file sets the
// sub-type box, the print form type of the window becomes the file's and the calculation map follows the
// automatic-calculation flags of the layouts.
bool Fnc_ReadAllDataLayOutFile(QString& StrPara_FileName);

// The print form type of a data layout file as a read would take it (the whole check, nothing taken over); -1 for a
// file the read refuses.
qint32 layOutFilePrintDenpyou(const QString& FileName);

// Re-reads the header only (a new slip while a read setting is selected): a version-2 file that passes the whole
// check and names an enabled kind replaces the header in use and the layout's print form type, and turns the
// window to its kind; item lists, conditions, cancellation rows and options stay. No message in any case.
bool Fnc_SetLayOutFileToDenpyouKind(QString& StrPara_FileName);

// The print form type of the main window's slip kind: kinds 1..8 give 7..14, kind 0 the type of its
// department-store sub-type box (1..6, 7 for type 15, anything else 0). Raises error 9 for a window without a kind.
qint32 windowPrintDenpyou();
// Turns the main window to the slip kind of a print form type (nothing when its kind list does not offer it).
void selectWindowKindOf(qint32 PrintDenpyou);

// --- Writing ---

// Writes the layout of the window's current slip kind as a version-2 file. The file is replaced whole: written
// beside it and renamed over it, so a failed or interrupted write leaves the previous file as it was. False
// without a message on any failure.
bool Fnc_SaveAllDataLayOutFile(QString& StrPara_FileName);
// The writer without the window: the layout of kind `DenpyouKind` with print form type `PrintDenpyou`.
bool saveLayOutFile(const QString& FileName, qint32 DenpyouKind, qint32 PrintDenpyou);
// The file that writer stores. The header in use takes version 2, the signature, the print form type, the kind's
// calculation options and its cancellation-line rows first, as writing sets them. Raises error 9 for lists the
// reader would refuse.
QByteArray layOutFileOf(qint32 DenpyouKind, qint32 PrintDenpyou);
// Writes the layout to "LayOut.VKT" of a folder (empty: DATA of the program folder). True when the file was written.
bool Fnc_SaveDataLayOut(const QString& StrPara_Folder);

// --- The layout between runs ---

// Start-up, before any layout file is read: the standard layouts of every kind and style, the default
// cancellation-line tables, and a fresh header with CancelLineStyle 1 and ZeroPrintMode 1.
bool setStartUpLayOuts();
// DefData.Lay of the program folder.
QString defDataLayPath();
// Interactive start-up: reads DefData.Lay when it exists. From here on the end of the program writes it back.
bool readDefDataLay();
// The batch run's "/F:" layout: read without any message. A file that cannot be read writes one line to
// standard error and gives False, and DefData.Lay stays as it is at the end of the run; a file that was read
// is written to DefData.Lay at the end, as in an interactive run.
bool readBatchLayOutFile(const QString& FileName);
// End of the program: writes the layout of the current slip kind to DefData.Lay, once the start-up has looked
// for the layout of the last run (readDefDataLay) or a layout file has been read (the batch run's included).
// Before that the layout in memory is only the standard one, and DefData.Lay of the last run is kept.
bool saveDefDataLay();
// The data layout editor registered a change: the layout in memory is the user's, and the end of the program
// keeps it in DefData.Lay.
void layOutEdited();

} // namespace layoutfiles

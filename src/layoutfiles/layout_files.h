#pragma once

#include "layoutfiles/layout_file.h"
#include "platform/fs/named_by_others.h"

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

// Fnc_ReadDataLayOutFile, then the window steps: the window turns to the file's print form type (turnWindowTo: its
// slip kind, a new slip with the read setting still selected, and a department-store file's sub-type; the print form
// type of the window and layout is the file's) and the calculation map follows the automatic-calculation flags of
// the layouts.
bool Fnc_ReadAllDataLayOutFile(QString& StrPara_FileName);

// The print form type of a data layout file as a read would take it (the whole check, nothing taken over); -1 for a
// file the read refuses.
qint32 layOutFilePrintDenpyou(const QString& FileName);

// Re-reads the header only (a new slip while a read setting is selected): a version-2 file that passes the whole
// check and names an enabled kind replaces the header in use, and the window turns to its print form type
// (turnWindowTo); item lists, conditions, cancellation rows and options stay. No message in any case.
bool Fnc_SetLayOutFileToDenpyouKind(QString& StrPara_FileName);

// --- A layout that a file others may change names (a read setting's) ---

// A data layout file as one open read it: its bytes, or why that read failed in the words of the layout's messages
// (`fault` Unreadable with `why`, or Damaged for a file too long), or the place that one of those it was read for may
// not pass or read (`mayNotRead`: nothing of the file was read then).
struct LayOutFileRead {
    QString fileName;
    QByteArray bytes;
    LayOutFault fault = LayOutFault::None;
    QString why;
    QString mayNotRead;
};
// Reads the layout file once for `readers`, those who may change the file that names it (platform/io/atomic_file.h:
// readNamedFileWhole): every folder on its way and the file itself judged on what was opened, and the bytes read from
// that descriptor. Nothing is checked or taken over yet.
LayOutFileRead readLayOutFileFor(const QString& fileName, const platform::fs::Changers& readers);
// Fnc_ReadAllDataLayOutFile of a layout that was read already: the same checks, messages and window steps, no second
// open of its name. False, with nothing said, for a read whose place the readers may not pass (`mayNotRead`).
bool readAllDataLayOut(const LayOutFileRead& read);
// Fnc_SetLayOutFileToDenpyouKind of a layout that was read already.
bool setLayOutHeaderFrom(const LayOutFileRead& read);

// --- Writing ---

// Writes the layout of the window's current slip kind, with the window's print form type (windowPrintDenpyou), as a
// version-2 file. The file is replaced whole: written
// beside it and renamed over it, so a failed or interrupted write leaves the previous file as it was. False
// without a message on any failure.
bool Fnc_SaveAllDataLayOutFile(QString& StrPara_FileName);
// The writer without the window: the layout of kind `DenpyouKind` with print form type `PrintDenpyou`.
bool saveLayOutFile(const QString& FileName, qint32 DenpyouKind, qint32 PrintDenpyou);
// The file that writer stores, its header with the print form type. The header in use takes version 2, the
// signature, the kind's calculation options and its cancellation-line rows first, as writing sets them. Raises error 9
// for lists the reader would refuse.
QByteArray layOutFileOf(qint32 DenpyouKind, qint32 PrintDenpyou);
// Writes the layout to "LayOut.VKT" of a folder (empty: DATA of the program folder). False when the name cannot be
// built or the file was not written.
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

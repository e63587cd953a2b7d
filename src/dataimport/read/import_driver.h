#pragma once

#include "dataimport/read/write_result.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace slipwindow {
class Form1;
}

// The data read: a list of data files read through the current data layout into the read-slip buffer. Each file
// is read twice, once to count its slips (the buffer grows once per file) and once to build every slip on the
// main window through its entry boxes, so imported values are formatted and calculated exactly as keyed ones,
// and to store it; with printing on, each slip is printed as soon as it is complete.
namespace dataimport {

// Reads the files at positions 0 .. LngPara_FileCount - 1 of StrPara_FileName, in that order. True when the read
// ran to its end (also when it found nothing), False when a run-time failure ended it; ReadSlipCount then counts
// the slips actually stored. A file without records (empty, blank lines, lines skipped) is passed over. A file
// that cannot be opened or read, that is not Shift-JIS (a UTF-8 byte-order mark, bytes that are no Shift-JIS
// text), that holds a line longer than any layout reads, or whose records make no slip, is refused before any of
// its slips is built, with a message (exclamation icon) naming it; the other files are read all the same. A slip
// with a CSV line whose quote is never closed is neither stored nor printed, the file's other slips are; a file
// written by another program while it is read (its length or modification time changed since its count) is
// refused from the slip at which that shows on. A slip that does not print is named with the reason: a value its box
// would not keep, a record not as its layout says, its slip number in more than one place of the file, a footer's
// total that its lines do not add up to, a second footer or one the layout does not read, lines of two slip numbers
// under one key, no detail line (the batch run). Records of no mark of the layout, the layout's own title line and
// values read otherwise than the data gives them are said, and the slips print. Each of these messages names the
// file and the line or slip. The stop button, or a stop signal of the batch run, ends the read after the slip being
// built. While a read runs a second call does nothing and gives False. A run-time failure goes on to the caller (the
// window, or the batch run's top), which says it.
bool Fnc_ReadDataAndBuffSet(slipwindow::Form1& form, QStringList& StrPara_FileName, qint32 LngPara_FileCount,
                            bool BlnPara_Print);

// How the end of a stopped read names a slip it did not reach, as messages about a slip name it.
QString slipPlace(const QString& path, qint32 slip);

// The CSV field that holds the slip number in a style-0 CSV file (the slip key): the fields taken before the
// slip-number item of the layout's slip kind (print form type of the layout in use).
qint32 Fnc_GetDenpyouNoBuffStateNo();

// A progress text centred in the window's progress box.
bool Fnc_PicBoxPrint(slipwindow::Form1& form, const QString& StrPara_String);

// The print form type of the slip being built: the layout header's and the window's; for the department-store
// types the sub-type digit goes into header-1 box 24 with its leave-field processing.
bool Fnc_SetDenpyouKindReadData(slipwindow::Form1& form, qint32 LngPara_PrintDenpyou);

// The layout's blank-line texts into detail line LngPara_LineNo, the first free line, when the printed form
// leaves that line free; a text wider than its box is cut as free text read is, and noted with the result.
WriteResult Fnc_SetMeisaiSpaceLineData(slipwindow::Form1& form, qint32 LngPara_LineNo);

// True while a read runs.
bool isReadRunning();

// Registers the driver as the main window's data read (the read commands and the batch run call it there).
void registerDataRead();

} // namespace dataimport

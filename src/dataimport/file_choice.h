#pragma once

#include <QStringList>
#include <QtGlobal>

namespace slipwindow {
class Form1;
}

// The choice of the data files to read, as the read setting selected in the main window asks: one file or
// several in the open dialog, or the automatic search by the setting's file-name rule, confirmed in the
// found-file list.
namespace dataimport {

// The read commands: 0 read and print ("読込印刷(&E)"), 1 read ("データ読込(&R)").
enum ReadCommandKind : qint16 { ReadCommandPrint = 0, ReadCommandRead = 1 };

// What became of the files the automatic search found: no list shown (another read mode, or none found), the list
// taken, or declined; or the read setting refused (said), which the window no longer uses.
enum class FoundFiles { NotListed, Taken, Declined, SettingRefused };

// The data files for read command IntPara_Kind, by the entry selected in the window's Cmb_SetFile (none counts as
// entry 0). The system's own setting opens the one-file dialog on state().LastDataFileName[IntPara_Kind], which
// the read command sets to the first file it has read. StrPara_FileName gets the full paths from element 0 on, as
// chosen (element 0 empty: nothing chosen). BlnPara_Exit is raised when the user ended the choice so that the command
// stops without a further message: the system setting's dialog cancelled, or the manual choice declined after an empty
// search. `found` says what became of the automatic search's list: taken, the files were found by listing their folder,
// where a link at a file's name is not read. False when a failure stopped it; then StrPara_FileName is left as it was.
bool Fnc_ReadFileSearch(slipwindow::Form1& form, qint16 IntPara_Kind, QStringList& StrPara_FileName, bool& BlnPara_Exit,
                        FoundFiles& found);

// The open dialog of the window (CommonDialog1) on "全てのファイル(*.*)|*.*", starting on element 0 of
// StrPara_FileName; with BlnPara_AnyFile several files of one folder may be chosen (a folder as the initial name
// opens inside it). Afterwards the chosen full paths stand from element 0 on; a cancel leaves element 0 empty.
// True when element 0 is not empty.
bool Fnc_GetDataFileName(slipwindow::Form1& form, QStringList& StrPara_FileName, bool BlnPara_AnyFile);

} // namespace dataimport

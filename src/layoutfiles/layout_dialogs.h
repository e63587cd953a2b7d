#pragma once

#include <QString>

namespace layoutfiles {

// The filter of both data layout file dialogs: layout files (*.DLF) and all files.
QString dataLayoutFileFilter();

// The open and save dialogs of data layout files, starting on StrPara_FileName. True with the chosen name in
// StrPara_FileName; a cancel (or any failure) gives False and an empty name. The save dialog asks before a file
// that is there is replaced (the file dialog's own question); いいえ leaves the dialog open.
bool Fnc_GetDataLayoutFileName(QString& StrPara_FileName);
bool Fnc_GetSaveDataLayoutFileName(QString& StrPara_FileName);

// Where the save dialog starts after the file last opened or saved through the menus (empty: none): on that file where
// this user may make files in its folder; else on a file of that name in the program folder (an installed sample's
// folder is the install's, and a save there could only fail); without a last file, in the program folder.
QString saveDataLayOutStart(const QString& lastFile);

// The menu commands "データレイアウトファイル読込(&A)..." and "データレイアウトファイル書込(&B)...": the open dialog
// starts on the file last opened or saved through them, the save dialog where saveDataLayOutStart() says; a chosen
// file is read or written and remembered, whether or not that worked. A write that fails (its data or its folder not
// synced included) is said as every failed save is: the file and the cause. False when the dialog was cancelled or the
// read or write failed. `chosen`, when given, receives the file chosen to read (empty after a cancel).
bool menuReadDataLayOut(QString* chosen = nullptr);
bool menuSaveDataLayOut();

} // namespace layoutfiles

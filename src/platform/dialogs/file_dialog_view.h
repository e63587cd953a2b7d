#pragma once

class QFileDialog;

namespace platform::dialogs {

// Qt's file dialog as the program shows it (open, save and the folder browser).

// The sizes and dates of the detail view in the program's locale: Qt writes them in the system's, English where
// none is set. The views get a new model: called before the dialog's folder and file are chosen.
void useProgramLocale(QFileDialog& fd);

// A size that fits Japanese file names, the name column taking the room the others leave, and a side bar that
// shows its places' names whole. Called once the folder is chosen, before the dialog is shown.
void fitFileDialog(QFileDialog& fd);

} // namespace platform::dialogs

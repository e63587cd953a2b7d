#include "layoutfiles/layout_dialogs.h"

#include "common/file_ops.h"
#include "layoutfiles/layout_files.h"
#include "layoutfiles/layout_texts.h"
#include "layoutfiles/layoutfiles_state.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "platform/ui/application.h"

#include <exception>
#include <unistd.h>

namespace dlg = platform::dialogs;

namespace layoutfiles {

namespace {

const QString LayOutFileExtension = QStringLiteral("DLF");

// Without a title the dialogs carry the system's own titles. A layout saved under a name typed without an
// extension gets ".DLF", or the open dialog's filter would hide it. The save asks before it replaces a file: a
// batch file or a read setting may name it, and the night would read the new layout unasked.
bool chooseFile(QString& fileName, bool save) {
    try {
        dlg::CommonDialog dialog;
        dialog.Filter = dataLayoutFileFilter();
        dialog.Flags = save ? dlg::cdlOFNHideReadOnly | dlg::cdlOFNOverwritePrompt : dlg::cdlOFNHideReadOnly;
        dialog.FileName = fileName;
        dialog.CancelError = true;
        if (save) {
            dialog.DefaultExt = LayOutFileExtension;
            dialog.ShowSave();
        } else {
            dialog.ShowOpen();
        }
        fileName = dialog.FileName;
        platform::ui::Application::instance().doEvents();
        return !fileName.isEmpty();
    } catch (const std::exception&) {
        fileName.clear();
        return false;
    }
}

// Files may be made in the folder by this user (the superuser included).
bool mayWriteIn(const QString& folder) {
    return !folder.isEmpty() && ::access(platform::fs::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace

QString saveDataLayOutStart(const QString& lastFile) {
    const QString program = platform::fs::programFolder();
    if (lastFile.isEmpty())
        return program;
    const QString name = platform::fs::fileName(lastFile);
    if (mayWriteIn(name.isEmpty() ? lastFile : platform::fs::parentFolder(lastFile)))
        return lastFile;
    return name.isEmpty() ? program : platform::fs::joinPath(program, name);
}

QString dataLayoutFileFilter() {
    return texts::layOutFileFilter(LayOutFileExtension);
}

bool Fnc_GetDataLayoutFileName(QString& StrPara_FileName) {
    return chooseFile(StrPara_FileName, false);
}

bool Fnc_GetSaveDataLayoutFileName(QString& StrPara_FileName) {
    return chooseFile(StrPara_FileName, true);
}

bool menuReadDataLayOut(QString* chosen) {
    QString fileName = state().LastMenuFileName;
    if (!Fnc_GetDataLayoutFileName(fileName))
        return false;
    if (chosen)
        *chosen = fileName;
    const bool read = Fnc_ReadAllDataLayOutFile(fileName);
    state().LastMenuFileName = fileName;
    return read;
}

bool menuSaveDataLayOut() {
    QString fileName = saveDataLayOutStart(state().LastMenuFileName);
    if (!Fnc_GetSaveDataLayoutFileName(fileName))
        return false;
    platform::fs::clearSystemFault();
    const bool saved = Fnc_SaveAllDataLayOutFile(fileName);
    // A batch file or a read setting names this file: a clerk who is not told would run the night on the old one.
    if (!saved)
        dlg::MsgBox(common::saveFailedText(fileName), dlg::vbOKOnly | dlg::vbCritical);
    state().LastMenuFileName = fileName;
    return saved;
}

} // namespace layoutfiles

/*
 * Runs the folder browser either from a queue of test answers or as Qt's non-native file dialog
 * set to show folders only, and records every call in shared state for tests. browseForFolder
 * works out the folder to open at and takes a queued answer first. It shows the dialog only when
 * dialogs can be shown, and otherwise counts the call as cancelled. A queued answer is either a
 * path or nullopt for a cancel.
 */
#include "platform/dialogs/folder_browser.h"

#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/dialog_state.h"
#include "platform/dialogs/file_dialog_view.h"
#include "platform/fs/paths.h"

#include <QFileDialog>
#include <QFileInfo>
#include <deque>
#include <optional>

namespace platform::dialogs {

namespace {

struct FolderBrowserState {
    std::deque<std::optional<QString>> answers; // nullopt: cancel
    QList<FolderBrowserRecord> shown;
};

FolderBrowserState& state() {
    static FolderBrowserState value;
    return value;
}

std::optional<QString> showOnScreen(const QString& title, const QString& preselected, QWidget* owner) {
    QFileDialog fd(dialogParent(owner), title);
    // Qt's own widgets are needed here, because the proxy model and the findChild lookups in
    // file_dialog_view act only on them.
    fd.setOption(QFileDialog::DontUseNativeDialog, true);
    fd.setFileMode(QFileDialog::Directory);
    fd.setOption(QFileDialog::ShowDirsOnly, true);
    useProgramLocale(fd);
    if (!preselected.isEmpty())
        fd.setDirectory(preselected);
    fitFileDialog(fd);
    if (fd.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = fd.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return fs::fullPath(chosen.first());
}

} // namespace

bool browseForFolder(const QString& title, const QString& startFolder, QString& chosen, QWidget* owner) {
    FolderBrowserState& s = state();
    FolderBrowserRecord record;
    record.title = title;
    record.startFolder = startFolder;
    const QString start = startFolder.trimmed();
    // A blank or non-existing start folder leaves preselected empty, and the dialog then opens at
    // its default place.
    if (!start.isEmpty() && QFileInfo(start).isDir())
        record.preselected = fs::fullPath(start);

    std::optional<QString> result;
    if (!s.answers.empty()) {
        // A queued path is taken as given, without fullPath and without any check that it exists.
        result = s.answers.front();
        s.answers.pop_front();
    } else if (canShowDialogs()) {
        record.onScreen = true;
        result = showOnScreen(title, record.preselected, owner);
    }
    record.cancelled = !result.has_value();
    if (result)
        record.result = *result;
    state().shown.append(record);
    if (!result)
        return false;
    chosen = *result;
    return true;
}

void queueFolderAnswer(const QString& folder) {
    state().answers.push_back(folder);
}

void queueFolderCancel() {
    state().answers.push_back(std::nullopt);
}

int queuedFolderAnswers() {
    return static_cast<int>(state().answers.size());
}

QList<FolderBrowserRecord> shownFolderBrowsers() {
    return state().shown;
}

void clearShownFolderBrowsers() {
    state().shown.clear();
}

namespace detail {

void resetFolderBrowsers() {
    // Drops the queued answers and the records alike.
    state() = FolderBrowserState();
}

} // namespace detail

} // namespace platform::dialogs

#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace platform::dialogs {

// The folder browser: shows only folders, titled `title`, opened with `startFolder` selected when that is an
// existing folder (otherwise at its default place). True with the chosen folder's absolute path (no trailing
// separator except for "/") in `chosen`; false on cancel, leaving `chosen` untouched. Without a display and
// without a queued answer it counts as cancelled.
bool browseForFolder(const QString& title, const QString& startFolder, QString& chosen, QWidget* owner = nullptr);

// Test seams.
struct FolderBrowserRecord {
    QString title;
    QString startFolder; // as passed
    QString preselected; // the folder the browser opened at; empty when none
    QString result;      // the chosen folder; empty when cancelled
    bool cancelled = false;
    bool onScreen = false;
};
void queueFolderAnswer(const QString& folder); // taken as chosen, whether it exists or not
void queueFolderCancel();
int queuedFolderAnswers();
QList<FolderBrowserRecord> shownFolderBrowsers();
void clearShownFolderBrowsers();

} // namespace platform::dialogs

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform::instance {

// Qt's own fallback runtime folder. Where the session names no runtime folder of the user's (a run from cron, after
// su), the application object looks for a file in "<temporary folder>/runtime-<user>" as it starts, making the folder
// where it is missing, and says so in a line; the program keeps nothing there. A sweep made before the application
// object makes that folder itself where it is missing, as Qt would (0700), with a mark of its own in it, and keeps
// Qt's line about it back. The folder goes again when the sweep ends (or when a window ends by a stop signal), if it
// holds nothing but the mark: another program of the user's that keeps something there keeps its folder. A run that
// was killed leaves the folder with its mark; the next sweep finds the mark and takes the folder as its own. A folder
// without the mark was there before, and stays.
class QtRuntimeFolderSweep {
public:
    QtRuntimeFolderSweep();
    ~QtRuntimeFolderSweep();

    QtRuntimeFolderSweep(const QtRuntimeFolderSweep&) = delete;
    QtRuntimeFolderSweep& operator=(const QtRuntimeFolderSweep&) = delete;

    // The folder that Qt makes when the session names none of the user's, as bytes; empty when it uses the session's.
    static QByteArray fallbackFolder();

private:
    QByteArray folder_; // empty: nothing to sweep (the folder was there before, or Qt does not fall back)
};

// Removes the folder that the live sweep would, where it holds nothing but its mark; safe in a signal handler.
void sweepQtRuntimeFolderFromSignalHandler();

// Qt's lines about the runtime folder it takes (none named, or the session's not the user's own 0700 folder, so that it
// takes the one of the temporary folder): in English, and about a folder the program keeps nothing in (the program's
// own socket folder is its own to check and say). No run writes them.
bool isQtRuntimeFolderLine(QtMsgType type, const QString& message);

} // namespace platform::instance

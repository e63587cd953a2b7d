#pragma once

#include <QByteArray>

namespace platform::instance {

// Qt's own fallback runtime folder. Where the session names no runtime folder of the user's (a run from cron, after
// su), the application object makes "<temporary folder>/runtime-<user>" as it starts, only to look for a file in it;
// the program keeps nothing there. A sweep made before the application object notes whether that folder was there;
// the one made during the run goes again when the sweep ends (or when a window ends by a stop signal), if it is still
// empty: another program of the user's that keeps something there keeps its folder.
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

// Removes the folder that the live sweep would, where it is empty; safe in a signal handler.
void sweepQtRuntimeFolderFromSignalHandler();

} // namespace platform::instance

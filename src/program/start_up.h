#pragma once

#include "program/command_line.h"
#include "program/first_run.h"

#include <QString>
#include <functional>

namespace slipwindow {
class Form1;
}

// The start of the program: the steps that prepare every table and file the program needs, the same for the window
// and for the batch run up to the command line's usage. A step that ends the program has said why; the start gives
// the exit status, and whoever started it ends the run with it (the window by its unload, the batch run by its end).
namespace program {

// What a batch run that ended for the window open on its program folder sends the window, in this order: the layout
// file, the data file or folder, the printer pattern, and who ran it (StoppedByNight or StoppedByBatchFile). A copy
// from before the last value sends the first three: a batch file's run.
enum StoppedRunValue { StoppedLayOut, StoppedData, StoppedPattern, StoppedRunner, StoppedRunValues };
inline constexpr char StoppedByNight[] = "night";
inline constexpr char StoppedByBatchFile[] = "batch-file";

class StartUp {
public:
    enum class Run { Window, Batch };
    StartUp(slipwindow::Form1& form, const CommandLineValues& commandLine, const QString& programPath, Run run);

    // A later copy of the program asked this one for its window: `answer` hears it (the window comes to the front and
    // says which runs without a window ended for it; a run without a window has no window to bring up).
    void answerLaterCopiesBy(std::function<void()> answer) { answerLaterCopy_ = std::move(answer); }

    // Every step in its order: -1 when the program goes on, else the exit status it ends with.
    int run();

    // Shows the usage when the command line asks for it; the usage ends the program. False after a run-time error.
    bool Fnc_GetCommand();

    // The common settings file holds the settings the start showed: false after a save of a file that was not there
    // yet that failed (said), which the batch run counts as something it could not do.
    bool displaySettingsSaved() const { return displaySaved_; }

private:
    bool batch() const { return run_ == Run::Batch; }
    // A step that ends the program: its status, and nothing of this run is stored at its end.
    bool end(int status);
    // The markers, the title, the program folder's checks and its lock.
    bool takeProgramFolder();
    bool takeSingleCopyGuard();
    // A restore cut short while it put its files in place ends the start, said.
    bool noRestoreCutShort();
    // The program files, the standard layouts, the data set and its definitions.
    bool prepareDataSet();
    // The window's control tables, colours, settings, kinds and input states.
    bool buildWindowTables();
    void applyDisplaySettings();
    bool storeMissingCommonSetting();
    bool openDataSet();
    // The printer-pattern selector, the move menu and the function keys.
    void fillSelectors();
    // A run without a window that could not read its data set whole ends here (false), having said each file.
    bool dataSetReadWhole();

    slipwindow::Form1& form_;
    const CommandLineValues& commandLine_;
    const QString programPath_;
    const Run run_;
    std::function<void()> answerLaterCopy_;
    // Held from the data set's preparation for as long as the start lives (the batch run's whole run): the start and
    // the run read and open their files in these very folders.
    DataSetFolders dataSetFolders_;
    int status_ = -1;
    bool displaySaved_ = true;
};

} // namespace program

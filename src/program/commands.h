#pragma once

#include "dataimport/dataimport_state.h"
#include "program/command_line.h"
#include "slipwindow/form1.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace layoutfiles {
struct LayOutFileRead;
}

// The program above the slip window: the window's commands, menus, selectors and page box, its start and end
// (the first run, the command line and the batch run). A Commands object holds the window, wires the handlers
// of its top bar and menus and is owned by it; the window itself knows nothing of what the commands reach
// (the import, the layout editor, the lookups, the print image and printing).
namespace dataimport {
struct ReadOutcome;
class WindowReport;
} // namespace dataimport

namespace program {

namespace ui = platform::ui;

class WindowBeforeRead;

class Commands final : public slipwindow::WindowCommands {
public:
    explicit Commands(slipwindow::Form1& form);
    ~Commands() override;
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    slipwindow::Form1& form() { return form_; }

    // ---- Start-up and shutdown ----
    // How the program run uses the window: as the window, whose load is the start and whose unload the end, or not at
    // all (tests building it step by step, and the batch run, which builds the boxes it fills and has a start and an
    // end of its own: the window's load and unload run no start-up and no shutdown).
    enum class Run { None, Window };
    // The program run begins: how it uses the window, the command line as the program's start read it, and the
    // executable as started.
    void beginRun(Run how, const CommandLineValues& commandLine, const QString& programPath);
    // The exit status of the window's run once it has ended; -1 while it runs.
    int endedStatus() const { return run_.how == Run::None ? run_.exitStatus : -1; }
    void Form_Load();
    void Form_KeyDown(int& KeyCode, int& Shift);
    void Form_Unload(int& Cancel);

    // ---- The new slip ----
    // The slip-kind switch of the window runs it too when the kind changes.
    bool Fnc_InputNew() override;

    // ---- Commands and menus ----
    void Command3_Click(int Index);
    void Command3_GotFocus(int Index);
    void Cmd_Image_Click();
    void Cmd_Image_GotFocus();
    void Cmd_Stop_Click();
    void Cmd_CustomerHelp_Click(int Index);
    void Cmd_DenpyouKindHelp_Click(int Index);
    void Cmd_ShyouhinHelp_Click(int Kind, int Index);
    void MENU_DATALREAD_Click();
    void MENU_DATALSAVE_Click();
    void MENU_BAT_Click();
    void MENU_MOVE_FILE_Click();
    void MENU_SetTorihikisaki_Click();
    void MENU_PrintInfo_Click(int Index);
    void MENU2_LayoutSet_Click();
    void MENU2_PrintSet_Click();
    void MENU_HELP1_Click();
    void MENU_HELP2_Click();

    // ---- The read-setting and printer-pattern selectors (the slip-kind selector is the window's) ----
    void Cmb_PrnSet_Click();
    void Cmb_SetFile_Click();
    void Cmb_SetFile_GotFocus();

    // ---- Page box and read-slip navigation ----
    void Text1_Change();
    void Text1_GotFocus();
    void Text1_KeyDown(int& KeyCode, int& Shift);
    void Text1_KeyPress(int& KeyAscii);
    void Text1_LostFocus();
    void UpDown1_Change();
    void UpDown1_GotFocus();

private:
    // The program run as it began, and its exit status once the window's run is to end (-1 until then).
    struct RunState {
        Run how = Run::None;
        QString programPath;
        CommandLineValues commandLine;
        int exitStatus = -1;
    } run_;
    void wireHandlers();
    // Whether the page box takes a key typed into it (KeyAscii becomes the key it is read as: a full-width digit the
    // digit); a paste into it, taken as the one page number it holds or refused whole, saying why.
    bool pageBoxTakes(int& KeyAscii);
    void pastePageBox();
    // A command button clicked whose click could not take the focus from the slip's box: the box's leaving refused the
    // value keyed into it and said so (FieldEngine::keyedValueHeld).
    bool clickKeptInBox_ = false;
    // The read commands and the range print.
    void readCommand(bool print);
    struct ChosenReadFiles {
        QStringList files;
        bool listed = false; // the files the automatic search found, taken by the clerk
    };
    std::optional<ChosenReadFiles> chooseReadFiles(bool print);
    void noteFirstReadFile(bool print, const QString& first);
    bool sayNoReadFileThere(const QStringList& files, bool print, WindowBeforeRead& before);
    dataimport::ReadOutcome readIntoWindow(const QStringList& files, bool listed, bool print,
                                           dataimport::WindowReport& report);
    void showReadSlips(const dataimport::ReadOutcome& read, bool print, dataimport::WindowReport& report);
    // The window's start (start_up.h), then its own: the read settings, the start kind and the layout of the last run.
    void interactiveStart();
    // A start-up step ended the program: the window is unloaded with the step's status.
    void endStart(int status);
    // The window's start says which files of the data set it could not read.
    void sayUnreadDataSet();
    // A later copy asked for the window; the runs without a window that ended for it are said in a box, one box at a
    // time.
    void answerLaterCopy();
    void sayStoppedRuns();
    QList<QStringList> stoppedRuns_;
    bool sayingStoppedRuns_ = false;
    void rangePrint();
    // What a completed move of the read files clears from the window, in words for its question ("" for nothing).
    QString whatTheMoveClears();
    // 閉じる and the close key: the program ends, asked first over the user's work.
    void closeWindow();
    // The slip on the window into DispSlipBuffer (print image, print positions).
    bool setDispSlipFromWindow();
    bool userPagesDuringLoop() const;
    // The spinner's page into the page box.
    void showSpinnerPage();
    // A text of the program's into the page box, turning no page.
    void writePageBox(const QString& text);
    // Marks page box and spinner writes made by the program while it lives.
    class PageWrite {
    public:
        explicit PageWrite(Commands& commands);
        ~PageWrite();
        PageWrite(const PageWrite&) = delete;
        PageWrite& operator=(const PageWrite&) = delete;

    private:
        Commands& commands_;
    };

    slipwindow::Form1& form_;
    int pageWritesByProgram_ = 0;
    // The read setting the window works with: its index in Cmb_SetFile and what it held when it was applied (none
    // for the system's own setting).
    int appliedSetFileIndex_ = 0;
    std::optional<dataimport::SetFileEntry> appliedSetting_;
    // Raised while the read-setting list is filled again after its dialog, and while the selector is put back.
    bool refillingSetFiles_ = false;
    bool keepingSetFile_ = false;
    void keepAppliedSetting();
    // The setting the window works with refused (said): the window goes back to the system's own setting, keeping the
    // layout in force, which that setting's earlier use read.
    void leaveRefusedSetting();
    // Applies setting `index` with the layout its one read gave (`layOut`), then starts the new slip on that layout.
    void applyTakenSetting(int index, const layoutfiles::LayOutFileRead* layOut);
    // A new slip with a read setting selected takes its layout's header: the layout read while the setting is applied,
    // else one read of it now; a setting refused by then is left.
    void takeSettingHeader(const dataimport::SetFileEntry& setting);
    const layoutfiles::LayOutFileRead* applyingLayOut_ = nullptr;
    // The page box's text when it took the focus.
    QString pageBoxOnArrival_;
};

// The commands of the one main window, attached to it on first use (the window is built on first use too).
Commands& commands();

} // namespace program

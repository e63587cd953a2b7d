// The start of the program: the same steps for the window and for the batch run up to the command line; each step that
// ends the program has said why and gives the exit status.
#include "program/start_up.h"

#include "common/common_setting.h"
#include "common/file_ops.h"
#include "common/first_run.h"
#include "common/fkey_table.h"
#include "common/kanri.h"
#include "common/program_folder.h"
#include "common/read_faults.h"
#include "common/single_copy.h"
#include "common/state.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read_settings.h"
#include "layoutfiles/layout_files.h"
#include "layoutfiles/layoutfiles_state.h"
#include "platform/dialogs/dialog_host.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/paths.h"
#include "platform/fs/restore_folders.h"
#include "platform/fs/system_fault.h"
#include "platform/io/read_fault.h"
#include "platform/text/escape.h"
#include "printing/print_positions.h"
#include "printing/printer_setting.h"
#include "printing/printing_state.h"
#include "program/command_line.h"
#include "program/commands.h"
#include "program/first_run.h"
#include "program/program.h"
#include "program/program_texts.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/field_maps.h"
#include "slipmodel/item_files.h"
#include "slipmodel/item_positions.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_lists.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/form1.h"
#include "slipwindow/sfrm_about.h"

#include <QTimer>
#include <exception>
#include <unistd.h>
#include <utility>

namespace program {

using namespace Qt::Literals::StringLiterals;
namespace dlg = platform::dialogs;

namespace {

// The files the program carries (blank forms, help page, the editor's sample files, Version.INI), written where the
// program folder lacks them. The message of a file that could not be written, or the empty text.
QString writeProgramFiles() {
    platform::fs::SystemFault failed;
    if (common::writeMissingProgramFiles(platform::fs::programFolder(), failed))
        return QString();
    return texts::programFilesNotWritten(platform::fs::faultPlace(failed));
}

} // namespace

StartUp::StartUp(slipwindow::Form1& form, const CommandLineValues& commandLine, const QString& programPath, Run run)
    : form_(form)
    , commandLine_(commandLine)
    , programPath_(programPath)
    , run_(run) {}

int StartUp::run() {
    if (!takeProgramFolder() || !prepareDataSet() || !buildWindowTables() || !openDataSet())
        return status_;
    fillSelectors();
    Fnc_GetCommand();
    return status_; // the usage message ends the program
}

bool StartUp::end(int status) {
    status_ = status;
    // Nothing of this run is stored at its end: neither its start kind nor its layout (keepRunLayOut).
    layoutfiles::state().DefDataLaySaveArmed = false;
    return false;
}

bool StartUp::takeProgramFolder() {
    common::clearDataSetReadFaults();
    common::clearUnreadProgramFiles();
    slipmodel::state().OldHeaderInfoFlag = 0;
    printing::state().PrintStateUpgraded = false;

    const QString title = common::programTitle(platform::fs::programFolder());
    form_.setCaption(title);
    dlg::setApplicationTitle(title);
    const ui::Picture icon = ui::Picture::fromImage(slipwindow::programIcon());
    form_.setIcon(icon);
    ui::app().setIcon(icon);

    // A scheduled command line whose program folder does not exist (a typo in QUILLORY_HOME) would get a fresh data
    // set there and print on its defaults: the batch run refuses it before anything touches the folder. The window
    // may make the folder.
    if (batch() && !platform::fs::isFolderExist(platform::fs::programFolder())) {
        // A folder that another account keeps this user out of is not seen either: its cause is said instead.
        const QString otherAccount = common::otherAccountFolderText(platform::fs::programFolder());
        dlg::writeTitledErrorLine(otherAccount.isEmpty() ? texts::programFolderNotFound(platform::fs::programFolder())
                                                         : otherAccount);
        return end(ExitFailure);
    }
    // The superuser writes nothing, its lock file included, where another user could steer it.
    if (!common::superuserMayUseProgramFolder())
        return end(ExitFailure);

    form_.FirstActivateFlag = false;
    form_.PageBoxUpdateFlag = false;
    form_.PageSpinUpdateFlag = false;

    if (!takeSingleCopyGuard() || !noRestoreCutShort())
        return false;

    // The program folder's own folders, before anything of the start-up goes through them: another user's link on
    // the way ends the start, and from the data set's files made under another umask or sharing the bits others
    // should not have are taken (none are given).
    if (!common::ownFoldersReachedWithoutForeignLinks())
        return end(ExitFailure);
    common::takeAwayOthersBitsFromDataSet();
    return true;
}

// The lock of the program folder comes before anything of the start-up touches the folder (the program files, the
// first run, the completion of interrupted writes and the sweep of their temporary files).
bool StartUp::takeSingleCopyGuard() {
    const QString exe = platform::fs::joinPath(platform::fs::programFolder(), platform::fs::fileName(programPath_));
    // A batch run that ends for the window open on the folder tells it what it was to do: the window says so. The
    // nightly script gives its run a file from a folder of its own and puts it back into the drop folder when the run
    // ends so: the window names it where the script says it goes (QUILLORY_NIGHT_DROP_FILE), which is where the clerk
    // finds it.
    QStringList stoppedRun;
    if (batch()) {
        const QString nightFile = qEnvironmentVariable("QUILLORY_NIGHT_DROP_FILE");
        stoppedRun = {commandLine_.layOutFile, nightFile.isEmpty() ? commandLine_.data : nightFile,
                      commandLine_.pattern,
                      QString::fromLatin1(nightFile.isEmpty() ? StoppedByBatchFile : StoppedByNight)};
    }
    if (!common::Fnc_ActivatePrevInstance(exe, 0, stoppedRun)) {
        common::setPrevInstanceActivationHandler(answerLaterCopy_);
        return true;
    }
    const QString problem = common::singleCopyGuardProblem();
    if (problem.isEmpty()) {
        // A run that ends at once says why, also when nobody watches it but a scheduler's log.
        dlg::writeTitledErrorLine(common::anotherCopyRunningMessage(platform::fs::programFolder()));
        // Started from a desktop, nobody reads standard error: where no window of the running copy came to the
        // front (another user's, another session's), the refusal shows in a box as well.
        if (!common::prevInstanceAsked() && dlg::canShowDialogs())
            dlg::MsgBox(common::anotherCopyRunningBoxText(platform::fs::programFolder()), dlg::vbOKOnly);
        return end(ExitAnotherCopy);
    }
    // Unchecked, this copy could be running beside another one and undo its writes.
    dlg::MsgBox(problem, dlg::vbOKOnly | dlg::vbCritical);
    return end(ExitFailure);
}

// A restore that ended while it put its files in place (platform/fs/restore_folders.h) left some files of the folder as
// its archive and others as before: nothing of the folder is read until the next restore or back-up settles it. The
// clerk's own restore works in the home (for ~/quillory), a shared folder's in the folder itself.
bool StartUp::noRestoreCutShort() {
    namespace fs = platform::fs;
    const QString folder = fs::programFolder();
    const QString home = fs::homeFolder();
    QStringList places{folder};
    if (fs::isSameFile(fs::joinPath(home, u"quillory"_s), folder))
        places << home;
    // Only a restore's record counts: a folder that anybody else gave a placing name stops nobody's start.
    const fs::Result<std::optional<fs::PlacingFolder>> found = fs::cutRestoreIn(places);
    const auto shown = [](const QString& path) { return platform::text::escapeControls(path); };
    QString said;
    if (!found)
        said = texts::restoreUnchecked(fs::faultPlace(found.fault()));
    else if (found.value() && found.value()->owner != ::geteuid())
        said = texts::restoreCutShortByOther(shown(found.value()->path), fs::accountName(found.value()->owner));
    else if (found.value())
        said = texts::restoreCutShort(shown(found.value()->path),
                                      found.value()->path.left(found.value()->path.lastIndexOf(u'/')) == folder);
    if (said.isEmpty())
        return true;
    dlg::MsgBox(said, dlg::vbOKOnly | dlg::vbCritical);
    return end(ExitFailure);
}

bool StartUp::prepareDataSet() {
    // Before the catalogue reads PicFile.ini, so that the print image of a first run finds its forms. The batch run
    // shows neither the image nor the help page. A fault is shown after the data set's step: a folder that cannot be
    // written is said once, by that step, which ends the start.
    QString programFilesFault;
    if (!batch())
        programFilesFault = writeProgramFiles();

    form_.CtrlHeightDoneFlag = false;
    form_.DispDenpyouKind = slipmodel::Fnc_InitDenpyouKind();
    form_.KeepPageBoxFlag = false;

    layoutfiles::setStartUpLayOuts();

    // A data set that could not be written, or cannot be used as it is (damaged, unreadable, another version), is
    // not used: the step has said where and why, and what would follow could only fail again with messages that
    // name neither, or write over what is left.
    const bool dataSetReady = program::Fnc_KanriWrite(&dataSetFolders_);
    if ((!dataSetReady && common::firstRunReportedWriteFailure()) || common::firstRunReportedDataPath())
        return end(ExitFailure);
    if (!programFilesFault.isEmpty())
        dlg::MsgBox(programFilesFault, dlg::vbOKOnly | dlg::vbExclamation);
    // The data folder the step has just made ready and holds: its setting is not read again for it (a member may have
    // put something else at the setting's name meanwhile, which the data set's check says).
    const QString folder = common::state().DataFolderPath;
    slipmodel::Fnc_ReadLayOutInfo(folder);
    slipmodel::Fnc_ReadCustomerInfo(folder, 0);
    slipmodel::Fnc_ReadSyouhinInfo(folder, 0);
    slipmodel::Fnc_ReadDenpyouPrintInfo(folder, 0);
    printing::Fnc_ReadPrintState(folder, 0);

    slipmodel::Fnc_SetStdCalcItemMap();
    slipmodel::Fnc_SetItemStartPos();
    return true;
}

bool StartUp::buildWindowTables() {
    form_.Fnc_SetCtrlObject(true);
    form_.Fnc_SetTabIndex();

    common::Fnc_SetDefaultColor();
    common::Fnc_ReadCommonSetting();
    printing::notePaperFormsRead();
    // The batch run prints nothing on a data set it could not read whole: before anything of it is written.
    if (!dataSetReadWhole())
        return false;

    form_.Fnc_GetDenpyouCtrlAllInfo(form_);
    applyDisplaySettings();

    slipmodel::Fnc_SetDenpyouKindName();
    slipmodel::Fnc_SetDenpyouKindCombo(form_.Cmb_DenpyouKind, false, false);

    form_.CtrlHeightDoneFlag = false;
    form_.Fnc_SetCtrlHeight();
    form_.Fnc_SetReadFileLabel();
    form_.Fnc_GetSourceSize();

    const qint32 shown = form_.DispDenpyouKind;
    for (qint32 k = 0; k <= 8; ++k) {
        if (!slipmodel::isDenpyouKindEnabled(k))
            continue;
        form_.DispDenpyouKind = k;
        form_.Fnc_SetInputOkAndAlignment(k);
    }
    form_.DispDenpyouKind = shown;
    return true;
}

// The display settings of the common settings file: screen size, flat look and the entry font, shown as they are
// stored. Nothing is written for them, but where the file is not there yet it gets the settings shown, once: a later
// write of one key (the start kind at a run's end) would otherwise make a file that lacks the others.
void StartUp::applyDisplaySettings() {
    common::CommonSetting& setting = common::state().Setting;
    const qint32 textPoint = setting.TextPoint;
    form_.StartUpDisplayQuiet = true;
    form_.MENU_DISP_SUB4_1_Click(setting.DispSize);
    form_.MENU_DISP_SUB0.setChecked(setting.FlatAppearance);
    form_.Fnc_SetTexAppearance(setting.FlatAppearance);
    setting.TextPoint = textPoint;
    form_.MENU_DISP_SUB1_2_Click(textPoint);
    form_.StartUpDisplayQuiet = false;
    displaySaved_ = storeMissingCommonSetting();
}

// A settings file that was read, or could not be (said by the read), is left as it is; so is one that someone puts at
// its name before the write: the write never replaces.
bool StartUp::storeMissingCommonSetting() {
    if (common::commonSettingUnread())
        return true;
    platform::fs::clearSystemFault();
    if (common::storeCommonSettingWhereMissing() != common::MissingSettingStore::Failed)
        return true;
    dlg::MsgBox(common::saveFailedText(common::commonSettingPath()), dlg::vbCritical);
    return false;
}

bool StartUp::openDataSet() {
    // A data set that cannot be used ends the program; the first-run step may have said why already.
    if (common::firstRunReportedDataPath() || !common::Fnc_SetDataFilePath(0) || !common::openKanriFilesAtStartUp())
        return end(ExitFailure);
    return true;
}

void StartUp::fillSelectors() {
    form_.Cmb_PrnSet.clear();
    for (qint32 p = 0; p <= slipmodel::PrinterPatternLast; ++p)
        form_.Cmb_PrnSet.addItem(slipmodel::Fnc_GetPatternName(p));
    form_.Cmb_PrnSet.setListIndex(slipmodel::state().NowPrinterPattern);

    form_.MENU_MOVE_FILE.setEnabled(false);

    common::Fnc_ReadFKeyInfo(common::state().FKeyInfo);
    form_.Fnc_SetFKeyDisp();
}

// The command line was read when the program started; here it shows the usage when it asks for it, and the usage
// ends the program.
bool StartUp::Fnc_GetCommand() {
    if (!commandLine_.usage)
        return true;
    // A pattern that does not exist would print on pattern 0's paper: the run is refused, saying why.
    const QStringList reasons = commandLine_.help ? QStringList() : refusalReasons(commandLine_);
    dlg::MsgBox((reasons + QStringList{usageMessage(platform::fs::fileName(programPath_))}).join(u"\r\n\r\n"_s),
                dlg::vbOKOnly);
    end(commandLine_.help ? ExitOk : ExitUsage);
    return true;
}

// The files of the data set that could not be read whole: a run without a window stops, one line for each, before
// anything is read or printed or written; the window goes on (its print and the dialogs of those files refuse). A file
// that a later step fails to read stops every print as well (Form1::Fnc_PrintDispDenpyou).
bool StartUp::dataSetReadWhole() {
    if (!batch())
        return true;
    // The run goes on with what the program carries; the line makes it end with status 1.
    for (const platform::io::ReadFault& fault : common::unreadProgramFiles())
        dlg::MsgBox(common::unreadProgramFileText(fault), dlg::vbOKOnly | dlg::vbExclamation);
    const QList<platform::io::ReadFault> faults = common::dataSetReadFaults();
    if (faults.isEmpty())
        return true;
    for (const platform::io::ReadFault& fault : faults)
        dlg::MsgBox(common::readFaultText(fault, u"ファイル"_s, u"バックアップから戻してください。"_s),
                    dlg::vbOKOnly | dlg::vbExclamation);
    return end(ExitFailure);
}

} // namespace program

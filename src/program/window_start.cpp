// The window's own start: the start-up's steps, then the read settings, the start kind and the layout of the last run;
// a later copy that asks for the window brings it to the front.
#include "common/common_setting.h"
#include "common/first_run.h"
#include "common/read_faults.h"
#include "common/single_copy.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read_settings.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/message_box.h"
#include "platform/io/read_fault.h"
#include "platform/text/escape.h"
#include "program/command_line.h"
#include "program/commands.h"
#include "program/program_texts.h"
#include "program/read_setting_commands.h"
#include "program/start_up.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_lists.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/form1.h"

#include <QTimer>
#include <exception>
#include <optional>
#include <utility>

namespace program {

using namespace Qt::Literals::StringLiterals;
namespace dlg = platform::dialogs;

namespace {

// The printer pattern of a stopped run as the batch-file dialog and the pattern list name it ("標準", "ﾊﾟﾀｰﾝ3"); a text
// that names no pattern as it came.
QString stoppedPatternName(const QString& patternText) {
    if (!isPrinterPatternText(patternText))
        return platform::text::escapeControls(patternText);
    return slipmodel::Fnc_GetPatternName(batchPrinterPattern(patternText));
}

} // namespace

// The window's load. A run-time error ends it at the failing step; the window shows as far as it got.
void Commands::Form_Load() {
    try {
        stoppedRuns_.clear();
        StartUp start(form_, run_.commandLine, run_.programPath, StartUp::Run::Window);
        start.answerLaterCopiesBy([this] { answerLaterCopy(); });
        if (const int ended = start.run(); ended >= 0) {
            endStart(ended);
            return;
        }
        interactiveStart();
        // Runs without a window that ended while the window was starting are said once it shows.
        if (!stoppedRuns_.isEmpty())
            QTimer::singleShot(0, [this] { sayStoppedRuns(); });
    } catch (const std::exception&) {
    }
}

void Commands::endStart(int status) {
    run_.exitStatus = status;
    form_.unload(ui::UnloadFromCode);
}

// A later copy asked for the window: it comes to the front, and says which runs without a window ended for it.
void Commands::answerLaterCopy() {
    for (QStringList& run : common::takeStoppedRuns()) {
        if (run.size() == StoppedRunner)
            run << QString::fromLatin1(StoppedByBatchFile);
        if (run.size() == StoppedRunValues)
            stoppedRuns_ << std::move(run);
    }
    if (!form_.isShown())
        return; // its start says them once it shows
    try {
        form_.setWindowState(0);
        form_.activate();
    } catch (const std::exception&) {
    }
    // Not from inside the request: the box waits for the clerk, and the request's connection goes on meanwhile.
    if (!stoppedRuns_.isEmpty())
        QTimer::singleShot(0, [this] { sayStoppedRuns(); });
}

void Commands::sayStoppedRuns() {
    // One box at a time: runs stopped while it is open are said in the next one.
    if (sayingStoppedRuns_ || !form_.isShown())
        return;
    sayingStoppedRuns_ = true;
    try {
        while (!stoppedRuns_.isEmpty()) {
            // A batch file's run is run again by hand; the night's puts its file back and prints it at its next run,
            // which a run by hand would print a second time.
            QStringList byBatchFile;
            QStringList byNight;
            for (const QStringList& run : std::exchange(stoppedRuns_, {})) {
                (run[StoppedRunner] == QLatin1String(StoppedByNight) ? byNight : byBatchFile) << texts::stoppedRun(
                    platform::text::escapeControls(run[StoppedLayOut]),
                    platform::text::escapeControls(run[StoppedData]), stoppedPatternName(run[StoppedPattern]));
            }
            QStringList said;
            if (!byBatchFile.isEmpty())
                said << texts::stoppedRuns(byBatchFile.join(u"\r\n\r\n"_s));
            if (!byNight.isEmpty())
                said << texts::stoppedNightRuns(byNight.join(u"\r\n\r\n"_s));
            dlg::MsgBox(said.join(u"\r\n\r\n"_s), dlg::vbOKOnly);
        }
    } catch (const std::exception&) {
    }
    sayingStoppedRuns_ = false;
}

void Commands::interactiveStart() {
    dataimport::Fnc_ReadSetFileList();
    const qint32 startNo = dataimport::state().StartSetFileNo;
    Fnc_SetCmbFileList(form_.Cmb_SetFile, startNo);

    slipmodel::Fnc_AdjustCalcItemMap();

    const qint32 startKind = common::Fnc_ReadStartDenpyouKind();
    if (startKind >= 0 && startKind <= 8) {
        for (int i = 0; i < form_.Cmb_DenpyouKind.listCount(); ++i) {
            if (form_.Cmb_DenpyouKind.itemData(i) == startKind) {
                slipmodel::Fnc_SetListIndexNoEvent(form_.Cmb_DenpyouKind, qint16(i));
                break;
            }
        }
    }

    layoutfiles::readDefDataLay();

    // A start number past the list (a list file edited by hand) selects nothing here either.
    if (startNo > 0 && startNo < form_.Cmb_SetFile.listCount())
        form_.Cmb_SetFile.setListIndex(startNo);

    sayUnreadDataSet();
    // The read-setting list feeds only the selector: the window goes on with the system's own setting.
    if (const std::optional<platform::io::ReadFault>& fault = dataimport::state().SetFileListFault)
        dlg::MsgBox(dataimport::setFileListFaultText(*fault), dlg::vbOKOnly | dlg::vbExclamation);
    // Said once, as the window starts: where later copies cannot reach it, a second start only says so and a stopped
    // run goes unseen here.
    const QString unreachable = common::windowUnreachableText();
    if (!unreachable.isEmpty())
        dlg::MsgBox(unreachable, dlg::vbOKOnly | dlg::vbExclamation);
}

// The window says once what it could not read, and what that stops. Files whose folder was exchanged for another while
// the start read them are said apart: nothing is known of them, and a back-up put back would replace good files.
void Commands::sayUnreadDataSet() {
    for (const platform::io::ReadFault& fault : common::unreadProgramFiles())
        dlg::MsgBox(common::unreadProgramFileText(fault), dlg::vbOKOnly | dlg::vbExclamation);
    QStringList files;
    QStringList replaced;
    for (const platform::io::ReadFault& fault : common::dataSetReadFaults()) {
        (common::folderReplaced(fault) ? replaced : files)
            << texts::unreadFile(platform::text::escapeControls(fault.path), platform::io::readFaultCause(fault));
    }
    if (!files.isEmpty())
        dlg::MsgBox(texts::dataSetUnread(files.join(u"\r\n"_s)), dlg::vbOKOnly | dlg::vbExclamation);
    if (!replaced.isEmpty())
        dlg::MsgBox(texts::dataSetFolderReplaced(replaced.join(u"\r\n"_s)), dlg::vbOKOnly | dlg::vbExclamation);
}

} // namespace program

#include "program/batch_run.h"

#include "common/first_run.h"
#include "common/single_copy.h"
#include "datafiles/read_texts.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/layout_in_force.h"
#include "dataimport/read/slip_shelf.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/name_order.h"
#include "platform/fs/system_fault.h"
#include "platform/process/run_account.h"
#include "platform/process/stop_signals.h"
#include "platform/text/escape.h"
#include "platform/vb/array.h"
#include "platform/vb/currency.h"
#include "platform/vb/runtime_error.h"
#include "program/program.h"
#include "program/program_texts.h"
#include "program/start_up.h"
#include "slipmodel/slipmodel_state.h"
#include "slipprinters/slip_printers.h"
#include "slipwindow/form1.h"

#include <cerrno>
#include <exception>
#include <utility>

namespace program {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;
namespace dlg = platform::dialogs;
namespace fs = platform::fs;
namespace process = platform::process;

bool Fnc_GetFileList(const QString& StrPara_Folder, QStringList& StrPara_FileList, qint32& LngPara_FileCount,
                     QStringList& linksLeftOut, const common::SearchProgress& progress, fs::SystemFault* fault) {
    StrPara_FileList.clear();
    LngPara_FileCount = 0;
    linksLeftOut.clear();
    try {
        // The search passes over a folder it cannot list; here that is a fault to report, not an empty folder.
        if (!fs::isListableFolder(StrPara_Folder, fault))
            return false;
        vb::Array<QString> files;
        vb::Array<QString> exts;
        vb::Array<vb::Currency> sizes;
        qint32 count = 0;
        if (!common::searchFilesSaying(StrPara_Folder, count, files, exts, sizes, false, 0, QString(), progress,
                                       QString(), false, &linksLeftOut))
            return false;
        for (qint32 i = 0; i < count && files.isAllocated() && i <= files.ubound(); ++i)
            StrPara_FileList << files[i];
        fs::sortByUpperCasedName(StrPara_FileList);
        fs::sortByUpperCasedName(linksLeftOut);
        LngPara_FileCount = qint32(StrPara_FileList.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

BatchRun::BatchRun(slipwindow::Form1& form, const CommandLineValues& commandLine, const QString& programPath)
    : form_(form)
    , commandLine_(commandLine)
    , programPath_(programPath) {}

int BatchRun::run() {
    bool printing = false;
    try {
        StartUp start(form_, commandLine_, programPath_, StartUp::Run::Batch);
        // A later copy finds no window here to bring up; what it asked is let go.
        start.answerLaterCopiesBy([] { common::takeStoppedRuns(); });
        if (const int ended = start.run(); ended >= 0) {
            process::accountNotDone("start-ended");
            return end(ended);
        }
        // A common settings file that the start had to make and could not was said.
        if (!start.displaySettingsSaved())
            notDone("settings-unsaved");
        // A file of the program folder that it could not read as such (said by the start) is not taken in its place.
        if (!common::unreadProgramFiles().isEmpty())
            notDone("program-files-unread");
        printing = true;
        readAndPrint();
        return end(status());
    } catch (const std::exception& fault) {
        // A run without a window would wait for ever on one that never shows: it ends, saying what it could not do
        // and why.
        process::accountNotDone("failed");
        if (!form_.isLoaded())
            return ExitFailure;
        dlg::writeTitledErrorLine(texts::runNotContinued(printing, vb::causeOf(fault)));
        try {
            return end(ExitFailure);
        } catch (const std::exception&) {
        }
        return ExitFailure;
    }
}

void BatchRun::readAndPrint() {
    // The stop signals are caught from the program's first statement: one that came during the start-up ends the
    // run before anything is read, and the end says so.
    if (platform::process::stopSignalled()) {
        // Nothing read: the first slip not printed is the first of the data.
        const bool file = fs::pathKind(commandLine_.data) == fs::PathKind::File;
        read_.firstNotReached =
            file ? dataimport::slipPlace(commandLine_.data, 1) : platform::text::escapeControls(commandLine_.data);
        if (file)
            report_.fileLeft(commandLine_.data, 1, process::UnreadCause::Stopped, false);
        ++notDone_;
        return;
    }
    // Without its layout nothing is read: the layout already in memory would read the data wrongly and print
    // wrong slips. A layout file that is not there is said so (looked for as the data is), not taken for a broken one.
    if (fs::pathKind(commandLine_.layOutFile) == fs::PathKind::None) {
        notDone("layout-missing", texts::layOutFileNotFound(platform::text::escapeControls(commandLine_.layOutFile)));
        return;
    }
    if (!layoutfiles::readBatchLayOutFile(commandLine_.layOutFile)) {
        notDone("layout-unread");
        return;
    }
    slipmodel::state().NowPrinterPattern = batchPrinterPattern(commandLine_.pattern);

    // Looked for as it is read: literally, a "\" being a character of a name.
    const fs::PathKind kind = fs::pathKind(commandLine_.data);
    if (kind == fs::PathKind::None) {
        // A FIFO or a file where a folder on its way should be is said as what it is, not as a file missing.
        if (const fs::SystemFault why = fs::whyMissing(commandLine_.data); why.error != ENOENT) {
            notDone("folder-unread", texts::dataFolderUnread(fs::faultPlace(why)));
            return;
        }
        notDone("data-missing", texts::dataFileNotFound(platform::text::escapeControls(commandLine_.data)));
        return;
    }
    const QStringList files = dataFiles(kind != fs::PathKind::File);
    if (files.isEmpty())
        return;
    // Each slip printed as it is read and then forgotten. The files of a folder were found by listing it: a link put
    // at such a name is not read.
    dataimport::SlipsNotKept slips;
    // The read goes by the layout of "/F:", in force as it starts, made once here.
    const datafiles::ReadLayout layout = dataimport::layoutInForce(slipmodel::state().NowDenpyouKind);
    read_ = dataimport::readDataFiles(form_, layout, files, kind != fs::PathKind::File, true, report_, slips);
    // A failure that ended the read is said by the run's top, as any that ends the run; what the read printed until
    // then is in read_.
    if (read_.failure)
        std::rethrow_exception(read_.failure);
    // Slips printed through a layout that takes the partner lines from an empty setting went out without their
    // partner: said once, as a note, for each slip was printed whole as the data gives it.
    const QString partner = slipprinters::emptyPartnerLinesNote(slipmodel::state().DispPrintDenpyou, -1);
    if (read_.printed() > 0 && !partner.isEmpty())
        report_.noted(commandLine_.layOutFile, partner);
}

QStringList BatchRun::dataFiles(bool folder) {
    if (!folder)
        return {commandLine_.data};
    QStringList files;
    qint32 count = 0;
    // The run shows no progress: its listing says how far it has come where its read does.
    const common::SearchProgress progress = [this](const QString& text) { report_.progress(text); };
    fs::SystemFault refused;
    if (!Fnc_GetFileList(commandLine_.data, files, count, linksLeftOut_, progress, &refused)) {
        // A link refused on the way to the folder is named where it stands, with why.
        const fs::SystemFault fault = fs::faultOr(refused, commandLine_.data);
        notDone("folder-unread",
                texts::dataFolderUnread(fault.error != 0 ? fs::faultPlace(fault)
                                                         : platform::text::escapeControls(commandLine_.data)));
        return {};
    }
    // A link in a data folder may point at any file of the user's: it is not read (a link named on the command line
    // itself is), and the run says so and does not end as if every file had been printed.
    for (const QString& link : std::as_const(linksLeftOut_))
        report_.linkRefused(link);
    if (!linksLeftOut_.isEmpty())
        process::accountNotDone("links-left-out");
    // As a file without a slip: a night's folder that came empty is no night printed.
    if (count == 0)
        notDone("folder-empty", texts::dataFolderEmpty(platform::text::escapeControls(commandLine_.data)));
    return files;
}

void BatchRun::notDone(QByteArrayView what, const QString& line) {
    if (!line.isEmpty())
        dlg::writeTitledErrorLine(line);
    process::accountNotDone(what);
    ++notDone_;
}

int BatchRun::status() const {
    // Something the run was asked to do and did not: a layout or data not read, a folder it cannot list, one without
    // files, a link in it left out; a file, record or slip the read refused, a slip read that did not print.
    const bool allDone =
        notDone_ == 0 && linksLeftOut_.isEmpty() && read_.ended && read_.refused == 0 && read_.notPrinted == 0;
    return allDone ? ExitOk : ExitFailure;
}

int BatchRun::end(int status) {
    // The layout of the run and its slip kind, kept for the window's next start; a save that fails is said, and the
    // run did not do all it was asked to.
    status = endRun(form_, status);
    // A stop signal, whatever way the run ended, is said: the run did not do all it was asked to, and whoever prints
    // the rest again needs to know where to begin.
    if (platform::process::stopSignalled()) {
        process::accountNotDone("stopped", platform::process::stopSignalNumber());
        const QString& left = read_.firstNotReached;
        const int signal = platform::process::stopSignalNumber();
        dlg::writeTitledErrorLine(left.isEmpty() ? texts::stopSignalled(signal, read_.printed())
                                                 : texts::stopSignalledBefore(signal, read_.printed(), left));
        if (status <= ExitOk)
            status = ExitFailure;
    }
    form_.unload(platform::ui::UnloadFromCode);
    return status;
}

} // namespace program

// The batch run of the command line: the start-up's steps without the window's load, then the data of "/D:" read
// through the layout of "/F:" on the printer pattern of "/P:", every slip printed as it is read; the shutdown ends it.
#include "common/file_search.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/read/import_driver.h"
#include "dataimport/read/read_report.h"
#include "dataimport/read/slip_shelf.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/system_fault.h"
#include "platform/process/stop_signals.h"
#include "platform/text/escape.h"
#include "platform/vb/array.h"
#include "platform/vb/currency.h"
#include "platform/vb/runtime_error.h"
#include "program/command_line.h"
#include "program/commands.h"
#include "program/program.h"
#include "slipmodel/slipmodel_state.h"
#include "slipprinters/slip_printers.h"
#include "slipwindow/form1.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace program {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;
namespace dlg = platform::dialogs;

namespace {

// The files directly in a folder in the order of their upper-cased names; each path keeps its spelling.
// Each name is upper-cased once: a folder of ten thousand files would otherwise upper-case a name for every
// comparison, more than reading the files costs.
void sortPaths(QStringList& paths) {
    std::vector<std::pair<QString, qsizetype>> keyed;
    keyed.reserve(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i)
        keyed.emplace_back(paths[i].toUpper(), i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sorted;
    sorted.reserve(paths.size());
    for (const auto& [key, index] : keyed)
        sorted.append(std::move(paths[index]));
    paths = std::move(sorted);
}

} // namespace

void Commands::startBatch() {
    bool printing = false;
    try {
        if (!startUp())
            return;
        if (stopOnUnreadDataSet())
            return;
        printing = true;
        batchRun();
    } catch (const std::exception& fault) {
        // A run without a window would wait for ever on one that never shows: it ends, saying what it could not do
        // and why.
        if (!form_.isLoaded())
            return;
        dlg::writeTitledErrorLine((printing ? u"データの読み込みと印刷"_s : u"起動の処理"_s) +
                                  u"を続けられないため中止しました（"_s + vb::causeOf(fault) + u"）。"_s);
        try {
            endStart(ExitFailure);
        } catch (const std::exception&) {
        }
    }
}

bool Commands::Fnc_GetFileList(const QString& StrPara_Folder, QStringList& StrPara_FileList, qint32& LngPara_FileCount,
                               qint32* linksLeftOut) {
    StrPara_FileList.clear();
    LngPara_FileCount = 0;
    if (linksLeftOut)
        *linksLeftOut = 0;
    try {
        // The search passes over a folder it cannot list; here that is a fault to report, not an empty folder.
        if (!platform::fs::isListableFolder(StrPara_Folder))
            return false;
        vb::Array<QString> files;
        vb::Array<QString> exts;
        vb::Array<vb::Currency> sizes;
        qint32 count = 0;
        if (!common::Fnc_SearchFiles(StrPara_Folder, count, files, exts, sizes, false, 0, QString(), &form_.Lbl_Dummy,
                                     QString(), false))
            return false;
        for (qint32 i = 0; i < count && files.isAllocated() && i <= files.ubound(); ++i)
            StrPara_FileList << files[i];
        sortPaths(StrPara_FileList);
        // A link in a data folder may point at any file of the user's: it is not read (a link named on the
        // command line itself is), and the run says so and does not end as if every file had been printed.
        QStringList links = common::searchState().skippedLinks;
        sortPaths(links);
        for (const QString& link : links)
            dlg::writeTitledErrorLine(u"リンクのため読み込みません: "_s + link);
        if (linksLeftOut)
            *linksLeftOut = qint32(links.size());
        LngPara_FileCount = qint32(StrPara_FileList.size());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Commands::batchRun() {
    slipmodel::SlipModelState& st = slipmodel::state();
    st.BatchRunFlag = true;
    // The stop signals are caught from the program's first statement: one that came during the start-up ends the
    // run before anything is read, and the end says so.
    if (platform::process::stopSignalled()) {
        // Nothing read: the first slip not printed is the first of the data.
        firstSlipNotReached_ = platform::fs::pathKind(CommandLine.data) == platform::fs::PathKind::File
                                   ? dataimport::slipPlace(CommandLine.data, 1)
                                   : platform::text::escapeControls(CommandLine.data);
        endStart(ExitFailure);
        return;
    }
    // Without its layout nothing is read: the layout already in memory would read the data wrongly and print
    // wrong slips. A layout file that is not there is said so (looked for as the data is), not taken for a broken one.
    if (platform::fs::pathKind(CommandLine.layOutFile) == platform::fs::PathKind::None) {
        dlg::writeTitledErrorLine(u"データレイアウトファイルが見つかりません: "_s +
                                  platform::text::escapeControls(CommandLine.layOutFile));
        endStart(ExitFailure);
        return;
    }
    if (!layoutfiles::readBatchLayOutFile(CommandLine.layOutFile)) {
        endStart(ExitFailure);
        return;
    }
    st.NowPrinterPattern = batchPrinterPattern(CommandLine.pattern);

    // Looked for as it is read: literally, a "\" being a character of a name.
    const platform::fs::PathKind kind = platform::fs::pathKind(CommandLine.data);
    const bool isFile = kind == platform::fs::PathKind::File;
    // Something the run was asked to do and did not: a folder it cannot list, one without files, a link in it left
    // out, a file not there; a file, record or slip the read refused, a slip read that did not print.
    bool notDone = false;
    if (kind != platform::fs::PathKind::None) {
        QStringList files;
        qint32 count = 0;
        qint32 links = 0;
        if (isFile) {
            files << CommandLine.data;
            count = 1;
        } else if (platform::fs::clearSystemFault(); !Fnc_GetFileList(CommandLine.data, files, count, &links)) {
            // A link refused on the way to the folder is named where it stands, with why.
            const platform::fs::SystemFault fault = platform::fs::lastSystemFaultOr(CommandLine.data);
            dlg::writeTitledErrorLine(u"データフォルダの中を読めません: "_s +
                                      (fault.error != 0 ? platform::fs::faultPlace(fault)
                                                        : platform::text::escapeControls(CommandLine.data)));
            notDone = true;
        } else if (count == 0) {
            // As a file without a slip: a night's folder that came empty is no night printed.
            dlg::writeTitledErrorLine(u"データフォルダにデータファイルがありません: "_s +
                                      platform::text::escapeControls(CommandLine.data));
            notDone = true;
        }
        notDone = notDone || links > 0;
        form_.ReadFileNameList = files;
        dataimport::State& ds = dataimport::state();
        ds.ReadFileNames = files;
        ds.ReadFileCount = count;
        // Each slip printed as it is read and then forgotten; each refusal and note a line of its own. The files of a
        // folder were found by listing it: a link put at such a name is not read.
        dataimport::BatchReport report;
        dataimport::SlipsNotKept slips;
        if (count > 0) {
            const dataimport::ReadOutcome read = dataimport::readDataFiles(form_, files, !isFile, true, report, slips);
            notDone = notDone || !read.ended || read.refused > 0 || read.notPrinted > 0;
            firstSlipNotReached_ = read.firstNotReached;
            // Slips printed through a layout that takes the partner lines from an empty setting went out without
            // their partner: said once, as a note, for each slip was printed whole as the data gives it.
            const QString partner = slipprinters::emptyPartnerLinesNote(st.DispPrintDenpyou, -1);
            if (read.read > read.notPrinted && !partner.isEmpty())
                report.noted(CommandLine.layOutFile, partner);
        }
    } else {
        dlg::writeTitledErrorLine(u"データファイルが見つかりません: "_s +
                                  platform::text::escapeControls(CommandLine.data));
        notDone = true;
    }
    // Besides, a message with the exclamation or critical icon that the run showed (its start-up's, its print's).
    ExitStatus = notDone || dlg::warningShown() ? ExitFailure : ExitOk;
    form_.unload(ui::UnloadFromCode);
}

} // namespace program

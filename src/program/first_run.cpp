#include "program/first_run.h"

#include "common/common_setting.h"
#include "common/file_access.h"
#include "common/file_ops.h"
#include "common/first_run.h"
#include "common/kanri.h"
#include "common/state.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/io/atomic_file.h"
#include "platform/io/sync_batch.h"
#include "printing/print_positions.h"
#include "slipmodel/default_items.h"
#include "slipmodel/field_maps.h"
#include "slipmodel/item_files.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slipmodel_state.h"

#include <exception>
#include <optional>

namespace program {

namespace dialogs = platform::dialogs;

namespace {

// The default files of a new data set. Their results are not examined: what could not be written is found
// missing by the loaders.
void writeDefaultFiles(const QString& folder) {
    slipmodel::Fnc_SetStdItemInfo();
    slipmodel::Fnc_WriteLayOutInfo(folder);
    slipmodel::Fnc_ReadCustomerInfo(folder, 1);
    slipmodel::Fnc_WriteCustomerInfo(folder);
    slipmodel::Fnc_ReadSyouhinInfo(folder, 1);
    slipmodel::Fnc_WriteSyouhinInfo(folder);
    for (const qint16 header : {qint16(0), qint16(1)}) {
        for (const qint32 n : {1, 2}) {
            slipmodel::Fnc_ReadDenpyouOutInfo(folder, n, header, 1);
            slipmodel::Fnc_WriteDenpyouOutInfo(folder, n, header);
        }
    }
    printing::Fnc_ReadPrintState(folder, 1);
    printing::Fnc_WritePrintState(folder);
}

void checkDataPath(qint16 quiet) {
    if (!common::Fnc_SetDataFilePath(quiet) && quiet == 0)
        common::noteFirstRunReportedDataPath();
}

void openData2Files() {
    const common::State& st = common::state();
    common::SlotCloser kanri2(common::Kanri2Slot);
    common::SlotCloser sprint(common::SPrintSlot);
    common::SlotCloser sprint2(common::SPrint2Slot);
    if (common::openKanriFile(st.Kanri2FilePath, common::Kanri2Slot) &&
        common::openKanriFile(st.SPrintFilePath, common::SPrintSlot))
        common::openKanriFile(st.SPrint2FilePath, common::SPrint2Slot);
    sprint2.close();
    sprint.close();
    kanri2.close();
}

} // namespace

bool Fnc_KanriWrite() {
    common::resetFirstRunReport();
    common::completeInterruptedWrites();
    common::SlotCloser kanri(common::KanriSlot);
    try {
        common::State& st = common::state();
        slipmodel::SlipModelState& sm = slipmodel::state();
        const QString program = platform::fs::programFolder();
        QString folder = program + QStringLiteral("/DATA");

        bool isFile = false;
        if (!common::Fnc_IsPathExist(folder, isFile)) {
            qint32 code = 0;
            if (!common::Fnc_MakeFolder(folder, code)) {
                dialogs::MsgBox(QStringLiteral("フォルダの作成に失敗しました。"), dialogs::vbCritical);
                common::noteFirstRunReportedWriteFailure();
                return false;
            }
        }

        auto writeFailure = [] {
            dialogs::MsgBox(QStringLiteral("登録に失敗しました。"), dialogs::vbCritical);
            common::noteFirstRunReportedWriteFailure();
            return false;
        };

        if (!common::Fnc_PutIniString(common::dataFolderSettingPath(), common::DataFolderSection, common::DataFolderKey,
                                      folder))
            return writeFailure();

        folder += u'/';
        const QString kanriPath = folder + QStringLiteral("KANRI.VKT");
        const QString firstRunMark = folder + QLatin1String(common::FirstRunMarkName);
        st.KanriFilePath = kanriPath;
        st.DataFolderPath = folder;

        // A first run that did not reach its end is done again from the start: its management records go, so
        // that the data set is written whole, exactly as a clean first run writes it.
        if (platform::fs::isFileExist(firstRunMark) && platform::fs::isFileExist(kanriPath))
            platform::io::writeFileAtomically(kanriPath, QByteArray());

        if (!common::openKanriFile(kanriPath, common::KanriSlot))
            return writeFailure();
        kanri.close();
        const qint64 length = platform::fs::fileSize(kanriPath);
        if (!common::openKanriFile(kanriPath, common::KanriSlot))
            return writeFailure();

        bool printInfoRead = false;
        const bool firstRun = length == 0;
        // The files of a first run are synced together once all are written, before the mark goes; until then a
        // start after a power cut finds the mark and writes the set again.
        std::optional<platform::io::SyncBatch> newFiles;
        if (firstRun) {
            // On disk before the first record: a management file that is not empty then means a whole data set.
            platform::io::writeFileAtomically(firstRunMark, QByteArray());
            newFiles.emplace();
            common::writeDefaultKanriRecords();
            writeDefaultFiles(folder);
            checkDataPath(0);
            slipmodel::Fnc_WriteDenpyouPrintInfo(st.DataFolderPath);
            printInfoRead = slipmodel::Fnc_ReadDenpyouPrintInfo(st.DataFolderPath, 1);
        } else {
            checkDataPath(0);
            printInfoRead = slipmodel::Fnc_ReadDenpyouPrintInfo(st.DataFolderPath, 0);
        }

        // Settings that could not be read are not written back: the zeros in memory would replace the
        // stored printers. A file that already holds what was read is not replaced: every start would pay
        // its syncs for nothing.
        if (printInfoRead) {
            sm.DenpyouPrintInfoWork = sm.DenpyouPrintInfo;
            slipmodel::writeDenpyouPrintInfoIfChanged(st.DataFolderPath);
        }
        kanri.close(); // the records are synced when the file is closed (in a first run, with the set)
        if (firstRun) {
            const bool synced = newFiles->commit();
            newFiles.reset();
            if (!synced)
                return writeFailure();
            // The data set is whole; the removal of the mark is on disk before the start goes on.
            platform::fs::Kill(firstRunMark);
            platform::io::syncFolderOf(platform::fs::encodeName(firstRunMark));
        }

        qint32 code = 0;
        common::Fnc_MakeFolder(program + QStringLiteral("/Data2"), code); // an existing folder is left as it is
        common::Fnc_SetDataFilePath(1);
        openData2Files();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace program

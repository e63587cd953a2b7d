#include "common/first_run.h"

#include "common/common_setting.h"
#include "common/file_access.h"
#include "common/file_ops.h"
#include "common/fkey_table.h"
#include "common/state.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/io/atomic_file.h"
#include "platform/io/sync_batch.h"
#include "platform/vb/runtime_error.h"
#include "printing/print_positions.h"
#include "slipmodel/default_items.h"
#include "slipmodel/field_maps.h"
#include "slipmodel/item_files.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slipmodel_state.h"

#include <QDirIterator>
#include <QFile>
#include <exception>
#include <optional>

namespace vb = platform::vb;
namespace dialogs = platform::dialogs;

namespace common {

namespace {

bool reportedDataPath = false;
bool reportedWriteFailure = false;

// Where the build puts the carried files among the program's resources.
const QString kCarriedRoot = QStringLiteral(":/program");

constexpr int kVersionFlag = 97;

// Closes a slot of FileNoTable when it goes out of scope, whatever path the step took.
class SlotCloser {
public:
    explicit SlotCloser(int slot)
        : slot_(slot) {}
    ~SlotCloser() { close(); }
    SlotCloser(const SlotCloser&) = delete;
    SlotCloser& operator=(const SlotCloser&) = delete;
    void close() { closeFileSlot(slot_); }

private:
    int slot_;
};

void putRecord(qint32 recordNo, const QByteArray& bytes) {
    if (!writeSharedRecord(state().FileNoTable[KanriSlot], recordNo, bytes))
        vb::raise(vb::ErrPathFileAccess);
}

void putKanri(qint32 recordNo, const KanriRecord& rec) {
    putRecord(recordNo, rec.encode());
}

KanriRecord blankRecord() {
    KanriRecord rec;
    if (!Fnc_SetBlankKanriRecord(rec))
        vb::raise(vb::ErrInvalidCall);
    return rec;
}

KanriRecord defaultRecord(qint32 recordNo) {
    KanriRecord rec;
    if (!Fnc_SetKanriRecordDefault(recordNo, rec))
        vb::raise(vb::ErrInvalidCall);
    return rec;
}

void writeDefaultKanriRecords() {
    for (qint32 n = 1; n <= 3; ++n)
        putKanri(n, blankRecord());

    KanriRecord rec4 = blankRecord();
    rec4.KanriValue[1] = 0;
    rec4.KanriValue[3] = state().StartMode;
    putKanri(4, rec4);

    for (qint32 n = 5; n <= 11; ++n)
        putKanri(n, defaultRecord(n));

    KanriTextRecord text;
    text.Text = QString(KanriTextRecord::DiskSize, QLatin1Char(' '));
    putRecord(12, text.encode());

    KanriFontRecord font;
    font.FontName = QStringLiteral("ＭＳ 明朝");
    font.FontSize = 11.0f;
    font.Value1 = 11;
    font.Value2 = 5;
    putRecord(13, font.encode());

    for (qint32 n = 14; n <= 16; ++n) {
        KanriRecord rec = blankRecord();
        for (int i = 0; i <= 99; ++i)
            rec.KanriFlag[i] = 127;
        putKanri(n, rec);
    }

    putKanri(22, defaultRecord(22));

    FKeyRecord fkey = Fnc_ClearFKeyRecord();
    Fnc_SetDefaultFKey(fkey);
    putRecord(FKeyKanriRecordNo, fkey.encode());

    putKanri(KanriVersionRecordNo, defaultRecord(KanriVersionRecordNo));
    putKanri(KanriPrintFormatRecordNo, defaultRecord(KanriPrintFormatRecordNo));

    KanriRecord rec37 = blankRecord();
    rec37.KanriValue[0] = 5;
    rec37.KanriValue[1] = 1;
    putKanri(37, rec37);
    putKanri(38, blankRecord());
    putKanri(39, blankRecord());
}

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
    if (!Fnc_SetDataFilePath(quiet) && quiet == 0)
        reportedDataPath = true;
}

void openData2Files() {
    const State& st = state();
    SlotCloser kanri2(Kanri2Slot);
    SlotCloser sprint(SPrintSlot);
    SlotCloser sprint2(SPrint2Slot);
    if (openKanriFile(st.Kanri2FilePath, Kanri2Slot) && openKanriFile(st.SPrintFilePath, SPrintSlot))
        openKanriFile(st.SPrint2FilePath, SPrint2Slot);
    sprint2.close();
    sprint.close();
    kanri2.close();
}

} // namespace

void completeInterruptedWrites() {
    const QString program = platform::fs::programFolder();
    // The PDF printer's folder too: a job killed before its rename leaves its temporary file there.
    for (const QString& folder : {program, program + QStringLiteral("/DATA"), program + QStringLiteral("/Data2"),
                                  program + QStringLiteral("/FORM"), program + QStringLiteral("/HELP"),
                                  program + QStringLiteral("/PDF")}) {
        if (!platform::fs::isFolderExist(folder))
            continue;
        platform::io::completePendingRenames(folder);
        platform::io::removeLeftoverTempFiles(folder);
    }
}

QStringList carriedProgramFiles() {
    QStringList files;
    QDirIterator it(kCarriedRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(kCarriedRoot.size() + 1);
    files.sort();
    return files;
}

bool writeMissingProgramFiles(const QString& programFolder, QString& failedFile) {
    failedFile.clear();
    for (const QString& name : carriedProgramFiles()) {
        const QString target = platform::fs::joinPath(programFolder, name);
        if (platform::fs::pathKind(target) != platform::fs::PathKind::None)
            continue;
        try {
            using platform::fs::MakeFolderResult;
            const MakeFolderResult made = platform::fs::makeFolder(platform::fs::parentFolder(target));
            if (made != MakeFolderResult::Created && made != MakeFolderResult::AlreadyExists)
                vb::raise(vb::ErrPathNotFound);
            QFile source(kCarriedRoot + u'/' + name);
            if (!source.open(QIODevice::ReadOnly))
                vb::raise(vb::ErrFileNotFound);
            platform::io::writeFileAtomically(target, source.readAll());
        } catch (const std::exception&) {
            failedFile = target;
            return false;
        }
    }
    return true;
}

bool firstRunReportedDataPath() {
    return reportedDataPath;
}

bool firstRunReportedWriteFailure() {
    return reportedWriteFailure;
}

void resetFirstRunReport() {
    reportedDataPath = false;
    reportedWriteFailure = false;
}

bool Fnc_SetBlankKanriRecord(KanriRecord& KanriPara_Record) {
    try {
        for (int i = 0; i <= 2; ++i)
            KanriPara_Record.KanriName[i] = QString(KanriRecord::NameBytes, QLatin1Char(' '));
        for (int i = 0; i <= 9; ++i) {
            KanriPara_Record.KanriValue[i] = 0;
            KanriPara_Record.KanriValue2[i] = 0;
        }
        for (int i = 0; i <= 99; ++i)
            KanriPara_Record.KanriFlag[i] = 0;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_SetKanriRecordDefault(qint32 lngPara_RecordNo, KanriRecord& KanriPara_Record) {
    try {
        if (!Fnc_SetBlankKanriRecord(KanriPara_Record))
            return false;
        if (lngPara_RecordNo == KanriVersionRecordNo)
            KanriPara_Record.KanriFlag[kVersionFlag] = DataVersion;
        else if (lngPara_RecordNo == KanriPrintFormatRecordNo)
            KanriPara_Record.KanriFlag[kVersionFlag] = 1;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_KanriWrite() {
    reportedDataPath = false;
    reportedWriteFailure = false;
    completeInterruptedWrites();
    SlotCloser kanri(KanriSlot);
    try {
        State& st = state();
        slipmodel::SlipModelState& sm = slipmodel::state();
        const QString program = platform::fs::programFolder();
        QString folder = program + QStringLiteral("/DATA");

        bool isFile = false;
        if (!Fnc_IsPathExist(folder, isFile)) {
            qint32 code = 0;
            if (!Fnc_MakeFolder(folder, code)) {
                dialogs::MsgBox(QStringLiteral("フォルダの作成に失敗しました。"), dialogs::vbCritical);
                reportedWriteFailure = true;
                return false;
            }
        }

        auto writeFailure = [] {
            dialogs::MsgBox(QStringLiteral("登録に失敗しました。"), dialogs::vbCritical);
            reportedWriteFailure = true;
            return false;
        };

        if (!Fnc_PutIniString(dataFolderSettingPath(), DataFolderSection, DataFolderKey, folder))
            return writeFailure();

        folder += u'/';
        const QString kanriPath = folder + QStringLiteral("KANRI.VKT");
        const QString firstRunMark = folder + QLatin1String(FirstRunMarkName);
        st.KanriFilePath = kanriPath;
        st.DataFolderPath = folder;

        // A first run that did not reach its end is done again from the start: its management records go, so
        // that the data set is written whole, exactly as a clean first run writes it.
        if (platform::fs::isFileExist(firstRunMark) && platform::fs::isFileExist(kanriPath))
            platform::io::writeFileAtomically(kanriPath, QByteArray());

        if (!openKanriFile(kanriPath, KanriSlot))
            return writeFailure();
        kanri.close();
        const qint64 length = platform::fs::fileSize(kanriPath);
        if (!openKanriFile(kanriPath, KanriSlot))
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
            writeDefaultKanriRecords();
            writeDefaultFiles(folder);
            checkDataPath(0);
            slipmodel::Fnc_WriteDenpyouPrintInfo(st.DataFolderPath);
            printInfoRead = slipmodel::Fnc_ReadDenpyouPrintInfo(st.DataFolderPath, 1);
        } else {
            checkDataPath(0);
            printInfoRead = slipmodel::Fnc_ReadDenpyouPrintInfo(st.DataFolderPath, 0);
        }

        // Settings that could not be read are not written back: the zeros in memory would replace the
        // stored printers.
        if (printInfoRead) {
            sm.DenpyouPrintInfoWork = sm.DenpyouPrintInfo;
            slipmodel::Fnc_WriteDenpyouPrintInfo(st.DataFolderPath);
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
        Fnc_MakeFolder(program + QStringLiteral("/Data2"), code); // an existing folder is left as it is
        Fnc_SetDataFilePath(1);
        openData2Files();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace common

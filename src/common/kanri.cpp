#include "common/kanri.h"

#include "common/common_setting.h"
#include "common/common_texts.h"
#include "common/file_access.h"
#include "common/file_ops.h"
#include "common/first_run.h"
#include "common/read_faults.h"
#include "common/state.h"
#include "common/text/sjis_text.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "platform/io/atomic_file.h"
#include "platform/io/record_io.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"

#include <cerrno>
#include <exception>

namespace common {

using platform::io::RecordReader;
using platform::io::RecordWriter;

namespace {

bool isSlotOpen(int slot) {
    return Fnc_IsFileOpen(state().FileNoTable[slot]);
}

// The management file whose open failed last, the run-time error of that open and the system's fault it met.
struct OpenFailure {
    QString path;
    qint16 error = 0;
    platform::fs::SystemFault fault = {};
};

OpenFailure& lastOpenFailure() {
    static OpenFailure failure;
    return failure;
}

} // namespace

// ---- records

QByteArray KanriRecord::encode() const {
    RecordWriter w;
    for (int i = 0; i <= 2; ++i)
        w.writeText(KanriName[i], NameBytes);
    for (int i = 0; i <= 9; ++i)
        w.writeInt32(KanriValue[i]);
    for (int i = 0; i <= 9; ++i)
        w.writeInt32(KanriValue2[i]);
    QByteArray flags(100, '\0');
    for (int i = 0; i <= 99; ++i)
        flags[i] = char(KanriFlag[i]);
    w.writeBytes(flags);
    return w.data();
}

KanriRecord KanriRecord::decode(const QByteArray& bytes) {
    RecordReader r(bytes);
    KanriRecord rec;
    for (int i = 0; i <= 2; ++i)
        rec.KanriName[i] = r.readText(NameBytes);
    for (int i = 0; i <= 9; ++i)
        rec.KanriValue[i] = r.readInt32();
    for (int i = 0; i <= 9; ++i)
        rec.KanriValue2[i] = r.readInt32();
    const QByteArray flags = r.readBytes(100);
    for (int i = 0; i <= 99; ++i)
        rec.KanriFlag[i] = quint8(flags[i]);
    return rec;
}

QByteArray KanriTextRecord::encode() const {
    RecordWriter w;
    w.writeText(Text, DiskSize);
    return w.data();
}

KanriTextRecord KanriTextRecord::decode(const QByteArray& bytes) {
    RecordReader r(bytes);
    KanriTextRecord rec;
    rec.Text = r.readText(DiskSize);
    return rec;
}

QByteArray KanriFontRecord::encode() const {
    RecordWriter w;
    w.writeText(FontName, NameBytes);
    w.writeFloat(FontSize);
    w.writeInt32(Value1);
    w.writeInt32(Value2);
    QByteArray tail;
    tail += char(Byte1);
    for (int i = 0; i <= 20; ++i)
        tail += char(Bytes[i]);
    for (int i = 0; i <= 1; ++i)
        tail += char(Tail[i]);
    w.writeBytes(tail);
    return w.data();
}

KanriFontRecord KanriFontRecord::decode(const QByteArray& bytes) {
    RecordReader r(bytes);
    KanriFontRecord rec;
    rec.FontName = r.readText(NameBytes);
    rec.FontSize = r.readFloat();
    rec.Value1 = r.readInt32();
    rec.Value2 = r.readInt32();
    const QByteArray tail = r.readBytes(24);
    rec.Byte1 = quint8(tail[0]);
    for (int i = 0; i <= 20; ++i)
        rec.Bytes[i] = quint8(tail[1 + i]);
    for (int i = 0; i <= 1; ++i)
        rec.Tail[i] = quint8(tail[22 + i]);
    return rec;
}

bool kanriLengthWhole(qint64 length) {
    const qint64 inSlot = length % KanriRecLen;
    return length >= KanriMinimumBytes && length <= KanriLargestBytes &&
           (inSlot == 0 || inSlot == KanriRecord::DiskSize);
}

std::optional<platform::io::ReadFault> kanriLengthFault(const QString& path, qint64 length) {
    using Kind = platform::io::ReadFault::Kind;
    if (kanriLengthWhole(length))
        return std::nullopt;
    if (length < KanriMinimumBytes)
        return platform::io::ReadFault{Kind::Short, path, 0, length};
    const qint64 inSlot = length % KanriRecLen;
    if (inSlot != 0 && inSlot != KanriRecord::DiskSize)
        return platform::io::ReadFault{Kind::Damaged, path, 0, length, texts::kanriCutInRecord(length)};
    return platform::io::ReadFault{Kind::Damaged, path, 0, length,
                                   texts::kanriRecordsPastLast(length, KanriPrintFormatRecordNo)};
}

std::optional<platform::io::ReadFault> kanriFileFault(const QString& path, qint64 length) {
    if (std::optional<platform::io::ReadFault> fault = kanriLengthFault(path, length))
        return fault;
    QByteArray bytes;
    try {
        bytes = platform::io::readFileWhole(path, KanriLargestBytes, KanriMinimumBytes);
    } catch (const std::exception& e) {
        return platform::io::readFaultOf(e).value_or(
            platform::io::ReadFault{platform::io::ReadFault::Kind::Unreadable, path, 0, -1});
    }
    // Where each record that the first run writes keeps its text, and how long that text is.
    struct Text {
        qint32 first;
        qint32 last;
        int bytes;
    };
    constexpr int Names = 3 * KanriRecord::NameBytes;
    constexpr Text Texts[] = {
        {1, 11, Names},
        {12, 12, KanriTextRecord::DiskSize},
        {13, 13, KanriFontRecord::NameBytes},
        {14, 16, Names},
        {22, 22, Names},
        {KanriVersionRecordNo, KanriVersionRecordNo, Names},
        {37, KanriPrintFormatRecordNo, Names},
    };
    for (const Text& text : Texts) {
        for (qint32 record = text.first; record <= text.last; ++record) {
            if (bytes.mid(qsizetype(record - 1) * KanriRecLen, text.bytes).contains('\0'))
                return platform::io::ReadFault{platform::io::ReadFault::Kind::Damaged, path, 0, qint64(bytes.size()),
                                               texts::kanriNulInText(record)};
        }
    }
    return std::nullopt;
}

KanriRecord Fnc_ClearKanriRecord() {
    KanriRecord rec;
    for (int i = 0; i <= 2; ++i)
        rec.KanriName[i] = QString(KanriRecord::NameBytes, QChar(u'\0'));
    return rec;
}

// ---- files

bool Fnc_IsFileOpen(qint16 intPara_FileNo) {
    return isOpenFileNumber(intPara_FileNo);
}

bool openKanriFile(const QString& path, int slot) {
    qint16 fileNo = 0;
    qint16 err = 0;
    platform::fs::SystemFault fault;
    if (!Fnc_OpenRandomFile(path, fileNo, true, AccessReadWrite, LockShared, KanriRecLen, err, &fault)) {
        lastOpenFailure() = {path, err, fault};
        // What the system refused (a FIFO or another's file put at its name, its folder exchanged for another) is the
        // file's read that failed, whoever opened it: nothing read through it is taken for the data set's. Another
        // program's lock, or no descriptor or memory left to this process, says nothing of the file, which is whole
        // and must not be put back from a back-up.
        const bool fileNotAtFault =
            fault.error == EWOULDBLOCK || fault.error == EMFILE || fault.error == ENFILE || fault.error == ENOMEM;
        if (fault.error != 0 && !fileNotAtFault &&
            (fault.path == platform::fs::normalizePath(path) || platform::fs::isFolderOfFileReplaced(fault, path)))
            noteDataSetReadFault(platform::io::ReadFault{platform::io::ReadFault::Kind::Unreadable, path, fault.error});
        return false;
    }
    state().FileNoTable[slot] = fileNo;
    return true;
}

bool closeFileSlot(int slot) {
    qint16& no = state().FileNoTable[slot];
    if (no == 0)
        return true;
    qint16 err = 0;
    const bool closed = Fnc_CloseFile(no, err);
    no = 0;
    return closed;
}

bool Fnc_SetSleepTime() {
    state().RetryWaitMs = 10;
    return true;
}

bool Fnc_ReadKanriRecord(qint32 lngPara_RecordNo, KanriRecord& KanriPara_Record, qint16 intPara_Selector) {
    KanriPara_Record = Fnc_ClearKanriRecord();
    try {
        const int slot = intPara_Selector == 0 ? KanriSlot : Kanri2Slot;
        QByteArray bytes;
        if (!readSharedRecord(state().FileNoTable[slot], lngPara_RecordNo, KanriRecord::DiskSize, bytes)) {
            // A record that could not be read is said as such by whoever needs it, never taken for zeros.
            if (const std::optional<platform::io::ReadFault> fault = lastSharedReadFault())
                noteDataSetReadFault(*fault);
            return false;
        }
        KanriPara_Record = KanriRecord::decode(bytes);
        return true;
    } catch (const std::exception&) {
        KanriPara_Record = Fnc_ClearKanriRecord();
        return false;
    }
}

bool Fnc_WriteKanriRecord(qint32 lngPara_RecordNo, const KanriRecord& KanriPara_Record, qint16 intPara_Selector) {
    const int slot = intPara_Selector == 0 ? KanriSlot : Kanri2Slot;
    qint16 fileNo = 0;
    bool locked = false;
    qint16 err = 0;
    try {
        fileNo = state().FileNoTable[slot];
        // A record that stays locked by another process is not written, and the caller is told so.
        if (!Fnc_LockRecord(fileNo, lngPara_RecordNo, err))
            return false;
        locked = true;
        const bool written = writeSharedRecord(fileNo, lngPara_RecordNo, KanriPara_Record.encode());
        locked = false;
        Fnc_UnlockRecord(fileNo, lngPara_RecordNo, err);
        return written;
    } catch (const std::exception&) {
        if (locked)
            Fnc_UnlockRecord(fileNo, lngPara_RecordNo, err);
        return false;
    }
}

bool Fnc_GetDataVersion(qint32& lngPara_First, qint32& lngPara_Second, qint32& lngPara_Third, qint32 lngPara_RecordNo) {
    bool openedHere = false;
    bool ok = false;
    try {
        // A management file that cannot be opened says nothing of its version: the open notes that as its read.
        if (!isSlotOpen(KanriSlot))
            openedHere = openKanriFile(state().KanriFilePath, KanriSlot);
        KanriRecord rec;
        bool read = false;
        if (lngPara_RecordNo == -1) {
            read = Fnc_ReadKanriRecord(KanriVersionRecordNo, state().KanriRecord24Copy, 0);
            rec = state().KanriRecord24Copy;
        } else {
            read = Fnc_ReadKanriRecord(lngPara_RecordNo, rec, 0);
        }
        lngPara_First = rec.KanriFlag[97];
        lngPara_Second = rec.KanriFlag[98];
        lngPara_Third = rec.KanriFlag[99];
        // A record that could not be read gives the zeros of a cleared one, and says so.
        ok = read;
    } catch (const std::exception&) {
    }
    if (openedHere)
        closeFileSlot(KanriSlot);
    return ok;
}

namespace {

// A data folder as the paths below it are made: normalised, with its trailing slash.
QString dataFolderOf(const QString& path) {
    return platform::fs::withTrailingSlash(platform::fs::normalizePath(path));
}

// Whether the management file (KanriFilePath) is of the data version the program reads; where it is not, or cannot be
// read, that is said unless `quiet`.
bool dataVersionFits(qint16 quiet) {
    const State& st = state();
    qint32 first = 0;
    qint32 second = 0;
    qint32 third = 0;
    const bool versionRead = Fnc_GetDataVersion(first, second, third, -1);
    // A management file that could not be read says nothing about its version: the read is said.
    if (const std::optional<platform::io::ReadFault> fault = dataSetReadFault(st.KanriFilePath);
        !versionRead && fault) {
        if (quiet == 0 && !firstRunReportedWriteFailure())
            platform::dialogs::MsgBox(readFaultText(*fault, QStringLiteral("管理ファイル")),
                                      platform::dialogs::vbCritical);
        return false;
    }
    if (first != DataVersion) {
        // A data set the start-up could not write has been reported already; that it cannot be read either says
        // nothing about its version.
        if (quiet == 0 && (versionRead || !firstRunReportedWriteFailure()))
            platform::dialogs::MsgBox(texts::dataVersionDiffers(platform::text::escapeControls(st.KanriFilePath)));
        return false;
    }
    return true;
}

// The files of the program folder's Data2: the second management file and the print settings.
void setData2Paths(const QString& program) {
    State& st = state();
    const QString data2 = program + QStringLiteral("/Data2");
    st.Kanri2FilePath = data2 + QStringLiteral("/KANRI2.VKT");
    st.SPrintFilePath = data2 + QStringLiteral("/SPRINT.VKT");
    st.SPrint2FilePath = data2 + QStringLiteral("/SPRINT2.VKT");
    qint32 code = 0;
    Fnc_MakeFolder(data2, code); // an existing folder is left as it is
}

// Index files by sort order n (from 1): PREFIXn.VKT, PREFIXnM.VKT and PREFIXnS.VKT.
void setIndexPaths(const QString& folder, const QString& prefix, platform::vb::Array<QString>& plain,
                   platform::vb::Array<QString>& m, platform::vb::Array<QString>& sub) {
    for (int i = plain.lbound(); i <= plain.ubound(); ++i) {
        const QString base = folder + prefix + QString::number(i + 1);
        plain[i] = base + QStringLiteral(".VKT");
        m[i] = base + QStringLiteral("M.VKT");
        sub[i] = base + QStringLiteral("S.VKT");
    }
}

// The files of the data set in `folder` (with its trailing slash): masters, saved slips and their indexes.
void setDataSetPaths(const QString& folder) {
    State& st = state();
    st.GoodsFilePath = folder + QStringLiteral("GOODS.VKT");
    st.Goods2FilePath = folder + QStringLiteral("GOODS2.VKT");
    setIndexPaths(folder, QStringLiteral("GOODSS"), st.GoodsIndexPath, st.GoodsIndexMPath, st.GoodsIndexSPath);
    st.TokuiFilePath = folder + QStringLiteral("TOKUI.VKT");
    st.Tokui2FilePath = folder + QStringLiteral("TOKUI2.VKT");
    st.Tokui3FilePath = folder + QStringLiteral("TOKUI3.VKT");
    st.Tokui4FilePath = folder + QStringLiteral("TOKUI4.VKT");
    setIndexPaths(folder, QStringLiteral("TOKUIS"), st.TokuiIndexPath, st.TokuiIndexMPath, st.TokuiIndexSPath);
    st.DHeadFilePath = folder + QStringLiteral("DHEAD.VKT");
    st.DMeisaiFilePath = folder + QStringLiteral("DMEISAI.VKT");
    setIndexPaths(folder, QStringLiteral("DHEADS"), st.DHeadIndexPath, st.DHeadIndexMPath, st.DHeadIndexSPath);
    st.SCheckFilePath = folder + QStringLiteral("SCHECK.VKT");
}

} // namespace

bool Fnc_SetDataFilePath(qint16 intPara_Quiet) {
    try {
        State& st = state();
        const QString program = platform::fs::programFolder();
        st.HelpFilePath = Fnc_JoinPath(program, QStringLiteral("/HELP/HELP.HTM"));

        // The start has written its data folder into the setting (DataFolderPath) just before: a setting that no
        // longer names it, or is no file now, was put in its place meanwhile, and says nothing of the data set.
        const QString written = st.DataFolderPath;
        QString folder;
        const bool named = Fnc_GetDataFolder(folder);
        if (!written.isEmpty() && (!named || dataFolderOf(folder) != dataFolderOf(written))) {
            if (intPara_Quiet == 0) {
                const platform::io::ReadFault replaced{platform::io::ReadFault::Kind::Unreadable,
                                                       dataFolderSettingPath(), platform::fs::FileReplaced};
                platform::dialogs::MsgBox(readFaultText(replaced), platform::dialogs::vbCritical);
            }
            return false;
        }

        bool isFile = false;
        if (written.isEmpty() && (!Fnc_IsPathExist(dataFolderSettingPath(), isFile) || !isFile)) {
            if (intPara_Quiet == 0) {
                platform::dialogs::MsgBox(QStringLiteral("管理台帳登録を先に行って下さい。"),
                                          platform::dialogs::vbExclamation);
                return false;
            }
            Fnc_SetSleepTime();
            return true;
        }

        if (!named)
            folder = platform::fs::joinPath(program, QStringLiteral("Data"));
        folder = dataFolderOf(folder);
        st.KanriFilePath = folder + QStringLiteral("KANRI.VKT");
        if (!dataVersionFits(intPara_Quiet))
            return false;
        setData2Paths(program);
        setDataSetPaths(folder);
        Fnc_SetSleepTime();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_OpenKanriFile() {
    try {
        State& st = state();
        bool ok = openKanriFile(st.KanriFilePath, KanriSlot);
        if (ok)
            ok = openKanriFile(st.Kanri2FilePath, Kanri2Slot);
        if (ok)
            ok = openKanriFile(st.SPrintFilePath, SPrintSlot);
        if (ok)
            ok = openKanriFile(st.SPrint2FilePath, SPrint2Slot);
        KanriRecord rec;
        Fnc_ReadKanriRecord(KanriStartModeRecordNo, rec, 0);
        const qint32 mode = rec.KanriValue[3];
        st.StartMode = (mode < 0 || mode > 3) ? 0 : qint16(mode);
        return ok;
    } catch (const std::exception&) {
        return false;
    }
}

bool openKanriFilesAtStartUp() {
    namespace fs = platform::fs;
    lastOpenFailure() = {};
    if (Fnc_OpenKanriFile())
        return true;
    // The file and the cause, as every failed open of the program says them: the system's cause where it gave one,
    // another program's lock where that kept the file shut.
    QString text = QStringLiteral("管理ファイルがオープンできません。");
    const OpenFailure& failed = lastOpenFailure();
    if (!failed.path.isEmpty()) {
        const fs::SystemFault fault = fs::faultOr(failed.fault, failed.path);
        // A fault of the file's folder (exchanged for another one while it was held) names the folder.
        const bool aboutFolder = fs::isFolderOfFileReplaced(fault, failed.path);
        if ((fault.path == platform::fs::normalizePath(failed.path) || aboutFolder) && fault.error != 0)
            text = texts::kanriNotOpenedAt(fs::faultPlace(fault));
        else if (failed.error == platform::vb::ErrPermissionDenied)
            text = texts::kanriInUse(platform::text::escapeControls(failed.path));
        else
            text = texts::kanriNotOpenedAt(platform::text::escapeControls(failed.path));
    }
    platform::dialogs::MsgBox(text, platform::dialogs::vbCritical);
    return false;
}

} // namespace common

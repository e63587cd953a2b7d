#include "program/first_run.h"

#include "common/common_setting.h"
#include "common/common_texts.h"
#include "common/file_access.h"
#include "common/file_ops.h"
#include "common/first_run.h"
#include "common/kanri.h"
#include "common/read_faults.h"
#include "common/state.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/fd.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folder_hold.h"
#include "platform/fs/lock_file.h"
#include "platform/fs/names.h"
#include "platform/fs/open_to_read.h"
#include "platform/fs/paths.h"
#include "platform/fs/read_to_end.h"
#include "platform/fs/sync_batch.h"
#include "platform/fs/system_fault.h"
#include "platform/io/atomic_file.h"
#include "platform/io/files.h"
#include "platform/io/read_fault.h"
#include "platform/text/escape.h"
#include "printing/print_positions.h"
#include "program/program_texts.h"
#include "slipmodel/default_items.h"
#include "slipmodel/field_maps.h"
#include "slipmodel/item_files.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slipmodel_state.h"

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace program {

namespace dialogs = platform::dialogs;
namespace fs = platform::fs;
namespace io = platform::io;

namespace {

// A write of the step that did not happen: the file or folder and the system's cause.
struct WriteFailed {
    fs::SystemFault fault;
};

// Runs one write of the step and throws WriteFailed when it did not happen. The writers give only True or False;
// the fault the system reported on the way says where and why, else the step names the file or folder it is about.
template <class Write>
void write(const QString& about, Write&& step) {
    fs::clearSystemFault();
    bool done = false;
    try {
        done = step();
    } catch (const std::exception&) {
    }
    if (!done)
        throw WriteFailed{fs::lastSystemFaultOr(about)};
}

// The same for a sync, which tells its failure by errno.
void requireSystemCall(bool done, const QString& about) {
    if (!done)
        throw WriteFailed{{about, errno}};
}

// A folder of the step that could not be held: a link refused on the way is named where it stands, anything else about
// the folder.
void requireHeld(const fs::FolderHold& held) {
    if (held.isHeld())
        return;
    if (held.result() == fs::ReadOpenResult::Link)
        throw WriteFailed{fs::faultOr(held.notHeldFault(), held.path())};
    // Something that is no folder at the folder's name (a file, a FIFO) is said as that, not as a folder missing.
    const int error = errno;
    if (error == ENOTDIR && fs::pathKind(held.path()) != fs::PathKind::None)
        throw WriteFailed{{held.path(), fs::NotAFolder}};
    throw WriteFailed{{held.path(), error}};
}

// The message of the step with the place and cause after it, once; the start-up then ends (the caller's business).
// A write that stopped because its file could not be read first (a profile is read before it is rewritten) is said
// as that read.
bool reportFailure(const QString& text, const fs::SystemFault& fault) {
    if (fault.reading)
        dialogs::MsgBox(
            common::texts::fileNotRead(fs::readRefusalText(fault.error), platform::text::escapeControls(fault.path)),
            dialogs::vbCritical);
    else
        dialogs::MsgBox(texts::messageAt(text, fs::faultPlace(fault)), dialogs::vbCritical);
    common::noteFirstRunReportedWriteFailure();
    return false;
}

// A data set that is there but cannot be used as it is: the fault, and what to do.
struct Damage {
    io::ReadFault fault;
    QString advice;
};

// Said with the file and what to do; nothing is written, and the start-up ends.
bool reportDamage(const Damage& damage, const QString& subject = QStringLiteral("管理ファイル")) {
    dialogs::MsgBox(common::readFaultText(damage.fault, subject, damage.advice), dialogs::vbCritical);
    common::noteFirstRunReportedWriteFailure();
    return false;
}

// Something at the first run's mark that the program did not write there: named with what it is; nothing is written,
// and the start-up ends.
bool reportForeignMark(const QString& path, const QString& cause) {
    dialogs::MsgBox(texts::firstRunMarkRefused(platform::text::escapeControls(path), cause), dialogs::vbCritical);
    common::noteFirstRunReportedWriteFailure();
    return false;
}

// What stood at a name of a folder when a step looked at it: its device and inode, or nothing.
struct Seen {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Seen&) const = default;
};

Seen seenOf(bool present, const struct stat& st) {
    return present ? Seen{true, st.st_dev, st.st_ino} : Seen{};
}

Seen seenAt(int folderFd, const char* name) {
    struct stat st;
    return seenOf(::fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0, st);
}

// What stood at the first run's mark as the step opened it: judged on what was opened (a regular file of this user's,
// one name, the text the program writes), never by a second look at its name.
struct FirstRunMark {
    enum class Kind {
        None,    // nothing there: no first run in progress
        Ours,    // the mark a first run of this program wrote, naming its management file (`kanri`)
        Earlier, // an empty file of this user's: the mark of an earlier edition, which named no file
        Foreign, // anything else (a link, a FIFO, a folder, a second name, another user's file, another text)
    };
    Kind kind = Kind::None;
    Seen kanri;
    QString cause; // Foreign: what it is, in the user's words
};

// The text of a mark opened as `fd` (st: its fstat), as a mark of `kind`, or Foreign with why.
FirstRunMark markOfText(int fd, const struct stat& st) {
    FirstRunMark mark;
    mark.kind = FirstRunMark::Kind::Foreign;
    mark.cause = texts::firstRunMarkNotWritten();
    if (st.st_size > common::FirstRunMarkMaxBytes)
        return mark;
    const fs::Result<QByteArray> text = fs::readToEnd(fd, QString(), qint64(st.st_size), common::FirstRunMarkMaxBytes);
    if (!text) {
        mark.cause = fs::readRefusalText(text.fault().error);
        return mark;
    }
    quint64 device = 0;
    quint64 inode = 0;
    if (text.value().isEmpty()) {
        mark.kind = FirstRunMark::Kind::Earlier;
    } else if (common::readFirstRunMarkText(text.value(), device, inode)) {
        mark.kind = FirstRunMark::Kind::Ours;
        mark.kanri = {true, dev_t(device), ino_t(inode)};
    }
    return mark;
}

FirstRunMark firstRunMarkIn(int folderFd) {
    FirstRunMark foreign;
    foreign.kind = FirstRunMark::Kind::Foreign;
    // Never waiting on a FIFO, never through a link.
    const int fd =
        ::openat(folderFd, common::FirstRunMarkName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return FirstRunMark{};
        // A socket does not open (ENXIO): no file either.
        foreign.cause = fs::readRefusalText(error == ENXIO ? fs::NotRegularFile : error);
        return foreign;
    }
    const fs::FileHandle owned(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        foreign.cause = fs::readRefusalText(errno);
        return foreign;
    }
    if (!S_ISREG(st.st_mode)) {
        foreign.cause = fs::readRefusalText(S_ISDIR(st.st_mode) ? EISDIR : fs::NotRegularFile);
        return foreign;
    }
    if (st.st_nlink != 1) {
        foreign.cause = fs::readRefusalText(EMLINK);
        return foreign;
    }
    if (st.st_uid != ::geteuid()) {
        foreign.cause = texts::firstRunMarkOfOther(fs::accountName(st.st_uid));
        return foreign;
    }
    return markOfText(fd, st);
}

// A management file that is missing or empty is a new data set only in a data folder that holds no file of one (a
// first run killed between the management file's open and its mark leaves an empty one alone). Beside the data set's
// other files it is damage: a new data set would replace every setting they hold. One shorter than the records every
// data set has, cut inside a record, running past its last record or holding a record that zeros replaced, is damage
// too. Nothing when the step may go on, or where a first run is in progress (`marked`). The data folder is held open as
// `folderFd`, named `folder`; one that cannot be listed throws WriteFailed. `kanri` is what stood at the management
// file's name as it was looked at.
std::optional<Damage> dataSetDamage(int folderFd, const QString& folder, const QString& kanriPath, Seen& kanri,
                                    bool marked) {
    struct stat st;
    const bool present = ::fstatat(folderFd, "KANRI.VKT", &st, AT_SYMLINK_NOFOLLOW) == 0;
    kanri = seenOf(present, st);
    if (marked)
        return std::nullopt;
    // A link or anything else that is no file, or a second name given to a file in a folder others may write, is the
    // management file's open to refuse, in its own words: its length says nothing of the data set.
    if (present && !S_ISREG(st.st_mode))
        return std::nullopt;
    struct stat folderStat;
    if (present && st.st_nlink > 1 && (::fstat(folderFd, &folderStat) != 0 || fs::othersMayWrite(folderStat)))
        return std::nullopt;
    const qint64 length = present ? qint64(st.st_size) : qint64(-1);
    if (length <= 0) {
        QStringList beside;
        if (!common::dataSetFilesBeside(folderFd, beside))
            throw WriteFailed{{folder, errno, true}};
        if (beside.isEmpty())
            return std::nullopt;
        const io::ReadFault fault = length < 0 ? io::ReadFault{io::ReadFault::Kind::Missing, kanriPath, ENOENT, -1}
                                               : io::ReadFault{io::ReadFault::Kind::Short, kanriPath, 0, 0};
        return Damage{fault, QStringLiteral("データフォルダにはほかのデータのファイルがあるため、新しいデータは"
                                            "作成しません。バックアップから管理ファイルを戻してください。")};
    }
    if (const std::optional<io::ReadFault> fault = common::kanriFileFault(kanriPath, length))
        return Damage{*fault, QStringLiteral("バックアップから管理ファイルを戻してください。")};
    return std::nullopt;
}

// Whether a data set stood in the data folder held as `folderFd`: a management file with records (`kanri`: what stood
// at its name), or files of a data set beside it.
bool dataSetStood(int folderFd, const QString& folder, const Seen& kanri) {
    struct stat st;
    if (kanri.present && ::fstatat(folderFd, "KANRI.VKT", &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_size > 0)
        return true;
    QStringList beside;
    if (!common::dataSetFilesBeside(folderFd, beside))
        throw WriteFailed{{folder, errno, true}};
    return !beside.isEmpty();
}

// The folder held is the one at its path, untouched since it was held, before the step says what it found there or
// makes the first file in it: a folder that a member exchanged for another meanwhile is said as replaced (never as a
// data set to put back from a back-up), and nothing is made in the other one.
void requireFoundAsHeld(const fs::FolderHold& held) {
    if (const fs::Result<> found = held.foundAsHeld(); !found)
        throw WriteFailed{found.fault()};
}

// requireFoundAsHeld after the look at the management file (`seen`, `damaged`: what stood at its name, and whether the
// look found the data set damaged). Where the folder is in place and only what is in it changed meanwhile (a member
// exchanging the management file with something of theirs), the step goes on when the file is the one seen and the
// look found no damage (the file's open checks what it opens); else the management file is said as replaced, by its
// name: what the look found may not be what stands there, and the folder itself is where it was.
void requireKanriFoundAsHeld(const fs::FolderHold& held, const Seen& seen, bool damaged, const QString& kanriPath) {
    const fs::Result<> found = held.foundAsHeld();
    if (found)
        return;
    if (found.fault().error == fs::FolderReplaced && held.entriesChangedSinceHeld() && held.stillInPlace()) {
        if (!damaged && seenAt(held.fd(), "KANRI.VKT") == seen)
            return;
        throw WriteFailed{{kanriPath, fs::FileReplaced}};
    }
    throw WriteFailed{found.fault()};
}

// The default files of a new data set, each built and written; the first that cannot be throws WriteFailed.
void writeDefaultFiles(const QString& folder) {
    write(folder, [] { return slipmodel::Fnc_SetStdItemInfo(); });
    write(folder, [&] { return slipmodel::Fnc_WriteLayOutInfo(folder); });
    write(folder, [&] { return slipmodel::Fnc_ReadCustomerInfo(folder, 1); });
    write(folder, [&] { return slipmodel::Fnc_WriteCustomerInfo(folder); });
    write(folder, [&] { return slipmodel::Fnc_ReadSyouhinInfo(folder, 1); });
    write(folder, [&] { return slipmodel::Fnc_WriteSyouhinInfo(folder); });
    for (const qint16 header : {qint16(0), qint16(1)}) {
        for (const qint32 n : {1, 2}) {
            write(folder, [&] { return slipmodel::Fnc_ReadDenpyouOutInfo(folder, n, header, 1); });
            write(folder, [&] { return slipmodel::Fnc_WriteDenpyouOutInfo(folder, n, header); });
        }
    }
    write(folder, [&] { return printing::Fnc_ReadPrintState(folder, 1); });
    write(folder, [&] { return printing::Fnc_WritePrintState(folder); });
}

void checkDataPath(qint16 quiet) {
    if (!common::Fnc_SetDataFilePath(quiet) && quiet == 0)
        common::noteFirstRunReportedDataPath();
}

// A new data set into the data folder (with its "/"), KANRI.VKT open in its slot (`kanriOpened`, which the mark
// names). Its files are synced together
// once all are written, before the mark of the first run goes: until then a start after a power cut, or after a
// write that failed (a full disk), finds the mark and writes the set again. The mark is on disk before the first
// record, so that a management file that is not empty means a whole data set. The first write that fails throws
// WriteFailed and leaves the mark.
void writeNewDataSet(const QString& folder, common::SlotCloser& kanri, const io::FileStamp& kanriOpened) {
    const common::State& st = common::state();
    slipmodel::SlipModelState& sm = slipmodel::state();
    const QString mark = folder + QLatin1String(common::FirstRunMarkName);
    const QString printInfo = folder + QStringLiteral("DenpyouPrintInfo.VKT");
    write(mark, [&] {
        io::writeFileAtomically(mark, common::firstRunMarkText(kanriOpened.device, kanriOpened.inode));
        return true;
    });
    {
        fs::SyncBatch newFiles;
        write(st.KanriFilePath, [] {
            common::writeDefaultKanriRecords();
            return true;
        });
        writeDefaultFiles(folder);
        checkDataPath(0);
        write(printInfo, [&] { return slipmodel::Fnc_WriteDenpyouPrintInfo(st.DataFolderPath); });
        write(printInfo, [&] { return slipmodel::Fnc_ReadDenpyouPrintInfo(st.DataFolderPath, 1); });
        sm.DenpyouPrintInfoWork = sm.DenpyouPrintInfo;
        write(printInfo, [&] { return slipmodel::writeDenpyouPrintInfoIfChanged(st.DataFolderPath); });
        // The records are synced when the file is closed, here with the set.
        write(st.KanriFilePath, [&] { return kanri.close(); });
        requireSystemCall(newFiles.commit(), folder);
    }
    // The removal of the mark is on disk before the start goes on, or a later start would make the set again over
    // what the user has set since.
    write(mark, [&] {
        platform::fs::Kill(mark);
        return true;
    });
    requireSystemCall(fs::syncFolderOf(platform::fs::encodeName(mark)), folder);
}

// The three files of Data2, made where missing. A close that could not sync a new file's name into the folder is a
// write that failed (WriteFailed).
void openData2Files() {
    const common::State& st = common::state();
    common::SlotCloser kanri2(common::Kanri2Slot);
    common::SlotCloser sprint(common::SPrintSlot);
    common::SlotCloser sprint2(common::SPrint2Slot);
    if (common::openKanriFile(st.Kanri2FilePath, common::Kanri2Slot) &&
        common::openKanriFile(st.SPrintFilePath, common::SPrintSlot))
        common::openKanriFile(st.SPrint2FilePath, common::SPrint2Slot);
    write(st.SPrint2FilePath, [&] { return sprint2.close(); });
    write(st.SPrintFilePath, [&] { return sprint.close(); });
    write(st.Kanri2FilePath, [&] { return kanri2.close(); });
}

} // namespace

bool Fnc_KanriWrite(DataSetFolders* keep) {
    common::resetFirstRunReport();
    common::completeInterruptedWrites();
    common::finishInterruptedMoves();
    common::SlotCloser kanri(common::KanriSlot);
    try {
        common::State& st = common::state();
        slipmodel::SlipModelState& sm = slipmodel::state();
        const QString program = platform::fs::programFolder();
        QString folder = program + QStringLiteral("/DATA");
        // The data folder's setting is written again below: one that is no profile of the program's stays as it is
        // for the user to restore, and nothing else is written either.
        if (const std::optional<io::ReadFault> damage = common::dataFolderSettingDamage())
            return reportDamage({*damage, QStringLiteral("バックアップから戻してください。")},
                                QStringLiteral("ファイル"));

        bool isFile = false;
        if (!common::Fnc_IsPathExist(folder, isFile)) {
            qint32 code = 0;
            fs::SystemFault refused;
            if (!common::Fnc_MakeFolder(folder, code, &refused)) {
                // A file on the way is no fault of the system's.
                if (code == common::MakeFolderIsFile) {
                    // The file (or FIFO) on the way or at the folder's name, as what it is.
                    const fs::SystemFault why = fs::whyMissing(folder);
                    refused = {why.error == fs::NotAFolder ? why.path : folder, fs::NotAFolder};
                }
                return reportFailure(QStringLiteral("フォルダの作成に失敗しました。"), fs::faultOr(refused, folder));
            }
        }

        // The data folder is held from here to the step's end (or the caller's, with `keep`): what the step makes,
        // renames and removes there goes into this very folder, and one that a member of the group exchanged for a
        // link or another folder meanwhile fails the step, named, with nothing written in its place.
        auto data = std::make_unique<fs::FolderHold>(folder);
        requireHeld(*data);

        // Before anything is written: a data set that cannot be used as it is stays as it is.
        const QString kanriPath = folder + QStringLiteral("/KANRI.VKT");
        const FirstRunMark mark = firstRunMarkIn(data->fd());
        const bool marked = mark.kind == FirstRunMark::Kind::Ours || mark.kind == FirstRunMark::Kind::Earlier;
        Seen kanriSeen;
        const std::optional<Damage> damage = dataSetDamage(data->fd(), folder, kanriPath, kanriSeen, marked);
        requireKanriFoundAsHeld(*data, kanriSeen, damage.has_value(), kanriPath);
        if (mark.kind == FirstRunMark::Kind::Foreign)
            return reportForeignMark(folder + u'/' + QLatin1String(common::FirstRunMarkName), mark.cause);
        if (damage)
            return reportDamage(*damage);
        // A first run done again over files that its own run did not make (a data set that stood there before the
        // mark, or one an earlier edition's mark names nothing of) is said once it is done.
        const bool madeAnewOver = marked && !(mark.kind == FirstRunMark::Kind::Ours && mark.kanri == kanriSeen) &&
                                  dataSetStood(data->fd(), folder, kanriSeen);

        const QString setting = common::dataFolderSettingPath();
        write(setting, [&] {
            return common::Fnc_PutIniString(setting, common::DataFolderSection, common::DataFolderKey, folder);
        });

        folder += u'/';
        st.KanriFilePath = kanriPath;
        st.DataFolderPath = folder;

        // A first run that did not reach its end is done again from the start: its management records go, so
        // that the data set is written whole, exactly as a clean first run writes it.
        if (marked && kanriSeen.present) {
            write(kanriPath, [&] {
                io::writeFileAtomically(kanriPath, QByteArray());
                return true;
            });
            kanriSeen = {}; // the file is the one just written
        }

        write(kanriPath, [&] { return common::openKanriFile(kanriPath, common::KanriSlot); });
        // A management file the open made is in the folder only once the folder is synced, which the close does.
        write(kanriPath, [&] { return kanri.close(); });
        write(kanriPath, [&] { return common::openKanriFile(kanriPath, common::KanriSlot); });
        // The length of the very file open, not of what its name stands for a moment later (a FIFO a member put
        // there has none, and would take a data set for a new one, written over every setting of it). The file is
        // the one the look found, where one stood there.
        const int kanriNo = st.FileNoTable[common::KanriSlot];
        const io::FileStamp opened = io::stampAtOpen(kanriNo);
        if (kanriSeen.present &&
            (opened.device != quint64(kanriSeen.device) || opened.inode != quint64(kanriSeen.inode)))
            throw WriteFailed{{kanriPath, fs::FileReplaced}};
        const qint64 length = io::lengthAtOpen(kanriNo);

        if (length == 0) {
            writeNewDataSet(folder, kanri, opened);
            if (madeAnewOver)
                dialogs::MsgBox(texts::dataSetMadeAnew(platform::text::escapeControls(folder)),
                                dialogs::vbOKOnly | dialogs::vbExclamation);
        } else {
            checkDataPath(0);
            // Settings that could not be read are not written back: the zeros in memory would replace the
            // stored printers. A file that already holds what was read is not replaced: every start would pay
            // its syncs for nothing.
            if (slipmodel::Fnc_ReadDenpyouPrintInfo(st.DataFolderPath, 0)) {
                sm.DenpyouPrintInfoWork = sm.DenpyouPrintInfo;
                slipmodel::writeDenpyouPrintInfoIfChanged(st.DataFolderPath);
            }
            kanri.close();
        }

        qint32 code = 0;
        const QString data2Folder = program + QStringLiteral("/Data2");
        common::Fnc_MakeFolder(data2Folder, code); // an existing folder is left as it is
        common::Fnc_SetDataFilePath(1);
        auto data2 = std::make_unique<fs::FolderHold>(data2Folder);
        requireHeld(*data2);
        // Data2 held as the data folder itself: one of them was exchanged for the other meanwhile.
        struct stat dataStat;
        struct stat data2Stat;
        if (::fstat(data->fd(), &dataStat) != 0 || ::fstat(data2->fd(), &data2Stat) != 0 ||
            (dataStat.st_dev == data2Stat.st_dev && dataStat.st_ino == data2Stat.st_ino))
            throw WriteFailed{{data2->path(), fs::FolderReplaced}};
        requireFoundAsHeld(*data2);
        openData2Files();
        for (const fs::FolderHold* held : {data.get(), data2.get()}) {
            if (const fs::Result<> inPlace = held->stillInPlace(); !inPlace)
                throw WriteFailed{fs::faultOr(inPlace.fault(), held->path())};
        }
        if (keep) {
            keep->data = std::move(data);
            keep->data2 = std::move(data2);
        }
        return true;
    } catch (const WriteFailed& failed) {
        return reportFailure(QStringLiteral("登録に失敗しました。"), failed.fault);
    } catch (const std::exception&) {
        // A step that could not run is no data set made ready: the start ends with it, saying so.
        return reportFailure(QStringLiteral("登録に失敗しました。"),
                             fs::lastSystemFaultOr(platform::fs::programFolder() + QStringLiteral("/DATA")));
    }
}

} // namespace program

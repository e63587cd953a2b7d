#include "dataimport/read_files_move.h"

#include "common/file_ops.h"
#include "datafiles/data_reader.h"
#include "datafiles/read_texts.h"
#include "dataimport/dataimport_texts.h"
#include "platform/datetime/clock.h"
#include "platform/fs/file_move.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/move_journal.h"
#include "platform/fs/named_by_others.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/text/escape.h"
#include "platform/vb/strings.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace dataimport {

using namespace Qt::Literals::StringLiterals;
namespace fs = platform::fs;
namespace vb = platform::vb;

namespace {

// The step of a move that failed.
QString moveStepText(fs::MoveResult result) {
    switch (result) {
    case fs::MoveResult::Missing:
        return u"ファイルが見つかりません"_s;
    case fs::MoveResult::Link:
        return u"リンクは移動しません"_s;
    case fs::MoveResult::NotRegularFile:
        return u"通常のファイルではありません"_s;
    case fs::MoveResult::NoFreeName:
        return u"移動先に使える名前がありません"_s;
    case fs::MoveResult::NotRecorded:
        return u"移動の記録を書き込めません"_s;
    case fs::MoveResult::AccessDenied:
        return u"アクセスが拒否されました"_s;
    case fs::MoveResult::CopyFailed:
        return u"コピーに失敗しました"_s;
    case fs::MoveResult::NoSpace:
        return u"移動先のディスクの空き容量が足りません"_s;
    case fs::MoveResult::SourceKept:
        return u"移動元のファイルを削除できません"_s;
    case fs::MoveResult::SameFile:
        return u"移動元と移動先が同じです"_s;
    case fs::MoveResult::Changed:
        return texts::changedAfterRead();
    case fs::MoveResult::CopyNotSynced:
    case fs::MoveResult::NotSynced:
        return u"ディスクへの書き込みを確定できません"_s;
    case fs::MoveResult::Moved:
    case fs::MoveResult::Failed:
        break;
    }
    return u"移動に失敗しました"_s;
}

// Why a file was not moved, as the list of files left behind names it: the step that failed and, where the system
// told it (`error`), its cause.
QString moveRefusalText(fs::MoveResult result, int error) {
    QString text = moveStepText(result);
    switch (result) {
    case fs::MoveResult::AccessDenied:
    case fs::MoveResult::CopyFailed:
    case fs::MoveResult::CopyNotSynced:
    case fs::MoveResult::NotRecorded:
    case fs::MoveResult::Failed:
        if (error != 0)
            text = texts::stepFailedBecause(text, fs::systemFaultText(error));
        break;
    default:
        break;
    }
    return text;
}

// How many files or slips a message names one by one; the others are counted.
constexpr qsizetype Named = 10;

// The slips of `file` of the fates `fates`, named one after another (ten of them, the others counted).
QString slipsOf(const platform::process::AccountedFile& file,
                std::initializer_list<platform::process::SlipFate> fates) {
    QStringList slips;
    qsizetype more = 0;
    for (const platform::process::AccountedSlip& slip : file.slips) {
        if (std::find(fates.begin(), fates.end(), slip.fate) == fates.end())
            continue;
        if (slips.size() == Named) {
            ++more;
            continue;
        }
        const QString name = datafiles::texts::slipName(slip.slip, platform::text::escapeControls(slip.number));
        slips << (slip.fate == platform::process::SlipFate::Cut ? texts::leftSlipCut(name) : name);
    }
    if (more > 0)
        slips << datafiles::texts::windowMore(more);
    return slips.join(u"、"_s);
}

// What the read left of a file, and what the prints of its slips did not print, in words.
QString leftText(const platform::process::AccountedFile& file) {
    using platform::process::SlipFate;
    using platform::process::UnreadCause;
    if (file.refused)
        return texts::leftWholeFile();
    QStringList parts;
    if (const QString slips = slipsOf(file, {SlipFate::Refused, SlipFate::Cut}); !slips.isEmpty())
        parts << texts::leftSlips(slips);
    if (const QString slips = slipsOf(file, {SlipFate::NotPrinted}); !slips.isEmpty())
        parts << texts::leftSlipsNotPrinted(slips);
    if (const QString slips = slipsOf(file, {SlipFate::MayHavePrinted}); !slips.isEmpty())
        parts << texts::leftSlipsMayHavePrinted(slips);
    QStringList records;
    for (const auto& [line, number] : file.records) {
        if (records.size() == Named) {
            records << datafiles::texts::windowMore(file.records.size() - Named);
            break;
        }
        records << (line ? datafiles::texts::lineName(number) : datafiles::texts::recordName(number));
    }
    if (!records.isEmpty())
        parts << texts::leftRecords(records.join(u"、"_s));
    if (file.unreadFrom > 0) {
        parts << (file.unreadCause == UnreadCause::Changed   ? texts::leftFromChanged(file.unreadFrom)
                  : file.unreadCause == UnreadCause::Stopped ? texts::leftFromStopped(file.unreadFrom)
                                                             : texts::leftFromFailed(file.unreadFrom));
    }
    return texts::leftJoined(parts);
}

// The outcome of a move that stopped before anything was moved.
ReadFilesMove stoppedBy(ReadFilesMove move, MoveStop stop) {
    move.stop = stop;
    return move;
}

// The folders the files go into, with their date folders, open; a stop of the move when they cannot be used.
ReadFilesMove openDestination(const ReadFilesMoveRequest& request, fs::OpenFolder& destination) {
    ReadFilesMove move;
    // Blanks around a typed folder name never belong to it; a trailing separator is dropped so that no
    // doubled one reaches the paths below.
    QString destinationPath = fs::normalizePath(vb::Trim(request.destination));
    if (destinationPath.size() > 1 && destinationPath.endsWith(u'/'))
        destinationPath.chop(1);
    // The folder typed or chosen is the user's: links on its way are theirs to choose. The date folders below it
    // are made by this program in a folder others may write to, so they are made and entered without following
    // a link that someone has put in their place. Every folder on the way is on disk before the first file goes: a
    // file moved into a folder whose name is lost in a power cut is lost with it.
    const auto notSynced = [&](const QString& folder, const fs::SystemFault& fault) {
        move.fault = {folder, fs::faultOr(fault, folder).error};
        return stoppedBy(move, MoveStop::FolderNotSynced);
    };
    const auto link = [&] {
        move.destination = destinationPath;
        return stoppedBy(move, MoveStop::DestinationLink);
    };
    qint32 code = 0;
    fs::SystemFault made;
    common::Fnc_MakeFolder(destinationPath, code, &made);
    // A folder made on the way whose name the disk did not confirm is there (the folders after it are not made): what
    // failed is its sync, said of that folder.
    const QString refusedFolder = fs::faultOr(made, destinationPath).path;
    if (code == common::MakeFolderRefused && fs::isFolderExist(refusedFolder))
        return notSynced(refusedFolder, made);
    bool isFolder = false;
    common::Fnc_IsFolderExist(destinationPath, isFolder);
    fs::ReadOpenResult opened = fs::ReadOpenResult::Failed;
    if (!isFolder) {
        destination = fs::OpenFolder();
    } else if (request.namedBy.isEmpty()) {
        destination = fs::OpenFolder::open(destinationPath, opened);
    } else {
        // Named by others: the folder the files go into is the one judged for them, by the one open of the move.
        fs::SystemFault refused;
        destination =
            fs::OpenFolder::adopt(fs::openNamedByOthers(request.namedBy, destinationPath, fs::PathEnd::Folder,
                                                        fs::LinkRule::Trusted, fs::PlacedBy::Others, opened, &refused));
        if (opened == fs::ReadOpenResult::ReadersRefused) {
            move.destination = destinationPath;
            move.fault = fs::faultOr(refused, destinationPath);
            return stoppedBy(move, MoveStop::NamersRefused);
        }
    }
    if (opened == fs::ReadOpenResult::Link)
        return link();
    const fs::Result<> synced = destination.isOpen() ? destination.syncParent() : fs::Result<>();
    if (!synced)
        return notSynced(destinationPath, synced.fault());
    if (destination.isOpen() && request.dateFolders) {
        const QDate today = platform::datetime::Clock::today();
        for (const QString& name : {today.toString(u"yyyyMM"_s), today.toString(u"yyyyMMdd"_s)}) {
            destinationPath += u'/' + name;
            fs::OpenFolder::EnterResult entered = fs::OpenFolder::EnterResult::Refused;
            fs::SystemFault refused;
            fs::OpenFolder inner = destination.enter(name.toLatin1(), entered, &refused);
            if (entered == fs::OpenFolder::EnterResult::IsLink)
                return link();
            if (entered == fs::OpenFolder::EnterResult::NotSynced)
                return notSynced(destinationPath, refused);
            // A date folder that could not be made or entered is named, with the cause where the system gave one.
            if (entered == fs::OpenFolder::EnterResult::Refused || entered == fs::OpenFolder::EnterResult::NotFolder) {
                move.destination = destinationPath;
                move.fault = {destinationPath, fs::faultOr(refused, destinationPath).error};
                move.fileInTheWay = entered == fs::OpenFolder::EnterResult::NotFolder;
                return stoppedBy(move, MoveStop::DateFolderMissing);
            }
            // A date folder made ready by another user, who could then remove what is moved into it.
            if (inner.othersMayRemoveFiles()) {
                move.destination = destinationPath;
                return stoppedBy(move, MoveStop::DateFolderOthers);
            }
            destination = std::move(inner);
            if (!destination.isOpen())
                break;
        }
    }
    if (!destination.isOpen())
        return stoppedBy(move, MoveStop::DestinationMissing);
    move.destination = destinationPath;
    return move;
}

} // namespace

ReadFilesMove moveReadFiles(const ReadFilesMoveRequest& request) {
    // Without a record nothing is moved, nor any folder made.
    const QString journalPath = fs::moveJournalFolder(fs::programFolder());
    QString journalOpenToOthers;
    fs::SystemFault journalFault;
    const fs::OpenFolder journal = fs::openMoveJournalFolder(journalPath, &journalOpenToOthers, &journalFault);
    if (!journal.isOpen()) {
        ReadFilesMove move;
        move.journalPath = journalPath;
        move.journalOpenToOthers = journalOpenToOthers;
        move.fault = fs::faultOr(journalFault, journalPath);
        return stoppedBy(move, MoveStop::NoRecord);
    }
    fs::OpenFolder destination;
    ReadFilesMove move = openDestination(request, destination);
    if (move.stop != MoveStop::None)
        return move;
    move.journalPath = journalPath;

    // The files go from the folder they were read in, held open since the read: its path may stand for another
    // folder by now. A folder not read from is opened by its path as the read would open it.
    const QString& sourceFolder = request.sourceFolder;
    fs::ReadOpenResult sourceOpened = fs::ReadOpenResult::Failed;
    const fs::OpenFolder* held = datafiles::heldReadFolder(sourceFolder);
    const fs::OpenFolder reopened = held ? fs::OpenFolder() : fs::OpenFolder::open(sourceFolder, sourceOpened);
    const fs::OpenFolder& source = held ? *held : reopened;
    for (const QString& name : request.names) {
        if (move.stoppedAtSameFile) {
            move.missed << name;
            continue;
        }
        // What the read left of a file was not printed: the file is not the read's to file away.
        if (const auto left = request.left.constFind(fs::joinPath(sourceFolder, name));
            left != request.left.cend() && keptByMove(*left)) {
            move.leftByRead << name;
            continue;
        }
        const QByteArray entry = fs::entryNameBytes(sourceFolder, name);
        QByteArray placed = entry;
        // Only a file the read was done with moves, as the read counted it; one it has no stamp of (a stop left it, or
        // it could not be opened) matches none, once it is seen to be a file that could move at all.
        const auto stamp = request.stamps.constFind(fs::joinPath(sourceFolder, name));
        const bool read = stamp != request.stamps.cend();
        const fs::FileStamp unread;
        fs::SystemFault moveFault;
        const fs::MoveResult result =
            sourceOpened == fs::ReadOpenResult::Link ? fs::MoveResult::Link
            : source.isSameFolder(destination)
                ? fs::MoveResult::SameFile
                : fs::moveFile(source, entry, destination, &placed, &journal, read ? &*stamp : &unread, &moveFault);
        if (result == fs::MoveResult::Changed) {
            if (read)
                move.changed << name;
            else
                move.missed << texts::notMovedEntry(name, texts::notReadToItsEnd());
            continue;
        }
        // A file of that name already in the destination stays: the moved one took a free name beside it, its own
        // name with a number before the ending, decoded as the folder's names are.
        const QString placedName = placed == entry ? name : fs::decodeEntryName(placed, {});
        // The same file reached by another path (the source folder itself, a link to it): moving it onto itself
        // would gain nothing and could lose it.
        if (result == fs::MoveResult::SameFile) {
            move.stoppedAtSameFile = true;
            move.handledBeforeStop = !move.moved.isEmpty() || !move.missed.isEmpty();
            move.missed << name;
            continue;
        }
        const fs::SystemFault fault = fs::faultOr(moveFault, name);
        const int error = fault.error;
        const QString placedPath = fs::joinPath(move.destination, placedName);
        // A file whose move the disk did not confirm is in the destination already, and only there: it is never
        // offered again at its old place. The folder whose sync failed is named: the destination, or the source that
        // the file left.
        if (result == fs::MoveResult::NotSynced) {
            move.unconfirmed << (fault.path == fs::decodeName(destination.pathNow())
                                     ? fs::faultPlace({placedPath, error})
                                     : texts::sourceFolderNotSynced(platform::text::escapeControls(placedPath),
                                                                    fs::faultPlace(fault)));
        }
        // A copy in place whose folder the disk did not confirm stays there with its source; the record of the move
        // stays too, and the next start removes the source once the copy is on disk. Neither is offered again.
        if (result == fs::MoveResult::CopyNotSynced)
            move.copied << fs::faultPlace({placedPath, error});
        if (result == fs::MoveResult::Moved || result == fs::MoveResult::NotSynced ||
            result == fs::MoveResult::CopyNotSynced) {
            move.moved << fs::joinPath(sourceFolder, name);
            if (placedName != name)
                move.renamed << platform::text::escapeControls(name) + u" → "_s +
                                    platform::text::escapeControls(placedName);
        } else if (result == fs::MoveResult::NotRecorded) {
            // The record's folder is named, not the file: its disk is the one that failed.
            move.missed << texts::notRecordedEntry(name, moveStepText(result),
                                                   fs::faultPlace(fs::faultOr(moveFault, journalPath)));
        } else {
            move.missed << texts::notMovedEntry(name, moveRefusalText(result, error));
        }
    }
    return move;
}

QHash<QString, platform::process::AccountedFile>
readAndPrintsLeft(const QHash<QString, platform::process::AccountedFile>& read,
                  const QHash<QString, platform::process::AccountedFile>& prints) {
    QHash<QString, platform::process::AccountedFile> left = read;
    for (auto printed = prints.cbegin(); printed != prints.cend(); ++printed) {
        platform::process::AccountedFile& file = left[printed.key()];
        file.path = printed.key();
        // A slip the read stored is none it left: each is named once.
        file.slips += printed->slips;
    }
    return left;
}

bool keptByMove(const platform::process::AccountedFile& file) {
    return file.refused || !file.records.isEmpty() || file.unreadFrom > 0 ||
           std::any_of(file.slips.cbegin(), file.slips.cend(), [](const platform::process::AccountedSlip& slip) {
               return slip.fate != platform::process::SlipFate::MayHavePrinted;
           });
}

QString leftByReadEntries(const QString& folder, const QStringList& names,
                          const QHash<QString, platform::process::AccountedFile>& left, LeftFiles which) {
    QStringList entries;
    qsizetype more = 0;
    for (const QString& name : names) {
        const auto file = left.constFind(fs::joinPath(folder, name));
        if (file == left.cend() || keptByMove(*file) != (which == LeftFiles::Kept))
            continue;
        if (entries.size() < Named)
            entries << texts::filesLeftEntry(platform::text::escapeControls(name), leftText(*file));
        else
            ++more;
    }
    if (more > 0)
        entries << datafiles::texts::windowMore(more);
    return entries.join(u"\r\n"_s);
}

} // namespace dataimport

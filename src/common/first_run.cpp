/*
 * Runs the program folder's part of start-up: it finishes interrupted writes and moves, lists what
 * else a data folder holds, writes the default records of a new management file, and supplies the
 * files carried in the program's resources. Profiles are read from the program folder, falling
 * back to the carried copies. completeInterruptedWrites and finishInterruptedMoves sweep the state
 * a killed run left; the second reports each outcome before it settles the records. Two file-level
 * flags keep what the first-run step has already reported until resetFirstRunReport clears them.
 * The record helpers raise instead of returning, so writeDefaultKanriRecords stops at the first
 * record it cannot build or write.
 */
#include "common/first_run.h"

#include "common/common_setting.h"
#include "common/common_texts.h"
#include "common/file_access.h"
#include "common/file_ops.h"
#include "common/fkey_table.h"
#include "common/read_faults.h"
#include "common/state.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/folder_entries.h"
#include "platform/fs/move_journal.h"
#include "platform/fs/names.h"
#include "platform/fs/paths.h"
#include "platform/fs/temp_record.h"
#include "platform/ini/profile.h"
#include "platform/io/atomic_file.h"
#include "platform/io/file_failure.h"
#include "platform/text/escape.h"
#include "platform/ui/application.h"
#include "platform/vb/runtime_error.h"

#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace vb = platform::vb;
namespace dialogs = platform::dialogs;

namespace common {

namespace {

// Set only by the note functions and cleared only by resetFirstRunReport, so they last for the
// process until the next reset.
bool reportedDataPath = false;
bool reportedWriteFailure = false;

// Where the build puts the carried files among the program's resources.
const QString kCarriedRoot = QStringLiteral(":/program");

// Index into KanriFlag where the version record and the print format record keep their value.
constexpr int kVersionFlag = 97;

// A failed write raises ErrPathFileAccess rather than returning false, so each caller stops there
// and the records written before it stay on disk.
void putRecord(qint32 recordNo, const QByteArray& bytes) {
    if (!writeSharedRecord(state().FileNoTable[KanriSlot], recordNo, bytes))
        vb::raise(vb::ErrPathFileAccess);
}

void putKanri(qint32 recordNo, const KanriRecord& rec) {
    putRecord(recordNo, rec.encode());
}

// A record that cannot be blanked raises ErrInvalidCall, so callers always get a usable record.
KanriRecord blankRecord() {
    KanriRecord rec;
    if (!Fnc_SetBlankKanriRecord(rec))
        vb::raise(vb::ErrInvalidCall);
    return rec;
}

// Built on the blank record; only the version and print format records differ, in flag
// kVersionFlag.
KanriRecord defaultRecord(qint32 recordNo) {
    KanriRecord rec;
    if (!Fnc_SetKanriRecordDefault(recordNo, rec))
        vb::raise(vb::ErrInvalidCall);
    return rec;
}

} // namespace

// Writes records 1–16, record 22, the function-key record, the version and print format records
// and records 37–39 in that order, all into the file open in KanriSlot. A raise at any record
// leaves the earlier ones written and the later ones unwritten.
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
    // The text record is DiskSize blanks.
    text.Text = QString(KanriTextRecord::DiskSize, QLatin1Char(' '));
    putRecord(12, text.encode());

    KanriFontRecord font;
    font.FontName = QStringLiteral("ＭＳ 明朝");
    font.FontSize = 11.0f;
    font.Value1 = 11;
    font.Value2 = 5;
    putRecord(13, font.encode());

    // Records 14–16 set all 100 flags to 127 instead of the blank 0.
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

// Each folder has its pending renames completed first, so a file set is made whole before the
// leftover temporary files of interrupted rewrites are removed.
void completeInterruptedWrites() {
    const QString program = platform::fs::programFolder();
    // The PDF printer's folder too: a job killed before its rename leaves its temporary file there.
    for (const QString& folder :
         {program, program + QStringLiteral("/DATA"), program + QStringLiteral("/Data2"),
          program + QStringLiteral("/FORM"), program + QStringLiteral("/HELP"), program + QStringLiteral("/CSV1"),
          program + QStringLiteral("/CSV2"), program + QStringLiteral("/PDF")}) {
        // A folder that does not exist has nothing to finish, so it is skipped.
        if (!platform::fs::isFolderExist(folder))
            continue;
        platform::io::completePendingRenames(folder);
        platform::io::removeLeftoverTempFiles(folder);
    }
    // What the record listed is swept: the files this run makes are noted anew.
    platform::fs::clearTemporaryRecord();
}

void finishInterruptedMoves() {
    using Outcome = platform::fs::InterruptedMove::Outcome;
    const QString journal = platform::fs::moveJournalFolder(platform::fs::programFolder());
    QString openToOthers;
    // Moves still on record in the journal, plus those whose program folder is gone. openToOthers
    // is filled when the records are open to other users, and that is said first as a warning.
    QList<platform::fs::InterruptedMove> moves = platform::fs::completeInterruptedMoves(journal, &openToOthers);
    moves += platform::fs::movesOfProgramFoldersGone(journal);
    const auto shown = [](const QString& path) { return platform::text::escapeControls(path); };
    // The batch run says each in a line of its own and ends as its slips tell: a move of the window's, done or not,
    // is no slip of this run.
    const bool batch = platform::ui::app().isWindowless();
    // In the windowless run each text becomes one error-output line; otherwise it is a box, with
    // an exclamation when warn is set and information otherwise.
    const auto say = [&](const QString& text, bool warn) {
        if (batch)
            dialogs::writeErrorLine(dialogs::programLine(dialogs::boxTextLine(text), dialogs::LineKind::Plain));
        else
            dialogs::MsgBox(text, dialogs::vbOKOnly | (warn ? dialogs::vbExclamation : dialogs::vbInformation));
    };
    if (!openToOthers.isEmpty())
        say(texts::moveRecordsOpenToOthers(shown(openToOthers)), true);
    // A record that cannot be told now is said once, with what to do; it is kept, and later starts check it again
    // without a word.
    QStringList lines;
    bool warn = false;
    bool anySaid = false;
    for (const platform::fs::InterruptedMove& move : moves) {
        // Undecidable moves and moves of a vanished program folder are said once, then kept
        // silently, so later starts check them again without repeating the message.
        if (move.saidBefore && (move.outcome == Outcome::Unchecked || move.outcome == Outcome::ProgramFolderGone))
            continue;
        QString line;
        switch (move.outcome) {
        case Outcome::Finished:
            line = texts::moveFinished(shown(move.source), shown(move.target));
            break;
        case Outcome::LeftAtSource:
            line = texts::moveLeftAtSource(shown(move.source));
            break;
        case Outcome::Undone:
            line = texts::moveUndone(shown(move.source), shown(move.target));
            break;
        case Outcome::SameFolder:
            line = texts::moveSameFolder(shown(move.source));
            break;
        case Outcome::SourceNameRemoved:
            line = texts::moveSourceNameRemoved(shown(move.source), shown(move.target));
            break;
        case Outcome::InBothPlaces:
            // Any outcome that leaves a file in two places, lost, unchecked or away from its
            // folder turns the whole window message into a warning.
            warn = true;
            line = texts::moveInBothPlaces(shown(move.source), shown(move.target));
            break;
        case Outcome::Lost:
            warn = true;
            line = texts::moveLost(shown(move.source), shown(move.target));
            break;
        case Outcome::Unchecked:
            warn = true;
            line = texts::moveUnchecked(shown(move.source), shown(move.target), shown(move.record));
            break;
        case Outcome::ProgramFolderGone:
            warn = true;
            line = texts::moveProgramFolderGone(shown(move.programFolder), shown(move.source), shown(move.target),
                                                shown(move.record));
            break;
        }
        anySaid = true;
        // The batch run writes each line at once, always as information. The window collects the
        // lines and shows them together, joined by CRLF, after the loop.
        if (batch)
            say(texts::movesCheckedLine(line), false);
        lines << line;
    }
    // No box appears when every move was skipped.
    if (!batch && anySaid)
        say(texts::movesChecked(lines.join(QStringLiteral("\r\n"))), warn);
    // Only once the outcome has been said: a kill before this leaves the records, and the next start says it again.
    platform::fs::settleMoveRecords(moves);
}

// Skips the management file, the first-run mark, the program's temporary files and folders. A
// DT_UNKNOWN entry is checked with fstatat without following links, so a link to a folder counts
// as a file name here.
bool dataSetFilesBeside(int dataFolderFd, QStringList& names) {
    names.clear();
    std::vector<platform::fs::RawEntry> entries;
    if (!platform::fs::listOpenFolder(dataFolderFd, entries))
        return false;
    for (const platform::fs::RawEntry& entry : entries) {
        // A folder holds no settings of a data set (one where a file of the set belongs stops the first run's write,
        // which says so).
        struct stat st;
        const bool folder =
            entry.type == DT_DIR ||
            (entry.type == DT_UNKNOWN &&
             ::fstatat(dataFolderFd, entry.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode));
        const QString name = platform::fs::decodeName(entry.name);
        if (name == u"KANRI.VKT" || name == QLatin1String(FirstRunMarkName) ||
            platform::io::isTemporaryFileName(name) || folder)
            continue;
        names << name;
    }
    return true;
}

// Walks the resource root recursively and strips the root plus its slash. For example,
// ":/program/FORM/Form12.png" becomes "FORM/Form12.png". The list is sorted so callers see a
// stable order.
QStringList carriedProgramFiles() {
    QStringList files;
    QDirIterator it(kCarriedRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(kCarriedRoot.size() + 1);
    files.sort();
    return files;
}

// Only names in the carried list are read, so a name with ".." or an unrelated resource path is
// refused. The list is rebuilt from the resources on each call.
bool readCarriedProgramFile(const QString& name, QByteArray& bytes) {
    if (!carriedProgramFiles().contains(name))
        return false;
    QFile source(kCarriedRoot + u'/' + name);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    bytes = source.readAll();
    return true;
}

// failed is cleared first, so a true result leaves it empty. Files are written in sorted order,
// and the loop stops at the first failure.
bool writeMissingProgramFiles(const QString& programFolder, platform::fs::SystemFault& failed) {
    failed = {};
    for (const QString& name : carriedProgramFiles()) {
        const QString target = platform::fs::joinPath(programFolder, name);
        // A look that spares every start the writes of files that are there; what decides is the write, which
        // replaces nothing put at the name since.
        if (platform::fs::pathKind(target) != platform::fs::PathKind::None)
            continue;
        try {
            using platform::fs::MakeFolderResult;
            const MakeFolderResult made = platform::fs::makeFolder(platform::fs::parentFolder(target), &failed);
            // A file or a FIFO where the file's folder goes is named as what it is.
            if (made == MakeFolderResult::IsFile) {
                // A file standing where the folder should be is reported as the reason the target
                // is missing, not as a folder fault.
                failed = platform::fs::whyMissing(target);
                return false;
            }
            if (made != MakeFolderResult::Created && made != MakeFolderResult::AlreadyExists) {
                failed = platform::fs::faultOr(failed, platform::fs::parentFolder(target));
                return false;
            }
            QByteArray bytes;
            if (!readCarriedProgramFile(name, bytes))
                vb::raise(vb::ErrFileNotFound);
            const platform::fs::Result<platform::io::NewFile> written =
                platform::io::writeNewFileAtomically(target, bytes);
            if (!written) {
                failed = platform::fs::faultOr(written.fault(), target);
                return false;
            }
        } catch (const std::exception& error) {
            // An exception is turned into a system fault when it carries one; otherwise an empty
            // fault filled in with the target path.
            const std::optional<platform::fs::SystemFault> refused = platform::io::systemFaultOf(error);
            failed = platform::fs::faultOr(refused.value_or(platform::fs::SystemFault()), target);
            return false;
        }
    }
    return true;
}

// A present file is returned as read. Otherwise a read fault is noted, and the carried copy is
// used when the program has one.
platform::ini::ProfileSnapshot programFileProfile(const QString& programFolder, const QString& name) {
    const QString file = platform::fs::joinPath(programFolder, name);
    platform::ini::ProfileSnapshot read(file);
    if (read.present())
        return read;
    if (const std::optional<platform::io::ReadFault> fault = read.readFault()) {
        QList<platform::io::ReadFault>& noted = state().unreadProgramFiles;
        const auto same = [&file](const platform::io::ReadFault& f) { return f.path == file; };
        // Faults are deduplicated by path, so repeated reads of one file note it once for the
        // start-up to report.
        if (std::none_of(noted.cbegin(), noted.cend(), same))
            noted.append(*fault);
    }
    QByteArray carried;
    // A name the program does not carry falls back to the snapshot that failed to read.
    if (!readCarriedProgramFile(name, carried))
        return read;
    return platform::ini::ProfileSnapshot::fromBytes(carried);
}

QList<platform::io::ReadFault> unreadProgramFiles() {
    return state().unreadProgramFiles;
}

void clearUnreadProgramFiles() {
    state().unreadProgramFiles.clear();
}

QString unreadProgramFileText(const platform::io::ReadFault& fault) {
    return readFaultText(fault, QStringLiteral("ファイル"),
                         QStringLiteral("プログラムに含まれている同じ名前のファイルの内容を使います。"));
}

// An empty or missing SimpPrnPgName falls back to "Varnette"; any other title has its control
// characters escaped before it is shown.
QString programTitle(const QString& programFolder) {
    QString title;
    getIniString(programFileProfile(programFolder, QStringLiteral("Version.INI")), QStringLiteral("Title"),
                 QStringLiteral("SimpPrnPgName"), title);
    // A title is shown where a control character acts (a window manager's title bar, a terminal's): escaped as every
    // message is.
    return title.isEmpty() ? QStringLiteral("Varnette") : platform::text::escapeControls(title);
}

bool firstRunReportedDataPath() {
    return reportedDataPath;
}

bool firstRunReportedWriteFailure() {
    return reportedWriteFailure;
}

void noteFirstRunReportedDataPath() {
    reportedDataPath = true;
}

void noteFirstRunReportedWriteFailure() {
    reportedWriteFailure = true;
}

void resetFirstRunReport() {
    reportedDataPath = false;
    reportedWriteFailure = false;
}

// Fills the three names with NameBytes blanks, ten KanriValue and ten KanriValue2 entries with 0,
// and all 100 flags with 0. It returns false only when an exception escapes.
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

// Starts from the blank record. The version record gets DataVersion and the print format record
// gets 1 in flag kVersionFlag; every other record number stays blank.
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

namespace {

constexpr char FirstRunMarkWord[] = "first-run-of";

} // namespace

// One line, for example device 2049 and inode 131 give "first-run-of 2049 131\n".
QByteArray firstRunMarkText(quint64 device, quint64 inode) {
    return QByteArray(FirstRunMarkWord) + ' ' + QByteArray::number(device) + ' ' + QByteArray::number(inode) + '\n';
}

// Accepts only what firstRunMarkText would write: at most FirstRunMarkMaxBytes, ending in LF, and
// exactly three space-separated parts beginning with the mark word. device and inode may be
// assigned even when the result is false.
bool readFirstRunMarkText(const QByteArray& text, quint64& device, quint64& inode) {
    if (text.size() > FirstRunMarkMaxBytes || !text.endsWith('\n'))
        return false;
    const QList<QByteArray> parts = text.chopped(1).split(' ');
    if (parts.size() != 3 || parts[0] != FirstRunMarkWord)
        return false;
    bool deviceRead = false;
    bool inodeRead = false;
    device = parts[1].toULongLong(&deviceRead);
    inode = parts[2].toULongLong(&inodeRead);
    // The number as it writes it: no sign, no leading zeros, no blanks.
    return deviceRead && inodeRead && firstRunMarkText(device, inode) == text;
}

} // namespace common

#pragma once

#include "platform/fs/file_stamp.h"
#include "platform/fs/named_by_others.h"
#include "platform/io/read_fault.h"
#include "platform/process/run_account.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>

// The program-wide values of the data import.
namespace dataimport {

// One read setting: a named preset of a data layout file, where the data lies, how the data files are chosen, the
// printer pattern and the folder read files are moved to. Numbers are kept as the list file has them; they are
// range-checked where they are used.
struct SetFileEntry {
    QString SetName;
    QString LayOutFileName;
    QString DataFileName;
    qint32 ReadMode = 0; // 0 one file, 1 several files chosen, 2 several files found by the file-name rule
    QString RuleFixValue;
    qint32 RuleFixStartPos = 0;
    bool RuleDateCheck = false;
    qint32 RuleDateFormat = 0;
    qint32 RuleDateMethod = 0;
    qint32 RuleDateStartPos = 0;
    QString FileExtension;
    qint32 PatternNo = 0;
    QString MoveFolder;

    bool operator==(const SetFileEntry&) const = default;
};

struct State {
    // ---- The read-setting list (UnionSetFileList.SFL) ----
    qint32 SetFileCount = 0;
    // The setting selected at start-up: 0 none, n the n-th setting (its index in the main window's Cmb_SetFile).
    qint32 StartSetFileNo = 0;
    // SetFileCount entries, in list order; a setting is known by its position, never by its name.
    QList<SetFileEntry> SetFileEntries;
    // Why the list file read at start-up cannot be used as it stands (nothing when it was read whole or is not there):
    // the list is then empty, and nothing is written over the file.
    std::optional<platform::io::ReadFault> SetFileListFault;
    // Who besides the user may change the list, told of the very file read (and its folder), never of a later look at
    // its name: whoever may write that file chose its settings' paths.
    platform::fs::Changers SetFileListChangers;

    // ---- Exchange between the list dialog, the editor and the rule dialog ----
    SetFileEntry SetFileEditBuffer;
    bool SetFileEditAddMode = false;
    bool SetFileEditOk = false;
    // The data file or folder of the setting being edited, searched by the rule dialog's test.
    QString RuleTestFolder;
    // Set by the list dialog's OK when the list is to be saved and shown again.
    bool SetFileListChanged = false;

    // ---- The data files of a read ----
    // The files the move offers, full paths (empty: nothing to move). Filled by the automatic search and its
    // confirmation list, replaced by the read commands with the list they read, emptied by a completed move and cut to
    // the files a move left. (The files the read slips came from are the window's, Form1::ReadFileNameList, which the
    // read sets.)
    QStringList ReadFileNames;
    // The files the last read was done with (read to their end, or refused whole; not those a stop left or it could
    // not open), by path, as the read counted them: the move takes only those, and only as they were then.
    QHash<QString, platform::fs::FileStamp> ReadFileStamps;
    // What the last read left unread of a file, by path, as the read said it fact by fact (a file not read, slips
    // refused or cut, records of no slip, the slip from which on nothing was read): only files it left something of.
    // Such a file holds what was not printed; the move leaves it where it is.
    QHash<QString, platform::process::AccountedFile> ReadFilesLeft;
    // Input of the found-file list: 0 show the rule test's files (RuleTestFileNames), 1 let the user pick from
    // ReadFileNames. Output: raised by OK in pick mode.
    qint16 ReadFileListMode = 0;
    bool ReadFileListOk = false;
    // The files the rule dialog's test found; kept apart so that a test never changes the files of a read.
    QStringList RuleTestFileNames;

    // The move folder of the selected read setting (empty for the system's own setting).
    QString CurrentMoveFolder;
    // The first file of the last read of each read command: 0 read and print, 1 read. The system setting's open
    // dialog starts on it.
    std::array<QString, 2> LastDataFileName;
};

State& state();
// Back to the values of a fresh start (tests).
void resetState();

} // namespace dataimport

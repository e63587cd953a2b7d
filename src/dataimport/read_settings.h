#pragma once

#include "dataimport/dataimport_state.h"
#include "layoutfiles/layout_files.h"
#include "platform/fs/folder_hold.h"

#include <QString>
#include <QtGlobal>
#include <memory>

// The read-setting list: its file UnionSetFileList.SFL in the program folder, and its entries as the main window's
// read-setting selector Cmb_SetFile numbers them (the selector itself is the program's:
// program/read_setting_commands.h).
namespace dataimport {

// The list file and its one section.
QString setFileListPath();
inline constexpr const char16_t* SetFileListSection = u"設定ファイルリスト";
// The greatest number of settings a list can hold: the main window's combo counts its entries in 16 bits.
inline constexpr qint32 MaxSetFileCount = 32767;
// The greatest printer pattern a setting may name (0: the standard pattern).
inline constexpr qint32 MaxPatternNo = 10;
// The name of the system's own setting, entry 0 of Cmb_SetFile.
inline constexpr const char16_t* SystemSettingName = u"システムの設定値";

// The key of a field of entry i ("名前" + i ...), in the order the keys are written.
enum SetFileKey : int {
    KeySetName,
    KeyLayOutFileName,
    KeyDataFileName,
    KeyReadMode,
    KeyRuleFixValue,
    KeyRuleFixStartPos,
    KeyRuleDateCheck,
    KeyRuleDateFormat,
    KeyRuleDateMethod,
    KeyRuleDateStartPos,
    KeyFileExtension,
    KeyPatternNo,
    KeyMoveFolder,
    SetFileKeyCount
};
QString setFileKey(SetFileKey key, qint32 entry);

// Loads the list from its file (at start-up). The file is read whole as the program writes it, or not at all: every
// key of the count, the start number and each of the count's settings there (keys of settings past the count, which a
// shorter list leaves behind, are not read), every line ended with CR LF, no key twice, and each value one that the
// list's dialogs can store (a count from 0 to MaxSetFileCount, a start number from 0 to the count, a read mode, a
// date format and method, a printer pattern from 0 to 10, whole positions, a Boolean, a name and a data layout file).
// A file that is not so gives an empty list, keeps StartSetFileNo, notes why in SetFileListFault and gives False. A
// missing file gives an empty list and True.
bool Fnc_ReadSetFileList();
// Writes the count, the start-up number and every entry key by key, in one rewrite of the file that leaves the
// bytes the writes one by one would leave; keys of entries beyond the count stay in the file. False after a
// failure, when the file could not be written, and, writing nothing, over a list file whose read found it damaged.
bool Fnc_WriteSetFileList();
// What the window says of a list file that could not be read whole: the file, the cause and that nothing is saved.
QString setFileListFaultText(const platform::io::ReadFault& fault);

// The read setting of entry `index` of Cmb_SetFile (1..SetFileCount); null for entry 0, no selection or an index
// past the list.
const SetFileEntry* readSettingOfComboIndex(qint32 index);

// The list's file is others' to change where the program folder is shared: a path it names (a setting's data layout,
// its data file or folder, its move folder, a file found in that folder) is used only where everybody who may change
// the list may read it themselves (platform/fs/named_by_others.h). The place on the way to `named` that one of them may
// not read; empty when each may (or nobody else may change the list).
QString placeListChangersMayNotRead(const QString& named);

// What a setting is taken for: the window's use of it (its data layout read, once, to be taken over from what was
// read), or a read of its data (its data folder held for the read).
enum class SettingUse { Window, Read };

// A read setting taken for a use, each file it names opened once and judged for those who may change the list on what
// was opened (never by a second look at its name): its data layout, its data file or folder, its move folder.
struct TakenReadSetting {
    // Why the setting is not used, in words that name it, the file and the place; empty when it may be used.
    QString refusal;
    // For the window: the data layout as that one open read it (layoutfiles::readAllDataLayOut takes it over).
    layoutfiles::LayOutFileRead layOut;
    // For a read: the folder the setting's data name leads to, or the folder of its data file, held while the read
    // goes on (platform/fs/folder_hold.h), every file read in it judged for the list's changers as it is opened; none
    // where nothing is there to hold (the read says so) or nobody else may change the list.
    std::shared_ptr<platform::fs::FolderHold> dataFolder;
};
// Takes the setting for `use`. Looked at each time the setting is used: what its files are may change meanwhile.
TakenReadSetting takeReadSetting(const SetFileEntry& entry, SettingUse use);
// What the window says of a setting it does not use; where there is a box.
void sayReadSettingRefused(const QString& refusal);

} // namespace dataimport

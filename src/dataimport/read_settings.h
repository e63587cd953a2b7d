#pragma once

#include "dataimport/dataimport_state.h"

#include <QString>
#include <QtGlobal>

// The read-setting list: its file UnionSetFileList.SFL in the program folder, and its entries as the main window's
// read-setting selector Cmb_SetFile numbers them (the selector itself is the program's:
// program/read_setting_commands.h).
namespace dataimport {

// The list file and its one section.
QString setFileListPath();
inline constexpr const char16_t* SetFileListSection = u"設定ファイルリスト";
// The greatest number of settings a list can hold: the main window's combo counts its entries in 16 bits.
inline constexpr qint32 MaxSetFileCount = 32767;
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

// Loads the list from its file (at start-up). A missing file or count, or a count that is not a number, gives an
// empty list; a count below 0 or above MaxSetFileCount gives an empty list and False. StartSetFileNo is kept when
// the list is empty or the file holds no number for it. False after a failure on the way; the entries read until
// then stay.
bool Fnc_ReadSetFileList();
// Writes the count, the start-up number and every entry key by key, in one rewrite of the file that leaves the
// bytes the writes one by one would leave; keys of entries beyond the count stay in the file. False after a
// failure, and when the file could not be written.
bool Fnc_WriteSetFileList();
// True when the text converts to a Boolean: a number, "True" or "False" (any letter case).
bool Fnc_IsBoolText(const QString& StrPara_Text);

// The read setting of entry `index` of Cmb_SetFile (1..SetFileCount); null for entry 0, no selection or an index
// past the list.
const SetFileEntry* readSettingOfComboIndex(qint32 index);

} // namespace dataimport

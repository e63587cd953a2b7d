#pragma once

#include "platform/fs/system_fault.h"
#include "platform/vb/array.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform::dialogs {
class CommonDialog;
}
namespace platform::ini {
class ProfileBatch;
class ProfileSnapshot;
} // namespace platform::ini

// Small file, folder, path and INI operations. None shows a message; faults become failure values.
// Paths follow this system's Linux forms: "\" written as a separator means "/", and a drive-letter or
// "\\server\share" root stands for an absolute path.
namespace common {

// Result codes of Fnc_MakeFolder.
enum MakeFolderCode : qint32 {
    MakeFolderCreated = 0,
    MakeFolderBadPath = 1,
    MakeFolderIsFile = 2,
    MakeFolderExists = 3,
    MakeFolderRefused = 4,
};

// Existence. The path is taken literally (no wildcards); one trailing separator is ignored.
bool Fnc_IsPathExist(const QString& strPara_Path, bool& blnPara_IsFile);
bool Fnc_IsFileExist(const QString& strPara_Path);
bool Fnc_IsFolderExist(const QString& strPara_Path, bool& blnPara_IsFolder);
bool Fnc_GetFullPath(const QString& strPara_Path, QString& strPara_FullPath);
bool Fnc_GetLongPath(const QString& strPara_Path, QString& strPara_LongPath);
QString Fnc_DelExtension(const QString& strPara_Path);
QString Fnc_JoinPath(const QString& strPara_Folder, const QString& strPara_Name);

// Copies a file; an existing folder as target receives the file under its own name. Source and target that
// are the same file (same device and inode) give True without copying.
bool Fnc_CopyFileToFolder(const QString& strPara_Source, const QString& strPara_Target, bool blnPara_FailIfExists);
bool Fnc_KillFile(const QString& strPara_Path);
// MakeFolderRefused gives the system's refusal, the folder and why, in `fault` where given.
bool Fnc_MakeFolder(const QString& strPara_Path, qint32& lngPara_Code, platform::fs::SystemFault* fault = nullptr);

bool Fnc_GetByteArrayBounds(const platform::vb::Array<quint8>& bytPara_Array, qint32& lngPara_Lower,
                            qint32& lngPara_Upper);
bool Fnc_GetStrArrayBounds(const platform::vb::Array<QString>& strPara_Array, qint32& lngPara_Lower,
                           qint32& lngPara_Upper);
// The bytes in front of the first two-byte zero at an even offset; unallocated when there are none.
platform::vb::Array<quint8> Fnc_TrimNullBytes(const platform::vb::Array<quint8>& bytPara_Array);

// One INI value. A missing file, section or key reads as the empty text with True; trailing blanks are
// removed. A key blank after trimming is not written (False).
bool Fnc_GetIniString(const QString& strPara_File, const QString& strPara_Section, const QString& strPara_Key,
                      QString& strPara_Value);
bool Fnc_PutIniString(const QString& strPara_File, const QString& strPara_Section, const QString& strPara_Key,
                      const QString& strPara_Value);
// The same on a profile read once: many keys answered from one read, or written in one rewrite (commit the
// batch), with the results the calls above give key by key.
bool getIniString(const platform::ini::ProfileSnapshot& file, const QString& strPara_Section,
                  const QString& strPara_Key, QString& strPara_Value);
bool putIniString(platform::ini::ProfileBatch& batch, const QString& strPara_Section, const QString& strPara_Key,
                  const QString& strPara_Value);

// Common dialog actions: 1 Open, 2 Save, 3 Color, 4 Font, 5 Printer. False on cancel or a fault; any other
// action shows nothing and gives True.
enum CommonDialogAction : qint16 { DialogOpen = 1, DialogSave = 2, DialogColor = 3, DialogFont = 4, DialogPrinter = 5 };
bool Fnc_ShowCommonDialog(qint16 intPara_Action, platform::dialogs::CommonDialog& CtrlPara_Dialog);

// The user's desktop folder as the desktop names it, whether or not it exists (platform::fs::desktopFolder), or the
// empty text. A caller that writes there looks for it first.
QString Fnc_GetDesktopFolder();

// The text of a save that failed, as every failed save of settings is said: "登録に失敗しました。", then the file
// and, when the last fault noted tells it (platform::fs::lastSystemFaultOr), the cause. Clear the noted fault
// (platform::fs::clearSystemFault) before the save. A save that stopped because its file could not be read (a
// profile is read before it is rewritten) is said as that read: the file and why it could not be read.
QString saveFailedText(const QString& strPara_Path);

} // namespace common

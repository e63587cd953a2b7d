/*
 * Small file, folder, path, INI and dialog helpers, each of which catches any std::exception and
 * turns it into a failure value (False, an empty text or a result code). Existence questions go
 * through testedPath and fs::pathKind in Fnc_IsPathExist, and the existence, full-path, copy,
 * delete and folder-making calls all build on that answer. The INI pairs work in two layers: the
 * Fnc_ forms open a snapshot or batch for one key, while getIniString and putIniString work on a
 * profile the caller already holds. A batch is written only by its commit.
 */
#include "common/file_ops.h"

#include "common/common_texts.h"
#include "common/text/sjis_text.h"
#include "platform/dialogs/common_dialog.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_fault.h"
#include "platform/ini/profile.h"
#include "platform/text/escape.h"
#include "platform/vb/strings.h"

#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <exception>
#include <limits>

namespace common {

namespace fs = platform::fs;

namespace {

// Both separator forms count, so paths written in the Windows form split the same way as local
// ones.
bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

// Index of the first separator at or after `from`, -1 when there is none.
qsizetype nextSeparator(const QString& path, qsizetype from) {
    // A linear scan; a `from` past the end finds nothing and gives -1.
    for (qsizetype i = from; i < path.size(); ++i) {
        if (isSeparator(path[i]))
            return i;
    }
    return -1;
}

// The path as tested: trimmed, one trailing separator removed, in the local form.
QString testedPath(const QString& path) {
    // Example: "  /tmp/a/ " becomes "/tmp/a". The size check keeps a lone "/" or "\" as the root
    // instead of chopping it to the empty text.
    QString p = platform::vb::Trim(path);
    if (p.size() > 1 && isSeparator(p.back()))
        p.chop(1);
    return fs::normalizePath(p);
}

// The bounds of an allocated array; 0 and 0 with False for an unallocated one.
template <class T>
bool arrayBounds(const platform::vb::Array<T>& array, qint32& lower, qint32& upper) {
    // Both bounds are always written, so a caller never reads stale values after a False.
    const bool allocated = array.isAllocated();
    lower = allocated ? array.lbound() : 0;
    upper = allocated ? array.ubound() : 0;
    return allocated;
}

} // namespace

// blnPara_IsFile is written only when the answer is True, so on False it keeps the caller's value.
// A path that is blank after trimming, or any kind other than file or folder, gives False.
bool Fnc_IsPathExist(const QString& strPara_Path, bool& blnPara_IsFile) {
    try {
        const QString p = testedPath(strPara_Path);
        if (p.isEmpty())
            return false;
        switch (fs::pathKind(p)) {
        case fs::PathKind::File:
            blnPara_IsFile = true;
            return true;
        case fs::PathKind::Folder:
            blnPara_IsFile = false;
            return true;
        default:
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_IsFileExist(const QString& strPara_Path) {
    bool isFile = false;
    // The flag starts false, so a False from Fnc_IsPathExist cannot leave it set.
    return Fnc_IsPathExist(strPara_Path, isFile) && isFile;
}

// True means only that the check ran. A missing path gives True with blnPara_IsFolder false, so
// callers must read the flag, not the result.
bool Fnc_IsFolderExist(const QString& strPara_Path, bool& blnPara_IsFolder) {
    try {
        bool isFile = false;
        blnPara_IsFolder = Fnc_IsPathExist(strPara_Path, isFile) && !isFile;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The path must exist after it is made absolute. When it does not, the output is cleared. An empty
// input or an empty full path gives False and leaves the output as it was.
bool Fnc_GetFullPath(const QString& strPara_Path, QString& strPara_FullPath) {
    try {
        const QString p = Fnc_CutAtNull(strPara_Path);
        if (p.isEmpty())
            return false;
        const QString full = fs::fullPath(fs::normalizePath(p));
        if (full.isEmpty())
            return false;
        bool isFile = false;
        if (!Fnc_IsPathExist(full, isFile)) {
            strPara_FullPath.clear();
            return false;
        }
        strPara_FullPath = full;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_GetLongPath(const QString& strPara_Path, QString& strPara_LongPath) {
    // There are no short names here: the long form is the path itself, in the local form.
    try {
        // Unlike Fnc_GetFullPath, this only checks that the cut text is non-empty; it does not
        // check that the path exists.
        const QString p = Fnc_CutAtNull(strPara_Path);
        if (p.isEmpty())
            return false;
        strPara_LongPath = fs::normalizePath(p);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString Fnc_DelExtension(const QString& strPara_Path) {
    return fs::delExtension(strPara_Path);
}

// Exactly one separator is kept at the joint: "a/" + "/b" gives "a/b", "a\" + "b" gives "a\b" with
// the caller's separator, and "a" + "b" gives "a/b". An empty folder gives "/b", which is rooted.
QString Fnc_JoinPath(const QString& strPara_Folder, const QString& strPara_Name) {
    const bool folderSep = !strPara_Folder.isEmpty() && isSeparator(strPara_Folder.back());
    const bool nameSep = !strPara_Name.isEmpty() && isSeparator(strPara_Name.front());
    if (folderSep && nameSep)
        return strPara_Folder + strPara_Name.mid(1);
    if (folderSep || nameSep)
        return strPara_Folder + strPara_Name;
    return strPara_Folder + u'/' + strPara_Name;
}

bool Fnc_CopyFileToFolder(const QString& strPara_Source, const QString& strPara_Target, bool blnPara_FailIfExists) {
    try {
        const QString source = fs::normalizePath(strPara_Source);
        const QString target = fs::normalizePath(strPara_Target);
        // The same file under two spellings (links, letter case on a folding file system): nothing to copy.
        if (fs::isSameFile(source, target))
            return true;
        // The source must be an existing file. A folder or a missing source gives False without
        // calling the copy.
        bool isFile = false;
        if (!Fnc_IsPathExist(source, isFile) || !isFile)
            return false;
        // Into an existing folder the copy keeps the source's file name; the platform copy puts it there with the
        // name's own bytes, so a Shift-JIS name stays the same file name.
        return fs::copyFile(source, target, blnPara_FailIfExists);
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_KillFile(const QString& strPara_Path) {
    try {
        bool isFile = false;
        // A missing path counts as already removed and gives True. Only a fault thrown by the
        // removal gives False.
        if (Fnc_IsPathExist(strPara_Path, isFile))
            fs::Kill(testedPath(strPara_Path));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_MakeFolder(const QString& strPara_Path, qint32& lngPara_Code, platform::fs::SystemFault* fault) {
    // The code and the fault are reset first, so every return path reports either the value set on
    // its own path or a created folder with no fault.
    lngPara_Code = MakeFolderCreated;
    if (fault)
        *fault = {};
    try {
        const QString path = platform::vb::Trim(strPara_Path);
        bool isFile = false;
        // A path that already exists ends here: a folder gives True with MakeFolderExists, and a
        // file gives False with MakeFolderIsFile.
        if (Fnc_IsPathExist(path, isFile)) {
            lngPara_Code = isFile ? MakeFolderIsFile : MakeFolderExists;
            return !isFile;
        }
        // Split off the root: a path from the root, a drive letter with colon, or a server and share.
        QString root; // in the local form, without a trailing separator ("" is the file-system root)
        QString rest;
        // Example: "\\srv\share\a" has serverEnd at 5 and shareEnd at 11, so root becomes
        // "\\srv\share" in local form and rest becomes "a". A separator at index 2 (no server) or
        // right after the server (no share) is a bad path. A share with nothing after it is also a
        // bad path.
        if (path.startsWith(u"\\\\") || path.startsWith(u"//")) {
            const qsizetype serverEnd = nextSeparator(path, 2);
            if (serverEnd < 3) {
                lngPara_Code = MakeFolderBadPath;
                return false;
            }
            const qsizetype shareEnd = nextSeparator(path, serverEnd + 2);
            if (shareEnd < 0 || isSeparator(path[serverEnd + 1])) {
                lngPara_Code = MakeFolderBadPath;
                return false;
            }
            root = fs::normalizePath(path.left(shareEnd));
            rest = path.mid(shareEnd + 1);
        } else if (path.startsWith(u'/')) {
            // A path from the root leaves root empty, so each folder is built as "/name/...".
            rest = path.mid(1);
        } else {
            // The drive letter is dropped, so the folders are made from the file-system root:
            // "C:\a\b" and "C:a" give rest "a\b" and "a". A path of one character, or one with no
            // colon at index 1, is a bad path.
            if (path.size() < 2 || path[1] != u':') {
                lngPara_Code = MakeFolderBadPath;
                return false;
            }
            rest = path.size() > 2 && isSeparator(path[2]) ? path.mid(3) : path.mid(2);
        }
        QString current = root;
        // Either separator splits the rest. Empty names from doubled or trailing separators are
        // skipped by the loop.
        const QStringList names =
            rest.isEmpty() ? QStringList() : rest.split(QRegularExpression(QStringLiteral("[\\\\/]")));
        for (const QString& name : names) {
            if (name.isEmpty())
                continue;
            // Each prefix is checked in turn: a file on the way stops with MakeFolderIsFile, and a
            // missing folder is created. The first refusal stops the loop and leaves the folders
            // made before it in place.
            current += u'/' + name;
            switch (fs::pathKind(current)) {
            case fs::PathKind::File:
                lngPara_Code = MakeFolderIsFile;
                return false;
            case fs::PathKind::Folder:
                break;
            default:
                if (const fs::Result<> made = fs::createFolder(current); !made) {
                    lngPara_Code = MakeFolderRefused;
                    if (fault)
                        *fault = made.fault();
                    return false;
                }
                break;
            }
        }
        lngPara_Code = MakeFolderCreated;
        return true;
    } catch (const std::exception&) {
        // A thrown fault reports MakeFolderRefused but leaves `fault` at its reset value.
        lngPara_Code = MakeFolderRefused;
        return false;
    }
}

bool Fnc_GetByteArrayBounds(const platform::vb::Array<quint8>& bytPara_Array, qint32& lngPara_Lower,
                            qint32& lngPara_Upper) {
    return arrayBounds(bytPara_Array, lngPara_Lower, lngPara_Upper);
}

bool Fnc_GetStrArrayBounds(const platform::vb::Array<QString>& strPara_Array, qint32& lngPara_Lower,
                           qint32& lngPara_Upper) {
    return arrayBounds(strPara_Array, lngPara_Lower, lngPara_Upper);
}

// Only pairs at even offsets are tested. Example: bytes 41 00 42 00 00 00 find the pair at 4, so
// the result holds the first four bytes. A zero pair at 0, or no pair at all, gives an unallocated
// array. A lone last byte of an odd count is never tested.
platform::vb::Array<quint8> Fnc_TrimNullBytes(const platform::vb::Array<quint8>& bytPara_Array) {
    platform::vb::Array<quint8> out;
    if (!bytPara_Array.isAllocated())
        return out;
    const int n = bytPara_Array.count();
    const quint8* bytes = bytPara_Array.data();
    for (int i = 0; i + 1 < n; i += 2) {
        if (bytes[i] == 0 && bytes[i + 1] == 0) {
            if (i > 0) {
                out.redim(0, i - 1);
                for (int k = 0; k < i; ++k)
                    out[k] = bytes[k];
            }
            return out;
        }
    }
    return out;
}

bool Fnc_GetIniString(const QString& strPara_File, const QString& strPara_Section, const QString& strPara_Key,
                      QString& strPara_Value) {
    try {
        // Each call reads the file once through its own snapshot. A fault clears the value and
        // gives False.
        return getIniString(platform::ini::ProfileSnapshot(fs::normalizePath(strPara_File)), strPara_Section,
                            strPara_Key, strPara_Value);
    } catch (const std::exception&) {
        strPara_Value.clear();
        return false;
    }
}

bool putIniString(platform::ini::ProfileBatch& batch, const QString& strPara_Section, const QString& strPara_Key,
                  const QString& strPara_Value) {
    try {
        // The key is checked before the section is touched, so a blank key changes nothing in the
        // batch.
        if (Fnc_StrNullCut(strPara_Key, TrimBoth).isEmpty())
            return false;
        // Whether the section holds entries is asked without a buffer limit: a section whose first entry does not
        // fit a buffer is not empty, and writing it as an empty section would drop its entries.
        if (batch.GetPrivateProfileSection(strPara_Section, std::numeric_limits<int>::max()).isEmpty()) {
            // An absent or empty section is first written as an empty section, and only then is
            // the key written. If that first write fails, the key is not written.
            if (!batch.WritePrivateProfileSection(strPara_Section, QStringList()))
                return false;
        }
        return batch.WritePrivateProfileString(strPara_Section, strPara_Key, strPara_Value);
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_PutIniString(const QString& strPara_File, const QString& strPara_Section, const QString& strPara_Key,
                      const QString& strPara_Value) {
    try {
        // The key is checked before the batch is built, so a blank key reads nothing. Through &&,
        // a failed put skips the commit and the file is left as it was.
        if (Fnc_StrNullCut(strPara_Key, TrimBoth).isEmpty())
            return false;
        platform::ini::ProfileBatch batch(fs::normalizePath(strPara_File));
        return putIniString(batch, strPara_Section, strPara_Key, strPara_Value) && batch.commit();
    } catch (const std::exception&) {
        return false;
    }
}

bool getIniString(const platform::ini::ProfileSnapshot& file, const QString& strPara_Section,
                  const QString& strPara_Key, QString& strPara_Value) {
    try {
        QString returned;
        // The default is the empty text, so a missing file, section or key yields empty and True.
        // The read is limited to DefaultBufferSize.
        file.GetPrivateProfileString(strPara_Section, strPara_Key, QString(), returned,
                                     platform::ini::DefaultBufferSize);
        strPara_Value = Fnc_StrNullCut(returned, TrimRight);
        return true;
    } catch (const std::exception&) {
        strPara_Value.clear();
        return false;
    }
}

bool Fnc_ShowCommonDialog(qint16 intPara_Action, platform::dialogs::CommonDialog& CtrlPara_Dialog) {
    // Actions outside 1 to 5 give True without showing anything.
    if (intPara_Action < DialogOpen || intPara_Action > DialogPrinter)
        return true;
    try {
        // A False for cancel can only come from the catch below, so CancelError is set before
        // Show.
        CtrlPara_Dialog.CancelError = true;
        CtrlPara_Dialog.Show(intPara_Action);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString Fnc_GetDesktopFolder() {
    try {
        // Only a thrown fault gives the empty text; the folder is not checked for existence.
        return Fnc_StrNullCut(fs::desktopFolder(), TrimBoth);
    } catch (const std::exception&) {
        return QString();
    }
}

QString saveFailedText(const QString& strPara_Path) {
    // A read fault takes precedence and is described as a read of the faulted file. Otherwise a
    // non-zero noted error adds its cause, and error 0 gives the plain text. Control characters in
    // the path are escaped before it is shown.
    if (platform::fs::lastFaultWasRead()) {
        const platform::fs::SystemFault fault = platform::fs::lastSystemFaultOr(strPara_Path);
        return texts::fileNotRead(platform::fs::readRefusalText(fault.error),
                                  platform::text::escapeControls(fault.path));
    }
    const QString shown = platform::text::escapeControls(strPara_Path);
    const int error = platform::fs::lastSystemFaultOr(strPara_Path).error;
    if (error != 0)
        return texts::saveFailedBecause(shown, platform::fs::systemFaultText(error));
    return texts::saveFailed(shown);
}

} // namespace common

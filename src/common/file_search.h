#pragma once

#include "platform/vb/array.h"
#include "platform/vb/currency.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace platform::ui {
class Control;
class Form;
} // namespace platform::ui

// The file listing with an extension filter and a running count, and the folder picker.
namespace common {

// Filter modes of the listing.
enum SearchFilterMode : qint32 { SearchAll = 0, SearchExcept = 1, SearchOnly = 2 };

// Growth step (and first capacity) of the listing's arrays.
constexpr int SearchCapacityStep = 5000;

// Lists the files of a folder (and of its subfolders, depth first, when blnPara_SubFolder is set): full paths
// (folder + "/" + name), upper-case extensions (only when a filter mode other than 0 is in force) and sizes.
// Symbolic links to files are left out; those that pass the filter come back in `linksLeftOut` when it is given. The
// filter text lists extensions between bars ("|CSV|TXT|"). While it runs the label's caption shows the progress text +
// "(" + count + ")" on every other entry while fewer than 10 files are found and then at multiples of 10, and pending
// events are processed after every entry. No file found: count 0 and unallocated arrays. The label may be null. A
// caller that has no use for the sizes passes blnPara_Sizes False: they may then be 0, and the files are listed at less
// cost.
bool Fnc_SearchFiles(const QString& strPara_Folder, qint32& lngPara_Count, platform::vb::Array<QString>& strPara_Files,
                     platform::vb::Array<QString>& strPara_Exts,
                     platform::vb::Array<platform::vb::Currency>& curPara_Sizes, bool blnPara_SubFolder,
                     qint32 lngPara_FilterMode, const QString& strPara_Filter, platform::ui::Control* CtrlPara_Label,
                     const QString& strPara_ProgressText, bool blnPara_Sizes = true,
                     QStringList* linksLeftOut = nullptr);
// Where a listing says how far it has come: the text a progress label's caption would show.
using SearchProgress = std::function<void(const QString& text)>;
// The listing as Fnc_SearchFiles makes it, its running count said to `progress` (none: said nowhere) rather than shown
// on a label, and the links it left out handed back in `linksLeftOut` when it is given.
bool searchFilesSaying(const QString& strPara_Folder, qint32& lngPara_Count,
                       platform::vb::Array<QString>& strPara_Files, platform::vb::Array<QString>& strPara_Exts,
                       platform::vb::Array<platform::vb::Currency>& curPara_Sizes, bool blnPara_SubFolder,
                       qint32 lngPara_FilterMode, const QString& strPara_Filter, const SearchProgress& progress,
                       const QString& strPara_ProgressText, bool blnPara_Sizes, QStringList* linksLeftOut);
bool Fnc_SearchFilesSub(const QString& strPara_Folder, bool blnPara_SubFolder);
// True when a confirmed abort stands; an unconfirmed request asks "コピー作業を中止します。" (Yes / No, No
// the default) first.
bool Fnc_CheckSearchAbort();
// A size from its unsigned low and high 32-bit halves.
platform::vb::Currency Fnc_MakeFileSize(quint32 lngPara_Low, quint32 lngPara_High);

// The listing's working state (program-wide for the time of one listing).
struct SearchState {
    qint32 fileCount = 0;
    qint32 capacity = 0;
    platform::vb::Array<QString> files;
    platform::vb::Array<QString> exts;
    platform::vb::Array<platform::vb::Currency> sizes;
    qint32 folderCount = 0;
    qint32 folderCapacity = 0;
    platform::vb::Array<QString> folders;
    // Folders already searched, by their real path: a symbolic link back to a parent is searched once.
    QSet<QString> searchedFolders;
    // Full paths of the entries that passed the filter but are symbolic links to files: left out of the listing, and
    // handed to the caller when it ends (kept here only while it runs).
    QStringList skippedLinks;
    QString filter;
    qint32 filterMode = 0;
    bool sizesAsked = true; // whether the caller has a use for the sizes
    SearchProgress progress;
    QString progressText;
    bool progressToggle = false;
    bool abortRequest = false;
    bool abortConfirmed = false;
};
SearchState& searchState();

// The folder browser titled "フォルダを選択して下さい。", opened at the folder path when that is an existing
// folder. A start path that does not exist is replaced by the user's home folder (which the caller keeps
// also when the dialog is cancelled). True with the chosen folder in strPara_Folder, its UTF-16 bytes (no
// terminator) and their upper index (0 when none).
bool Fnc_SelectFolder(platform::ui::Form* FrmPara_Owner, QString& strPara_Folder,
                      platform::vb::Array<quint8>& bytPara_Path, qint32& lngPara_PathUBound, qint32 lngPara_Root);

} // namespace common

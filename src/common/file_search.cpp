/*
 * Recursive file search over one process-wide SearchState returned by searchState().
 * searchFilesSaying resets that state, sets the filter, sizes and progress, then calls
 * Fnc_SearchFilesSub on the root. That call lists one folder, filters files by extension into
 * three parallel growing arrays, queues the subfolders it finds, and then recurses into exactly
 * those. Afterwards the arrays are cut to the file count, copied to the caller and erased. After
 * each entry, Fnc_CheckSearchAbort may end the walk with a confirmation box. Fnc_SelectFolder is a
 * separate folder-browser helper.
 */
#include "common/file_search.h"

#include "common/file_ops.h"
#include "common/text/sjis_text.h"
#include "platform/dialogs/folder_browser.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/file_ops.h"
#include "platform/fs/paths.h"
#include "platform/fs/wait.h"
#include "platform/instance/single_instance.h"
#include "platform/io/atomic_file.h"
#include "platform/ui/control.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace common {

namespace fs = platform::fs;
using platform::vb::Currency;

namespace {

// The filter is an uppercased list of extensions, each enclosed by bars. Example: with
// "|TXT|CSV|", "a.txt" gives "|TXT|", which SearchOnly keeps and SearchExcept drops. An empty
// filter or a file without a dot is kept by SearchExcept and dropped by SearchOnly. "a." has an
// extension, the empty one, tested as "||".
bool passesFilter(const SearchState& s, const QString& ext, bool hasExt) {
    switch (s.filterMode) {
    case SearchAll:
        return true;
    case SearchExcept:
        if (s.filter.isEmpty() || !hasExt)
            return true;
        return !s.filter.contains(u'|' + ext + u'|');
    case SearchOnly:
        if (s.filter.isEmpty() || !hasExt)
            return false;
        return s.filter.contains(u'|' + ext + u'|');
    default:
        return false;
    }
}

// The three arrays grow together by SearchCapacityStep, so one index names a file's path,
// extension and size.
void appendFile(SearchState& s, const QString& path, const QString& ext, qint64 size) {
    if (s.fileCount >= s.capacity) {
        s.capacity += SearchCapacityStep;
        s.files.redimPreserve(0, s.capacity - 1);
        s.exts.redimPreserve(0, s.capacity - 1);
        s.sizes.redimPreserve(0, s.capacity - 1);
    }
    s.files[s.fileCount] = path;
    s.exts[s.fileCount] = ext;
    // The size is split into 32-bit halves and rejoined. Example: 5000000000 gives low 705032704
    // and high 1, which rejoin as 1 * 4294967296 + 705032704.
    s.sizes[s.fileCount] = Fnc_MakeFileSize(quint32(quint64(size) & 0xFFFFFFFFu), quint32(quint64(size) >> 32));
    ++s.fileCount;
}

// The folder queue grows by the same step; entries stay in finding order, and each call recurses
// only into the range it added.
void appendFolder(SearchState& s, const QString& path) {
    if (s.folderCount >= s.folderCapacity) {
        s.folderCapacity += SearchCapacityStep;
        s.folders.redimPreserve(0, s.folderCapacity - 1);
    }
    s.folders[s.folderCount] = path;
    ++s.folderCount;
}

QString homeFolder() {
    return platform::fs::homeFolder();
}

} // namespace

SearchState& searchState() {
    // A function-local static holds one state for the whole process, so a second search started
    // inside a running one would reset the first.
    static SearchState s;
    return s;
}

Currency Fnc_MakeFileSize(quint32 lngPara_Low, quint32 lngPara_High) {
    // The high half is multiplied by 2^32 in 64-bit arithmetic, so no 32-bit overflow can occur.
    return Currency::fromInt(qint64(lngPara_High) * 4294967296LL + qint64(lngPara_Low));
}

// Once confirmed, later calls give True without asking again, which lets every level of the
// recursion unwind. A No clears the request, so the box appears again only after a new request.
// The second button (No) is the default.
bool Fnc_CheckSearchAbort() {
    SearchState& s = searchState();
    if (!s.abortRequest)
        return false;
    if (s.abortConfirmed)
        return true;
    namespace dlg = platform::dialogs;
    const int answer = dlg::MsgBox(QStringLiteral("コピー作業を中止します。\r\nよろしいですか？"),
                                   dlg::vbYesNo + dlg::vbDefaultButton2);
    if (answer == dlg::vbYes) {
        s.abortConfirmed = true;
        return true;
    }
    s.abortRequest = false;
    return false;
}

bool Fnc_SearchFilesSub(const QString& strPara_Folder, bool blnPara_SubFolder) {
    SearchState& s = searchState();
    // The queue length is taken before this folder is listed, so only the subfolders found here
    // are recursed into below.
    const qint32 firstSub = s.folderCount;
    try {
        QString folder = Fnc_CutAtNull(strPara_Folder);
        if (folder.isEmpty())
            return false;
        if (folder.size() > 1 && (folder.endsWith(u'\\') || folder.endsWith(u'/')))
            folder.chop(1);
        folder = platform::fs::normalizePath(folder);
        if (fs::pathKind(folder) != fs::PathKind::Folder)
            return false;
        // Each folder is searched once per search by its canonical path. A folder reached again
        // through another spelling gives True at once, which stops cycles.
        const QString realFolder = fs::canonicalPath(folder);
        if (s.searchedFolders.contains(realFolder))
            return true;
        s.searchedFolders.insert(realFolder);

        // The enumeration as the file system gives it, "." and ".." first.
        QList<fs::FolderEntry> entries;
        // "." and ".." are added in front only to match the system's listing. They are never
        // queued, but they still count for progress, event handling and the abort check.
        entries.append({QStringLiteral("."), 0, true});
        entries.append({QStringLiteral(".."), 0, true});
        // Sizes are requested from the listing only when the caller asked for them.
        entries.append(fs::listFolder(folder, s.sizesAsked ? fs::EntrySizes::Given : fs::EntrySizes::Left));
        // At the root, the empty prefix makes children "/name" rather than "//name".
        const QString prefix = folder == u"/" ? QString() : folder;

        for (const fs::FolderEntry& entry : entries) {
            const QString name = Fnc_CutAtNull(entry.name);
            if (entry.isFolder) {
                // A link is not followed into the folder it points at, as it is not to a file: it is named.
                if (blnPara_SubFolder && name != u"." && name != u".." && entry.isLink)
                    s.skippedLinks << prefix + u'/' + name;
                else if (blnPara_SubFolder && name != u"." && name != u"..")
                    appendFolder(s, prefix + u'/' + name);
            } else if (!platform::io::isTemporaryFileName(name) &&
                       !platform::instance::SingleInstance::isLockFileName(name)) {
                // A temporary file of an interrupted rewrite, or a lock file of the program folder, is no file of
                // the user's.
                const qsizetype dot = name.lastIndexOf(u'.');
                const bool hasExt = dot >= 0;
                const QString ext = hasExt ? name.mid(dot + 1).toUpper() : QString();
                if (passesFilter(s, ext, hasExt)) {
                    // A link in a folder that others write to may point at any file of the user's: it is named to
                    // the caller, never listed. A link the user names itself is read elsewhere.
                    if (entry.isLink)
                        s.skippedLinks << prefix + u'/' + name;
                    else
                        appendFile(s, prefix + u'/' + name, s.filterMode != SearchAll ? ext : QString(), entry.size);
                }
            }
            // Progress is shown on every other entry, because the toggle survives across folders,
            // and then only while fewer than 10 files are found or at a multiple of 10.
            if (s.progressToggle && (s.fileCount < 10 || s.fileCount % 10 == 0) && s.progress)
                s.progress(s.progressText + u'(' + QString::number(s.fileCount) + u')');
            s.progressToggle = !s.progressToggle;
            // Pending events run between entries, so a stop request can be raised and then checked
            // at once.
            fs::DoEvents();
            if (Fnc_CheckSearchAbort())
                break;
        }

        if (blnPara_SubFolder) {
            // Deeper calls append their own subfolders past lastSub, so the bound is fixed first.
            // The loop stops once a confirmed abort leaves abortRequest set.
            const qint32 lastSub = s.folderCount;
            for (qint32 i = firstSub; i < lastSub; ++i) {
                Fnc_SearchFilesSub(s.folders[i], blnPara_SubFolder);
                if (s.abortRequest)
                    break;
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_SearchFiles(const QString& strPara_Folder, qint32& lngPara_Count, platform::vb::Array<QString>& strPara_Files,
                     platform::vb::Array<QString>& strPara_Exts, platform::vb::Array<Currency>& curPara_Sizes,
                     bool blnPara_SubFolder, qint32 lngPara_FilterMode, const QString& strPara_Filter,
                     platform::ui::Control* CtrlPara_Label, const QString& strPara_ProgressText, bool blnPara_Sizes,
                     QStringList* linksLeftOut) {
    // A label becomes the progress callback that sets its caption. With no label the callback
    // stays empty and no progress is shown.
    SearchProgress onLabel;
    if (CtrlPara_Label != nullptr)
        onLabel = [CtrlPara_Label](const QString& text) { CtrlPara_Label->setCaption(text); };
    return searchFilesSaying(strPara_Folder, lngPara_Count, strPara_Files, strPara_Exts, curPara_Sizes,
                             blnPara_SubFolder, lngPara_FilterMode, strPara_Filter, onLabel, strPara_ProgressText,
                             blnPara_Sizes, linksLeftOut);
}

bool searchFilesSaying(const QString& strPara_Folder, qint32& lngPara_Count,
                       platform::vb::Array<QString>& strPara_Files, platform::vb::Array<QString>& strPara_Exts,
                       platform::vb::Array<Currency>& curPara_Sizes, bool blnPara_SubFolder, qint32 lngPara_FilterMode,
                       const QString& strPara_Filter, const SearchProgress& progress,
                       const QString& strPara_ProgressText, bool blnPara_Sizes, QStringList* linksLeftOut) {
    SearchState& s = searchState();
    // The link list is cleared at the start and filled only on success, so after a fault it stays
    // empty.
    if (linksLeftOut)
        linksLeftOut->clear();
    try {
        // Every part of the shared state is reset here, so nothing from an earlier search,
        // including searched folders and skipped links, carries over.
        s.fileCount = 0;
        s.capacity = SearchCapacityStep;
        s.files.redim(0, s.capacity - 1);
        s.exts.redim(0, s.capacity - 1);
        s.sizes.redim(0, s.capacity - 1);
        s.folderCount = 0;
        s.folderCapacity = SearchCapacityStep;
        s.folders.redim(0, s.folderCapacity - 1);
        s.searchedFolders.clear();
        s.skippedLinks.clear();
        s.progressToggle = false;
        const QString filter = Fnc_StrNullCut(strPara_Filter, TrimBoth);
        // A filter that is blank after trimming means no filter. Otherwise the untrimmed text is
        // kept, uppercased to match the uppercased extensions.
        s.filter = filter.isEmpty() ? QString() : strPara_Filter.toUpper();
        s.filterMode = lngPara_FilterMode;
        s.sizesAsked = blnPara_Sizes;
        s.progress = progress;
        s.progressText = strPara_ProgressText;

        // The result is ignored: a root that is not a folder gives True with a count of 0.
        Fnc_SearchFilesSub(strPara_Folder, blnPara_SubFolder);

        lngPara_Count = s.fileCount;
        // The arrays are cut to the files found. With none, the caller's arrays are erased instead
        // of being left with empty slots.
        if (s.fileCount > 0) {
            s.files.redimPreserve(0, s.fileCount - 1);
            s.exts.redimPreserve(0, s.fileCount - 1);
            s.sizes.redimPreserve(0, s.fileCount - 1);
            strPara_Files = s.files;
            strPara_Exts = s.exts;
            curPara_Sizes = s.sizes;
        } else {
            strPara_Files.erase();
            strPara_Exts.erase();
            curPara_Sizes.erase();
        }
        s.files.erase();
        s.exts.erase();
        s.sizes.erase();
        s.folders.erase();
        // The callback is dropped, so the shared state holds no reference to the caller's label
        // once the call returns.
        s.progress = nullptr;
        if (linksLeftOut)
            *linksLeftOut = s.skippedLinks;
        s.skippedLinks.clear();
        return true;
    } catch (const std::exception&) {
        s.progress = nullptr;
        s.skippedLinks.clear();
        return false;
    }
}

bool Fnc_SelectFolder(platform::ui::Form* FrmPara_Owner, QString& strPara_Folder,
                      platform::vb::Array<quint8>& bytPara_Path, qint32& lngPara_PathUBound, qint32 lngPara_Root) {
    Q_UNUSED(FrmPara_Owner);
    Q_UNUSED(lngPara_Root); // the browser always shows the whole file system
    const QString title = QStringLiteral("フォルダを選択して下さい。");
    QString start;
    bool existed = false;
    // An existing folder becomes the browser's start. An existing file starts nowhere but still
    // allows the retry below. A missing path is replaced by the home folder, while the start stays
    // empty.
    const QString given = Fnc_StrNullCut(strPara_Folder, TrimBoth);
    if (!given.isEmpty()) {
        bool isFile = false;
        if (Fnc_IsPathExist(given, isFile)) {
            existed = true;
            if (!isFile)
                start = platform::fs::normalizePath(given);
        } else {
            // The system's "C:\" fallback: the user's home folder.
            strPara_Folder = homeFolder();
        }
    }
    // A second attempt runs only after a fault, and only when the given path existed; it starts
    // from the home folder.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            QString chosen;
            if (!platform::dialogs::browseForFolder(title, start, chosen, nullptr))
                return false;
            // The chosen path is passed back as its UTF-16 code units, two bytes each. Example:
            // "/tmp" gives 8 bytes with upper bound 7. An empty choice gives an unallocated array
            // with bound 0.
            const QByteArray utf16(reinterpret_cast<const char*>(chosen.utf16()), chosen.size() * 2);
            platform::vb::Array<quint8> bytes;
            if (!utf16.isEmpty()) {
                bytes.redim(0, int(utf16.size()) - 1);
                for (int i = 0; i < utf16.size(); ++i)
                    bytes[i] = quint8(utf16[i]);
            }
            qint32 lower = 0;
            qint32 upper = 0;
            Fnc_GetByteArrayBounds(bytes, lower, upper);
            bytPara_Path = bytes;
            lngPara_PathUBound = upper;
            strPara_Folder = chosen;
            return true;
        } catch (const std::exception&) {
            if (!existed || attempt > 0)
                return false;
            strPara_Folder = homeFolder();
            start = strPara_Folder;
        }
    }
    return false;
}

} // namespace common

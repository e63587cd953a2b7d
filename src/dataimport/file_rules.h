#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform::ui {
class Control;
}

// The file-name rule of the automatic search: which files of a folder are data files, by extension, a fixed text
// at a position of the name and a date at a position of the name; and the texts the setting dialogs show.
namespace dataimport {

// Read modes of a read setting and their texts.
enum ReadModeKind : qint32 { ReadModeOneFile = 0, ReadModeChooseFiles = 1, ReadModeAutoSelect = 2 };
// The text of a read mode; every value other than 1 and 2 shows as mode 0.
QString readModeText(qint32 mode);
// The mode of a read-mode text (blanks around it ignored); 0 for any other text.
qint32 readModeOf(const QString& text);

// The 16 date formats of file names and the 2 directions the date position is counted in.
inline constexpr int DayFormatCount = 16;
// The display text ("YYYYMMDD          - 年月日"); empty outside 0..15.
QString Fnc_GetDayFormatText(qint32 lngPara_No);
// The pattern ("YYYYMMDD"), whose length is the number of characters the date takes; empty outside 0..15.
QString Fnc_GetDayFormat(qint32 lngPara_No);
// The number whose display text equals the text exactly; 0 for any other text.
qint32 Fnc_GetDayFormatNo(const QString& strPara_Text);
// "ファイル名の先頭から確認します。" (0) and "ファイル名の最後から確認します。" (1); empty for other numbers.
QString Fnc_GetDayCheckText(qint32 lngPara_No);
qint32 Fnc_GetDayCheckNo(const QString& strPara_Text);

// What the automatic search looks for. The file name of the rule is the name without its folder and without
// its extension.
struct FileNameRule {
    QString Folder;             // searched directly, no subfolders
    QString FileExtension;      // "csv, txt": extensions without the period; empty: every file
    QString RuleFixValue;       // text the name carries at RuleFixStartPos, any letter case; empty: no check
    qint32 RuleFixStartPos = 0; // 1-based; 0 or less counts as 1
    bool RuleDateCheck = false;
    qint32 RuleDateFormat = 0;   // 0..15; any other number accepts no file while the date check is on
    qint32 RuleDateMethod = 0;   // 1: the position counts from the end of the name; anything else from the start
    qint32 RuleDateStartPos = 0; // 1-based; 0 or less counts as 1
    platform::ui::Control* ProgressLabel = nullptr; // the running count of the folder listing (may be null)
};

// Whether a file name (without folder and extension) passes the fixed-text and date parts of the rule.
bool fileNameFitsRule(const QString& name, const FileNameRule& rule);

// Lists the files of the rule's folder that fit the rule, as full paths in the order the folder listing gives
// them. True when at least one was found; on a failure the list is empty and the count 0. Symbolic links in the
// folder are never listed; those that would fit the rule go to `skippedLinks` when it is given.
bool Fnc_AutoSelectFileList(QStringList& StrPara_FileList, qint32& LngPara_Count, const FileNameRule& rule,
                            QStringList* skippedLinks = nullptr);

// Splits a path at its last "/": the folder before it and the name after it (no "/": an empty folder and the
// whole text).
bool Fnc_SplitPath(const QString& StrPara_Path, QString& StrPara_Folder, QString& StrPara_FileName);

} // namespace dataimport

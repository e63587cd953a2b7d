/*
 * The automatic search's file-name rule and the texts that the read-setting dialogs show.
 * Fnc_AutoSelectFileList builds a "|ext|" filter from the rule's extensions, lists the folder
 * through common::Fnc_SearchFiles, and keeps each listed path whose name, cut to its bare name,
 * passes fileNameFitsRule. The links that the listing reports are put through the same rule into
 * skippedLinks. fileNameFitsRule checks the fixed text first, then cuts the date out at its
 * position and gives composedDate's text to the date parser. The text lookups turn a number into a
 * table entry and a text back into a number, with 0 for any unknown text.
 */
#include "dataimport/file_rules.h"

#include "common/file_ops.h"
#include "common/file_search.h"
#include "platform/datetime/date_parse.h"
#include "platform/fs/paths.h"
#include "platform/vb/array.h"
#include "platform/vb/currency.h"
#include "platform/vb/strings.h"

#include <exception>

namespace dataimport {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;

namespace {

// The date formats in number order: the pattern and the parts in Japanese. The display text pads the pattern
// with blanks to 18 characters and adds "- " and the parts.
struct DayFormat {
    const char16_t* pattern;
    const char16_t* parts;
};
constexpr DayFormat kDayFormats[DayFormatCount] = {
    {u"YYYYMMDDHHNNSS", u"年月日時分秒"},
    {u"YYYY-MM-DD HHNNSS", u"年-月-日 時分秒"},
    {u"YYYY-MM-DDHHNNSS", u"年-月-日時分秒"},
    {u"YYYYMMDDHHNN", u"年月日時分"},
    {u"YYYY-MM-DD HHNN", u"年-月-日 時分"},
    {u"YYYY-MM-DDHHNN", u"年-月-日時分"},
    {u"YYYYMMDD", u"年月日"},
    {u"YYYY-MM-DD", u"年-月-日"},
    {u"YYMMDDHHNNSS", u"年月日時分秒"},
    {u"YY-MM-DD HHNNSS", u"年-月-日 時分秒"},
    {u"YY-MM-DDHHNNSS", u"年-月-日時分秒"},
    {u"YYMMDDHHNN", u"年月日時分"},
    {u"YY-MM-DD HHNN", u"年-月-日 時分"},
    {u"YY-MM-DDHHNN", u"年-月-日時分"},
    {u"YYMMDD", u"年月日"},
    {u"YY-MM-DD", u"年-月-日"},
};
constexpr int kDayFormatPadding = 18;

constexpr const char16_t* kDayChecks[2] = {u"ファイル名の先頭から確認します。", u"ファイル名の最後から確認します。"};

constexpr const char16_t* kReadModes[3] = {u"1ファイルを読み込みます。", u"複数ファイルを選択し読み込みます。",
                                           u"複数ファイルを自動選択し読み込みます。"};

// The date a name carries at `start` (1-based) in the format's pattern, as "yyyy/mm/dd[ hh:nn[:ss]]"; empty when
// a separator of the pattern is missing. The text holds exactly as many characters as the pattern.
QString composedDate(const QString& text, const QString& pattern) {
    QString date;
    QString time;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar p = pattern.at(i);
        // A separator in the pattern must stand at the same place in the text, or no date is made.
        if (p == u'-' || p == u' ') {
            if (text.at(i) != p)
                return QString();
            ++i;
            continue;
        }
        // n is the run of one pattern letter. For "YY-MM-DD" and "24-05-31", the runs build "24",
        // then "24/05", then "24/05/31"; the time stays empty, so the result is the date alone.
        qsizetype n = 0;
        while (i + n < pattern.size() && pattern.at(i + n) == p)
            ++n;
        const QString part = text.mid(i, n);
        switch (p.unicode()) {
        case u'Y':
            date = part;
            break;
        case u'M':
        case u'D':
            date += u'/' + part;
            break;
        case u'H':
            time = part;
            break;
        // N and S are the only other letters in the patterns, and each adds ":" and its part to
        // the time.
        default: // minutes and seconds
            time += u':' + part;
            break;
        }
        i += n;
    }
    return time.isEmpty() ? date : date + u' ' + time;
}

} // namespace

QString readModeText(qint32 mode) {
    // A mode outside 1 and 2 takes entry 0, so mode 5 shows the one-file text.
    return QString::fromUtf16(kReadModes[mode == 1 || mode == 2 ? mode : 0]);
}

qint32 readModeOf(const QString& text) {
    const QString t = vb::Trim(text);
    for (qint32 i = 0; i < 3; ++i) {
        if (t == QString::fromUtf16(kReadModes[i]))
            return i;
    }
    return 0;
}

QString Fnc_GetDayFormatText(qint32 lngPara_No) {
    if (lngPara_No < 0 || lngPara_No >= DayFormatCount)
        return QString();
    const DayFormat& f = kDayFormats[lngPara_No];
    return QString::fromUtf16(f.pattern).leftJustified(kDayFormatPadding, u' ') + u"- "_s + QString::fromUtf16(f.parts);
}

QString Fnc_GetDayFormat(qint32 lngPara_No) {
    if (lngPara_No < 0 || lngPara_No >= DayFormatCount)
        return QString();
    return QString::fromUtf16(kDayFormats[lngPara_No].pattern);
}

qint32 Fnc_GetDayFormatNo(const QString& strPara_Text) {
    for (qint32 i = 0; i < DayFormatCount; ++i) {
        // The match is against the whole padded display text, so a text whose blanks were trimmed
        // gives 0.
        if (strPara_Text == Fnc_GetDayFormatText(i))
            return i;
    }
    return 0;
}

QString Fnc_GetDayCheckText(qint32 lngPara_No) {
    if (lngPara_No < 0 || lngPara_No > 1)
        return QString();
    return QString::fromUtf16(kDayChecks[lngPara_No]);
}

qint32 Fnc_GetDayCheckNo(const QString& strPara_Text) {
    // Only the exact text of entry 1 gives 1; every other text, even an empty one, gives 0.
    return strPara_Text == QString::fromUtf16(kDayChecks[1]) ? 1 : 0;
}

bool fileNameFitsRule(const QString& name, const FileNameRule& rule) {
    if (!rule.RuleFixValue.isEmpty()) {
        const int start = rule.RuleFixStartPos <= 0 ? 1 : rule.RuleFixStartPos;
        // Mid takes as many characters as the fixed value has, so a name too short for them
        // returns fewer characters and fails the compare.
        const QString found = vb::Mid(name, start, static_cast<int>(rule.RuleFixValue.size()));
        if (found.compare(rule.RuleFixValue, Qt::CaseInsensitive) != 0)
            return false;
    }
    if (rule.RuleDateCheck) {
        const QString pattern = Fnc_GetDayFormat(rule.RuleDateFormat);
        if (pattern.isEmpty())
            return false;
        const qint64 length = pattern.size();
        qint64 p = rule.RuleDateStartPos <= 0 ? 1 : rule.RuleDateStartPos;
        // Counting from the end, the date ends at the name's last character only when the position
        // equals the pattern length. A 20-character name with position 8 gives p = 13, and the 8
        // characters 13..20 are read.
        if (rule.RuleDateMethod == 1)
            p = name.size() - p + 1;
        // A position past the name's start, or a date running past its end, rejects the file.
        if (p <= 0 || p - 1 + length > name.size())
            return false;
        const QString date = composedDate(name.mid(p - 1, length), pattern);
        QDateTime parsed;
        // The date must both be composed and be accepted by the parser.
        if (date.isEmpty() || !platform::datetime::parseDate(date, parsed))
            return false;
    }
    return true;
}

bool Fnc_AutoSelectFileList(QStringList& StrPara_FileList, qint32& LngPara_Count, const FileNameRule& rule,
                            QStringList* skippedLinks) {
    StrPara_FileList.clear();
    LngPara_Count = 0;
    if (skippedLinks)
        skippedLinks->clear();
    try {
        // "csv, txt" gives "|csv|txt|". Blanks around each extension are dropped, and empty parts
        // are skipped.
        QString filter = u"|"_s;
        for (const QString& part : (rule.FileExtension + u',').split(u',')) {
            const QString ext = vb::Trim(part);
            if (!ext.isEmpty())
                filter += ext + u'|';
        }
        // With no extension left, the filter stays "|", and the listing takes every file.
        const bool filtered = filter != u"|";

        qint32 listed = 0;
        vb::Array<QString> files;
        vb::Array<QString> exts;
        vb::Array<vb::Currency> sizes;
        QStringList links;
        // A listing that fails leaves the list empty and the count 0.
        if (!common::Fnc_SearchFiles(rule.Folder, listed, files, exts, sizes, false,
                                     filtered ? common::SearchOnly : common::SearchAll, filtered ? filter : QString(),
                                     rule.ProgressLabel, QString(), false, &links))
            return false;

        QStringList found;
        for (qint32 i = 0; i < listed; ++i) {
            QString folder;
            QString fileName;
            Fnc_SplitPath(files[i], folder, fileName);
            // The rule sees only the name without its folder and its extension.
            if (fileNameFitsRule(common::Fnc_DelExtension(fileName), rule))
                found << files[i];
        }
        // Links are put through the rule only when the caller asked for them.
        if (skippedLinks) {
            for (const QString& path : links) {
                QString folder;
                QString fileName;
                Fnc_SplitPath(path, folder, fileName);
                if (fileNameFitsRule(common::Fnc_DelExtension(fileName), rule))
                    *skippedLinks << path;
            }
        }
        StrPara_FileList = found;
        LngPara_Count = static_cast<qint32>(found.size());
        // An empty result is still a cleared list with count 0; only the return value tells that
        // nothing fitted.
        return LngPara_Count != 0;
    } catch (const std::exception&) {
        StrPara_FileList.clear();
        LngPara_Count = 0;
        return false;
    }
}

bool Fnc_SplitPath(const QString& StrPara_Path, QString& StrPara_Folder, QString& StrPara_FileName) {
    // Never fails; the result is always true.
    StrPara_Folder = platform::fs::folderPart(StrPara_Path);
    StrPara_FileName = platform::fs::fileName(StrPara_Path);
    return true;
}

} // namespace dataimport

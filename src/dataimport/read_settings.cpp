#include "dataimport/read_settings.h"

#include "common/file_ops.h"
#include "platform/fs/paths.h"
#include "platform/ini/profile.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"

#include <algorithm>
#include <exception>

namespace dataimport {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;

namespace {

// The key words of an entry's fields, in the order they are written. The brackets are full-width.
constexpr const char16_t* kEntryKeys[SetFileKeyCount] = {
    u"名前",
    u"ファイル名",
    u"データ名",
    u"選択データ方法",
    u"ファイル確認（固定値の値）",
    u"ファイル確認（固定値の開始位置）",
    u"ファイル確認（日付確認の有無）",
    u"ファイル確認（日付確認の形式）",
    u"ファイル確認（日付確認の確認方法）",
    u"ファイル確認（日付確認の開始位置）",
    u"拡張子",
    u"プリンタ設定パターン",
    u"移動フォルダ",
};
constexpr const char16_t* kCountKey = u"件数";
constexpr const char16_t* kStartKey = u"起動時の番号";

// The list is read from one reading of the file and written in one rewrite of it: the values and bytes are
// those of one key at a time, without reading or replacing the file once per key (thirteen keys a setting).
QString readValue(const platform::ini::ProfileSnapshot& file, const QString& key) {
    QString value;
    common::getIniString(file, QString::fromUtf16(SetFileListSection), key, value);
    return value;
}

// The first write goes through the full INI write, which creates the section when it is missing or empty; once
// the section holds that key, every further write is the plain profile write the full one would make.
void writeValue(platform::ini::ProfileBatch& file, const QString& key, const QString& value, bool first = false) {
    if (first)
        common::putIniString(file, QString::fromUtf16(SetFileListSection), key, value);
    else
        file.WritePrivateProfileString(QString::fromUtf16(SetFileListSection), key, value);
}

// A numeric text as a whole number (halves to even); 0 for any other text. A number beyond 32 bits raises 6.
qint32 numberOf(const QString& text) {
    return vb::IsNumeric(text) ? vb::CLng(text) : 0;
}

bool booleanOf(const QString& text) {
    if (!Fnc_IsBoolText(text))
        return false;
    if (vb::IsNumeric(text))
        return vb::CDbl(text) != 0;
    return vb::Trim(text).compare(u"True"_s, Qt::CaseInsensitive) == 0;
}

SetFileEntry readEntry(const platform::ini::ProfileSnapshot& file, qint32 i) {
    SetFileEntry e;
    e.SetName = readValue(file, setFileKey(KeySetName, i));
    e.LayOutFileName = readValue(file, setFileKey(KeyLayOutFileName, i));
    e.DataFileName = readValue(file, setFileKey(KeyDataFileName, i));
    e.ReadMode = numberOf(readValue(file, setFileKey(KeyReadMode, i)));
    e.RuleFixValue = vb::Trim(readValue(file, setFileKey(KeyRuleFixValue, i)));
    e.RuleFixStartPos = numberOf(readValue(file, setFileKey(KeyRuleFixStartPos, i)));
    e.RuleDateCheck = booleanOf(readValue(file, setFileKey(KeyRuleDateCheck, i)));
    e.RuleDateFormat = numberOf(readValue(file, setFileKey(KeyRuleDateFormat, i)));
    e.RuleDateMethod = numberOf(readValue(file, setFileKey(KeyRuleDateMethod, i)));
    e.RuleDateStartPos = numberOf(readValue(file, setFileKey(KeyRuleDateStartPos, i)));
    e.FileExtension = vb::Trim(readValue(file, setFileKey(KeyFileExtension, i)));
    e.PatternNo = numberOf(readValue(file, setFileKey(KeyPatternNo, i)));
    e.MoveFolder = readValue(file, setFileKey(KeyMoveFolder, i));
    return e;
}

void writeEntry(platform::ini::ProfileBatch& file, qint32 i, const SetFileEntry& e) {
    const auto number = [](qint32 n) { return QString::number(n); };
    writeValue(file, setFileKey(KeySetName, i), e.SetName);
    writeValue(file, setFileKey(KeyLayOutFileName, i), e.LayOutFileName);
    writeValue(file, setFileKey(KeyDataFileName, i), e.DataFileName);
    writeValue(file, setFileKey(KeyReadMode, i), number(e.ReadMode));
    writeValue(file, setFileKey(KeyRuleFixValue, i), e.RuleFixValue);
    writeValue(file, setFileKey(KeyRuleFixStartPos, i), number(e.RuleFixStartPos));
    writeValue(file, setFileKey(KeyRuleDateCheck, i), e.RuleDateCheck ? u"-1"_s : u"0"_s);
    writeValue(file, setFileKey(KeyRuleDateFormat, i), number(e.RuleDateFormat));
    writeValue(file, setFileKey(KeyRuleDateMethod, i), number(e.RuleDateMethod));
    writeValue(file, setFileKey(KeyRuleDateStartPos, i), number(e.RuleDateStartPos));
    writeValue(file, setFileKey(KeyFileExtension, i), e.FileExtension);
    writeValue(file, setFileKey(KeyPatternNo, i), number(e.PatternNo));
    writeValue(file, setFileKey(KeyMoveFolder, i), e.MoveFolder);
}

} // namespace

QString setFileListPath() {
    return platform::fs::joinPath(platform::fs::programFolder(), u"UnionSetFileList.SFL"_s);
}

QString setFileKey(SetFileKey key, qint32 entry) {
    return QString::fromUtf16(kEntryKeys[key]) + QString::number(entry);
}

bool Fnc_IsBoolText(const QString& StrPara_Text) {
    if (vb::IsNumeric(StrPara_Text))
        return true;
    const QString t = vb::Trim(StrPara_Text);
    return t.compare(u"True"_s, Qt::CaseInsensitive) == 0 || t.compare(u"False"_s, Qt::CaseInsensitive) == 0;
}

bool Fnc_ReadSetFileList() {
    State& s = state();
    s.SetFileCount = 0;
    s.SetFileEntries.clear();
    try {
        const platform::ini::ProfileSnapshot file(platform::fs::normalizePath(setFileListPath()));
        const QString countText = readValue(file, QString::fromUtf16(kCountKey));
        if (!vb::IsNumeric(countText))
            return true;
        qint32 count = 0;
        try {
            count = vb::CLng(countText);
        } catch (const vb::RuntimeError&) {
            return false; // beyond 32 bits: no list can be that long
        }
        if (count == 0)
            return true;
        // Every entry fills a line of the main window's combo: a count outside its range is a damaged file.
        if (count < 0 || count > MaxSetFileCount)
            return false;
        const QString startText = readValue(file, QString::fromUtf16(kStartKey));
        if (vb::IsNumeric(startText))
            s.StartSetFileNo = vb::CLng(startText);

        s.SetFileCount = count;
        s.SetFileEntries.resize(count);
        for (qint32 i = 0; i < count; ++i)
            s.SetFileEntries[i] = readEntry(file, i);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_WriteSetFileList() {
    const State& s = state();
    try {
        platform::ini::ProfileBatch file(platform::fs::normalizePath(setFileListPath()));
        writeValue(file, QString::fromUtf16(kCountKey), QString::number(s.SetFileCount), true);
        writeValue(file, QString::fromUtf16(kStartKey), QString::number(s.StartSetFileNo));
        const qint32 count = std::min<qint32>(s.SetFileCount, static_cast<qint32>(s.SetFileEntries.size()));
        if (count != s.SetFileCount)
            vb::raise(vb::ErrSubscript);
        for (qint32 i = 0; i < count; ++i)
            writeEntry(file, i, s.SetFileEntries[i]);
        // A list that did not reach the disk is not reported as saved.
        return file.commit();
    } catch (const std::exception&) {
        return false;
    }
}

const SetFileEntry* readSettingOfComboIndex(qint32 index) {
    const State& s = state();
    if (index < 1 || index > s.SetFileCount || index > s.SetFileEntries.size())
        return nullptr;
    return &s.SetFileEntries[index - 1];
}

} // namespace dataimport

#include "dataimport/read_settings.h"

#include "common/file_ops.h"
#include "common/read_faults.h"
#include "common/settings_reader.h"
#include "dataimport/dataimport_texts.h"
#include "dataimport/file_rules.h"
#include "layoutfiles/layout_files.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/fd.h"
#include "platform/fs/named_by_others.h"
#include "platform/fs/paths.h"
#include "platform/ini/profile.h"
#include "platform/text/escape.h"
#include "platform/vb/conversion.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/strings.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <sys/stat.h>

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

// The list is written in one rewrite of the file, leaving the bytes of one key at a time without replacing the file
// once per key (thirteen keys a setting). The first write goes through the full INI write, which creates the section
// when it is missing or empty; once the section holds that key, every further write is the plain profile write the
// full one would make.
void writeValue(platform::ini::ProfileBatch& file, const QString& key, const QString& value, bool first = false) {
    if (first)
        common::putIniString(file, QString::fromUtf16(SetFileListSection), key, value);
    else
        file.WritePrivateProfileString(QString::fromUtf16(SetFileListSection), key, value);
}

// One setting as the program writes it: every key there, each number one that the editor and the rule dialog can
// store (texts any; a setting has a name and a data layout file).
SetFileEntry readEntry(common::SettingsReader& r, qint32 i) {
    const QString section = QString::fromUtf16(SetFileListSection);
    const auto text = [&](SetFileKey key) { return r.value(section, setFileKey(key, i)).value_or(QString()); };
    const auto filled = [&](SetFileKey key) {
        const QString value = text(key);
        if (vb::Trim(value).isEmpty())
            r.refuse(value);
        return value;
    };
    const auto number = [&](SetFileKey key, qint64 low, qint64 high) {
        return qint32(r.wholeKey(section, setFileKey(key, i), low, high, 0));
    };
    constexpr qint64 anyPosition = std::numeric_limits<qint32>::max();
    SetFileEntry e;
    e.SetName = filled(KeySetName);
    e.LayOutFileName = filled(KeyLayOutFileName);
    e.DataFileName = text(KeyDataFileName);
    e.ReadMode = number(KeyReadMode, ReadModeOneFile, ReadModeAutoSelect);
    e.RuleFixValue = vb::Trim(text(KeyRuleFixValue));
    e.RuleFixStartPos = number(KeyRuleFixStartPos, std::numeric_limits<qint32>::min(), anyPosition);
    e.RuleDateCheck = r.flagKey(section, setFileKey(KeyRuleDateCheck, i), false);
    e.RuleDateFormat = number(KeyRuleDateFormat, 0, DayFormatCount - 1);
    e.RuleDateMethod = number(KeyRuleDateMethod, 0, 1);
    e.RuleDateStartPos = number(KeyRuleDateStartPos, std::numeric_limits<qint32>::min(), anyPosition);
    e.FileExtension = vb::Trim(text(KeyFileExtension));
    e.PatternNo = number(KeyPatternNo, 0, MaxPatternNo);
    e.MoveFolder = text(KeyMoveFolder);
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

namespace {

// Who may change the list that was read, told of the descriptors of its read. A read that reached no folder (no program
// folder) cannot tell, and refuses every setting that not everybody may read (fail closed).
platform::fs::Changers listChangers(const platform::io::OpenedFile& opened) {
    if (!opened.folder) {
        platform::fs::Changers unknown;
        unknown.everybody = true;
        return unknown;
    }
    return platform::fs::changersOf(*opened.folder, opened.file ? &*opened.file : nullptr);
}

} // namespace

bool Fnc_ReadSetFileList() {
    State& s = state();
    s.SetFileCount = 0;
    s.SetFileEntries.clear();
    s.SetFileListFault.reset();
    const QString path = setFileListPath();
    common::SettingsReader r(path);
    s.SetFileListChangers = listChangers(r.opened());
    const QString section = QString::fromUtf16(SetFileListSection);
    QList<SetFileEntry> entries;
    qint32 start = s.StartSetFileNo;
    try {
        if (r.taken()) {
            // Every entry fills a line of the main window's combo; the start number is one of them, or none.
            const qint32 count = qint32(r.wholeKey(section, QString::fromUtf16(kCountKey), 0, MaxSetFileCount, 0));
            start = qint32(r.wholeKey(section, QString::fromUtf16(kStartKey), 0, count, 0));
            for (qint32 i = 0; i < count && !r.fault(); ++i)
                entries << readEntry(r, i);
        }
    } catch (const std::exception&) {
        s.SetFileListFault = r.faultOrDamage();
        return false;
    }
    // A list that is not whole as the program writes it (cut short, a line changed, a value no dialog stores) is
    // taken for none of its settings: a cut pattern or folder would apply another one, and the list saved from it
    // would lose the rest.
    if (r.fault()) {
        s.SetFileListFault = r.fault();
        return false;
    }
    s.SetFileCount = qint32(entries.size());
    s.SetFileEntries = entries;
    s.StartSetFileNo = start;
    return true;
}

QString setFileListFaultText(const platform::io::ReadFault& fault) {
    return common::readFaultText(fault, u"設定ファイルリスト"_s,
                                 u"バックアップから戻すまで、設定ファイルリストの設定は登録できません。"_s);
}

bool Fnc_WriteSetFileList() {
    const State& s = state();
    // Never over a list file that could not be read whole: what it holds is the user's to restore.
    if (s.SetFileListFault)
        return false;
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

QString placeListChangersMayNotRead(const QString& named) {
    return platform::fs::placeChangersMayNotRead(state().SetFileListChangers, named);
}

namespace {

namespace fs = platform::fs;

QString shown(const QString& text) {
    return platform::text::escapeControls(text);
}

// The folder that a setting's data name leads to, or that holds its data file, opened once and judged for the
// list's changers: every folder on the way passed, the folder named listed or the file named read by them. Held for
// the read with them as its readers. The place they may not pass or read, or empty.
QString holdDataFolder(const fs::Changers& changers, const QString& named, TakenReadSetting& taken) {
    fs::ReadOpenResult result = fs::ReadOpenResult::Failed;
    fs::SystemFault fault;
    fs::FileHandle opened(fs::openNamedByOthers(changers, named, fs::PathEnd::FileOrFolder, fs::LinkRule::Trusted,
                                                fs::PlacedBy::Others, result, &fault));
    if (result == fs::ReadOpenResult::ReadersRefused)
        return fault.path.isEmpty() ? named : fault.path;
    struct stat st;
    if (opened.get() < 0 || ::fstat(opened.get(), &st) != 0)
        return QString(); // nothing to hold: the read says what stands there
    if (S_ISDIR(st.st_mode)) {
        taken.dataFolder = std::make_shared<fs::FolderHold>(named, opened.release(), changers);
        return QString();
    }
    // A file: its folder is held, passed by them (the file in it is judged again as the read opens it).
    const fs::StepJudge judge = fs::judgeFor(changers);
    const fs::StepJudge passed = [judge](const struct stat& at, fs::StepUse use) {
        return judge(at, use == fs::StepUse::ListFolder ? fs::StepUse::Pass : use);
    };
    const QString folder = fs::parentFolder(named);
    const int held = fs::openPathJudged(folder, fs::PathEnd::Folder, fs::LinkRule::Trusted, fs::PlacedBy::Others,
                                        passed, result, &fault);
    if (result == fs::ReadOpenResult::ReadersRefused)
        return fault.path.isEmpty() ? folder : fault.path;
    if (held >= 0)
        taken.dataFolder = std::make_shared<fs::FolderHold>(folder, held, changers);
    return QString();
}

// The place on the way to the setting's move folder that the list's changers may not pass or list, looked at by one
// open of it; empty where they may, or where nothing is there (the move says so).
QString moveFolderPlace(const fs::Changers& changers, const QString& named) {
    fs::ReadOpenResult result = fs::ReadOpenResult::Failed;
    fs::SystemFault fault;
    const fs::FileHandle opened(fs::openNamedByOthers(changers, named, fs::PathEnd::Folder, fs::LinkRule::Trusted,
                                                      fs::PlacedBy::Others, result, &fault));
    if (result == fs::ReadOpenResult::ReadersRefused)
        return fault.path.isEmpty() ? named : fault.path;
    return QString();
}

} // namespace

TakenReadSetting takeReadSetting(const SetFileEntry& entry, SettingUse use) {
    TakenReadSetting taken;
    const fs::Changers& changers = state().SetFileListChangers;
    const auto refuse = [&](const QString& named, const QString& place) {
        taken.refusal = texts::settingRefused(shown(entry.SetName), shown(named), shown(place));
        taken.layOut = {};
        taken.dataFolder.reset();
        return taken;
    };
    const QString layOut = vb::Trim(entry.LayOutFileName);
    if (use == SettingUse::Window) {
        // The one read of the layout: what the window takes over is what was judged.
        taken.layOut = layoutfiles::readLayOutFileFor(entry.LayOutFileName, changers);
        if (!taken.layOut.mayNotRead.isEmpty())
            return refuse(layOut, taken.layOut.mayNotRead);
    } else if (const QString place = fs::placeChangersMayNotRead(changers, layOut); !place.isEmpty()) {
        return refuse(layOut, place);
    }
    if (const QString data = vb::Trim(entry.DataFileName); !data.isEmpty()) {
        TakenReadSetting held;
        const QString place = changers.isEmpty()        ? QString()
                              : use == SettingUse::Read ? holdDataFolder(changers, data, held)
                                                        : fs::placeChangersMayNotRead(changers, data);
        if (!place.isEmpty())
            return refuse(data, place);
        taken.dataFolder = std::move(held.dataFolder);
    }
    if (const QString move = vb::Trim(entry.MoveFolder); !move.isEmpty() && !changers.isEmpty()) {
        if (const QString place = moveFolderPlace(changers, move); !place.isEmpty())
            return refuse(move, place);
    }
    return taken;
}

void sayReadSettingRefused(const QString& refusal) {
    if (!refusal.isEmpty())
        platform::dialogs::MsgBox(refusal, platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
}

const SetFileEntry* readSettingOfComboIndex(qint32 index) {
    const State& s = state();
    if (index < 1 || index > s.SetFileCount || index > s.SetFileEntries.size())
        return nullptr;
    return &s.SetFileEntries[index - 1];
}

} // namespace dataimport

/*
 * Reads a settings file once, into a snapshot taken at construction, and hands out its keys
 * through checked getters. Each getter remembers the section and key asked last, so refuse names
 * them. note keeps only the first fault, so the read goes on after a bad key. A file that is
 * absent or faulty is not taken, and every getter then gives nothing or the caller's default.
 */
#include "common/settings_reader.h"

#include "common/common_setting.h"
#include "common/text/sjis_text.h"
#include "platform/fs/paths.h"
#include "platform/ini/settings_file.h"

namespace common {

namespace ini = platform::ini;

SettingsReader::SettingsReader(const QString& path)
    : path_(path)
    , file_(platform::fs::normalizePath(path)) {
    fault_ = ini::settingsFileFault(file_, path_);
    // Both conditions are needed: a file that is present but faulty has none of its keys read.
    taken_ = file_.present() && !fault_;
}

std::optional<QString> SettingsReader::value(const QString& section, const QString& key) {
    // Stored before the taken_ check, so a later refuse names this key.
    section_ = section;
    key_ = key;
    if (!taken_)
        return std::nullopt;
    const std::optional<QString> v = file_.value(section, key);
    if (!v) {
        note(ini::missingKeyText(section, key));
        return std::nullopt;
    }
    return Fnc_StrNullCut(*v, TrimRight);
}

std::optional<QString> SettingsReader::valueOfSection(const QString& section, const QString& key) {
    // A section that the file lacks gives nothing and is not damage; once the section is there, a
    // missing key is damage through value.
    if (taken_ && !file_.hasSection(section))
        return std::nullopt;
    return value(section, key);
}

void SettingsReader::refuse(const QString& text) {
    note(ini::unstorableValueText(section_, key_, text));
}

qint64 SettingsReader::whole(const QString& text, qint64 low, qint64 high, qint64 fallback) {
    const std::optional<qint64> v = wholeNumberIn(text, low, high);
    if (!v)
        refuse(text);
    return v.value_or(fallback);
}

qint64 SettingsReader::wholeKey(const QString& section, const QString& key, qint64 low, qint64 high, qint64 fallback) {
    const std::optional<QString> v = value(section, key);
    return v ? whole(*v, low, high, fallback) : fallback;
}

bool SettingsReader::flag(const QString& text, bool fallback) {
    const std::optional<bool> v = settingFlag(text);
    if (!v)
        refuse(text);
    return v.value_or(fallback);
}

bool SettingsReader::flagKey(const QString& section, const QString& key, bool fallback) {
    const std::optional<QString> v = value(section, key);
    return v ? flag(*v, fallback) : fallback;
}

std::optional<QStringList> SettingsReader::elements(const QString& text, int count) {
    QStringList parts = text.split(u'|');
    // For count 2, "a|b|" splits into a, b and an empty last part (3 parts) and gives [a, b];
    // "a|b" gives 2 parts and is refused.
    if (parts.size() != count + 1 || !parts.last().isEmpty()) {
        refuse(text);
        return std::nullopt;
    }
    parts.removeLast();
    return parts;
}

std::optional<QStringList> SettingsReader::listKey(const QString& section, const QString& key, int count) {
    const std::optional<QString> v = value(section, key);
    return v ? elements(*v, count) : std::nullopt;
}

platform::io::ReadFault SettingsReader::faultOrDamage() const {
    return fault_.value_or(ini::damagedSettings(path_, QString()));
}

void SettingsReader::note(const QString& detail) {
    // Later faults are dropped, so fault() always reports the first one found.
    if (!fault_)
        fault_ = ini::damagedSettings(path_, detail);
}

} // namespace common

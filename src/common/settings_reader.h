#pragma once

#include "platform/ini/profile.h"
#include "platform/io/read_fault.h"

#include <QString>
#include <QStringList>
#include <optional>

// The reading of a settings file that the program writes whole and reads back (Common.VKT, the read-setting list):
// one read of the file for all its keys, the file refused as damage unless it reads as the program writes it
// (platform/ini/settings_file.h), and each key the program always writes checked against what its menus and dialogs
// can store.
namespace common {

// A key's value that no menu or dialog of the program can store, or a key that the program always writes and the file
// lacks, gives the caller's default; the first one is kept as the fault, with its section and key, and the read goes
// on, so one bad key never leaves later settings unread. A file that cannot be read as a whole (empty, cut, a line
// that does not read as written) is damaged: none of its keys is taken. A file that is not there is no damage: every
// key then takes its default.
class SettingsReader {
public:
    explicit SettingsReader(const QString& path);

    // Whether the file is there and whole, so that its keys are read.
    bool taken() const { return taken_; }
    // What the read opened: the file's folder and the file, as their descriptors told them.
    const platform::io::OpenedFile& opened() const { return file_.opened(); }

    // The value of a key that the program always writes (trailing blanks and what follows a NUL removed); nothing when
    // the file is not taken. A key missing from a file is damage.
    std::optional<QString> value(const QString& section, const QString& key);
    // The value of a key that the program writes only at times, with its section: a section without it is damage.
    std::optional<QString> valueOfSection(const QString& section, const QString& key);

    // The text (the value of the key read last, or one of its elements) is no value its setting can hold.
    void refuse(const QString& text);

    // A whole number between `low` and `high`; anything else is refused and gives the default.
    qint64 whole(const QString& text, qint64 low, qint64 high, qint64 fallback);
    qint64 wholeKey(const QString& section, const QString& key, qint64 low, qint64 high, qint64 fallback);
    // A Boolean as the program writes it (settingFlag); anything else is refused and gives the default.
    bool flag(const QString& text, bool fallback);
    bool flagKey(const QString& section, const QString& key, bool fallback);
    // A bar list as the program writes it: exactly `count` elements, each followed by "|". Anything else is refused
    // whole (nothing then).
    std::optional<QStringList> elements(const QString& text, int count);
    std::optional<QStringList> listKey(const QString& section, const QString& key, int count);

    // Why the file cannot be used as it stands: the first fault found.
    const std::optional<platform::io::ReadFault>& fault() const { return fault_; }
    // The fault for a read that stopped on an error of its own: the first fault found, else the file named damaged.
    platform::io::ReadFault faultOrDamage() const;

private:
    void note(const QString& detail);

    QString path_;
    platform::ini::ProfileSnapshot file_;
    std::optional<platform::io::ReadFault> fault_;
    bool taken_ = false;
    QString section_;
    QString key_;
};

} // namespace common

#include "platform/ini/settings_file.h"

#include "platform/ini/ini_texts.h"
#include "platform/ini/profile.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"

namespace platform::ini {

namespace {

// How much of a value or a line a message shows.
constexpr qsizetype ShownSettingLength = 24;

// The first line of the file that does not read as a line the program writes, in words; nothing when every line does.
std::optional<QString> unreadableLine(const ProfileSnapshot& file) {
    bool inSection = false;
    int number = 0;
    for (const ProfileLine& line : file.lines()) {
        ++number;
        const QString text = shownSetting(text::fromCp932(line.bytes));
        if (line.end == "\r")
            return texts::lineEndsWithCrOnly(number, text);
        // The program ends every line with CR LF: a lone LF is another program's line, or a file changed by hand.
        if (line.end == "\n")
            return texts::lineEndsWithLfOnly(number, text);
        if (line.bytes.contains('\0') || !text::isValidCp932(line.bytes) || !line.whole ||
            (line.kind == ProfileLine::Kind::Entry && !inSection))
            return texts::lineUnreadable(number, text);
        // A section or key written twice: only the first is ever read, and nothing says which value was meant.
        if (line.earlier > 0)
            return texts::lineRepeated(number, text, line.earlier, line.kind == ProfileLine::Kind::Section);
        if (line.kind == ProfileLine::Kind::Section)
            inSection = true;
    }
    return std::nullopt;
}

} // namespace

io::ReadFault damagedSettings(const QString& path, const QString& detail) {
    return io::ReadFault{io::ReadFault::Kind::Damaged, path, 0, -1, detail};
}

std::optional<io::ReadFault> cutShortFault(const ProfileSnapshot& file, const QString& path) {
    if (std::optional<io::ReadFault> fault = file.readFault())
        return fault;
    if (file.present() && !file.lastLineEnded())
        return damagedSettings(path, QStringLiteral("最後の行に改行がありません"));
    return std::nullopt;
}

std::optional<io::ReadFault> unreadableOrNulFault(const ProfileSnapshot& file, const QString& path) {
    if (std::optional<io::ReadFault> fault = file.readFault())
        return fault;
    int number = 0;
    for (const ProfileLine& line : file.lines()) {
        ++number;
        if (line.bytes.contains('\0'))
            return damagedSettings(path, texts::lineUnreadable(number, shownSetting(text::fromCp932(line.bytes))));
    }
    return std::nullopt;
}

std::optional<io::ReadFault> settingsFileFault(const ProfileSnapshot& file, const QString& path) {
    if (std::optional<io::ReadFault> fault = cutShortFault(file, path))
        return fault;
    if (!file.present())
        return std::nullopt;
    if (file.empty())
        return io::ReadFault{io::ReadFault::Kind::Short, path, 0, 0};
    if (const std::optional<QString> line = unreadableLine(file))
        return damagedSettings(path, *line);
    return std::nullopt;
}

QString shownSetting(const QString& text) {
    QString out = text::escapeControls(text);
    if (out.size() > ShownSettingLength)
        out = out.left(ShownSettingLength) + QStringLiteral("…");
    return out;
}

QString missingKeyText(const QString& section, const QString& key) {
    return texts::missingKey(section, key);
}

QString unstorableValueText(const QString& section, const QString& key, const QString& value) {
    return texts::unstorableValue(section, key, shownSetting(value));
}

} // namespace platform::ini

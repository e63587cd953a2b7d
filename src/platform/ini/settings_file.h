#pragma once

#include "platform/io/read_fault.h"

#include <QString>
#include <optional>

// A settings file that the program writes whole and reads back (Common.VKT, the read-setting list, the user's paper
// forms): it is read whole as the program wrote it, or refused as damage that names the file and the cause. The
// program ends every line it writes with CR LF, the last one too, and writes each section and key once: a file cut
// short, a line changed by another program and a key written twice are damage, never defaults read into it and
// written back over it. What the keys must hold is each reader's; the words for a missing key and for a value no
// menu or dialog can store are said here, alike for every file.
namespace platform::ini {

class ProfileSnapshot;

// A damaged settings file at `path`, with what is wrong in it.
io::ReadFault damagedSettings(const QString& path, const QString& detail);

// Why the file cannot be used as it stands: it cannot be read, or its last line has no line end (a copy or a write
// cut short). Nothing for a file that is whole or not there.
std::optional<io::ReadFault> cutShortFault(const ProfileSnapshot& file, const QString& path);

// Why the file cannot be used as it stands, where its line ends are not judged (a file another program may write too):
// it cannot be read, or a line of it holds a NUL byte (what a copy cut short or a damaged disk leaves where text was,
// never a line written). Nothing for a file whose lines are text, or that is not there.
std::optional<io::ReadFault> unreadableOrNulFault(const ProfileSnapshot& file, const QString& path);

// Why a settings file cannot be read as the program writes it: cutShortFault; empty; or a line that does not read as
// a line written (ended by a lone CR, as a file cut between CR and LF or two lines joined, or by a lone LF of another
// program; holding a NUL byte or bytes that are no Shift-JIS text; a section without its "]", an entry without its
// "=" or before the first section; a section or a key of a section that an earlier line has already, of which only
// the first would be read). Nothing for a file that is whole or not there: its keys are then each reader's to check.
std::optional<io::ReadFault> settingsFileFault(const ProfileSnapshot& file, const QString& path);

// How a value or a line is named in a message: escaped, at most 24 characters of it.
QString shownSetting(const QString& text);
// "[section] key がありません": a key the program always writes is not in the file.
QString missingKeyText(const QString& section, const QString& key);
// "[section] key の値「value」は設定できる値ではありません": no menu or dialog of the program can store the value.
QString unstorableValueText(const QString& section, const QString& key, const QString& value);

} // namespace platform::ini

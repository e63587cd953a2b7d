#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The profile (INI file) functions with the original semantics: CP932 files with CR LF line ends; sections
// and keys matched without regard to ASCII case; blanks and tabs around keys and values ignored; one pair of
// matching quotes around a value removed on reading; lines beginning with ";" are comments; the first matching
// section and key win. Writing keeps every other line byte for byte: a changed key keeps its place, a new key
// goes after the last key of its section, a new section at the end of the file. The file is created when missing
// and always replaced whole (temporary file and rename), so a reader never sees half a file.
namespace platform::ini {

constexpr int DefaultBufferSize = 32767;

// GetPrivateProfileString: the value of `key` in `section`, or `defaultValue` (less its trailing blanks) when the
// file, section or key is missing. At most bufferSize - 1 bytes of the value's CP932 form are returned (a cut
// never leaves half a character). The result is the number of CP932 bytes returned.
int GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue, QString& returned,
                            int bufferSize, const QString& fileName);

// The value as GetPrivateProfileString returns it, or nothing when the file, section or key is missing.
std::optional<QString> readProfileString(const QString& fileName, const QString& section, const QString& key,
                                         int bufferSize = DefaultBufferSize);

// WritePrivateProfileString: sets key = value, creating the section and the file when missing. False when the
// file cannot be read or written, or when the names cannot be stored as given: an empty section or key, a line
// break or NUL anywhere, "]" in a section, "=" in a key or a key beginning with ";" or "[" (each would be read
// back as something else).
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName);

// GetPrivateProfileSection: the entry lines of the section ("key=value", as written in the file, blanks at both
// ends removed), without comments and blank lines; empty when the file or section is missing. Entries that do not
// fit into bufferSize (each with its terminating NUL, and a final NUL) are left out.
QStringList GetPrivateProfileSection(const QString& section, const QString& fileName,
                                     int bufferSize = DefaultBufferSize);
bool hasProfileSection(const QString& fileName, const QString& section);

// WritePrivateProfileSection: replaces the entries of the section with `entries` (comments and blank lines of the
// section stay); creates the section (and the file) when missing, so an empty list writes an empty section.
bool WritePrivateProfileSection(const QString& section, const QStringList& entries, const QString& fileName);

} // namespace platform::ini

#pragma once

#include <QString>

// The settings files' sentences that carry a value, each one template filled in one place.
namespace platform::ini::texts {

QString missingKey(const QString& section, const QString& key);
QString unstorableValue(const QString& section, const QString& key, const QString& value);

// The first line of a settings file that the program would not have written: its number (from 1) and its text as
// shown.
QString lineEndsWithCrOnly(int number, const QString& text);
QString lineEndsWithLfOnly(int number, const QString& text);
QString lineUnreadable(int number, const QString& text);
// A section (or a key) written a second time: the number of the line that wrote it first.
QString lineRepeated(int number, const QString& text, int earlier, bool section);
// What the profile functions take: "設定ファイルは <bytes> バイトまでです".
QString largestProfile(qint64 bytes);

} // namespace platform::ini::texts

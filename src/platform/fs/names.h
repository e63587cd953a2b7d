#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// File names and the bytes of the file system: the one rule by which every path of this program reaches a
// system call, and by which every name the system hands back becomes text.
//
// Linux names are bytes. Most are UTF-8, but names copied from a Windows share or unpacked from an archive are
// often Shift-JIS (CP932). Such a file must be listed, shown and opened as itself, so a name decodes as:
//   - the UTF-8 text, when the name is valid UTF-8;
//   - else the CP932 text, when the name is exactly CP932 (it encodes back to the same bytes) and no UTF-8
//     name of the same text stands beside it in the same folder;
//   - else byte by byte: valid UTF-8 sequences as their characters, and every other byte b as the lone low
//     surrogate U+DC00 + b, a code unit that no decoded text holds otherwise; the name is kept exactly.
// A text encodes back component by component: escaped bytes as themselves; a component that exists in its
// UTF-8 form as UTF-8; one that exists only in its CP932 form in that folder as CP932; a new name as UTF-8.
// So a decoded name always encodes to the bytes it came from, and a name the program creates is UTF-8.
namespace platform::fs {

// The bytes that a path names (looks at the folders on the way for the components that are not ASCII).
QByteArray encodeName(const QString& path);
// The text of a path as the system gave it (looks at the folders on the way for names that are not UTF-8).
QString decodeName(const QByteArray& path);
// One entry of a folder whose raw entry names are `siblings` (the whole listing), decoded without a further
// look at the disk.
QString decodeEntryName(const QByteArray& name, const QSet<QByteArray>& siblings);

// The folder that holds the entry `name` (system bytes), by its path: "." for a name without a "/", "/" for one of
// the root's entries.
QByteArray folderOfName(const QByteArray& name);

// True when the bytes are valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(const QByteArray& bytes);

} // namespace platform::fs

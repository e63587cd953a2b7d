#pragma once

#include <QByteArray>
#include <QString>

// Text that goes where a control character acts (a terminal, a log that takes each line for an entry, a message
// that names a file): every character that could move the cursor, start a terminal command, break the line, turn
// the writing direction or show nothing at all is shown as an escape instead, so that a name from a folder can
// neither add a line, nor change the screen, nor look like another name.
namespace platform::text {

// The one rule of every message and log line. Escaped, by Unicode's own properties (ICU's): every control character
// (general category Cc: C0, DEL, C1), every format character (Cf: the bidirectional controls, the zero width space,
// joiners, U+2060, the soft hyphen U+00AD, the byte order mark, the language tags from U+E0001), every default-
// ignorable code point (which shows nothing: U+034F, the Hangul fillers U+3164 and U+FFA0, variation selectors,
// reserved ones), the line and paragraph separators U+2028 and U+2029, and a lone surrogate. They show as "\n",
// "\r", "\t", "\x1b" (C0 and DEL, two hex digits), "\u0085", "\u200b" (four), "\U000e0001" (beyond the BMP, eight);
// a byte of a file name that is no UTF-8 (a lone surrogate U+DC80..U+DCFF, platform/fs/names.h) as "\x9b".
// Everything else, a backslash too, stays as it is: paths hold backslashes rarely, and one cannot end a line.
//
// A name that the system holds in Shift-JIS is read as its text (platform/fs/names.h), the same text as a UTF-8 name
// of those characters: each of its path's components held in Shift-JIS is marked, "伝票.csv（Shift-JIS）", so that the
// two never give the same line. `bytes`, where given, are the name's own (the text is then a name or a path decoded
// from them); otherwise a text that is an absolute path is looked up as the program opens it (the source that the
// file layer registers, setNameBytesSource), and any other text is no name.
QString escapeControls(const QString& text);
QString escapeControls(const QString& text, const QByteArray& bytes);

// A value that data or a sender gave (a field of a data file, a record's mark, a slip number) as a message shows it:
// escaped as above (never looked up as a name), and cut after its first ValueShownMost characters with its length
// said, so that one value of any length makes no line of a log or a mail of its own size:
// "ABC…（全 61440 文字）". A caller that shows the value's part in its own way (bytes of no character as bytes) takes
// the part and the words after it from valueShownPart.
inline constexpr qsizetype ValueShownMost = 100;
struct ValueShownPart {
    QString part;  // the whole value, or its first characters (never half of a pair of surrogates)
    QString after; // empty, or the words that say the length of the whole
};
ValueShownPart valueShownPart(const QString& value);
QString valueInMessage(const QString& value);

// The bytes that the system holds a path under (platform::fs::encodeName), registered by the file layer, which
// stands above this one.
using NameBytesSource = QByteArray (*)(const QString& path);
void setNameBytesSource(NameBytesSource source);

} // namespace platform::text

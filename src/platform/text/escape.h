#pragma once

#include <QString>

// Text that goes where a control character acts (a terminal, a log that takes each line for an entry): every character
// that could move the cursor, start a terminal command, break the line or turn the writing direction is shown as an
// escape instead, so that a name from a folder can neither add a line nor change the screen.
namespace platform::text {

// C0 controls and DEL as "\n", "\r", "\t" or "\x1b" (two hex digits); C1 controls, the line and paragraph
// separators U+2028 and U+2029, the bidirectional controls and the invisible zero width space U+200B and byte order
// mark U+FEFF (which make one name look like another) as "\u0085", "\u202e", "\u200b"; a byte of a file name that
// is no UTF-8 (a lone surrogate U+DC80..U+DCFF, platform/fs/names.h) as "\x9b". Everything else, a backslash too,
// stays as it is: paths hold backslashes rarely, and one cannot end a line.
QString escapeControls(const QString& text);

} // namespace platform::text

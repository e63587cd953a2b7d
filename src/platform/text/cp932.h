#pragma once

#include <QByteArray>
#include <QString>

// Windows code page 932 (CP932): the byte form of every text the program stores, prints or measures.
// Conversion goes through ICU's "windows-31j" converter (the one name that means exactly this code page).
namespace platform::text {

// Encodes to CP932. The JIS forms that Linux input methods and the Japanese keyboard produce are first mapped to
// their CP932 twins (U+301C, U+2212, U+2016, U+00A2, U+00A3, U+00AC, U+2014; U+00A5 yen to 0x5C and U+203E
// overline to 0x7E, one way: those bytes decode as backslash and tilde); every other code point without a CP932
// form, and every unpaired surrogate, becomes one "?" (0x3F).
QByteArray toCp932(const QString& text);

// True when the text has a CP932 form of its own: encoding and decoding give it back unchanged (no character
// becomes "?", none is replaced by its CP932 twin). Names stored in CP932 files must pass this to be found again.
bool isCp932Exact(const QString& text);

// Decodes CP932. Bytes 0x00..0x7F are ASCII (0x5C is U+005C, 0x7E is U+007E). An invalid or unassigned
// sequence, and a lead byte with no trail byte, becomes "?".
QString fromCp932(const QByteArray& bytes);
QString fromCp932(const char* bytes, qsizetype size);

// True when the bytes are CP932 text throughout: every byte or byte pair is a character of the code page (no
// invalid or unassigned sequence, no lead byte without its trail byte).
bool isValidCp932(const char* bytes, qsizetype size);
bool isValidCp932(const QByteArray& bytes);

// True for the bytes that open a double-byte character (0x81..0x9F, 0xE0..0xFC).
bool isLeadByte(unsigned char byte);

// Length in bytes of the CP932 form.
int lenB(const QString& text);
// Whether every character is below 0x80: such text is its own CP932 bytes, one per character, both ways.
bool isAsciiText(const QString& text);

// Byte cuts of CP932 bytes: the first n bytes, the last n bytes, n bytes (or the rest) from a 1-based start.
// A count past the end takes what is there; a start past the end gives nothing. The cut is not moved to a
// character boundary, except that a lead byte whose trail byte the cut leaves out is dropped (character
// boundaries are found by walking from the first byte of `cp932`). A trail byte left at the start stays.
// A negative count or a start below 1 raises run-time error 5.
QByteArray leftBytes(const QByteArray& cp932, int bytes);
QByteArray rightBytes(const QByteArray& cp932, int bytes);
QByteArray midBytes(const QByteArray& cp932, int startByte1Based);
QByteArray midBytes(const QByteArray& cp932, int startByte1Based, int bytes);

// The same cuts of the CP932 form of a text, decoded again: leftB(t, n) == fromCp932(leftBytes(toCp932(t), n)).
// The taken bytes are decoded from their first byte on, so a trail byte left at the start reads as the
// single-byte character of its code (0x40..0x7E ASCII, 0xA1..0xDF half-width katakana); one whose code is
// in the lead-byte range pairs with the byte after it when the two form a character, and is "?" otherwise.
// The text of a cut therefore need not measure exactly the requested bytes.
QString leftB(const QString& text, int bytes);
QString rightB(const QString& text, int bytes);
QString midB(const QString& text, int startByte1Based);
QString midB(const QString& text, int startByte1Based, int bytes);

// The CP932 form cut to at most `width` bytes without half a character, padded with 0x20 to `width` bytes.
// A negative width raises run-time error 5.
QByteArray toFixedCp932(const QString& text, int width);
// The same `width` bytes written to `out`; plain ASCII text (and the empty text) is written without a converter
// or an intermediate byte array.
void writeFixedCp932(const QString& text, int width, char* out);

// The code of one character as a single number: the byte of a single-byte character, or lead * 256 + trail
// for a double-byte one (0x8140..0xFCFC). This is the unsigned code: as a signed 16-bit key code
// (KeyAscii) a double-byte code reads as code - 65536. A character without a CP932 form gives 63 ("?"),
// as its encoding does.
int cp932Code(QChar c);
int cp932Code(char32_t codePoint);

// The character of a code as cp932Code gives it. Negative 16-bit values (-32768..-1, a KeyAscii) are
// read as code + 65536. Codes outside -32768..65535 raise run-time error 5. A code with no character
// decodes to "?".
QString fromCp932Code(int code);

} // namespace platform::text

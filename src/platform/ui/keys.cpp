/*
 * Maps keys and characters to the values that KeyDown and KeyPress report: which control keys
 * carry a KeyAscii, which keystroke on the Japanese keyboard types an ASCII character, and the
 * signed KeyAscii of any character. The three functions share no state and may be called in any
 * order.
 */
#include "platform/ui/keys.h"

#include "platform/text/cp932.h"

namespace platform::ui {

int controlKeyAscii(int keyCode, int shift) {
    // Only with neither Ctrl nor Alt held do these five keys give a KeyAscii, and it equals their
    // key code; Shift does not matter, so Shift+Enter still gives 13.
    if ((shift & (CtrlKey | AltKey)) == 0) {
        if (keyCode == KeyReturn || keyCode == KeyEscape || keyCode == KeyBack || keyCode == KeySpace ||
            keyCode == KeyTab)
            return keyCode;
    } else if ((shift & CtrlKey) && !(shift & AltKey) && keyCode >= KeyA && keyCode <= KeyA + 25) {
        // Ctrl with a letter and no Alt gives its control code, with or without Shift: Ctrl+A (65)
        // gives 1 and Ctrl+Z (90) gives 26, which is KeyAsciiUndo.
        return keyCode - KeyA + 1;
    }
    return -1;
}

bool keystrokeOf(char16_t ch, int& keyCode, int& shift) {
    // The mask is cleared first so that every true return leaves a defined Shift mask; on false,
    // keyCode is left untouched.
    shift = ShiftNone;
    if (ch >= u'a' && ch <= u'z') {
        keyCode = KeyA + (ch - u'a');
        return true;
    }
    if (ch >= u'A' && ch <= u'Z') {
        keyCode = KeyA + (ch - u'A');
        shift = ShiftKey;
        return true;
    }
    if (ch >= u'0' && ch <= u'9') {
        keyCode = Key0 + (ch - u'0');
        return true;
    }
    // The Japanese keyboard: shifted digits and the OEM keys.
    struct Stroke {
        char16_t ch;
        int key;
        int shift;
    };
    // Each character appears once, so the linear search below finds at most one match; any
    // character not listed here, every non-ASCII one included, gives false.
    static constexpr Stroke strokes[] = {
        {u' ', KeySpace, 0},
        {u'!', Key0 + 1, ShiftKey},
        {u'"', Key0 + 2, ShiftKey},
        {u'#', Key0 + 3, ShiftKey},
        {u'$', Key0 + 4, ShiftKey},
        {u'%', Key0 + 5, ShiftKey},
        {u'&', Key0 + 6, ShiftKey},
        {u'\'', Key0 + 7, ShiftKey},
        {u'(', Key0 + 8, ShiftKey},
        {u')', Key0 + 9, ShiftKey},
        {u'-', KeyOemMinus, 0},
        {u'=', KeyOemMinus, ShiftKey},
        {u'^', KeyOemCaret, 0},
        {u'~', KeyOemCaret, ShiftKey},
        {u'\\', KeyOemBackslash, 0},
        {u'_', KeyOemBackslash, ShiftKey},
        {u'|', KeyOemYen, ShiftKey},
        {u'@', KeyOemAt, 0},
        {u'`', KeyOemAt, ShiftKey},
        {u'[', KeyOemOpenBracket, 0},
        {u'{', KeyOemOpenBracket, ShiftKey},
        {u';', KeyOemSemicolon, 0},
        {u'+', KeyOemSemicolon, ShiftKey},
        {u':', KeyOemColon, 0},
        {u'*', KeyOemColon, ShiftKey},
        {u']', KeyOemCloseBracket, 0},
        {u'}', KeyOemCloseBracket, ShiftKey},
        {u',', KeyOemComma, 0},
        {u'<', KeyOemComma, ShiftKey},
        {u'.', KeyOemPeriod, 0},
        {u'>', KeyOemPeriod, ShiftKey},
        {u'/', KeyOemSlash, 0},
        {u'?', KeyOemSlash, ShiftKey},
    };
    for (const Stroke& s : strokes) {
        if (s.ch == ch) {
            keyCode = s.key;
            shift = s.shift;
            return true;
        }
    }
    return false;
}

int keyAsciiOf(char16_t ch) {
    // A lone surrogate unit cannot name a character by itself, so it counts as having no form and
    // gives 63.
    if (QChar::isSurrogate(ch))
        return 63;
    const int code = text::cp932Code(QChar(ch));
    if (code < 0)
        return 63;
    // Single-byte codes stay as they are; codes from 0x8000 wrap into the negative range of a
    // signed 16-bit value, so 0x82A0 gives 33440 - 65536 = -32096.
    return code >= 0x8000 ? code - 0x10000 : code;
}

} // namespace platform::ui

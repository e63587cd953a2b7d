#pragma once

// Windows virtual-key codes and the Shift mask, as KeyDown and KeyUp report them.
namespace platform::ui {

enum KeyCode : int {
    KeyBack = 8,
    KeyTab = 9,
    KeyReturn = 13,
    KeyShift = 16,
    KeyControl = 17,
    KeyMenu = 18,
    KeyPause = 19,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyInsert = 45,
    KeyDelete = 46,
    Key0 = 48, // '0'..'9' are 48..57
    KeyA = 65, // 'A'..'Z' are 65..90
    KeyNumpad0 = 96,
    KeyMultiply = 106,
    KeyAdd = 107,
    KeySubtract = 109,
    KeyDecimal = 110,
    KeyDivide = 111,
    KeyF1 = 112, // F1..F12 are 112..123
    KeyF12 = 123,
    KeyOemColon = 186, // ':' on the Japanese keyboard
    KeyOemSemicolon = 187,
    KeyOemComma = 188,
    KeyOemMinus = 189,
    KeyOemPeriod = 190,
    KeyOemSlash = 191,
    KeyOemAt = 192,
    KeyOemOpenBracket = 219,
    KeyOemYen = 220,
    KeyOemCloseBracket = 221,
    KeyOemCaret = 222,
    KeyOemBackslash = 226,
    KeyProcess = 229, // a key taken by the input method
};

// The KeyAscii of Ctrl+Z: a text box undoes its last edit.
inline constexpr int KeyAsciiUndo = 26;

enum ShiftMask : int { ShiftNone = 0, ShiftKey = 1, CtrlKey = 2, AltKey = 4 };

// The keystroke that types an ASCII character on the Japanese keyboard: key code and Shift mask.
// False for characters that no single keystroke types (they come from the input method).
bool keystrokeOf(char16_t ch, int& keyCode, int& shift);

// The KeyAscii of a key that types no character: Enter, Esc, Backspace, Space and Tab give their own code,
// Ctrl with a letter gives 1 to 26; -1 for every other key.
int controlKeyAscii(int keyCode, int shift);

// The KeyAscii of a character: its CP932 code as the original's 16-bit Integer (a double-byte code from
// 0x8000 on is negative); 63 ("?") for a character without a CP932 form.
int keyAsciiOf(char16_t ch);

} // namespace platform::ui

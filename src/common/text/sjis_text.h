#pragma once

#include <QString>
#include <QtGlobal>

// Text helpers that count in bytes of the Shift-JIS (CP932) form, and the key filter of entry boxes.
namespace common {

// The text in front of its first NUL.
QString Fnc_CutAtNull(const QString& strPara_Text);

// Trim modes of Fnc_StrNullCut.
enum TrimMode : qint16 { TrimNone = 0, TrimBoth = 1, TrimLeft = 2, TrimRight = 3 };

// The text in front of its first NUL, trimmed of U+0020 blanks by mode (0 none, 1 both, 2 left, 3 right);
// any other mode gives the empty text. The full-width blank U+3000 is never trimmed.
QString Fnc_StrNullCut(const QString& strPara_Text, qint16 intPara_Mode);

bool Fnc_AnsiLenB(const QString& strPara_Text, qint32& lngPara_Len);
// Byte cuts of the CP932 form. A negative count (or a start below 1) gives False and leaves the out text
// untouched. A cut is exact to the byte: a trail byte at the start of the cut is decoded from there on, a
// lead byte left alone at the end is dropped.
bool Fnc_AnsiLeftB(const QString& strPara_Text, qint32 lngPara_Len, QString& strPara_Out);
bool Fnc_AnsiRightB(const QString& strPara_Text, qint32 lngPara_Len, QString& strPara_Out);
bool Fnc_AnsiMidB(const QString& strPara_Text, qint32 lngPara_Start, qint32 lngPara_Len, QString& strPara_Out);

// Item lngPara_ItemNo (1-based) of a delimited list; always True.
bool Fnc_GetDelimitedItem(const QString& strPara_Text, const QString& strPara_Delimiter, qint32 lngPara_ItemNo,
                          QString& strPara_Item);

// Key filter modes of entry boxes (KeyFilterMode).
enum KeyFilterMode : qint16 {
    KeyFilterAny = 0,
    KeyFilterSingleByte = 1,
    KeyFilterDoubleByte = 2,
    KeyFilterDigits = 3,
    KeyFilterNumber = 4, // digits, "." and "-"
    KeyFilterDate = 5,   // digits, "/" and "-"
};

// True when the key (a KeyAscii code: the CP932 code of the character, double-byte codes as negative 16-bit
// values) passes the filter. Enter, Backspace, Tab, Esc and Ctrl+Z (the box's undo) always pass.
bool Fnc_KeyAsciiCheck(qint16 intPara_Mode, qint16 intPara_KeyAscii);

// Whether bytes read whole as UTF-8 and hold Japanese text in it (kana, kanji, full-width forms, each a multi-byte
// sequence without an overlong form): text of another encoding than Shift-JIS, whatever Shift-JIS makes of its
// bytes ("東京" in UTF-8 reads as 譚ｱ莠ｬ), as Shift-JIS text almost never does (its lead bytes 81 to 9F are no UTF-8
// lead bytes, and the sequences other bytes happen to make are of other scripts).
bool isUtf8Text(const char* bytes, qsizetype size);

// The KeyAscii of the half-width form of a full-width character (the digits, letters and signs U+FF01..U+FF5E, the
// minus sign U+2212, the ideographic blank: platform::vb::halfWidthForms, the data read's rule); any other key as
// it is. Boxes of numbers, dates and codes take full-width keys so, typed, committed by an input method or pasted.
int halfWidthKeyAscii(int keyAscii);

} // namespace common

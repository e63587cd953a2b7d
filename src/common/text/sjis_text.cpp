#include "common/text/sjis_text.h"

#include "platform/text/cp932.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"

#include <algorithm>
#include <exception>

namespace common {

namespace {

// Decodes a byte cut. Characters are found by walking from the first byte, as the cut bytes would be read
// on their own; a lead byte without its trail byte at the end is dropped rather than shown as "?".
QString decodeCut(QByteArray bytes) {
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (platform::text::isLeadByte(static_cast<unsigned char>(bytes[i]))) {
            if (i + 1 >= bytes.size()) {
                bytes.chop(1);
                break;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    return platform::text::fromCp932(bytes);
}

} // namespace

QString Fnc_CutAtNull(const QString& strPara_Text) {
    // Every setter of an entry box cuts its text here, and box texts are short: a plain walk over the characters
    // finds the NUL for far less than the general character search costs to set up.
    const QChar* const begin = strPara_Text.constData();
    const QChar* const end = begin + strPara_Text.size();
    const QChar* const nul = std::find(begin, end, QChar(u'\0'));
    return nul == end ? strPara_Text : strPara_Text.left(nul - begin);
}

QString Fnc_StrNullCut(const QString& strPara_Text, qint16 intPara_Mode) {
    const QString s = Fnc_CutAtNull(strPara_Text);
    switch (intPara_Mode) {
    case TrimNone:
        return s;
    case TrimBoth:
        return platform::vb::Trim(s);
    case TrimLeft:
        return platform::vb::LTrim(s);
    case TrimRight:
        return platform::vb::RTrim(s);
    default:
        return QString();
    }
}

bool Fnc_AnsiLenB(const QString& strPara_Text, qint32& lngPara_Len) {
    try {
        lngPara_Len = platform::text::lenB(strPara_Text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_AnsiLeftB(const QString& strPara_Text, qint32 lngPara_Len, QString& strPara_Out) {
    if (lngPara_Len < 0)
        return false;
    try {
        // ASCII text is its own bytes: the cut is the same on its characters.
        if (platform::text::isAsciiText(strPara_Text)) {
            strPara_Out = strPara_Text.left(lngPara_Len);
            return true;
        }
        const QByteArray bytes = platform::text::toCp932(strPara_Text);
        strPara_Out = decodeCut(bytes.left(lngPara_Len));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_AnsiRightB(const QString& strPara_Text, qint32 lngPara_Len, QString& strPara_Out) {
    if (lngPara_Len < 0)
        return false;
    try {
        if (platform::text::isAsciiText(strPara_Text)) {
            strPara_Out = strPara_Text.right(lngPara_Len);
            return true;
        }
        const QByteArray bytes = platform::text::toCp932(strPara_Text);
        strPara_Out = decodeCut(bytes.right(lngPara_Len));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_AnsiMidB(const QString& strPara_Text, qint32 lngPara_Start, qint32 lngPara_Len, QString& strPara_Out) {
    if (lngPara_Start < 1 || lngPara_Len < 0)
        return false;
    try {
        if (platform::text::isAsciiText(strPara_Text)) {
            strPara_Out =
                lngPara_Start > strPara_Text.size() ? QString() : strPara_Text.mid(lngPara_Start - 1, lngPara_Len);
            return true;
        }
        const QByteArray bytes = platform::text::toCp932(strPara_Text);
        if (lngPara_Start > bytes.size()) {
            strPara_Out.clear();
            return true;
        }
        strPara_Out = decodeCut(bytes.mid(lngPara_Start - 1, lngPara_Len));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Fnc_GetDelimitedItem(const QString& strPara_Text, const QString& strPara_Delimiter, qint32 lngPara_ItemNo,
                          QString& strPara_Item) {
    strPara_Item.clear();
    if (strPara_Delimiter.isEmpty() || lngPara_ItemNo < 1 || strPara_Text.isEmpty())
        return true;
    qsizetype start = 0;
    qint32 item = 1;
    for (;;) {
        const qsizetype found = strPara_Text.indexOf(strPara_Delimiter, start, Qt::CaseSensitive);
        if (found < 0) {
            if (item == lngPara_ItemNo)
                strPara_Item = strPara_Text.mid(start);
            return true;
        }
        if (item == lngPara_ItemNo) {
            strPara_Item = strPara_Text.mid(start, found - start);
            return true;
        }
        ++item;
        start = found + strPara_Delimiter.size();
    }
}

bool Fnc_KeyAsciiCheck(qint16 intPara_Mode, qint16 intPara_KeyAscii) {
    const int key = intPara_KeyAscii;
    // Enter, Backspace, Tab, Esc, and Ctrl+Z: the box's undo.
    if (key == 13 || key == 8 || key == 9 || key == 27 || key == 26)
        return true;
    const bool digit = key >= '0' && key <= '9';
    switch (intPara_Mode) {
    case KeyFilterSingleByte:
    case KeyFilterDoubleByte: {
        int bytes = 0;
        try {
            bytes = platform::text::lenB(platform::text::fromCp932Code(key));
        } catch (const std::exception&) {
            return false;
        }
        return intPara_Mode == KeyFilterSingleByte ? bytes == 1 : bytes == 2;
    }
    case KeyFilterDigits:
        return digit;
    case KeyFilterNumber:
        return digit || key == '.' || key == '-';
    case KeyFilterDate:
        return digit || key == '/' || key == '-';
    default:
        return true;
    }
}

int halfWidthKeyAscii(int keyAscii) {
    if (keyAscii >= 0 && keyAscii < 256)
        return keyAscii;
    const QString typed = platform::text::fromCp932Code(keyAscii);
    const QString half = platform::vb::halfWidthForms(typed);
    return half != typed && half.size() == 1 ? half[0].unicode() : keyAscii;
}

bool isUtf8Text(const char* bytes, qsizetype size) {
    bool multiByte = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const auto* end = p + size;
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // The sequence's length, and the range its second byte keeps to (no overlong form, no surrogate, nothing
        // past U+10FFFF).
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if (!continuation(p[i]))
                return false;
        }
        // Japanese text of UTF-8: kana, kanji, full-width forms and their signs. Shift-JIS bytes that happen to make a
        // UTF-8 sequence make another script's characters.
        char32_t code = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (int i = 1; i < length; ++i)
            code = (code << 6) | (p[i] & 0x3F);
        if (!((code >= 0x3000 && code <= 0x30FF) || (code >= 0x3400 && code <= 0x4DBF) ||
              (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0xFF00 && code <= 0xFFEF)))
            return false;
        p += length;
        multiByte = true;
    }
    return multiByte;
}

} // namespace common

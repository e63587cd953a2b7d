#include "platform/text/escape.h"

#include "platform/text/cp932.h"
#include "platform/text/text_texts.h"

#include <QList>
#include <atomic>
#include <unicode/uchar.h>

namespace platform::text {

namespace {

std::atomic<NameBytesSource> nameBytesSource{nullptr};

constexpr char32_t NameByteFirst = 0xDC80;
constexpr char32_t NameByteLast = 0xDCFF;

bool isNameByte(char32_t c) {
    return c >= NameByteFirst && c <= NameByteLast;
}

bool needsEscape(char32_t c) {
    if (c >= 0x20 && c < 0x7F)
        return false;
    switch (u_charType(UChar32(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SURROGATE:
        return true;
    default:
        return u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0;
    }
}

QString hex(char32_t value, int digits) {
    return QStringLiteral("%1").arg(uint(value), digits, 16, QLatin1Char('0'));
}

QString escaped(char32_t c) {
    switch (c) {
    case u'\n':
        return QStringLiteral("\\n");
    case u'\r':
        return QStringLiteral("\\r");
    case u'\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    if (c <= 0x7F)
        return QStringLiteral("\\x") + hex(c, 2);
    // A lone surrogate of this range is a byte of a name that is no UTF-8.
    if (isNameByte(c))
        return QStringLiteral("\\x") + hex(c - 0xDC00, 2);
    if (c <= 0xFFFF)
        return QStringLiteral("\\u") + hex(c, 4);
    return QStringLiteral("\\U") + hex(c, 8);
}

// The code point at `i` (a pair of surrogates read as one), and its length in code units.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype& length) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    length = 1;
    return c.unicode();
}

bool anyToEscape(QStringView text) {
    for (qsizetype i = 0, length = 1; i < text.size(); i += length) {
        if (needsEscape(codePointAt(text, i, length)))
            return true;
    }
    return false;
}

void appendEscaped(QString& out, QStringView text) {
    if (!anyToEscape(text)) {
        out += text;
        return;
    }
    for (qsizetype i = 0, length = 1; i < text.size(); i += length) {
        const char32_t c = codePointAt(text, i, length);
        if (needsEscape(c))
            out += escaped(c);
        else
            out += text.mid(i, length);
    }
}

bool isAscii(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Whether the component `text` of a name stands for the Shift-JIS bytes `bytes`: they are no UTF-8 of it, and they
// are that text in the code page.
bool isShiftJisComponent(const QString& text, const QByteArray& bytes) {
    if (isAscii(text) || bytes == text.toUtf8() || !isValidCp932(bytes))
        return false;
    for (const QChar c : text) {
        if (isNameByte(c.unicode()))
            return false;
    }
    return fromCp932(bytes) == text;
}

const QString& shiftJisMark() {
    static const QString mark = QStringLiteral("（Shift-JIS）");
    return mark;
}

QString escapeName(const QString& text, const QByteArray& bytes) {
    // A "/" is one byte in UTF-8, in Shift-JIS (no byte of a double-byte character is one) and in a name's bytes
    // that are neither, so the text's components stand for the bytes' components one by one.
    const QList<QStringView> parts = QStringView(text).split(u'/');
    const QList<QByteArray> byteParts = bytes.split('/');
    if (parts.size() != byteParts.size()) {
        QString out;
        appendEscaped(out, text);
        return out;
    }
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += u'/';
        appendEscaped(out, parts[i]);
        if (isShiftJisComponent(parts[i].toString(), byteParts[i]))
            out += shiftJisMark();
    }
    return out;
}

} // namespace

QString escapeControls(const QString& text) {
    const NameBytesSource source = nameBytesSource.load();
    if (source != nullptr && text.startsWith(u'/') && !isAscii(text))
        return escapeName(text, source(text));
    if (!anyToEscape(text))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    appendEscaped(out, text);
    return out;
}

QString escapeControls(const QString& text, const QByteArray& bytes) {
    if (isAscii(text))
        return escapeControls(text);
    return escapeName(text, bytes);
}

ValueShownPart valueShownPart(const QString& value) {
    qsizetype characters = 0;
    qsizetype cut = -1;
    for (qsizetype i = 0, length = 1; i < value.size(); i += length) {
        codePointAt(value, i, length);
        if (characters++ == ValueShownMost)
            cut = i;
    }
    if (cut < 0)
        return {value, QString()};
    return {value.left(cut), texts::valueCutWhole(characters)};
}

QString valueInMessage(const QString& value) {
    const ValueShownPart shown = valueShownPart(value);
    QString out;
    out.reserve(shown.part.size() + shown.after.size() + 16);
    appendEscaped(out, shown.part);
    return out + shown.after;
}

void setNameBytesSource(NameBytesSource source) {
    nameBytesSource.store(source);
}

} // namespace platform::text

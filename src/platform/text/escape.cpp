#include "platform/text/escape.h"

namespace platform::text {

namespace {

bool isBidiControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString hex(unsigned value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

} // namespace

QString escapeControls(const QString& text) {
    const auto needsEscape = [](char16_t c) {
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || isBidiControl(c) || c == 0x200B ||
               c == 0xFEFF || (c >= 0xDC80 && c <= 0xDCFF);
    };
    bool any = false;
    for (const QChar c : text)
        any = any || needsEscape(c.unicode());
    if (!any)
        return text;

    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!needsEscape(c)) {
            out += QChar(c);
            continue;
        }
        // A low surrogate after a high one is half of a character beyond the BMP, not a byte of a name.
        if (c >= 0xDC80 && c <= 0xDCFF) {
            if (i > 0 && text.at(i - 1).isHighSurrogate()) {
                out += QChar(c);
                continue;
            }
            out += QLatin1String("\\x") + hex(c - 0xDC00, 2);
            continue;
        }
        switch (c) {
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c <= 0x7F)
                out += QLatin1String("\\x") + hex(c, 2);
            else
                out += QLatin1String("\\u") + hex(c, 4);
            break;
        }
    }
    return out;
}

} // namespace platform::text

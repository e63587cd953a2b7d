#include "platform/fs/names.h"

#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"

#include <QList>
#include <QStringDecoder>
#include <sys/stat.h>

namespace platform::fs {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence that starts at s[i], 0 when none does.
int sequenceLength(const unsigned char* s, qsizetype n, qsizetype i) {
    const unsigned char c = s[i];
    if (c < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c == 0xE0) {
        length = 3;
        low = 0xA0;
    } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
        length = 3;
    } else if (c == 0xED) {
        length = 3;
        high = 0x9F; // no surrogates
    } else if (c == 0xF0) {
        length = 4;
        low = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
        length = 4;
    } else if (c == 0xF4) {
        length = 4;
        high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > n || s[i + 1] < low || s[i + 1] > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if (s[i + k] < 0x80 || s[i + k] > 0xBF)
            return 0;
    }
    return length;
}

bool isAscii(const QByteArray& bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool isAscii(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// A lone low surrogate of the escape range (not the second half of a pair).
bool isEscapeAt(const QString& text, qsizetype i) {
    const char16_t u = text.at(i).unicode();
    return u >= EscapeBase + 0x80 && u <= EscapeBase + 0xFF && (i == 0 || !text.at(i - 1).isHighSurrogate());
}

// UTF-8 bytes of a name as they stand: QString::fromUtf8 drops a byte-order mark at their start, and a name that
// begins with one is another name than the one without it.
QString utf8Name(const char* bytes, qsizetype size) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(bytes, size));
}

QString utf8Name(const QByteArray& bytes) {
    return utf8Name(bytes.constData(), bytes.size());
}

bool hasEscape(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscapeAt(text, i))
            return true;
    }
    return false;
}

QString escapeDecode(const QByteArray& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    QString text;
    text.reserve(n);
    for (qsizetype i = 0; i < n;) {
        const int length = sequenceLength(s, n, i);
        if (length == 0) {
            text += QChar(char16_t(EscapeBase + s[i]));
            ++i;
        } else {
            text += utf8Name(bytes.constData() + i, length);
            i += length;
        }
    }
    return text;
}

QByteArray escapeEncode(const QString& text) {
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isEscapeAt(text, i))
            continue;
        bytes += QStringView(text).mid(runStart, i - runStart).toUtf8();
        bytes += char(text.at(i).unicode() - EscapeBase);
        runStart = i + 1;
    }
    bytes += QStringView(text).mid(runStart).toUtf8();
    return bytes;
}

// Bytes that decode as CP932 and encode back to themselves, without the code page's fillers for single bytes
// that no Japanese text uses (0x80, 0xA0, 0xFD..0xFF become C1 or private-use characters) and without its
// user-defined characters: a name holding those is no Shift-JIS text but damage, and is kept escaped.
bool isExactCp932(const QByteArray& bytes) {
    const QString text = text::fromCp932(bytes);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x80 && u <= 0x9F) || (u >= 0xE000 && u <= 0xF8FF))
            return false;
    }
    return text::toCp932(text) == bytes;
}

bool exists(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.isEmpty() ? "." : path.constData(), &st) == 0;
}

QByteArray child(const QByteArray& folder, const QByteArray& name) {
    if (folder.isEmpty())
        return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace

bool isValidUtf8(const QByteArray& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const int length = sequenceLength(s, n, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

QString decodeEntryName(const QByteArray& name, const QSet<QByteArray>& siblings) {
    if (isAscii(name))
        return QString::fromLatin1(name);
    if (isValidUtf8(name))
        return utf8Name(name);
    if (isExactCp932(name)) {
        const QString text = text::fromCp932(name);
        if (!siblings.contains(text.toUtf8()))
            return text;
    }
    return escapeDecode(name);
}

QString decodeName(const QByteArray& path) {
    if (isAscii(path))
        return QString::fromLatin1(path);
    if (isValidUtf8(path))
        return utf8Name(path);
    const QList<QByteArray> parts = path.split('/');
    QString text;
    QByteArray folder;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QByteArray& part = parts[i];
        if (i > 0) {
            text += QLatin1Char('/');
            folder += '/';
        }
        if (isValidUtf8(part)) {
            text += utf8Name(part);
        } else if (isExactCp932(part) && !exists(child(folder, text::fromCp932(part).toUtf8()))) {
            text += text::fromCp932(part);
        } else {
            text += escapeDecode(part);
        }
        folder += part;
    }
    return text;
}

QByteArray encodeName(const QString& path) {
    if (isAscii(path))
        return path.toLatin1();
    const QStringList parts = path.split(QLatin1Char('/'));
    QByteArray bytes;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (i > 0)
            bytes += '/';
        const QByteArray folder = bytes; // "" for the current folder, else ending with "/"
        if (isAscii(part)) {
            bytes += part.toLatin1();
        } else if (hasEscape(part)) {
            bytes += escapeEncode(part);
        } else {
            const QByteArray utf8 = part.toUtf8();
            QByteArray chosen = utf8;
            if (!exists(child(folder, utf8)) && text::isCp932Exact(part)) {
                const QByteArray cp932 = text::toCp932(part);
                if (exists(child(folder, cp932)))
                    chosen = cp932;
            }
            bytes += chosen;
        }
    }
    return bytes;
}

namespace {

// The folder of a path, by its text or by its bytes alike: the part before its last "/", "." for a bare name, "/" for
// a name in the root.
template <typename Path>
Path folderOfPath(const Path& path, const Path& here, const Path& root) {
    const qsizetype slash = path.lastIndexOf(typename Path::value_type(u'/'));
    if (slash < 0)
        return here;
    return slash == 0 ? root : path.left(slash);
}

} // namespace

QByteArray folderOfName(const QByteArray& name) {
    return folderOfPath(name, QByteArrayLiteral("."), QByteArrayLiteral("/"));
}

QString parentFolder(const QString& path) {
    return folderOfPath(path, QStringLiteral("."), QStringLiteral("/"));
}

namespace {

// A name shown in a message or a log is marked where the system holds it in Shift-JIS (platform/text/escape.h), as
// this rule reaches it: the file layer stands above the text layer, which asks through this source.
[[maybe_unused]] const bool shownByItsBytes = (text::setNameBytesSource(&encodeName), true);

} // namespace

} // namespace platform::fs

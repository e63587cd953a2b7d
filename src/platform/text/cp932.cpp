#include "platform/text/cp932.h"

#include "platform/vb/runtime_error.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

namespace platform::text {
namespace {

// Both directions write one "?" per offending code point or byte sequence: that is what the stored files
// have always held for text the code page cannot express.
void fromUnicodeQuestionMark(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                             UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) {
        return; // reset, close, clone: nothing to write
    }
    *err = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, "?", 1, 0, err);
}

void toUnicodeQuestionMark(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                           UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR) {
        return;
    }
    static const UChar question = u'?';
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &question, 1, 0, err);
}

// One converter per thread: opening one costs far more than a conversion, and a converter holds state,
// so it cannot be shared between threads without a lock.
class Converter {
public:
    Converter() {
        UErrorCode err = U_ZERO_ERROR;
        cnv_ = ucnv_open("windows-31j", &err);
        if (U_FAILURE(err) || cnv_ == nullptr) {
            throw std::runtime_error(std::string("ICU converter windows-31j unavailable: ") + u_errorName(err));
        }
        ucnv_setFromUCallBack(cnv_, fromUnicodeQuestionMark, nullptr, nullptr, nullptr, &err);
        ucnv_setToUCallBack(cnv_, toUnicodeQuestionMark, nullptr, nullptr, nullptr, &err);
        ucnv_setFallback(cnv_, false);
        if (U_FAILURE(err)) {
            ucnv_close(cnv_);
            throw std::runtime_error(std::string("ICU converter set-up failed: ") + u_errorName(err));
        }
    }
    ~Converter() { ucnv_close(cnv_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    UConverter* get() const { return cnv_; }

private:
    UConverter* cnv_ = nullptr;
};

UConverter* converter() {
    thread_local Converter instance;
    return instance.get();
}

// A converter that stops at the first sequence that is no character of the code page, for telling text that
// is CP932 from text that is not.
class CheckingConverter {
public:
    CheckingConverter() {
        UErrorCode err = U_ZERO_ERROR;
        cnv_ = ucnv_open("windows-31j", &err);
        if (U_SUCCESS(err) && cnv_)
            ucnv_setToUCallBack(cnv_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        if (U_FAILURE(err) || cnv_ == nullptr) {
            if (cnv_)
                ucnv_close(cnv_);
            throw std::runtime_error(std::string("ICU converter windows-31j unavailable: ") + u_errorName(err));
        }
        ucnv_setFallback(cnv_, false);
    }
    ~CheckingConverter() { ucnv_close(cnv_); }
    CheckingConverter(const CheckingConverter&) = delete;
    CheckingConverter& operator=(const CheckingConverter&) = delete;

    UConverter* get() const { return cnv_; }

private:
    UConverter* cnv_ = nullptr;
};

// The JIS forms an input method may commit, and the CP932 characters that look the same.
char16_t cp932Twin(char16_t c) {
    switch (c) {
    case 0x301C:
        return 0xFF5E; // wave dash -> full-width tilde
    case 0x2212:
        return 0xFF0D; // minus sign -> full-width hyphen-minus
    case 0x2016:
        return 0x2225; // double vertical line -> parallel to
    case 0x00A2:
        return 0xFFE0; // cent
    case 0x00A3:
        return 0xFFE1; // pound
    case 0x00AC:
        return 0xFFE2; // not sign
    case 0x2014:
        return 0x2015; // em dash -> horizontal bar
    // The Japanese keyboard's yen and overline keys give the JIS Roman characters; the code page has them at
    // 0x5C and 0x7E, which decode as backslash and tilde, as the stored files have always read them.
    case 0x00A5:
        return 0x005C; // yen sign
    case 0x203E:
        return 0x007E; // overline
    // ICU's table for this code page swaps three control codes the way IBM host code pages do
    // (U+001A <-> 0x7F, U+001C <-> 0x1A, U+007F <-> 0x1C); Windows keeps 0x00..0x7F as ASCII, and so do
    // the files. Feeding ICU the code point that it maps to the wanted byte undoes the swap.
    case 0x001A:
        return 0x001C;
    case 0x001C:
        return 0x007F;
    case 0x007F:
        return 0x001A;
    default:
        return c;
    }
}

bool needsTwin(char16_t c) {
    return cp932Twin(c) != c;
}

// The inverse of the control-code swap above, for decoded text.
char16_t unswapControl(char16_t c) {
    switch (c) {
    case 0x001C:
        return 0x001A;
    case 0x007F:
        return 0x001C;
    case 0x001A:
        return 0x007F;
    default:
        return c;
    }
}

bool isSwappedControlByte(char b) {
    return b == 0x1A || b == 0x1C || b == 0x7F;
}

QByteArray encodeUtf16(const char16_t* src, qsizetype len) {
    if (len <= 0) {
        return QByteArray();
    }
    if (len > (std::numeric_limits<int32_t>::max() - 1) / 2) {
        throw std::length_error("text too long for CP932 conversion");
    }
    // Every UTF-16 unit gives at most two bytes.
    QByteArray out(len * 2, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(converter(), out.data(), static_cast<int32_t>(out.size()),
                                      reinterpret_cast<const UChar*>(src), static_cast<int32_t>(len), &err);
    if (err == U_STRING_NOT_TERMINATED_WARNING) {
        err = U_ZERO_ERROR;
    }
    if (U_FAILURE(err)) {
        throw std::runtime_error(std::string("CP932 encoding failed: ") + u_errorName(err));
    }
    out.truncate(n);
    return out;
}

// The end of the byte range [from, to) of CP932 bytes, moved back by one when `to` falls between the lead
// and the trail byte of a character. Character boundaries are found by walking from the first byte of the
// whole string, not of the range: the range may start on a trail byte.
qsizetype cutEnd(const QByteArray& bytes, qsizetype from, qsizetype to) {
    if (to <= from) {
        return from;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    qsizetype i = 0;
    while (i < to - 1) {
        i += isLeadByte(p[i]) ? 2 : 1;
    }
    // i is now to - 1 (a character starts there) or to (the last byte of the range ends a character).
    if (i == to - 1 && i >= from && isLeadByte(p[i]) && to < bytes.size()) {
        return to - 1;
    }
    return to;
}

void checkCount(int count) {
    if (count < 0) {
        vb::raise(vb::ErrInvalidCall);
    }
}

void checkStart(int start1Based) {
    if (start1Based < 1) {
        vb::raise(vb::ErrInvalidCall);
    }
}

QByteArray cutBytes(const QByteArray& cp932, qsizetype from, qsizetype to) {
    from = std::min(from, cp932.size());
    to = std::clamp(to, from, cp932.size());
    return cp932.mid(from, cutEnd(cp932, from, to) - from);
}

// Code points 0..0x7F are their own bytes in both directions (the control-code swap is undone on both sides),
// so plain ASCII text skips the converter.
bool isAscii(const char16_t* text, qsizetype len) {
    char16_t any = 0;
    for (qsizetype i = 0; i < len; ++i)
        any |= text[i];
    return any < 0x80;
}

bool isAscii(const char* bytes, qsizetype size) {
    unsigned char any = 0;
    for (qsizetype i = 0; i < size; ++i)
        any |= static_cast<unsigned char>(bytes[i]);
    return any < 0x80;
}

// The length of a non-ASCII text without its ASCII end.
qsizetype asciiTailStart(const char16_t* text, qsizetype len) {
    while (len > 0 && text[len - 1] < 0x80)
        --len;
    return len;
}

// The index of the last byte of 0x80 and above of non-ASCII bytes.
qsizetype lastNonAsciiByte(const char* bytes, qsizetype size) {
    qsizetype i = size - 1;
    while (i > 0 && static_cast<unsigned char>(bytes[i]) < 0x80)
        --i;
    return i;
}

// The last conversions of short non-ASCII texts, per thread and direct-mapped by hash: the same names and
// goods pass through the converter several times per slip (the box's width, the cut to the box, the store),
// and a conversion depends on its input alone. Keys are deep copies, so no caller's buffer is referred to.
template <class Value>
class RecentConversions {
public:
    static constexpr qsizetype Longest = 128;

    // The conversion of `input` (`size` units), from the kept ones or made by `convert` and kept.
    template <class Unit, class Convert>
    Value convert(const Unit* input, qsizetype size, std::size_t hash, Convert convert) {
        Slot& slot = slots_[hash % Slots];
        const std::size_t bytes = std::size_t(size) * sizeof(Unit);
        if (slot.used && std::size_t(slot.key.size()) == bytes && std::memcmp(slot.key.constData(), input, bytes) == 0)
            return slot.value;
        Value value = convert(input, size);
        slot.used = false;
        slot.key = QByteArray(reinterpret_cast<const char*>(input), qsizetype(bytes));
        slot.value = value;
        slot.used = true;
        return value;
    }

private:
    static constexpr std::size_t Slots = 64;
    struct Slot {
        QByteArray key;
        Value value;
        bool used = false;
    };
    std::array<Slot, Slots> slots_;
};

QByteArray encodeText(const char16_t* src, qsizetype len) {
    if (std::none_of(src, src + len, needsTwin)) {
        return encodeUtf16(src, len);
    }
    std::u16string mapped(src, src + len);
    for (char16_t& c : mapped) {
        c = cp932Twin(c);
    }
    return encodeUtf16(mapped.data(), len);
}

QString decodeBytes(const char* bytes, qsizetype size) {
    // Every byte gives at most one UTF-16 unit: all CP932 characters are in the BMP.
    QString out(size, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(converter(), reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(size),
                                    bytes, static_cast<int32_t>(size), &err);
    if (err == U_STRING_NOT_TERMINATED_WARNING) {
        err = U_ZERO_ERROR;
    }
    if (U_FAILURE(err)) {
        throw std::runtime_error(std::string("CP932 decoding failed: ") + u_errorName(err));
    }
    out.truncate(n);
    if (std::any_of(bytes, bytes + size, isSwappedControlByte)) {
        for (QChar& c : out) {
            c = QChar(unswapControl(c.unicode()));
        }
    }
    return out;
}

} // namespace

bool isLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

QByteArray toCp932(const QString& text) {
    const auto* src = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype len = text.size();
    if (len > 0 && isAscii(src, len)) {
        return text.toLatin1();
    }
    if (len == 0) {
        return QByteArray();
    }
    if (len > RecentConversions<QByteArray>::Longest) {
        // A long text of fixed width is mostly ASCII padding behind a short name. ASCII units are their own
        // bytes and the converter keeps no state from one code point to the next, so only the part up to the
        // last non-ASCII unit goes through it; that part is short and usually converted before. A part ending
        // on a high surrogate would separate it from what follows: such a text is converted whole.
        const qsizetype head = asciiTailStart(src, len);
        if (head > RecentConversions<QByteArray>::Longest || QChar::isHighSurrogate(src[head - 1])) {
            return encodeText(src, len);
        }
        QByteArray out = toCp932(QString(reinterpret_cast<const QChar*>(src), head));
        const qsizetype at = out.size();
        out.resize(at + (len - head));
        std::transform(src + head, src + len, out.data() + at, [](char16_t c) { return static_cast<char>(c); });
        return out;
    }
    thread_local RecentConversions<QByteArray> recent;
    return recent.convert(src, len, qHash(QStringView(src, len)), encodeText);
}

bool isCp932Exact(const QString& text) {
    return fromCp932(toCp932(text)) == text;
}

QString fromCp932(const char* bytes, qsizetype size) {
    if (size <= 0) {
        return QString();
    }
    if (size >= std::numeric_limits<int32_t>::max()) {
        throw std::length_error("bytes too long for CP932 conversion");
    }
    if (isAscii(bytes, size)) {
        return QString::fromLatin1(bytes, size);
    }
    if (size > RecentConversions<QString>::Longest) {
        // As in toCp932: the ASCII bytes behind the last byte of 0x80 and above, and behind the byte after it
        // (which that byte may take as its trail byte), are their own characters, and no character spans the cut.
        const qsizetype last = lastNonAsciiByte(bytes, size);
        const qsizetype head = last + 2;
        if (head >= size || head > RecentConversions<QString>::Longest) {
            return decodeBytes(bytes, size);
        }
        QString out = fromCp932(bytes, head);
        out.append(QLatin1StringView(bytes + head, size - head));
        return out;
    }
    thread_local RecentConversions<QString> recent;
    return recent.convert(bytes, size, qHash(QByteArrayView(bytes, size)), decodeBytes);
}

QString fromCp932(const QByteArray& bytes) {
    return fromCp932(bytes.constData(), bytes.size());
}

namespace {

// Whether the converter reads every byte as part of a character, the last one included.
bool convertsCleanly(const char* bytes, qsizetype size) {
    thread_local CheckingConverter checking;
    UConverter* cnv = checking.get();
    ucnv_resetToUnicode(cnv);
    std::array<UChar, 1024> out;
    const char* source = bytes;
    const char* const end = bytes + size;
    UErrorCode err = U_ZERO_ERROR;
    // In pieces of the output buffer; the last call flushes, so a lead byte at the end is an error too.
    while (true) {
        UChar* target = out.data();
        err = U_ZERO_ERROR;
        ucnv_toUnicode(cnv, &target, out.data() + out.size(), &source, end, nullptr, true, &err);
        if (err != U_BUFFER_OVERFLOW_ERROR) {
            break;
        }
    }
    return U_SUCCESS(err);
}

} // namespace

bool isValidCp932(const char* bytes, qsizetype size) {
    if (size <= 0 || isAscii(bytes, size)) {
        return true;
    }
    if (size >= std::numeric_limits<int32_t>::max()) {
        return false;
    }
    // The encoding keeps no state from one character to the next, and a comma is never the second byte of a
    // character: a text is valid when each piece between its commas is, and a piece of ASCII bytes always is.
    // A data line's pieces are its fields, and the same names and goods come back line after line: the finding
    // of each field that is not ASCII is kept as its conversion is.
    thread_local RecentConversions<bool> recent;
    const char* const end = bytes + size;
    const char* piece = bytes;
    for (const char* p = bytes; p < end; ++p) {
        if (*p == ',') {
            piece = p + 1;
            continue;
        }
        if (static_cast<unsigned char>(*p) < 0x80)
            continue;
        const void* comma = std::memchr(p, ',', std::size_t(end - p));
        const char* const pieceEnd = comma ? static_cast<const char*>(comma) : end;
        const qsizetype length = pieceEnd - piece;
        const bool valid = length > RecentConversions<bool>::Longest
                               ? convertsCleanly(piece, length)
                               : recent.convert(piece, length, qHash(QByteArrayView(piece, length)), convertsCleanly);
        if (!valid)
            return false;
        if (pieceEnd == end)
            return true;
        p = pieceEnd;
        piece = pieceEnd + 1;
    }
    return true;
}

bool isValidCp932(const QByteArray& bytes) {
    return isValidCp932(bytes.constData(), bytes.size());
}

bool isAsciiText(const QString& text) {
    return isAscii(reinterpret_cast<const char16_t*>(text.constData()), text.size());
}

int lenB(const QString& text) {
    if (isAscii(reinterpret_cast<const char16_t*>(text.utf16()), text.size())) {
        return static_cast<int>(text.size());
    }
    return static_cast<int>(toCp932(text).size());
}

QByteArray leftBytes(const QByteArray& cp932, int bytes) {
    checkCount(bytes);
    return cutBytes(cp932, 0, bytes);
}

QByteArray rightBytes(const QByteArray& cp932, int bytes) {
    checkCount(bytes);
    return cutBytes(cp932, cp932.size() - std::min<qsizetype>(bytes, cp932.size()), cp932.size());
}

QByteArray midBytes(const QByteArray& cp932, int startByte1Based) {
    checkStart(startByte1Based);
    return cutBytes(cp932, qsizetype(startByte1Based) - 1, cp932.size());
}

QByteArray midBytes(const QByteArray& cp932, int startByte1Based, int bytes) {
    checkStart(startByte1Based);
    checkCount(bytes);
    const qsizetype from = qsizetype(startByte1Based) - 1;
    return cutBytes(cp932, from, from + bytes);
}

QString leftB(const QString& text, int bytes) {
    return fromCp932(leftBytes(toCp932(text), bytes));
}

QString rightB(const QString& text, int bytes) {
    return fromCp932(rightBytes(toCp932(text), bytes));
}

QString midB(const QString& text, int startByte1Based) {
    return fromCp932(midBytes(toCp932(text), startByte1Based));
}

QString midB(const QString& text, int startByte1Based, int bytes) {
    return fromCp932(midBytes(toCp932(text), startByte1Based, bytes));
}

QByteArray toFixedCp932(const QString& text, int width) {
    checkCount(width);
    QByteArray out(width, Qt::Uninitialized);
    writeFixedCp932(text, width, out.data());
    return out;
}

void writeFixedCp932(const QString& text, int width, char* out) {
    checkCount(width);
    const auto* src = reinterpret_cast<const char16_t*>(text.constData());
    if (isAscii(src, text.size())) {
        const qsizetype n = std::min<qsizetype>(text.size(), width);
        std::transform(src, src + n, out, [](char16_t c) { return static_cast<char>(c); });
        std::fill(out + n, out + width, ' ');
        return;
    }
    const QByteArray bytes = toCp932(text);
    const qsizetype n = cutEnd(bytes, 0, std::min<qsizetype>(width, bytes.size()));
    std::copy_n(bytes.constData(), n, out);
    std::fill(out + n, out + width, ' ');
}

int cp932Code(char32_t codePoint) {
    if (codePoint > 0x10FFFF) {
        return '?';
    }
    const QByteArray b = toCp932(QString::fromUcs4(&codePoint, 1));
    if (b.size() == 1) {
        return static_cast<unsigned char>(b[0]);
    }
    if (b.size() == 2) {
        return static_cast<unsigned char>(b[0]) << 8 | static_cast<unsigned char>(b[1]);
    }
    return '?';
}

int cp932Code(QChar c) {
    return cp932Code(static_cast<char32_t>(c.unicode()));
}

QString fromCp932Code(int code) {
    if (code < -32768 || code > 65535) {
        vb::raise(vb::ErrInvalidCall);
    }
    if (code < 0) {
        code += 65536;
    }
    if (code < 256) {
        const char b = static_cast<char>(code);
        return fromCp932(&b, 1);
    }
    const char b[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const QString s = fromCp932(b, 2);
    // A lead byte with an unusable trail decodes as two characters; the code names one character or none.
    return s.size() == 1 ? s : QStringLiteral("?");
}

} // namespace platform::text

#include "platform/text/typed_marks.h"

#include "platform/vb/numeric_text.h"

namespace platform::text {

namespace {

enum class Mark { None, Minus, Point, Comma, Slash, PointOrSlash };

// The marks of the keys of the minus, the point, the comma and the slash: what an input method commits for them in
// hiragana, full-width and half-width katakana mode, and the minus sign that the JIS tables give for "－".
Mark markOf(QChar c) {
    switch (c.unicode()) {
    case 0x30FC: // ー the prolonged sound mark: the minus key in hiragana
    case 0xFF0D: // － full-width hyphen-minus
    case 0x2010: // ‐ hyphen
    case 0x2212: // − minus sign
    case 0xFF70: // ｰ half-width prolonged sound mark
        return Mark::Minus;
    case 0x3002: // 。 the point key in hiragana
    case 0xFF0E: // ． full-width full stop
    case 0xFF61: // ｡
        return Mark::Point;
    case 0x30FB: // ・ the slash key in hiragana
    case 0xFF65: // ･
        return Mark::PointOrSlash;
    case 0xFF0C: // ，
    case 0x3001: // 、 the comma key in hiragana
    case 0xFF64: // ､
        return Mark::Comma;
    case 0xFF0F: // ／
        return Mark::Slash;
    default:
        return Mark::None;
    }
}

bool isDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= 0xFF10 && u <= 0xFF19);
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

bool onlyBlanks(QStringView text) {
    for (const QChar c : text) {
        if (!isBlank(c))
            return false;
    }
    return true;
}

bool holdsPoint(QStringView text) {
    return text.contains(u'.') || text.contains(QChar(0xFF0E));
}

// Behind a digit, and in front of one or of nothing: a separator between two digits, as far as they are typed.
bool betweenDigits(QStringView before, QStringView after) {
    return !before.isEmpty() && isDigit(before.back()) && (after.isEmpty() || isDigit(after.front()));
}

QChar plainForm(QChar c) {
    const QString half = vb::detail::halfWidthForms(QString(c));
    return half.size() == 1 ? half.front() : c;
}

TypedChar readNumberMark(Mark mark, QChar typed, QStringView before, QStringView after, const EntryRule& rule) {
    switch (mark) {
    case Mark::Minus: {
        qsizetype behind = 0;
        while (behind < after.size() && isBlank(after[behind]))
            ++behind;
        const bool signBehind = behind < after.size() && (after[behind] == u'-' || after[behind] == u'+' ||
                                                          markOf(after[behind]) == Mark::Minus);
        if (rule.takes.minus && onlyBlanks(before) && !signBehind)
            return {QChar(u'-'), TypedChar::Read};
        break;
    }
    case Mark::Point:
    case Mark::PointOrSlash:
        if (rule.takes.point && betweenDigits(before, after) && !holdsPoint(before) && !holdsPoint(after))
            return {QChar(u'.'), TypedChar::Read};
        break;
    case Mark::Comma:
        if (rule.takes.comma && !before.isEmpty() && isDigit(before.back()) && !holdsPoint(before))
            return {QChar(u','), TypedChar::Read};
        break;
    case Mark::Slash:
        // The full-width slash is no mark of a number: it is the slash, for the box to take or not.
        return {QChar(u'/'), TypedChar::Plain};
    case Mark::None:
        break;
    }
    return {typed, TypedChar::Refused};
}

TypedChar readDateMark(Mark mark, QChar typed, QStringView before, QStringView after) {
    if (betweenDigits(before, after)) {
        switch (mark) {
        case Mark::Slash:
        case Mark::PointOrSlash:
            return {QChar(u'/'), TypedChar::Read};
        case Mark::Minus:
            return {QChar(u'-'), TypedChar::Read};
        default:
            break;
        }
    }
    return {typed, TypedChar::Refused};
}

} // namespace

bool isTypedMark(QChar c) {
    return markOf(c) != Mark::None;
}

TypedChar readTypedChar(QChar typed, QStringView before, QStringView after, const EntryRule& rule) {
    const Mark mark = markOf(typed);
    if (mark == Mark::None)
        return {plainForm(typed), TypedChar::Plain};
    return rule.kind == EntryRule::Date ? readDateMark(mark, typed, before, after)
                                        : readNumberMark(mark, typed, before, after, rule);
}

QString readTypedText(QStringView text, const EntryRule& rule, bool* refused, QStringView before, QStringView after) {
    QString read = before.toString();
    bool anyRefused = false;
    // As the keys of the text would come, one after the other, each going in in front of `after`.
    for (const QChar typed : text) {
        const TypedChar c = readTypedChar(typed, read, after, rule);
        anyRefused = anyRefused || c.outcome == TypedChar::Refused;
        read.append(c.ch);
    }
    if (refused)
        *refused = anyRefused;
    return read.sliced(before.size());
}

} // namespace platform::text

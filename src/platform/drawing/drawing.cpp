#include "platform/drawing/drawing.h"

#include <QFont>
#include <QHash>

namespace platform::drawing {

namespace {

const QHash<QString, QString>& families() {
    static const QHash<QString, QString> table = {
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")},
        {QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho")},
        {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("MS PMincho"), QStringLiteral("IPAPMincho")},
    };
    return table;
}

} // namespace

QString fontFamilyFor(const QString& fontName) {
    return families().value(fontName, fontName);
}

void installFontSubstitutions() {
    static const bool done = [] {
        for (auto it = families().cbegin(); it != families().cend(); ++it)
            QFont::insertSubstitution(it.key(), it.value());
        return true;
    }();
    (void)done;
}

Qt::PenStyle penStyleOf(int drawStyle) {
    switch (drawStyle) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

} // namespace platform::drawing

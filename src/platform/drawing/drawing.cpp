#include "platform/drawing/drawing.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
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

QFont printFont(const QString& fontName) {
    QFont font(fontFamilyFor(fontName));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QString installedFamilyFor(const QString& fontName) {
    const auto it = families().constFind(fontName);
    if (it == families().cend())
        return fontName;
    // The font database needs the GUI application; without it the name stays for the substitutions.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fontName;
    // Each substitute is asked about once, when a stored name first needs it: the font database resolves a
    // family's aliases through fontconfig's rules at every question, as costly as a font match, and a start
    // uses one or two of the stored names.
    static QHash<QString, bool> installed;
    auto known = installed.constFind(it.value());
    if (known == installed.cend())
        known = installed.insert(it.value(), QFontDatabase::hasFamily(it.value()));
    return known.value() ? it.value() : fontName;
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

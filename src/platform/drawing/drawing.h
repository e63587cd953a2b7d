#pragma once

#include <QFont>
#include <QString>
#include <Qt>

// Drawing conventions shared by the screen (picture boxes, views) and the printer.
namespace platform::drawing {

// The installed family that prints and shows a stored Windows font name ("ＭＳ 明朝" -> "IPAMincho");
// any other name is returned unchanged. Stored names are never rewritten, only substituted when drawn.
QString fontFamilyFor(const QString& fontName);

// The font a stored name prints in, before its size and style: the family of fontFamilyFor, unhinted and without
// kerning, so that each character keeps the advance of its outline.
QFont printFont(const QString& fontName);

// The family a QFont on screen is given for a stored name: the installed family of fontFamilyFor when the
// font database holds it, so that Qt finds it at once; otherwise the name itself, left to the substitutions.
// Naming the family directly spares Qt a fontconfig fallback sort for the stored name and another for its
// substitute, in every script a text uses; the glyphs are the same family's.
QString installedFamilyFor(const QString& fontName);

// Registers the substitutions with QFont once, so that widgets given a stored name find the family.
void installFontSubstitutions();

// The pen of a DrawStyle / BorderStyle number (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none).
Qt::PenStyle penStyleOf(int drawStyle);

} // namespace platform::drawing

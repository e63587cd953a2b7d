#pragma once

#include <QString>

// The drawing layer's sentences that carry a value, each one template filled in one place.
namespace platform::drawing::texts {

// A character that cannot be printed: the font asked for, the character and its code ("U+20BB7").
QString fontNotOpened(const QString& font, const QString& character, const QString& code, const QString& cause);
QString glyphMissing(const QString& font, const QString& how, const QString& character, const QString& code);
// How the font asked for prints (the words in glyphMissing's brackets).
QString noFontAtAll(const QString& substitute); // neither its substitute nor another font is installed
QString noFontToPrint();
QString printedInsteadOf(const QString& substitute, const QString& family);
QString printedIn(const QString& family);

} // namespace platform::drawing::texts

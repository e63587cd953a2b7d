#pragma once

#include "platform/ui/control.h"

#include <QSize>

// Text measured as the screen shows it, at the model's logical DPI, through the installed font that shows a
// stored font name. Without a QGuiApplication (the model's own tests) the measures are estimates: half an em
// per byte of the CP932 form and one em per line, as the fixed-pitch Japanese fonts measure.
namespace platform::ui {

// Width of one line of text, in twips (fractions kept).
double textWidthTwips(const Font& font, const QString& text);
// Height of one line of text, in twips (fractions kept).
double textHeightTwips(const Font& font);
// Height of one line of text in whole pixels, as the window system lays text out (ascent plus descent).
int lineHeightPixels(const Font& font);
// A block of text (lines end at CR LF, CR or LF) in whole pixels: the width of its widest line and the
// height of its lines. With a wrap width (pixels, > 0) lines also break between words to fit it. An empty
// text is one empty line.
QSize textBlockPixels(const Font& font, const QString& text, int wrapWidthPixels = 0);

} // namespace platform::ui

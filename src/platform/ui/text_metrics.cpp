/*
 * Measures text for laying out controls. With a QGuiApplication it reads Qt's font metrics on a
 * 1×1 image whose dots per metre match the application's twips per pixel, and converts pixels to
 * twips by that same ratio. Without one it estimates from the CP932 byte count and the point size,
 * one em being size × 20 twips.
 */
#include "platform/ui/text_metrics.h"

#include "platform/drawing/drawing.h"
#include "platform/text/cp932.h"
#include "platform/ui/application.h"
#include "platform/ui/picture.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <cmath>

namespace platform::ui {

namespace {

// Only a QGuiApplication has fonts to measure with; a plain QCoreApplication, or none, falls back
// to the estimates.
bool haveFonts() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// A paint device at the screen's logical DPI, for measuring text (made again when the views set another).
const QImage& measuringDevice() {
    static QImage device;
    static int devicePixelTwips = 0;
    // Only the horizontal ratio is compared, and it sets both axes. 1440 twips make an inch, so 15
    // twips per pixel gives 96 DPI, rounded to 3780 dots per metre.
    if (devicePixelTwips != app().twipsPerPixelX()) {
        drawing::installFontSubstitutions();
        devicePixelTwips = app().twipsPerPixelX();
        device = QImage(1, 1, QImage::Format_RGB32);
        const int dpm = static_cast<int>(std::lround(1440.0 / devicePixelTwips / 0.0254));
        device.setDotsPerMeterX(dpm);
        device.setDotsPerMeterY(dpm);
    }
    return device;
}

} // namespace

double textWidthTwips(const Font& font, const QString& text) {
    if (haveFonts()) {
        const QFontMetricsF metrics(qfontOf(font), &measuringDevice());
        return metrics.horizontalAdvance(text) * app().twipsPerPixelX();
    }
    // Half an em per byte: "AB" at 9 pt is 2 × 9 × 10 = 180 twips.
    return text::lenB(text) * font.size * 10.0;
}

double textHeightTwips(const Font& font) {
    if (haveFonts()) {
        const QFontMetricsF metrics(qfontOf(font), &measuringDevice());
        return metrics.height() * app().twipsPerPixelY();
    }
    return font.size * 20.0;
}

int lineHeightPixels(const Font& font) {
    if (haveFonts())
        return QFontMetrics(qfontOf(font), &measuringDevice()).height();
    return static_cast<int>(std::lround(font.size * 20.0 / app().twipsPerPixelY()));
}

QSize textBlockPixels(const Font& font, const QString& text, int wrapWidthPixels) {
    QString lines = text;
    // Every line end becomes LF, the only break the text layout takes.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    const int lineHeight = lineHeightPixels(font);
    if (haveFonts()) {
        const QFontMetrics metrics(qfontOf(font), &measuringDevice());
        const int wide = wrapWidthPixels > 0 ? wrapWidthPixels : 1 << 20;
        const int flags = Qt::AlignLeft | Qt::AlignTop | (wrapWidthPixels > 0 ? Qt::TextWordWrap : 0);
        const QRect box = metrics.boundingRect(QRect(0, 0, wide, 1 << 20), flags, lines);
        return QSize(box.width(), std::max(box.height(), lineHeight));
    }
    const double em = font.size * 20.0 / app().twipsPerPixelX();
    int width = 0;
    int count = 0;
    for (const QString& line : lines.split(u'\n')) {
        // Each line is half an em per byte, wrapped into as many lines as the wrap width needs,
        // and an empty line still counts as one. At 9 pt and 15 twips per pixel the em is 12
        // pixels, so 30 bytes are 180 pixels: 2 lines, 100 wide, at a wrap of 100.
        const int w = static_cast<int>(std::ceil(text::lenB(line) * em / 2));
        if (wrapWidthPixels > 0) {
            count += std::max(1, (w + wrapWidthPixels - 1) / wrapWidthPixels);
            width = std::max(width, std::min(w, wrapWidthPixels));
        } else {
            ++count;
            width = std::max(width, w);
        }
    }
    return QSize(width, count * lineHeight);
}

} // namespace platform::ui

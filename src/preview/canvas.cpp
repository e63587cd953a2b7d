/*
 * Implements the print image's two drawing surfaces: one records each character and line as a draw
 * operation, the other paints onto a 96-dpi copy of the form's bitmap. Both take positions in
 * twips. The recorder keeps them as given and turns them into grid columns and lines only when
 * asked, while the image canvas divides by 15 twips per pixel as it paints. Each paint call opens
 * its own painter, so calls may come in any order after construction.
 */
#include "preview/canvas.h"

#include "platform/drawing/drawing.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace preview {

namespace ui = platform::ui;

namespace {

// 144 twips to a column and 240 to a line: the grid of 10 columns and 6 lines to the inch.
constexpr double TwipsPerColumn = 1440.0 / 10.0;
constexpr double TwipsPerLine = 1440.0 / 6.0;

double thousandths(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

} // namespace

Canvas::~Canvas() = default;

// ---- RecordingCanvas ----

RecordingCanvas::RecordingCanvas(double widthTwips, double heightTwips, const ui::Font& font)
    : width_(widthTwips)
    , height_(heightTwips)
    , font_(font) {}

void RecordingCanvas::character(double x, double y, const QString& ch) {
    ops_.push_back(ui::DrawText{x, y, ch, font_, 0});
}

void RecordingCanvas::line(double x1, double y1, double x2, double y2, int drawStyle) {
    ops_.push_back(ui::DrawLine{x1, y1, x2, y2, 0, 1, drawStyle});
}

QList<ui::DrawLine> RecordingCanvas::lines() const {
    QList<ui::DrawLine> result;
    for (const ui::DrawOp& op : ops_) {
        if (const auto* l = std::get_if<ui::DrawLine>(&op))
            result.append(*l);
    }
    return result;
}

QList<RecordingCanvas::GridText> RecordingCanvas::gridTexts() const {
    QList<GridText> result;
    for (const ui::DrawOp& op : ops_) {
        if (const auto* t = std::get_if<ui::DrawText>(&op))
            result.append({thousandths(t->x / TwipsPerColumn), thousandths(t->y / TwipsPerLine), t->text});
    }
    return result;
}

// ---- ImageCanvas ----

ImageCanvas::ImageCanvas(const QImage& bitmap, int widthPixels, int heightPixels, const ui::Font& font)
    : font_(font) {
    // With no size the image stays null, every later draw call returns at once, and both twip
    // sizes are 0.
    if (widthPixels <= 0 || heightPixels <= 0)
        return;
    image_ = QImage(widthPixels, heightPixels, QImage::Format_RGB32);
    // 96 dots per inch of paper: the font's point size comes out at its size on paper.
    const int dotsPerMetre = int(std::lround(96.0 / 0.0254));
    // 96 / 0.0254 is 3779.53, stored as 3780 dots per metre.
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
    image_.fill(Qt::white);
    // The bitmap is drawn at its own size from the top-left; parts beyond the canvas are cut off,
    // and what it does not cover stays white.
    if (!bitmap.isNull()) {
        QPainter painter(&image_);
        painter.drawImage(QPointF(0, 0), bitmap);
    }
    // Glyphs need the fonts of a GUI application; without one (a batch run) only lines are drawn.
    canDrawText_ = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    platform::drawing::installFontSubstitutions();
}

void ImageCanvas::character(double x, double y, const QString& ch) {
    if (image_.isNull() || !canDrawText_)
        return;
    QPainter painter(&image_);
    const QFont font = ui::qfontOf(font_);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, &image_);
    // The cell's top is at y, so the baseline goes one ascent lower: at (1440, 480) twips the
    // baseline is at pixel (96, 32 + ascent).
    painter.drawText(QPointF(x / TwipsPerFormPixel, y / TwipsPerFormPixel + metrics.ascent()), ch);
}

void ImageCanvas::line(double x1, double y1, double x2, double y2, int drawStyle) {
    if (image_.isNull())
        return;
    QPainter painter(&image_);
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setStyle(platform::drawing::penStyleOf(drawStyle));
    painter.setPen(pen);
    painter.drawLine(QPointF(x1 / TwipsPerFormPixel, y1 / TwipsPerFormPixel),
                     QPointF(x2 / TwipsPerFormPixel, y2 / TwipsPerFormPixel));
}

} // namespace preview

/*
 * Bridges the controls' fonts and colour numbers to Qt, builds pictures from files, images or
 * system cursor ids, and renders a picture's drawing steps into a QImage. A PictureBox records
 * Print, Line and Cls as steps in ops_ instead of painting them. display() lays those steps over
 * the loaded picture at the size of the drawing area, and image() drops them when AutoRedraw is
 * off. In a windowless run, the CurrentX advance after a Print is measured only when CurrentX is
 * next read. Setting CurrentX, Line and Cls discard that pending advance.
 */
#include "platform/ui/picture.h"

#include "platform/drawing/drawing.h"
#include "platform/io/atomic_file.h"
#include "platform/text/cp932.h"
#include "platform/ui/application.h"
#include "platform/ui/text_metrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace platform::ui {

namespace {

namespace io = platform::io;

// No picture of a form comes near this; a larger file is not read into memory.
constexpr qint64 LargestPictureBytes = 64 * 1024 * 1024;

// The classic system palette, indexed by the low byte of a system colour number.
constexpr quint32 systemPalette[] = {
    0xC0C0C0, 0x3A6EA5, 0x000080, 0x808080, 0xD4D0C8, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xD4D0C8, 0xD4D0C8, 0x808080, 0x0A246A, 0xFFFFFF, 0xD4D0C8, 0x808080, 0x808080,
    0x000000, 0xD4D0C8, 0xFFFFFF, 0x404040, 0xD4D0C8, 0x000000, 0xFFFFE1,
};

} // namespace

QFont qfontOf(const Font& font) {
    QFont f(drawing::installedFamilyFor(font.name));
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethrough);
    return f;
}

QColor colorOf(ColorNumber color) {
    // The low byte of a system colour number indexes the palette, and an index past its end gives
    // black.
    if (color & SystemColor) {
        const quint32 index = color & 0xFFu;
        const quint32 rgb = index < std::size(systemPalette) ? systemPalette[index] : 0;
        // Palette entries are written 0xRRGGBB, the reverse byte order of colour numbers.
        return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    // Colour numbers keep red in the low byte, so 0x0000FF becomes fromRgb(255, 0, 0), which is
    // red.
    return QColor::fromRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// ---- Picture ----

Picture Picture::load(const QString& path) {
    // An empty path gives a null picture without touching the file system.
    if (path.isEmpty())
        return Picture();
    // Read as every file the program reads by its path: a pipe put at its name holds nothing up, and a link that
    // others may have put there is not followed.
    const QImage image = QImage::fromData(io::readFileWhole(path, LargestPictureBytes, 0, fs::LinkRule::Trusted));
    // fromData yields a null image for bytes in no format Qt recognises.
    if (image.isNull())
        vb::raise(ErrInvalidPicture);
    return fromImage(image);
}

Picture Picture::fromImage(const QImage& image) {
    Picture p;
    p.bitmap_ = image;
    // The size in twips follows the current screen scale: 100 pixels at 15 twips per pixel give
    // 1500 twips.
    p.widthTwips_ = static_cast<double>(image.width()) * app().twipsPerPixelX();
    p.heightTwips_ = static_cast<double>(image.height()) * app().twipsPerPixelY();
    return p;
}

Picture Picture::systemCursor(int cursorId) {
    // The ids of the standard system cursors (arrow, I-beam, wait, cross, up arrow, sizes, no, hand,
    // app-starting, help).
    static constexpr int known[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642,
                                    32643, 32644, 32645, 32646, 32648, 32649, 32650, 32651};
    Picture p;
    // An unknown id leaves cursorId_ at 0, so the result is null.
    for (int id : known) {
        if (id == cursorId)
            p.cursorId_ = cursorId;
    }
    return p;
}

void Control::setMouseIcon(const Picture& picture) {
    setMouseIconCursorId(picture.cursorId());
}

QImage Picture::render(int twipsPerPixel) const {
    const int tpp = std::max(1, twipsPerPixel);
    // Sizes round up and are at least one pixel: 1500 twips at 15 give 100 pixels, and 1510 give
    // 101.
    const int w = std::max(1, static_cast<int>(std::ceil(widthTwips_ / tpp)));
    const int h = std::max(1, static_cast<int>(std::ceil(heightTwips_ / tpp)));
    QImage image(w, h, QImage::Format_RGB32);
    // 1440 twips per inch divided by tpp gives pixels per inch, and dividing by 0.0254 gives
    // pixels per metre: about 3780 at 15.
    const int dpm = static_cast<int>(std::lround(1440.0 / tpp / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(colorOf(background_));
    drawing::installFontSubstitutions();
    QPainter painter(&image);
    if (!bitmap_.isNull())
        painter.drawImage(QPointF(0, 0), bitmap_);
    // Text needs a QGuiApplication for its fonts; without one, only the lines are drawn.
    const bool canDrawText = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    for (const DrawOp& op : ops_) {
        if (const auto* t = std::get_if<DrawText>(&op)) {
            if (!canDrawText)
                continue;
            const QFont f = qfontOf(t->font);
            painter.setFont(f);
            painter.setPen(colorOf(t->color));
            const QFontMetricsF metrics(f, &image);
            // A step's y is the top of the character cell, so the baseline lies one ascent lower.
            painter.drawText(QPointF(t->x / tpp, t->y / tpp + metrics.ascent()), t->text);
        } else if (const auto* l = std::get_if<DrawLine>(&op)) {
            QPen pen(colorOf(l->color));
            // The pen width stays in pixels and is not scaled by tpp.
            pen.setWidth(l->width);
            pen.setStyle(drawing::penStyleOf(l->style));
            painter.setPen(pen);
            painter.drawLine(QPointF(l->x1 / tpp, l->y1 / tpp), QPointF(l->x2 / tpp, l->y2 / tpp));
        }
    }
    return image;
}

// ---- PictureBox ----

PictureBox::PictureBox(Control* container, const QString& name, int index)
    : Control(container, ControlType::PictureBox, name, index) {}

void PictureBox::setPicture(const Picture& picture) {
    picture_ = picture;
    // A new picture discards everything drawn so far.
    ops_.clear();
    if (autoSize_ && !picture.isNull()) {
        // width() minus scaleWidth() is the border overhead, so with AutoSize the drawing area
        // comes out exactly the size of the picture.
        setWidth(picture.widthTwips() + (width() - scaleWidth()));
        setHeight(picture.heightTwips() + (height() - scaleHeight()));
    }
    notify(Prop::Picture);
}

Picture PictureBox::image() const {
    Picture p = display();
    if (!autoRedraw_)
        p.ops_.clear();
    return p;
}

Picture PictureBox::display() const {
    Picture p = picture_;
    p.ops_.insert(p.ops_.end(), ops_.begin(), ops_.end());
    // The size is that of the drawing area, so rendering crops or pads the bitmap to it.
    p.widthTwips_ = scaleWidth();
    p.heightTwips_ = scaleHeight();
    p.background_ = backColor();
    return p;
}

void PictureBox::setAutoSize(bool on) {
    autoSize_ = on;
    // Going through setPicture also clears the drawing steps.
    if (on && !picture_.isNull())
        setPicture(picture_);
}

void PictureBox::setBorderStyle(int style) {
    borderStyle_ = style;
    notify(Prop::Appearance);
}

void PictureBox::setAppearance(int appearance) {
    appearance_ = appearance;
    notify(Prop::Appearance);
}

int PictureBox::borderPixels() const {
    return borderStyle_ == 0 ? 0 : (appearance_ == 1 ? 2 : 1);
}

int PictureBox::scaleWidth() const {
    // A width of 1500 twips with the 3-D border at 15 twips per pixel leaves 1500 − 2·2·15 = 1440
    // twips.
    return std::max(0, width() - 2 * borderPixels() * app().twipsPerPixelX());
}

int PictureBox::scaleHeight() const {
    return std::max(0, height() - 2 * borderPixels() * app().twipsPerPixelY());
}

double PictureBox::textWidth(const QString& text) const {
    return textWidthTwips(font(), text);
}

double PictureBox::textHeight(const QString&) const {
    return textHeightTwips(font());
}

double PictureBox::currentX() const {
    settleAdvance();
    return currentX_;
}

void PictureBox::setCurrentX(double x) {
    dropAdvance();
    currentX_ = x;
}

void PictureBox::settleAdvance() const {
    if (!advancePending_)
        return;
    // Because the fields are mutable, this const getter can fold the pending text width into
    // CurrentX.
    advancePending_ = false;
    currentX_ += textWidthTwips(pendingFont_, pendingText_);
    pendingText_.clear();
}

void PictureBox::dropAdvance() {
    advancePending_ = false;
    pendingText_.clear();
}

void PictureBox::print(const QString& text, bool lineBreak) {
    // Settling first makes this text start after the previous Print's text.
    settleAdvance();
    ops_.push_back(DrawText{currentX_, currentY_, text, font(), foreColor()});
    if (lineBreak) {
        currentY_ += textHeight(text);
        currentX_ = 0;
    } else if (app().isWindowless()) {
        // The font is captured now because it may change before CurrentX is read.
        advancePending_ = true;
        pendingText_ = text;
        pendingFont_ = font();
    } else {
        currentX_ += textWidth(text);
    }
    notify(Prop::Picture);
}

void PictureBox::line(double x1, double y1, double x2, double y2, qint64 color) {
    // A negative colour means ForeColor.
    const ColorNumber c = color < 0 ? foreColor() : static_cast<ColorNumber>(color);
    ops_.push_back(DrawLine{x1, y1, x2, y2, c, drawWidth_, drawStyle_});
    dropAdvance();
    currentX_ = x2;
    currentY_ = y2;
    notify(Prop::Picture);
}

void PictureBox::cls() {
    // Cls clears only the drawing steps; the loaded picture stays.
    ops_.clear();
    dropAdvance();
    currentX_ = 0;
    currentY_ = 0;
    notify(Prop::Picture);
}

void PictureBox::resetState() {
    Control::resetState();
    picture_ = Picture();
    ops_.clear();
    autoRedraw_ = false;
    autoSize_ = false;
    borderStyle_ = 1;
    appearance_ = 1;
    dropAdvance();
    currentX_ = 0;
    currentY_ = 0;
    drawStyle_ = 0;
    drawWidth_ = 1;
}

// ---- Image ----

Image::Image(Control* container, const QString& name, int index)
    : Control(container, ControlType::Image, name, index) {}

void Image::setPicture(const Picture& picture) {
    picture_ = picture;
    // Unless it stretches, the control takes the picture's size; a stretched one keeps its own.
    if (!stretch_ && !picture.isNull()) {
        setWidth(picture.widthTwips());
        setHeight(picture.heightTwips());
    }
    notify(Prop::Picture);
}

void Image::setStretch(bool on) {
    stretch_ = on;
    notify(Prop::Picture);
}

void Image::resetState() {
    Control::resetState();
    picture_ = Picture();
    stretch_ = false;
}

} // namespace platform::ui

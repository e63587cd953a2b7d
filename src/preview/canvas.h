#pragma once

#include "platform/ui/control.h"
#include "platform/ui/picture.h"

#include <QImage>
#include <QList>
#include <QString>
#include <vector>

// The drawing surface of the print image: characters placed one at a time and straight lines, at positions in
// twips of the paper from the form's top-left corner. The blank forms' bitmaps have 96 pixels per inch of
// paper, so one bitmap pixel is 15 twips whatever the screen shows: the character grid lies on the bitmap
// exactly, and no font metric moves a character off its cell.
namespace preview {

inline constexpr int TwipsPerFormPixel = 15;

class Canvas {
public:
    virtual ~Canvas();
    virtual double widthTwips() const = 0;
    virtual double heightTwips() const = 0;
    // One character in the canvas's font, the top-left corner of its cell at (x, y).
    virtual void character(double x, double y, const QString& ch) = 0;
    // A straight line in a draw style (0 solid, 1 dash, 2 dot, ...).
    virtual void line(double x1, double y1, double x2, double y2, int drawStyle) = 0;
};

// Keeps every step in order, as a picture box keeps its drawing: what the tests look at.
class RecordingCanvas : public Canvas {
public:
    RecordingCanvas(double widthTwips, double heightTwips, const platform::ui::Font& font = platform::ui::Font());

    double widthTwips() const override { return width_; }
    double heightTwips() const override { return height_; }
    void character(double x, double y, const QString& ch) override;
    void line(double x1, double y1, double x2, double y2, int drawStyle) override;

    const std::vector<platform::ui::DrawOp>& ops() const { return ops_; }
    QList<platform::ui::DrawLine> lines() const;

    // A character as it lies on the grid of 10 columns and 6 lines to the inch, rounded to 1/1000.
    struct GridText {
        double column = 0;
        double line = 0;
        QString text;
        bool operator==(const GridText&) const = default;
    };
    QList<GridText> gridTexts() const;
    void clear() { ops_.clear(); }

private:
    double width_;
    double height_;
    platform::ui::Font font_;
    std::vector<platform::ui::DrawOp> ops_;
};

// Paints straight onto a copy of the form's bitmap at one pixel per 15 twips; white where the bitmap has no
// pixels (or there is none). The finished image is what the window shows at 1:1.
class ImageCanvas : public Canvas {
public:
    ImageCanvas(const QImage& bitmap, int widthPixels, int heightPixels, const platform::ui::Font& font);

    double widthTwips() const override { return double(image_.width()) * TwipsPerFormPixel; }
    double heightTwips() const override { return double(image_.height()) * TwipsPerFormPixel; }
    void character(double x, double y, const QString& ch) override;
    void line(double x1, double y1, double x2, double y2, int drawStyle) override;

    const QImage& image() const { return image_; }

private:
    QImage image_;
    platform::ui::Font font_;
    bool canDrawText_ = false;
};

} // namespace preview

#pragma once

#include "platform/ui/control.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <variant>
#include <vector>

namespace platform::ui {

// One drawing step of a picture box, in twips of its drawing area.
struct DrawText {
    double x = 0;
    double y = 0; // top of the character cell
    QString text;
    Font font;
    ColorNumber color = 0;
};
struct DrawLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ColorNumber color = 0;
    int width = 1; // pixels
    int style = 0; // DrawStyle: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 invisible
};
using DrawOp = std::variant<DrawText, DrawLine>;

// A picture: an optional bitmap (loaded from a file) with drawing steps over it, in a size in twips.
// Rendering needs a QGuiApplication (fonts); without one the steps are kept and can still be inspected.
class Picture {
public:
    Picture() = default;
    // LoadPicture: 481 when the file is no picture; a file that cannot be read raises its read fault
    // (platform/io/read_fault.h: 53 when it does not exist, a link, a pipe or a folder at its name named as such).
    static Picture load(const QString& path);
    static Picture fromImage(const QImage& image);
    // A system cursor by its numeric id (32649 the hand) as a picture for a MouseIcon; a null picture for
    // an id that names no system cursor.
    static Picture systemCursor(int cursorId);
    int cursorId() const { return cursorId_; }

    bool isNull() const { return bitmap_.isNull() && ops_.empty() && cursorId_ == 0; }
    const QImage& bitmap() const { return bitmap_; }
    const std::vector<DrawOp>& ops() const { return ops_; }
    double widthTwips() const { return widthTwips_; }
    double heightTwips() const { return heightTwips_; }
    ColorNumber background() const { return background_; }

    // The finished image at twipsPerPixel (15 = 96 dpi), with the bitmap at 1:1.
    QImage render(int twipsPerPixel = 15) const;

private:
    friend class PictureBox;
    QImage bitmap_;
    std::vector<DrawOp> ops_;
    double widthTwips_ = 0;
    double heightTwips_ = 0;
    ColorNumber background_ = 0x00FFFFFFu;
    int cursorId_ = 0;
};

// The colour a colour number stands for, system colours by the fixed classic palette (the views resolve
// them through the Qt palette instead).
QColor colorOf(ColorNumber color);

// The Qt font of a control's or a drawing step's font: an installed substitute of the stored name is named
// directly, any other name is left to the substitutions; the stored name itself never changes.
QFont qfontOf(const Font& font);

// Picture box: a container and a drawing surface measured in twips. Drawing (Print, Line, Cls) is recorded
// as steps that the view paints over the loaded picture, so it works without a display too.
class PictureBox : public Control {
public:
    PictureBox(Control* container, const QString& name, int index = -1);

    Picture picture() const { return picture_; }
    void setPicture(const Picture& picture);
    // Image: the persistent drawing. With AutoRedraw the picture plus every step since the last Cls;
    // without it the picture alone (the drawing was only on the screen).
    Picture image() const;
    // What the screen shows: the picture with every step since the last Cls (the views paint this).
    Picture display() const;
    bool autoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    int appearance() const { return appearance_; }
    void setAppearance(int appearance);

    // Drawing area (twips): the size inside the border.
    int scaleWidth() const;
    int scaleHeight() const;

    double currentX() const;
    void setCurrentX(double x);
    double currentY() const { return currentY_; }
    void setCurrentY(double y) { currentY_ = y; }
    int drawStyle() const { return drawStyle_; }
    void setDrawStyle(int style) { drawStyle_ = style; }
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }

    // Print text; without a line break CurrentX moves past it, with one CurrentX goes back to 0 and
    // CurrentY down one line.
    void print(const QString& text, bool lineBreak = false);
    // Line from (x1, y1) to (x2, y2) in ForeColor (or the given colour); CurrentX/Y end at (x2, y2).
    void line(double x1, double y1, double x2, double y2, qint64 color = -1);
    void cls();
    double textWidth(const QString& text) const;
    double textHeight(const QString& text) const;

    const std::vector<DrawOp>& drawing() const { return ops_; }

protected:
    void resetState() override;

private:
    int borderPixels() const; // on each side: 2 for the 3-D border, 1 for the flat one
    // Without views (the batch run) the advance of the last Print is measured only when CurrentX is read.
    void settleAdvance() const;
    void dropAdvance();
    Picture picture_;
    std::vector<DrawOp> ops_;
    bool autoRedraw_ = false;
    bool autoSize_ = false;
    int borderStyle_ = 1;
    int appearance_ = 1;
    mutable double currentX_ = 0;
    double currentY_ = 0;
    mutable bool advancePending_ = false;
    mutable QString pendingText_;
    mutable Font pendingFont_;
    int drawStyle_ = 0;
    int drawWidth_ = 1;
};

// Image control: shows a picture.
class Image : public Control {
public:
    Image(Control* container, const QString& name, int index = -1);
    Picture picture() const { return picture_; }
    void setPicture(const Picture& picture);
    bool stretch() const { return stretch_; }
    void setStretch(bool on);

protected:
    void resetState() override;

private:
    Picture picture_;
    bool stretch_ = false;
};

} // namespace platform::ui

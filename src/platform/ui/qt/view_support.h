#pragma once

#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/picture.h"

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <exception>

class QKeyEvent;

// Conversions and small widgets shared by the views.
namespace platform::ui::qt {

// Twips to pixels at the model's twips per pixel (15 at 96 dpi), to the nearest pixel.
int toPixelsX(double twips);
int toPixelsY(double twips);

// A colour number as a colour: system colours through the palette, others as 0x00BBGGRR.
QColor resolveColor(ColorNumber color, const QPalette& palette);

// The Windows virtual-key code and Shift mask of a Qt key event (0 when it has none).
int windowsKeyCode(const QKeyEvent& event);
int shiftMask(Qt::KeyboardModifiers modifiers);

// The Qt cursor of a mouse pointer number (99: the custom icon, by its system cursor id).
Qt::CursorShape cursorOf(int pointer, int iconId);
Qt::Alignment alignmentOf(int alignment);
// Text with CR LF line ends as a Qt text edit shows it.
QString lineText(const QString& text);
// A tool tip that shows its text as it is: Qt takes a tip that looks like markup for rich text, so such a tip
// is handed over escaped.
QString plainToolTip(const QString& text);
// Caret positions between the model's text (CR LF) and its shown form (LF alone). A position between the
// CR and the LF of a pair shows before the pair.
int shownPosition(const QString& text, int position);
int modelPosition(const QString& text, int shown);

// A window icon: a plain bitmap keeps its transparency, a picture with drawing steps is rendered.
QIcon iconOf(const Picture& picture);

// The program speaks Japanese whatever the system's language: Qt's own Japanese texts, so that the standard
// dialogs (files, colours, fonts) and the context menus of the boxes speak it too, and the Japanese locale for the
// dates, sizes and file types they show. Missing translations leave the texts in English, with a line on standard
// error.
void installJapanese();

// Runs a model call from a Qt signal: the system's handlers trap their own errors, anything that still
// escapes must not unwind through Qt.
template <class F>
inline void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("control event failed: %s", e.what());
    }
}

// Paints a picture (a picture box's drawing or an image control's picture).
class PictureView : public QWidget {
public:
    explicit PictureView(QWidget* parent)
        : QWidget(parent) {}
    // Rendered when painted: a hidden canvas that is drawn on step by step costs nothing here.
    void setPicture(const Picture& picture, bool stretch) {
        picture_ = picture;
        rendered_ = false;
        stretch_ = stretch;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (autoFillBackground())
            p.fillRect(rect(), palette().color(QPalette::Window));
        if (!rendered_) {
            image_ = picture_.isNull() ? QImage() : picture_.render(app().twipsPerPixelX());
            rendered_ = true;
        }
        if (image_.isNull())
            return;
        if (stretch_)
            p.drawImage(rect(), image_);
        else
            p.drawImage(QPoint(0, 0), image_);
    }

private:
    Picture picture_;
    QImage image_;
    bool rendered_ = true;
    bool stretch_ = false;
};

// The line edit of a single-line text box: 3-D (sunken), flat (a plain one-pixel line) or no border.
class EntryLineEdit : public QLineEdit {
public:
    enum Border { NoBorder, FlatBorder, SunkenBorder };
    explicit EntryLineEdit(QWidget* parent)
        : QLineEdit(parent) {}
    void setBorder(Border border) {
        if (border_ == border)
            return;
        border_ = border;
        setFrame(border == SunkenBorder);
        const int margin = border == FlatBorder ? 1 : 0;
        setTextMargins(margin, margin, margin, margin);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        if (border_ != FlatBorder)
            return;
        QPainter p(this);
        p.setPen(palette().color(QPalette::Shadow));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    Border border_ = SunkenBorder;
};

// A frame as the original drew it: a border round the whole control whose top line runs through the
// middle of the caption, and the caption on the frame's own background over that line, 7 pixels in from
// the left edge, its access key underlined. 3-D (Appearance 1): an etched line, the shadow colour with the
// light one a pixel inside it; flat (Appearance 0): one line in the window-frame colour. BorderStyle 0
// draws neither border nor caption: the frame is a plain container.
class FrameView : public QWidget {
public:
    explicit FrameView(QWidget* parent)
        : QWidget(parent) {}
    void setLook(const QString& caption, bool border, bool flat) {
        if (caption_ == caption && border_ == border && flat_ == flat)
            return;
        caption_ = caption;
        border_ = border;
        flat_ = flat;
        update();
    }
    const QString& caption() const { return caption_; }
    bool hasBorder() const { return border_; }
    bool isFlat() const { return flat_; }
    // Where the border's top line runs, in pixels from the top: through the middle of the caption.
    int borderTop() const { return caption_.isEmpty() ? 0 : std::max(0, fontMetrics().height() / 2 - 1); }
    // Where the caption stands.
    QRect captionRect() const {
        if (caption_.isEmpty())
            return QRect();
        const QFontMetrics metrics = fontMetrics();
        const int width = metrics.size(Qt::TextShowMnemonic, caption_).width();
        return QRect(CaptionLeft, 0, width, metrics.height());
    }

    static constexpr int CaptionLeft = 7;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!border_)
            return;
        QPainter p(this);
        const QRect box = rect().adjusted(0, borderTop(), 0, 0);
        if (flat_) {
            p.setPen(palette().color(QPalette::Shadow));
            p.drawRect(box.adjusted(0, 0, -1, -1));
        } else {
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(box.adjusted(0, 0, -2, -2));
            p.setPen(palette().color(QPalette::Light));
            p.drawRect(box.adjusted(1, 1, -1, -1));
        }
        if (caption_.isEmpty())
            return;
        const QRect text = captionRect();
        // One pixel of the frame's background either side keeps the line off the letters.
        p.fillRect(text.adjusted(-1, 0, 1, 0), palette().color(QPalette::Window));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption_);
    }

private:
    QString caption_;
    bool border_ = true;
    bool flat_ = false;
};

class LineView : public QWidget {
public:
    explicit LineView(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QLineF line;
    QColor color;
    int width = 1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(color, width));
        p.drawLine(line);
    }
};

class UpDownView : public QWidget {
public:
    explicit UpDownView(QWidget* parent)
        : QWidget(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        up = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        down = new QToolButton(this);
        down->setArrowType(Qt::DownArrow);
        for (QToolButton* b : {up, down}) {
            b->setFocusPolicy(Qt::NoFocus);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            layout->addWidget(b);
        }
    }
    QToolButton* up;
    QToolButton* down;
};

class StatusView : public QFrame {
public:
    explicit StatusView(QWidget* parent)
        : QFrame(parent) {
        setFrameShape(QFrame::StyledPanel);
        label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 0, 4, 0);
        layout->addWidget(label);
    }
    QLabel* label;
};

} // namespace platform::ui::qt

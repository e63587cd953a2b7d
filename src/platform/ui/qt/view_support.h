#pragma once

#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/picture.h"

#include <QColor>
#include <QFrame>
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
// Caret positions between the model's text (CR LF) and its shown form (LF alone). A position between the
// CR and the LF of a pair shows before the pair.
int shownPosition(const QString& text, int position);
int modelPosition(const QString& text, int shown);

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
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 0, 4, 0);
        layout->addWidget(label);
    }
    QLabel* label;
};

} // namespace platform::ui::qt

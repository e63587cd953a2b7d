#pragma once

#include "platform/ui/ui.h"
#include "preview/image_drawers.h"
#include "slipmodel/print_info.h"

#include <QImage>

namespace preview {

// The print image window "レイアウトイメージ": the blank form of a print form type at 1:1 with the slip (or the
// layout's sample texts) drawn on it where the printer would place it, scrolled by two bars, closed by Esc or
// the close box. It draws once, while it loads, from the program-wide state of that moment and the request its
// opener handed over (showPrintImage, print_image.h).
class SFrm_PrImage : public platform::ui::Form {
public:
    SFrm_PrImage();

    // The viewport, holding the canvas (never shown) and the finished image, which the bars move.
    platform::ui::PictureBox Pic2{this, QStringLiteral("Pic2")};
    platform::ui::PictureBox Pic1{&Pic2, QStringLiteral("Pic1")};
    platform::ui::Image Img1{&Pic2, QStringLiteral("Img1")};
    platform::ui::HScrollBar HScroll1{this, QStringLiteral("HScroll1")};
    platform::ui::VScrollBar VScroll1{this, QStringLiteral("VScroll1")};

    // What the next Load shows.
    void setRequest(const ImageRequest& request) { request_ = request; }
    const ImageRequest& request() const { return request_; }
    // The canvas's finished image: the bitmap with everything drawn on it (null before a Load drew it).
    const QImage& finishedImage() const { return finished_; }

    void Form_Load();
    void Form_Resize();
    void Form_KeyDown(int& KeyCode, int& Shift);
    void HScroll1_Change();
    void HScroll1_Scroll();
    void VScroll1_Change();
    void VScroll1_Scroll();

protected:
    void design() override;

private:
    // The blank form at `path` (none: a plain canvas) as Pic1's picture; false, said, where it cannot be read.
    bool loadBlankForm(const QString& path);

    ImageRequest request_;
    // The print settings of (printer pattern, print form type) as the window loaded them.
    slipmodel::DenpyouPrintInfoRecord printInfo_;
    float wPitch_ = 10.0f;
    float hPitch_ = 6.0f;
    QImage finished_;
};

} // namespace preview

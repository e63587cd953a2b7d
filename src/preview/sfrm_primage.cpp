/*
 * Implements the print image window. Form_Load sizes the window to the form's bitmap and loads the
 * blank form into the hidden Pic1. It then draws the request's slip onto a canvas made from that
 * bitmap and shows the result in Img1. Form_Resize and the scroll handlers let the bars move Img1
 * inside the Pic2 viewport. setRequest must come before Load, which reads request_ once. Each
 * event handler swallows std::exception, so a failure leaves the window as far as it got.
 */
#include "preview/sfrm_primage.h"

#include "common/text/sjis_text.h"
#include "platform/dialogs/message_box.h"
#include "platform/drawing/glyph_check.h"
#include "platform/io/read_fault.h"
#include "platform/text/escape.h"
#include "platform/vb/runtime_error.h"
#include "preview/canvas.h"
#include "preview/preview_texts.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipprinters/glyph_check_sink.h"

#include <exception>

namespace preview {

namespace ui = platform::ui;
using namespace Qt::StringLiterals;

namespace {

constexpr int KeyEscape = 27;
// One page step of either bar, in twips.
constexpr int LargeStepTwips = 100;

} // namespace

SFrm_PrImage::SFrm_PrImage()
    : Form(u"SFrm_PrImage"_s) {
    onLoad = [this] { Form_Load(); };
    onResize = [this] { Form_Resize(); };
    onKeyDown = [this](int& keyCode, int& shift) { Form_KeyDown(keyCode, shift); };
    HScroll1.onChange = [this] { HScroll1_Change(); };
    HScroll1.onScroll = [this] { HScroll1_Scroll(); };
    VScroll1.onChange = [this] { VScroll1_Change(); };
    VScroll1.onScroll = [this] { VScroll1_Scroll(); };
}

void SFrm_PrImage::design() {
    setCaption(u"レイアウトイメージ"_s);
    setBorderStyle(ui::BorderSizable);
    setStartUpPosition(ui::StartCenterOwner);
    setKeyPreview(true);
    setMinButton(false);
    setFontName(u"ＭＳ ゴシック"_s);
    setFontSize(9.75);
    setClientSize(9600, 5000);

    Pic2.setBorderStyle(0);
    Pic2.setBackColor(0x8000000Fu);
    Pic2.move(0, 0, 9225, 4655);
    Pic1.setVisible(false);
    Pic1.setBorderStyle(0);
    Pic1.setAutoRedraw(true);
    Pic1.setBackColor(0x00FFFFFFu);
    Pic1.setFontName(u"ＭＳ ゴシック"_s);
    Pic1.setFontSize(11.25);
    Pic1.move(0, 0, 9225, 4655);
    Img1.move(0, 0, 9225, 4655);
    HScroll1.move(0, 4655, 9225, 345);
    VScroll1.move(9225, 0, 375, 4655);
}

bool SFrm_PrImage::loadBlankForm(const QString& path) {
    namespace dlg = platform::dialogs;
    QString cause;
    // An empty path goes on to the load, which gives a plain canvas. A named file outside FORM is
    // refused before anything is read.
    if (!path.isEmpty() && !slipmodel::isBlankFormPath(path)) {
        cause = texts::outsideFormFolder();
    } else {
        try {
            Pic1.setPicture(ui::Picture::load(path));
            return true;
        } catch (const std::exception& e) {
            // Only the run-time error for an invalid picture gets its own reason. Any other
            // failure is described as a read failure of the path.
            const auto* error = dynamic_cast<const platform::vb::RuntimeError*>(&e);
            cause = error && error->number() == ui::ErrInvalidPicture ? texts::noPicture()
                                                                       : platform::io::readFailureCause(e, path);
        }
    }
    // Control characters in the path are escaped before the path goes into the message.
    dlg::MsgBox(texts::blankFormUnread(platform::text::escapeControls(path), cause), dlg::vbOKOnly + dlg::vbExclamation);
    return false;
}

void SFrm_PrImage::Form_Load() {
    // Cleared first, so a load that stops early leaves finishedImage null.
    finished_ = QImage();
    try {
        const slipmodel::SlipModelState& model = slipmodel::state();
        wPitch_ = 10.0f;
        hPitch_ = 6.0f;
        const qint32 type = request_.printDenpyou;
        const QString path = model.DenpyouImageFile[type];

        printInfo_ = model.DenpyouPrintInfo(request_.printerPattern, type);
        // An empty font name falls back to ＭＳ ゴシック and a size of 0 to 11 points.
        const QString fontName = common::Fnc_StrNullCut(printInfo_.FontName, common::TrimBoth);
        Pic1.setFontName(fontName.isEmpty() ? u"ＭＳ ゴシック"_s : fontName);
        Pic1.setFontSize(printInfo_.FontSize == 0.0f ? 11.0 : double(printInfo_.FontSize));

        // The frame is the window size minus its client area. The window is then set so the client
        // area equals the bitmap: a 9800-twip window with a 9600 client has a 200 frame, so an
        // 8000-wide image gives 8200.
        const int frameW = width() - scaleWidth();
        const int frameH = height() - scaleHeight();
        const int imageWidth = model.DenpyouImageWidth[type];
        const int imageHeight = model.DenpyouImageHeight[type];
        setWidth(frameW + imageWidth);
        setHeight(frameH + imageHeight);
        Pic1.move(0, 0, imageWidth, imageHeight);

        // No bitmap named leaves the canvas plain; a named one that cannot be read ends the loading here (the
        // window keeps the bitmap's size, with nothing drawn), said with the file and why. PicFile.ini, which the
        // group of a shared program folder may write, names a form only below FORM.
        if (!loadBlankForm(path))
            return;
        // Read after loadBlankForm so the canvas starts from the blank form's pixels.
        const QImage bitmap = Pic1.picture().bitmap();

        // The canvas has the form's own pixels, 15 twips of paper each, whatever the screen.
        ImageCanvas canvas(bitmap, slipmodel::denpyouImagePixelWidth(type), slipmodel::denpyouImagePixelHeight(type),
                           Pic1.font());
        // What the image draws is tried against the print's font: the clerk sees the slip, and why it would not
        // print.
        slipprinters::GlyphCheckSink glyphs(request_.printerPattern, type, {fontName}, {fontName});
        // With drawOn false the image is the blank form alone.
        if (request_.drawOn)
            Fnc_PrintPicDenpyouData(canvas, request_, &glyphs);
        finished_ = canvas.image();

        // Img1 takes the client size, which at this point is the image size. The window then grows
        // by the bars so the whole image fits beside them.
        Img1.move(0, 0, scaleWidth(), scaleHeight());
        Img1.setPicture(ui::Picture::fromImage(finished_));
        setWidth(width() + VScroll1.width());
        setHeight(height() + HScroll1.height());
        // The glyph message comes after the image is in place, so the slip stays visible behind
        // it.
        if (glyphs.missing()) {
            namespace dlg = platform::dialogs;
            dlg::MsgBox(texts::glyphsMissing(platform::drawing::missingGlyphText(*glyphs.missing())),
                        dlg::vbOKOnly + dlg::vbExclamation);
        }
    } catch (const std::exception&) {
    }
}

void SFrm_PrImage::Form_Resize() {
    try {
        // The viewport is the client area minus the bars. The positive checks keep a very small
        // window from giving Pic2 a negative size.
        const int height = scaleHeight() - HScroll1.height();
        const int width = scaleWidth() - VScroll1.width();
        Pic2.move(0, 0);
        if (height > 0)
            Pic2.setHeight(height);
        if (width > 0)
            Pic2.setWidth(width);
        HScroll1.move(0, Pic2.height(), Pic2.width());
        VScroll1.move(Pic2.width(), 0, VScroll1.width(), Pic2.height());

        // An arrow moves the image by a pixel of the screen at least.
        const int pixel = ui::app().twipsPerPixelX();
        for (ui::ScrollBar* bar : {static_cast<ui::ScrollBar*>(&HScroll1), static_cast<ui::ScrollBar*>(&VScroll1)}) {
            bar->setMin(0);
            bar->setLargeChange(LargeStepTwips);
            // An arrow steps one screen pixel in twips, so each click moves the image visibly.
            bar->setSmallChange(pixel);
        }
        if (Img1.height() > Pic2.height()) {
            // The range is the overflow: an image 6000 high in a 4655 viewport gives 1345, and
            // values 0 to 1345 move Img1's top from 0 to −1345.
            VScroll1.setMax(Img1.height() - Pic2.height());
            VScroll1.setEnabled(true);
        } else {
            VScroll1.setEnabled(false);
        }
        if (Img1.width() > Pic2.width()) {
            HScroll1.setMax(Img1.width() - Pic2.width());
            HScroll1.setEnabled(true);
        } else {
            HScroll1.setEnabled(false);
        }
    } catch (const std::exception&) {
    }
}

void SFrm_PrImage::Form_KeyDown(int& KeyCode, int&) {
    try {
        if (KeyCode == KeyEscape)
            unload();
    } catch (const std::exception&) {
    }
}

void SFrm_PrImage::HScroll1_Change() {
    try {
        // A negative left shifts the image so the part at the bar's value shows at the viewport's
        // edge.
        Img1.setLeft(-HScroll1.value());
    } catch (const std::exception&) {
    }
}

void SFrm_PrImage::HScroll1_Scroll() {
    // Scroll reuses Change so the image follows the thumb while it is dragged.
    HScroll1_Change();
}

void SFrm_PrImage::VScroll1_Change() {
    try {
        Img1.setTop(-VScroll1.value());
    } catch (const std::exception&) {
    }
}

void SFrm_PrImage::VScroll1_Scroll() {
    VScroll1_Change();
}

} // namespace preview

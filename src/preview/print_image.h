#pragma once

#include "preview/image_drawers.h"

namespace platform::ui {
class Form;
}

// Opening the print image. Every opener hands over what to show (ImageRequest) and waits in the modal show;
// the window gives nothing back.
//
// - The slip window's image button and menu: the print form type of the current slip kind (and sub-type),
//   the current printer pattern, data mode and the slip drawn, after the slip on screen was copied into
//   DispSlipBuffer: showPrintImage({type, slipmodel::state().NowPrinterPattern, true, 1}, &form1()).
// - The print position dialog ("イメージ①" samples, "イメージ②" data) and the trading-partner names dialog
//   (the blank form alone) reach it through the print dialogs' hook, once installPrintImage() has run.
namespace preview {

// Sets the program-wide print form type, image source and draw flag as the openers do, then shows the window
// modally over the owner (or the active window).
void showPrintImage(const ImageRequest& request, platform::ui::Form* owner = nullptr);

// Registers the window with the print dialogs' image buttons: they hand over the print form type, image source
// and draw flag in printing::state(), and the pattern they edit (EditPrinterPattern), which the image draws
// with. Called once at start-up.
void installPrintImage();

} // namespace preview

#pragma once

#include <functional>

namespace platform::ui {
class Form;
} // namespace platform::ui

// The windows that the print dialogs open from their buttons and that other parts of the program supply: the
// print image (the preview registers it) and the print-fit check (the fit check registers it). Each opener
// shows its window modally with the calling dialog as owner; the callers have set the program-wide state the
// window reads (printing::state()) and saved what it reads from the files. Until one is registered, its
// buttons do nothing visible.
namespace printing {

using DialogOpener = std::function<void(platform::ui::Form& owner)>;

void setPrintImageOpener(DialogOpener opener);
void setPrintCheckOpener(DialogOpener opener);

// Runs the registered opener; false when none is registered.
bool openPrintImage(platform::ui::Form& owner);
bool openPrintCheck(platform::ui::Form& owner);

} // namespace printing

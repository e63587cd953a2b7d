/*
 * Keeps one opener for the print image window and one for the print-fit check, each in a
 * function-local static that exists from its first use; registering again replaces the opener, and
 * the open functions pass the owner form to whichever opener was registered last.
 */
#include "printing/print_dialog_hooks.h"

#include <utility>

namespace printing {

namespace {

DialogOpener& imageOpener() {
    static DialogOpener opener;
    return opener;
}

DialogOpener& checkOpener() {
    static DialogOpener opener;
    return opener;
}

bool run(const DialogOpener& opener, platform::ui::Form& owner) {
    if (!opener)
        return false;
    // A copy: the window may register another opener while it is open.
    const DialogOpener call = opener;
    call(owner);
    return true;
}

} // namespace

void setPrintImageOpener(DialogOpener opener) {
    imageOpener() = std::move(opener);
}

void setPrintCheckOpener(DialogOpener opener) {
    checkOpener() = std::move(opener);
}

bool openPrintImage(platform::ui::Form& owner) {
    return run(imageOpener(), owner);
}

bool openPrintCheck(platform::ui::Form& owner) {
    return run(checkOpener(), owner);
}

} // namespace printing

#include "layoutfiles/layout_window.h"

#include "layoutfiles/layoutfiles_state.h"
#include "platform/vb/runtime_error.h"

namespace layoutfiles {

namespace {

// Outside the resettable state: the main window is registered once, when the program starts.
LayOutWindow*& mainWindow() {
    static LayOutWindow* window = nullptr;
    return window;
}

} // namespace

void setLayOutWindow(LayOutWindow* window) {
    state().window = window;
}

void setMainLayOutWindow(LayOutWindow* window) {
    mainWindow() = window;
}

LayOutWindow* layOutWindow() {
    if (state().window != nullptr)
        return state().window;
    if (mainWindow() == nullptr)
        platform::vb::raise(91); // object variable not set
    return mainWindow();
}

} // namespace layoutfiles

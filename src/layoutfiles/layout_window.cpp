#include "layoutfiles/layout_window.h"

#include "layoutfiles/layoutfiles_state.h"

namespace layoutfiles {

void setLayOutWindow(LayOutWindow* window) {
    state().window = window;
}

LayOutWindow* layOutWindow() {
    return state().window;
}

} // namespace layoutfiles

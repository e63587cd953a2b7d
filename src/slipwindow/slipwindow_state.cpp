#include "slipwindow/slipwindow_state.h"

namespace slipwindow {

void resetState() {
    state() = State{};
}

} // namespace slipwindow

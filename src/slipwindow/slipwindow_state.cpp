#include "slipwindow/slipwindow_state.h"

namespace slipwindow {

namespace {
State& instance() {
    static State s;
    return s;
}
} // namespace

State& state() {
    return instance();
}

void resetState() {
    instance() = State{};
}

} // namespace slipwindow

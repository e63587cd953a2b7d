/*
 * Names the running build from the kept commit and its changed flag, and puts the whole window
 * state back to its start values.
 */
#include "slipwindow/slipwindow_state.h"

#include "slipwindow/window_texts.h"

namespace slipwindow {

QString programBuildName() {
    return texts::buildName(state().BuildCommit, state().BuildChanged);
}

void resetState() {
    state() = State{};
}

} // namespace slipwindow

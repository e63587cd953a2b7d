/*
 * Makes the single field-engine State on first use and resets it.
 */
#include "slipwindow/fieldengine/fieldengine_state.h"

namespace fieldengine {

State& detail::stateInstance() {
    static State s;
    return s;
}

void resetState() {
    state() = State();
}

} // namespace fieldengine

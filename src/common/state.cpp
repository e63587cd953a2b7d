/*
 * Keeps the single program-wide State, built on first use, and resets it to fresh defaults.
 */
#include "common/state.h"

namespace common {

State& detail::stateInstance() {
    // Function-local static, built once, on the first call.
    static State s;
    return s;
}

void resetState() {
    state() = State();
}

} // namespace common

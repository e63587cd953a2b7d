/*
 * Gives the run's single lookup State; resetState restores its defaults.
 */
#include "lookup/lookup_state.h"

namespace lookup {

State& state() {
    static State s;
    return s;
}

void resetState() {
    state() = State();
}

} // namespace lookup

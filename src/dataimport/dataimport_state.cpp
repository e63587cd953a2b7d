/*
 * Holds one process-wide State, built on first use; resetState overwrites it with a
 * default-constructed one.
 */
#include "dataimport/dataimport_state.h"

namespace dataimport {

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
    instance() = State();
}

} // namespace dataimport

#include "common/state.h"

namespace common {

State& state() {
    static State s;
    return s;
}

void resetState() {
    state() = State();
}

} // namespace common

/*
 * Holds one ReadState for the whole program; resetReadState overwrites it with default values.
 */
#include "dataimport/read/read_state.h"

namespace dataimport {

namespace {
ReadState& instance() {
    static ReadState s;
    return s;
}
} // namespace

ReadState& readState() {
    return instance();
}

void resetReadState() {
    instance() = ReadState{};
}

} // namespace dataimport

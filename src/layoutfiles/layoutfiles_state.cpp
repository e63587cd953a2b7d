/*
 * Keeps the one layout-files state object in a function-local static, and reset replaces it
 * wholesale with a default-built one.
 */
#include "layoutfiles/layoutfiles_state.h"

namespace layoutfiles {

namespace {

LayOutFilesState& instance() {
    static LayOutFilesState s;
    return s;
}

} // namespace

LayOutFilesState& state() {
    return instance();
}

void resetState() {
    instance() = LayOutFilesState();
}

} // namespace layoutfiles

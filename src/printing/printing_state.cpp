/*
 * Keeps one function-local static PrintingState created on first use; resetState overwrites it
 * with a default-constructed one.
 */
#include "printing/printing_state.h"

namespace printing {

namespace {

PrintingState& instance() {
    static PrintingState s;
    return s;
}

} // namespace

PrintingState& state() {
    return instance();
}

void resetState() {
    instance() = PrintingState{};
}

} // namespace printing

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

LayoutPrintOptions currentLayoutPrintOptions() {
    const PrintingState& s = instance();
    return s.layoutPrintOptions ? s.layoutPrintOptions() : LayoutPrintOptions{};
}

} // namespace printing

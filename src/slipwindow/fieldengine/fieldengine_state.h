#pragma once

#include "platform/vb/array.h"

#include <QtGlobal>

// The program-wide values of the field engine.
namespace fieldengine {

struct State {
    // The choice of the sub-type chooser (and of the lookup windows): confirmed, and the row chosen; the
    // opener sets them to False and to the row to preselect.
    bool HelpResultOk = false;
    qint32 HelpResultNo = 0;
    // The slip kind the calculation settings dialog opens on; the main window sets it before showing it.
    qint32 SetCalcStartKind = 0;
    // Leave-field runs in progress per (slip kind 0..8, block 0..2, box index 0..200).
    platform::vb::Array3<qint16> LostFocusNestCount{0, 8, 0, 2, 0, 200};
};

namespace detail {
// The state (made once, on first use).
State& stateInstance();
} // namespace detail

// Inline: every write and leaving of a box reaches the state, some several times.
inline State& state() {
    static State& s = detail::stateInstance();
    return s;
}
// Back to the start values (tests).
void resetState();

} // namespace fieldengine

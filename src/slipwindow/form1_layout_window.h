#pragma once

#include "layoutfiles/layout_window.h"

namespace slipwindow {

// The main window as the data layout files see it: its kind list and the field engine's setters of the header-1
// boxes. The window is built on first use; the program registers this at its start
// (layoutfiles::setMainLayOutWindow).
layoutfiles::LayOutWindow& form1LayOutWindow();

} // namespace slipwindow

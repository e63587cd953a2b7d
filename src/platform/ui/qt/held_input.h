#pragma once

namespace platform::ui::qt {

// Makes the running application drop the user's input to every window of the program while the model's application
// holds it (Application::holdUserInput): taken before Qt delivers it to a window or a widget, so that nothing keeps it
// for later. Installed once, with the views.
void installHeldInputFilter();

} // namespace platform::ui::qt

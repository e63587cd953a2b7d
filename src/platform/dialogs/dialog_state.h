#pragma once

// Shared between the dialog sources only; not for callers.

namespace platform::dialogs::detail {

void resetMessageBoxes();
void resetCommonDialogs();
void resetFolderBrowsers();

// Ends the process with a message: a test queued an answer that cannot apply to the dialog shown.
[[noreturn]] void answerMismatch(const char* what);

} // namespace platform::dialogs::detail

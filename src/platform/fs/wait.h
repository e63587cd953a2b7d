#pragma once

// Waiting and yielding, as the program's loops use them.
namespace platform::fs {

// Sleeps for `milliseconds` (nothing for 0 or less).
void Sleep(int milliseconds);
// Lets pending events be processed once (harmless without an application object).
void DoEvents();

} // namespace platform::fs

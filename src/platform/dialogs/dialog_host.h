#pragma once

class QWidget;

namespace platform::dialogs {

// Whether dialogs appear on screen. Automatic: only in a widget application on a real display (not the
// offscreen or minimal platform) and never in a run without a window (platform/ui/application.h: the batch run). Tests
// may force either way, e.g. to drive real dialogs on the offscreen platform.
enum class DisplayMode { Automatic, AlwaysShow, NeverShow };
void setDisplayMode(DisplayMode mode);
DisplayMode displayMode();

// True when a dialog would be shown on screen now.
bool canShowDialogs();

// The window a dialog is centred on: the owner when given, else the active window (may be null).
QWidget* dialogParent(QWidget* owner);

// Back to the start state for tests: display mode automatic, application title empty, every
// answer queue and record of message boxes, common dialogs, folder browsers emptied, warning flag cleared.
void resetDialogs();

} // namespace platform::dialogs

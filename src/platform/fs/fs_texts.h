#pragma once

#include <QString>

// The file layer's sentences that carry a value, each one template filled in one place.
namespace platform::fs::texts {

// A path as a message shows it, with what the system said of it.
QString placeUnread(const QString& path, const QString& cause);
QString placeFault(const QString& path, const QString& cause);
QString placeFaultHeld(const QString& path, const QString& cause, const QString& holder); // and who holds it

} // namespace platform::fs::texts

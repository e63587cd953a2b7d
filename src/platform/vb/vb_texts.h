#pragma once

#include <QString>

// The runtime's sentences that carry a value, each one template filled in one place.
namespace platform::vb::texts {

QString runtimeError(int number, const QString& description);

} // namespace platform::vb::texts

#pragma once

#include <QString>

// The printer layer's sentences that carry a value, each one template filled in one place.
namespace platform::printer::texts {

QString jobRefused(const QString& printer);

} // namespace platform::printer::texts

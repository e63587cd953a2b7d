#pragma once

#include <QString>

// The print image's sentences that carry a value, each one template filled in one place.
namespace preview::texts {

QString glyphsMissing(const QString& missing); // missing: the drawing layer's sentence of the first such character

} // namespace preview::texts

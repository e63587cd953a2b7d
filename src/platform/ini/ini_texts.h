#pragma once

#include <QString>

// The settings files' sentences that carry a value, each one template filled in one place.
namespace platform::ini::texts {

QString missingKey(const QString& section, const QString& key);
QString unstorableValue(const QString& section, const QString& key, const QString& value);

} // namespace platform::ini::texts

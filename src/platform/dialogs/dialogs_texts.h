#pragma once

#include <QString>

// The dialogs' sentences that carry a value, each one template filled in one place.
namespace platform::dialogs::texts {

QString replaceFile(const QString& path); // the file dialog's question before it replaces a file

} // namespace platform::dialogs::texts

#pragma once

#include <QString>
#include <QtGlobal>

// The text rules' sentences that carry a value, each one template filled in one place.
namespace platform::text::texts {

// What follows the shown part of a value cut for a message: how many characters the whole value has.
QString valueCutWhole(qsizetype characters);

} // namespace platform::text::texts

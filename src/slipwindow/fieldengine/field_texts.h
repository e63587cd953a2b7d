#pragma once

#include <QString>
#include <QtGlobal>

// The entry boxes' sentences that carry a value, each one template filled in one place.
namespace fieldengine::texts {

// The prompt of an item: its title, then its hint.
QString itemPrompt(const QString& title, const QString& hint);

// A keyed value its box refuses: the item's title, the value as keyed (control characters shown), and the words
// that say what it is not ("は数値ではありません。").
QString keyedValueRefused(const QString& title, const QString& value, const QString& words);
QString keyedLineValueRefused(qint32 line, const QString& title, const QString& value, const QString& words);

} // namespace fieldengine::texts

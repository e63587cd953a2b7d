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

// A calculated value too wide for its box: the item's title and the value, on a detail line (from 1) or not.
QString calcOverflow(const QString& title, const QString& value);
QString calcOverflowOnLine(qint32 line, const QString& title, const QString& value);

// The words that a value holds a control character: its name ("タブ", " NUL 文字") and its code in hexadecimal.
QString holdsControlCharacter(const QString& name, const QString& code);

} // namespace fieldengine::texts

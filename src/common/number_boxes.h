#pragma once

#include "platform/vb/typed_marks.h"

#include <QString>
#include <QStringView>

namespace platform::ui {
class TextBox;
}

// The dialogs' boxes of numbers and dates: what they read of a typed key (the rule of platform/vb/typed_marks.h), and
// the refusal of an input method's mark that no reading makes sense of where it stands. Such a mark goes into the box
// as it came, so that the clerk sees what was typed, and the box's check refuses it with the box's message; it is
// never dropped from the value without a word.
namespace common {

// The rule of a number box that takes, besides the digits, the characters of `others` ("-", "." and ",").
platform::vb::EntryRule numberRuleTaking(QStringView others);

// A key typed into a number or date box, read by the box's rule where it goes (KeyAscii becomes the key it
// stands for). True when it is a mark the rule refuses: it goes in as it came, past the box's key filter.
bool readNumberBoxKey(const platform::ui::TextBox& box, int& KeyAscii, const platform::vb::EntryRule& rule);

// Whether a box's text holds an input method's mark (of the minus, the point, the comma or the slash) that its rule
// did not read: a value no number or date box takes as it stands.
bool holdsTypedMark(const QString& text);

// A box whose text holds such a mark is refused: `message` with the exclamation icon, then the focus back in the box,
// which keeps its text. True when it was refused.
bool refuseTypedMark(platform::ui::TextBox& box, const QString& message);

// The message of a number box that has no message of its own: the value as it stands is no number.
QString notNumberMessage(const QString& text);

} // namespace common

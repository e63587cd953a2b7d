#pragma once

#include "platform/text/typed_marks.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace platform::ui {
class TextBox;
}

// The boxes of numbers and dates, of the slip window and of the dialogs: what they read of a typed key (the rule of
// platform/text/typed_marks.h), and the refusal of what no reading of a number makes sense of: an input method's mark
// where it stands, or a comma that is no thousands comma. Such a text stays in the box as it came, so that the clerk
// sees what was typed, and the box's check refuses it with the box's message naming it; it is never read as another
// number without a word.
namespace common {

// The rule of a number box that takes, besides the digits, the characters of `others` ("-", "." and ",").
platform::text::EntryRule numberRuleTaking(QStringView others);

// The rule of a slip box whose key filter is `filterMode` (Fnc_KeyAsciiCheck): the marks of the keys it lets in.
platform::text::EntryRule numberRuleOfKeyFilter(qint16 filterMode);

// A key typed into a number or date box, read by the box's rule where it goes (KeyAscii becomes the key it
// stands for). True when it is a mark the rule refuses: it goes in as it came, past the box's key filter.
bool readNumberBoxKey(const platform::ui::TextBox& box, int& KeyAscii, const platform::text::EntryRule& rule);

// A dialog's number box that takes every key: what is typed, committed or pasted into it is read by the rule of a
// number with a sign, decimals and thousands commas.
void takeNumberKeys(platform::ui::TextBox& box);

// Whether a number box's text holds what no reading of a number takes: an input method's mark (of the minus, the
// point, the comma or the slash) that its rule did not read, or a comma that stands anywhere but between groups of
// three digits ("1,5", "1,0,0"; "1,234" is read), as a number of a data file is read.
bool holdsUnreadMark(const QString& text);

// A box whose text holds such a mark is refused: the message naming its text as no number, then `hint` (what the box
// takes), with the exclamation icon; the focus goes back in the box, which keeps its text. True when it was refused.
bool refuseUnreadMark(platform::ui::TextBox& box, const QString& hint = QString());

// The message of a number box whose text is no number: the text, then `hint`, or "正しい値を入力して下さい。" when
// the box has no words of its own.
QString notNumberMessage(const QString& text, const QString& hint = QString());

} // namespace common

/*
 * Makes the entry rules of number and date boxes, from a set of marks or from a slip key filter,
 * reads typed keys by those rules, and refuses box texts holding a mark that no reading of a
 * number takes. takeNumberKeys puts readNumberBoxKey into a box's key handler. refuseUnreadMark
 * checks the text with holdsUnreadMark, then shows notNumberMessage and gives the focus back to
 * the box.
 */
#include "common/number_boxes.h"

#include "common/common_texts.h"
#include "common/text/sjis_text.h"
#include "platform/dialogs/message_box.h"
#include "platform/text/escape.h"
#include "platform/ui/controls.h"
#include "platform/vb/conversion.h"

#include <exception>

namespace common {

namespace dlg = platform::dialogs;
namespace text = platform::text;

text::EntryRule numberRuleTaking(QStringView others) {
    return text::EntryRule::number(
        {.minus = others.contains(u'-'), .point = others.contains(u'.'), .comma = others.contains(u',')});
}

text::EntryRule numberRuleOfKeyFilter(qint16 filterMode) {
    // A mark is in the rule only when the filter lets that character through, so a filter that
    // refuses '-' gives a rule without a sign.
    const auto takes = [filterMode](char c) { return Fnc_KeyAsciiCheck(filterMode, qint16(c)); };
    return text::EntryRule::number({.minus = takes('-'), .point = takes('.'), .comma = takes(',')});
}

bool readNumberBoxKey(const platform::ui::TextBox& box, int& KeyAscii, const text::EntryRule& rule) {
    text::TypedChar::Outcome read = text::TypedChar::Plain;
    KeyAscii = box.readTypedKey(KeyAscii, rule, &read);
    return read == text::TypedChar::Refused;
}

void takeNumberKeys(platform::ui::TextBox& box) {
    // The handler holds the box by reference and ignores the refusal result, so the key goes on as
    // readTypedKey left it.
    box.onKeyPress = [&box](int& keyAscii) { readNumberBoxKey(box, keyAscii, text::EntryRule::anyNumber()); };
}

bool holdsUnreadMark(const QString& boxText) {
    bool comma = false;
    for (const QChar c : boxText) {
        if (text::isTypedMark(c))
            return true;
        comma = comma || c == u',';
    }
    // A comma is read as a data file's is: only as a thousands comma of a number.
    QString plain;
    // A text without a comma passes this step; with a comma, the whole text must read as a data
    // file's number does.
    return comma && !platform::vb::dataNumberText(boxText, plain);
}

bool refuseUnreadMark(platform::ui::TextBox& box, const QString& hint) {
    if (!holdsUnreadMark(box.text()))
        return false;
    dlg::MsgBox(notNumberMessage(box.text(), hint), dlg::vbOKOnly | dlg::vbExclamation);
    // A failure to take the focus back is swallowed, so the box is still reported as refused.
    try {
        if (box.canTakeFocus())
            box.setFocus();
    } catch (const std::exception&) {
        // A box that cannot take the focus back: the message alone tells it.
    }
    return true;
}

QString notNumberMessage(const QString& boxText, const QString& hint) {
    return hint.isEmpty() ? texts::notNumber(text::escapeControls(boxText))
                          : texts::notNumberHinted(text::escapeControls(boxText), hint);
}

} // namespace common

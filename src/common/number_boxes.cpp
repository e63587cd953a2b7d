#include "common/number_boxes.h"

#include "platform/dialogs/message_box.h"
#include "platform/text/escape.h"
#include "platform/ui/controls.h"

#include <exception>

namespace common {

namespace dlg = platform::dialogs;
namespace vb = platform::vb;

vb::EntryRule numberRuleTaking(QStringView others) {
    return vb::EntryRule::number(others.contains(u'-'), others.contains(u'.'), others.contains(u','));
}

bool readNumberBoxKey(const platform::ui::TextBox& box, int& KeyAscii, const vb::EntryRule& rule) {
    vb::TypedChar::Outcome read = vb::TypedChar::Plain;
    KeyAscii = box.readTypedKey(KeyAscii, rule, &read);
    return read == vb::TypedChar::Refused;
}

bool holdsTypedMark(const QString& text) {
    for (const QChar c : text) {
        if (vb::isTypedMark(c))
            return true;
    }
    return false;
}

bool refuseTypedMark(platform::ui::TextBox& box, const QString& message) {
    if (!holdsTypedMark(box.text()))
        return false;
    dlg::MsgBox(message, dlg::vbOKOnly | dlg::vbExclamation);
    try {
        if (box.canTakeFocus())
            box.setFocus();
    } catch (const std::exception&) {
        // A box that cannot take the focus back: the message alone tells it.
    }
    return true;
}

QString notNumberMessage(const QString& text) {
    return u'「' + platform::text::escapeControls(text) +
           QStringLiteral("」は数値ではありません。\r\n正しい値を入力して下さい。");
}

} // namespace common

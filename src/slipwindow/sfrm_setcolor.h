#pragma once

#include "platform/dialogs/common_dialog.h"
#include "platform/ui/ui.h"

namespace slipwindow {

// The colours that mark the entry in progress on the main window: the background and text of the box being
// keyed and the colour of its item name. "登録" takes them into the common settings in memory; the menu that
// opened the dialog then writes the settings file. Left otherwise, the dialog changes nothing.
class SFrm_SetColor : public platform::ui::Form {
public:
    SFrm_SetColor();

    platform::ui::Label Label2{this, QStringLiteral("Label2")};
    platform::ui::TextBox Text1{this, QStringLiteral("Text1")};
    platform::ui::ControlArray<platform::ui::Label> Label1{this, QStringLiteral("Label1"), 3};
    platform::ui::ControlArray<platform::ui::CommandButton> Command1{this, QStringLiteral("Command1"), 3};
    platform::ui::CommandButton Cmd_OK{this, QStringLiteral("Cmd_OK")};
    platform::ui::CommandButton Cmd_Cancel{this, QStringLiteral("Cmd_Cancel")};
    platform::dialogs::CommonDialog CommonDialog1;

    void Form_Load();
    void Command1_Click(int Index);
    void Cmd_OK_Click();
    void Cmd_Cancel_Click();
    // Whether the dialog shown last was left with "登録".
    bool registered() const { return registered_; }

protected:
    void design() override;

private:
    bool registered_ = false;
};

} // namespace slipwindow

#pragma once

#include "platform/ui/ui.h"

namespace printing {

// "印刷範囲の指定": the first and the last of the read slips to print, 1 to ReadSlipCount. The slip window
// presets SelectPrintFrom, SelectPrintTo and SelectPrintOk (printing::state()), shows the dialog and prints the
// range when SelectPrintOk is set afterwards; the dialog itself prints nothing.
class SFrm_SelectPrint : public platform::ui::Form {
public:
    SFrm_SelectPrint();

    platform::ui::ControlArray<platform::ui::Label> Label1{this, QStringLiteral("Label1"), 2};
    platform::ui::ControlArray<platform::ui::TextBox> Text1{this, QStringLiteral("Text1"), 2};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Ret{this, QStringLiteral("Cmd_Ret"), 2};

protected:
    void design() override;

private:
    void Form_Load();
    void Text1_GotFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void Cmd_Ret_Click(int Index);
};

} // namespace printing

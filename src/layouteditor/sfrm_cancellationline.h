#pragma once

#include "platform/ui/ui.h"

namespace layouteditor {

// "取り消し線の印刷設定": the strike-through style, the detail columns struck on a line whose corrected quantity is not
// 0 and on one corrected to 0, and the printing of zero corrections, for the slip kind of the print form type the
// editor hands over. It writes the layout in memory and the cancellation-line tables itself at "登録".
class SFrm_Cancellationline : public platform::ui::Form {
public:
    SFrm_Cancellationline();

    static constexpr int BoxCount = 21;

    platform::ui::Label Label1{this, QStringLiteral("Label1")};
    platform::ui::ComboBox Cmb_Denpyou{this, QStringLiteral("Cmb_Denpyou")};
    platform::ui::Label Label2{this, QStringLiteral("Label2")};
    platform::ui::ComboBox Cmb_Line{this, QStringLiteral("Cmb_Line")};
    platform::ui::Frame Frame1{this, QStringLiteral("Frame1")};
    platform::ui::ControlArray<platform::ui::CheckBox> Chk_One{&Frame1, QStringLiteral("Chk_One"), BoxCount};
    platform::ui::Frame Frame2{this, QStringLiteral("Frame2")};
    platform::ui::ControlArray<platform::ui::CheckBox> Chk_All{&Frame2, QStringLiteral("Chk_All"), BoxCount};
    platform::ui::Frame Frame3{&Frame2, QStringLiteral("Frame3")};
    platform::ui::ControlArray<platform::ui::OptionButton> Opt_Zero{&Frame3, QStringLiteral("Opt_Zero"), 3};
    platform::ui::CommandButton Cmd_Std{this, QStringLiteral("Cmd_Std")};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Ret{this, QStringLiteral("Cmd_Ret"), 2};

    void Form_Load();
    void Cmb_Denpyou_Click();
    void Cmd_Ret_Click(int Index);
    void Cmd_Std_Click();

protected:
    void design() override;
};

} // namespace layouteditor

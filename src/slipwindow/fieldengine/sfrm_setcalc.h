#pragma once

#include "common/common_setting.h"
#include "platform/ui/ui.h"

#include <QtGlobal>

namespace fieldengine {

// The calculation settings of one slip kind at a time: cost rounding, standard slip number, tax, corrected
// totals and check digit, as the common settings file holds them. "登録" stores the shown kind's values and writes
// the common settings file under the lock of management record 24; left otherwise, the dialog changes nothing.
class SFrm_SetCalc : public platform::ui::Form {
public:
    SFrm_SetCalc();

    platform::ui::Label Label2{this, QStringLiteral("Label2")};
    platform::ui::ComboBox Cmb_DenpyouKind{this, QStringLiteral("Cmb_DenpyouKind")};
    platform::ui::Frame Frm1{this, QStringLiteral("Frm1")};
    platform::ui::ControlArray<platform::ui::OptionButton> Opt1{&Frm1, QStringLiteral("Opt1"), 3};
    // No calculation rounds a cost amount by the choice: said beside it (the data layouts carry it all the same).
    platform::ui::Label Lbl_RoundingNote{&Frm1, QStringLiteral("Lbl_RoundingNote")};
    platform::ui::Frame Frm2{this, QStringLiteral("Frm2")};
    platform::ui::ControlArray<platform::ui::OptionButton> Opt_StdDenpyo{&Frm2, QStringLiteral("Opt_StdDenpyo"), 2};
    platform::ui::Frame Frm3{this, QStringLiteral("Frm3")};
    platform::ui::Label Label1{&Frm3, QStringLiteral("Label1")};
    platform::ui::TextBox Text1{&Frm3, QStringLiteral("Text1")};
    platform::ui::Label Label3{&Frm3, QStringLiteral("Label3")};
    platform::ui::Frame Frm4{&Frm3, QStringLiteral("Frm4")};
    platform::ui::ControlArray<platform::ui::OptionButton> Opt_Tax{&Frm4, QStringLiteral("Opt_Tax"), 2};
    platform::ui::ControlArray<platform::ui::CheckBox> Chk_Tax{&Frm3, QStringLiteral("Chk_Tax"), 2};
    platform::ui::Frame Frm5{this, QStringLiteral("Frm5")};
    platform::ui::ControlArray<platform::ui::OptionButton> Opt_Teisei{&Frm5, QStringLiteral("Opt_Teisei"), 2};
    platform::ui::Frame Frm6{this, QStringLiteral("Frm6")};
    platform::ui::ControlArray<platform::ui::OptionButton> Opt_CD{&Frm6, QStringLiteral("Opt_CD"), 2};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Ret{this, QStringLiteral("Cmd_Ret"), 2};

    void Form_Load();
    void Cmb_DenpyouKind_Click();
    void Cmd_Ret_Click(int Index);
    // Stores the shown kind's values and writes the settings file; False when nothing could be stored.
    bool Fnc_WriteinfoData();

protected:
    void design() override;

private:
    // The file's settings as the dialog shows them, read apart from the program's own: those stay as they are
    // until "登録" (the cost rounding in memory is also the data layout's, which the end of the program saves).
    common::CommonSetting shown_;
};

} // namespace fieldengine

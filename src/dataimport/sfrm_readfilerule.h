#pragma once

#include "platform/ui/ui.h"

namespace dataimport {

// "読込ファイルのファイル名設定": edits the file-name rule of the read setting in SetFileEditBuffer (extensions, a
// fixed text and its position, the date of the names); its test searches the editor's data folder with the rule
// on screen and lists what it finds.
class SFrm_ReadFileRule : public platform::ui::Form {
public:
    SFrm_ReadFileRule();

    platform::ui::Frame Frm_Fix{this, QStringLiteral("Frm_Fix")};
    platform::ui::ControlArray<platform::ui::Label> Lbl_Fix{&Frm_Fix, QStringLiteral("Lbl_Fix"), 2};
    // 0 the fixed text, 1 its start position.
    platform::ui::ControlArray<platform::ui::TextBox> Txt_Fix{&Frm_Fix, QStringLiteral("Txt_Fix"), 2};
    platform::ui::Frame Frm_Day{this, QStringLiteral("Frm_Day")};
    platform::ui::CheckBox Chk_Day{&Frm_Day, QStringLiteral("Chk_Day")};
    platform::ui::ControlArray<platform::ui::Label> Lbl_Day{&Frm_Day, QStringLiteral("Lbl_Day"), 4};
    // 0 the date format, 1 the direction the position is counted in.
    platform::ui::ControlArray<platform::ui::ComboBox> Cmb_Day{&Frm_Day, QStringLiteral("Cmb_Day"), 2};
    platform::ui::TextBox Txt_Day{&Frm_Day, QStringLiteral("Txt_Day")};
    platform::ui::Label Lbl_ExeName{this, QStringLiteral("Lbl_ExeName")};
    platform::ui::TextBox Txt_ExeName{this, QStringLiteral("Txt_ExeName")};
    platform::ui::CommandButton Cmd_Test{this, QStringLiteral("Cmd_Test")};
    platform::ui::CommandButton Cmd_OK{this, QStringLiteral("Cmd_OK")};
    platform::ui::CommandButton Cmd_Cancel{this, QStringLiteral("Cmd_Cancel")};
    platform::ui::Label Lbl_Dummy{this, QStringLiteral("Lbl_Dummy")};

    void Form_Load();
    void Chk_Day_Click();
    void Cmd_OK_Click();
    void Cmd_Cancel_Click();
    void Cmd_Test_Click();
    bool positionRefused();

protected:
    void design() override;
};

} // namespace dataimport

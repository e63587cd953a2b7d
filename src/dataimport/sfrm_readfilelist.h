#pragma once

#include "platform/ui/ui.h"

namespace dataimport {

// The found-file list "読込ファイル". Pick mode (ReadFileListMode 1) lists ReadFileNames with a tick each, all
// ticked, and OK hands the ticked files back in ReadFileNames; show mode (0) lists the rule test's files without
// buttons, closed by its close box or Esc.
class SFrm_ReadFileList : public platform::ui::Form {
public:
    SFrm_ReadFileList();

    platform::ui::ControlArray<platform::ui::Label> Lbl_ReadFile{this, QStringLiteral("Lbl_ReadFile"), 3};
    // 0 the plain list of show mode, 1 the ticked list of pick mode; both on the same place.
    platform::ui::ControlArray<platform::ui::ListBox> List1{this, QStringLiteral("List1"), 2};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Ret{this, QStringLiteral("Cmd_Ret"), 2};

    void Form_Load();
    void Form_KeyDown(int& KeyCode, int& Shift);
    void Cmd_Ret_Click(int Index);

    // Outer heights of the two modes: show mode drops the button row.
    static constexpr int PickModeHeight = 4770;
    static constexpr int ShowModeHeight = 4260;

protected:
    void design() override;
};

} // namespace dataimport

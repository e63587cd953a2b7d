#pragma once

#include "platform/ui/ui.h"

namespace fieldengine {

// The department-store slip's sub-type chooser: eight rows, digit and form name; the chosen row goes back
// through HelpResultOk and HelpResultNo.
class SFrm_DenpyoKindHelp : public platform::ui::Form {
public:
    SFrm_DenpyoKindHelp();

    platform::ui::ListBox Lst1{this, QStringLiteral("Lst1")};
    platform::ui::ControlArray<platform::ui::CommandButton> Command1{this, QStringLiteral("Command1"), 2};

    void Form_Load();
    bool Fnc_SetCtrl();
    void Command1_Click(int Index);
    void Lst1_DblClick();
    void Lst1_KeyPress(int& KeyAscii);

    // The text of row n (0..7): the digit right-aligned in two places, a blank and the form's name.
    static QString rowText(int row);

protected:
    void design() override;
};

} // namespace fieldengine

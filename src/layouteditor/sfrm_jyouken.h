#pragma once

#include "platform/ui/ui.h"

#include <QList>

namespace layouteditor {

// "条件設定": edits one condition of a data layout item (the shared condition buffer): its values and up to two
// items of the same slip kind with the value each is to take.
class SFrm_Jyouken : public platform::ui::Form {
public:
    SFrm_Jyouken();

    platform::ui::ControlArray<platform::ui::Label> Label1{this, QStringLiteral("Label1"), 3};
    // 0 the values, 1 and 2 the new values of the two targets.
    platform::ui::ControlArray<platform::ui::TextBox> Text1{this, QStringLiteral("Text1"), 3};
    platform::ui::ControlArray<platform::ui::ComboBox> Combo1{this, QStringLiteral("Combo1"), 2};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Ret{this, QStringLiteral("Cmd_Ret"), 2};

    void Form_Load();
    void Cmd_Ret_Click(int Index);
    // Fills both target lists with "指定なし" and the items of the edited kind that a condition may change.
    bool Fnc_SetComboInitData();

protected:
    void design() override;
};

// The items a condition of the slip kind may change, in ascending order; empty outside 0..8.
QList<qint16> conditionTargetsOf(qint32 DenpyouKind);

} // namespace layouteditor

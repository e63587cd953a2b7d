#pragma once

#include "dataimport/dataimport_state.h"
#include "platform/ui/ui.h"

namespace slipwindow {
class Form1;
}

namespace dataimport {

// "設定ファイル管理": the read-setting list as a table, one row per setting with the start-up mark as its tick.
// Rows are added and edited through the editor, deleted, and moved up and down; OK replaces the program's list
// with the table, Cancel leaves it as it was.
class SFrm_SetFile : public platform::ui::Form {
public:
    SFrm_SetFile();

    platform::ui::Label Label1{this, QStringLiteral("Label1")};
    platform::ui::ListView ListView1{this, QStringLiteral("ListView1")};
    // 0 "▼" down, 1 "▲" up.
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_UpDown{this, QStringLiteral("Cmd_UpDown"), 2};
    // 0 add, 1 edit, 2 delete.
    platform::ui::ControlArray<platform::ui::CommandButton> Command1{this, QStringLiteral("Command1"), 3};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Ret{this, QStringLiteral("Cmd_Ret"), 2};

    void Form_Load();
    void ListView1_ItemCheck(int Item);
    void ListView1_KeyPress(int& KeyAscii);
    void ListView1_DblClick();
    void Command1_Click(int Index);
    void Cmd_UpDown_Click(int Index);
    void Cmd_Ret_Click(int Index);

    // The columns of the table, in order.
    static constexpr int ColumnCount = 13;

protected:
    void design() override;

private:
    // A row shows a setting in the display forms of its fields; reading it back converts them again.
    void setRow(int row, const SetFileEntry& entry);
    SetFileEntry entryOfRow(int row) const;
    void swapRows(int a, int b);
};

// The display texts of a setting in the table's column order.
QStringList setFileRowTexts(const SetFileEntry& entry);
// A setting from those texts, as the table reads a row back.
SetFileEntry setFileEntryOfTexts(const QStringList& texts);

} // namespace dataimport

#pragma once

#include "platform/dialogs/common_dialog.h"
#include "platform/ui/ui.h"
#include "platform/vb/array.h"

namespace dataimport {

// "設定ファイルの追加" / "設定ファイルの編集": one read setting of SetFileEditBuffer; "登録" stores the name, the data
// layout file, the read mode, the data file or folder, the move folder and the printer pattern into the buffer
// and raises SetFileEditOk. "詳細" edits the file-name rule.
class SFrm_EDITSetFile : public platform::ui::Form {
public:
    SFrm_EDITSetFile();

    platform::ui::ControlArray<platform::ui::Label> Label1{this, QStringLiteral("Label1"), 4};
    // 0 the name, 1 the data layout file, 2 the data file or folder, 3 the move folder.
    platform::ui::ControlArray<platform::ui::TextBox> Text1{this, QStringLiteral("Text1"), 4};
    // "参照" of Text1(1), Text1(2) and Text1(3).
    platform::ui::ControlArray<platform::ui::CommandButton> Command1{this, QStringLiteral("Command1"), 3};
    platform::ui::Label Label2{this, QStringLiteral("Label2")};
    platform::ui::ComboBox Cmb_ReadFile{this, QStringLiteral("Cmb_ReadFile")};
    platform::ui::CommandButton Cmd_ReadFile{this, QStringLiteral("Cmd_ReadFile")};
    platform::ui::Label Label3{this, QStringLiteral("Label3")};
    platform::ui::ComboBox Cmb_Pattern{this, QStringLiteral("Cmb_Pattern")};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Ret{this, QStringLiteral("Cmd_Ret"), 2};
    platform::dialogs::CommonDialog CommonDialog1;

    void Form_Load();
    void Cmb_ReadFile_Click();
    void Cmd_ReadFile_Click();
    void Command1_Click(int Index);
    void Text1_OLEDragDrop(int Index, const QStringList& Files);
    void Cmd_Ret_Click(int Index);

    // The open dialog: 0 a data layout file, 1 a data file. True with the chosen path; a cancel gives False and
    // an empty name.
    bool Fnc_GetReadFileName(QString& StrPara_FileName, qint16 IntPara_Index);
    // The folder browser over FrmPara_Form, opened with StrPara_Folder selected when that is an existing folder
    // (nothing preselected otherwise). True with the chosen folder in StrPara_Folder and its UTF-16 bytes.
    bool Fnc_GetFolderGUI(platform::ui::Form* FrmPara_Form, QString& StrPara_Folder,
                          platform::vb::Array<quint8>& BytePara_Folder, qint32& LngPara_FolderCount,
                          qint32 LngPara_RootPath);

protected:
    void design() override;

private:
    // The checks and the store of "登録"; true when the buffer took the values.
    bool storeSetting();
};

} // namespace dataimport

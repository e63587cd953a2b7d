#pragma once

#include "platform/ui/ui.h"

namespace printing {

// "取引先名設定": the trading-partner name lines of each print form type. The lines belong to the form, not to a
// printer pattern: they are stored into the records of all eleven patterns and shown from pattern 0. Lines typed
// for several forms collect in the working copy DenpyouPrintInfoWork; only "登録" puts them into the live
// settings and the file.
class SFrm_Torihikisaki : public platform::ui::Form {
public:
    SFrm_Torihikisaki();

    platform::ui::ControlArray<platform::ui::Label> Label1{this, QStringLiteral("Label1"), 6};
    platform::ui::ControlArray<platform::ui::TextBox> Text1{this, QStringLiteral("Text1"), 6};
    platform::ui::ControlArray<platform::ui::CommandButton> Command1{this, QStringLiteral("Command1"), 2};
    platform::ui::Label Label2{this, QStringLiteral("Label2")};
    platform::ui::ComboBox Combo1{this, QStringLiteral("Combo1")};
    platform::ui::CommandButton Cmd_Image{this, QStringLiteral("Cmd_Image")};

    bool Fnc_SetBeforeFoucs(int IntPara_Index);
    bool Fnc_SetNextFocus(int IntPara_Index);
    // Copies the partner lines of the working copy over the live ones and writes the print settings file.
    bool Fnc_KanriWrite();

    qint32 shownType() const { return TypeShown_; }
    // The byte limit of a line box for the form shown.
    int lineLimit(int index) const;

protected:
    void design() override;

private:
    void Form_Load();
    void Combo1_Click();
    void Combo1_KeyDown(int& KeyCode, int& Shift);
    void Text1_Change(int Index);
    void Text1_GotFocus(int Index);
    void Text1_KeyDown(int Index, int& KeyCode, int& Shift);
    void Text1_KeyPress(int Index, int& KeyAscii);
    void Text1_LostFocus(int Index);
    void Command1_Click(int Index);
    void Cmd_Image_Click();

    bool LoadFlag_ = false;
    qint32 TypeShown_ = -1;
    qint32 TypeBefore_ = -1;
};

// Lines a print form type offers, their box width in twips and their byte limit; false for a type without lines.
bool partnerLineLayout(qint32 PrintDenpyou, int& lines, int& boxWidth, int& byteLimit);

} // namespace printing

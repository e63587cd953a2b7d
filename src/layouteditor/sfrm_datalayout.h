#pragma once

#include "platform/ui/ui.h"
#include "slipmodel/tables/std_layouts.h"

#include <QStringList>
#include <array>
#include <functional>
#include <type_traits>

namespace layouteditor {

// "読込データ構造設定": edits the data layout in memory (the header, and per slip kind and layout style the items
// with their use, column order, details and conditions) on working copies of every kind; "登録" writes back the
// kind shown at that moment and the header, "キャンセル" writes nothing.
class SFrm_DataLayOut : public platform::ui::Form {
public:
    SFrm_DataLayOut();

    // Lists 0..2: header, detail and footer of layout style 1; 3: the whole record of layout style 0.
    static constexpr int ListCount = 4;
    static constexpr int SameLineList = 3;
    // The field array of the CSV splitter: fields 0..80.
    static constexpr int FieldLast = 80;

    platform::ui::Label Label2{this, QStringLiteral("Label2")};
    platform::ui::ComboBox Combo1{this, QStringLiteral("Combo1")};
    platform::ui::Frame Frame2{this, QStringLiteral("Frame2")};
    platform::ui::ControlArray<platform::ui::OptionButton> Opt_File{&Frame2, QStringLiteral("Opt_File"), 2};
    platform::ui::Label Lbl_Skip{&Frame2, QStringLiteral("Lbl_Skip")};
    platform::ui::TextBox Txt_SkipCount{&Frame2, QStringLiteral("Txt_SkipCount")};
    platform::ui::CheckBox Chk_Csv_DetaCheck{&Frame2, QStringLiteral("Chk_Csv_DetaCheck")};
    platform::ui::CheckBox Chk_Csv_NoCheckDummyOn{&Frame2, QStringLiteral("Chk_Csv_NoCheckDummyOn")};
    platform::ui::CommandButton Cmd_SampleOut{&Frame2, QStringLiteral("Cmd_SampleOut")};
    platform::ui::ComboBox Cmb_RecodeSize{&Frame2, QStringLiteral("Cmb_RecodeSize")};
    platform::ui::Label Lbl_Record{&Frame2, QStringLiteral("Lbl_Record")};
    platform::ui::TextBox Txt_Record{&Frame2, QStringLiteral("Txt_Record")};
    platform::ui::Label Lbl_CrLf{&Frame2, QStringLiteral("Lbl_CrLf")};
    platform::ui::ComboBox Cmb_CrLf{&Frame2, QStringLiteral("Cmb_CrLf")};
    platform::ui::Frame Frame4{this, QStringLiteral("Frame4")};
    platform::ui::ComboBox Cmb_Torihikisaki{&Frame4, QStringLiteral("Cmb_Torihikisaki")};
    platform::ui::Frame Frame5{this, QStringLiteral("Frame5")};
    platform::ui::CheckBox Chk_MeisaiYohaku{&Frame5, QStringLiteral("Chk_MeisaiYohaku")};
    platform::ui::ControlArray<platform::ui::Label> Lbl_MeisaiYohaku{&Frame5, QStringLiteral("Lbl_MeisaiYohaku"), 2};
    platform::ui::ControlArray<platform::ui::TextBox> Txt_MeisaiYohaku{&Frame5, QStringLiteral("Txt_MeisaiYohaku"), 2};
    platform::ui::Frame Frame3{this, QStringLiteral("Frame3")};
    platform::ui::CheckBox Chk_Kingaku{&Frame3, QStringLiteral("Chk_Kingaku")};
    platform::ui::Frame Frame1{this, QStringLiteral("Frame1")};
    platform::ui::ControlArray<platform::ui::OptionButton> Opt1{&Frame1, QStringLiteral("Opt1"), 2};
    platform::ui::CommandButton Cmd_Std{&Frame1, QStringLiteral("Cmd_Std")};
    // Frm0(0): the tabs of layout style 1; Frm0(1): the whole-record list of layout style 0.
    platform::ui::ControlArray<platform::ui::Frame> Frm0{this, QStringLiteral("Frm0"), 2};
    platform::ui::TabStrip TabS1{&Frm0(0), QStringLiteral("TabS1")};
    platform::ui::ControlArray<platform::ui::Frame> Frm1{QStringLiteral("Frm1"), ListCount,
                                                         [this](int i) { return &Frm0(i == SameLineList ? 1 : 0); }};
    platform::ui::CheckBox Chk_Footer{&Frm1(2), QStringLiteral("Chk_Footer")};
    platform::ui::ControlArray<platform::ui::ListView> LstV1{QStringLiteral("LstV1"), ListCount,
                                                             [this](int i) { return &Frm1(i); }};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Up{QStringLiteral("Cmd_Up"), ListCount,
                                                                   [this](int i) { return &Frm1(i); }};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Down{QStringLiteral("Cmd_Down"), ListCount,
                                                                     [this](int i) { return &Frm1(i); }};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Edit{QStringLiteral("Cmd_Edit"), ListCount,
                                                                     [this](int i) { return &Frm1(i); }};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Option{this, QStringLiteral("Cmd_Option"), 1};
    platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Ret{this, QStringLiteral("Cmd_Ret"), 2};

    // Event handlers.
    void Form_Load();
    void Combo1_Click();
    void Opt_File_Click(int Index);
    void Opt1_Click(int Index);
    void TabS1_Click();
    void Chk_Footer_Click();
    void Chk_MeisaiYohaku_Click();
    void Chk_Csv_DetaCheck_Click();
    void Cmd_Std_Click();
    void Cmd_Option_Click(int Index);
    void Cmd_Ret_Click(int Index);
    void Cmd_Up_Click(int Index);
    void Cmd_Down_Click(int Index);
    void Cmd_Edit_Click(int Index);
    void LstV1_ItemCheck(int Index, int Item);
    void LstV1_DblClick(int Index);
    void LstV1_KeyPress(int Index, int& KeyAscii);
    void Cmd_SampleOut_Click();

    // The sample data output: the sample file rearranged in the column order of the whole-record list (style 0) or
    // of the header, detail and footer lists (style 1), written to the output path + ".csv" and shown. True when
    // the run ended normally (also when nothing could be read or written), false after an error.
    bool Fnc_SampleOut_Csv1(const QString& StrPara_SourceCsvFile, const QString& StrPara_SampleCsvFile);
    bool Fnc_SampleOut_Csv2(const QString& StrPara_SourceCsvFile, const QString& StrPara_SampleCsvFile,
                            const QString& StrPara_HeaderMark, const QString& StrPara_MeisaiMark,
                            const QString& StrPara_FooterMark, bool BlnPara_Footer);

    // The check by slip number: the first row of the whole-record list is ticked while the check is off; while it
    // is on, the first row is unticked and the slip-number row ticked (CSV, layout style 0 only). Runs when the user
    // changes the check and after "標準に戻す", never on a list that shows the stored layout.
    void Fnc_SetDataCheckRow();
    void Fnc_CheckDenpyoNo();

    // Builds the four lists for data format LngPara_DataFileKind from the working copies of the shown kind.
    bool Fnc_CtrlDataSet(qint32 LngPara_DataFileKind);
    // A row key "a<item>-<column>" split into its item number and column number (-1 where a part is not numeric).
    static bool Fnc_GetKeyNo(const QString& StrPara_Key, qint16& IntPara_KeyNo, qint16& IntPara_DataLayoutSetNo);
    // Whether the working conditions of the kind and style hold one filed under the column number.
    static bool Fnc_IsJyoukenOk(qint32 LngPara_SelectDenpyouKind, qint32 LngPara_DataLayoutKind,
                                qint16 IntPara_DataLayoutSetNo);
    static slipmodel::DataLayOutItem Fnc_GetWorkLayOutItem(qint16 ItemNo, qint16 LayOutStyle);
    static bool Fnc_SetLayOutBuffToCommonBuff(qint16 IntPara_ItemIndex, qint16 IntPara_LayOut);
    static bool Fnc_SetCommonBuffToLayOutBuff(qint16 IntPara_ItemIndex, qint16 IntPara_LayOut);
    // Splits one CSV line into fieldArray() (fields 0..80); LngPara_GetCount 0 means no limit.
    bool Fnc_SetReadDataToDimString(const QString& strPara_Data, qint32 LngPara_GetCount);
    const QStringList& fieldArray() const { return fields_; }

    // The data format and layout style the options show.
    qint32 chosenDataFileKind() const { return fileKind_; }
    qint32 chosenLayOutStyle() const { return Opt1(0).value() ? 0 : 1; }
    // The print form type of the chosen Combo1 entry; -1 when none is chosen.
    qint32 chosenPrintDenpyou() const;

    // The item editor, shown modally over the editor for one item: SFrm_DataLayOutSub unless a test replaces it.
    using ItemEditor = std::function<void(platform::ui::Form& owner)>;
    static void setItemEditor(ItemEditor editor);
    static ItemEditor& currentItemEditor();
    // The cancellation-line settings, shown modally over the editor: SFrm_Cancellationline unless a test replaces it.
    static void setCancellationLineDialog(ItemEditor dialog);

protected:
    void design() override;

private:
    void applyDataFileKind(int Index);
    void applyLayOutStyle();
    void fillHeaderControls();
    void addRow(int list, const slipmodel::DataLayOutItem& item, qint16 itemNo, qint16 columnNo, int style);
    void setRowCells(int list, int row, const slipmodel::DataLayOutItem& item, qint16 columnNo, int style);
    void swapRows(int list, int a, int b);
    void takeListsOver(qint32 kind);
    void registerHeader();
    bool skipCountsInRange();
    qint16 slipNumberItem() const;
    // The record marks of layout style 1 (the header, detail and footer check items): every record carries its mark
    // in its first column, where the read tells the records apart, and the header record's items follow the mark
    // only while its item is in use. Their rows stay ticked whatever the data format or the check by slip number.
    bool isRecordMark(qint16 itemNo) const;
    bool isRecordMarkRow(const platform::ui::ListView& list, int row) const;

    qint32 fileKind_ = 0;
    bool loadedFlag_ = false;
    bool controlsFilled_ = false;
    // The blank-line texts as the boxes showed them at opening.
    std::array<QString, 2> shownBlankLineText_;
    QStringList fields_;
};

// A flag as register stores it: the stored value while its box shows what that value showed (so a stored 1 for on
// stays 1 where the editor itself writes -1), the editor's value `on` or 0 once the box shows otherwise.
template <class T>
T registeredFlag(T stored, bool ticked, std::type_identity_t<T> on) {
    if ((stored != 0) == ticked)
        return stored;
    return ticked ? on : T(0);
}

// Splits a CSV line of the sample as the data read splits it (common::walkCsvFields, `limit` its field count):
// always fields 0..80, those the line does not reach empty.
QStringList splitSampleLine(const QString& line, qint32 limit);

} // namespace layouteditor

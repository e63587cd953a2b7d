#pragma once

#include "common/fkey_table.h"
#include "platform/ui/ui.h"
#include "platform/vb/array.h"

namespace printcheck {

// "印刷設定確認": the user ticks the print items to try and runs the fit check of the current print form type
// against the printer of its print setting. The print settings and print position dialogs open it after they
// saved what they edit; it tries everything at the printer pattern being edited there (EditPrinterPattern):
// ticks, printer set-up, margins, item offsets, date style and own slip number position. Nothing is printed.
class SFrm_PrintCheck : public platform::ui::Form {
public:
    SFrm_PrintCheck();

    platform::ui::CommandButton OKButton{this, QStringLiteral("OKButton")};
    platform::ui::CommandButton CancelButton{this, QStringLiteral("CancelButton")};
    platform::ui::ListBox Lst_Item{this, QStringLiteral("Lst_Item")};
    platform::ui::Label Label1{this, QStringLiteral("Label1")};

    // Fills the list: row r is print item r, rows without a print item of their own read "項目指定なし".
    bool Fnc_DataSet();
    // Called when the window unloads; the ticks are not kept between openings.
    bool Fnc_SetPrnCheckBuff();

    // The window's copy of the print flags with the user's ticks, its print form type and its pattern.
    const platform::vb::Array3<qint16>& checkTable() const { return CheckOk_; }
    qint32 windowPrintDenpyou() const { return PrintDenpyou_; }
    qint16 checkPattern() const { return Pattern_; }

protected:
    void design() override;

private:
    void Form_Load();
    void Form_KeyDown(int& KeyCode, int& Shift);
    void Form_Unload(int& Cancel);
    void Lst_Item_ItemCheck(int Item);
    void OKButton_Click();
    void CancelButton_Click();

    common::FKeyRecord FKeyInfo_;
    qint32 PrintDenpyou_ = 0;
    qint32 DenpyouKind_ = 0;
    qint16 Pattern_ = 0;
    platform::vb::Array3<qint16> CheckOk_;
};

// The text of the rows that cannot be ticked.
inline const QString NoItemText = QStringLiteral("項目指定なし");

// The row text of an item's title (cut and trimmed) in block 0 (header 1), 1 (detail) or 2 (header 2): the items
// that the window does not let be tried read NoItemText.
QString rowText(const QString& title, int block, qint32 kind, qint32 printDenpyou);

// Lets "設定確認" of the print settings and print position dialogs open the window (the start-up calls it).
void installPrintCheckOpener();

} // namespace printcheck

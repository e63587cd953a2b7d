/*
 * Edits the file-name rule of the setting held in SetFileEditBuffer: a fixed value with its start
 * position, an optional date check (format, method and start position), and an extension.
 * Form_Load copies the buffer into the controls, Cmd_OK_Click copies them back and closes, and
 * Cancel closes without writing. Cmd_Test_Click instead builds a FileNameRule from the current
 * controls and searches RuleTestFolder with it. It shows any matches in SFrm_ReadFileList's show
 * mode, leaving the buffer and the read's files as they were. Both OK and the test first refuse a
 * position box that holds an unreadable input-method mark.
 */
#include "dataimport/sfrm_readfilerule.h"

#include "common/dialog_geometry.h"
#include "common/number_boxes.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/file_rules.h"
#include "dataimport/sfrm_readfilelist.h"
#include "platform/dialogs/message_box.h"
#include "platform/vb/conversion.h"
#include "platform/vb/strings.h"

#include <exception>
#include <initializer_list>

namespace dataimport {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;
namespace dlg = platform::dialogs;
namespace vb = platform::vb;

namespace {

constexpr double kClientWidth = 6600;
constexpr double kClientHeight = 4470;
using common::dialog::kMargin;
constexpr double kInner = kClientWidth - 2 * kMargin;
using common::dialog::kBoxHeight;
using common::dialog::kLabelHeight;
// The wide boxes and lists share one right edge.
constexpr double kWideBox = 4440;
// Wide enough for "キャンセル(&C)" in the dialog's larger font.
constexpr double kButtonWidth = 1560;
using common::dialog::kButtonHeight;

// A position box as a number: true with the value when the text is numeric (halves to even); a number beyond
// 32 bits raises error 6.
bool positionOf(const QString& text, qint32& value) {
    const QString t = vb::Trim(text);
    if (!vb::IsNumeric(t))
        return false;
    value = vb::CLng(t);
    return true;
}

// Every text box of the form gets the same colours and the shared box height here; only the left,
// top and width differ.
void placeBox(ui::TextBox& box, double left, double top, double width) {
    box.setBackColor(ui::ColorWindowBackground);
    box.setForeColor(ui::ColorWindowText);
    box.move(left, top, width, kBoxHeight);
}

} // namespace

SFrm_ReadFileRule::SFrm_ReadFileRule()
    : Form(u"SFrm_ReadFileRule"_s) {
    onLoad = [this] { Form_Load(); };
    Chk_Day.onClick = [this] { Chk_Day_Click(); };
    Cmd_OK.onClick = [this] { Cmd_OK_Click(); };
    Cmd_Cancel.onClick = [this] { Cmd_Cancel_Click(); };
    Cmd_Test.onClick = [this] { Cmd_Test_Click(); };
    // The position boxes take every key; an input method's full-width digits and marks go in as the keys they stand
    // for.
    for (ui::TextBox* box : {&Txt_Fix(1), &Txt_Day})
        common::takeNumberKeys(*box);
}

// A position box holding an input method's mark that no reading makes sense of: said, the focus back in it.
bool SFrm_ReadFileRule::positionRefused() {
    // Txt_Fix(1) is checked before Txt_Day, and the first refusal ends the check, so only one box
    // is reported at a time.
    for (ui::TextBox* box : {&Txt_Fix(1), &Txt_Day}) {
        if (common::refuseUnreadMark(*box))
            return true;
    }
    return false;
}

void SFrm_ReadFileRule::design() {
    setCaption(u"読込ファイルのファイル名設定"_s);
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    setFontName(u"ＭＳ ゴシック"_s);
    setFontSize(9.75);
    setClientSize(kClientWidth, kClientHeight);

    const double labelLeft = 240;
    const double boxLeft = 1800;
    Frm_Fix.setCaption(u"固定値"_s);
    Frm_Fix.move(kMargin, 60, kInner, 1080);
    Lbl_Fix(0).setCaption(u"値(&V):"_s);
    Lbl_Fix(0).move(labelLeft, 375, boxLeft - labelLeft, kLabelHeight);
    Txt_Fix(0).setMaxLength(30);
    placeBox(Txt_Fix(0), boxLeft, 330, kWideBox);
    Lbl_Fix(1).setCaption(u"開始位置(&S):"_s);
    Lbl_Fix(1).move(labelLeft, 735, boxLeft - labelLeft, kLabelHeight);
    // Four characters hold a position of up to 9999 in plain digits.
    Txt_Fix(1).setMaxLength(4);
    placeBox(Txt_Fix(1), boxLeft, 690, 720);

    Frm_Day.setCaption(u"日付確認"_s);
    Frm_Day.move(kMargin, 1260, kInner, 2010);
    Chk_Day.setCaption(u"ファイル名に日付情報が含まれている(&D)"_s);
    Chk_Day.move(labelLeft, 300, kInner - 2 * labelLeft, 300);
    const double dayLabelLeft = 480;
    Lbl_Day(0).setCaption(u"形式(&I):"_s);
    Lbl_Day(0).move(dayLabelLeft, 735, boxLeft - dayLabelLeft, kLabelHeight);
    Lbl_Day(1).setCaption(u"確認方法(&C):"_s);
    Lbl_Day(1).move(dayLabelLeft, 1125, boxLeft - dayLabelLeft, kLabelHeight);
    Lbl_Day(2).setCaption(u"開始位置(&T):"_s);
    Lbl_Day(2).move(dayLabelLeft, 1515, boxLeft - dayLabelLeft, kLabelHeight);
    for (int i = 0; i < 2; ++i) {
        Cmb_Day(i).setStyle(2);
        Cmb_Day(i).setBackColor(ui::ColorWindowBackground);
        Cmb_Day(i).setForeColor(ui::ColorWindowText);
        // The two drop-downs stand at tops 690 and 1080, 45 above their labels at 735 and 1125, as
        // every box here stands to its label.
        Cmb_Day(i).move(boxLeft, 690 + 390 * i, kWideBox, kBoxHeight);
    }
    Txt_Day.setMaxLength(4);
    placeBox(Txt_Day, boxLeft, 1470, 720);
    Lbl_Day(3).setCaption(u"文字目から確認します。"_s);
    Lbl_Day(3).move(boxLeft + 840, 1515, 3000, kLabelHeight);

    Lbl_ExeName.setCaption(u"拡張子(&E):"_s);
    Lbl_ExeName.move(labelLeft + kMargin, 3465, boxLeft - labelLeft, kLabelHeight);
    placeBox(Txt_ExeName, boxLeft + kMargin, 3420, kWideBox);

    const double buttonTop = kClientHeight - kMargin - kButtonHeight;
    Cmd_Test.setCaption(u"ファイル確認"_s);
    Cmd_Test.move(kMargin, buttonTop, kButtonWidth, kButtonHeight);
    Cmd_OK.setCaption(u"&OK"_s);
    Cmd_OK.setToolTipText(u"設定内容を登録し前の画面に戻ります。"_s);
    Cmd_OK.move(kClientWidth - 2 * (kMargin + kButtonWidth), buttonTop, kButtonWidth, kButtonHeight);
    Cmd_Cancel.setCaption(u"キャンセル(&C)"_s);
    Cmd_Cancel.setToolTipText(u"設定内容を登録せず前の画面に戻ります。"_s);
    Cmd_Cancel.setCancel(true);
    Cmd_Cancel.move(kClientWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    // Lbl_Dummy is the progress label the test hands to the file search; hidden and moved off the
    // form, its text is never seen.
    Lbl_Dummy.setVisible(false);
    Lbl_Dummy.move(-1000, 0, 600, kLabelHeight);
}

void SFrm_ReadFileRule::Form_Load() {
    const SetFileEntry& b = state().SetFileEditBuffer;
    try {
        Cmb_Day(0).clear();
        // The format list gets DayFormatCount entries and the method list two (0 and 1); a list
        // position is the number stored in the buffer.
        for (qint32 i = 0; i < DayFormatCount; ++i)
            Cmb_Day(0).addItem(Fnc_GetDayFormatText(i));
        Cmb_Day(1).clear();
        for (qint32 i = 0; i <= 1; ++i)
            Cmb_Day(1).addItem(Fnc_GetDayCheckText(i));
        Cmb_Day(0).setListIndex(0);
        Cmb_Day(1).setListIndex(0);
        // The fixed value is shown trimmed, while OK stores the box text as it stands.
        Txt_Fix(0).setText(vb::Trim(b.RuleFixValue));
        Txt_Fix(1).setText(QString::number(b.RuleFixStartPos));
        Chk_Day.setValue(b.RuleDateCheck ? 1 : 0);
        // A number no list offers (a list file edited by hand) shows no entry, and OK keeps the number.
        const bool formatShown = b.RuleDateFormat >= 0 && b.RuleDateFormat < Cmb_Day(0).listCount();
        Cmb_Day(0).setListIndex(formatShown ? b.RuleDateFormat : -1);
        const bool methodShown = b.RuleDateMethod >= 0 && b.RuleDateMethod < Cmb_Day(1).listCount();
        Cmb_Day(1).setListIndex(methodShown ? b.RuleDateMethod : -1);
        Txt_Day.setText(QString::number(b.RuleDateStartPos));
        Txt_ExeName.setText(b.FileExtension);
        // Called directly so that the day controls are enabled to match the loaded tick before the
        // form shows.
        Chk_Day_Click();
    } catch (const std::exception&) {
    }
}

void SFrm_ReadFileRule::Chk_Day_Click() {
    // Unticking only disables the day controls: their values stay, and OK still stores them.
    const bool on = Chk_Day.value() == 1;
    for (int i = 0; i < Lbl_Day.count(); ++i)
        Lbl_Day(i).setEnabled(on);
    Cmb_Day(0).setEnabled(on);
    Cmb_Day(1).setEnabled(on);
    Txt_Day.setEnabled(on);
}

void SFrm_ReadFileRule::Cmd_OK_Click() {
    if (positionRefused())
        return;
    SetFileEntry& b = state().SetFileEditBuffer;
    try {
        b.RuleFixValue = Txt_Fix(0).text();
        // A position that is not numeric leaves the buffer's number as it was, e.g. "abc" keeps
        // the previous start position.
        positionOf(Txt_Fix(1).text(), b.RuleFixStartPos);
        b.RuleDateCheck = Chk_Day.value() == 1;
        // A list showing no entry (-1) keeps the buffer's number.
        if (Cmb_Day(0).listIndex() >= 0)
            b.RuleDateFormat = Cmb_Day(0).listIndex();
        if (Cmb_Day(1).listIndex() >= 0)
            b.RuleDateMethod = Cmb_Day(1).listIndex();
        positionOf(Txt_Day.text(), b.RuleDateStartPos);
        b.FileExtension = vb::Trim(Txt_ExeName.text());
    } catch (const std::exception&) {
        return; // a position beyond 32 bits: the fields before it are stored, the dialog stays open
    }
    // Reached only when every field has been stored.
    unload();
}

void SFrm_ReadFileRule::Cmd_Cancel_Click() {
    unload();
}

void SFrm_ReadFileRule::Cmd_Test_Click() {
    if (positionRefused())
        return;
    State& s = state();
    try {
        FileNameRule rule;
        // The rule comes from the boxes as they stand, so unsaved edits are tested. Unlike OK, a
        // non-numeric position becomes 0 here, and a list with no entry passes -1.
        rule.Folder = s.RuleTestFolder;
        rule.FileExtension = vb::Trim(Txt_ExeName.text());
        rule.RuleFixValue = vb::Trim(Txt_Fix(0).text());
        if (!positionOf(Txt_Fix(1).text(), rule.RuleFixStartPos))
            rule.RuleFixStartPos = 0;
        rule.RuleDateCheck = Chk_Day.value() == 1;
        rule.RuleDateFormat = Cmb_Day(0).listIndex();
        rule.RuleDateMethod = Cmb_Day(1).listIndex();
        if (!positionOf(Txt_Day.text(), rule.RuleDateStartPos))
            rule.RuleDateStartPos = 0;
        rule.ProgressLabel = &Lbl_Dummy;

        QStringList found;
        qint32 count = 0;
        // Only the count returned beside found decides whether anything was found.
        Fnc_AutoSelectFileList(found, count, rule);
        if (count > 0) {
            // The test's own list: the files of a read stay as they are.
            s.RuleTestFileNames = found;
            // The mode and the list are set before the show because SFrm_ReadFileList reads both
            // in its Form_Load; mode 0 gives the list without buttons.
            s.ReadFileListMode = 0;
            ui::Application::form<SFrm_ReadFileList>().show(ui::Modal, this);
        } else {
            dlg::MsgBox(u"対象となるファイルは存在しません。"_s);
        }
    } catch (const std::exception&) {
    }
}

} // namespace dataimport

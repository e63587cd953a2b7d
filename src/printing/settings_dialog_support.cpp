/*
 * Holds what the print settings and print position dialogs share. settingsKeyOf maps a key against
 * the function-key table, and handleSettingsKey acts on the result; its Enter case walks the
 * form's tab chain through Fnc_MoveNextControl and Fnc_TrySetFocus. The design helpers give both
 * dialogs the same form style, buttons and choosers, and fillFormTypeAndPatternLists fills the
 * choosers from the slip model state. registerAndClose and saveBeforeCheck both ask
 * refuseUnreadSave first whether a listed source file failed its last read, so neither writes over
 * settings that were not read. selectForTyping and filterTypedKey give the number boxes a common
 * focus and key behaviour.
 */
#include "printing/settings_dialog_support.h"

#include "common/file_ops.h"
#include "common/number_boxes.h"
#include "common/read_faults.h"
#include "common/state.h"
#include "common/text/sjis_text.h"
#include "platform/dialogs/message_box.h"
#include "platform/fs/system_fault.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/keys.h"
#include "platform/ui/lists.h"
#include "printing/print_positions.h"
#include "slipmodel/print_info.h"
#include "slipmodel/raw_files.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slip_lists.h"
#include "slipmodel/slipmodel_state.h"

#include <exception>
#include <optional>

namespace printing {

namespace ui = platform::ui;
using namespace Qt::Literals::StringLiterals;
using platform::dialogs::MsgBox;

const QString SettingsGothic = u"ＭＳ ゴシック"_s;

void Fnc_SetFocusBackColor(ui::Control& CtrlPara_Control) {
    // The setting is stored as a number and cast to the colour type. common::state() is read on
    // each call, so a changed setting takes effect at the next focus change.
    CtrlPara_Control.setBackColor(static_cast<ui::ColorNumber>(common::state().Setting.BackColor));
}

void Fnc_SetLeaveBackColor(ui::Control& CtrlPara_Control) {
    CtrlPara_Control.setBackColor(static_cast<ui::ColorNumber>(common::state().Setting.LostFocusColor));
}

bool Fnc_TrySetFocus(ui::Control& CtrlPara_Control) {
    // An exception from the control counts as a refusal, so the Enter walk simply tries the next
    // control.
    try {
        if (!CtrlPara_Control.canTakeFocus())
            return false;
        CtrlPara_Control.setFocus();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Fnc_MoveNextControl(ui::Form& FrmPara_Form) {
    const std::vector<ui::Control*>& chain = FrmPara_Form.tabChain();
    const int n = static_cast<int>(chain.size());
    if (n == 0)
        return;
    ui::Control* active = FrmPara_Form.activeControl();
    // The index from tabIndexOf is used as a position in tabChain, so the two must agree.
    const int from = active ? FrmPara_Form.tabIndexOf(active) : -1;
    for (int step = 1; step <= n; ++step) {
        // Example with n = 5: with no active control, from is -1 and step 1 gives k = 0; with the
        // last control active, from is 4 and step 1 also gives k = 0. Adding n before the second
        // modulo keeps k non-negative when from is -1. At most n tries are made and the active
        // control comes last, so a chain where nothing takes the focus ends without looping.
        const int k = ((from + step) % n + n) % n;
        if (Fnc_TrySetFocus(*chain[static_cast<size_t>(k)]))
            return;
    }
}

SettingsKey settingsKeyOf(const common::FKeyRecord& FKeyPara_Record, int intPara_KeyCode) {
    const auto slotIs = [&](int slot) { return FKeyPara_Record.FKeyCode[slot] == intPara_KeyCode; };
    // Slots are tested in order, so a code found in slots 0 to 2 does nothing even if slot 4 or 9
    // holds it too. Slots 3 and 8 are not tested and fall through to the Enter test.
    if (slotIs(0) || slotIs(1) || slotIs(2))
        return SettingsKey::None;
    if (slotIs(4))
        return SettingsKey::Register;
    if (slotIs(5) || slotIs(6) || slotIs(7))
        return SettingsKey::None;
    if (slotIs(9))
        return SettingsKey::Cancel;
    // Enter moves on only when none of the tested slots holds its code.
    if (intPara_KeyCode == ui::KeyReturn)
        return SettingsKey::MoveNext;
    return SettingsKey::None;
}

void handleSettingsKey(ui::Form& FrmPara_Form, const common::FKeyRecord& FKeyPara_Record, int& KeyCode,
                       const std::function<void()>& registerSettings, const std::function<void()>& cancel) {
    // An exception from a callback ends the handling silently, and the caller gets no signal.
    try {
        switch (settingsKeyOf(FKeyPara_Record, KeyCode)) {
        case SettingsKey::Register:
            // KeyCode is zeroed before the action runs, so the key counts as taken even if the
            // action throws.
            KeyCode = 0;
            registerSettings();
            break;
        case SettingsKey::Cancel:
            KeyCode = 0;
            cancel();
            break;
        case SettingsKey::MoveNext:
            KeyCode = 0;
            Fnc_MoveNextControl(FrmPara_Form);
            break;
        case SettingsKey::None:
            break;
        }
    } catch (const std::exception&) {
    }
}

ui::Font dialogFont(const QString& name, float size) {
    ui::Font f;
    f.name = name;
    f.size = size;
    return f;
}

void designSettingsForm(ui::Form& FrmPara_Form, const QString& caption, double width, double height) {
    FrmPara_Form.setCaption(caption);
    FrmPara_Form.setBorderStyle(ui::BorderFixedDialog);
    FrmPara_Form.setStartUpPosition(ui::StartCenterOwner);
    FrmPara_Form.setMinButton(false);
    FrmPara_Form.setMaxButton(false);
    FrmPara_Form.setKeyPreview(true);
    FrmPara_Form.setFont(dialogFont(SettingsGothic, 9.75f));
    FrmPara_Form.setClientSize(width, height);
}

void designSettingsButtons(ui::CommandButton& Cmd_OK, ui::CommandButton& Cmd_Check, ui::CommandButton& Cmd_Cancel) {
    Cmd_Check.setCaption(u"設定確認"_s);
    Cmd_Check.setFont(dialogFont(u"ＭＳ Ｐゴシック"_s, 9));
    Cmd_OK.setCaption(u"登録"_s);
    Cmd_OK.setToolTipText(u"設定内容を登録し前の画面に戻ります。"_s);
    Cmd_Cancel.setCaption(u"キャンセル"_s);
    Cmd_Cancel.setToolTipText(u"設定内容を登録せず前の画面に戻ります。"_s);
    Cmd_Cancel.setCancel(true);
}

void designFormTypeAndPatternChoosers(ui::Label& Lbl_Name, ui::ComboBox& Cmb_Denpyou, ui::Label& Lbl_Pattern,
                                      ui::ComboBox& Cmb_Pattern) {
    Lbl_Name.setCaption(u"伝票種類(&A):"_s);
    // Only the type caption gets a position here; each dialog places the combos and the pattern
    // label itself.
    Lbl_Name.move(60, 90, 1260, 195);
    Cmb_Denpyou.setStyle(2);
    Lbl_Pattern.setCaption(u"設定パターン名(&N)："_s);
    Cmb_Pattern.setStyle(2);
}

void setTabOrder(std::initializer_list<ui::Control*> controls) {
    // Indexes start at 0 and rise by one for each listed control. Controls that are not listed
    // keep the tab index they had.
    int k = 0;
    for (ui::Control* control : controls)
        control->setTabIndex(k++);
}

void fillFormTypeAndPatternLists(ui::ComboBox& Cmb_Denpyou, ui::ComboBox& Cmb_Pattern, qint32 lngPara_PrintDenpyou) {
    slipmodel::Fnc_SetPrintDenpyouCombo(Cmb_Denpyou, false);
    for (int i = 0; i < Cmb_Denpyou.listCount(); ++i) {
        // The slip type is matched against item data, not against list position.
        if (Cmb_Denpyou.itemData(i) == lngPara_PrintDenpyou) {
            Cmb_Denpyou.setListIndex(i);
            break;
        }
    }
    // Patterns 0 to PrinterPatternLast inclusive are added in order, so a list index equals the
    // pattern number; Cmb_Pattern_Click relies on this when it stores the index.
    for (int p = 0; p <= slipmodel::PrinterPatternLast; ++p)
        Cmb_Pattern.addItem(slipmodel::Fnc_GetPatternName(p));
    Cmb_Pattern.setListIndex(slipmodel::state().NowPrinterPattern);
}

namespace {

std::optional<platform::io::ReadFault> firstUnread(const QStringList& readFiles) {
    // An empty list skips the data-set check entirely. Callers that pass no files, as the default
    // arguments do, are therefore never refused.
    return readFiles.isEmpty() ? std::nullopt : common::dataSetReadFaultAmong(readFiles);
}

} // namespace

bool sayUnreadSettings(const QStringList& readFiles) {
    const std::optional<platform::io::ReadFault> fault = firstUnread(readFiles);
    if (!fault)
        return false;
    // At opening this is only a warning, so the dialog stays usable. The save path repeats the
    // check with a critical icon.
    MsgBox(common::readFaultText(*fault, u"ファイル"_s, u"この画面の設定は登録できません。"_s),
           platform::dialogs::vbOKOnly | platform::dialogs::vbExclamation);
    return true;
}

bool refuseUnreadSave(const QStringList& readFiles) {
    const std::optional<platform::io::ReadFault> fault = firstUnread(readFiles);
    if (!fault)
        return false;
    MsgBox(common::readFaultText(*fault, u"ファイル"_s, u"読み込めなかった設定は登録できません。"_s),
           platform::dialogs::vbOKOnly | platform::dialogs::vbCritical);
    return true;
}

QStringList printInfoReadFiles() {
    const common::State& st = common::state();
    // Both paths come from common state at the time of the call, so they follow a change of data
    // folder.
    return {slipmodel::denpyouPrintInfoPath(st.DataFolderPath), st.KanriFilePath};
}

QStringList printStateReadFiles() {
    QStringList files;
    const QString folder = slipmodel::rawFileFolder(common::state().DataFolderPath);
    // The six files are numbered 0 to 5, each named by printStateFileName inside the raw file
    // folder.
    for (int t = 0; t < 6; ++t)
        files << folder + printStateFileName(t);
    return files;
}

void registerAndClose(ui::Form& FrmPara_Form, const std::function<bool()>& save, const QString& file,
                      const QStringList& readFiles) {
    try {
        if (refuseUnreadSave(readFiles))
            return;
        // Clearing first means lastSystemFaultOr reports only a fault raised by this save. When
        // none was recorded, the message names `file`.
        platform::fs::clearSystemFault();
        if (!save()) {
            MsgBox(common::saveFailedText(platform::fs::lastSystemFaultOr(file).path),
                   platform::dialogs::vbOKOnly | platform::dialogs::vbCritical);
            return;
        }
        // The form unloads only after a successful save, so after any failure the user's edits
        // stay on screen.
        FrmPara_Form.unload();
    } catch (const std::exception&) {
    }
}

bool saveBeforeCheck(bool changed, const std::function<bool()>& save, const QStringList& readFiles) {
    using namespace platform::dialogs;
    // An unread file forces the prompt even when nothing changed. If the user answers yes,
    // refuseUnreadSave then stops the save and says why.
    if (!changed && !firstUnread(readFiles))
        return true;
    if (MsgBox(u"設定の確認を行う前に、設定データを登録します。\nよろしいですか？"_s, vbYesNo) != vbYes)
        return false;
    if (refuseUnreadSave(readFiles))
        return false;
    if (!save()) {
        // Unlike registerAndClose, this message names no file.
        MsgBox(u"データ登録ができません。"_s);
        return false;
    }
    return true;
}

void selectForTyping(ui::TextBox& box) {
    box.setSelStart(0);
    // The selection length is the text's length in characters, so the whole text is selected and
    // the first typed key replaces it.
    box.setSelLength(box.text().size());
    Fnc_SetFocusBackColor(box);
}

void filterTypedKey(const ui::TextBox& box, int& KeyAscii, QStringView others) {
    // Full-width digits and signs (an input method's, in hiragana) are the half-width ones, and its marks of the
    // minus and the point are read where they make sense; one that makes no sense goes in, for leaving to refuse.
    const bool refusedMark = common::readNumberBoxKey(box, KeyAscii, common::numberRuleTaking(others));
    // Backspace and Ctrl+Z (the undo) add nothing to the box.
    const bool addsNothing = KeyAscii == ui::KeyBack || KeyAscii == ui::KeyAsciiUndo;
    // A character from `others` counts only within 1 to 127. With others set to "." a point
    // passes; with an empty view only digits do.
    const bool accepted = refusedMark || (KeyAscii >= '0' && KeyAscii <= '9') ||
                          (KeyAscii > 0 && KeyAscii < 128 && others.contains(QChar(char16_t(KeyAscii))));
    if (!accepted && !addsNothing) {
        KeyAscii = 0;
        return;
    }
    qint32 length = 0;
    // The length is counted in ANSI bytes, so a full-width character counts as two. Example: with
    // maxLength 5, a text already 4 bytes long, such as "99.9", takes no new key unless a
    // selection is being replaced.
    common::Fnc_AnsiLenB(box.text(), length);
    if (!addsNothing && length >= box.maxLength() - 1 && box.selLength() == 0)
        KeyAscii = 0;
}

} // namespace printing

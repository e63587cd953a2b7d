#pragma once

#include "common/fkey_table.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <initializer_list>

namespace platform::ui {
class ComboBox;
class CommandButton;
class Control;
class Form;
class Label;
class TextBox;
struct Font;
} // namespace platform::ui

// What the print settings and print position dialogs share: the focus colours of the display settings, the
// Enter move along the tab order and the meaning of the function keys of the management file's table.
namespace printing {

// The background of the entry control with the focus ("BackColor") and of one without it ("LostFocusColor").
void Fnc_SetFocusBackColor(platform::ui::Control& CtrlPara_Control);
void Fnc_SetLeaveBackColor(platform::ui::Control& CtrlPara_Control);

// Gives the control the focus; false when it cannot take it (hidden, disabled, no focus at all).
bool Fnc_TrySetFocus(platform::ui::Control& CtrlPara_Control);
// Enter: the focus goes to the next control in tab order that takes it, after the last back to the first.
void Fnc_MoveNextControl(platform::ui::Form& FrmPara_Form);

// What a key does in the two settings dialogs, tested in this order: the keys of slots 0 to 2 nothing, the key
// of slot 4 registers, the keys of slots 5 to 7 nothing, the key of slot 9 cancels, Enter moves on.
enum class SettingsKey { None, Register, Cancel, MoveNext };
SettingsKey settingsKeyOf(const common::FKeyRecord& FKeyPara_Record, int intPara_KeyCode);
// A key pressed in either dialog: what settingsKeyOf gives it done, the key taken when it does something.
void handleSettingsKey(platform::ui::Form& FrmPara_Form, const common::FKeyRecord& FKeyPara_Record, int& KeyCode,
                       const std::function<void()>& registerSettings, const std::function<void()>& cancel);

// ---- the look of both dialogs ----

// The gothic face the dialogs are drawn in.
extern const QString SettingsGothic;
platform::ui::Font dialogFont(const QString& name, float size);
// A fixed dialog with this caption, centred on its owner, without minimize and maximize buttons, seeing the keys
// before its controls, in the gothic face at 9.75 points, with this client area.
void designSettingsForm(platform::ui::Form& FrmPara_Form, const QString& caption, double width, double height);
// Captions, tips and fonts of "登録", "設定確認" and "キャンセル" (where they stand is each dialog's own).
void designSettingsButtons(platform::ui::CommandButton& Cmd_OK, platform::ui::CommandButton& Cmd_Check,
                           platform::ui::CommandButton& Cmd_Cancel);
// Captions and styles of the print form type and pattern choosers; the type's caption stands at the top left.
void designFormTypeAndPatternChoosers(platform::ui::Label& Lbl_Name, platform::ui::ComboBox& Cmb_Denpyou,
                                      platform::ui::Label& Lbl_Pattern, platform::ui::ComboBox& Cmb_Pattern);
// The tab order: the controls in the order listed.
void setTabOrder(std::initializer_list<platform::ui::Control*> controls);

// ---- opening and the buttons ----

// Fills the print form type list and chooses the type of the current slip in it (no change when the list
// lacks it), then fills the printer pattern list and chooses the current pattern.
void fillFormTypeAndPatternLists(platform::ui::ComboBox& Cmb_Denpyou, platform::ui::ComboBox& Cmb_Pattern,
                                 qint32 lngPara_PrintDenpyou);
// The settings a dialog shows come from files of the data set (`readFiles`); when the last read of one failed, the
// dialog shows what it has, but its save would write that over the file. At the opening this says so (the file and
// why it could not be read, and that nothing can be registered); true when one could not be read.
bool sayUnreadSettings(const QStringList& readFiles);
// "登録": saves and closes the dialog. A failed save is said as every failed save is, naming the file the fault was
// about (one of a set), else `file`, and the cause; the dialog stays open. Nothing is saved while one of `readFiles`
// could not be read: that read is said instead, and the dialog stays open.
void registerAndClose(platform::ui::Form& FrmPara_Form, const std::function<bool()>& save, const QString& file,
                      const QStringList& readFiles = {});
// "設定確認" saves first: true when the user agrees and the save succeeds (a failed save is reported; a save refused
// as above says the read). Settings that were read and are shown unchanged are checked as they stand, without asking.
bool saveBeforeCheck(bool changed, const std::function<bool()>& save, const QStringList& readFiles = {});
// The refusal of a save over settings that could not be read, said; true when the save must not happen.
bool refuseUnreadSave(const QStringList& readFiles);
// The files that the print settings come from: the print settings file of the data folder and the management file
// (whose format mark says how to read it).
QStringList printInfoReadFiles();
// The six print position files of the data folder.
QStringList printStateReadFiles();

// ---- the number boxes ----

// A box taking the focus: its whole text selected, the focus colour.
void selectForTyping(platform::ui::TextBox& box);
// The key filter of the number boxes: digits, the characters of `others`, Backspace and Ctrl+Z; a box one byte short of
// its length takes no more unless a selection is replaced. An input method's marks are read by the number rule of a
// box taking `others` (common::numberRuleTaking); a mark that no reading makes sense of goes in, for the box's leaving
// to refuse (common::refuseTypedMark).
void filterTypedKey(const platform::ui::TextBox& box, int& KeyAscii, QStringView others);

} // namespace printing

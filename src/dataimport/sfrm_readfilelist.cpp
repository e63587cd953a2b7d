/*
 * Shows either the files of a read or the files a file-name rule test found, as bare names under
 * one folder heading. ReadFileListMode in the shared state picks the layout when the form loads,
 * so the caller must set the mode and the name list before showing it. Both lists stand in the
 * same place, and the window's height shows or cuts off the button row below them. In pick mode,
 * OK joins the ticked names back onto the heading's folder, writes them into ReadFileNames, and
 * sets ReadFileListOk for the caller.
 */
#include "dataimport/sfrm_readfilelist.h"

#include "common/dialog_geometry.h"
#include "dataimport/dataimport_state.h"
#include "dataimport/file_rules.h"
#include "platform/vb/strings.h"

#include <exception>

namespace dataimport {

using namespace Qt::Literals::StringLiterals;
namespace ui = platform::ui;

namespace {
constexpr double kClientWidth = 6480;
using common::dialog::kButtonHeight;
using common::dialog::kButtonWidth;
using common::dialog::kLabelHeight;
using common::dialog::kMargin;
} // namespace

SFrm_ReadFileList::SFrm_ReadFileList()
    : Form(u"SFrm_ReadFileList"_s) {
    onLoad = [this] { Form_Load(); };
    onKeyDown = [this](int& keyCode, int& shift) { Form_KeyDown(keyCode, shift); };
    Cmd_Ret.on(&ui::Control::onClick, [this](int index) { Cmd_Ret_Click(index); });
}

void SFrm_ReadFileList::design() {
    setCaption(u"読込ファイル"_s);
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    setFontName(u"ＭＳ ゴシック"_s);
    setFontSize(9);
    // Show mode has no button to answer Esc: the form takes the key itself.
    setKeyPreview(true);
    // The width is set as an outer size, so the frame is added to keep the client area
    // kClientWidth wide.
    setWidth(kClientWidth + frameWidth());
    setHeight(PickModeHeight);

    const double inner = kClientWidth - 2 * kMargin;
    Lbl_ReadFile(0).setCaption(u"フォルダ名"_s);
    Lbl_ReadFile(0).move(kMargin, kMargin, inner, kLabelHeight);
    // The folder stands in a sunken box, so that a long path reads as one value.
    Lbl_ReadFile(1).setBorderStyle(1);
    // A folder name may hold "&": it is shown as it is spelled, never as an access key.
    Lbl_ReadFile(1).setUseMnemonic(false);
    Lbl_ReadFile(1).setBackColor(ui::ColorWindowBackground);
    Lbl_ReadFile(1).setForeColor(ui::ColorWindowText);
    Lbl_ReadFile(1).move(kMargin, 420, inner, 300);
    Lbl_ReadFile(2).setCaption(u"ファイル名"_s);
    Lbl_ReadFile(2).move(kMargin, 870, inner, kLabelHeight);
    const double listTop = 1155;
    // The lists end one margin above the bottom of the show-mode client area, and the buttons sit
    // below that. The pick-mode height is 510 larger (4770 against 4260) so that the button row
    // shows.
    const double listBottom = ShowModeHeight - frameHeight() - kMargin;
    for (ui::ListBox* list : {&List1(0), &List1(1)}) {
        list->setSorted(true);
        list->setBackColor(ui::ColorWindowBackground);
        list->setForeColor(ui::ColorWindowText);
        list->move(kMargin, listTop, inner, listBottom - listTop);
    }
    List1(1).setStyle(1);
    const double buttonTop = listBottom + kMargin;
    Cmd_Ret(0).setCaption(u"&OK"_s);
    Cmd_Ret(0).move(kClientWidth - kMargin - 2 * kButtonWidth - kMargin, buttonTop, kButtonWidth, kButtonHeight);
    Cmd_Ret(1).setCaption(u"キャンセル(&C)"_s);
    Cmd_Ret(1).setCancel(true);
    Cmd_Ret(1).move(kClientWidth - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);

    // Tab order: the headings, the pick list, the show list, the buttons.
    int tab = 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Lbl_ReadFile(0), &Lbl_ReadFile(1), &Lbl_ReadFile(2),
                                                              &List1(1), &List1(0), &Cmd_Ret(0), &Cmd_Ret(1)})
        c->setTabIndex(tab++);
}

void SFrm_ReadFileList::Form_Load() {
    State& s = state();
    try {
        s.ReadFileListOk = false;
        // Any mode other than 1 is treated as show mode.
        const bool pick = s.ReadFileListMode == 1;
        setHeight(pick ? PickModeHeight : ShowModeHeight);
        for (ui::CommandButton* b : {&Cmd_Ret(0), &Cmd_Ret(1)}) {
            b->setEnabled(pick);
            b->setVisible(pick);
        }
        ui::ListBox& hidden = pick ? List1(0) : List1(1);
        ui::ListBox& shown = pick ? List1(1) : List1(0);
        hidden.setVisible(false);
        hidden.setEnabled(false);
        shown.setVisible(true);
        shown.setEnabled(true);

        shown.clear();
        QString folder;
        const QStringList& names = pick ? s.ReadFileNames : s.RuleTestFileNames;
        for (const QString& path : names) {
            // A blank entry ends the list, and the names after it are not shown.
            if (platform::vb::Trim(path).isEmpty())
                break;
            QString name;
            // Each path overwrites folder, so the heading shows the folder of the last listed
            // file, and OK puts every ticked name under that one folder.
            Fnc_SplitPath(path, folder, name);
            shown.addItem(name);
            if (pick)
                shown.setSelected(shown.newIndex(), true);
        }
        Lbl_ReadFile(1).setCaption(folder);
    } catch (const std::exception&) {
    }
}

// Esc closes the shown list as its close box does; in pick mode the cancel button answers it before the form sees it.
void SFrm_ReadFileList::Form_KeyDown(int& KeyCode, int& /*Shift*/) {
    if (KeyCode != ui::KeyEscape || state().ReadFileListMode == 1)
        return;
    // Clearing KeyCode stops the Esc from reaching the focused control after the form has closed.
    KeyCode = 0;
    unload();
}

void SFrm_ReadFileList::Cmd_Ret_Click(int Index) {
    State& s = state();
    try {
        // The list is emptied whichever button was pressed. Cancel leaves it empty with
        // ReadFileListOk still false from Form_Load, and OK with nothing ticked gives an empty
        // list with ReadFileListOk true.
        s.ReadFileNames.clear();
        if (Index == 0) {
            s.ReadFileListOk = true;
            const QString folder = Lbl_ReadFile(1).caption();
            ui::ListBox& list = List1(1);
            // The list is sorted, so the paths come back in name order rather than in their former
            // order; e.g. the folder "/data" and a ticked "b.csv" give "/data/b.csv".
            for (int i = 0; i < list.listCount(); ++i) {
                if (list.selected(i))
                    s.ReadFileNames << folder + u'/' + list.list(i);
            }
        }
    } catch (const std::exception&) {
    }
    // Reached after a caught exception too, so the form closes either way.
    unload();
}

} // namespace dataimport

/*
 * Lists eight print forms, one per row, and passes the chosen row back through the fieldengine
 * state. Form_Load clears HelpResultOk, sets the fonts, fills the rows and preselects HelpResultNo
 * when it lies in 0..7, otherwise row 0. OK, a double-click or Enter store true and the selected
 * row before the form unloads. Cancel unloads with HelpResultOk still false. HelpResultNo holds
 * the row, so row 7 comes back as 7 even though its name is that of form 15.
 */
#include "slipwindow/fieldengine/sfrm_denpyokindhelp.h"

#include "common/state.h"
#include "platform/vb/strings.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/fieldengine_state.h"

#include <exception>

namespace fieldengine {

namespace ui = platform::ui;

namespace {

constexpr int kRows = 8;
// Entry font choice 0..5 in points.
constexpr double kFontPoints[6] = {9, 10.5, 11, 12, 13, 14};

// Row 7 stands for the department-store form that has no digit of its own among 0..6.
int printDenpyouOfRow(int row) {
    return row == 7 ? 15 : row;
}

} // namespace

SFrm_DenpyoKindHelp::SFrm_DenpyoKindHelp()
    : Form(QStringLiteral("SFrm_DenpyoKindHelp")) {
    onLoad = [this] { Form_Load(); };
    Command1.on(&ui::CommandButton::onClick, [this](int index) { Command1_Click(index); });
    Lst1.onDblClick = [this] { Lst1_DblClick(); };
    Lst1.onKeyPress = [this](int& keyAscii) { Lst1_KeyPress(keyAscii); };
}

void SFrm_DenpyoKindHelp::design() {
    setCaption(QStringLiteral("伝票種類"));
    setBorderStyle(ui::BorderFixedDialog);
    setStartUpPosition(ui::StartCenterOwner);
    setMinButton(false);
    setMaxButton(false);
    ui::Font font;
    font.name = QStringLiteral("ＭＳ ゴシック");
    font.size = 9.75f;
    setFont(font);
    setClientSize(8040, 2370);
    Lst1.move(0, 0, 7995, 1815);
    const QString tip = QStringLiteral("伝票一覧画面を開きます。");
    Command1(0).move(5160, 1890, 1335, 405);
    Command1(0).setCaption(QStringLiteral("OK"));
    Command1(0).setToolTipText(tip);
    Command1(1).move(6600, 1890, 1335, 405);
    Command1(1).setCaption(QStringLiteral("キャンセル"));
    Command1(1).setToolTipText(tip);
    Command1(1).setCancel(true);
}

QString SFrm_DenpyoKindHelp::rowText(int row) {
    const int type = printDenpyouOfRow(row);
    const auto& names = slipmodel::state().PrintDenpyouName;
    // Takes the names held in the slip model state when that array is allocated, else the
    // catalogue's own name for the form.
    const QString name = names.isAllocated() ? names[type] : slipmodel::printDenpyouNameOf(type);
    // Row 3 gives "  3", cut to its right two characters " 3", followed by a blank and the name.
    return platform::vb::Right(QStringLiteral("  ") + QString::number(row), 2) + QStringLiteral(" ") + name;
}

void SFrm_DenpyoKindHelp::Form_Load() {
    try {
        State& s = state();
        s.HelpResultOk = false;
        Fnc_SetCtrl();
        Lst1.clear();
        for (int row = 0; row < kRows; ++row)
            Lst1.addItem(rowText(row));
        Lst1.setListIndex(s.HelpResultNo >= 0 && s.HelpResultNo < kRows ? s.HelpResultNo : 0);
    } catch (const std::exception&) {
    }
}

bool SFrm_DenpyoKindHelp::Fnc_SetCtrl() {
    try {
        const qint32 choice = common::state().Setting.TextPoint;
        // A choice outside 0..5 keeps the fonts set in design() and still reports success.
        if (choice < 0 || choice > 5)
            return true;
        // Choice 1, for instance, gives 10.5 points to both buttons and the list.
        const double points = kFontPoints[choice];
        Command1(0).setFontSize(points);
        Command1(1).setFontSize(points);
        Lst1.setFontSize(points);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SFrm_DenpyoKindHelp::Command1_Click(int Index) {
    try {
        if (Index == 0) {
            State& s = state();
            s.HelpResultOk = true;
            s.HelpResultNo = Lst1.listIndex();
        }
    } catch (const std::exception&) {
    }
    // Reached for either button and after a caught fault, so the form closes in each of these
    // cases.
    unload();
}

void SFrm_DenpyoKindHelp::Lst1_DblClick() {
    Command1_Click(0);
}

void SFrm_DenpyoKindHelp::Lst1_KeyPress(int& KeyAscii) {
    // 13 is the carriage return of the Enter key; it confirms the selected row as OK does.
    if (KeyAscii == 13)
        Command1_Click(0);
}

} // namespace fieldengine

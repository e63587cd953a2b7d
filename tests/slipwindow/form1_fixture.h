#pragma once

// A slip window prepared as the start-up prepares it, in a temporary program folder.

#include "common/common_setting.h"
#include "common/state.h"
#include "layoutfiles/layout_window.h"
#include "platform/dialogs/message_box.h"
#include "slipmodel/default_items.h"
#include "slipmodel/item_files.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/form1.h"
#include "slipwindow/form1_layout_window.h"
#include "slipwindow/slipwindow_state.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <initializer_list>

namespace form1test {

// Fresh program-wide state with the given slip kinds enabled and their standard item definitions.
inline void resetProgram(std::initializer_list<int> kinds) {
    slipwindow::resetForm1();
    slipwindow::resetState();
    common::resetState();
    slipmodel::resetState();
    platform::dialogs::clearShownMessages();
    slipmodel::state().EditionKinds.fill(false);
    for (int k : kinds)
        slipmodel::state().EditionKinds[static_cast<std::size_t>(k)] = true;
    slipmodel::Fnc_InitDenpyouKind();
    slipmodel::Fnc_SetStdItemInfo();
}

// The item definitions as the start-up loads them: written to a data folder and read back, which builds the
// box ranges of the enabled kinds.
inline void loadDefinitions(const QString& folder) {
    QVERIFY(slipmodel::Fnc_WriteLayOutInfo(folder));
    QVERIFY(slipmodel::Fnc_ReadLayOutInfo(folder));
}

// The window's part of the start-up: the control tables, the tab order, the colours and settings, the geometry
// capture, the display settings, the slip-kind list and the frame stacking. The frames of `shown` are made
// visible as the slip-kind switch shows them.
inline slipwindow::Form1& startWindow(int shown = 6) {
    slipwindow::Form1& form = slipwindow::form1();
    // The data layout files reach the window through its layout hook, which the program registers at its start.
    layoutfiles::setMainLayOutWindow(&slipwindow::form1LayOutWindow());
    form.load();
    form.Fnc_SetCtrlObject(true);
    form.Fnc_SetTabIndex();
    common::Fnc_SetDefaultColor();
    common::Fnc_ReadCommonSetting();
    form.Fnc_GetDenpyouCtrlAllInfo(form);
    const qint32 textPoint = common::state().Setting.TextPoint;
    form.MENU_DISP_SUB4_1_Click(common::state().Setting.DispSize);
    form.MENU_DISP_SUB0.setChecked(common::state().Setting.FlatAppearance);
    form.Fnc_SetTexAppearance(common::state().Setting.FlatAppearance);
    common::state().Setting.TextPoint = textPoint;
    form.MENU_DISP_SUB1_2_Click(textPoint);
    for (int k = 0; k <= 8; ++k) {
        if (slipmodel::isDenpyouKindEnabled(k)) {
            form.Cmb_DenpyouKind.addItem(slipmodel::denpyouKindNameOf(k));
            form.Cmb_DenpyouKind.setItemData(form.Cmb_DenpyouKind.newIndex(), k);
        }
    }
    form.DispDenpyouKind = shown;
    slipmodel::state().NowDenpyouKind = shown;
    if (shown >= 0 && shown <= 8) {
        const int hk = slipwindow::Form1::headerKindOf(shown);
        for (platform::ui::Frame* f :
             {&form.Frm_Head1(hk), &form.Frm_MeisaiTitle(shown), &form.Frm_MeisaiData(shown), &form.Frm_Head2(hk)}) {
            f->setEnabled(true);
            f->setVisible(true);
        }
    }
    form.CtrlHeightDoneFlag = false;
    form.Fnc_SetCtrlHeight();
    form.Fnc_SetReadFileLabel();
    form.Fnc_GetSourceSize();
    return form;
}

// The input states and alignment of every enabled kind, each prepared while it is the shown kind (the item
// definitions must have been loaded).
inline void prepareInputStates(slipwindow::Form1& form) {
    const qint32 shown = form.DispDenpyouKind;
    for (int k = 0; k <= 8; ++k) {
        if (!slipmodel::isDenpyouKindEnabled(k))
            continue;
        form.DispDenpyouKind = k;
        QVERIFY(form.Fnc_SetInputOkAndAlignment(k));
    }
    form.DispDenpyouKind = shown;
}

} // namespace form1test

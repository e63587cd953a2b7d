// The slip-kind selector of the window and its switch (the import selects a kind through it too), the refusal of
// a selection the user makes while a loop runs, and the two function-key methods of the window.
#include "common/common_setting.h"
#include "common/state.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"
#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/fieldengine/fieldengine_state.h"
#include "slipwindow/form1.h"
#include "slipwindow/slipwindow_state.h"

#include <exception>

namespace slipwindow {

using namespace Qt::Literals::StringLiterals;
namespace vb = platform::vb;

namespace {

bool programSelects() {
    return slipmodel::state().NoEventFlag;
}

} // namespace

// While a read or print loop runs, a selection the user makes is put back at once: nothing may change the slip
// kind, the read setting or the printer pattern under the running loop.
bool Form1::refuseUserSelection(ui::ComboBox& combo, int index) {
    if (restoringSelection_ || !loopRunning() || programSelects())
        return restoringSelection_;
    restoringSelection_ = true;
    try {
        combo.setListIndex(index);
    } catch (const std::exception&) {
    }
    restoringSelection_ = false;
    return true;
}

void Form1::Cmb_DenpyouKind_Click() {
    int shown = -1;
    for (int i = 0; i < Cmb_DenpyouKind.listCount(); ++i) {
        if (Cmb_DenpyouKind.itemData(i) == DispDenpyouKind) {
            shown = i;
            break;
        }
    }
    if (refuseUserSelection(Cmb_DenpyouKind, shown))
        return;
    // A kind the user picks starts the slip anew (the kind shown: its boxes as a new slip has them); a slip of the
    // user's goes only when they say so, and the kind shown stays chosen.
    if (!programSelects() && !mayReplaceSlip(NewSlipQuestion)) {
        restoringSelection_ = true;
        try {
            if (shown >= 0)
                Cmb_DenpyouKind.setListIndex(shown);
        } catch (const std::exception&) {
        }
        restoringSelection_ = false;
        return;
    }
    try {
        State& st = state();
        slipmodel::SlipModelState& model = slipmodel::state();
        if (!programSelects() && Cmb_SetFile.listCount() > 0 && Cmb_SetFile.listIndex() != 0)
            Cmb_SetFile.setListIndex(0);
        const int selected = Cmb_DenpyouKind.listIndex();
        if (selected < 0)
            vb::raise(vb::ErrInvalidCall);
        const qint32 k = Cmb_DenpyouKind.itemData(selected);
        if (k != model.NowDenpyouKind) {
            model.NowDenpyouKind = k;
            Fnc_InputNew();
            model.NowDenpyouKind = k;
        }
        if (k < 0 || k > 8)
            vb::raise(vb::ErrSubscript);
        if (Head1LabelLastIndex[k] == 0) {
            Head1LabelLastIndex[k] = qint16(objectOf(head1Labels(k)).ubound());
            MeisaiTitleLabelLastIndex[k] = qint16(objectOf(titleLabels(k)).ubound());
            Head2LabelLastIndex[k] = qint16(objectOf(head2Labels(k)).ubound());
        }

        const qint32 lines = slipmodel::meisaiGyouMaxOf(k);
        DispSyouhinRecNo.redim(0, lines - 1);
        const int hk = headerKindOf(k);
        st.NowHead1InputOrder = st.Head1InputOrder[hk];
        st.NowHead1InputOrderFlag = st.Head1InputOrderFlag[hk];
        st.NowMeisaiInputOrder = st.MeisaiInputOrder[k];
        st.NowMeisaiInputOrderFlag = st.MeisaiInputOrderFlag[k];
        st.NowHead2InputOrder = st.Head2InputOrder[hk];
        st.NowHead2InputOrderFlag = st.Head2InputOrderFlag[hk];
        for (int i = 0; i < Cmb_DenpyouKind.listCount(); ++i) {
            const qint32 e = Cmb_DenpyouKind.itemData(i);
            if (e < 0 || e > 8)
                continue;
            const int he = headerKindOf(e);
            if (e == k) {
                for (ui::Frame* f : {&Frm_Head1(he), &Frm_MeisaiTitle(e), &Frm_MeisaiData(e), &Frm_Head2(he)}) {
                    f->setEnabled(true);
                    f->setVisible(true);
                }
                continue;
            }
            // Kind 8's header frames are kind 7's and stay as they are.
            std::vector<ui::Frame*> frames = {&Frm_MeisaiTitle(e), &Frm_MeisaiData(e)};
            if (e != 8) {
                frames.insert(frames.begin(), &Frm_Head1(e));
                frames.push_back(&Frm_Head2(e));
            }
            for (ui::Frame* f : frames) {
                f->setVisible(false);
                f->setEnabled(false);
            }
        }

        // The kind shown, picked again, keeps the read slips, but the boxes reset below are none of them: no page
        // change may store them over the slip that was shown.
        if (!programSelects())
            model.ReadSlipNowNo = -1;
        DispDenpyouKind = Cmb_DenpyouKind.itemData(selected);
        resetLineValues(k);
        if (!KeepPageBoxFlag) {
            Text1.setText(QString());
            DispRecNo = 0;
        }
        fieldengine::FieldEngine& e = fields();
        e.Fnc_SetHead1_InitData();
        e.Fnc_SetMeisai_InitData(-1, false);
        e.Fnc_SetHead2_InitData();
        Fnc_SetDispPrintDenpyou();
        fieldengine::State& fs = fieldengine::state();
        fs.LostFocusNestCount.fillFirst(model.NowDenpyouKind, 0);
        Fnc_SetFocusFirstItem(-1);
        // The slip the user's switch leaves, as its boxes start (the program's switches show theirs afterwards).
        if (!programSelects())
            noteSlipShown();
    } catch (const std::exception&) {
    }
}

void Form1::Cmb_DenpyouKind_GotFocus() {
    try {
        Fnc_ResetAllFrameHeight();
        Fnc_AllLabelColorReset();
        Cmb_DenpyouKind.setBackColor(static_cast<ui::ColorNumber>(common::state().Setting.BackColor));
        StatusBar1.setSimpleText(Cmb_DenpyouKind.toolTipText());
    } catch (const std::exception&) {
    }
}

void Form1::Cmb_DenpyouKind_LostFocus() {
    try {
        Cmb_DenpyouKind.setBackColor(static_cast<ui::ColorNumber>(common::state().Setting.LostFocusColor));
    } catch (const std::exception&) {
    }
}

void Form1::Cmb_DenpyouKind_KeyDown(int& KeyCode, int&) {
    try {
        if (KeyCode == 38) {
            KeyCode = 0;
            Text1.setFocus();
        } else if (KeyCode == 40) {
            KeyCode = 0;
            Fnc_SetFocusFirstItem(-1);
        }
    } catch (const std::exception&) {
    }
}

void Form1::Cmb_DenpyouKind_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13)
        Fnc_TxtHead1_Top_SetFocus();
}

bool Form1::Fnc_SetFKeyDisp() {
    return true;
}

QString Form1::Fnc_GetFKeyString(qint16 IntPara_KeyCode, QString& StrPara_FKey) {
    if (IntPara_KeyCode >= 112 && IntPara_KeyCode <= 127)
        StrPara_FKey = u"F"_s + QString::number(IntPara_KeyCode - 111);
    else if (IntPara_KeyCode == 27)
        StrPara_FKey = u"ESC"_s;
    else
        StrPara_FKey.clear();
    return StrPara_FKey;
}

} // namespace slipwindow

/*
 * Fills combo and list boxes from the slip catalogue in the model's state: the enabled slip kinds
 * with their kind as item data, and the print forms of those kinds with their type as item data.
 * Each task is one template, so ComboBox and ListBox share the same code through the public
 * overloads. Program-made selections go through setListIndexNoEvent, which holds a NoEventScope
 * while the index is set.
 */
#include "slipmodel/slip_lists.h"

#include "platform/ui/lists.h"
#include "platform/vb/runtime_error.h"
#include "slipmodel/slip_catalogue.h"
#include "slipmodel/slipmodel_state.h"

#include <exception>

namespace slipmodel {

namespace {

template <class List>
void addEntry(List& list, const QString& text, qint32 itemData) {
    list.addItem(text);
    // The data goes to the entry just added, so it must follow addItem.
    list.setItemData(list.newIndex(), itemData);
}

template <class List>
bool setListIndexNoEvent(List& list, qint16 index) {
    // The scope lives until return, so it also covers a setListIndex that raises.
    const NoEventScope programSelects(NoEventScope::End::Lower);
    try {
        // An empty list, or one already at that index, is left as it is and still counts as
        // success.
        if (list.listCount() > 0 && list.listIndex() != index)
            list.setListIndex(index);
        return true;
    } catch (const platform::vb::RuntimeError&) {
    } catch (const std::exception&) {
    }
    return false;
}

template <class List>
bool setDenpyouKindCombo(List& list, bool withAll, bool mergeSports) {
    try {
        SlipModelState& s = state();
        s.NoEventFlag = false;
        int enabled = 0;
        // Kinds 0..8 are counted, so "全て" is left out only when exactly one of them is enabled;
        // for example, only kind 3 enabled gives a single entry.
        for (int k = 0; k <= 8; ++k) {
            if (s.UseDenpyouKind[k])
                ++enabled;
        }
        list.clear();
        if (withAll && enabled != 1)
            addEntry(list, QStringLiteral("全て"), -1);
        for (int k = 0; k <= 6; ++k) {
            if (s.UseDenpyouKind[k])
                addEntry(list, s.DenpyouKindName[k], k);
        }
        if (s.UseDenpyouKind[7]) {
            // The merged name stays in the table for later calls.
            if (mergeSports)
                s.DenpyouKindName[7] = QStringLiteral("スポーツ用品統一伝票");
            addEntry(list, s.DenpyouKindName[7], 7);
        }
        if (!mergeSports && s.UseDenpyouKind[8])
            addEntry(list, s.DenpyouKindName[8], 8);
        // Entry 0 is "全て" when it was added, otherwise the first enabled kind; the result is
        // ignored.
        setListIndexNoEvent(list, 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool Fnc_SetDenpyouKindCombo(platform::ui::ComboBox& CtrlPara_List, bool blnPara_WithAll, bool blnPara_MergeSports) {
    return setDenpyouKindCombo(CtrlPara_List, blnPara_WithAll, blnPara_MergeSports);
}

bool Fnc_SetDenpyouKindCombo(platform::ui::ListBox& CtrlPara_List, bool blnPara_WithAll, bool blnPara_MergeSports) {
    return setDenpyouKindCombo(CtrlPara_List, blnPara_WithAll, blnPara_MergeSports);
}

bool Fnc_SetListIndexNoEvent(platform::ui::ComboBox& CtrlPara_List, qint16 intPara_Index) {
    return setListIndexNoEvent(CtrlPara_List, intPara_Index);
}

bool Fnc_SetListIndexNoEvent(platform::ui::ListBox& CtrlPara_List, qint16 intPara_Index) {
    return setListIndexNoEvent(CtrlPara_List, intPara_Index);
}

bool Fnc_SetPrintDenpyouCombo(platform::ui::ComboBox& CtrlPara_List, bool blnPara_Kind0To3Only) {
    try {
        SlipModelState& s = state();
        CtrlPara_List.clear();
        // The forms kind by kind, each kind's in type order.
        const int lastKind = blnPara_Kind0To3Only ? 3 : DenpyouKindLast;
        // Kinds above 3 are skipped when only 0..3 are asked for.
        for (int k = DenpyouKindFirst; k <= lastKind; ++k) {
            if (!s.UseDenpyouKind[k])
                continue;
            for (int type = 0; type <= PrintDenpyouFormLast; ++type) {
                if (printDenpyouKindOf(type) == k)
                    addEntry(CtrlPara_List, s.PrintDenpyouName[type], type);
            }
        }
        // On an empty list this fails, and so does the function.
        CtrlPara_List.setListIndex(0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace slipmodel

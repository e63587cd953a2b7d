#pragma once

#include "platform/vb/array.h"
#include "slipmodel/calc_item_map.h"
#include "slipmodel/item_definition.h"
#include "slipmodel/print_info.h"
#include "slipmodel/slip_records.h"
#include "slipmodel/stored_read_slip.h"
#include "slipmodel/tables/layout_header.h"
#include "slipmodel/tables/std_layouts.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

namespace slipmodel {

// Program-wide variables of the slip model.
struct SlipModelState {
    // The kinds this edition enables (0..8). Fixed in the program; tests may replace it before
    // Fnc_InitDenpyouKind or Fnc_SetUseDenpyouKind.
    std::array<bool, 9> EditionKinds{};

    // Catalogue (filled by Fnc_InitDenpyouKind and friends).
    platform::vb::Array<bool> UseDenpyouKind; // -1 To 10
    qint32 UseDenpyouGroup = -1;
    platform::vb::Array<bool> UsePrintDenpyou;      // 0 To 16
    platform::vb::Array<QString> PrintDenpyouName;  // 0 To 16
    platform::vb::Array<qint32> PrintDenpyouKind;   // 0 To 16
    platform::vb::Array<qint32> DenpyouImageWidth;  // 0 To 16, twips
    platform::vb::Array<qint32> DenpyouImageHeight; // 0 To 16, twips
    platform::vb::Array<QString> DenpyouImageFile;  // 0 To 16
    platform::vb::Array<QString> DenpyouKindName;   // 0 To 8
    platform::vb::Array<qint32> MeisaiGyouMax;      // 0 To 8
    bool NoEventFlag = false;
    // The current slip kind (changed by the slip window's slip-kind switch).
    qint32 NowDenpyouKind = 0;
    // The printer pattern used for printing, 0..10.
    qint16 NowPrinterPattern = 0;
    // (The flag that keeps the read-setting selector while the program itself selects a slip kind is
    // NoEventFlag.)
    // Print form type of the slip window and of the data layout in use (also read as the "current" type of
    // Fnc_GetMeisaiLineCount(-1)).
    qint32 DispPrintDenpyou = 0;

    // Item definitions per slip kind 0..10.
    platform::vb::Array<ItemDefinitionList> Head1ItemLists;  // 0 To 10
    platform::vb::Array<ItemDefinitionList> MeisaiItemLists; // 0 To 10
    platform::vb::Array<ItemDefinitionList> Head2ItemLists;  // 0 To 10
    // Goods- and customer-master lists: slot 0 common, slot kind + 1 per slip kind.
    platform::vb::Array<ItemDefinitionList> SyouhinItemLists;   // 0 To 9
    platform::vb::Array<ItemDefinitionList> TokuisakiItemLists; // 0 To 9
    // First and last entry-box index per (kind, item, 0..1).
    platform::vb::RevisedArray3<qint32> Head1TextIndexRange;  // 0 To 10, 0 To 50, 0 To 1
    platform::vb::RevisedArray3<qint32> MeisaiTextIndexRange; // 0 To 10, 0 To 25, 0 To 1
    platform::vb::RevisedArray3<qint32> Head2TextIndexRange;  // 0 To 10, 0 To 50, 0 To 1
    qint16 OldHeaderInfoFlag = 0;

    // Item positions in the packed areas: (kind 0..10, slot, field 0..3).
    platform::vb::Array3<qint32> HeadDataPos;   // 0 To 10, 0 To 100, 0 To 3
    platform::vb::Array3<qint32> MeisaiDataPos; // 0 To 10, 0 To 25, 0 To 3
    // Item start slots (kind 0..8, item 0..50).
    platform::vb::Array2<qint16> Head1StartPos;
    platform::vb::Array2<qint16> MeisaiStartPos;
    platform::vb::Array2<qint16> Head2StartPos;

    // The slip shown on the main window; the print image draws from it.
    SlipBuffer DispSlipBuffer;
    // The slips of the current data read, from index 0, each as it is kept (its lines with data only); grown by the
    // data import.
    platform::vb::Array<StoredReadSlip> ReadSlipBuffer;
    // The number of slips the last data read stored in ReadSlipBuffer (0 when nothing was read).
    qint32 ReadSlipCount = 0;
    // The read slip the main window shows (its index in ReadSlipBuffer); -1 while the window holds a new, keyed or
    // recalled slip, so that no page change stores such a slip over a read one.
    qint32 ReadSlipNowNo = -1;

    // --- Data layouts, calculation map, field maps and print settings ---
    // Data layouts in force per (slip kind 0..8, layout style 0..1) and their condition lists.
    platform::vb::Array2<DataLayOutItemList> DataLayOutItemLists{0, 8, 0, 1};
    platform::vb::Array2<DataLayOutJyoukenList> DataLayOutJyoukenLists{0, 8, 0, 1};
    // The header of the data layout in use (one for the program, whatever kind its lists belong to). A fresh
    // header is all 0 and blank; the start-up sets CancelLineStyle 1 and ZeroPrintMode 1.
    DataLayOutHeader LayOutHeader;
    // Struck detail columns per (slip kind 0..8, column 0..20): when a line's corrected quantity is not 0
    // (One) and when it is 0 (All). A data layout file carries the row of its own kind.
    platform::vb::Array2<bool> CancelLineTableOne{0, 8, 0, CancelColumnLast};
    platform::vb::Array2<bool> CancelLineTableAll{0, 8, 0, CancelColumnLast};
    // Automatic-calculation map per slip kind 0..10 (only enabled kinds are filled).
    platform::vb::Array<CalcItemMap> CalcItemMaps{0, 10};
    // The layout style Fnc_AdjustCalcItemMap() works with: LayOutStyle of LayOutHeader unless a test replaces it.
    // Unset: style 0, the style of a fresh header.
    std::function<qint16()> currentLayOutStyle;
    // Customer field maps (kind 0..10, box 0..50), goods field map (kind, list 0..10, position 0..25).
    platform::vb::Array2<quint8> DenpyouCustomer1Info{0, 10, 0, 50};
    platform::vb::Array2<quint8> DenpyouCustomer2Info{0, 10, 0, 50};
    platform::vb::Array3<quint8> DenpyouSyouhinInfo{0, 10, 0, 10, 0, 25};
    // Output-info arrays (kind + 1 0..11, slot 0..100).
    platform::vb::Array2<qint16> DenpyouOutInfo1{0, 11, 0, 100};
    platform::vb::Array2<qint16> DenpyouOutInfo2{0, 11, 0, 100};
    // Print settings (printer pattern 0..10, print form type 0..16) and the settings dialogs' working copy.
    platform::vb::Array2<DenpyouPrintInfoRecord> DenpyouPrintInfo{0, 10, 0, 16};
    platform::vb::Array2<DenpyouPrintInfoRecord> DenpyouPrintInfoWork{0, 10, 0, 16};
};

namespace detail {
// The state as a fresh start leaves it (made once, on first use).
SlipModelState& freshStateInstance();
} // namespace detail

// Inline: every box of every imported slip reaches the state several times.
inline SlipModelState& state() {
    static SlipModelState& s = detail::freshStateInstance();
    return s;
}
// Back to the state of a fresh start (tests).
void resetState();

// NoEventFlag raised while it lives: a selection the program makes meanwhile is the program's own (the slip-kind
// selector's Click leaves the slip and the read setting as they are). At its end the flag is put back as it was
// (Restore), or lowered whatever it was (Lower: the selection of a list entry, which ends so also inside another
// scope, and the read's selection of a slip's kind).
class NoEventScope {
public:
    enum class End { Restore, Lower };
    explicit NoEventScope(End end = End::Restore)
        : end_(end)
        , before_(state().NoEventFlag) {
        state().NoEventFlag = true;
    }
    ~NoEventScope() { state().NoEventFlag = end_ == End::Restore && before_; }
    NoEventScope(const NoEventScope&) = delete;
    NoEventScope& operator=(const NoEventScope&) = delete;

private:
    End end_;
    bool before_;
};

} // namespace slipmodel

#pragma once

#include "platform/vb/array.h"
#include "slipmodel/tables/conditions.h"
#include "slipmodel/tables/std_layouts.h"

#include <QtGlobal>

namespace layouteditor {

// What the data layout editor and its item, condition and cancellation-line dialogs share while the editor is
// open. The working copies are filled anew at every opening of the editor.
struct LayOutEditorState {
    // The slip kind whose items the editor shows (that of the print form type chosen in its kind list).
    qint32 EditDenpyouKind = 0;
    // Working copies of the item and condition lists of every kind (0..8) and layout style (0..1).
    platform::vb::Array2<slipmodel::DataLayOutItemList> WorkLayOutItemList{0, 8, 0, 1};
    platform::vb::Array2<slipmodel::DataLayOutJyoukenList> WorkJyoukenList{0, 8, 0, 1};

    // The item handed to the item editor and taken back from it, with its conditions (in ItemNo, Seq order).
    slipmodel::DataLayOutItem CommonLayOutItem;
    slipmodel::DataLayOutJyoukenList EditItemJyoukenList;
    // The column number under which the edited item's conditions are filed (its row key's).
    qint16 EditItemSetNo = 0;
    // The number of the edited item in the kind's item list, whose box its fixed value is read into.
    qint16 EditItemNo = -1;
    // The print form type chosen in the editor when the item editor opens, whose form prints the item.
    qint32 EditPrintDenpyou = 0;
    // Data format (0 CSV, 1 fixed length) and layout style chosen in the editor when the item editor opens.
    qint32 EditDataFileKind = 0;
    qint32 EditLayOutStyle = 0;
    // The edited item may carry conditions.
    bool EditJyoukenItem = false;
    // The item editor ended with OK.
    bool DataLayOutSubOk = false;
    // What the condition editor is opened for: 0 add a condition, 1 change the chosen one.
    qint16 JyoukenEditMode = 0;
    // The condition handed to the condition editor and back, and whether it ended with OK.
    slipmodel::DataLayOutJyouken EditJyouken;
    bool JyoukenEditOk = false;
    // The print form type handed to the cancellation-line settings.
    qint32 CancelLinePrintDenpyou = 0;
};

LayOutEditorState& state();
void resetState();

} // namespace layouteditor

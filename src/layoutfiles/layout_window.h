#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace platform::ui {
class ComboBox;
} // namespace platform::ui

namespace layoutfiles {

// The main window as the data layout files and the window's own commands see it: its kind list and the
// department-store sub-type box. Through it run the two rules of the window's print form type: what the window
// shows, and turning the window to a type (a layout read, the layout editor's choice, a read setting's header). The
// program registers the main window (Form1 with its field engine) at its start; tests may register a stand-in over
// it.
class LayOutWindow {
public:
    virtual ~LayOutWindow() = default;

    // Cmb_DenpyouKind: the enabled slip kinds, ItemData = kind. Selecting an entry switches the window to that
    // kind (its Click processing).
    virtual platform::ui::ComboBox& denpyouKindCombo() = 0;
    // The field engine's Fnc_SetHead1Text and Fnc_GetHead1TextValue (header-1 boxes; FrameNo -1 the current kind).
    virtual bool setHead1Text(qint16 TextIndex, const QString& Data, qint32 FrameNo, bool LostFocus,
                              bool ValueCheck) = 0;
    virtual bool getHead1TextValue(qint16 TextIndex, QString& Data, qint32 FrameNo) = 0;
};

// Registers a stand-in for the main window; null goes back to the main window.
void setLayOutWindow(LayOutWindow* window);
// Registers the main window (the program's start); it stays registered for the life of the program.
void setMainLayOutWindow(LayOutWindow* window);
// The stand-in, else the main window; run-time error 91 while neither is registered.
LayOutWindow* layOutWindow();

// The print form type of a slip of kind `DenpyouKind` on the window: kinds 1..8 their form, the department-store
// purchase slip (kind 0) the form of the sub-type its sub-type box reads (a box that holds no number reads as 0). None
// for a kind outside 0..8; error 6 for a sub-type beyond an Integer.
std::optional<qint32> printDenpyouOnWindow(LayOutWindow& window, qint32 DenpyouKind);
// The print form type of the slip on the window: that of the slip kind selected in its kind list. Error 5 while the
// list selects none.
std::optional<qint32> windowPrintDenpyou(LayOutWindow& window);

// Turns the window to a print form type: the kind list to its first entry of the type's slip kind (the list's Click
// switches the window where the kind differs), the department-store sub-type box to the type's digit with the box's
// leave-field processing, and DispPrintDenpyou to the type. A type of no form (outside 0..15) names neither a kind
// nor a digit, and the window stays as it is.
void turnWindowTo(LayOutWindow& window, qint32 PrintDenpyou);
// The second half of the turn, for a window whose kind list already selects the type's slip kind: DispPrintDenpyou to
// the type, then the sub-type box to the type's digit (if it has one) with the box's leave-field processing. False
// where the box did not take the digit.
bool showPrintForm(LayOutWindow& window, qint32 PrintDenpyou);

} // namespace layoutfiles

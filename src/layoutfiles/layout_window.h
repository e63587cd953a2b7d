#pragma once

#include <QString>
#include <QtGlobal>

namespace platform::ui {
class ComboBox;
} // namespace platform::ui

namespace layoutfiles {

// What reading and writing a data layout file does to the main window: it turns the window to the slip kind of
// a file that was read, keeps the department-store sub-type box in step with the file's print form type, and
// takes the kind to write from the window. The program registers the main window (Form1 with its field engine)
// at its start; tests may register a stand-in over it.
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

} // namespace layoutfiles

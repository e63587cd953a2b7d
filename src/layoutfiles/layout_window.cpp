#include "layoutfiles/layout_window.h"

#include "fieldengine/field_engine.h"
#include "layoutfiles/layoutfiles_state.h"
#include "slipwindow/form1.h"

namespace layoutfiles {

namespace {

// The main window itself: its kind list and the field engine's setters of the header-1 boxes.
class Form1LayOutWindow final : public LayOutWindow {
public:
    platform::ui::ComboBox& denpyouKindCombo() override { return slipwindow::form1().Cmb_DenpyouKind; }
    bool setHead1Text(qint16 TextIndex, const QString& Data, qint32 FrameNo, bool LostFocus, bool ValueCheck) override {
        return slipwindow::form1().fields().Fnc_SetHead1Text(TextIndex, Data, FrameNo, LostFocus, ValueCheck);
    }
    bool getHead1TextValue(qint16 TextIndex, QString& Data, qint32 FrameNo) override {
        return slipwindow::form1().fields().Fnc_GetHead1TextValue(TextIndex, Data, FrameNo);
    }
};

} // namespace

void setLayOutWindow(LayOutWindow* window) {
    state().window = window;
}

LayOutWindow* layOutWindow() {
    static Form1LayOutWindow mainWindow;
    return state().window != nullptr ? state().window : &mainWindow;
}

} // namespace layoutfiles

#include "slipwindow/form1_layout_window.h"

#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/form1.h"

namespace slipwindow {

namespace {

class Form1LayOutWindow final : public layoutfiles::LayOutWindow {
public:
    platform::ui::ComboBox& denpyouKindCombo() override { return form1().Cmb_DenpyouKind; }
    bool setHead1Text(qint16 TextIndex, const QString& Data, qint32 FrameNo, bool LostFocus, bool ValueCheck) override {
        return form1().fields().Fnc_SetHead1Text(TextIndex, Data, FrameNo, LostFocus, ValueCheck);
    }
    bool getHead1TextValue(qint16 TextIndex, QString& Data, qint32 FrameNo) override {
        return form1().fields().Fnc_GetHead1TextValue(TextIndex, Data, FrameNo);
    }
};

} // namespace

layoutfiles::LayOutWindow& form1LayOutWindow() {
    static Form1LayOutWindow window;
    return window;
}

} // namespace slipwindow

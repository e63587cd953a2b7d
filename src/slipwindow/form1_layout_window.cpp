/*
 * Adapts the main window to layoutfiles::LayOutWindow. Form1LayOutWindow holds a Form1 reference
 * and forwards the kind list and the header-1 text setter and getter to the form's combo and field
 * engine. MainLayOutWindow keeps no form at all and wraps form1() afresh on each call, so its
 * single registered instance keeps reaching the current main window after a rebuild.
 */
#include "slipwindow/form1_layout_window.h"

#include "slipwindow/fieldengine/field_engine.h"
#include "slipwindow/form1.h"

namespace slipwindow {

namespace {

// The window of form1(), looked up at each call: the main window may be rebuilt after it was registered.
class MainLayOutWindow final : public layoutfiles::LayOutWindow {
public:
    platform::ui::ComboBox& denpyouKindCombo() override { return Form1LayOutWindow(form1()).denpyouKindCombo(); }
    bool setHead1Text(qint16 TextIndex, const QString& Data, qint32 FrameNo, bool LostFocus, bool ValueCheck) override {
        return Form1LayOutWindow(form1()).setHead1Text(TextIndex, Data, FrameNo, LostFocus, ValueCheck);
    }
    bool getHead1TextValue(qint16 TextIndex, QString& Data, qint32 FrameNo) override {
        return Form1LayOutWindow(form1()).getHead1TextValue(TextIndex, Data, FrameNo);
    }
};

} // namespace

platform::ui::ComboBox& Form1LayOutWindow::denpyouKindCombo() {
    return form_.Cmb_DenpyouKind;
}

bool Form1LayOutWindow::setHead1Text(qint16 TextIndex, const QString& Data, qint32 FrameNo, bool LostFocus,
                                     bool ValueCheck) {
    // The result is the field engine's own success flag, passed through unchanged.
    return form_.fields().Fnc_SetHead1Text(TextIndex, Data, FrameNo, LostFocus, ValueCheck);
}

bool Form1LayOutWindow::getHead1TextValue(qint16 TextIndex, QString& Data, qint32 FrameNo) {
    return form_.fields().Fnc_GetHead1TextValue(TextIndex, Data, FrameNo);
}

layoutfiles::LayOutWindow& form1LayOutWindow() {
    // Built on the first call and kept for the program's life; since it holds no reference,
    // nothing in it can outlive a rebuilt form.
    static MainLayOutWindow window;
    return window;
}

} // namespace slipwindow

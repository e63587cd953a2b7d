#pragma once

#include "layoutfiles/layout_window.h"

namespace slipwindow {

class Form1;

// A main window as the data layout files and the window's print form type see it: its kind list and the field
// engine's setters of the header-1 boxes.
class Form1LayOutWindow final : public layoutfiles::LayOutWindow {
public:
    explicit Form1LayOutWindow(Form1& form)
        : form_(form) {}
    platform::ui::ComboBox& denpyouKindCombo() override;
    bool setHead1Text(qint16 TextIndex, const QString& Data, qint32 FrameNo, bool LostFocus, bool ValueCheck) override;
    bool getHead1TextValue(qint16 TextIndex, QString& Data, qint32 FrameNo) override;

private:
    Form1& form_;
};

// The main window so; it is built on first use. The program registers this at its start
// (layoutfiles::setMainLayOutWindow).
layoutfiles::LayOutWindow& form1LayOutWindow();

} // namespace slipwindow

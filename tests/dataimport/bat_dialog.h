#pragma once

// The batch file dialog as the menu opens it, with a test standing in for the clerk.

#include "dataimport/sfrm_bat.h"
#include "platform/ui/application.h"

#include <QString>
#include <QtTest>
#include <functional>

namespace batdialog {

// Runs the menu's dialog with `act` standing in for the user.
inline void run(const std::function<void(dataimport::SFrm_BAT&)>& act) {
    bool shown = false;
    platform::ui::app().setHeadlessModalHandler([&](platform::ui::Form& f) {
        shown = true;
        act(static_cast<dataimport::SFrm_BAT&>(f));
    });
    platform::ui::Application::form<dataimport::SFrm_BAT>().show(platform::ui::Modal);
    QVERIFY(shown);
}

inline void fill(dataimport::SFrm_BAT& d, const QString& layOut, const QString& data, const QString& name) {
    d.Text1(1).setText(layOut);
    d.Text1(2).setText(data);
    d.Txt_BatName.setText(name);
}

} // namespace batdialog

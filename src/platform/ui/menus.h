#pragma once

#include "platform/ui/control.h"

#include <vector>

namespace platform::ui {

// Menu item: caption ("-" is a separator), Checked, Enabled, Visible, Click; submenus are its children.
class Menu : public Control {
public:
    Menu(Control* container, const QString& name, int index = -1);
    QString caption() const override { return caption_; }
    void setCaption(const QString& caption) override;
    bool checked() const { return checked_; }
    void setChecked(bool on);
    bool isSeparator() const { return caption_ == QStringLiteral("-"); }
    QString shortcut() const { return shortcut_; }
    void setShortcut(const QString& keys);
    void setVisible(bool visible) override;
    void setEnabled(bool enabled) override;
    std::vector<Menu*> subMenus() const;
    // Chosen by the user: Click when it and its parents are enabled and visible.
    void userClick() override;
    // Opened by the user (its access key, or the menu bar clicked): Click, then its visible items show and
    // their access keys choose them (Form::openedMenu). An item with no visible items is only clicked.
    void userOpen();

protected:
    void resetState() override;

private:
    QString caption_;
    bool checked_ = false;
    QString shortcut_;
};

} // namespace platform::ui

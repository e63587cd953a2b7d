/*
 * Implements the menu item control. Each setter stores its value and notifies Prop::Menu; most
 * skip an unchanged value. userClick and userOpen first walk up the item's menu ancestors, and
 * only when all of them are enabled and visible do they raise Click. userOpen then records the
 * menu on its form as the opened one, so that its items' access keys can choose them.
 */
#include "platform/ui/menus.h"

#include "platform/ui/form.h"

namespace platform::ui {

Menu::Menu(Control* container, const QString& name, int index)
    : Control(container, ControlType::Menu, name, index) {}

void Menu::setCaption(const QString& caption) {
    if (caption_ == caption)
        return;
    caption_ = caption;
    notify(Prop::Menu);
}

void Menu::setChecked(bool on) {
    if (checked_ == on)
        return;
    checked_ = on;
    notify(Prop::Menu);
}

void Menu::setShortcut(const QString& keys) {
    // Unlike the other setters, this one notifies even when the keys are unchanged.
    shortcut_ = keys;
    notify(Prop::Menu);
}

void Menu::setVisible(bool visible) {
    if (this->visible() == visible)
        return;
    Control::setVisible(visible);
    notify(Prop::Menu);
    // Only an item placed directly on a form belongs to the menu bar; hiding or showing a submenu
    // item leaves the form's layout alone.
    if (container() && container()->type() == ControlType::Form)
        form().noteGeometryChanged(); // the menu bar comes or goes
}

void Menu::setEnabled(bool enabled) {
    if (this->enabled() == enabled)
        return;
    Control::setEnabled(enabled);
    notify(Prop::Menu);
}

std::vector<Menu*> Menu::subMenus() const {
    std::vector<Menu*> out;
    for (Control* c : children()) {
        if (c->type() == ControlType::Menu)
            out.push_back(static_cast<Menu*>(c));
    }
    return out;
}

void Menu::userClick() {
    // The walk stops at the first container that is not a menu, so a disabled or hidden parent
    // blocks every item below it.
    for (const Control* c = this; c && c->type() == ControlType::Menu; c = c->container()) {
        if (!c->enabled() || !c->visible())
            return;
    }
    onClick();
}

void Menu::userOpen() {
    for (const Control* c = this; c && c->type() == ControlType::Menu; c = c->container()) {
        if (!c->enabled() || !c->visible())
            return;
    }
    Form& f = form();
    if (f.openedMenu() == this)
        return; // opened already (the views report the menu they show for it)
    // The visible items are counted before the Click runs, so a Click that shows items on a menu
    // that had none does not open it.
    bool hasItems = false;
    for (const Menu* item : subMenus())
        hasItems = hasItems || item->visible();
    // The Click comes before the items show, so that it can still enable, tick or hide them.
    onClick();
    // Enabled and visible are checked again because the Click handler may have disabled or hidden
    // this very menu.
    if (hasItems && f.isShown() && enabled() && visible())
        f.setOpenedMenu(this);
}

void Menu::resetState() {
    Control::resetState();
    caption_.clear();
    checked_ = false;
    shortcut_.clear();
}

} // namespace platform::ui

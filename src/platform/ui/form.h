#pragma once

#include "platform/ui/control.h"
#include "platform/ui/picture.h"

#include <QRect>

namespace platform::ui {

class CommandButton;
class Menu;

enum ShowMode : int { Modeless = 0, Modal = 1 };
// How an unload was asked for (QueryUnload's UnloadMode).
enum UnloadMode : int {
    UnloadFromControlMenu = 0,
    UnloadFromCode = 1,
    UnloadFromWindows = 2,
    UnloadFromTaskManager = 3
};
enum FormBorderStyle : int {
    BorderNone = 0,
    BorderFixedSingle = 1,
    BorderSizable = 2,
    BorderFixedDialog = 3,
    BorderFixedToolWindow = 4,
    BorderSizableToolWindow = 5
};
enum StartUpPosition : int { StartManual = 0, StartCenterOwner = 1, StartCenterScreen = 2, StartWindowsDefault = 3 };

// A window. A form class declares its controls as members (constructed with the form or a container as
// parent, in tab order) and sets their designed properties in design(), which runs before every Load: an
// unloaded form comes back with its designed state, as the original's forms did.
//
//   class SFrm_Example : public platform::ui::Form {
//   public:
//       SFrm_Example() : Form("SFrm_Example") { wire(); }
//       platform::ui::TextBox Text1{this, "Text1"};
//       platform::ui::ControlArray<platform::ui::CommandButton> Cmd_Ret{this, "Cmd_Ret", 2};
//   protected:
//       void design() override { setCaption("..."); Text1.move(120, 120, 2000, 315); }
//   };
class Form : public Control {
public:
    explicit Form(const QString& name);
    ~Form() override;

    // Designed properties; runs at every Load after every control was reset.
    virtual void design() {}

    QString caption() const override { return caption_; }
    void setCaption(const QString& caption) override;
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    int startUpPosition() const { return startUpPosition_; }
    void setStartUpPosition(int position) { startUpPosition_ = position; }
    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }
    bool controlBox() const { return controlBox_; }
    void setControlBox(bool on) { controlBox_ = on; }
    bool minButton() const { return minButton_; }
    void setMinButton(bool on) { minButton_ = on; }
    bool maxButton() const { return maxButton_; }
    void setMaxButton(bool on) { maxButton_ = on; }
    int windowState() const { return windowState_; }
    void setWindowState(int state);
    // The window's icon (title bar, task bar); a null picture shows the application's own.
    const Picture& icon() const { return icon_; }
    void setIcon(const Picture& icon);

    // Moves the window as little as needed to lie within the screen's available area; where it is larger than the
    // area, its top-left corner goes to the area's corner, so that its title bar and menus stay reachable.
    void moveIntoAvailableArea();

    // Width and Height are the outer size; ScaleWidth and ScaleHeight the client area (twips). The frame
    // around the client area follows the border style and whether the form has a visible menu.
    int scaleWidth() const;
    int scaleHeight() const;
    void setClientSize(double width, double height);
    void setWidth(double twips) override;
    void setHeight(double twips) override;
    int frameWidth() const;  // outer minus client, twips
    int frameHeight() const; // outer minus client, twips

    // Lifecycle.
    bool isLoaded() const { return loaded_; }
    // Load: design, then the Load event (once until the next Unload). Showing loads first.
    void load();
    // Show: Load when needed, then visible, Activate and the first focus; Modal waits until the form is
    // hidden or unloaded (through the application's modal host). A modal form is centred on its owner
    // (the given form, else the active form) when its start-up position asks for it.
    void show(int mode = Modeless, Form* owner = nullptr);
    void hide();
    // QueryUnload(Cancel, UnloadMode), then Unload(Cancel); either may cancel. False when cancelled.
    bool unload(int unloadMode = UnloadFromCode);
    // The close box.
    bool closeByUser() { return unload(UnloadFromControlMenu); }
    bool isShown() const { return loaded_ && visible(); }
    bool isModal() const { return modal_; }
    Form* owner() const { return owner_; }

    Control* activeControl() const { return activeControl_; }
    // The form's own SetFocus: activates it and brings its window to the front (error 5 when not shown
    // or disabled). With WindowState 0 first, a minimised window comes back as well.
    void activate();

    Event<> onLoad;
    Event<> onActivate;
    Event<> onDeactivate;
    Event<> onResize;
    Event<int&, int> onQueryUnload; // Cancel, UnloadMode
    Event<int&> onUnload;           // Cancel

    // Keyboard entry points (the views call them, and tests do too). Keys carry Windows virtual-key codes
    // and the Shift mask (1 Shift, 2 Ctrl, 4 Alt).
    // A key that produces no character (F1..F12, arrows, Delete) or a control key (Enter 13, Esc 27,
    // Backspace 8, Tab 9): KeyDown (form first with KeyPreview), the control's own reaction, KeyPress for
    // the keys that have a KeyAscii, KeyUp. A KeyCode or KeyAscii set to 0 discards the key.
    void pressKey(int keyCode, int shift = 0);
    // Typed characters, one keystroke each: KeyDown, KeyPress, the edit, Change, KeyUp. "\r" (or "\n"),
    // "\t", "\b" and ESC are the Enter, Tab, Backspace and Esc keys; characters that no key types go as
    // input-method commits.
    void typeText(const QString& text);
    // Characters committed by an input method: per character KeyPress with its CP932 KeyAscii, the edit,
    // Change (no KeyDown, as the original saw them).
    void commitText(const QString& text);
    // One keystroke as the views see it: key code, Shift mask and the KeyAscii it types (-1: none), with the
    // character it types when the view knows it; the key goes down and comes up again at once.
    void keystroke(int keyCode, int shift, int keyAscii, const QString& typed = QString()) {
        keyDown(keyCode, shift, keyAscii, typed);
        keyUp(keyCode, shift);
    }
    // The two halves of a keystroke, for the views, which see the key go down and come up as two events:
    // keyDown raises KeyDown, the control's own reaction and KeyPress; keyUp raises KeyUp for the control
    // that has the focus when the key is released, which is not always the one that saw it go down (Enter
    // and Tab move the focus on the way down).
    void keyDown(int keyCode, int shift, int keyAscii, const QString& typed = QString());
    void keyUp(int keyCode, int shift);
    // The character behind the KeyAscii of the KeyPress being raised (two UTF-16 units for one outside the
    // BMP); empty when the key types nothing or its character is not known. A handler tells by it a typed "?"
    // from a character that has no CP932 form, which arrives as KeyAscii 63 too.
    const QString& keyPressText() const { return keyPressText_; }

    // Menus. An access key (Alt with the letter after the "&" of a caption) that no control of the form
    // carries opens the top-level menu that carries it (its Click first); a top-level menu without items
    // is clicked. While a menu is open its items' access keys choose them (an item with items opens, any
    // other is clicked once the menus closed) and Esc closes one level.
    Menu* openedMenu() const { return openedMenu_; }
    // The menus close (the user clicked elsewhere, or Esc in the views).
    void closeMenus();

    // Every control of the form in creation order (menus included).
    const std::vector<Control*>& allControls() const { return controls_; }
    // Controls with a tab index, by tab index.
    const std::vector<Control*>& tabChain() const { return tabChain_; }
    Control* findControl(const QString& name, int index = -1) const;
    std::vector<Menu*> menus() const; // top-level menus in creation order
    bool hasVisibleMenu() const;
    CommandButton* defaultButton() const;
    CommandButton* cancelButton() const;

    // Tab moves along the chain, skipping controls that cannot take the focus or have TabStop False.
    bool moveFocusInTabOrder(bool forward);

    // Internal (controls and the application).
    void registerControl(Control* control);
    void unregisterControl(Control* control);
    int tabIndexOf(const Control* control) const;
    void setTabIndexOf(Control* control, int k);
    void focusControl(Control* control);
    void clearDefaultExcept(CommandButton* keep);
    void clearCancelExcept(CommandButton* keep);
    void setActiveControlSilently(Control* control) { activeControl_ = control; }
    void noteGeometryChanged();
    // Puts every aligned child back on its edge of the client area; `cause` (whose own setter notifies the
    // views) is placed without a notification of its own.
    void arrangeAligned(Control* cause = nullptr);
    void setOpenedMenu(Menu* menu);

protected:
    void resetState() override;

private:
    void dispatchKeyDown(int keyCode, int shift, int keyAscii);
    void dispatchChar(Control* target, int keyAscii);
    bool handleMnemonic(QChar letter);
    bool handleMenuMnemonic(QChar letter);
    void menuKey(int keyCode, int shift);
    // The control that takes the keys now: the focused one while it can take them, else none (the form).
    Control* keyTarget() const;
    void positionForShow(Form* owner);
    void firstFocus();

    QString caption_;
    int borderStyle_ = BorderSizable;
    int startUpPosition_ = StartWindowsDefault;
    bool keyPreview_ = false;
    bool controlBox_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    int windowState_ = 0;
    Picture icon_;

    bool loaded_ = false;
    bool modal_ = false;
    bool positioned_ = false;
    bool designing_ = false;
    Form* owner_ = nullptr;
    Control* activeControl_ = nullptr;
    Control* focusHolder_ = nullptr; // the control that got GotFocus and no LostFocus since
    QString keyPressText_;
    unsigned focusSerial_ = 0;
    bool arranging_ = false;
    Menu* openedMenu_ = nullptr;

    std::vector<Control*> controls_;
    std::vector<Control*> tabChain_;
};

} // namespace platform::ui

#pragma once

#include "platform/ui/form.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace platform::ui {

// Runs a modal form until it is hidden or unloaded. The views install one that runs a nested event loop;
// without a display the application uses its headless host.
class ModalHost {
public:
    virtual ~ModalHost() = default;
    virtual void runModal(Form& form) = 0;
};

// The program's windows as a whole: the forms that are loaded, the active form, the Screen facts, DoEvents
// and the modal host.
class Application {
public:
    static Application& instance();

    // Screen facts. Twips per pixel come from the logical DPI (15 at 96 dpi).
    int twipsPerPixelX() const;
    int twipsPerPixelY() const;
    void setLogicalDpi(double dpiX, double dpiY);
    // Screen size in twips.
    int screenWidth() const { return screenWidthPx_ * twipsPerPixelX(); }
    int screenHeight() const { return screenHeightPx_ * twipsPerPixelY(); }
    void setScreenSizePixels(int width, int height);
    // The screen's available area in twips: the screen less the desktop's panels. Until the views report one,
    // the whole screen.
    int availableLeft() const { return availablePx_[2] > 0 ? availablePx_[0] * twipsPerPixelX() : 0; }
    int availableTop() const { return availablePx_[3] > 0 ? availablePx_[1] * twipsPerPixelY() : 0; }
    int availableWidth() const { return (availablePx_[2] > 0 ? availablePx_[2] : screenWidthPx_) * twipsPerPixelX(); }
    int availableHeight() const { return (availablePx_[3] > 0 ? availablePx_[3] : screenHeightPx_) * twipsPerPixelY(); }
    void setAvailableAreaPixels(int left, int top, int width, int height);
    // Screen.MousePointer: overrides every control's pointer while not 0 (11 during long loops).
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);

    // While a hold lasts (each hold until its release), what the user does to the program's windows (a click, a key,
    // the wheel, a drop, a window's close box) is dropped by the views: a wait the user cannot hurry, which the busy
    // pointer shows, takes no input, and nothing done meanwhile acts once it ends.
    void holdUserInput() { ++inputHolds_; }
    void releaseUserInput() {
        if (inputHolds_ > 0)
            --inputHolds_;
    }
    bool userInputHeld() const { return inputHolds_ > 0; }

    // The program's own icon: every window without an icon of its own shows it, the standard dialogs too.
    const Picture& icon() const { return icon_; }
    void setIcon(const Picture& icon);
    void setIconListener(std::function<void()> listener) { iconListener_ = std::move(listener); }

    Form* activeForm() const { return activeForm_; }
    Control* activeControl() const;
    const std::vector<Form*>& loadedForms() const { return loaded_; }

    // DoEvents: lets the views process pending input. Returns the number of loaded forms.
    int doEvents();
    void setDoEventsHook(std::function<void()> hook) { doEventsHook_ = std::move(hook); }
    // How often a long loop gives the message loop a turn and shows its progress (LoopPace), in milliseconds; 0:
    // at every step (tests that act at each turn).
    int loopTurnInterval() const { return loopTurnInterval_; }
    void setLoopTurnInterval(int ms) { loopTurnInterval_ = ms < 0 ? 0 : ms; }

    // While views are deferred (DeferredViews), the views may bring their widgets up to the model's changes late:
    // at the next turn of the message loop, at the latest when the last deferral ends. The model and its events
    // are the same either way.
    bool viewsDeferred() const { return viewsDeferred_ > 0; }
    void deferViews();
    void undeferViews();
    // Called when the last deferral ends (the views bring every widget up to date).
    void setViewsUndeferredHook(std::function<void()> hook) { viewsUndeferredHook_ = std::move(hook); }

    // The warning sound of a refused key. The views install the desktop's bell; beeps are counted (tests).
    void beep();
    void setBeepHook(std::function<void()> hook) { beepHook_ = std::move(hook); }
    int beepCount() const { return beepCount_; }

    // Windowless (the batch run): forms never reach the views and modal shows run headless. Whether this run shows a
    // window is this one fact, which every floor reads: no message box is shown (platform/dialogs), no value is judged
    // as keyed, no layout file's fault is said in a box.
    bool isWindowless() const { return windowless_; }
    void setWindowless(bool on) { windowless_ = on; }

    // The views set their host; nullptr goes back to the headless one.
    void setModalHost(ModalHost* host) { modalHost_ = host; }
    ModalHost* modalHost() const { return modalHost_; }
    // Headless modal shows (tests): the handler runs while the form is shown modally, standing in for the
    // user. When it returns with the form still shown, the form is closed as by its close box, and hidden
    // if that was cancelled. Without a handler the form is closed at once the same way.
    void setHeadlessModalHandler(std::function<void(Form&)> handler) { headlessHandler_ = std::move(handler); }
    void runModal(Form& form);

    // Called back when the set of shown forms or the active form changes (views).
    using FormListener = std::function<void(Form&, bool shown)>;
    void setFormListener(FormListener listener) { formListener_ = std::move(listener); }

    // One instance of each form class, created on first use: Application::form<SFrm_Option_Print>().
    template <class T>
    static T& form() {
        auto& slot = instance().instances_[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_unique<T>();
        return static_cast<T&>(*slot);
    }
    // Destroys every form instance (tests); unloads them first without events.
    void resetForms();

    // Internal (forms).
    void formLoaded(Form& form);
    void formUnloaded(Form& form);
    void formShown(Form& form);
    void formHidden(Form& form);
    void setActiveForm(Form* form);

private:
    Application() = default;

    double dpiX_ = 96;
    double dpiY_ = 96;
    int screenWidthPx_ = 1920;
    int screenHeightPx_ = 1080;
    int availablePx_[4] = {0, 0, 0, 0}; // left, top, width, height; no width: the whole screen
    Picture icon_;
    std::function<void()> iconListener_;
    int mousePointer_ = 0;
    int inputHolds_ = 0;
    bool windowless_ = false;
    Form* activeForm_ = nullptr;
    std::vector<Form*> loaded_;
    std::vector<Form*> shownStack_;
    std::function<void()> doEventsHook_;
    int loopTurnInterval_ = 200;
    int viewsDeferred_ = 0;
    std::function<void()> viewsUndeferredHook_;
    std::function<void()> beepHook_;
    int beepCount_ = 0;
    ModalHost* modalHost_ = nullptr;
    std::function<void(Form&)> headlessHandler_;
    FormListener formListener_;
    std::map<std::type_index, std::unique_ptr<Form>> instances_;
};

inline Application& app() {
    return Application::instance();
}

// The pace of one long loop (a read, a print run): due() says when the loop's next turn of the message loop and
// progress text are due: at its first step, then once per the application's loop turn interval. A time, not a count
// of steps: the window repaints and hears its stop button a few times a second whatever a step costs, and drawing
// the progress never costs more than a small part of the work.
class LoopPace {
public:
    LoopPace() { clock_.start(); }
    bool due() {
        const int interval = app().loopTurnInterval();
        if (interval == 0)
            return true;
        const qint64 now = clock_.elapsed();
        if (now < next_)
            return false;
        next_ = now + interval;
        return true;
    }

private:
    QElapsedTimer clock_;
    qint64 next_ = 0;
};

// Defers the views for as long as it lives (a long loop that changes many controls for every step).
class DeferredViews {
public:
    DeferredViews() { app().deferViews(); }
    ~DeferredViews() { app().undeferViews(); }
    DeferredViews(const DeferredViews&) = delete;
    DeferredViews& operator=(const DeferredViews&) = delete;
};

} // namespace platform::ui

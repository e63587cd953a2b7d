/*
 * Keeps the program-wide window state in one function-local static: screen metrics stored in
 * pixels and turned into twips through the logical DPI, the loaded forms, the stack of shown forms
 * and the active form. Forms report their load, unload, show and hide through the form* calls,
 * which keep loaded_, shownStack_ and activeForm_ consistent. The views plug in through hooks and
 * listeners; the DoEvents, beep, modal-host and form-listener calls are skipped while the run is
 * windowless.
 */
#include "platform/ui/application.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

Application& Application::instance() {
    static Application application;
    return application;
}

int Application::twipsPerPixelX() const {
    // 1440 twips per inch divided by dots per inch, rounded: 96 dpi gives 15 and 120 gives 12. The
    // floor of 1 keeps twips positive at very high DPI.
    return std::max(1, static_cast<int>(std::lround(1440.0 / dpiX_)));
}

int Application::twipsPerPixelY() const {
    return std::max(1, static_cast<int>(std::lround(1440.0 / dpiY_)));
}

void Application::setLogicalDpi(double dpiX, double dpiY) {
    // Non-positive values are ignored, so the twips-per-pixel divisions never divide by zero.
    if (dpiX > 0)
        dpiX_ = dpiX;
    if (dpiY > 0)
        dpiY_ = dpiY;
}

void Application::setScreenSizePixels(int width, int height) {
    if (width > 0)
        screenWidthPx_ = width;
    if (height > 0)
        screenHeightPx_ = height;
}

void Application::setAvailableAreaPixels(int left, int top, int width, int height) {
    // An empty area is ignored, so the whole-screen fallback in the getters holds until the views
    // report a real area.
    if (width <= 0 || height <= 0)
        return;
    availablePx_[0] = left;
    availablePx_[1] = top;
    availablePx_[2] = width;
    availablePx_[3] = height;
}

void Application::setIcon(const Picture& icon) {
    icon_ = icon;
    if (iconListener_)
        iconListener_();
}

void Application::setMousePointer(int pointer) {
    mousePointer_ = pointer;
    for (Form* f : loaded_)
        f->notify(Prop::MousePointer);
}

Control* Application::activeControl() const {
    return activeForm_ ? activeForm_->activeControl() : nullptr;
}

int Application::doEvents() {
    if (doEventsHook_ && !windowless_)
        doEventsHook_();
    return static_cast<int>(loaded_.size());
}

void Application::deferViews() {
    ++viewsDeferred_;
}

void Application::undeferViews() {
    if (viewsDeferred_ > 0 && --viewsDeferred_ == 0 && viewsUndeferredHook_)
        viewsUndeferredHook_();
}

void Application::beep() {
    ++beepCount_;
    if (beepHook_ && !windowless_)
        beepHook_();
}

void Application::runModal(Form& form) {
    if (modalHost_ && !windowless_) {
        modalHost_->runModal(form);
        return;
    }
    if (headlessHandler_) {
        // The handler is called through a copy, so it stays alive if it installs another handler
        // while running.
        const auto handler = headlessHandler_;
        handler(form);
    }
    if (form.isShown() && form.isModal()) {
        form.closeByUser();
        if (form.isShown())
            form.hide();
    }
}

void Application::resetForms() {
    instances_.clear();
    loaded_.clear();
    shownStack_.clear();
    activeForm_ = nullptr;
}

void Application::formLoaded(Form& form) {
    if (std::find(loaded_.begin(), loaded_.end(), &form) == loaded_.end())
        loaded_.push_back(&form);
}

void Application::formUnloaded(Form& form) {
    std::erase(loaded_, &form);
    std::erase(shownStack_, &form);
    if (activeForm_ == &form)
        activeForm_ = nullptr;
}

void Application::formShown(Form& form) {
    // Erasing first moves an already shown form to the top instead of listing it twice.
    std::erase(shownStack_, &form);
    shownStack_.push_back(&form);
    if (formListener_ && !windowless_)
        formListener_(form, true);
}

void Application::formHidden(Form& form) {
    std::erase(shownStack_, &form);
    if (activeForm_ == &form) {
        // The shown owner takes over first, then the most recently shown form still listed, else
        // no form.
        Form* next = nullptr;
        if (form.owner() && form.owner()->isShown())
            next = form.owner();
        else if (!shownStack_.empty())
            next = shownStack_.back();
        setActiveForm(next);
    }
    if (formListener_ && !windowless_)
        formListener_(form, false);
}

void Application::setActiveForm(Form* form) {
    if (activeForm_ == form)
        return;
    Form* previous = activeForm_;
    activeForm_ = form;
    if (previous && previous->isLoaded())
        previous->onDeactivate();
    // This is rechecked because the previous form's onDeactivate may have activated another form.
    if (form && activeForm_ == form)
        form->onActivate();
}

} // namespace platform::ui

#pragma once

// Text copied in another program, as a spreadsheet holds its copy on the X server: the owner of the CLIPBOARD
// selection on a connection of its own, which answers the requests for its text (UTF8_STRING, and the TARGETS it
// offers) from a thread of its own until it is destroyed. A paste into the program's window then takes the text the
// way a paste from another program does, through the X server.

#include "support/xvfb_server.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <xcb/xcb.h>

namespace testsupport {

class XClipboardOwner {
public:
    XClipboardOwner() = default;
    XClipboardOwner(const XClipboardOwner&) = delete;
    XClipboardOwner& operator=(const XClipboardOwner&) = delete;
    ~XClipboardOwner() {
        stop_ = true;
        if (thread_.joinable()) {
            // An event of its own wakes the thread from its wait.
            xcb_client_message_event_t wake{};
            wake.response_type = XCB_CLIENT_MESSAGE;
            wake.window = window_;
            wake.type = XCB_ATOM_STRING;
            wake.format = 32;
            xcb_send_event(x_.get(), 0, window_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&wake));
            xcb_flush(x_.get());
            thread_.join();
        }
    }

    // Owns the clipboard with `text` from now on; an error text, empty when the X server says this owns it.
    QString own(const QString& text) {
        if (!x_.ok())
            return QStringLiteral("no connection to the X server");
        text_ = text.toUtf8();
        xcb_connection_t* c = x_.get();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window_ = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        clipboard_ = atom("CLIPBOARD");
        utf8_ = atom("UTF8_STRING");
        targets_ = atom("TARGETS");
        if (!clipboard_ || !utf8_ || !targets_)
            return QStringLiteral("the selection's atoms are missing");
        xcb_set_selection_owner(c, window_, clipboard_, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard_), nullptr);
        const bool owned = owner && owner->owner == window_;
        std::free(owner);
        if (!owned)
            return QStringLiteral("the clipboard could not be owned");
        thread_ = std::thread([this] { answer(); });
        return QString();
    }

    // The requests for the text answered so far.
    int answered() const { return answered_; }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(x_.get(), xcb_intern_atom(x_.get(), 0, quint16(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }

    void answer() {
        xcb_connection_t* c = x_.get();
        while (!stop_) {
            xcb_generic_event_t* event = xcb_wait_for_event(c);
            if (!event)
                return;
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
                const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
                xcb_atom_t property = request->property == XCB_ATOM_NONE ? request->target : request->property;
                if (request->target == targets_) {
                    const xcb_atom_t offered[] = {targets_, utf8_};
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32, 2,
                                        offered);
                } else if (request->target == utf8_) {
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, utf8_, 8,
                                        quint32(text_.size()), text_.constData());
                    ++answered_;
                } else {
                    property = XCB_ATOM_NONE;
                }
                xcb_selection_notify_event_t notify{};
                notify.response_type = XCB_SELECTION_NOTIFY;
                notify.time = request->time;
                notify.requestor = request->requestor;
                notify.selection = request->selection;
                notify.target = request->target;
                notify.property = property;
                xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&notify));
                xcb_flush(c);
            }
            std::free(event);
        }
    }

    XConnection x_;
    QByteArray text_;
    xcb_window_t window_ = 0;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t utf8_ = XCB_ATOM_NONE;
    xcb_atom_t targets_ = XCB_ATOM_NONE;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    std::thread thread_;
};

} // namespace testsupport

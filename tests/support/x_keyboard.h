#pragma once

// A keyboard at the X server: key presses and releases sent through the XTest extension on a connection of its own,
// so they reach the window exactly as a clerk's keys do (the X server's focus, the keyboard map, Qt's xcb input, and
// an input method between them where one runs).

#include "support/xvfb_server.h"

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <optional>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace testsupport {

namespace keysym {
inline constexpr xcb_keysym_t Return = 0xff0d;
inline constexpr xcb_keysym_t Tab = 0xff09;
inline constexpr xcb_keysym_t Escape = 0xff1b;
inline constexpr xcb_keysym_t BackSpace = 0xff08;
inline constexpr xcb_keysym_t ShiftL = 0xffe1;
inline constexpr xcb_keysym_t ControlL = 0xffe3;
} // namespace keysym

// What keeps a connection from sending input through XTest; empty when it can.
inline QString xtestMissing(XConnection& x) {
    if (!x.ok())
        return QStringLiteral("cannot connect to the X server");
    xcb_test_get_version_reply_t* version =
        xcb_test_get_version_reply(x.get(), xcb_test_get_version(x.get(), 2, 2), nullptr);
    if (!version)
        return QStringLiteral("the X server has no XTest extension");
    std::free(version);
    return QString();
}

class XKeyboard {
public:
    // Connects to the display of $DISPLAY and reads its keyboard map; an error text, empty when ready.
    QString open() {
        if (const QString missing = xtestMissing(x_); !missing.isEmpty())
            return missing;
        const xcb_setup_t* setup = xcb_get_setup(x_.get());
        minKeycode_ = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            x_.get(), xcb_get_keyboard_mapping(x_.get(), setup->min_keycode, quint8(count)), nullptr);
        if (!mapping)
            return QStringLiteral("the keyboard map cannot be read");
        perKeycode_ = mapping->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
        keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(mapping));
        std::free(mapping);
        return QString();
    }

    // Presses and releases the key of a keysym, with Shift when the map has it on the shifted level.
    bool tap(xcb_keysym_t keysym) { return chord(0, keysym); }

    // The same with a modifier key (a keysym such as keysym::ControlL) held down around it; 0: none.
    bool chord(xcb_keysym_t modifier, xcb_keysym_t keysym) {
        const std::optional<Key> key = find(keysym);
        if (!key)
            return false;
        const std::optional<Key> held = modifier != 0 ? find(modifier) : std::nullopt;
        if (modifier != 0 && !held)
            return false;
        const std::optional<Key> shift = key->shifted ? find(keysym::ShiftL) : std::nullopt;
        if (key->shifted && !shift)
            return false;
        if (held)
            send(XCB_KEY_PRESS, held->code);
        if (shift)
            send(XCB_KEY_PRESS, shift->code);
        send(XCB_KEY_PRESS, key->code);
        send(XCB_KEY_RELEASE, key->code);
        if (shift)
            send(XCB_KEY_RELEASE, shift->code);
        if (held)
            send(XCB_KEY_RELEASE, held->code);
        xcb_flush(x_.get());
        return true;
    }

    // Returns once the X server has taken every key sent so far (a round trip on the keyboard's connection).
    void sync() { std::free(xcb_get_input_focus_reply(x_.get(), xcb_get_input_focus(x_.get()), nullptr)); }

    // Types printable ASCII text key by key.
    bool type(const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() < 0x20 || c.unicode() > 0x7e || !tap(c.unicode()))
                return false;
        }
        return true;
    }

private:
    struct Key {
        xcb_keycode_t code;
        bool shifted;
    };

    std::optional<Key> find(xcb_keysym_t keysym) const {
        for (size_t i = 0; perKeycode_ > 0 && i < keysyms_.size(); ++i) {
            const size_t level = i % perKeycode_;
            if (keysyms_[i] == keysym && level < 2)
                return Key{xcb_keycode_t(minKeycode_ + i / perKeycode_), level == 1};
        }
        return std::nullopt;
    }

    void send(quint8 type, xcb_keycode_t code) {
        xcb_test_fake_input(x_.get(), type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    XConnection x_;
    xcb_keycode_t minKeycode_ = 0;
    size_t perKeycode_ = 0;
    std::vector<xcb_keysym_t> keysyms_;
};

} // namespace testsupport

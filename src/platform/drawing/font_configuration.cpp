#include "platform/drawing/font_configuration.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <system_error>

namespace platform::drawing {

namespace {

bool loadConfiguration() {
    const bool loaded = FcInit() == FcTrue;
    // Qt's font database is filled from that configuration under its own lock, once.
    QFontDatabase::families();
    // The first Japanese text in the application's font (the menu bar's captions) makes the database ask
    // fontconfig for the fallback families of each script, a sort of every installed font per script. The
    // database keeps those answers for all threads, so they are asked for here, in the order a window's text asks
    // for them, through one character of each script; the fonts this thread opens on the way are its own and stay
    // unused.
    const QFontMetrics metrics{QFont()};
    metrics.height();
    metrics.inFont(QChar(u'ア'));
    metrics.inFont(QChar(u'漢'));
    return loaded;
}

} // namespace

FontConfigurationLoad::FontConfigurationLoad() {
    try {
        thread_ = std::thread([this] { loaded_ = loadConfiguration(); });
    } catch (const std::system_error&) {
        // No thread to be had (the user's process limit reached): the fonts load where they are first needed.
    }
}

FontConfigurationLoad::~FontConfigurationLoad() {
    if (thread_.joinable())
        thread_.join();
}

bool FontConfigurationLoad::wait() {
    if (thread_.joinable()) {
        thread_.join();
        waited_ = true;
    } else if (!waited_) {
        loaded_ = loadConfiguration();
        waited_ = true;
    }
    return loaded_;
}

} // namespace platform::drawing

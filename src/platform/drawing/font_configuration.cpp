#include "platform/drawing/font_configuration.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

namespace platform::drawing {

FontConfigurationLoad::FontConfigurationLoad()
    : thread_([this] {
        loaded_ = FcInit() == FcTrue;
        // Qt's font database is filled from that configuration under its own lock, once.
        QFontDatabase::families();
    }) {}

FontConfigurationLoad::~FontConfigurationLoad() {
    wait();
}

bool FontConfigurationLoad::wait() {
    if (thread_.joinable())
        thread_.join();
    return loaded_;
}

} // namespace platform::drawing

#include "platform/drawing/font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace platform::drawing {

FontConfigurationLoad::FontConfigurationLoad()
    : thread_([this] { loaded_ = FcInit() == FcTrue; }) {}

FontConfigurationLoad::~FontConfigurationLoad() {
    wait();
}

bool FontConfigurationLoad::wait() {
    if (thread_.joinable())
        thread_.join();
    return loaded_;
}

} // namespace platform::drawing

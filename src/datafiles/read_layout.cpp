/*
 * Hands out the kind's item list for layout style 0 or 1, and raises error 9 for any other style.
 */
#include "datafiles/read_layout.h"

#include "platform/vb/runtime_error.h"

namespace datafiles {

const slipmodel::DataLayOutItemList& ReadLayout::items(qint32 style) const {
    if (style != 0 && style != 1)
        platform::vb::raise(platform::vb::ErrSubscript);
    return itemLists[std::size_t(style)];
}

} // namespace datafiles

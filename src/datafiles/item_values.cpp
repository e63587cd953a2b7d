/*
 * Marks a block's values as failed and keeps the failure's cause as text.
 */
#include "datafiles/item_values.h"

#include "platform/vb/runtime_error.h"

namespace datafiles {

BlockValues& BlockValues::fail(const std::exception& failure) {
    failed = true;
    fault = platform::vb::causeOf(failure);
    return *this;
}

} // namespace datafiles

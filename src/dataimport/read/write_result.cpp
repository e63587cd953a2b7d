/*
 * Marks a write result as stopped, keeping the cause that platform::vb::causeOf finds in the
 * failure, and returns that same result.
 */
#include "dataimport/read/write_result.h"

#include "platform/vb/runtime_error.h"

namespace dataimport {

WriteResult& WriteResult::fail(const std::exception& failure) {
    failed = true;
    fault = platform::vb::causeOf(failure);
    return *this;
}

} // namespace dataimport

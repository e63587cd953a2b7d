#include "platform/vb/array.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace platform::vb::detail {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this a block is left to the ordinary heap: rounding it up to whole huge pages would waste more than
// the faults it saves.
constexpr std::size_t kHugeBlockFrom = 4 * kHugePage;

std::size_t hugeRounded(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

void* allocateElements(std::size_t bytes) {
    if (bytes < kHugeBlockFrom)
        return ::operator new(bytes);
    const std::size_t rounded = hugeRounded(bytes);
    void* memory = nullptr;
    if (posix_memalign(&memory, kHugePage, rounded) != 0)
        throw std::bad_alloc();
    // Only advice: where the kernel has no huge pages to give, the block works with ordinary ones.
    madvise(memory, rounded, MADV_HUGEPAGE);
    return memory;
}

void releaseElements(void* memory, std::size_t bytes) noexcept {
    if (bytes < kHugeBlockFrom)
        ::operator delete(memory);
    else
        std::free(memory);
}

} // namespace platform::vb::detail

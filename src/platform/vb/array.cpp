#include "platform/vb/array.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace platform::vb::detail {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this a block is left to the ordinary heap: rounding it up to whole huge pages would waste more than
// the faults it saves.
constexpr std::size_t kHugeBlockFrom = 4 * kHugePage;

std::size_t hugeRounded(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// The last huge block given back, kept for the next one of about its size. A read drops the read-slip buffer
// of the previous read just before it asks for one as large, and every page of fresh memory costs a fault and
// a cleared page (and huge pages often a compaction of memory first), more than building its slips. At most one
// block is kept; a block given back later replaces it.
struct SpareBlock {
    std::mutex lock;
    void* memory = nullptr;
    std::size_t bytes = 0;
};

// Never destroyed: arrays of static state give their blocks back while the program's statics are torn down.
SpareBlock& spare() {
    static SpareBlock& block = *new SpareBlock;
    return block;
}

} // namespace

void* allocateElements(std::size_t bytes) {
    if (bytes < kHugeBlockFrom)
        return ::operator new(bytes);
    const std::size_t rounded = hugeRounded(bytes);
    {
        SpareBlock& s = spare();
        const std::lock_guard<std::mutex> guard(s.lock);
        if (s.memory && s.bytes >= rounded && s.bytes / 2 <= rounded) {
            s.bytes = 0;
            return std::exchange(s.memory, nullptr);
        }
    }
    void* memory = nullptr;
    if (posix_memalign(&memory, kHugePage, rounded) != 0)
        throw std::bad_alloc();
    // Only advice: where the kernel has no huge pages to give, the block works with ordinary ones.
    madvise(memory, rounded, MADV_HUGEPAGE);
    return memory;
}

void releaseElements(void* memory, std::size_t bytes) noexcept {
    if (bytes < kHugeBlockFrom) {
        ::operator delete(memory);
        return;
    }
    void* older = nullptr;
    {
        SpareBlock& s = spare();
        const std::lock_guard<std::mutex> guard(s.lock);
        older = std::exchange(s.memory, memory);
        s.bytes = hugeRounded(bytes);
    }
    std::free(older);
}

} // namespace platform::vb::detail

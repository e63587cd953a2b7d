#include "platform/vb/array.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace platform::vb::detail {

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// From this size a block is a mapping of its own, which grows by moving its pages, not by copying them (the heap
// copies a block it cannot grow in place). Smaller blocks are left to the heap.
constexpr std::size_t kMappedFrom = std::size_t(256) << 10;
// From this size a block is asked for in huge pages: below it, rounding it up to whole huge pages would waste
// more than the faults it saves.
constexpr std::size_t kHugeBlockFrom = 4 * kHugePage;

std::size_t hugeRounded(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// The size of the mapping of a block of `bytes` (kMappedFrom or more).
std::size_t mappedSize(std::size_t bytes) {
    return bytes >= kHugeBlockFrom ? hugeRounded(bytes) : (bytes + kPage - 1) / kPage * kPage;
}

// Address space of `bytes` plus one huge page, so that a range aligned to a huge page fits in it.
char* reserveAligned(std::size_t bytes, char*& aligned) {
    void* raw = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    aligned = reinterpret_cast<char*>((address + kHugePage - 1) / kHugePage * kHugePage);
    return static_cast<char*>(raw);
}

// Gives back what lies around [aligned, aligned + bytes) of a reservation from reserveAligned.
void trimReservation(char* raw, char* aligned, std::size_t bytes) {
    if (aligned > raw)
        munmap(raw, std::size_t(aligned - raw));
    char* end = raw + bytes + kHugePage;
    if (aligned + bytes < end)
        munmap(aligned + bytes, std::size_t(end - (aligned + bytes)));
}

void* mapPages(std::size_t size) {
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    return memory;
}

// A mapping of its own for a large block, aligned to huge pages and asked for in them (only advice: where the
// kernel has none to give, the block works with ordinary pages).
void* mapHuge(std::size_t rounded) {
    char* aligned = nullptr;
    char* raw = reserveAligned(rounded, aligned);
    trimReservation(raw, aligned, rounded);
    madvise(aligned, rounded, MADV_HUGEPAGE);
    return aligned;
}

// The block's pages moved to a larger mapping: nothing is copied and no page of the elements is touched again;
// the new part is fresh memory that is faulted in only where elements go. (The kernel chooses the place, which
// may not be aligned to huge pages: only the huge pages the moved range still covers whole are used as such.)
void* remapPages(void* memory, std::size_t oldSize, std::size_t newSize, bool huge) {
    void* moved = mremap(memory, oldSize, newSize, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        throw std::bad_alloc();
    if (huge)
        madvise(moved, newSize, MADV_HUGEPAGE);
    return moved;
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
    if (bytes < kMappedFrom) {
        void* memory = std::malloc(bytes ? bytes : 1);
        if (!memory)
            throw std::bad_alloc();
        return memory;
    }
    if (bytes < kHugeBlockFrom)
        return mapPages(mappedSize(bytes));
    const std::size_t rounded = hugeRounded(bytes);
    {
        SpareBlock& s = spare();
        const std::lock_guard<std::mutex> guard(s.lock);
        if (s.memory && s.bytes >= rounded && s.bytes / 2 <= rounded) {
            // The part past the request goes back: the block's size is worked out from the request when it is
            // given back or grown.
            if (s.bytes > rounded)
                munmap(static_cast<char*>(s.memory) + rounded, s.bytes - rounded);
            s.bytes = 0;
            return std::exchange(s.memory, nullptr);
        }
    }
    return mapHuge(rounded);
}

void releaseElements(void* memory, std::size_t bytes) noexcept {
    if (bytes < kMappedFrom) {
        std::free(memory);
        return;
    }
    if (bytes < kHugeBlockFrom) {
        munmap(memory, mappedSize(bytes));
        return;
    }
    void* older = nullptr;
    std::size_t olderBytes = 0;
    {
        SpareBlock& s = spare();
        const std::lock_guard<std::mutex> guard(s.lock);
        older = std::exchange(s.memory, memory);
        olderBytes = std::exchange(s.bytes, hugeRounded(bytes));
    }
    if (older)
        munmap(older, olderBytes);
}

void* reallocateElements(void* memory, std::size_t oldBytes, std::size_t newBytes) {
    if (oldBytes < kMappedFrom && newBytes < kMappedFrom) {
        void* moved = std::realloc(memory, newBytes ? newBytes : 1);
        if (!moved)
            throw std::bad_alloc();
        return moved;
    }
    if (oldBytes >= kMappedFrom && newBytes >= kMappedFrom && newBytes >= oldBytes) {
        const std::size_t oldSize = mappedSize(oldBytes);
        const std::size_t newSize = mappedSize(newBytes);
        if (newSize == oldSize)
            return memory;
        return remapPages(memory, oldSize, newSize, newBytes >= kHugeBlockFrom);
    }
    // Into or out of a mapping of its own, or smaller: the bytes are copied.
    void* fresh = allocateElements(newBytes);
    std::memcpy(fresh, memory, std::min(oldBytes, newBytes));
    releaseElements(memory, oldBytes);
    return fresh;
}

} // namespace platform::vb::detail

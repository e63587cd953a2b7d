#pragma once

#include "platform/vb/runtime_error.h"

#include <QTypeInfo>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform::vb {

namespace detail {

// Raw memory for array elements. Blocks of several megabytes (the read-slip buffer of a few thousand slips)
// are asked for in huge pages: touching tens of megabytes page by page costs more than filling the slips.
// std::bad_alloc when the memory is not there, as a plain new would.
void* allocateElements(std::size_t bytes);
void releaseElements(void* memory, std::size_t bytes) noexcept;
// The block resized, its first min(oldBytes, newBytes) bytes kept (moved as bytes, where they are when the block
// can grow in place). Memory the elements were in is never touched again: large blocks move by remapping their
// pages, not by copying them into fresh ones. std::bad_alloc (the old block kept) when the memory is not there.
void* reallocateElements(void* memory, std::size_t oldBytes, std::size_t newBytes);

// Element storage of the arrays: value-initialised, contiguous (also for bool), copyable. A ReDim Preserve that
// grows the storage leaves room for more: a buffer grown by a few elements at a time (the read-slip buffer, one
// file after another) would otherwise move every element it holds at each step. The array's bounds are the
// elements' count; the room past it holds no elements.
template <class T>
class ArrayStorage {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

public:
    ArrayStorage() = default;
    ArrayStorage(const ArrayStorage& o) {
        T* fresh = allocate(o.size_);
        try {
            std::uninitialized_copy_n(o.items_, o.size_, fresh);
        } catch (...) {
            releaseElements(fresh, o.size_ * sizeof(T));
            throw;
        }
        items_ = fresh;
        size_ = o.size_;
        capacity_ = o.size_;
    }
    ArrayStorage(ArrayStorage&& o) noexcept
        : items_(std::exchange(o.items_, nullptr))
        , size_(std::exchange(o.size_, 0))
        , capacity_(std::exchange(o.capacity_, 0)) {}
    ArrayStorage& operator=(const ArrayStorage& o) {
        if (this != &o) {
            ArrayStorage copy(o);
            swap(copy);
        }
        return *this;
    }
    ArrayStorage& operator=(ArrayStorage&& o) noexcept {
        ArrayStorage moved(std::move(o));
        swap(moved);
        return *this;
    }
    ~ArrayStorage() { destroy(items_, size_, capacity_); }

    // Fresh elements, all T{}, in storage of exactly n. Of the same count the elements are set back in place: a
    // ReDim per record or per slip of the same bounds then allocates nothing.
    void reset(std::size_t n) {
        if constexpr (std::is_copy_assignable_v<T>) {
            if (n == size_ && items_) {
                std::fill_n(items_, n, T{});
                return;
            }
        }
        T* fresh = valueConstructed(n, 0, nullptr);
        destroy(std::exchange(items_, fresh), std::exchange(size_, n), std::exchange(capacity_, n));
    }
    // Keeps the first min(old, n) elements; new ones are T{}. Within the room the elements stay where they are;
    // beyond it they move to storage half as large again as needed (exactly n for the first storage). Elements
    // that may be moved as bytes (Qt's relocatable types) move with their block.
    void resize(std::size_t n) {
        if (items_ && n <= capacity_) {
            if (n < size_)
                std::destroy_n(items_ + n, size_ - n);
            else
                std::uninitialized_value_construct_n(items_ + size_, n - size_);
            size_ = n;
            return;
        }
        const std::size_t room = items_ ? std::max(n, grown(capacity_)) : n;
        if constexpr (QTypeInfo<T>::isRelocatable) {
            if (items_) {
                items_ = static_cast<T*>(reallocateElements(items_, capacity_ * sizeof(T), room * sizeof(T)));
                capacity_ = room;
                std::uninitialized_value_construct_n(items_ + size_, n - size_);
                size_ = n;
                return;
            }
        }
        T* fresh = valueConstructed(n, std::min(n, size_), items_, room);
        destroy(std::exchange(items_, fresh), std::exchange(size_, n), std::exchange(capacity_, room));
    }
    void clear() { destroy(std::exchange(items_, nullptr), std::exchange(size_, 0), std::exchange(capacity_, 0)); }
    void swap(ArrayStorage& o) noexcept {
        std::swap(items_, o.items_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
    }

    std::size_t size() const { return size_; }
    // Elements the storage holds room for (at least size()).
    std::size_t capacity() const { return capacity_; }
    T* data() { return items_; }
    const T* data() const { return items_; }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }

private:
    static T* allocate(std::size_t n) { return n ? static_cast<T*>(allocateElements(n * sizeof(T))) : nullptr; }
    // Half as large again, within what an array may hold (checkedTotal keeps n * sizeof(T) below 2 GB).
    static std::size_t grown(std::size_t capacity) {
        const std::size_t most = std::size_t(std::numeric_limits<int>::max()) / sizeof(T);
        return std::min(most, capacity + capacity / 2 + 1);
    }
    // Storage of room for `room` (at least n) elements, n of them: the first `moved` move-constructed from
    // `from`, the rest T{}.
    static T* valueConstructed(std::size_t n, std::size_t moved, T* from, std::size_t room = 0) {
        room = std::max(room, n);
        T* fresh = allocate(room);
        std::size_t built = 0;
        try {
            std::uninitialized_move_n(from, moved, fresh);
            built = moved;
            std::uninitialized_value_construct_n(fresh + moved, n - moved);
        } catch (...) {
            std::destroy_n(fresh, built);
            if (fresh)
                releaseElements(fresh, room * sizeof(T));
            throw;
        }
        return fresh;
    }
    static void destroy(T* items, std::size_t n, std::size_t room) noexcept {
        if (!items)
            return;
        std::destroy_n(items, n);
        releaseElements(items, room * sizeof(T));
    }

    T* items_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Element count of one dimension: an upper bound below the lower one is a subscript error.
inline qint64 dimensionExtent(int lower, int upper) {
    if (upper < lower)
        raise(ErrSubscript);
    return static_cast<qint64>(upper) - lower + 1;
}

// Elements needing more than 2 GB are out of memory (7), as in a 32-bit process: a bound read from a damaged
// file must give a trappable error, not an allocation that zero-fills gigabytes.
template <class T>
std::size_t checkedTotal(qint64 total) {
    if (total > std::numeric_limits<int>::max() / static_cast<qint64>(sizeof(T)))
        raise(ErrOutOfMemory);
    return static_cast<std::size_t>(total);
}

} // namespace detail

namespace detail {

// Shared body of the arrays. Default-constructed an array is not allocated, like a dynamic array before its
// first ReDim; every index is checked (error 9). The first index varies fastest in storage, the order in which
// whole arrays are written to raw files.
template <class T, int D>
class ArrayN {
public:
    static_assert(D >= 1);

    bool isAllocated() const { return allocated_; }
    // dim counts from 1; an unallocated array or a dimension that does not exist raises 9.
    int lbound(int dim) const { return lowers_[checkDim(dim)]; }
    int ubound(int dim) const { return uppers_[checkDim(dim)]; }
    int count() const { return static_cast<int>(items_.size()); }

    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    T* begin() { return items_.data(); }
    T* end() { return items_.data() + items_.size(); }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + items_.size(); }

    void erase() {
        items_.clear();
        lowers_ = {};
        uppers_ = {};
        allocated_ = false;
        setExtents();
    }

protected:
    void redimBounds(const std::array<int, D>& lowers, const std::array<int, D>& uppers) {
        items_.reset(total(lowers, uppers));
        lowers_ = lowers;
        uppers_ = uppers;
        allocated_ = true;
        setExtents();
    }

    // Only the upper bound of the last dimension may change (else 9). With the first index fastest the
    // last dimension is the slowest one, so the kept elements stay where they are.
    void redimPreserveBounds(const std::array<int, D>& lowers, const std::array<int, D>& uppers) {
        if (!allocated_) {
            redimBounds(lowers, uppers);
            return;
        }
        for (int d = 0; d < D; ++d) {
            if (lowers[d] != lowers_[d] || (d < D - 1 && uppers[d] != uppers_[d]))
                raise(ErrSubscript);
        }
        items_.resize(total(lowers, uppers));
        uppers_ = uppers;
        setExtents();
    }

    // Every element is reached through here: one unsigned compare per index checks both bounds (an index below
    // the lower bound wraps around past the extent), and an array not allocated has no extent at all.
    std::size_t offset(const std::array<int, D>& idx) const {
        std::size_t off = 0;
        for (int d = 0; d < D; ++d) {
            const quint64 at = static_cast<quint64>(static_cast<qint64>(idx[d]) - lowers_[d]);
            if (at >= extents_[d])
                raise(ErrSubscript);
            off += static_cast<std::size_t>(at) * strides_[d];
        }
        return off;
    }

    ArrayStorage<T> items_;

private:
    int checkDim(int dim) const {
        if (!allocated_ || dim < 1 || dim > D)
            raise(ErrSubscript);
        return dim - 1;
    }
    static std::size_t total(const std::array<int, D>& lowers, const std::array<int, D>& uppers) {
        qint64 n = 1;
        for (int d = 0; d < D; ++d) {
            n *= dimensionExtent(lowers[d], uppers[d]);
            checkedTotal<T>(n);
        }
        return checkedTotal<T>(n);
    }

    // The extents and strides of the bounds, kept for offset(); all extents 0 while not allocated.
    void setExtents() {
        quint64 stride = 1;
        for (int d = 0; d < D; ++d) {
            extents_[d] = allocated_ ? static_cast<quint64>(static_cast<qint64>(uppers_[d]) - lowers_[d] + 1) : 0;
            strides_[d] = static_cast<std::size_t>(stride);
            stride *= extents_[d];
        }
    }

    std::array<int, D> lowers_{};
    std::array<int, D> uppers_{};
    std::array<quint64, D> extents_{};
    std::array<std::size_t, D> strides_{};
    bool allocated_ = false;
};

} // namespace detail

// A one-dimensional array with any lower bound: Array(lower, upper); element [i].
template <class T>
class Array : public detail::ArrayN<T, 1> {
public:
    Array() = default;
    Array(int lower, int upper) { redim(lower, upper); }

    // Contents reset to T{}.
    void redim(int lower, int upper) { this->redimBounds({lower}, {upper}); }
    // Keeps the overlapping elements; the lower bound cannot change (error 9). An unallocated array is
    // simply allocated.
    void redimPreserve(int lower, int upper) { this->redimPreserveBounds({lower}, {upper}); }

    using detail::ArrayN<T, 1>::lbound;
    using detail::ArrayN<T, 1>::ubound;
    int lbound() const { return this->lbound(1); }
    int ubound() const { return this->ubound(1); }

    T& operator[](int i) { return this->items_[this->offset({i})]; }
    const T& operator[](int i) const { return this->items_[this->offset({i})]; }
};

// Two dimensions: Array2(l1, u1, l2, u2); element (i, j).
template <class T>
class Array2 : public detail::ArrayN<T, 2> {
public:
    Array2() = default;
    Array2(int l1, int u1, int l2, int u2) { redim(l1, u1, l2, u2); }

    void redim(int l1, int u1, int l2, int u2) { this->redimBounds({l1, l2}, {u1, u2}); }
    void redimPreserve(int l1, int u1, int l2, int u2) { this->redimPreserveBounds({l1, l2}, {u1, u2}); }

    T& operator()(int i, int j) { return this->items_[this->offset({i, j})]; }
    const T& operator()(int i, int j) const { return this->items_[this->offset({i, j})]; }
};

// Three dimensions: Array3(l1, u1, l2, u2, l3, u3); element (i, j, k).
template <class T>
class Array3 : public detail::ArrayN<T, 3> {
public:
    Array3() = default;
    Array3(int l1, int u1, int l2, int u2, int l3, int u3) { redim(l1, u1, l2, u2, l3, u3); }

    void redim(int l1, int u1, int l2, int u2, int l3, int u3) { this->redimBounds({l1, l2, l3}, {u1, u2, u3}); }
    void redimPreserve(int l1, int u1, int l2, int u2, int l3, int u3) {
        this->redimPreserveBounds({l1, l2, l3}, {u1, u2, u3});
    }

    T& operator()(int i, int j, int k) { return this->items_[this->offset({i, j, k})]; }
    const T& operator()(int i, int j, int k) const { return this->items_[this->offset({i, j, k})]; }

    // Every element (i, j, k) of the first index i set to `value`, i checked once (9 when out of range).
    void fillFirst(int i, const T& value) {
        T* at = &this->items_[this->offset({i, this->lbound(2), this->lbound(3)})];
        const std::size_t stride = static_cast<std::size_t>(this->ubound(1)) - this->lbound(1) + 1;
        const std::size_t n = this->items_.size() / stride;
        for (std::size_t m = 0; m < n; ++m, at += stride)
            *at = value;
    }
};

// An Array3 whose every change can be told: each way to write it (an element assigned, a ReDim, an Erase, an
// assignment of the whole array) gives it a revision no array of its element type had before, so that what is
// worked out from its elements stays right for as long as its revision does. An element is written only by
// assigning it (no reference or pointer to an element can be held to write it later), and it is no Array3 to code
// that takes one.
template <class T>
class RevisedArray3 : private Array3<T> {
    using Base = Array3<T>;

public:
    // An element for writing: assigning it writes the array and gives it a new revision.
    class Element {
    public:
        Element& operator=(const T& value) {
            array_.revise();
            array_.Base::operator()(i_, j_, k_) = value;
            return *this;
        }
        Element& operator=(const Element& other) { return *this = static_cast<const T&>(other); }
        operator const T&() const { return std::as_const(array_).Base::operator()(i_, j_, k_); }

    private:
        friend class RevisedArray3;
        Element(RevisedArray3& array, int i, int j, int k)
            : array_(array)
            , i_(i)
            , j_(j)
            , k_(k) {
            (void)std::as_const(array).Base::operator()(i, j, k); // error 9 where the element is named
        }
        RevisedArray3& array_;
        int i_, j_, k_;
    };

    RevisedArray3() = default;
    RevisedArray3(const RevisedArray3& o)
        : Base(o) {}
    RevisedArray3(RevisedArray3&& o) noexcept
        : Base(std::move(o)) {
        o.revise();
    }
    RevisedArray3& operator=(const RevisedArray3& o) {
        Base::operator=(o);
        revise();
        return *this;
    }
    RevisedArray3& operator=(RevisedArray3&& o) noexcept {
        Base::operator=(std::move(o));
        revise();
        o.revise();
        return *this;
    }

    quint64 revision() const { return revision_; }

    using Base::count;
    using Base::isAllocated;
    using Base::lbound;
    using Base::ubound;
    const T* data() const { return Base::data(); }
    const T* begin() const { return Base::begin(); }
    const T* end() const { return Base::end(); }

    void redim(int l1, int u1, int l2, int u2, int l3, int u3) {
        revise();
        Base::redim(l1, u1, l2, u2, l3, u3);
    }
    void redimPreserve(int l1, int u1, int l2, int u2, int l3, int u3) {
        revise();
        Base::redimPreserve(l1, u1, l2, u2, l3, u3);
    }
    void erase() {
        revise();
        Base::erase();
    }

    const T& operator()(int i, int j, int k) const { return Base::operator()(i, j, k); }
    Element operator()(int i, int j, int k) { return Element(*this, i, j, k); }

private:
    static quint64 fresh() {
        static std::atomic<quint64> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    void revise() { revision_ = fresh(); }

    quint64 revision_ = fresh();
};

} // namespace platform::vb

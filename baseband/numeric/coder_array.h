// The baseband's N-dimensional array: column-major (first index fastest),
// extents held as 32-bit ints, storage either owned or borrowed from the caller.
// Owned storage comes from the FFT library's allocator (see aligned_storage.h).
#pragma once

#include "baseband/numeric/aligned_storage.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace ZD::coder {

template <typename T, int N>
class array {
    static_assert(N >= 1, "an array has at least one dimension");

public:
    using value_type = T;

    array() { extents_.fill(0); }

    array(const array& other) { extents_.fill(0); copy_from(other); }

    array(array&& other) noexcept
        : data_(other.data_), numel_(other.numel_), capacity_(other.capacity_),
          owner_(other.owner_), extents_(other.extents_)
    {
        other.data_ = nullptr;
        other.numel_ = 0;
        other.capacity_ = 0;
        other.owner_ = true;
        other.extents_.fill(0);
    }

    ~array() { release(); }

    array& operator=(const array& other)
    {
        if (this != &other) copy_from(other);
        return *this;
    }

    array& operator=(array&& other) noexcept
    {
        if (this != &other) {
            release();
            data_ = other.data_;
            numel_ = other.numel_;
            capacity_ = other.capacity_;
            owner_ = other.owner_;
            extents_ = other.extents_;
            other.data_ = nullptr;
            other.numel_ = 0;
            other.capacity_ = 0;
            other.owner_ = true;
            other.extents_.fill(0);
        }
        return *this;
    }

    // Wraps memory the caller owns; the array never frees it.
    template <typename... Dims>
    void set(T* data, Dims... dims)
    {
        static_assert(sizeof...(Dims) == N, "one extent per dimension");
        release();
        data_ = data;
        owner_ = false;
        int i = 0;
        ((extents_[i++] = clamp_extent(static_cast<long long>(dims))), ...);
        const long long count = product_of(extents_);
        assert(count <= 2147483647LL && "wrapped memory larger than an array can index");
        numel_ = static_cast<int>(std::min(count, 2147483647LL));
        capacity_ = numel_;
    }

    bool is_owner() const { return owner_; }

    // Sets the extents. Growing past the capacity reallocates: the capacity
    // starts at max(16, old capacity) and doubles until the elements fit
    // (saturating at 2^31 - 1 once 2^30 is reached); new elements are zero.
    // Shrinking keeps the buffer. A negative extent counts as 0; extents whose
    // product exceeds 2^31 - 1 are rejected with std::length_error and leave
    // the array as it was.
    template <typename... Dims>
    void set_size(Dims... dims)
    {
        static_assert(sizeof...(Dims) == N, "one extent per dimension");
        std::array<int, N> wanted{};
        int i = 0;
        ((wanted[i++] = clamp_extent(static_cast<long long>(dims))), ...);
        const long long count = product_of(wanted);
        if (count > 2147483647LL) throw std::length_error("coder::array: element count exceeds 2^31 - 1");
        ensure_capacity(static_cast<int>(count));
        extents_ = wanted;
    }

    int size(int dim) const { return extents_[dim]; }
    const int* size() const { return extents_.data(); }
    int numel() const { return numel_; }
    bool is_empty() const { return numel_ == 0; }

    T* data() { return data_; }
    const T* data() const { return data_; }

    T& operator[](int i)
    {
        assert(i >= 0 && i < numel_ && "array index out of range");
        return data_[i];
    }
    const T& operator[](int i) const
    {
        assert(i >= 0 && i < numel_ && "array index out of range");
        return data_[i];
    }

    // 0-based subscripts, column-major.
    template <typename... Idx>
    T& at(Idx... idx)
    {
        static_assert(sizeof...(Idx) == N, "one subscript per dimension");
        return data_[offset(idx...)];
    }
    template <typename... Idx>
    const T& at(Idx... idx) const
    {
        static_assert(sizeof...(Idx) == N, "one subscript per dimension");
        return data_[offset(idx...)];
    }

    T* begin() { return data_; }
    T* end() { return data_ + numel_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + numel_; }

    void clear()
    {
        extents_.fill(0);
        numel_ = 0;
    }

private:
    static int clamp_extent(long long e)
    {
        assert(e >= 0 && "negative array extent");
        if (e < 0) return 0;
        if (e > 2147483647LL) throw std::length_error("coder::array: extent exceeds 2^31 - 1");
        return static_cast<int>(e);
    }

    static long long product_of(const std::array<int, N>& extents)
    {
        for (int e : extents) {
            if (e == 0) return 0;
        }
        long long n = 1;
        for (int e : extents) {
            n *= e;
            if (n > 2147483647LL) return 2147483648LL;  // already too large; stop before int64 overflow
        }
        return n;
    }

    template <typename... Idx>
    int offset(Idx... idx) const
    {
        const int subs[N] = {static_cast<int>(idx)...};
        int off = 0;
        int stride = 1;
        for (int d = 0; d < N; ++d) {
            assert(subs[d] >= 0 && subs[d] < extents_[d] && "array subscript out of range");
            off += subs[d] * stride;
            stride *= extents_[d];
        }
        return off;
    }

    // A buffer of `count` value-initialised (zero) elements in aligned storage.
    static T* allocate(int count)
    {
        T* block = static_cast<T*>(aligned_allocate(sizeof(T) * static_cast<std::size_t>(count)));
        if constexpr (std::is_trivially_default_constructible_v<T>) {
            std::memset(static_cast<void*>(block), 0, sizeof(T) * static_cast<std::size_t>(count));
        } else {
            try {
                std::uninitialized_value_construct_n(block, count);
            } catch (...) {
                aligned_release(block);
                throw;
            }
        }
        return block;
    }

    static void deallocate(T* block, int count) noexcept
    {
        if (block == nullptr) return;
        std::destroy_n(block, count);
        aligned_release(block);
    }

    void ensure_capacity(int wanted)
    {
        if (wanted > capacity_) {
            grow(wanted);
        } else if (wanted > numel_) {
            std::fill(data_ + numel_, data_ + wanted, T());
        }
        numel_ = wanted;
    }

    // Moves the elements into a new buffer of at least `wanted` elements; kept
    // out of line so that resizing within the capacity stays small.
    [[gnu::noinline]] void grow(int wanted)
    {
        int cap = std::max(16, capacity_);
        while (cap < wanted) {
            cap = cap > 1073741823 ? 2147483647 : cap * 2;
        }
        T* fresh = allocate(cap);
        if (data_ != nullptr) {
            if (owner_) {
                std::move(data_, data_ + numel_, fresh);
                deallocate(data_, capacity_);
            } else {
                std::copy(data_, data_ + numel_, fresh);
            }
        }
        data_ = fresh;
        capacity_ = cap;
        owner_ = true;
    }

    void copy_from(const array& other)
    {
        ensure_capacity(other.numel_);
        extents_ = other.extents_;
        std::copy(other.data_, other.data_ + other.numel_, data_);
    }

    void release()
    {
        if (owner_) deallocate(data_, capacity_);
        data_ = nullptr;
        numel_ = 0;
        capacity_ = 0;
        owner_ = true;
    }

    T* data_ = nullptr;
    int numel_ = 0;
    int capacity_ = 0;
    bool owner_ = true;
    std::array<int, N> extents_{};
};

}  // namespace ZD::coder

// The generated code also names the array outside the ZD namespace.
namespace coder {
using ZD::coder::array;
}

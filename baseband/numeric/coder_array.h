// The baseband's N-dimensional array: column-major (first index fastest),
// extents held as 32-bit ints, storage either owned or borrowed from the caller.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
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
        ((extents_[i++] = static_cast<int>(dims)), ...);
        numel_ = product();
        capacity_ = numel_;
    }

    bool is_owner() const { return owner_; }

    // Sets the extents. Growing past the capacity reallocates: the capacity
    // starts at max(16, old capacity) and doubles until the elements fit
    // (saturating at 2^31 - 1 once 2^30 is reached); new elements are zero.
    // Shrinking keeps the buffer.
    template <typename... Dims>
    void set_size(Dims... dims)
    {
        static_assert(sizeof...(Dims) == N, "one extent per dimension");
        int i = 0;
        ((extents_[i++] = static_cast<int>(dims)), ...);
        ensure_capacity(product());
    }

    int size(int dim) const { return extents_[dim]; }
    const int* size() const { return extents_.data(); }
    int numel() const { return numel_; }
    bool is_empty() const { return numel_ == 0; }

    T* data() { return data_; }
    const T* data() const { return data_; }

    T& operator[](int i) { return data_[i]; }
    const T& operator[](int i) const { return data_[i]; }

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
    int product() const
    {
        long long n = 1;
        for (int e : extents_) n *= e;
        return static_cast<int>(n);
    }

    template <typename... Idx>
    int offset(Idx... idx) const
    {
        const int subs[N] = {static_cast<int>(idx)...};
        int off = 0;
        int stride = 1;
        for (int d = 0; d < N; ++d) {
            off += subs[d] * stride;
            stride *= extents_[d];
        }
        return off;
    }

    void ensure_capacity(int wanted)
    {
        if (wanted > capacity_) {
            int cap = std::max(16, capacity_);
            while (cap < wanted) {
                cap = cap > 1073741823 ? 2147483647 : cap * 2;
            }
            T* fresh = new T[static_cast<std::size_t>(cap)]();
            if (data_ != nullptr) {
                std::copy(data_, data_ + numel_, fresh);
                if (owner_) delete[] data_;
            }
            data_ = fresh;
            capacity_ = cap;
            owner_ = true;
        } else if (wanted > numel_) {
            std::fill(data_ + numel_, data_ + wanted, T());
        }
        numel_ = wanted;
    }

    void copy_from(const array& other)
    {
        extents_ = other.extents_;
        ensure_capacity(other.numel_);
        std::copy(other.data_, other.data_ + other.numel_, data_);
    }

    void release()
    {
        if (owner_) delete[] data_;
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

// Counts the program's heap allocations: replaces every form of the global
// allocation functions (plain, array, non-throwing and aligned, so that each
// block is given back the way it was taken) with ones that add one to
// counted_allocations::count. Include from exactly one source file of a
// benchmark program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace counted_allocations {

inline std::atomic<long long> count{0};

inline void* allocate(std::size_t size)
{
    count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

inline void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    count.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace counted_allocations

void* operator new(std::size_t size) { return counted_allocations::allocate(size); }
void* operator new[](std::size_t size) { return counted_allocations::allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    counted_allocations::count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void* operator new(std::size_t size, std::align_val_t a) { return counted_allocations::allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return counted_allocations::allocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

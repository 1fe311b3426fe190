/*
 * Replaces the global allocation functions with ones built on malloc, aligned_alloc and free,
 * which add to one shared total while at least one AllocationCount is alive. Each count remembers
 * the total at its start and reports the growth since, on whichever thread it happened. Frees do
 * not lower the total.
 */
#include "allocation_count.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// A number rather than a flag: when an inner count ends, an outer one goes from 2 to 1 and stays
// armed.
std::atomic<int> armedCounts{0};
std::atomic<long> allocations{0};

void* allocate(std::size_t bytes, std::size_t alignment, bool nothrow)
{
    // Counted before the block is taken, so a request that fails counts too.
    if (armedCounts.load(std::memory_order_relaxed) > 0) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure below.
    if (bytes == 0) bytes = 1;
    void* block = nullptr;
    // The forms without an alignment pass 0 and so come here.
    if (alignment <= alignof(std::max_align_t)) {
        block = std::malloc(bytes);
    } else {
        // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 give 163 / 64 = 2
        // steps, 128 bytes.
        const std::size_t rounded = (bytes + alignment - 1) / alignment * alignment;
        block = std::aligned_alloc(alignment, rounded);
    }
    // The nothrow forms are noexcept, so a throw there would end the program; they return null.
    if (block == nullptr && !nothrow) throw std::bad_alloc();
    return block;
}

}  // namespace

namespace zdtest {

AllocationCount::AllocationCount() : start_(allocations.load())
{
    armedCounts.fetch_add(1);
}

AllocationCount::~AllocationCount() { armedCounts.fetch_sub(1); }

long AllocationCount::value() const { return allocations.load() - start_; }

long allocationsOf(const std::function<void()>& f)
{
    // f is already built here, so storage its std::function took is not counted. If f throws, the
    // destructor still disarms.
    const AllocationCount count;
    f();
    return count.value();
}

}  // namespace zdtest

// Every form of the global allocation functions, so that no block is taken by
// one allocator and given back to another.
void* operator new(std::size_t n) { return allocate(n, 0, false); }
void* operator new[](std::size_t n) { return allocate(n, 0, false); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, 0, true); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n, 0, true); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a), false); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a), false); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocate(n, static_cast<std::size_t>(a), true);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocate(n, static_cast<std::size_t>(a), true);
}
// free takes blocks of both malloc and aligned_alloc, so the forms below ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

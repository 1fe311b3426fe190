// Element storage of the baseband arrays. Blocks are aligned to 64 bytes, at
// least the alignment the FFT library's plans are made for, so a plan made on
// one buffer is valid (and found again) on another. They come from the global
// aligned operator new, so an allocation count sees them.
#pragma once

#include <cstddef>

namespace ZD::coder {

// Returns a block of at least `bytes` bytes (never null; throws std::bad_alloc).
void* aligned_allocate(std::size_t bytes);
// Frees a block from aligned_allocate; null is ignored.
void aligned_release(void* block) noexcept;
// The SIMD alignment offset of an address as the FFT library sees it (0 = aligned).
int alignment_offset(const void* address) noexcept;

}  // namespace ZD::coder

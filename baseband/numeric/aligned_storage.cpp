/*
 * Allocates and frees blocks at one fixed alignment and asks FFTW how far an address lies from its
 * SIMD boundary.
 */
#include "baseband/numeric/aligned_storage.h"

#include <fftw3.h>

#include <new>

namespace ZD::coder {

namespace {
constexpr std::align_val_t kBlockAlignment{64};
}  // namespace

void* aligned_allocate(std::size_t bytes)
{
    return ::operator new(bytes == 0 ? 1 : bytes, kBlockAlignment);
}

void aligned_release(void* block) noexcept
{
    // The alignment must equal the one used to allocate, as it selects the matching operator
    // delete.
    if (block != nullptr) ::operator delete(block, kBlockAlignment);
}

int alignment_offset(const void* address) noexcept
{
    return fftw_alignment_of(static_cast<double*>(const_cast<void*>(address)));
}

}  // namespace ZD::coder

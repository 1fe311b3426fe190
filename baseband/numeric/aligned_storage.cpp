#include "baseband/numeric/aligned_storage.h"

#include <fftw3.h>

#include <new>

namespace ZD::coder {

void* aligned_allocate(std::size_t bytes)
{
    void* block = fftw_malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void aligned_release(void* block) noexcept
{
    if (block != nullptr) fftw_free(block);
}

int alignment_offset(const void* address) noexcept
{
    return fftw_alignment_of(static_cast<double*>(const_cast<void*>(address)));
}

}  // namespace ZD::coder

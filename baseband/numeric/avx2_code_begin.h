// Opens a stretch of a source file compiled for AVX2 and FMA on x86, closed by
// avx2_code_end.h. Such code runs only where the kernel registry has found the
// processor able to run it; the build keeps products and sums apart, so the
// FMA target fuses nothing the source does not fuse itself. No include guard:
// each stretch opens it again.
#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS
#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2,fma")
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#endif
#endif

// Opens a stretch of a source file compiled for AVX-512 (F, BW, DQ and VL) on
// x86, closed by avx512_code_end.h. Such code runs only where the kernel
// registry has found the processor able to run it. No include guard: each
// stretch opens it again.
#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS
#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512dq,avx512vl")
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl"))), apply_to = function)
#endif
// The compiler's own AVX-512 intrinsics start from deliberately undefined
// vectors, which its uninitialised-use analysis reports at every use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

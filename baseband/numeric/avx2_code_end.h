// Closes a stretch opened by avx2_code_begin.h.
#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS
#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options
#endif

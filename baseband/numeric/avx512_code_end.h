// Closes a stretch opened by avx512_code_begin.h.
#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS
#pragma GCC diagnostic pop
#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options
#endif

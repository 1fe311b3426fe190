// Whether this build holds vector kernels: on x86, unless it was configured
// with the generic kernels alone (ZUV_GENERIC_KERNELS_ONLY), as a build for a
// processor of another architecture has them. A source of vector kernels
// compiles them under `#if ZUV_VECTOR_KERNELS` and otherwise gives each the
// generic kernel's body, which the registries then never pick.
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && !defined(ZUV_GENERIC_KERNELS_ONLY)
#define ZUV_VECTOR_KERNELS 1
#else
#define ZUV_VECTOR_KERNELS 0
#endif

// Closes a stretch opened by avx512_code_begin.h.
#if defined(__x86_64__) || defined(__i386__)
#pragma GCC diagnostic pop
#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options
#endif

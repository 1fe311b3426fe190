#include "baseband/tx/data/scramble_kernels.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

// Thirty-two bits at a time: 1 where the bit is not 0, added to the sequence;
// the rest as the generic form adds them.
void addSequenceBitsAvx2(const signed char* x, const signed char* s, std::size_t count, signed char* y)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi8(1);
    std::size_t d = 0;
    for (; d + 32 <= count; d += 32) {
        const __m256i bits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + d));
        const __m256i set = _mm256_andnot_si256(_mm256_cmpeq_epi8(bits, zero), one);
        const __m256i seq = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + d));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(y + d), _mm256_xor_si256(set, seq));
    }
    addSequenceBitsGeneric(x + d, s + d, count - d, y + d);
}

#else

void addSequenceBitsAvx2(const signed char* x, const signed char* s, std::size_t count, signed char* y)
{
    addSequenceBitsGeneric(x, s, count, y);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx2_code_end.h"

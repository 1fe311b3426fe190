// The AVX2 form of the hard decisions: 32 values a step, each comparison's
// all-ones lanes narrowed to bytes of 1 by saturating packs, the packs'
// 128-bit halves put back in order; the rest one at a time as the generic form.
#include "baseband/fec/ldpc/ldpc_hard_decisions.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::comm::internal::ldpc {

#if ZUV_VECTOR_KERNELS

void hardDecisionsAvx2(const float* llr, int n, signed char* bits)
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256i one = _mm256_set1_epi32(1);
    const auto decide = [&](const float* x) {
        return _mm256_and_si256(_mm256_castps_si256(_mm256_cmp_ps(_mm256_loadu_ps(x), zero, _CMP_LE_OQ)), one);
    };
    int r = 0;
    for (; r + 32 <= n; r += 32) {
        const __m256i low = _mm256_packs_epi32(decide(llr + r), decide(llr + r + 8));
        const __m256i high = _mm256_packs_epi32(decide(llr + r + 16), decide(llr + r + 24));
        const __m256i bytes = _mm256_packs_epi16(low, high);
        // The packs work within 128-bit halves: 32-bit groups 0 4 1 5 2 6 3 7 hold values 0..31 in order.
        const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bits + r), ordered);
    }
    hardDecisionsGeneric(llr + r, n - r, bits + r);
}

#else

void hardDecisionsAvx2(const float* llr, int n, signed char* bits) { hardDecisionsGeneric(llr, n, bits); }

#endif

}  // namespace ZD::comm::internal::ldpc

#include "baseband/numeric/avx2_code_end.h"

// The AVX-512 form of the hard decisions: 16 values a step, the comparison's
// mask setting bytes of 1; the rest under a mask of the lanes left.
#include "baseband/fec/ldpc/ldpc_hard_decisions.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::comm::internal::ldpc {

#if ZUV_VECTOR_KERNELS

void hardDecisionsAvx512(const float* llr, int n, signed char* bits)
{
    const __m512 zero = _mm512_setzero_ps();
    const __m128i one = _mm_set1_epi8(1);
    for (int r = 0; r < n; r += 16) {
        const __mmask16 lanes = n - r >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - r)) - 1u);
        const __mmask16 decided = _mm512_mask_cmp_ps_mask(lanes, _mm512_maskz_loadu_ps(lanes, llr + r), zero, _CMP_LE_OQ);
        _mm_mask_storeu_epi8(bits + r, lanes, _mm_maskz_mov_epi8(decided, one));
    }
}

#else

void hardDecisionsAvx512(const float* llr, int n, signed char* bits) { hardDecisionsGeneric(llr, n, bits); }

#endif

}  // namespace ZD::comm::internal::ldpc

#include "baseband/numeric/avx512_code_end.h"

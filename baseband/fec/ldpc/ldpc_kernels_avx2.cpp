// The layered min-sum and belief-propagation kernels on eight-float vectors (AVX2).
#include <algorithm>
#include <cstring>

#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "baseband/fec/ldpc/ldpc_kernel_registry.h"

#if ZUV_VECTOR_KERNELS

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2")
#if defined(__clang__)
// Clang takes the target as an attribute of every function declared here,
// templates instantiated after the region included.
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#endif

#include "baseband/fec/ldpc/ldpc_min_sum_lanes.h"
#include "baseband/fec/ldpc/ldpc_tanh_rule_lanes.h"

namespace ZD::comm::internal::ldpc {
namespace {

struct Avx2 {
    // Across codewords the messages stay whole: unpacking a compressed edge
    // takes more instructions here than the load it saves.
    static constexpr bool kCompressedMessages = false;
    static constexpr int W = 8;
    using V = __m256;
    using M = __m256;

    static V zero() { return _mm256_setzero_ps(); }
    static V set1(float x) { return _mm256_set1_ps(x); }
    static V loadu(const float* p) { return _mm256_loadu_ps(p); }
    static void storeu(float* p, V v) { _mm256_storeu_ps(p, v); }
    static V sub(V a, V b) { return _mm256_sub_ps(a, b); }
    static V add(V a, V b) { return _mm256_add_ps(a, b); }
    static V mul(V a, V b) { return _mm256_mul_ps(a, b); }
    static V div(V a, V b) { return _mm256_div_ps(a, b); }
    static V floor(V a) { return _mm256_floor_ps(a); }
    // As numeric::hyperbolic::FloatOps: 2^n for a whole n in -126 .. 127, and
    // for a positive normal x = f 2^e (f in [0.5, 1)) e and f.
    static V pow2(V n)
    {
        const __m256i biased = _mm256_add_epi32(_mm256_cvtps_epi32(n), _mm256_set1_epi32(127));
        return _mm256_castsi256_ps(_mm256_slli_epi32(biased, 23));
    }
    static V exponentOf(V x)
    {
        const __m256i biased = _mm256_srli_epi32(_mm256_castps_si256(x), 23);
        return _mm256_cvtepi32_ps(_mm256_sub_epi32(biased, _mm256_set1_epi32(126)));
    }
    static V fractionOf(V x)
    {
        const __m256i bits = _mm256_castps_si256(x);
        return _mm256_castsi256_ps(_mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x007FFFFF)),
                                                   _mm256_set1_epi32(0x3F000000)));
    }
    static V min(V a, V b) { return _mm256_min_ps(a, b); }
    static V max(V a, V b) { return _mm256_max_ps(a, b); }
    static V abs(V v) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), v); }
    static V signs(V v) { return _mm256_and_ps(v, _mm256_set1_ps(-0.0f)); }
    static V bxor(V a, V b) { return _mm256_xor_ps(a, b); }
    static V bor(V a, V b) { return _mm256_or_ps(a, b); }
    static M gt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static M lt(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static M le(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
    static M eq(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
    // For magnitudes (sign bit clear), their bits as integers order as the values
    // do, NaN above infinity.
    static V largerBits(V a, V b)
    {
        return _mm256_castsi256_ps(_mm256_max_epi32(_mm256_castps_si256(a), _mm256_castps_si256(b)));
    }
    static V smallerBits(V a, V b)
    {
        return _mm256_castsi256_ps(_mm256_min_epi32(_mm256_castps_si256(a), _mm256_castps_si256(b)));
    }
    static M noNaNBits(V a)
    {
        return _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(0x7F800001), _mm256_castps_si256(a)));
    }
    static V select(M m, V ifTrue, V ifFalse) { return _mm256_blendv_ps(ifFalse, ifTrue, m); }
    static M allTrue() { return _mm256_castsi256_ps(_mm256_set1_epi32(-1)); }
    static M none() { return _mm256_setzero_ps(); }
    static M mand(M a, M b) { return _mm256_and_ps(a, b); }
    static M mor(M a, M b) { return _mm256_or_ps(a, b); }
    static M mnot(M a) { return _mm256_xor_ps(a, allTrue()); }
    static unsigned bits(M m) { return static_cast<unsigned>(_mm256_movemask_ps(m)); }
    // r[i] lane j becomes r[j] lane i.
    static void transpose(V* r)
    {
        V t[8];
        V u[8];
        for (int i = 0; i < 4; ++i) {
            t[2 * i] = _mm256_unpacklo_ps(r[2 * i], r[2 * i + 1]);
            t[2 * i + 1] = _mm256_unpackhi_ps(r[2 * i], r[2 * i + 1]);
        }
        for (int h = 0; h < 2; ++h) {
            u[4 * h] = _mm256_shuffle_ps(t[4 * h], t[4 * h + 2], _MM_SHUFFLE(1, 0, 1, 0));
            u[4 * h + 1] = _mm256_shuffle_ps(t[4 * h], t[4 * h + 2], _MM_SHUFFLE(3, 2, 3, 2));
            u[4 * h + 2] = _mm256_shuffle_ps(t[4 * h + 1], t[4 * h + 3], _MM_SHUFFLE(1, 0, 1, 0));
            u[4 * h + 3] = _mm256_shuffle_ps(t[4 * h + 1], t[4 * h + 3], _MM_SHUFFLE(3, 2, 3, 2));
        }
        for (int c = 0; c < 4; ++c) {
            r[c] = _mm256_permute2f128_ps(u[c], u[4 + c], 0x20);
            r[c + 4] = _mm256_permute2f128_ps(u[c], u[4 + c], 0x31);
        }
    }
    // The sign bits of v, lane l in bit l.
    static unsigned signBits(V v) { return static_cast<unsigned>(_mm256_movemask_ps(v)); }
    // The lanes whose bit (bit l for lane l, higher bits ignored) is set.
    static M maskOf(unsigned b)
    {
        const __m256i lane = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
        const __m256i set = _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(b)), lane);
        return _mm256_castsi256_ps(_mm256_cmpeq_epi32(set, lane));
    }
    // -0 in the lanes whose bit is set, +0 elsewhere.
    static V signsOf(unsigned b) { return _mm256_and_ps(maskOf(b), _mm256_set1_ps(-0.0f)); }
};

double within(float* llr, int maxIterations, const DecoderTables& t, bool early, float scale, float offset,
              double* parity, DecoderWorkspace& ws)
{
    return lanes::layeredRows<Avx2>(llr, maxIterations, t, early, scale, offset, parity, ws);
}

void across(const float* llr, int codewords, int maxIterations, const DecoderTables& t, bool early, float scale,
            float offset, float* posterior, double* iterations, DecoderWorkspace& ws)
{
    lanes::acrossCodewords<Avx2>(llr, codewords, maxIterations, t, early, scale, offset, posterior, iterations, ws);
}

}  // namespace

double layeredBPAvx2(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                     DecoderWorkspace& ws)
{
    return lanes::layeredBPRows<Avx2>(llr, maxIterations, t, early, parity, ws, certainLayerGeneric);
}

#if defined(__clang__)
#pragma clang attribute pop
#endif
#pragma GCC pop_options

const LdpcMinSumKernels& avx2MinSumKernels()
{
    static const LdpcMinSumKernels kernels{within, across, Avx2::W};
    return kernels;
}

}  // namespace ZD::comm::internal::ldpc

#else

namespace ZD::comm::internal::ldpc {

const LdpcMinSumKernels& avx2MinSumKernels() { return genericMinSumKernels(); }

double layeredBPAvx2(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                     DecoderWorkspace& ws)
{
    return layeredBPGeneric(llr, maxIterations, t, early, parity, ws);
}

}  // namespace ZD::comm::internal::ldpc

#endif

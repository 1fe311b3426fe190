// The layered min-sum and belief-propagation kernels and the certain layer of
// belief propagation on sixteen-float vectors (AVX-512).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "baseband/fec/ldpc/ldpc_decoders.h"
#include "baseband/fec/ldpc/ldpc_kernel_registry.h"

#if ZUV_VECTOR_KERNELS

#include "baseband/numeric/avx512_code_begin.h"

#include "baseband/fec/ldpc/ldpc_block_parity.h"
#include "baseband/fec/ldpc/ldpc_min_sum_lanes.h"
#include "baseband/fec/ldpc/ldpc_tanh_rule_lanes.h"

namespace ZD::comm::internal::ldpc {
namespace {

// The vector operations that the lane templates take as their parameter. V holds sixteen floats
// and M one bit per lane, so mask logic here is plain integer logic.
struct Avx512 {
    // Across codewords the messages are kept compressed (masks unpack them in
    // two instructions).
    static constexpr bool kCompressedMessages = true;
    static constexpr int W = 16;
    using V = __m512;
    using M = __mmask16;

    static V zero() { return _mm512_setzero_ps(); }
    static V set1(float x) { return _mm512_set1_ps(x); }
    static V loadu(const float* p) { return _mm512_loadu_ps(p); }
    static void storeu(float* p, V v) { _mm512_storeu_ps(p, v); }
    static V sub(V a, V b) { return _mm512_sub_ps(a, b); }
    static V add(V a, V b) { return _mm512_add_ps(a, b); }
    static V mul(V a, V b) { return _mm512_mul_ps(a, b); }
    static V div(V a, V b) { return _mm512_div_ps(a, b); }
    static V floor(V a) { return _mm512_roundscale_ps(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    // As numeric::hyperbolic::FloatOps: 2^n for a whole n in -126 .. 127, and
    // for a positive normal x = f 2^e (f in [0.5, 1)) e and f.
    static V pow2(V n)
    {
        // Builds the float from its exponent field: n = 3 gives 130, and 130 << 23 is the bit
        // pattern of 8. At n = 128 the field would be 255, which is infinity, hence the range.
        const __m512i biased = _mm512_add_epi32(_mm512_cvtps_epi32(n), _mm512_set1_epi32(127));
        return _mm512_castsi512_ps(_mm512_slli_epi32(biased, 23));
    }
    static V exponentOf(V x)
    {
        // The bias taken off is 126, not 127, because the fraction lies in [0.5, 1): x = 6 has the
        // field 129, so e = 3. A set sign bit would be shifted into the exponent, so x must be
        // positive.
        const __m512i biased = _mm512_srli_epi32(_mm512_castps_si512(x), 23);
        return _mm512_cvtepi32_ps(_mm512_sub_epi32(biased, _mm512_set1_epi32(126)));
    }
    static V fractionOf(V x)
    {
        const __m512i bits = _mm512_castps_si512(x);
        // Keeps the mantissa and sets the exponent field to that of 0.5. For x = 6 this gives
        // 0.75, and 0.75 * 2^3 is 6 again.
        return _mm512_castsi512_ps(_mm512_or_si512(_mm512_and_si512(bits, _mm512_set1_epi32(0x007FFFFF)),
                                                   _mm512_set1_epi32(0x3F000000)));
    }
    // The merge forms over every lane (the plain ones start from an undefined vector).
    static V min(V a, V b) { return _mm512_mask_min_ps(a, allTrue(), a, b); }
    // As with min, a lane where either operand is NaN yields b, so swapping the operands changes
    // the result.
    static V max(V a, V b) { return _mm512_mask_max_ps(a, allTrue(), a, b); }
    static V abs(V v) { return _mm512_andnot_ps(_mm512_set1_ps(-0.0f), v); }
    static V signs(V v) { return _mm512_and_ps(v, _mm512_set1_ps(-0.0f)); }
    static V bxor(V a, V b) { return _mm512_xor_ps(a, b); }
    static V bor(V a, V b) { return _mm512_or_ps(a, b); }
    // The four comparisons are ordered: a NaN lane is false in each of them, so mnot(gt(a, b)) is
    // not the same as le(a, b).
    static M gt(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_GT_OQ); }
    static M lt(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
    static M le(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_LE_OQ); }
    static M eq(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
    // For magnitudes (sign bit clear), their bits as integers order as the values
    // do, NaN above infinity.
    static V largerBits(V a, V b)
    {
        // Unlike max, a NaN in either operand wins here whatever the operand order.
        const __m512i x = _mm512_castps_si512(a);
        return _mm512_castsi512_ps(_mm512_mask_max_epi32(x, allTrue(), x, _mm512_castps_si512(b)));
    }
    static V smallerBits(V a, V b)
    {
        // A NaN loses to any number here, so the result is NaN only where both operands are.
        return _mm512_castsi512_ps(_mm512_min_epi32(_mm512_castps_si512(a), _mm512_castps_si512(b)));
    }
    // Compares with the bits of infinity, so infinity itself passes. The comparison is signed: a
    // NaN with its sign bit set would count as negative and pass too, so the sign must be cleared
    // first.
    static M noNaNBits(V a) { return _mm512_cmple_epi32_mask(_mm512_castps_si512(a), _mm512_set1_epi32(0x7F800000)); }
    // The blend takes its second source where the mask bit is set, which is why ifFalse comes
    // first.
    static V select(M m, V ifTrue, V ifFalse) { return _mm512_mask_blend_ps(m, ifFalse, ifTrue); }
    static M allTrue() { return static_cast<M>(0xFFFF); }
    static M none() { return 0; }
    static M mand(M a, M b) { return static_cast<M>(a & b); }
    static M mor(M a, M b) { return static_cast<M>(a | b); }
    static M mnot(M a) { return static_cast<M>(~a & 0xFFFF); }
    static unsigned bits(M m) { return m; }
    // The merge forms of the shuffles over every lane, as min and max above.
    static V unpackLo(V a, V b) { return _mm512_mask_unpacklo_ps(a, allTrue(), a, b); }
    static V unpackHi(V a, V b) { return _mm512_mask_unpackhi_ps(a, allTrue(), a, b); }
    static V unpackLoPairs(V a, V b)
    {
        // Viewed as doubles, two neighbouring floats move as one unit; 0xFF covers all eight
        // double lanes.
        const __m512d x = _mm512_castps_pd(a);
        return _mm512_castpd_ps(_mm512_mask_unpacklo_pd(x, 0xFF, x, _mm512_castps_pd(b)));
    }
    static V unpackHiPairs(V a, V b)
    {
        const __m512d x = _mm512_castps_pd(a);
        return _mm512_castpd_ps(_mm512_mask_unpackhi_pd(x, 0xFF, x, _mm512_castps_pd(b)));
    }
    // 128-bit lanes 0 and 2 (even) or 1 and 3 (odd) of a, then the same of b.
    static V evenQuarters(V a, V b) { return _mm512_mask_shuffle_f32x4(a, allTrue(), a, b, 0x88); }
    static V oddQuarters(V a, V b) { return _mm512_mask_shuffle_f32x4(a, allTrue(), a, b, 0xDD); }
    // r[i] lane j becomes r[j] lane i.
    static void transpose(V* r)
    {
        // Three stages: interleave neighbouring rows, join pairs into groups of four rows, then
        // move whole 128-bit lanes. The unpacks work within each 128-bit lane, so t[0] begins with
        // r[0][0], r[1][0], r[0][1], r[1][1].
        V t[16];
        V u[16];
        for (int i = 0; i < 8; ++i) {
            t[2 * i] = unpackLo(r[2 * i], r[2 * i + 1]);
            t[2 * i + 1] = unpackHi(r[2 * i], r[2 * i + 1]);
        }
        // Group g (rows 4g .. 4g+3): u[4g + c] holds, in 128-bit lane q, their values of column 4q + c.
        for (int g = 0; g < 4; ++g) {
            u[4 * g] = unpackLoPairs(t[4 * g], t[4 * g + 2]);
            u[4 * g + 1] = unpackHiPairs(t[4 * g], t[4 * g + 2]);
            u[4 * g + 2] = unpackLoPairs(t[4 * g + 1], t[4 * g + 3]);
            u[4 * g + 3] = unpackHiPairs(t[4 * g + 1], t[4 * g + 3]);
        }
        // v0 holds columns c and 8 + c of rows 0 to 7, v1 columns 4 + c and 12 + c; w0 and w1 hold
        // the same for rows 8 to 15. The last step separates the two columns of each. Writing to r
        // is fine by now, as every input comes from u.
        for (int c = 0; c < 4; ++c) {
            const V v0 = evenQuarters(u[c], u[4 + c]);
            const V v1 = oddQuarters(u[c], u[4 + c]);
            const V w0 = evenQuarters(u[8 + c], u[12 + c]);
            const V w1 = oddQuarters(u[8 + c], u[12 + c]);
            r[c] = evenQuarters(v0, w0);
            r[8 + c] = oddQuarters(v0, w0);
            r[4 + c] = evenQuarters(v1, w1);
            r[12 + c] = oddQuarters(v1, w1);
        }
    }
    // The sign bits of v, lane l in bit l.
    static unsigned signBits(V v) { return _mm512_movepi32_mask(_mm512_castps_si512(v)); }
    // The lanes whose bit (bit l for lane l, higher bits ignored) is set.
    static M maskOf(unsigned b) { return static_cast<M>(b & 0xFFFFu); }
    // -0 in the lanes whose bit is set, +0 elsewhere.
    static V signsOf(unsigned b) { return _mm512_maskz_mov_ps(maskOf(b), _mm512_set1_ps(-0.0f)); }
};

double within(float* llr, int maxIterations, const DecoderTables& t, bool early, float scale, float offset,
              double* parity, DecoderWorkspace& ws)
{
    return lanes::layeredRows<Avx512>(llr, maxIterations, t, early, scale, offset, parity, ws);
}

void across(const float* llr, int codewords, int maxIterations, const DecoderTables& t, bool early, float scale,
            float offset, float* posterior, double* iterations, DecoderWorkspace& ws)
{
    lanes::acrossCodewords<Avx512>(llr, codewords, maxIterations, t, early, scale, offset, posterior, iterations, ws);
}

}  // namespace

// Takes two passes over the d edges, because both the verdict and the product of signs depend on
// every edge. The first writes only v, so an early return leaves llr and stored as they were.
bool certainLayerAvx512(float* llr, const int* columns, float* stored, float* v, int d)
{
    const __m512 half = _mm512_set1_ps(0.5f);
    const __m512 threshold = _mm512_set1_ps(kTanhIsOne);
    bool allCertain = true;
    unsigned signParity = 0;
    for (int k = 0; k < d; k += 16) {
        // The last step may be partial: d = 20 gives a full mask at k = 0 and 0xF at k = 16.
        // Masked loads and stores leave memory beyond the d entries alone.
        const __mmask16 lanes = d - k >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (d - k)) - 1u);
        const __m512i at = _mm512_maskz_loadu_epi32(lanes, columns + k);
        // Unused lanes gather nothing and stay zero. The scale of 4 turns the column indices into
        // byte offsets of floats.
        const __m512 x = _mm512_sub_ps(_mm512_mask_i32gather_ps(_mm512_setzero_ps(), lanes, at, llr, 4),
                                       _mm512_maskz_loadu_ps(lanes, stored + k));
        _mm512_mask_storeu_ps(v + k, lanes, x);
        // Ordered comparison: NaN is never certain.
        allCertain &= _mm512_mask_cmp_ps_mask(lanes, _mm512_abs_ps(_mm512_mul_ps(half, x)), threshold, _CMP_GE_OQ) ==
                      lanes;
        // Only bit 0 matters in the end: counts of 3 and 2 negative values give 3 ^ 2 = 1, odd
        // like their sum 5.
        signParity ^= static_cast<unsigned>(__builtin_popcount(Avx512::signBits(x) & lanes));
    }
    if (!allCertain) return false;
    // The saturated magnitude with the sign of the product over all edges, negative when the
    // number of negative values is odd.
    const __m512i message = _mm512_set1_epi32(static_cast<int>(std::bit_cast<std::uint32_t>(kSaturatedTanhMessage) |
                                                                (signParity & 1u ? 0x80000000u : 0u)));
    const __m512i signOnly = _mm512_set1_epi32(static_cast<int>(0x80000000u));
    for (int k = 0; k < d; k += 16) {
        const __mmask16 lanes = d - k >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (d - k)) - 1u);
        const __m512 x = _mm512_maskz_loadu_ps(lanes, v + k);
        // Flipping by the edge's own sign takes it out of the product. With signs -, +, - the
        // product is +, and edge 0 gets -, the product of the other two.
        const __m512 m = _mm512_castsi512_ps(_mm512_xor_si512(message, _mm512_and_si512(_mm512_castps_si512(x), signOnly)));
        _mm512_mask_storeu_ps(stored + k, lanes, m);
        // The new LLR is the value without the old message plus the new message. The columns of a
        // check must be distinct: with equal indices in one vector, only the highest lane's write
        // would remain.
        _mm512_mask_i32scatter_ps(llr, lanes, _mm512_maskz_loadu_epi32(lanes, columns + k), _mm512_add_ps(m, x), 4);
    }
    return true;
}

double layeredBPAvx512(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                       DecoderWorkspace& ws)
{
    return lanes::layeredBPRows<Avx512>(llr, maxIterations, t, early, parity, ws, certainLayerAvx512);
}

int firstFailingCheckAvx512(const float* llr, const DecoderTables& t)
{
    // The null test must come first, as the second test dereferences the layout. Tables without a
    // layout, or with one that does not fit the packed form, go to the generic check.
    if (t.layout == nullptr || !packedBlockCheckFits(*t.layout)) return firstFailingCheckGeneric(llr, t);
    // A block column's decisions sixteen at a time: x <= 0, ordered (NaN decides 0).
    return firstFailingBlockCheck(llr, *t.layout, [](const float* x, int z) {
        BlockBits bits = 0;
        for (int j = 0; j < z; j += 16) {
            // For z = 54 the step at j = 48 has six lanes, mask 0x3F, and fills bits 48 to 53.
            const __mmask16 lanes = z - j >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (z - j)) - 1u);
            // The comparison needs the mask as well as the load: unused lanes load as zero, and 0
            // <= 0 would set their bits.
            const unsigned ones = _mm512_mask_cmp_ps_mask(lanes, _mm512_maskz_loadu_ps(lanes, x + j),
                                                          _mm512_setzero_ps(), _CMP_LE_OQ);
            // Widened before the shift, since j can reach the width of unsigned, where shifting
            // ones itself would be undefined.
            bits |= static_cast<BlockBits>(ones) << j;
        }
        return bits;
    });
}

#include "baseband/numeric/avx512_code_end.h"

const LdpcMinSumKernels& avx512MinSumKernels()
{
    // The third member is the lane count, 16: the number of codewords that across decodes at once.
    static const LdpcMinSumKernels kernels{within, across, Avx512::W};
    return kernels;
}

}  // namespace ZD::comm::internal::ldpc

#else

namespace ZD::comm::internal::ldpc {

// In a build without vector kernels the functions from here on keep the names the registry refers
// to and forward to the generic code.
bool certainLayerAvx512(float* llr, const int* columns, float* stored, float* v, int d)
{
    return certainLayerGeneric(llr, columns, stored, v, d);
}

double layeredBPAvx512(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                       DecoderWorkspace& ws)
{
    return layeredBPGeneric(llr, maxIterations, t, early, parity, ws);
}

int firstFailingCheckAvx512(const float* llr, const DecoderTables& t) { return firstFailingCheckGeneric(llr, t); }

// The whole generic set is returned, so its lane count reads 1 and agrees with the kernel that
// really runs.
const LdpcMinSumKernels& avx512MinSumKernels() { return genericMinSumKernels(); }

}  // namespace ZD::comm::internal::ldpc

#endif

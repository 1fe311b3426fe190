// The layered min-sum kernels and the certain layer of belief propagation on
// sixteen-float vectors (AVX-512).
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

namespace ZD::comm::internal::ldpc {
namespace {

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
    // The merge forms over every lane (the plain ones start from an undefined vector).
    static V min(V a, V b) { return _mm512_mask_min_ps(a, allTrue(), a, b); }
    static V max(V a, V b) { return _mm512_mask_max_ps(a, allTrue(), a, b); }
    static V abs(V v) { return _mm512_andnot_ps(_mm512_set1_ps(-0.0f), v); }
    static V signs(V v) { return _mm512_and_ps(v, _mm512_set1_ps(-0.0f)); }
    static V bxor(V a, V b) { return _mm512_xor_ps(a, b); }
    static V bor(V a, V b) { return _mm512_or_ps(a, b); }
    static M gt(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_GT_OQ); }
    static M lt(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
    static M le(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_LE_OQ); }
    static M eq(V a, V b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
    // For magnitudes (sign bit clear), their bits as integers order as the values
    // do, NaN above infinity.
    static V largerBits(V a, V b)
    {
        const __m512i x = _mm512_castps_si512(a);
        return _mm512_castsi512_ps(_mm512_mask_max_epi32(x, allTrue(), x, _mm512_castps_si512(b)));
    }
    static M noNaNBits(V a) { return _mm512_cmple_epi32_mask(_mm512_castps_si512(a), _mm512_set1_epi32(0x7F800000)); }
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

bool certainLayerAvx512(float* llr, const int* columns, float* stored, float* v, int d)
{
    const __m512 half = _mm512_set1_ps(0.5f);
    const __m512 threshold = _mm512_set1_ps(kTanhIsOne);
    bool allCertain = true;
    unsigned signParity = 0;
    for (int k = 0; k < d; k += 16) {
        const __mmask16 lanes = d - k >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (d - k)) - 1u);
        const __m512i at = _mm512_maskz_loadu_epi32(lanes, columns + k);
        const __m512 x = _mm512_sub_ps(_mm512_mask_i32gather_ps(_mm512_setzero_ps(), lanes, at, llr, 4),
                                       _mm512_maskz_loadu_ps(lanes, stored + k));
        _mm512_mask_storeu_ps(v + k, lanes, x);
        // Ordered comparison: NaN is never certain.
        allCertain &= _mm512_mask_cmp_ps_mask(lanes, _mm512_abs_ps(_mm512_mul_ps(half, x)), threshold, _CMP_GE_OQ) ==
                      lanes;
        signParity ^= static_cast<unsigned>(__builtin_popcount(Avx512::signBits(x) & lanes));
    }
    if (!allCertain) return false;
    const __m512i message = _mm512_set1_epi32(static_cast<int>(std::bit_cast<std::uint32_t>(kSaturatedTanhMessage) |
                                                                (signParity & 1u ? 0x80000000u : 0u)));
    const __m512i signOnly = _mm512_set1_epi32(static_cast<int>(0x80000000u));
    for (int k = 0; k < d; k += 16) {
        const __mmask16 lanes = d - k >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (d - k)) - 1u);
        const __m512 x = _mm512_maskz_loadu_ps(lanes, v + k);
        const __m512 m = _mm512_castsi512_ps(_mm512_xor_si512(message, _mm512_and_si512(_mm512_castps_si512(x), signOnly)));
        _mm512_mask_storeu_ps(stored + k, lanes, m);
        _mm512_mask_i32scatter_ps(llr, lanes, _mm512_maskz_loadu_epi32(lanes, columns + k), _mm512_add_ps(m, x), 4);
    }
    return true;
}

namespace {

// Checks (lanes of `among`) with a zero edge, one whose half is 0 (the rule's
// exact zeros and the smallest denormals). With two or more every message is
// +0 (silent). With one and every other edge certain (lone), the other edges'
// tanh values are +-1 and their product +-1 by their sign parity: the zero
// edge hears 2 atanh of it, the others +0. signs: the zero edges' sign bits,
// XORed (a lone check's one zero edge's).
struct ZeroEdgeChecks {
    __mmask16 silent = 0;
    __mmask16 lone = 0;
    __m512i signs = _mm512_setzero_si512();
};

inline ZeroEdgeChecks zeroEdgeChecks(const float* vb, int d, __mmask16 among)
{
    const __m512 half = _mm512_set1_ps(0.5f);
    const __m512 threshold = _mm512_set1_ps(kTanhIsOne);
    __mmask16 one = 0;
    __mmask16 two = 0;
    __mmask16 certainOrZero = among;
    __m512i signs = _mm512_setzero_si512();
    for (int k = 0; k < d; ++k) {
        const __m512 x = _mm512_loadu_ps(vb + k * 16);
        const __m512 h = _mm512_mul_ps(half, x);
        const __mmask16 zero = _mm512_mask_cmp_ps_mask(among, h, _mm512_setzero_ps(), _CMP_EQ_OQ);
        const __mmask16 certain = _mm512_cmp_ps_mask(_mm512_abs_ps(h), threshold, _CMP_GE_OQ);
        certainOrZero = static_cast<__mmask16>(certainOrZero & (certain | zero));
        two = static_cast<__mmask16>(two | (one & zero));
        one = static_cast<__mmask16>(one | zero);
        signs = _mm512_mask_xor_epi32(signs, zero, signs, _mm512_castps_si512(x));
    }
    return {two, static_cast<__mmask16>(one & ~two & certainOrZero), signs};
}

// The messages 2 atanh(+1) and 2 atanh(-1) of the tanh rule.
struct LoneZeroMessages {
    __m512 plus;
    __m512 minus;
};

// Scratch of one iteration over the block rows.
struct BlockRowScratch {
    float* extended;        // per block column its Z LLRs twice over, and up to the lane multiple beyond
    const unsigned* runAt;  // per circulant, where its shifted run begins in `extended`
    float* messages;  // per circulant, check r of its row at r
    float* values;    // per edge of the layer, its sixteen values
    float* ruled;     // the same for the messages of the tanh rule
    float* v;         // one check's values, messages and tanh values for the rule
    float* m;
    float* tanhScratch;
};

// One iteration: each block row, sixteen of its checks at a time (they share
// no variable, so together they give what one after another would). Check r
// of a row meets variable (r + shift) mod Z of a circulant's block: with the
// block kept twice over in `extended`, the sixteen checks' variables are one
// plain run from the shift on. After a row, the copy of each block it wrote
// is made whole again. Fresh: the first iteration, whose stored messages are
// all 0 (read as such, not from memory). Everything read more than once is
// kept in locals (the vector stores may alias any memory).
template <bool Fresh>
void blockRowIteration(const QuasiCyclicLayout& q, const BlockRowScratch& s, const LoneZeroMessages& lone)
{
    const int z = q.z;
    const int lanes = q.lanes;
    const int rows = q.blockRows();
    const int* const rowStart = q.rowStart.data();
    const int* const blockCol = q.blockCol.data();
    const int* const shift = q.shift.data();
    float* const ext = s.extended;
    const int stride = 2 * lanes;
    float* const messages = s.messages;
    float* const vb = s.values;
    float* const mb = s.ruled;
    float* const v = s.v;
    float* const m = s.m;
    float* const tanhScratch = s.tanhScratch;
    const __m512 half = _mm512_set1_ps(0.5f);
    const __m512i twiceThresholdBits = _mm512_set1_epi32(static_cast<int>(std::bit_cast<std::uint32_t>(2.0f * kTanhIsOne)));
    const __m512i infinityBits = _mm512_set1_epi32(0x7F800000);
    const __m512i magnitudeOnly = _mm512_set1_epi32(0x7FFFFFFF);
    const __m512i signOnly = _mm512_set1_epi32(static_cast<int>(0x80000000u));
    const __m512i saturated = _mm512_set1_epi32(static_cast<int>(std::bit_cast<std::uint32_t>(kSaturatedTanhMessage)));
    for (int b = 0; b < rows; ++b) {
        const int e0 = rowStart[b];
        const int d = rowStart[b + 1] - e0;
        const int* const cols = blockCol + e0;
        const int* const shifts = shift + e0;
        float* const rowMessages = messages + static_cast<std::size_t>(e0) * lanes;
        const unsigned* const runs = s.runAt + e0;
        for (int r0 = 0; r0 < z; r0 += 16) {
            const __mmask16 valid = z - r0 >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (z - r0)) - 1u);
            // Lane l is check b Z + r0 + l: whether its values are all
            // certain, and their sign-bit parity. The values are taken again
            // where they are needed (a store and a load each would cost more).
            const auto value = [&](int k) {
                const __m512 old = Fresh ? _mm512_setzero_ps() : _mm512_loadu_ps(rowMessages + k * lanes + r0);
                return _mm512_sub_ps(_mm512_loadu_ps(ext + runs[k] + r0), old);
            };
            // |v/2| >= T exactly where |v| >= 2T (doubling is exact), and NaN
            // is never certain. Magnitudes order as their bits do, NaN above
            // infinity: a lane is certain when its least magnitude's bits
            // reach those of 2T and its largest's are not above infinity's
            // (chains of one-cycle steps, where comparisons into a mask would
            // wait on each other).
            __m512i least = _mm512_set1_epi32(-1);
            __m512i widest = _mm512_setzero_si512();
            __m512i signs = _mm512_setzero_si512();
            for (int k = 0; k < d; ++k) {
                const __m512i x = _mm512_castps_si512(value(k));
                const __m512i magnitude = _mm512_and_si512(x, magnitudeOnly);
                least = _mm512_min_epu32(least, magnitude);
                widest = _mm512_max_epu32(widest, magnitude);
                signs = _mm512_xor_si512(signs, x);
            }
            const __mmask16 certain = _mm512_mask_cmp_epu32_mask(
                _mm512_mask_cmp_epu32_mask(valid, least, twiceThresholdBits, _MM_CMPINT_NLT), widest, infinityBits,
                _MM_CMPINT_LE);
            const __m512i message = _mm512_or_si512(saturated, _mm512_and_si512(signs, signOnly));
            const auto certainMessage = [&](__m512 x) {
                return _mm512_castsi512_ps(
                    _mm512_xor_si512(message, _mm512_and_si512(_mm512_castps_si512(x), signOnly)));
            };
            const __mmask16 uncertain = static_cast<__mmask16>(valid & ~certain);
            if (uncertain == 0) {
                for (int k = 0; k < d; ++k) {
                    const __m512 x = value(k);
                    const __m512 mk = certainMessage(x);
                    _mm512_storeu_ps(rowMessages + k * lanes + r0, mk);
                    _mm512_storeu_ps(ext + runs[k] + r0, _mm512_add_ps(mk, x));
                }
                continue;
            }
            for (int k = 0; k < d; ++k) _mm512_storeu_ps(vb + k * 16, value(k));
            const ZeroEdgeChecks zeros = zeroEdgeChecks(vb, d, uncertain);
            // The other checks not all certain take the rule one by one.
            const __mmask16 ruled = static_cast<__mmask16>(uncertain & ~(zeros.silent | zeros.lone));
            for (unsigned rest = ruled; rest != 0; rest &= rest - 1) {
                const int l = std::countr_zero(rest);
                for (int k = 0; k < d; ++k) v[k] = vb[k * 16 + l];
                tanhCheckRule(v, m, tanhScratch, d);
                for (int k = 0; k < d; ++k) mb[k * 16 + l] = m[k];
            }
            // A lone zero edge hears 2 atanh of the other edges' product, +-1 by their sign parity.
            const __m512 loneMessage = _mm512_mask_blend_ps(
                _mm512_movepi32_mask(_mm512_xor_si512(signs, zeros.signs)), lone.plus, lone.minus);
            const __mmask16 quiet = static_cast<__mmask16>(zeros.silent | zeros.lone);
            for (int k = 0; k < d; ++k) {
                const __m512 x = _mm512_loadu_ps(vb + k * 16);
                __m512 mk = _mm512_mask_mov_ps(certainMessage(x), quiet, _mm512_setzero_ps());
                const __mmask16 zeroEdge =
                    _mm512_mask_cmp_ps_mask(zeros.lone, _mm512_mul_ps(half, x), _mm512_setzero_ps(), _CMP_EQ_OQ);
                mk = _mm512_mask_mov_ps(mk, zeroEdge, loneMessage);
                mk = _mm512_mask_loadu_ps(mk, ruled, mb + k * 16);
                _mm512_storeu_ps(rowMessages + k * lanes + r0, mk);
                _mm512_storeu_ps(ext + runs[k] + r0, _mm512_add_ps(mk, x));
            }
        }
        for (int k = 0; k < d; ++k) {
            float* block = ext + cols[k] * stride;
            const int sh = shifts[k];
            lanes::copyFloats<Avx512>(block, block + z, sh);
            lanes::copyFloats<Avx512>(block + sh + z, block + sh, z - sh);
        }
    }
}

// The first failing check (in check order) on the decisions of the blocks
// kept twice over: sixteen checks of a block row at a time, each one's sum
// the XOR of its variables' decisions (x <= 0, ordered: NaN decides 0), read
// as the row walk reads its values.
int firstFailingRowCheck(const QuasiCyclicLayout& q, const float* ext, const unsigned* runAt)
{
    const int z = q.z;
    const __m512 zero = _mm512_setzero_ps();
    for (int b = 0; b < q.blockRows(); ++b) {
        const int e0 = q.rowStart[b];
        const int d = q.rowStart[b + 1] - e0;
        const unsigned* const runs = runAt + e0;
        for (int r0 = 0; r0 < z; r0 += 16) {
            const unsigned valid = z - r0 >= 16 ? 0xFFFFu : (1u << (z - r0)) - 1u;
            unsigned odd = 0;
            for (int k = 0; k < d; ++k) odd ^= _mm512_cmp_ps_mask(_mm512_loadu_ps(ext + runs[k] + r0), zero, _CMP_LE_OQ);
            odd &= valid;
            if (odd != 0) return b * z + r0 + std::countr_zero(odd);
        }
    }
    return -1;
}

}  // namespace

double layeredBPAvx512(float* llr, int maxIterations, const DecoderTables& t, bool early, double* parity,
                       DecoderWorkspace& ws)
{
    if (t.layout == nullptr) return layeredBPByChecks(llr, maxIterations, t, early, parity, ws, certainLayerAvx512);
    const QuasiCyclicLayout& q = *t.layout;
    ws.reserveBlockRows(t);
    const int z = q.z;
    const int stride = 2 * q.lanes;
    float* ext = ws.extended.data();
    for (int j = 0; j < q.blockCols; ++j) {
        float* block = ext + j * stride;
        lanes::copyFloats<Avx512>(block, llr + j * z, z);
        lanes::copyFloats<Avx512>(block + z, llr + j * z, z);
        std::fill(block + 2 * z, block + stride, 0.0f);
    }
    unsigned* runAt = ws.edgeOffsets.data();
    for (int e = 0; e < q.circulants(); ++e) runAt[e] = static_cast<unsigned>(q.blockCol[e] * stride + q.shift[e]);
    const BlockRowScratch scratch{ext, runAt, ws.layerMessages.data(), ws.laneValues.data(), ws.laneMessages.data(),
                                  ws.layerIn.data(),       ws.layerOut.data(),  ws.layerScratch.data()};
    const LoneZeroMessages lone{_mm512_set1_ps(tanhRuleMessage(1.0f)), _mm512_set1_ps(tanhRuleMessage(-1.0f))};
    bool fresh = true;
    const double iterations = iterateLayers(
        maxIterations, t.m, early, parity,
        [&] {
            // The first iteration writes every check's messages.
            if (fresh) {
                blockRowIteration<true>(q, scratch, lone);
            } else {
                blockRowIteration<false>(q, scratch, lone);
            }
            fresh = false;
        },
        [&] { return firstFailingRowCheck(q, ext, runAt); });
    for (int j = 0; j < q.blockCols; ++j) lanes::copyFloats<Avx512>(llr + j * z, ext + j * stride, z);
    return iterations;
}

int firstFailingCheckAvx512(const float* llr, const DecoderTables& t)
{
    if (t.layout == nullptr || !packedBlockCheckFits(*t.layout)) return firstFailingCheckGeneric(llr, t);
    // A block column's decisions sixteen at a time: x <= 0, ordered (NaN decides 0).
    return firstFailingBlockCheck(llr, *t.layout, [](const float* x, int z) {
        BlockBits bits = 0;
        for (int j = 0; j < z; j += 16) {
            const __mmask16 lanes = z - j >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (z - j)) - 1u);
            const unsigned ones = _mm512_mask_cmp_ps_mask(lanes, _mm512_maskz_loadu_ps(lanes, x + j),
                                                          _mm512_setzero_ps(), _CMP_LE_OQ);
            bits |= static_cast<BlockBits>(ones) << j;
        }
        return bits;
    });
}

#include "baseband/numeric/avx512_code_end.h"

const LdpcMinSumKernels& avx512MinSumKernels()
{
    static const LdpcMinSumKernels kernels{within, across, Avx512::W};
    return kernels;
}

}  // namespace ZD::comm::internal::ldpc

#else

namespace ZD::comm::internal::ldpc {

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

const LdpcMinSumKernels& avx512MinSumKernels() { return genericMinSumKernels(); }

}  // namespace ZD::comm::internal::ldpc

#endif

// Register-exchange steps with AVX-512: the 64 path metrics in 8 (double) or 4
// (int32) vectors, the registers in 8 vectors of 64-bit lanes. Each lane does the
// generic step's operations for its state.
#include "baseband/fec/bcc/viterbi_exchange_state.h"
#include "baseband/fec/bcc/viterbi_metrics.h"

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512dq,avx512vl")
// The compiler's own AVX-512 intrinsics start from deliberately undefined
// vectors, which its uninitialised-use analysis reports at every use.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace ZD::wlan::internal::viterbi {

namespace {

struct SymbolIndices {
    alignas(64) long long first64[kStates];
    alignas(64) long long second64[kStates];
    alignas(64) int first32[kStates];
    alignas(64) int second32[kStates];
};

constexpr SymbolIndices buildIndices()
{
    SymbolIndices t{};
    for (int ns = 0; ns < kStates; ++ns) {
        t.first64[ns] = kButterfly.first[ns];
        t.second64[ns] = kButterfly.second[ns];
        t.first32[ns] = kButterfly.first[ns];
        t.second32[ns] = kButterfly.second[ns];
    }
    return t;
}

constexpr SymbolIndices kIndices = buildIndices();

// Next registers from the winners: block r holds states 8r .. 8r + 7, whose
// predecessors are 16 (r mod 4) .. + 15, evens for the first and odds for the
// second; a shift by one and the input bit r / 4.
template <int Words>
inline __attribute__((always_inline)) void exchangeRegisters(const SurvivorRegisters& reg, SurvivorRegisters& next, std::uint64_t second)
{
    const __m512i even = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
    const __m512i odd = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
    for (int q = 0; q < 4; ++q) {
        const __m512i a = _mm512_load_si512(reg.low + 16 * q);
        const __m512i b = _mm512_load_si512(reg.low + 16 * q + 8);
        const __m512i re = _mm512_permutex2var_epi64(a, even, b);
        const __m512i ro = _mm512_permutex2var_epi64(a, odd, b);
        __m512i ha = _mm512_setzero_si512();
        __m512i ho = _mm512_setzero_si512();
        if constexpr (Words == 2) {
            const __m512i c = _mm512_load_si512(reg.high + 16 * q);
            const __m512i d = _mm512_load_si512(reg.high + 16 * q + 8);
            ha = _mm512_permutex2var_epi64(c, even, d);
            ho = _mm512_permutex2var_epi64(c, odd, d);
        }
        for (int u = 0; u < 2; ++u) {
            const int r = q + 4 * u;
            const __mmask8 sel = static_cast<__mmask8>(second >> (8 * r));
            const __m512i low = _mm512_mask_blend_epi64(sel, re, ro);
            const __m512i bit = _mm512_set1_epi64(u);
            _mm512_store_si512(next.low + 8 * r, _mm512_or_si512(_mm512_slli_epi64(low, 1), bit));
            if constexpr (Words == 2) {
                const __m512i high = _mm512_mask_blend_epi64(sel, ha, ho);
                _mm512_store_si512(next.high + 8 * r,
                                   _mm512_or_si512(_mm512_slli_epi64(high, 1), _mm512_srli_epi64(low, 63)));
            }
        }
    }
}

// Bookkeeping after a vector step: registers, survivor column, best state.
template <int Words, class M>
inline __attribute__((always_inline)) unsigned int finishStep(ExchangeState<M>& st, std::uint64_t second,
                                                              std::uint64_t smallestMask)
{
    exchangeRegisters<Words>(st.registers[st.current], st.registers[st.current ^ 1], second);
    const unsigned int best = lastState(smallestMask);
    closeStep(st, ~std::uint64_t{0}, second, best);
    return best;
}

// Eight 8-bit masks as one 64-bit word, mask j in bits 8 j .. 8 j + 7.
inline std::uint64_t joined(const __mmask8 (&m)[8])
{
    const __mmask16 w0 = _mm512_kunpackb(m[1], m[0]);
    const __mmask16 w1 = _mm512_kunpackb(m[3], m[2]);
    const __mmask16 w2 = _mm512_kunpackb(m[5], m[4]);
    const __mmask16 w3 = _mm512_kunpackb(m[7], m[6]);
    const __mmask32 d0 = _mm512_kunpackw(w1, w0);
    const __mmask32 d1 = _mm512_kunpackw(w3, w2);
    return _cvtmask64_u64(_mm512_kunpackd(d1, d0));
}

// QNaN, SNaN, +inf, -inf.
constexpr int kNonFinite = 0x01 | 0x80 | 0x08 | 0x10;

// The vector step takes a step only when no candidate is NaN and the smaller
// candidate of every state lies below the preset: then every state is reached,
// and the generic rule's choice (first candidate unless the second is strictly
// smaller, a candidate at or above the preset never chosen) is the minimum with
// ties to the first. Soft branch metrics are never infinite (values are
// clipped), so with finite path metrics and branch metrics that are not NaN no
// candidate is NaN; a step with a non-finite branch metric, and a call entered
// with non-finite path metrics, are left to the generic rule. The metrics stay
// in registers from step to step.
template <int Words>
int softSteps(const double* bm, int steps, ExchangeState<double>& st, unsigned char* bits)
{
    const __m512d preset = _mm512_set1_pd(SoftMetric::preset);
    const __m512i even = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
    const __m512i odd = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
    // The metrics of the even and of the odd states of each run of 16, the
    // predecessors of one block of next states: the next metrics are split so
    // while the smallest is still being found, off the step-to-step chain.
    __m512d pmEven[4];
    __m512d pmOdd[4];
    __mmask8 nonFinite = 0;
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const __m512d a = _mm512_load_pd(st.pathMetrics + 16 * q);
        const __m512d b = _mm512_load_pd(st.pathMetrics + 16 * q + 8);
        nonFinite |= static_cast<__mmask8>(_mm512_fpclass_pd_mask(a, kNonFinite) | _mm512_fpclass_pd_mask(b, kNonFinite));
        pmEven[q] = _mm512_permutex2var_pd(a, even, b);
        pmOdd[q] = _mm512_permutex2var_pd(a, odd, b);
    }
    if (nonFinite != 0) return 0;
    int k = 0;
    for (; k < steps; ++k) {
        const __m256d four = _mm256_loadu_pd(bm + 4 * k);
        if (_mm256_fpclass_pd_mask(four, kNonFinite) != 0) break;
        const __m512d metrics = _mm512_zextpd256_pd512(four);
        __m512d fresh[8];
        __mmask8 takesSecond[8];
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            const __m512d pe = pmEven[q];
            const __m512d po = pmOdd[q];
            // Input bit 1 emits the complements of input bit 0's symbols.
            const __m512d bFirst = _mm512_permutexvar_pd(_mm512_load_si512(kIndices.first64 + 8 * q), metrics);
            const __m512d bSecond = _mm512_permutexvar_pd(_mm512_load_si512(kIndices.second64 + 8 * q), metrics);
#pragma GCC unroll 2
            for (int u = 0; u < 2; ++u) {
                const int j = q + 4 * u;
                const __m512d c0 = _mm512_add_pd(u == 0 ? bFirst : bSecond, pe);
                const __m512d c1 = _mm512_add_pd(u == 0 ? bSecond : bFirst, po);
                fresh[j] = _mm512_min_pd(c1, c0);
                takesSecond[j] = _mm512_cmp_pd_mask(c1, c0, _CMP_LT_OQ);
            }
        }
        const __m512d top = _mm512_max_pd(
            _mm512_max_pd(_mm512_max_pd(fresh[0], fresh[1]), _mm512_max_pd(fresh[2], fresh[3])),
            _mm512_max_pd(_mm512_max_pd(fresh[4], fresh[5]), _mm512_max_pd(fresh[6], fresh[7])));
        if (_mm512_cmp_pd_mask(top, preset, _CMP_GE_OQ) != 0) break;
        const __m512d low = _mm512_min_pd(_mm512_min_pd(_mm512_min_pd(fresh[0], fresh[1]), _mm512_min_pd(fresh[2], fresh[3])),
                                          _mm512_min_pd(_mm512_min_pd(fresh[4], fresh[5]), _mm512_min_pd(fresh[6], fresh[7])));
        const __m512d halves = _mm512_min_pd(low, _mm512_shuffle_f64x2(low, low, _MM_SHUFFLE(1, 0, 3, 2)));
        const __m512d quarters = _mm512_min_pd(halves, _mm512_shuffle_f64x2(halves, halves, _MM_SHUFFLE(2, 3, 0, 1)));
        const __m512d smallest = _mm512_min_pd(quarters, _mm512_permute_pd(quarters, 0x55));
        __mmask8 atSmallest[8];
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) atSmallest[j] = _mm512_cmp_pd_mask(fresh[j], smallest, _CMP_EQ_OQ);
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            pmEven[q] = _mm512_sub_pd(_mm512_permutex2var_pd(fresh[2 * q], even, fresh[2 * q + 1]), smallest);
            pmOdd[q] = _mm512_sub_pd(_mm512_permutex2var_pd(fresh[2 * q], odd, fresh[2 * q + 1]), smallest);
        }
        const unsigned int best = finishStep<Words>(st, joined(takesSecond), joined(atSmallest));
        bits[k] = static_cast<unsigned char>(bitAtDepth(st, best, st.depth));
    }
    const __m512i low = _mm512_setr_epi64(0, 8, 1, 9, 2, 10, 3, 11);
    const __m512i high = _mm512_setr_epi64(4, 12, 5, 13, 6, 14, 7, 15);
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        _mm512_store_pd(st.pathMetrics + 16 * q, _mm512_permutex2var_pd(pmEven[q], low, pmOdd[q]));
        _mm512_store_pd(st.pathMetrics + 16 * q + 8, _mm512_permutex2var_pd(pmEven[q], high, pmOdd[q]));
    }
    return k;
}

template <int Words>
int hardSteps(const int* bm, int steps, ExchangeState<int>& st, unsigned char* bits)
{
    const __m512i preset = _mm512_set1_epi32(HardMetric::preset);
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    // Split into even and odd states as in the soft steps.
    __m512i pmEven[2];
    __m512i pmOdd[2];
#pragma GCC unroll 2
    for (int q = 0; q < 2; ++q) {
        const __m512i a = _mm512_load_si512(st.pathMetrics + 32 * q);
        const __m512i b = _mm512_load_si512(st.pathMetrics + 32 * q + 16);
        pmEven[q] = _mm512_permutex2var_epi32(a, even, b);
        pmOdd[q] = _mm512_permutex2var_epi32(a, odd, b);
    }
    int k = 0;
    for (; k < steps; ++k) {
        const __m512i metrics = _mm512_zextsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bm + 4 * k)));
        __m512i fresh[4];
        __m512i largest[4];
        std::uint64_t second = 0;
#pragma GCC unroll 2
        for (int q = 0; q < 2; ++q) {
            const __m512i pe = pmEven[q];
            const __m512i po = pmOdd[q];
            const __m512i bFirst = _mm512_permutexvar_epi32(_mm512_load_si512(kIndices.first32 + 16 * q), metrics);
            const __m512i bSecond = _mm512_permutexvar_epi32(_mm512_load_si512(kIndices.second32 + 16 * q), metrics);
#pragma GCC unroll 2
            for (int u = 0; u < 2; ++u) {
                const int j = q + 2 * u;
                const __m512i c0 = _mm512_add_epi32(u == 0 ? bFirst : bSecond, pe);
                const __m512i c1 = _mm512_add_epi32(u == 0 ? bSecond : bFirst, po);
                largest[j] = _mm512_max_epi32(c0, c1);
                fresh[j] = _mm512_min_epi32(c1, c0);
                second |= static_cast<std::uint64_t>(_mm512_cmplt_epi32_mask(c1, c0)) << (16 * j);
            }
        }
        // A candidate at or above the preset: the generic rule takes the step.
        const __m512i top = _mm512_max_epi32(_mm512_max_epi32(largest[0], largest[1]), _mm512_max_epi32(largest[2], largest[3]));
        if (_mm512_cmpge_epi32_mask(top, preset) != 0) break;
        const __m512i low = _mm512_min_epi32(_mm512_min_epi32(fresh[0], fresh[1]), _mm512_min_epi32(fresh[2], fresh[3]));
        const __m512i smallest = _mm512_set1_epi32(_mm512_reduce_min_epi32(low));
        std::uint64_t atSmallest = 0;
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            atSmallest |= static_cast<std::uint64_t>(_mm512_cmpeq_epi32_mask(fresh[j], smallest)) << (16 * j);
        }
#pragma GCC unroll 2
        for (int q = 0; q < 2; ++q) {
            pmEven[q] = _mm512_sub_epi32(_mm512_permutex2var_epi32(fresh[2 * q], even, fresh[2 * q + 1]), smallest);
            pmOdd[q] = _mm512_sub_epi32(_mm512_permutex2var_epi32(fresh[2 * q], odd, fresh[2 * q + 1]), smallest);
        }
        const unsigned int best = finishStep<Words>(st, second, atSmallest);
        bits[k] = static_cast<unsigned char>(bitAtDepth(st, best, st.depth));
    }
    const __m512i low = _mm512_setr_epi32(0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const __m512i high = _mm512_setr_epi32(8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
#pragma GCC unroll 2
    for (int q = 0; q < 2; ++q) {
        _mm512_store_si512(st.pathMetrics + 32 * q, _mm512_permutex2var_epi32(pmEven[q], low, pmOdd[q]));
        _mm512_store_si512(st.pathMetrics + 32 * q + 16, _mm512_permutex2var_epi32(pmEven[q], high, pmOdd[q]));
    }
    return k;
}

}  // namespace

int avx512SoftSteps(const double* bm, int steps, ExchangeState<double>& st, unsigned char* bits)
{
    return st.words == 1 ? softSteps<1>(bm, steps, st, bits) : softSteps<2>(bm, steps, st, bits);
}

int avx512HardSteps(const int* bm, int steps, ExchangeState<int>& st, unsigned char* bits)
{
    return st.words == 1 ? hardSteps<1>(bm, steps, st, bits) : hardSteps<2>(bm, steps, st, bits);
}

}  // namespace ZD::wlan::internal::viterbi

#pragma GCC diagnostic pop
#pragma GCC pop_options

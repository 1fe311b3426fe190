// Register-exchange steps with AVX2: the 64 path metrics in 16 (double) or 8
// (int32) vectors, the registers in 16 vectors of 64-bit lanes. Each lane does the
// generic step's operations for its state.
#include "baseband/fec/bcc/viterbi_exchange_state.h"
#include "baseband/fec/bcc/viterbi_metrics.h"

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx2,bmi2,fma")

namespace ZD::wlan::internal::viterbi {

namespace {

// Per next state, the 32-bit lane indices of its two branch metrics: pairs for a
// double (2 s, 2 s + 1) and single indices for an int32.
struct SymbolIndices {
    alignas(32) int first64[2 * kStates];
    alignas(32) int second64[2 * kStates];
    alignas(32) int first32[kStates];
    alignas(32) int second32[kStates];
};

constexpr SymbolIndices buildIndices()
{
    SymbolIndices t{};
    for (int ns = 0; ns < kStates; ++ns) {
        t.first64[2 * ns] = 2 * kButterfly.first[ns];
        t.first64[2 * ns + 1] = 2 * kButterfly.first[ns] + 1;
        t.second64[2 * ns] = 2 * kButterfly.second[ns];
        t.second64[2 * ns + 1] = 2 * kButterfly.second[ns] + 1;
        t.first32[ns] = kButterfly.first[ns];
        t.second32[ns] = kButterfly.second[ns];
    }
    return t;
}

constexpr SymbolIndices kIndices = buildIndices();

inline __m256i loadIndices(const int* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }

// Even and odd 64-bit lanes of a:b, in order.
inline __m256i evens64(__m256i a, __m256i b) { return _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(a, b), 0xD8); }
inline __m256i odds64(__m256i a, __m256i b) { return _mm256_permute4x64_epi64(_mm256_unpackhi_epi64(a, b), 0xD8); }

// Lanes of a 4-bit mask as all-ones 64-bit lanes.
inline __m256i laneMask(unsigned bits)
{
    const __m256i each = _mm256_setr_epi64x(1, 2, 4, 8);
    return _mm256_cmpeq_epi64(_mm256_and_si256(_mm256_set1_epi64x(bits), each), each);
}

// Next registers from the winners: block r holds states 4r .. 4r + 3, whose
// predecessors are 8 (r mod 8) .. + 7, evens for the first and odds for the
// second; a shift by one and the input bit r / 8.
template <int Words>
inline __attribute__((always_inline)) void exchangeRegisters(const SurvivorRegisters& reg, SurvivorRegisters& next, std::uint64_t second)
{
    for (int q = 0; q < 8; ++q) {
        const __m256i a = _mm256_load_si256(reinterpret_cast<const __m256i*>(reg.low + 8 * q));
        const __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(reg.low + 8 * q + 4));
        const __m256i re = evens64(a, b);
        const __m256i ro = odds64(a, b);
        __m256i ha = _mm256_setzero_si256();
        __m256i ho = _mm256_setzero_si256();
        if constexpr (Words == 2) {
            const __m256i c = _mm256_load_si256(reinterpret_cast<const __m256i*>(reg.high + 8 * q));
            const __m256i d = _mm256_load_si256(reinterpret_cast<const __m256i*>(reg.high + 8 * q + 4));
            ha = evens64(c, d);
            ho = odds64(c, d);
        }
        for (int u = 0; u < 2; ++u) {
            const int r = q + 8 * u;
            const __m256i sel = laneMask(static_cast<unsigned>((second >> (4 * r)) & 0xF));
            const __m256i low = _mm256_blendv_epi8(re, ro, sel);
            const __m256i bit = _mm256_set1_epi64x(u);
            _mm256_store_si256(reinterpret_cast<__m256i*>(next.low + 4 * r),
                               _mm256_or_si256(_mm256_slli_epi64(low, 1), bit));
            if constexpr (Words == 2) {
                const __m256i high = _mm256_blendv_epi8(ha, ho, sel);
                _mm256_store_si256(reinterpret_cast<__m256i*>(next.high + 4 * r),
                                   _mm256_or_si256(_mm256_slli_epi64(high, 1), _mm256_srli_epi64(low, 63)));
            }
        }
    }
}

template <int Words, class M>
inline __attribute__((always_inline)) unsigned int finishStep(ExchangeState<M>& st, std::uint64_t second,
                                                              std::uint64_t smallestMask)
{
    exchangeRegisters<Words>(st.registers[st.current], st.registers[st.current ^ 1], second);
    const unsigned int best = lastState(smallestMask);
    closeStep(st, ~std::uint64_t{0}, second, best);
    return best;
}

inline __m256d smallestOf(__m256d v)
{
    const __m256d halves = _mm256_min_pd(v, _mm256_permute2f128_pd(v, v, 0x01));
    return _mm256_min_pd(halves, _mm256_permute_pd(halves, 0x5));
}

inline __m256i smallestOf(__m256i v)
{
    const __m256i halves = _mm256_min_epi32(v, _mm256_permute2x128_si256(v, v, 0x01));
    const __m256i quarters = _mm256_min_epi32(halves, _mm256_shuffle_epi32(halves, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm256_min_epi32(quarters, _mm256_shuffle_epi32(quarters, _MM_SHUFFLE(2, 3, 0, 1)));
}

// Even and odd lanes of a:b, in order, and back.
inline __m256d evens(__m256d a, __m256d b) { return _mm256_permute4x64_pd(_mm256_unpacklo_pd(a, b), 0xD8); }
inline __m256d odds(__m256d a, __m256d b) { return _mm256_permute4x64_pd(_mm256_unpackhi_pd(a, b), 0xD8); }
inline __m256i evens(__m256i a, __m256i b)
{
    const __m256 e = _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0));
    return _mm256_permute4x64_epi64(_mm256_castps_si256(e), 0xD8);
}
inline __m256i odds(__m256i a, __m256i b)
{
    const __m256 o = _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1));
    return _mm256_permute4x64_epi64(_mm256_castps_si256(o), 0xD8);
}

// True when a lane holds an infinity or NaN (x - x is 0 only for finite x).
inline bool anyNonFinite(__m256d v)
{
    return _mm256_movemask_pd(_mm256_cmp_pd(_mm256_sub_pd(v, v), _mm256_setzero_pd(), _CMP_NEQ_UQ)) != 0;
}

// The vector step takes a step only when no candidate is NaN and the smaller
// candidate of every state lies below the preset: then every state is reached,
// and the generic rule's choice (first candidate unless the second is strictly
// smaller, a candidate at or above the preset never chosen) is the minimum with
// ties to the first. Soft branch metrics are never infinite (values are
// clipped), so with finite path metrics and finite branch metrics no candidate
// is NaN; a step with a non-finite branch metric, and a call entered with
// non-finite path metrics, are left to the generic rule. The metrics stay in registers from
// step to step, split into the even and the odd states of each run of 8 (the
// predecessors of one block of next states); the next metrics are split while
// the smallest is still being found, off the step-to-step chain.
template <int Words>
int softSteps(const double* bm, int steps, ExchangeState<double>& st, unsigned char* bits)
{
    const __m256d preset = _mm256_set1_pd(SoftMetric::preset);
    __m256d pmEven[8];
    __m256d pmOdd[8];
    bool nonFinite = false;
#pragma GCC unroll 8
    for (int q = 0; q < 8; ++q) {
        const __m256d a = _mm256_load_pd(st.pathMetrics + 8 * q);
        const __m256d b = _mm256_load_pd(st.pathMetrics + 8 * q + 4);
        nonFinite = nonFinite || anyNonFinite(a) || anyNonFinite(b);
        pmEven[q] = evens(a, b);
        pmOdd[q] = odds(a, b);
    }
    if (nonFinite) return 0;
    int k = 0;
    for (; k < steps; ++k) {
        const __m256d four = _mm256_loadu_pd(bm + 4 * k);
        if (anyNonFinite(four)) break;
        const __m256 metrics = _mm256_castpd_ps(four);
        __m256d fresh[16];
        std::uint64_t second = 0;
#pragma GCC unroll 8
        for (int q = 0; q < 8; ++q) {
            // Input bit 1 emits the complements of input bit 0's symbols.
            const __m256d bFirst =
                _mm256_castps_pd(_mm256_permutevar8x32_ps(metrics, loadIndices(kIndices.first64 + 8 * q)));
            const __m256d bSecond =
                _mm256_castps_pd(_mm256_permutevar8x32_ps(metrics, loadIndices(kIndices.second64 + 8 * q)));
#pragma GCC unroll 2
            for (int u = 0; u < 2; ++u) {
                const int j = q + 8 * u;
                const __m256d c0 = _mm256_add_pd(u == 0 ? bFirst : bSecond, pmEven[q]);
                const __m256d c1 = _mm256_add_pd(u == 0 ? bSecond : bFirst, pmOdd[q]);
                fresh[j] = _mm256_min_pd(c1, c0);
                second |= static_cast<std::uint64_t>(_mm256_movemask_pd(_mm256_cmp_pd(c1, c0, _CMP_LT_OQ))) << (4 * j);
            }
        }
        __m256d top[4];
        __m256d low[4];
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            top[i] = _mm256_max_pd(_mm256_max_pd(fresh[4 * i], fresh[4 * i + 1]),
                                   _mm256_max_pd(fresh[4 * i + 2], fresh[4 * i + 3]));
            low[i] = _mm256_min_pd(_mm256_min_pd(fresh[4 * i], fresh[4 * i + 1]),
                                   _mm256_min_pd(fresh[4 * i + 2], fresh[4 * i + 3]));
        }
        const __m256d highest = _mm256_max_pd(_mm256_max_pd(top[0], top[1]), _mm256_max_pd(top[2], top[3]));
        if (_mm256_movemask_pd(_mm256_cmp_pd(highest, preset, _CMP_GE_OQ)) != 0) break;
        const __m256d smallest = smallestOf(_mm256_min_pd(_mm256_min_pd(low[0], low[1]), _mm256_min_pd(low[2], low[3])));
        std::uint64_t atSmallest = 0;
#pragma GCC unroll 16
        for (int j = 0; j < 16; ++j) {
            atSmallest |= static_cast<std::uint64_t>(_mm256_movemask_pd(_mm256_cmp_pd(fresh[j], smallest, _CMP_EQ_OQ)))
                          << (4 * j);
        }
#pragma GCC unroll 8
        for (int q = 0; q < 8; ++q) {
            pmEven[q] = _mm256_sub_pd(evens(fresh[2 * q], fresh[2 * q + 1]), smallest);
            pmOdd[q] = _mm256_sub_pd(odds(fresh[2 * q], fresh[2 * q + 1]), smallest);
        }
        const unsigned int best = finishStep<Words>(st, second, atSmallest);
        bits[k] = static_cast<unsigned char>(bitAtDepth(st, best, st.depth));
    }
#pragma GCC unroll 8
    for (int q = 0; q < 8; ++q) {
        const __m256d lo = _mm256_unpacklo_pd(pmEven[q], pmOdd[q]);
        const __m256d hi = _mm256_unpackhi_pd(pmEven[q], pmOdd[q]);
        _mm256_store_pd(st.pathMetrics + 8 * q, _mm256_permute2f128_pd(lo, hi, 0x20));
        _mm256_store_pd(st.pathMetrics + 8 * q + 4, _mm256_permute2f128_pd(lo, hi, 0x31));
    }
    return k;
}

template <int Words>
int hardSteps(const int* bm, int steps, ExchangeState<int>& st, unsigned char* bits)
{
    const __m256i preset = _mm256_set1_epi32(HardMetric::preset);
    // Split into even and odd states as in the soft steps (runs of 16).
    __m256i pmEven[4];
    __m256i pmOdd[4];
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const __m256i a = _mm256_load_si256(reinterpret_cast<const __m256i*>(st.pathMetrics + 16 * q));
        const __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(st.pathMetrics + 16 * q + 8));
        pmEven[q] = evens(a, b);
        pmOdd[q] = odds(a, b);
    }
    int k = 0;
    for (; k < steps; ++k) {
        const __m256i metrics = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bm + 4 * k)));
        __m256i fresh[8];
        __m256i top = _mm256_set1_epi32(INT32_MIN);
        std::uint64_t second = 0;
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            const __m256i bFirst = _mm256_permutevar8x32_epi32(metrics, loadIndices(kIndices.first32 + 8 * q));
            const __m256i bSecond = _mm256_permutevar8x32_epi32(metrics, loadIndices(kIndices.second32 + 8 * q));
#pragma GCC unroll 2
            for (int u = 0; u < 2; ++u) {
                const int j = q + 4 * u;
                const __m256i c0 = _mm256_add_epi32(u == 0 ? bFirst : bSecond, pmEven[q]);
                const __m256i c1 = _mm256_add_epi32(u == 0 ? bSecond : bFirst, pmOdd[q]);
                top = _mm256_max_epi32(top, _mm256_max_epi32(c0, c1));
                fresh[j] = _mm256_min_epi32(c1, c0);
                const __m256i takesSecond = _mm256_cmpgt_epi32(c0, c1);
                second |= static_cast<std::uint64_t>(_mm256_movemask_ps(_mm256_castsi256_ps(takesSecond))) << (8 * j);
            }
        }
        // A candidate at or above the preset: the generic rule takes the step.
        const __m256i atPreset = _mm256_cmpgt_epi32(top, _mm256_sub_epi32(preset, _mm256_set1_epi32(1)));
        if (!_mm256_testz_si256(atPreset, atPreset)) break;
        const __m256i low = _mm256_min_epi32(
            _mm256_min_epi32(_mm256_min_epi32(fresh[0], fresh[1]), _mm256_min_epi32(fresh[2], fresh[3])),
            _mm256_min_epi32(_mm256_min_epi32(fresh[4], fresh[5]), _mm256_min_epi32(fresh[6], fresh[7])));
        const __m256i smallest = smallestOf(low);
        std::uint64_t atSmallest = 0;
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) {
            const __m256i eq = _mm256_cmpeq_epi32(fresh[j], smallest);
            atSmallest |= static_cast<std::uint64_t>(_mm256_movemask_ps(_mm256_castsi256_ps(eq))) << (8 * j);
        }
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            pmEven[q] = _mm256_sub_epi32(evens(fresh[2 * q], fresh[2 * q + 1]), smallest);
            pmOdd[q] = _mm256_sub_epi32(odds(fresh[2 * q], fresh[2 * q + 1]), smallest);
        }
        const unsigned int best = finishStep<Words>(st, second, atSmallest);
        bits[k] = static_cast<unsigned char>(bitAtDepth(st, best, st.depth));
    }
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        const __m256i lo = _mm256_unpacklo_epi32(pmEven[q], pmOdd[q]);
        const __m256i hi = _mm256_unpackhi_epi32(pmEven[q], pmOdd[q]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(st.pathMetrics + 16 * q), _mm256_permute2x128_si256(lo, hi, 0x20));
        _mm256_store_si256(reinterpret_cast<__m256i*>(st.pathMetrics + 16 * q + 8),
                           _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    return k;
}

}  // namespace

namespace {

int avx2SoftSteps(const double* bm, int steps, ExchangeState<double>& st, unsigned char* bits)
{
    return st.words == 1 ? softSteps<1>(bm, steps, st, bits) : softSteps<2>(bm, steps, st, bits);
}

int avx2HardSteps(const int* bm, int steps, ExchangeState<int>& st, unsigned char* bits)
{
    return st.words == 1 ? hardSteps<1>(bm, steps, st, bits) : hardSteps<2>(bm, steps, st, bits);
}

// The shared branch-metric loop, in this file's instruction set.
void avx2SoftMetrics(const float* values, const unsigned char* present, int steps, double* bm)
{
    runBranchMetrics<SoftMetric>(values, present, steps, bm);
}

void avx2HardMetrics(const float* values, const unsigned char* present, int steps, int* bm)
{
    runBranchMetrics<HardMetric>(values, present, steps, bm);
}

}  // namespace

const StepRoutines avx2Routines{avx2SoftMetrics, avx2SoftSteps, avx2HardMetrics, avx2HardSteps};

}  // namespace ZD::wlan::internal::viterbi

#pragma GCC pop_options

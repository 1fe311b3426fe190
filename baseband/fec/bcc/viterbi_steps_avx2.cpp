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
void exchangeRegisters(const SurvivorRegisters& reg, SurvivorRegisters& next, std::uint64_t second)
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

template <class M>
unsigned int finishStep(ExchangeState<M>& st, std::uint64_t second, std::uint64_t smallestMask)
{
    const unsigned int best = 63U - static_cast<unsigned int>(__builtin_clzll(smallestMask));
    const SurvivorRegisters& reg = st.registers[st.current];
    SurvivorRegisters& next = st.registers[st.current ^ 1];
    if (st.words == 1) {
        exchangeRegisters<1>(reg, next, second);
    } else {
        exchangeRegisters<2>(reg, next, second);
    }
    st.reached[st.column] = ~std::uint64_t{0};
    st.second[st.column] = second;
    st.column = (st.column == st.depth) ? 0 : st.column + 1;
    st.current ^= 1;
    st.lastBest = best;
    return best;
}

inline double smallestOf(__m256d v)
{
    const __m128d two = _mm_min_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
    return _mm_cvtsd_f64(_mm_min_sd(two, _mm_unpackhi_pd(two, two)));
}

inline int smallestOf(__m256i v)
{
    __m128i four = _mm_min_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    four = _mm_min_epi32(four, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 0, 3, 2)));
    four = _mm_min_epi32(four, _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(four);
}

// One soft step; false (nothing changed) when the generic rule must take it.
bool softStep(const double* bm, ExchangeState<double>& st, unsigned int& best)
{
    const __m256d preset = _mm256_set1_pd(SoftMetric::preset);
    const __m256 metrics = _mm256_castpd_ps(_mm256_loadu_pd(bm));
    __m256d fresh[16];
    std::uint64_t second = 0;
    int reached = -1;
    int nonFinite = 0;
    for (int q = 0; q < 8; ++q) {
        const __m256d a = _mm256_load_pd(st.pathMetrics + 8 * q);
        const __m256d b = _mm256_load_pd(st.pathMetrics + 8 * q + 4);
        const __m256d pe = _mm256_permute4x64_pd(_mm256_unpacklo_pd(a, b), 0xD8);
        const __m256d po = _mm256_permute4x64_pd(_mm256_unpackhi_pd(a, b), 0xD8);
        for (int u = 0; u < 2; ++u) {
            const int j = q + 8 * u;
            const __m256d b0 =
                _mm256_castps_pd(_mm256_permutevar8x32_ps(metrics, loadIndices(kIndices.first64 + 8 * j)));
            const __m256d b1 =
                _mm256_castps_pd(_mm256_permutevar8x32_ps(metrics, loadIndices(kIndices.second64 + 8 * j)));
            const __m256d c0 = _mm256_add_pd(b0, pe);
            const __m256d c1 = _mm256_add_pd(b1, po);
            const __m256d k0 = _mm256_cmp_pd(c0, preset, _CMP_LT_OQ);
            __m256d m = _mm256_blendv_pd(preset, c0, k0);
            const __m256d k1 = _mm256_cmp_pd(c1, m, _CMP_LT_OQ);
            m = _mm256_blendv_pd(m, c1, k1);
            reached &= _mm256_movemask_pd(_mm256_or_pd(k0, k1));
            nonFinite |= _mm256_movemask_pd(_mm256_cmp_pd(c0, c1, _CMP_UNORD_Q));
            fresh[j] = m;
            second |= static_cast<std::uint64_t>(_mm256_movemask_pd(k1)) << (4 * j);
        }
    }
    if (reached != 0xF || nonFinite != 0) return false;
    __m256d low = fresh[0];
    for (int j = 1; j < 16; ++j) low = _mm256_min_pd(low, fresh[j]);
    const __m256d smallest = _mm256_set1_pd(smallestOf(low));
    std::uint64_t atSmallest = 0;
    for (int j = 0; j < 16; ++j) {
        atSmallest |= static_cast<std::uint64_t>(_mm256_movemask_pd(_mm256_cmp_pd(fresh[j], smallest, _CMP_EQ_OQ)))
                      << (4 * j);
        _mm256_store_pd(st.pathMetrics + 4 * j, _mm256_sub_pd(fresh[j], smallest));
    }
    best = finishStep(st, second, atSmallest);
    return true;
}

bool hardStep(const int* bm, ExchangeState<int>& st, unsigned int& best)
{
    const __m256i preset = _mm256_set1_epi32(HardMetric::preset);
    const __m256i metrics = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bm)));
    __m256i fresh[8];
    std::uint64_t second = 0;
    int reached = -1;
    for (int q = 0; q < 4; ++q) {
        const __m256 a = _mm256_load_ps(reinterpret_cast<const float*>(st.pathMetrics + 16 * q));
        const __m256 b = _mm256_load_ps(reinterpret_cast<const float*>(st.pathMetrics + 16 * q + 8));
        const __m256i pe =
            _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))), 0xD8);
        const __m256i po =
            _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))), 0xD8);
        for (int u = 0; u < 2; ++u) {
            const int j = q + 4 * u;
            const __m256i b0 = _mm256_permutevar8x32_epi32(metrics, loadIndices(kIndices.first32 + 8 * j));
            const __m256i b1 = _mm256_permutevar8x32_epi32(metrics, loadIndices(kIndices.second32 + 8 * j));
            const __m256i c0 = _mm256_add_epi32(b0, pe);
            const __m256i c1 = _mm256_add_epi32(b1, po);
            const __m256i k0 = _mm256_cmpgt_epi32(preset, c0);
            __m256i m = _mm256_blendv_epi8(preset, c0, k0);
            const __m256i k1 = _mm256_cmpgt_epi32(m, c1);
            m = _mm256_blendv_epi8(m, c1, k1);
            reached &= _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(k0, k1)));
            fresh[j] = m;
            second |= static_cast<std::uint64_t>(_mm256_movemask_ps(_mm256_castsi256_ps(k1))) << (8 * j);
        }
    }
    if (reached != 0xFF) return false;
    __m256i low = fresh[0];
    for (int j = 1; j < 8; ++j) low = _mm256_min_epi32(low, fresh[j]);
    const __m256i smallest = _mm256_set1_epi32(smallestOf(low));
    std::uint64_t atSmallest = 0;
    for (int j = 0; j < 8; ++j) {
        const __m256i eq = _mm256_cmpeq_epi32(fresh[j], smallest);
        atSmallest |= static_cast<std::uint64_t>(_mm256_movemask_ps(_mm256_castsi256_ps(eq))) << (8 * j);
        _mm256_store_si256(reinterpret_cast<__m256i*>(st.pathMetrics + 8 * j), _mm256_sub_epi32(fresh[j], smallest));
    }
    best = finishStep(st, second, atSmallest);
    return true;
}

template <class M, class Step>
int runSteps(const M* bm, int steps, ExchangeState<M>& st, unsigned char* bits, Step step)
{
    for (int k = 0; k < steps; ++k) {
        unsigned int best = 0;
        if (!step(bm + 4 * k, st, best)) return k;
        bits[k] = static_cast<unsigned char>(bitAtDepth(st, best, st.depth));
    }
    return steps;
}

}  // namespace

int avx2SoftSteps(const double* bm, int steps, ExchangeState<double>& st, unsigned char* bits)
{
    return runSteps(bm, steps, st, bits, softStep);
}

int avx2HardSteps(const int* bm, int steps, ExchangeState<int>& st, unsigned char* bits)
{
    return runSteps(bm, steps, st, bits, hardStep);
}

}  // namespace ZD::wlan::internal::viterbi

#pragma GCC pop_options

// The AVX-512 form of the symbol sums: a 64-byte block of a row in one register.
#include "baseband/tx/data/bcc_symbol_points_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal::bcc_symbol_points {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

namespace {

struct Avx512Sum {
    template <int W>
    static void labels(const BccSymbolPointTables& t, std::size_t start, std::uint64_t* out)
    {
        constexpr int kBlocks = W / kBlockWords;
        __m512i acc[kBlocks];
        for (int b = 0; b < kBlocks; ++b) acc[b] = _mm512_setzero_si512();
        forEachRow<W>(t, start, [&](const std::uint64_t* row) {
#pragma GCC unroll 8
            for (int b = 0; b < kBlocks; ++b) acc[b] = _mm512_xor_si512(acc[b], _mm512_loadu_si512(row + kBlockWords * b));
        });
        for (int b = 0; b < kBlocks; ++b) _mm512_storeu_si512(out + kBlockWords * b, acc[b]);
    }

    // With the table read as two axes, eight points a step: each part looked
    // up in its axis by a permutation (a copy of the table's double), then the
    // parts interleaved; otherwise point by point.
    static void points(const BccSymbolPointTables& t, const std::uint8_t* label, int labels, const creal_T* byLabel,
                       creal_T* out)
    {
        const auto& a = t.axes;
        if (!a.split || a.byLabel != byLabel || a.nbpscs != t.nbpscs) {
            pointsOfLabels(label, labels, byLabel, out);
            return;
        }
        const __m512d real0 = _mm512_loadu_pd(a.real), real1 = _mm512_loadu_pd(a.real + 8);
        const __m512d imag0 = _mm512_loadu_pd(a.imag), imag1 = _mm512_loadu_pd(a.imag + 8);
        const __m128i shift = _mm_cvtsi32_si128(a.lowBits);
        const __m512i lowMask = _mm512_set1_epi64((std::int64_t{1} << a.lowBits) - 1);
        const __m512i firstFour = _mm512_setr_epi64(0, 8, 1, 9, 2, 10, 3, 11);
        const __m512i lastFour = _mm512_setr_epi64(4, 12, 5, 13, 6, 14, 7, 15);
        auto* to = reinterpret_cast<double*>(out);
        for (int p = 0; p < labels; p += 8) {
            // The labels' words are whole eights of labels: eight bytes to read.
            const __m512i l = _mm512_cvtepu8_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(label + p)));
            const __m512d re = _mm512_permutex2var_pd(real0, _mm512_srl_epi64(l, shift), real1);
            const __m512d im = _mm512_permutex2var_pd(imag0, _mm512_and_si512(l, lowMask), imag1);
            const int left = labels - p;
            const auto firstMask = static_cast<__mmask8>(left >= 4 ? 0xFF : (1U << (2 * left)) - 1U);
            const auto lastMask = static_cast<__mmask8>(left >= 8 ? 0xFF : left <= 4 ? 0 : (1U << (2 * (left - 4))) - 1U);
            _mm512_mask_storeu_pd(to + 2 * p, firstMask, _mm512_permutex2var_pd(re, firstFour, im));
            _mm512_mask_storeu_pd(to + 2 * p + 8, lastMask, _mm512_permutex2var_pd(re, lastFour, im));
        }
    }
};

}  // namespace

void mapSymbolsAvx512(const BccSymbolPointTables& t, int nsym, const creal_T* byLabel, creal_T* out)
{
    mapSymbolsWith<Avx512Sum>(t, nsym, byLabel, out);
}

#else

void mapSymbolsAvx512(const BccSymbolPointTables& t, int nsym, const creal_T* byLabel, creal_T* out)
{
    mapSymbolsGeneric(t, nsym, byLabel, out);
}

#endif

}  // namespace ZD::wlan::internal::bcc_symbol_points

#include "baseband/numeric/avx512_code_end.h"

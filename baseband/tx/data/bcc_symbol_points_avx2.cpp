// The AVX2 form of the symbol sums: a 32-byte half of a row's block in one
// register, and the points two a store. The XOR is exact and the points are
// copies of the table's, so they are the generic form's.
#include "baseband/tx/data/bcc_symbol_points_kernels.h"

#include "baseband/numeric/vector_kernel_build.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::wlan::internal::bcc_symbol_points {

#if ZUV_VECTOR_KERNELS

namespace {

struct Avx2Sum {
    template <int W>
    static void labels(const BccSymbolPointTables& t, std::size_t start, std::uint64_t* out)
    {
        constexpr int kHalves = W / 4;
        __m256i acc[kHalves];
        for (int h = 0; h < kHalves; ++h) acc[h] = _mm256_setzero_si256();
        forEachRow<W>(t, start, [&](const std::uint64_t* words) {
            const auto* row = reinterpret_cast<const __m256i*>(words);
#pragma GCC unroll 16
            for (int h = 0; h < kHalves; ++h) acc[h] = _mm256_xor_si256(acc[h], _mm256_loadu_si256(row + h));
        });
        for (int h = 0; h < kHalves; ++h) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out) + h, acc[h]);
    }

    // Two points a store: the second looked up straight into the high half.
    static void points(const BccSymbolPointTables&, const std::uint8_t* label, int labels, const creal_T* byLabel,
                       creal_T* out)
    {
        const auto pair = [&](int p) {
            const __m256d low = _mm256_castpd128_pd256(_mm_loadu_pd(&byLabel[label[p]].re));
            _mm256_storeu_pd(&out[p].re, _mm256_insertf128_pd(low, _mm_loadu_pd(&byLabel[label[p + 1]].re), 1));
        };
        int p = 0;
        for (; p + 8 <= labels; p += 8) {
            pair(p);
            pair(p + 2);
            pair(p + 4);
            pair(p + 6);
        }
        for (; p + 2 <= labels; p += 2) pair(p);
        if (p < labels) out[p] = byLabel[label[p]];
    }
};

}  // namespace

void mapSymbolsAvx2(const BccSymbolPointTables& t, int nsym, const creal_T* byLabel, creal_T* out)
{
    mapSymbolsWith<Avx2Sum>(t, nsym, byLabel, out);
}

#else

void mapSymbolsAvx2(const BccSymbolPointTables& t, int nsym, const creal_T* byLabel, creal_T* out)
{
    mapSymbolsGeneric(t, nsym, byLabel, out);
}

#endif

}  // namespace ZD::wlan::internal::bcc_symbol_points

namespace ZD::wlan::internal {

#if ZUV_VECTOR_KERNELS

// Sixty-four elements a step: the masks of their zero bytes, 32 a compare,
// in one word, stored as its eight bytes; the rest as the generic form packs it.
void packBitElementsAvx2(std::span<const signed char> bits, std::uint8_t* out)
{
    static_assert(std::endian::native == std::endian::little, "a word is stored low byte first");
    const signed char* in = bits.data();
    const auto zeroMask = [in](std::size_t at) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + at));
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()))));
    };
    std::size_t i = 0;
    for (; i + 64 <= bits.size(); i += 64) {
        const std::uint64_t ones = ~(zeroMask(i) | zeroMask(i + 32) << 32);
        std::memcpy(out + i / 8, &ones, 8);
    }
    packBitElementsGeneric(bits.subspan(i), out + i / 8);
}

#else

void packBitElementsAvx2(std::span<const signed char> bits, std::uint8_t* out) { packBitElementsGeneric(bits, out); }

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx2_code_end.h"

// The AVX-512 form of the symbol sums: a 64-byte block of a row in one register.
#include "baseband/tx/data/bcc_symbol_points_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal::bcc_symbol_points {

#if defined(__x86_64__) || defined(__i386__)

namespace {

struct Avx512Sum {
    template <int W>
    static void labels(const BccSymbolPointTables& t, std::size_t start, std::uint64_t* out)
    {
        constexpr int kBlocks = W / kBlockWords;
        __m512i acc[kBlocks];
        for (int b = 0; b < kBlocks; ++b) acc[b] = _mm512_setzero_si512();
        RowWalk<W> walk(t, start);
        for (int q = 0; q < walk.count(); ++q) {
            const std::uint64_t* row = walk.next();
#pragma GCC unroll 8
            for (int b = 0; b < kBlocks; ++b) acc[b] = _mm512_xor_si512(acc[b], _mm512_loadu_si512(row + kBlockWords * b));
        }
        for (int b = 0; b < kBlocks; ++b) _mm512_storeu_si512(out + kBlockWords * b, acc[b]);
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

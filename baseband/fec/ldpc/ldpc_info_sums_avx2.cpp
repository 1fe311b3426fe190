// The AVX2 form of the information-part sums: the block rows of a block
// column four at a time, one 64-bit lane a block row, each lane taking the
// rotation of the column's doubled block at its own shift. XOR is exact, so
// the sums are the generic form's.
#include "baseband/fec/ldpc/ldpc_info_sums.h"

#include "baseband/numeric/vector_kernel_build.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::wlan::internal {

#if ZUV_VECTOR_KERNELS

namespace {

constexpr int kRowsPerVector = 4;
constexpr int kMostVectors = (kLdpcMaxBlockRows + kRowsPerVector - 1) / kRowsPerVector;
static_assert(kMostVectors * kRowsPerVector <= kLdpcInfoRowLanes, "the shift lanes cover every vector's rows");

// The sums' two words of four block rows: a block column's doubled block
// d0..d3 in `doubled`, each lane taking the words at its shift p, d[p / 64]
// and the two after it (p / 64 is at most 1 as p < Z <= 128), shifted by
// p % 64 (a shift by 64 giving nothing); a lane without a block adds nothing.
inline void addBlockColumn(__m256i doubled, const std::uint8_t* shifts, __m256i& low, __m256i& high)
{
    int four;
    __builtin_memcpy(&four, shifts, sizeof four);
    const __m256i p = _mm256_cvtepu8_epi64(_mm_cvtsi32_si128(four));
    const __m256i present =
        _mm256_xor_si256(_mm256_cmpeq_epi64(p, _mm256_set1_epi64x(kLdpcNoBlock)), _mm256_set1_epi64x(-1));
    const __m256i right = _mm256_and_si256(p, _mm256_set1_epi64x(63));
    const __m256i left = _mm256_sub_epi64(_mm256_set1_epi64x(64), right);
    // The 32-bit halves of word w = p / 64 are elements 2w and 2w + 1.
    const __m256i w2 = _mm256_slli_epi64(_mm256_srli_epi64(p, 6), 1);
    const __m256i at0 = _mm256_add_epi64(_mm256_add_epi64(w2, _mm256_slli_epi64(w2, 32)),
                                         _mm256_set1_epi64x(std::int64_t{1} << 32));
    const __m256i next = _mm256_set1_epi32(2);
    const __m256i at1 = _mm256_add_epi32(at0, next);
    const __m256i at2 = _mm256_add_epi32(at1, next);
    const __m256i d0 = _mm256_permutevar8x32_epi32(doubled, at0);
    const __m256i d1 = _mm256_permutevar8x32_epi32(doubled, at1);
    const __m256i d2 = _mm256_permutevar8x32_epi32(doubled, at2);
    const __m256i lowTerm = _mm256_or_si256(_mm256_srlv_epi64(d0, right), _mm256_sllv_epi64(d1, left));
    const __m256i highTerm = _mm256_or_si256(_mm256_srlv_epi64(d1, right), _mm256_sllv_epi64(d2, left));
    low = _mm256_xor_si256(low, _mm256_and_si256(lowTerm, present));
    high = _mm256_xor_si256(high, _mm256_and_si256(highTerm, present));
}

template <int Vectors>
void sumBlockColumns(const LdpcInfoPart& part, const std::uint64_t* words, LdpcBlock* sums)
{
    const int z = part.z;
    __m256i low[Vectors], high[Vectors];
    for (int v = 0; v < Vectors; ++v) {
        low[v] = _mm256_setzero_si256();
        high[v] = _mm256_setzero_si256();
    }
    const std::uint8_t* shifts = part.columnShifts.data();
    for (int c = 0; c < part.infoCols; ++c, shifts += kLdpcInfoRowLanes) {
        const LdpcBlock x = ldpcBlockAt(words, c * z, z);
        const LdpcBlock first = z == 128 ? x : x | (x << z);
        const LdpcBlock second = z == 128 ? x : x >> (128 - z);
        const __m256i doubled = _mm256_set_epi64x(
            static_cast<long long>(second >> 64), static_cast<long long>(second), static_cast<long long>(first >> 64),
            static_cast<long long>(first));
        for (int v = 0; v < Vectors; ++v) addBlockColumn(doubled, shifts + kRowsPerVector * v, low[v], high[v]);
    }
    alignas(32) std::uint64_t lowWords[kMostVectors * kRowsPerVector];
    alignas(32) std::uint64_t highWords[kMostVectors * kRowsPerVector];
    for (int v = 0; v < Vectors; ++v) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(lowWords + kRowsPerVector * v), low[v]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(highWords + kRowsPerVector * v), high[v]);
    }
    const LdpcBlock mask = z == 128 ? ~LdpcBlock(0) : (LdpcBlock(1) << z) - 1;
    for (int r = 0; r < part.blockRows; ++r) sums[r] = ((static_cast<LdpcBlock>(highWords[r]) << 64) | lowWords[r]) & mask;
}

}  // namespace

// The payload packed as the generic form packs it, then every block column's
// block rows in one to three vectors.
void ldpcInfoSumsAvx2(const LdpcInfoPart& part, const signed char* info, int payload, std::uint64_t* words,
                      LdpcBlock* sums)
{
    const int wordCount = part.infoCols * part.z / 64 + 3;
    packLdpcBitsAvx2(info, payload, words);  // zeros up to word payload / 64 + 2
    for (int w = payload / 64 + 3; w < wordCount; ++w) words[w] = 0;
    switch ((part.blockRows + kRowsPerVector - 1) / kRowsPerVector) {
    case 0:
        return;
    case 1:
        return sumBlockColumns<1>(part, words, sums);
    case 2:
        return sumBlockColumns<2>(part, words, sums);
    default:
        return sumBlockColumns<3>(part, words, sums);
    }
}

#else

void ldpcInfoSumsAvx2(const LdpcInfoPart& part, const signed char* info, int payload, std::uint64_t* words,
                      LdpcBlock* sums)
{
    ldpcInfoSumsGeneric(part, info, payload, words, sums);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx2_code_end.h"

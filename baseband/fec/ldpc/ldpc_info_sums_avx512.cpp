#include "baseband/fec/ldpc/ldpc_info_sums.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

namespace {

// The sums' two words of the block rows of eight lanes (block rows 8 * half
// on) as vectors: a block column's doubled block d0..d3 in the low four
// lanes of `doubled`, each lane taking the words at its shift p, d[p / 64]
// and the two after it, shifted by p % 64 (a shift by 64 giving nothing).
template <int Half>
inline void addBlockColumn(__m512i doubled, __m128i shifts, __m512i& low, __m512i& high)
{
    const __m512i p = _mm512_cvtepu8_epi64(Half == 0 ? shifts : _mm_srli_si128(shifts, 8));
    const __mmask8 present = _mm512_cmpneq_epu64_mask(p, _mm512_set1_epi64(kLdpcNoBlock));
    const __m512i word = _mm512_srli_epi64(p, 6);
    const __m512i right = _mm512_and_si512(p, _mm512_set1_epi64(63));
    const __m512i left = _mm512_sub_epi64(_mm512_set1_epi64(64), right);
    const __m512i one = _mm512_set1_epi64(1);
    const __m512i d0 = _mm512_permutexvar_epi64(word, doubled);
    const __m512i d1 = _mm512_permutexvar_epi64(_mm512_add_epi64(word, one), doubled);
    const __m512i d2 = _mm512_permutexvar_epi64(_mm512_add_epi64(word, _mm512_add_epi64(one, one)), doubled);
    const __m512i lowTerm = _mm512_or_si512(_mm512_srlv_epi64(d0, right), _mm512_sllv_epi64(d1, left));
    const __m512i highTerm = _mm512_or_si512(_mm512_srlv_epi64(d1, right), _mm512_sllv_epi64(d2, left));
    low = _mm512_mask_xor_epi64(low, present, low, lowTerm);
    high = _mm512_mask_xor_epi64(high, present, high, highTerm);
}

// The flags of the elements [from, from + count) of the codeword (count at
// most 64), those at or past the payload read as zeros and not read.
inline std::uint64_t flagsAt(const signed char* info, int payload, int from, int count)
{
    const int n = payload - from < count ? payload - from : count;
    if (n <= 0) return 0;
    const __m512i v = _mm512_maskz_loadu_epi8(~std::uint64_t{0} >> (64 - n), info + from);
    return _mm512_test_epi8_mask(v, v);
}

// Z below 64 (Wide false) or between 64 and 128: block x read from the
// elements as its words x0 and x1 (Z - 64 bits, none below 64), doubled as
// x | x << Z in four words.
template <bool Wide, bool TwoHalves>
void sumBlockColumns(const LdpcInfoPart& part, const signed char* info, int payload, LdpcBlock* sums)
{
    const int z = part.z;
    const int t = z - 64;
    __m512i low[2] = {_mm512_setzero_si512(), _mm512_setzero_si512()};
    __m512i high[2] = {_mm512_setzero_si512(), _mm512_setzero_si512()};
    const std::uint8_t* shifts = part.columnShifts.data();
    for (int c = 0; c < part.infoCols; ++c, shifts += kLdpcInfoRowLanes) {
        std::uint64_t d[4];
        if constexpr (Wide) {
            const std::uint64_t x0 = flagsAt(info, payload, c * z, 64);
            const std::uint64_t x1 = flagsAt(info, payload, c * z + 64, t);
            d[0] = x0;
            d[1] = x1 | (x0 << t);
            d[2] = (x0 >> (64 - t)) | (x1 << t);
            d[3] = x1 >> (64 - t);
        } else {
            const std::uint64_t x0 = flagsAt(info, payload, c * z, z);
            d[0] = x0 | (x0 << z);
            d[1] = x0 >> (64 - z);
            d[2] = 0;
            d[3] = 0;
        }
        const __m512i doubled = _mm512_castsi256_si512(_mm256_set_epi64x(
            static_cast<long long>(d[3]), static_cast<long long>(d[2]), static_cast<long long>(d[1]),
            static_cast<long long>(d[0])));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shifts));
        addBlockColumn<0>(doubled, s, low[0], high[0]);
        if constexpr (TwoHalves) addBlockColumn<1>(doubled, s, low[1], high[1]);
    }
    alignas(64) std::uint64_t lowWords[kLdpcInfoRowLanes];
    alignas(64) std::uint64_t highWords[kLdpcInfoRowLanes];
    for (int h = 0; h < 2; ++h) {
        _mm512_store_si512(lowWords + 8 * h, low[h]);
        _mm512_store_si512(highWords + 8 * h, high[h]);
    }
    const LdpcBlock mask = (LdpcBlock(1) << z) - 1;
    for (int r = 0; r < part.blockRows; ++r) {
        sums[r] = ((static_cast<LdpcBlock>(highWords[r]) << 64) | lowWords[r]) & mask;
    }
}

template <bool Wide>
void sumBlockColumns(const LdpcInfoPart& part, const signed char* info, int payload, LdpcBlock* sums)
{
    if (part.blockRows > 8) {
        sumBlockColumns<Wide, true>(part, info, payload, sums);
    } else {
        sumBlockColumns<Wide, false>(part, info, payload, sums);
    }
}

}  // namespace

// Every block row of a block column at once, one lane a block row, each
// block read straight from the elements; a Z of 64 or 128 takes the generic
// form.
void ldpcInfoSumsAvx512(const LdpcInfoPart& part, const signed char* info, int payload, std::uint64_t* words,
                        LdpcBlock* sums)
{
    if (part.z > 0 && part.z < 64) {
        sumBlockColumns<false>(part, info, payload, sums);
    } else if (part.z > 64 && part.z < 128) {
        sumBlockColumns<true>(part, info, payload, sums);
    } else {
        ldpcInfoSumsGeneric(part, info, payload, words, sums);
    }
}

#else

void ldpcInfoSumsAvx512(const LdpcInfoPart& part, const signed char* info, int payload, std::uint64_t* words,
                        LdpcBlock* sums)
{
    ldpcInfoSumsGeneric(part, info, payload, words, sums);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx512_code_end.h"

#include "baseband/fec/ldpc/ldpc_info_sums.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

#if defined(__x86_64__) || defined(__i386__)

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

template <bool TwoHalves>
void sumBlockColumns(const LdpcInfoPart& part, const std::uint64_t* words, LdpcBlock* sums)
{
    const int z = part.z;
    __m512i low[2] = {_mm512_setzero_si512(), _mm512_setzero_si512()};
    __m512i high[2] = {_mm512_setzero_si512(), _mm512_setzero_si512()};
    const std::uint8_t* shifts = part.columnShifts.data();
    for (int c = 0; c < part.infoCols; ++c, shifts += kLdpcInfoRowLanes) {
        const LdpcBlock x = ldpcBlockAt(words, c * z, z);
        const LdpcBlock first = z == 128 ? x : x | (x << z);
        const LdpcBlock second = z == 128 ? x : x >> (128 - z);
        const __m512i doubled = _mm512_castsi256_si512(
            _mm256_set_epi64x(static_cast<long long>(second >> 64), static_cast<long long>(second),
                              static_cast<long long>(first >> 64), static_cast<long long>(first)));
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
    const LdpcBlock mask = z == 128 ? ~LdpcBlock(0) : (LdpcBlock(1) << z) - 1;
    for (int r = 0; r < part.blockRows; ++r) {
        sums[r] = ((static_cast<LdpcBlock>(highWords[r]) << 64) | lowWords[r]) & mask;
    }
}

}  // namespace

// Every block row of a block column at once, one lane a block row.
void ldpcInfoSumsAvx512(const LdpcInfoPart& part, const std::uint64_t* words, LdpcBlock* sums)
{
    if (part.blockRows > 8) {
        sumBlockColumns<true>(part, words, sums);
    } else {
        sumBlockColumns<false>(part, words, sums);
    }
}

#else

void ldpcInfoSumsAvx512(const LdpcInfoPart& part, const std::uint64_t* words, LdpcBlock* sums)
{
    ldpcInfoSumsGeneric(part, words, sums);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx512_code_end.h"

// The AVX2 forms of the octets-to-bits step: eight octets' 64 elements in
// two 32-byte stores.
#include <cstring>

#include "baseband/tx/road/octet_bits_kernels.h"

#include "baseband/numeric/vector_kernel_build.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::wlan::internal {

#if ZUV_VECTOR_KERNELS

namespace {

// The 32 elements of four octets (octet k in byte k of `four`): each octet
// copied to its eight bytes, byte j masked by bit j and made 0 or 1.
__m256i elementsOfFour(std::uint32_t four)
{
    const __m256i copies = _mm256_shuffle_epi8(
        _mm256_set1_epi32(static_cast<int>(four)),
        _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3,
                         3));
    const __m256i bit = _mm256_set1_epi64x(0x8040201008040201LL);
    return _mm256_min_epu8(_mm256_and_si256(copies, bit), _mm256_set1_epi8(1));
}

void storeEight(std::uint64_t eight, signed char* bits)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bits), elementsOfFour(static_cast<std::uint32_t>(eight)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bits + 32), elementsOfFour(static_cast<std::uint32_t>(eight >> 32)));
}

// The low bytes of four int32 in the low four bytes.
std::uint32_t lowBytes(__m128i four)
{
    const __m128i picked = _mm_shuffle_epi8(four, _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(picked));
}

}  // namespace

void octetBitsAvx2(const std::uint8_t* octets, int n, signed char* bits)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, octets + i, 8);
        storeEight(eight, bits + 8 * i);
    }
    octetBitsGeneric(octets + i, n - i, bits + 8 * i);
}

// Values of magnitude under 2^31 cut to 32-bit integers have the low bytes
// of their 64-bit cut (the same whole number in two's complement); eight
// values of which one is not such (larger, infinite or NaN) take the generic form.
void valueBitsAvx2(const double* values, int n, signed char* bits)
{
    const __m256d magnitude = _mm256_set1_pd(-0.0);
    const __m256d limit = _mm256_set1_pd(2147483648.0);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256d a = _mm256_loadu_pd(values + i);
        const __m256d b = _mm256_loadu_pd(values + i + 4);
        const __m256d inRange = _mm256_and_pd(_mm256_cmp_pd(_mm256_andnot_pd(magnitude, a), limit, _CMP_LT_OQ),
                                              _mm256_cmp_pd(_mm256_andnot_pd(magnitude, b), limit, _CMP_LT_OQ));
        if (_mm256_movemask_pd(inRange) != 0xF) {
            valueBitsGeneric(values + i, 8, bits + 8 * i);
            continue;
        }
        const std::uint64_t eight = lowBytes(_mm256_cvttpd_epi32(a)) |
                                    std::uint64_t{lowBytes(_mm256_cvttpd_epi32(b))} << 32;
        storeEight(eight, bits + 8 * i);
    }
    valueBitsGeneric(values + i, n - i, bits + 8 * i);
}

#else

void octetBitsAvx2(const std::uint8_t* octets, int n, signed char* bits) { octetBitsGeneric(octets, n, bits); }
void valueBitsAvx2(const double* values, int n, signed char* bits) { valueBitsGeneric(values, n, bits); }

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx2_code_end.h"

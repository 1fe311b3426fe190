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

#else

void octetBitsAvx2(const std::uint8_t* octets, int n, signed char* bits) { octetBitsGeneric(octets, n, bits); }

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx2_code_end.h"

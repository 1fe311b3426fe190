#include <bit>
#include <cstring>

#include "baseband/tx/road/octet_bits_kernels.h"

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

// Eight octets read as one little-endian word are the mask of their 64
// elements (bit 8 i + j is bit j of octet i): one masked store of ones.
void octetBitsAvx512(const std::uint8_t* octets, int n, signed char* bits)
{
    static_assert(std::endian::native == std::endian::little, "eight octets are read as one little-endian word");
    const __m512i ones = _mm512_set1_epi8(1);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, octets + i, 8);
        _mm512_storeu_si512(bits + 8 * i, _mm512_maskz_mov_epi8(word, ones));
    }
    for (; i < n; ++i) writeOctetBits(octets[i], bits + 8 * i);
}

#else

void octetBitsAvx512(const std::uint8_t* octets, int n, signed char* bits) { octetBitsGeneric(octets, n, bits); }

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx512_code_end.h"

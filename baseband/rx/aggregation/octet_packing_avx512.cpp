// 64 elements at a time: the mask of their non-zero bytes is, least
// significant bit first, the eight octets they pack into. What is left after
// the last 64 goes through the generic kernel.
#include "baseband/rx/aggregation/octet_packing.h"

#include <bit>
#include <cstring>

#include "baseband/numeric/vector_kernel_build.h"

#if ZUV_VECTOR_KERNELS

#include "baseband/numeric/avx512_code_begin.h"

namespace ZD::wlan::internal {

void packOctetsAvx512(const signed char* bits, std::size_t octets, std::uint8_t* out)
{
    static_assert(std::endian::native == std::endian::little, "the mask is stored as one little-endian word");
    std::size_t k = 0;
    for (; k + 8 <= octets; k += 8) {
        const __m512i v = _mm512_loadu_si512(bits + 8 * k);
        const std::uint64_t mask = _mm512_test_epi8_mask(v, v);
        std::memcpy(out + k, &mask, 8);
    }
    packOctetsGeneric(bits + 8 * k, octets - k, out + k);
}

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx512_code_end.h"

#else

namespace ZD::wlan::internal {

void packOctetsAvx512(const signed char* bits, std::size_t octets, std::uint8_t* out)
{
    packOctetsGeneric(bits, octets, out);
}

}  // namespace ZD::wlan::internal

#endif

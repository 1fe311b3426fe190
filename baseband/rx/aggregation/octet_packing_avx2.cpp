// 32 elements at a time: the mask of their non-zero bytes is, least
// significant bit first, the four octets they pack into. What is left after
// the last 32 goes through the generic kernel.
#include "baseband/rx/aggregation/octet_packing.h"

#include <bit>
#include <cstring>

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::wlan::internal {

#if ZUV_VECTOR_KERNELS

void packOctetsAvx2(const signed char* bits, std::size_t octets, std::uint8_t* out)
{
    static_assert(std::endian::native == std::endian::little, "the mask is stored as one little-endian word");
    std::size_t k = 0;
    for (; k + 4 <= octets; k += 4) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bits + 8 * k));
        const __m256i zeros = _mm256_cmpeq_epi8(v, _mm256_setzero_si256());
        const std::uint32_t mask = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(zeros));
        std::memcpy(out + k, &mask, 4);
    }
    packOctetsGeneric(bits + 8 * k, octets - k, out + k);
}

#else

void packOctetsAvx2(const signed char* bits, std::size_t octets, std::uint8_t* out)
{
    packOctetsGeneric(bits, octets, out);
}

#endif

}  // namespace ZD::wlan::internal

#include "baseband/numeric/avx2_code_end.h"

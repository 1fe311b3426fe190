// The AVX2 form of the frame check register: four 16-octet lanes folded
// forward by carry-less products, 64 octets a step, then one lane 16 octets a
// step, then 128 bits reduced to the 32-bit register by a fold to 64 bits and
// a Barrett reduction. The octets left over (fewer than 16) and inputs
// shorter than 64 octets go through the generic form.
#include "baseband/tx/road/fcs_register_kernels.h"

#include "baseband/numeric/vector_kernel_build.h"

#include "baseband/numeric/avx2_code_begin.h"

namespace ZD::commcodegen {

#if ZUV_VECTOR_KERNELS

namespace {

constexpr std::uint64_t kFcsDirectPolynomial = 0x104C11DB7ULL;

// x^n mod P, the direct remainder.
constexpr std::uint32_t remainderOfPower(unsigned n)
{
    std::uint32_t r = 1;
    for (unsigned i = 0; i < n; ++i) r = (r << 1) ^ ((r >> 31) != 0 ? 0x04C11DB7U : 0U);
    return r;
}

constexpr std::uint64_t reflected(std::uint64_t v, int width)
{
    std::uint64_t r = 0;
    for (int i = 0; i < width; ++i) r |= ((v >> i) & 1U) << (width - 1 - i);
    return r;
}

// The factor that moves a value n bits forward in the reflected register:
// x^n mod P reflected, one bit up for the product's reflected alignment.
constexpr std::uint64_t foldFactor(unsigned n) { return reflected(remainderOfPower(n), 32) << 1; }

// floor(x^64 / P), 33 bits.
constexpr std::uint64_t barrettQuotient()
{
    unsigned __int128 numerator = static_cast<unsigned __int128>(1) << 64;
    std::uint64_t q = 0;
    for (int i = 64; i >= 32; --i) {
        if (((numerator >> i) & 1U) != 0) {
            numerator ^= static_cast<unsigned __int128>(kFcsDirectPolynomial) << (i - 32);
            q |= 1ULL << (i - 32);
        }
    }
    return q;
}

__m128i pair(std::uint64_t low, std::uint64_t high)
{
    return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}

__m128i load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// A lane moved forward by the factors' distance and added to `next`.
__attribute__((target("pclmul"))) __m128i fold(__m128i lane, __m128i factors, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, factors, 0x00),
                                       _mm_clmulepi64_si128(lane, factors, 0x11)),
                         next);
}

__attribute__((target("pclmul"))) std::uint32_t foldedRegister(std::uint32_t reg, const std::uint8_t* o,
                                                                 std::size_t blocks)
{
    const __m128i byFour = pair(foldFactor(4 * 128 + 32), foldFactor(4 * 128 - 32));
    const __m128i byOne = pair(foldFactor(128 + 32), foldFactor(128 - 32));
    __m128i x1 = _mm_xor_si128(load(o), _mm_cvtsi32_si128(static_cast<int>(reg)));
    __m128i x2 = load(o + 16);
    __m128i x3 = load(o + 32);
    __m128i x4 = load(o + 48);
    std::size_t b = 4;
    for (; b + 4 <= blocks; b += 4, o += 64) {
        x1 = fold(x1, byFour, load(o + 64));
        x2 = fold(x2, byFour, load(o + 80));
        x3 = fold(x3, byFour, load(o + 96));
        x4 = fold(x4, byFour, load(o + 112));
    }
    x1 = fold(x1, byOne, x2);
    x1 = fold(x1, byOne, x3);
    x1 = fold(x1, byOne, x4);
    for (o += 64; b < blocks; ++b, o += 16) x1 = fold(x1, byOne, load(o));

    // 128 bits to 64, then the remainder of the 64 by P (Barrett).
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, byOne, 0x10));
    x = _mm_xor_si128(_mm_srli_si128(x, 4),
                      _mm_clmulepi64_si128(_mm_and_si128(x, low32), pair(foldFactor(64), 0), 0x00));
    const __m128i barrett = pair(reflected(kFcsDirectPolynomial, 33), reflected(barrettQuotient(), 33));
    __m128i t = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10), low32);
    t = _mm_clmulepi64_si128(t, barrett, 0x00);
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

}  // namespace

std::uint32_t fcsRegisterAvx2(std::uint32_t reg, const std::uint8_t* octets, std::size_t n)
{
    static const bool carryLess = __builtin_cpu_supports("pclmul");
    const std::size_t blocks = n / 16;
    if (!carryLess || blocks < 4) return fcsRegisterGeneric(reg, octets, n);
    reg = foldedRegister(reg, octets, blocks);
    return fcsRegisterGeneric(reg, octets + 16 * blocks, n % 16);
}

#else

std::uint32_t fcsRegisterAvx2(std::uint32_t reg, const std::uint8_t* octets, std::size_t n)
{
    return fcsRegisterGeneric(reg, octets, n);
}

#endif

}  // namespace ZD::commcodegen

#include "baseband/numeric/avx2_code_end.h"

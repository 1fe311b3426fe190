// Division of inverse-transform output by the transform length. Each element
// gets the quotient of a division; for a length that is a power of two the
// product with its reciprocal, which is exact, is that quotient to the bit.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace ZD::detail {

// True when n is a positive normal power of two, read from its bits: its
// reciprocal is then exact, and a product with it equals the quotient by n,
// subnormal and infinite results included.
template <typename Real>
bool hasExactReciprocal(Real n)
{
    using Bits = std::conditional_t<sizeof(Real) == 4, std::uint32_t, std::uint64_t>;
    constexpr int kFractionBits = std::numeric_limits<Real>::digits - 1;
    constexpr Bits kFraction = (Bits(1) << kFractionBits) - 1;
    constexpr Bits kExponentMax = (Bits(1) << (sizeof(Real) * 8 - 1 - kFractionBits)) - 1;
    const Bits bits = std::bit_cast<Bits>(n);
    const Bits exponent = bits >> kFractionBits;  // the sign bit set makes it too large
    return (bits & kFraction) == 0 && exponent != 0 && exponent < kExponentMax;
}

// y[i] = y[i] / n by the zero rules below, the quotients formed as products
// with the reciprocal r when kExact. An imaginary part equal to zero gives +0
// and leaves the real part divided; otherwise a real part equal to zero gives
// +0 and the imaginary part is divided. Every element is handled alike, without a branch, so that the loop
// runs on vectors (GCC vectorises it only when asked to at -O2).
template <bool kExact, typename Complex, typename Real>
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize")))
#endif
void divideEach(Complex* y, int count, Real n, Real r)
{
    for (int i = 0; i < count; ++i) {
        const Real re = y[i].re, im = y[i].im;
        const Real qr = kExact ? re * r : re / n;
        const Real qi = kExact ? im * r : im / n;
        const bool realOnly = im == 0;
        y[i].re = !realOnly && re == 0 ? Real(0) : qr;
        y[i].im = realOnly ? Real(0) : qi;
    }
}

template <typename Complex, typename Real>
void divideByLength(Complex* y, int count, Real n)
{
    if (hasExactReciprocal(n)) {
        divideEach<true>(y, count, n, Real(1) / n);
    } else {
        divideEach<false>(y, count, n, Real(1) / n);
    }
}

}  // namespace ZD::detail

// Division of inverse-transform output by the transform length. Each element
// gets the quotient of a division; for a length that is a power of two the
// product with its reciprocal, which is exact, is that quotient to the bit.
// Parts equal to zero follow the zero rules of divideEach; divideRuns, the
// division the kernels use, looks for them a run of values at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Sixteen bytes of parts (whole complex values) as one vector, and its lane
// masks: all ones where a comparison holds.
template <typename Real>
struct PartVector;
template <>
struct PartVector<double> {
    using Parts = double __attribute__((vector_size(16)));
    using Mask = std::int64_t __attribute__((vector_size(16)));
    // Each real lane given the mask of its imaginary neighbour, each imaginary lane 0.
    static Mask imaginaryAtReal(Mask m) { return __builtin_shufflevector(m, Mask{}, 1, 2); }
};
template <>
struct PartVector<float> {
    using Parts = float __attribute__((vector_size(16)));
    using Mask = std::int32_t __attribute__((vector_size(16)));
    static Mask imaginaryAtReal(Mask m) { return __builtin_shufflevector(m, Mask{}, 1, 4, 3, 4); }
};

// The zero rules' steps on vectors of parts, in two forms giving the same
// bits: the portable one in the compiler's vector types, and SSE2's own steps,
// which GCC does not find from the portable one. Each gathers flags of the
// parts equal to zero (of either sign) among vectors, read once, and sets to
// +0 the quotients q the rules clear: a part equal to zero gives the mask of
// its lane; a real lane is cleared when its own mask is set and its imaginary
// neighbour's is not, an imaginary lane when its own is set.
template <typename Real>
struct PortableZeroSteps {
    using Parts = typename PartVector<Real>::Parts;
    using Mask = typename PartVector<Real>::Mask;
    struct Flags {
        Mask flags{};
        // Ones rather than whole masks: GCC reads those out of the vector in fewer steps.
        void gather(Parts v) { flags |= (v == Parts{}) & 1; }
        bool any() const
        {
            std::uint64_t halves[2];
            std::memcpy(halves, &flags, sizeof halves);
            return (halves[0] | halves[1]) != 0;
        }
    };
    static Parts applyZeroRules(Parts q, Parts v)
    {
        const Mask zero = v == Parts{};
        const Mask cleared = zero & ~PartVector<Real>::imaginaryAtReal(zero);
        return reinterpret_cast<Parts>(reinterpret_cast<Mask>(q) & ~cleared);
    }
};

#if defined(__SSE2__)
template <typename Real>
struct Sse2ZeroSteps;
template <>
struct Sse2ZeroSteps<double> {
    using Parts = PartVector<double>::Parts;
    struct Flags {
        __m128d flags = _mm_setzero_pd();
        void gather(Parts v) { flags = _mm_or_pd(flags, _mm_cmpeq_pd(v, _mm_setzero_pd())); }
        bool any() const { return _mm_movemask_pd(flags) != 0; }
    };
    static Parts applyZeroRules(Parts q, Parts v)
    {
        const __m128d zero = _mm_cmpeq_pd(v, _mm_setzero_pd());
        const __m128d cleared = _mm_andnot_pd(_mm_unpackhi_pd(zero, _mm_setzero_pd()), zero);
        return _mm_andnot_pd(cleared, q);
    }
};
template <>
struct Sse2ZeroSteps<float> {
    using Parts = PartVector<float>::Parts;
    struct Flags {
        __m128 flags = _mm_setzero_ps();
        void gather(Parts v) { flags = _mm_or_ps(flags, _mm_cmpeq_ps(v, _mm_setzero_ps())); }
        bool any() const { return _mm_movemask_ps(flags) != 0; }
    };
    static Parts applyZeroRules(Parts q, Parts v)
    {
        const __m128 zero = _mm_cmpeq_ps(v, _mm_setzero_ps());
        // Each imaginary lane's mask moved into its real neighbour, the imaginary lanes 0.
        const __m128 imaginaryAtReal = _mm_castsi128_ps(_mm_srli_epi64(_mm_castps_si128(zero), 32));
        return _mm_andnot_ps(_mm_andnot_ps(imaginaryAtReal, zero), q);
    }
};
template <typename Real>
using ZeroSteps = Sse2ZeroSteps<Real>;
#else
template <typename Real>
using ZeroSteps = PortableZeroSteps<Real>;
#endif

// The complex values taken a step: the run's quotients and masks fit the
// sixteen vector registers of x86-64.
inline constexpr int kRun = 4;

// divideEach a vector at a time, in runs of kRun values, and the tail by
// divideEach itself. A run none of whose parts equals zero needs no zero rule:
// each part is its quotient.
template <bool kExact, template <typename> class Steps, typename Complex, typename Real>
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize")))
#endif
void divideRuns(Complex* y, int count, Real n, Real r)
{
    using Parts = typename PartVector<Real>::Parts;
    static_assert(sizeof(Complex) == 2 * sizeof(Real), "a complex value is its two parts");
    constexpr int kSteps = kRun * sizeof(Complex) / sizeof(Parts);
    int i = 0;
    for (; i + kRun <= count; i += kRun) {
        auto* bytes = reinterpret_cast<unsigned char*>(y + i);
        Parts q[kSteps];
        typename Steps<Real>::Flags zeros;
#pragma GCC unroll 4
        for (int k = 0; k < kSteps; ++k) {
            Parts v;
            std::memcpy(&v, bytes + k * sizeof(Parts), sizeof(Parts));
            q[k] = kExact ? v * r : v / n;
            zeros.gather(v);
        }
        if (zeros.any()) {
#pragma GCC unroll 4
            for (int k = 0; k < kSteps; ++k) {
                Parts v;
                std::memcpy(&v, bytes + k * sizeof(Parts), sizeof(Parts));
                q[k] = Steps<Real>::applyZeroRules(q[k], v);
            }
        }
#pragma GCC unroll 4
        for (int k = 0; k < kSteps; ++k) std::memcpy(bytes + k * sizeof(Parts), &q[k], sizeof(Parts));
    }
    divideEach<kExact>(y + i, count - i, n, r);
}

template <typename Complex, typename Real, template <typename> class Steps = ZeroSteps>
void divideByLength(Complex* y, int count, Real n)
{
    if (hasExactReciprocal(n)) {
        divideRuns<true, Steps>(y, count, n, Real(1) / n);
    } else {
        divideRuns<false, Steps>(y, count, n, Real(1) / n);
    }
}

}  // namespace ZD::detail

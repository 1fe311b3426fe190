// The project's own single-precision tanh, exp, log and atanh: the same bits
// on every processor and C library, and the same bits in a vector lane as in
// the scalar form. Each function is written once over an operations type `O`
// (FloatOps below for one float; the vector kernels supply the same
// operations on their registers, one instruction each; the functions are
// inlined into the vector kernels; a kernel's source includes this header
// first inside its instruction set's target region).
// Every step is an IEEE operation in single precision (add, subtract,
// multiply, divide, floor, comparisons, selections and bit manipulation), so
// with no contraction into FMA the lanes of a vector give exactly what
// FloatOps gives.
//
// Accuracy, measured against the double-precision library on every positive
// float of each range (the functions are odd or take positive arguments only;
// the test samples the same ranges):
//   tanhOf   every float, within 1.5 ulp of the exact value; exactly +-1 from
//            |x| >= kTanhIsOne on (the LDPC decoder takes such an argument as
//            certain without evaluating it).
//   expOf    0 <= x <= 2 kTanhIsOne (its use in tanhOf), within 1 ulp.
//   logOf    positive normal floats, within 1 ulp; +inf at +inf, NaN for NaN.
//   atanhOf  every float in [-1, 1], within 3 ulp; +-inf at +-1, NaN beyond
//            and for NaN.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "baseband/numeric/float_tanh_limit.h"

namespace ZD::numeric::hyperbolic {

// The scalar operations: one float, a bool per comparison.
struct FloatOps {
    using V = float;
    using M = bool;
    static V set1(float x) { return x; }
    static V add(V a, V b) { return a + b; }
    static V sub(V a, V b) { return a - b; }
    static V mul(V a, V b) { return a * b; }
    static V div(V a, V b) { return a / b; }
    static V floor(V a) { return std::floor(a); }
    static V abs(V a) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(a) & 0x7FFFFFFFu); }
    static V signs(V a) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(a) & 0x80000000u); }
    static V bxor(V a, V b)
    {
        return std::bit_cast<float>(std::bit_cast<std::uint32_t>(a) ^ std::bit_cast<std::uint32_t>(b));
    }
    static M lt(V a, V b) { return a < b; }
    static M le(V a, V b) { return a <= b; }
    static M gt(V a, V b) { return a > b; }
    static M eq(V a, V b) { return a == b; }
    static M mor(M a, M b) { return a || b; }
    static M mnot(M a) { return !a; }
    static V select(M m, V ifTrue, V ifFalse) { return m ? ifTrue : ifFalse; }
    // 2^n for a whole n in -126 .. 127.
    static V pow2(V n) { return std::bit_cast<float>(static_cast<std::uint32_t>(static_cast<int>(n) + 127) << 23); }
    // For a positive normal x = f 2^e with f in [0.5, 1): e (as a float) and f.
    static V exponentOf(V x)
    {
        return static_cast<float>(static_cast<int>(std::bit_cast<std::uint32_t>(x) >> 23) - 126);
    }
    static V fractionOf(V x)
    {
        return std::bit_cast<float>((std::bit_cast<std::uint32_t>(x) & 0x007FFFFFu) | 0x3F000000u);
    }
};

// e^x for 0 <= x <= 2 kTanhIsOne (and any x whose 2^n stays a normal float):
// x = n ln2 + r with ln2 in two parts, e^r by its polynomial, times 2^n.
template <class O>
[[gnu::always_inline]] inline typename O::V expOf(typename O::V x)
{
    using V = typename O::V;
    const V n = O::floor(O::add(O::mul(x, O::set1(1.44269504088896341f)), O::set1(0.5f)));
    V r = O::sub(x, O::mul(n, O::set1(0.693359375f)));
    r = O::sub(r, O::mul(n, O::set1(-2.12194440e-4f)));
    V p = O::set1(1.9875691500e-4f);
    p = O::add(O::mul(p, r), O::set1(1.3981999507e-3f));
    p = O::add(O::mul(p, r), O::set1(8.3334519073e-3f));
    p = O::add(O::mul(p, r), O::set1(4.1665795894e-2f));
    p = O::add(O::mul(p, r), O::set1(1.6666665459e-1f));
    p = O::add(O::mul(p, r), O::set1(5.0000001201e-1f));
    const V e = O::add(O::add(O::mul(p, O::mul(r, r)), r), O::set1(1.0f));
    return O::mul(e, O::pow2(n));
}

// tanh x, odd: below 0.625 in magnitude an odd polynomial, above it
// 1 - 2 / (e^(2|x|) + 1), from kTanhIsOne on exactly 1; NaN stays NaN.
template <class O>
[[gnu::always_inline]] inline typename O::V tanhOf(typename O::V x)
{
    using V = typename O::V;
    const V one = O::set1(1.0f);
    const V a = O::abs(x);
    const V limit = O::set1(kTanhIsOne);
    const typename O::M below = O::lt(a, limit);  // false for NaN
    const V s = O::mul(a, a);
    V p = O::set1(-5.70498872745e-3f);
    p = O::add(O::mul(p, s), O::set1(2.06390887954e-2f));
    p = O::sub(O::mul(p, s), O::set1(5.37397155531e-2f));
    p = O::add(O::mul(p, s), O::set1(1.33314422036e-1f));
    p = O::sub(O::mul(p, s), O::set1(3.33332819422e-1f));
    const V small = O::add(O::mul(O::mul(p, s), a), a);
    const V clipped = O::select(below, a, limit);
    const V large = O::sub(one, O::div(O::set1(2.0f), O::add(expOf<O>(O::add(clipped, clipped)), one)));
    V t = O::select(O::lt(a, O::set1(0.625f)), small, large);
    t = O::select(below, t, O::select(O::eq(a, a), one, a));
    return O::bxor(t, O::signs(x));
}

// ln x for a positive normal float (+inf at +inf, NaN for NaN): x = f 2^e,
// f taken into [sqrt(1/2), sqrt(2)) as 1 + u, ln(1 + u) by its polynomial,
// e ln2 added in two parts.
template <class O>
[[gnu::always_inline]] inline typename O::V logOf(typename O::V x)
{
    using V = typename O::V;
    const V one = O::set1(1.0f);
    V e = O::exponentOf(x);
    const V f = O::fractionOf(x);
    const typename O::M low = O::lt(f, O::set1(0.707106781186547524f));
    e = O::select(low, O::sub(e, one), e);
    const V u = O::select(low, O::sub(O::add(f, f), one), O::sub(f, one));
    const V z = O::mul(u, u);
    V p = O::set1(7.0376836292e-2f);
    p = O::sub(O::mul(p, u), O::set1(1.1514610310e-1f));
    p = O::add(O::mul(p, u), O::set1(1.1676998740e-1f));
    p = O::sub(O::mul(p, u), O::set1(1.2420140846e-1f));
    p = O::add(O::mul(p, u), O::set1(1.4249322787e-1f));
    p = O::sub(O::mul(p, u), O::set1(1.6668057665e-1f));
    p = O::add(O::mul(p, u), O::set1(2.0000714765e-1f));
    p = O::sub(O::mul(p, u), O::set1(2.4999993993e-1f));
    p = O::add(O::mul(p, u), O::set1(3.3333331174e-1f));
    V y = O::mul(O::mul(p, u), z);
    y = O::add(y, O::mul(e, O::set1(-2.12194440e-4f)));
    y = O::sub(y, O::mul(z, O::set1(0.5f)));
    V r = O::add(u, y);
    r = O::add(r, O::mul(e, O::set1(0.693359375f)));
    const V inf = O::set1(std::numeric_limits<float>::infinity());
    r = O::select(O::eq(x, inf), inf, r);
    return O::select(O::eq(x, x), r, x);
}

// atanh x, odd, as (1/2) ln(1 + t) with t = 2a + 2a^2 / (1 - a) below a = 1/2
// (formed as (a + a) + (a / (1 - a)) (a + a)) and t = 2a / (1 - a) from 1/2 on,
// a = |x|. The logarithm is corrected by t / ((1 + t) - 1) for the rounding of
// 1 + t, except where t < 2^-23 (the result is t / 2) or t > 2^23 (uncorrected).
// +inf at 1, NaN beyond 1 and for NaN; the sign of x goes on last.
template <class O>
[[gnu::always_inline]] inline typename O::V atanhOf(typename O::V x)
{
    using V = typename O::V;
    const V one = O::set1(1.0f);
    const V half = O::set1(0.5f);
    const V a = O::abs(x);
    const V twice = O::add(a, a);
    // From 1/2 on, 2a / (1 - a) is twice a / (1 - a) exactly (doubling
    // commutes with the rounding there): one quotient serves both forms.
    const V quotient = O::div(a, O::sub(one, a));
    const V t = O::select(O::lt(a, half), O::add(twice, O::mul(quotient, twice)), O::add(quotient, quotient));
    const V onePlus = O::add(one, t);
    const V ln = logOf<O>(onePlus);
    // x / 2 and x (1/2) are the same exact value rounded once: the same bits.
    const V corrected = O::mul(O::mul(ln, O::div(t, O::sub(onePlus, one))), half);
    const typename O::M uncorrected = O::mor(O::gt(t, O::set1(8388608.0f)), O::mnot(O::eq(t, t)));
    V r = O::select(uncorrected, O::mul(ln, half), corrected);
    r = O::select(O::lt(t, O::set1(1.1920929e-7f)), O::mul(t, half), r);
    r = O::select(O::eq(a, one), O::set1(std::numeric_limits<float>::infinity()), r);
    r = O::select(O::gt(a, one), O::set1(std::numeric_limits<float>::quiet_NaN()), r);
    return O::bxor(r, O::signs(x));
}

}  // namespace ZD::numeric::hyperbolic

// Complex quotients as the numeric core forms them (Smith's method with exact
// zero parts), shared by the solvers and the element-wise operations.
#pragma once

#include "baseband/numeric/complex_types.h"

#include <cmath>

namespace ZD::detail {

// The quotient by a divisor with a nonzero imaginary part.
template <typename C, typename T>
C complex_divide_by_complex(C y, C z)
{
    if (z.re == T(0)) {
        if (y.re == T(0)) return {y.im / z.im, T(0)};
        if (y.im == T(0)) return {T(0), -(y.re / z.im)};
        return {y.im / z.im, -(y.re / z.im)};
    }
    const T br = std::fabs(z.re);
    const T bi = std::fabs(z.im);
    if (br > bi) {
        const T s = z.im / z.re;
        const T d = z.re + s * z.im;
        return {(y.re + s * y.im) / d, (y.im - s * y.re) / d};
    }
    if (bi == br) {
        const T hr = z.re > T(0) ? T(0.5) : T(-0.5);
        const T hi = z.im > T(0) ? T(0.5) : T(-0.5);
        return {(y.re * hr + y.im * hi) / br, (y.im * hr - y.re * hi) / br};
    }
    const T s = z.re / z.im;
    const T d = z.im + s * z.re;
    return {(s * y.re + y.im) / d, (s * y.im - y.re) / d};
}

// A real divisor (the common case of the rotations and scalings) stays inline.
template <typename C, typename T>
inline C complex_divide(C y, C z)
{
    if (z.im == T(0)) {
        if (y.im == T(0)) return {y.re / z.re, T(0)};
        if (y.re == T(0)) return {T(0), y.im / z.re};
        return {y.re / z.re, y.im / z.re};
    }
    return complex_divide_by_complex<C, T>(y, z);
}

inline creal32_T divide(creal32_T y, creal32_T z) { return complex_divide<creal32_T, float>(y, z); }
inline creal_T divide(creal_T y, creal_T z) { return complex_divide<creal_T, double>(y, z); }

}  // namespace ZD::detail

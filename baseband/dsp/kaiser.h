// The Kaiser window (shape 5) and the special functions behind it: the
// modified Bessel function I0 by Miller's backward recurrence and by its
// asymptotic expansion, and the logarithm of the gamma function.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// Symmetric window of round(n) samples (halves away from zero); n <= 0 gives
// an empty window.
void kaiser(double n, coder::array<double, 1>& w);

// I0(z) by Miller's algorithm: 0 with y set, or -2 when a forward pass does
// not converge within 80 steps (y unchanged).
int cmlri(creal_T z, creal_T& y);
// I0(z) by the asymptotic expansion: 0 with y set; -1 when |Re z| exceeds the
// exponent limit (y = NaN); -2 when 45 terms do not reach the tolerance.
int casyi(creal_T z, creal_T& y);

// ln Gamma(x) in place; NaN and negative x are left unchanged.
void gammaln(double& x);

}  // namespace ZD

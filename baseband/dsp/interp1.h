// Linear interpolation along the first dimension. The double overload gives
// NaN outside the abscissae; the single-precision overloads extrapolate along
// the first or last segment. Decreasing abscissae are accepted (the first two
// decide the direction).
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

// x: n abscissae (column), y: n x P x R, xq: 1 x Q; yq: Q x P x R.
void interp1(const coder::array<double, 1>& x, const coder::array<double, 3>& y,
             const coder::array<double, 2>& xq, coder::array<double, 3>& yq);
// x: 1 x n, y: n x P x R, xq: Q queries; yq: Q x P x R.
void interp1(const coder::array<double, 2>& x, const coder::array<float, 3>& y,
             const coder::array<double, 1>& xq, coder::array<float, 3>& yq);
// x: 1 x n, y: n x P x R x 2, xq: Q queries; yq: Q x P x R x 2.
void interp1(const coder::array<double, 2>& x, const coder::array<float, 4>& y,
             const coder::array<double, 1>& xq, coder::array<float, 4>& yq);

}  // namespace ZD

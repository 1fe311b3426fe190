// Singular value decomposition, pseudo-inverse and straight-line fit.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// Economy SVD A = U S V^H (U m x k, S k x k diagonal, V n x k, k = min(m, n));
// a non-finite A gives NaN factors of those shapes.
void svd(const coder::array<creal_T, 2>& A, coder::array<creal_T, 2>& U, coder::array<double, 2>& S,
         coder::array<creal_T, 2>& V);
// Moore-Penrose pseudo-inverse of an m x n matrix (X is n x m).
void eml_pinv(const coder::array<creal32_T, 2>& A, coder::array<creal32_T, 2>& X);
// Least-squares line through (x, y): p[0] slope, p[1] intercept.
void polyfit(const coder::array<double, 1>& x, const coder::array<float, 1>& y, float p[2]);

namespace coder::internal {
// The decomposition itself, with the singular values as a vector.
void b_svd(const coder::array<creal_T, 2>& A, coder::array<creal_T, 2>& U, coder::array<double, 1>& s,
           coder::array<creal_T, 2>& V);
}  // namespace coder::internal

}  // namespace ZD

// Singular value decomposition, pseudo-inverse and straight-line fit.
#pragma once

#include <span>
#include <vector>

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

// The same fit split in two, for many y over one x: the pivoted QR factors of
// the n x 2 matrix [x 1] are formed once and kept while x stays the same, and
// each solve applies them to one y. The storage grows only with n.
class LineFit {
public:
    void factor(std::span<const double> x);
    // y holds at least the n values of the factored x.
    void solve(std::span<const float> y, float p[2]);

private:
    std::vector<double> x_;   // the abscissae factored
    std::vector<double> qr_;  // n x 2 factors, column-major
    std::vector<float> qrSingle_;  // the factors rounded to single precision, as the solve takes them
    std::vector<float> b_;    // the solve's work column
    double tau_[2] = {0.0, 0.0};
    float tauSingle_[2] = {0.0F, 0.0F};
    int pivots_[2] = {1, 2};
    int rank_ = 0;
    bool factored_ = false;
};

namespace coder::internal {
// The decomposition itself, with the singular values as a vector.
void b_svd(const coder::array<creal_T, 2>& A, coder::array<creal_T, 2>& U, coder::array<double, 1>& s,
           coder::array<creal_T, 2>& V);
}  // namespace coder::internal

}  // namespace ZD

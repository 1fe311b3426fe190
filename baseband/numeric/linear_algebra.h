// Dense linear algebra of the baseband: complex matrix products, the Frobenius
// norm, powers of two, left division (exact for square systems, basic least
// squares otherwise) and right divisions. A failed LAPACK call fills the
// affected data with NaN and the computation goes on.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

double b_norm(const coder::array<creal_T, 2>& x);
double mpower(double p);  // 2^p
double b_mpower(bool b);  // 2^b
// x = A \ b for A of m x n and b of m.
void mldivide(const coder::array<double, 2>& A, const coder::array<double, 1>& b, coder::array<double, 1>& x);

namespace coder::internal {

// The scalar x minimising |x d - a| for rows a and d of n.
double mrdiv(const coder::array<double, 2>& a, const coder::array<double, 2>& d);
// X = A / B for A real M x N and B complex P x N, giving M x P.
void mrdiv(const coder::array<float, 2>& A, const coder::array<creal32_T, 2>& B, coder::array<creal32_T, 2>& X);

namespace blas {
// M x K times (N x K)^H.
void mtimes(const coder::array<creal32_T, 2>& A, const coder::array<creal32_T, 2>& B, coder::array<creal32_T, 2>& C);
// M x K times K x N.
void mtimes(const coder::array<creal_T, 2>& A, const coder::array<creal_T, 2>& B, coder::array<creal_T, 2>& C);
void b_mtimes(const coder::array<creal32_T, 2>& A, const coder::array<creal32_T, 2>& B,
              coder::array<creal32_T, 2>& C);
// 1 x K times K x N.
void b_mtimes(const coder::array<creal_T, 2>& A, const coder::array<creal_T, 2>& B, coder::array<creal_T, 2>& C);
// 1 x K times (N x K)^H, and times K x N.
void c_mtimes(const coder::array<creal32_T, 2>& A, const coder::array<creal32_T, 2>& B,
              coder::array<creal32_T, 2>& C);
void d_mtimes(const coder::array<creal32_T, 2>& A, const coder::array<creal32_T, 2>& B,
              coder::array<creal32_T, 2>& C);
// 2 x K times (N x K)^H, and times K x N.
void e_mtimes(const coder::array<creal32_T, 2>& A, const coder::array<creal32_T, 2>& B,
              coder::array<creal32_T, 2>& C);
void f_mtimes(const coder::array<creal32_T, 2>& A, const coder::array<creal32_T, 2>& B,
              coder::array<creal32_T, 2>& C);
}  // namespace blas
}  // namespace coder::internal

}  // namespace ZD

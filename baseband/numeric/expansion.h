// Element-wise two-operand operations with singleton expansion, concatenation
// along the first dimension, colon ranges and the interval search.
#pragma once

#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// C = A + B: A m x n, B one row of q.
void bsxfun(const coder::array<float, 2>& a, const coder::array<float, 2>& b, coder::array<float, 2>& c);
// C = A .* B with B's 48 values along dimension 2.
void bsxfun(const coder::array<float, 3>& a, const coder::array<float, 1>& b, coder::array<float, 3>& c);
// C = A .* B, B of 1 x b2 x 1 x b4.
void bsxfun(const coder::array<float, 4>& a, const coder::array<float, 4>& b, coder::array<float, 4>& c);
void bsxfun(const coder::array<float, 4>& a, const coder::array<double, 4>& b, coder::array<float, 4>& c);
// C = A .* B, B of 1 x b2 x 1 x b4 x b5.
void bsxfun(const coder::array<float, 5>& a, const coder::array<float, 5>& b, coder::array<float, 5>& c);
void bsxfun(const coder::array<float, 5>& a, const coder::array<double, 5>& b, coder::array<float, 5>& c);
// Outer product single(a) .* b of a column of m and a row of q.
void bsxfun(const coder::array<double, 1>& a, const coder::array<float, 2>& b, coder::array<float, 2>& c);
// A (one row of n) + [2; 1; 4; 3], giving 4 x n.
void bsxfun(const coder::array<double, 2>& a, coder::array<double, 2>& c);
// A (m x 2 x p) .* conj([1, i]) along dimension 2.
void bsxfun(const coder::array<creal32_T, 3>& a, coder::array<creal32_T, 3>& c);
// Complex product, dimensions 1 and 2 expanding, dimension 3 from A.
void bsxfun(const coder::array<creal32_T, 3>& a, const coder::array<creal32_T, 2>& b, coder::array<creal32_T, 3>& c);
// A (m x 1 x p) ./ single(B) for a column B.
void bsxfun(const coder::array<creal32_T, 3>& a, const coder::array<creal_T, 1>& b, coder::array<creal32_T, 3>& c);

// Concatenation along dimension 1.
void cat(const coder::array<signed char, 4>& a, const coder::array<signed char, 4>& b, coder::array<signed char, 4>& c);
void cat(const coder::array<float, 3>& a, const coder::array<float, 3>& b, coder::array<float, 3>& c);

// Floating ranges built from both ends, so the last element is exact.
void eml_float_colon(double a, double b, coder::array<double, 2>& y);            // a:1:b
void eml_float_colon(double a, double d, double b, coder::array<double, 2>& y);  // a:d:b
void eml_float_colon(double x, coder::array<double, 2>& y);                      // x:-1:0
void b_eml_float_colon(double x, coder::array<double, 2>& y);                    // x:1:64
void b_eml_float_colon(double d, double b, coder::array<double, 2>& y);          // 0:d:b
void c_eml_float_colon(double d, double b, coder::array<double, 2>& y);          // 1:d:b
// a:d:b in uint32.
void eml_integer_colon_dispatcher(unsigned int a, unsigned int d, unsigned int b, coder::array<unsigned int, 2>& y);

namespace coder::internal {
// 1-based interval k of the ascending row x with x(k) <= v < x(k+1).
int c_bsearch(const coder::array<double, 2>& x, double v);
}  // namespace coder::internal

}  // namespace ZD

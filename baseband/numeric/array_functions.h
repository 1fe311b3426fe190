// Small array routines of the transmit and receive roads: first differences,
// complex exponentials, positions of true elements, reversal, hexadecimal
// octet text, cell-list concatenation, condition truth, bit expansion,
// equality, NaN and infinity tests and the Kronecker product.
#pragma once

#include "baseband/numeric/cell_types.h"
#include "baseband/numeric/coder_array.h"
#include "baseband/numeric/complex_types.h"

namespace ZD {

// y(i, j) = x(i + 1, j) - x(i, j), as (m - 1) x n doubles.
void diff(const coder::array<bool, 2>& x, coder::array<double, 2>& y);

// Complex exponentials, in place.
void b_exp(creal32_T& x);
void b_exp(creal_T& x);
void b_exp(creal_T x[2]);
void b_exp(coder::array<creal32_T, 1>& x);
void b_exp(coder::array<creal32_T, 2>& x);
void b_exp(coder::array<creal32_T, 3>& x);
void b_exp(coder::array<creal_T, 1>& x);
void b_exp(coder::array<creal_T, 2>& x);
void b_exp(coder::array<creal_T, 3>& x);  // size(1) x 1 x size(3)

// 1-based positions of true elements in column-major order.
void b_eml_find(const coder::array<bool, 2>& x, coder::array<int, 1>& i);
void c_eml_find(const coder::array<bool, 1>& x, coder::array<int, 1>& i);
void d_eml_find(const coder::array<bool, 2>& x, coder::array<int, 1>& i);  // the first only
void e_eml_find(const coder::array<bool, 1>& x, coder::array<int, 1>& i);  // the last only
void eml_find(const coder::array<bool, 2>& x, coder::array<int, 2>& i);    // 1 x n
void g_eml_find(const bool x[11], coder::array<int, 2>& i);
void h_eml_find(const bool x[5], coder::array<int, 2>& i);
void i_eml_find(const bool x[4], coder::array<int, 2>& i);
// Rows (all 1) and columns of the true elements of a 1 x n row.
void j_eml_find(const coder::array<bool, 2>& x, coder::array<int, 2>& i, coder::array<int, 2>& j);

void flipud(coder::array<creal32_T, 1>& x);
double b_floor(double x);
// m rows of two hexadecimal characters (with optional S/U type suffix) to m values.
void hex2dec(const coder::array<char, 2>& s, coder::array<double, 1>& x);
bool b_isinf(double x);
bool b_isnan(double x);
void c_isnan(const coder::array<creal_T, 2>& x, coder::array<bool, 2>& b);
// Bits of three values truncated to integers, least significant first (24 values).
void int2bit(const double x[3], coder::array<double, 1>& y);
bool isequal(const coder::array<int, 2>& a, const coder::array<int, 2>& b);
// A (m x n) kron B (a row of q).
void kron(const coder::array<double, 2>& a, const coder::array<double, 2>& b, coder::array<double, 2>& k);

namespace coder::internal {
// Rows of the selected cells one after another (range: first, step, last).
void b_horzcatCellList(const coder::array<DoubleMatrixCell, 2>& cells, const int range[3], coder::array<double, 2>& y);
void c_horzcatCellList(const coder::array<DoubleMatrixCell, 2>& cells, const int range[3], coder::array<double, 2>& y);
void horzcatCellList(const coder::array<DoubleMatrixCell, 2>& cells, const int range[3], coder::array<double, 2>& y);
// Non-empty and every element true.
bool ifWhileCond(const coder::array<bool, 2>& x);  // 1 x n
bool b_ifWhileCond(const coder::array<bool, 1>& x);
}  // namespace coder::internal

}  // namespace ZD

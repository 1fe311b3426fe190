// The logical tests "every element true" and "some element true", one member per
// argument shape that the baseband needs. Each stops at the first deciding element.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

bool all(const bool x[4]);
bool b_all(const bool x[2]);
bool c_all(const coder::array<bool, 2>& x);  // 1 x n, first extent not read
bool d_all(const coder::array<bool, 1>& x);
bool e_all(const bool x[7]);
// x read as a 10 x 3 matrix; y[k] is true when x[k], x[k+10] and x[k+20] all are.
void f_all(const bool x[30], bool y[10]);
// Per column of an m x n array, into 1 x n.
void g_all(const coder::array<bool, 2>& x, coder::array<bool, 2>& y);
bool h_all(const coder::array<bool, 3>& x);
bool i_all(const bool x[11]);

bool any(const bool x[4]);
bool b_any(const bool x[2]);
bool c_any(const coder::array<bool, 2>& x);  // 1 x n, first extent not read
bool d_any(bool x);
bool e_any(const coder::array<bool, 2>& x);  // all m x n elements
// Per column of an m x n array, into 1 x n.
void f_any(const coder::array<bool, 2>& x, coder::array<bool, 2>& y);
bool g_any(const bool x[3]);
bool h_any(const coder::array<bool, 3>& x);

}  // namespace ZD

// Distinct values of a row (ascending or in order of first occurrence) and
// distinct rows of a matrix (ascending lexicographic order). -0 equals +0;
// every NaN is a value of its own.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

void unique_vector(const coder::array<double, 2>& x, coder::array<double, 2>& y);
void b_unique_vector(const coder::array<double, 2>& x, coder::array<double, 2>& y);
void unique_rows(const coder::array<double, 2>& x, coder::array<double, 2>& y);

}  // namespace ZD

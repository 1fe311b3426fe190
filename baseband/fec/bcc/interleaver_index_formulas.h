// The index formulas of the rotation inside groups of s positions, in their
// broadcasting form (an operand of one element stands for every element).
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

// out(e) = v(s a(e) + ((base + b(e) - c(e)) mod s) + 1) - 1, with v indexed from 1
// (the interleaving direction, a 0-based position). The length is that of c, or
// of b where c has one element, or of a where that is again one element. A
// position outside v gives 0.
void binary_expand_op_10(coder::array<int, 1>& out, const coder::array<double, 1>& v, double s,
                         const coder::array<double, 2>& a, const coder::array<double, 2>& b, double base,
                         const coder::array<double, 2>& c);

// out(e) = s a(e) + ((b(e) + c(e)) mod s) + 1 (the deinterleaving direction, a
// 1-based position), broadcast as above.
void binary_expand_op_118(coder::array<double, 1>& out, double s, const coder::array<double, 2>& a,
                          const coder::array<double, 2>& b, const coder::array<double, 2>& c);

}  // namespace ZD

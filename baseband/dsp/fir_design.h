// Linear-phase lowpass FIR design: the window method and least squares. Band
// edges are relative to half the sample rate.
#pragma once

#include "baseband/numeric/coder_array.h"

namespace ZD {

// Order N, cut-off w (0 < w < 1), window of N + 1 samples or of one sample;
// b becomes 1 x (N + 1) taps scaled to unit gain at DC.
void fir1(double N, double w, const coder::array<double, 1>& window, coder::array<double, 2>& b);

// Order N, band edges F = {pass start, pass end, stop start, stop end} with
// gain 1 on the pass band and 0 on the stop band; h becomes 1 x (N + 1).
// Edges outside [0, 1] leave h untouched.
void firls(double N, const double F[4], coder::array<double, 2>& h);

namespace detail {
// Element-wise accumulations of the least-squares design with implicit
// expansion (an operand of length 1 is repeated; u and v share u's step),
// evaluated into a fresh buffer that then replaces y:
//   y = (p u - q v) + y, of the length of u (of y when u has one element);
void binary_expand_op_83(coder::array<double, 1>& y, double p, const coder::array<double, 1>& u,
                         double q, const coder::array<double, 1>& v);
//   y = ((u - v) p) / (w w) + y, of the length of w, else of u, else of y.
void binary_expand_op_84(coder::array<double, 1>& y, double p, const coder::array<double, 1>& u,
                         const coder::array<double, 1>& v, const coder::array<double, 1>& w);

// sin(pi x) / (pi x), and 1 for |x| below 2^-970.
double designSinc(double x);
}  // namespace detail

}  // namespace ZD
